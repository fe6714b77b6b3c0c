#pragma once
// The dynamic identification of one channel: a difference equation of one output series driven
// by one input series, fitted by least squares on a table the caller gives, converted into a
// continuous transfer function with gain and optional pure integrators, and rated by R² and
// adjusted R².
//
// Time stamps are days; the model's sampling step is minutes (1440 times the output's first step).
// Identify works on the pair as given and leaves the model's DeadTime alone; IdentifyWithDelay
// (the one-channel page, every channel of the multi-channel identification) shifts copies of the
// pair by a delay beforehand and sets DeadTime afterwards. The engine keeps copies of its own; the
// channels of the multi-channel identification share those that are the same (read-only).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "analysis/leastsquares/uApprox.h"
#include "core/base/Messages.h"
#include "core/concurrency/ProgressToken.h"
#include "core/models/classDynamicModel.h"
#include "core/series/classTimeSeries.h"

// The fewest points a pair must keep for an identification.
constexpr int kMinIdentificationPoints = 10;

enum class TDelayedPair { Ready, TooFewInputPoints, TooFewOutputPoints };

// What TDynamicIdent::IdentifyWithDelay gave.
struct TDelayedIdentification {
  TDelayedPair Pair = TDelayedPair::Ready;  // the identification ran only when Ready
  bool Identified = false;                  // Identify gave a model
  // The shifted copies of the pair, the ones the identification ran on (the output's cached
  // statistics then refreshed by it).
  TStatisticSeries Input;
  TStatisticSeries Output;
};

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

// Room for the copies of a pair (TDynamicIdent).
struct TCopyRoom {
  std::shared_ptr<TStatisticSeries> Input;
  std::shared_ptr<TStatisticSeries> Output;
};

// The shifted copies of a pair (TDynamicIdent::IdentifyWithDelay, step 1) made once for several
// identifications that keep the same: the multi-channel identification's channels of one input
// (output) and delay keep one input (output) copy, which none of them changes.
struct TSharedShiftedPair {
  std::shared_ptr<TStatisticSeries> Input;
  std::shared_ptr<TStatisticSeries> Output;
};

class TDynamicIdent {
 public:
  TDynamicIdent() = default;
  TDynamicIdent(const TDynamicIdent&) = delete;
  TDynamicIdent& operator=(const TDynamicIdent&) = delete;

  TDynamicModel Model;  // the identified model (kept by Clear and by failed identifications)
  // Copies of the series of the last successful identification; none before the first. They may
  // be shared with other identifications (TSharedShiftedPair): read them, do not change them.
  std::shared_ptr<TStatisticSeries> InputCopy;
  std::shared_ptr<TStatisticSeries> OutputCopy;
  bool Identified = false;  // a model is available

  // Not identified; the copies are freed, the model keeps its content.
  void Clear();
  // Takes the memory of `previous`'s copies (which it loses) as room for this one's next copies,
  // so that they are written into pages already in use; the results do not change. A copy that
  // `previous` shares with another identification stays with it.
  void ReuseMemoryOf(TDynamicIdent& previous);

  // Identifies the model of `output` on `input` with the orders of the input part (numerator),
  // of the output part (denominator) and the number of pure integrators (0: none). True when a
  // model was identified: Model (orders, SampleTime, names, coefficients, transfer function, R2,
  // R2Adjusted; DeadTime, InputCount and OutputCount are not touched), the copies and Identified.
  // The statistics cached in `output` are refreshed then.
  // False, with everything as it was:
  //   - fewer output points than the orders need (max(2, max(orderX, orderY) + 1)), no message;
  //   - an output step that is negative or more than twice the first ("Ошибка! Загружен
  //     неоднородный выходной ряд." and the index of the step's first point);
  //   - an input not exactly on the output's time stamps ("Ошибка! Входной ряд не
  //     синхронизирован с выходным.");
  //   - a fit or conversion that cannot be made (EDifferenceEquationError), no message.
  // The table is the caller's; it is left cleared (TApproxTable::Clear) on every path that reaches
  // the fit.
  // With a token: progress after the fit and at the end; a cancel, seen before the fit and before
  // the model is taken over, throws ECancelled with everything (the output's statistics too) as
  // it was.
  // With `cells`, the table's columns are written from them instead of from the pair's values
  // (the same cells, without converting the values again).
  bool Identify(const TStatisticSeries& input, TStatisticSeries& output, int orderX, int orderY,
                int integratorOrder, TApproxTableAutoGrid& table, TProgressToken* token = nullptr,
                const TPairCells* cells = nullptr);

  // The identification of a pair whose output lags `delay` samples behind its input (a negative
  // delay: ahead), the delay's two halves around Identify:
  //   1. copies (CopyStatisticSeries) of input and output, the input's values shifted `delay`
  //      samples behind the output's (ShiftSeriesPair, which trims both); a pair on different time
  //      grids is left unshifted (Identify then rejects it);
  //   2. the check that each copy keeps kMinIdentificationPoints points, the input first; a delay
  //      whose magnitude is not below the point count cannot be applied and counts as too few
  //      input points. Nothing more unless both pass;
  //   3. Identify on the copies with the orders and the table;
  //   4. when it identifies, Model.DeadTime := delay * Model.SampleTime (minutes).
  // Failures other than Identify's pass on to the caller; with a token, a cancel as Identify's.
  // `cells`, when given, are those of the unshifted pair; Identify takes them shifted as the
  // copies are.
  TDelayedIdentification IdentifyWithDelay(const TStatisticSeries& input,
                                           const TStatisticSeries& output, int delay, int orderX,
                                           int orderY, int integratorOrder,
                                           TApproxTableAutoGrid& table,
                                           TProgressToken* token = nullptr,
                                           const TPairCells* cells = nullptr);

  // IdentifyWithDelay for a caller that needs nothing of the shifted pair (a channel of the
  // multi-channel identification): the shifted copies are kept themselves as the copies, instead
  // of being copied once more. The same model, copies, messages and failures as IdentifyWithDelay;
  // true when it identified. With `copies`, the shifted copies are those given (made beforehand
  // and shared, see TSharedShiftedPair) and kept by sharing them; otherwise they are written into
  // the memory the next copies take (see room_). With `statistics`, the shifted output's
  // refreshed statistics are taken from there (and their messages shown from there) instead of
  // being computed again.
  bool IdentifyWithDelayOnCopies(const TStatisticSeries& input, const TStatisticSeries& output,
                                 int delay, int orderX, int orderY, int integratorOrder,
                                 TApproxTableAutoGrid& table, TProgressToken* token = nullptr,
                                 const TPairCells* cells = nullptr,
                                 const TSharedShiftedPair* copies = nullptr,
                                 const TOutputStatistics* statistics = nullptr);
  // The points of `output`'s copy shifted by `delay` (IdentifyWithDelay) when the shift applies,
  // that is when the pair is on the same time grid and |delay| is below the count: those whose
  // statistics TOutputStatistics holds.
  static std::span<const TSeriesPoint> ShiftedOutputPoints(const TStatisticSeries& output,
                                                           int delay);
  // The shifted copies (IdentifyWithDelay, step 1) of `input` (`output`) in any pair on the same
  // time grid with the delay: `kept` itself when it holds exactly that copy already (see
  // TShiftedPair::InputIs), else a new series.
  static std::shared_ptr<TStatisticSeries> ShiftedInputCopy(
      const TStatisticSeries& input, int delay, const std::shared_ptr<TStatisticSeries>& kept);
  static std::shared_ptr<TStatisticSeries> ShiftedOutputCopy(
      const TStatisticSeries& output, int delay, const std::shared_ptr<TStatisticSeries>& kept);

 private:
  // Identify on `input` and `output`; `refreshed` (when given) takes the output's refreshed
  // statistics. The copies kept: copies of the pair made beside the fit, or with `shared` the
  // series given (those of `shared`, or the room's when it holds none), kept themselves.
  bool IdentifyPair(const TStatisticSeries& input, const TStatisticSeries& output,
                    TStatisticSeries* refreshed, const TSharedShiftedPair* shared, int orderX,
                    int orderY, int integratorOrder, TApproxTableAutoGrid& table,
                    TProgressToken* token, const TPairCells* cells,
                    const TOutputStatistics* statistics = nullptr);

  // Series whose memory the next copies are written into: the copies the last identification
  // replaced, or another identification's (ReuseMemoryOf). What they hold means nothing; none of
  // them is shared.
  TCopyRoom room_;
};
