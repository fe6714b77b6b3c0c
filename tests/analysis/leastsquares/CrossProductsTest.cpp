/*
 * Checks that CrossProductSums and LinearCombination return exactly the bits of a plain serial
 * loop for several thread counts, 0 among them. Make builds columns of plain, standardised and
 * constant regressors whose magnitudes span about 2^60, and adds a NaN and an infinity where the
 * shape allows. Value evaluates one regressor at one observation for the reference loops. Results
 * are compared with SameBits, so a sum added up in another order fails.
 */
#include "analysis/leastsquares/CrossProducts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/support/FloatCompare.h"

namespace {

// A regressor with no values is the constant 1. A standardised one is (v - Mean) * Scale, so v =
// 3, Mean = 1, Scale = 0.5 gives 1.
double Value(const TRegressor& r, std::size_t c) {
  if (r.Values == nullptr) return 1;
  return r.Standardised ? (r.Values[c] - r.Mean) * r.Scale : r.Values[c];
}

// Each TRegressor points into one of Columns by data(), so the columns are sized once before the
// regressors are made and never resized afterwards.
struct Data {
  std::vector<std::vector<double>> Columns;
  std::vector<TRegressor> Regs;
};

// p regressors over N observations: plain, standardised and constant ones, with a NaN, an
// infinity and values of very different magnitudes, so that any reordering of a sum shows.
Data Make(std::size_t p, std::size_t N, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> e(-30, 30);
  Data d;
  d.Columns.assign(p, std::vector<double>(N));
  for (std::size_t a = 0; a < p; ++a) {
    for (double& v : d.Columns[a]) v = std::ldexp(u(rng), e(rng));
    TRegressor r{d.Columns[a].data()};
    // The later assignment wins. For example, a = 4 matches both tests and ends up as the default
    // regressor, which Value reads as the constant 1.
    if (a % 3 == 1) r = {d.Columns[a].data(), true, u(rng), 3 * u(rng)};
    if (a % 5 == 4) r = {};
    d.Regs.push_back(r);
  }
  // Column 2 is plain in every shape, since 2 % 3 and 2 % 5 are both 2, so the NaN and the
  // infinity reach the sums unchanged. Shapes with N of 7 or less get neither.
  if (p > 2 && N > 7) {
    d.Columns[2][5] = NAN;
    d.Columns[2][7] = INFINITY;
  }
  return d;
}

TEST(CrossProducts, EverySumIsThePlainLoopWhateverTheThreads) {
  // Shape (1, 0) has no observations, so its single sum must stay 0.0. The 101-regressor shape
  // gives a result of 10201 entries.
  const std::pair<std::size_t, std::size_t> shapes[] = {
      {1, 0}, {1, 1}, {3, 5}, {8, 300}, {9, 5000}, {13, 777}, {27, 2500}, {101, 600}};
  for (const auto& [p, N] : shapes) {
    Data d = Make(p, N, static_cast<unsigned>(p * 1000 + N));
    std::vector<double> expected(p * p, 0.0);
    // The reference is the full p by p matrix, with row a and column b at a * p + b. Each entry is
    // summed over the observations in order c = 0 .. N - 1.
    for (std::size_t a = 0; a < p; ++a)
      for (std::size_t b = 0; b < p; ++b)
        for (std::size_t c = 0; c < N; ++c)
          expected[a * p + b] = expected[a * p + b] + Value(d.Regs[b], c) * Value(d.Regs[a], c);
    for (int threads : {1, 2, 3, 8, 0}) {
      std::vector<double> s = CrossProductSums(d.Regs, N, threads);
      ASSERT_EQ(s.size(), p * p);
      for (std::size_t i = 0; i < s.size(); ++i)
        ASSERT_TRUE(SameBits(s[i], expected[i]))
            << p << " x " << N << " threads " << threads << " at " << i;
    }
  }
}

TEST(CrossProducts, LinearCombinationAddsTermsInOrder) {
  Data d = Make(11, 70000, 9);
  std::vector<double> k;
  for (std::size_t a = 0; a < d.Regs.size(); ++a)
    k.push_back(std::ldexp(1.0 + a, -static_cast<int>(a)));
  for (int threads : {1, 4, 0}) {
    std::vector<double> out(70000);
    LinearCombination(d.Regs, k, out.size(), out.data(), threads);
    for (std::size_t c = 0; c < out.size(); ++c) {
      double expected = 0;
      for (std::size_t a = 0; a < d.Regs.size(); ++a)
        expected = expected + Value(d.Regs[a], c) * k[a];
      ASSERT_TRUE(SameBits(out[c], expected)) << c;
    }
  }
}

}  // namespace
