// The filtered table with 10,000 rows: two active conditions on two columns, and a sort by a
// numeric column, beside the literal computation of the same result (a copied grid whose rejected
// rows are deleted one by one, and a sort that reads the numbers inside the comparison).
// Goal of the issue: filter and sort each under 100 ms.

#include <benchmark/benchmark.h>

#include <random>

#include "bench/BenchPairs.h"
#include "core/grid/FiltredTable.h"
#include "core/text/NumberText.h"
#include "tests/support/LiteralFiltredTable.h"

namespace {

constexpr std::int32_t kRows = 10'000;
constexpr std::int32_t kCols = 10;  // the model table of three inputs

// Captions, then rows of general-format numbers in [0, 1) in columns 1 ... 9.
void FillSource(TStringTable& s) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> value(0.0, 1.0);
  s.SetSize(kCols, kRows + 1);
  for (std::int32_t c = 0; c < kCols; ++c) s.SetCell(c, 0, "C" + std::to_string(c));
  for (std::int32_t r = 1; r <= kRows; ++r)
    for (std::int32_t c = 1; c < kCols; ++c) s.SetCell(c, r, FormatGeneral(value(rng), 8));
}

const std::vector<std::int32_t> kFilterable = {2, 3, 4, 5, 6, 7, 8, 9};

std::vector<TFilterArray> Conditions() {
  std::vector<TFilterArray> filters(kCols);
  filters[2] = {TFilter(TFilter::kGreater, true, 0.2L), TFilter(TFilter::kLessOrEqual, true, 0.9L)};
  filters[5] = {TFilter(TFilter::kGreaterOrEqual, true, 0.3L)};
  return filters;
}

TFiltredTable& FilledTable() {
  static TFiltredTable table = [] {
    TFiltredTable t;
    FillSource(t.SourceGrid());
    t.SetFilterableCols(kFilterable);
    t.SetFiltered(true);
    const auto filters = Conditions();
    for (std::int32_t c = 0; c < kCols; ++c) {
      t.SetFilterColumn(c);
      t.SetColumnFilters(filters[static_cast<std::size_t>(c)]);
    }
    t.SetSortingEnabled(false);
    return t;
  }();
  return table;
}

void BM_FiltredTableFilter(benchmark::State& state) {
  TFiltredTable& table = FilledTable();
  table.SetSortingEnabled(false);
  for (auto _ : state) {
    table.ApplyFilters();
    benchmark::DoNotOptimize(table.RowCount());
  }
  state.counters["rows_shown"] = table.RowCount() - 1;
}
BENCHMARK(BM_FiltredTableFilter)->Unit(benchmark::kMillisecond);

void BM_Ref_LiteralFilter(benchmark::State& state) {
  const TStringTable& source = FilledTable().SourceGrid();
  const auto filters = Conditions();
  for (auto _ : state) {
    LiteralGrid grid = LiteralCopy(source);
    LiteralFilter(grid, kFilterable, filters);
    benchmark::DoNotOptimize(grid.Rows.size());
  }
}
BENCHMARK(BM_Ref_LiteralFilter)->Unit(benchmark::kMillisecond);

// Sorting all 10,000 rows (no filter) by column 3, descending.
void BM_FiltredTableSort(benchmark::State& state) {
  TFiltredTable& table = FilledTable();
  table.SetFiltered(false);
  table.Reload();
  table.SetSortingEnabled(true);
  bool ascending = false;
  for (auto _ : state) {
    table.SetSort(3, ascending);
    ascending = !ascending;
    benchmark::DoNotOptimize(table.SourceRow(1));
  }
  table.SetSortingEnabled(false);
  table.SetFiltered(true);
}
BENCHMARK(BM_FiltredTableSort)->Unit(benchmark::kMillisecond);

void BM_Ref_LiteralSort(benchmark::State& state) {
  const LiteralGrid source = LiteralCopy(FilledTable().SourceGrid());
  bool ascending = false;
  for (auto _ : state) {
    state.PauseTiming();
    LiteralGrid grid = source;
    state.ResumeTiming();
    LiteralSort(grid, 3, ascending);
    ascending = !ascending;
    benchmark::DoNotOptimize(grid.Rows.size());
  }
}
BENCHMARK(BM_Ref_LiteralSort)->Unit(benchmark::kMillisecond);

KORVEL_BENCH_PAIR("BM_FiltredTableFilter", "BM_Ref_LiteralFilter", 1.0);
KORVEL_BENCH_PAIR("BM_FiltredTableSort", "BM_Ref_LiteralSort", 1.0);

}  // namespace
