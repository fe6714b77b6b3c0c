#pragma once
// The curves of the dynamics page's chart, computed away from the window: a dynamic model's
// evaluation on the pair it was identified on, and the band around the model's output.

#include <cstddef>
#include <vector>

#include "core/models/classDynamicModel.h"
#include "core/series/classTimeSeries.h"
#include "ui/charts/ChartPoints.h"

// The band factors: after an identification, and after a coefficient edit.
inline constexpr double kIdentifiedBandFactor = 1.69;
inline constexpr double kEditedBandFactor = 1.96;

struct TDynamicsCurves {
  TStatisticSeries Measured;     // the measured output the model was evaluated against
  TStatisticSeries ModelOutput;  // the model's output (empty when the model gave none)
  TStatisticSeries Upper;        // model output + factor × root-mean-square error
  TStatisticSeries Lower;        // model output − factor × root-mean-square error
  arrayOfExtended Metrics;       // the evaluation's five metrics (TDynamicMetric)
};

// `model` evaluated with `input` as its single input against `curves.Measured`, which the caller
// has set (its statistics are refreshed by the evaluation; its points are only read): the model's
// output, the metrics and the band at `factor` times the root-mean-square error around every
// point of the output. Any thread; shows no message itself (the statistics' messages go to the
// caller's prompter or collector).
void EvaluateCurves(const TDynamicModel& model, const TStatisticSeries& input, double factor,
                    TDynamicsCurves& curves);

// The band alone: for every point (x, y) of `output`, (x, y + f·rmse) into `upper` and
// (x, y − f·rmse) into `lower`.
void MakeBand(const TStatisticSeries& output, long double rmse, double factor,
              TStatisticSeries& upper, TStatisticSeries& lower);

// Where the curves of a run of up to `count` points would be written into fresh memory (a band
// series without points, a drawing room missing or empty: a page's first two runs, before the
// chart gives back curves of an earlier run), that memory is made now: such a band series gets
// `count` points, and a drawing room of `count` points (FreshRoom) takes the place of each missing
// one. Returns the indexes (in `drawings`, resized to `curves`' four) of the rooms made, which the
// caller cuts to the drawings' count (CutFreshRoom). Any thread; for a job to run beside the
// identification, whose serial steps leave cores idle.
std::vector<std::size_t> MakeCurveRooms(std::size_t count, TDynamicsCurves& curves,
                                        std::vector<TChartPoints>& drawings);
// Whether MakeCurveRooms would make any.
bool NeedsCurveRooms(const TDynamicsCurves& curves, const std::vector<TChartPoints>& drawings);
