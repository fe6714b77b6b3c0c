// The difference-equation fit of the least-squares table, its conversion into a continuous
// transfer function (and back), the forms of the fit on plain arrays and the text reports.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/leastsquares/CrossProducts.h"
#include "analysis/leastsquares/LeastSquares.h"
#include "analysis/leastsquares/uApprox.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"

using uMatrix::matrica;
using uMatrix::vector;

namespace {

const std::string kRule(68, '-');

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// Orders the conversions can hold: max(m, n) <= 99, so that Den[n + 1] and the binomial matrix of
// max(m, n) + 1 rows stay within their 100 entries.
void CheckConversionOrders(int m, int n) {
  if (m < 0 || n < 0 || m > 99 || n > 99)
    throw EDifferenceEquationError("difference-equation orders outside 0..99");
}

// Orders the fit can hold: m + n + 2 <= 100 unknowns.
void CheckFitOrders(int m, int n) {
  CheckConversionOrders(m, n);
  if (m + n + 2 > kApproxMaxColumns)
    throw EDifferenceEquationError("more than 100 unknowns in the difference equation");
}

// The error term of one equation: |model| where the measured value is zero (IsZero), otherwise
// |y - model| divided by the signed y.
double ZeroTestedError(double y, double model) {
  return IsZero(y) ? std::fabs(model) : std::fabs(y - model) / y;
}

double PlainRelativeError(double y, double model) { return std::fabs(y - model) / y; }

struct TThetaFit {
  vector Theta;
  double MeanRelError = 0;
};

// The least-squares solution theta of the equations t = L + 1 .. N (L = max(m, n)) with the
// regressors y[t-1]..y[t-n], x[t]..x[t-m] and, with a free term, 1; x and y hold observations
// 1..N at indexes 0..N-1. Throws EDifferenceEquationError when the normal matrix is singular.
TThetaFit FitTheta(const double* x, const double* y, int N, int m, int n, bool withFreeTerm,
                   leastsquares::TErrorTerms errorTerms) {
  const int L = std::max(m, n);
  const int P = m + n + 1 + (withFreeTerm ? 1 : 0);
  const int E = N - L;
  // Without equations every normal sum is 0: singular.
  if (E <= 0) throw EDifferenceEquationError("singular normal matrix of the difference equation");

  // Equation j = 0 .. E - 1 is t = L + 1 + j: y[t - i] is y[L + j - i], x[t - k] is x[L + j - k].
  std::vector<TRegressor> regs;
  for (int i = 1; i <= n; ++i) regs.push_back({y + (L - i)});
  for (int k = 0; k <= m; ++k) regs.push_back({x + (L - k)});
  if (withFreeTerm) regs.push_back({});
  const double* target = y + L;
  regs.push_back({target});
  const std::size_t p = regs.size();
  const std::vector<double> s = CrossProductSums(regs, At(E));
  regs.pop_back();

  auto system = std::make_unique<leastsquares::TNormalSystem>();
  system->M.n = system->M.m = static_cast<std::uint8_t>(P);
  system->r.n = static_cast<std::uint8_t>(P);
  for (int a = 1; a <= P; ++a) {
    for (int b = 1; b <= P; ++b) system->M.a[At(a)][At(b)] = s[At(a - 1) * p + At(b - 1)];
    system->r.x[At(a)] = s[(p - 1) * p + At(a - 1)];
  }
  TThetaFit fit;
  if (!uMatrix::SolveLinearSystem(system->M, system->r, fit.Theta,
                                  leastsquares::NormalEquationsPivot(E)))
    throw EDifferenceEquationError("singular normal matrix of the difference equation");
  std::vector<double> coefs(fit.Theta.x.begin() + 1, fit.Theta.x.begin() + 1 + P);
  fit.MeanRelError = leastsquares::MeanModelError(regs, coefs, target, E, errorTerms);
  return fit;
}

// What every form of the fit reads off theta for orders m and n: theta itself, its mean relative
// error, a_i = -theta_i (A[1..n]) and b_k = theta_(n+1+k) (B[0..m]).
TDifferenceEquationFit EquationOf(const TThetaFit& theta, int m, int n) {
  TDifferenceEquationFit fit;
  fit.Coefficients = theta.Theta;
  fit.MeanRelError = theta.MeanRelError;
  for (int i = 1; i <= n; ++i) fit.A[At(i)] = -theta.Theta.x[At(i)];
  for (int k = 0; k <= m; ++k) fit.B[At(k)] = theta.Theta.x[At(n + 1 + k)];
  return fit;
}

// The binomial matrix of `size` rows and columns: column j holds the coefficients of
// (1 - w)^(j - 1), row i for w^(i - 1).
matrica BinomialMatrix(int size) {
  matrica M;
  M.n = M.m = static_cast<std::uint8_t>(size);
  for (int j = 1; j <= size; ++j) M.a[1][At(j)] = 1;
  for (int i = 2; i <= size; ++i) {
    M.a[At(i)][1] = 0;
    for (int j = 2; j <= size; ++j)
      M.a[At(i)][At(j)] = M.a[At(i)][At(j - 1)] - M.a[At(i - 1)][At(j - 1)];
  }
  return M;
}

// The leading `size` x `size` block of M times v[1..size].
vector BlockTimes(matrica& M, int size, const vector& v) {
  const std::uint8_t rows = M.n;
  M.n = M.m = static_cast<std::uint8_t>(size);
  vector out = uMatrix::MatrixMulVector(M, v);
  M.n = M.m = rows;
  return out;
}

// (first, c[from], c[from + 1], ..., c[from + count - 1]) as a vector of count + 1 entries.
vector CoefficientVector(double first, const TCoefficientArray& c, int from, int count) {
  vector v;
  v.n = static_cast<std::uint8_t>(count + 1);
  v.x[1] = first;
  for (int i = 0; i < count; ++i) v.x[At(i + 2)] = c[At(from + i)];
  return v;
}

// 1 + a1 + ... + an, summed from the left.
double StaticGain(const TCoefficientArray& A, int n) {
  double sum = 1;
  for (int i = 1; i <= n; ++i) sum = sum + A[At(i)];
  return sum;
}

// The substitution z^-1 = 1 - w into A and B, normalised by coefficient k of A(1 - w), the
// integrators Den[0..k-1] set to 0 and coefficient i of both scaled by T^i. `k` < 0 asks for the
// number of leading zero coefficients, at most n.
void Substitute(int m, int n, int k, const TCoefficientArray& B, const TCoefficientArray& A,
                TCoefficientArray& Num, TCoefficientArray& Den, double T) {
  matrica M = BinomialMatrix(std::max(m, n) + 1);
  const vector R = BlockTimes(M, n + 1, CoefficientVector(1, A, 1, n));
  const vector Q = BlockTimes(M, m + 1, CoefficientVector(B[0], B, 1, m));
  if (k < 0) {
    k = 0;
    while (k < n && IsZero(R.x[At(k + 1)])) ++k;
  }
  const double D = R.x[At(k + 1)];
  Den[0] = 1;
  for (int i = 1; i <= n; ++i) Den[At(i)] = R.x[At(i + 1)] / D;
  for (int i = 0; i < k; ++i) Den[At(i)] = 0;
  for (int i = 0; i <= m; ++i) Num[At(i)] = Q.x[At(i + 1)] / D;
  double power = 1;  // T^i, one multiplication per power
  for (int i = 1; i <= std::max(m, n); ++i) {
    power = power * T;
    if (i <= n) Den[At(i)] = Den[At(i)] * power;
    if (i <= m) Num[At(i)] = Num[At(i)] * power;
  }
}

// The equation line's terms: theta_1..theta_n of y, then those of x, then the free term.
std::string EquationLine(const vector& theta, int m, int n, bool withFreeTerm) {
  std::string line = "y[i] = ";
  int p = 1;
  auto term = [&](const std::string& label) {
    const double value = theta.x[At(p)];
    line += (p == 1 ? FloatToShortText(value) : SignedNumberText(value)) + label;
    ++p;
  };
  for (int i = 1; i <= n; ++i) term("*y[i-" + IntegerToText(i) + "]");
  for (int k = 0; k <= m; ++k) term("*x[i-" + IntegerToText(k) + "]");
  if (withFreeTerm) term("");
  return line;
}

// "c[order]*s^order + ... + c[0]" as the transfer-function report writes a polynomial.
std::string PolynomialLine(const TCoefficientArray& c, int order) {
  if (order <= 0) return FloatToShortText(c[0]);
  std::string line = FloatToShortText(c[At(order)]) + "*s^" + IntegerToText(order);
  for (int i = order - 1; i >= 1; --i)
    line += SignedNumberText(c[At(i)]) + "*s^" + IntegerToText(i);
  return line + SignedNumberText(c[0]);
}

TDifferenceEquationFit FitOnArrays(std::span<const double> x, std::span<const double> y, int m,
                                   int n, bool withFreeTerm, leastsquares::TErrorTerms errorTerms) {
  CheckFitOrders(m, n);
  const int N = static_cast<int>(std::min(x.size(), y.size()));
  const TThetaFit fit = FitTheta(x.data(), y.data(), N, m, n, withFreeTerm, errorTerms);
  TDifferenceEquationFit out = EquationOf(fit, m, n);
  double gain = 1;
  for (int i = 1; i <= n; ++i) gain = gain - fit.Theta.x[At(i)];
  if (withFreeTerm) out.Offset = fit.Theta.x[At(fit.Theta.n)] / gain;
  return out;
}

// The table's fit on observations 1..N at x[0..N-1] and y[0..N-1]: theta, the difference
// equation (y0 in A[n + 1], 0 without a free term), the mean relative error with the zero test, the
// transfer function and its offset.
TDifferenceEquationFit TableFit(const double* x, const double* y, int N, int m, int n,
                                bool withFreeTerm, double T) {
  const TThetaFit theta =
      FitTheta(x, y, N, m, n, withFreeTerm, leastsquares::ErrorTermsOf<ZeroTestedError>);
  TDifferenceEquationFit fit = EquationOf(theta, m, n);
  fit.A[At(n + 1)] = withFreeTerm ? theta.Theta.x[At(m + n + 2)] : 0;
  DifferenceToTransferFunction(m, n, fit.B, fit.A, fit.Numerator, fit.Denominator, T);
  fit.Offset = fit.Denominator[At(n + 1)];
  return fit;
}

}  // namespace

std::optional<TDifferenceEquationFit> TApproxTable::IdentifyDifferenceEquation(int orderX,
                                                                               int orderY,
                                                                               bool withFreeTerm,
                                                                               double sampleStep) {
  if (SelCount() < 2) return std::nullopt;
  CheckFitOrders(orderX, orderY);
  const int m = orderX;
  const int n = orderY;
  WithFreeTerm = withFreeTerm;
  SampleStep = sampleStep;
  if (FirstDataRow < 0) FirstDataRow = 1;
  DataRowCount = GridRowCount() - FirstDataRow;
  OrderX = m;
  OrderY = n;
  PrepareColumns();
  ParamCount = m + n + 1 + (withFreeTerm ? 1 : 0);

  const std::vector<TColumnNumbers> columns = ReadObservations(2);
  TDifferenceEquationFit fit =
      TableFit(columns[0].Data(), columns[1].Data(), DataRowCount, m, n, withFreeTerm, sampleStep);
  StoreFit(fit, m, n);
  if (MemoAttached && ReportMemo != nullptr) ReportDifferenceEquation();
  return fit;
}

void TApproxTable::StoreFit(const TDifferenceEquationFit& fit, int m, int n) {
  for (int i = 1; i <= n + 1; ++i) DiffCoefY[At(i)] = fit.A[At(i)];
  for (int k = 0; k <= m; ++k) DiffCoefX[At(k)] = fit.B[At(k)];
  MeanRelError = fit.MeanRelError;
  Coefficients = fit.Coefficients;
  std::copy_n(fit.Numerator.begin(), m + 1, TFNumerator.begin());
  std::copy_n(fit.Denominator.begin(), n + 2, TFDenominator.begin());
  FreeTerm = fit.Offset;
}

void TApproxTable::ConvertToTransferFunction() {
  DifferenceToTransferFunction(OrderX, OrderY, DiffCoefX, DiffCoefY, TFNumerator, TFDenominator,
                               SampleStep);
}

void TApproxTable::ReportDifferenceEquation() {
  Report("Файл: " + FileName);
  Report("Количество строк таблицы: " + IntegerToText(DataRowCount));
  Report("Входные параметры берутся из колонки: " + IntegerToText(SelColumns()[1]) +
         ", выходные - из колонки " + IntegerToText(SelColumns()[2]));
  Report("Степень по Х: " + IntegerToText(OrderX) + ". Степень по Y: " + IntegerToText(OrderY));
  Report(kRule);
  Report(std::string("Аппроксимация функцией вида y[i]=a1*y[i-1]+a2*y[i-2]+...+an*y[i-n] + "
                     "b0*x[i]+...+bm*x[i-m]") +
         (WithFreeTerm ? " + y0" : ""));
  Report(" ");
  Report("Вектор коэффициентов (вектор К):");
  for (int p = 1; p <= Coefficients.n; ++p) Report(FormatGeneral(Coefficients.x[At(p)], 15));
  Report(kRule);
  ReportEquationText();
  Report("Средняя погрешность " + FormatGeneral(MeanRelError, 15) + " %");
}

void TApproxTable::ReportEquationText() {
  Report("Вид разностного уравнения:");
  Report(EquationLine(Coefficients, OrderX, OrderY, WithFreeTerm));
}

void TApproxTable::ReportTransferFunction() {
  Report("Передаточная функция:");
  Report("Числитель:   " + PolynomialLine(TFNumerator, OrderX));
  Report("Знаменатель: " + PolynomialLine(TFDenominator, OrderY));
  if (WithFreeTerm) Report("Смещение: " + FloatToShortText(FreeTerm));
}

void DifferenceToTransferFunction(int orderX, int orderY, const TCoefficientArray& B,
                                  const TCoefficientArray& A, TCoefficientArray& Num,
                                  TCoefficientArray& Den, double sampleStep) {
  CheckConversionOrders(orderX, orderY);
  const double offset = A[At(orderY + 1)] / StaticGain(A, orderY);
  Substitute(orderX, orderY, -1, B, A, Num, Den, sampleStep);
  Den[At(orderY + 1)] = offset;
}

void DifferenceToTransferFunctionWithIntegrator(int orderX, int orderY, int integratorOrder,
                                                const TCoefficientArray& B,
                                                const TCoefficientArray& A, TCoefficientArray& Num,
                                                double sampleStep, TCoefficientArray& Den) {
  CheckConversionOrders(orderX, orderY);
  if (integratorOrder < 0 || integratorOrder > orderY)
    throw EDifferenceEquationError("more integrators than the denominator's order");
  Substitute(orderX, orderY, integratorOrder, B, A, Num, Den, sampleStep);
}

void TransferToDifferenceCoefficients(int orderX, int orderY, const TCoefficientArray& Num,
                                      const TCoefficientArray& Den, double sampleStep,
                                      TCoefficientArray& B, TCoefficientArray& A) {
  CheckConversionOrders(orderX, orderY);
  const int m = orderX;
  const int n = orderY;
  // Coefficient i of each polynomial divided by T^i, the first denominator coefficient as 1.
  vector d;
  vector num;
  d.n = static_cast<std::uint8_t>(n + 1);
  num.n = static_cast<std::uint8_t>(m + 1);
  d.x[1] = 1;
  num.x[1] = Num[0];
  double power = 1;
  for (int i = 1; i <= std::max(m, n); ++i) {
    power = power * sampleStep;
    if (i <= n) d.x[At(i + 1)] = Den[At(i)] / power;
    if (i <= m) num.x[At(i + 1)] = Num[At(i)] / power;
  }
  matrica M = BinomialMatrix(std::max(m, n) + 1);
  const vector alpha = BlockTimes(M, n + 1, d);
  const vector beta = BlockTimes(M, m + 1, num);
  const double offset = Den[At(n + 1)];
  for (int i = 0; i <= n; ++i) A[At(i)] = alpha.x[At(i + 1)] / alpha.x[1];
  for (int i = 0; i <= m; ++i) B[At(i)] = beta.x[At(i + 1)] / alpha.x[1];
  A[At(n + 1)] = offset * StaticGain(A, n);
}

TDifferenceEquationFit DifferenceEquationOnArrays(std::span<const double> x,
                                                  std::span<const double> y, int orderX,
                                                  int orderY) {
  return FitOnArrays(x, y, orderX, orderY, true, leastsquares::ErrorTermsOf<ZeroTestedError>);
}

TDifferenceEquationFit DifferenceEquationOnTable(std::span<const double> x,
                                                 std::span<const double> y, int orderX,
                                                 int orderY) {
  return FitOnArrays(x, y, orderX, orderY, false, leastsquares::ErrorTermsOf<PlainRelativeError>);
}
