#pragma once
// The graph that draws a chart series: the library's graph, whose reduction of many points to
// the few the plot area shows is made for every big graph of its layer side by side.
//
// For a graph of a million points nearly all of a replot goes to the library's reduction of the
// visible points to a handful per pixel column (getOptimizedLineData for the line,
// getOptimizedScatterData for the markers), and the library reduces one graph after the other as
// it draws them. The reduction only reads the graph's points, its styles and the axes' ranges and
// geometry, which stay as they are while a layer is drawn. So the first of these graphs that a
// layer draws reduces its own points and those of every big graph the layer draws after it, each
// line and each set of markers a part of one parallel loop on the worker budget (the GUI thread
// takes part and waits); each graph then draws as the library draws it, taking the reductions made
// for it. No painter is used off the GUI thread, and the picture is the library's own, pixel for
// pixel. Graphs with fewer visible points than kSmallWork reduce their points as they are drawn.
//
// GUI thread only.

#include <vector>

#include "ui/charts/QCustomPlotHeader.h"

class TChartGraph : public QCPGraph {
 public:
  // Registers the graph with the axes' plot, as QCustomPlot::addGraph does.
  TChartGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // Whether the last draw took a reduction made side by side for it.
  bool LastDrawPrepared() const { return lastDrawPrepared_; }

 protected:
  void draw(QCPPainter* painter) override;
  void getOptimizedLineData(QVector<QCPGraphData>* lineData,
                            const QCPGraphDataContainer::const_iterator& begin,
                            const QCPGraphDataContainer::const_iterator& end) const override;
  void getOptimizedScatterData(QVector<QCPGraphData>* scatterData,
                               QCPGraphDataContainer::const_iterator begin,
                               QCPGraphDataContainer::const_iterator end) const override;

 private:
  // The reduction of the points [Begin, End) of the data container for the line or the markers.
  struct TReduction {
    bool Scatter = false;
    int Begin = 0;
    int End = 0;
    QVector<QCPGraphData> Points;
  };

  // Plans and makes the reductions of this graph and of the graphs its layer draws after it.
  void PrepareLayer();
  // Lists the reductions the coming draw asks for, as the library's draw segments the data, when
  // the graph is big; marks the graph planned either way.
  void PlanReductions();
  void AddReduction(bool scatter, const QCPDataRange& range);
  // Any thread: reads only the points, the styles and the axes.
  void Reduce(TReduction& reduction) const;
  // Hands over the reduction made for the points [begin, end), when there is one.
  bool TakePrepared(bool scatter, QVector<QCPGraphData>* points,
                    QCPGraphDataContainer::const_iterator begin,
                    QCPGraphDataContainer::const_iterator end) const;

  bool planned_ = false;  // for the draw in progress: set by the layer's first big graph
  std::vector<TReduction> reductions_;
  mutable bool tookPrepared_ = false;
  bool lastDrawPrepared_ = false;
};
