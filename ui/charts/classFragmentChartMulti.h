#pragma once
// The fragment chart: an interval-marking chart that shows several series at once, each rescaled
// into a common band from BandBottom (0) to BandTop (100), so that series of very different
// magnitude can be compared. One series is current and drawn with a thicker line; the left axis
// reads in the current series' own units. The legend stands under the plot (PlaceLegendBelowPlot),
// five entries to a row, clear of the curves and the fragments.
//
// The Y values stored in the chart's series are display values:
//   display = raw * Scales(i) + Offsets(i),
//   Scales(i) = (BandTop - BandBottom) / (Max - Min),  Offsets(i) = (BandBottom - Min) * Scales(i),
// with (Min, Max) = Ranges(i), so Min is drawn at the band's bottom and Max at its top. The chart
// keeps one TSeriesScale per series, entry i for series i: series are only added at the end
// (AddSeries, then AddSeriesScale) and removed all together (ClearChart, or RemoveAllSeries and
// ClearScales).

#include <QString>

#include <vector>

#include "ui/charts/classSmartChart.h"

class TFragmentChart : public TSmartChart {
  Q_OBJECT

 public:
  struct TRange {
    double Min = 0;
    double Max = 0;
  };

  explicit TFragmentChart(QWidget* parent = nullptr);
  ~TFragmentChart() override;

  const double BandTop = 100.0;
  const double BandBottom = 0.0;

  // What the chart keeps of one series.
  struct TSeriesScale {
    double Maximum = 0;  // its Y maximum as recorded when it was added
    double Minimum = 0;  // its Y minimum as recorded when it was added
    TRange Range;        // the values shown at the band's bottom and top
    double Scale = 1;    // display scale
    double Offset = 0;   // display offset
  };

  // The number of series with a scale (AddSeriesScale since the last ClearScales).
  int ScaleCount() const { return static_cast<int>(scales_.size()); }
  // The entries of series `index`; std::out_of_range unless 0 <= index < ScaleCount().
  double Maxima(int index) const { return ScaleAt(index).Maximum; }
  double Minima(int index) const { return ScaleAt(index).Minimum; }
  const TRange& Ranges(int index) const { return ScaleAt(index).Range; }
  double Scales(int index) const { return ScaleAt(index).Scale; }
  double Offsets(int index) const { return ScaleAt(index).Offset; }
  int CurrentSeries() const { return currentSeries_; }

  // Registers the newest series with the range [min, max] (min - 1 ... max + 1 when the two are
  // equal), converts its points to display values and makes it current. Nothing unless the
  // newest series has no scale yet.
  void AddSeriesScale(double min, double max);
  // Shows series `index` with the range [newMin, newMax] (newMin > newMax turns it upside down).
  // Applies only finite, distinct bounds that give a finite, non-zero scale; otherwise changes
  // nothing and returns false, for the caller to report.
  bool SetSeriesScale(int index, double newMin, double newMax);
  // Makes series `index` current: line width 4 and lines on; every other series width 2.
  // Nothing without series or for an index that names none.
  void SelectSeriesIndex(int index);
  // The same for the given series; when it is not on the chart every series gets width 2.
  void SelectSeries(const TChartSeries& series);

  // TSmartChart::ClearChart, then ClearScales.
  void ClearChart() override;
  // Forgets every series' scale; CurrentSeries stays.
  void ClearScales();

  // The raw value of a display value of series `index` (which must have a scale;
  // std::out_of_range otherwise).
  long double RawValue(int index, double display) const;
  // The left axis' text for the band value `display`: the current series' raw value in the
  // system's number format (8 digits); `text` unchanged while no series is current.
  QString LeftAxisMarkText(double display, const QString& text) const;

 private:
  void SetLineWidths(const TChartSeries* current);
  const TSeriesScale& ScaleAt(int index) const {
    return scales_.at(static_cast<std::size_t>(index));
  }

  int currentSeries_ = 0;
  std::vector<TSeriesScale> scales_;  // entry i for series i
};
