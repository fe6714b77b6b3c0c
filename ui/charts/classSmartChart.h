#pragma once
// The interval-marking chart: a chart on which the user marks time intervals of the X axis with
// the mouse. The intervals are a list of TFragment owned by the chart, drawn as bands of their
// colour under the series and as black frames over them (only enabled fragments that overlap the
// visible X range, cut at its edges). Every change of the list fires OnFragmentsChanged once.
//
// Mouse marking, in selection mode and with at least one series on the chart:
//   left press   starts a selection at the X under the mouse, clamped to the visible X range;
//   move         draws the rubber band from the start to the mouse (the X is not clamped), on the
//                chart's rubber-band layer only;
//   release      (any button) ends it at the clamped X; equal ends add nothing, reversed ends are
//                swapped, then AddFragment;
//   right press, or the mouse leaving the chart while selecting, cancels the selection.
// While a button is held the window system reports no leaving: leaving is seen in the move events
// (a position outside the widget).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/series/classFragment.h"
#include "ui/charts/classChart.h"

class TSmartChart : public TChart {
  Q_OBJECT

 public:
  explicit TSmartChart(QWidget* parent = nullptr);
  ~TSmartChart() override;

  // Fired at the end of ClearChart.
  std::function<void(TSmartChart&)> OnChartCleared;
  // Fired by DoFragmentsChanged.
  std::function<void(TSmartChart&)> OnFragmentsChanged;
  // Kind (0 bad, 1 good) and enabled flag of the fragments made by the mouse and by AddFragment.
  std::uint8_t NewFragmentKind = TFragment::kBad;
  bool NewFragmentEnabled = false;

  bool Selecting() const { return selecting_; }
  double SelStartX() const { return selStartX_; }
  double SelEndX() const { return selEndX_; }
  bool SelectionMode() const { return selectionMode_; }
  const ArrayOfFragment& Fragments() const { return fragments_; }
  int FragmentCount() const { return static_cast<int>(fragments_.size()); }

  // Appends a fragment of NewFragmentKind and NewFragmentEnabled over [start, end] with an empty
  // name, renumbers, DoFragmentsChanged.
  void AddFragment(long double startTime, long double endTime);
  // AddFragment for each [start, end] in turn, with one renumbering and one DoFragmentsChanged at
  // the end (the same fragments and names; nothing, and no event, for none).
  void AddFragments(const std::vector<std::pair<long double, long double>>& spans);
  // Appends an enabled fragment of that kind and name; no renumbering; DoFragmentsChanged.
  void AddNamedFragment(const std::string& name, std::uint8_t kind, long double startTime,
                        long double endTime);
  // AddNamedFragment for each fragment in turn (its name, kind and times), with one
  // DoFragmentsChanged at the end (nothing, and no event, for none): a handler that reads every
  // fragment runs once, not once per fragment.
  void AddNamedFragments(const ArrayOfFragment& fragments);
  // Overwrites name, times and kind (the colour follows the kind) of fragment `index`; no
  // renumbering; DoFragmentsChanged. Nothing when `index` names no fragment.
  void SetFragment(int index, const std::string& name, std::uint8_t kind, long double startTime,
                   long double endTime);
  // Removes fragment `index`, renumbers, DoFragmentsChanged. Nothing when `index` names no
  // fragment.
  void DeleteFragment(int index);
  // Removes every fragment and runs DoFragmentsChanged; nothing (no event) when there are none.
  void ClearFragments();
  // Fragment i whose name is empty or begins with "Интервал " is named "Интервал " and i + 1.
  void NumberFragments();

  // Fires OnFragmentsChanged, then repaints.
  virtual void DoFragmentsChanged();
  // ClearFragments, removes and destroys every series, hides legend and axes, fires
  // OnChartCleared.
  virtual void ClearChart();
  // Adds the series and shows the legend and the axes.
  using TChart::AddSeries;
  TChartSeries& AddSeries(std::unique_ptr<TStatisticSeries> series, TChartPoints drawing) override;
  // Removes and destroys the series; hides the legend when none is left.
  virtual void DeleteSeries(TChartSeries& series);

  // On: the mouse marks fragments and the chart's own mouse zoom is off. Off: the zoom is on.
  void SetSelectionMode(bool on);
  // The horizontal-split cursor while selecting, the default cursor otherwise.
  void SetSelecting(bool on);
  // Stores the handler and redraws.
  void SetOnChartCleared(std::function<void(TSmartChart&)> handler);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The X in graph units under widget column x, clamped to the visible X range.
  double ClampedGraphX(double x) const;
  void CancelSelection();
  // Calls draw(rect, fragment) for every fragment to paint, with its rectangle in widget pixels.
  void ForEachVisibleFragment(
      const std::function<void(const QRectF&, const TFragment&)>& draw) const;
  void PaintBands(QCPPainter& painter) const;
  void PaintFrames(QCPPainter& painter) const;

  ArrayOfFragment fragments_;
  bool selecting_ = false;
  double selStartX_ = 0;
  double selEndX_ = 0;
  bool selectionMode_ = false;
};
