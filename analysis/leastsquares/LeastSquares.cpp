/*
 * Builds the sums and measures of linear least squares from column arrays: each routine describes
 * its variables as a list of TRegressor and hands the arithmetic to CrossProductSums or
 * LinearCombination. The uMatrix matrices and vectors are 1-based, while the sum matrix is 0-based
 * and row-major, so entry [i][j] reads s[(i - 1) * p + (j - 1)]. MeanModelError computes the
 * per-observation terms on several workers, then adds them up on one thread in observation order.
 */
#include "analysis/leastsquares/LeastSquares.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/leastsquares/CrossProducts.h"
#include "core/concurrency/ParallelFor.h"

using uMatrix::matrica;
using uMatrix::vector;

double RelativeError(double a, double b) {
  if (std::fabs(a) > 1e-7) return std::fabs(a - b) / a;
  return std::fabs(a - b) < 1e-7 ? 0 : 1;
}

namespace leastsquares {

namespace {

// A negative count becomes 0 rows, so sums and allocations see no observations; callers still
// divide by the N they were given.
std::size_t Rows(int N) { return static_cast<std::size_t>(std::max(N, 0)); }

std::vector<TRegressor> Plain(std::span<const double* const> columns) {
  std::vector<TRegressor> regs;
  for (const double* c : columns) regs.push_back({c});
  return regs;
}

}  // namespace

void LinearNormalEquations(std::span<const double* const> inputs, const double* y, int N,
                           bool withFreeTerm, TNormalSystem& out) {
  const int n = static_cast<int>(inputs.size());
  // Regressors x_1 .. x_n, then the constant 1 with a free term, then y: every sum of the normal
  // equations is one of their cross products (x_i * 1 is x_i exactly).
  std::vector<TRegressor> regs = Plain(inputs);
  // The free term's regressor takes index n and y the last index p - 1, so the sums of y with
  // every unknown lie in row p - 1.
  if (withFreeTerm) regs.push_back({});
  regs.push_back({y});
  const std::size_t p = regs.size();
  const std::size_t ySum = p - 1;
  std::vector<double> s = CrossProductSums(regs, Rows(N));
  const int unknowns = n + (withFreeTerm ? 1 : 0);
  out.M.Init();
  out.r = vector();
  out.M.n = out.M.m = static_cast<std::uint8_t>(unknowns);
  out.r.n = static_cast<std::uint8_t>(unknowns);
  for (int i = 1; i <= unknowns; ++i) {
    for (int j = 1; j <= unknowns; ++j)
      out.M.a[i][j] = s[static_cast<std::size_t>(i - 1) * p + static_cast<std::size_t>(j - 1)];
    // Row ySum holds y against each unknown; with n = 2 and a free term, p = 4 and r[3] = s[3 * 4
    // + 2], the sum of y * 1.
    out.r.x[i] = s[ySum * p + static_cast<std::size_t>(i - 1)];
  }
  // The accumulated sum of 1 * 1 equals the row count when N >= 0; here it is set from N directly.
  if (withFreeTerm) out.M.a[n + 1][n + 1] = N;
}

double NormalEquationsPivot(int N) {
  // A count below 1 counts as 1. With N = 10000 this gives 32 * 100 * DBL_EPSILON, about 7e-11,
  // unless kNegligiblePivot is larger.
  return std::max(uMatrix::kNegligiblePivot,
                  32 * std::sqrt(static_cast<double>(std::max(N, 1))) * DBL_EPSILON);
}

double MeanRelativeError(std::span<const double* const> inputs, const double* y, int N,
                         const vector& k, bool withFreeTerm) {
  std::vector<TRegressor> regs = Plain(inputs);
  std::vector<double> coefs;
  // k is 1-based; coefficients follow the regressor order, with the free term last, matching the
  // term order of LinearCombination.
  for (std::size_t i = 1; i <= inputs.size(); ++i) coefs.push_back(k.x[i]);
  if (withFreeTerm) {
    regs.push_back({});
    coefs.push_back(k.x[inputs.size() + 1]);
  }
  return MeanModelError(regs, coefs, y, N, ErrorTermsOf<RelativeError>);
}

double MeanModelError(std::span<const TRegressor> regs, std::span<const double> coefs,
                      const double* y, int N, TErrorTerms errorTerms) {
  const std::size_t rows = Rows(N);
  // Each observation's term, on the cores in pieces small enough to stay in the first-level
  // cache (the model values, then in their place the terms); then the sum in observation order.
  std::unique_ptr<double[]> terms(new double[rows]);
  constexpr std::size_t kPiece = 4096;
  ParallelFor(
      rows, kSmallWork,
      [&](int, std::size_t begin, std::size_t end) {
        // Each worker has its own copy, whose Values pointers are moved to the piece's first
        // observation; the constant regressor (nullptr) stays as it is.
        std::vector<TRegressor> piece(regs.begin(), regs.end());
        for (std::size_t c0 = begin; c0 < end; c0 += kPiece) {
          const std::size_t count = std::min(kPiece, end - c0);
          for (std::size_t a = 0; a < regs.size(); ++a)
            if (regs[a].Values != nullptr) piece[a].Values = regs[a].Values + c0;
          LinearCombination(piece, coefs, count, terms.get() + c0, 1);
          // The terms overwrite the model values in the same buffer, so terms[c] ends as the error
          // term of observation c.
          errorTerms(y + c0, terms.get() + c0, count);
        }
      },
      // A pass over the data that computes little: half the cores already fill the memory bus.
      rows * regs.size() < (1 << 20) ? 1 : MemoryBoundWorkers());
  double sum = 0;
  // Summed on one thread in observation order, so the result does not depend on how ParallelFor
  // split the rows.
  for (std::size_t c = 0; c < rows; ++c) sum = sum + terms[c];
  return std::fabs(sum * 100 / N);
}

bool RowsRepeat(const matrica& M, const std::function<void(int, int)>& onPair) {
  // Index 0 is unused, so row i of M is rows[i]. Rows whose entries round to the same text compare
  // equal even when their values differ.
  std::vector<std::string> rows(static_cast<std::size_t>(M.n) + 1);
  for (int i = 1; i <= M.n; ++i)
    for (int j = 1; j <= M.m; ++j)
      rows[static_cast<std::size_t>(i)] += uMatrix::RealToStr(M.a[i][j]) + "   ";
  bool found = false;
  for (int i = 1; i <= M.n; ++i)
    for (int j = i + 1; j <= M.n; ++j)
      if (rows[static_cast<std::size_t>(i)] == rows[static_cast<std::size_t>(j)]) {
        found = true;
        // Every equal pair is reported, so three equal rows give (1, 2), (1, 3) and (2, 3).
        onPair(i, j);
      }
  return found;
}

double ColumnMean(const double* values, int N) {
  double sum = 0;
  for (std::size_t c = 0; c < Rows(N); ++c) sum = sum + values[c];
  return sum / N;
}

void CorrelationFromColumns(std::span<const double* const> inputs, const double* y, int N,
                            matrica& corr, vector& withOutput) {
  const int n = static_cast<int>(inputs.size());
  corr.Init();
  corr.n = corr.m = static_cast<std::uint8_t>(n);
  withOutput = vector();
  withOutput.n = static_cast<std::uint8_t>(n);
  // Centred regressors d_i = x_i - mean_i (times 1, which changes nothing) and e = y - mean_y.
  std::vector<TRegressor> regs;
  // Standardised with Scale 1 subtracts the mean only, giving the centred sums.
  for (const double* x : inputs) regs.push_back({x, true, ColumnMean(x, N), 1.0});
  regs.push_back({y, true, ColumnMean(y, N), 1.0});
  const std::size_t p = regs.size();
  std::vector<double> s = CrossProductSums(regs, Rows(N));
  auto S = [&](int a, int b) -> double& {
    return s[static_cast<std::size_t>(a) * p + static_cast<std::size_t>(b)];
  };
  // Index n is y. For a constant column, every centred sum is about 0; the floor puts 1 on its
  // diagonal and about 0 in its correlations, instead of dividing by zero.
  for (int i = 0; i <= n; ++i)
    if (std::fabs(S(i, i)) < 1e-7) S(i, i) = 1e-7;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) corr.a[i + 1][j + 1] = S(i, j) / std::sqrt(S(i, i) * S(j, j));
    withOutput.x[i + 1] = S(i, n) / std::sqrt(S(i, i) * S(n, n));
  }
}

}  // namespace leastsquares
