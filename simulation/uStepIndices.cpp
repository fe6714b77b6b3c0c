/*
 * Derives step-response indices from a table of times T and values Y after three checks: enough
 * entries, a non-zero first time step, and a final slope small against the final value. Status
 * names the check that failed, and Indices is written only on success. TableSquaredDifference sums
 * the squared value differences over the entries both tables have.
 */
#include "simulation/uStepIndices.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamping to [-1, kTableLast] keeps the loops that run to this count inside the arrays; -1 leaves
// them empty.
int UsableCount(const TablPK& table) { return std::clamp<int>(table.Count, -1, kTableLast); }

// The first and second peak, seen in direction `sign` (1 or -1) and relative to the steady
// value, and whether the response fell after its first peak.
struct Peaks {
  double First = 0;
  double Second = 0;
  bool Fell = false;
};

Peaks FindPeaks(const TablPK& table, int n, double steady, double sign) {
  const double level = sign * steady;
  double p1 = level, p2 = level;
  bool fell = false;
  double prev = sign * table.Y[0];
  for (int i = 0; i <= n; ++i) {
    const double v = sign * table.Y[i];
    if (p1 < v && !fell) p1 = v;
    // Once the response has risen above the steady level and then drops, p1 is frozen and p2
    // follows later rising samples.
    if (level < p1 && v < prev) fell = true;
    if (fell && v > prev && p2 < v) p2 = v;
    prev = v;
  }
  return {sign * (p1 - level), sign * (p2 - level), fell};
}

double SettlingTime(const TablPK& table, int n, double lo, double hi) {
  // The scan runs backwards, so the result is the time of the last sample outside the band, or 0
  // when every sample is inside.
  for (int i = n; i >= 0; --i)
    if (table.Y[i] <= lo || table.Y[i] >= hi) return table.T[i];
  return 0;
}

}  // namespace

void StepResponseIndices(TypePPK& Indices, std::uint8_t& Status, double Amplitude,
                         const TablPK& Table) {
  const int n = UsableCount(Table);
  if (n < 2) {
    Status = kIndicesTooFewEntries;
    return;
  }
  if (Table.T[2] - Table.T[1] < 1e-8) {
    Status = kIndicesTimeStepZero;
    return;
  }
  const double slope = (Table.Y[n] - Table.Y[n - 1]) / (Table.T[n] - Table.T[n - 1]);
  // Settled means the final slope is below 1% of the final value per time unit; the negated test
  // also rejects NaN.
  if (!(std::fabs(0.01 * Table.Y[n]) > std::fabs(slope))) {
    Status = kIndicesNotSettled;
    return;
  }
  TypePPK r;
  r.Steady = Table.Y[n];
  r.StaticError = std::fabs(Amplitude - r.Steady);
  // Negative steady values flip the sign, so peaks are sought in the direction of the response.
  const bool negative = r.Steady <= -1e-8;
  const Peaks peaks = FindPeaks(Table, n, r.Steady, negative ? -1 : 1);
  r.FirstPeak = peaks.First;
  r.SecondPeak = peaks.Second;
  r.Damping = peaks.Fell && std::fabs(r.FirstPeak) >= 1e-8 ? 1 - r.SecondPeak / r.FirstPeak : 1;
  r.Overshoot = std::fabs(r.Steady) >= 1e-8 ? r.FirstPeak / r.Steady : r.FirstPeak;
  double lo, hi;
  if (std::fabs(r.Steady) < 1e-8) {
    lo = std::min(-0.05 * r.FirstPeak, 0.05 * r.FirstPeak);
    hi = std::max(-0.05 * r.FirstPeak, 0.05 * r.FirstPeak);
  } else {
    lo = std::min(0.95 * r.Steady, 1.05 * r.Steady);
    hi = std::max(0.95 * r.Steady, 1.05 * r.Steady);
  }
  r.SettlingTime = SettlingTime(Table, n, lo, hi);
  Indices = r;
  Status = kIndicesComputed;
}

double TableSquaredDifference(const TablPK& A, const TablPK& B) {
  const int n = std::min(UsableCount(A), UsableCount(B));
  double sum = 0;
  for (int i = 0; i <= n; ++i) sum += (A.Y[i] - B.Y[i]) * (A.Y[i] - B.Y[i]);
  return sum;
}
