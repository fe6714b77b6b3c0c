#pragma once
// Fixed-point number text of the simulation toolkit: the numbers of complex-number texts and of
// step-response formulas.

#include <string>

// x with exactly `decimals` digits after the decimal separator (the system's), padded on the left
// with blanks to `width` characters (never cut). The value is first rounded to 15 significant
// digits, as every number text of the system is, and then at the last decimal, half away from zero;
// a value that rounds to zero carries no minus sign. Non-finite values are written as the general
// format writes them ("Nan", "+Inf", "-Inf").
std::string FixedText(double x, int decimals, int width);
