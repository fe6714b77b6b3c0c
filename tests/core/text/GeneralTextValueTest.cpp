#include "core/text/GeneralTextValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

// The text path the typed value must reproduce.
double ThroughText(double v) { return ParseNumberLenient(FormatGeneral(v, 15)); }

class GeneralTextValueTest : public ::testing::Test {
 protected:
  void SetUp() override { UpdateDecimalSeparator(); }
  ScopedFormatSettings settings_;
};

TEST_F(GeneralTextValueTest, EqualsTheTextRoundTripOnRandomValues) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  std::uniform_int_distribution<int> wide(-1074, 1023);
  std::uniform_int_distribution<int> usual(-50, 55);  // 1e-15 .. 1e16: the fast range and around
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 400000; ++i) {
    double v = 0;
    switch (i % 4) {
      case 0:
        v = std::ldexp(mantissa(rng), wide(rng));
        break;
      case 1:
      case 2:
        v = std::ldexp(mantissa(rng), usual(rng));
        break;
      default:
        v = std::bit_cast<double>(bits(rng));  // any pattern, NaNs and subnormals included
    }
    if (i % 2) v = -v;
    ASSERT_TRUE(SameBits(GeneralTextValue(v), ThroughText(v))) << FormatGeneral(v, 15);
  }
}

TEST_F(GeneralTextValueTest, TiesAndEdges) {
  const double cases[] = {123456789012345.5,  // a tie at the 15th digit: away from zero
                          12345678901234.25,
                          0.5,
                          999999999999999.5,  // rounds up to 1E15
                          9.999999999999995e-14,
                          1e15,
                          1e-13,
                          DBL_MAX,  // its text lies just beyond the double range
                          DBL_MIN,
                          std::numeric_limits<double>::denorm_min(),
                          4.9e-320,
                          0.1,
                          -0.0};
  for (double v : cases) {
    EXPECT_TRUE(SameBits(GeneralTextValue(v), ThroughText(v))) << v;
    EXPECT_TRUE(SameBits(GeneralTextValue(-v), ThroughText(-v))) << -v;
  }
  EXPECT_EQ(GeneralTextValue(123456789012345.5), 123456789012346.0);
  EXPECT_EQ(GeneralTextValue(DBL_MAX), DBL_MAX);  // what is written reads back finite
  EXPECT_TRUE(SameBits(GeneralTextValue(-0.0), 0.0));
  EXPECT_EQ(GeneralTextValue(std::nan("")), 0);
  EXPECT_EQ(GeneralTextValue(-INFINITY), 0);
}

TEST_F(GeneralTextValueTest, WhatACellMayKeepAsANumber) {
  EXPECT_TRUE(KeepsItsText(0));
  EXPECT_TRUE(KeepsItsText(GeneralTextValue(0.1)));
  EXPECT_FALSE(KeepsItsText(GeneralTextValue(4.9e-320)));
  EXPECT_TRUE(KeepsItsText(GeneralTextValue(DBL_MAX)));
}

TEST_F(GeneralTextValueTest, DoesNotDependOnTheDecimalSeparator) {
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  FormatSettings() = comma;
  UpdateDecimalSeparator();
  for (double v : {0.1, 2.675, 1.5e-7, 123456.789})
    EXPECT_TRUE(SameBits(GeneralTextValue(v), ThroughText(v))) << v;
  FormatSettings() = TFormatSettings();
  UpdateDecimalSeparator();
}

}  // namespace
