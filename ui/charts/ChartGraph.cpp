#include "ui/charts/ChartGraph.h"

#include "core/concurrency/ParallelFor.h"

TChartGraph::TChartGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

void TChartGraph::draw(QCPPainter* painter) {
  if (!planned_) PrepareLayer();
  tookPrepared_ = false;
  QCPGraph::draw(painter);
  lastDrawPrepared_ = tookPrepared_;
  // Whatever this draw did not ask for is dropped: the next draw may see other points or axes.
  reductions_.clear();
  planned_ = false;
}

void TChartGraph::PrepareLayer() {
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
  struct TPart {
    const TChartGraph* Graph;
    TReduction* Reduction;
  };
  std::vector<TPart> parts;
  for (TChartGraph* graph : graphs)
    for (TReduction& reduction : graph->reductions_) parts.push_back({graph, &reduction});
  // The library's reductions keep nothing of their own (no cache, no mutable member): each writes
  // only its own result, reading the points through the const container and the axes through
  // their const coordinate conversions, which the GUI thread leaves alone while it waits here.
  ParallelForDynamic(parts.size(),
                     [&](int, std::size_t i) { parts[i].Graph->Reduce(*parts[i].Reduction); });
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
