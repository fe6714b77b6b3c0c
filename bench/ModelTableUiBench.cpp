// The averaged-model page's table of 500 interval models of three inputs (10 columns): filled as
// the page fills it, filtered by two conditions and sorted descending, each on the shown filtered
// grid (the model/view table with its repaint) beside the same step on the table behind it alone
// (TFiltredTable, no widget). Goal of the page: each step, repaint included, under 0.2 s; the
// ratio to the table alone is reported.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/identification/classStaticIdentInterval.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "core/grid/FiltredTable.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"

namespace {

constexpr int kModels = 500;
constexpr int kInputs = 3;

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

// Interval models as the per-interval identification leaves them: R2 values, weights and
// coefficients of three inputs.
const std::vector<std::unique_ptr<TDynamicIntervalModel>>& Models() {
  static const auto models = [] {
    std::vector<std::unique_ptr<TDynamicIntervalModel>> list;
    std::mt19937_64 rng(27);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int m = 0; m < kModels; ++m) {
      auto model = std::make_unique<TDynamicIntervalModel>();
      model->Name = "Интервал " + std::to_string(m + 1);
      model->R2 = unit(rng);
      model->R2Adjusted = model->R2 - 0.01 * unit(rng);
      model->Coefficients.push_back(0);
      for (int i = 0; i < kInputs; ++i) {
        model->IntervalStats.push_back(0.01 + 0.2 * unit(rng));
        model->Coefficients.push_back(4 * unit(rng) - 2);
      }
      model->Coefficients.push_back(1);
      model->CoefCount = static_cast<std::int32_t>(model->Coefficients.size());
      list.push_back(std::move(model));
    }
    return list;
  }();
  return models;
}

const std::vector<std::string> kTitles = {"Расход", "Давление", "Температура"};

std::vector<std::int32_t> Filterable() {
  std::vector<std::int32_t> cols;
  for (int c = 2; c < kInputs * 2 + 4; ++c) cols.push_back(c);
  return cols;
}

const TFilterArray kConditions = {TFilter(TFilter::kGreater, true, 0.2L),
                                  TFilter(TFilter::kLessOrEqual, true, 0.9L)};

// The shown grid of the page's size, on a window of its own.
struct TShownGrid {
  QWidget Window;
  TFiltredStringGrid Grid{&Window};
  TShownGrid() {
    Window.resize(1200, 700);
    Grid.Grid()->resize(1180, 680);
    Grid.SetShowCheckColumn(true);
    Grid.SetFiltered(true);
    Window.show();
    QCoreApplication::processEvents();
  }
  void Fill() {
    FillModelTableSource(Grid.SourceGrid(), Models(), kTitles);
    Grid.SetFilterableCols(Filterable());
    Grid.SetSortingEnabled(false);
    Grid.ClearFilters();
    Grid.Reload();
    Grid.Grid()->viewport()->repaint();
  }
};

void Fill(TFiltredTable& table) {
  FillModelTableSource(table.SourceGrid(), Models(), kTitles);
  table.SetFilterableCols(Filterable());
  table.SetSortingEnabled(false);
  table.ClearFilters();
  table.Reload();
}

void BM_ModelTable_Fill(benchmark::State& state) {
  TShownGrid shown;
  for (auto _ : state) shown.Fill();
  state.counters["rows"] = shown.Grid.RowCount() - 1;
}
BENCHMARK(BM_ModelTable_Fill)->Unit(benchmark::kMillisecond);

void BM_Ref_FiltredTable_Fill(benchmark::State& state) {
  TFiltredTable table;
  table.SetFiltered(true);
  for (auto _ : state) Fill(table);
}
BENCHMARK(BM_Ref_FiltredTable_Fill)->Unit(benchmark::kMillisecond);

void BM_ModelTable_Filter(benchmark::State& state) {
  TShownGrid shown;
  shown.Fill();
  shown.Grid.SetFilterColumn(2);
  for (auto _ : state) {
    shown.Grid.SetColumnFilters(kConditions);
    shown.Grid.Grid()->viewport()->repaint();
  }
  state.counters["rows_shown"] = shown.Grid.RowCount() - 1;
}
BENCHMARK(BM_ModelTable_Filter)->Unit(benchmark::kMillisecond);

void BM_Ref_FiltredTable_Filter(benchmark::State& state) {
  TFiltredTable table;
  table.SetFiltered(true);
  Fill(table);
  table.SetFilterColumn(2);
  for (auto _ : state) table.SetColumnFilters(kConditions);
}
BENCHMARK(BM_Ref_FiltredTable_Filter)->Unit(benchmark::kMillisecond);

void BM_ModelTable_Sort(benchmark::State& state) {
  TShownGrid shown;
  shown.Fill();
  shown.Grid.SetSortingEnabled(true);
  bool ascending = false;
  for (auto _ : state) {
    shown.Grid.SetSort(5, ascending);
    shown.Grid.Grid()->viewport()->repaint();
    ascending = !ascending;
  }
}
BENCHMARK(BM_ModelTable_Sort)->Unit(benchmark::kMillisecond);

void BM_Ref_FiltredTable_Sort(benchmark::State& state) {
  TFiltredTable table;
  table.SetFiltered(true);
  Fill(table);
  table.SetSortingEnabled(true);
  bool ascending = false;
  for (auto _ : state) {
    table.SetSort(5, ascending);
    ascending = !ascending;
  }
}
BENCHMARK(BM_Ref_FiltredTable_Sort)->Unit(benchmark::kMillisecond);

KORVEL_BENCH_PAIR("BM_ModelTable_Fill", "BM_Ref_FiltredTable_Fill", 0);
KORVEL_BENCH_PAIR("BM_ModelTable_Filter", "BM_Ref_FiltredTable_Filter", 0);
KORVEL_BENCH_PAIR("BM_ModelTable_Sort", "BM_Ref_FiltredTable_Sort", 0);

}  // namespace
