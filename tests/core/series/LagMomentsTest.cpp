#include "core/series/LagMoments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/series/LagReference.h"
#include "tests/support/FloatCompare.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr long double kCrossFlat = 1e-13L;  // the flat bound of the correlation of two series

// The coefficient of a lag as the correlation of two series takes it (flat bound 1e-13).
long double Coefficient(const TLagMoments& m) {
  if (m.DeviationA > kCrossFlat && m.DeviationB > kCrossFlat)
    return m.Covariance / (m.DeviationA * m.DeviationB);
  return m.DeviationA < kCrossFlat && m.DeviationB < kCrossFlat ? 1 : 0;
}

// Series of the kinds plant data take, n values each.
std::vector<double> Kind(const std::string& kind, std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> noise(0, 1);
  std::vector<double> y(n);
  double walk = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const double e = noise(rng);
    if (kind == "noise") y[t] = e;
    if (kind == "level 1e6") y[t] = 1e6 + e;
    if (kind == "walk") y[t] = 250 + (walk = 0.999 * walk + e);
    if (kind == "ramp") y[t] = 1e-3 * static_cast<double>(t) + 0.1 * e;
    if (kind == "wave") y[t] = 40 * std::sin(0.01 * static_cast<double>(t)) + e;
    if (kind == "tiny") y[t] = 1e-200 * e;
  }
  return y;
}

// Every lag's moments, by transform and by the cheaper way, against the reference: the
// coefficient to 1e-12, the deviations to 1e-12 of their size.
void ExpectAgreement(const std::vector<double>& a, const std::vector<double>& b, std::size_t lags,
                     const std::string& label) {
  const double* second = &a == &b ? a.data() : b.data();
  const std::vector<TLagMoments> transform =
      LagMoments(a.data(), second, a.size(), lags, kCrossFlat, TLagMethod::Transform);
  const std::vector<TLagMoments> cheaper =
      LagMoments(a.data(), second, a.size(), lags, kCrossFlat, TLagMethod::Cheaper);
  ASSERT_EQ(transform.size(), lags) << label;
  ASSERT_EQ(cheaper.size(), lags) << label;
  for (std::size_t k = 0; k < lags; ++k) {
    const TLagMoments expected = ReferenceLag(a, b, k);
    for (const TLagMoments& m : {transform[k], cheaper[k]}) {
      EXPECT_FLOAT_AGREE(Coefficient(m), Coefficient(expected), 0, 1e-12) << label << " lag " << k;
      EXPECT_FLOAT_AGREE(m.DeviationA, expected.DeviationA, 1e-12, 0) << label << " lag " << k;
      EXPECT_FLOAT_AGREE(m.DeviationB, expected.DeviationB, 1e-12, 0) << label << " lag " << k;
    }
  }
}

// Sizes and lags from a single pair to lists whose short lags are left to transforms of their
// own, on every kind of series, a level of 1e6 over a deviation of 1 among them.
TEST(LagMoments, TransformAgreesWithTheDefinition) {
  const struct {
    const char* Kind;
    std::size_t N, Lags;
  } cases[] = {
      {"noise", 1, 1},       {"noise", 2, 2},           {"noise", 7, 7},
      {"noise", 1000, 1000}, {"walk", 2000, 2000},      {"level 1e6", 2000, 2000},
      {"ramp", 2000, 2000},  {"wave", 3000, 400},       {"tiny", 1000, 1000},
      {"walk", 20000, 200},  {"level 1e6", 100000, 50},
  };
  for (const auto& c : cases) {
    const std::vector<double> a = Kind(c.Kind, c.N, 1);
    const std::vector<double> b = Kind(c.Kind, c.N, 2);
    const std::string label = std::string(c.Kind) + " n " + std::to_string(c.N);
    ExpectAgreement(a, a, c.Lags, label + " auto");
    ExpectAgreement(a, b, c.Lags, label + " pair");
  }
}

// The coefficient of a lag as the autocorrelation takes it (0 when a deviation is 0).
long double AutoCoefficient(const TLagMoments& m) {
  const long double sigmas = m.DeviationA * m.DeviationB;
  return sigmas == 0 ? 0 : m.Covariance / sigmas;
}

// Where the direct moments hold a NaN (a gap) or a deviation at or near a flat bound (a flat side,
// a deviation of about 1e-13), the other ways give a coefficient of the same bits; elsewhere they
// agree to 1e-12.
void ExpectSameAsDirectly(const std::vector<double>& a, const std::vector<double>& b,
                          const std::string& label) {
  const std::size_t n = a.size();
  const double* second = &a == &b ? a.data() : b.data();
  const auto direct = LagMoments(a.data(), second, n, n, kCrossFlat, TLagMethod::Direct);
  for (TLagMethod method : {TLagMethod::Transform, TLagMethod::Cheaper}) {
    const auto other = LagMoments(a.data(), second, n, n, kCrossFlat, method);
    ASSERT_EQ(other.size(), n) << label;
    for (std::size_t k = 0; k < n; ++k) {
      const TLagMoments& d = direct[k];
      const struct {
        long double (*Of)(const TLagMoments&);
        long double Flat;  // the deviation at or below which the coefficient is a flat one
      } coefficients[] = {{Coefficient, 2 * kCrossFlat}, {AutoCoefficient, 0}};
      for (const auto& c : coefficients) {
        const double expected = static_cast<double>(c.Of(d));
        const double got = static_cast<double>(c.Of(other[k]));
        if (!(d.DeviationA > c.Flat && d.DeviationB > c.Flat))
          EXPECT_TRUE(SameBits(got, expected)) << label << " lag " << k << ": " << got;
        else
          EXPECT_FLOAT_AGREE(got, expected, 0, 1e-12) << label << " lag " << k;
      }
    }
  }
}

TEST(LagMoments, EdgeCasesComeOutAsDirectly) {
  const std::size_t n = 1500;
  const std::vector<double> noise = Kind("noise", n, 3);
  auto with = [&](std::vector<double> y, std::size_t from, std::size_t to, double value) {
    for (std::size_t t = from; t < to; ++t) y[t] = value;
    return y;
  };
  std::vector<double> atFlatBound(n);  // every lag's deviation within rounding of 1e-13
  for (std::size_t t = 0; t < n; ++t) atFlatBound[t] = t % 2 == 0 ? 1e-13 : -1e-13;
  const struct {
    const char* Name;
    std::vector<double> A, B;
  } cases[] = {
      {"constant 0.1", std::vector<double>(n, 0.1), noise},
      {"flat start", with(noise, 0, 1000, 7.7), noise},
      {"flat end", noise, with(noise, 600, n, -3.3)},
      {"both flat", std::vector<double>(n, 1e6 + 0.1), std::vector<double>(n, 2.5)},
      {"gap in a", with(noise, 900, 901, kNaN), noise},
      {"gap in b", noise, with(noise, 300, 301, kNaN)},
      {"gaps in both", with(noise, 1490, 1491, kNaN), with(noise, 10, 11, kNaN)},
      {"infinity", with(noise, 100, 101, kInf), noise},
      {"at the flat bound", atFlatBound, noise},
  };
  for (const auto& c : cases) {
    ExpectSameAsDirectly(c.A, c.B, std::string(c.Name) + " pair");
    ExpectSameAsDirectly(c.A, c.A, std::string(c.Name) + " auto");
  }
}

// Calls from several threads at once, over more lengths than the plans kept, give every one the
// bits of a call alone.
TEST(LagMoments, SameBitsFromManyThreads) {
  const std::size_t sizes[] = {5000, 9000, 17000, 33000, 65000, 5000};
  std::vector<std::vector<double>> values;
  std::vector<std::vector<TLagMoments>> alone;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    values.push_back(Kind("walk", sizes[i], static_cast<unsigned>(i)));
    alone.push_back(
        LagMoments(values[i].data(), values[i].data(), sizes[i], 500, 0, TLagMethod::Transform));
  }
  std::vector<std::vector<std::vector<TLagMoments>>> results(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] {
      for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
          const std::size_t j = (i + t) % std::size(sizes);
          results[t].push_back(LagMoments(values[j].data(), values[j].data(), sizes[j], 500, 0,
                                          TLagMethod::Transform));
        }
    });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < results.size(); ++t)
    for (std::size_t c = 0; c < results[t].size(); ++c) {
      const std::vector<TLagMoments>& expected =
          alone[(c % std::size(sizes) + t) % std::size(sizes)];
      ASSERT_EQ(results[t][c].size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_TRUE(SameBitsExtended(results[t][c][k].Covariance, expected[k].Covariance));
        EXPECT_TRUE(SameBitsExtended(results[t][c][k].DeviationA, expected[k].DeviationA));
        EXPECT_TRUE(SameBitsExtended(results[t][c][k].DeviationB, expected[k].DeviationB));
      }
    }
}

}  // namespace
