#pragma once
// The least-squares table: the kernel of every fit of the system.
//
// Callers write their observations into a grid of text cells (one column per variable, one row
// per observation, numbers as 15-digit general-format texts or with SetCellValue, which keeps the
// same number typed), mark the input columns (role 1, at most 99) and the output column (role 2,
// one), set the first data row and run a fit; the results are read from the fields. Cells are
// read back leniently (ParseNumberLenient): an empty cell, "Nan" and "+Inf"/"-Inf" count as 0.
//
// The protocol:
//   TApproxTableAutoGrid table;          // owns its hidden grid
//   table.Clear();                       // the first clear also empties the grid
//   table.DataGrid->SetColCount(...); table.DataGrid->SetRowCount(N + 1);   // row 0: names or
//   empty table.DataGrid->SetCellValue(col, row, value) ... table.CurrentRole = 1;
//   table.ToggleColumn(inputColumn) ... table.CurrentRole = 2; table.ToggleColumn(outputColumn);
//   table.FirstDataRow = 1;
//   table.LinearRegression(true);        // or FactorSignificance()
//   table.Coefficients, table.FreeTerm, table.MeanRelError ...
//
// Collinear data or a singular normal matrix end a regression without a message, with every
// input coefficient kCollinearCoefficient and the free term 0.
//
// The difference-equation fit (IdentifyDifferenceEquation) follows the same protocol with exactly
// two selected columns, the input x (role 1) and the output y (role 2), and fits
//   y[t] + a1*y[t-1] + ... + an*y[t-n] = b0*x[t] + b1*x[t-1] + ... + bm*x[t-m] (+ y0)
// (m = OrderX, n = OrderY), then converts it into the transfer function
//   W(s) = (N0 + N1*s + ... + Nm*s^m) / (D0 + D1*s + ... + Dn*s^n)
// by the backward difference z^-1 = 1 - s*T (T = SampleStep, minutes in this system), with the
// static offset y0 / (1 + a1 + ... + an). A fit that cannot be made throws
// EDifferenceEquationError.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/leastsquares/LeastSquares.h"
#include "analysis/leastsquares/uMatrix.h"
#include "core/grid/StringGridData.h"

// The lines a fit reports, when a report memo is attached (a multi-line text the caller shows).
using TReportMemo = std::vector<std::string>;
// A cell's background colour for a view of the table's grids, 0xRRGGBB.
using TCellColour = std::uint32_t;

constexpr int kApproxMaxColumns = 100;
constexpr std::uint8_t kRoleInput = 1;
constexpr std::uint8_t kRoleOutput = 2;
constexpr std::uint8_t kRoleUnused = 200;  // a selection entry not in use
constexpr double kCollinearCoefficient = -100000;

// The coefficient arrays of the difference equation and of its transfer function, [0..100].
using TCoefficientArray = std::array<double, kApproxMaxColumns + 1>;

// A difference-equation fit or transfer-function conversion that cannot be made: a singular normal
// matrix (no equations because N <= max(m, n), an input that is 0 throughout, ...), orders outside
// 0 <= m, n and m + n + 2 <= 100, or a number of integrators outside 0 .. n. The fit then writes
// none of its results.
class EDifferenceEquationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A difference-equation fit: the least-squares solution theta and what follows from it. The
// table's fit (TApproxTable::IdentifyDifferenceEquation) fills every field; the forms on plain
// arrays (observation t, 1-based, is x[t - 1], y[t - 1], N = the shorter array's length) fill
// Coefficients, B, A[1..n], MeanRelError and Offset.
struct TDifferenceEquationFit {
  uMatrix::vector Coefficients;  // theta_1..theta_P (the table's Coefficients)
  TCoefficientArray B{};         // b0..bm (DiffCoefX)
  // [1..n] a1..an; the table's fit also [n + 1] y0, 0 without a free term (DiffCoefY)
  TCoefficientArray A{};
  double MeanRelError = 0;  // percent (MeanRelError)
  // The static offset y0 / (1 + a1 + ... + an) (the table's FreeTerm); DifferenceEquationOnTable
  // leaves it 0.
  double Offset = 0;
  TCoefficientArray Numerator{};    // the table's fit: N0..Nm ascending in s (TFNumerator)
  TCoefficientArray Denominator{};  // the table's fit: D0..Dn, [n + 1] the offset (TFDenominator)
};

class TApproxTable {
 public:
  TApproxTable();
  virtual ~TApproxTable();
  TApproxTable(const TApproxTable&) = delete;
  TApproxTable& operator=(const TApproxTable&) = delete;

  // Result of the factor significance (columns "Фактор", "СВ", "Значимость,%", "dP,%").
  std::unique_ptr<TStringGridData> ResultGrid;
  std::string FileName;  // the text file loaded into the data grid
  bool Loaded = false;
  TStringGridData* DataGrid = nullptr;  // owned by TApproxTableAutoGrid
  bool DataGridAttached = false;
  std::int32_t HeaderRow = -1;     // grid row of the variable names; -1: none
  std::int32_t FirstDataRow = -1;  // grid row of the first observation; -1: not set (fits use 0)
  // What DataGridClick does: 0 nothing, 1 mark the header row, 2 mark the first data row,
  // 3 toggle the clicked column.
  std::uint8_t ClickMode = 0;
  std::uint8_t CurrentRole = 0;  // the role ToggleColumn gives: 0 none, 1 input, 2 output
  // The selection, read here and changed only by ToggleColumn, Deselect, ClearSelection,
  // PrepareColumns and Clear: SelCount() entries in use, each role within its limit (so at most
  // 100), the role counts those of the entries.
  const std::array<std::int32_t, kApproxMaxColumns + 1>& SelColumns() const {
    return selColumns_;  // [1..SelCount()], in order
  }
  const std::array<std::uint8_t, kApproxMaxColumns + 1>& SelRoles() const { return selRoles_; }
  // [1..5]: 99 inputs, 1 output, none for 3..5
  const std::array<std::int32_t, 6>& RoleLimits() const { return roleLimits_; }
  const std::array<std::int32_t, 6>& RoleCounts() const { return roleCounts_; }
  std::int32_t SelCount() const { return selCount_; }
  std::int32_t DataRowCount = 0;  // N = grid row count - first data row (set by every fit)
  std::int32_t InputCount = 0;    // set by PrepareColumns
  std::array<std::string, kApproxMaxColumns + 1> VarNames;  // [0] the output, [i] input i
  TStringGridData* CorrelationGrid = nullptr;               // not owned
  TReportMemo* ReportMemo = nullptr;                        // not owned
  bool CorrelationGridAttached = false;
  bool MemoAttached = false;
  uMatrix::matrica CorrMatrix;     // between the inputs
  uMatrix::vector CorrWithOutput;  // of each input with the output
  bool WithFreeTerm = true;        // the last fit had a free term
  double FreeTerm = 0;             // k0 of the last regression
  uMatrix::vector Coefficients;    // k1..kn (then k0) of the last fit
  double MeanRelError = 0;         // mean relative error of the last fit, in percent
  // The difference-equation fit's orders, unknowns, sampling step and results.
  std::int32_t OrderX = 0;
  std::int32_t OrderY = 0;
  std::int32_t ParamCount = 0;
  double SampleStep = 1.0;
  TCoefficientArray DiffCoefX{};      // b0..bm
  TCoefficientArray DiffCoefY{};      // [1..n] a1..an, [n + 1] y0 (0 without a free term)
  TCoefficientArray TFDenominator{};  // D0..Dn ascending in s, [n + 1] the static offset
  TCoefficientArray TFNumerator{};    // N0..Nm ascending in s

  // Resets the protocol state (the results stay). With the data grid attached it is cut to one
  // empty cell and then marked detached, so only the first clear after creation empties it.
  void Clear();
  // The data grid (not owned), attached: its view calls DataGridClick and DataGridDrawCell.
  void AttachGrid(TStringGridData* grid);
  void SetGrid(TStringGridData* grid);
  void AttachCorrelationGrid(TStringGridData* grid);
  void AttachMemo(TReportMemo* memo);

  // Selects `column` with CurrentRole while the role has room, or removes it from the selection
  // (whatever its role); nothing with no current role.
  void ToggleColumn(int column);
  void ToggleInputColumn(int column);
  void ToggleOutputColumn(int column);
  int FindSelected(int column) const;         // 1..SelCount, 0 when not selected
  std::uint8_t ColumnRole(int column) const;  // 0 when not selected
  void Deselect(int position);
  void ClearSelection();
  // Orders the selection by role (inputs first), sets InputCount and names the variables.
  void PrepareColumns();

  // Input `input` (1..InputCount) / the output at observation `row` (1..N).
  double GetX(int row, int input) const;
  double GetY(int row) const;

  // y = k1*x1 + ... + kn*xn (+ k0); results in Coefficients (k0 last), FreeTerm, MeanRelError.
  void LinearRegression(bool withFreeTerm);
  // The collinearity test of a normal matrix: true when two rows are equal in RealToStr form.
  bool CheckCollinearity(const uMatrix::matrica& M);

  // Ranks the factors (every selected column but the last, which is the output; all toggled with
  // role 1) by their weight in the standardised model: makes ResultGrid, or nothing when fewer
  // than 2 columns are selected or the data are collinear or singular.
  void FactorSignificance();
  bool CheckFactorCollinearity(const uMatrix::matrica& M);
  // The mean relative error, in percent, of the last factor run's standardised model with factor
  // f left out (f = n + 1, the output, leaves nothing out); 0 before any run.
  double FactorErrorWithout(int f) const;
  // Gives `grid` the result grid's size and texts; nothing without a result grid.
  void CopyResultGrid(TStringGridData& grid) const;

  // The difference-equation fit of the output (the second selected column) on the input (the
  // first) over observations 1..N from FirstDataRow (a negative one counts as 1): the equations
  // t = max(m, n) + 1 .. N; the unknowns theta_1..theta_n of y[t-1]..y[t-n], then those of
  // x[t]..x[t-m], then the free term. Returns the fit with its transfer function and fills the
  // table's fields from it: Coefficients (theta), DiffCoefY[i] = -theta_i, DiffCoefX[k],
  // DiffCoefY[n + 1] (y0), MeanRelError, TFNumerator[0..m], TFDenominator[0..n + 1] and FreeTerm
  // (the static offset); the other entries of the arrays stay. Nothing (no fit, no field changed)
  // with fewer than 2 selected columns. Throws EDifferenceEquationError, before any result is
  // written, when the orders are outside the limits (then nothing changes) or the normal matrix
  // is singular.
  std::optional<TDifferenceEquationFit> IdentifyDifferenceEquation(int orderX, int orderY,
                                                                   bool withFreeTerm,
                                                                   double sampleStep);
  // DifferenceToTransferFunction on the table's orders, arrays and SampleStep.
  void ConvertToTransferFunction();
  // The fit's report and its equation line, and the transfer function, into the attached memo.
  void ReportDifferenceEquation();
  void ReportEquationText();
  void ReportTransferFunction();

  // The correlations of the last fit's N observations and n inputs, into CorrMatrix and
  // CorrWithOutput, shown in the correlation grid when one is attached.
  void CorrelationMatrix();
  void ShowCorrelationMatrix();
  // Loads a ".txt" or ".dat" file of blank-separated fields into the attached data grid; a file
  // that does not exist is reported with a warning.
  void LoadFromFile(const std::string& name);

  // The handlers of a view of the data grid: a click on the grid's current cell, and the colour of
  // a cell (the view then writes the cell's text).
  void DataGridClick();
  TCellColour DataGridDrawCell(int col, int row) const;
  TCellColour CorrelationGridDrawCell(int col, int row) const;

 protected:
  int GridRowCount() const;
  // What the fits read: `count` grid columns SelColumns[1..count] for observations 1..N.
  std::vector<TColumnNumbers> ReadObservations(int count) const;
  void Report(const std::string& line);
  // The coefficients of a regression that cannot be computed.
  void SetCollinearResult(int inputs, bool withFreeTerm);
  // The fields of a difference-equation fit of orders m and n: the entries the fit writes.
  void StoreFit(const TDifferenceEquationFit& fit, int m, int n);

 private:
  // The standardised model of the last factor run.
  struct TFactorModel {
    std::vector<int> Columns;  // grid columns of the factors, then the output
    int FirstRow = 0;
    int N = 0;
    std::vector<double> Mean;   // per factor, then the output
    std::vector<double> Scale;  // per factor, then the output
    std::vector<double> B;      // coefficients, per factor
  };

  void ReportRegressionHead(bool withFreeTerm);
  void ReportRegressionResult(bool withFreeTerm);
  void ReportCollinearPair(int i, int j);
  std::vector<double> FactorErrorsWithout(const std::vector<TColumnNumbers>& values,
                                          std::span<const int> factors) const;
  TFactorModel factorModel_;
  std::array<std::int32_t, kApproxMaxColumns + 1> selColumns_{};
  std::array<std::uint8_t, kApproxMaxColumns + 1> selRoles_{};
  std::array<std::int32_t, 6> roleLimits_{};
  std::array<std::int32_t, 6> roleCounts_{};
  std::int32_t selCount_ = 0;
};

// The table that creates and owns its own hidden data grid.
class TApproxTableAutoGrid : public TApproxTable {
 public:
  TApproxTableAutoGrid();
  ~TApproxTableAutoGrid() override;

 private:
  std::unique_ptr<TStringGridData> ownGrid_;
};

// The plain-array routines: up to 500 observations of up to 100 regressors, 1-based.
using TApproxTabl1 = std::array<double, 501>;
using TApproxTabl2 = std::array<std::array<double, kApproxMaxColumns + 1>, 501>;
using PApproxTabl1 = TApproxTabl1*;
using PApproxTabl2 = TApproxTabl2*;

// The regression without a free term on X[1..N][1..n] and Y[1..N]; writes nothing when the normal
// matrix has equal rows or is singular. N is kept within 0..500 and n within 0..100.
void LinearRegressionOnArrays(const TApproxTabl2& X, const TApproxTabl1& Y, int N, int n,
                              uMatrix::vector& coefficients, double& meanRelError);
// The same with the free term as unknown n + 1 (n within 0..99).
void LinearRegressionOnArraysWithFreeTerm(const TApproxTabl2& X, const TApproxTabl1& Y, int N,
                                          int n, uMatrix::vector& coefficients, double& freeTerm,
                                          double& meanRelError);
void CorrelationMatrixOnArrays(const TApproxTabl2& X, const TApproxTabl1& Y, int N, int n,
                               uMatrix::matrica& corr, uMatrix::vector& withOutput);
bool MatrixRowsRepeat(const uMatrix::matrica& M);

// The transfer function of the difference equation with input coefficients B[0..m] and output
// coefficients A[1..n] (y0 in A[n + 1]): Num[0..m] and Den[0..n] in ascending powers of s, each
// coefficient i scaled by T^i, and the offset Den[n + 1] = A[n + 1] / (1 + a1 + ... + an). The
// leading coefficients of A(1 - w) that are zero (IsZero) are pure integrators: Den[0..k-1] = 0
// and both polynomials are normalised by the first non-zero one; the count stops at the last
// coefficient, so that A(1 - w) = 0 gives a zero normaliser (infinite or NaN coefficients). The
// outputs may be the inputs. Throws EDifferenceEquationError for orders outside 0..99.
void DifferenceToTransferFunction(int orderX, int orderY, const TCoefficientArray& B,
                                  const TCoefficientArray& A, TCoefficientArray& Num,
                                  TCoefficientArray& Den, double sampleStep);
// The same with `integratorOrder` pure integrators imposed (normalised by coefficient q of
// A(1 - w)); Den[n + 1] keeps its value. Throws EDifferenceEquationError, changing nothing, unless
// 0 <= integratorOrder <= orderY.
void DifferenceToTransferFunctionWithIntegrator(int orderX, int orderY, int integratorOrder,
                                                const TCoefficientArray& B,
                                                const TCoefficientArray& A, TCoefficientArray& Num,
                                                double sampleStep, TCoefficientArray& Den);
// The inverse conversion: B[0..m] and A[0..n] (A[0] = 1) of the difference equation whose
// transfer function is Num / Den (Den[0] taken as 1), and A[n + 1] = Den[n + 1] * (1 + a1 + ... +
// an). Throws EDifferenceEquationError for orders outside 0..99.
void TransferToDifferenceCoefficients(int orderX, int orderY, const TCoefficientArray& Num,
                                      const TCoefficientArray& Den, double sampleStep,
                                      TCoefficientArray& B, TCoefficientArray& A);

// The difference-equation fit on plain arrays, with a free term and the table fit's error rule.
// Throws EDifferenceEquationError as the table fit.
TDifferenceEquationFit DifferenceEquationOnArrays(std::span<const double> x,
                                                  std::span<const double> y, int orderX,
                                                  int orderY);
// Without a free term; each error term is |y - model| / y, with no test for y = 0.
TDifferenceEquationFit DifferenceEquationOnTable(std::span<const double> x,
                                                 std::span<const double> y, int orderX, int orderY);
