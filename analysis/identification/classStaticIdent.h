#pragma once
// Static identification: a regression model of one output series on several input series
// (output = sum of k_j * input_j, with or without a free term) over a set of time intervals taken
// together, and the test of an identified model on other intervals.
//
// TStaticIdentification is the common base: it owns the training or test data and the model and
// provides the test. TStaticIdentificationAll identifies over all chosen intervals at once and
// keeps the series the model was fitted on. Times and tolerances are in days.
//
// The engines keep no reference to the caller's series: a project reset may free them. What they
// need later they copy.

#include <memory>
#include <vector>

#include "analysis/identification/classIdentData.h"
#include "core/concurrency/ProgressToken.h"
#include "core/models/classModel.h"

class TStaticIdentification {
 public:
  virtual ~TStaticIdentification() = default;

  TStaticData Data;    // training or test data of the last run
  TStaticModel Model;  // the identified model

  // The model's output on the test intervals, or none. Loads the data with the fragments (merged
  // and applied); with at least 2 output points, the inputs that fail the synchronisation check
  // are dropped silently and, when every input stayed, Evaluate of the model on the data's copies
  // fills `metrics`. Fewer than 2 output points: "Ошибка расчета! Недостаточно точек на
  // выбранных интервалах!"; a dropped input: "Ряды <input> и <output> не синхронизированы между
  // собой!" (the first dropped input); in both cases no result and `metrics` unchanged.
  std::unique_ptr<TStatisticSeries> Test(const ArrayOfFragment& fragments,
                                         const ArrayOfStatSeries& inputs,
                                         const TStatisticSeries& output, arrayOfExtended& metrics,
                                         long double tolerance);
};

class TStaticIdentificationAll : public TStaticIdentification {
 public:
  // Own copies of the caller's input series that took part in the fit, whole (not cut), in model
  // order, and of the caller's output: what a test on other intervals starts from
  // (Test(fragments, SeriesList(Inputs), *Output, ...)). Kept by Clear.
  TOwnedSeriesList Inputs;
  std::unique_ptr<TStatisticSeries> Output;
  // The series the model was fitted on (cut to the intervals and synchronised).
  TOwnedSeriesList InputCopies;
  std::unique_ptr<TStatisticSeries> OutputCopy;
  bool Identified = false;  // a model from the last identification is available
  bool Tested = false;      // set by the regression page after a successful test

  // Clears the data and the model, both flags and the fitted copies.
  void Clear();

  // The model output the last Identify rated its fit by: Model.Simulate of
  // SeriesList(InputCopies) to the bit, with its statistics; none when that run fitted no model
  // or simulated none. Holds until the next Identify or Clear.
  const TStatisticSeries* FittedOutput() const { return fitted_ ? &modelled_ : nullptr; }

  // Identifies the model on the inputs and the output cut to the merged fragments. Stops with
  // Identified false: when the output keeps fewer than 2 points ("Колличество точек выходного
  // ряда на данных интервалах меньше 2. Расчет не проведен."); silently when the synchronisation
  // check (warning for every dropped input) leaves no input, or more than 99 (the caller then
  // reads Data.InputCopies() and Data.AllSynchronized). Otherwise fits the model (named after the
  // output), keeps the copies and sets R2 and R2Adjusted of the fit.
  // With a token: progress after each step (cut, check, fit, rating). A cancel throws ECancelled:
  // seen at the start, with everything as it was; between the steps, with Identified false. The
  // caller's series are only read.
  void Identify(const ArrayOfFragment& fragments, const ArrayOfStatSeries& inputs,
                const TStatisticSeries& output, bool withFreeTerm, long double tolerance,
                TProgressToken* token = nullptr);

 private:
  void SolveRegression(const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                       bool withFreeTerm);
  void ComputeFit();

  // The model output of the last fit, kept so that the next fit reuses its memory.
  TStatisticSeries modelled_;
  bool fitted_ = false;  // modelled_ is the last Identify's
};
