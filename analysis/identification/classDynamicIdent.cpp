#include "analysis/identification/classDynamicIdent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "analysis/identification/DynamicIdentArena.h"
#include "core/base/Messages.h"
#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"
#include "core/expression/UnitStringExpression.h"
#include "core/models/ModelMetrics.h"
#include "core/text/DateTimeText.h"

using identification_detail::TChannelShare;
using identification_detail::TOutputStatistics;
using identification_detail::TPairCells;
using identification_detail::TSharedShiftedPair;

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

constexpr double kMSecsPerMinute = 60000;

// The time from one stamp to another (days) as a whole number of milliseconds, the resolution
// stamps have: the rounding of stamps held in days (some 1e-11 days at today's dates, a relative
// 1e-8 of a one-minute step) reaches no step, no comparison of steps, no sampling step and no dead
// time. Not a number when a stamp is not.
double StepMilliseconds(double from, double to) { return std::round((to - from) * kMSecsPerDay); }

// The index of the first point of the first output step that is negative or longer than twice
// the first step, all in whole milliseconds (a step that is not a number passes), or -1 when there
// is none. No step needs rounding: its whole milliseconds, its product with kMSecsPerDay rounded
// half away from zero, are below 0 exactly when the product is at most -0.5, and above 2·d (d the
// first step's) exactly when the product is at least 2·d + 0.5 and not at most -0.5.
int FirstIrregularStep(const TStatisticSeries& output) {
  const std::span<const TSeriesPoint> p = output.Points();
  const double longest = 2 * StepMilliseconds(p[0].X, p[1].X) + 0.5;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    const double step = (p[i + 1].X - p[i].X) * kMSecsPerDay;
    if (step <= -0.5 || step >= longest) return static_cast<int>(i);
  }
  return -1;
}

// The sampling step of an output in whole milliseconds: the length of its first step.
double SamplingStepMilliseconds(const TStatisticSeries& output) {
  return std::fabs(StepMilliseconds(output.XValue(0), output.XValue(1)));
}

// The sampling step (minutes) of an output: its whole milliseconds divided once, so that a minute
// is exactly 1 and nine seconds the double nearest to 0.15.
double SamplingStepMinutes(const TStatisticSeries& output) {
  return SamplingStepMilliseconds(output) / kMSecsPerMinute;
}

// The dead time (minutes) of `delay` samples of the output's sampling step: the exact product of
// the delay and the step's milliseconds divided once, so that three samples of nine seconds are
// the double nearest to 0.45 (a product of the delay and the rounded step in minutes may miss it).
long double DeadTimeMinutes(int delay, const TStatisticSeries& output) {
  return static_cast<double>(delay) * SamplingStepMilliseconds(output) / kMSecsPerMinute;
}

// The same number of points and, at every index, exactly the same time stamp (NaN never matches).
bool SameTimeStamps(const TStatisticSeries& input, const TStatisticSeries& output) {
  if (input.Count() != output.Count()) return false;
  const std::span<const TSeriesPoint> a = input.Points();
  const std::span<const TSeriesPoint> b = output.Points();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i].X == b[i].X)) return false;
  return true;
}

// Column `col` of the table's rows 1..N := the series' values.
void WriteValues(TApproxTableAutoGrid& table, int col, const TStatisticSeries& series) {
  table.DataGrid->SetColumnValues(col, 1, ValuesOf(series));
}

// Clears the table when the fit's block ends, however it ends.
class TClearOnExit {
 public:
  explicit TClearOnExit(TApproxTable& table) : table_(table) {}
  ~TClearOnExit() { table_.Clear(); }
  TClearOnExit(const TClearOnExit&) = delete;
  TClearOnExit& operator=(const TClearOnExit&) = delete;

 private:
  TApproxTable& table_;
};

// The table protocol for the fit: observations 1..N in rows 1..N, the input's values in column 0
// (role 1), the output's in column 1 (role 2), first data row not set (the fit starts at row 1);
// the values' cells taken from `cells` when given. No other column: the fit reads the selected
// columns alone, and a column more would only be written empty.
void FillTable(TApproxTableAutoGrid& table, const TStatisticSeries& input,
               const TStatisticSeries& output, const TPairCells* cells) {
  constexpr int kInputColumn = 0;
  constexpr int kOutputColumn = 1;
  table.Clear();
  table.DataGrid->SetRowCount(output.Count() + 1);
  table.DataGrid->SetColCount(2);
  if (cells != nullptr) {
    table.DataGrid->SetColumnCells(kInputColumn, 1, *cells->Input, cells->InputFrom,
                                   At(input.Count()));
    table.DataGrid->SetColumnCells(kOutputColumn, 1, *cells->Output, cells->OutputFrom,
                                   At(output.Count()));
  } else {
    WriteValues(table, kInputColumn, input);
    WriteValues(table, kOutputColumn, output);
  }
  table.CurrentRole = kRoleInput;
  table.ToggleColumn(kInputColumn);
  table.CurrentRole = kRoleOutput;
  table.ToggleColumn(kOutputColumn);
  table.FirstDataRow = -1;
}

// The identification's fits always have a free term.
constexpr bool kWithFreeTerm = true;

// The fit with its transfer function; with integrators imposed, the transfer function converted
// once more from the fit's own difference equation, and the table's following it. Without them
// the fit's own conversion stands.
TDifferenceEquationFit Fit(TApproxTableAutoGrid& table, int orderX, int orderY, int integratorOrder,
                           double T) {
  std::optional<TDifferenceEquationFit> fit =
      table.IdentifyDifferenceEquation(orderX, orderY, kWithFreeTerm, T);
  if (!fit) throw EDifferenceEquationError("the table holds no input and output columns");
  if (integratorOrder > 0) {
    DifferenceToTransferFunctionWithIntegrator(orderX, orderY, integratorOrder, fit->B, fit->A,
                                               fit->Numerator, T, fit->Denominator);
    std::copy_n(fit->Numerator.begin(), orderX + 1, table.TFNumerator.begin());
    std::copy_n(fit->Denominator.begin(), orderY + 1, table.TFDenominator.begin());
  }
  return *std::move(fit);
}

arrayOfExtended Leading(const TCoefficientArray& values, int count) {
  return arrayOfExtended(values.begin(), values.begin() + count);
}

// The model's fields from the fit, in the order the identification writes them.
void FillModel(TDynamicModel& model, const TDifferenceEquationFit& fit,
               const TStatisticSeries& input, const TStatisticSeries& output, int orderX,
               int orderY, int integratorOrder, double T) {
  model.OrderX = orderX;
  model.OrderY = orderY;
  model.IntegratorOrder = integratorOrder;
  model.SampleTime = T;
  model.InputName = input.Title;
  model.OutputName = output.Title;
  model.Name = model.InputName + "-" + model.OutputName;
  model.HasFreeTerm = kWithFreeTerm;
  model.EquationFreeTerm = model.HasFreeTerm ? fit.A[At(orderY + 1)] : 0;
  model.Offset = model.HasFreeTerm ? fit.Denominator[At(orderY + 1)] : 0;
  model.CoefX = Leading(fit.B, orderX + 1);
  model.CoefY = Leading(fit.A, orderY + 1);
  model.Gain = fit.Numerator[0];
  model.Numerator.assign(At(orderX + 1), 0.0L);
  for (int i = 0; i <= orderX; ++i) model.Numerator[At(i)] = fit.Numerator[At(i)] / model.Gain;
  model.Denominator = Leading(fit.Denominator, orderY + 1);
}

// The copy of one series an identification is to keep, made beside the fit.
struct TCopyMade {
  // The copy; with SamePoints only the source's attributes (the points are the kept copy's).
  std::shared_ptr<TStatisticSeries> Copy;
  bool SamePoints = false;
  std::shared_ptr<TStatisticSeries> Room;  // the room the copy did not take
};

bool SamePointBits(std::span<const TSeriesPoint> a, std::span<const TSeriesPoint> b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TSeriesPoint)) == 0);
}

// The copy of `source` for an identification that keeps `kept` (none: no copy yet): where `kept`
// already holds exactly the source's points (and no point colours), the source's attributes
// alone; otherwise a copy written into `room` (its memory reused) or into a new series.
TCopyMade CopyFor(const TStatisticSeries& source, const TStatisticSeries* kept,
                  std::shared_ptr<TStatisticSeries> room) {
  TCopyMade made;
  if (kept != nullptr && !kept->HasPointColors() &&
      SamePointBits(kept->Points(), source.Points())) {
    made.Copy = std::make_shared<TStatisticSeries>();
    CopySeriesAttributes(*made.Copy, source);
    made.SamePoints = true;
    made.Room = std::move(room);
    return made;
  }
  made.Copy = room ? std::move(room) : std::make_shared<TStatisticSeries>();
  CopyStatisticSeries(*made.Copy, source);
  return made;
}

// What an identification needs besides the fit and the model's run, none of which they read:
// the copies of the pair to keep (made from the pair as it was given, so that the output's copy
// keeps the statistics the output had), the output's refreshed statistics and the messages that
// computing them showed.
struct TBeside {
  TCopyMade Input;  // no copy: the pair itself is kept
  TCopyMade Output;
  TSeriesStatistics Refreshed{};
  std::vector<TCollectedMessage> Messages;
};

// A copy a pair's identification keeps, when it makes it: that of the series for the copy kept so
// far, and the room it is written into.
struct TCopyToMake {
  const TStatisticSeries* Kept = nullptr;
  std::shared_ptr<TStatisticSeries> Room;
};

// The refreshed statistics of `output` (CalcSeriesStatistics's, computed without changing it) and
// the messages they showed; with `copy`, also the output's copy (CopyFor).
TBeside OutputCopyAndStatistics(const TStatisticSeries& output, std::optional<TCopyToMake> copy) {
  TMessageCollector collector;
  TBeside b;
  if (copy) b.Output = CopyFor(output, copy->Kept, std::move(copy->Room));
  b.Refreshed = StatisticsOfPoints(output.Points());
  b.Messages = collector.Take();
  return b;
}

// The new copy becomes the kept one (a kept series of this identification's alone stays the same
// object) and the memory of the copy it replaces becomes the room for the next.
void Keep(std::shared_ptr<TStatisticSeries>& kept, std::shared_ptr<TStatisticSeries>& room,
          std::shared_ptr<TStatisticSeries> copy) {
  if (kept.use_count() == 1) {
    std::swap(*kept, *copy);
    room = std::move(copy);
  } else {  // none yet, or one shared with others, which stays as it is
    kept = std::move(copy);
  }
}

// The same for a copy made beside the fit: one with the kept copy's points takes over only the
// attributes, and the room it did not take stays the room.
void Keep(std::shared_ptr<TStatisticSeries>& kept, std::shared_ptr<TStatisticSeries>& room,
          TCopyMade made) {
  if (!made.SamePoints) {
    Keep(kept, room, std::move(made.Copy));
    return;
  }
  CopySeriesAttributes(*kept, *made.Copy);
  if (made.Room) room = std::move(made.Room);
}

// R² of the model's output, started from the measured output, against the measured output, and
// the adjusted R² (NotComputable without degrees of freedom), in the order the identification
// computes them: the run, the mean of the run (CalcSeriesMean, with its message on a gap), then
// the statistics of the output (taken from `beside`, whose copies are returned to be kept).
// `refreshed`, when given, takes the output's refreshed statistics.
TBeside ComputeFit(TDynamicModel& model, const TStatisticSeries& input,
                   const TStatisticSeries& output, TStatisticSeries* refreshed,
                   TBesideTask<TBeside>& beside) {
  // The run is read here alone: each thread keeps the memory of its last one, bounded by the
  // longest pair it identified, instead of every identification keeping a run of its own.
  thread_local std::vector<TSeriesPoint> run;
  // SimulateFromOutputInto only reads its inputs.
  const ArrayOfStatSeries inputs{const_cast<TStatisticSeries*>(&input)};
  TRunTotal total;
  const bool ran = model.SimulateFromOutputInto(inputs, output, run, &total);
  long double runMean = 0;
  if (ran) {  // of the run's statistics R² reads the mean alone (MeanOfValues's, summed as it ran)
    runMean = total.Count == 0 ? 0.0L : total.Sum / static_cast<long double>(total.Count);
    if (total.Count < run.size()) ShowMessage("Пустое значение!");
  }
  TBeside b = beside.Get();
  ShowCollectedMessages(b.Messages);
  if (refreshed != nullptr) SetStatistics(*refreshed, b.Refreshed);

  long double r2 = std::numeric_limits<long double>::quiet_NaN();
  if (ran) {
    TErrorSums sums;
    DeviationSums(run, runMean, output.Points(), b.Refreshed.Mean, sums);
    r2 = sums.Sxy * sums.Sxy / (sums.Syy * sums.Smm);
  }
  const long double N = output.Count();
  const long double freedom = N - model.OrderX - model.OrderY - 2;
  model.R2 = static_cast<double>(r2);
  model.R2Adjusted =
      freedom == 0 ? NotComputable : static_cast<double>(1 - (N - 1) * (1 - r2) / freedom);
  return b;
}

// The point check of a pair's copies shifted by `delay` (IdentifyWithDelay, step 2).
TDelayedPair CheckDelayedPair(const TShiftedPair& pair, int delay) {
  if (!pair.Shifted()) {
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(delay));
    if (magnitude >= pair.InputCount()) return TDelayedPair::TooFewInputPoints;
  }
  if (pair.InputCount() < kMinIdentificationPoints) return TDelayedPair::TooFewInputPoints;
  if (pair.OutputCount() < kMinIdentificationPoints) return TDelayedPair::TooFewOutputPoints;
  return TDelayedPair::Ready;
}

// The cells of the unshifted pair as those of its copies shifted by `delay`: the copies keep the
// input's first points and the output's last ones (delay > 0), or the other way round; unshifted,
// the copies are the whole pair.
std::optional<TPairCells> ShiftedCells(const TPairCells* cells, int delay,
                                       const TStatisticSeries& input,
                                       const TStatisticSeries& inputCopy) {
  if (cells == nullptr) return std::nullopt;
  TPairCells shifted = *cells;
  const std::size_t drop = At(input.Count() - inputCopy.Count());
  if (delay > 0 && drop > 0) shifted.OutputFrom += drop;
  if (delay < 0 && drop > 0) shifted.InputFrom += drop;
  return shifted;
}

// `given`, a shifted copy kept itself, becomes the kept copy. When it is the room's series and
// the kept copy is this identification's alone, their contents change places (the kept series
// stays the same object, the room takes the memory of the old copy); otherwise the old copy, when
// no other identification shares it, becomes the room.
void KeepGiven(std::shared_ptr<TStatisticSeries>& kept, std::shared_ptr<TStatisticSeries>& room,
               const std::shared_ptr<TStatisticSeries>& given) {
  if (kept == given) return;
  if (given == room && kept.use_count() == 1) {
    std::swap(*kept, *room);
    return;
  }
  if (given == room) room.reset();
  std::shared_ptr<TStatisticSeries> old = std::exchange(kept, given);
  if (!room && old.use_count() == 1) room = std::move(old);
}

// The orders of an identification's fit.
struct TOrders {
  int X = 0;  // of the input part (numerator)
  int Y = 0;  // of the output part (denominator)
  int Integrator = 0;
};

// What an identification of a pair takes from others instead of making it itself: the shifted
// copies to keep (kept themselves, by sharing them), the table cells of the pair and the output's
// refreshed statistics. None: each made by the identification.
struct TPairShares {
  const TSharedShiftedPair* Copies = nullptr;
  const TPairCells* Cells = nullptr;
  const TOutputStatistics* Statistics = nullptr;
};

// TDynamicIdent::Identify on `input` and `output`; `refreshed` (when given) takes the output's
// refreshed statistics. The copies kept: copies of the pair made beside the fit, or with
// `shares.Copies` the series given, kept themselves.
bool IdentifyPair(TDynamicIdent& ident, const TStatisticSeries& input,
                  const TStatisticSeries& output, TStatisticSeries* refreshed,
                  const TPairShares& shares, TOrders orders, TApproxTableAutoGrid& table,
                  TProgressToken* token) {
  TDynamicIdentArena& arena = TDynamicIdentArena::Of(ident);
  const TSharedShiftedPair* shared = shares.Copies;
  const TOutputStatistics* statistics = shares.Statistics;
  const std::int64_t needed =
      std::max<std::int64_t>(2, std::int64_t{std::max(orders.X, orders.Y)} + 1);
  if (output.Count() < needed) return false;
  const int irregular = FirstIrregularStep(output);
  if (irregular >= 0) {
    ShowMessage("Ошибка! Загружен неоднородный выходной ряд." + IntegerToText(irregular));
    return false;
  }
  if (!SameTimeStamps(input, output)) {
    ShowMessage("Ошибка! Входной ряд не синхронизирован с выходным.");
    return false;
  }
  ThrowIfCancelled(token);
  const double T = SamplingStepMinutes(output);
  // Long series make their copies and the output's statistics meanwhile beside the fit (the input's
  // copy on a core of its own: writing fresh memory is slow); short ones when they are needed,
  // after the fit. A pair of copies already made is kept itself; statistics made beforehand are
  // taken as they are. Only copies kept by this identification alone are compared with the new
  // ones (CopyFor) and written over.
  const bool besideTheFit = static_cast<std::size_t>(output.Count()) >= kSmallWork;
  const auto toMake = [shared](const std::shared_ptr<TStatisticSeries>& kept,
                               std::shared_ptr<TStatisticSeries>& room) {
    std::optional<TCopyToMake> copy;
    if (shared == nullptr)
      copy = TCopyToMake{kept.use_count() == 1 ? kept.get() : nullptr, std::move(room)};
    return copy;
  };
  TBesideTask<TCopyMade> inputCopy(
      shared == nullptr && besideTheFit,
      [&input, copy = toMake(ident.InputCopy, arena.InputRoom)]() mutable {
        return copy ? CopyFor(input, copy->Kept, std::move(copy->Room)) : TCopyMade{};
      });
  TBesideTask<TBeside> copies(
      statistics == nullptr && besideTheFit,
      [&output, statistics, copy = toMake(ident.OutputCopy, arena.OutputRoom)]() mutable {
        if (statistics == nullptr) return OutputCopyAndStatistics(output, std::move(copy));
        TBeside b;
        b.Refreshed = statistics->Refreshed;
        b.Messages = statistics->Messages;
        return b;
      });
  std::optional<TDifferenceEquationFit> fit;
  try {
    TClearOnExit clear(table);
    FillTable(table, input, output, shares.Cells);
    fit = Fit(table, orders.X, orders.Y, orders.Integrator, T);
  } catch (const EDifferenceEquationError&) {
    return false;
  }
  ReportProgress(token, 0.5);
  ThrowIfCancelled(token);

  ident.Identified = false;
  FillModel(ident.Model, *fit, input, output, orders.X, orders.Y, orders.Integrator, T);
  TBeside b = ComputeFit(ident.Model, input, output, refreshed, copies);
  b.Input = inputCopy.Get();
  if (shared != nullptr) {
    KeepGiven(ident.InputCopy, arena.InputRoom, shared->Input);
    KeepGiven(ident.OutputCopy, arena.OutputRoom, shared->Output);
  } else {
    Keep(ident.InputCopy, arena.InputRoom, std::move(b.Input));
    Keep(ident.OutputCopy, arena.OutputRoom, std::move(b.Output));
  }
  ident.Identified = true;
  ReportProgress(token, 1);
  return true;
}

}  // namespace

TDynamicIdent::TDynamicIdent() : arena_(std::make_unique<TDynamicIdentArena>()) {}

TDynamicIdent::~TDynamicIdent() = default;

void TDynamicIdent::Clear() {
  Identified = false;
  InputCopy.reset();
  OutputCopy.reset();
}

bool TDynamicIdent::Identify(const TStatisticSeries& input, TStatisticSeries& output, int orderX,
                             int orderY, int integratorOrder, TApproxTableAutoGrid& table,
                             TProgressToken* token) {
  return IdentifyPair(*this, input, output, &output, {}, {orderX, orderY, integratorOrder}, table,
                      token);
}

TDelayedIdentification TDynamicIdent::IdentifyWithDelay(const TStatisticSeries& input,
                                                        const TStatisticSeries& output, int delay,
                                                        int orderX, int orderY, int integratorOrder,
                                                        TApproxTableAutoGrid& table,
                                                        TProgressToken* token) {
  TDelayedIdentification run;
  const TShiftedPair pair(input, output, delay);
  pair.WriteInput(run.Input);
  pair.WriteOutput(run.Output);
  run.Pair = CheckDelayedPair(pair, delay);
  if (run.Pair != TDelayedPair::Ready) return run;
  run.Identified = Identify(run.Input, run.Output, orderX, orderY, integratorOrder, table, token);
  if (run.Identified) Model.DeadTime = DeadTimeMinutes(delay, run.Output);
  return run;
}

void identification_detail::ReuseMemoryOf(TDynamicIdent& next, TDynamicIdent& previous) {
  // What `previous` has to give (its copy when it is its alone, else its room), else the room
  // `next` has.
  const auto take = [](std::shared_ptr<TStatisticSeries>& room,
                       std::shared_ptr<TStatisticSeries>& kept,
                       std::shared_ptr<TStatisticSeries>& spare) {
    if (kept.use_count() == 1)
      room = std::move(kept);
    else if (!kept && spare)
      room = std::move(spare);
  };
  TDynamicIdentArena& arena = TDynamicIdentArena::Of(next);
  TDynamicIdentArena& given = TDynamicIdentArena::Of(previous);
  take(arena.InputRoom, previous.InputCopy, given.InputRoom);
  take(arena.OutputRoom, previous.OutputCopy, given.OutputRoom);
}

bool identification_detail::IdentifyWithDelayOnCopies(
    TDynamicIdent& ident, const TStatisticSeries& input, const TStatisticSeries& output, int delay,
    int orderX, int orderY, int integratorOrder, TApproxTableAutoGrid& table, TProgressToken* token,
    const TChannelShare* share) {
  const TShiftedPair pair(input, output, delay);
  if (CheckDelayedPair(pair, delay) != TDelayedPair::Ready) return false;
  // Without a share, the shifted pair is written into the arena's rooms (whose series objects
  // stay where they are when it is kept).
  TSharedShiftedPair written;
  const TSharedShiftedPair* copies = share != nullptr ? &share->Copies : &written;
  if (share == nullptr) {
    TDynamicIdentArena& arena = TDynamicIdentArena::Of(ident);
    if (!arena.InputRoom) arena.InputRoom = std::make_shared<TStatisticSeries>();
    if (!arena.OutputRoom) arena.OutputRoom = std::make_shared<TStatisticSeries>();
    pair.WriteInput(*arena.InputRoom);
    pair.WriteOutput(*arena.OutputRoom);
    written = {arena.InputRoom, arena.OutputRoom};
  }
  const std::optional<TPairCells> shifted =
      ShiftedCells(share != nullptr ? &share->Cells : nullptr, delay, input, *copies->Input);
  const TPairShares shares{copies, shifted ? &*shifted : nullptr,
                           share != nullptr ? share->Statistics : nullptr};
  if (!IdentifyPair(ident, *copies->Input, *copies->Output, nullptr, shares,
                    {orderX, orderY, integratorOrder}, table, token))
    return false;
  ident.Model.DeadTime = DeadTimeMinutes(delay, *copies->Output);
  return true;
}
