#pragma once
// The multi-channel dynamic identification: one one-channel model for every pair of an input
// series and an output series, a matrix of channels with one row per output and one column per
// input. Each channel has its own structure (delay in samples, numerator order, denominator
// order, number of integrators), taken from the defaults when it is created and editable one by
// one, and keeps its result and a status.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/classDynamicIdent.h"
#include "core/series/classTimeSeries.h"

// What a channel's last identification gave.
enum : std::uint8_t {
  kChannelNoResult = 0,
  kChannelIdentified = 1,
  kChannelNegativeDenominator = 2,  // identified, with a negative denominator coefficient
};

// One channel: its structure, its result and its status.
class TDynIdentificationParam {
 public:
  TDynIdentificationParam(std::int32_t delay, std::int32_t numOrder, std::int32_t denOrder,
                          std::int32_t integratorOrder);

  std::int32_t Delay;            // samples the output lags behind the input (may be negative)
  std::int32_t NumOrder;         // order of the input part (numerator)
  std::int32_t DenOrder;         // order of the output part (denominator)
  std::int32_t IntegratorOrder;  // number of pure integrators
  std::unique_ptr<TDynamicIdent> Ident;  // the result; none until identified
  std::uint8_t Status = kChannelNoResult;

  // Identifies the channel with its Delay and orders (TDynamicIdent::IdentifyWithDelay) on
  // `table`. True when identified: Ident holds the model, whose DeadTime is Delay times its
  // SampleTime (minutes, as TDynamicIdent::IdentifyWithDelay computes it), and Status is 1, or 2
  // when a denominator coefficient 0..DenOrder is negative. Otherwise (a delay that cannot be
  // applied, fewer than 10 points left, a failed identification) no result and status 0.
  bool Identify(const TStatisticSeries& input, const TStatisticSeries& output,
                TApproxTableAutoGrid& table);
};

class TDynMIMOIdentification {
 public:
  TDynMIMOIdentification() = default;
  TDynMIMOIdentification(const TDynMIMOIdentification&) = delete;
  TDynMIMOIdentification& operator=(const TDynMIMOIdentification&) = delete;

  // Channels()[output][input]: always OutputCount() rows of InputCount() channels, each present.
  // A channel's structure and result may be changed through it; the matrix and the names change
  // only through the operations below, which keep them sized.
  using TChannelMatrix = std::vector<std::vector<std::unique_ptr<TDynIdentificationParam>>>;

  std::int32_t InputCount() const { return inputCount_; }    // columns
  std::int32_t OutputCount() const { return outputCount_; }  // rows
  std::int32_t DefaultDelay = 0;
  std::int32_t DefaultNumOrder = 0;
  std::int32_t DefaultDenOrder = 1;
  std::int32_t DefaultIntegratorOrder = 0;
  // One name per input and per output (the page keeps them to 255 characters).
  const std::vector<std::string>& InputNames() const { return inputNames_; }
  const std::vector<std::string>& OutputNames() const { return outputNames_; }
  const TChannelMatrix& Channels() const { return channels_; }

  // No channels, no inputs, no outputs, no names; the defaults stay.
  void Clear();
  // The defaults of channels created later.
  void SetDefaults(std::int32_t delay, std::int32_t numOrder, std::int32_t denOrder,
                   std::int32_t integratorOrder);
  // Every channel takes the defaults' structure; results and statuses stay.
  void ApplyDefaultsToAll();
  // The structure of Channels[outputIndex][inputIndex]; nothing for an index out of range.
  void SetChannel(int inputIndex, int outputIndex, std::int32_t delay, std::int32_t numOrder,
                  std::int32_t denOrder, std::int32_t integratorOrder);
  // Resizes the matrix, keeping the channels that stay in their places; new channels start from
  // the defaults, new names empty. A negative count counts as 0.
  void SetInputCount(int count);
  void SetOutputCount(int count);
  // The name of input (output) `index`; nothing for an index out of range.
  void SetInputName(int index, std::string name);
  void SetOutputName(int index, std::string name);
  // Removes an input's name and column (an output's name and row); later ones move one place
  // back. Nothing for an index out of range.
  void DeleteInput(int index);
  void DeleteOutput(int index);

  // Identifies every channel (input i, output j) on inputs[i] and outputs[j]: a pair not on the
  // same time grid (tolerance 0) gets no result and status 0, as does any channel whose
  // identification fails. False, with nothing done, unless the lists hold exactly InputCount() and
  // OutputCount() series; true otherwise, whatever the channels give. The channels run on the
  // machine's cores; the messages they show appear afterwards on the caller's thread, in the
  // order of the channels (input by input, output by output within each).
  // With a token: one progress step per channel; a cancel throws ECancelled with every channel's
  // result and status as they were and no message shown (the channels' results are taken over
  // only when all have run).
  bool Identify(const ArrayOfStatSeries& inputs, const ArrayOfStatSeries& outputs,
                TProgressToken* token = nullptr);

 private:
  std::unique_ptr<TDynIdentificationParam> DefaultChannel() const;

  std::int32_t inputCount_ = 0;
  std::int32_t outputCount_ = 0;
  std::vector<std::string> inputNames_;
  std::vector<std::string> outputNames_;
  TChannelMatrix channels_;
};
