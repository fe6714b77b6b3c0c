#include "simulation/uBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/simulation/ToolkitReferences.h"
#include "tests/support/FloatCompare.h"

namespace {

// The direct form A(z^-1) y = B(z^-1) x as the coefficients stand, the reference for blockN.
struct DirectForm {
  PFVector B{}, A{}, X{}, Y{};
  double Step(double x) {
    for (int j = kMaxDegree; j >= 1; --j) {
      X[j] = X[j - 1];
      Y[j] = Y[j - 1];
    }
    double y = B[0] * x;
    for (int j = 1; j <= kMaxDegree; ++j) y += B[j] * X[j] - A[j] * Y[j];
    X[0] = x;
    Y[0] = y;
    return y;
  }
};

blockN Plant(const PFVector& den, const PFVector& num, double k) {
  blockN b;
  b.Reset();
  b.Den = den;
  b.Num = num;
  b.K = k;
  b.Discretize();
  return b;
}

TEST(Blocks, SecondOrderSection) {
  ScopedToolkitStep step(1);
  block2 b;
  b.Init(1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);  // 1 / (s + 1)
  EXPECT_EQ(b.B0, 0.5);
  EXPECT_EQ(b.B1, 0);
  EXPECT_EQ(b.B2, 0);
  EXPECT_EQ(b.A1, 0.5);
  EXPECT_EQ(b.A2, 0);
  EXPECT_EQ(b.K, 1);
  for (double expected : {0.5, 0.75, 0.875}) EXPECT_EQ(b.Step(1), expected);

  ScopedToolkitStep small(0.1);
  block2 pi;
  pi.Init(1, 0, 1, 0, 0.1, 0.4, 0, 0, 0, 0, 0);  // 0.1 / s + 0.4: h = c T + d
  EXPECT_EQ(pi.K, 2.1e9);
  EXPECT_FLOAT_AGREE(pi.B0, 0.41, 1e-15, 0);
  EXPECT_FLOAT_AGREE(pi.B1, -0.4, 1e-15, 0);
  EXPECT_EQ(pi.A1, 1);
  double u = 0;
  for (int k = 0; k < 10; ++k) u = pi.Step(1);
  EXPECT_FLOAT_AGREE(u, 0.4 + 0.1 * 1.0, 1e-14, 0);  // Kp + Ki t at t = 10 T
}

TEST(Blocks, GeneralOrderDiscretisation) {
  ScopedToolkitStep step(1);
  blockN b = Plant({1, 1}, {1}, 1);
  EXPECT_EQ(b.B[0], 0.5);
  EXPECT_EQ(b.A[0], 1);
  EXPECT_EQ(b.A[1], -0.5);
  for (double expected : {0.5, 0.75, 0.875}) EXPECT_EQ(b.Step(1), expected);
  EXPECT_EQ(b.X[0], 1);
  EXPECT_EQ(b.Y[0], 0.875);
  EXPECT_EQ(b.Y[1], 0.75);

  blockN none = Plant({0}, {1}, 1);  // sum Den / T^l = 0: nothing discretised
  EXPECT_EQ(none.B, PFVector{});
  EXPECT_EQ(none.Step(1), 0);
}

// The stable realisation computes the same discrete system as the direct form, also from
// non-zero histories, after the histories are changed from outside, and for improper numerators.
// (The direct form in doubles itself strays by up to 1e-9 on these plants at the smaller step.)
TEST(Blocks, GeneralOrderMatchesTheDirectForm) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(0.2, 3), v(-1, 1);
  for (int trial = 0; trial < 60; ++trial) {
    const int order = 1 + trial % 3;
    ScopedToolkitStep step(trial % 2 ? 0.05 : 0.5);
    blockN stable;
    stable.Reset();
    stable.Den[0] = 1;
    for (int k = 1; k <= order; ++k)
      stable.Den[k] = stable.Den[k - 1] * u(rng) * (k == 1 ? order : 0.5);
    for (int k = 0; k <= trial % 4; ++k) stable.Num[k] = v(rng);
    stable.K = u(rng);
    for (int j = 0; j <= kMaxDegree; ++j) {
      stable.X[j] = v(rng);
      stable.Y[j] = v(rng);
    }
    ExtendedDirectForm direct(stable, ToolkitStep);
    stable.Discretize();
    for (int k = 0; k < 300; ++k) {
      if (k == 150) {
        stable.Y[2] = direct.Y[2] = 0.3;
        stable.X[0] = direct.X[0] = -0.7;
      }
      const double x = std::sin(0.05 * k) + (k > 20 ? 1 : 0);
      const long double expected = direct.Step(x);
      ASSERT_FLOAT_AGREE(stable.Step(x), expected, 1e-12, 1e-12) << trial << " " << k;
    }
  }
}

// The direct form of 1/(s+1)^6 at the loop simulations' step gives about 0.59 for the final value
// of a unit step; the stable form follows the continuous response.
TEST(Blocks, GeneralOrderStaysAccurateNearZOne) {
  ScopedToolkitStep step(0.002);
  blockN b = Plant({1, 6, 15, 20, 15, 6, 1}, {1}, 1);
  double y = 0;
  for (int k = 0; k <= 10000; ++k) y = b.Step(1);
  const double t = 20;
  double tail = 0, term = 1;
  for (int k = 0; k < 6; ++k, term *= t / k) tail += term;
  EXPECT_FLOAT_AGREE(y, 1 - std::exp(-t) * tail, 0, 1e-4);

  // B and A changed from outside: the block steps with them as they stand.
  b.B[0] += 1;
  DirectForm direct{b.B, b.A, b.X, b.Y};
  EXPECT_EQ(b.Step(1), direct.Step(1));
}

TEST(Blocks, TransportDelaySteps) {
  const struct {
    double step, tau;
    int steps, decim;
  } cases[] = {{1, 2500, 833, 3},
               {1, 0.9, 1, 1},
               {1, 2, 2, 1},
               {1, 3, 4, 1},
               {0.002, 0.5, 250, 1},
               {1, -5, 0, 1},
               {1, 1000, 1000, 1},
               {1, std::numeric_limits<double>::quiet_NaN(), 0, 1},
               {1, std::numeric_limits<double>::infinity(), 0, 1},
               {0, 1, 1000, 1000000},
               {1, 1e300, 1000, 1000000}};
  for (const auto& c : cases) {
    ScopedToolkitStep step(c.step);
    blockT d;
    d.Init(c.tau, 0);
    EXPECT_EQ(d.Steps, c.steps) << c.tau;
    EXPECT_EQ(d.Decim, c.decim) << c.tau;
    EXPECT_EQ(d.Buffer.size(), c.steps >= 2 ? 1000u : 0u);
  }
}

TEST(Blocks, TransportDelayPush) {
  ScopedToolkitStep step(1);
  blockT d;
  d.Init(2.6, 0);  // round(3.1) = 3 slots
  ASSERT_EQ(d.Steps, 3);
  for (double x : {1.0, 2.0, 3.0}) EXPECT_EQ(d.Push(x), 0);
  EXPECT_EQ(d.Push(4), 1);

  blockT pass;
  pass.Init(0.9, 5);
  EXPECT_EQ(pass.Push(7), 7);

  // A decimated delay holds its initial value for Steps * Decim samples; each slot keeps every
  // Decim-th input.
  blockT slow;
  slow.Init(2500, -1);
  const int delay = slow.Steps * slow.Decim;
  for (int k = 0; k < delay; ++k) ASSERT_EQ(slow.Push(k), -1) << k;
  EXPECT_EQ(slow.Push(delay), slow.Decim - 1);

  // SetDelay alone, Done and copies never leave the block without its buffer.
  blockT later;
  later.SetDelay(5);
  EXPECT_EQ(later.Push(1), 0);
  blockT copy = later;
  copy.Done();
  EXPECT_EQ(copy.Push(9), 9);
  later.Reinit(3, 2);
  EXPECT_EQ(later.Push(1), 2);
}

TEST(Blocks, NoiseRange) {
  blockWave w;
  w.Init(10, 3);
  EXPECT_EQ(w.Spare, 3);
  double lo = 1, hi = -1;
  for (int k = 0; k < 100000; ++k) {
    double x = w.Next();
    ASSERT_GE(x, -2);
    ASSERT_LT(x, 2);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_LT(lo, -1.99);
  EXPECT_GT(hi, 1.99);
}

}  // namespace
