#pragma once
// The second static method: one regression model per work interval, then one averaged model from
// the interval models the user selects, each input coefficient weighted by how much that input
// varies on its interval (its coefficient of variation there).
//
// The averaged-model page clears the engine, calls AddIntervalModel once per work interval on the
// interval's sub-series of the chosen inputs and output, lets the user tick interval models
// (TStaticModel::Selected), calls BuildAveragedModel and then completes the averaged model (input
// count, names, free term and R2).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/classStaticIdent.h"
#include "core/models/classModel.h"

// A static model identified on one interval, with one averaging weight per model input.
class TDynamicIntervalModel : public TStaticModel {
 public:
  // The coefficient of variation (standard deviation / mean, signed) of each input on the
  // interval; +/-infinity when it exceeds the double range, as for a mean of 0.
  std::vector<double> IntervalStats;
};

class TStaticIdentificationInterval : public TStaticIdentification {
 public:
  TStaticIdentificationInterval() { Clear(); }

  bool AveragedValid = false;  // the averaged model has been built
  // One model per identified interval, in the order they were added.
  std::vector<std::unique_ptr<TDynamicIntervalModel>> IntervalModels;
  std::unique_ptr<TStaticModel> AveragedModel;  // absent until the first average
  // The number of interval models: always the length of IntervalModels.
  std::int32_t ModelCount() const { return static_cast<std::int32_t>(IntervalModels.size()); }

  // Clears the data and the base model, frees the interval models, clears (keeps) the averaged
  // model, AveragedValid := false.
  void Clear();

  // Identifies the model of one interval and appends it, named `intervalName`, with R2 and
  // R2Adjusted of its evaluation on the interval and the weights of its inputs. An interval
  // whose fit or evaluation fails adds nothing, silently (no input gives the message of
  // IdentifyOnInterval). With a token: a cancel before the fit, or before the model is appended,
  // throws ECancelled and adds nothing.
  void AddIntervalModel(const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                        bool withFreeTerm, const std::string& intervalName, long double tolerance,
                        TProgressToken* token = nullptr);

  // The model fitted on the series as they are (copies, no cutting, no synchronisation check):
  // InputCount, OutputCount, HasFreeTerm, OutputName, CoefCount, Coefficients and InputNames set;
  // Name and FreeTerm not. None: without inputs ("Нет входных рядов!"); silently with more than
  // 99 inputs, or when an input's point count differs from the output's.
  std::unique_ptr<TStaticModel> IdentifyOnInterval(const ArrayOfStatSeries& inputs,
                                                   const TStatisticSeries& output,
                                                   bool withFreeTerm, long double tolerance);

  // Averages the input coefficients of the selected interval models, in list order: coefficient
  // d := sum of (w_d / W_d) * k_d, with w_d the model's IntervalStats[d] and W_d their sum over
  // the selection (so a weight sum of 0 gives NaN). The new averaged model has CoefCount = inputs
  // + 1, the input coefficients in slots 1.., free term 0, output name, name and input names of
  // the first selected model; the rest as a new model. False, leaving the averaged model as it
  // was, when no model is selected.
  bool BuildAveragedModel();
};
