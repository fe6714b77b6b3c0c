// The moments of pairs lag by lag: directly, or with the sums of products by transform and the
// means and deviations from running sums.
//
// By transform, in the units of the values less their mean and scaled by a power of two (so
// that no sum overflows and the scaling itself is exact), lag k of n - k = c pairs has
//   m_a = Sa / c, v_a = Qa / c - m_a^2, and the same for b, cov = P / c - m_a m_b,
// with Sa and Qa the running sums of a's first c values and of their squares, Sb and Qb those of
// b's last c values, and P the transform's sum of products. Its rounding, relative to the
// coefficient, is estimated from
//   - the values less their mean rounded to double: 2 eps (sqrt(ka) + sqrt(kb)),
//   - the cancellation in the variances and in m_a m_b: about 3 e (ka + kb) + 2 e sqrt(ka kb),
//   - the transform: eps / 2 log2(length) |x| |y| / (c s_a s_b),
// where k = (Q / c) / v >= 1 tells how far the lag's mean lies from the whole array's against the
// lag's deviation, eps is that of double and e the bound of a running sum in extended precision.
// The transform term grows as the lag's pairs get few against the whole arrays; the lags of fewer
// than a quarter of the pairs are left to a transform of their own, over just the values they
// pair, so that the term stays small there too.

#include "core/series/LagMoments.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"
#include "core/series/RealTransform.h"

using series_detail::LagProductSums;
using series_detail::TransformLength;

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// The largest rounding, relative to the coefficient, left to a lag computed by transform.
constexpr long double kRoundingBound = 1e-13L;

// A deviation within this fraction of the caller's flat bound is computed directly.
constexpr long double kNearFlat = 1e-9L;

// The running sums restart every this many values; the block totals are summed apart.
constexpr std::size_t kSumBlock = 1024;

// Direct lags of kThreadedWork products or more spread over the cores, the transform runs on one
// or two; the choice between them must not depend on the worker budget (the last bits would), so
// it assumes this many.
constexpr double kDirectCores = 4;

struct TLags {
  const double* A;
  const double* B;
  std::size_t N;     // values of each array
  std::size_t Lags;  // 1 ... N
  TLagMoments* Out;  // Out[k] for k < Lags
};

// Out[k] := PairMoments of lag k for every k in `lags`, dealt to the workers in turn so that
// long and short lists of pairs spread evenly.
void DirectLags(const TLags& p, const std::vector<std::size_t>& lags) {
  std::size_t work = 0;
  for (std::size_t k : lags) work += p.N - k;
  const int workers = work < kThreadedWork ? 1 : WorkerCount(0, lags.size());
  const auto step = static_cast<std::size_t>(workers);
  ParallelFor(
      step, 1,
      [&](int worker, std::size_t, std::size_t) {
        for (auto i = static_cast<std::size_t>(worker); i < lags.size(); i += step) {
          const std::size_t k = lags[i];
          p.Out[k] = PairMoments(p.A, p.B + k, p.N - k);
        }
      },
      workers);
}

void DirectAll(const TLags& p) {
  std::vector<std::size_t> lags(p.Lags);
  for (std::size_t k = 0; k < p.Lags; ++k) lags[k] = k;
  DirectLags(p, lags);
}

// The lags a transform of n values covers: those of at least a quarter of the pairs.
std::size_t CoveredLags(std::size_t n, std::size_t lags) { return std::min(lags, n - n / 4); }

// True when the direct sums cost less than the transform, in the time of one direct term.
bool DirectIsCheaper(std::size_t n, std::size_t lags, bool same) {
  const double terms = static_cast<double>(lags) * static_cast<double>(n) -
                       static_cast<double>(lags) * static_cast<double>(lags - 1) / 2;
  const double cores = terms < static_cast<double>(kThreadedWork) ? 1 : kDirectCores;
  const auto length = static_cast<double>(TransformLength(n + CoveredLags(n, lags) - 1));
  const double transforms = same ? 2 : 3;
  // As measured: a transform takes about 0.1 direct terms per length x log2(length); centring,
  // the running sums and the copies about 1.5 per value; setting it all up about 2,000.
  const double transformCost = 0.1 * transforms * length * std::log2(length) + 1.5 * length + 2000;
  return terms / cores <= transformCost;
}

// One side of the lags by transform: its values less their mean, scaled by 2^-Exponent into
// [-1, 1].
struct TCentred {
  std::vector<double> Values;
  int Exponent = 0;
};

TCentred CentredOf(const double* values, std::size_t n) {
  TCentred side;
  const long double mean = ValueMean(values, n);
  const auto [lowest, highest] = std::minmax_element(values, values + n);
  const long double largest = std::max(*highest - mean, mean - *lowest);
  if (largest > 0) std::frexp(largest, &side.Exponent);
  const long double scale = std::ldexp(1.0L, -side.Exponent);  // exact: a power of two
  side.Values.resize(n);
  for (std::size_t t = 0; t < n; ++t)
    side.Values[t] = static_cast<double>((values[t] - mean) * scale);
  return side;
}

// The sums of the first (a) or the last (b) c values of a side and of their squares, for every c
// from First to n, and how many values at that end equal the end value (a flat side of every
// lag of at most that many pairs).
struct TRunningSums {
  std::size_t First = 0;
  std::vector<long double> Sums, Squares;  // index c - First
  std::size_t FlatRun = 0;

  long double Sum(std::size_t c) const { return Sums[c - First]; }
  long double SquareSum(std::size_t c) const { return Squares[c - First]; }
};

// Each block of kSumBlock values is summed from 0 and the block totals apart, so that a sum
// rounds by at most about kSumBlock + n / kSumBlock units of extended precision.
TRunningSums RunningSumsOf(const double* original, const std::vector<double>& centred,
                           bool fromBack, std::size_t first) {
  const std::size_t n = centred.size();
  auto at = [&](const double* v, std::size_t t) { return fromBack ? v[n - 1 - t] : v[t]; };
  TRunningSums sums;
  while (sums.FlatRun < n && at(original, sums.FlatRun) == at(original, 0)) ++sums.FlatRun;
  sums.First = first;
  sums.Sums.resize(n - first + 1);
  sums.Squares.resize(n - first + 1);
  long double done = 0, doneSquares = 0, block = 0, blockSquares = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const long double v = at(centred.data(), t);
    block += v;
    blockSquares += v * v;
    const std::size_t c = t + 1;
    if (c >= first) {
      sums.Sums[c - first] = done + block;
      sums.Squares[c - first] = doneSquares + blockSquares;
    }
    if (c % kSumBlock == 0) {
      done += block;
      doneSquares += blockSquares;
      block = blockSquares = 0;
    }
  }
  return sums;
}

void Solve(const TLags& p, long double flat, TLagMethod method);

// The lags of at least a quarter of the pairs by transform, the others by a call of their own.
class TTransformLags {
 public:
  TTransformLags(const TLags& p, long double flat) : p_(p), flat_(flat) {}
  void Run(TLagMethod method);

 private:
  // Out[k] from the sums, or false when lag k must be computed directly.
  bool Assemble(std::size_t k) const;
  bool NearFlat(long double deviation) const {
    return flat_ > 0 && std::fabs(deviation - flat_) <= kNearFlat * flat_;
  }

  // The b side: a_ when a and b are the same array.
  const TCentred& SideB() const { return p_.A == p_.B ? a_ : b_; }

  TLags p_;
  long double flat_;
  TCentred a_, b_;  // b_ unused when a and b are the same array
  TRunningSums sumsA_, sumsB_;
  std::vector<double> products_;
  long double running_ = 0;    // the bound of a running sum, relative to its terms
  long double transform_ = 0;  // the bound of a transform's sum: eps / 2 log2(length) |x| |y|
};

void TTransformLags::Run(TLagMethod method) {
  const std::size_t n = p_.N;
  const std::size_t covered = CoveredLags(n, p_.Lags);
  const std::size_t first = n - covered + 1;  // the fewest pairs of a covered lag
  const bool same = p_.A == p_.B;

  // Independent steps side by side on long arrays: the two sides' centring, then the running
  // sums beside the transform.
  const bool beside = n >= kSmallWork;
  if (same) {
    a_ = CentredOf(p_.A, n);
  } else {
    TBesideTask<TCentred> other(beside, [&] { return CentredOf(p_.B, n); });
    a_ = CentredOf(p_.A, n);
    b_ = other.Get();
  }
  const TCentred& b = SideB();
  {
    TBesideTask<bool> sums(beside, [&] {
      sumsA_ = RunningSumsOf(p_.A, a_.Values, false, first);
      sumsB_ = RunningSumsOf(p_.B, b.Values, true, first);
      return true;
    });
    products_ = LagProductSums(a_.Values.data(), b.Values.data(), n, covered);
    sums.Get();
  }

  const auto length = static_cast<long double>(TransformLength(n + covered - 1));
  running_ = LDBL_EPSILON / 2 * static_cast<long double>(kSumBlock + n / kSumBlock + 2);
  transform_ = DBL_EPSILON / 2 * std::log2(length) * std::sqrt(sumsA_.SquareSum(n)) *
               std::sqrt(sumsB_.SquareSum(n));

  std::vector<std::size_t> direct;
  for (std::size_t k = 0; k < covered; ++k)
    if (!Assemble(k)) direct.push_back(k);
  DirectLags(p_, direct);

  if (covered < p_.Lags)
    Solve({p_.A, p_.B + covered, n - covered, p_.Lags - covered, p_.Out + covered}, flat_, method);
}

// The variance of c values from their sums, and k = (squares / c) / variance; false when the
// variance is not positive (rounding has eaten it).
bool Variance(long double sum, long double squares, std::size_t c, long double& variance,
              long double& ratio) {
  const long double count = static_cast<long double>(c);
  const long double mean = sum / count;
  variance = squares / count - mean * mean;
  if (!(variance > 0)) return false;
  ratio = squares / count / variance;
  return true;
}

bool TTransformLags::Assemble(std::size_t k) const {
  const std::size_t c = p_.N - k;
  const bool flatA = c <= sumsA_.FlatRun;
  const bool flatB = c <= sumsB_.FlatRun;
  const TCentred& b = SideB();
  long double va = 0, vb = 0, ka = 1, kb = 1;
  if (!flatA && !Variance(sumsA_.Sum(c), sumsA_.SquareSum(c), c, va, ka)) return false;
  if (!flatB && !Variance(sumsB_.Sum(c), sumsB_.SquareSum(c), c, vb, kb)) return false;
  const long double sa = std::ldexp(std::sqrt(va), a_.Exponent);
  const long double sb = std::ldexp(std::sqrt(vb), b.Exponent);
  if (NearFlat(sa) || NearFlat(sb)) return false;

  constexpr long double eps = DBL_EPSILON;
  long double estimate = 2 * eps * (std::sqrt(ka) + std::sqrt(kb)) + 3 * running_ * (ka + kb) +
                         2 * running_ * std::sqrt(ka * kb);
  long double covariance = 0;  // a flat side has none, exactly
  if (!flatA && !flatB) {
    const long double count = static_cast<long double>(c);
    const long double scaled =
        products_[k] / count - sumsA_.Sum(c) / count * (sumsB_.Sum(c) / count);
    estimate += transform_ / (count * std::sqrt(va) * std::sqrt(vb));
    covariance = std::ldexp(scaled, a_.Exponent + b.Exponent);
  }
  if (!(estimate <= kRoundingBound)) return false;
  p_.Out[k] = {covariance, sa, sb};
  return true;
}

void Solve(const TLags& p, long double flat, TLagMethod method) {
  if (method == TLagMethod::Direct ||
      (method == TLagMethod::Cheaper && DirectIsCheaper(p.N, p.Lags, p.A == p.B))) {
    DirectAll(p);
    return;
  }
  TTransformLags(p, flat).Run(method);
}

}  // namespace

TLagMoments PairMoments(const double* a, const double* b, std::size_t n) {
  const TValueMoments ma = ValueMoments(a, n);
  const TValueMoments mb = ValueMoments(b, n);
  if (!std::isfinite(ma.Deviation) || !std::isfinite(mb.Deviation)) return {kNaN, kNaN, kNaN};
  const long double products = AddDeviationProducts(0.0L, a, ma.Mean, b, mb.Mean, n);
  return {products / static_cast<long double>(n), ma.Deviation, mb.Deviation};
}

std::vector<TLagMoments> LagMoments(const double* a, const double* b, std::size_t n,
                                    std::size_t lags, long double flatDeviation,
                                    TLagMethod method) {
  lags = std::min(lags, n);
  std::vector<TLagMoments> moments(lags);
  if (lags == 0) return moments;
  if (method == TLagMethod::Direct) {
    DirectAll({a, b, n, lags, moments.data()});
    return moments;
  }
  // Lag k pairs a[0 .. n - k - 1] with b[k .. n - 1]: the pairs of every lag below `clean` hold
  // a value that is not finite, those of the others none.
  std::size_t clean = 0;
  for (std::size_t t = 0; t < n; ++t)
    if (!std::isfinite(a[t])) {
      clean = n - t;
      break;
    }
  for (std::size_t t = n; t-- > 0;)
    if (!std::isfinite(b[t])) {
      clean = std::max(clean, t + 1);
      break;
    }
  clean = std::min(clean, lags);
  std::fill(moments.begin(), moments.begin() + static_cast<std::ptrdiff_t>(clean),
            TLagMoments{kNaN, kNaN, kNaN});
  if (clean < lags)
    Solve({a, b + clean, n - clean, lags - clean, moments.data() + clean}, flatDeviation, method);
  return moments;
}

std::size_t LagTransformLength(std::size_t n, std::size_t lags) {
  lags = std::min(lags, n);
  if (lags == 0) return 0;
  return TransformLength(n + CoveredLags(n, lags) - 1);
}
