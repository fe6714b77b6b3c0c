#pragma once
// The steps the fits of the least-squares table and its plain-array routines share: the normal
// equations of a linear model, the collinearity test on a normal matrix, the mean relative error
// of a fitted model and the correlation matrix. Observations are columns of values (one array per
// variable, N values each, in observation order).

#include <functional>
#include <span>

#include "analysis/leastsquares/CrossProducts.h"
#include "analysis/leastsquares/uMatrix.h"

// The signed relative deviation of the model value b from the measured value a: |a - b| / a when
// |a| > 1e-7 (negative for a negative measurement), otherwise 0 when |a - b| < 1e-7 and 1 else.
double RelativeError(double a, double b);

namespace leastsquares {

struct TNormalSystem {
  uMatrix::matrica M;
  uMatrix::vector r;
};

// The normal equations of y = k1*x1 + ... + kn*xn (n = inputs.size()): M[i][j] = sum of x_j*x_i
// and r[i] = sum of y*x_i over the N observations in order. With a free term it is unknown n + 1
// (regressor 1): M[i][n + 1] = M[n + 1][i] = sum of x_i, r[n + 1] = sum of y, M[n + 1][n + 1] = N.
void LinearNormalEquations(std::span<const double* const> inputs, const double* y, int N,
                           bool withFreeTerm, TNormalSystem& out);

// The negligible pivot (uMatrix::InvertMatrix) of normal equations summed over N observations.
// Each sum carries a rounding of about sqrt(N) units in the last place of its terms' magnitude, so
// a pivot within a few dozen times that of its column is indistinguishable from 0: dependent
// regressors leave exactly such a pivot, and a solution through it would be that rounding
// magnified.
double NormalEquationsPivot(int N);

// |S * 100 / N| with S = sum over the observations of RelativeError(y, x_1*k[1] + ... +
// x_n*k[n] (+ k[n + 1])).
double MeanRelativeError(std::span<const double* const> inputs, const double* y, int N,
                         const uMatrix::vector& k, bool withFreeTerm);

// The error terms of a block of observations: model[c] := term(y[c], model[c]) for c < count, one
// call for many observations (ErrorTermsOf makes one of a term of one observation).
using TErrorTerms = void (*)(const double* y, double* model, std::size_t count);
template <double (*Term)(double measured, double model)>
void ErrorTermsOf(const double* y, double* model, std::size_t count) {
  for (std::size_t c = 0; c < count; ++c) model[c] = Term(y[c], model[c]);
}

// |S * 100 / N| with S = sum over the observations c = 0 .. N - 1, in order, of term(y[c], m_c),
// m_c the model value LinearCombination gives of the regressors and coefficients at c, and `terms`
// applying term to blocks of them. The terms are computed on the cores; the sum is the same
// whatever the split.
double MeanModelError(std::span<const TRegressor> regressors, std::span<const double> coefficients,
                      const double* y, int N, TErrorTerms terms);

// The collinearity test: each row of M rendered as RealToStr of its entries, each followed by
// three blanks; onPair(i, j) for every pair of equal rows i < j (i = 1.., j = i + 1..). True when
// there was one.
bool RowsRepeat(const uMatrix::matrica& M, const std::function<void(int, int)>& onPair);

// The correlation coefficients between the inputs (n x n) and of each input with y, from the
// centred sums over the N observations; a sum of squares below 1e-7 in magnitude counts as 1e-7.
void CorrelationFromColumns(std::span<const double* const> inputs, const double* y, int N,
                            uMatrix::matrica& corr, uMatrix::vector& withOutput);

// The mean of each column over N observations (summed in order, then divided by N).
double ColumnMean(const double* values, int N);

}  // namespace leastsquares
