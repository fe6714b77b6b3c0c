/*
 * Exercises the simulation's complex type. The tests cover its marker value, which prints as
 * Infinity and is passed on by the arithmetic methods, and the finiteness test. They also check
 * arithmetic whose result aliases an operand, arguments in degrees with unwrapping, and text
 * output. FixedText and ToText run under scoped format settings so the decimal separator is known,
 * and PowerInt covers integer powers.
 */
#include "simulation/uComplex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simulation/uFixedText.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

const complex kMarker = complex::Marker();

// Compares exactly, because Equals tolerates differences of about 1e-8, as the Equals checks below
// show.
bool IsMarker(const complex& z) { return z.re == kMarker.re && z.im == kMarker.im; }

TEST(Complex, InfinityBandHasTwoLowerBounds) {
  const struct {
    double re, im;
    bool finite;
  } cases[] = {{1.89e9, 0, true},  {1.9e9, 0, false},      {0, 1.7e9, false},
               {0, 1.68e9, true},  {2.52e9, 2.52e9, true}, {3e9, 3e9, true},
               {-2e9, -2e9, true}, {2.1e9, 2.1e9, false}};
  // On the axes, real parts up to 1.89e9 and imaginary parts up to 1.68e9 count as finite. Points
  // further out, such as (2.52e9, 2.52e9), also count as finite, while (2.1e9, 2.1e9) does not.
  for (const auto& c : cases)
    EXPECT_EQ(complex::IsFinite(c.re, c.im), c.finite) << c.re << " " << c.im;
}

TEST(Complex, OperationsPropagateTheMarker) {
  complex z;
  z.Add(kMarker, {1, 1});
  EXPECT_TRUE(IsMarker(z));
  z.Sub({1, 1}, kMarker);
  EXPECT_TRUE(IsMarker(z));
  z.Mul(kMarker, {0, 0});
  EXPECT_TRUE(IsMarker(z));
  z.Exp(kMarker);
  EXPECT_TRUE(IsMarker(z));
  z.PolyValue({1, 1}, 1, kMarker);
  EXPECT_TRUE(IsMarker(z));
  z = kMarker;
  z.Scale(0);
  EXPECT_TRUE(IsMarker(z));

  z.Divide({1, 0}, {1e-5, 0});  // |b|^2 = 1e-10 < 1e-8
  EXPECT_TRUE(IsMarker(z));
  // A marker divisor gives zero, not the marker.
  z.Divide({3, 4}, kMarker);
  EXPECT_EQ(z.re, 0);
  EXPECT_EQ(z.im, 0);
  z.Divide(kMarker, kMarker);
  EXPECT_TRUE(IsMarker(z));
  z.Divide(kMarker, {2, 0});  // the dividend is not checked
  EXPECT_FLOAT_AGREE(z.re, 1.05e9, 1e-15, 0);
}

TEST(Complex, ArithmeticAndAliasing) {
  complex a{1, 2}, b{3, -1};
  // The output object is also the first operand. The expected 5 + 5j shows both operands are read
  // before the result is written.
  a.Mul(a, b);  // (1 + 2j)(3 - j) = 5 + 5j
  EXPECT_EQ(a.re, 5);
  EXPECT_EQ(a.im, 5);
  a.Divide(a, b);
  EXPECT_FLOAT_AGREE(a.re, 1, 1e-15, 1e-15);
  EXPECT_FLOAT_AGREE(a.im, 2, 1e-15, 1e-15);
  complex p;
  p.PolyValue({1, 0, 1}, 2, {0, 1});  // 1 + j^2
  EXPECT_EQ(p.re, 0);
  EXPECT_EQ(p.im, 0);
  complex e;
  e.Exp({0, std::acos(-1.0)});
  EXPECT_FLOAT_AGREE(e.re, -1, 0, 1e-15);
  complex polar;
  polar.FromPolar(2, 90);
  EXPECT_FLOAT_AGREE(polar.re, 0, 0, 1e-15);
  EXPECT_FLOAT_AGREE(polar.im, 2, 1e-15, 0);
  EXPECT_TRUE(complex({1, 1}).Equals({1 + 0.9e-8, 1 - 0.9e-8}));
  EXPECT_FALSE(complex({1, 1}).Equals({1 + 2e-8, 1}));
}

TEST(Complex, ArgumentAndUnwrap) {
  const struct {
    complex z;
    double degrees;
  } cases[] = {{{-1, 0}, 180}, {{-1, -1}, -135}, {{0, 0}, 90},  {{0, -2}, -90},
               {{1, 1}, 45},   {{-1, 1}, 135},   {{1, -1}, -45}};
  // (-1, 0) gives 180 rather than -180, and the origin gives 90.
  for (const auto& c : cases) EXPECT_FLOAT_AGREE(c.z.Argument(), c.degrees, 1e-15, 1e-13);

  complex at;
  at.FromPolar(1, -170);
  // The argument is shifted by multiples of 360 to lie nearest the reference, so -170 next to 170
  // becomes 190.
  EXPECT_FLOAT_AGREE(at.UnwrapArgument(170), 190, 1e-13, 0);
  EXPECT_FLOAT_AGREE(at.UnwrapArgument(-170 - 720), -170 - 720, 1e-13, 0);
  at.FromPolar(1, 170);
  EXPECT_FLOAT_AGREE(at.UnwrapArgument(-175), -190, 1e-13, 0);
}

TEST(Complex, TextPadsFixedNumbers) {
  ScopedFormatSettings settings;
  EXPECT_EQ(complex({1, 1}).ToText(), "(  1.0000)+j*(  1.0000) = (  1.4142)*e^j( 45.0000)");
  EXPECT_EQ(kMarker.ToText(), "Infinity");
  const struct {
    double x;
    int decimals, width;
    const char* text;
  } fixed[] = {{1.5, 4, 8, "  1.5000"},
               {-1, 4, 8, " -1.0000"},
               {0.00005, 4, 8, "  0.0001"},
               {-0.00004, 4, 8, "  0.0000"},
               {2.675, 2, 0, "2.68"},
               {999.99995, 4, 0, "1000.0000"},
               {123456789.5, 4, 8, "123456789.5000"},
               {2, 0, 4, "   2"},
               {2.5, 0, 4, "   3"},
               {1e-20, 4, 0, "0.0000"},
               {std::nan(""), 4, 8, "     Nan"}};
  // Rounding goes half away from zero, even for 2.675. A small negative rounds to an unsigned
  // 0.0000, width is a minimum that never truncates, and NaN prints as Nan.
  for (const auto& c : fixed) EXPECT_EQ(FixedText(c.x, c.decimals, c.width), c.text) << c.x;
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  ScopedFormatSettings commaSettings(comma);
  EXPECT_EQ(FixedText(1.25, 4, 8), "  1,2500");
}

TEST(Complex, PowerInt) {
  const struct {
    int n;
    double x, value;
  } cases[] = {{3, -2, -8}, {0, 0, 0},     {2, 0, 0},      {0, -5, 1},
               {2, -3, 9},  {-2, 2, 0.25}, {-1, -4, -0.25}};
  // Zero to the zeroth power gives 0, while -5 to the zeroth gives 1. Negative exponents give
  // reciprocals.
  for (const auto& c : cases) EXPECT_EQ(PowerInt(c.n, c.x), c.value) << c.n << " " << c.x;
}

}  // namespace
