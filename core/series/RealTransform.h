#pragma once
// Sums of products over lags by real discrete Fourier transforms (FFTW), for the lag moments
// (LagMoments.cpp).
//
// The transforms are planned once per length with FFTW_ESTIMATE under one lock (the planner is
// not thread-safe) and kept for the next calls of that length (every short length, the few most
// recently used long ones); the execution on arrays of a call's own is thread-safe, so calls from
// several threads run side by side. The result of a length is the same whatever the thread.

#include <cstddef>
#include <vector>

namespace series_detail {

// The length the transforms of `minimum` values take: the smallest 4, 5, 6 or 7 times a power
// of two at or above it (lengths FFTW transforms fast, at most a quarter above the minimum, few
// enough that most calls find their plans made).
std::size_t TransformLength(std::size_t minimum);

// sums[k] = x[0] y[k] + x[1] y[k + 1] + ... + x[n - k - 1] y[n - 1] for k = 0 ... lags - 1
// (1 <= lags <= n), computed in double over arrays padded with zeros to
// TransformLength(n + lags - 1). x == y takes one transform fewer. The rounding of a sum lies,
// in practice, well below DBL_EPSILON / 2 * log2(length) * |x| * |y| (the Euclidean norms of the
// whole arrays).
std::vector<double> LagProductSums(const double* x, const double* y, std::size_t n,
                                   std::size_t lags);

}  // namespace series_detail
