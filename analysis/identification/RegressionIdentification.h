#pragma once
// The regression page's identification as a request, testable without a window: the ticked
// training intervals, the listed inputs and output and the free-term choice in, checked in the
// page's order (Validate: false with the message the page shows), run by the static engine over
// all ticked intervals (TStaticIdentificationAll).

#include <string>

#include "analysis/identification/classStaticIdent.h"
#include "core/concurrency/ProgressToken.h"
#include "core/series/classFragment.h"
#include "core/series/classTimeSeries.h"

// Days: the time stamps of an input and the output match within it.
inline constexpr long double kRegressionTolerance = 0.001L;

inline constexpr const char* kNoTrainingIntervalText = "Выберите хотя бы 1 интервал!";
inline constexpr const char* kNoOutputSeriesText = "Нет выходной перменной!";
inline constexpr const char* kNoInputSeriesListedText = "Нет входных перменных!";
inline constexpr const char* kEmptyOutputText = "Пустой выходной ряд!";

// "Расчет" of the training tab.
struct TRegressionRequest {
  ArrayOfFragment Fragments;  // the ticked work intervals, in list order
  // The listed series that are project series, in list order.
  ArrayOfStatSeries Inputs;
  const TStatisticSeries* Output = nullptr;
  bool WithFreeTerm = true;
  long double Tolerance = kRegressionTolerance;

  // The checks of the lists, each overwriting the message of the one before, so that the last
  // that fails is named: no interval (kNoTrainingIntervalText), no output (kNoOutputSeriesText),
  // no input (kNoInputSeriesListedText); then, only when all three pass, an output without points
  // (kEmptyOutputText).
  bool Validate(std::string* error) const;
  // TStaticIdentificationAll::Identify with the request. Any thread; the series are only read.
  void Run(TStaticIdentificationAll& engine, TProgressToken* token) const;
};
