// The dynamic identification: one channel of second order on 1,000,000 points, and a 10 x 10
// channel matrix (first order with a free term, delay 1) on 100,000 points, each beside the
// least-squares fit alone on the same regressors (the sums of the normal equations and the
// solve, from plain arrays), measured in the same run. The matrix's reference fits its 100
// channels one after the other, each on one core (CrossProductSums chooses), as a single fit
// of that size runs; the identification spreads the channels over the cores.
// A first identification writes the copies its results keep (for the matrix some hundreds of
// megabytes) into fresh memory, whose page faults can weigh as much as the work; the figures named
// _Again are of an identification after one before it, which writes over its results' memory.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "analysis/identification/classDynamicIdent.h"
#include "analysis/identification/classDynamicMIMO.h"
#include "analysis/leastsquares/CrossProducts.h"
#include "bench/BenchPairs.h"

namespace {

constexpr double kStart = 45000;      // a date in days
constexpr double kStep = 1.0 / 1440;  // one minute

std::vector<double> Input(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> level(40, 60);
  std::uniform_int_distribution<int> hold(5, 50);
  std::vector<double> x;
  x.reserve(n);
  while (x.size() < n) {
    const double v = level(rng);
    for (int k = hold(rng); k > 0 && x.size() < n; --k) x.push_back(v);
  }
  return x;
}

// y[i] = 1.5 y[i-1] - 0.56 y[i-2] + 0.02 x[i] + 0.03 x[i-1] + 0.01 x[i-2] + noise.
std::vector<double> SecondOrder(const std::vector<double>& x, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> e(0, 0.05);
  std::vector<double> y(x.size(), 50.0);
  for (std::size_t i = 2; i < x.size(); ++i)
    y[i] =
        1.5 * y[i - 1] - 0.56 * y[i - 2] + 0.02 * x[i] + 0.03 * x[i - 1] + 0.01 * x[i - 2] + e(rng);
  return y;
}

std::vector<double> FirstOrder(const std::vector<double>& x, double a, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> e(0, 0.05);
  std::vector<double> y(x.size(), 50.0);
  for (std::size_t i = 2; i < x.size(); ++i)
    y[i] = a * y[i - 1] + (1 - a) * x[i - 1] + 0.5 + e(rng);
  return y;
}

TStatisticSeries SeriesOf(const std::string& title, const std::vector<double>& y) {
  TStatisticSeries s;
  s.Title = title;
  s.Reserve(static_cast<int>(y.size()));
  for (std::size_t i = 0; i < y.size(); ++i) s.AddXY(kStart + static_cast<double>(i) * kStep, y[i]);
  return s;
}

// The fit alone: the normal equations of y[t] on y[t-1..t-n], x[t..t-m], 1 over t = L..N-1
// (0-based, L = max(m, n)) and their solution.
double FitAlone(const double* x, const double* y, std::size_t count, int m, int n) {
  const int L = std::max(m, n);
  std::vector<TRegressor> regs;
  for (int i = 1; i <= n; ++i) regs.push_back({y + (L - i)});
  for (int k = 0; k <= m; ++k) regs.push_back({x + (L - k)});
  regs.push_back({});
  regs.push_back({y + L});
  const std::size_t p = regs.size();
  const std::vector<double> s = CrossProductSums(regs, count - static_cast<std::size_t>(L));
  auto M = std::make_unique<uMatrix::matrica>();
  uMatrix::vector r;
  uMatrix::vector theta;
  M->n = M->m = static_cast<std::uint8_t>(p - 1);
  r.n = static_cast<std::uint8_t>(p - 1);
  for (std::size_t a = 0; a + 1 < p; ++a) {
    for (std::size_t b = 0; b + 1 < p; ++b) M->a[a + 1][b + 1] = s[a * p + b];
    r.x[a + 1] = s[(p - 1) * p + a];
  }
  uMatrix::SolveLinearSystem(*M, r, theta);
  return theta.x[1];
}

struct OneChannel {
  std::vector<double> X;
  std::vector<double> Y;
  TStatisticSeries Input;
  TStatisticSeries Output;
};

OneChannel& One() {
  static OneChannel data = [] {
    OneChannel d;
    d.X = Input(1'000'000, 1);
    d.Y = SecondOrder(d.X, 2);
    d.Input = SeriesOf("X", d.X);
    d.Output = SeriesOf("Y", d.Y);
    return d;
  }();
  return data;
}

// With `freshTable`, as the one-channel page runs it: a new table for each identification;
// otherwise on a table whose grid already has the size (as each channel of the matrix finds it),
// so that the grid's first allocation is left out.
void Identify1M(benchmark::State& state, bool freshTable) {
  OneChannel& d = One();
  TDynamicIdent ident;
  auto table = std::make_unique<TApproxTableAutoGrid>();
  for (auto _ : state) {
    if (freshTable) table = std::make_unique<TApproxTableAutoGrid>();
    ident.Identify(d.Input, d.Output, 2, 2, 0, *table);
    benchmark::DoNotOptimize(ident.Model.Gain);
  }
}

void BM_DynamicIdent_1M(benchmark::State& state) { Identify1M(state, true); }
void BM_DynamicIdent_1M_SizedTable(benchmark::State& state) { Identify1M(state, false); }
BENCHMARK(BM_DynamicIdent_1M)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DynamicIdent_1M_SizedTable)->Unit(benchmark::kMillisecond)->Iterations(5);

// After an identification of the same pair on the same table.
void BM_DynamicIdent_1M_Again(benchmark::State& state) {
  OneChannel& d = One();
  TDynamicIdent ident;
  TApproxTableAutoGrid table;
  ident.Identify(d.Input, d.Output, 2, 2, 0, table);
  for (auto _ : state) {
    ident.Identify(d.Input, d.Output, 2, 2, 0, table);
    benchmark::DoNotOptimize(ident.Model.Gain);
  }
}
BENCHMARK(BM_DynamicIdent_1M_Again)->Unit(benchmark::kMillisecond)->Iterations(5);

// The least-squares table's fit alone: its cells written and the difference equation fitted.
void BM_Ref_TableFit_1M(benchmark::State& state) {
  OneChannel& d = One();
  TApproxTableAutoGrid table;
  for (auto _ : state) {
    table.Clear();
    table.DataGrid->SetRowCount(static_cast<int>(d.X.size()) + 1);
    table.DataGrid->SetColCount(3);
    table.DataGrid->SetColumnValues(1, 1, d.X);
    table.DataGrid->SetColumnValues(2, 1, d.Y);
    table.CurrentRole = kRoleInput;
    table.ToggleColumn(1);
    table.CurrentRole = kRoleOutput;
    table.ToggleColumn(2);
    table.IdentifyDifferenceEquation(2, 2, true, 1);
    benchmark::DoNotOptimize(table.TFNumerator[0]);
  }
}
BENCHMARK(BM_Ref_TableFit_1M)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Ref_FitAlone_1M(benchmark::State& state) {
  OneChannel& d = One();
  for (auto _ : state) benchmark::DoNotOptimize(FitAlone(d.X.data(), d.Y.data(), d.X.size(), 2, 2));
}
BENCHMARK(BM_Ref_FitAlone_1M)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kChannels = 10;
constexpr std::size_t kMatrixPoints = 100'000;

struct Matrix {
  std::vector<std::vector<double>> X;
  std::vector<std::vector<double>> Y;
  std::vector<TStatisticSeries> Inputs;
  std::vector<TStatisticSeries> Outputs;
  ArrayOfStatSeries InputList;
  ArrayOfStatSeries OutputList;
};

Matrix& Channels() {
  static Matrix data = [] {
    Matrix d;
    for (int i = 0; i < kChannels; ++i) {
      d.X.push_back(Input(kMatrixPoints, 10 + static_cast<unsigned>(i)));
      d.Inputs.push_back(SeriesOf("X" + std::to_string(i), d.X.back()));
    }
    for (int j = 0; j < kChannels; ++j) {
      d.Y.push_back(
          FirstOrder(d.X[static_cast<std::size_t>(j)], 0.9, 30 + static_cast<unsigned>(j)));
      d.Outputs.push_back(SeriesOf("Y" + std::to_string(j), d.Y.back()));
    }
    for (auto& s : d.Inputs) d.InputList.push_back(&s);
    for (auto& s : d.Outputs) d.OutputList.push_back(&s);
    return d;
  }();
  return data;
}

// With `again`, after an identification of the same matrix.
void IdentifyMatrix(benchmark::State& state, bool again) {
  Matrix& d = Channels();
  TDynMIMOIdentification mimo;
  mimo.SetDefaults(1, 0, 1, 0);
  mimo.SetInputCount(kChannels);
  mimo.SetOutputCount(kChannels);
  if (again) mimo.Identify(d.InputList, d.OutputList);
  for (auto _ : state) {
    mimo.Identify(d.InputList, d.OutputList);
    benchmark::DoNotOptimize(mimo.Channels()[0][0]->Status);
  }
}

void BM_DynamicMIMO_10x10_100k(benchmark::State& state) { IdentifyMatrix(state, false); }
void BM_DynamicMIMO_10x10_100k_Again(benchmark::State& state) { IdentifyMatrix(state, true); }
BENCHMARK(BM_DynamicMIMO_10x10_100k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DynamicMIMO_10x10_100k_Again)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same 100 fits on the regressors the delay of 1 sample leaves: x shifted one sample behind y.
void BM_Ref_FitAlone_10x10_100k(benchmark::State& state) {
  Matrix& d = Channels();
  for (auto _ : state)
    for (int i = 0; i < kChannels; ++i)
      for (int j = 0; j < kChannels; ++j) {
        const std::vector<double>& x = d.X[static_cast<std::size_t>(i)];
        const std::vector<double>& y = d.Y[static_cast<std::size_t>(j)];
        benchmark::DoNotOptimize(FitAlone(x.data(), y.data() + 1, kMatrixPoints - 1, 0, 1));
      }
}
BENCHMARK(BM_Ref_FitAlone_10x10_100k)->Unit(benchmark::kMillisecond)->Iterations(5);

KORVEL_BENCH_PAIR("BM_DynamicIdent_1M/iterations:5", "BM_Ref_FitAlone_1M/iterations:5", 5.0);
KORVEL_BENCH_PAIR("BM_DynamicIdent_1M_SizedTable/iterations:5", "BM_Ref_FitAlone_1M/iterations:5",
                  5.0);
KORVEL_BENCH_PAIR("BM_DynamicIdent_1M_SizedTable/iterations:5", "BM_Ref_TableFit_1M/iterations:5",
                  0);
KORVEL_BENCH_PAIR("BM_DynamicMIMO_10x10_100k/iterations:5",
                  "BM_Ref_FitAlone_10x10_100k/iterations:5", 2.0);
KORVEL_BENCH_PAIR("BM_DynamicIdent_1M_Again/iterations:5", "BM_Ref_FitAlone_1M/iterations:5", 0);
KORVEL_BENCH_PAIR("BM_DynamicMIMO_10x10_100k_Again/iterations:5",
                  "BM_Ref_FitAlone_10x10_100k/iterations:5", 0);

}  // namespace
