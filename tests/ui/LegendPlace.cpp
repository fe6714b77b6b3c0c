/*
 * Checks the legend in three steps: that it is shown, that it does not overlap the plot rectangle,
 * and that it lies inside the chart. On the first failure it fills `why` with the rectangles
 * involved.
 */
#include "tests/ui/LegendPlace.h"

#include <QRect>

#include "ui/charts/QCustomPlotHeader.h"
#include "ui/charts/classChart.h"

namespace {

QString RectText(const QRect& r) {
  return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

bool LegendClearOfPlot(TChart& chart, QString& why) {
  if (!chart.LegendVisible()) {
    why = QStringLiteral("legend hidden");
    return false;
  }
  // An immediate replot lays the chart out, so the rectangles read below match its current size.
  chart.replot(QCustomPlot::rpImmediateRefresh);
  const QRect legend = chart.legend->outerRect();
  const QRect plot = chart.PlotRect();
  // An empty legend rectangle also counts as a failure.
  if (legend.isEmpty() || legend.intersects(plot)) {
    why = QStringLiteral("legend %1 on the plot %2").arg(RectText(legend), RectText(plot));
    return false;
  }
  if (!chart.rect().contains(legend)) {
    why = QStringLiteral("legend %1 beyond the chart %2")
              .arg(RectText(legend), RectText(chart.rect()));
    return false;
  }
  return true;
}
