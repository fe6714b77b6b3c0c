#pragma once
// The operators of the expression evaluator, inline because the compiled form applies them per
// table row. Values are returned, not written through a reference: an extended value then stays
// in a register instead of making a round trip through memory for every operator. Not for other
// callers.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace expression_detail {

// A divisor below this magnitude counts as zero.
constexpr long double kZeroDivisor = 1e-13L;
// The value a failed division leaves (1 / 1e-13).
constexpr long double kDivisionFailureValue = 1e13L;
// "<" and ">" need a difference of more than this.
constexpr long double kStrictMargin = 1e-5L;
// Values whose difference, as a double, is below this in magnitude are equal.
constexpr double kNegligible = 1e-7;
// The largest whole exponent that "^" applies by repeated multiplication.
constexpr long double kLargestWholeExponent = 2147483647.0L;
// Multiplications the whole-exponent power runs at most (about 3 ms).
constexpr std::int64_t kLongestProductLoop = std::int64_t{1} << 20;

inline bool IsTrue(long double x) { return x > 0.5L; }
inline long double Truth(bool b) { return b ? 1.0L : 0.0L; }
inline bool NegligibleDifference(long double left, long double right) {
  return std::fabs(static_cast<double>(left - right)) < kNegligible;
}

// The whole-exponent power: n successive multiplications, each rounded as the plain loop rounds
// it, stopping as soon as the product can no longer change (0, 1, an infinity, or any value that
// the next multiplication leaves as it is). The magnitudes are multiplied and the sign is applied
// at the end: a product's sign never affects the rounding of its magnitude. A product still
// changing after kLongestProductLoop steps (a base very close to 1 with a huge exponent) is taken
// from the library power instead, which agrees with the full loop to about 15 digits and keeps one
// evaluation within milliseconds instead of seconds.
inline long double RepeatedProduct(long double base, std::int64_t n) {
  if (std::isnan(base)) return 1.0L * base;
  long double magnitude = std::fabs(base);
  long double product = 1;
  std::int64_t steps = std::min(n, kLongestProductLoop);
  std::int64_t k = 0;
  for (; k < steps; ++k) {
    long double next = product * magnitude;
    if (next == product) break;
    product = next;
  }
  if (k == kLongestProductLoop && n > kLongestProductLoop)
    product = std::pow(magnitude, static_cast<long double>(n));
  bool negative = std::signbit(base) && (n % 2 != 0);
  return negative ? -product : product;
}

// Exponent 0 gives 1; base 0 with a positive exponent 0; a whole exponent up to 2147483647 in
// magnitude the repeated product (its reciprocal for a negative one); otherwise
// exp(exponent * ln base), NaN for a negative base.
inline long double Power(long double base, long double exponent) {
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  long double magnitude = std::fabs(exponent);
  if (magnitude <= kLargestWholeExponent) {
    // Whole when its integer part, taken through a double, gives it back: exact for a whole
    // magnitude below 2^31, and it spares the x87 control-word switch of a direct conversion.
    auto n = static_cast<std::int64_t>(static_cast<double>(magnitude));
    if (static_cast<long double>(n) == magnitude) {
      long double product = RepeatedProduct(base, n);
      return exponent < 0 ? 1 / product : product;
    }
  }
  return std::exp(exponent * std::log(base));
}

// A binary operator (by its code) on its operands; an empty operand has the value 0 and its flag
// set. `ok` false on failure; the result is then 0, or 1e13 for a failed division. Always inlined:
// extended arguments of a call travel through memory, which costs more than the operator.
[[gnu::always_inline]] inline long double ApplyOperator(char op, long double left, bool leftEmpty,
                                                        long double right, bool rightEmpty,
                                                        bool& ok) {
  ok = false;
  switch (op) {
    case '+':
    case '-':
    case '|':
      if (rightEmpty) return 0;
      ok = true;
      return op == '+'   ? left + right
             : op == '-' ? left - right
                         : Truth(IsTrue(left) || IsTrue(right));
    case '/':
      if (leftEmpty || rightEmpty || std::fabs(right) < kZeroDivisor) return kDivisionFailureValue;
      ok = true;
      return left / right;
    case '%':
      if (leftEmpty || rightEmpty || std::fabs(right) < kZeroDivisor) return 0;
      ok = true;
      return std::trunc(left / right);
    case '*':
    case '&':
    case ';':
      if (leftEmpty || rightEmpty) return 0;
      ok = true;
      return op == '*'   ? left * right
             : op == '&' ? Truth(IsTrue(left) && IsTrue(right))
                         : Truth((IsTrue(left) && right < 0.5L) || (left < 0.5L && IsTrue(right)));
    case '^':
      if (leftEmpty || rightEmpty) return 0;
      ok = true;
      return Power(left, right);
    case '<':
      ok = true;
      return Truth(left - right < -kStrictMargin);
    case '>':
      ok = true;
      return Truth(left - right > kStrictMargin);
    case 'L':
      ok = true;
      return Truth(left < right || NegligibleDifference(left, right));
    case 'R':
      ok = true;
      return Truth(left > right || NegligibleDifference(left, right));
    case 'P':
      ok = true;
      return Truth(NegligibleDifference(left, right));
    case 'N':
      ok = true;
      return Truth(!NegligibleDifference(left, right));
    default:
      return 0;
  }
}

}  // namespace expression_detail
