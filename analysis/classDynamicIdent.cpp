#include "analysis/classDynamicIdent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Messages.h"
#include "core/UnitStringExpression.h"

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The index of the first point of the first output step that is negative or longer than twice
// the first step (a step that is not a number passes), or -1 when there is none.
int FirstIrregularStep(const TStatisticSeries& output) {
  const std::span<const TSeriesPoint> p = output.Points();
  const double dt = p[1].X - p[0].X;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    const double step = p[i + 1].X - p[i].X;
    if (step < 0 || step > 2 * dt) return static_cast<int>(i);
  }
  return -1;
}

// The same number of points and, at every index, exactly the same time stamp (NaN never matches).
bool SameTimeStamps(const TStatisticSeries& input, const TStatisticSeries& output) {
  if (input.Count() != output.Count()) return false;
  const std::span<const TSeriesPoint> a = input.Points();
  const std::span<const TSeriesPoint> b = output.Points();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i].X == b[i].X)) return false;
  return true;
}

std::vector<double> Values(const TStatisticSeries& series) {
  std::vector<double> values;
  values.reserve(At(series.Count()));
  for (const TSeriesPoint& p : series.Points()) values.push_back(p.Y);
  return values;
}

// Clears the table when the fit's block ends, however it ends.
class TClearOnExit {
 public:
  explicit TClearOnExit(TApproxTable& table) : table_(table) {}
  ~TClearOnExit() { table_.Clear(); }
  TClearOnExit(const TClearOnExit&) = delete;
  TClearOnExit& operator=(const TClearOnExit&) = delete;

 private:
  TApproxTable& table_;
};

// The table protocol for the fit: observations 1..N in rows 1..N, the input's values in column 1
// (role 1), the output's in column 2 (role 2), first data row not set (the fit starts at row 1).
void FillTable(TApproxTableAutoGrid& table, const TStatisticSeries& input,
               const TStatisticSeries& output) {
  table.Clear();
  table.DataGrid->SetRowCount(output.Count() + 1);
  table.DataGrid->SetColCount(3);
  table.DataGrid->SetColumnValues(1, 1, Values(input));
  table.DataGrid->SetColumnValues(2, 1, Values(output));
  table.CurrentRole = kRoleInput;
  table.ToggleColumn(1);
  table.CurrentRole = kRoleOutput;
  table.ToggleColumn(2);
  table.FirstDataRow = -1;
}

// The fit and its conversion, the integrators imposed when asked for.
void Fit(TApproxTableAutoGrid& table, int orderX, int orderY, int integratorOrder, double T) {
  table.IdentifyDifferenceEquation(orderX, orderY, true, T);
  if (integratorOrder > 0) {
    DifferenceToTransferFunctionWithIntegrator(orderX, orderY, integratorOrder, table.DiffCoefX,
                                               table.DiffCoefY, table.TFNumerator, T,
                                               table.TFDenominator);
  } else {
    DifferenceToTransferFunction(orderX, orderY, table.DiffCoefX, table.DiffCoefY,
                                 table.TFNumerator, table.TFDenominator, T);
  }
}

arrayOfExtended Leading(const TCoefficientArray& values, int count) {
  return arrayOfExtended(values.begin(), values.begin() + count);
}

// The model's fields from the table's results, in the order the identification writes them.
void FillModel(TDynamicModel& model, const TApproxTable& table, const TStatisticSeries& input,
               const TStatisticSeries& output, int orderX, int orderY, int integratorOrder,
               double T) {
  model.OrderX = orderX;
  model.OrderY = orderY;
  model.IntegratorOrder = integratorOrder;
  model.SampleTime = T;
  model.InputName = input.Title;
  model.OutputName = output.Title;
  model.Name = model.InputName + "-" + model.OutputName;
  model.HasFreeTerm = table.WithFreeTerm;
  model.EquationFreeTerm = model.HasFreeTerm ? table.DiffCoefY[At(orderY + 1)] : 0;
  model.Offset = model.HasFreeTerm ? table.TFDenominator[At(orderY + 1)] : 0;
  model.CoefX = Leading(table.DiffCoefX, orderX + 1);
  model.CoefY = Leading(table.DiffCoefY, orderY + 1);
  model.Gain = table.TFNumerator[0];
  model.Numerator.assign(At(orderX + 1), 0.0L);
  for (int i = 0; i <= orderX; ++i) model.Numerator[At(i)] = table.TFNumerator[At(i)] / model.Gain;
  model.Denominator = Leading(table.TFDenominator, orderY + 1);
}

void KeepCopy(std::unique_ptr<TStatisticSeries>& copy, const TStatisticSeries& source) {
  if (!copy) copy = std::make_unique<TStatisticSeries>();
  CopyStatisticSeries(*copy, source);
}

// R² of the model's output, started from the measured output, against the measured output, and
// the adjusted R² (NotComputable without degrees of freedom). Refreshes the output's statistics.
void ComputeFit(TDynamicModel& model, const TStatisticSeries& input, TStatisticSeries& output) {
  // SimulateFromOutput only reads its inputs.
  const ArrayOfStatSeries inputs{const_cast<TStatisticSeries*>(&input)};
  std::unique_ptr<TStatisticSeries> simulated = model.SimulateFromOutput(inputs, output);
  const long double N = output.Count();
  long double r2 = std::numeric_limits<long double>::quiet_NaN();
  if (simulated) {
    CalcSeriesStatistics(*simulated);
    CalcSeriesStatistics(output);
    const std::span<const TSeriesPoint> measured = output.Points();
    const std::span<const TSeriesPoint> modelled = simulated->Points();
    long double sab = 0;
    long double sbb = 0;
    long double saa = 0;
    for (std::size_t t = 0; t < measured.size(); ++t) {
      const long double a = measured[t].Y - output.Mean;
      const long double b = modelled[t].Y - simulated->Mean;
      sab += a * b;
      sbb += b * b;
      saa += a * a;
    }
    r2 = sab * sab / (saa * sbb);
  }
  const long double freedom = N - model.OrderX - model.OrderY - 2;
  model.R2 = static_cast<double>(r2);
  model.R2Adjusted =
      freedom == 0 ? NotComputable : static_cast<double>(1 - (N - 1) * (1 - r2) / freedom);
}

}  // namespace

void TDynamicIdent::Clear() {
  Identified = false;
  InputCopy.reset();
  OutputCopy.reset();
}

bool TDynamicIdent::Identify(const TStatisticSeries& input, TStatisticSeries& output, int orderX,
                             int orderY, int integratorOrder, TApproxTableAutoGrid& table) {
  if (output.Count() < std::max({2, orderX + 1, orderY + 1})) return false;
  const int irregular = FirstIrregularStep(output);
  if (irregular >= 0) {
    ShowMessage("Ошибка! Загружен неоднородный выходной ряд." + IntegerToText(irregular));
    return false;
  }
  if (!SameTimeStamps(input, output)) {
    ShowMessage("Ошибка! Входной ряд не синхронизирован с выходным.");
    return false;
  }
  const double T = 1440 * std::fabs(output.XValue(1) - output.XValue(0));
  try {
    TClearOnExit clear(table);
    FillTable(table, input, output);
    Fit(table, orderX, orderY, integratorOrder, T);
  } catch (const EDifferenceEquationError&) {
    return false;
  }

  Identified = false;
  FillModel(Model, table, input, output, orderX, orderY, integratorOrder, T);
  KeepCopy(InputCopy, input);
  KeepCopy(OutputCopy, output);
  ComputeFit(Model, input, output);
  Identified = true;
  return true;
}

TDelayedPair PrepareDelayedPair(const TStatisticSeries& input, const TStatisticSeries& output,
                                int delay, TStatisticSeries& inputCopy,
                                TStatisticSeries& outputCopy) {
  CopyStatisticSeries(inputCopy, input);
  CopyStatisticSeries(outputCopy, output);
  if (!TStatisticSeries::ShiftSeriesPair(inputCopy, outputCopy, delay)) {
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(delay));
    if (magnitude >= inputCopy.Count()) return TDelayedPair::TooFewInputPoints;
  }
  if (inputCopy.Count() < kMinIdentificationPoints) return TDelayedPair::TooFewInputPoints;
  if (outputCopy.Count() < kMinIdentificationPoints) return TDelayedPair::TooFewOutputPoints;
  return TDelayedPair::Ready;
}
