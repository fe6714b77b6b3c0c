#include "analysis/identification/classStaticIdent.h"

#include <algorithm>

#include "analysis/identification/SeriesCopies.h"
#include "core/base/Messages.h"

using identification_detail::CopiesInto;
using identification_detail::CopyInto;

namespace {

// The position in the caller's list of the first input the data no longer holds.
std::size_t FirstDroppedInput(const TStaticData& data, std::size_t inputCount) {
  for (std::size_t i = 0; i < inputCount; ++i)
    if (std::find(data.InputIndexes().begin(), data.InputIndexes().end(), static_cast<int>(i)) ==
        data.InputIndexes().end())
      return i;
  return inputCount;
}

// Loads the data for a run: the copies cut to the merged fragments.
void LoadCut(TStaticData& data, const ArrayOfFragment& fragments, const ArrayOfStatSeries& inputs,
             const TStatisticSeries& output, long double tolerance) {
  data.LoadWithFragments(fragments, inputs, output, tolerance);
  data.MergeFragments();
  data.ApplyFragments();
}

}  // namespace

std::unique_ptr<TStatisticSeries> TStaticIdentification::Test(const ArrayOfFragment& fragments,
                                                              const ArrayOfStatSeries& inputs,
                                                              const TStatisticSeries& output,
                                                              arrayOfExtended& metrics,
                                                              long double tolerance) {
  LoadCut(Data, fragments, inputs, output, tolerance);  // a fresh load replaces the last
  if (Data.OutputCopy->Count() < 2) {
    ShowMessage("Ошибка расчета! Недостаточно точек на выбранных интервалах!");
    return nullptr;
  }
  Data.Synchronize(false);
  // The model needs every one of its inputs, in its order: evaluating it on fewer would pair
  // coefficients with the wrong series.
  if (!Data.AllSynchronized) {
    const std::size_t dropped = FirstDroppedInput(Data, inputs.size());
    ShowMessage(UnsynchronizedSeriesText(inputs[dropped]->Title, output.Title));
    return nullptr;
  }
  return Model.Evaluate(SeriesList(Data.InputCopies()), *Data.OutputCopy, metrics);
}

void TStaticIdentificationAll::Clear() {
  Data.Clear();
  Model.Clear();
  Identified = false;
  Tested = false;
  fitted_ = false;
  InputCopies.clear();
  OutputCopy.reset();
  modelled_ = TStatisticSeries();
}

void TStaticIdentificationAll::Identify(const ArrayOfFragment& fragments,
                                        const ArrayOfStatSeries& inputs,
                                        const TStatisticSeries& output, bool withFreeTerm,
                                        long double tolerance, TProgressToken* token) {
  ThrowIfCancelled(token);
  Identified = false;
  Tested = false;
  fitted_ = false;
  LoadCut(Data, fragments, inputs, output, tolerance);
  ReportProgress(token, 0.25);
  ThrowIfCancelled(token);
  if (Data.OutputCopy->Count() < 2) {
    ShowMessage(
        "Колличество точек выходного ряда на данных интервалах меньше 2. Расчет не проведен.");
    return;
  }
  Data.Synchronize(true);
  // The least-squares table takes at most 99 inputs; with more the model would pair coefficients
  // with the wrong inputs. No model, as when no input is left; the page reports it.
  if (Data.InputCopies().empty() || Data.InputCopies().size() > kMaxRegressionInputs) return;
  ReportProgress(token, 0.5);
  ThrowIfCancelled(token);
  SolveRegression(inputs, output, withFreeTerm);
  ReportProgress(token, 0.75);
  if (CancelRequested(token)) {
    Identified = false;
    throw ECancelled();
  }
  ComputeFit();
  ReportProgress(token, 1);
}

void TStaticIdentificationAll::SolveRegression(const ArrayOfStatSeries& inputs,
                                               const TStatisticSeries& output, bool withFreeTerm) {
  Identified = false;
  Tested = false;

  const ArrayOfStatSeries fitted = SeriesList(Data.InputCopies());
  Model.FreeTerm = FitStaticModel(fitted, *Data.OutputCopy, withFreeTerm, 1, Model);
  Model.OutputName = Data.OutputCopy->Title;
  Model.Name = Model.OutputName;
  Model.InputCount = static_cast<std::int32_t>(fitted.size());
  Model.OutputCount = 1;

  ArrayOfStatSeries sources;
  for (int index : Data.InputIndexes()) sources.push_back(inputs[static_cast<std::size_t>(index)]);
  // Onto the copies of the previous run, whose memory is reused.
  CopiesInto(InputCopies, fitted);
  CopiesInto(Inputs, sources);
  Model.InputNames.clear();
  for (const auto& copy : InputCopies) Model.InputNames.push_back(copy->Title);
  CopyInto(OutputCopy, *Data.OutputCopy);
  CopyInto(Output, output);
  Identified = true;
}

void TStaticIdentificationAll::ComputeFit() {
  if (!Model.SimulateInto(SeriesList(InputCopies), modelled_)) return;
  fitted_ = true;
  CalcSeriesStatistics(modelled_);
  CalcSeriesStatistics(*OutputCopy);
  const std::span<const TSeriesPoint> y = OutputCopy->Points();
  const std::span<const TSeriesPoint> m = modelled_.Points();
  const std::size_t n = std::min(y.size(), m.size());
  const long double meanY = OutputCopy->Mean;
  const long double meanM = modelled_.Mean;
  long double sab = 0, sbb = 0, saa = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const long double a = y[t].Y - meanY;
    const long double b = m[t].Y - meanM;
    sab += a * b;
    sbb += b * b;
    saa += a * a;
  }
  // Not a number when the output or the model output is constant.
  const long double r2 = sab * sab / (saa * sbb);
  const long double points = static_cast<long double>(y.size());
  const long double k = static_cast<long double>(InputCopies.size());
  const long double dof = points - k - 1;
  Model.R2 = static_cast<double>(r2);
  Model.R2Adjusted =
      static_cast<double>(dof == 0 ? NotComputable : 1 - (points - 1) * (1 - r2) / dof);
}
