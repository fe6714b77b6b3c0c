#pragma once
// The sums the models' quality metrics are built on, for the models and for whoever rates a
// model's output the same way (the dynamic identification's R²).

#include "core/series/classTimeSeries.h"

// Sums over the points i = 0 ... N - 1 of the measured output y (N its count) and the model
// output m at the same index (the model output has at least N points). Errors e = y - m are
// formed in double precision; the sums accumulate in extended precision in point order. Gaps are
// not skipped.
struct TErrorSums {
  long double Sxy = 0;      // sum (m - mean m)(y - mean y)
  long double Smm = 0;      // sum (m - mean m)^2
  long double Syy = 0;      // sum (y - mean y)^2
  long double SumE = 0;     // sum e
  long double SumE2 = 0;    // sum e^2
  long double SumAbsE = 0;  // sum |e|
  // The largest |e|: |e_0|, then |e_i| unless the value so far is strictly greater, so a NaN
  // error replaces it. 0 without points.
  double MaxAbsE = 0;
  // sum (e - SumE / N)^2, when asked for.
  long double SumErrorDeviation = 0;
};

// Sxy, Smm and Syy of `sums` from the model output and the measured output and their cached
// Means (the statistics must be current); the other sums are not touched.
void DeviationSums(const TStatisticSeries& model, const TStatisticSeries& actual, TErrorSums& sums);
// The same from the model output's points and their mean.
void DeviationSums(std::span<const TSeriesPoint> model, long double modelMean,
                   const TStatisticSeries& actual, TErrorSums& sums);
// The same from the points and means of both.
void DeviationSums(std::span<const TSeriesPoint> model, long double modelMean,
                   std::span<const TSeriesPoint> actual, long double actualMean, TErrorSums& sums);
