/*
 * Implements the interval-marking chart. It keeps the fragment list, turns mouse presses, moves
 * and releases in selection mode into new fragments, and paints the fragments on two paint layers.
 * Every change to the list ends in DoFragmentsChanged, which fires the handler and then repaints.
 * AddFragment, AddFragments and DeleteFragment renumber default names first; the named variants do
 * not. Left press sets the selection state (selecting_, selStartX_), move reads it to draw the
 * rubber band, and release reads it to make the fragment. CancelSelection resets it on right press
 * or when the mouse leaves the chart.
 */
#include "ui/charts/classSmartChart.h"

#include <QMouseEvent>

#include <algorithm>
#include <utility>

#include "core/text/NumberText.h"

namespace {

// This prefix both recognises default names and builds new ones. NumberFragments rewrites any name
// that starts with it, so a name given through AddNamedFragment that begins with this prefix is
// renumbered by the next renumbering too.
const std::string kDefaultNamePrefix = "Интервал ";

}  // namespace

// The axes stay hidden until AddSeries shows them. The two layers paint the fragments as bands and
// as frames. Selection mode starts off, so the base chart's mouse zoom is on.
TSmartChart::TSmartChart(QWidget* parent) : TChart(parent) {
  SetAxesVisible(false);
  AddPaintLayer(
      kBandsLayer, [this](QCPPainter& painter) { PaintBands(painter); }, true);
  AddPaintLayer(
      kFramesLayer, [this](QCPPainter& painter) { PaintFrames(painter); }, true);
  SetSelectionMode(false);
}

TSmartChart::~TSmartChart() = default;

void TSmartChart::AddFragment(long double startTime, long double endTime) {
  // The name is left empty so that NumberFragments, which runs next, gives it the default name for
  // its position: the third fragment gets the prefix and "3".
  fragments_.emplace_back(NewFragmentKind, NewFragmentEnabled, startTime, endTime);
  NumberFragments();
  DoFragmentsChanged();
}

void TSmartChart::AddFragments(const std::vector<std::pair<long double, long double>>& spans) {
  if (spans.empty()) return;
  // Room is reserved once so the loop does not reallocate. Renumbering and the event run once,
  // after the loop.
  fragments_.reserve(fragments_.size() + spans.size());
  for (const auto& [startTime, endTime] : spans)
    fragments_.emplace_back(NewFragmentKind, NewFragmentEnabled, startTime, endTime);
  NumberFragments();
  DoFragmentsChanged();
}

void TSmartChart::AddNamedFragment(const std::string& name, std::uint8_t kind,
                                   long double startTime, long double endTime) {
  // The name is set after construction through the reference that emplace_back returns. An empty
  // name stays empty until some later renumbering gives it a default name.
  TFragment& f = fragments_.emplace_back(kind, true, startTime, endTime);
  f.Name = name;
  DoFragmentsChanged();
}

void TSmartChart::AddNamedFragments(const ArrayOfFragment& fragments) {
  if (fragments.empty()) return;
  fragments_.reserve(fragments_.size() + fragments.size());
  for (const TFragment& fragment : fragments) {
    // Only kind, times and name are taken from the source. The new fragment is always enabled,
    // whatever the source's Enabled says.
    TFragment& f =
        fragments_.emplace_back(fragment.Kind(), true, fragment.StartTime, fragment.EndTime);
    f.Name = fragment.Name;
  }
  DoFragmentsChanged();
}

void TSmartChart::SetFragment(int index, const std::string& name, std::uint8_t kind,
                              long double startTime, long double endTime) {
  // An out-of-range index returns without any event or repaint.
  if (index < 0 || index >= FragmentCount()) return;
  TFragment& f = fragments_[static_cast<std::size_t>(index)];
  f.Name = name;
  f.StartTime = startTime;
  f.EndTime = endTime;
  f.SetKind(kind);
  Repaint();
  DoFragmentsChanged();
}

void TSmartChart::DeleteFragment(int index) {
  if (index < 0 || index >= FragmentCount()) return;
  // Erasing shifts the later fragments down by one. Renumbering then keeps the default names
  // consecutive: deleting the second of "…1", "…2", "…3" leaves "…1", "…2".
  fragments_.erase(fragments_.begin() + index);
  NumberFragments();
  DoFragmentsChanged();
}

void TSmartChart::ClearFragments() {
  // The early return means clearing an empty list fires no OnFragmentsChanged.
  if (fragments_.empty()) return;
  fragments_.clear();
  DoFragmentsChanged();
}

void TSmartChart::NumberFragments() {
  for (std::size_t i = 0; i < fragments_.size(); ++i) {
    std::string& name = fragments_[i].Name;
    // The number is the 1-based position in the list, so default names always follow the current
    // order.
    if (name.empty() || name.starts_with(kDefaultNamePrefix))
      name = kDefaultNamePrefix + IntegerText(static_cast<std::int64_t>(i) + 1);
  }
}

void TSmartChart::DoFragmentsChanged() {
  // The handler runs before the repaint, so changes it makes are in the same repaint.
  if (OnFragmentsChanged) OnFragmentsChanged(*this);
  Repaint();
}

void TSmartChart::ClearChart() {
  // Fragments are cleared first, which fires OnFragmentsChanged if there were any. Series, legend
  // and axes go next. OnChartCleared fires last, when the chart is already empty.
  ClearFragments();
  RemoveAllSeries();
  SetLegendVisible(false);
  SetAxesVisible(false);
  if (OnChartCleared) OnChartCleared(*this);
}

TChartSeries& TSmartChart::AddSeries(std::unique_ptr<TStatisticSeries> series,
                                     TChartPoints drawing) {
  TChartSeries& added = TChart::AddSeries(std::move(series), std::move(drawing));
  // Every added series turns the legend and axes on. They are hidden again only by ClearChart;
  // DeleteSeries hides only the legend.
  SetLegendVisible(true);
  SetAxesVisible(true);
  return added;
}

void TSmartChart::DeleteSeries(TChartSeries& series) {
  RemoveSeries(series);
  if (SeriesCount() == 0) SetLegendVisible(false);
}

void TSmartChart::SetSelectionMode(bool on) {
  // Zoom and selection are exclusive, so a left drag either zooms the chart or marks a fragment,
  // never both.
  SetAllowZoom(!on);
  selectionMode_ = on;
}

void TSmartChart::SetSelecting(bool on) {
  // Repeating the current state is ignored, so the cursor is not reset. Leaving the selecting
  // state also hides the rubber band.
  if (selecting_ == on) return;
  selecting_ = on;
  if (on) {
    setCursor(Qt::SplitHCursor);
  } else {
    unsetCursor();
    HideRubberBand();
  }
}

void TSmartChart::SetOnChartCleared(std::function<void(TSmartChart&)> handler) {
  OnChartCleared = std::move(handler);
  Repaint();
}

double TSmartChart::ClampedGraphX(double x) const {
  const TDoubleRect visible = CurrentExtent();
  // Example: with a visible X range of 10 … 20, a press left of the plot that maps to 5 starts the
  // selection at 10.
  return std::clamp(XImageToGraph(x), visible.XMin, visible.XMax);
}

void TSmartChart::CancelSelection() {
  // Both ends are reset to 0 before leaving the selecting state, so SelStartX and SelEndX read 0
  // after a cancel.
  selStartX_ = 0;
  selEndX_ = 0;
  SetSelecting(false);
}

void TSmartChart::mousePressEvent(QMouseEvent* event) {
  // Marking needs at least one series. The base chart always gets the event afterwards.
  if (SeriesCount() > 0) {
    if (event->button() == Qt::LeftButton && selectionMode_) {
      selStartX_ = ClampedGraphX(event->position().x());
      SetSelecting(true);
    }
    if (event->button() == Qt::RightButton && selecting_) CancelSelection();
  }
  TChart::mousePressEvent(event);
}

void TSmartChart::mouseMoveEvent(QMouseEvent* event) {
  // The base chart handles the move first. The code below acts only during a selection.
  TChart::mouseMoveEvent(event);
  if (!selecting_) return;
  // With a button held there is no leave event, so a position outside the widget is the only sign
  // that the mouse left the chart.
  if (!rect().contains(event->position().toPoint())) {
    // Left the chart with a button held.
    CancelSelection();
    return;
  }
  const TDoubleRect visible = CurrentExtent();
  // The band spans the whole visible Y height. It runs from the stored start X to the unclamped
  // mouse X, and normalisation lets a leftward drag work.
  const QPointF from(XGraphToImage(selStartX_), YGraphToImage(visible.YMax));
  const QPointF to(event->position().x(), YGraphToImage(visible.YMin));
  ShowRubberBand(QRectF(from, to).normalized());
}

void TSmartChart::mouseReleaseEvent(QMouseEvent* event) {
  TChart::mouseReleaseEvent(event);
  // The selection must still be running, and selection mode must still be on, for the release to
  // add a fragment.
  if (SeriesCount() < 1 || !selecting_ || !selectionMode_) return;
  selEndX_ = ClampedGraphX(event->position().x());
  SetSelecting(false);
  // A click without a drag gives equal ends and adds nothing. A leftward drag from 15 to 12 is
  // swapped and adds [12, 15].
  if (selEndX_ == selStartX_) return;
  if (selEndX_ < selStartX_) std::swap(selStartX_, selEndX_);
  AddFragment(selStartX_, selEndX_);
  Repaint();
}

void TSmartChart::leaveEvent(QEvent* event) {
  TChart::leaveEvent(event);
  if (selecting_) CancelSelection();
}

void TSmartChart::ForEachVisibleFragment(
    const std::function<void(const QRectF&, const TFragment&)>& draw) const {
  // Nothing is drawn without fragments or without an active series.
  if (fragments_.empty() || ActiveSeriesCount() == 0) return;
  const TDoubleRect visible = CurrentExtent();
  const double top = YGraphToImage(visible.YMax);
  // Top and bottom are the pixel rows of the visible Y bounds, so every fragment covers the full
  // plot height.
  const double bottom = YGraphToImage(visible.YMin);
  for (const TFragment& f : fragments_) {
    // Disabled fragments are skipped, and so are fragments wholly outside the view; merely
    // touching an edge also counts as outside. With a view of 10 … 20, a fragment 5 … 12 is drawn
    // from 10 to 12.
    if (!f.Enabled || f.EndTime <= visible.XMin || f.StartTime >= visible.XMax) continue;
    const auto left = static_cast<double>(std::max<long double>(f.StartTime, visible.XMin));
    const auto right = static_cast<double>(std::min<long double>(f.EndTime, visible.XMax));
    draw(QRectF(QPointF(XGraphToImage(left), top), QPointF(XGraphToImage(right), bottom))
             .normalized(),
         f);
  }
}

void TSmartChart::PaintBands(QCPPainter& painter) const {
  ForEachVisibleFragment([&painter](const QRectF& rect, const TFragment& f) {
    painter.fillRect(rect, ToQColor(f.Color));
  });
}

void TSmartChart::PaintFrames(QCPPainter& painter) const {
  // The frame layer draws a 1-pixel black outline with no fill, so the bands beneath stay visible.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  ForEachVisibleFragment(
      [&painter](const QRectF& rect, const TFragment&) { painter.drawRect(rect); });
}
