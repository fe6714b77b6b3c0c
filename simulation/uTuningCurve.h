#pragma once
// The tuning curve: for each frequency, the PI or PID parameters that put the loop with plant W on
// the line of the complex plane (FrequencyResponse's line), that is 1 + W(s) C(s) = 0 there.

#include <array>
#include <cstdint>

#include "simulation/uASRData.h"

struct TablD {
  std::int32_t Count = 0;  // entries 1 ... Count are used
  std::array<double, kTableLast + 1> W{};
  std::array<double, kTableLast + 1> Ki{};
  std::array<double, kTableLast + 1> Kp{};
  std::array<double, kTableLast + 1> Kd{};
};

// C(s) = Kp + Ki / s for alpha < 1e-8, otherwise the PID law with Kd = alpha Kp^2 / Ki (alpha the
// ratio of derivative to integral time). At a frequency within 1e-8 of 0 the point j dw / 5 is
// used (the entry keeps the frequency as given). At most 200 entries; none when dw is not a
// positive number.
void TuningCurve(bool FixedReal, std::uint8_t Points, TablD& Table, double sigma, double alpha,
                 double w0, double dw, const TransferFunction& W);
