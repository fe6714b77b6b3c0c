#include "analysis/identification/classIdentData.h"

#include "analysis/identification/SeriesCopies.h"
#include "core/base/Messages.h"

using identification_detail::CopiesInto;
using identification_detail::CopyInto;

namespace {

std::string SyncWarningText(const std::string& title) {
  return "Для ряда (" + title + ") не выполнена полная синхронизация точек. Ряд исключен.";
}

}  // namespace

void TStaticData::Clear() {
  inputCopies_.clear();
  inputIndexes_.clear();
  OutputCopy.reset();
  Fragments.clear();
}

void TStaticData::LoadSeries(const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                             long double tolerance) {
  // As Clear and fresh copies, but onto the copies of the last load where there are some.
  Fragments.clear();
  CopiesInto(inputCopies_, inputs);
  inputIndexes_.clear();
  for (std::size_t i = 0; i < inputs.size(); ++i) inputIndexes_.push_back(static_cast<int>(i));
  CopyInto(OutputCopy, output);
  SyncTolerance = tolerance;
}

void TStaticData::LoadWithFragments(const ArrayOfFragment& fragments,
                                    const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                                    long double tolerance) {
  LoadSeries(inputs, output, tolerance);
  for (const TFragment& f : fragments) {
    TFragment copy;
    copy.Assign(&f);
    Fragments.push_back(copy);
  }
}

void TStaticData::Load(const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                       long double tolerance) {
  LoadSeries(inputs, output, tolerance);
}

void TStaticData::AddFragment(long double start, long double end) {
  Fragments.push_back(TFragment::CreateRange(start, end));
}

void TStaticData::MergeFragments() {
  const ArrayOfFragment work = std::move(Fragments);
  Fragments.clear();
  std::vector<bool> consumed(work.size(), false);
  for (std::size_t j = 0; j < work.size(); ++j) {
    if (consumed[j]) continue;
    const long double start = work[j].StartTime;
    long double end = work[j].EndTime;
    for (std::size_t k = 0; k < work.size(); ++k) {
      if (consumed[k]) continue;
      // Against the current end, which may have grown in this scan; a NaN compares false.
      if (start <= work[k].StartTime && work[k].StartTime <= end) {
        if (work[k].EndTime > end) end = work[k].EndTime;
        consumed[k] = true;
      }
    }
    AddFragment(start, end);
  }
}

void TStaticData::ApplyFragments() {
  // The inputs in order, then the output; each copy is cut on its own, so the order of the work
  // does not matter.
  ArrayOfStatSeries copies = SeriesList(inputCopies_);
  if (OutputCopy) copies.push_back(OutputCopy.get());
  // Each copy keeps its room for the whole series, which the next load fills again.
  identification_detail::ForEachSeries(
      copies.size(), identification_detail::TotalPoints(copies),
      [&](std::size_t i) { CutSeriesToFragments(*copies[i], Fragments); });
}

void TStaticData::Synchronize(bool showMessages) {
  static const TStatisticSeries noOutput;
  const TStatisticSeries& output = OutputCopy ? *OutputCopy : noOutput;
  AllSynchronized = true;
  bool showWarnings = true;
  std::size_t i = 0;
  while (i < inputCopies_.size()) {
    if (SameTimeGrid(*inputCopies_[i], output, SyncTolerance)) {
      ++i;
      continue;
    }
    if (showMessages && showWarnings)
      showWarnings = !MessagePrompter().WarningWithCheckBox(SyncWarningText(inputCopies_[i]->Title),
                                                            kDontShowAgainCaption);
    inputCopies_.erase(inputCopies_.begin() + static_cast<std::ptrdiff_t>(i));
    inputIndexes_.erase(inputIndexes_.begin() + static_cast<std::ptrdiff_t>(i));
    AllSynchronized = false;
  }
}
