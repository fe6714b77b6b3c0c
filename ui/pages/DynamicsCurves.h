#pragma once
// The curves of the dynamics page's chart, computed away from the window: a dynamic model's
// evaluation on the pair it was identified on, and the band around the model's output.

#include <cstddef>

#include "core/models/classDynamicModel.h"
#include "core/series/classTimeSeries.h"
#include "ui/charts/DrawnSeriesPool.h"

// The band factors: after an identification, and after a coefficient edit.
inline constexpr double kIdentifiedBandFactor = 1.69;
inline constexpr double kEditedBandFactor = 1.96;

// The curves' places on the chart, in its order.
enum TDynamicsCurve : std::size_t {
  kMeasuredCurve,  // the measured output the model was evaluated against
  kModelCurve,     // the model's output (empty when the model gave none)
  kUpperBand,      // model output + factor × root-mean-square error
  kLowerBand,      // model output − factor × root-mean-square error
  kDynamicsCurveCount
};

struct TDynamicsCurves {
  TDrawnCurves Curves;      // by TDynamicsCurve, lent by the chart's pool
  arrayOfExtended Metrics;  // the evaluation's five metrics (TDynamicMetric)
};

// `model` evaluated with `input` as its single input against the measured curve, which the caller
// has set (its statistics are refreshed by the evaluation; its points are only read): the model's
// output, the metrics and the band at `factor` times the root-mean-square error around every
// point of the output, written in place. Any thread; shows no message itself (the statistics'
// messages go to the caller's prompter or collector).
void EvaluateCurves(const TDynamicModel& model, const TStatisticSeries& input, double factor,
                    TDynamicsCurves& curves);
// EvaluateCurves and the drawings of the four curves: the measured output's drawn beside the
// model's run (which only reads its points and refreshes its cached statistics), the other three
// after it, side by side. Any thread.
void EvaluateAndDrawCurves(const TDynamicModel& model, const TStatisticSeries& input, double factor,
                           TDynamicsCurves& curves);

// The band alone: for every point (x, y) of `output`, (x, y + f·rmse) into `upper` and
// (x, y − f·rmse) into `lower`.
void MakeBand(const TStatisticSeries& output, long double rmse, double factor,
              TStatisticSeries& upper, TStatisticSeries& lower);
