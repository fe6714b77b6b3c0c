/*
 * Evaluates transfer functions point by point along a line of the complex plane and fills
 * amplitude and phase tables, then reads indices back from such tables and from a denominator's
 * roots. Each point goes through LinePoint, TransferFunctionParts, a single Divide and PutEntry,
 * so the infinity marker reaches the tables instead of causing a division fault. The sweeps write
 * from entry 1 and never touch entry 0, and they set Count only after the loop.
 */
#include "simulation/uFrequencyResponse.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "simulation/uPolynomial.h"

namespace {

// Caps Count at kTableLast, so loops indexed up to it stay inside the arrays.
int UsableCount(std::int32_t count) { return std::clamp<int>(count, 0, kTableLast); }

// The number of entries a sweep writes: none for a non-positive count or step.
int SweepPoints(int points, double dw) {
  // !(dw > 0) also rejects a NaN step.
  if (!(dw > 0) || !std::isfinite(dw)) return 0;
  return std::clamp(points, 0, kTableLast);
}

// Writes entry i of a table: the phase of entry 1 is the argument, later ones continue the
// previous entry's phase.
void PutEntry(TablAFH& table, int i, double w, const complex& value) {
  table.W[i] = w;
  table.Re[i] = value.re;
  table.Im[i] = value.im;
  table.Amp[i] = value.Modulus();
  // Unwrapping against the previous entry keeps the phase continuous, so it can run below -180 as
  // the frequency rises.
  table.Phase[i] = i == 1 ? value.Argument() : value.UnwrapArgument(table.Phase[i - 1]);
}

complex Value(const complex& ne, const complex& d) {
  complex w;
  w.Divide(ne, d);
  return w;
}

}  // namespace

complex LinePoint(bool FixedReal, double sigma, double w) {
  // Fixed-ratio example: sigma = 0.5 and w = 2 give s = -1 + 2j.
  return {FixedReal ? sigma : -sigma * w, w};
}

void TransferFunctionParts(const TransferFunction& W, const complex& s, complex& NE, complex& D) {
  complex n;
  n.PolyValue(W.Num, W.NumDegree, s);
  n.Scale(W.Gain);
  // The delay factor e^(-Delay s) is built by scaling s by -Delay before Exp.
  complex delayed = s;
  delayed.Scale(-W.Delay);
  complex e;
  e.Exp(delayed);
  NE.Mul(n, e);
  D.PolyValue(W.Den, W.DenDegree, s);
}

void FrequencyResponse(int Points, bool FixedReal, TablAFH& Table, double sigma, double w0,
                       double dw, const TransferFunction& W) {
  const int points = SweepPoints(Points, dw);
  for (int i = 1; i <= points; ++i) {
    const double w = w0 + (i - 1) * dw;
    complex ne, d;
    TransferFunctionParts(W, LinePoint(FixedReal, sigma, w), ne, d);
    PutEntry(Table, i, w, Value(ne, d));
  }
  Table.Count = points;
}

void ClosedLoopFrequencyResponse(int Points, bool FixedReal, TablAFH& OpenLoop,
                                 TablAFH& Characteristic, TablAFH& Closed, TablAFH& Sensitivity,
                                 double sigma, double w0, double dw, const TransferFunction& Plant,
                                 const TransferFunction& Controller, TablAFH& Effort) {
  const int points = SweepPoints(Points, dw);
  const complex one{1, 0};
  for (int i = 1; i <= points; ++i) {
    const double w = w0 + (i - 1) * dw;
    const complex s = LinePoint(FixedReal, sigma, w);
    complex ne1, d1, ne2, d2;
    TransferFunctionParts(Plant, s, ne1, d1);
    TransferFunctionParts(Controller, s, ne2, d2);
    const complex w1 = Value(ne1, d1), w2 = Value(ne2, d2);
    complex open, numerators, denominators, characteristic, returnDifference;
    open.Mul(w1, w2);
    // The characteristic entry is formed from the unreduced parts N1E1 N2E2 + D1 D2, with no
    // division, rather than from the open-loop ratio.
    numerators.Mul(ne1, ne2);
    denominators.Mul(d1, d2);
    characteristic.Add(numerators, denominators);
    // 1 + W1 W2 is the return difference shared by the closed-loop, sensitivity and effort
    // entries.
    returnDifference.Add(one, open);
    PutEntry(OpenLoop, i, w, open);
    PutEntry(Characteristic, i, w, characteristic);
    PutEntry(Closed, i, w, Value(open, returnDifference));
    PutEntry(Sensitivity, i, w, Value(one, returnDifference));
    PutEntry(Effort, i, w, Value(w2, returnDifference));
  }
  for (TablAFH* table : {&OpenLoop, &Characteristic, &Closed, &Sensitivity, &Effort})
    table->Count = points;
}

void FrequencyIndices(TypeFPK& Indices, std::uint8_t& Status, const TablAFH& A, const TablAFH& B,
                      const TablAFH& C) {
  // Only A's first two frequencies are checked.
  if (A.W[2] - A.W[1] < 1e-8) {
    Status = 3;
    return;
  }
  Status = 0;
  auto peak = [&Status](const TablAFH& t, double& amp, double& freq, std::uint8_t atLast) {
    const int n = UsableCount(t.Count);
    // The search starts from entry 0, which the sweeps never write, and includes entry Count. A
    // new maximum at entry Count sets Status to atLast, and C is searched after B, so 2 overwrites
    // 1.
    amp = t.Amp[0];
    freq = t.W[0];
    for (int i = 0; i <= n; ++i) {
      if (t.Amp[i] > amp) {
        amp = t.Amp[i];
        freq = t.W[i];
        if (i == n) Status = atLast;
      }
    }
  };
  peak(B, Indices.PeakB, Indices.PeakFreqB, 1);
  peak(C, Indices.PeakC, Indices.PeakFreqC, 2);

  const double none = std::numeric_limits<double>::quiet_NaN();
  double crossing = none;
  int unity = -1;
  // Im changing sign while Re is negative marks a crossing of the negative real axis. The loop
  // runs downward, so the lowest-index crossing is the one kept. For i = 1, both tests compare
  // against entry 0.
  for (int i = UsableCount(A.Count); i >= 1; --i) {
    if (A.Re[i] < 0 && A.Im[i] * A.Im[i - 1] < 0) crossing = -A.Re[i];
    if (A.Amp[i] < 1 && A.Amp[i - 1] > 1) unity = i;
  }
  Indices.PhaseCrossing = crossing;
  Indices.PhaseAtUnity = unity < 0 ? none : A.Phase[unity] - 180;
}

void OscillationMeasure(TypeKPK& Indices, std::uint8_t& Status, const TransferFunction& W) {
  Indices.Oscillation = 1e6;
  Indices.StabilityDegree = 1e6;
  Indices.Stable = true;
  Status = 0;
  PFComplexVector roots;
  std::uint8_t count = 0;
  // The indices are taken over roots 1 ... count only when PolyRoots reports that all roots were
  // found.
  const bool all = PolyRoots(W.Den, W.DenDegree, roots, count);
  if (!all) {
    Status = 2;
    return;
  }
  if (count == 0) {
    Status = 1;
    return;
  }
  for (int j = 1; j <= count; ++j) {
    const complex& p = roots[j];
    Indices.StabilityDegree = std::min(Indices.StabilityDegree, -p.re);
    // Real poles (|Im| <= 1e-8) do not enter the oscillation index, which stays 1e6 when every
    // pole is real.
    if (std::fabs(p.im) > 1e-8)
      Indices.Oscillation = std::min(Indices.Oscillation, std::fabs(p.re / p.im));
  }
  // Stable is cleared when any pole has a positive real part; a pole with real part exactly 0
  // leaves it set.
  if (Indices.StabilityDegree < 0) Indices.Stable = false;
}
