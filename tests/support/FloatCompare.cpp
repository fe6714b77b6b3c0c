/*
 * Tolerance and bit comparisons of floating values for tests. FloatsAgree is the predicate
 * formatter behind the agree macros and prints both values to 21 significant digits when they
 * differ. DigitsOfAgreement scores a result against a reference, and the SameBits pair compare the
 * stored bytes directly.
 */
#include "tests/support/FloatCompare.h"

#include <cstring>
#include <sstream>

::testing::AssertionResult FloatsAgree(const char* aExpr, const char* bExpr, const char*,
                                       const char*, long double a, long double b,
                                       long double relTol, long double absTol) {
  if (std::isnan(a) && std::isnan(b)) return ::testing::AssertionSuccess();
  // Exact equality is checked first so that equal infinities agree, because their difference would
  // be NaN.
  if (a == b) return ::testing::AssertionSuccess();
  long double diff = std::fabs(a - b);
  long double scale = std::fmax(std::fabs(a), std::fabs(b));
  // A NaN difference (a NaN against a number) fails here. For example, 100 and 100.5 with relTol
  // 1e-2 give a bound of 1.005 and agree.
  if (!std::isnan(diff) && diff <= std::fmax(absTol, relTol * scale))
    return ::testing::AssertionSuccess();
  std::ostringstream out;
  out.precision(21);
  out << aExpr << " = " << a << " and " << bExpr << " = " << b << " differ by " << diff
      << " (relative tolerance " << relTol << ", absolute " << absTol << ")";
  return ::testing::AssertionFailure() << out.str();
}

double DigitsOfAgreement(long double value, long double reference) {
  if (value == reference) return 20;
  long double err = std::fabs(value - reference);
  // A zero reference scores the absolute error instead; 1.001 against 1 scores 3 digits.
  if (reference != 0) err /= std::fabs(reference);
  double digits = -static_cast<double>(std::log10(err));
  return digits > 20 ? 20 : digits;
}

bool SameBits(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBitsExtended(long double a, long double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, 10) == 0;
}
