/*
 * Implements the second-order section, the transport delay and the noise source declared in the
 * block header. block2 turns the coefficients of a continuous second-order transfer function into
 * difference-equation coefficients, then steps its two-sample histories. blockT converts a delay
 * time into a slot count and a decimation factor and runs a ring buffer. blockWave draws uniform
 * noise from a clock-seeded generator. ToolkitStep must be set before Discretize or SetDelay,
 * since both read it when called.
 */
#include "simulation/uBlocks.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/expression/UnitStringExpression.h"

double ToolkitStep = 1.0;

namespace {

constexpr std::int32_t kDelaySlots = 1000;
// Delays beyond this many samples are cut to it before the integer conversion (the loop
// simulations run 10002 samples, so nothing longer can be observed).
constexpr double kMaxDelaySamples = 1e9;

std::int32_t RoundSlots(double x) { return static_cast<std::int32_t>(RoundToInteger(x)); }

}  // namespace

void block2::Discretize(double a, double b, double c, double d, double e, double f, double g) {
  const double t = ToolkitStep;
  // Substituting s = (1 - z^-1) / T and multiplying by T^2 gives h as the z^0 denominator term,
  // and dividing by h makes the y(k) coefficient 1. Example: b = 0, c = 1, d = 0 (a pure 1/s
  // denominator) gives h = T, A1 = 1 and A2 = 0, an accumulating recursion.
  const double h = b * t * t + c * t + d;
  B0 = a * (e * t * t + f * t + g) / h;
  B1 = -a * (2 * g + f * t) / h;
  B2 = a * g / h;
  A1 = (2 * d + c * t) / h;
  A2 = -d / h;
}

void block2::SetState(double x1, double y1, double x2, double y2) {
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
}

void block2::Init(double a, double b, double c, double d, double e, double f, double g, double x1,
                  double y1, double x2, double y2) {
  // The marker stands in for the gain when the denominator has no constant term, as for an
  // integrating controller, instead of dividing by zero.
  K = IsZero(b) ? kInfinityMarker : a * e / b;
  Discretize(a, b, c, d, e, f, g);
  SetState(x1, y1, x2, y2);
}

double block2::Step(double x) {
  // A1 and A2 already carry the sign from moving the past outputs to the right-hand side, so they
  // are added.
  double y = B0 * x + B1 * X1 + B2 * X2 + A1 * Y1 + A2 * Y2;
  X2 = X1;
  Y2 = Y1;
  X1 = x;
  Y1 = y;
  return y;
}

void blockT::SetDelay(double tau) {
  if (!std::isfinite(tau) || tau < 0) tau = 0;
  Tau = tau;
  Pos = 1;
  Counter = 1;
  double ratio = tau / ToolkitStep;
  ratio = std::isnan(ratio) ? 0 : std::clamp(ratio, 0.0, kMaxDelaySamples);
  // Example: tau = 2.3 and T = 1 give ratio 2.3 and n = 3. Example: tau = 2500.2 gives Decim 3 and
  // Steps 833, a delay of 2499 samples.
  std::int32_t n = RoundSlots(ratio + 0.5);
  if (n <= kDelaySlots) {
    Steps = n;
    Decim = 1;
  } else {
    Decim = RoundSlots(ratio / kDelaySlots + 0.5);
    Steps = std::min(RoundSlots(ratio / Decim), kDelaySlots);
  }
  // The full 1000 slots are allocated once, so a later SetDelay with a shorter delay reuses the
  // buffer and keeps its contents.
  if (Steps >= 2 && Buffer.empty()) Buffer.assign(kDelaySlots, 0.0);
}

void blockT::Init(double tau, double initial) {
  SetDelay(tau);
  if (Steps >= 2) std::fill(Buffer.begin(), Buffer.end(), initial);
}

void blockT::Done() {
  std::vector<double>().swap(Buffer);
  Steps = 0;
}

void blockT::Reinit(double tau, double initial) {
  Done();
  Init(tau, initial);
}

double blockT::Push(double x) {
  if (Steps <= 1) return x;
  // The slot is read before it is overwritten, so a written value returns Steps slot advances
  // later. While Counter < Decim, the same slot value is returned and nothing is written.
  double out = Buffer[Pos - 1];
  if (Counter < Decim) {
    ++Counter;
  } else {
    Buffer[Pos - 1] = x;
    Pos = Pos == Steps ? 1 : Pos + 1;
    Counter = 1;
  }
  return out;
}

void blockWave::Init(double amplitude, double spare) {
  Amplitude = amplitude;
  Spare = spare;
  generator_.seed(
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double blockWave::Next() {
  // 53 random bits: r uniform in [0, 1), never 1.
  double r = static_cast<double>(generator_() >> 11) * 0x1p-53;
  return (2 * r - 1) * Amplitude / 5;
}
