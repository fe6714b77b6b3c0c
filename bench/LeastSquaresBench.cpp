// The linear regression of the least-squares table on 1,000,000 observations with 99 and with 10
// inputs (and a free term), each beside one pass over the same table that reads every value once.
// The 99-input run also reports the peak memory of the process while the table is built and
// fitted.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "analysis/leastsquares/uApprox.h"
#include "bench/BenchPairs.h"

namespace {

constexpr int kRows = 1'000'000;

// Forgets the peak resident size so far (Linux), so that the next reading covers what follows.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMemoryGiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return static_cast<double>(std::stoll(line.substr(6))) / (1024.0 * 1024.0);
  return 0;
}

// Inputs in columns 1..inputs, the output in column inputs + 1, observations from row 1.
std::unique_ptr<TApproxTableAutoGrid> MakeTable(int inputs) {
  auto table = std::make_unique<TApproxTableAutoGrid>();
  table->Clear();
  table->DataGrid->SetColCount(inputs + 2);
  table->DataGrid->SetRowCount(kRows + 1);
  std::mt19937_64 rng(static_cast<unsigned>(inputs));
  std::uniform_real_distribution<double> u(-100, 100);
  std::vector<double> y(kRows, 0.0);
  std::vector<double> x(kRows);
  for (int c = 1; c <= inputs; ++c) {
    double weight = u(rng);
    for (int r = 0; r < kRows; ++r) {
      x[r] = u(rng);
      y[r] += weight * x[r];
    }
    table->DataGrid->SetColumnValues(c, 1, x);
  }
  for (double& v : y) v += u(rng);
  table->DataGrid->SetColumnValues(inputs + 1, 1, y);
  table->CurrentRole = kRoleInput;
  for (int c = 1; c <= inputs; ++c) table->ToggleColumn(c);
  table->CurrentRole = kRoleOutput;
  table->ToggleColumn(inputs + 1);
  table->FirstDataRow = 1;
  return table;
}

TApproxTableAutoGrid& Table(int inputs) {
  static std::unique_ptr<TApproxTableAutoGrid> tables[100];
  if (!tables[inputs]) {
    if (inputs == 99) ResetPeakMemory();
    tables[inputs] = MakeTable(inputs);
  }
  return *tables[inputs];
}

void Regression(benchmark::State& state, int inputs) {
  TApproxTableAutoGrid& table = Table(inputs);
  for (auto _ : state) {
    table.LinearRegression(true);
    benchmark::DoNotOptimize(table.Coefficients.x[1]);
  }
  if (inputs == 99) state.counters["peak_GiB"] = PeakMemoryGiB();
}

// Every value of the table's observations read once, on one thread.
void SinglePass(benchmark::State& state, int inputs) {
  TApproxTableAutoGrid& table = Table(inputs);
  for (auto _ : state) {
    double sum = 0;
    for (int c = 1; c <= inputs + 1; ++c) {
      const double* v = table.DataGrid->NumericCells(c, 1, kRows);
      for (int r = 0; r < kRows; ++r) sum += v[r];
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_LinearRegression99(benchmark::State& state) { Regression(state, 99); }
void BM_Ref_SinglePass99(benchmark::State& state) { SinglePass(state, 99); }
void BM_LinearRegression10(benchmark::State& state) { Regression(state, 10); }
void BM_Ref_SinglePass10(benchmark::State& state) { SinglePass(state, 10); }

BENCHMARK(BM_LinearRegression99)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ref_SinglePass99)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinearRegression10)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Ref_SinglePass10)->Unit(benchmark::kMillisecond)->Iterations(5);

KORVEL_BENCH_PAIR("BM_LinearRegression99/iterations:3", "BM_Ref_SinglePass99/iterations:3", 20.0);
KORVEL_BENCH_PAIR("BM_LinearRegression10/iterations:5", "BM_Ref_SinglePass10/iterations:5", 5.0);

}  // namespace
