#pragma once
// The factor page's request, testable without a window: the weights of the factors that drive one
// process parameter (the factor significance of a least-squares table made for the request, read
// back as the table the page shows).

#include <string>

#include "core/grid/StringGridData.h"
#include "core/series/classTimeSeries.h"

// The least-squares table takes at most this many columns in one role.
inline constexpr int kMaxFactorSeries = 99;

inline constexpr const char* kFactorNoSeriesText = "Укажите входной(ые) и выходной ряды!";
inline constexpr const char* kFactorNoInputText = "Не указан(ы) входной(ые) ряд(ы)!";
inline constexpr const char* kFactorTooManySeriesText = "Можно указать не более 99 рядов!";
// "%1": the series' title.
inline constexpr const char* kFactorShortSeriesText =
    "В ряде (%1) меньше точек, чем в первом факторе!";

// "Расчет" of the factor page.
struct TFactorTableRequest {
  // The listed series in list order: the factors, then the output; null for an item that names no
  // project series.
  ArrayOfStatSeries Series;

  // The checks, in this order: no series (kFactorNoSeriesText), one (kFactorNoInputText), more
  // than kMaxFactorSeries (kFactorTooManySeriesText); then a listed series that is gone, refused
  // with an empty message (the calculation does not run, nothing is said); then a series with
  // fewer points than the first factor (kFactorShortSeriesText with its title).
  bool Validate(std::string* error) const;
  // FactorTable of the request's series. Any thread; the series are only read.
  TStringGridData Run() const;
};

// The factor table of `series` (the factors, then the output), computed on a table of its own;
// empty when the fit gives none. Every series is read at the point indexes of the first.
TStringGridData FactorTable(const ArrayOfStatSeries& series);
