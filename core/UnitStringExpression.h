#pragma once
// Text and number-vector utilities of the formula unit.
//
// The least-squares table writes its cells and report lines with FloatToShortText,
// SignedNumberText and IntegerToText and reads the cells back with ParseNumberLenient; the
// text-table loaders split lines with SplitByBlanks / SplitByDelimiters and TextToInteger. The
// fixed-size vector routines (101 elements, indexes 0 ... 100) never write past element 100.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/NumberText.h"

constexpr int kVectorLast = 100;
constexpr std::size_t kVectorSize = kVectorLast + 1;
constexpr std::size_t kShortStrBytes = 30;

// A text of at most 30 bytes; longer texts are cut at a character boundary when stored.
using shortstr = std::string;
using NumVector = std::array<double, kVectorSize>;
using IntVector = std::array<std::int32_t, kVectorSize>;
using StrVector = std::array<shortstr, kVectorSize>;
using CardinalVector = std::array<std::uint32_t, kVectorSize>;
// As a bit vector element k (1 ... 100) holds bit k - 1; element 0 is unused.
using ByteVector = std::array<std::uint8_t, kVectorSize>;

shortstr ToShortStr(std::string_view text);

// True when |x| < 1e-8 (false for NaN).
bool IsZero(double x);
// General format with 4 significant digits and the system's decimal separator.
std::string FloatToShortText(double x);
// " + " and v for v > 0, otherwise " - " and |v|, in general format with 15 digits.
std::string SignedNumberText(double v);
// The number read leniently from any text: the first "," or "." is the decimal separator, "-" only
// at the start or right after the exponent mark, the first "E"/"e" after a digit is the exponent
// mark, every other character is skipped. 0 when nothing is left (or only "-"). A text that is
// left but does not convert (a lone separator, ending in "E" or "E-") throws EConvertError. The
// number is read as an extended value and then narrowed to double.
double ParseNumberLenient(std::string_view s);
std::string IntegerToText(std::int32_t n);
// The standard integer conversion; throws EConvertError.
std::int32_t TextToInteger(std::string_view s);
// Items separated by blanks and tabs (runs make no empty items), each cut to 30 bytes, stored from
// index 0; a last item that is exactly "-" is not stored; items beyond the 101st are dropped.
// Returns the count.
int SplitByBlanks(std::string_view s, StrVector& items);
// The same with the characters of `delimiters` as the only delimiters.
int SplitByDelimiters(std::string_view s, std::string_view delimiters, StrVector& items);
// Copies the system's decimal separator into the separator that ParseNumberLenient and the number
// list readers put into the texts they build.
void UpdateDecimalSeparator();

// The remaining utilities of the unit.
std::string CollapseBlanks(std::string_view s);
bool IsDigitChar(char c);
bool StartsLikeNumber(std::string_view s);
void ChooseDisplayDigits(double x, std::uint8_t& digits, std::uint8_t& decimals);
void ParseNumberList(std::string_view s, NumVector& values, int& count);
void ParseNumberListSpaced(std::string_view s, NumVector& values, int& count);
// The worker behind both: also returns the numbers' texts, each followed by a blank ("0" for an
// empty text).
std::string ParseNumberListTexts(std::string_view s, std::string_view delimiters, NumVector& values,
                                 int& count);
void ParseIntegerList(std::string_view s, IntVector& values, int& count);
void SplitAtFirst(std::string_view s, char c, std::string& head, std::string& tail);
// x rounded to the nearest integer, halves to the even neighbour; NaN gives 0, values beyond the
// 64-bit range the nearest bound.
std::int64_t RoundToInteger(double x);
double IntegerToReal(std::int32_t n);
std::uint32_t BitsToInteger(const ByteVector& bits);
void IntegerToBits(std::uint32_t n, ByteVector& bits);

std::string NumVectorRangeText(const NumVector& v, int a, int b);
std::string IntVectorRangeText(const IntVector& v, int a, int b);
std::string StrVectorRangeText(const StrVector& v, int a, int b);
std::string ByteVectorRangeText(const ByteVector& v, int a, int b);
std::string NumVectorText(const NumVector& v);
std::string IntVectorText(const IntVector& v);
std::string StrVectorText(const StrVector& v);

void CopyNumVector(const NumVector& src, NumVector& dst);
void CopyIntVector(const IntVector& src, IntVector& dst);
void CopyStrVector(const StrVector& src, StrVector& dst);
void CopyByteVector(const ByteVector& src, ByteVector& dst);
void ClearNumVector(NumVector& v);
void ClearIntVector(IntVector& v);
void ClearStrVector(StrVector& v);
void ClearByteVector(ByteVector& v);

int NumVectorLength(const NumVector& v);
int IntVectorLength(const IntVector& v);
int StrVectorLength(const StrVector& v);
int ByteVectorLength(const ByteVector& v);

void NumVectorToIntVector(const NumVector& src, IntVector& dst);
void IntVectorToNumVector(const IntVector& src, NumVector& dst);
void NumVectorToStrVector(const NumVector& src, StrVector& dst);
void IntVectorToStrVector(const IntVector& src, StrVector& dst);
void StrVectorToNumVector(const StrVector& src, NumVector& dst);
void StrVectorToIntVector(const StrVector& src, IntVector& dst);

int ReverseNumVector(const NumVector& src, NumVector& dst);
int ReverseIntVector(const IntVector& src, IntVector& dst);
void ReverseStrVector(const StrVector& src, StrVector& dst);
void ShiftNumVectorRight(NumVector& v);
