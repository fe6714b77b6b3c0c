#include "core/text/GeneralTextValue.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/text/NumberText.h"

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kLow15 = 100'000'000'000'000ULL;  // 10^14: the smallest 15-digit number
constexpr std::uint64_t kHigh15 = 10 * kLow15;            // 10^15
constexpr int kMaxFastScale = 27;                         // 5^27 < 2^63 and 10^27 is exact in
                                                          // extended precision

template <typename T, int N>
constexpr std::array<T, N + 1> Powers(T base) {
  std::array<T, N + 1> p{};
  T v = 1;
  for (auto& x : p) {
    x = v;
    v *= base;
  }
  return p;
}

constexpr auto kPowersOf5 = Powers<std::uint64_t, kMaxFastScale>(5);
const auto kPowersOf10 = Powers<long double, kMaxFastScale>(10.0L);

// The text path, for the values the fast path does not cover.
double ThroughText(double a) {
  char text[kGeneralTextCapacity];
  std::size_t n = FormatGeneralTo(text, a, 15, '.');
  return ParseDouble(std::string_view(text, n), '.');
}

// a = m * 2^k (m < 2^53) times 10^p, rounded half up to an integer; false when the shift does not
// fit the 128-bit arithmetic.
bool ScaledRound(std::uint64_t m, int k, int p, std::uint64_t& floorPart, bool& roundUp) {
  u128 n = static_cast<u128>(m) * kPowersOf5[p];
  int s = k + p;  // a * 10^p = n * 2^s
  if (s >= 0) {
    if (s > 10) return false;  // would not be a 15-digit number for the scales we take
    floorPart = static_cast<std::uint64_t>(n << s);
    roundUp = false;
    return true;
  }
  int shift = -s;
  if (shift >= 127) return false;
  u128 q = n >> shift;
  if (q >> 64) return false;
  u128 rest = n - (q << shift);
  floorPart = static_cast<std::uint64_t>(q);
  roundUp = rest >= (static_cast<u128>(1) << (shift - 1));
  return true;
}

// For positive finite `a` whose 15-digit decimal D x 10^-p has 0 <= p <= 27: D exactly (ties away
// from zero), then the one correctly rounded extended operation the standard conversion performs
// (D and 10^p are exact extended values), then the double. The mantissa and the exponent are read
// off the bits (a subnormal `a` has p > 27 and is left to the text path).
bool FastPath(double a, double& result) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int k = biased - 1075;  // a = m * 2^k, 2^52 <= m < 2^53
  const int e2 = k + 53;        // a = f * 2^e2 with 0.5 <= f < 1
  // floor((e2 - 1) * log10 2), exact for |e2 - 1| <= 2620, so <= log10 a.
  int e10 = ((e2 - 1) * 315653) >> 20;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int p = 14 - e10;
    if (p < 0 || p > kMaxFastScale) return false;
    std::uint64_t d = 0;
    bool up = false;
    if (!ScaledRound(m, k, p, d, up)) return false;
    if (d >= kHigh15) {
      ++e10;
      continue;
    }
    if (d < kLow15) {
      --e10;
      continue;
    }
    if (up) ++d;
    if (d == kHigh15) {
      d = kLow15;
      --p;
      if (p < 0) return false;
    }
    long double x = static_cast<long double>(d) / kPowersOf10[p];
    result = static_cast<double>(x);
    return true;
  }
  return false;
}

}  // namespace

double GeneralTextValue(double v) {
  if (!std::isfinite(v) || v == 0) return 0;
  double a = std::fabs(v);
  double r = 0;
  if (!FastPath(a, r)) r = ThroughText(a);
  return v < 0 ? -r : r;
}
