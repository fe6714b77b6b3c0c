#include "core/text/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/text/TextUtils.h"

namespace {

using u128 = unsigned __int128;

constexpr int kMaxDigits = 15;

// A positive decimal d1.d2...d15 x 10^Exponent, already rounded to 15 significant digits.
struct Decimal15 {
  char Digits[kMaxDigits];
  int Exponent;
};

// Adds one unit in the last place of the first `count` digits; returns true on a carry out of the
// first digit (the digits are then all "0" and the caller must prepend a "1").
bool IncrementDigits(char* digits, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

void RoundUp(Decimal15& d, int count) {
  if (IncrementDigits(d.Digits, count)) {
    d.Digits[0] = '1';
    ++d.Exponent;
  }
}

// Reads "d.ddd...e+XX" as written by std::to_chars(scientific) into `digits` (without the point)
// and returns the exponent.
int ReadScientific(const char* begin, const char* end, char* digits, int count) {
  int n = 0;
  const char* p = begin;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.' && n < count) digits[n++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  return exponent;
}

template <typename T>
constexpr int kMantissaBits = std::numeric_limits<T>::digits;

// Number of decimal digits of n > 0.
int DecimalDigitCount(u128 n) {
  int count = 0;
  while (n != 0) {
    n /= 10;
    ++count;
  }
  return count;
}

u128 PowerOf(u128 base, int exponent) {
  u128 r = 1;
  while (exponent-- > 0) r *= base;
  return r;
}

// Rounds the exact value N x 10^Scale (N > 0) to 15 digits, ties away from zero.
Decimal15 RoundExactInteger(u128 n, int scale) {
  Decimal15 d;
  int count = DecimalDigitCount(n);
  d.Exponent = count - 1 + scale;
  u128 head = n;
  bool up = false;
  if (count > kMaxDigits) {
    u128 unit = PowerOf(10, count - kMaxDigits);
    u128 rest = n % unit;
    head = n / unit;
    up = rest >= unit / 2;
  }
  int headDigits = std::min(count, kMaxDigits);
  for (int i = kMaxDigits - 1; i >= 0; --i) {
    if (i >= headDigits) {
      d.Digits[i] = '0';
    } else {
      d.Digits[i] = static_cast<char>('0' + static_cast<int>(head % 10));
      head /= 10;
    }
  }
  if (up) RoundUp(d, kMaxDigits);
  return d;
}

// The exact value of a finite positive `a` as N x 10^Scale with N in 128 bits, when it fits.
// Every value that lies exactly halfway between two 15-digit decimals fits. Such a value is D x
// 10^q with D a 16-digit odd number (it ends in 5). A binary fraction m / 2^j (m odd) has the exact
// decimal m x 5^j / 10^j, 16 digits long only when 5^j < 10^16, so j <= 22. An integer m x 2^k
// (m odd) needs k = q and m = D x 5^q, so 5^q < 2^64 / 10^15 and k <= 6.
template <typename T>
bool ExactDecimal(T a, u128& n, int& scale) {
  int e = 0;
  T f = std::frexp(a, &e);
  auto m = static_cast<std::uint64_t>(std::ldexp(f, kMantissaBits<T>));
  int k = e - kMantissaBits<T>;
  while (k < 0 && (m & 1) == 0) {
    m >>= 1;
    ++k;
  }
  if (k >= 0) {
    if (k + 64 > 127) return false;
    n = static_cast<u128>(m) << k;
    scale = 0;
    return true;
  }
  int j = -k;  // a = m / 2^j = m * 5^j / 10^j
  if (j > 27) return false;
  n = static_cast<u128>(m) * PowerOf(5, j);
  scale = -j;
  return true;
}

// The powers of ten that a double holds exactly.
constexpr int kExactDoublePowers = 22;
constexpr std::array<double, kExactDoublePowers + 1> kDoublePowersOfTen = [] {
  std::array<double, kExactDoublePowers + 1> t{};
  double v = 1;
  for (double& x : t) {
    x = v;
    v *= 10;
  }
  return t;
}();

// The 15-digit rounding of a positive double that some decimal of at most 15 significant digits
// reads back as (the texts of measurements, "12.5"): that decimal is the rounding. It lies within
// half a binary unit of the value (at most 2^-53 of it), while neighbouring 15-digit decimals lie
// more than 10^-15 of the value apart, so no other 15-digit decimal is nearer and there is no tie.
// The candidate comes from one product and is proven by one correctly rounded division (or
// product) of exact operands that must give the value back; false when it does not, or outside
// the range of exact powers.
bool ShortDecimal(double a, Decimal15& d) {
  if (!(a >= 1e-7 && a < 1e22)) return false;
  // 2^b <= a < 2^(b + 1); floor(b log10 2) is floor(log10(a)) or one less, and a product of
  // 10^15 or more says which (78913 / 2^18 is log10 2 close enough for these b).
  const int b = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
  int e = (b * 78913) >> 18;
  auto scaledBy = [a](int k) {
    return k >= 0 ? a * kDoublePowersOfTen[k] : a / kDoublePowersOfTen[-k];
  };
  double scaled = scaledBy(kMaxDigits - 1 - e);
  if (scaled >= 1e15) scaled = scaledBy(kMaxDigits - 1 - ++e);
  if (scaled < 1e14 || scaled >= 1e15) return false;
  const int k = kMaxDigits - 1 - e;
  if (k > kExactDoublePowers || k < -kExactDoublePowers) return false;
  // Rounded half up (scaled + 0.5 is exact here); at most 10^15 < 2^53, so n converts exactly.
  auto n = static_cast<std::uint64_t>(scaled + 0.5);
  const double back = k >= 0 ? static_cast<double>(n) / kDoublePowersOfTen[k]
                             : static_cast<double>(n) * kDoublePowersOfTen[-k];
  if (back != a) return false;
  if (n == 1'000'000'000'000'000) {
    n /= 10;
    ++e;
  }
  // Three independent runs of five digits, which the processor overlaps.
  auto five = [](char* out, std::uint32_t x) {
    for (int i = 4; i >= 0; --i) {
      out[i] = static_cast<char>('0' + x % 10);
      x /= 10;
    }
  };
  const std::uint64_t rest = n % 10'000'000'000;
  five(d.Digits, static_cast<std::uint32_t>(n / 10'000'000'000));
  five(d.Digits + 5, static_cast<std::uint32_t>(rest / 100'000));
  five(d.Digits + 10, static_cast<std::uint32_t>(rest % 100'000));
  d.Exponent = e;
  return true;
}

// Every path returns the one object `d`, so that it is built in the caller's place: a copy would
// read the digits back in wider pieces than they were written, which stalls.
template <typename T>
Decimal15 RoundTo15(T a) {
  Decimal15 d;
  if constexpr (std::is_same_v<T, double>) {
    if (ShortDecimal(a, d)) return d;
  }
  // 17 correctly rounded digits decide the rounding at 15 unless digits 16 and 17 read "50": the
  // exact tail then lies within half a unit of the 17th digit around the halfway point.
  char text[64];
  auto r = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, 16);
  char digits[17];
  d.Exponent = ReadScientific(text, r.ptr, digits, 17);
  std::memcpy(d.Digits, digits, kMaxDigits);
  int tail = (digits[15] - '0') * 10 + (digits[16] - '0');
  if (tail < 50) return d;
  if (tail > 50) {
    RoundUp(d, kMaxDigits);
    return d;
  }
  u128 n = 0;
  int scale = 0;
  if (ExactDecimal(a, n, scale)) {
    d = RoundExactInteger(n, scale);
    return d;
  }
  // Not exactly representable as a short decimal: no tie is possible, so the correctly rounded
  // 15-digit text is the answer.
  r = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, kMaxDigits - 1);
  d.Exponent = ReadScientific(text, r.ptr, d.Digits, kMaxDigits);
  return d;
}

std::size_t WriteSpecial(char* out, const char* text) {
  std::size_t n = std::strlen(text);
  std::memcpy(out, text, n);
  return n;
}

template <typename T>
std::size_t FormatGeneralImpl(char* out, T value, int digits, char separator) {
  if (std::isnan(value)) return WriteSpecial(out, "Nan");
  if (std::isinf(value)) return WriteSpecial(out, value > 0 ? "+Inf" : "-Inf");
  if (value == 0) return WriteSpecial(out, "0");
  digits = std::clamp(digits, 1, kMaxDigits);
  bool negative = value < 0;
  Decimal15 d = RoundTo15(negative ? -value : value);
  if (digits < kMaxDigits) {
    bool up = d.Digits[digits] >= '5';
    if (up) RoundUp(d, digits);
  }
  int used = digits;
  while (used > 1 && d.Digits[used - 1] == '0') --used;

  char* p = out;
  if (negative) *p++ = '-';
  int e = d.Exponent;
  if (e >= -5 && e < digits) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) *p++ = i < used ? d.Digits[i] : '0';
      if (used > e + 1) {
        *p++ = separator;
        for (int i = e + 1; i < used; ++i) *p++ = d.Digits[i];
      }
    } else {
      *p++ = '0';
      *p++ = separator;
      for (int i = 0; i < -e - 1; ++i) *p++ = '0';
      for (int i = 0; i < used; ++i) *p++ = d.Digits[i];
    }
  } else {
    *p++ = d.Digits[0];
    if (used > 1) {
      *p++ = separator;
      for (int i = 1; i < used; ++i) *p++ = d.Digits[i];
    }
    *p++ = 'E';
    if (e < 0) *p++ = '-';
    p = std::to_chars(p, out + kGeneralTextCapacity, e < 0 ? -e : e).ptr;
  }
  return static_cast<std::size_t>(p - out);
}

bool EqualsIgnoringCase(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != b[i]) return false;
  return true;
}

}  // namespace

long double ExactPowerOfTen(int n) {
  static const auto table = [] {
    std::array<long double, kExactPowerLimit + 1> t{};
    long double v = 1;
    for (auto& x : t) {
      x = v;
      v *= 10;
    }
    return t;
  }();
  return table[static_cast<std::size_t>(n)];
}

std::size_t FormatGeneralTo(char* out, double value, int digits, char decimalSeparator) {
  return FormatGeneralImpl(out, value, digits, decimalSeparator);
}

std::size_t FormatGeneralExtendedTo(char* out, long double value, int digits,
                                    char decimalSeparator) {
  return FormatGeneralImpl(out, value, digits, decimalSeparator);
}

std::string FormatGeneral(double value, int digits, char decimalSeparator) {
  char buffer[kGeneralTextCapacity];
  return std::string(buffer, FormatGeneralTo(buffer, value, digits, decimalSeparator));
}

std::string FormatGeneral(double value, int digits) {
  return FormatGeneral(value, digits, FormatSettings().DecimalSeparator);
}

std::string FormatGeneralExtended(long double value, int digits, char decimalSeparator) {
  char buffer[kGeneralTextCapacity];
  return std::string(buffer, FormatGeneralExtendedTo(buffer, value, digits, decimalSeparator));
}

std::string FormatGeneralExtended(long double value, int digits) {
  return FormatGeneralExtended(value, digits, FormatSettings().DecimalSeparator);
}

std::string FormatFixed(double value, int decimals, char decimalSeparator) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  decimals = std::clamp(decimals, 0, 20);
  const bool negative = value < 0;
  // The value in units of the last decimal place, as decimal digits.
  std::string units;
  if (value != 0) {
    Decimal15 d = RoundTo15(negative ? -value : value);
    const int keep = d.Exponent + 1 + decimals;  // digits of d at or above the last place
    if (keep == 0) {
      if (d.Digits[0] >= '5') units = "1";
    } else if (keep > 0) {
      const int n = std::min(keep, kMaxDigits);
      units.assign(d.Digits, static_cast<std::size_t>(n));
      if (n < kMaxDigits && d.Digits[n] >= '5' && IncrementDigits(units.data(), n))
        units.insert(units.begin(), '1');
      units.append(static_cast<std::size_t>(keep - n), '0');
    }
  }
  const bool zero = units.find_first_not_of('0') == std::string::npos;
  if (units.size() < static_cast<std::size_t>(decimals) + 1)
    units.insert(0, static_cast<std::size_t>(decimals) + 1 - units.size(), '0');
  const std::size_t integerDigits = units.size() - static_cast<std::size_t>(decimals);
  std::string text = negative && !zero ? "-" : "";
  text.append(units, 0, integerDigits);
  if (decimals > 0) {
    text += decimalSeparator;
    text.append(units, integerDigits);
  }
  return text;
}

std::string FormatFixed(double value, int decimals) {
  return FormatFixed(value, decimals, FormatSettings().DecimalSeparator);
}

namespace {

// The standard real conversion with either of two decimal separators (at most one of them in a
// number; both the same for one separator).
bool TryParseRealWith(std::string_view text, char decimalSeparator, char otherSeparator,
                      long double& value) {
  std::string_view s = TrimControl(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (EqualsIgnoringCase(s, "nan")) {
    value = std::numeric_limits<long double>::quiet_NaN();
    return true;
  }
  if (EqualsIgnoringCase(s, "inf")) {
    value = negative ? -std::numeric_limits<long double>::infinity()
                     : std::numeric_limits<long double>::infinity();
    return true;
  }

  // Mantissa: up to 19 significant digits are kept exactly; the rest only count for the slow path.
  std::uint64_t mantissa = 0;
  int significant = 0;
  int exponent = 0;  // decimal exponent applied to `mantissa`
  int digitCount = 0;
  bool seenSeparator = false;
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digitCount;
      if (significant == 0 && c == '0') {
        if (seenSeparator) --exponent;
        continue;
      }
      if (significant < 19) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        if (seenSeparator) --exponent;
      } else if (!seenSeparator) {
        ++exponent;
      }
      ++significant;
    } else if ((c == decimalSeparator || c == otherSeparator) && !seenSeparator) {
      seenSeparator = true;
    } else {
      break;
    }
  }
  if (digitCount == 0) return false;
  int written = 0;
  if (i < s.size()) {
    if (s[i] != 'e' && s[i] != 'E') return false;
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      if (written < 100000) written = written * 10 + (s[i] - '0');
    }
    exponent += expNegative ? -written : written;
  }

  long double result = 0;
  if (mantissa == 0) {
    result = 0;
  } else if (significant <= 19 && exponent >= -kExactPowerLimit && exponent <= kExactPowerLimit) {
    // Both operands are exact, so one correctly rounded operation gives the correctly rounded
    // value.
    auto m = static_cast<long double>(mantissa);
    result = exponent >= 0 ? m * ExactPowerOfTen(exponent) : m / ExactPowerOfTen(-exponent);
  } else {
    // Rebuild a plain C-syntax text and let the library round it.
    std::string plain;
    plain.reserve(s.size() + 2);
    for (char c : s) plain += c == decimalSeparator || c == otherSeparator ? '.' : c;
    auto r = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    if (r.ec == std::errc::result_out_of_range) {
      // from_chars leaves the value alone; tell overflow from underflow by the exponent's sign.
      if (exponent + significant > 0) return false;
      result = 0;
    } else if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) {
      return false;
    }
  }
  value = negative ? -result : result;
  return true;
}

EConvertError NotANumber(std::string_view text) {
  return EConvertError("\"" + std::string(text) + "\" не является числом");
}

}  // namespace

bool TryParseReal(std::string_view text, char decimalSeparator, long double& value) {
  return TryParseRealWith(text, decimalSeparator, decimalSeparator, value);
}

long double ParseReal(std::string_view text, char decimalSeparator) {
  long double value = 0;
  if (!TryParseReal(text, decimalSeparator, value)) throw NotANumber(text);
  return value;
}

long double ParseReal(std::string_view text) {
  return ParseReal(text, FormatSettings().DecimalSeparator);
}

namespace {

// The extended value narrowed to double. The general format rounds the largest double up to the
// 15-digit text 1.79769313486232E308, which lies beyond the double range; a value up to that
// text gives the largest double, so that every finite double written reads back finite.
double NarrowToDouble(long double v) {
  constexpr long double kLargestWritten = 1.79769313486232E308L;
  const long double magnitude = std::fabs(v);
  if (magnitude > std::numeric_limits<double>::max() && magnitude <= kLargestWritten)
    return std::copysign(std::numeric_limits<double>::max(), static_cast<double>(v));
  return static_cast<double>(v);
}

}  // namespace

bool TryParseDouble(std::string_view text, char decimalSeparator, double& value) {
  long double v = 0;
  if (!TryParseReal(text, decimalSeparator, v)) return false;
  value = NarrowToDouble(v);
  return true;
}

double ParseDouble(std::string_view text, char decimalSeparator) {
  return NarrowToDouble(ParseReal(text, decimalSeparator));
}

long double ParseFileReal(std::string_view text) {
  long double value = 0;
  if (!TryParseRealWith(text, ',', '.', value)) throw NotANumber(text);
  return value;
}

double ParseFileDouble(std::string_view text) { return NarrowToDouble(ParseFileReal(text)); }

double ParseDouble(std::string_view text) {
  return ParseDouble(text, FormatSettings().DecimalSeparator);
}

bool TryParseInteger64(std::string_view text, std::int64_t& value) {
  std::string_view s = TrimControl(text);
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  }
  std::int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool TryParseInteger(std::string_view text, std::int32_t& value) {
  std::int64_t v = 0;
  if (!TryParseInteger64(text, v) || v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::int32_t>::max())
    return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

std::int64_t ParseInteger64(std::string_view text) {
  std::int64_t value = 0;
  if (!TryParseInteger64(text, value))
    throw EConvertError("\"" + std::string(text) + "\" не является целым числом");
  return value;
}

std::int32_t ParseInteger(std::string_view text) {
  std::int32_t value = 0;
  if (!TryParseInteger(text, value))
    throw EConvertError("\"" + std::string(text) + "\" не является целым числом");
  return value;
}

std::string IntegerText(std::int64_t value) {
  char buffer[24];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}
