#include "core/models/classDynamicModel.h"

#include <algorithm>
#include <cmath>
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

// The run of the difference equation on x into `out` (its memory reused). The first h points take
// their Y from `start` (0 when there is none); with `start`, a value beyond the double range is
// stored as 0.
void RunEquation(const TDynamicModel& model, const TStatisticSeries& x,
                 const TStatisticSeries* start, std::vector<TSeriesPoint>& out) {
  const std::span<const TSeriesPoint> in = x.Points();
  const std::size_t count = in.size();
  const std::size_t h = static_cast<std::size_t>(std::max(model.OrderX, model.OrderY));
  const std::size_t orderX = static_cast<std::size_t>(model.OrderX);
  const std::size_t orderY = static_cast<std::size_t>(model.OrderY);

  out.resize(count);
  for (std::size_t i = 0; i < std::min(h, count); ++i)
    out[i] = {in[i].X, start != nullptr ? start->YValue(static_cast<int>(i)) : 0.0};
  for (std::size_t i = h; i < count; ++i) {
    long double s = 0;
    for (std::size_t k = 0; k <= orderX; ++k) s += model.CoefX[k] * in[i - k].Y;
    for (std::size_t k = 1; k <= orderY; ++k) s -= model.CoefY[k] * out[i - k].Y;
    if (model.HasFreeTerm) s += model.EquationFreeTerm;
    double y = static_cast<double>(s);
    if (start != nullptr && std::isinf(y)) y = 0;
    out[i] = {in[i].X, y};
  }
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
                                           std::vector<TSeriesPoint>& run) const {
  const int count = detail::CommonInputLength(inputs, 1);
  if (!CanRun(*this) || count < 0 || actual.Count() != count) return false;
  RunEquation(*this, *inputs[0], &actual, run);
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
