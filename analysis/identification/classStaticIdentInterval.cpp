#include "analysis/identification/classStaticIdentInterval.h"

#include <exception>
#include <limits>

#include "core/base/Messages.h"

namespace {

// The double nearest to v, saturating to an infinity beyond the double range (the variation of a
// series whose mean is 0 is the largest extended value).
double SaturatedDouble(long double v) {
  constexpr long double kLargest = std::numeric_limits<double>::max();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (v > kLargest) return kInfinity;
  if (v < -kLargest) return -kInfinity;
  return static_cast<double>(v);
}

template <class T>
T ElementOr0(const std::vector<T>& values, std::size_t i) {
  return i < values.size() ? values[i] : T{0};
}

// The number of input coefficients of an interval model: its slots but slot 0 and, with a free
// term, the last.
std::size_t InputCoefficientCount(const TStaticModel& model) {
  const int extra = model.HasFreeTerm ? 2 : 1;
  return model.CoefCount > extra ? static_cast<std::size_t>(model.CoefCount - extra) : 0;
}

}  // namespace

void TStaticIdentificationInterval::Clear() {
  Data.Clear();
  Model.Clear();
  IntervalModels.clear();
  if (AveragedModel) AveragedModel->Clear();
  AveragedValid = false;
}

std::unique_ptr<TStaticModel> TStaticIdentificationInterval::IdentifyOnInterval(
    const ArrayOfStatSeries& inputs, const TStatisticSeries& output, bool withFreeTerm,
    long double tolerance) {
  Data.Load(inputs, output, tolerance);
  if (Data.InputCopies().empty()) {
    ShowMessage("Нет входных рядов!");
    return nullptr;
  }
  // The least-squares table takes at most 99 inputs; series of different lengths cannot be paired
  // point by point. Either is a failed fit of this interval.
  if (Data.InputCopies().size() > kMaxRegressionInputs) return nullptr;
  for (const auto& copy : Data.InputCopies())
    if (copy->Count() != Data.OutputCopy->Count()) return nullptr;

  auto model = std::make_unique<TStaticModel>();
  const ArrayOfStatSeries copies = SeriesList(Data.InputCopies());
  FitStaticModel(copies, *Data.OutputCopy, withFreeTerm, 1, *model);
  model->InputCount = static_cast<std::int32_t>(copies.size());
  model->OutputCount = 1;
  model->OutputName = Data.OutputCopy->Title;
  for (const TStatisticSeries* copy : copies) model->InputNames.push_back(copy->Title);
  return model;
}

void TStaticIdentificationInterval::AddIntervalModel(const ArrayOfStatSeries& inputs,
                                                     const TStatisticSeries& output,
                                                     bool withFreeTerm,
                                                     const std::string& intervalName,
                                                     long double tolerance, TProgressToken* token) {
  ThrowIfCancelled(token);
  std::unique_ptr<TStaticModel> fitted;
  try {
    fitted = IdentifyOnInterval(inputs, output, withFreeTerm, tolerance);
  } catch (const std::exception&) {
    return;  // a failed fit: this interval gives no model
  }
  if (!fitted) return;
  fitted->Name = intervalName;
  auto entry = std::make_unique<TDynamicIntervalModel>();
  entry->Assign(*fitted);

  // Rated on the data's copies, which hold exactly the caller's points.
  bool rated = false;
  try {
    arrayOfExtended metrics;
    rated = fitted->Evaluate(SeriesList(Data.InputCopies()), *Data.OutputCopy, metrics) != nullptr;
    if (rated) {
      entry->R2 = static_cast<double>(metrics[smDetermination]);
      entry->R2Adjusted = static_cast<double>(metrics[smDeterminationAdjusted]);
      for (std::size_t i = 0; i < fitted->InputNames.size(); ++i) {
        TStatisticSeries& copy = *Data.InputCopies()[i];
        CalcSeriesStatistics(copy);
        entry->IntervalStats.push_back(SaturatedDouble(copy.Variation));
      }
    }
  } catch (const std::exception&) {
    rated = false;
  }
  if (!rated) return;
  ThrowIfCancelled(token);
  IntervalModels.push_back(std::move(entry));
  ReportProgress(token, 1);
}

bool TStaticIdentificationInterval::BuildAveragedModel() {
  AveragedValid = false;
  std::vector<const TDynamicIntervalModel*> selected;
  for (const auto& model : IntervalModels)
    if (model->Selected) selected.push_back(model.get());
  if (selected.empty()) return false;

  const std::size_t inputs = InputCoefficientCount(*IntervalModels.front());
  auto averaged = std::make_unique<TStaticModel>();
  averaged->CoefCount = static_cast<std::int32_t>(inputs + 1);
  averaged->Coefficients.assign(inputs + 1, 0);
  for (std::size_t d = 0; d < inputs; ++d) {
    long double weights = 0;
    for (const TDynamicIntervalModel* m : selected) weights += ElementOr0(m->IntervalStats, d);
    long double sum = 0;
    for (const TDynamicIntervalModel* m : selected)
      sum += (ElementOr0(m->IntervalStats, d) / weights) * ElementOr0(m->Coefficients, d + 1);
    averaged->Coefficients[d + 1] = sum;
  }
  averaged->OutputName = selected.front()->OutputName;
  averaged->Name = averaged->OutputName;
  averaged->InputNames = selected.front()->InputNames;
  averaged->FreeTerm = 0;
  AveragedModel = std::move(averaged);
  AveragedValid = true;
  return true;
}
