#pragma once
// The number a value becomes when it travels through a 15-digit general-format text.
//
// Tables of text cells (the least-squares table, the string grids) receive numbers as
// FormatGeneral(v, 15) texts and read them back with ParseNumberLenient. A typed store may keep,
// instead of the text, the double that this round trip yields; GeneralTextValue computes it
// without building the text.

#include <cmath>

// Exactly ParseNumberLenient(FormatGeneral(v, 15)) when the lenient reader's separator is the
// system's (UpdateDecimalSeparator): v rounded to 15 significant digits (ties away from zero),
// that decimal rounded to the nearest extended value and then to the nearest double. -0 gives 0;
// NaN and the infinities give 0 (their texts "Nan", "+Inf", "-Inf" hold no digits); the largest
// doubles, whose text 1.79769313486232E308 lies just beyond the double range, give the largest
// double, as the conversion reads that text (ParseDouble).
double GeneralTextValue(double v);

// True when a cell may keep `r`, a result of GeneralTextValue, as a number and still give the
// same text back: r is zero or a normal double (subnormal results and overflows have texts that
// the nearest double does not render again).
inline bool KeepsItsText(double r) { return r == 0 || std::isnormal(r); }
