#pragma once
// Internal to analysis/identification: the memory a one-channel identification keeps between its
// runs, and the identification of a channel of the multi-channel identification on what the
// channels of one series and delay share.
//
// On long series a copy written into fresh pages costs their first writing far more than the copy,
// so the engine writes its next copies into the memory of the copies they replace (its arena),
// and the multi-channel identification makes what its channels would each make alike (the table
// cells of a series, a shifted copy, a shifted output's statistics) once for all of them. None of
// this changes a result: every identification gives, to the bit, what a new engine gives.

#include <cstddef>
#include <memory>
#include <vector>

#include "analysis/identification/classDynamicIdent.h"
#include "core/base/Messages.h"
#include "core/series/classTimeSeries.h"

// What TDynamicIdent keeps between runs: series whose memory its next copies are written into,
// the copies the last identification replaced or another identification's (ReuseMemoryOf). What
// they hold means nothing; no other identification shares them.
struct TDynamicIdentArena {
  std::shared_ptr<TStatisticSeries> InputRoom;
  std::shared_ptr<TStatisticSeries> OutputRoom;

  static TDynamicIdentArena& Of(TDynamicIdent& ident) { return *ident.arena_; }
};

namespace identification_detail {

// The table cells of a pair made beforehand (TColumnCells of the input's and of the output's
// values, in point order), when several identifications share a series: cell InputFrom + i of
// Input is that of the input's point i, and so for the output.
struct TPairCells {
  const TColumnCells* Input = nullptr;
  const TColumnCells* Output = nullptr;
  std::size_t InputFrom = 0;
  std::size_t OutputFrom = 0;
};

// The refreshed statistics of an output made beforehand, with the messages computing them showed
// (StatisticsOfPoints), when several identifications share the output: the multi-channel
// identification's channels of one output and delay.
struct TOutputStatistics {
  TSeriesStatistics Refreshed{};
  std::vector<TCollectedMessage> Messages;
};

// The shifted copies of a pair (TDynamicIdent::IdentifyWithDelay, step 1) made once for several
// identifications that keep the same: the multi-channel identification's channels of one input
// (output) and delay keep one input (output) copy, which none of them changes.
struct TSharedShiftedPair {
  std::shared_ptr<TStatisticSeries> Input;
  std::shared_ptr<TStatisticSeries> Output;
};

// What a channel of the multi-channel identification takes from those it shares with: the cells
// of its unshifted pair, its shifted copies and its shifted output's statistics.
struct TChannelShare {
  TPairCells Cells;
  TSharedShiftedPair Copies;
  const TOutputStatistics* Statistics = nullptr;
};

// Takes the memory of `previous`'s copies (which it loses) as room for `next`'s next copies, so
// that they are written into pages already in use; the results do not change. A copy that
// `previous` shares with another identification stays with it.
void ReuseMemoryOf(TDynamicIdent& next, TDynamicIdent& previous);

// TDynamicIdent::IdentifyWithDelay for a caller that needs nothing of the shifted pair (a channel
// of the multi-channel identification): the shifted copies are kept themselves as the copies,
// instead of being copied once more. The same model, copies, messages and failures as
// IdentifyWithDelay; true when it identified. With `share`, the shifted copies are those it holds
// (kept by sharing them), the table's columns are written from its cells and the shifted output's
// refreshed statistics are taken from it (their messages shown from there); otherwise the shifted
// copies are written into the memory of the engine's arena.
bool IdentifyWithDelayOnCopies(TDynamicIdent& ident, const TStatisticSeries& input,
                               const TStatisticSeries& output, int delay, int orderX, int orderY,
                               int integratorOrder, TApproxTableAutoGrid& table,
                               TProgressToken* token = nullptr,
                               const TChannelShare* share = nullptr);

}  // namespace identification_detail
