#pragma once
// Process models: the abstract TProcessModel and the static regression model TStaticModel
// y = k0 + k1*x1 + ... + kn*xn.
//
// A model turns input series into a model output series (Simulate) and rates that output against
// the measured output (Evaluate). Inputs and the measured output stand on one time grid and are
// paired by point index. Models also come from project files, so nothing here trusts that the
// arrays match the counts: a model never reads outside its arrays or the series it is given.
//
// Fields are public and keep their declared types (double or extended): the project files store
// and read them field by field, and the rounding of a value assigned to a double field is part of
// the results.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/series/classTimeSeries.h"

// Extended values: coefficients, metric vectors.
using arrayOfExtended = std::vector<long double>;

// The value of a quality metric that cannot be computed.
constexpr long double NotComputable = -10000;

class TProcessModel {
 public:
  virtual ~TProcessModel() = default;

  // The model output for the inputs (a new series), or none when the inputs do not fit the
  // model (see the overrides).
  virtual std::unique_ptr<TStatisticSeries> Simulate(const ArrayOfStatSeries& inputs) const = 0;
  // The model output as Simulate, and `metrics` := the model's quality metrics against `actual`.
  // The statistics of `actual` are recomputed (CalcSeriesStatistics).
  virtual std::unique_ptr<TStatisticSeries> Evaluate(const ArrayOfStatSeries& inputs,
                                                     TStatisticSeries& actual,
                                                     arrayOfExtended& metrics) const = 0;

  std::string Name;  // unique within the project's static or dynamic model list
  std::int32_t InputCount = 0;
  std::int32_t OutputCount = 0;  // 1 for every model the system makes
};

// Indexes of the static model's metric vector (Evaluate fills exactly kStaticMetricCount).
enum TStaticMetric : int {
  smDetermination = 0,          // coefficient of determination
  smDeterminationAdjusted = 1,  // adjusted coefficient of determination
  smMeanActual = 2,             // Mean of the measured output
  smMeanModel = 3,              // Mean of the model output
  smStdDevActual = 4,           // StdDeviation of the measured output (population)
  smStdDevModel = 5,            // StdDeviation of the model output
  smIndex = 6,                  // 100 * sum e^2 / sum (y - mean y)^2
  smErrorStdDev = 7,            // sqrt(sum (e - mean e)^2 / (N - 1))
  smRootMeanSquareError = 8,    // sqrt(sum e^2 / N)
  smMeanAbsoluteError = 9,      // sum |e| / N
};
constexpr int kStaticMetricCount = 10;

class TStaticModel : public TProcessModel {
 public:
  // The output: for each point i of the first input, (X_i, FreeTerm when HasFreeTerm, plus
  // Coefficients[j + 1] * Y_i of input j for j = 0 ... n - 1, n = InputNames.size(), summed in
  // extended precision and stored as a double). A gap in an input makes that output value NaN.
  // The series is drawn with a 2-pixel line and 2 x 2 point markers.
  // None when: the list is empty or shorter than n, one of the first max(n, 1) inputs is missing,
  // they differ in length or have no points, or Coefficients has fewer than n + 1 slots.
  std::unique_ptr<TStatisticSeries> Simulate(const ArrayOfStatSeries& inputs) const override;
  // The same onto `output`, which must not be one of the inputs: its points are replaced (its room
  // kept, so a series simulated again takes no new memory) and its drawing set as above; title and
  // statistics stay. False, leaving it unchanged, where Simulate gives none.
  bool SimulateInto(const ArrayOfStatSeries& inputs, TStatisticSeries& output) const;
  // Simulate, the statistics of `actual` and of the output, then the ten metrics of
  // TStaticMetric over the N points of `actual` (e = y - m formed in double, sums in extended,
  // gaps not skipped, so a gap makes the sums it meets NaN). A metric whose divisor is exactly 0
  // is NotComputable. Without an output, or when `actual` differs in length from the inputs, no
  // series and every metric NotComputable. From 65536 points on, the simulation and the error
  // sums run on a second thread; messages ("Пустое значение!") stay on the caller's thread.
  std::unique_ptr<TStatisticSeries> Evaluate(const ArrayOfStatSeries& inputs,
                                             TStatisticSeries& actual,
                                             arrayOfExtended& metrics) const override;
  // The same with the output written onto `room` when given (a series nothing else holds, whose
  // points' memory is reused, EmptySeriesKeepingRoom), the same series and metrics to the bit.
  std::unique_ptr<TStatisticSeries> Evaluate(const ArrayOfStatSeries& inputs,
                                             TStatisticSeries& actual, arrayOfExtended& metrics,
                                             std::unique_ptr<TStatisticSeries> room) const;
  // Evaluate for inputs whose output the model simulated already (`simulated`, what Simulate of
  // them gives, as TStaticIdentificationAll::FittedOutput): a copy of it, onto `room` as above,
  // and the same metrics to the bit, without simulating again.
  std::unique_ptr<TStatisticSeries> EvaluateSimulated(const TStatisticSeries& simulated,
                                                      TStatisticSeries& actual,
                                                      arrayOfExtended& metrics,
                                                      std::unique_ptr<TStatisticSeries> room) const;

  // Copies every field but Selected; Coefficients takes the source's length, slot 0 is not copied.
  void Assign(const TStaticModel& source);
  // Every field empty, 0 or false, except R2 and R2Adjusted.
  void Clear();
  // "Y = 1.5*(A) - 2*(B) + 3": the output name, " =", the input terms and the free term, every
  // number as FormatValue; a term after the first whose number is negative is written " - " and
  // its magnitude. A missing coefficient slot reads as 0; a model without inputs gives its
  // constant ("Y = 3", or "Y = 0" without free term).
  std::string GetFormula() const;

  std::int32_t CoefCount = 0;  // the length of Coefficients, as the producer set it
  // Slot 0 unused (0); slot j, 1 <= j <= n, the coefficient of input j; a fit with a free term has
  // one more, last slot holding k0, which only the model files read.
  arrayOfExtended Coefficients;
  double FreeTerm = 0;  // k0
  bool HasFreeTerm = false;
  double R2 = 0;          // stored by the identification
  double R2Adjusted = 0;  // stored by the identification
  // Titles of the input series in input order; their number is the number of inputs the model
  // uses (never InputCount).
  std::vector<std::string> InputNames;
  std::string OutputName;
  bool Selected = false;  // takes part in the averaged model; never copied, never stored
};

// The project's list of static models.
using arrayOfStaticModel = std::vector<std::unique_ptr<TStaticModel>>;
