#pragma once
// A literal transcription of the least-squares table's fits on a plain grid of texts: every value
// is read from its text with ParseNumberLenient, the sums run observation by observation in the
// order the fits describe, with plain scalar code. The table's fast kernels must give the same
// bits.

#include <string>
#include <vector>

#include "analysis/leastsquares/uMatrix.h"

struct LiteralTable {
  std::vector<std::vector<std::string>> Cells;  // [column][row]
  int FirstDataRow = 1;
  std::vector<int> Inputs;  // grid columns, in order
  int Output = 0;           // grid column

  int RowCount() const { return Cells.empty() ? 0 : static_cast<int>(Cells[0].size()); }
  double Value(int column, int row) const;
  // Input i (1-based, i = n + 1: the output) at observation c (1..N).
  double X(int c, int i) const;
};

struct LiteralRegression {
  bool Collinear = false;  // equal rows or a singular system
  uMatrix::vector Coefficients;
  double FreeTerm = 0;
  double MeanRelError = 0;
};

LiteralRegression LiteralLinearRegression(const LiteralTable& t, bool withFreeTerm);

struct LiteralFactorResult {
  bool Made = false;
  std::vector<std::vector<std::string>> Grid;  // [row][column], 4 columns
  std::vector<double> ErrorsWithout;           // FactorErrorWithout(f), f = 1..n + 1
};

// Inputs are the factors; Output the last selected column; names from row 0.
LiteralFactorResult LiteralFactorSignificance(const LiteralTable& t);

struct LiteralDifference {
  bool Singular = false;
  uMatrix::vector Theta;
  double MeanRelError = 0;
};

// The difference-equation fit of y (column t.Output) on x (column t.Inputs[0]) with orders m, n,
// equation by equation from the texts; the first data row as the table's fit takes it.
LiteralDifference LiteralDifferenceEquation(const LiteralTable& t, int m, int n, bool withFreeTerm);
