/*
 * Draws several series in one shared vertical band by mapping each series' values linearly into
 * BandBottom..BandTop, and lets the left axis read in the current series' own units. scales_ runs
 * parallel to the series, so AddSeriesScale must be called once per series, in series order, after
 * the series is added; SetSeriesScale later remaps a series that already has a scale. The current
 * series is drawn thicker, and its scale drives the left-axis labels.
 */
#include "ui/charts/classFragmentChartMulti.h"

#include <cmath>

#include "core/text/NumberText.h"
#include "ui/charts/uChartHelper.h"

namespace {

constexpr int kLineWidth = 2;
constexpr int kCurrentLineWidth = 4;
// Ten series, the most the fragments page puts on the chart, take two rows of the legend.
constexpr int kLegendColumns = 5;

}  // namespace

TFragmentChart::TFragmentChart(QWidget* parent) : TSmartChart(parent) {
  PlaceLegendBelowPlot(*this, kLegendColumns);
  LeftAxis().SetMarkTextHandler(
      [this](double value, QString& text) { text = LeftAxisMarkText(value, text); });
}

TFragmentChart::~TFragmentChart() = default;

void TFragmentChart::AddSeriesScale(double min, double max) {
  const std::size_t i = scales_.size();
  // A call past the number of series adds no scale.
  if (i >= static_cast<std::size_t>(SeriesCount())) return;
  // A flat series is widened by 1 on each side, so the width is 2 rather than 0: a constant 5 maps
  // against the range 4..6.
  if (min == max) {
    min -= 1;
    max += 1;
  }
  // With BandBottom 0 and BandTop 1, a min of 10 and a max of 30 give a scale of 0.05 and an
  // offset of -0.5, so 10 maps to 0 and 30 to 1.
  const double scale = (BandTop - BandBottom) / (max - min);
  const double offset = (BandBottom - min) * scale;
  scales_.push_back({max, min, {min, max}, scale, offset});
  TChartSeries& series = SeriesAt(static_cast<int>(i));
  // The points are overwritten with display values; the raw values are recovered only through
  // RawValue.
  for (TSeriesPoint& p : series.Data().MutablePoints()) p.Y = p.Y * scale + offset;
  series.PointsChanged();
  // The series just scaled becomes the current one.
  SelectSeriesIndex(static_cast<int>(i));
}

bool TFragmentChart::SetSeriesScale(int index, double newMin, double newMax) {
  if (index < 0 || index >= SeriesCount() || static_cast<std::size_t>(index) >= scales_.size())
    return false;
  // A division by a zero or non-finite width would turn every display value into Inf or NaN and
  // lose the series' values.
  if (!std::isfinite(newMin) || !std::isfinite(newMax) || newMin == newMax) return false;
  const double scale = (BandTop - BandBottom) / (newMax - newMin);
  const double offset = (BandBottom - newMin) * scale;
  if (scale == 0 || !std::isfinite(scale) || !std::isfinite(offset)) return false;
  TSeriesScale& kept = scales_[static_cast<std::size_t>(index)];
  TChartSeries& series = SeriesAt(index);
  for (TSeriesPoint& p : series.Data().MutablePoints())
    p.Y = (p.Y - kept.Offset) / kept.Scale * scale + offset;
  kept.Scale = scale;
  kept.Offset = offset;
  kept.Range = {newMin, newMax};
  series.PointsChanged();
  return true;
}

void TFragmentChart::SelectSeriesIndex(int index) {
  if (index < 0 || index >= SeriesCount()) return;
  currentSeries_ = index;
  SetLineWidths(&SeriesAt(index));
}

void TFragmentChart::SelectSeries(const TChartSeries& series) {
  if (SeriesCount() == 0) return;
  const int index = IndexOfSeries(series);
  if (index >= 0) currentSeries_ = index;
  // For a series not on the chart, every series gets the normal width and currentSeries_ stays
  // unchanged.
  SetLineWidths(index >= 0 ? &series : nullptr);
}

void TFragmentChart::SetLineWidths(const TChartSeries* current) {
  for (int i = 0; i < SeriesCount(); ++i) {
    TChartSeries& s = SeriesAt(i);
    TSeriesAppearance& a = s.Data().Appearance;
    a.LineWidth = &s == current ? kCurrentLineWidth : kLineWidth;
    // A current series whose lines were hidden shows them again, and ShowLines stays on after it
    // is deselected.
    if (&s == current) a.ShowLines = true;
    s.AppearanceChanged();
  }
}

void TFragmentChart::ClearChart() {
  TSmartChart::ClearChart();
  // The scales are cleared along with the series, so the two stay parallel.
  ClearScales();
}

void TFragmentChart::ClearScales() { scales_.clear(); }

long double TFragmentChart::RawValue(int index, double display) const {
  const TSeriesScale& s = ScaleAt(index);
  // Long double keeps extra digits through the inverse mapping.
  return (static_cast<long double>(display) - s.Offset) / s.Scale;
}

QString TFragmentChart::LeftAxisMarkText(double display, const QString& text) const {
  // With no series, or no scale for the current one, the default text is kept.
  if (SeriesCount() == 0 || currentSeries_ < 0 || currentSeries_ >= ScaleCount()) return text;
  return QString::fromStdString(FormatGeneralExtended(RawValue(currentSeries_, display), 8));
}
