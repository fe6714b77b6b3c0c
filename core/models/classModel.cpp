#include "core/models/classModel.h"

#include <cmath>

#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"
#include "core/models/classModelCommon.h"
#include "core/series/uCompHelper.h"

namespace {

// The number of points the model may compute from the inputs, or -1 when they do not fit it.
int UsablePoints(const TStaticModel& model, const ArrayOfStatSeries& inputs) {
  if (model.Coefficients.size() < model.InputNames.size() + 1) return -1;
  return detail::CommonInputLength(inputs, model.InputNames.size());
}

// value / divisor, or NotComputable for a zero divisor.
long double Ratio(long double value, long double divisor) {
  return divisor == 0 ? NotComputable : value / divisor;
}

struct TDeterminationCoef {
  long double R2;
  long double Adjusted;
};

// Metrics 0 and 1 from the sums over N points, for k inputs.
TDeterminationCoef DeterminationCoef(const TErrorSums& sums, long double n, long double k) {
  TDeterminationCoef result{};
  result.R2 = sums.Sxy == 0 ? NotComputable : Ratio(sums.Sxy * sums.Sxy, sums.Syy * sums.Smm);
  if (result.R2 >= 1 || std::isnan(result.R2) || n - k - 1 == 0)
    result.Adjusted = NotComputable;
  else
    result.Adjusted = 1 - (n - 1) * (1 - result.R2) / (n - k - 1);
  return result;
}

// The ten metrics of the model output against the measured output, from their sums and the
// statistics of both series.
void FillStaticMetrics(const TStatisticSeries& model, const TStatisticSeries& actual,
                       const TErrorSums& sums, std::size_t inputCount, arrayOfExtended& metrics) {
  const long double n = actual.Count();
  const TDeterminationCoef r2 = DeterminationCoef(sums, n, static_cast<long double>(inputCount));
  metrics[smDetermination] = r2.R2;
  metrics[smDeterminationAdjusted] = r2.Adjusted;
  metrics[smMeanActual] = actual.Mean;
  metrics[smMeanModel] = model.Mean;
  metrics[smStdDevActual] = actual.StdDeviation;
  metrics[smStdDevModel] = model.StdDeviation;
  metrics[smIndex] = Ratio(100 * sums.SumE2, sums.Syy);
  metrics[smErrorStdDev] = n - 1 == 0 ? NotComputable : std::sqrt(sums.SumErrorDeviation / (n - 1));
  metrics[smRootMeanSquareError] = std::sqrt(sums.SumE2 / n);
  metrics[smMeanAbsoluteError] = sums.SumAbsE / n;
}

// " + text" for a number whose text has no sign, " - " and the rest of a text that starts with
// "-".
std::string FollowingTerm(const std::string& text) {
  if (!text.empty() && text[0] == '-') return " - " + text.substr(1);
  return " + " + text;
}

// Evaluate's steps after its checks: the output `make` gives, made beside the statistics of
// `actual`, then rated against it. The statistics may show messages, so they stay on this thread,
// the measured output's first; on long series the output, and then the error sums, are made
// meanwhile on a thread of their own. Nothing run beside writes what this thread reads or writes:
// they read points, and the statistics write only the cached statistics.
template <class Make>
std::unique_ptr<TStatisticSeries> MadeAndRated(const TStaticModel& model, std::size_t count,
                                               Make make, TStatisticSeries& actual,
                                               arrayOfExtended& metrics) {
  std::unique_ptr<TStatisticSeries> output =
      RunBeside(count >= kSmallWork, std::move(make), [&actual] { CalcSeriesStatistics(actual); });
  const TErrorSums sums =
      detail::MetricSums(*output, actual, true, [&output] { CalcSeriesStatistics(*output); });
  FillStaticMetrics(*output, actual, sums, model.InputNames.size(), metrics);
  return output;
}

}  // namespace

std::unique_ptr<TStatisticSeries> TStaticModel::Simulate(const ArrayOfStatSeries& inputs) const {
  auto output = std::make_unique<TStatisticSeries>();
  if (!SimulateInto(inputs, *output)) return nullptr;
  return output;
}

bool TStaticModel::SimulateInto(const ArrayOfStatSeries& inputs, TStatisticSeries& output) const {
  const int count = UsablePoints(*this, inputs);
  if (count < 0) return false;

  output.Appearance.LineWidth = 2;
  output.Appearance.ShowPoints = true;
  output.Appearance.PointerHorizSize = 2;
  output.Appearance.PointerVertSize = 2;

  std::vector<const TSeriesPoint*> columns;
  for (std::size_t j = 0; j < InputNames.size(); ++j) columns.push_back(inputs[j]->Points().data());
  const TSeriesPoint* first = inputs[0]->Points().data();
  const long double start = HasFreeTerm ? FreeTerm : 0.0;
  const std::size_t n = static_cast<std::size_t>(count);

  // Onto the output's own room: a series simulated again takes no new memory.
  output.Clear();
  output.Reserve(count);
  // Six points are summed side by side: each still adds its terms in input order, and the six
  // independent sums keep the processor busy while one addition waits for the last (more sums
  // than six no longer fit the extended registers).
  std::size_t i = 0;
  for (; i + 6 <= n; i += 6) {
    long double s0 = start, s1 = start, s2 = start, s3 = start, s4 = start, s5 = start;
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const long double k = Coefficients[j + 1];
      const TSeriesPoint* x = columns[j] + i;
      s0 += k * x[0].Y;
      s1 += k * x[1].Y;
      s2 += k * x[2].Y;
      s3 += k * x[3].Y;
      s4 += k * x[4].Y;
      s5 += k * x[5].Y;
    }
    output.AddXY(first[i].X, static_cast<double>(s0));
    output.AddXY(first[i + 1].X, static_cast<double>(s1));
    output.AddXY(first[i + 2].X, static_cast<double>(s2));
    output.AddXY(first[i + 3].X, static_cast<double>(s3));
    output.AddXY(first[i + 4].X, static_cast<double>(s4));
    output.AddXY(first[i + 5].X, static_cast<double>(s5));
  }
  for (; i < n; ++i) {
    long double sum = start;
    for (std::size_t j = 0; j < columns.size(); ++j) sum += Coefficients[j + 1] * columns[j][i].Y;
    output.AddXY(first[i].X, static_cast<double>(sum));
  }
  return true;
}

std::unique_ptr<TStatisticSeries> TStaticModel::Evaluate(const ArrayOfStatSeries& inputs,
                                                         TStatisticSeries& actual,
                                                         arrayOfExtended& metrics) const {
  return Evaluate(inputs, actual, metrics, nullptr);
}

std::unique_ptr<TStatisticSeries> TStaticModel::Evaluate(
    const ArrayOfStatSeries& inputs, TStatisticSeries& actual, arrayOfExtended& metrics,
    std::unique_ptr<TStatisticSeries> room) const {
  metrics.assign(kStaticMetricCount, NotComputable);
  const int count = UsablePoints(*this, inputs);
  if (count < 0 || actual.Count() != count) return nullptr;
  return MadeAndRated(
      *this, static_cast<std::size_t>(count),
      [this, &inputs, &room] {
        if (room == nullptr) return Simulate(inputs);
        std::unique_ptr<TStatisticSeries> output = EmptySeriesInRoom(std::move(room));
        SimulateInto(inputs, *output);  // the count was checked: it runs
        return output;
      },
      actual, metrics);
}

std::unique_ptr<TStatisticSeries> TStaticModel::EvaluateSimulated(
    const TStatisticSeries& simulated, TStatisticSeries& actual, arrayOfExtended& metrics,
    std::unique_ptr<TStatisticSeries> room) const {
  metrics.assign(kStaticMetricCount, NotComputable);
  if (actual.Count() != simulated.Count()) return nullptr;
  return MadeAndRated(
      *this, static_cast<std::size_t>(simulated.Count()),
      [&simulated, &room] {
        std::unique_ptr<TStatisticSeries> output = EmptySeriesInRoom(std::move(room));
        CopySeries(*output, simulated);  // its statistics are computed with the sums
        return output;
      },
      actual, metrics);
}

void TStaticModel::Assign(const TStaticModel& source) {
  if (&source == this) return;
  Name = source.Name;
  InputCount = source.InputCount;
  OutputCount = source.OutputCount;
  CoefCount = source.CoefCount;
  Coefficients.resize(source.Coefficients.size());
  for (std::size_t j = 1; j < Coefficients.size(); ++j) Coefficients[j] = source.Coefficients[j];
  FreeTerm = source.FreeTerm;
  HasFreeTerm = source.HasFreeTerm;
  InputNames = source.InputNames;
  OutputName = source.OutputName;
  R2 = source.R2;
  R2Adjusted = source.R2Adjusted;
}

void TStaticModel::Clear() {
  Name.clear();
  OutputName.clear();
  InputCount = 0;
  OutputCount = 0;
  CoefCount = 0;
  Coefficients.clear();
  InputNames.clear();
  FreeTerm = 0;
  HasFreeTerm = false;
  Selected = false;
}

std::string TStaticModel::GetFormula() const {
  std::string text = OutputName + " =";
  if (InputNames.empty()) return text + " " + FormatValue(HasFreeTerm ? FreeTerm : 0.0);
  for (std::size_t i = 0; i < InputNames.size(); ++i) {
    const std::string coefficient =
        FormatValue(detail::ElementOrZero(Coefficients, static_cast<long long>(i) + 1));
    text += i == 0 ? " " + coefficient : FollowingTerm(coefficient);
    text += "*(" + InputNames[i] + ")";
  }
  if (HasFreeTerm) text += FollowingTerm(FormatValue(FreeTerm));
  return text;
}
