#pragma once
// The chart control of the workstation, on the chart library.
//
// A chart owns its series (TChartSeries: the chart's own TStatisticSeries and its graph) and draws
// them against the bottom (X, time) and left (Y) axes. What it shows follows one rule:
//   full extent   = the extent of the active series' finite points,
//                   then each axis range bound that is switched on (TAxisRange),
//                   then each bound of the chart's fixed extent that is switched on (TChartExtent);
//   visible extent ("current extent") = the full extent, unless the user zoomed with the mouse.
// The library itself has no such switches: the chart keeps them and applies them at every
// rescale, that is whenever series, points, appearance, axis ranges or the fixed extent change.
// Setting a range or the fixed extent ends a mouse zoom (the chart then shows its full extent).
//
// Layers, bottom to top: "background", "bands", "grid", "main" (the series), "frames", "axes",
// "legend", "overlay" and "rubberband". The last has its own paint buffer: the rubber band of a
// mouse drag is redrawn without drawing the series again.
//
// The chart's own mouse zoom (AllowZoom): a drag with the left button draws an unfilled rubber band
// and zooms the visible extent to it on release; a drag that ends left of where it began undoes
// the zoom (the full extent is shown again). The data-point hint shows OnDataPointHint's text
// for the point under the mouse; a click on a legend entry calls OnLegendSeriesClick.

#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/charts/QCustomPlotHeader.h"
#include "ui/charts/classChartSeries.h"
#include "ui/charts/classChartTicker.h"

class TChartPaintLayerable;

// One bound with its on/off switch.
struct TChartBound {
  double Value = 0;
  bool Use = false;
};

// The chart's fixed extent, in graph units.
struct TChartExtent {
  TChartBound XMin;
  TChartBound XMax;
  TChartBound YMin;
  TChartBound YMax;
};

// An axis' fixed range with the switches of its two bounds.
struct TAxisRange {
  double Min = 0;
  double Max = 0;
  bool UseMin = false;
  bool UseMax = false;
};

// A rectangle in graph units.
struct TDoubleRect {
  double XMin = 0;
  double XMax = 1;
  double YMin = 0;
  double YMax = 1;
};

class TChart;

// The bottom or the left axis of a chart, with its fixed range and its marks.
class TChartAxis {
 public:
  TChartAxis(TChart& chart, QCPAxis* axis);

  QCPAxis* Axis() const { return axis_; }
  const TAxisRange& Range() const { return range_; }
  // Stores the range; the chart rescales and shows its full extent.
  void SetRange(const TAxisRange& range);

  // Numeric marks by default; SetDateTimeMarks switches to date-time marks in `format`.
  void SetDateTimeMarks(const std::string& format = "dd.mm.yy hh:nn");
  QSharedPointer<TChartTicker> Ticker() const;
  // The handler through which every mark text of this axis passes.
  void SetMarkTextHandler(TMarkTextHandler handler);

 private:
  TChart& chart_;
  QCPAxis* axis_;
  TAxisRange range_;
  QSharedPointer<TChartTicker> ticker_;
};

// A point of a series, as the hint and the tools find it.
struct TChartPoint {
  TChartSeries* Series = nullptr;
  int Index = 0;  // index of the point in the series' Data()
};

class TChart : public QCustomPlot {
  Q_OBJECT

 public:
  explicit TChart(QWidget* parent = nullptr);
  ~TChart() override;

  // The layers the chart adds to the library's own.
  static inline const QString kBandsLayer = QStringLiteral("bands");
  static inline const QString kFramesLayer = QStringLiteral("frames");
  static inline const QString kRubberBandLayer = QStringLiteral("rubberband");

  // Series, in the order they were added.
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  TChartSeries& SeriesAt(int index) const { return *series_[static_cast<std::size_t>(index)]; }
  int IndexOfSeries(const TChartSeries& series) const;  // -1 when not on this chart
  TChartSeries* SeriesOfPlottable(const QCPAbstractPlottable* plottable) const;
  // Takes the series and draws it; returns its place on the chart.
  TChartSeries& AddSeries(std::unique_ptr<TStatisticSeries> series);
  // The same with the drawing of its points made already (MakeChartPoints, any thread): taken
  // over without a pass over the points.
  virtual TChartSeries& AddSeries(std::unique_ptr<TStatisticSeries> series, TChartPoints drawing);
  // Takes the series and draws it as bars: one from 0 to each point's value, at its X.
  TChartSeries& AddBarSeries(std::unique_ptr<TStatisticSeries> series);
  // Removes the series from the chart and destroys it.
  void RemoveSeries(TChartSeries& series);
  void RemoveAllSeries();
  int ActiveSeriesCount() const;
  // Called by TChartSeries after a change: rescale and repaint.
  void SeriesChanged();

  TChartAxis& BottomAxis() { return bottom_; }
  TChartAxis& LeftAxis() { return left_; }
  const TChartExtent& Extent() const { return extent_; }
  // Stores the fixed extent; the chart rescales and shows its full extent.
  void SetExtent(const TChartExtent& extent);
  TDoubleRect FullExtent() const;
  TDoubleRect CurrentExtent() const;
  // Shows `extent` without changing any fixed bound (a mouse zoom or pan).
  void SetCurrentExtent(const TDoubleRect& extent);
  // Moves the visible extent by dx pixels to the right and dy pixels up (a pan; no fixed bound
  // changes).
  void PanByPixels(double dx, double dy);
  // Ends a mouse zoom: the visible extent becomes the full extent.
  void ZoomFull();
  bool IsZoomed() const { return zoomed_; }

  // Conversions between widget pixels ("image") and graph units, as of the last layout.
  double XImageToGraph(double x) const;
  double YImageToGraph(double y) const;
  double XGraphToImage(double x) const;
  double YGraphToImage(double y) const;
  QPointF ImageToGraph(QPointF p) const { return {XImageToGraph(p.x()), YImageToGraph(p.y())}; }
  // The plot area in widget pixels.
  QRect PlotRect() const;

  void SetAxesVisible(bool visible);
  bool AxesVisible() const;
  void SetLegendVisible(bool visible);
  bool LegendVisible() const;

  void SetAllowZoom(bool allow) { allowZoom_ = allow; }
  bool AllowZoom() const { return allowZoom_; }

  // The rubber band, an unfilled rectangle with a black pen of width 1, in widget pixels; only
  // its own layer is redrawn.
  void ShowRubberBand(const QRectF& rect);
  void HideRubberBand();
  bool RubberBandVisible() const;

  // Repaints the whole chart at the next turn of the event loop (repeated calls paint once).
  void Repaint();

  // The nearest drawn point of an active series within `radius` pixels of `pos`; of a bar series
  // anywhere on the bar, give or take `radius`.
  std::optional<TChartPoint> PointAt(QPointF pos, double radius = 4) const;
  // The hint text for a point; an empty text shows no hint. With no handler no hint is shown.
  std::function<QString(const TChartSeries& series, int index)> OnDataPointHint;
  // A click on the legend entry of a series, with the keyboard modifiers held.
  std::function<void(TChartSeries& series, Qt::KeyboardModifiers modifiers)> OnLegendSeriesClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A tooltip request over a data point shows that point's hint; elsewhere the request goes on to
  // the parents as usual (the panel that holds the chart has its own hint).
  bool event(QEvent* event) override;

  // Adds a layerable that paints with `paint` on `layer`; clipped to the plot area when asked.
  TChartPaintLayerable* AddPaintLayer(const QString& layer, std::function<void(QCPPainter&)> paint,
                                      bool clipToPlot);

 private:
  friend class TChartAxis;
  void Rescale();
  // Shows the hint of the point at `pos`, or hides the hint shown; true when a hint is shown.
  bool ShowHint(QPointF pos, QPoint globalPos);
  void LegendClicked(QCPLegend* legend, QCPAbstractLegendItem* item, QMouseEvent* event);

  std::vector<std::unique_ptr<TChartSeries>> series_;
  TChartAxis bottom_;
  TChartAxis left_;
  TChartExtent extent_;
  bool zoomed_ = false;
  bool allowZoom_ = true;
  std::optional<QPointF> zoomStart_;  // a zoom drag is in progress from here
  std::vector<std::unique_ptr<TChartPaintLayerable>> paintLayers_;
  TChartPaintLayerable* rubberBand_ = nullptr;
  QRectF rubberRect_;
  bool rubberVisible_ = false;
};
