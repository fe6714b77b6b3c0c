#pragma once
// Number text: the general format and the strict conversions of text to numbers.
//
// Nothing here uses printf, strtod, iostreams or the C locale: the decimal separator always comes
// from TFormatSettings (or is passed in).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text/FormatSettings.h"

// A text that does not convert to the number or date asked for. Callers catch it where a failed
// conversion has a meaning of its own (a project read that stops, a row left out).
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// General format with `digits` significant digits (clamped to 1 ... 15).
//   The exact value is rounded to 15 significant digits, ties away from zero; for fewer digits that
//   decimal is rounded again at `digits`, half away from zero (so 2.675 gives "2.68" with 3 digits
//   although the double lies below 2.675). Trailing zeros are dropped. Plain notation while the
//   rounded value's decimal exponent e satisfies -5 <= e < digits, otherwise the mantissa, "E",
//   "-" only for a negative exponent and the exponent without leading zeros ("1.5E-6", "1E15").
//   NaN is "Nan", the infinities "+Inf" and "-Inf", and -0 is "0".
std::string FormatGeneral(double value, int digits, char decimalSeparator);
std::string FormatGeneral(double value, int digits);  // the system's separator
// The same for an extended (80-bit) value, which is rounded from its own exact value.
std::string FormatGeneralExtended(long double value, int digits, char decimalSeparator);
std::string FormatGeneralExtended(long double value, int digits);

// Fixed notation with `decimals` digits after the separator (clamped to 0 ... 20), as the
// hints show values: the exact value is rounded to 15 significant digits, ties away from zero,
// and that decimal again at the last decimal place, half away from zero (so 0.125 gives "0.13").
// All integer digits are written, without exponent; a value that rounds to zero has no sign.
// NaN is "Nan", the infinities "+Inf" and "-Inf".
std::string FormatFixed(double value, int decimals, char decimalSeparator);
std::string FormatFixed(double value, int decimals);  // the system's separator

// Writes the general-format text into `out`, which must hold kGeneralTextCapacity characters, and
// returns the number of characters written (no terminating NUL). For writers of big files.
constexpr std::size_t kGeneralTextCapacity = 32;
std::size_t FormatGeneralTo(char* out, double value, int digits, char decimalSeparator);
std::size_t FormatGeneralExtendedTo(char* out, long double value, int digits,
                                    char decimalSeparator);

// The standard real conversion. Accepts blanks (and other control characters) around the number,
// an optional sign, digits with at most one decimal separator (the given one only; at least one
// digit), an optional exponent "E"/"e" with an optional sign and at least one digit, and "Nan" or
// "Inf" in any letter case with an optional sign. The value is the correctly rounded extended
// value; a number beyond the extended range is an error, one below it gives a signed zero.
// Throws EConvertError for anything else.
long double ParseReal(std::string_view text, char decimalSeparator);
long double ParseReal(std::string_view text);  // the system's separator
bool TryParseReal(std::string_view text, char decimalSeparator, long double& value);
// The extended value narrowed to double (rounded once more, as an extended result stored into a
// double field always is). A value beyond the largest double by no more than its 15-digit text
// (1.79769313486232E308) gives the largest double: what the program writes reads back finite.
double ParseDouble(std::string_view text, char decimalSeparator);
double ParseDouble(std::string_view text);
bool TryParseDouble(std::string_view text, char decimalSeparator, double& value);

// The real conversion of the project's files: ParseReal / ParseDouble with "," or "." as the
// decimal separator (at most one in a number). The files' numbers have no digit grouping, so a
// number written under any machine's settings reads back unambiguously.
long double ParseFileReal(std::string_view text);
double ParseFileDouble(std::string_view text);

// The standard integer conversion: blanks around, an optional sign, decimal digits; a value outside
// the type's range is an error. Throws EConvertError.
std::int32_t ParseInteger(std::string_view text);
bool TryParseInteger(std::string_view text, std::int32_t& value);
std::int64_t ParseInteger64(std::string_view text);
bool TryParseInteger64(std::string_view text, std::int64_t& value);

std::string IntegerText(std::int64_t value);

// The powers of ten that an extended value holds exactly (5^27 < 2^64): 10^n for
// 0 <= n <= kExactPowerLimit. A whole number below 2^64 divided by one of them is the correctly
// rounded extended value of that decimal.
constexpr int kExactPowerLimit = 27;
long double ExactPowerOfTen(int n);
