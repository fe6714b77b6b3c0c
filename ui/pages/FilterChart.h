#pragma once
// The filter page's chart: after every paint it draws the preparation's upper and lower limits as
// lines across the plot, each with its letter ("H", "L") 5 pixels right of the plot.

#include <functional>
#include <optional>

#include "ui/charts/classChart.h"

// The limits to draw, in graph units; nothing while no source is loaded.
struct TChartLimits {
  double Upper = 0;
  double Lower = 0;
};

// Which limit lines stand on the plot, from image heights (pixels, growing downwards) of the top
// and bottom of the visible value range and of the two limits. The upper line shows when it lies
// strictly below the top and strictly above the lower limit's line; the lower line when it lies
// strictly above the bottom and strictly below the upper limit's line. So a limit outside the
// visible range has no line, and limits that cross (upper below lower) have neither.
struct TLimitLineVisibility {
  bool Upper = false;
  bool Lower = false;
};
TLimitLineVisibility LimitLinesShown(double top, double bottom, double upper, double lower);

class TFilterChart : public TChart {
  Q_OBJECT

 public:
  static constexpr int kLetterGap = 5;  // pixels between the plot's right edge and a letter
  static constexpr int kLinePenWidth = 2;

  explicit TFilterChart(QWidget* parent = nullptr);

  // Asked at every paint: the limits to draw, or nothing.
  std::function<std::optional<TChartLimits>()> OnLimits;

 private:
  void DrawLimitLines(QCPPainter& painter);
};
