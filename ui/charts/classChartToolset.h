#pragma once
// The tool set of a chart: the mouse gestures that the result charts (ChartToolset) and the
// fragment chart (FragChartToolset) share, on top of the chart's own rectangle zoom.
//
//   left button on a legend entry          OnLegendClick
//   Shift + left button on a legend entry  OnShiftLegendClick
//   Shift + right button, dragging         pans: the drawing follows the mouse
//   Shift + wheel                          pans vertically, kWheelPanStep pixels a notch
//   Ctrl + wheel                           pans horizontally, kWheelPanStep pixels a notch;
//                                          wheel up pans to the right
//   left button, dragging a rectangle      the chart's own zoom (unfilled rubber band);
//                                          OnZoomDragAfterMouseUp after the release
//   mouse over a data point                OnDataPointHint gives the hint text
//
// A tool set serves any number of charts; each attached chart keeps its own drag state. The
// chart's hooks stay harmless when the tool set is destroyed first.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>

class TChart;
class TChartSeries;

class TChartToolset : public QObject {
  Q_OBJECT

 public:
  explicit TChartToolset(QObject* parent = nullptr);

  static constexpr int kWheelPanStep = 50;  // pixels per wheel notch

  std::function<void(TChartSeries& series)> OnLegendClick;
  std::function<void(TChartSeries& series)> OnShiftLegendClick;
  std::function<QString(const TChartSeries& series, int index)> OnDataPointHint;
  std::function<void(TChart& chart)> OnZoomDragAfterMouseUp;

  // The chart's legend clicks, hints and mouse gestures go to this tool set.
  void Attach(TChart& chart);
  // Removes the tool set from the chart (its hooks and the gestures).
  void Detach(TChart& chart);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool MouseEvent(TChart& chart, QEvent* event);
  bool WheelEvent(TChart& chart, QEvent* event);

  QPointer<TChart> panChart_;  // a Shift + right drag runs on this chart
  QPointF panLast_;
};
