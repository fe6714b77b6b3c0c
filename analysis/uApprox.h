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

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/LeastSquares.h"
#include "analysis/uMatrix.h"
#include "core/StringGridData.h"

// The lines a fit reports, when a report memo is attached (a multi-line text the caller shows).
using TReportMemo = std::vector<std::string>;
// A cell's background colour for a view of the table's grids, 0xRRGGBB.
using TCellColour = std::uint32_t;

constexpr int kApproxMaxColumns = 100;
constexpr std::uint8_t kRoleInput = 1;
constexpr std::uint8_t kRoleOutput = 2;
constexpr std::uint8_t kRoleUnused = 200;  // a selection entry not in use
constexpr double kCollinearCoefficient = -100000;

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
  std::array<std::int32_t, kApproxMaxColumns + 1> SelColumns{};  // [1..SelCount], in order
  std::array<std::uint8_t, kApproxMaxColumns + 1> SelRoles{};
  std::array<std::int32_t, 6> RoleLimits{};  // [1..5]: 99 inputs, 1 output, none for 3..5
  std::array<std::int32_t, 6> RoleCounts{};
  std::int32_t SelCount = 0;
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
  std::array<double, kApproxMaxColumns + 1> DiffCoefX{};
  std::array<double, kApproxMaxColumns + 1> DiffCoefY{};
  std::array<double, kApproxMaxColumns + 1> TFDenominator{};
  std::array<double, kApproxMaxColumns + 1> TFNumerator{};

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
