/*
 * Prepares and runs the averaged-model identification in two stages. The first stage appends one
 * regression model per usable work interval to the engine, with progress and cancel checks between
 * intervals. The second stage names the averaged model after the request's series and rates it on
 * the whole series. A single predicate, Usable, decides both which intervals SkippedIntervals
 * reports and which ones Run fits, so the messages match the skipped intervals.
 */
#include "analysis/identification/AveragedModelIdentification.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/text/TextUtils.h"

namespace {

// A null sub-series counts as too short. Because all_of is true on an empty list, an interval with
// no inputs passes when its output has at least two points.
bool Usable(const TIntervalModelData& interval) {
  const auto enough = [](const TStatisticSeries* part) {
    return part != nullptr && part->Count() >= kIntervalModelMinPoints;
  };
  return enough(interval.Output) && std::all_of(interval.Inputs.begin(), interval.Inputs.end(),
                                                [&](const auto* part) { return enough(part); });
}

}  // namespace

bool TIntervalModelsRequest::Validate(std::string* error) const {
  const bool inputsFound =
      !Inputs.empty() && std::find(Inputs.begin(), Inputs.end(), nullptr) == Inputs.end();
  if (inputsFound && Output != nullptr) return true;
  if (error != nullptr) *error = kNoInputSeriesText;
  return false;
}

bool TIntervalModelsRequest::Synchronized() const {
  return std::all_of(Inputs.begin(), Inputs.end(), [this](const TStatisticSeries* input) {
    // This dereferences every input and the output, so call it only after Validate has accepted
    // the request. With no inputs it returns true.
    return SameTimeGrid(*input, *Output, Tolerance);
  });
}

std::vector<std::string> TIntervalModelsRequest::SkippedIntervals() const {
  std::vector<std::string> messages;
  for (const TIntervalModelData& interval : Intervals)
    if (!Usable(interval))
      messages.push_back(WithArgument(kTooFewIntervalPointsText, interval.Name));
  return messages;
}

int TIntervalModelsRequest::Run(TStaticIdentificationInterval& engine,
                                TProgressToken* token) const {
  // The usable intervals are collected first so that progress counts only them. For example, with
  // 3 usable intervals the progress goes 1/3, 2/3, 1.
  std::vector<const TIntervalModelData*> usable;
  for (const TIntervalModelData& interval : Intervals)
    if (Usable(interval)) usable.push_back(&interval);
  try {
    // The engine reports each interval as a whole job done: the token goes only to the steps
    // here, a cancel seen between intervals.
    for (std::size_t i = 0; i < usable.size(); ++i) {
      ThrowIfCancelled(token);
      engine.AddIntervalModel(usable[i]->Inputs, *usable[i]->Output, WithFreeTerm, usable[i]->Name,
                              Tolerance);
      ReportProgress(token, static_cast<double>(i + 1) / static_cast<double>(usable.size()));
    }
  } catch (const ECancelled&) {
    // Models added before the cancel are dropped, so the engine never holds part of a run. The
    // exception is then passed on to the caller.
    engine.Clear();
    throw;
  }
  return engine.ModelCount();
}

bool TAveragedModelRequest::NameModel(TStaticIdentificationInterval& engine) const {
  TStaticModel& averaged = *engine.AveragedModel;
  // The count comes from the engine's data, not from the request. The check at the end compares
  // the two.
  averaged.InputCount = static_cast<std::int32_t>(engine.Data.InputCopies().size());
  averaged.OutputCount = 1;
  averaged.InputNames.clear();
  for (const TStatisticSeries* input : Inputs) averaged.InputNames.push_back(input->Title);
  averaged.OutputName = Output->Title;
  return static_cast<std::size_t>(averaged.InputCount) == Inputs.size();
}

TAveragedModelRating TAveragedModelRequest::Rate(TStaticModel& averaged) const {
  TAveragedModelRating rating;
  TStatisticSeries& output = *Output;
  arrayOfExtended metrics;
  averaged.FreeTerm = 0;
  averaged.HasFreeTerm = false;
  // The first evaluation runs without a free term. Its output's mean sets the free term: an output
  // mean of 10 and a model mean of 7.5 give 2.5. If the evaluation returns nothing, FreeTerm stays
  // 0 but is still marked as present.
  std::unique_ptr<TStatisticSeries> first = averaged.Evaluate(Inputs, output, metrics);
  if (first) averaged.FreeTerm = static_cast<double>(output.Mean - first->Mean);
  averaged.HasFreeTerm = true;
  // The second output takes the first one's memory.
  rating.ModelOutput = averaged.Evaluate(Inputs, output, rating.Metrics, std::move(first));
  // These metrics are those of the second evaluation, which includes the free term.
  averaged.R2 = static_cast<double>(rating.Metrics[smDetermination]);
  averaged.R2Adjusted = static_cast<double>(rating.Metrics[smDeterminationAdjusted]);
  return rating;
}
