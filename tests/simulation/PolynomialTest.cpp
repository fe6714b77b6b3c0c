#include "simulation/uPolynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "tests/support/FloatCompare.h"

namespace {

using Roots = std::vector<std::complex<double>>;

Roots FindRoots(const PFVector& p, int degree, bool expectAll = true) {
  PFComplexVector r;
  std::uint8_t count = 0;
  EXPECT_EQ(PolyRoots(p, static_cast<std::uint8_t>(degree), r, count), expectAll);
  Roots roots;
  for (int j = 1; j <= count; ++j) roots.emplace_back(r[j].re, r[j].im);
  return roots;
}

// The polynomial lead * prod (x - root) from real roots and conjugate pairs (given by their upper
// root).
PFVector FromRoots(const std::vector<double>& real, const Roots& upper, double lead = 1) {
  PFVector p{};
  p[0] = lead;
  std::uint8_t degree = 0;
  auto multiply = [&](const PFVector& factor, std::uint8_t d) {
    PFVector c;
    std::uint8_t dc = 0;
    EXPECT_TRUE(PolyMultiply(p, degree, factor, d, c, dc));
    p = c;
    degree = dc;
  };
  for (double r : real) multiply({-r, 1}, 1);
  for (auto z : upper) multiply({std::norm(z), -2 * z.real(), 1}, 2);
  return p;
}

// Every expected root is matched by a distinct found root within tol (relative to max(1, |root|)).
void ExpectSameRoots(Roots found, const Roots& expected, double tol) {
  ASSERT_EQ(found.size(), expected.size());
  for (auto e : expected) {
    auto it = std::min_element(found.begin(), found.end(),
                               [e](auto a, auto b) { return std::abs(a - e) < std::abs(b - e); });
    EXPECT_LE(std::abs(*it - e), tol * std::max(1.0, std::abs(e))) << e;
    found.erase(it);
  }
}

TEST(Polynomial, DivideAndMultiply) {
  PFVector q;
  std::uint8_t dq = 0;
  PolyDivide({-1, 0, 0, 1}, 3, {-1, 1}, 1, q, dq);  // (x^3 - 1) / (x - 1)
  EXPECT_EQ(dq, 2);
  EXPECT_EQ(q, (PFVector{1, 1, 1}));
  // The divisor's coefficients below 1e-8 at the top do not count: 2x + 2 with a 1e-9 x^2.
  PFVector a{2, 4, 2};
  PolyDivide(a, 2, {2, 2, 1e-9}, 2, a, dq);  // in place
  EXPECT_EQ(dq, 1);
  EXPECT_EQ(a, (PFVector{1, 1}));
  PolyDivide({1, 1}, 1, {1, 0, 1}, 2, q, dq);
  EXPECT_EQ(dq, 0);
  EXPECT_EQ(q[0], 0);

  PFVector c;
  std::uint8_t dc = 0;
  ASSERT_TRUE(PolyMultiply({1, 1}, 1, {-1, 1, 1e-9}, 2, c, dc));
  EXPECT_EQ(dc, 2);
  EXPECT_EQ(c, (PFVector{-1, 0, 1}));
  PFVector big{};
  big[9] = 1;
  c = PFVector{7};
  dc = 0;
  EXPECT_FALSE(PolyMultiply(big, 9, {1, 1, 1}, 2, c, dc));  // degree 11: refused, nothing written
  EXPECT_EQ(c[0], 7);
  EXPECT_EQ(dc, 0);
}

TEST(Polynomial, RootsInTheSearchOrder) {
  Roots r = FindRoots({-6, 11, -6, 1}, 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_FLOAT_AGREE(r[0].real(), 2, 1e-12, 0);
  EXPECT_LE(std::fabs(r[0].imag()), 1e-8);
  EXPECT_FLOAT_AGREE(r[1].real(), 3, 1e-12, 0);
  EXPECT_FLOAT_AGREE(r[2].real(), 1, 1e-12, 0);

  r = FindRoots({1, 3, 5, 1}, 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_FLOAT_AGREE(r[0].real(), -0.3174, 0, 1e-4);
  EXPECT_FLOAT_AGREE(r[0].imag(), 0.3583, 0, 1e-4);
  EXPECT_EQ(r[1], std::conj(r[0]));
  EXPECT_FLOAT_AGREE(r[2].real(), -4.3652, 0, 1e-4);

  r = FindRoots({1, 0, 1}, 2);
  EXPECT_EQ(r, (Roots{{0, 1}, {0, -1}}));

  r = FindRoots({0, 0, 2, 2}, 3);
  EXPECT_EQ(r, (Roots{{0, 0}, {0, 0}, {-1, 0}}));
}

// Zero roots are coefficients negligible against the polynomial's scale: a slow plant's small
// coefficients are none, and scaling a polynomial changes none of its roots.
TEST(Polynomial, ZeroRootsAreRelativeToThePolynomialsScale) {
  // (s + 0.01)(s + 0.02) ... (s + 0.06): a constant term of 7.2e-10.
  const PFVector slow{7.2e-10, 1.764e-07, 1.624e-05, 0.000735, 0.0175, 0.21, 1};
  const Roots expected{{-0.01, 0}, {-0.02, 0}, {-0.03, 0}, {-0.04, 0}, {-0.05, 0}, {-0.06, 0}};
  for (double scale : {1.0, 1e10, 1e-10}) {
    SCOPED_TRACE(scale);
    PFVector p{};
    for (int k = 0; k <= 6; ++k) p[k] = slow[k] * scale;
    ExpectSameRoots(FindRoots(p, 6), expected, 1e-10);
  }

  // Zero roots stay zero roots: exact zeros, and a coefficient at the rounding of the others.
  EXPECT_EQ(FindRoots({0, 0, 1e-9, 1e-9}, 3), (Roots{{0, 0}, {0, 0}, {-1, 0}}));
  Roots r = FindRoots({1e-20, 1, 1}, 2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], std::complex<double>(0, 0));
  EXPECT_FLOAT_AGREE(r[1].real(), -1, 1e-15, 0);
  // A small coefficient beside small others is no zero root: 1e-9 (s + 1)(s + 2).
  ExpectSameRoots(FindRoots({2e-9, 3e-9, 1e-9}, 2), {{-1, 0}, {-2, 0}}, 1e-12);
}

// A complex pair whose imaginary parts are small beside its real part is still a pair:
// (s^2 + 2s + 1 + 1e-8)(s + 2).
TEST(Polynomial, NearlyRealComplexPairs) {
  const double c = 1 + 1e-8;
  Roots r = FindRoots({2 * c, c + 4, 4, 1}, 3);
  ExpectSameRoots(r, {{-1, 1e-4}, {-1, -1e-4}, {-2, 0}}, 1e-10);
  for (const auto& z : r) {
    if (z.real() < -1.5) continue;
    EXPECT_FLOAT_AGREE(std::fabs(z.imag()), 1e-4, 1e-6, 0) << z;
  }
}

// Plant polynomials on which an unbounded search never ends, and polynomials from random roots.
TEST(Polynomial, RootsOfHardCases) {
  ExpectSameRoots(FindRoots({1, 30, 300, 1000}, 3), Roots(3, -0.1), 1e-5);  // (10s + 1)^3
  ExpectSameRoots(FindRoots({720, 1764, 1624, 735, 175, 21, 1}, 6),
                  {{-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}, {-5, 0}, {-6, 0}}, 1e-12);
  ExpectSameRoots(FindRoots({1, 6, 15, 20, 15, 6, 1}, 6), Roots(6, -1), 3e-3);  // (s + 1)^6
  ExpectSameRoots(FindRoots(FromRoots({-1e-3, -1e3, -1}, {{-2, 5}}, 1e-4), 5),
                  {{-1e-3, 0}, {-1e3, 0}, {-1, 0}, {-2, 5}, {-2, -5}}, 1e-10);

  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(0.05, 5);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<double> real;
    Roots upper, all;
    for (int d = 0; d < 10;) {
      if (d <= 8 && u(rng) > 2.5) {
        std::complex<double> z(-u(rng), u(rng));
        upper.push_back(z);
        all.push_back(z);
        all.push_back(std::conj(z));
        d += 2;
      } else {
        real.push_back(-u(rng));
        all.emplace_back(real.back(), 0);
        d += 1;
      }
    }
    ExpectSameRoots(FindRoots(FromRoots(real, upper, u(rng)), 10), all, 1e-4);
  }
}

TEST(Polynomial, DegenerateInputs) {
  // Exactly zero leading coefficients do not count: (1 + x) with degree 3.
  EXPECT_EQ(FindRoots({1, 1, 0, 0}, 3), (Roots{{-1, 0}}));
  EXPECT_TRUE(FindRoots({5}, 0).empty());
  EXPECT_TRUE(FindRoots({0, 0, 0}, 2).empty());
  EXPECT_TRUE(FindRoots({1, std::numeric_limits<double>::quiet_NaN(), 1}, 2, false).empty());
  EXPECT_TRUE(FindRoots({1, std::numeric_limits<double>::infinity(), 1, 1}, 3, false).empty());

  // Whatever the coefficients, the search ends quickly.
  const PFVector wild[] = {{1e300, -1e300, 1e300, 1e-300, 1},
                           {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-300},
                           {1e-7, 1e7, -1e-7, 1e7, 1, 1, 1, 1, 1, 1, 1}};
  for (const PFVector& p : wild) {
    auto start = std::chrono::steady_clock::now();
    PFComplexVector r;
    std::uint8_t count = 0;
    PolyRoots(p, 10, r, count);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  }
}

}  // namespace
