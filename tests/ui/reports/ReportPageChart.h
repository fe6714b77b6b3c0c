#pragma once
// A page's result chart for the report tests, and a look for colours in a picture.

#include <QColor>
#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

#include "tests/support/SeriesPoints.h"
#include "ui/charts/classChart.h"

// A result chart of a page, laid out at `width` x `height`: the measured output in blue, the
// model in red and, where asked, a band in green that the reports leave out.
struct PageChart {
  PageChart(int width, int height, bool withBand) {
    chart.resize(width, height);
    chart.SetAxesVisible(true);
    chart.SetLegendVisible(true);
    Add("Выходное значение", {1, 3, 2, 5}, clBlue);
    Add("Расчетное значение", {1.2, 2.8, 2.1, 4.7}, clRed);
    if (withBand) Add("Полоса", {0, 6, 0, 6}, TColor{0x0000FF00});
  }
  void Add(const char* title, std::vector<double> ys, TColor color) {
    auto series =
        std::make_unique<TStatisticSeries>(SeriesOf({45000, 45000.5, 45001, 45001.5}, ys));
    series->Title = title;
    series->Appearance.SeriesColor = color;
    chart.AddSeries(std::move(series));
  }
  TChart chart;
};

// True when a pixel of `colour` lies in `area` of `image` (all of it for an empty area).
inline bool HasColour(const QImage& image, QColor colour, QRect area = {}) {
  const QRect r = area.isEmpty() ? image.rect() : area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}
