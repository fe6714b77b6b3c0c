#pragma once
// Filling least-squares tables (and their literal counterparts) in the tests.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/leastsquares/uApprox.h"
#include "core/text/NumberText.h"
#include "tests/analysis/leastsquares/ApproxLiteral.h"

using Cells = std::vector<std::vector<std::string>>;  // [column][row], row 0 the names

inline std::vector<std::string> Texts(const std::string& name, const std::vector<double>& values) {
  std::vector<std::string> out{name};
  for (double v : values) out.push_back(FormatGeneral(v, 15));
  return out;
}

// Clears the table and writes the cells as texts.
inline void Fill(TApproxTable& table, const Cells& cells) {
  table.Clear();
  std::size_t rows = 0;
  for (const auto& column : cells) rows = std::max(rows, column.size());
  table.DataGrid->SetColCount(static_cast<int>(cells.size()));
  table.DataGrid->SetRowCount(static_cast<int>(rows));
  for (std::size_t c = 0; c < cells.size(); ++c)
    for (std::size_t r = 0; r < cells[c].size(); ++r)
      table.DataGrid->SetCell(static_cast<int>(c), static_cast<int>(r), cells[c][r]);
}

inline void Select(TApproxTable& table, const std::vector<int>& inputs, int output,
                   int firstDataRow = 1) {
  table.CurrentRole = kRoleInput;
  for (int c : inputs) table.ToggleColumn(c);
  table.CurrentRole = kRoleOutput;
  table.ToggleColumn(output);
  table.FirstDataRow = firstDataRow;
}

inline LiteralTable Literal(const Cells& cells, const std::vector<int>& inputs, int output) {
  LiteralTable t;
  t.Cells = cells;
  t.Inputs = inputs;
  t.Output = output;
  t.FirstDataRow = 1;
  return t;
}

// Random observations: column 0 unused, columns 1..n inputs, column n + 1 the output, as numbers
// of mixed magnitudes; with `rough` also gaps (NaN), infinities, empty cells, texts with units and
// a duplicated input (collinear).
struct RandomTable {
  Cells Texts;
  std::vector<std::vector<double>> Numbers;  // [column][row - 1]; NaN where a cell is not a number
};

inline RandomTable MakeRandomTable(int n, int N, bool rough, unsigned seed, bool duplicate) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> scale(-3, 6);
  std::uniform_int_distribution<int> pick(0, 199);
  RandomTable t;
  t.Texts.assign(static_cast<std::size_t>(n + 2), std::vector<std::string>(1 + N));
  t.Numbers.assign(static_cast<std::size_t>(n + 2), std::vector<double>(N));
  std::vector<double> weight(n + 1);
  for (double& w : weight) w = u(rng) * 10;
  for (int r = 0; r < N; ++r) {
    double y = u(rng);
    for (int c = 1; c <= n + 1; ++c) {
      double v = y;
      if (c <= n) {
        // The exponent is drawn before the mantissa, in sequence: as arguments of one call their
        // order would be the compiler's.
        const int exponent = scale(rng) * 3;
        v = std::ldexp(u(rng), exponent);
      }
      if (c <= n) y += weight[c] * v;
      if (c == n + 1) v = y;
      std::string text = FormatGeneral(v, 15);
      int event = rough ? pick(rng) : 100;
      if (event == 0) {
        v = NAN;
        text = "Nan";
      } else if (event == 1) {
        v = -INFINITY;
        text = "-Inf";
      } else if (event == 2) {
        v = NAN;
        text = "";
      } else if (event == 3) {
        v = NAN;
        text = "2,5 кг";
      }
      if (duplicate && c == 2) {
        v = t.Numbers[1][r];
        text = t.Texts[1][r + 1];
      }
      t.Numbers[c][r] = v;
      t.Texts[c][r + 1] = text;
    }
  }
  for (int c = 0; c <= n + 1; ++c) t.Texts[c][0] = c == 0 ? "" : "v" + std::to_string(c);
  return t;
}

// The same table written through SetCellValue wherever a cell is the text of its number.
inline void FillWithValues(TApproxTable& table, const RandomTable& t) {
  table.Clear();
  table.DataGrid->SetColCount(static_cast<int>(t.Texts.size()));
  table.DataGrid->SetRowCount(static_cast<int>(t.Texts[0].size()));
  for (std::size_t c = 0; c < t.Texts.size(); ++c)
    for (std::size_t r = 0; r < t.Texts[c].size(); ++r) {
      const int col = static_cast<int>(c);
      const int row = static_cast<int>(r);
      const double v = r > 0 ? t.Numbers[c][r - 1] : 0;
      if (r > 0 && c > 0 && FormatGeneral(v, 15) == t.Texts[c][r]) {
        table.DataGrid->SetCellValue(col, row, v);
      } else {
        table.DataGrid->SetCell(col, row, t.Texts[c][r]);
      }
    }
}
