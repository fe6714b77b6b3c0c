#pragma once
// The number a value becomes when it travels through a 15-digit general-format text.
//
// Tables of text cells (the least-squares table, the string grids) receive numbers as
// FormatGeneral(v, 15) texts and read them back with ParseNumberLenient. A typed store may keep,
// instead of the text, the double that this round trip yields; GeneralTextValue computes it
// without building the text.

#include <cmath>
#include <cstddef>

// Exactly ParseNumberLenient(FormatGeneral(v, 15)) when the lenient reader's separator is the
// system's (UpdateDecimalSeparator): v rounded to 15 significant digits (ties away from zero),
// that decimal rounded to the nearest extended value and then to the nearest double. -0 gives 0;
// NaN and the infinities give 0 (their texts "Nan", "+Inf", "-Inf" hold no digits); the largest
// doubles, whose text 1.79769313486232E308 lies just beyond the double range, give the largest
// double, as the conversion reads that text (ParseDouble).
double GeneralTextValue(double v);

// out[i] := GeneralTextValue(values[i * stride]) for i < count (the same bits), many at a time
// where the processor can: the common values take a vectorised path through double arithmetic
// that proves, value by value, that it meets the extended division; the others go through
// GeneralTextValue. `out` must not overlap the values.
void GeneralTextValues(const double* values, std::size_t stride, std::size_t count, double* out);

// True when a cell may keep `r`, a result of GeneralTextValue, as a number and still give the
// same text back: r is zero or a normal double (subnormal results and overflows have texts that
// the nearest double does not render again).
inline bool KeepsItsText(double r) { return r == 0 || std::isnormal(r); }
