#include "core/text/GeneralTextValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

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

// Random doubles of four kinds.
enum class TValueKind { Wide, Usual, AnyBits, Short };
double RandomValue(std::mt19937_64& rng, TValueKind kind) {
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  switch (kind) {
    case TValueKind::Wide:  // every exponent
      return std::ldexp(mantissa(rng), std::uniform_int_distribution<int>(-1074, 1023)(rng));
    case TValueKind::Usual:  // 1e-15 .. 1e16: the fast range and around
      return std::ldexp(mantissa(rng), std::uniform_int_distribution<int>(-50, 55)(rng));
    case TValueKind::AnyBits:  // any pattern, NaNs and subnormals included
      return std::bit_cast<double>(std::uniform_int_distribution<std::uint64_t>()(rng));
    case TValueKind::Short:  // exact ties and short decimals
      return std::round(mantissa(rng) * 1e6) / 8;
  }
  return 0;
}

TEST_F(GeneralTextValueTest, EqualsTheTextRoundTripOnRandomValues) {
  std::mt19937_64 rng(7);
  const TValueKind kinds[] = {TValueKind::Wide, TValueKind::Usual, TValueKind::Usual,
                              TValueKind::AnyBits};
  for (int i = 0; i < 400000; ++i) {
    double v = RandomValue(rng, kinds[i % 4]);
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

// The values the many-at-a-time form gives are GeneralTextValue's, for values of every kind at
// every stride it reads, with the quotients whose extended rounding lands on a midpoint between
// doubles (where the double arithmetic alone would differ) among them.
TEST_F(GeneralTextValueTest, ManyAtATimeAreTheSingleValues) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<std::int64_t> digits(100000000000000, 999999999999999);
  std::uniform_int_distribution<int> scale(0, 22);
  std::vector<double> values;
  // 15-digit decimals whose extended quotient is a midpoint between doubles, about one in 2048.
  int midpoints = 0;
  while (midpoints < 400) {
    const double d = static_cast<double>(digits(rng));
    const double power = std::pow(10.0, scale(rng));
    const double v = d / power;
    if (static_cast<double>(static_cast<long double>(d) / static_cast<long double>(power)) == v)
      continue;
    values.push_back(midpoints++ % 2 ? -v : v);
  }
  const TValueKind kinds[] = {TValueKind::Wide, TValueKind::AnyBits, TValueKind::Short,
                              TValueKind::Usual, TValueKind::Usual};
  while (values.size() < 200000) {
    const std::size_t i = values.size();
    const double v = RandomValue(rng, kinds[i % 5]);
    values.push_back(i % 3 == 0 ? -v : v);
  }
  std::shuffle(values.begin(), values.end(), rng);
  for (std::size_t stride : {1, 2, 3}) {
    for (std::size_t count : {values.size() / stride, std::size_t{7}, std::size_t{1}}) {
      SCOPED_TRACE(testing::Message() << stride << " " << count);
      std::vector<double> out(count + 1, 99.0);
      GeneralTextValues(values.data(), stride, count, out.data());
      for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(SameBits(out[i], GeneralTextValue(values[i * stride])))
            << FormatGeneral(values[i * stride], 17);
      EXPECT_EQ(out[count], 99.0);
    }
  }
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
