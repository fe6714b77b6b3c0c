#include "core/models/classDynamicModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "core/models/classModelCommon.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"

namespace {

bool ArrayHolds(const arrayOfExtended& values, std::int32_t order) {
  return order >= 0 && values.size() > static_cast<std::size_t>(order);
}

// The difference equation can run: orders not negative and both coefficient arrays long enough.
bool CanRun(const TDynamicModel& model) {
  return ArrayHolds(model.CoefX, model.OrderX) && ArrayHolds(model.CoefY, model.OrderY);
}

// `s` rounded to double into `y`, returned as the extended value of `y` (which it holds exactly).
// On the x87 unit the rounding is a store and a load; written out here so that the value goes
// straight back into the unit instead of through the vector registers and memory once more.
inline long double RoundedToDouble(long double s, double& y) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  long double r;
  asm("fstpl %1\n\tfldl %1" : "=t"(r), "=m"(y) : "0"(s));
  return r;
#else
  y = static_cast<double>(s);
  return y;
#endif
}

// The recursion of the run from point `from` on, for orders known when compiled (the orders the
// pages offer), with the same operations in the same order as the general loop of RunEquation:
// the last OrderY outputs kept in extended locals (which hold a double exactly), the rounding of
// each output straight back into them and the rare value beyond the double range handled outside
// the loop, so that the chain of dependent operations from one output to the next is the
// operations alone. The extended sum of the values (gaps skipped, in point order) is continued in
// `total`.
template <int OrderX, int OrderY, bool FreeTerm>
void RunFixedOrders(const TDynamicModel& model, std::span<const TSeriesPoint> in,
                    bool zeroBeyondRange, std::vector<TSeriesPoint>& out, std::size_t from,
                    TRunTotal& total) {
  long double b[OrderX + 1];
  long double a[OrderY + 1];
  for (int k = 0; k <= OrderX; ++k) b[k] = model.CoefX[static_cast<std::size_t>(k)];
  for (int k = 1; k <= OrderY; ++k) a[k] = model.CoefY[static_cast<std::size_t>(k)];
  const long double y0 = model.EquationFreeTerm;
  long double last[OrderY + 1];  // last[k] = the output k points back
  for (int k = 1; k <= OrderY; ++k) last[k] = out[from - static_cast<std::size_t>(k)].Y;
  long double sum = total.Sum;
  std::size_t values = total.Count;
  const std::size_t count = in.size();
  const auto advance = [&last](long double y) {
#pragma GCC unroll 8
    for (int k = OrderY; k > 1; --k) last[k] = last[k - 1];
    if (OrderY > 0) last[1] = y;
  };
  std::size_t i = from;
  while (i < count) {
    for (; i < count; ++i) {
      long double s = 0;
#pragma GCC unroll 8
      for (int k = 0; k <= OrderX; ++k) s += b[k] * in[i - static_cast<std::size_t>(k)].Y;
#pragma GCC unroll 8
      for (int k = 1; k <= OrderY; ++k) s -= a[k] * last[k];
      if (FreeTerm) s += y0;
      double y;
      const long double extended = RoundedToDouble(s, y);
      if (zeroBeyondRange && std::isinf(y)) break;  // a branch, never a select on the chain
      out[i] = {in[i].X, y};
      if (!std::isnan(y)) {
        sum += extended;
        ++values;
      }
      advance(extended);
    }
    if (i == count) break;
    out[i] = {in[i].X, 0.0};  // beyond the double range
    sum += 0.0L;
    ++values;
    advance(0.0L);
    ++i;
  }
  total.Sum = sum;
  total.Count = values;
}

using TFixedRun = void (*)(const TDynamicModel&, std::span<const TSeriesPoint>, bool,
                           std::vector<TSeriesPoint>&, std::size_t, TRunTotal&);
constexpr int kFixedOrdersX = 3;  // input orders 0 .. 2
constexpr int kFixedOrdersY = 5;  // output orders 0 .. 4

template <int OrderX, int OrderY>
void RunFixedOrdersOf(const TDynamicModel& model, std::span<const TSeriesPoint> in,
                      bool zeroBeyondRange, std::vector<TSeriesPoint>& out, std::size_t from,
                      TRunTotal& total) {
  if (model.HasFreeTerm)
    RunFixedOrders<OrderX, OrderY, true>(model, in, zeroBeyondRange, out, from, total);
  else
    RunFixedOrders<OrderX, OrderY, false>(model, in, zeroBeyondRange, out, from, total);
}

template <int OrderX, int... OrderY>
constexpr std::array<TFixedRun, sizeof...(OrderY)> FixedRow(std::integer_sequence<int, OrderY...>) {
  return {&RunFixedOrdersOf<OrderX, OrderY>...};
}
constexpr std::array<std::array<TFixedRun, kFixedOrdersY>, kFixedOrdersX> kFixedRuns = {
    FixedRow<0>(std::make_integer_sequence<int, kFixedOrdersY>()),
    FixedRow<1>(std::make_integer_sequence<int, kFixedOrdersY>()),
    FixedRow<2>(std::make_integer_sequence<int, kFixedOrdersY>())};

// The run of the difference equation on x into `out` (its memory reused). The first h points take
// their Y from `start` (0 when there is none); with `start`, a value beyond the double range is
// stored as 0. `total` (when given) := the extended sum of the run's values, gaps skipped, in
// point order, and their number.
void RunEquation(const TDynamicModel& model, const TStatisticSeries& x,
                 const TStatisticSeries* start, std::vector<TSeriesPoint>& out,
                 TRunTotal* total = nullptr) {
  const std::span<const TSeriesPoint> in = x.Points();
  const std::size_t count = in.size();
  const std::size_t h = static_cast<std::size_t>(std::max(model.OrderX, model.OrderY));
  const std::size_t orderX = static_cast<std::size_t>(model.OrderX);
  const std::size_t orderY = static_cast<std::size_t>(model.OrderY);

  TRunTotal sums;
  out.resize(count);
  for (std::size_t i = 0; i < std::min(h, count); ++i) {
    out[i] = {in[i].X, start != nullptr ? start->YValue(static_cast<int>(i)) : 0.0};
    if (!std::isnan(out[i].Y)) {
      sums.Sum += out[i].Y;
      ++sums.Count;
    }
  }
  if (h < count && orderX < kFixedOrdersX && orderY < kFixedOrdersY) {
    kFixedRuns[orderX][orderY](model, in, start != nullptr, out, h, sums);
  } else {
    for (std::size_t i = h; i < count; ++i) {
      long double s = 0;
      for (std::size_t k = 0; k <= orderX; ++k) s += model.CoefX[k] * in[i - k].Y;
      for (std::size_t k = 1; k <= orderY; ++k) s -= model.CoefY[k] * out[i - k].Y;
      if (model.HasFreeTerm) s += model.EquationFreeTerm;
      double y = static_cast<double>(s);
      if (start != nullptr && std::isinf(y)) y = 0;
      out[i] = {in[i].X, y};
      if (!std::isnan(y)) {
        sums.Sum += y;
        ++sums.Count;
      }
    }
  }
  if (total != nullptr) *total = sums;
}

std::unique_ptr<TStatisticSeries> RunEquation(const TDynamicModel& model, const TStatisticSeries& x,
                                              const TStatisticSeries* start) {
  std::vector<TSeriesPoint> out;
  RunEquation(model, x, start, out);
  auto series = std::make_unique<TStatisticSeries>();
  series->AssignPoints(std::move(out));
  return series;
}

// The five metrics of the model output against the measured output, from their sums.
void FillDynamicMetrics(const TDynamicModel& model, const TStatisticSeries& actual,
                        const TErrorSums& sums, arrayOfExtended& metrics) {
  const long double n = actual.Count();
  const long double spread = sums.Syy * sums.Smm;
  const long double r2 = spread == 0 ? NotComputable : sums.Sxy * sums.Sxy / spread;
  const long double freedom = n - model.OrderX - model.OrderY - 2.0L;
  metrics[dmDetermination] = r2;
  metrics[dmDeterminationAdjusted] =
      spread == 0 || freedom == 0 ? NotComputable : 1 - (n - 1) * (1 - r2) / freedom;
  metrics[dmRootMeanSquareError] = std::sqrt(sums.SumE2 / n);
  metrics[dmMeanAbsoluteError] = sums.SumAbsE / n;
  metrics[dmMaxAbsoluteError] = sums.MaxAbsE;
}

// The terms of a polynomial from `order` down to the constant (see GetTransferFunction).
std::string PolynomialTerms(const arrayOfExtended& c, std::int32_t order) {
  std::string text;
  // Above the array every element reads 0 and adds neither a term nor a separator.
  const long long top = std::min<long long>(order, static_cast<long long>(c.size()));
  for (long long n = top; n >= 1; --n) {
    const long double value = detail::ElementOrZero(c, n);
    if (value != 0) text += FormatValue(std::fabs(value)) + "*s^" + IntegerText(n);
    const long double lower = detail::ElementOrZero(c, n - 1);
    if (lower > 0) text += " + ";
    if (lower < 0) text += " - ";
  }
  const long double constant = detail::ElementOrZero(c, 0);
  if (constant != 0) text += FormatValue(std::fabs(constant));
  return text;
}

}  // namespace

TDynamicModel::TDynamicModel() {
  InputCount = 1;
  OutputCount = 1;
}

std::unique_ptr<TStatisticSeries> TDynamicModel::Simulate(const ArrayOfStatSeries& inputs) const {
  if (!CanRun(*this) || detail::CommonInputLength(inputs, 1) < 0) return nullptr;
  return RunEquation(*this, *inputs[0], nullptr);
}

std::unique_ptr<TStatisticSeries> TDynamicModel::SimulateFromOutput(
    const ArrayOfStatSeries& inputs, const TStatisticSeries& actual) const {
  const int count = detail::CommonInputLength(inputs, 1);
  if (!CanRun(*this) || count < 0 || actual.Count() != count) return nullptr;
  return RunEquation(*this, *inputs[0], &actual);
}

bool TDynamicModel::SimulateFromOutputInto(const ArrayOfStatSeries& inputs,
                                           const TStatisticSeries& actual,
                                           std::vector<TSeriesPoint>& run, TRunTotal* total) const {
  const int count = detail::CommonInputLength(inputs, 1);
  if (!CanRun(*this) || count < 0 || actual.Count() != count) return false;
  RunEquation(*this, *inputs[0], &actual, run, total);
  return true;
}

std::unique_ptr<TStatisticSeries> TDynamicModel::Evaluate(const ArrayOfStatSeries& inputs,
                                                          TStatisticSeries& actual,
                                                          arrayOfExtended& metrics) const {
  metrics.assign(kDynamicMetricCount, NotComputable);
  std::unique_ptr<TStatisticSeries> output = SimulateFromOutput(inputs, actual);
  if (output == nullptr) return nullptr;
  const TErrorSums sums = detail::MetricSums(*output, actual, false, [&output, &actual] {
    CalcSeriesStatistics(*output);
    CalcSeriesStatistics(actual);
  });
  FillDynamicMetrics(*this, actual, sums, metrics);
  return output;
}

std::string TDynamicModel::GetDifferenceEquation() const {
  std::string text = "y[i]=" + FormatValue(detail::ElementOrZero(CoefX, 0)) + "*x[i]";
  const long long lastX = std::min<long long>(OrderX, static_cast<long long>(CoefX.size()) - 1);
  for (long long k = 1; k <= lastX; ++k)
    text += FormatSignedTerm(CoefX[k]) + "*x[i-" + IntegerText(k) + "]";
  const long long lastY = std::min<long long>(OrderY, static_cast<long long>(CoefY.size()) - 1);
  for (long long k = 1; k <= lastY; ++k)
    text += FormatSignedTerm(-CoefY[k]) + "*y[i-" + IntegerText(k) + "]";
  if (HasFreeTerm) text += FormatSignedTerm(EquationFreeTerm);
  return text;
}

bool TDynamicModel::GetTransferFunction(std::string& numerator, std::string& denominator) const {
  bool stable = true;
  for (long long k = std::min<long long>(OrderY, static_cast<long long>(Denominator.size()) - 1);
       k >= 0; --k)
    if (Denominator[k] < 0) {
      stable = false;
      break;
    }
  const bool negativeTop = detail::ElementOrZero(Numerator, OrderX) < 0;
  numerator =
      FormatValue(Gain) + (negativeTop ? "*(-" : "*(") + PolynomialTerms(Numerator, OrderX) + ")";
  denominator = (detail::ElementOrZero(Denominator, OrderY) < 0 ? "-" : "") +
                PolynomialTerms(Denominator, OrderY);
  return stable;
}

void CopyDynamicModel(TDynamicModel& dest, const TDynamicModel& source) {
  dest.Name = source.Name;
  dest.OrderX = source.OrderX;
  dest.OrderY = source.OrderY;
  dest.Numerator = source.Numerator;
  dest.Denominator = source.Denominator;
  dest.CoefX = source.CoefX;
  dest.CoefY = source.CoefY;
  dest.Gain = source.Gain;
  dest.DeadTime = source.DeadTime;
  dest.SampleTime = source.SampleTime;
  dest.InputName = source.InputName;
  dest.OutputName = source.OutputName;
  dest.R2 = source.R2;
  dest.R2Adjusted = source.R2Adjusted;
  dest.HasFreeTerm = source.HasFreeTerm;
  dest.EquationFreeTerm = source.EquationFreeTerm;
}

namespace {

// P[k] = T^k for k = 0 ... h, each power a double.
std::vector<double> PowersOf(double t, std::size_t h) {
  std::vector<double> powers(h + 1, 1.0);
  for (std::size_t k = 1; k <= h; ++k) powers[k] = powers[k - 1] * t;
  return powers;
}

// Row r of the table of (1 - 1/z)^r becomes row r + 1: M[r+1][t] = M[r][t] - M[r][t-1].
void NextBinomialRow(std::vector<long double>& row) {
  for (std::size_t t = row.size() - 1; t >= 1; --t) row[t] -= row[t - 1];
}

}  // namespace

void TransferFunctionToDifferenceEquation(TDynamicModel& model) {
  const double t = model.SampleTime;
  if (t == 0) return;
  if (!ArrayHolds(model.Numerator, model.OrderX) || !ArrayHolds(model.Denominator, model.OrderY))
    return;
  const std::size_t orderX = static_cast<std::size_t>(model.OrderX);
  const std::size_t orderY = static_cast<std::size_t>(model.OrderY);
  const std::size_t h = std::max(orderX, orderY);
  const std::vector<double> powers = PowersOf(t, h);

  double b = 0;  // D at z = 1, summed in double precision
  for (std::size_t k = 0; k <= orderY; ++k)
    b = static_cast<double>(b + model.Denominator[k] / powers[k]);
  if (b == 0) return;

  // Row k of the table is needed only while the terms of power k are added, so one row is kept;
  // each coefficient still sums its terms over k upward.
  std::vector<long double> row(h + 1, 0.0L);
  row[0] = 1;
  arrayOfExtended coefX(orderX + 1, 0.0L);
  arrayOfExtended coefY(orderY + 1, 0.0L);
  for (std::size_t k = 0; k <= h; ++k) {
    if (k > 0) NextBinomialRow(row);
    if (k <= orderX)
      for (std::size_t c = 0; c <= orderX; ++c)
        coefX[c] += static_cast<double>(model.Gain * model.Numerator[k] / powers[k] * row[c] / b);
    if (k <= orderY)
      for (std::size_t c = 0; c <= orderY; ++c)
        coefY[c] += static_cast<double>(model.Denominator[k] / powers[k] * row[c] / b);
  }

  long double staticSum = 1;
  for (std::size_t k = 1; k <= orderY; ++k) staticSum += coefY[k];
  model.CoefX = std::move(coefX);
  model.CoefY = std::move(coefY);
  model.EquationFreeTerm = staticSum * model.Offset;
}
