#include "ui/charts/classChartSeries.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/charts/QCustomPlotHeader.h"
#include "ui/charts/classChart.h"

namespace {

constexpr int kBarWidth = 6;  // pixels

Qt::PenStyle ToQtPenStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::Solid:
      return Qt::SolidLine;
    case TPenStyle::Dash:
      return Qt::DashLine;
    case TPenStyle::Dot:
      return Qt::DotLine;
    case TPenStyle::DashDot:
      return Qt::DashDotLine;
    case TPenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case TPenStyle::Clear:
      return Qt::NoPen;
  }
  return Qt::SolidLine;
}

// The marker shape and whether it is filled with the series colour.
struct TMarkerShape {
  QCPScatterStyle::ScatterShape Shape;
  bool Filled;
};

TMarkerShape ToMarkerShape(TPointerStyle style) {
  switch (style) {
    case TPointerStyle::Rectangle:
      return {QCPScatterStyle::ssSquare, true};
    case TPointerStyle::Circle:
      return {QCPScatterStyle::ssCircle, true};
    case TPointerStyle::Cross:
      return {QCPScatterStyle::ssPlus, false};
    case TPointerStyle::DiagCross:
      return {QCPScatterStyle::ssCross, false};
    case TPointerStyle::Star:
      return {QCPScatterStyle::ssStar, false};
    case TPointerStyle::Diamond:
      return {QCPScatterStyle::ssDiamond, true};
    case TPointerStyle::Triangle:
      return {QCPScatterStyle::ssTriangle, true};
    case TPointerStyle::None:
      return {QCPScatterStyle::ssNone, false};
  }
  return {QCPScatterStyle::ssNone, false};
}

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

}  // namespace

void TSeriesExtent::Include(double x, double y) {
  if (std::isfinite(x)) Widen(x, x, HasX, XMin, XMax);
  if (std::isfinite(y)) Widen(y, y, HasY, YMin, YMax);
}

void TSeriesExtent::Include(const TSeriesExtent& other) {
  if (other.HasX) Widen(other.XMin, other.XMax, HasX, XMin, XMax);
  if (other.HasY) Widen(other.YMin, other.YMax, HasY, YMin, YMax);
}

QColor ToQColor(TColor color) {
  if (color == clDefault || color == clNone) return QColor(Qt::black);
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TChartSeries::TChartSeries(TChart& chart, std::unique_ptr<TStatisticSeries> series, QCPGraph* graph,
                           TChartSeriesKind kind)
    : chart_(chart), series_(std::move(series)), kind_(kind), graph_(graph) {
  graph_->setAdaptiveSampling(true);
  RebuildGraphData();
  ApplyAppearance();
}

TChartSeries::~TChartSeries() = default;

void TChartSeries::PointsChanged() {
  RebuildGraphData();
  chart_.SeriesChanged();
}

void TChartSeries::AppearanceChanged() {
  ApplyAppearance();
  chart_.SeriesChanged();
}

int TChartSeries::PointIndex(int dataIndex) const {
  if (pointIndex_.empty()) return dataIndex;
  return pointIndex_[static_cast<std::size_t>(dataIndex)];
}

void TChartSeries::RebuildGraphData() {
  const std::span<const TSeriesPoint> points = series_->Points();
  extent_ = {};
  pointIndex_.clear();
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
  if (!timed || !sorted) {
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
      if (!std::isnan(points[static_cast<std::size_t>(i)].X)) pointIndex_.push_back(i);
    if (!sorted)
      std::stable_sort(pointIndex_.begin(), pointIndex_.end(), [&](int a, int b) {
        return points[static_cast<std::size_t>(a)].X < points[static_cast<std::size_t>(b)].X;
      });
  }

  QVector<QCPGraphData> data;
  const auto add = [&](const TSeriesPoint& p) {
    data.push_back(QCPGraphData(p.X, p.Y));
    extent_.Include(p.X, p.Y);
    if (kind_ == TChartSeriesKind::Bar) extent_.Include(p.X, 0);  // bars stand on 0
  };
  if (pointIndex_.empty() && timed) {
    data.reserve(static_cast<qsizetype>(points.size()));
    for (const TSeriesPoint& p : points) add(p);
  } else {
    data.reserve(static_cast<qsizetype>(pointIndex_.size()));
    for (int i : pointIndex_) add(points[static_cast<std::size_t>(i)]);
  }
  graph_->data()->set(data, true);
}

void TChartSeries::ApplyAppearance() {
  const TSeriesAppearance& a = series_->Appearance;
  const QColor color = ToQColor(a.SeriesColor);
  graph_->setName(QString::fromStdString(series_->Title));
  graph_->setVisible(a.Active);
  if (kind_ == TChartSeriesKind::Bar) {
    // A bar: a wide flat line from 0 up or down to the value.
    QPen pen(color, std::max(a.LineWidth, kBarWidth), Qt::SolidLine, Qt::FlatCap);
    graph_->setPen(pen);
    graph_->setLineStyle(QCPGraph::lsImpulse);
  } else {
    graph_->setPen(QPen(color, a.LineWidth, ToQtPenStyle(a.LineStyle)));
    const bool lines = a.ShowLines && a.LineStyle != TPenStyle::Clear;
    graph_->setLineStyle(lines ? QCPGraph::lsLine : QCPGraph::lsNone);
  }
  const TMarkerShape marker = ToMarkerShape(a.PointerStyle);
  if (a.ShowPoints && marker.Shape != QCPScatterStyle::ssNone) {
    const double size = 2 * std::max(a.PointerHorizSize, a.PointerVertSize) + 1;
    graph_->setScatterStyle(QCPScatterStyle(marker.Shape, QPen(color, 1),
                                            marker.Filled ? QBrush(color) : QBrush(), size));
  } else {
    graph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
  }
  if (a.ShowInLegend)
    graph_->addToLegend();
  else
    graph_->removeFromLegend();
}
