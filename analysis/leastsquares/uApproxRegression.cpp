// The multiple linear regression of the least-squares table, its collinearity test and its
// report lines.

#include <cmath>

#include "analysis/leastsquares/uApprox.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"

using uMatrix::matrica;
using uMatrix::vector;

namespace {

// Separator lines of 68 characters; the double rule closes a report made with a free term.
const std::string kRule(68, '-');
const std::string kDoubleRule(68, '=');

// Takes the first count columns' data pointers in order; they stay valid only while columns lives,
// which in LinearRegression covers the whole fit.
std::vector<const double*> Pointers(const std::vector<TColumnNumbers>& columns, std::size_t count) {
  std::vector<const double*> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(columns[i].Data());
  return out;
}

// Coefficients below 1e-7 in magnitude get the mark: 5e-8 is marked, 2e-7 is not.
std::string NegligibleMark(double k) { return std::fabs(k) < 1e-7 ? " - малозначащий" : ""; }

}  // namespace

// Stored when no fit is possible: the count is inputs + 1 with the free term, else inputs. Entries
// 1 .. inputs hold kCollinearCoefficient, and the free-term slot stays 0 from the fresh vector.
void TApproxTable::SetCollinearResult(int inputs, bool withFreeTerm) {
  Coefficients = vector();
  Coefficients.n = static_cast<std::uint8_t>(inputs + (withFreeTerm ? 1 : 0));
  for (int i = 1; i <= inputs; ++i)
    Coefficients.x[static_cast<std::size_t>(i)] = kCollinearCoefficient;
}

// i and j index SelColumns, so the message names grid column numbers rather than positions in the
// system.
void TApproxTable::ReportCollinearPair(int i, int j) {
  Report("Значения колонок " + IntegerToText(SelColumns()[static_cast<std::size_t>(i)]) + " и " +
         IntegerToText(SelColumns()[static_cast<std::size_t>(j)]) + " сильно коррелируют!");
}

// True when RowsRepeat finds repeated rows in the normal matrix; each pair it finds becomes a
// report line through the callback.
bool TApproxTable::CheckCollinearity(const matrica& M) {
  return leastsquares::RowsRepeat(M, [this](int i, int j) { ReportCollinearPair(i, j); });
}

void TApproxTable::LinearRegression(bool withFreeTerm) {
  FreeTerm = 0;
  MeanRelError = 0;
  WithFreeTerm = withFreeTerm;
  // FreeTerm and MeanRelError are zeroed first, so every early return leaves them at 0. At least
  // one input column and the output column are needed.
  if (SelCount() < 2) return;
  // A negative first row is clamped so that DataRowCount covers the whole grid.
  if (FirstDataRow < 0) FirstDataRow = 0;
  DataRowCount = GridRowCount() - FirstDataRow;
  PrepareColumns();
  const int n = InputCount;
  ReportRegressionHead(withFreeTerm);

  // n + 1 columns are read: the inputs first and the output last, matching SelColumns 1 .. n and n
  // + 1 in the report head.
  const std::vector<TColumnNumbers> columns = ReadObservations(n + 1);
  const std::vector<const double*> inputs = Pointers(columns, static_cast<std::size_t>(n));
  const double* y = columns[static_cast<std::size_t>(n)].Data();
  // M alone holds 101 × 101 doubles, about 80 KB, so the system is placed on the heap.
  auto system = std::make_unique<leastsquares::TNormalSystem>();
  leastsquares::LinearNormalEquations(inputs, y, DataRowCount, withFreeTerm, *system);

  // Repeated rows make the normal matrix singular; only the no-free-term fit adds a closing
  // message after the pair lines.
  if (CheckCollinearity(system->M)) {
    SetCollinearResult(n, withFreeTerm);
    if (!withFreeTerm) Report("Из-за наличия сильно коррелирующих переменных расчет невозможен!");
    return;
  }
  vector k;
  // The pivot bound depends on the row count, since sums over data carry more rounding than the
  // exact-matrix default; a failed solve stores the collinear result without a message.
  if (!uMatrix::SolveLinearSystem(system->M, system->r, k,
                                  leastsquares::NormalEquationsPivot(DataRowCount))) {
    SetCollinearResult(n, withFreeTerm);
    return;
  }
  // With the free term the solution has n + 1 entries, and the free term is the last one.
  if (withFreeTerm) FreeTerm = k.x[static_cast<std::size_t>(n + 1)];
  MeanRelError = leastsquares::MeanRelativeError(inputs, y, DataRowCount, k, withFreeTerm);
  Coefficients = k;
  ReportRegressionResult(withFreeTerm);
}

void TApproxTable::ReportRegressionHead(bool withFreeTerm) {
  if (!MemoAttached || ReportMemo == nullptr) return;
  const int n = InputCount;
  std::string columns;
  std::string names;
  // Column numbers and names are joined with ", ": columns 3 and 5 give "3, 5".
  for (int i = 1; i <= n; ++i) {
    if (i > 1) {
      columns += ", ";
      names += ", ";
    }
    columns += IntegerToText(SelColumns()[static_cast<std::size_t>(i)]);
    names += VarNames[static_cast<std::size_t>(i)];
  }
  Report("Файл: " + FileName);
  Report("Количество строк таблицы: " + IntegerToText(DataRowCount));
  Report("Количество входных параметров функции: " + IntegerToText(n));
  Report("Входные параметры берутся из колонок: " + columns);
  Report("Имена входных переменных: " + names);
  // The output column is SelColumns()[n + 1], and its name is VarNames[0].
  Report("Значения функции берутся из колонки: " +
         IntegerToText(SelColumns()[static_cast<std::size_t>(n + 1)]) + " (переменная " +
         VarNames[0] + ")");
  Report(kRule);
  Report(withFreeTerm ? "Аппроксимация функцией вида y=k1*x1+k2*x2+...+kn*xn+k0"
                      : "Аппроксимация функцией вида y=k1*x1+k2*x2+...+kn*xn");
}

void TApproxTable::ReportRegressionResult(bool withFreeTerm) {
  if (!MemoAttached || ReportMemo == nullptr) return;
  const int n = InputCount;
  auto k = [this](int i) { return Coefficients.x[static_cast<std::size_t>(i)]; };
  Report(" ");
  Report("Вектор коэффициентов:");
  for (int i = 1; i <= n; ++i)
    Report("K[" + IntegerToText(SelColumns()[static_cast<std::size_t>(i)]) +
           "] = " + FormatGeneral(k(i), 15) + NegligibleMark(k(i)));
  if (withFreeTerm)
    Report("Свободный член =" + FormatGeneral(FreeTerm, 15) + NegligibleMark(FreeTerm));
  Report(kRule);
  Report("Вид функции:");
  // The first coefficient is printed with FloatToShortText; every later term and the free term go
  // through SignedNumberText.
  std::string formula = VarNames[0] + " = " + FloatToShortText(k(1)) + "*" + VarNames[1];
  for (int i = 2; i <= n; ++i)
    formula += SignedNumberText(k(i)) + "*" + VarNames[static_cast<std::size_t>(i)];
  if (withFreeTerm) formula += SignedNumberText(FreeTerm);
  Report(formula);
  Report("Средняя погрешность " + FormatGeneral(MeanRelError, 15) + " %");
  // The double rule appears only after a report made with a free term.
  if (withFreeTerm) Report(kDoubleRule);
}
