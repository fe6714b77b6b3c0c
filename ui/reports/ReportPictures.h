#pragma once
// The pictures of the HTML reports, as BMP file contents.
//
// A report picture is drawn on an off-screen copy of a page's chart: its settings (axes shown or
// hidden, axis ranges and fixed extent, marks and their texts, axis labels) without its series, its
// legend at the bottom centre, laid out at kReportPictureSize whatever the size of the page's chart
// on screen (its marks are chosen for that size). The copy holds two line series, which draw the
// points and take the title and the whole appearance of the first two series of a chart (the
// points are shared with the chart's drawing, never copied); a series the chart does not have
// stays empty and out of the legend. The copy shows the full extent of the chart it took the
// series of, fixed axis ranges included (a mouse zoom on the page does not reach the picture).

#include <QByteArray>
#include <QSize>

#include <memory>

class TChart;

// The size in pixels at which a report shows each chart picture (its img element's width and
// height) and at which the picture is drawn, so that no browser scales it.
inline constexpr QSize kReportPictureSize(800, 400);

class TReportChart {
 public:
  // A copy of `templateChart`'s settings, at kReportPictureSize; no series are taken yet.
  explicit TReportChart(TChart& templateChart);
  ~TReportChart();
  TReportChart(const TReportChart&) = delete;
  TReportChart& operator=(const TReportChart&) = delete;

  // The copy's two series take the first two series of `chart` (or become empty), its axes
  // `chart`'s full extent; `chart` must outlive the pictures drawn from them.
  void TakeSeriesOf(const TChart& chart);
  // The copy drawn at kReportPictureSize, as a BMP file.
  QByteArray Bmp() const;
  // The copy itself, as last laid out and drawn: its axes, marks and legend.
  const TChart& Chart() const;

 private:
  std::unique_ptr<TChart> copy_;
};

// The About box's logo as a BMP file.
QByteArray LogoBmp();
