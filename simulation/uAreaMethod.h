#pragma once
// Transfer-function models fitted to a measured step response by the method of areas.

#include <array>
#include <cstdint>

#include "simulation/uASRData.h"

// Nine models fitted to the step response in entries 0 ... Count - 1 of Table (equally spaced in
// time, the last value taken as the steady one): numerator order 0 with denominator orders 1 ... 5,
// order 1 with 2 ... 4, and order 2 with 3, each with Gain = steady value / Amplitude and no delay.
// Areas[n] is the integral of (1 - h(t)) (-t)^n / n! of the normalised response h (Simpson's rule;
// for an odd number of intervals Simpson's rule on all but the last and the trapezoid rule on the
// last); F holds the series the models are built from. Returns false, writing nothing, when the
// table has fewer than two entries or its last value is 0.
bool AreaMethodModels(PFArray& Models, std::uint8_t& ModelCount, std::array<double, 5>& Areas,
                      std::array<double, 6>& F, double Amplitude, const TablPK& Table);
