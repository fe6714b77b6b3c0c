#pragma once
// A pool of drawn series: the curves a page shows on one chart, written into the memory of the
// curves that chart showed before.
//
// On long series a fresh page of memory costs its first writing a fault far dearer than the
// writing (core/base/MemoryReuse), so each place of the chart (its series index) keeps, between
// showings, the memory of the series and of the drawing it showed last but one. A page's job goes
// in three steps and the pool follows them: Lend on the GUI thread (the curves of a showing, lent
// the memory the pool keeps), the curves written and drawn on the job's worker (TDrawnCurves), and
// Show on the GUI thread, where what the new curves replace goes back to the pool. What a page
// shows never depends on the memory it was written into.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/base/Colors.h"
#include "core/series/classTimeSeries.h"
#include "ui/charts/ChartPoints.h"

class TChart;

// Room for `count` points in a curve's series: a series without room enough gets a fresh block,
// asked as huge pages (AdviseHugePages) before it is written. Any thread.
void ReserveCurvePoints(TStatisticSeries& series, std::size_t count);

// The curves of one showing, by place, on their way from a job's worker to the chart. Any thread;
// different places may be written and drawn on different threads at once, each place by one.
class TDrawnCurves {
 public:
  TDrawnCurves() = default;
  TDrawnCurves(TDrawnCurves&&) noexcept = default;
  TDrawnCurves& operator=(TDrawnCurves&&) noexcept = default;

  std::size_t Count() const { return places_.size(); }

  // Curve `place` as it stands: the series Put, Copy or Make gave it, else the series of the memory
  // the place kept, written in place (its attributes those of a new series, its points those of an
  // old curve until the caller writes them all: TStatisticSeries::FillPoints), which then becomes
  // the curve.
  TStatisticSeries& Series(std::size_t place);
  // Curve `place` := `series`, made elsewhere and taken whole. The place keeps no series memory
  // then: the series the curve replaces on the chart is freed at Show, for what the next curves
  // make elsewhere to take.
  void Put(std::size_t place, TStatisticSeries series);
  // Curve `place` := a copy of `source` (CopySeries: points, appearance and title; statistics
  // those of a new series), written into the place's memory.
  void Copy(std::size_t place, const TStatisticSeries& source);
  // Curve `place` := what `make` makes onto the series it is handed (the place's memory, emptied
  // as a new series, or none: make a new one); no curve when it gives none.
  void Make(std::size_t place, const std::function<std::unique_ptr<TStatisticSeries>(
                                   std::unique_ptr<TStatisticSeries> onto)>& make);
  // Every place has its curve.
  bool Complete() const;

  // The drawings of the curves of `places` (MakeChartPoints), each written into the memory of its
  // place's drawing; a place without a curve is left out. One place is drawn on the calling
  // thread, several side by side on the cores.
  void Draw(std::initializer_list<std::size_t> places);

  // Runs `work` on the calling thread while, beside it, memory is made for curves of up to
  // `count` points wherever the places kept none of earlier curves (a pool's first showings,
  // before the chart gives back curves it showed): a drawing for every place, and points for the
  // series of `written`, the places whose curves will be written in place (Series). For work that
  // leaves cores idle and does not touch these curves; the memory is ready when it returns.
  void WhileMakingMemory(std::size_t count, std::initializer_list<std::size_t> written,
                         const std::function<void()>& work);

 private:
  friend class TDrawnSeriesPool;

  struct TPlace {
    std::unique_ptr<TStatisticSeries> Room;  // the memory lent for the series
    TChartPoints DrawingRoom;                // the memory lent for the drawing
    bool FreshDrawingRoom = false;           // made ahead (FreshRoom), to be cut to the drawing
    std::unique_ptr<TStatisticSeries> Curve;
    TChartPoints Drawing;
    bool Handed = false;  // the curve was made elsewhere (Put)
  };

  explicit TDrawnCurves(std::size_t count) : places_(count) {}
  bool NeedsMemory(std::initializer_list<std::size_t> written) const;
  void MakeMemory(std::size_t count, std::initializer_list<std::size_t> written);

  std::vector<TPlace> places_;
};

// How a curve is shown: its title, its colour and whether its points are marked.
struct TCurveLook {
  std::string Title;
  TColor Color = clDefault;
  bool Markers = false;
};

class TDrawnSeriesPool {
 public:
  explicit TDrawnSeriesPool(TChart& chart) : chart_(chart) {}
  TDrawnSeriesPool(const TDrawnSeriesPool&) = delete;
  TDrawnSeriesPool& operator=(const TDrawnSeriesPool&) = delete;

  // GUI thread. `count` curves, place i lent the memory the pool keeps for the chart's series i
  // (the pool keeps none of it meanwhile: a showing that does not come gives it up).
  TDrawnCurves Lend(std::size_t count);
  // GUI thread. Every curve onto the chart's series of its place (a series added while the chart
  // has fewer): its points and appearance and its drawing (drawn here when it has none), then its
  // look (title, colour, markers). `curves` must be complete; `looks` has one entry per place.
  // What the curves replace is kept for the next Lend: the drawings, and the series of the places
  // whose curves were not made elsewhere (Put), emptied of their attributes.
  void Show(TDrawnCurves curves, std::span<const TCurveLook> looks);
  // The memory kept let go (the chart's series removed).
  void Clear();

 private:
  TChart& chart_;
  TDrawnCurves kept_;
};
