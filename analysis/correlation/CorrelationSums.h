#pragma once
// The coefficient of a list of pairs, shared by the correlation of one pair, the
// cross-correlation and the correlation of every pair of a list, so that all three give the same
// bits for the same values: the moments of the pairs as core/series/LagMoments.h sums them (the
// covariance as the mean of the products of the deviations from the means), then the flat
// guards below.

#include <cstddef>

#include "core/series/LagMoments.h"

namespace correlation_detail {

// Deviations at or below this count as a flat series.
inline constexpr long double kFlatDeviation = 1e-13L;

// The coefficient of a list of pairs from its moments: covariance / (sd_a * sd_b) when both
// deviations exceed kFlatDeviation; otherwise 1 when both lie below it and 0 in every other case
// (one flat side, a deviation that is not a number). Rounded to double at the end.
double Coefficient(const TLagMoments& moments);

// The coefficient of the n pairs (a[t], b[t]): Coefficient(PairMoments(a, b, n)).
double PairCoefficient(const double* a, const double* b, std::size_t n);

}  // namespace correlation_detail
