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

// Writes out[k] := points[index(k)] for k in [begin, end), taking their ranges into x and y.
template <class Index>
void WritePoints(std::span<const TSeriesPoint> points, std::size_t begin, std::size_t end,
                 Index index, QCPGraphData* out, TFiniteRange& x, TFiniteRange& y) {
  for (std::size_t k = begin; k < end; ++k) {
    const TSeriesPoint& p = points[index(k)];
    out[k].key = p.X;
    out[k].value = p.Y;
    x.Take(p.X);
    y.Take(p.Y);
  }
}

// The container of a drawing of `count` points, to be written over: `room`'s when it holds
// exactly `count` (the container itself is then the drawing's), else a new one (a block of fresh
// pages, asked as huge pages).
QSharedPointer<QCPGraphDataContainer> SizedContainer(std::size_t count,
                                                     QSharedPointer<QCPGraphDataContainer> room) {
  if (count > 0 && room && static_cast<std::size_t>(room->size()) == count) return room;
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(count));
  AdviseHugePages(data.data(), count * sizeof(QCPGraphData));
  data.resize(static_cast<qsizetype>(count));
  auto container = QSharedPointer<QCPGraphDataContainer>::create();
  container->set(data, true);
  return container;  // the only holder of its points once `data` is gone
}

// The points of a container its drawing alone holds, to be written over; none when it is empty.
QCPGraphData* Writable(QCPGraphDataContainer& container) {
  return container.isEmpty() ? nullptr : &*container.begin();
}

// The graph's data of `count` points, point k being points[index(k)], in SizedContainer's
// container, and their extent.
template <class Index>
QSharedPointer<QCPGraphDataContainer> GraphData(std::span<const TSeriesPoint> points,
                                                std::size_t count, Index index,
                                                QSharedPointer<QCPGraphDataContainer> room,
                                                TSeriesExtent& extent) {
  QSharedPointer<QCPGraphDataContainer> container = SizedContainer(count, std::move(room));
  TFiniteRange x;
  TFiniteRange y;
  WritePoints(points, 0, count, index, Writable(*container), x, y);
  x.Into(extent.HasX, extent.XMin, extent.XMax);
  y.Into(extent.HasY, extent.YMin, extent.YMax);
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

namespace {

// Consecutive points of one series, a part of the drawings made side by side.
struct TRun {
  std::size_t Series = 0;
  std::size_t Begin = 0;
  std::size_t End = 0;
  bool Timed = true;                                         // every point of the run has a time
  bool Sorted = true;                                        // the run's timed points ascend
  double FirstX = std::numeric_limits<double>::quiet_NaN();  // its first and last time (NaN: none)
  double LastX = std::numeric_limits<double>::quiet_NaN();
  TFiniteRange X;  // of the run's points, once written
  TFiniteRange Y;
};

constexpr std::size_t kRunPoints = kSmallWork;

void CheckRun(std::span<const TSeriesPoint> points, TRun& run) {
  double last = -INFINITY;
  for (std::size_t i = run.Begin; i < run.End; ++i) {
    const double x = points[i].X;
    if (std::isnan(x)) {
      run.Timed = false;
      continue;
    }
    if (std::isnan(run.FirstX)) run.FirstX = x;
    if (x < last) run.Sorted = false;
    last = x;
  }
  if (!std::isnan(run.FirstX)) run.LastX = last;
}

// The ranges of several runs in their order, as one pass over their points takes them: of equal
// numbers the first stays.
void Merge(TFiniteRange& into, const TFiniteRange& run) {
  if (run.Lo < into.Lo) into.Lo = run.Lo;
  if (into.Hi < run.Hi) into.Hi = run.Hi;
}

}  // namespace

std::vector<TChartPoints> MakeChartPoints(const std::vector<const TStatisticSeries*>& series,
                                          std::vector<TChartPoints> rooms) {
  rooms.resize(std::max(rooms.size(), series.size()));
  std::vector<TChartPoints> drawings(series.size());
  // The points of every series in runs, so that a few long series are also drawn on every worker
  // the memory keeps busy: first whether each run has its times and ascends, then the runs of the
  // series that do (the usual case) written into their drawings; any other series is drawn
  // whole, as MakeChartPoints draws one.
  std::vector<TRun> runs;
  std::vector<std::size_t> firstRun(series.size() + 1);
  for (std::size_t s = 0; s < series.size(); ++s) {
    firstRun[s] = runs.size();
    const std::size_t n = series[s]->Points().size();
    for (std::size_t b = 0; b < n; b += kRunPoints) {
      TRun& run = runs.emplace_back();
      run.Series = s;
      run.Begin = b;
      run.End = std::min(n, b + kRunPoints);
    }
  }
  firstRun[series.size()] = runs.size();
  const int workers = MemoryBoundWorkers();
  ParallelForDynamic(
      runs.size(), [&](int, std::size_t r) { CheckRun(series[runs[r].Series]->Points(), runs[r]); },
      workers);
  std::vector<char> inRuns(series.size(), 0);
  for (std::size_t s = 0; s < series.size(); ++s) {
    bool timed = true;
    bool sorted = true;
    double last = -INFINITY;
    for (std::size_t r = firstRun[s]; r < firstRun[s + 1]; ++r) {
      timed = timed && runs[r].Timed;
      sorted = sorted && runs[r].Sorted;
      if (std::isnan(runs[r].FirstX)) continue;
      if (runs[r].FirstX < last) sorted = false;
      last = runs[r].LastX;
    }
    inRuns[s] = timed && sorted ? 1 : 0;
  }
  // Each drawing's container, the room's or a new one, and the series drawn whole.
  std::vector<QCPGraphData*> out(series.size(), nullptr);
  ParallelForDynamic(series.size(), [&](int, std::size_t s) {
    const std::span<const TSeriesPoint> points = series[s]->Points();
    if (inRuns[s] == 0) {
      drawings[s] = MakeChartPoints(points, std::move(rooms[s]));
      return;
    }
    drawings[s].SourceCount = points.size();
    drawings[s].Data = SizedContainer(points.size(), std::move(rooms[s].Data));
    out[s] = Writable(*drawings[s].Data);
  });
  ParallelForDynamic(
      runs.size(),
      [&](int, std::size_t r) {
        TRun& run = runs[r];
        if (out[run.Series] != nullptr)
          WritePoints(
              series[run.Series]->Points(), run.Begin, run.End, [](std::size_t k) { return k; },
              out[run.Series], run.X, run.Y);
      },
      workers);
  for (std::size_t s = 0; s < series.size(); ++s) {
    if (inRuns[s] == 0) continue;
    TFiniteRange x;
    TFiniteRange y;
    for (std::size_t r = firstRun[s]; r < firstRun[s + 1]; ++r) {
      Merge(x, runs[r].X);
      Merge(y, runs[r].Y);
    }
    TSeriesExtent& extent = drawings[s].Extent;
    x.Into(extent.HasX, extent.XMin, extent.XMax);
    y.Into(extent.HasY, extent.YMin, extent.YMax);
  }
  return drawings;
}

TChartPoints FreshRoom(std::size_t count) {
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(count));
  AdviseHugePages(data.data(), count * sizeof(QCPGraphData));
  for (std::size_t i = 0; i < count; ++i) data.push_back(QCPGraphData(static_cast<double>(i), 0));
  TChartPoints room;
  room.Data = QSharedPointer<QCPGraphDataContainer>::create();
  room.Data->set(data, true);
  return room;
}

void CutFreshRoom(TChartPoints& room, std::size_t count) {
  if (room.Data && static_cast<std::size_t>(room.Data->size()) > count)
    room.Data->removeAfter(static_cast<double>(count) - 0.5);
}

TDrawnSeries DrawnCopy(const TStatisticSeries& series) {
  TDrawnSeries drawn;
  drawn.Series = std::make_unique<TStatisticSeries>();
  CopySeries(*drawn.Series, series);
  drawn.Drawing = MakeChartPoints(drawn.Series->Points());
  return drawn;
}

std::vector<TDrawnSeries> DrawnCopies(const std::vector<const TStatisticSeries*>& series) {
  std::vector<TDrawnSeries> copies(series.size());
  ParallelForDynamic(series.size(), [&](int, std::size_t i) { copies[i] = DrawnCopy(*series[i]); });
  return copies;
}
