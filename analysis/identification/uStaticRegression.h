#pragma once
// What the static regressions share (the X-Y regression, the identification over all intervals
// and per interval): the series lists the engines hold, the fit of a static model through the
// least-squares table, and their common message texts.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/models/classModel.h"
#include "core/series/classTimeSeries.h"

// Series an engine owns, in order.
using TOwnedSeriesList = std::vector<std::unique_ptr<TStatisticSeries>>;

// The owned series as the list the models take; valid while the holder keeps them.
ArrayOfStatSeries SeriesList(const TOwnedSeriesList& series);

// The largest number of inputs the least-squares table takes.
inline constexpr std::size_t kMaxRegressionInputs = 99;

// "Ряды <a> и <b> не синхронизированы между собой!"
std::string UnsynchronizedSeriesText(const std::string& a, const std::string& b);

// Fits y = k1*x1 + ... + kk*xk (+ k0) on the Y values of the series, by point index, through a
// least-squares table: the inputs in grid columns firstColumn .. firstColumn + k - 1, the output
// in the next column, observations in rows 1 .. N (N = the output's point count; values as the
// 15-digit texts would carry them, so a gap counts as 0). An input shorter than the output leaves
// empty cells (0); one that is longer is read only as far as the output. At most
// kMaxRegressionInputs inputs (the caller refuses more).
// Into the model: CoefCount := the number of unknowns + 1, Coefficients := slot 0 unused, then
// the solution in order (k1 .. kk, then k0 with a free term), HasFreeTerm := the table's choice.
// Returns the table's free term (0 without one). Collinear or singular data give the table's
// collinear result. The table lives only during the call.
double FitStaticModel(const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                      bool withFreeTerm, int firstColumn, TStaticModel& model);
