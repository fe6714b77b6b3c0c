// The factor significance of the least-squares table: a standardised linear model of the output,
// its components sorted by magnitude, and the error growth when a factor is left out.

#include <algorithm>
#include <cmath>

#include "analysis/leastsquares/CrossProducts.h"
#include "analysis/leastsquares/uApprox.h"
#include "core/concurrency/ParallelFor.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"

using uMatrix::matrica;
using uMatrix::vector;

namespace {

// Below this many cell reads the work stays on the calling thread.
constexpr std::size_t kParallelCells = 1 << 20;

std::size_t At(int i) { return static_cast<std::size_t>(i); }

int Workers(std::size_t cells) { return cells < kParallelCells ? 1 : 0; }

struct TRange {
  double Min = 1e100;
  double Max = -1e100;
  double Sum = 0;
};

TRange RangeOf(const double* v, std::size_t rows) {
  TRange r;
  for (std::size_t c = 0; c < rows; ++c) {
    if (v[c] < r.Min) r.Min = v[c];
    if (v[c] > r.Max) r.Max = v[c];
    r.Sum = r.Sum + v[c];
  }
  return r;
}

}  // namespace

bool TApproxTable::CheckFactorCollinearity(const matrica& M) { return CheckCollinearity(M); }

void TApproxTable::FactorSignificance() {
  if (SelCount() < 2) return;
  if (FirstDataRow < 0) FirstDataRow = 0;
  DataRowCount = GridRowCount() - FirstDataRow;
  PrepareColumns();
  const int savedInputs = InputCount;
  const int n = SelCount() - 1;
  InputCount = n;  // GetY reads the last selected column, the output
  const int N = DataRowCount;
  const std::size_t rows = At(std::max(N, 0));
  const std::vector<TColumnNumbers> values = ReadObservations(n + 1);

  // Ranges, means and scales of the factors and of the output (index n).
  TFactorModel model;
  model.FirstRow = FirstDataRow;
  model.N = N;
  for (int i = 1; i <= n + 1; ++i) model.Columns.push_back(SelColumns()[At(i)]);
  std::vector<TRange> ranges(At(n + 1));
  ParallelFor(
      ranges.size(), 1,
      [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) ranges[i] = RangeOf(values[i].Data(), rows);
      },
      ranges.size() * rows < kParallelCells ? 1 : MemoryBoundWorkers());
  std::vector<TRegressor> regs;
  for (const TRange& r : ranges) {
    double mean = r.Sum / N;
    double scale = IsZero(r.Max - r.Min) ? 1 : 2 / (r.Max - r.Min);
    model.Mean.push_back(mean);
    model.Scale.push_back(scale);
  }
  for (std::size_t i = 0; i < ranges.size(); ++i)
    regs.push_back({values[i].Data(), true, model.Mean[i], model.Scale[i]});

  // Normal equations of the standardised model without a free term.
  const std::size_t p = regs.size();
  const std::vector<double> s = CrossProductSums(regs, rows);
  auto M = std::make_unique<matrica>();
  vector r;
  M->n = M->m = static_cast<std::uint8_t>(n);
  r.n = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) M->a[At(i)][At(j)] = s[At(i - 1) * p + At(j - 1)];
    r.x[At(i)] = s[At(n) * p + At(i - 1)];
  }
  if (CheckFactorCollinearity(*M)) return;
  vector b;
  if (!uMatrix::SolveLinearSystem(*M, r, b, leastsquares::NormalEquationsPivot(N))) return;
  for (int i = 1; i <= n; ++i) model.B.push_back(b.x[At(i)]);
  factorModel_ = model;

  // Components, sorted by magnitude together with their factor numbers (n + 1: the output).
  std::vector<double> c(At(n + 2));
  std::vector<int> factor(At(n + 2));
  double total = 0;
  for (int i = 1; i <= n + 1; ++i) {
    c[At(i)] = i <= n ? -b.x[At(i)] : 1.0;
    factor[At(i)] = i;
    total = total + std::fabs(c[At(i)]);
  }
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n + 1; ++j)
      if (std::fabs(c[At(i)]) > std::fabs(c[At(j)])) {
        std::swap(c[At(i)], c[At(j)]);
        std::swap(factor[At(i)], factor[At(j)]);
      }
  const std::vector<double> dP =
      FactorErrorsWithout(values, std::span<const int>(factor).subspan(1, At(n)));

  ResultGrid = std::make_unique<TStringGridData>(4, n + 2);
  TStringGridData& grid = *ResultGrid;
  grid.SetCell(0, 0, "Фактор");
  grid.SetCell(1, 0, "СВ");
  grid.SetCell(2, 0, "Значимость,%");
  grid.SetCell(3, 0, "dP,%");
  for (int q = 1; q <= n + 1; ++q) {
    double significance = std::fabs(c[At(q)] / total * 100);
    double error = q <= n ? dP[At(q - 1)] : 100.0;
    grid.SetCell(0, q, VarNames[At(factor[At(q)])]);
    grid.SetCell(1, q, FloatToShortText(c[At(q)]));
    grid.SetCell(2, q, IntegerText(RoundToInteger(significance)));
    grid.SetCell(3, q, FloatToShortText(error));
  }
  InputCount = savedInputs;
}

double TApproxTable::FactorErrorWithout(int f) const {
  if (factorModel_.B.empty()) return 0;
  const TFactorModel& model = factorModel_;
  const std::vector<TColumnNumbers> values =
      ReadColumnNumbers(DataGrid, model.Columns, model.FirstRow, model.N);
  const int factors[] = {f};
  return FactorErrorsWithout(values, factors)[0];
}

// For each factor f: |S * 100 / N| with S = sum over the observations, in order, of
// RelativeError(ỹ, ŷ_f), ỹ = (y - mean_y) * s_y and ŷ_f = sum over j != f, from j = 1 up and
// starting at 0, of ((x_j - mean_j) * b_j) * s_j. The factors are shared out among the cores;
// each walks the observations in blocks whose terms it computes once for all its factors.
std::vector<double> TApproxTable::FactorErrorsWithout(const std::vector<TColumnNumbers>& values,
                                                      std::span<const int> factors) const {
  const TFactorModel& m = factorModel_;
  const std::size_t n = m.B.size();
  const std::size_t rows = At(std::max(m.N, 0));
  std::vector<double> out(factors.size());
  ParallelFor(
      factors.size(), 1,
      [&](int, std::size_t begin, std::size_t end) {
        constexpr std::size_t kBlock = 1024;
        std::vector<double> terms(n * kBlock);
        std::vector<double> measured(kBlock);
        std::vector<double> model(kBlock);
        std::vector<double> sums(end - begin, 0.0);
        for (std::size_t c0 = 0; c0 < rows; c0 += kBlock) {
          const std::size_t count = std::min(kBlock, rows - c0);
          for (std::size_t j = 0; j < n; ++j) {
            const double* x = values[j].Data() + c0;
            double* t = terms.data() + j * kBlock;
            for (std::size_t c = 0; c < count; ++c)
              t[c] = ((x[c] - m.Mean[j]) * m.B[j]) * m.Scale[j];
          }
          const double* y = values[n].Data() + c0;
          for (std::size_t c = 0; c < count; ++c) measured[c] = (y[c] - m.Mean[n]) * m.Scale[n];
          for (std::size_t q = begin; q < end; ++q) {
            const std::size_t left = At(factors[q] - 1);  // n for the output: nothing left out
            std::fill(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(count), 0.0);
            for (std::size_t j = 0; j < n; ++j) {
              if (j == left) continue;
              const double* t = terms.data() + j * kBlock;
              for (std::size_t c = 0; c < count; ++c) model[c] = model[c] + t[c];
            }
            double& sum = sums[q - begin];
            for (std::size_t c = 0; c < count; ++c)
              sum = sum + RelativeError(measured[c], model[c]);
          }
        }
        for (std::size_t q = begin; q < end; ++q) out[q] = std::fabs(sums[q - begin] * 100 / m.N);
      },
      Workers(rows * n * factors.size()));
  return out;
}
