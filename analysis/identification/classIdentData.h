#pragma once
// The prepared data of one static identification or test: private copies of the chosen input
// series and of the output series, the time intervals to use and the time tolerance of the
// synchronisation check.
//
// The engines load it afresh for every run (LoadWithFragments, MergeFragments, ApplyFragments,
// then Synchronize when the output copy kept at least two points; the per-interval engine and the
// averaged-model page use Load, their series being cut to one interval already). Between runs it
// keeps the last copies for the engine and the pages to read.
//
// The data never refers to the caller's series after a call returns: a project reset may free
// them. Instead of the caller's series it records where in the caller's input list each copy came
// from (InputIndexes).

#include <memory>
#include <vector>

#include "analysis/identification/uStaticRegression.h"
#include "core/series/classFragment.h"
#include "core/series/classTimeSeries.h"

class TStaticData {
 public:
  // Copies of the input series (CopyStatisticSeries), in the caller's order. The list changes
  // only through the operations below; the copies themselves may be changed through it.
  const TOwnedSeriesList& InputCopies() const { return inputCopies_; }
  // Parallel to InputCopies(), always as long: entry i is the position, in the caller's input list
  // of the last load, of the series copy i was made from.
  const std::vector<int>& InputIndexes() const { return inputIndexes_; }
  // Copy of the output series; none when empty.
  std::unique_ptr<TStatisticSeries> OutputCopy;
  // The intervals to cut to.
  ArrayOfFragment Fragments;
  // Largest allowed difference between matching time stamps, days.
  long double SyncTolerance = 0;
  // False when the last Synchronize dropped at least one input (and in a new object).
  bool AllSynchronized = false;

  // Frees the copies and the fragments and forgets the sources; SyncTolerance and
  // AllSynchronized keep their values.
  void Clear();
  // Clear, then a copy of every input in order, of the output and of every fragment in order;
  // SyncTolerance := tolerance. The arguments are not changed; the inputs must not be null.
  void LoadWithFragments(const ArrayOfFragment& fragments, const ArrayOfStatSeries& inputs,
                         const TStatisticSeries& output, long double tolerance);
  // The same without fragments.
  void Load(const ArrayOfStatSeries& inputs, const TStatisticSeries& output, long double tolerance);
  // Appends the interval [start, end] (kind 0, disabled, no name).
  void AddFragment(long double start, long double end);
  // Replaces the fragments by merged intervals in one pass in list order, not a full union: the
  // interval built from an entry absorbs every later or earlier unconsumed entry whose start lies
  // within it (its end growing meanwhile, entries already passed are not revisited). The result
  // may hold overlapping intervals and is not sorted; names, kinds and colours are not kept. An
  // entry that starts after it ends, or holds a NaN, absorbs nothing and is absorbed by nothing
  // but still yields its own interval.
  void MergeFragments();
  // Cuts every input copy, then the output copy, to the fragments (a point survives when its time
  // lies inside at least one interval, bounds included).
  void ApplyFragments();
  // Drops, in order, every input copy whose time stamps do not match the output copy's
  // (SameTimeGrid with SyncTolerance). With showMessages, each dropped copy is reported with the
  // synchronisation warning and its "do not show again" check box, which silences the rest of
  // this call. AllSynchronized := no copy was dropped. The output copy is never dropped.
  void Synchronize(bool showMessages);

 private:
  TOwnedSeriesList inputCopies_;
  std::vector<int> inputIndexes_;

  void LoadSeries(const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                  long double tolerance);
};
