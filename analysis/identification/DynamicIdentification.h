#pragma once
// The dynamic identifications as the requests of the one-channel and the multi-channel pages,
// testable without a window: the page's fields in, checked in the page's order (Validate: false
// with the message the page shows), and what the engine runs on out. The requests hold the
// project's sub-series and only read them.

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/identification/classDynamicMIMO.h"
#include "core/concurrency/ProgressToken.h"
#include "core/series/classTimeSeries.h"

inline constexpr const char* kFillAllFieldsText = "Заполните все поля!";
inline constexpr const char* kIntegratorOrderText = "Введите степень интегратора!";
inline constexpr const char* kIntegratorAboveDenominatorText =
    "Порядок интегратора не может быть больше порядка знаменателя!";
inline constexpr const char* kIntegratorZeroText = "Порядок интегратора не может быть равен 0!";
inline constexpr const char* kDelayNotIntegerText = "Введите запаздывание целым числом!";

// What one one-channel run identifies on (TDynamicIdent::IdentifyWithDelay).
struct TOneChannelRun {
  const TStatisticSeries* Input = nullptr;   // the input's sub-series on the interval
  const TStatisticSeries* Output = nullptr;  // the output's
  std::int32_t Delay = 0;                    // samples
  int OrderX = 0;                            // numerator order
  int OrderY = 1;                            // denominator order
  std::int32_t IntegratorOrder = 0;          // 0: none
};

// "Расчет" of the one-channel page: its fields as the page holds them.
struct TOneChannelRequest {
  // The lists' choices, -1 for none: the input and output series, the work interval, the
  // numerator order (0 ... 2) and the denominator order less one (0 ... 3).
  int Input = -1;
  int Output = -1;
  int Interval = -1;
  int NumeratorChoice = -1;
  int DenominatorChoice = -1;
  bool WithIntegrator = false;
  // The integrator order's text, read only with the integrator (but never empty).
  std::string IntegratorOrder;
  std::string Delay;  // samples, an integer that may be negative
  // The sub-series of the chosen input and output on the chosen interval; null where the project
  // holds none.
  const TStatisticSeries* InputPart = nullptr;
  const TStatisticSeries* OutputPart = nullptr;

  // The checks, in this order, the first that fails named by its message:
  //   1. a list without a choice, or an empty integrator order: kFillAllFieldsText;
  //   2. with the integrator, an order that is no integer or negative: kIntegratorOrderText;
  //   3. an integrator order above the denominator order: kIntegratorAboveDenominatorText (equal
  //      passes);
  //   4. with the integrator, order 0: kIntegratorZeroText;
  //   5. a chosen pair without its sub-series: kFillAllFieldsText;
  //   6. a delay that is no integer: kDelayNotIntegerText.
  bool Validate(std::string* error) const;
  // The run of a request that Validate accepts; none otherwise.
  std::optional<TOneChannelRun> Run() const;

 private:
  std::optional<TOneChannelRun> Checked(std::string* error) const;
};

// "Расчет" of the multi-channel page: the sub-series of the listed series on the chosen work
// interval, inputs and outputs in list order; null for an item that names no project series or
// without a chosen interval.
struct TMultiChannelRequest {
  ArrayOfStatSeries Inputs;
  ArrayOfStatSeries Outputs;

  // False with kFillAllFieldsText without an input or an output, or with one of them missing.
  bool Validate(std::string* error) const;
  // Every channel of `engine` identified on the request's series (TDynMIMOIdentification::
  // Identify): true when the engine ran the calculation. Any thread.
  bool Run(TDynMIMOIdentification& engine, TProgressToken* token) const;
};
