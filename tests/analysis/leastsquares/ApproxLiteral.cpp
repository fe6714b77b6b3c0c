/*
 * Fits the least-squares table's models from the grid texts, one observation at a time, so the
 * results can be compared with the table. Each value is parsed from its text and indexed 1-based
 * the way uMatrix indexes. The linear regression and the factor significance both build normal
 * equations. They refuse when two matrix rows print alike or the solver fails, and then score the
 * fit by the mean relative error in percent. The difference equation builds lagged regressors from
 * one input and the output.
 */
#include "tests/analysis/leastsquares/ApproxLiteral.h"

#include <algorithm>
#include <cmath>

#include "analysis/leastsquares/LeastSquares.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"

using uMatrix::matrica;
using uMatrix::vector;

namespace {

// Relative error of b against the reference a. When a is near zero it gives 0 if b is also within
// 1e-7 of a, and 1 otherwise.
double Relative(double a, double b) {
  if (std::fabs(a) > 1e-7) return std::fabs(a - b) / a;
  if (std::fabs(a - b) < 1e-7) return 0;
  return 1;
}

// Rows are compared as printed texts of RealToStr, not as bits. A duplicated input column gives
// two identical rows, so it counts as collinear before any solve.
bool EqualRows(const matrica& M) {
  std::vector<std::string> text(M.n + 1);
  for (int i = 1; i <= M.n; ++i)
    for (int j = 1; j <= M.m; ++j) text[i] = text[i] + uMatrix::RealToStr(M.a[i][j]) + "   ";
  for (int i = 1; i <= M.n; ++i)
    for (int j = i + 1; j <= M.n; ++j)
      if (text[i] == text[j]) return true;
  return false;
}

// The values of observation c, read from their texts: inputs 1..n, then the output at n + 1.
std::vector<double> Row(const LiteralTable& t, int c) {
  // Index 0 is left unused so that input i sits at x[i] and the output at x[n + 1].
  std::vector<double> x(t.Inputs.size() + 2);
  for (std::size_t i = 1; i <= t.Inputs.size() + 1; ++i) x[i] = t.X(c, static_cast<int>(i));
  return x;
}

}  // namespace

double LiteralTable::Value(int column, int row) const {
  // A column or row outside the grid reads as 0 rather than failing.
  if (column < 0 || column >= static_cast<int>(Cells.size()) || row < 0 || row >= RowCount())
    return 0;
  return ParseNumberLenient(Cells[column][row]);
}

double LiteralTable::X(int c, int i) const {
  // For i from 1 to n this reads input column Inputs[i - 1]; any higher i reads the output column.
  // Observation 1 is the row FirstDataRow.
  int column = i <= static_cast<int>(Inputs.size()) ? Inputs[i - 1] : Output;
  return Value(column, c + FirstDataRow - 1);
}

LiteralRegression LiteralLinearRegression(const LiteralTable& t, bool withFreeTerm) {
  const int n = static_cast<int>(t.Inputs.size());
  // Every row after the first data row counts as an observation. With FirstDataRow 1 and 11 rows,
  // N is 10.
  const int N = t.RowCount() - t.FirstDataRow;
  const int unknowns = n + (withFreeTerm ? 1 : 0);
  matrica M;
  vector r;
  M.n = M.m = unknowns;
  r.n = unknowns;
  for (int c = 1; c <= N; ++c) {
    std::vector<double> x = Row(t, c);
    double y = x[n + 1];
    for (int i = 1; i <= n; ++i) {
      // This accumulates X^T X and X^T y. With a free term, column and row n + 1 hold the input
      // sums, mirrored so the matrix stays symmetric.
      for (int j = 1; j <= n; ++j) M.a[i][j] = M.a[i][j] + x[j] * x[i];
      r.x[i] = r.x[i] + y * x[i];
      if (withFreeTerm) {
        M.a[i][n + 1] = M.a[i][n + 1] + x[i];
        M.a[n + 1][i] = M.a[i][n + 1];
      }
    }
    if (withFreeTerm) r.x[n + 1] = r.x[n + 1] + y;
  }
  // The free term's own regressor is 1 in every row, so its diagonal entry is the observation
  // count N.
  if (withFreeTerm) M.a[n + 1][n + 1] = N;

  LiteralRegression out;
  vector k;
  // On refusal each input coefficient is set to -100000 and the free term stays 0.
  if (EqualRows(M) || !uMatrix::SolveLinearSystem(M, r, k, leastsquares::NormalEquationsPivot(N))) {
    out.Collinear = true;
    out.Coefficients.n = unknowns;
    for (int i = 1; i <= n; ++i) out.Coefficients.x[i] = -100000;
    return out;
  }
  if (withFreeTerm) out.FreeTerm = k.x[n + 1];
  double s = 0;
  for (int c = 1; c <= N; ++c) {
    std::vector<double> x = Row(t, c);
    double model = 0;
    for (int i = 1; i <= n; ++i) model = model + x[i] * k.x[i];
    if (withFreeTerm) model = model + k.x[n + 1];
    s = s + Relative(x[n + 1], model);
  }
  // The mean of the per-observation relative errors, times 100, as a non-negative percent.
  out.MeanRelError = std::fabs(s * 100 / N);
  out.Coefficients = k;
  return out;
}

LiteralFactorResult LiteralFactorSignificance(const LiteralTable& t) {
  const int n = static_cast<int>(t.Inputs.size());
  const int N = t.RowCount() - t.FirstDataRow;
  std::vector<double> lo(n + 2, 1e100), hi(n + 2, -1e100), sum(n + 2, 0), mean(n + 2), s(n + 2);
  for (int c = 1; c <= N; ++c)
    for (int i = 1; i <= n + 1; ++i) {
      double v = t.X(c, i);
      if (v < lo[i]) lo[i] = v;
      if (v > hi[i]) hi[i] = v;
      sum[i] = sum[i] + v;
    }
  for (int i = 1; i <= n + 1; ++i) {
    mean[i] = sum[i] / N;
    // Each factor and the output are centred on their mean and scaled to a span of 2. A range from
    // 10 to 20 gives the scale 0.2. A constant column gets the scale 1, so its range is never
    // divided by zero.
    s[i] = IsZero(hi[i] - lo[i]) ? 1 : 2 / (hi[i] - lo[i]);
  }
  // Every observation read once from its texts (reading a text again gives the same number).
  std::vector<std::vector<double>> rows(std::max(N, 0) + 1);
  for (int c = 1; c <= N; ++c) rows[c] = Row(t, c);
  matrica M;
  vector r;
  M.n = M.m = n;
  r.n = n;
  for (int c = 1; c <= N; ++c) {
    const std::vector<double>& x = rows[c];
    double y = (x[n + 1] - mean[n + 1]) * s[n + 1];
    for (int i = 1; i <= n; ++i) {
      double xi = (x[i] - mean[i]) * s[i];
      for (int j = 1; j <= n; ++j) M.a[i][j] = M.a[i][j] + ((x[j] - mean[j]) * s[j]) * xi;
      r.x[i] = r.x[i] + y * xi;
    }
  }
  LiteralFactorResult out;
  vector b;
  if (EqualRows(M) || !uMatrix::SolveLinearSystem(M, r, b, leastsquares::NormalEquationsPivot(N)))
    return out;

  // The mean relative error in percent of the scaled model with factor f left out. For f = n + 1
  // no input is skipped, so that entry is the error of the full model.
  auto errorWithout = [&](int f) {
    double total = 0;
    for (int c = 1; c <= N; ++c) {
      const std::vector<double>& x = rows[c];
      double model = 0;
      for (int j = 1; j <= n; ++j)
        if (j != f) model = model + (x[j] - mean[j]) * b.x[j] * s[j];
      total = total + Relative((x[n + 1] - mean[n + 1]) * s[n + 1], model);
    }
    return std::fabs(total * 100 / N);
  };
  for (int f = 1; f <= n + 1; ++f) out.ErrorsWithout.push_back(errorWithout(f));

  std::vector<double> comp(n + 2);
  std::vector<int> number(n + 2);
  double S = 0;
  // The fitted equation y - sum(b_i x_i) = 0 is written as component weights, -b_i for each factor
  // and 1 for the output. Each significance is a share of the sum of their magnitudes.
  for (int i = 1; i <= n; ++i) comp[i] = -b.x[i];
  comp[n + 1] = 1;
  for (int i = 1; i <= n + 1; ++i) {
    number[i] = i;
    S = S + std::fabs(comp[i]);
  }
  // Orders the weights by ascending magnitude and carries each factor's number along, so the grid
  // rows stay labelled after sorting.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n + 1; ++j)
      if (std::fabs(comp[i]) > std::fabs(comp[j])) {
        std::swap(comp[i], comp[j]);
        std::swap(number[i], number[j]);
      }
  out.Made = true;
  out.Grid.push_back({"Фактор", "СВ", "Значимость,%", "dP,%"});
  for (int p = 1; p <= n + 1; ++p) {
    int f = number[p];
    int column = f <= n ? t.Inputs[f - 1] : t.Output;
    double significance = std::fabs(comp[p] / S * 100);
    // The row in the last sorted position shows a dP of 100; every other row shows its factor's
    // error without it.
    double dP = p <= n ? out.ErrorsWithout[f - 1] : 100;
    out.Grid.push_back({t.Cells[column][0], FloatToShortText(comp[p]),
                        IntegerText(static_cast<long long>(std::nearbyint(significance))),
                        FloatToShortText(dP)});
  }
  return out;
}

LiteralDifference LiteralDifferenceEquation(const LiteralTable& t, int m, int n,
                                            bool withFreeTerm) {
  // A negative first data row is treated as row 1.
  const int first = t.FirstDataRow < 0 ? 1 : t.FirstDataRow;
  const int N = t.RowCount() - first;
  // The largest lag L is how many observations are needed before the first full equation. With m =
  // 1 and n = 2, the equations start at observation 3 and use y(2), y(1), x(3) and x(2).
  const int L = std::max(m, n);
  const int P = m + n + 1 + (withFreeTerm ? 1 : 0);
  auto x = [&](int obs) { return t.Value(t.Inputs[0], obs + first - 1); };
  auto y = [&](int obs) { return t.Value(t.Output, obs + first - 1); };
  // Regressor order: past outputs y(obs-1) to y(obs-n), then inputs x(obs) to x(obs-m), then the
  // constant 1.
  auto regressors = [&](int obs) {
    std::vector<double> R(P + 1);
    int p = 1;
    for (int i = 1; i <= n; ++i) R[p++] = y(obs - i);
    for (int k = 0; k <= m; ++k) R[p++] = x(obs - k);
    if (withFreeTerm) R[p] = 1;
    return R;
  };
  matrica M;
  vector r;
  M.n = M.m = P;
  r.n = P;
  for (int obs = L + 1; obs <= N; ++obs) {
    std::vector<double> R = regressors(obs);
    for (int p = 1; p <= P; ++p) {
      for (int q = 1; q <= P; ++q) M.a[p][q] = M.a[p][q] + R[q] * R[p];
      r.x[p] = r.x[p] + y(obs) * R[p];
    }
  }
  LiteralDifference out;
  // Only the N - L observations from L + 1 on form equations, so the pivot threshold takes that
  // count.
  if (!uMatrix::SolveLinearSystem(M, r, out.Theta, leastsquares::NormalEquationsPivot(N - L))) {
    out.Singular = true;
    return out;
  }
  double s = 0;
  for (int obs = L + 1; obs <= N; ++obs) {
    std::vector<double> R = regressors(obs);
    double model = 0;
    for (int p = 1; p <= P; ++p) model = model + R[p] * out.Theta.x[p];
    double target = y(obs);
    // A zero target adds the absolute model value in place of a relative error.
    s = s + (IsZero(target) ? std::fabs(model) : std::fabs(target - model) / target);
  }
  out.MeanRelError = std::fabs(s * 100 / (N - L));
  return out;
}
