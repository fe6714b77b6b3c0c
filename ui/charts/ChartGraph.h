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
// Once reduced, the line of such a graph is still a few thousand segments of up to the plot's
// height each, which the painter strokes one after the other. Where the painter lets the picture
// be made apart (no antialiasing, no scaling, a pen of one opaque colour, the graph's points in
// one unselected run), each such line is drawn by the library's own line drawing into a
// transparent picture of the plot's size, right after its reduction and in the same parallel loop
// (at most one picture per worker; further lines are drawn on the plot), and
// each graph then lays its picture onto the plot where the library would have drawn its line:
// every pixel of it is either the pen's opaque colour or left alone, so the plot gets the same
// pixels in the same order.
//
// GUI thread only.

#include <QImage>
#include <QPen>
#include <QRegion>

#include <optional>
#include <vector>

#include "ui/charts/QCustomPlotHeader.h"

class TChartGraph : public QCPGraph {
 public:
  // Registers the graph with the axes' plot, as QCustomPlot::addGraph does.
  TChartGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // Whether the last draw took a reduction made side by side for it, and a line drawn apart.
  bool LastDrawPrepared() const { return lastDrawPrepared_; }
  bool LastLineDrawnApart() const { return lastLineDrawnApart_; }

 protected:
  void draw(QCPPainter* painter) override;
  void getOptimizedLineData(QVector<QCPGraphData>* lineData,
                            const QCPGraphDataContainer::const_iterator& begin,
                            const QCPGraphDataContainer::const_iterator& end) const override;
  void getOptimizedScatterData(QVector<QCPGraphData>* scatterData,
                               QCPGraphDataContainer::const_iterator begin,
                               QCPGraphDataContainer::const_iterator end) const override;
  void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;

 private:
  // The reduction of the points [Begin, End) of the data container for the line or the markers.
  struct TReduction {
    bool Scatter = false;
    int Begin = 0;
    int End = 0;
    QVector<QCPGraphData> Points;
  };

  // What a line drawn apart was drawn with, and the picture.
  struct TLinePicture {
    QVector<QPointF> Lines;  // the pixel points the library's draw hands to drawLinePlot
    QPen Pen;
    QPainter::RenderHints Hints;
    QRegion Clip;  // device pixels; empty for no clipping
    QImage Picture;
  };

  // Plans and makes the reductions of this graph and of the graphs its layer draws after it, and
  // draws apart the lines of those whose line `painter`'s state lets be drawn so.
  void PrepareLayer(const QCPPainter& painter);
  // Lists the reductions the coming draw asks for, as the library's draw segments the data, when
  // the graph is big; marks the graph planned either way.
  void PlanReductions();
  void AddReduction(bool scatter, const QCPDataRange& range);
  // Any thread: reads only the points, the styles and the axes.
  void Reduce(TReduction& reduction) const;
  // Whether the coming draw's line may be drawn apart, onto a plot painted as `painter` paints.
  bool LineCanBeDrawnApart(const QCPPainter& painter) const;
  // Any thread, once the line's reduction is made: the line into a picture of the device's size.
  void DrawLineApart(QSize device, const QRegion& clip);
  // Whether `painter`, about to draw `lines`, would draw the picture's pixels.
  bool PictureFits(const QCPPainter& painter, const QVector<QPointF>& lines) const;
  // Hands over the reduction made for the points [begin, end), when there is one.
  bool TakePrepared(bool scatter, QVector<QCPGraphData>* points,
                    QCPGraphDataContainer::const_iterator begin,
                    QCPGraphDataContainer::const_iterator end) const;

  bool planned_ = false;  // for the draw in progress: set by the layer's first big graph
  std::vector<TReduction> reductions_;
  mutable bool tookPrepared_ = false;
  bool lastDrawPrepared_ = false;
  std::optional<TLinePicture> line_;  // for the draw in progress
  mutable bool lineApart_ = false;    // the draw in progress laid the picture
  bool lastLineDrawnApart_ = false;
};
