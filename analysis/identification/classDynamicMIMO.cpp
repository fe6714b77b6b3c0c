#include "analysis/identification/classDynamicMIMO.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "core/base/Messages.h"
#include "core/concurrency/ParallelFor.h"

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// An index of a list of `count` entries (a negative one is out of range too).
bool Inside(int index, int count) {
  return static_cast<unsigned>(index) < static_cast<unsigned>(std::max(count, 0));
}

}  // namespace

TDynIdentificationParam::TDynIdentificationParam(std::int32_t delay, std::int32_t numOrder,
                                                 std::int32_t denOrder,
                                                 std::int32_t integratorOrder)
    : Delay(delay), NumOrder(numOrder), DenOrder(denOrder), IntegratorOrder(integratorOrder) {}

bool TDynIdentificationParam::Identify(const TStatisticSeries& input,
                                       const TStatisticSeries& output, TApproxTableAutoGrid& table,
                                       const TPairCells* cells, const TSharedShiftedPair* copies,
                                       const TOutputStatistics* statistics) {
  auto ident = std::make_unique<TDynamicIdent>();
  // Without copies given, the last result's copies are written over.
  if (Ident && copies == nullptr) ident->ReuseMemoryOf(*Ident);
  Ident.reset();
  Status = kChannelNoResult;
  if (!ident->IdentifyWithDelayOnCopies(input, output, Delay, NumOrder, DenOrder, IntegratorOrder,
                                        table, nullptr, cells, copies, statistics))
    return false;
  Ident = std::move(ident);
  Status = kChannelIdentified;
  for (int k = 0; k <= DenOrder; ++k)
    if (Ident->Model.Denominator[At(k)] < 0) Status = kChannelNegativeDenominator;
  return true;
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
  // The channels in the order of the identification: input by input, output by output.
  struct TChannelRun {
    int Input;
    int Output;
    std::vector<TCollectedMessage> Messages;
    std::unique_ptr<TDynamicIdent> Ident;  // the result, taken over when every channel has run
    std::uint8_t Status = kChannelNoResult;
  };
  std::vector<TChannelRun> runs;
  std::size_t points = 0;
  for (int i = 0; i < inputCount_; ++i)
    for (int j = 0; j < outputCount_; ++j) {
      runs.push_back({i, j, {}, nullptr, kChannelNoResult});
      if (outputs[At(j)] != nullptr) points += At(outputs[At(j)]->Count());
    }

  // Below this many points in all the channels together the channels run on the calling thread.
  const int workers = points < kSmallWork ? 1 : WorkerCount(0, runs.size());
  // The table cells of every series once (each is written into the table of every channel of its
  // row or column), on the cores.
  std::vector<const TStatisticSeries*> series(inputs.begin(), inputs.end());
  series.insert(series.end(), outputs.begin(), outputs.end());
  std::vector<TColumnCells> cells(series.size());
  ParallelForDynamic(
      series.size(),
      [&](int, std::size_t s) {
        if (series[s] != nullptr) cells[s] = TColumnCells(ValuesOf(*series[s]));
      },
      workers);
  // The refreshed statistics and the shifted copy of every shifted output once, and the shifted
  // copy of every shifted input once (each is the same for every channel of its series and delay,
  // which all keep it), on the cores. A copy that a last result of the series and delay keeps
  // exactly already is taken as it is.
  using TKey = std::pair<int, std::int32_t>;  // the series' index, the delay
  std::map<TKey, TOutputStatistics> statistics;
  std::map<TKey, std::shared_ptr<TStatisticSeries>> inputCopies;
  std::map<TKey, std::shared_ptr<TStatisticSeries>> outputCopies;
  for (const TChannelRun& r : runs) {
    const std::int32_t delay = channels_[At(r.Output)][At(r.Input)]->Delay;
    if (outputs[At(r.Output)] != nullptr) statistics.try_emplace({r.Output, delay});
    if (inputs[At(r.Input)] != nullptr && outputs[At(r.Output)] != nullptr) {
      inputCopies.try_emplace({r.Input, delay});
      outputCopies.try_emplace({r.Output, delay});
    }
  }
  // The copy a last result of the series keeps, that of its first channel with the delay that
  // has one.
  const auto lastCopy = [this](bool input, TKey key) -> std::shared_ptr<TStatisticSeries> {
    for (int other = 0; other < (input ? outputCount_ : inputCount_); ++other) {
      const TDynIdentificationParam& c =
          input ? *channels_[At(other)][At(key.first)] : *channels_[At(key.first)][At(other)];
      if (c.Delay == key.second && c.Ident && c.Ident->Identified) {
        const std::shared_ptr<TStatisticSeries>& copy =
            input ? c.Ident->InputCopy : c.Ident->OutputCopy;
        if (copy) return copy;
      }
    }
    return nullptr;
  };
  std::vector<std::function<void()>> pending;
  for (auto& entry : statistics)
    pending.push_back([&entry, &outputs] {
      TMessageCollector collector;
      entry.second.Refreshed = StatisticsOfPoints(
          TDynamicIdent::ShiftedOutputPoints(*outputs[At(entry.first.first)], entry.first.second));
      entry.second.Messages = collector.Take();
    });
  for (auto& entry : inputCopies)
    pending.push_back([&entry, &inputs, &lastCopy] {
      entry.second = TDynamicIdent::ShiftedInputCopy(
          *inputs[At(entry.first.first)], entry.first.second, lastCopy(true, entry.first));
    });
  for (auto& entry : outputCopies)
    pending.push_back([&entry, &outputs, &lastCopy] {
      entry.second = TDynamicIdent::ShiftedOutputCopy(
          *outputs[At(entry.first.first)], entry.first.second, lastCopy(false, entry.first));
    });
  ParallelForDynamic(
      pending.size(), [&](int, std::size_t k) { pending[k](); }, workers);
  // Without a token a channel is identified in place. With one, on a channel of its own whose
  // result is taken over when every channel has run, so that a cancel leaves every channel's last
  // result (the copies shared with it included, which no channel changes).
  auto run = [&](TChannelRun& r, TApproxTableAutoGrid& table) {
    TDynIdentificationParam& target = *channels_[At(r.Output)][At(r.Input)];
    std::optional<TDynIdentificationParam> staged;
    if (token != nullptr)
      staged.emplace(target.Delay, target.NumOrder, target.DenOrder, target.IntegratorOrder);
    TDynIdentificationParam& channel = staged ? *staged : target;
    const TStatisticSeries* input = inputs[At(r.Input)];
    const TStatisticSeries* output = outputs[At(r.Output)];
    try {
      if (input == nullptr || output == nullptr || !SameTimeGrid(*input, *output, 0)) {
        channel.Ident.reset();
        channel.Status = kChannelNoResult;
      } else {
        const TPairCells pair{&cells[At(r.Input)], &cells[At(inputCount_ + r.Output)]};
        const TSharedShiftedPair copies{inputCopies.at({r.Input, target.Delay}),
                                        outputCopies.at({r.Output, target.Delay})};
        channel.Identify(*input, *output, table, &pair, &copies,
                         &statistics.at({r.Output, target.Delay}));
      }
    } catch (...) {  // any failure inside a channel is that channel's alone
      channel.Ident.reset();
      channel.Status = kChannelNoResult;
    }
    r.Ident = std::move(channel.Ident);
    r.Status = channel.Status;
  };
  SetProgressSteps(token, runs.size());

  // Each worker takes the next channel in turn, on a table of its own (each channel starts its
  // table afresh, so the tables' history changes no result), and keeps the channel's messages.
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
  for (TChannelRun& r : runs) {  // in place of the last results (moved out by the runs)
    TDynIdentificationParam& channel = *channels_[At(r.Output)][At(r.Input)];
    channel.Ident = std::move(r.Ident);
    channel.Status = r.Status;
  }
  for (const TChannelRun& r : runs) ShowCollectedMessages(r.Messages);
  return true;
}
