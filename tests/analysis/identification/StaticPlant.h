#pragma once
// The synthetic plant of the static identification tests, y = 2 + 1.5*x1 - 0.7*x2 + noise, over
// three intervals of which the second is bad (the output sensor stuck near 40), and a plain
// double least-squares fit to check the engines against.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/series/classFragment.h"
#include "core/series/classTimeSeries.h"

struct StaticPlant {
  static constexpr int kPoints = 1000;
  static constexpr double kStart = 45000;      // days
  static constexpr double kStep = 1.0 / 1440;  // one minute
  static constexpr double kNoise = 0.05;

  TStatisticSeries X1, X2, Y;
  // Points 100..299 (good), 400..599 (bad), 700..899 (good).
  ArrayOfFragment Intervals;

  StaticPlant() {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> u(0, 1);
    std::normal_distribution<double> noise(0, kNoise);
    X1.Title = "x1";
    X2.Title = "x2";
    Y.Title = "y";
    for (int i = 0; i < kPoints; ++i) {
      const double t = Time(i);
      const double x1 = 5 + 3 * std::sin(i / 37.0) + 2 * u(rng);
      const double x2 = 3 + 2 * std::cos(i / 23.0) + u(rng);
      double y = 2 + 1.5 * x1 - 0.7 * x2 + noise(rng);
      if (i >= 400 && i < 600) y = 40 + noise(rng);
      X1.AddXY(t, x1);
      X2.AddXY(t, x2);
      Y.AddXY(t, y);
    }
    const char* names[] = {"A", "B", "C"};
    const int first[] = {100, 400, 700};
    for (int k = 0; k < 3; ++k) {
      TFragment f(TFragment::kGood, true, Time(first[k]), Time(first[k] + 199));
      f.Name = names[k];
      Intervals.push_back(f);
    }
  }

  static double Time(int i) { return kStart + i * kStep; }
  ArrayOfStatSeries Inputs() { return {&X1, &X2}; }
};

// y = k1*x1 + ... + kn*xn (+ k0) by the normal equations in double, solved by Gaussian elimination
// with partial pivoting; the coefficients in input order, the free term last.
inline std::vector<double> PlainLeastSquares(const std::vector<std::vector<double>>& x,
                                             const std::vector<double>& y, bool freeTerm) {
  const std::size_t n = x.size() + (freeTerm ? 1 : 0);
  auto regressor = [&](std::size_t j, std::size_t t) { return j < x.size() ? x[j][t] : 1.0; };
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0));
  for (std::size_t t = 0; t < y.size(); ++t)
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) a[i][j] += regressor(i, t) * regressor(j, t);
      a[i][n] += regressor(i, t) * y[t];
    }
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    std::swap(a[c], a[pivot]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (std::size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::vector<double> k(n);
  for (std::size_t i = 0; i < n; ++i) k[i] = a[i][n] / a[i][i];
  return k;
}

// The values of the series whose time stamps lie in the fragments.
inline std::vector<double> ValuesIn(const TStatisticSeries& s, const ArrayOfFragment& fragments) {
  std::vector<double> out;
  for (const TSeriesPoint& p : s.Points())
    for (const TFragment& f : fragments)
      if (f.StartTime <= p.X && p.X <= f.EndTime) {
        out.push_back(p.Y);
        break;
      }
  return out;
}

struct PlainFit {
  std::vector<double> K;  // inputs, then the free term
  double R2 = 0;
  double R2Adjusted = 0;
};

// The fit with its coefficient of determination 1 - SSE / SST and the adjusted one.
inline PlainFit PlainFitOf(const std::vector<std::vector<double>>& x,
                           const std::vector<double>& y) {
  PlainFit fit;
  fit.K = PlainLeastSquares(x, y, true);
  double mean = 0;
  for (double v : y) mean += v;
  mean /= static_cast<double>(y.size());
  double sse = 0, sst = 0;
  for (std::size_t t = 0; t < y.size(); ++t) {
    double m = fit.K.back();
    for (std::size_t j = 0; j < x.size(); ++j) m += fit.K[j] * x[j][t];
    sse += (y[t] - m) * (y[t] - m);
    sst += (y[t] - mean) * (y[t] - mean);
  }
  const double n = static_cast<double>(y.size());
  const double k = static_cast<double>(x.size());
  fit.R2 = 1 - sse / sst;
  fit.R2Adjusted = 1 - (n - 1) * (1 - fit.R2) / (n - k - 1);
  return fit;
}

// The population coefficient of variation of the values.
inline double PlainVariation(const std::vector<double>& v) {
  double mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double squares = 0;
  for (double x : v) squares += (x - mean) * (x - mean);
  return std::sqrt(squares / static_cast<double>(v.size())) / mean;
}
