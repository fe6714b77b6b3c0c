#include "analysis/identification/classDynamicMIMO.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "analysis/identification/DynamicIdentArena.h"
#include "core/base/Messages.h"
#include "core/concurrency/ParallelFor.h"

using identification_detail::TChannelShare;
using identification_detail::TOutputStatistics;

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// An index of a list of `count` entries (a negative one is out of range too).
bool Inside(int index, int count) {
  return static_cast<unsigned>(index) < static_cast<unsigned>(std::max(count, 0));
}

// TDynIdentificationParam::Identify, on what the channel shares with others when `share` is given
// (identification_detail::IdentifyWithDelayOnCopies).
bool IdentifyChannel(TDynIdentificationParam& channel, const TStatisticSeries& input,
                     const TStatisticSeries& output, TApproxTableAutoGrid& table,
                     const TChannelShare* share) {
  auto ident = std::make_unique<TDynamicIdent>();
  // Without a share, the last result's copies are written over.
  if (channel.Ident && share == nullptr)
    identification_detail::ReuseMemoryOf(*ident, *channel.Ident);
  channel.Ident.reset();
  channel.Status = kChannelNoResult;
  if (!identification_detail::IdentifyWithDelayOnCopies(
          *ident, input, output, channel.Delay, channel.NumOrder, channel.DenOrder,
          channel.IntegratorOrder, table, nullptr, share))
    return false;
  channel.Ident = std::move(ident);
  channel.Status = kChannelIdentified;
  for (int k = 0; k <= channel.DenOrder; ++k)
    if (channel.Ident->Model.Denominator[At(k)] < 0) channel.Status = kChannelNegativeDenominator;
  return true;
}

// One channel of an identification of the matrix, in its order (input by input, output by
// output), with its messages and its result, taken over when every channel has run.
struct TChannelRun {
  int Input;
  int Output;
  std::vector<TCollectedMessage> Messages;
  std::unique_ptr<TDynamicIdent> Ident;
  std::uint8_t Status = kChannelNoResult;
};

std::vector<TChannelRun> ChannelRuns(int inputCount, int outputCount) {
  std::vector<TChannelRun> runs;
  for (int i = 0; i < inputCount; ++i)
    for (int j = 0; j < outputCount; ++j) runs.push_back({i, j, {}, nullptr, kChannelNoResult});
  return runs;
}

// The threads the channels run on: the calling thread alone below kSmallWork points in all the
// channels together.
int ChannelWorkers(const std::vector<TChannelRun>& runs, const ArrayOfStatSeries& outputs) {
  std::size_t points = 0;
  for (const TChannelRun& r : runs)
    if (outputs[At(r.Output)] != nullptr) points += At(outputs[At(r.Output)]->Count());
  return points < kSmallWork ? 1 : WorkerCount(0, runs.size());
}

// A shifted copy of `series` (the one `is` tests and `write` writes) in any pair on the same time
// grid with the delay, which depends on the series alone: the pair of the series with itself
// gives it. `kept` when it holds exactly that copy already, else a new series.
std::shared_ptr<TStatisticSeries> ShiftedCopyOf(const TStatisticSeries& series, int delay,
                                                const std::shared_ptr<TStatisticSeries>& kept,
                                                bool (TShiftedPair::*is)(const TStatisticSeries&)
                                                    const,
                                                void (TShiftedPair::*write)(TStatisticSeries&)
                                                    const) {
  const TShiftedPair pair(series, series, delay);
  if (kept && (pair.*is)(*kept)) return kept;
  auto copy = std::make_shared<TStatisticSeries>();
  (pair.*write)(*copy);
  return copy;
}

// What the channels of an identification share, made once on the cores: the table cells of every
// series (each is written into the table of every channel of its row or column), the refreshed
// statistics and the shifted copy of every shifted output, and the shifted copy of every shifted
// input (each the same for every channel of its series and delay, which all keep it). A copy that
// a last result of the series and delay keeps exactly already is taken as it is.
class TChannelShares {
 public:
  TChannelShares(const ArrayOfStatSeries& inputs, const ArrayOfStatSeries& outputs,
                 const TDynMIMOIdentification::TChannelMatrix& channels,
                 const std::vector<TChannelRun>& runs, int workers)
      : inputs_(inputs), outputs_(outputs), channels_(channels) {
    MakeCells(workers);
    MakeShiftedSeries(runs, workers);
  }

  // What the channel of `run` with `delay` takes, both its series being present.
  TChannelShare Of(const TChannelRun& run, std::int32_t delay) const {
    return {{&cells_[At(run.Input)], &cells_[inputs_.size() + At(run.Output)]},
            {inputCopies_.at({run.Input, delay}), outputCopies_.at({run.Output, delay})},
            &statistics_.at({run.Output, delay})};
  }

 private:
  using TKey = std::pair<int, std::int32_t>;  // the series' index, the delay

  void MakeCells(int workers) {
    std::vector<const TStatisticSeries*> series(inputs_.begin(), inputs_.end());
    series.insert(series.end(), outputs_.begin(), outputs_.end());
    cells_.resize(series.size());
    ParallelForDynamic(
        series.size(),
        [&](int, std::size_t s) {
          if (series[s] != nullptr) cells_[s] = TColumnCells(ValuesOf(*series[s]));
        },
        workers);
  }

  void MakeShiftedSeries(const std::vector<TChannelRun>& runs, int workers) {
    for (const TChannelRun& r : runs) {
      const std::int32_t delay = channels_[At(r.Output)][At(r.Input)]->Delay;
      if (outputs_[At(r.Output)] != nullptr) statistics_.try_emplace({r.Output, delay});
      if (inputs_[At(r.Input)] != nullptr && outputs_[At(r.Output)] != nullptr) {
        inputCopies_.try_emplace({r.Input, delay});
        outputCopies_.try_emplace({r.Output, delay});
      }
    }
    std::vector<std::function<void()>> pending;
    for (auto& entry : statistics_)
      pending.push_back([this, &entry] {
        TMessageCollector collector;
        // On the same grid the output's copy depends on the output alone: the pair of the output
        // with itself gives it.
        const TStatisticSeries& output = *outputs_[At(entry.first.first)];
        entry.second.Refreshed =
            StatisticsOfPoints(TShiftedPair(output, output, entry.first.second).OutputPoints());
        entry.second.Messages = collector.Take();
      });
    for (auto& entry : inputCopies_)
      pending.push_back([this, &entry] {
        entry.second = ShiftedCopyOf(*inputs_[At(entry.first.first)], entry.first.second,
                                     LastCopy(true, entry.first), &TShiftedPair::InputIs,
                                     &TShiftedPair::WriteInput);
      });
    for (auto& entry : outputCopies_)
      pending.push_back([this, &entry] {
        entry.second = ShiftedCopyOf(*outputs_[At(entry.first.first)], entry.first.second,
                                     LastCopy(false, entry.first), &TShiftedPair::OutputIs,
                                     &TShiftedPair::WriteOutput);
      });
    ParallelForDynamic(
        pending.size(), [&](int, std::size_t k) { pending[k](); }, workers);
  }

  // The copy a last result of the input (output) keeps, that of its first channel with the delay
  // that has one.
  std::shared_ptr<TStatisticSeries> LastCopy(bool input, TKey key) const {
    const std::size_t others = input ? outputs_.size() : inputs_.size();
    for (std::size_t other = 0; other < others; ++other) {
      const TDynIdentificationParam& c =
          input ? *channels_[other][At(key.first)] : *channels_[At(key.first)][other];
      if (c.Delay == key.second && c.Ident && c.Ident->Identified) {
        const std::shared_ptr<TStatisticSeries>& copy =
            input ? c.Ident->InputCopy : c.Ident->OutputCopy;
        if (copy) return copy;
      }
    }
    return nullptr;
  }

  const ArrayOfStatSeries& inputs_;
  const ArrayOfStatSeries& outputs_;
  const TDynMIMOIdentification::TChannelMatrix& channels_;
  std::vector<TColumnCells> cells_;
  std::map<TKey, TOutputStatistics> statistics_;
  std::map<TKey, std::shared_ptr<TStatisticSeries>> inputCopies_;
  std::map<TKey, std::shared_ptr<TStatisticSeries>> outputCopies_;
};

// Identifies the channel `target` of `r` on its pair and what it shares. Without `staged` in
// place; with it on a channel of its own, so that a cancel leaves every channel's last result
// (the copies shared with it included, which no channel changes). Any failure inside a channel is
// that channel's alone: no result, status 0. The result goes into `r`.
void RunChannel(TChannelRun& r, TDynIdentificationParam& target, const TStatisticSeries* input,
                const TStatisticSeries* output, const TChannelShares& shares,
                TApproxTableAutoGrid& table, bool staged) {
  std::optional<TDynIdentificationParam> apart;
  if (staged) apart.emplace(target.Delay, target.NumOrder, target.DenOrder, target.IntegratorOrder);
  TDynIdentificationParam& channel = apart ? *apart : target;
  try {
    if (input == nullptr || output == nullptr || !SameTimeGrid(*input, *output, 0)) {
      channel.Ident.reset();
      channel.Status = kChannelNoResult;
    } else {
      const TChannelShare share = shares.Of(r, target.Delay);
      IdentifyChannel(channel, *input, *output, table, &share);
    }
  } catch (...) {
    channel.Ident.reset();
    channel.Status = kChannelNoResult;
  }
  r.Ident = std::move(channel.Ident);
  r.Status = channel.Status;
}

// run(r, table) for every channel run: each worker takes the next channel in turn, on a table of
// its own (each channel starts its table afresh, so the tables' history changes no result), and
// keeps the channel's messages; one progress step per channel, a cancel seen before each.
void RunChannels(std::vector<TChannelRun>& runs, int workers, TProgressToken* token,
                 const std::function<void(TChannelRun&, TApproxTableAutoGrid&)>& run) {
  SetProgressSteps(token, runs.size());
  std::vector<std::unique_ptr<TApproxTableAutoGrid>> tables(At(workers));
  ParallelForDynamic(
      runs.size(),
      [&](int slot, std::size_t c) {
        std::unique_ptr<TApproxTableAutoGrid>& table = tables[At(slot)];
        if (!table) table = std::make_unique<TApproxTableAutoGrid>();
        ThrowIfCancelled(token);
        TMessageCollector collector;
        run(runs[c], *table);
        runs[c].Messages = collector.Take();
        AddProgressSteps(token);
      },
      workers);
}

}  // namespace

TDynIdentificationParam::TDynIdentificationParam(std::int32_t delay, std::int32_t numOrder,
                                                 std::int32_t denOrder,
                                                 std::int32_t integratorOrder)
    : Delay(delay), NumOrder(numOrder), DenOrder(denOrder), IntegratorOrder(integratorOrder) {}

bool TDynIdentificationParam::Identify(const TStatisticSeries& input,
                                       const TStatisticSeries& output,
                                       TApproxTableAutoGrid& table) {
  return IdentifyChannel(*this, input, output, table, nullptr);
}

std::unique_ptr<TDynIdentificationParam> TDynMIMOIdentification::DefaultChannel() const {
  return std::make_unique<TDynIdentificationParam>(DefaultDelay, DefaultNumOrder, DefaultDenOrder,
                                                   DefaultIntegratorOrder);
}

void TDynMIMOIdentification::Clear() {
  channels_.clear();
  inputNames_.clear();
  outputNames_.clear();
  inputCount_ = 0;
  outputCount_ = 0;
}

void TDynMIMOIdentification::SetDefaults(std::int32_t delay, std::int32_t numOrder,
                                         std::int32_t denOrder, std::int32_t integratorOrder) {
  DefaultDelay = delay;
  DefaultNumOrder = numOrder;
  DefaultDenOrder = denOrder;
  DefaultIntegratorOrder = integratorOrder;
}

void TDynMIMOIdentification::ApplyDefaultsToAll() {
  for (auto& row : channels_)
    for (auto& channel : row) {
      channel->Delay = DefaultDelay;
      channel->NumOrder = DefaultNumOrder;
      channel->DenOrder = DefaultDenOrder;
      channel->IntegratorOrder = DefaultIntegratorOrder;
    }
}

void TDynMIMOIdentification::SetChannel(int inputIndex, int outputIndex, std::int32_t delay,
                                        std::int32_t numOrder, std::int32_t denOrder,
                                        std::int32_t integratorOrder) {
  if (!Inside(inputIndex, inputCount_) || !Inside(outputIndex, outputCount_)) return;
  TDynIdentificationParam& channel = *channels_[At(outputIndex)][At(inputIndex)];
  channel.Delay = delay;
  channel.NumOrder = numOrder;
  channel.DenOrder = denOrder;
  channel.IntegratorOrder = integratorOrder;
}

void TDynMIMOIdentification::SetInputCount(int count) {
  count = std::max(count, 0);
  for (auto& row : channels_) {
    row.resize(std::min(row.size(), At(count)));
    while (row.size() < At(count)) row.push_back(DefaultChannel());
  }
  inputNames_.resize(At(count));
  inputCount_ = count;
}

void TDynMIMOIdentification::SetOutputCount(int count) {
  count = std::max(count, 0);
  channels_.resize(std::min(channels_.size(), At(count)));
  while (channels_.size() < At(count)) {
    std::vector<std::unique_ptr<TDynIdentificationParam>> row;
    for (int i = 0; i < inputCount_; ++i) row.push_back(DefaultChannel());
    channels_.push_back(std::move(row));
  }
  outputNames_.resize(At(count));
  outputCount_ = count;
}

void TDynMIMOIdentification::SetInputName(int index, std::string name) {
  if (Inside(index, inputCount_)) inputNames_[At(index)] = std::move(name);
}

void TDynMIMOIdentification::SetOutputName(int index, std::string name) {
  if (Inside(index, outputCount_)) outputNames_[At(index)] = std::move(name);
}

void TDynMIMOIdentification::DeleteInput(int index) {
  if (!Inside(index, inputCount_)) return;
  inputNames_.erase(inputNames_.begin() + index);
  for (auto& row : channels_) row.erase(row.begin() + index);
  --inputCount_;
}

void TDynMIMOIdentification::DeleteOutput(int index) {
  if (!Inside(index, outputCount_)) return;
  outputNames_.erase(outputNames_.begin() + index);
  channels_.erase(channels_.begin() + index);
  --outputCount_;
}

bool TDynMIMOIdentification::Identify(const ArrayOfStatSeries& inputs,
                                      const ArrayOfStatSeries& outputs, TProgressToken* token) {
  if (inputs.size() != At(inputCount_) || outputs.size() != At(outputCount_)) return false;
  std::vector<TChannelRun> runs = ChannelRuns(inputCount_, outputCount_);
  const int workers = ChannelWorkers(runs, outputs);
  const TChannelShares shares(inputs, outputs, channels_, runs, workers);
  RunChannels(runs, workers, token, [&](TChannelRun& r, TApproxTableAutoGrid& table) {
    RunChannel(r, *channels_[At(r.Output)][At(r.Input)], inputs[At(r.Input)], outputs[At(r.Output)],
               shares, table, token != nullptr);
  });
  for (TChannelRun& r : runs) {  // in place of the last results (moved out by the runs)
    TDynIdentificationParam& channel = *channels_[At(r.Output)][At(r.Input)];
    channel.Ident = std::move(r.Ident);
    channel.Status = r.Status;
  }
  for (const TChannelRun& r : runs) ShowCollectedMessages(r.Messages);
  return true;
}
