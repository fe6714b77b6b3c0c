#pragma once
// One time series on a chart: the chart's own TStatisticSeries and the graph that draws it.
//
// The series is drawn from its points and its appearance record. Points are drawn in time order;
// a NaN value (a gap) breaks the line, and a point with a NaN time is left out of the drawing (it
// has no place on the time axis). Per-point colours are not drawn: the only colour the system
// gives a point, clNone, belongs to a point emptied with NaN time and value, which is left out
// anyway. Every series is drawn against the chart's bottom and left axes.
//
// After changing the points or the appearance, call PointsChanged or AppearanceChanged; the chart
// then rescales and repaints. A job that makes a series for a chart also makes its drawing
// (MakeChartPoints, on its worker), so that the GUI thread only takes it over.

#include <QColor>

#include <memory>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "ui/charts/ChartPoints.h"

class QCPGraph;
class TChart;

// How a series is drawn: a line (with or without markers) or bars, one from 0 to each point's
// value (the correlation pages' bars).
enum class TChartSeriesKind { Line, Bar };

// A data colour ($00BBGGRR) as a Qt colour; clDefault and clNone read as black. The system
// highlight colour (clHighlight) is the application palette's highlight at the call; another
// system colour reads as black.
QColor ToQColor(TColor color);

class TChartSeries {
 public:
  // Made by TChart::AddSeries with the drawing of the series' points; the graph belongs to the
  // chart widget.
  TChartSeries(TChart& chart, std::unique_ptr<TStatisticSeries> series, TChartPoints drawing,
               QCPGraph* graph, TChartSeriesKind kind = TChartSeriesKind::Line);
  ~TChartSeries();
  TChartSeries(const TChartSeries&) = delete;
  TChartSeries& operator=(const TChartSeries&) = delete;

  TStatisticSeries& Data() { return *series_; }
  const TStatisticSeries& Data() const { return *series_; }
  QCPGraph* Graph() const { return graph_; }
  TChart& Chart() const { return chart_; }
  TChartSeriesKind Kind() const { return kind_; }

  // The points changed (values, times or their number): the drawing is rebuilt from them.
  void PointsChanged();
  // The same with the drawing of the new points made already (MakeChartPoints of Data().Points()):
  // taken over without a pass over the points. A drawing made from another number of points is
  // not taken: the drawing is then rebuilt from the points. Returns the drawing replaced (its
  // points alone), which the graph no longer holds: room for a next drawing.
  TChartPoints PointsChanged(TChartPoints drawing);
  // The appearance or the title changed: pen, markers, visibility and legend entry follow.
  void AppearanceChanged();

  // The index in Data() of the graph's data point `dataIndex` (the graph holds the points with a
  // time, sorted by time).
  int PointIndex(int dataIndex) const;
  const TSeriesExtent& Extent() const { return extent_; }

 private:
  // Returns the drawing replaced (its points alone).
  TChartPoints TakeDrawing(TChartPoints drawing);
  void ApplyAppearance();

  TChart& chart_;
  std::unique_ptr<TStatisticSeries> series_;
  TChartSeriesKind kind_;
  QCPGraph* graph_;
  // The source index of each graph data point; empty while they are the same.
  std::vector<int> pointIndex_;
  TSeriesExtent extent_;
};
