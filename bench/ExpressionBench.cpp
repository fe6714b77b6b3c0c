// The expression evaluator on a formula of 4 variables and 6 operators over 1M table rows, beside
// 1M std::from_chars calls on the same cells.
//
// Each row's values reach the formula as the row's text would carry them: the cell converted, then
// written with 15 significant digits ("0" below 1e-8, a negative value in brackets). Forms:
//   - compiled: the formula split once; per row each cell gives its slot value and the tree is
//     evaluated. A cell that is a plain decimal of at most 15 significant digits is the same
//     decimal after the 15-digit rewrite, so its own extended value is the slot value; any other
//     cell is written and read back. This is the whole per-row work of the formula;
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
#include "core/CompiledExpression.h"
#include "core/ExpressionEvaluator.h"
#include "core/NumberText.h"
#include "core/UnitStringExpression.h"

namespace {

constexpr std::size_t kRows = 1'000'000;
constexpr std::size_t kVariables = 4;
// (A+B)*0.5-C/(D+1)^2 with its variables as slots.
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

// The text a cell value is written as in the row's formula text; its length.
std::size_t SlotText(std::string_view cell, char* out) {
  double v = 0;
  if (!TryParseDouble(cell, '.', v)) return 0;
  if (IsZero(v)) {
    out[0] = '0';
    return 1;
  }
  if (v >= 0) return FormatGeneralTo(out, v, 15, '.');
  out[0] = '(';
  std::size_t n = FormatGeneralTo(out + 1, v, 15, '.');
  out[n + 1] = ')';
  return n + 2;
}

// One row's slot values through the written texts; false when a cell is unreadable or its text
// needs the text evaluator.
bool WrittenRowSlots(std::size_t row, long double* values) {
  char text[kGeneralTextCapacity + 2];
  for (std::size_t k = 0; k < kVariables; ++k) {
    std::size_t n = SlotText(Cells().Cell(row, k), text);
    if (n == 0 || !SlotTextValue(std::string_view(text, n), values[k])) return false;
  }
  return true;
}

// Digits from the first to the last non-zero one of the mantissa.
int SignificantDigits(std::string_view cell) {
  int first = -1;
  int last = -1;
  int position = 0;
  for (char c : cell) {
    if (c == 'E' || c == 'e') break;
    if (c < '0' || c > '9') continue;
    if (c != '0') {
      if (first < 0) first = position;
      last = position;
    }
    ++position;
  }
  return first < 0 ? 0 : last - first + 1;
}

bool CellSlot(std::string_view cell, long double& value) {
  long double v = 0;
  if (!TryParseReal(cell, '.', v)) return false;
  auto d = static_cast<double>(v);
  if (std::isfinite(d) && IsZero(d)) {
    value = 0;
    return true;
  }
  if (std::isfinite(d) && std::fabs(v) >= 1e-5L && SignificantDigits(cell) <= 15) {
    value = v;
    return true;
  }
  char text[kGeneralTextCapacity + 2];
  std::size_t n = SlotText(cell, text);
  return n > 0 && SlotTextValue(std::string_view(text, n), value);
}

bool RowSlots(std::size_t row, long double* values) {
  for (std::size_t k = 0; k < kVariables; ++k)
    if (!CellSlot(Cells().Cell(row, k), values[k])) return false;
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

const std::vector<std::string>& RowTexts() {
  static const std::vector<std::string> texts = [] {
    std::string formula = PrepareExpression(kFormula);
    std::vector<std::string> t(kRows);
    char slot[kGeneralTextCapacity + 2];
    for (std::size_t row = 0; row < kRows; ++row) {
      std::size_t k = 0;
      for (char c : formula) {
        if (c == '$')
          t[row].append(slot, SlotText(Cells().Cell(row, k++), slot));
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
      if (okText != okTree || fromText != fromTree || okText != okWritten ||
          fromText != fromWritten) {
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

KORVEL_BENCH_PAIR("BM_ExpressionCompiledRows/iterations:1", "BM_Ref_FromChars1M/iterations:1",
                  20.0);
KORVEL_BENCH_PAIR("BM_ExpressionCompiledWrittenRows/iterations:1",
                  "BM_Ref_FromChars1M/iterations:1", 0);
KORVEL_BENCH_PAIR("BM_ExpressionCompiledValuesOnly/iterations:1", "BM_Ref_FromChars1M/iterations:1",
                  0);
KORVEL_BENCH_PAIR("BM_ExpressionTextRows/iterations:1", "BM_Ref_FromChars1M/iterations:1", 0);

}  // namespace
