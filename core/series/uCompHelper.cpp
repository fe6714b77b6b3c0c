/*
 * Implements the shared series helpers: copying points alone or with appearance and title, marking
 * and testing empty points through a NaN Y, reading and setting the appearance switches, and the
 * number text used for model texts and reports.
 */
#include "core/series/uCompHelper.h"

#include <cmath>
#include <limits>

#include "core/base/Messages.h"
#include "core/text/NumberText.h"

void CopySeries(TStatisticSeries& dest, const TStatisticSeries& source) {
  CopySeriesPoints(dest, source);
  dest.Appearance = source.Appearance;
  dest.Title = source.Title;
}

void CopySeriesPoints(TStatisticSeries& dest, const TStatisticSeries& source) {
  dest.CopyPoints(source.Points());
}

bool IsEmptyPoint(const TStatisticSeries& series, int index) {
  return std::isnan(series.YValue(index));
}

bool IsNaNPoint(const TStatisticSeries& series, int index) { return IsEmptyPoint(series, index); }

// A false flag does nothing, so it never restores an emptied point; only a true flag blanks
// colour, Y and X.
void SetPointEmpty(TStatisticSeries& series, int index, bool flag) {
  if (!flag) return;
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  series.SetPointColor(index, clNone);
  series.SetYValue(index, nan);
  series.SetXValue(index, nan);
}

bool GetShowLines(const TStatisticSeries& series) { return series.Appearance.ShowLines; }
void SetShowLines(TStatisticSeries& series, bool showLines) {
  series.Appearance.ShowLines = showLines;
}
TColor SeriesColor(const TStatisticSeries& series) { return series.Appearance.SeriesColor; }
void SetSeriesColor(TStatisticSeries& series, TColor color) {
  series.Appearance.SeriesColor = color;
}

void ShowNotImplemented() { ShowMessage("Не реализовано"); }

std::string FormatValue(long double value) { return FormatGeneralExtended(value, 8); }

// Built on FormatValue so that a sum reads "a + 2" or "a-3" without a doubled sign.
std::string FormatSignedTerm(long double value) {
  // NaN yields the empty text, so no term is appended at all.
  if (std::isnan(value)) return {};
  if (value < 0) return FormatValue(value);
  return " + " + FormatValue(value);
}
