/*
 * Builds lists and copies of series, and fits one output series as a linear static model of
 * several input series. CopiesOf deep-copies a list through ForEachSeries, which uses several
 * threads only for large totals. FitStaticModel fills a fresh least-squares table, selects the
 * input columns and then the output column, runs the regression and moves its coefficients into
 * the model.
 */
#include "analysis/uStaticRegression.h"

#include <algorithm>

#include "analysis/uApprox.h"
#include "core/ParallelFor.h"

ArrayOfStatSeries SeriesList(const TOwnedSeriesList& series) {
  ArrayOfStatSeries list;
  list.reserve(series.size());
  for (const auto& s : series) list.push_back(s.get());
  return list;
}

std::unique_ptr<TStatisticSeries> CopyOf(const TStatisticSeries& source) {
  auto copy = std::make_unique<TStatisticSeries>();
  CopyStatisticSeries(*copy, source);
  return copy;
}

std::size_t TotalPoints(const ArrayOfStatSeries& series) {
  std::size_t total = 0;
  for (const TStatisticSeries* s : series) total += static_cast<std::size_t>(s->Count());
  return total;
}

// Calls body once for each index 0..count-1, with MemoryBoundWorkers threads when the series hold
// 65,536 points or more in all, otherwise on one thread.
void ForEachSeries(std::size_t count, std::size_t totalPoints,
                   const std::function<void(std::size_t)>& body) {
  // Below this the threads cost more than the copies.
  constexpr std::size_t kParallelPoints = std::size_t{1} << 16;
  const int workers = totalPoints >= kParallelPoints ? MemoryBoundWorkers() : 1;
  ParallelFor(
      count, 1,
      [&body](int, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) body(i);
      },
      workers);
}

TOwnedSeriesList CopiesOf(const ArrayOfStatSeries& sources) {
  // The vector is sized before the loop, so each call writes only its own element and nothing
  // reallocates while threads write.
  TOwnedSeriesList copies(sources.size());
  ForEachSeries(sources.size(), TotalPoints(sources),
                [&](std::size_t i) { copies[i] = CopyOf(*sources[i]); });
  return copies;
}

std::string UnsynchronizedSeriesText(const std::string& a, const std::string& b) {
  return "Ряды " + a + " и " + b + " не синхронизированы между собой!";
}

namespace {

// The Y values of the first `rows` points of the series (fewer when it has fewer).
void ValuesOf(const TStatisticSeries& series, int rows, std::vector<double>& values) {
  const std::span<const TSeriesPoint> points = series.Points();
  const std::size_t count = std::min(points.size(), static_cast<std::size_t>(rows));
  values.resize(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = points[i].Y;
}

}  // namespace

double FitStaticModel(const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                      bool withFreeTerm, int firstColumn, TStaticModel& model) {
  const int k = static_cast<int>(inputs.size());
  const int rows = output.Count();
  TApproxTableAutoGrid table;
  // Clear comes first: on a new table it cuts the grid to one cell, so the sizes must be set after
  // it.
  table.Clear();
  // Example: firstColumn 1 and two inputs give four columns, the inputs in 1 and 2 and the output
  // in 3. Row 0 is left for names, so the data start at row 1 and the fit's N equals rows.
  table.DataGrid->SetColCount(firstColumn + k + 1);
  table.DataGrid->SetRowCount(rows + 1);
  std::vector<double> values;
  table.CurrentRole = kRoleInput;
  for (int i = 0; i < k; ++i) {
    ValuesOf(*inputs[static_cast<std::size_t>(i)], rows, values);
    table.DataGrid->SetColumnValues(firstColumn + i, 1, values);
    table.ToggleColumn(firstColumn + i);
  }
  ValuesOf(output, rows, values);
  table.DataGrid->SetColumnValues(firstColumn + k, 1, values);
  table.CurrentRole = kRoleOutput;
  table.ToggleColumn(firstColumn + k);
  table.FirstDataRow = 1;
  table.LinearRegression(withFreeTerm);

  // x[1..n] is copied as it stands, so with a free term the table's k0, which it puts last, lands
  // at index n. Index 0 of the model stays 0. After collinear data every input coefficient is
  // kCollinearCoefficient and the returned free term is 0.
  const int unknowns = table.Coefficients.n;
  model.CoefCount = unknowns + 1;
  model.Coefficients.assign(static_cast<std::size_t>(unknowns) + 1, 0);
  for (int j = 1; j <= unknowns; ++j)
    model.Coefficients[static_cast<std::size_t>(j)] =
        table.Coefficients.x[static_cast<std::size_t>(j)];
  model.HasFreeTerm = table.WithFreeTerm;
  return table.FreeTerm;
}
