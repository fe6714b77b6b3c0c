#pragma once
// The dynamic identification of one channel: a difference equation of one output series driven
// by one input series, fitted by least squares on a table the caller gives, converted into a
// continuous transfer function with gain and optional pure integrators, and rated by R² and
// adjusted R².
//
// Time stamps are days, of millisecond resolution; the model's sampling step is minutes: the
// output's first step taken as a whole number of milliseconds, so that a step of one minute is
// exactly 1 and one of nine seconds 0.15 whatever rounding the stamps held in days carry.
// Identify works on the pair as given and leaves the model's DeadTime alone; IdentifyWithDelay
// (the one-channel page, every channel of the multi-channel identification) shifts copies of the
// pair by a delay beforehand and sets DeadTime afterwards. The engine keeps copies of its own; the
// channels of the multi-channel identification share those that are the same (read-only).

#include <memory>

#include "analysis/leastsquares/uApprox.h"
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

struct TDynamicIdentArena;

class TDynamicIdent {
 public:
  TDynamicIdent();
  ~TDynamicIdent();
  TDynamicIdent(const TDynamicIdent&) = delete;
  TDynamicIdent& operator=(const TDynamicIdent&) = delete;

  TDynamicModel Model;  // the identified model (kept by Clear and by failed identifications)
  // Copies of the series of the last successful identification; none before the first. They may
  // be shared with other identifications (the channels of the multi-channel identification): read
  // them, do not change them.
  std::shared_ptr<TStatisticSeries> InputCopy;
  std::shared_ptr<TStatisticSeries> OutputCopy;
  bool Identified = false;  // a model is available

  // Not identified; the copies are freed, the model keeps its content.
  void Clear();

  // Identifies the model of `output` on `input` with the orders of the input part (numerator),
  // of the output part (denominator) and the number of pure integrators (0: none). True when a
  // model was identified: Model (orders, SampleTime, names, coefficients, transfer function, R2,
  // R2Adjusted; DeadTime, InputCount and OutputCount are not touched), the copies and Identified.
  // The statistics cached in `output` are refreshed then.
  // False, with everything as it was:
  //   - fewer output points than the orders need (max(2, max(orderX, orderY) + 1)), no message;
  //   - an output step that is negative or more than twice the first, the steps compared in
  //     whole milliseconds ("Ошибка! Загружен неоднородный выходной ряд." and the index of the
  //     step's first point);
  //   - an input not exactly on the output's time stamps ("Ошибка! Входной ряд не
  //     синхронизирован с выходным.");
  //   - a fit or conversion that cannot be made (EDifferenceEquationError), no message.
  // The table is the caller's; it is left cleared (TApproxTable::Clear) on every path that reaches
  // the fit.
  // With a token: progress after the fit and at the end; a cancel, seen before the fit and before
  // the model is taken over, throws ECancelled with everything (the output's statistics too) as
  // it was.
  bool Identify(const TStatisticSeries& input, TStatisticSeries& output, int orderX, int orderY,
                int integratorOrder, TApproxTableAutoGrid& table, TProgressToken* token = nullptr);

  // The identification of a pair whose output lags `delay` samples behind its input (a negative
  // delay: ahead), the delay's two halves around Identify:
  //   1. copies (CopyStatisticSeries) of input and output, the input's values shifted `delay`
  //      samples behind the output's (ShiftSeriesPair, which trims both); a pair on different time
  //      grids is left unshifted (Identify then rejects it);
  //   2. the check that each copy keeps kMinIdentificationPoints points, the input first; a delay
  //      whose magnitude is not below the point count cannot be applied and counts as too few
  //      input points. Nothing more unless both pass;
  //   3. Identify on the copies with the orders and the table;
  //   4. when it identifies, Model.DeadTime := delay * Model.SampleTime (minutes), computed from
  //      the step's whole milliseconds (delay * milliseconds / 60000), so that 3 samples of 9 s
  //      are the value nearest to 0.45.
  // Failures other than Identify's pass on to the caller; with a token, a cancel as Identify's.
  TDelayedIdentification IdentifyWithDelay(const TStatisticSeries& input,
                                           const TStatisticSeries& output, int delay, int orderX,
                                           int orderY, int integratorOrder,
                                           TApproxTableAutoGrid& table,
                                           TProgressToken* token = nullptr);

 private:
  // What the engine keeps between runs for its next copies, and the module's identifications on
  // copies shared among channels (analysis/identification/DynamicIdentArena.h, internal).
  friend struct TDynamicIdentArena;
  std::unique_ptr<TDynamicIdentArena> arena_;
};
