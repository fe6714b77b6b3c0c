/*
 * Implements TChart on the chart library: it owns its TChartSeries, each paired with a TChartGraph
 * on xAxis and yAxis. Rescale sets both axes to FullExtent, which is built from the active series,
 * then the axis ranges, then the fixed extent, and it does nothing while zoomed_ is set.
 * TChartAxis, a friend, stores a range or ticker and drives the chart's zoomed_, Rescale and
 * Repaint. Mouse handlers run the rubber-band zoom on a buffered layer of its own. Tooltip events
 * and legend clicks go to the OnDataPointHint and OnLegendSeriesClick callbacks.
 */
#include "ui/charts/classChart.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>
#include <utility>

#include "ui/charts/ChartGraph.h"

namespace {

// A zoom drag shorter than this in either direction is a click.
constexpr double kMinZoomDrag = 3;

// A switched-on bound that is NaN or infinite is ignored, so the value from the data stays.
void ApplyBound(const TChartBound& bound, double& value) {
  if (bound.Use && std::isfinite(bound.Value)) value = bound.Value;
}

// The library's ranges ascend and are never empty.
void Order(double& lo, double& hi) {
  // For example, 3..1 becomes 1..3, and 5..5 widens to 4..6.
  if (lo > hi) std::swap(lo, hi);
  if (lo == hi) {
    lo -= 1;
    hi += 1;
  }
}

}  // namespace

// A layerable that paints through a callback, optionally clipped to the plot area.
class TChartPaintLayerable : public QCPLayerable {
 public:
  TChartPaintLayerable(TChart* chart, const QString& layer, std::function<void(QCPPainter&)> paint,
                       bool clipToPlot)
      : QCPLayerable(chart, layer), chart_(chart), paint_(std::move(paint)), clip_(clipToPlot) {
    // With antialiasing off and the hint tied to the aeOther class, the chart's not-antialiased
    // setting for aeOther covers these layerables too.
    setAntialiased(false);
  }

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
    applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
  }
  void draw(QCPPainter* painter) override { paint_(*painter); }
  // Clipped to the plot area when asked; otherwise the library's default clip applies.
  QRect clipRect() const override { return clip_ ? chart_->PlotRect() : QCPLayerable::clipRect(); }

 private:
  TChart* chart_;
  std::function<void(QCPPainter&)> paint_;
  bool clip_;
};

TChartAxis::TChartAxis(TChart& chart, QCPAxis* axis)
    : chart_(chart), axis_(axis), ticker_(new TChartTicker) {
  // The ticker is shared between this object and the library axis; replacing it means setting it
  // on the axis again.
  axis_->setTicker(ticker_);
}

void TChartAxis::SetRange(const TAxisRange& range) {
  range_ = range;
  // Ending the zoom first lets Rescale apply the new range at once.
  chart_.zoomed_ = false;
  chart_.Rescale();
  chart_.Repaint();
}

void TChartAxis::SetDateTimeMarks(const std::string& format) {
  QSharedPointer<TChartTicker> ticker(new TDateTimeTicker(axis_, format));
  // The mark-text handler moves to the new ticker, so custom mark texts survive the switch.
  ticker->OnGetMarkText = ticker_->OnGetMarkText;
  ticker_ = ticker;
  axis_->setTicker(ticker_);
  chart_.Repaint();
}

QSharedPointer<TChartTicker> TChartAxis::Ticker() const { return ticker_; }

void TChartAxis::SetMarkTextHandler(TMarkTextHandler handler) {
  ticker_->OnGetMarkText = std::move(handler);
  chart_.Repaint();
}

TChart::TChart(QWidget* parent) : QCustomPlot(parent), bottom_(*this, xAxis), left_(*this, yAxis) {
  setBackground(QBrush(Qt::white));
  axisRect()->setBackground(QBrush(Qt::white));
  // Nothing is smoothed, the markers neither: small squares drawn crisp like the lines, and a
  // million of them drawn a third faster than smoothed ones.
  setNotAntialiasedElements(QCP::aePlottables | QCP::aeScatters | QCP::aeGrid | QCP::aeSubGrid |
                            QCP::aeAxes | QCP::aeOther);
  setPlottingHint(QCP::phFastPolylines, true);
  setMouseTracking(true);

  // Bands go just above the background, frames above the series, and the rubber band above
  // everything.
  addLayer(kBandsLayer, layer(QStringLiteral("background")), limAbove);
  addLayer(kFramesLayer, layer(QStringLiteral("main")), limAbove);
  addLayer(kRubberBandLayer, layer(QStringLiteral("overlay")), limAbove);
  // A buffered layer lets replot() on it redraw the rubber band without redrawing the series.
  layer(kRubberBandLayer)->setMode(QCPLayer::lmBuffered);
  // The band's rectangle is in widget pixels and is not clipped to the plot area, so the painter
  // draws it as given and draws nothing while hidden.
  rubberBand_ = AddPaintLayer(
      kRubberBandLayer,
      [this](QCPPainter& painter) {
        if (!rubberVisible_) return;
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rubberRect_);
      },
      false);

  axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
  legend->setBorderPen(QPen(Qt::black, 2));
  legend->setVisible(false);

  connect(this, &QCustomPlot::legendClick, this, &TChart::LegendClicked);
  // With no series yet, the axes get 0..1 unless some bound is switched on.
  Rescale();
}

TChart::~TChart() = default;

int TChart::IndexOfSeries(const TChartSeries& series) const {
  for (std::size_t i = 0; i < series_.size(); ++i)
    if (series_[i].get() == &series) return static_cast<int>(i);
  return -1;
}

TChartSeries* TChart::SeriesOfPlottable(const QCPAbstractPlottable* plottable) const {
  for (const auto& s : series_)
    if (s->Graph() == plottable) return s.get();
  return nullptr;
}

TChartSeries& TChart::AddSeries(std::unique_ptr<TStatisticSeries> series) {
  // Here the drawing is made on the calling thread, over all the points.
  TChartPoints drawing = MakeChartPoints(series->Points());
  return AddSeries(std::move(series), std::move(drawing));
}

TChartSeries& TChart::AddSeries(std::unique_ptr<TStatisticSeries> series, TChartPoints drawing) {
  QCPGraph* graph = new TChartGraph(xAxis, yAxis);
  series_.push_back(
      std::make_unique<TChartSeries>(*this, std::move(series), std::move(drawing), graph));
  SeriesChanged();
  return *series_.back();
}

TChartSeries& TChart::AddBarSeries(std::unique_ptr<TStatisticSeries> series) {
  QCPGraph* graph = new TChartGraph(xAxis, yAxis);
  TChartPoints drawing = MakeChartPoints(series->Points());
  series_.push_back(std::make_unique<TChartSeries>(*this, std::move(series), std::move(drawing),
                                                   graph, TChartSeriesKind::Bar));
  SeriesChanged();
  return *series_.back();
}

void TChart::RemoveSeries(TChartSeries& series) {
  const int index = IndexOfSeries(series);
  if (index < 0) return;
  // The graph leaves the plot before its TChartSeries is destroyed by the erase.
  removeGraph(series.Graph());
  series_.erase(series_.begin() + index);
  SeriesChanged();
}

void TChart::RemoveAllSeries() {
  while (!series_.empty()) {
    removeGraph(series_.back()->Graph());
    series_.pop_back();
  }
  SeriesChanged();
}

int TChart::ActiveSeriesCount() const {
  int count = 0;
  for (const auto& s : series_)
    if (s->Data().Appearance.Active) ++count;
  return count;
}

void TChart::SeriesChanged() {
  Rescale();
  Repaint();
}

void TChart::SetExtent(const TChartExtent& extent) {
  extent_ = extent;
  zoomed_ = false;
  Rescale();
  Repaint();
}

// Active series' extents are merged, with X and Y separately. An axis with no points stays at
// 0..1. Fixed-extent bounds are applied after the axis bounds, so they win. For example, data X
// 10..20, axis UseMax 15 and extent XMax 30 give 10..30.
TDoubleRect TChart::FullExtent() const {
  TSeriesExtent all;
  for (const auto& s : series_)
    if (s->Data().Appearance.Active) all.Include(s->Extent());
  TDoubleRect r;  // 0 ... 1 where no series has a point
  if (all.HasX) {
    r.XMin = all.XMin;
    r.XMax = all.XMax;
  }
  if (all.HasY) {
    r.YMin = all.YMin;
    r.YMax = all.YMax;
  }
  const TAxisRange& x = bottom_.Range();
  const TAxisRange& y = left_.Range();
  ApplyBound({x.Min, x.UseMin}, r.XMin);
  ApplyBound({x.Max, x.UseMax}, r.XMax);
  ApplyBound({y.Min, y.UseMin}, r.YMin);
  ApplyBound({y.Max, y.UseMax}, r.YMax);
  ApplyBound(extent_.XMin, r.XMin);
  ApplyBound(extent_.XMax, r.XMax);
  ApplyBound(extent_.YMin, r.YMin);
  ApplyBound(extent_.YMax, r.YMax);
  // Bounds can cross, for example YMin switched to 50 over data topping at 20; ordering then shows
  // 20..50.
  Order(r.XMin, r.XMax);
  Order(r.YMin, r.YMax);
  return r;
}

TDoubleRect TChart::CurrentExtent() const {
  return {xAxis->range().lower, xAxis->range().upper, yAxis->range().lower, yAxis->range().upper};
}

void TChart::SetCurrentExtent(const TDoubleRect& extent) {
  TDoubleRect e = extent;
  Order(e.XMin, e.XMax);
  Order(e.YMin, e.YMax);
  // Setting zoomed_ keeps later rescales from overwriting this extent until ZoomFull or a range or
  // extent change.
  zoomed_ = true;
  xAxis->setRange(e.XMin, e.XMax);
  yAxis->setRange(e.YMin, e.YMax);
  Repaint();
}

void TChart::PanByPixels(double dx, double dy) {
  // Differences of conversions give distances, not positions. dy is negated because pixel Y grows
  // downward; at 10 px per unit, dx = 20 shifts X by 2 units.
  const double shiftX = XImageToGraph(dx) - XImageToGraph(0);
  const double shiftY = YImageToGraph(-dy) - YImageToGraph(0);
  const TDoubleRect e = CurrentExtent();
  SetCurrentExtent({e.XMin + shiftX, e.XMax + shiftX, e.YMin + shiftY, e.YMax + shiftY});
}

void TChart::ZoomFull() {
  zoomed_ = false;
  Rescale();
  Repaint();
}

void TChart::Rescale() {
  // While zoomed, data changes do not move the view.
  if (zoomed_) return;
  const TDoubleRect r = FullExtent();
  xAxis->setRange(r.XMin, r.XMax);
  yAxis->setRange(r.YMin, r.YMax);
}

double TChart::XImageToGraph(double x) const { return xAxis->pixelToCoord(x); }
double TChart::YImageToGraph(double y) const { return yAxis->pixelToCoord(y); }
double TChart::XGraphToImage(double x) const { return xAxis->coordToPixel(x); }
double TChart::YGraphToImage(double y) const { return yAxis->coordToPixel(y); }
QRect TChart::PlotRect() const { return axisRect()->rect(); }

void TChart::SetAxesVisible(bool visible) {
  for (QCPAxis* axis : {xAxis, yAxis}) {
    axis->setVisible(visible);
    axis->grid()->setVisible(visible);
  }
  Repaint();
}

bool TChart::AxesVisible() const { return xAxis->visible(); }

void TChart::SetLegendVisible(bool visible) {
  legend->setVisible(visible);
  Repaint();
}

bool TChart::LegendVisible() const { return legend->visible(); }

void TChart::ShowRubberBand(const QRectF& rect) {
  rubberRect_ = rect;
  rubberVisible_ = true;
  layer(kRubberBandLayer)->replot();
}

void TChart::HideRubberBand() {
  if (!rubberVisible_) return;
  rubberVisible_ = false;
  layer(kRubberBandLayer)->replot();
}

bool TChart::RubberBandVisible() const { return rubberVisible_; }

// A queued replot, so several changes in one turn of the event loop paint once.
void TChart::Repaint() { replot(rpQueuedReplot); }

std::optional<TChartPoint> TChart::PointAt(QPointF pos, double radius) const {
  std::optional<TChartPoint> best;
  // Starting at `radius` means only points within it qualify; with `<=`, a later point at equal
  // distance wins.
  double bestDistance = radius;
  double k1 = XImageToGraph(pos.x() - radius);
  double k2 = XImageToGraph(pos.x() + radius);
  // On a reversed axis, the key range comes out descending, so the ends are put in order.
  if (k1 > k2) std::swap(k1, k2);
  const double baseline = YGraphToImage(0);  // where the bars stand
  for (const auto& s : series_) {
    if (!s->Data().Appearance.Active) continue;
    const bool bars = s->Kind() == TChartSeriesKind::Bar;
    const QSharedPointer<QCPGraphDataContainer> data = s->Graph()->data();
    // Only points whose keys lie within `radius` pixels horizontally are visited.
    const auto end = data->findEnd(k2, false);
    for (auto it = data->findBegin(k1, false); it != end; ++it) {
      if (!std::isfinite(it->value)) continue;
      const double dx = XGraphToImage(it->key) - pos.x();
      const double y = YGraphToImage(it->value);
      double dy = y - pos.y();
      if (bars) {
        // Inside the bar's height counts as on it.
        const double top = std::min(y, baseline);
        const double bottom = std::max(y, baseline);
        // With the baseline at pixel 300, the bar top at 100 and the mouse at 200, dy is 0, so the
        // point is hit anywhere along the bar.
        dy = pos.y() < top ? top - pos.y() : (pos.y() > bottom ? pos.y() - bottom : 0);
      }
      const double d = std::hypot(dx, dy);
      if (d <= bestDistance) {
        bestDistance = d;
        // The position in the graph's data is mapped back to the series' own point index by
        // PointIndex.
        best = TChartPoint{s.get(), s->PointIndex(static_cast<int>(it - data->constBegin()))};
      }
    }
  }
  return best;
}

void TChart::mousePressEvent(QMouseEvent* event) {
  QCustomPlot::mousePressEvent(event);
  // A drag starts only with the left button inside the plot area and with zoom allowed.
  if (allowZoom_ && event->button() == Qt::LeftButton && PlotRect().contains(event->pos()))
    zoomStart_ = event->position();
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
  QCustomPlot::mouseMoveEvent(event);
  // During a drag only the band follows the mouse; no hint is shown.
  if (zoomStart_) {
    ShowRubberBand(QRectF(*zoomStart_, event->position()).normalized());
    return;
  }
  if (event->buttons() == Qt::NoButton)
    ShowHint(event->position(), event->globalPosition().toPoint());
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
  QCustomPlot::mouseReleaseEvent(event);
  // Any other button release leaves the drag going.
  if (!zoomStart_ || event->button() != Qt::LeftButton) return;
  const QPointF start = *zoomStart_;
  const QRectF r = QRectF(start, event->position()).normalized();
  zoomStart_.reset();
  HideRubberBand();
  // Dragged back to the left: the zoom is undone, the only way back to the whole picture.
  if (start.x() - event->position().x() >= kMinZoomDrag) {
    ZoomFull();
    return;
  }
  // A drag under 3 px in either direction is treated as a click and changes nothing.
  if (r.width() < kMinZoomDrag || r.height() < kMinZoomDrag) return;
  // Pixel Y grows downward, so the rectangle's bottom gives the lower Y value.
  SetCurrentExtent({XImageToGraph(r.left()), XImageToGraph(r.right()), YImageToGraph(r.bottom()),
                    YImageToGraph(r.top())});
}

TChartPaintLayerable* TChart::AddPaintLayer(const QString& layer,
                                            std::function<void(QCPPainter&)> paint,
                                            bool clipToPlot) {
  // The layerables live as long as the chart, in paintLayers_.
  paintLayers_.push_back(
      std::make_unique<TChartPaintLayerable>(this, layer, std::move(paint), clipToPlot));
  return paintLayers_.back().get();
}

bool TChart::ShowHint(QPointF pos, QPoint globalPos) {
  if (!OnDataPointHint) return false;
  const std::optional<TChartPoint> point = PointAt(pos);
  // With no point nearby, the empty text takes the hiding branch.
  const QString text = point ? OnDataPointHint(*point->Series, point->Index) : QString();
  if (text.isEmpty()) {
    QToolTip::hideText();
    return false;
  }
  QToolTip::showText(globalPos, text, this);
  return true;
}

bool TChart::event(QEvent* event) {
  // Without this the request that follows a pause of the mouse found no tooltip of the chart's
  // own and showed its parent's in place of the point's hint.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // Returning true consumes the request; without a hint, it goes on to QCustomPlot and the
    // parents.
    if (ShowHint(help->pos(), help->globalPos())) return true;
  }
  return QCustomPlot::event(event);
}

void TChart::LegendClicked(QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent* event) {
  auto* entry = qobject_cast<QCPPlottableLegendItem*>(item);
  // Only legend items of plottables lead to a series; other items and a missing handler are
  // ignored.
  if (entry == nullptr || !OnLegendSeriesClick) return;
  if (TChartSeries* series = SeriesOfPlottable(entry->plottable()))
    OnLegendSeriesClick(*series, event->modifiers());
}
