#include "core/text/GeneralTextValue.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/text/NumberText.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace {

#if defined(__x86_64__)

// 10^p of whole numbers p, those outside 0 .. 22 read as one of them (their lanes are not used).
__attribute__((target("avx2,fma"))) inline __m256d PowersOfTen(__m256d p) {
  alignas(32) static const double kPowers[24] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e22};
  const __m256d magic = _mm256_set1_pd(4503599627370496.0);  // 2^52: p in the low bits
  const __m256d clamped = _mm256_min_pd(_mm256_max_pd(p, _mm256_setzero_pd()), _mm256_set1_pd(23));
  const __m256i index = _mm256_castpd_si256(_mm256_add_pd(clamped, magic));
  return _mm256_i64gather_pd(kPowers, _mm256_and_si256(index, _mm256_set1_epi64x(31)), 8);
}

// Four values at a time, for a positive finite `a` whose 15-digit decimal D x 10^-p has
// 0 <= p <= 22, so that 10^p is an exact double P:
//   1. p from the biased binary exponent e: floor((e - 1023) log10 2) never exceeds the decimal
//      exponent and is at most one too small, which the product's size corrects once;
//   2. D := a * P rounded half up, from the exact product hi + lo (FMA): its floor, then the sign
//   of
//      the fraction's distance from one half, both exact;
//   3. q := D / P correctly rounded to a double, and the exact residual R = D - q P (FMA). The
//      standard conversion rounds D / P to extended and then to double, which differs from q only
//      where the extended value is a midpoint between doubles, that is where |D / P - q| comes
//      within half an extended unit (2^-12 units of q) of half a unit of q: lanes with |R| at or
//      above P u(q) (1/2 - 2^-10), or with q a power of two, are left to GeneralTextValue.
// Lanes outside these bounds (zero, not finite, p outside 0 .. 22, D not 15 digits, including
// the rare rounding up to 10^15) are too.
// Returns the mask of the lanes computed (bit i for lane i).
__attribute__((target("avx2,fma"))) int FourValues(__m256d v, double* out) {
  const __m256d signMask = _mm256_set1_pd(-0.0);
  const __m256d a = _mm256_andnot_pd(signMask, v);
  const __m256i bits = _mm256_castpd_si256(a);
  // The biased exponent as a double (2^52 + e read back, less 2^52).
  const __m256i biased = _mm256_srli_epi64(bits, 52);
  const __m256d magic = _mm256_set1_pd(4503599627370496.0);  // 2^52
  const __m256d e = _mm256_sub_pd(
      _mm256_castsi256_pd(_mm256_or_si256(biased, _mm256_castpd_si256(magic))), magic);
  const __m256d e10 = _mm256_floor_pd(
      _mm256_mul_pd(_mm256_sub_pd(e, _mm256_set1_pd(1023)), _mm256_set1_pd(0.30102999566398120)));
  __m256d p = _mm256_sub_pd(_mm256_set1_pd(14), e10);
  // Lanes that can be tried: a normal (biased exponent 1 .. 2046) and p within 0 .. 23 (one more
  // than the table's use, for the correction below).
  __m256d ok = _mm256_and_pd(_mm256_cmp_pd(e, _mm256_set1_pd(1), _CMP_GE_OQ),
                             _mm256_cmp_pd(e, _mm256_set1_pd(2046), _CMP_LE_OQ));
  ok = _mm256_and_pd(ok, _mm256_and_pd(_mm256_cmp_pd(p, _mm256_setzero_pd(), _CMP_GE_OQ),
                                       _mm256_cmp_pd(p, _mm256_set1_pd(23), _CMP_LE_OQ)));
  __m256d P = PowersOfTen(p);
  // A product of 10^15 or more: one decimal digit too many.
  const __m256d big = _mm256_cmp_pd(_mm256_mul_pd(a, P), _mm256_set1_pd(1e15), _CMP_GE_OQ);
  p = _mm256_sub_pd(p, _mm256_and_pd(big, _mm256_set1_pd(1)));
  ok = _mm256_and_pd(ok, _mm256_cmp_pd(p, _mm256_set1_pd(22), _CMP_LE_OQ));
  ok = _mm256_and_pd(ok, _mm256_cmp_pd(p, _mm256_setzero_pd(), _CMP_GE_OQ));
  P = PowersOfTen(p);
  // D: the exact product hi + lo rounded half up.
  const __m256d hi = _mm256_mul_pd(a, P);
  const __m256d lo = _mm256_fmsub_pd(a, P, hi);
  __m256d whole = _mm256_floor_pd(hi);
  const __m256d below = _mm256_and_pd(_mm256_cmp_pd(hi, whole, _CMP_EQ_OQ),
                                      _mm256_cmp_pd(lo, _mm256_setzero_pd(), _CMP_LT_OQ));
  whole = _mm256_sub_pd(whole, _mm256_and_pd(below, _mm256_set1_pd(1)));
  const __m256d half = _mm256_sub_pd(_mm256_sub_pd(hi, whole), _mm256_set1_pd(0.5));
  const __m256d up = _mm256_cmp_pd(_mm256_add_pd(half, lo), _mm256_setzero_pd(), _CMP_GE_OQ);
  ok = _mm256_and_pd(ok, _mm256_cmp_pd(whole, _mm256_set1_pd(1e14), _CMP_GE_OQ));
  ok = _mm256_and_pd(ok, _mm256_cmp_pd(whole, _mm256_set1_pd(1e15), _CMP_LT_OQ));
  const __m256d D = _mm256_add_pd(whole, _mm256_and_pd(up, _mm256_set1_pd(1)));
  // D = 10^15 after rounding up (10^14 at one power less) is rare: left to GeneralTextValue.
  ok = _mm256_and_pd(ok, _mm256_cmp_pd(D, _mm256_set1_pd(1e15), _CMP_LT_OQ));
  // The quotient and the proof that the extended route gives it too.
  const __m256d q = _mm256_div_pd(D, P);
  const __m256d residual = _mm256_andnot_pd(signMask, _mm256_fnmadd_pd(q, P, D));
  const __m256i qBits = _mm256_castpd_si256(q);
  const __m256d unit = _mm256_mul_pd(
      _mm256_castsi256_pd(_mm256_and_si256(qBits, _mm256_set1_epi64x(0x7FF0000000000000LL))),
      _mm256_set1_pd(0x1p-52));
  const __m256d bound = _mm256_mul_pd(_mm256_mul_pd(P, unit), _mm256_set1_pd(0.5 - 0x1p-10));
  ok = _mm256_and_pd(ok, _mm256_cmp_pd(residual, bound, _CMP_LT_OQ));
  const __m256i fraction = _mm256_and_si256(qBits, _mm256_set1_epi64x(0x000FFFFFFFFFFFFFLL));
  ok = _mm256_andnot_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(fraction, _mm256_setzero_si256())),
                        ok);
  // The sign of v back on the result.
  _mm256_storeu_pd(out, _mm256_or_pd(q, _mm256_and_pd(v, signMask)));
  return _mm256_movemask_pd(ok);
}

__attribute__((target("avx2,fma"))) void ValuesAvx2(const double* values, std::size_t stride,
                                                    std::size_t count, double* out) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const double* at = values + i * stride;
    __m256d v;
    if (stride == 1) {
      v = _mm256_loadu_pd(at);
    } else if (stride == 2) {  // the values of series points {X, Y}: at[0, 2] and at[4, 6]
      const __m256d first = _mm256_loadu_pd(at);
      const __m256d second = _mm256_loadu_pd(at + 3);
      v = _mm256_permute4x64_pd(_mm256_blend_pd(first, second, 0b1010), 0xD8);
    } else {
      v = _mm256_set_pd(at[3 * stride], at[2 * stride], at[stride], at[0]);
    }
    const int done = FourValues(v, out + i);
    if (done == 0xF) continue;
    for (int k = 0; k < 4; ++k)
      if (!(done & (1 << k))) out[i + k] = GeneralTextValue(at[k * stride]);
  }
  for (; i < count; ++i) out[i] = GeneralTextValue(values[i * stride]);
}

#endif

}  // namespace

void GeneralTextValues(const double* values, std::size_t stride, std::size_t count, double* out) {
#if defined(__x86_64__)
  static const bool vectors = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (vectors) {
    ValuesAvx2(values, stride, count, out);
    return;
  }
#endif
  for (std::size_t i = 0; i < count; ++i) out[i] = GeneralTextValue(values[i * stride]);
}
