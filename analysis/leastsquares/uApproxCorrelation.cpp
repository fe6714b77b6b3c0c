// The correlation matrix of the least-squares table and the plain-array routines.

#include <algorithm>
#include <memory>

#include "analysis/leastsquares/uApprox.h"

using uMatrix::matrica;
using uMatrix::vector;

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The plain arrays as columns of values: x_1 .. x_n, then y.
struct TArrayColumns {
  // Columns[0..n-1] hold the inputs and Columns[n] the output, each with N values, where
  // observation c sits at index c - 1.
  std::vector<std::vector<double>> Columns;
  // These point into the Columns buffers. They survive moving the struct, because a moved
  // std::vector keeps its buffer, but not reassigning Columns.
  std::vector<const double*> Inputs;
  const double* Y = nullptr;
};

// Transposes the 1-based tables, reading X as [observation][input]. For example, with N = 2 and n
// = 1, Columns[0] is {X[1][1], X[2][1]} and Columns[1] is {Y[1], Y[2]}.
TArrayColumns ColumnsOf(const TApproxTabl2& X, const TApproxTabl1& Y, int N, int n) {
  TArrayColumns out;
  out.Columns.assign(At(n + 1), std::vector<double>(At(N)));
  for (int c = 1; c <= N; ++c) {
    for (int i = 1; i <= n; ++i) out.Columns[At(i - 1)][At(c - 1)] = X[At(c)][At(i)];
    out.Columns[At(n)][At(c - 1)] = Y[At(c)];
  }
  // Pointers are taken only after every column is sized and filled, so later writes cannot move
  // the buffers.
  for (int i = 0; i < n; ++i) out.Inputs.push_back(out.Columns[At(i)].data());
  out.Y = out.Columns[At(n)].data();
  return out;
}

// The regression on the arrays; nothing is written when the normal matrix has equal rows or is
// singular.
bool ArrayRegression(const TApproxTabl2& X, const TApproxTabl1& Y, int N, int n, bool withFreeTerm,
                     vector& k, double& meanRelError) {
  // With a free term, n is capped at 99 so that n + 1 unknowns fit; without one, n may reach 100.
  N = std::clamp(N, 0, 500);
  n = std::clamp(n, 0, withFreeTerm ? 99 : 100);
  TArrayColumns columns = ColumnsOf(X, Y, N, n);
  auto system = std::make_unique<leastsquares::TNormalSystem>();
  leastsquares::LinearNormalEquations(columns.Inputs, columns.Y, N, withFreeTerm, *system);
  // On either failure k and meanRelError are left as the caller passed them.
  if (MatrixRowsRepeat(system->M)) return false;
  vector solution;
  if (!uMatrix::SolveLinearSystem(system->M, system->r, solution,
                                  leastsquares::NormalEquationsPivot(N)))
    return false;
  k = solution;
  meanRelError =
      leastsquares::MeanRelativeError(columns.Inputs, columns.Y, N, solution, withFreeTerm);
  return true;
}

}  // namespace

void TApproxTable::CorrelationMatrix() {
  // The cap leaves room for n + 1 columns, the last of which is the output.
  const int n = std::clamp(InputCount, 0, kApproxMaxColumns - 1);
  const std::vector<TColumnNumbers> values = ReadObservations(n + 1);
  std::vector<const double*> inputs;
  for (int i = 0; i < n; ++i) inputs.push_back(values[At(i)].Data());
  leastsquares::CorrelationFromColumns(inputs, values[At(n)].Data(), DataRowCount, CorrMatrix,
                                       CorrWithOutput);
  if (CorrelationGridAttached && CorrelationGrid != nullptr) ShowCorrelationMatrix();
}

void TApproxTable::ShowCorrelationMatrix() {
  if (CorrelationGrid == nullptr) return;
  TStringGridData& grid = *CorrelationGrid;
  const int n = InputCount;
  // The grid is (n + 2) square: index 0 holds the labels, 1..n the inputs and n + 1 the output,
  // which is labelled VarNames[0].
  grid.SetRowCount(n + 2);
  grid.SetColCount(n + 2);
  for (int i = 1; i <= n; ++i) {
    grid.SetCell(i, 0, VarNames[At(i)]);
    grid.SetCell(0, i, VarNames[At(i)]);
  }
  grid.SetCell(n + 1, 0, VarNames[0]);
  grid.SetCell(0, n + 1, VarNames[0]);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j)
      grid.SetCell(i, j, i == j ? "1" : uMatrix::RealToStr(CorrMatrix.a[At(j)][At(i)]));
    // The output's correlations are mirrored into both the last row and the last column.
    grid.SetCell(n + 1, i, uMatrix::RealToStr(CorrWithOutput.x[At(i)]));
    grid.SetCell(i, n + 1, uMatrix::RealToStr(CorrWithOutput.x[At(i)]));
  }
  grid.SetCell(n + 1, n + 1, "1");
}

void LinearRegressionOnArrays(const TApproxTabl2& X, const TApproxTabl1& Y, int N, int n,
                              vector& coefficients, double& meanRelError) {
  // The success flag is dropped, so after a failed fit the caller's values stay unchanged.
  ArrayRegression(X, Y, N, n, false, coefficients, meanRelError);
}

void LinearRegressionOnArraysWithFreeTerm(const TApproxTabl2& X, const TApproxTabl1& Y, int N,
                                          int n, vector& coefficients, double& freeTerm,
                                          double& meanRelError) {
  // The free term is the last unknown of the solution, at index coefficients.n.
  if (ArrayRegression(X, Y, N, n, true, coefficients, meanRelError))
    freeTerm = coefficients.x[At(coefficients.n)];
}

void CorrelationMatrixOnArrays(const TApproxTabl2& X, const TApproxTabl1& Y, int N, int n,
                               matrica& corr, vector& withOutput) {
  N = std::clamp(N, 0, 500);
  n = std::clamp(n, 0, kApproxMaxColumns);
  TArrayColumns columns = ColumnsOf(X, Y, N, n);
  leastsquares::CorrelationFromColumns(columns.Inputs, columns.Y, N, corr, withOutput);
}

bool MatrixRowsRepeat(const matrica& M) {
  // The callback does nothing, so only RowsRepeat's verdict is returned.
  return leastsquares::RowsRepeat(M, [](int, int) {});
}
