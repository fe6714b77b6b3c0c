#pragma once
// Fixed-point number text of the simulation toolkit: the numbers of complex-number texts and of
// step-response formulas.

#include <string>

// FormatFixed (the system's separator, 15-digit rounding then half away from zero at the last
// decimal, no sign on a rounded zero) padded on the left with blanks to `width` characters
// (never cut).
std::string FixedText(double x, int decimals, int width);
