// Texts far longer and deeper than any formula: the evaluator, the compiled form and the check of
// a formula on them, beside one PrepareExpression pass over the same text (a few linear passes).
// The ratio stays flat as the text grows: the work grows linearly with the length, since a chain
// of operators of one class is split in one pass and no text is split more than the nesting
// bound allows.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchPairs.h"
#include "core/expression/CompiledExpression.h"
#include "core/expression/ExpressionEvaluator.h"
#include "core/expression/UnitStringExpression.h"
#include "core/xlsx/classGridExcelData.h"

namespace {

// "1+1+...+1" with `terms` terms.
std::string Sum(int terms, const char* term = "1") {
  std::string text = term;
  for (int i = 1; i < terms; ++i) (text += '+') += term;
  return text;
}

// `levels` brackets around "2".
std::string Brackets(int levels) {
  return std::string(static_cast<std::size_t>(levels), '(') + "2" +
         std::string(static_cast<std::size_t>(levels), ')');
}

std::string TextOf(int kind, int size) { return kind == 0 ? Sum(size) : Brackets(size); }

void BM_LongText(benchmark::State& state) {
  const std::string text =
      TextOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    long double value = 0;
    benchmark::DoNotOptimize(CalculateExpression(text, value));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Ref_PrepareLongText(benchmark::State& state) {
  const std::string text =
      TextOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(PrepareExpression(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_LongTextCompiled(benchmark::State& state) {
  const std::string text = Sum(static_cast<int>(state.range(1)), "$");
  for (auto _ : state) {
    TCompiledExpression compiled;
    benchmark::DoNotOptimize(compiled.Compile(text));
  }
}

// An import table of two columns, "Время" and "A", with one data row where A is 1.
const TLoadData& OneRowTable() {
  static TLoadData table;
  static const bool loaded = [] {
    TXlsxReadResult read;
    read.Cells.Set(0, 0, "Время");
    read.Cells.Set(1, 0, "A");
    read.Cells.Set(1, 1, "1");
    read.LastRow = 1;
    read.LastColumn = 1;
    table.ApplyRead("bench.xlsx", std::move(read));
    return true;
  }();
  (void)loaded;
  return table;
}

// The check of a formula of that many variables over a table of two columns.
void BM_LongFormulaCheck(benchmark::State& state) {
  const std::string formula = Sum(static_cast<int>(state.range(1)), "A");
  for (auto _ : state) {
    TExpression expression;
    std::string message;
    expression.Check(message, formula, OneRowTable());
    benchmark::DoNotOptimize(message);
  }
}

// That formula checked once and evaluated for its one data row.
void BM_LongFormulaRow(benchmark::State& state) {
  TExpression expression;
  std::string message;
  expression.Check(message, Sum(static_cast<int>(state.range(1)), "A"), OneRowTable());
  if (!expression.Valid()) state.SkipWithError(message.c_str());
  for (auto _ : state) {
    bool error = false;
    benchmark::DoNotOptimize(expression.Evaluate(2, error, OneRowTable()));
    if (error) state.SkipWithError("the row is an error");
  }
}

#define KORVEL_LONG_ARGS   \
  ->Args({0, 10'000})      \
      ->Args({0, 20'000})  \
      ->Args({0, 40'000})  \
      ->Args({0, 100'000}) \
      ->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LongText) KORVEL_LONG_ARGS->Args({1, 25'000})->Args({1, 50'000})->Args({1, 100'000});
BENCHMARK(BM_Ref_PrepareLongText)
KORVEL_LONG_ARGS->Args({1, 25'000})->Args({1, 50'000})->Args({1, 100'000});
BENCHMARK(BM_LongTextCompiled) KORVEL_LONG_ARGS;
BENCHMARK(BM_LongFormulaCheck) KORVEL_LONG_ARGS;
BENCHMARK(BM_LongFormulaRow) KORVEL_LONG_ARGS;

#define KORVEL_LONG_PAIR(ours, args) \
  KORVEL_BENCH_PAIR(#ours "/" args, "BM_Ref_PrepareLongText/" args, 0)
KORVEL_LONG_PAIR(BM_LongText, "0/10000");
KORVEL_LONG_PAIR(BM_LongText, "0/20000");
KORVEL_LONG_PAIR(BM_LongText, "0/40000");
KORVEL_LONG_PAIR(BM_LongText, "0/100000");
KORVEL_LONG_PAIR(BM_LongText, "1/25000");
KORVEL_LONG_PAIR(BM_LongText, "1/50000");
KORVEL_LONG_PAIR(BM_LongText, "1/100000");
KORVEL_LONG_PAIR(BM_LongTextCompiled, "0/10000");
KORVEL_LONG_PAIR(BM_LongTextCompiled, "0/20000");
KORVEL_LONG_PAIR(BM_LongTextCompiled, "0/40000");
KORVEL_LONG_PAIR(BM_LongTextCompiled, "0/100000");
KORVEL_LONG_PAIR(BM_LongFormulaCheck, "0/10000");
KORVEL_LONG_PAIR(BM_LongFormulaCheck, "0/20000");
KORVEL_LONG_PAIR(BM_LongFormulaCheck, "0/40000");
KORVEL_LONG_PAIR(BM_LongFormulaCheck, "0/100000");
KORVEL_LONG_PAIR(BM_LongFormulaRow, "0/10000");
KORVEL_LONG_PAIR(BM_LongFormulaRow, "0/20000");
KORVEL_LONG_PAIR(BM_LongFormulaRow, "0/40000");
KORVEL_LONG_PAIR(BM_LongFormulaRow, "0/100000");

}  // namespace
