// The control-loop toolkit: PolyRoots on 1,000 random stable degree-10 polynomials beside the
// robust simultaneous iteration alone on the same polynomials (what the search costs on top of
// it), with the slowest single call; one SimulateLoop of 200 points beside the same loop with the
// plant in the direct form.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "bench/BenchPairs.h"
#include "simulation/uBlocks.h"
#include "simulation/uLoopSimulation.h"
#include "simulation/uPolynomial.h"
#include "simulation/uRootRefinement.h"

namespace {

constexpr int kPolynomials = 1000;

// Products of random stable real and complex-pair factors, degree 10.
const std::vector<PFVector>& StablePolynomials() {
  // The lambda runs once, on the first call, and seed 11 gives the same 1,000 polynomials in every
  // run. Each one starts from a random constant in [0.05, 5) and is multiplied by stable factors
  // until it reaches degree 10.
  static const std::vector<PFVector> polynomials = [] {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0.05, 5);
    std::vector<PFVector> all;
    while (static_cast<int>(all.size()) < kPolynomials) {
      PFVector p{};
      p[0] = u(rng);
      std::uint8_t degree = 0;
      while (degree < 10) {
        PFVector c;
        std::uint8_t dc = 0;
        // A quadratic factor is taken only while the degree is at most 8, so the product never
        // passes 10. Because u draws from [0.05, 5), "> 2.5" picks it about half the time. Its
        // roots are re ± i·im with re < 0. For example, re = -1 and im = 2 give {5, 2, 1}. The
        // linear factor {a, 1} has its root at -a.
        if (degree <= 8 && u(rng) > 2.5) {
          const double re = -u(rng), im = u(rng);
          PolyMultiply(p, degree, {re * re + im * im, -2 * re, 1}, 2, c, dc);
        } else {
          PolyMultiply(p, degree, {u(rng), 1}, 1, c, dc);
        }
        // The product lands in c and dc. The degree grows by 1 or 2 each pass and ends at exactly
        // 10.
        p = c;
        degree = dc;
      }
      all.push_back(p);
    }
    return all;
  }();
  return polynomials;
}

void BM_PolyRoots(benchmark::State& state) {
  const auto& polynomials = StablePolynomials();
  // Both figures accumulate over all 3 iterations. A polynomial that PolyRoots cannot finish
  // therefore adds 3 to incomplete.
  double slowest = 0;
  int incomplete = 0;
  for (auto _ : state) {
    for (const PFVector& p : polynomials) {
      PFComplexVector roots;
      std::uint8_t count = 0;
      // Each call is timed on its own inside the benchmark's timing, so the clock reads are part
      // of the measured time.
      const auto start = std::chrono::steady_clock::now();
      if (!PolyRoots(p, 10, roots, count)) ++incomplete;
      slowest = std::max(
          slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      benchmark::DoNotOptimize(roots);
    }
  }
  // The duration is kept in seconds and reported in milliseconds.
  state.counters["slowest_call_ms"] = slowest * 1e3;
  state.counters["incomplete"] = incomplete;
}
BENCHMARK(BM_PolyRoots)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Ref_RobustRootsAlone(benchmark::State& state) {
  const auto& polynomials = StablePolynomials();
  for (auto _ : state) {
    for (const PFVector& p : polynomials) {
      // This calls the robust iteration directly, without PolyRoots in front of it. The difference
      // between the two figures is what PolyRoots adds on top of the iteration.
      auto roots = detail::RobustRoots(detail::LPolynomial(p.begin(), p.end()));
      benchmark::DoNotOptimize(roots);
    }
  }
}
BENCHMARK(BM_Ref_RobustRootsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void SetLoop() {
  // This resets the global ASRData and then sets 200 output points 0.1 apart. Both loop benchmarks
  // call it, so they simulate the same loop.
  SetDefaultASRData();
  ASRData.PointCount = 200;
  ASRData.OutputStep = 0.1;
}

void BM_SimulateLoop(benchmark::State& state) {
  SetLoop();
  TablPK y, e, u, y200, e200, u200;
  for (auto _ : state) {
    SimulateLoop(y, e, u, y200, e200, u200);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_SimulateLoop)->Unit(benchmark::kMicrosecond);

// The same 10002 steps with the plant's direct form A(z^-1) y = B(z^-1) x.
void BM_Ref_DirectFormLoop(benchmark::State& state) {
  SetLoop();
  const TASRdata& d = ASRData;
  // The whole simulated span is split into 10,000 steps. With a start time of 0, the step is 200 ×
  // 0.1 / 10,000 = 0.002. The global step is set before Discretize and the block Init calls.
  const double t = (d.PointCount * d.OutputStep + d.StartTime) / 10000;
  ToolkitStep = t;
  blockN plant;
  plant.Reset();
  plant.Den = d.Plant.Den;
  plant.Num = d.Plant.Num;
  plant.K = d.Plant.Gain;
  plant.Discretize();
  for (auto _ : state) {
    // Histories, controller and delay are rebuilt on every iteration, so each run starts from
    // rest.
    PFVector x{}, yh{};
    block2 controller;
    controller.Init(1, 0, 1, 0, d.Ki, d.Kp, 0, 0, 0, 0, 0);
    blockT delay;
    delay.Init(d.Plant.Delay, 0);
    double y = 0, sum = 0;
    // The loop runs l = 0 … 10001, which is 10,002 steps.
    for (int l = 0; l <= 10001; ++l) {
      const double u = controller.Step(d.Setpoint - y);
      // The histories shift by one and the oldest entry, j = 10, is dropped. x holds past
      // controller outputs; yh holds past plant outputs before the delay.
      for (int j = 10; j >= 1; --j) {
        x[j] = x[j - 1];
        yh[j] = yh[j - 1];
      }
      // This computes v = B0·u + Σ(Bj·x[j] − Aj·yh[j]), which is A(z⁻¹)y = B(z⁻¹)x with A0 taken
      // as 1.
      double v = plant.B[0] * u;
      for (int j = 1; j <= 10; ++j) v += plant.B[j] * x[j] - plant.A[j] * yh[j];
      x[0] = u;
      yh[0] = v;
      // The delay comes after the plant, so yh keeps the undelayed values and the controller sees
      // the delayed output on the next step.
      y = delay.Push(v);
      sum += y;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Ref_DirectFormLoop)->Unit(benchmark::kMicrosecond);

KORVEL_BENCH_PAIR("BM_PolyRoots/iterations:3", "BM_Ref_RobustRootsAlone/iterations:3", 0);
KORVEL_BENCH_PAIR("BM_SimulateLoop", "BM_Ref_DirectFormLoop", 0);

}  // namespace
