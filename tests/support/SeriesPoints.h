#pragma once
// Building small series and reading their points back, for tests.

#include <vector>

#include "core/series/classTimeSeries.h"

// A series with the points (xs[i], ys[i]).
inline TStatisticSeries SeriesOf(const std::vector<double>& xs, const std::vector<double>& ys) {
  TStatisticSeries s;
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) s.AddXY(xs[i], ys[i]);
  return s;
}

// A series with the values ys at the time stamps 0, 1, 2, ...
inline TStatisticSeries SeriesOfY(const std::vector<double>& ys) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < ys.size(); ++i) xs.push_back(static_cast<double>(i));
  return SeriesOf(xs, ys);
}

inline std::vector<double> Xs(const TStatisticSeries& s) {
  std::vector<double> v;
  for (const TSeriesPoint& p : s.Points()) v.push_back(p.X);
  return v;
}

inline std::vector<double> Ys(const TStatisticSeries& s) {
  std::vector<double> v;
  for (const TSeriesPoint& p : s.Points()) v.push_back(p.Y);
  return v;
}
