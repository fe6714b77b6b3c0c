/*
 * Carries the curves of one chart showing from a job's worker to the chart, writing them into the
 * memory of what that chart showed before. TDrawnSeriesPool::Lend hands out the kept TDrawnCurves,
 * resized to the wanted count. On the worker, each place gets its curve through Series, Put, Copy
 * or Make and its drawing through Draw, while WhileMakingMemory can build missing memory beside
 * other work. Show swaps each curve and drawing into the chart's series and keeps what comes back
 * for the next Lend. In each TPlace, Room and DrawingRoom hold lent memory and Curve and Drawing
 * hold results; Curve must be set before Show, which dereferences it.
 */
#include "ui/charts/DrawnSeriesPool.h"

#include <algorithm>
#include <utility>

#include "core/base/MemoryReuse.h"
#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"
#include "core/series/uCompHelper.h"
#include "ui/charts/classChart.h"

namespace {

// A drawing that finds nothing of an earlier one to be written over.
bool DrawingMissing(const TChartPoints& drawing) {
  return !drawing.Data || drawing.Data->isEmpty();
}

// A series that finds no points of an earlier one to be written over.
bool SeriesMissing(const std::unique_ptr<TStatisticSeries>& series) {
  return !series || series->Count() == 0;
}

}  // namespace

void ReserveCurvePoints(TStatisticSeries& series, std::size_t count) {
  // The data pointer is compared before and after Reserve, so huge pages are advised only when
  // Reserve moved the points to a new block. A series already large enough is left as it is.
  const TSeriesPoint* before = series.Points().data();
  series.Reserve(static_cast<int>(count));
  if (series.Points().data() != before)
    AdviseHugePages(series.MutablePoints().data(), count * sizeof(TSeriesPoint));
}

TStatisticSeries& TDrawnCurves::Series(std::size_t place) {
  TPlace& p = places_[place];
  // The first call turns the kept Room, with an earlier curve's points still in it, into the
  // curve, leaving Room null; later calls return that same curve. With no Room, an empty series is
  // made.
  if (!p.Curve) p.Curve = p.Room ? std::move(p.Room) : std::make_unique<TStatisticSeries>();
  return *p.Curve;
}

void TDrawnCurves::Put(std::size_t place, TStatisticSeries series) {
  TPlace& p = places_[place];
  p.Curve = std::make_unique<TStatisticSeries>(std::move(series));
  // With Room dropped, the kept series memory is freed now; Handed stops Show from keeping the
  // series this curve replaces.
  p.Room.reset();
  p.Handed = true;
}

void TDrawnCurves::Copy(std::size_t place, const TStatisticSeries& source) {
  TPlace& p = places_[place];
  // Room is moved out here and the copy is written into what EmptySeriesInRoom returns, so the
  // place holds no series memory afterwards.
  p.Curve = EmptySeriesInRoom(std::move(p.Room));
  CopySeries(*p.Curve, source);
  p.Handed = false;
}

void TDrawnCurves::Make(std::size_t place, const std::function<std::unique_ptr<TStatisticSeries>(
                                               std::unique_ptr<TStatisticSeries> onto)>& make) {
  TPlace& p = places_[place];
  // `make` may receive a null Room and may return null; the place then has no curve, and Complete
  // stays false.
  p.Curve = make(std::move(p.Room));
  p.Handed = false;
}

bool TDrawnCurves::Complete() const {
  // Show dereferences every Curve, so this must hold before curves are shown.
  return std::all_of(places_.begin(), places_.end(),
                     [](const TPlace& p) { return p.Curve != nullptr; });
}

void TDrawnCurves::Draw(std::initializer_list<std::size_t> places) {
  std::vector<TPlace*> drawn;
  for (std::size_t place : places) {
    TPlace& p = places_[place];
    if (!p.Curve) continue;
    // A room made ahead holds as many points as the longest curve could have: cut to this one's
    // count, so that its drawing takes it.
    if (p.FreshDrawingRoom) CutFreshRoom(p.DrawingRoom, p.Curve->Points().size());
    // The flag is cleared after the one cut, so a later Draw of the same place does not cut again.
    p.FreshDrawingRoom = false;
    drawn.push_back(&p);
  }
  // A single curve is drawn on this thread with the one-series MakeChartPoints; any other count
  // goes to the batched call.
  if (drawn.size() == 1) {
    TPlace& p = *drawn.front();
    p.Drawing = MakeChartPoints(p.Curve->Points(), std::move(p.DrawingRoom));
    return;
  }
  std::vector<const TStatisticSeries*> series;
  std::vector<TChartPoints> rooms;
  for (TPlace* p : drawn) {
    series.push_back(p->Curve.get());
    rooms.push_back(std::move(p->DrawingRoom));
  }
  std::vector<TChartPoints> drawings = MakeChartPoints(series, std::move(rooms));
  // Drawings come back in the order of `series`, so index k matches drawn[k].
  for (std::size_t k = 0; k < drawn.size(); ++k) drawn[k]->Drawing = std::move(drawings[k]);
}

// Series memory is checked only for `written` places, but drawing memory is checked for every
// place, because Draw may draw any of them.
bool TDrawnCurves::NeedsMemory(std::initializer_list<std::size_t> written) const {
  for (std::size_t place : written)
    if (SeriesMissing(places_[place].Room)) return true;
  return std::any_of(places_.begin(), places_.end(),
                     [](const TPlace& p) { return DrawingMissing(p.DrawingRoom); });
}

void TDrawnCurves::MakeMemory(std::size_t count, std::initializer_list<std::size_t> written) {
  std::vector<TStatisticSeries*> series;
  for (std::size_t place : written) {
    std::unique_ptr<TStatisticSeries>& room = places_[place].Room;
    if (!SeriesMissing(room)) continue;
    // A Room that exists but has no points keeps its object and only gets points.
    if (!room) room = std::make_unique<TStatisticSeries>();
    series.push_back(room.get());
  }
  std::vector<TPlace*> drawings;
  for (TPlace& p : places_)
    if (DrawingMissing(p.DrawingRoom)) drawings.push_back(&p);
  // A few at a time: the work beside them keeps the other cores.
  constexpr int kMemoryWorkers = 3;
  // Both kinds of task share one index range. With 2 series and 3 drawings, k 0–1 fills series[k]
  // and k 2–4 fills drawings[k − 2].
  ParallelForDynamic(
      series.size() + drawings.size(),
      [&](int, std::size_t k) {
        if (k < series.size()) {
          ReserveCurvePoints(*series[k], count);
          // Writing `count` default points touches every page now, beside the other work, instead
          // of when the curve is written.
          series[k]->FillPoints(count, [](std::size_t) { return TSeriesPoint{}; });
        } else {
          TPlace& p = *drawings[k - series.size()];
          p.DrawingRoom = FreshRoom(count);
          // Marks the room as made for the longest curve, so Draw cuts it to the curve's own point
          // count.
          p.FreshDrawingRoom = true;
        }
      },
      kMemoryWorkers);
}

void TDrawnCurves::WhileMakingMemory(std::size_t count, std::initializer_list<std::size_t> written,
                                     const std::function<void()>& work) {
  // With nothing to make, the work runs alone on the calling thread.
  if (!NeedsMemory(written)) {
    work();
    return;
  }
  // MakeMemory runs beside `work`; both are done when this returns.
  RunBeside(
      true,
      [&] {
        MakeMemory(count, written);
        return true;
      },
      work);
}

TDrawnCurves TDrawnSeriesPool::Lend(std::size_t count) {
  // kept_ is emptied, so the pool holds no memory until Show refills it. Resizing adds empty
  // places, or drops the extra places' kept memory.
  TDrawnCurves lent = std::exchange(kept_, TDrawnCurves());
  lent.places_.resize(count);
  return lent;
}

void TDrawnSeriesPool::Show(TDrawnCurves curves, std::span<const TCurveLook> looks) {
  const std::size_t count = curves.Count();
  // The chart only gains series here; series beyond `count` stay as they were.
  while (static_cast<std::size_t>(chart_.SeriesCount()) < count)
    chart_.AddSeries(std::make_unique<TStatisticSeries>());
  TDrawnCurves kept(count);
  // A default series whose attributes are copied onto each replaced series that is kept.
  const TStatisticSeries blank;
  for (std::size_t i = 0; i < count; ++i) {
    TDrawnCurves::TPlace& p = curves.places_[i];
    TChartSeries& series = chart_.SeriesAt(static_cast<int>(i));
    // The chart's series takes the curve's points and appearance and the drawing made of them;
    // the curve and the drawing take the ones they replace.
    std::swap(series.Data(), *p.Curve);
    series.Data().Title = looks[i].Title;
    SetSeriesColor(series.Data(), looks[i].Color);
    series.Data().Appearance.ShowPoints = looks[i].Markers;
    // PointsChanged hands back the drawing it replaced, which becomes the drawing memory for the
    // next Lend.
    kept.places_[i].DrawingRoom = series.PointsChanged(std::move(p.Drawing));
    series.AppearanceChanged();
    // A Put curve's replaced series is not kept; it is destroyed with `curves` when Show returns.
    if (p.Handed) continue;
    CopySeriesAttributes(*p.Curve, blank);  // the replaced series keeps its points alone
    kept.places_[i].Room = std::move(p.Curve);
  }
  // Replaces kept_ whole, with exactly one place per curve of this showing.
  kept_ = std::move(kept);
}

// Drops every kept series and drawing; the chart's own series are untouched here.
void TDrawnSeriesPool::Clear() { kept_ = TDrawnCurves(); }
