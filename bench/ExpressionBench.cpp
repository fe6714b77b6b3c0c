// The expression evaluator on a formula of 4 variables and 6 operators over 1M table rows, beside
// 1M std::from_chars calls on the same cells.
//
// Each row's values reach the formula as the row's text would carry them: the cell converted, then
// written with 15 significant digits ("0" below 1e-8, a negative value in brackets). Forms:
//   - formula: TExpression checked on an import table of the same cells (named A, B, C, D) and
//     evaluated for each of its 1M data rows, as the filter page does;
//   - compiled: the formula split once; per row each cell gives its slot value (FormulaCellSlot:
//     a plain decimal of at most 15 significant digits is its own slot value, any other cell is
//     written and read back) and the tree is evaluated;
//   - compiled, written: every cell written and read back (SlotTextValue), as the literal
//     substitution does;
//   - compiled, values only: the tree on ready slot values;
//   - text: EvaluateExpression on the 1M substituted row texts, each scanned again.
// Before timing, every form is checked to the bit against the text results.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchPairs.h"
#include "core/expression/CompiledExpression.h"
#include "core/expression/ExpressionEvaluator.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"
#include "core/xlsx/classGridExcelData.h"

namespace {

constexpr std::size_t kRows = 1'000'000;
constexpr std::size_t kVariables = 4;
constexpr const char* kNamedFormula = "(A+B)*0.5-C/(D+1)^2";
// The same with its variables as slots.
constexpr const char* kFormula = "($+$)*0.5-$/($+1)^2";

// The cells, one text after another with their offsets, kVariables per row.
struct TCells {
  std::string Buffer;
  std::vector<std::uint32_t> Offsets;
  std::string_view Cell(std::size_t row, std::size_t column) const {
    std::size_t i = row * kVariables + column;
    return std::string_view(Buffer.data() + Offsets[i], Offsets[i + 1] - Offsets[i]);
  }
};

const TCells& Cells() {
  static const TCells cells = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> flow(0, 1000);
    std::uniform_real_distribution<double> temperature(-50, 50);
    std::uniform_real_distribution<double> pressure(0, 10);
    TCells c;
    c.Buffer.reserve(kRows * kVariables * 9);
    c.Offsets.reserve(kRows * kVariables + 1);
    auto add = [&](double v, int decimals) {
      c.Offsets.push_back(static_cast<std::uint32_t>(c.Buffer.size()));
      char text[64];
      auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
      c.Buffer.append(text, r.ptr);
    };
    for (std::size_t row = 0; row < kRows; ++row) {
      add(flow(rng), 3);
      add(flow(rng), 3);
      add(temperature(rng), 2);
      add(pressure(rng), 4);
    }
    c.Offsets.push_back(static_cast<std::uint32_t>(c.Buffer.size()));
    return c;
  }();
  return cells;
}

// One row's slot values through the written texts; false when a cell is unreadable or its text
// needs the text evaluator.
bool WrittenRowSlots(std::size_t row, long double* values) {
  std::string text;
  for (std::size_t k = 0; k < kVariables; ++k) {
    text.clear();
    if (!AppendFormulaCellText(Cells().Cell(row, k), '.', text) || !SlotTextValue(text, values[k]))
      return false;
  }
  return true;
}

bool RowSlots(std::size_t row, long double* values) {
  for (std::size_t k = 0; k < kVariables; ++k)
    if (FormulaCellSlot(Cells().Cell(row, k), '.', values[k]) != TCellSlot::Value) return false;
  return true;
}

const TCompiledExpression& Compiled() {
  static const TCompiledExpression compiled = [] {
    TCompiledExpression c;
    if (!c.Compile(PrepareExpression(kFormula)) || c.SlotCount() != static_cast<int>(kVariables))
      std::abort();
    return c;
  }();
  return compiled;
}

// The import table: a time column (its name only), then the four columns of the cells, their
// names in the first row.
const TLoadData& Table() {
  static TLoadData table;
  static const bool filled = [] {
    TXlsxReadResult read;
    TCellRun names;
    names.Add(0, "Время");
    read.Cells.AppendRun(0, std::move(names));
    for (std::size_t k = 0; k < kVariables; ++k) {
      TCellRun run;
      run.Add(0, std::string(1, static_cast<char>('A' + k)));
      for (std::size_t row = 0; row < kRows; ++row)
        run.Add(static_cast<std::uint32_t>(row + 1), Cells().Cell(row, k));
      read.Cells.AppendRun(static_cast<int>(k + 1), std::move(run));
    }
    read.LastRow = static_cast<int>(kRows);
    read.LastColumn = static_cast<int>(kVariables);
    table.ApplyRead("bench.xlsx", std::move(read));
    return true;
  }();
  (void)filled;
  return table;
}

const TExpression& Formula() {
  static const TExpression formula = [] {
    TExpression e;
    std::string message;
    e.Check(message, kNamedFormula, Table());
    if (!e.Valid() || e.Compiled() != PrepareExpression(kFormula)) std::abort();
    return e;
  }();
  return formula;
}

const std::vector<std::string>& RowTexts() {
  static const std::vector<std::string> texts = [] {
    std::string formula = PrepareExpression(kFormula);
    std::vector<std::string> t(kRows);
    for (std::size_t row = 0; row < kRows; ++row) {
      std::size_t k = 0;
      for (char c : formula) {
        if (c == '$')
          AppendFormulaCellText(Cells().Cell(row, k++), '.', t[row]);
        else
          t[row] += c;
      }
    }
    // The compiled form must give the text's results to the bit.
    for (std::size_t row = 0; row < kRows; row += 10) {
      long double values[kVariables];
      long double fromText = 0;
      long double fromTree = 0;
      long double fromWritten = 0;
      bool okText = EvaluateExpression(t[row], fromText);
      bool okTree = RowSlots(row, values) && Compiled().Evaluate(values, fromTree);
      bool okWritten = WrittenRowSlots(row, values) && Compiled().Evaluate(values, fromWritten);
      bool formulaError = false;
      double fromFormula =
          Formula().Evaluate(Table().FirstDataRow() + static_cast<int>(row), formulaError, Table());
      if (okText != okTree || fromText != fromTree || okText != okWritten ||
          fromText != fromWritten || okText == formulaError ||
          (okText && fromFormula != static_cast<double>(fromText))) {
        std::fprintf(stderr, "compiled and text results differ for %s\n", t[row].c_str());
        std::abort();
      }
    }
    return t;
  }();
  return texts;
}

// The compiled formula over all rows, each row's slot values taken by `rowSlots`.
template <typename RowSlotsOf>
void EvaluateCompiledRows(benchmark::State& state, RowSlotsOf rowSlots) {
  const TCompiledExpression& compiled = Compiled();
  RowTexts();  // the check, before timing
  for (auto _ : state) {
    long double sum = 0;
    long double values[kVariables];
    for (std::size_t row = 0; row < kRows; ++row) {
      long double v = 0;
      if (rowSlots(row, values) && compiled.Evaluate(values, v)) sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_FormulaTableRows(benchmark::State& state) {
  const TLoadData& table = Table();
  const TExpression& formula = Formula();
  RowTexts();  // the check, before timing
  for (auto _ : state) {
    double sum = 0;
    for (int row = table.FirstDataRow(); row < table.RowCount(); ++row) {
      bool error = false;
      double v = formula.Evaluate(row, error, table);
      if (!error) sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FormulaTableRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExpressionCompiledRows(benchmark::State& state) { EvaluateCompiledRows(state, RowSlots); }
BENCHMARK(BM_ExpressionCompiledRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExpressionCompiledWrittenRows(benchmark::State& state) {
  EvaluateCompiledRows(state, WrittenRowSlots);
}
BENCHMARK(BM_ExpressionCompiledWrittenRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExpressionCompiledValuesOnly(benchmark::State& state) {
  const TCompiledExpression& compiled = Compiled();
  std::vector<long double> values(kRows * kVariables);
  for (std::size_t row = 0; row < kRows; ++row) RowSlots(row, &values[row * kVariables]);
  for (auto _ : state) {
    long double sum = 0;
    for (std::size_t row = 0; row < kRows; ++row) {
      long double v = 0;
      if (compiled.Evaluate(std::span<const long double>(&values[row * kVariables], kVariables), v))
        sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ExpressionCompiledValuesOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExpressionTextRows(benchmark::State& state) {
  const auto& texts = RowTexts();
  for (auto _ : state) {
    long double sum = 0;
    for (const std::string& text : texts) {
      long double v = 0;
      if (EvaluateExpression(text, v)) sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ExpressionTextRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Ref_FromChars1M(benchmark::State& state) {
  const TCells& cells = Cells();
  for (auto _ : state) {
    double sum = 0;
    for (std::size_t row = 0; row < kRows; ++row) {
      std::string_view cell = cells.Cell(row, row % kVariables);
      double v = 0;
      std::from_chars(cell.data(), cell.data() + cell.size(), v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Ref_FromChars1M)->Unit(benchmark::kMillisecond)->Iterations(1);

KORVEL_BENCH_PAIR("BM_FormulaTableRows/iterations:1", "BM_Ref_FromChars1M/iterations:1", 20.0);
KORVEL_BENCH_PAIR("BM_ExpressionCompiledRows/iterations:1", "BM_Ref_FromChars1M/iterations:1",
                  20.0);
KORVEL_BENCH_PAIR("BM_ExpressionCompiledWrittenRows/iterations:1",
                  "BM_Ref_FromChars1M/iterations:1", 0);
KORVEL_BENCH_PAIR("BM_ExpressionCompiledValuesOnly/iterations:1", "BM_Ref_FromChars1M/iterations:1",
                  0);
KORVEL_BENCH_PAIR("BM_ExpressionTextRows/iterations:1", "BM_Ref_FromChars1M/iterations:1", 0);

}  // namespace
