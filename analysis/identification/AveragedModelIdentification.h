#pragma once
// The averaged-model identification as two requests of the averaged-model page, testable without a
// window: the interval models of the ticked work intervals (TIntervalModelsRequest), then the
// averaged model of the interval models the user selected, completed and rated over the whole
// series (TAveragedModelRequest). A page reads its lists into a request, checks it (Validate: false
// with the message the page shows), runs it and shows what it gave; the interval models and the
// averaged model live in the engine (TStaticIdentificationInterval).
//
// The requests hold the caller's series (project series and their per-interval sub-series) and
// only read them: a run may go on a worker while the project is left alone.

#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/classStaticIdentInterval.h"
#include "core/concurrency/ProgressToken.h"
#include "core/models/classModel.h"
#include "core/series/classTimeSeries.h"

// Days: the time stamps of an input and the output match within it.
inline constexpr long double kIntervalModelTolerance = 0.001L;
// The fewest points every sub-series of an interval holds for its model.
inline constexpr int kIntervalModelMinPoints = 2;

inline constexpr const char* kNoInputSeriesText = "Ошибка! Не найден входной ряд!";
// "%1": the work interval's name.
inline constexpr const char* kTooFewIntervalPointsText =
    "На интервале (%1) недостаточно точек, интервал пропущен!";

// One ticked work interval: its name and the sub-series of the inputs (in the request's order)
// and of the output on it; null where the project holds none.
struct TIntervalModelData {
  std::string Name;
  ArrayOfStatSeries Inputs;
  const TStatisticSeries* Output = nullptr;
};

// "Расчет" of the interval models: one regression model per ticked work interval.
struct TIntervalModelsRequest {
  // The whole series of the lists, in list order; null for an item that names no project series.
  ArrayOfStatSeries Inputs;
  const TStatisticSeries* Output = nullptr;
  // The ticked work intervals, in list order.
  std::vector<TIntervalModelData> Intervals;
  bool WithFreeTerm = true;
  long double Tolerance = kIntervalModelTolerance;

  // False with kNoInputSeriesText when there is no input, an input is missing or the output is.
  bool Validate(std::string* error) const;
  // Every input on the output's time grid (SameTimeGrid within Tolerance); an interval model
  // pairs the points by index.
  bool Synchronized() const;
  // The message (kTooFewIntervalPointsText) of every interval on which the output or an input has
  // fewer than kIntervalModelMinPoints points or none, in order: Run skips those.
  std::vector<std::string> SkippedIntervals() const;
  // Appends to `engine` the model of every interval not skipped, in order (an interval whose fit
  // fails adds none, silently); returns the engine's model count. The caller has cleared the
  // engine. A cancel, seen before each interval, leaves no interval model (a part of the run would
  // read as all of it) and throws ECancelled. Any thread; the series are only read.
  int Run(TStaticIdentificationInterval& engine, TProgressToken* token) const;
};

// What the averaged model's rating gave: its output over the whole series and its metrics
// (TStaticModel::Evaluate's ten).
struct TAveragedModelRating {
  std::unique_ptr<TStatisticSeries> ModelOutput;
  arrayOfExtended Metrics;
};

// "Расчет" of the averaged model: the averaged model built from the selected interval models
// (TStaticIdentificationInterval::BuildAveragedModel), named after the lists' series and rated on
// them.
struct TAveragedModelRequest {
  // The whole series the interval models were identified on, in list order (the rating refreshes
  // the output's cached statistics).
  ArrayOfStatSeries Inputs;
  TStatisticSeries* Output = nullptr;

  // The averaged model takes the input count of the interval models' data, one output and the
  // names of the request's series; false when the request holds another number of inputs (the
  // model is then not rated).
  bool NameModel(TStaticIdentificationInterval& engine) const;
  // The averaged model's free term (the mean of the output less that of the model's output
  // without one), then its output, metrics, R2 and R2Adjusted with it. Any thread; the series are
  // only read.
  TAveragedModelRating Rate(TStaticModel& averaged) const;
};
