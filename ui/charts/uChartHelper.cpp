/*
 * Thin stateless helpers over TChart and TChartAxis. They cover index-checked series lookup, axis
 * bounds that also switch their use flags on, extents taken from widget points, a point hint, and
 * moving the legend into its own row under the plot.
 */
#include "ui/charts/uChartHelper.h"

#include <algorithm>
#include <cmath>

#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "ui/charts/QCustomPlotHeader.h"

TChartSeries* ChartSeriesAt(const TChart& chart, int index) {
  // An out-of-range index returns nullptr and never reaches SeriesAt.
  if (index < 0 || index >= chart.SeriesCount()) return nullptr;
  return &chart.SeriesAt(index);
}

int ActiveSeriesCount(const TChart& chart) { return chart.ActiveSeriesCount(); }

void SetAxisMin(TChartAxis& axis, double value) {
  // The range is copied, one bound and its switch are changed, and the range is written back, so
  // the other bound and its switch keep their values.
  TAxisRange range = axis.Range();
  range.Min = value;
  range.UseMin = true;
  axis.SetRange(range);
}

void SetAxisMax(TChartAxis& axis, double value) {
  TAxisRange range = axis.Range();
  range.Max = value;
  range.UseMax = true;
  axis.SetRange(range);
}

double GetAxisMin(const TChartAxis& axis) { return axis.Range().Min; }
double GetAxisMax(const TChartAxis& axis) { return axis.Range().Max; }

void SetAxisRange(TChartAxis& axis, double a, double b) {
  // Example: SetAxisRange(axis, 5, 2) takes the else branch and sets Min 2, then Max 5.
  if (a <= b) {
    SetAxisMin(axis, a);
    SetAxisMax(axis, b);
  } else {
    SetAxisMin(axis, b);
    SetAxisMax(axis, a);
  }
}

void ZoomToRect(TChart& chart, QPointF topLeft, QPointF bottomRight) {
  const QPointF a = chart.ImageToGraph(topLeft);
  const QPointF b = chart.ImageToGraph(bottomRight);
  // Widget Y grows downward, so topLeft maps to the larger graph Y and becomes the Y maximum,
  // while bottomRight gives the Y minimum.
  chart.SetExtent({{a.x(), true}, {b.x(), true}, {b.y(), true}, {a.y(), true}});
}

void SetChartExtent(TChart& chart, double xMin, double xMax, double yMin, double yMax) {
  chart.SetExtent({{xMin, xMin == 0}, {xMax, xMax == 0}, {yMin, yMin == 0}, {yMax, yMax == 0}});
}

QString DataPointHintText(double x, double y) {
  return QStringLiteral("Время: ") +
         QString::fromStdString(FormatDateTime("dd.mm.yy hh:mm", x, FormatSettings())) +
         QStringLiteral("\nЗначение: ") + QString::fromStdString(FormatFixed(y, 2));
}

void PlaceLegendBelowPlot(TChart& chart, int columns, int bottomMargin) {
  QCPLegend* legend = chart.legend;
  // The legend is taken out of the axis rect's inset layout before it is placed in the new grid
  // below.
  chart.axisRect()->insetLayout()->take(legend);
  auto* row = new QCPLayoutGrid;
  chart.plotLayout()->addElement(1, 0, row);
  // The tiny stretch factor keeps this row at its minimum height, leaving the rest of the height
  // to the plot.
  chart.plotLayout()->setRowStretchFactor(1, 0.001);
  // At least room for the half of the legend's frame that lies outside its rectangle.
  const int frame = static_cast<int>(std::ceil(legend->borderPen().widthF() / 2));
  row->setMargins(QMargins(0, 0, 0, std::max(bottomMargin, frame + 1)));
  row->addElement(0, 0, new QCPLayoutElement(&chart));
  row->addElement(0, 1, legend);
  row->addElement(0, 2, new QCPLayoutElement(&chart));
  // The empty cells on both sides stretch equally, which centres the legend, itself nearly
  // unstretched.
  row->setColumnStretchFactors({1, 0.001, 1});
  legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  if (columns > 0) legend->setWrap(columns);
}
