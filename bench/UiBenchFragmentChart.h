#pragma once
// The fragment chart as the fragments page fills it, for the chart's benchmarks: the series in
// the common band with each one's own scale, date marks below, the fragments, shown and drawn
// once; and one move of the rubber band while a fragment is dragged.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "ui/charts/classFragmentChartMulti.h"

// A shown chart of 1200 x 700 with `series` and the fragments that `addFragments` adds.
std::unique_ptr<TFragmentChart> ShownFragmentChart(
    std::vector<TStatisticSeries> series, const std::function<void(TFragmentChart&)>& addFragments);

// `count` fragments over [start, start + span]: three quarters good ones side by side, then bad
// ones, each inside one of every third good fragment (each cuts its good one in two work
// intervals).
void AddWorkFragments(TSmartChart& chart, double start, double span, int count);

// Each iteration moves the rubber band of a drag started on `chart` by one step and repaints the
// widget; the drag is cancelled after the loop, and the run fails unless the chart still holds
// `fragments` fragments.
void MeasureRubberBandMove(benchmark::State& state, TFragmentChart& chart, int fragments);
