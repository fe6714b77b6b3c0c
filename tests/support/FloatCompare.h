#pragma once
// The one way tests compare floating values.

#include <gtest/gtest.h>

#include <cmath>

// a and b agree when |a - b| <= max(absTol, relTol * max(|a|, |b|)). Two NaNs agree (a gap equals a
// gap); a NaN and a number never do; equal infinities agree.
::testing::AssertionResult FloatsAgree(const char* aExpr, const char* bExpr, const char*,
                                       const char*, long double a, long double b,
                                       long double relTol, long double absTol);

#define EXPECT_FLOAT_AGREE(a, b, relTol, absTol) \
  EXPECT_PRED_FORMAT4(FloatsAgree, a, b, relTol, absTol)
#define ASSERT_FLOAT_AGREE(a, b, relTol, absTol) \
  ASSERT_PRED_FORMAT4(FloatsAgree, a, b, relTol, absTol)

// Decimal digits of agreement of `value` with `reference`: -log10(|value - reference| /
// |reference|), capped at 20 for exact agreement (the usual score against certified values).
double DigitsOfAgreement(long double value, long double reference);

// Bitwise equality of doubles (NaNs of any payload count as equal).
bool SameBits(double a, double b);
// The same for extended values (the 80 bits of the value; the padding is ignored).
bool SameBitsExtended(long double a, long double b);
