#include "simulation/uStepResponse.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>

#include "simulation/uPartialFractions.h"
#include "simulation/uStepIndices.h"
#include "tests/simulation/ToolkitReferences.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

struct Expansion {
  PFComplexVector Roots, Residues;
  std::uint8_t Count = 0;
  PFByteVector IsComplex{}, IsRepeated{}, Order{};
  bool Ok = false;
};

Expansion Expand(const TransferFunction& w) {
  Expansion e;
  e.Ok = PartialFractions(e.Roots, e.Residues, e.Count, e.IsComplex, e.IsRepeated, e.Order, w);
  return e;
}

struct Response {
  TablPK Table;
  std::string Text;
  bool Ok = false;
};

Response Step(const TransferFunction& w, int points, double step, double start = 0) {
  Response r;
  r.Ok = StepResponse(PFVector{}, false, static_cast<std::uint8_t>(points), r.Table, r.Text, 1,
                      start, step, w);
  return r;
}

std::complex<long double> Z(const complex& z) { return {z.re, z.im}; }

// The expansion sum R_k / (s - p)^k, summed from the roots' flags, equals W at a few points.
void ExpectExpansionReproduces(const TransferFunction& w, double tol) {
  const Expansion e = Expand(w);
  ASSERT_TRUE(e.Ok);
  for (std::complex<long double> s : {std::complex<long double>(0.3, 0.7), {-2.5, 1.1}, {4, -3}}) {
    std::complex<long double> sum = 0;
    for (int l = 1; l <= e.Count; ++l) {
      int power = 1;
      if (e.IsComplex[l])
        power = (e.Order[l] + 1) / 2;
      else if (e.IsRepeated[l])
        power = e.Order[l];
      sum += Z(e.Residues[l]) / std::pow(s - Z(e.Roots[l]), power);
    }
    std::complex<long double> num = 0, den = 0;
    for (int j = w.NumDegree; j >= 0; --j) num = num * s + static_cast<long double>(w.Num[j]);
    for (int j = w.DenDegree; j >= 0; --j) den = den * s + static_cast<long double>(w.Den[j]);
    const std::complex<long double> exact = static_cast<long double>(w.Gain) * num / den;
    EXPECT_LE(std::abs(sum - exact), tol * std::abs(exact)) << s.real() << " " << s.imag();
  }
}

TEST(StepResponse, FirstOrderPlant) {
  ScopedFormatSettings settings;
  TransferFunction image;
  ASSERT_TRUE(StepImage(PFVector{}, false, image, 1, Tf({1, 1}, 1, {1}, 0)));
  const Expansion e = Expand(image);
  ASSERT_TRUE(e.Ok);
  ASSERT_EQ(e.Count, 2);
  EXPECT_EQ(e.Roots[1].re, 0);
  EXPECT_FLOAT_AGREE(e.Roots[2].re, -1, 1e-15, 0);
  EXPECT_FLOAT_AGREE(e.Residues[1].re, 1, 1e-15, 0);
  EXPECT_FLOAT_AGREE(e.Residues[2].re, -1, 1e-15, 0);

  const Response r = Step(Tf({1, 1}, 1, {1}, 0), 20, 0.25);
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Table.Count, 20);
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(r.Table.T[k], 0.25 * (k - 1));
    EXPECT_FLOAT_AGREE(r.Table.Y[k], 1 - std::exp(-r.Table.T[k]), 1e-14, 1e-15);
  }
  EXPECT_EQ(r.Text, "y(t) =   1.0000  -1.0000*exp( -1.0000*t)");
}

// A double pole is expanded with its t e^(pt) term: 1/(s+1)^2 steps as 1 - (1 + t) e^-t.
TEST(StepResponse, RepeatedPoles) {
  ScopedFormatSettings settings;
  const TransferFunction w = Tf({1, 2, 1}, 2, {1}, 0);
  TransferFunction image;
  ASSERT_TRUE(StepImage(PFVector{}, false, image, 1, w));
  const Expansion e = Expand(image);
  ASSERT_EQ(e.Count, 3);
  EXPECT_EQ(e.IsRepeated[1], 0);
  for (int j : {2, 3}) {
    EXPECT_EQ(e.IsRepeated[j], 1);
    EXPECT_EQ(e.Order[j], j - 1);
    EXPECT_EQ(e.Roots[j].re, -1);
    EXPECT_FLOAT_AGREE(e.Residues[j].re, -1, 1e-14, 0);
  }
  const Response r = Step(w, 100, 0.1);
  for (int k = 1; k <= 100; ++k) {
    const double t = r.Table.T[k];
    EXPECT_FLOAT_AGREE(r.Table.Y[k], 1 - (1 + t) * std::exp(-t), 1e-13, 1e-15);
  }
  EXPECT_EQ(r.Text, "y(t) =   1.0000  -1.0000*exp( -1.0000*t)  -1.0000*t*exp( -1.0000*t)");

  // 1/(s+1)^6: the six roots, found about 1e-3 apart, are one pole.
  const Response six = Step(Tf({1, 6, 15, 20, 15, 6, 1}, 6, {1}, 0), 200, 0.1);
  ASSERT_TRUE(six.Ok);
  for (int k = 1; k <= 200; ++k) {
    const double t = six.Table.T[k];
    double tail = 0, term = 1;
    for (int j = 0; j < 6; ++j, term *= t / j) tail += term;
    EXPECT_FLOAT_AGREE(six.Table.Y[k], 1 - std::exp(-t) * tail, 0, 1e-12) << t;
  }
  EXPECT_NE(six.Text.find("t^5*exp"), std::string::npos);

  ExpectExpansionReproduces(Tf({1, 6, 15, 20, 15, 6, 1}, 6, {2, 1}, 1), 1e-12);
  ExpectExpansionReproduces(Tf({25, 20, 14, 4, 1}, 4, {1, 0, 3}, 2), 1e-12);  // (s^2+2s+5)^2
  ExpectExpansionReproduces(Tf({3, 7, 5, 1}, 3, {1}, 0, 2.5), 1e-12);         // (s+1)^2 (s+3)
  ExpectExpansionReproduces(Tf({0, 0, 1, 1}, 3, {1, 1}, 1), 1e-12);           // s^2 (s+1)
}

// A slow plant steps as its closed form whatever the scale of its coefficients: 1e-10 / (s +
// 0.01)^5 and 1 / (1e10 (s + 0.01)^5) step as 1 - e^-at (1 + at + ... + (at)^4 / 4!), a = 0.01.
TEST(StepResponse, SlowPlantsWhateverTheirScale) {
  const PFVector den{1e-10, 5e-8, 1e-5, 1e-3, 0.05, 1};
  for (double scale : {1.0, 1e10}) {
    SCOPED_TRACE(scale);
    PFVector scaled{};
    for (int k = 0; k <= 5; ++k) scaled[k] = den[k] * scale;
    const Response r = Step(Tf(scaled, 5, {1e-10 * scale}, 0), 200, 10);
    ASSERT_TRUE(r.Ok);
    for (int k = 1; k <= 200; ++k) {
      const double at = 0.01 * r.Table.T[k];
      double tail = 0, term = 1;
      for (int j = 0; j < 5; ++j, term *= at / j) tail += term;
      EXPECT_FLOAT_AGREE(r.Table.Y[k], 1 - std::exp(-at) * tail, 0, 1e-9) << r.Table.T[k];
    }
    EXPECT_FLOAT_AGREE(r.Table.Y[101], 0.9707473119230389, 0, 1e-9);  // t = 1000
  }
}

// The underdamped plant w^2 / (s^2 + 2 zeta w s + w^2): response, overshoot, damping and settling
// time from the closed forms, for a positive and a negative gain.
TEST(StepResponse, UnderdampedPlantAndItsIndices) {
  const double zeta = 0.3, omega = 2, wd = omega * std::sqrt(1 - zeta * zeta);
  auto exact = [&](double t) {
    return 1 - std::exp(-zeta * omega * t) *
                   (std::cos(wd * t) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * t));
  };
  const double overshoot = std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta));
  double settling = 0;  // the last time |y - 1| >= 0.05, on a fine grid
  for (double t = 0; t < 20; t += 1e-4)
    if (std::fabs(exact(t) - 1) >= 0.05) settling = t;

  for (double gain : {1.0, -2.0}) {
    const Response r =
        Step(Tf({omega * omega, 2 * zeta * omega, 1}, 2, {omega * omega}, 0, gain), 200, 0.1);
    ASSERT_TRUE(r.Ok);
    for (int k = 1; k <= 200; ++k)
      ASSERT_FLOAT_AGREE(r.Table.Y[k], gain * exact(r.Table.T[k]), 1e-12, 1e-13);
    TablPK table = r.Table;
    table.T[0] = table.Y[0] = 0;  // entry 0 takes part in the indices: the response at t = 0
    TypePPK indices;
    std::uint8_t status = 9;
    StepResponseIndices(indices, status, gain, table);
    ASSERT_EQ(status, kIndicesComputed) << gain;
    EXPECT_FLOAT_AGREE(indices.Steady, gain * exact(table.T[200]), 1e-12, 0);
    EXPECT_FLOAT_AGREE(indices.StaticError, std::fabs(gain - indices.Steady), 1e-12, 0);
    EXPECT_FLOAT_AGREE(indices.Overshoot, overshoot, 2e-2, 0) << gain;
    EXPECT_FLOAT_AGREE(indices.FirstPeak, gain * overshoot, 2e-2, 0) << gain;
    EXPECT_FLOAT_AGREE(indices.Damping, 1 - overshoot * overshoot, 1e-2, 0) << gain;
    EXPECT_LE(indices.SettlingTime, settling) << gain;
    EXPECT_GT(indices.SettlingTime + 0.1, settling) << gain;
  }
}

TEST(StepResponse, DelayAndComplexTerms) {
  ScopedFormatSettings settings;
  Response r = Step(Tf({1, 1}, 1, {1}, 0, 1, 2), 50, 0.1);
  for (int k = 1; k <= 50; ++k) {
    const double t = r.Table.T[k];
    EXPECT_FLOAT_AGREE(r.Table.Y[k], t < 2 ? 0 : 1 - std::exp(-(t - 2)), 1e-13, 1e-15) << t;
  }
  EXPECT_EQ(r.Text, "y(t) =   1.0000  -1.0000*exp( -1.0000*(t-   2))");
  EXPECT_EQ(Step(Tf({1, 1}, 1, {1}, 0, 1, 0.5), 5, 0.1).Text,
            "y(t) =   1.0000  -1.0000*exp( -1.0000*(t- 0.5))");

  // s / (s^2 + 2s + 5) steps as e^-t sin(2t) / 2: a pair whose residue has Im R < 0.
  r = Step(Tf({5, 2, 1}, 2, {0, 1}, 1), 100, 0.1);
  EXPECT_EQ(
      r.Text,
      "y(t) =   0.0000 + 2*exp( -1.0000*t)*(  0.0000*cos(  2.0000*t) +   0.2500*sin(  2.0000*t))");
  for (int k = 1; k <= 100; ++k) {
    const double t = r.Table.T[k];
    EXPECT_FLOAT_AGREE(r.Table.Y[k], std::exp(-t) * std::sin(2 * t) / 2, 1e-12, 1e-15);
  }
  // 1 / (s^2 + 4): an undamped pair writes no exponential.
  EXPECT_EQ(Step(Tf({4, 0, 1}, 2, {1}, 0), 5, 0.1).Text,
            "y(t) =   0.2500 + 2*( -0.1250*cos(  2.0000*t) -   0.0000*sin(  2.0000*t))");
}

TEST(StepResponse, ImageWithInitialValues) {
  // (s + 1) y = u with y(0) = 0.5: Y = (1 + 0.5 s) / (s (s + 1)), so y = 1 - 0.5 e^-t.
  TransferFunction image;
  ASSERT_TRUE(StepImage({0.5}, true, image, 1, Tf({1, 1}, 1, {1}, 0)));
  EXPECT_EQ(image.NumDegree, 1);
  EXPECT_EQ(image.Num[0], 1);
  EXPECT_EQ(image.Num[1], 0.5);
  EXPECT_EQ(image.DenDegree, 2);
  EXPECT_EQ(image.Den, (PFVector{0, 1, 1}));
  TablPK table;
  std::string text;
  ASSERT_TRUE(StepResponse({0.5}, true, 10, table, text, 1, 0, 0.5, Tf({1, 1}, 1, {1}, 0)));
  for (int k = 1; k <= 10; ++k)
    EXPECT_FLOAT_AGREE(table.Y[k], 1 - 0.5 * std::exp(-table.T[k]), 1e-14, 1e-15);
}

TEST(StepResponse, EmptyAndFailedResponses) {
  PFVector den{};
  den[0] = den[10] = 1;
  Response r = Step(Tf(den, 10, {1}, 0), 10, 0.1);  // the image would be of degree 11
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Table.Count, 0);
  EXPECT_TRUE(r.Text.empty());
  TransferFunction image;
  image.Gain = 7;
  EXPECT_FALSE(StepImage(PFVector{}, false, image, 1, Tf(den, 10, {1}, 0)));
  EXPECT_EQ(image.Gain, 7);
  EXPECT_FALSE(Expand(Tf({1, std::nan(""), 1}, 2, {1}, 0)).Ok);

  for (double step : {0.0, -0.1, std::nan("")})
    EXPECT_EQ(Step(Tf({1, 1}, 1, {1}, 0), 10, step).Table.Count, 0);
  EXPECT_EQ(Step(Tf({1, 1}, 1, {1}, 0), 0, 0.1).Table.Count, 0);
  EXPECT_EQ(Step(Tf({1, 1}, 1, {1}, 0), 255, 0.1).Table.Count, 200);
  // A non-finite delay counts as 0.
  EXPECT_FLOAT_AGREE(Step(Tf({1, 1}, 1, {1}, 0, 1, std::nan("")), 3, 1).Table.Y[3],
                     1 - std::exp(-2.0), 1e-14, 0);
}

TEST(StepResponse, IndicesStatusesAndBand) {
  TablPK rising;
  rising.Count = 3;
  rising.T = {0, 1, 2, 3};
  rising.Y = {0, 1, 2, 3};
  TypePPK indices;
  indices.Steady = -99;
  std::uint8_t status = 9;
  StepResponseIndices(indices, status, 1, rising);
  EXPECT_EQ(status, kIndicesNotSettled);

  TablPK flat = rising;
  flat.Y = {1, 1, 1, 1};
  flat.T = {0, 1, 1, 3};
  StepResponseIndices(indices, status, 1, flat);
  EXPECT_EQ(status, kIndicesTimeStepZero);

  flat.Count = 1;
  StepResponseIndices(indices, status, 1, flat);
  EXPECT_EQ(status, kIndicesTooFewEntries);
  EXPECT_EQ(indices.Steady, -99);  // nothing written

  flat.Count = 3;
  flat.T = {0, 1, 2, 3};
  flat.Y = {1.02, 0.99, 1.001, 1};  // inside the band from the start
  StepResponseIndices(indices, status, 2, flat);
  ASSERT_EQ(status, kIndicesComputed);
  EXPECT_EQ(indices.SettlingTime, 0);
  EXPECT_EQ(indices.StaticError, 1);
  EXPECT_FLOAT_AGREE(indices.FirstPeak, 0.02, 1e-13, 0);

  TablPK a = flat, b = flat;
  b.Count = 2;
  b.Y = {0, 1, 3, 100};
  EXPECT_FLOAT_AGREE(TableSquaredDifference(a, b), 1.02 * 1.02 + 0.01 * 0.01 + 1.999 * 1.999, 1e-14,
                     0);
}

// The settling time is the time of the last entry on or outside the band 0.95 ... 1.05 times the
// steady value: an entry on either edge counts, one just inside does not, and a response that
// leaves the band from below counts as one that leaves it from above. The mirrored response of a
// negative gain settles at the same time.
TEST(StepResponse, SettlingBandAtBothEdges) {
  const struct {
    const char* Name;
    std::array<double, 6> Y;  // steady 2: the band is 1.9 ... 2.1
    double Settling;
  } cases[] = {
      {"on the upper edge", {2, 2.1, 2, 2, 2, 2}, 2},
      {"on the lower edge", {2, 2, 1.9, 2, 2, 2}, 3},
      {"just inside both edges",
       {2, std::nextafter(2.1, 0.0), std::nextafter(1.9, 3.0), 2, 2, 2},
       0},
      {"out below after inside", {2, 2.04, 2, 1.7, 2, 2}, 4},
  };
  for (const auto& c : cases)
    for (double sign : {1.0, -1.0}) {
      TablPK table;
      table.Count = 5;
      for (int i = 0; i <= 5; ++i) {
        table.T[i] = i + 1;
        table.Y[i] = sign * c.Y[i];
      }
      TypePPK indices;
      std::uint8_t status = 9;
      StepResponseIndices(indices, status, 2 * sign, table);
      ASSERT_EQ(status, kIndicesComputed) << c.Name;
      EXPECT_EQ(indices.Steady, 2 * sign) << c.Name;
      EXPECT_EQ(indices.SettlingTime, c.Settling) << c.Name << ", sign " << sign;
    }
}

}  // namespace
