#pragma once
// Transfer functions evaluated along a line of the complex plane: frequency responses of a
// plant and of a loop, their indices, and the pole indices of a transfer function.
//
// The point for a frequency w: s = sigma + j w with a fixed real part (FixedReal) or
// s = -sigma w + j w with a fixed ratio -Re s / Im s (the oscillation index sigma). Frequencies
// run w0, w0 + dw, ...; a table gets at most 200 entries, and none when the point count is not
// positive or dw is not a positive number.

#include <array>
#include <cstdint>

#include "simulation/uASRData.h"

struct TablAFH {
  std::int32_t Count = 0;  // entries 1 ... Count are used
  std::array<double, kTableLast + 1> W{};
  std::array<double, kTableLast + 1> Re{};
  std::array<double, kTableLast + 1> Im{};
  std::array<double, kTableLast + 1> Amp{};    // modulus
  std::array<double, kTableLast + 1> Phase{};  // degrees, continuous from entry to entry
};

struct TypeKPK {
  double Oscillation = 0;      // least |Re p / Im p| over the complex poles
  double StabilityDegree = 0;  // least -Re p over the poles
  bool Stable = false;
};

struct TypeFPK {
  double PeakB = 0;
  double PeakC = 0;
  double PeakFreqB = 0;
  double PeakFreqC = 0;
  double PhaseCrossing = 0;  // -Re of A where its phase crosses -180 (NaN when it does not)
  double PhaseAtUnity = 0;   // A's phase - 180 where its modulus falls through 1 (NaN: never)
};

// The point s of the line for frequency w.
complex LinePoint(bool FixedReal, double sigma, double w);
// W at s in parts: N E = Gain Num(s) e^(-Delay s) and D = Den(s) (the toolkit's complex
// operations, so the infinity marker propagates).
void TransferFunctionParts(const TransferFunction& W, const complex& s, complex& NE, complex& D);

void FrequencyResponse(int Points, bool FixedReal, TablAFH& Table, double sigma, double w0,
                       double dw, const TransferFunction& W);

// With W1 the plant and W2 the controller: OpenLoop W1 W2, Characteristic N1E1 N2E2 + D1 D2,
// Closed W1 W2 / (1 + W1 W2), Sensitivity 1 / (1 + W1 W2), Effort W2 / (1 + W1 W2).
void ClosedLoopFrequencyResponse(int Points, bool FixedReal, TablAFH& OpenLoop,
                                 TablAFH& Characteristic, TablAFH& Closed, TablAFH& Sensitivity,
                                 double sigma, double w0, double dw, const TransferFunction& Plant,
                                 const TransferFunction& Controller, TablAFH& Effort);

// Status of FrequencyIndices: 0 computed, 1 the peak of B is at its last entry, 2 the peak of C is
// (2 wins over 1), 3 A's frequency step is below 1e-8 (nothing else is computed).
void FrequencyIndices(TypeFPK& Indices, std::uint8_t& Status, const TablAFH& A, const TablAFH& B,
                      const TablAFH& C);

// Status 0 computed; 1 W's denominator has no root; 2 not every root could be found (the indices
// then keep their starting values 1e6, 1e6, stable).
void OscillationMeasure(TypeKPK& Indices, std::uint8_t& Status, const TransferFunction& W);
