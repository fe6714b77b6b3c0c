#pragma once
// Synthetic series for the dynamic identification tests: sampled inputs and the outputs of
// difference-equation plants driven by them.

#include <random>
#include <string>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "tests/support/SeriesPoints.h"

namespace dynamicplants {

inline constexpr double kStart = 45000;  // a date, days

inline TStatisticSeries Series(const std::string& title, const std::vector<double>& ys,
                               double stepMinutes = 1) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < ys.size(); ++i)
    xs.push_back(kStart + static_cast<double>(i) * stepMinutes / 1440);
  TStatisticSeries s = SeriesOf(xs, ys);
  s.Title = title;
  return s;
}

// Random levels held for a few samples, the kind of input a plant test applies.
inline std::vector<double> Steps(std::size_t n, unsigned seed, double mean = 0) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> level(-1, 1);
  std::uniform_int_distribution<int> hold(3, 12);
  std::vector<double> x;
  while (x.size() < n) {
    const double v = mean + level(rng);
    for (int k = hold(rng); k > 0 && x.size() < n; --k) x.push_back(v);
  }
  return x;
}

// y[i] = sum a_k y[i-k] + sum b_k x[i-k-delay] + c, with zero before the start and after the
// end (a negative delay reads inputs ahead).
inline std::vector<double> Plant(const std::vector<double>& x, const std::vector<double>& a,
                                 const std::vector<double>& b, double c, int delay,
                                 double noise = 0, unsigned seed = 1) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> e(0, noise > 0 ? noise : 1);
  std::vector<double> y(x.size(), 0.0);
  auto at = [](const std::vector<double>& v, long long i) {
    return i >= 0 && i < static_cast<long long>(v.size()) ? v[static_cast<std::size_t>(i)] : 0.0;
  };
  for (std::size_t i = 0; i < x.size(); ++i) {
    const long long t = static_cast<long long>(i);
    double v = c;
    for (std::size_t k = 0; k < a.size(); ++k) v += a[k] * at(y, t - 1 - static_cast<long long>(k));
    for (std::size_t k = 0; k < b.size(); ++k)
      v += b[k] * at(x, t - delay - static_cast<long long>(k));
    y[i] = v + (noise > 0 ? noise * e(rng) : 0);
  }
  return y;
}

}  // namespace dynamicplants

using dynamicplants::Plant;
using dynamicplants::Series;
using dynamicplants::Steps;
