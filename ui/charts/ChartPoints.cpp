#include "ui/charts/ChartPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/MemoryReuse.h"
#include "core/concurrency/ParallelFor.h"
#include "core/series/uCompHelper.h"

namespace {

// Widens [lo, hi] (empty unless `has`) to take in [from, to].
void Widen(double from, double to, bool& has, double& lo, double& hi) {
  if (!has) {
    lo = from;
    hi = to;
    has = true;
    return;
  }
  lo = std::min(lo, from);
  hi = std::max(hi, to);
}

// The smallest and largest finite number of a pass, taken as std::min and std::max take them
// from the first number on (so that of equal numbers, 0 and -0, the first stays).
struct TFiniteRange {
  double Lo = std::numeric_limits<double>::infinity();
  double Hi = -std::numeric_limits<double>::infinity();

  void Take(double v) {
    if (!std::isfinite(v)) return;
    if (v < Lo) Lo = v;
    if (Hi < v) Hi = v;
  }
  // Into one axis of an extent: nothing when no finite number came.
  void Into(bool& has, double& lo, double& hi) const {
    has = Lo <= Hi;
    if (has) {
      lo = Lo;
      hi = Hi;
    }
  }
};

// Writes `count` points into `out`, point k being points[index(k)], and measures them.
template <class Index>
void WriteGraphData(std::span<const TSeriesPoint> points, std::size_t count, Index index,
                    QCPGraphData* out, TSeriesExtent& extent) {
  TFiniteRange x;
  TFiniteRange y;
  for (std::size_t k = 0; k < count; ++k) {
    const TSeriesPoint& p = points[index(k)];
    out[k].key = p.X;
    out[k].value = p.Y;
    x.Take(p.X);
    y.Take(p.Y);
  }
  x.Into(extent.HasX, extent.XMin, extent.XMax);
  y.Into(extent.HasY, extent.YMin, extent.YMax);
}

// The graph's data of `count` points, point k being points[index(k)], written over the points of
// `room` when it holds exactly `count` (the container itself is then the drawing's), else into a
// new container (a block of fresh pages, asked as huge pages).
template <class Index>
QSharedPointer<QCPGraphDataContainer> GraphData(std::span<const TSeriesPoint> points,
                                                std::size_t count, Index index,
                                                QSharedPointer<QCPGraphDataContainer> room,
                                                TSeriesExtent& extent) {
  if (count > 0 && room && static_cast<std::size_t>(room->size()) == count) {
    WriteGraphData(points, count, index, &*room->begin(), extent);
    return room;
  }
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(count));
  AdviseHugePages(data.data(), count * sizeof(QCPGraphData));
  data.resize(static_cast<qsizetype>(count));
  WriteGraphData(points, count, index, data.data(), extent);
  auto container = QSharedPointer<QCPGraphDataContainer>::create();
  container->set(data, true);
  return container;
}

}  // namespace

void TSeriesExtent::Include(double x, double y) {
  if (std::isfinite(x)) Widen(x, x, HasX, XMin, XMax);
  if (std::isfinite(y)) Widen(y, y, HasY, YMin, YMax);
}

void TSeriesExtent::Include(const TSeriesExtent& other) {
  if (other.HasX) Widen(other.XMin, other.XMax, HasX, XMin, XMax);
  if (other.HasY) Widen(other.YMin, other.YMax, HasY, YMin, YMax);
}

TChartPoints MakeChartPoints(std::span<const TSeriesPoint> points, TChartPoints room) {
  TChartPoints drawing;
  drawing.SourceCount = points.size();
  bool timed = true;   // every point has a time
  bool sorted = true;  // the timed points ascend
  double last = -INFINITY;
  for (const TSeriesPoint& p : points) {
    if (std::isnan(p.X)) {
      timed = false;
      continue;
    }
    if (p.X < last) sorted = false;
    last = p.X;
  }
  if (timed && sorted) {
    drawing.Data = GraphData(
        points, points.size(), [](std::size_t k) { return k; }, std::move(room.Data),
        drawing.Extent);
    return drawing;
  }
  std::vector<int>& order = drawing.PointIndex;
  for (int i = 0; i < static_cast<int>(points.size()); ++i)
    if (!std::isnan(points[static_cast<std::size_t>(i)].X)) order.push_back(i);
  if (!sorted)
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return points[static_cast<std::size_t>(a)].X < points[static_cast<std::size_t>(b)].X;
    });
  drawing.Data = GraphData(
      points, order.size(), [&order](std::size_t k) { return static_cast<std::size_t>(order[k]); },
      std::move(room.Data), drawing.Extent);
  return drawing;
}

std::vector<TChartPoints> MakeChartPoints(const std::vector<const TStatisticSeries*>& series,
                                          std::vector<TChartPoints> rooms) {
  rooms.resize(std::max(rooms.size(), series.size()));
  std::vector<TChartPoints> drawings(series.size());
  ParallelForDynamic(series.size(), [&](int, std::size_t i) {
    drawings[i] = MakeChartPoints(series[i]->Points(), std::move(rooms[i]));
  });
  return drawings;
}

TDrawnSeries DrawnCopy(const TStatisticSeries& series, TDrawnSeries room) {
  TDrawnSeries drawn;
  drawn.Series = EmptySeriesInRoom(std::move(room.Series));
  CopySeries(*drawn.Series, series);
  drawn.Drawing = MakeChartPoints(drawn.Series->Points(), std::move(room.Drawing));
  return drawn;
}

std::vector<TDrawnSeries> DrawnCopies(const std::vector<const TStatisticSeries*>& series) {
  std::vector<TDrawnSeries> copies(series.size());
  ParallelForDynamic(series.size(), [&](int, std::size_t i) { copies[i] = DrawnCopy(*series[i]); });
  return copies;
}
