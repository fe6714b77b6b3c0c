/*
 * Turns the fragments marked on the chart into the project's work intervals and stores both in the
 * project. WorkIntervalsOf works on indexes into one growing copy of the fragments, because split
 * pieces are appended to it. CommitWorkIntervals must set Intervals before UpdateIntervalSeries,
 * which reads them.
 */
#include "core/project/WorkIntervals.h"

#include <algorithm>
#include <cstddef>
#include <vector>

ArrayOfFragment WorkIntervalsOf(const ArrayOfFragment& fragments) {
  ArrayOfFragment pieces = fragments;  // the working copies; cut pieces are appended
  // These are indexes into pieces. Both lists are gathered once, before any cut, so bad fragments
  // are never cut themselves.
  std::vector<std::size_t> good;
  std::vector<std::size_t> bad;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].Kind() == TFragment::kGood) good.push_back(i);
    if (pieces[i].Kind() == TFragment::kBad) bad.push_back(i);
  }
  for (std::size_t b : bad) {
    const long double badStart = pieces[b].StartTime;
    const long double badEnd = pieces[b].EndTime;
    std::size_t position = 0;
    while (position < good.size()) {
      // The reference is taken again on each pass, because the push_back below can move every
      // piece.
      TFragment& g = pieces[good[position]];
      if (badStart >= g.EndTime || badEnd <= g.StartTime) {
        ++position;
      } else if (badStart > g.StartTime && badEnd < g.EndTime) {
        TFragment right = g;
        right.Name += "+";
        right.StartTime = badEnd;
        g.EndTime = badStart;
        pieces.push_back(std::move(right));  // g is not used after this
        good.push_back(pieces.size() - 1);
        ++position;
      } else if (badStart > g.StartTime) {
        g.EndTime = badStart;
        g.Name += "_cutH";
        ++position;
      } else if (badEnd < g.EndTime) {
        g.StartTime = badEnd;
        g.Name += "_cutL";
        ++position;
      } else {
        // position is not advanced here, so the next index slides into the erased one's place.
        good.erase(good.begin() + static_cast<std::ptrdiff_t>(position));
      }
    }
  }
  // By start time; equal starts keep the good list's order.
  std::stable_sort(good.begin(), good.end(), [&pieces](std::size_t a, std::size_t b) {
    return pieces[a].StartTime < pieces[b].StartTime;
  });
  ArrayOfFragment intervals;
  intervals.reserve(good.size());
  for (std::size_t i : good) intervals.push_back(pieces[i]);
  return intervals;
}

void CommitWorkIntervals(TProject& project, const ArrayOfFragment& chartFragments) {
  // Without the flag, Fragments and Intervals stay as they are even when chartFragments differ
  // from them.
  if (!project.IntervalSeriesDirty()) return;
  project.Intervals.clear();
  project.Fragments.clear();
  project.Fragments.reserve(chartFragments.size());
  for (const TFragment& fragment : chartFragments) {
    TFragment copy;
    copy.Assign(&fragment);
    project.Fragments.push_back(std::move(copy));
  }
  project.Intervals = WorkIntervalsOf(chartFragments);
  project.UpdateIntervalSeries();
}
