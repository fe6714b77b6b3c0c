/*
 * Turns a series' appearance record into QCustomPlot pens, line styles and markers, and installs a
 * drawing of its points into the graph. The constructor takes over a drawing that was made
 * beforehand, or rebuilds it when it does not match the points, and then applies the appearance.
 * PointsChanged and AppearanceChanged repeat one of these two steps and then tell the chart, which
 * rescales and repaints. TakeDrawing also keeps the map from graph points back to source points,
 * and the extent used for axis scaling, which it widens for bars.
 */
#include "ui/charts/classChartSeries.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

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
  // Reached only for a value outside the enumerators; it falls back to a solid line.
  return Qt::SolidLine;
}

// The marker shape and whether it is filled with the series colour.
struct TMarkerShape {
  QCPScatterStyle::ScatterShape Shape;
  bool Filled;
};

// Line-drawn shapes (plus, cross, star) get no brush; closed shapes are filled with the series
// colour by ApplyAppearance.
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

// A system colour: $80 in the high byte, the system colour's index in the low byte.
constexpr TColor kSystemColorMask = 0xFF000000;
constexpr TColor kSystemColorTag = 0x80000000;

// The application palette's colour for the system colour of `index`: the highlight, the one system
// colour the data gives (clHighlight); black for the others.
QColor SystemColor(TColor index) {
  // The low byte of clHighlight is its system index, which is compared with the index taken from
  // the colour.
  constexpr TColor kHighlightIndex = clHighlight & 0xFF;
  if (index == kHighlightIndex) return QGuiApplication::palette().color(QPalette::Highlight);
  return QColor(Qt::black);
}

}  // namespace

QColor ToQColor(TColor color) {
  if (color == clDefault || color == clNone) return QColor(Qt::black);
  // The tag in the top byte is tested before the bytes are split, so a system colour is never read
  // as RGB.
  if ((color & kSystemColorMask) == kSystemColorTag) return SystemColor(color & 0xFF);
  // Red is the low byte: 0x0000FF reads as QColor(255, 0, 0), and 0xFF0000 reads as blue.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TChartSeries::TChartSeries(TChart& chart, std::unique_ptr<TStatisticSeries> series,
                           TChartPoints drawing, QCPGraph* graph, TChartSeriesKind kind)
    : chart_(chart), series_(std::move(series)), kind_(kind), graph_(graph) {
  // Lets QCustomPlot thin out dense data while drawing, so long series stay fast to repaint.
  graph_->setAdaptiveSampling(true);
  // The constructor does not call chart_.SeriesChanged; the chart that makes the series handles
  // its own update.
  TakeDrawing(std::move(drawing));
  ApplyAppearance();
}

TChartSeries::~TChartSeries() = default;

void TChartSeries::PointsChanged() {
  // Rebuilds the drawing on the calling thread, with a full pass over the points.
  TakeDrawing(MakeChartPoints(series_->Points()));
  chart_.SeriesChanged();
}

TChartPoints TChartSeries::PointsChanged(TChartPoints drawing) {
  TChartPoints replaced = TakeDrawing(std::move(drawing));
  chart_.SeriesChanged();
  return replaced;
}

void TChartSeries::AppearanceChanged() {
  ApplyAppearance();
  chart_.SeriesChanged();
}

int TChartSeries::PointIndex(int dataIndex) const {
  // An empty map means graph index and source index agree; otherwise dataIndex must be a valid
  // graph data index, and it is not checked.
  if (pointIndex_.empty()) return dataIndex;
  return pointIndex_[static_cast<std::size_t>(dataIndex)];
}

TChartPoints TChartSeries::TakeDrawing(TChartPoints drawing) {
  // A drawing with no data, or one made from a different number of points, is dropped and rebuilt
  // from the current points.
  if (!drawing.Data || drawing.SourceCount != series_->Points().size())
    drawing = MakeChartPoints(series_->Points());
  pointIndex_ = std::move(drawing.PointIndex);
  extent_ = drawing.Extent;
  // A bar stands on 0, and the outer bars are shown whole: half the bars' spacing (one unit for
  // a single bar) is added at either end.
  if (kind_ == TChartSeriesKind::Bar && !drawing.Data->isEmpty()) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Y = 0 joins the extent, so the bars' base is always in view; X is given as NaN.
    extent_.Include(nan, 0);
    const int count = drawing.Data->size();
    // Five bars from X = 1 to X = 5 give a spacing of (5 - 1) / 4 = 1, so the X extent becomes
    // 0.5..5.5; a single bar uses a spacing of 1, which gives ±0.5 around it.
    const double spacing = count > 1 ? (extent_.XMax - extent_.XMin) / (count - 1) : 1;
    // A zero spacing (all bars at one X) or an extent with no X leaves X unwidened.
    if (extent_.HasX && spacing > 0) {
      extent_.Include(extent_.XMin - spacing / 2, nan);
      extent_.Include(extent_.XMax + spacing / 2, nan);
    }
  }
  TChartPoints replaced;
  // The old container is taken before setData puts the new one in place, so the caller can reuse
  // it.
  replaced.Data = graph_->data();
  graph_->setData(std::move(drawing.Data));
  return replaced;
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
    // lsImpulse draws each point as a line from the value zero to the point.
    graph_->setLineStyle(QCPGraph::lsImpulse);
  } else {
    graph_->setPen(QPen(color, a.LineWidth, ToQtPenStyle(a.LineStyle)));
    // With ShowLines off or a Clear style, only markers are drawn.
    const bool lines = a.ShowLines && a.LineStyle != TPenStyle::Clear;
    graph_->setLineStyle(lines ? QCPGraph::lsLine : QCPGraph::lsNone);
  }
  const TMarkerShape marker = ToMarkerShape(a.PointerStyle);
  if (a.ShowPoints && marker.Shape != QCPScatterStyle::ssNone) {
    // The pointer sizes count from the centre: sizes 3 and 4 give a marker 2 * 4 + 1 = 9 pixels
    // across.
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
