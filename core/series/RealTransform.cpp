#include "core/series/RealTransform.h"

#include <fftw3.h>

#include <algorithm>
#include <cassert>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"

namespace series_detail {

namespace {

// Memory from fftw_malloc, aligned as the plans expect every array they are run on to be.
template <class T>
struct TFftwFree {
  void operator()(T* p) const { fftw_free(p); }
};
template <class T>
using TFftwArray = std::unique_ptr<T[], TFftwFree<T>>;

template <class T>
TFftwArray<T> FftwArray(std::size_t count) {
  auto* p = static_cast<T*>(fftw_malloc(sizeof(T) * count));
  if (p == nullptr) throw std::bad_alloc();
  return TFftwArray<T>(p);
}

// The forward (real to complex) and backward (complex to real) plans of one length, both out of
// place; made and destroyed under the planner lock `planner` (every call into the FFTW planner
// holds it), destroyed when the last call using them is done.
class TPlans {
 public:
  TPlans(std::mutex& planner, std::size_t length, double* real, fftw_complex* spectrum)
      : planner_(planner) {
    const std::lock_guard<std::mutex> hold(planner_);
    const int n = static_cast<int>(length);
    // FFTW_ESTIMATE leaves the arrays untouched while it plans.
    forward_ = fftw_plan_dft_r2c_1d(n, real, spectrum, FFTW_ESTIMATE);
    backward_ = fftw_plan_dft_c2r_1d(n, spectrum, real, FFTW_ESTIMATE);
    if (forward_ == nullptr || backward_ == nullptr) {
      Destroy();
      throw std::bad_alloc();
    }
  }
  TPlans(const TPlans&) = delete;
  TPlans& operator=(const TPlans&) = delete;
  ~TPlans() {
    const std::lock_guard<std::mutex> hold(planner_);
    Destroy();
  }

  void Forward(double* real, fftw_complex* spectrum) const {
    fftw_execute_dft_r2c(forward_, real, spectrum);
  }
  // Overwrites the spectrum.
  void Backward(fftw_complex* spectrum, double* real) const {
    fftw_execute_dft_c2r(backward_, spectrum, real);
  }

 private:
  void Destroy() {
    if (forward_ != nullptr) fftw_destroy_plan(forward_);
    if (backward_ != nullptr) fftw_destroy_plan(backward_);
    forward_ = backward_ = nullptr;
  }

  std::mutex& planner_;
  fftw_plan forward_ = nullptr;
  fftw_plan backward_ = nullptr;
};

// The plans kept between calls: of every short length (a few kilobytes each, and few lengths:
// four per doubling), and of the most recently used long ones. A plan of 10^6 points holds about
// 16 MB of FFTW's tables and takes longer to make than to run.
class TPlanCache {
 public:
  // The plans of `length`, made (with the call's own arrays, which planning leaves untouched)
  // when none is kept.
  std::shared_ptr<const TPlans> For(std::size_t length, double* real, fftw_complex* spectrum) {
    std::shared_ptr<const TPlans> dropped;  // destroyed after the cache's lock is released
    const std::lock_guard<std::mutex> hold(lock_);
    if (length <= kShortLength) {
      std::shared_ptr<const TPlans>& kept = short_[length];
      if (!kept) kept = std::make_shared<const TPlans>(planner_, length, real, spectrum);
      return kept;
    }
    auto found = std::find_if(long_.begin(), long_.end(),
                              [&](const auto& entry) { return entry.first == length; });
    if (found != long_.end()) {
      long_.splice(long_.begin(), long_, found);
      return long_.front().second;
    }
    auto plans = std::make_shared<const TPlans>(planner_, length, real, spectrum);
    long_.emplace_front(length, plans);
    if (long_.size() > kLongLengths) {
      dropped = std::move(long_.back().second);
      long_.pop_back();
    }
    return plans;
  }

 private:
  static constexpr std::size_t kShortLength = std::size_t{1} << 16;
  static constexpr std::size_t kLongLengths = 4;
  std::mutex planner_;  // declared first, so that the plans kept at exit are destroyed under it
  std::mutex lock_;
  std::map<std::size_t, std::shared_ptr<const TPlans>> short_;
  std::list<std::pair<std::size_t, std::shared_ptr<const TPlans>>> long_;
};

TPlanCache& Plans() {
  static TPlanCache cache;
  return cache;
}

// The spectrum of values[0 .. n - 1] padded with zeros to `length`, into `real` and `spectrum`.
void SpectrumOf(const TPlans& plans, const double* values, std::size_t n, std::size_t length,
                double* real, fftw_complex* spectrum) {
  std::copy(values, values + n, real);
  std::fill(real + n, real + length, 0.0);
  plans.Forward(real, spectrum);
}

}  // namespace

std::size_t TransformLength(std::size_t minimum) {
  std::size_t power = 1;
  while (power * 7 < minimum) power *= 2;
  for (std::size_t factor = 4; factor <= 7; ++factor)
    if (factor * power >= minimum) return factor * power;
  return 7 * power;  // not reached: 7 * power >= minimum
}

std::vector<double> LagProductSums(const double* x, const double* y, std::size_t n,
                                   std::size_t lags) {
  assert(lags >= 1 && lags <= n);
  const std::size_t length = TransformLength(n + lags - 1);
  const std::size_t bins = length / 2 + 1;
  const bool same = x == y;

  TFftwArray<double> realX = FftwArray<double>(length);
  TFftwArray<fftw_complex> spectrumX = FftwArray<fftw_complex>(bins);
  const std::shared_ptr<const TPlans> plans = Plans().For(length, realX.get(), spectrumX.get());

  TFftwArray<double> realY;
  TFftwArray<fftw_complex> spectrumY;
  if (!same) {
    realY = FftwArray<double>(length);
    spectrumY = FftwArray<fftw_complex>(bins);
  }
  if (same) {
    SpectrumOf(*plans, x, n, length, realX.get(), spectrumX.get());
  } else {
    // The two forward transforms side by side.
    TBesideTask<bool> second(length >= kSmallWork, [&] {
      SpectrumOf(*plans, y, n, length, realY.get(), spectrumY.get());
      return true;
    });
    SpectrumOf(*plans, x, n, length, realX.get(), spectrumX.get());
    second.Get();
  }

  // The circular correlation sum_m x[m] y[(m + k) mod length] has the spectrum conj(X) Y; with
  // length >= n + lags - 1 the wrapped terms meet only the padding.
  fftw_complex* sx = spectrumX.get();
  if (same) {
    for (std::size_t i = 0; i < bins; ++i) {
      sx[i][0] = sx[i][0] * sx[i][0] + sx[i][1] * sx[i][1];
      sx[i][1] = 0;
    }
  } else {
    const fftw_complex* sy = spectrumY.get();
    for (std::size_t i = 0; i < bins; ++i) {
      const double re = sx[i][0] * sy[i][0] + sx[i][1] * sy[i][1];
      const double im = sx[i][0] * sy[i][1] - sx[i][1] * sy[i][0];
      sx[i][0] = re;
      sx[i][1] = im;
    }
  }
  plans->Backward(spectrumX.get(), realX.get());

  // The backward transform leaves the sums times the length.
  const double scale = 1.0 / static_cast<double>(length);
  std::vector<double> sums(lags);
  for (std::size_t k = 0; k < lags; ++k) sums[k] = realX[k] * scale;
  return sums;
}

}  // namespace series_detail
