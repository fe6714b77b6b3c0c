#pragma once
// A literal rendering of the expression evaluator for the tests: copies texts at every step,
// computes the protected letters per "(", and runs the power and factorial loops to their end
// (with an iteration budget, so that a random case that the literal loop could not finish in
// reasonable time is reported as too long instead). The evaluator in core must agree with it to
// the bit wherever it finishes.

#include <string>

class TReferenceEvaluator {
 public:
  // Loop iterations allowed per top-level call; beyond it TooLong is set and the result is void.
  long long Budget = 2'000'000;
  bool TooLong = false;

  std::string Prepare(const std::string& text) const;
  bool Calculate(const std::string& text, long double& value);
  bool Evaluate(const std::string& prepared, long double& value);

 private:
  bool EvaluateText(std::string s, long double& value);
  bool Operand(const std::string& text, long double& value);
  bool Split(const std::string& s, std::size_t at, long double& value);
  bool Atom(const std::string& s, long double& value);
  bool Function(const std::string& s, long double& value);
  bool Power(long double base, long double exponent, long double& value);
  bool Factorial(long double x, long double& value);
  long long Spent = 0;
};
