#pragma once
// The X-Y regression: one series regressed on another, Y = k1*X (+ k0), point by point on one time
// grid. The engine keeps its own copies of both series, the fitted model, the model curve drawn
// against the X values and the ten quality metrics of the fit.

#include <memory>

#include "core/models/classModel.h"
#include "core/series/classTimeSeries.h"

class TCalcXY {
 public:
  std::unique_ptr<TStatisticSeries> XCopy;  // X's title, appearance and points
  std::unique_ptr<TStatisticSeries> YCopy;  // the same of Y
  // The model output, one point per X point in X's order, with X := the X series' value and
  // Y := the model value.
  std::unique_ptr<TStatisticSeries> Curve;
  std::unique_ptr<TStaticModel> Model;
  bool WithFreeTerm = false;  // the free-term choice of the last calculation
  arrayOfExtended Metrics;    // the ten metrics of TStaticModel::Evaluate; entry 0 is R2

  // Frees the model, the copies and the curve and empties the metrics.
  void Clear() { FreeResults(); }
  void FreeResults();

  // True when a model was fitted. Copies both series first; with fewer than 2 points in either
  // ("Колличество точек в входном или выходном интервале меньше 2. Расчет не проведен!") or time
  // stamps that differ ("Ряды <X> и <Y> не синхронизированы между собой!") the copies stay and
  // there is no model, curve or metric. The model is named "<X>-<Y>"; a gap counts as 0 in the
  // fit.
  bool Calculate(const TStatisticSeries& x, const TStatisticSeries& y, bool withFreeTerm);
};
