#pragma once
// The drawing of a series' points as a chart's graph holds it, made from the points alone: it
// touches no widget, so a job makes it on its worker and the chart takes it on the GUI thread
// without a pass over the points (TChart::AddSeries, TChartSeries::PointsChanged).

#include <QSharedPointer>

#include <memory>
#include <span>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "ui/charts/QCustomPlotHeader.h"

// The extent of what a series draws: its finite times and its finite values.
struct TSeriesExtent {
  bool HasX = false;
  bool HasY = false;
  double XMin = 0;
  double XMax = 0;
  double YMin = 0;
  double YMax = 0;

  // Widens the extent to take in x and y, each where it is finite.
  void Include(double x, double y);
  void Include(const TSeriesExtent& other);
};

struct TChartPoints {
  // The points with a time (a point with a NaN time has no place on the time axis), in time
  // order, equal times in their order in the series; a NaN value (a gap) stays and breaks the line.
  QSharedPointer<QCPGraphDataContainer> Data;
  // The index in the series of each point of Data; empty while they are the same (every point has
  // a time and the times ascend).
  std::vector<int> PointIndex;
  // The extent of Data's points.
  TSeriesExtent Extent;
  // The number of points of the series it was made from.
  std::size_t SourceCount = 0;
};

// Any thread; one pass over the points when they have their times and ascend, a sort otherwise.
// With `room`, a drawing that nothing draws or holds any more (one a graph gave back,
// TChartSeries::PointsChanged): when it holds as many points as the new drawing, the new points
// are written over its own, so that a drawing of a run like the last one takes no new memory
// (whose first writing costs more than the pass); otherwise the room is freed.
TChartPoints MakeChartPoints(std::span<const TSeriesPoint> points, TChartPoints room = {});
// The drawings of several series, in their order, made side by side on the worker budget, each
// into the room of the same index (when there is one), as above. Any thread.
std::vector<TChartPoints> MakeChartPoints(const std::vector<const TStatisticSeries*>& series,
                                          std::vector<TChartPoints> rooms = {});

// The room of a drawing of up to `count` points, made ahead where a drawing would otherwise be
// written into fresh memory (beside other work, so that the faults of its first writing are taken
// there): its points have the keys 0, 1, 2, ..., so that CutFreshRoom cuts it to the count the
// drawing turns out to have, without new memory. Any thread.
TChartPoints FreshRoom(std::size_t count);
void CutFreshRoom(TChartPoints& room, std::size_t count);

// A copy of a series for a chart (CopySeries: its points, appearance and title) with the drawing
// of its points, made on a job's worker for TChart::AddSeries or TChartSeries::PointsChanged.
struct TDrawnSeries {
  std::unique_ptr<TStatisticSeries> Series;
  TChartPoints Drawing;
};

// Any thread.
TDrawnSeries DrawnCopy(const TStatisticSeries& series);
// The copies of several series, in their order, made side by side as the drawings above.
std::vector<TDrawnSeries> DrawnCopies(const std::vector<const TStatisticSeries*>& series);
