#pragma once
// The work intervals: the stretches of time the analyses use, made from the fragments marked on
// the fragment chart — the good fragments minus the bad ones, ordered by start time, with names
// that record every cut.

#include "core/project/classProject.h"
#include "core/series/classFragment.h"

// The work intervals of `fragments` (kind 1 good, kind 0 bad, other kinds and the enabled flag
// play no part). Each bad fragment, in list order, cuts every good piece it overlaps (touching
// ends do not overlap): one strictly inside splits the piece, the right part named + "+"; one
// covering the piece's end cuts it there, named + "_cutH"; one covering its start cuts it there,
// named + "_cutL"; one covering it all removes it. The pieces are then ordered by start time,
// equal starts in the order they were made. Overlapping good fragments stay apart.
ArrayOfFragment WorkIntervalsOf(const ArrayOfFragment& fragments);

// When the project's IntervalSeriesDirty is set: its Fragments become copies of the chart's
// fragments (`chartFragments`, in chart order), its Intervals WorkIntervalsOf them, and
// UpdateIntervalSeries rebuilds the per-interval sub-series (and clears the flag). Nothing
// otherwise.
void CommitWorkIntervals(TProject& project, const ArrayOfFragment& chartFragments);
