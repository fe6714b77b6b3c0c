#include "ui/charts/ChartGraph.h"

#include <cstring>

#include "core/concurrency/ParallelFor.h"

TChartGraph::TChartGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

void TChartGraph::draw(QCPPainter* painter) {
  if (!planned_) PrepareLayer(*painter);
  tookPrepared_ = false;
  lineApart_ = false;
  QCPGraph::draw(painter);
  lastDrawPrepared_ = tookPrepared_;
  lastLineDrawnApart_ = lineApart_;
  // Whatever this draw did not ask for is dropped: the next draw may see other points or axes.
  reductions_.clear();
  line_.reset();
  planned_ = false;
}

void TChartGraph::PrepareLayer(const QCPPainter& painter) {
  QCPLayer* drawing = layer();
  if (!drawing) return;
  // The layer draws its visible children in this order, each once, and nothing they read changes
  // meanwhile; the graphs before this one are drawn already.
  std::vector<TChartGraph*> graphs;
  bool after = false;
  for (QCPLayerable* child : drawing->children()) {
    after = after || child == this;
    auto* graph = dynamic_cast<TChartGraph*>(child);
    if (!after || !graph || graph->planned_ || !graph->realVisibility()) continue;
    graph->PlanReductions();
    graphs.push_back(graph);
  }
  // The lines drawn apart: every graph drawn after this one on the layer is painted with the
  // same painter under the same clip (the layer sets each child's clip to its axis rect, and all
  // of these graphs draw on it), which each graph checks again when it lays its picture. Each
  // picture has the plot's size, so no more lines are drawn apart than there are workers to draw
  // them; the others are drawn on the plot.
  const QSize device(painter.device()->width(), painter.device()->height());
  const QRegion clip = painter.hasClipping() ? painter.clipRegion() : QRegion();
  int picturesLeft = WorkerBudget();
  struct TPart {
    TChartGraph* Graph;
    TReduction* Reduction;
    bool DrawApart;  // the graph's line, drawn apart once this, its reduction, is made
  };
  std::vector<TPart> parts;
  for (TChartGraph* graph : graphs) {
    const bool apart = picturesLeft > 0 && graph->LineCanBeDrawnApart(painter);
    if (apart) --picturesLeft;
    for (TReduction& reduction : graph->reductions_)
      parts.push_back({graph, &reduction, apart && !reduction.Scatter});
  }
  // The library's reductions keep nothing of their own (no cache, no mutable member): each writes
  // only its own result, reading the points through the const container and the axes through
  // their const coordinate conversions, which the GUI thread leaves alone while it waits here.
  ParallelForDynamic(parts.size(), [&](int, std::size_t i) {
    const TPart& part = parts[i];
    part.Graph->Reduce(*part.Reduction);
    if (part.DrawApart) part.Graph->DrawLineApart(device, clip);
  });
}

bool TChartGraph::LineCanBeDrawnApart(const QCPPainter& painter) const {
  if (reductions_.empty() || mLineStyle == lsNone || mLineStyle == lsImpulse) return false;
  if (mPen.style() == Qt::NoPen || mPen.color().alpha() != 255 ||
      mPen.brush().style() != Qt::SolidPattern)
    return false;
  QList<QCPDataRange> selected, unselected;
  getDataSegments(selected, unselected);
  if (!selected.isEmpty() || unselected.size() != 1) return false;
  const QPaintDevice* device = painter.device();
  return device != nullptr && device->devicePixelRatio() == 1 &&
         painter.deviceTransform().isIdentity() && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter.modes() == QCPPainter::pmDefault;
}

void TChartGraph::DrawLineApart(QSize device, const QRegion& clip) {
  QList<QCPDataRange> selected, unselected;
  getDataSegments(selected, unselected);
  TLinePicture line;
  // The points the library's draw will hand to drawLinePlot for the run.
  getLines(&line.Lines, unselected.first().adjusted(-1, 1));
  line.Pen = mPen;
  line.Clip = clip;
  line.Picture = QImage(device, QImage::Format_ARGB32_Premultiplied);
  line.Picture.fill(Qt::transparent);
  {
    QCPPainter painter(&line.Picture);
    if (!clip.isEmpty()) painter.setClipRegion(clip);
    painter.setPen(mPen);
    painter.setBrush(Qt::NoBrush);
    applyDefaultAntialiasingHint(&painter);
    line.Hints = painter.renderHints();
    if (painter.antialiasing()) return;  // blended edges: drawn on the plot itself
    drawPolyline(&painter, line.Lines);
  }
  line_ = std::move(line);
}

bool TChartGraph::PictureFits(const QCPPainter& painter, const QVector<QPointF>& lines) const {
  if (!line_ || !LineCanBeDrawnApart(painter) || painter.pen() != line_->Pen ||
      painter.renderHints() != line_->Hints ||
      (painter.hasClipping() ? painter.clipRegion() : QRegion()) != line_->Clip ||
      painter.device()->width() != line_->Picture.width() ||
      painter.device()->height() != line_->Picture.height() || lines.size() != line_->Lines.size())
    return false;
  // The same points to the bit (QPointF's own comparison is fuzzy).
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QPointF& a = lines.at(i);
    const QPointF& b = line_->Lines.at(i);
    if (std::memcmp(&a, &b, sizeof a) != 0) return false;
  }
  return true;
}

void TChartGraph::PlanReductions() {
  planned_ = true;
  reductions_.clear();
  // The library's draw gives up on the same conditions.
  if (!mKeyAxis || !mValueAxis || mKeyAxis->range().size() <= 0 || mDataContainer->isEmpty())
    return;
  if (mLineStyle == lsNone && mScatterStyle.isNone()) return;
  QCPGraphDataContainer::const_iterator begin, end;
  getVisibleDataBounds(begin, end, QCPDataRange(0, dataCount()));
  if (static_cast<std::size_t>(end - begin) < kSmallWork) return;
  // The library's draw asks for the line of each segment, an unselected one widened by a point
  // on either side, and for the markers of the segment itself.
  QList<QCPDataRange> selected, unselected;
  getDataSegments(selected, unselected);
  for (const QCPDataRange& segment : unselected) {
    if (mLineStyle != lsNone) AddReduction(false, segment.adjusted(-1, 1));
    if (!mScatterStyle.isNone()) AddReduction(true, segment);
  }
  for (const QCPDataRange& segment : selected) {
    if (mLineStyle != lsNone) AddReduction(false, segment);
    if (!mScatterStyle.isNone()) AddReduction(true, segment);
  }
}

void TChartGraph::AddReduction(bool scatter, const QCPDataRange& range) {
  QCPGraphDataContainer::const_iterator begin, end;
  getVisibleDataBounds(begin, end, range);
  if (begin == end) return;
  const auto origin = mDataContainer->constBegin();
  reductions_.push_back(
      {scatter, static_cast<int>(begin - origin), static_cast<int>(end - origin), {}});
}

void TChartGraph::Reduce(TReduction& reduction) const {
  const auto origin = mDataContainer->constBegin();
  const auto begin = origin + reduction.Begin;
  const auto end = origin + reduction.End;
  if (reduction.Scatter)
    QCPGraph::getOptimizedScatterData(&reduction.Points, begin, end);
  else
    QCPGraph::getOptimizedLineData(&reduction.Points, begin, end);
}

bool TChartGraph::TakePrepared(bool scatter, QVector<QCPGraphData>* points,
                               QCPGraphDataContainer::const_iterator begin,
                               QCPGraphDataContainer::const_iterator end) const {
  // The library hands an empty vector to fill; a reduction is shared with it, not copied.
  if (reductions_.empty() || !points || !points->isEmpty()) return false;
  const auto origin = mDataContainer->constBegin();
  const int first = static_cast<int>(begin - origin);
  const int last = static_cast<int>(end - origin);
  for (const TReduction& r : reductions_) {
    if (r.Scatter != scatter || r.Begin != first || r.End != last) continue;
    *points = r.Points;
    tookPrepared_ = true;
    return true;
  }
  return false;
}

void TChartGraph::getOptimizedLineData(QVector<QCPGraphData>* lineData,
                                       const QCPGraphDataContainer::const_iterator& begin,
                                       const QCPGraphDataContainer::const_iterator& end) const {
  if (!TakePrepared(false, lineData, begin, end))
    QCPGraph::getOptimizedLineData(lineData, begin, end);
}

void TChartGraph::getOptimizedScatterData(QVector<QCPGraphData>* scatterData,
                                          QCPGraphDataContainer::const_iterator begin,
                                          QCPGraphDataContainer::const_iterator end) const {
  if (!TakePrepared(true, scatterData, begin, end))
    QCPGraph::getOptimizedScatterData(scatterData, begin, end);
}

void TChartGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const {
  // As the library's: nothing for an invisible pen, the graph's antialiasing, then the line.
  if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0) return;
  applyDefaultAntialiasingHint(painter);
  if (!PictureFits(*painter, lines)) {
    drawPolyline(painter, lines);
    return;
  }
  const QRect area = line_->Clip.isEmpty() ? line_->Picture.rect()
                                           : line_->Clip.boundingRect() & line_->Picture.rect();
  painter->drawImage(area.topLeft(), line_->Picture, area);
  lineApart_ = true;
}
