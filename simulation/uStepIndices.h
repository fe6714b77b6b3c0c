#pragma once
// Indices of a measured or computed step response and the distance between two responses.

#include <cstdint>

#include "simulation/uASRData.h"

struct TypePPK {
  double SettlingTime = 0;
  double StaticError = 0;  // |Amplitude - Steady|
  double Steady = 0;       // the last value
  double FirstPeak = 0;    // first peak minus Steady
  double SecondPeak = 0;   // second peak minus Steady
  double Damping = 0;      // 1 - SecondPeak / FirstPeak
  double Overshoot = 0;    // FirstPeak / Steady
};

// Status of StepResponseIndices.
enum : std::uint8_t {
  kIndicesComputed = 0,
  kIndicesNotSettled = 1,    // the last slope exceeds 1% of the last value per time unit
  kIndicesTimeStepZero = 2,  // the first two times lie less than 1e-8 apart
  kIndicesTooFewEntries = 3  // the table has fewer than the three entries 0, 1, 2
};

// The indices of the response in entries 0 ... Count of Table (entry 0 takes part in the peak
// search and the settling time). Peaks are sought in the direction of the steady value, so a
// response settling at a negative value has positive peaks and overshoot as a positive one has;
// FirstPeak and SecondPeak are given in the response's own direction. The settling band is
// Steady +- 5% of |Steady| (+- 5% of FirstPeak when |Steady| < 1e-8); SettlingTime is the time of
// the last entry on or outside it, 0 when there is none. Indices is written only with status 0.
void StepResponseIndices(TypePPK& Indices, std::uint8_t& Status, double Amplitude,
                         const TablPK& Table);

// Sum (A.Y[i] - B.Y[i])^2 over i = 0 ... min(A.Count, B.Count), both ends included.
double TableSquaredDifference(const TablPK& A, const TablPK& B);
