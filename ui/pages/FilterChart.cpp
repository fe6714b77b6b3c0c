/*
 * Draws the filter page's limit lines on an overlay paint layer. The constructor registers
 * DrawLimitLines, and at each paint it asks OnLimits for the limits, maps them and the visible
 * value range to image heights, and lets LimitLinesShown decide which lines to draw.
 */
#include "ui/pages/FilterChart.h"

#include <QFontMetrics>

TLimitLineVisibility LimitLinesShown(double top, double bottom, double upper, double lower) {
  // Heights grow downwards, so "> top" means below the top. With top 10, bottom 210, upper 60 and
  // lower 160, both lines show. With upper 250, upper < lower fails and lower > upper fails, so
  // neither shows.
  return {upper > top && upper < lower, lower < bottom && lower > upper};
}

TFilterChart::TFilterChart(QWidget* parent) : TChart(parent) {
  AddPaintLayer(
      QStringLiteral("overlay"), [this](QCPPainter& painter) { DrawLimitLines(painter); }, false);
}

void TFilterChart::DrawLimitLines(QCPPainter& painter) {
  // With no callback set, or no limits given, nothing is drawn.
  if (!OnLimits) return;
  const std::optional<TChartLimits> limits = OnLimits();
  if (!limits) return;
  const TDoubleRect range = CurrentExtent();
  // YMax, the top of the value range, maps to the smaller image height.
  const double top = YGraphToImage(range.YMax);
  const double bottom = YGraphToImage(range.YMin);
  const double upper = YGraphToImage(limits->Upper);
  const double lower = YGraphToImage(limits->Lower);
  const TLimitLineVisibility shown = LimitLinesShown(top, bottom, upper, lower);
  if (!shown.Upper && !shown.Lower) return;

  const QRect plot = PlotRect();
  painter.setPen(QPen(Qt::black, kLinePenWidth));
  painter.setBrush(Qt::NoBrush);
  const QFontMetrics metrics(painter.font());
  const double letterX = plot.right() + kLetterGap;
  if (shown.Upper) {
    painter.drawLine(QPointF(plot.left(), upper), QPointF(plot.right(), upper));
    // The letter's bottom on the line.
    painter.drawText(QPointF(letterX, upper - metrics.descent()), QStringLiteral("H"));
  }
  if (shown.Lower) {
    painter.drawLine(QPointF(plot.left(), lower), QPointF(plot.right(), lower));
    // The letter's top on the line.
    painter.drawText(QPointF(letterX, lower + metrics.ascent()), QStringLiteral("L"));
  }
}
