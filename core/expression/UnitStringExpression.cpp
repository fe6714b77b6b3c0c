/*
 * Converts between texts, numbers and fixed 101-element vectors. One shared separator,
 * gLenientSeparator, is written by UpdateDecimalSeparator and read by ParseNumberLenient and
 * ParseNumberListTexts as they rebuild each number's text before converting it, so a change of the
 * system separator takes effect only after UpdateDecimalSeparator runs. The length routines scan
 * down from element 100 for the last set element, and the text, reverse and split routines rely on
 * those lengths and never write past element 100.
 */
#include "core/expression/UnitStringExpression.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "core/text/TextUtils.h"

namespace {

// The separator that the lenient readers put into the texts they build.
std::atomic<char> gLenientSeparator{'.'};

// Converts a text built by the lenient rules: nothing (or a lone "-") is 0.
double ConvertBuiltText(const std::string& t) {
  // An empty text or a lone sign is 0, so it is never handed to ParseDouble.
  if (t.empty() || t == "-") return 0;
  return ParseDouble(t);
}

// An item is stored only when it is non-empty, so runs of delimiters make no empty items. The
// count stops at 101, so later items are dropped rather than counted.
int SplitAt(std::string_view s, std::string_view delimiters, StrVector& items) {
  int count = 0;
  std::string item;
  auto store = [&] {
    if (count < static_cast<int>(kVectorSize))
      items[static_cast<std::size_t>(count++)] = ToShortStr(item);
    item.clear();
  };
  for (char c : s) {
    if (delimiters.find(c) != std::string_view::npos) {
      if (!item.empty()) store();
    } else {
      item += c;
    }
  }
  // Only a last item of exactly "-" is dropped; a "-" between delimiters earlier in the text is
  // stored.
  if (!item.empty() && item != "-") store();
  return count;
}

// Elements min(a, b) ... max(a, b) (at most up to element 100), each as `text` gives it and
// followed by a blank; empty when a or b is negative.
template <typename Vector, typename Text>
std::string RangeText(const Vector& v, int a, int b, Text text) {
  if (a < 0 || b < 0) return {};
  std::string out;
  // The order of a and b does not matter: a = 5, b = 2 gives elements 2, 3, 4, 5, and b = 200
  // stops at element 100.
  for (int i = std::min(a, b); i <= std::min(std::max(a, b), kVectorLast); ++i) {
    out += text(v[static_cast<std::size_t>(i)]);
    out += ' ';
  }
  return out;
}

// Gives the index of the last set element plus one, so a vector with only element 3 set has length
// 4, and a vector with nothing set has length 1, not 0.
template <typename Vector, typename IsSet>
int VectorLength(const Vector& v, IsSet isSet) {
  for (int i = kVectorLast; i >= 0; --i)
    if (isSet(v[static_cast<std::size_t>(i)])) return i + 1;
  return 1;
}

template <typename Src, typename Dst, typename Convert>
void ConvertVector(const Src& src, Dst& dst, Convert convert) {
  for (std::size_t i = 0; i < kVectorSize; ++i) dst[i] = convert(src[i]);
}

// Writes only dst[0 ... n-1]; the elements of dst from n on keep their values.
template <typename Vector>
void ReverseVector(const Vector& src, Vector& dst, int n) {
  for (int j = 0; j < n; ++j)
    dst[static_cast<std::size_t>(j)] = src[static_cast<std::size_t>(n - 1 - j)];
}

// Values with magnitude below 1e-8 count as unset for NumVectorLength.
bool NumberIsSet(double x) { return !IsZero(x); }
bool IntIsSet(std::int32_t x) { return x != 0; }
bool TextIsSet(const shortstr& s) { return !s.empty(); }
std::string IntText(std::int32_t n) { return IntegerToText(n); }

}  // namespace

shortstr ToShortStr(std::string_view text) { return shortstr(Utf8Prefix(text, kShortStrBytes)); }

std::string FloatToShortText(double x) { return FormatGeneral(x, 4); }

std::string SignedNumberText(double v) {
  if (v > 0) return " + " + FormatGeneral(v, 15);
  return " - " + FormatGeneral(std::fabs(v), 15);
}

// Rebuilds a plain number text before converting it: "x-1,5.2e-3" gives "-1.52E-3" with "." as the
// separator. The second "." is dropped, "x" is skipped, and the leading "-" is kept because
// nothing precedes it in the rebuilt text.
double ParseNumberLenient(std::string_view s) {
  std::string t;
  bool seenSeparator = false;
  bool seenExponent = false;
  for (char c : s) {
    if (c == ',' || c == '.') {
      if (!seenSeparator) {
        t += gLenientSeparator.load();
        seenSeparator = true;
      }
    } else if (c == '-') {
      if (t.empty() || seenExponent) t += '-';
    } else if (c >= '0' && c <= '9') {
      t += c;
    } else if (c == 'E' || c == 'e') {
      if (!t.empty() && !seenExponent) {
        t += 'E';
        seenExponent = true;
      }
    }
  }
  return ConvertBuiltText(t);
}

std::string IntegerToText(std::int32_t n) { return IntegerText(n); }

std::int32_t TextToInteger(std::string_view s) { return ParseInteger(s); }

int SplitByBlanks(std::string_view s, StrVector& items) { return SplitAt(s, " \t", items); }

int SplitByDelimiters(std::string_view s, std::string_view delimiters, StrVector& items) {
  return SplitAt(s, delimiters, items);
}

// The separator is atomic, so readers on other threads always see a whole value.
void UpdateDecimalSeparator() { gLenientSeparator.store(FormatSettings().DecimalSeparator); }

// Leading and trailing blanks are dropped and inner runs become one blank, so "  a  b " gives "a
// b". Tabs are kept as they are.
std::string CollapseBlanks(std::string_view s) {
  std::string out;
  bool pendingBlank = false;
  for (char c : s) {
    if (c == ' ') {
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out += ' ';
    pendingBlank = false;
    out += c;
  }
  return out;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool StartsLikeNumber(std::string_view s) {
  return !s.empty() && (s[0] == ',' || s[0] == '-' || s[0] == '.' || IsDigitChar(s[0]));
}

// Example: x = 250 gives g = 10^round(1.398) = 10. Since 250/10 > 10, g becomes 20. Then d =
// round(log10 20) = 1, and because g > 1, digits = 2 and decimals = max(0, 4) = 4. For x = 0.05, g
// = 0.01, digits = 2, and decimals = 4.
void ChooseDisplayDigits(double x, std::uint8_t& digits, std::uint8_t& decimals) {
  // Values near zero skip the logarithm, which would be minus infinity at 0.
  if (std::fabs(x) <= 1e-8) {
    digits = 1;
    decimals = 0;
    return;
  }
  double g = std::pow(10.0, std::nearbyint(std::log10(std::fabs(x)) - 1));
  if (x / g < 3) g /= 2;
  if (x / g > 10) g *= 2;
  auto d = static_cast<int>(std::nearbyint(std::fabs(std::log10(g))));
  int dec = 0;
  if (g > 1) {
    ++d;
  } else {
    dec = d;
  }
  digits = static_cast<std::uint8_t>(d);
  // The number of decimals is never below 4.
  decimals = static_cast<std::uint8_t>(std::max(dec, 4));
}

// Example: "1,5*2" with delimiters " \t*+/" stores 1.5 and 2, sets count to 2 and returns "1.5 2 "
// (with "." as the separator). A non-empty text that holds no digits returns "" with count 0.
std::string ParseNumberListTexts(std::string_view s, std::string_view delimiters, NumVector& values,
                                 int& count) {
  count = 0;
  if (s.empty()) return "0";
  std::string joined;
  std::string t;
  bool seenSeparator = false;
  bool seenExponent = false;  // once per text
  auto finish = [&] {
    if (t.empty()) return;
    joined += t;
    joined += ' ';
    if (count < static_cast<int>(kVectorSize))
      values[static_cast<std::size_t>(count++)] = ConvertBuiltText(t);
    t.clear();
    // The separator flag is reset for each number, but the exponent flag is not.
    seenSeparator = false;
  };
  for (char c : s) {
    if (delimiters.find(c) != std::string_view::npos) {
      finish();
    } else if (c == ',' || c == '.') {
      if (!seenSeparator) {
        t += gLenientSeparator.load();
        seenSeparator = true;
      }
    } else if (c == '-') {
      if (t.empty() || seenExponent) t += '-';
    } else if (IsDigitChar(c)) {
      t += c;
    } else if (c == 'E' || c == 'e') {
      if (!t.empty() && !seenExponent) {
        t += 'E';
        seenExponent = true;
      }
    }
  }
  finish();
  return joined;
}

void ParseNumberList(std::string_view s, NumVector& values, int& count) {
  ParseNumberListTexts(s, " \t*+/", values, count);
}

void ParseNumberListSpaced(std::string_view s, NumVector& values, int& count) {
  ParseNumberListTexts(s, " ", values, count);
}

// Values are stored from index 1, and element 0 is left alone. At most 100 values fit. Blanks, ","
// and "." end a number, and other characters are skipped without ending it, so "1a2" reads as 12.
void ParseIntegerList(std::string_view s, IntVector& values, int& count) {
  count = 0;
  std::string digits;
  bool rangeOpen = false;
  std::int32_t rangeStart = 0;
  auto store = [&](std::int32_t v) {
    if (count < kVectorLast) values[static_cast<std::size_t>(++count)] = v;
  };
  auto finishNumber = [&] {
    if (digits.empty()) return;
    std::int32_t n = TextToInteger(digits);
    digits.clear();
    // A range fills in from its start plus one, because the start was already stored at the "-".
    // So "3-5" gives 3, 4, 5 with count 3, and "5-3" gives only 5.
    if (rangeOpen) {
      // The counter is 64-bit, so a range ending at the largest 32-bit integer still terminates.
      for (std::int64_t v = static_cast<std::int64_t>(rangeStart) + 1;
           v <= n && count < kVectorLast; ++v)
        store(static_cast<std::int32_t>(v));
      rangeOpen = false;
    } else {
      store(n);
    }
  };
  for (char c : s) {
    if (IsDigitChar(c)) {
      digits += c;
    } else if (c == ' ' || c == ',' || c == '.') {
      finishNumber();
    } else if (c == '-' && !digits.empty()) {
      std::int32_t n = TextToInteger(digits);
      digits.clear();
      store(n);
      rangeOpen = true;
      rangeStart = n;
    }
  }
  finishNumber();
}

void SplitAtFirst(std::string_view s, char c, std::string& head, std::string& tail) {
  head.clear();
  tail.clear();
  // A text shorter than two characters leaves both parts empty, even when it is the separator
  // itself.
  if (s.size() < 2) return;
  std::size_t at = s.find(c);
  if (at == std::string_view::npos) {
    head = s;
    return;
  }
  head = s.substr(0, at);
  tail = s.substr(at + 1);
}

std::int64_t RoundToInteger(double x) {
  if (std::isnan(x)) return 0;
  // As a double this constant is 2^63, the first value beyond the int64 range.
  constexpr double kLimit = 9223372036854775807.0;
  if (x >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (x <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::nearbyint(x));
}

double IntegerToReal(std::int32_t n) { return static_cast<double>(n); }

// Element k adds bit k - 1: bits[1] = 1 and bits[3] = 1 give 1 + 4 = 5. Only elements 1 ... 32
// take part.
std::uint32_t BitsToInteger(const ByteVector& bits) {
  int last = ByteVectorLength(bits);
  std::uint32_t value = 0;
  for (int k = 1; k <= std::min(last, 32); ++k)
    value += static_cast<std::uint32_t>(bits[static_cast<std::size_t>(k)]) << (k - 1);
  return value;
}

// Element 0 is never touched. A 32-bit value fills at most elements 1 ... 32, and the clearing
// pass zeroes the rest.
void IntegerToBits(std::uint32_t n, ByteVector& bits) {
  for (std::size_t k = 1; k <= kVectorLast; ++k) bits[k] = 0;
  for (std::size_t k = 1; n != 0; ++k, n >>= 1) bits[k] = static_cast<std::uint8_t>(n & 1);
}

std::string NumVectorRangeText(const NumVector& v, int a, int b) {
  return RangeText(v, a, b, FloatToShortText);
}
std::string IntVectorRangeText(const IntVector& v, int a, int b) {
  return RangeText(v, a, b, IntText);
}
std::string StrVectorRangeText(const StrVector& v, int a, int b) {
  return RangeText(v, a, b, [](const shortstr& s) { return s; });
}
std::string ByteVectorRangeText(const ByteVector& v, int a, int b) {
  return RangeText(v, a, b, [](std::uint8_t x) { return IntegerToText(x); });
}

// At least one element is always printed, because the length is never 0.
std::string NumVectorText(const NumVector& v) {
  std::string out;
  for (int i = 0; i < NumVectorLength(v); ++i)
    out += FloatToShortText(v[static_cast<std::size_t>(i)]) + ' ';
  return out;
}
std::string IntVectorText(const IntVector& v) {
  std::string out;
  for (int i = 0; i < IntVectorLength(v); ++i)
    out += IntegerToText(v[static_cast<std::size_t>(i)]) + ' ';
  return out;
}
std::string StrVectorText(const StrVector& v) {
  std::string out;
  // Items are separated by "|" rather than blanks, because an item may itself hold blanks.
  for (int i = 0; i < StrVectorLength(v); ++i) out += v[static_cast<std::size_t>(i)] + '|';
  return out;
}

void CopyNumVector(const NumVector& src, NumVector& dst) { dst = src; }
void CopyIntVector(const IntVector& src, IntVector& dst) { dst = src; }
void CopyStrVector(const StrVector& src, StrVector& dst) { dst = src; }
void CopyByteVector(const ByteVector& src, ByteVector& dst) {
  // Element 0, unused in a bit vector, is not copied.
  std::copy(src.begin() + 1, src.end(), dst.begin() + 1);
}
void ClearNumVector(NumVector& v) { v.fill(0); }
void ClearIntVector(IntVector& v) { v.fill(0); }
void ClearStrVector(StrVector& v) { v.fill(shortstr()); }
void ClearByteVector(ByteVector& v) { v.fill(0); }

int NumVectorLength(const NumVector& v) { return VectorLength(v, NumberIsSet); }
int IntVectorLength(const IntVector& v) { return VectorLength(v, IntIsSet); }
int StrVectorLength(const StrVector& v) { return VectorLength(v, TextIsSet); }
// Unlike the other length routines, this returns the last non-zero index counted from 1, and 0 for
// an all-zero vector.
int ByteVectorLength(const ByteVector& v) {
  for (int i = kVectorLast; i >= 1; --i)
    if (v[static_cast<std::size_t>(i)] != 0) return i;
  return 0;
}

void NumVectorToIntVector(const NumVector& src, IntVector& dst) {
  // Values beyond the 32-bit range keep their low 32 bits, as a 64-bit integer stored into a
  // 32-bit one does.
  ConvertVector(src, dst, [](double x) { return static_cast<std::int32_t>(RoundToInteger(x)); });
}
void IntVectorToNumVector(const IntVector& src, NumVector& dst) {
  ConvertVector(src, dst, IntegerToReal);
}
void NumVectorToStrVector(const NumVector& src, StrVector& dst) {
  ConvertVector(src, dst, [](double x) { return ToShortStr(FloatToShortText(x)); });
}
void IntVectorToStrVector(const IntVector& src, StrVector& dst) {
  ConvertVector(src, dst, [](std::int32_t n) { return ToShortStr(IntegerToText(n)); });
}
void StrVectorToNumVector(const StrVector& src, NumVector& dst) {
  // Empty items read as 0, through ConvertBuiltText.
  ConvertVector(src, dst, [](const shortstr& s) { return ParseNumberLenient(s); });
}
void StrVectorToIntVector(const StrVector& src, IntVector& dst) {
  ConvertVector(src, dst, [](const shortstr& s) { return TextToInteger(s); });
}

// Returns the length that was reversed: 1, 2, 3 followed by zeros gives 3, 2, 1 in dst[0 ... 2]
// and returns 3.
int ReverseNumVector(const NumVector& src, NumVector& dst) {
  int n = NumVectorLength(src);
  ReverseVector(src, dst, n);
  return n;
}
int ReverseIntVector(const IntVector& src, IntVector& dst) {
  int n = IntVectorLength(src);
  ReverseVector(src, dst, n);
  return n;
}
void ReverseStrVector(const StrVector& src, StrVector& dst) {
  ReverseVector(src, dst, StrVectorLength(src));
}

void ShiftNumVectorRight(NumVector& v) {
  // Runs from the top down, so each element is read before it is overwritten. Element 100 is lost,
  // and element 0 keeps its value and is also copied into element 1.
  for (std::size_t i = kVectorLast; i >= 1; --i) v[i] = v[i - 1];
}
