/*
 * Runs the X-Y regression. Calculate frees the last results and copies both series. It refuses
 * short or unsynchronised ones, fits a one-input static model through FitStaticModel and evaluates
 * it on the copies. It then moves the curve onto the X axis. The copies are owned, so the caller's
 * series may be freed afterwards.
 */
#include "analysis/identification/classXYStatistic.h"

#include "analysis/identification/uStaticRegression.h"
#include "core/base/Messages.h"
#include "core/series/uCompHelper.h"

namespace {

// A new series with the source's title, appearance and points (not its statistics).
std::unique_ptr<TStatisticSeries> ChartCopy(const TStatisticSeries& source) {
  auto copy = std::make_unique<TStatisticSeries>();
  CopySeries(*copy, source);
  return copy;
}

}  // namespace

void TCalcXY::FreeResults() {
  Model.reset();
  Metrics.clear();
  XCopy.reset();
  YCopy.reset();
  Curve.reset();
}

bool TCalcXY::Calculate(const TStatisticSeries& x, const TStatisticSeries& y, bool withFreeTerm) {
  FreeResults();
  XCopy = ChartCopy(x);
  YCopy = ChartCopy(y);
  WithFreeTerm = withFreeTerm;
  if (XCopy->Count() < 2 || YCopy->Count() < 2) {
    ShowMessage("Колличество точек в входном или выходном интервале меньше 2. Расчет не проведен!");
    return false;
  }
  if (!SameTimeGrid(*XCopy, *YCopy, 0)) {
    ShowMessage(UnsynchronizedSeriesText(XCopy->Title, YCopy->Title));
    return false;
  }

  Model = std::make_unique<TStaticModel>();
  // X goes into grid column 0 and Y into column 1. FitStaticModel fills only the coefficients and
  // HasFreeTerm, so the returned free term is stored here.
  Model->FreeTerm = FitStaticModel({XCopy.get()}, *YCopy, withFreeTerm, 0, *Model);
  Model->OutputName = YCopy->Title;
  Model->Name = XCopy->Title + "-" + YCopy->Title;
  Model->InputCount = 1;
  Model->OutputCount = 1;
  Model->InputNames = {XCopy->Title};

  Curve = Model->Evaluate({XCopy.get()}, *YCopy, Metrics);
  if (Curve) {
    const std::span<TSeriesPoint> points = Curve->MutablePoints();
    const std::span<const TSeriesPoint> xs = XCopy->Points();
    // The curve's time stamps become X values by index, so it plots against X. For example, X
    // values 2 and 5 put the first two model values at x = 2 and x = 5.
    for (std::size_t i = 0; i < points.size() && i < xs.size(); ++i) points[i].X = xs[i].Y;
  }
  return true;
}
