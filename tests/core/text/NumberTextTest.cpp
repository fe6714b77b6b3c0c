#include "core/text/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "tests/support/FloatCompare.h"

namespace {

struct FormatCase {
  double Value;
  int Digits;
  const char* Text;
};

TEST(FormatGeneral, EightDigitTable) {
  const FormatCase cases[] = {
      {0, 8, "0"},
      {-2.5, 8, "-2.5"},
      {1.0 / 3.0, 8, "0.33333333"},
      {12345678.9, 8, "12345679"},
      {99999999, 8, "99999999"},
      {123456789, 8, "1.2345679E8"},
      {100000000, 8, "1E8"},
      {0.00001, 8, "0.00001"},
      {-0.000012345678, 8, "-0.000012345678"},
      {0.0000012345, 8, "1.2345E-6"},
      {2.5e-10, 8, "2.5E-10"},
      {-1e-9, 8, "-1E-9"},
      {-0.0, 8, "0"},
      {99999999.5, 8, "1E8"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.Value, c.Digits, '.'), c.Text) << c.Value;
}

TEST(FormatGeneral, FifteenDigitsAndSpecials) {
  const FormatCase cases[] = {
      {0.1, 15, "0.1"},
      {1.0 / 3.0, 15, "0.333333333333333"},
      {123456789012345.0, 15, "123456789012345"},
      {1e15, 15, "1E15"},
      {999999999999999.0, 15, "999999999999999"},
      {1.5e300, 15, "1.5E300"},
      {4.9e-324, 15, "4.94065645841247E-324"},
      {std::numeric_limits<double>::quiet_NaN(), 15, "Nan"},
      {std::numeric_limits<double>::infinity(), 15, "+Inf"},
      {-std::numeric_limits<double>::infinity(), 15, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.Value, c.Digits, '.'), c.Text) << c.Value;
  EXPECT_EQ(FormatGeneral(-1234.5, 15, ','), "-1234,5");
}

// Fixed notation rounds the 15-digit decimal half away from zero at the last decimal place.
TEST(FormatFixed, Table) {
  const FormatCase cases[] = {
      {2.5, 2, "2.50"},
      {0.125, 2, "0.13"},  // an exact tie
      {2.675, 2, "2.68"},  // the double lies below 2.675; its 15-digit decimal does not
      {-1.005, 2, "-1.01"},
      {0.995, 2, "1.00"},  // the carry reaches the integer part
      {99.996, 2, "100.00"},
      {-0.001, 2, "0.00"},  // no sign on a rounded zero
      {0.004, 2, "0.00"},
      {0.005, 2, "0.01"},
      {1234.5, 0, "1235"},
      {0, 3, "0.000"},
      {1e20, 1, "100000000000000000000.0"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "Nan"},
      {-std::numeric_limits<double>::infinity(), 2, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.Value, c.Digits, '.'), c.Text) << c.Value;
  EXPECT_EQ(FormatFixed(-3.14159, 2, ','), "-3,14");
}

// The exact value is rounded at 15 digits with ties away from zero, then again at fewer digits.
TEST(FormatGeneral, TwoStepRoundingTiesAwayFromZero) {
  const FormatCase cases[] = {
      {2.675, 3, "2.68"},    // the double is 2.67499999999999982..., its 15 digits 2.675
      {1.0005, 4, "1.001"},  // likewise below 1.0005
      {1000000000000005.0, 15, "1.00000000000001E15"},  // exact tie
      {-1000000000000005.0, 15, "-1.00000000000001E15"},
      {123456789012.3125, 15, "123456789012.313"},  // exact binary fraction, tie
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {9.5, 1, "1E1"},
      {3.14159, 4, "3.142"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.Value, c.Digits, '.'), c.Text) << c.Value;
}

// Reference: the exact decimal expansion of the double, rounded at 15 digits on its magnitude
// (ties away from zero is "5 and above rounds up"), then at `digits`.
std::string ReferenceGeneral(double v, int digits) {
  if (v == 0) return "0";
  static char exact[1000];
  auto r =
      std::to_chars(exact, exact + sizeof exact, std::fabs(v), std::chars_format::scientific, 800);
  std::string mantissa;
  const char* p = exact;
  for (; *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  int e = std::atoi(p + 1);
  (void)r;
  auto roundAt = [&](std::string& m, int n) {
    bool up = m[static_cast<size_t>(n)] >= '5';
    m.resize(static_cast<size_t>(n));
    if (!up) return;
    int i = n - 1;
    while (i >= 0 && m[static_cast<size_t>(i)] == '9') m[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      m.insert(m.begin(), '1');
      m.pop_back();
      ++e;
    } else {
      ++m[static_cast<size_t>(i)];
    }
  };
  roundAt(mantissa, 15);
  if (digits < 15) roundAt(mantissa, digits);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string out = v < 0 ? "-" : "";
  int n = static_cast<int>(mantissa.size());
  if (e >= -5 && e < digits) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) out += i < n ? mantissa[static_cast<size_t>(i)] : '0';
      if (n > e + 1) out += "." + mantissa.substr(static_cast<size_t>(e + 1));
    } else {
      out += "0." + std::string(static_cast<size_t>(-e - 1), '0') + mantissa;
    }
  } else {
    out += mantissa.substr(0, 1);
    if (n > 1) out += "." + mantissa.substr(1);
    out += "E" + std::to_string(e);
  }
  return out;
}

TEST(FormatGeneral, AgreesWithExactExpansionOnRandomValues) {
  std::mt19937_64 rng(12345);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  for (int i = 0; i < 20000; ++i) {
    double v = unit(rng) * std::pow(10.0, exponent(rng));
    // Short decimals and binary fractions make ties; mix them in.
    if (i % 3 == 1) v = std::round(v * 1e3) / 1e3;
    if (i % 3 == 2) v = std::ldexp(std::round(std::ldexp(v, 20)), -20);
    if (i % 2 == 1) v = -v;
    for (int digits : {15, 8, 4})
      ASSERT_EQ(FormatGeneral(v, digits, '.'), ReferenceGeneral(v, digits)) << v;
  }
}

// Doubles read from decimals of 1 to 17 significant digits (the texts of measurements), their
// neighbours, and values next to powers of ten: the short-decimal path of the writer must agree
// with the exact expansion wherever it applies, and step aside where it does not.
TEST(FormatGeneral, ShortDecimalsAgreeWithExactExpansion) {
  std::mt19937_64 rng(2024);
  std::uniform_int_distribution<int> length(1, 17);
  std::uniform_int_distribution<int> exponent(-12, 25);
  std::uniform_int_distribution<int> digit(0, 9);
  std::vector<double> values;
  for (int i = 0; i < 30000; ++i) {
    std::string text = std::to_string(digit(rng) % 9 + 1);
    for (int n = length(rng); n > 1; --n) text += static_cast<char>('0' + digit(rng));
    text += "e" + std::to_string(exponent(rng));
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    values.push_back(v);
    values.push_back(std::nextafter(v, 0.0));
    values.push_back(std::nextafter(v, 1e300));
  }
  for (int e = -8; e <= 23; ++e) {
    const double p = std::pow(10.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 0.999999999999999 * p,
                     9.99999999999999 * p, 9.999999999999995 * p})
      values.push_back(v);
  }
  for (double v : values)
    for (int digits : {15, 6})
      ASSERT_EQ(FormatGeneral(v, digits, '.'), ReferenceGeneral(v, digits)) << v;
}

TEST(FormatGeneralExtended, RoundsTheExtendedValueItself) {
  EXPECT_EQ(FormatGeneralExtended(2.675L, 3, '.'), "2.68");
  EXPECT_EQ(FormatGeneralExtended(1.0L / 3.0L, 15, '.'), "0.333333333333333");
  EXPECT_EQ(FormatGeneralExtended(1000000000000005.0L, 15, '.'), "1.00000000000001E15");
  EXPECT_EQ(FormatGeneralExtended(1e4000L, 15, '.'), "1E4000");
  EXPECT_EQ(FormatGeneralExtended(-std::numeric_limits<long double>::infinity(), 15, '.'), "-Inf");
  // 0.1 as double and as extended differ beyond the 16th digit only.
  EXPECT_EQ(FormatGeneralExtended(static_cast<long double>(0.1), 15, '.'), "0.1");
}

TEST(ParseReal, AcceptedForms) {
  struct Case {
    const char* Text;
    char Separator;
    long double Value;
  };
  const Case cases[] = {
      {"12.5", '.', 12.5L},
      {"  -12.5\t", '.', -12.5L},
      {"+3", '.', 3},
      {"1,5", ',', 1.5L},
      {"5.", '.', 5},
      {".5", '.', 0.5L},
      {"1e3", '.', 1000},
      {"1E-3", '.', 0.001L},
      {"-4.5e+2", '.', -450},
      {"0.1", '.', 0.1L},
      {"007", '.', 7},
      {"1e-99999", '.', 0},
      {"123456789012345678901234567890", '.', 123456789012345678901234567890.0L},
  };
  for (const auto& c : cases) {
    long double v = 0;
    ASSERT_TRUE(TryParseReal(c.Text, c.Separator, v)) << c.Text;
    EXPECT_EQ(v, c.Value) << c.Text;
  }
  EXPECT_TRUE(std::isnan(ParseReal("nan", '.')));
  EXPECT_TRUE(std::isnan(ParseReal(" -NaN ", '.')));
  EXPECT_EQ(ParseReal("Inf", '.'), std::numeric_limits<long double>::infinity());
  EXPECT_EQ(ParseReal("-INF", '.'), -std::numeric_limits<long double>::infinity());
}

TEST(ParseReal, RejectedForms) {
  for (const char* text : {"", " ", ".", "-", "+", "1E", "1E-", "E5", "1.2.3", "1 2", "--1", "+-1",
                           "abc", "1e5x", "1,5", "0x10", "Infinity", "1e99999"}) {
    long double v = 0;
    EXPECT_FALSE(TryParseReal(text, '.', v)) << text;
    EXPECT_THROW(ParseReal(text, '.'), EConvertError) << text;
  }
  long double v = 0;
  EXPECT_FALSE(TryParseReal("1.5", ',', v));  // only the system's separator
}

// The files' numbers read with "," or "." whichever machine wrote them, to the same value, on the
// slow path of long mantissas too.
TEST(ParseFileReal, EitherSeparator) {
  struct Case {
    const char* Text;
    long double Value;
  };
  const Case cases[] = {
      {"1,5", 1.5L},
      {"1.5", 1.5L},
      {"-1234567,891", -1234567.891L},
      {"-1234567.891", -1234567.891L},
      {"2,5E-3", 0.0025L},
      {"1E15", 1e15L},
      {"0,333333333333333333333333", 0.333333333333333333333333L},
      {"0.333333333333333333333333", 0.333333333333333333333333L},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFileReal(c.Text), c.Value) << c.Text;
  EXPECT_EQ(ParseFileDouble("0,1"), 0.1);
  EXPECT_EQ(ParseFileDouble("0.1"), 0.1);
  EXPECT_TRUE(std::isnan(ParseFileDouble("Nan")));
  for (const char* text : {"1,5.3", "1.234,5", "1 234,5", "1,5;", ",", ""})
    EXPECT_THROW(ParseFileReal(text), EConvertError) << text;
}

// The conversion gives the correctly rounded extended value (compared with the library's reading
// of the same text) and a double field receives that value rounded once more.
TEST(ParseReal, CorrectlyRoundedOnRandomTexts) {
  std::mt19937_64 rng(777);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 50000; ++i) {
    double d = 0;
    do {
      std::uint64_t b = bits(rng);
      std::memcpy(&d, &b, sizeof d);
    } while (!std::isfinite(d));
    std::string text = FormatGeneral(d, 15 - i % 3, '.');
    long double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(ParseReal(text, '.'), expected) << text;
    ASSERT_TRUE(SameBits(ParseDouble(text, '.'), static_cast<double>(expected))) << text;
  }
}

// Every finite double written with 15 digits reads back finite; the largest one, whose text is
// rounded up beyond the double range, reads back as the largest double. Beyond that text the
// conversion overflows as before.
TEST(ParseDouble, WrittenExtremesReadBackFinite) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const double cases[] = {kMax,
                          -kMax,
                          std::nextafter(kMax, 0.0),
                          1.7976931348623e308,
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min()};
  for (double v : cases) {
    for (char separator : {'.', ','}) {
      const std::string text = FormatGeneral(v, 15, separator);
      const double back = ParseDouble(text, separator);
      EXPECT_TRUE(std::isfinite(back)) << text;
      EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
      double tried = 0;
      ASSERT_TRUE(TryParseDouble(text, separator, tried));
      EXPECT_EQ(tried, back) << text;
    }
  }
  EXPECT_EQ(FormatGeneral(kMax, 15, '.'), "1.79769313486232E308");
  EXPECT_EQ(ParseDouble("1.79769313486232E308", '.'), kMax);
  EXPECT_EQ(ParseDouble("-1.79769313486232E308", '.'), -kMax);
  EXPECT_EQ(ParseDouble("1.79769313486233E308", '.'), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDouble("1E309", '.'), std::numeric_limits<double>::infinity());
}

TEST(ParseInteger, StandardConversion) {
  EXPECT_EQ(ParseInteger(" 42 "), 42);
  EXPECT_EQ(ParseInteger("-7"), -7);
  EXPECT_EQ(ParseInteger("+7"), 7);
  EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
  EXPECT_EQ(ParseInteger("-2147483648"), -2147483647 - 1);
  for (const char* text : {"", "-", "+", "2147483648", "1.0", "12a", "+-1", "1 2"})
    EXPECT_THROW(ParseInteger(text), EConvertError) << text;
  EXPECT_EQ(ParseInteger64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(IntegerText(-15), "-15");
}

}  // namespace
