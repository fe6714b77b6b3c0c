/*
 * Turns the one-channel page's fields into the delay, orders and sub-series that the engine runs
 * on. The checks run in the page's order, and the first that fails sets the message. Validate and
 * Run share Checked, so Run yields a run exactly when Validate accepts. The multi-channel request
 * only checks its lists and passes them to the engine.
 */
#include "analysis/identification/DynamicIdentification.h"

#include <algorithm>

#include "core/text/NumberText.h"

namespace {

// Sets the message of a failed check; returns none.
std::nullopt_t Refused(std::string* error, const char* text) {
  if (error != nullptr) *error = text;
  return std::nullopt;
}

bool AnyMissing(const ArrayOfStatSeries& series) {
  return std::find(series.begin(), series.end(), nullptr) != series.end();
}

}  // namespace

std::optional<TOneChannelRun> TOneChannelRequest::Checked(std::string* error) const {
  // The interval and output choices are only checked for presence here; their sub-series come in
  // through InputPart and OutputPart.
  for (int choice : {Interval, Output, Input, NumeratorChoice, DenominatorChoice})
    if (choice < 0) return Refused(error, kFillAllFieldsText);
  if (IntegratorOrder.empty()) return Refused(error, kFillAllFieldsText);
  TOneChannelRun run;
  // Without the integrator the text is not parsed, and IntegratorOrder stays 0.
  if (WithIntegrator &&
      (!TryParseInteger(IntegratorOrder, run.IntegratorOrder) || run.IntegratorOrder < 0))
    return Refused(error, kIntegratorOrderText);
  run.OrderX = NumeratorChoice;
  // Choices 0 to 3 give denominator orders 1 to 4. For example, choice 2 gives order 3, so an
  // integrator of 3 passes and 4 is refused.
  run.OrderY = DenominatorChoice + 1;
  if (run.IntegratorOrder > run.OrderY) return Refused(error, kIntegratorAboveDenominatorText);
  if (WithIntegrator && run.IntegratorOrder == 0) return Refused(error, kIntegratorZeroText);
  if (InputPart == nullptr || OutputPart == nullptr) return Refused(error, kFillAllFieldsText);
  if (!TryParseInteger(Delay, run.Delay)) return Refused(error, kDelayNotIntegerText);
  run.Input = InputPart;
  run.Output = OutputPart;
  return run;
}

bool TOneChannelRequest::Validate(std::string* error) const { return Checked(error).has_value(); }

// With a null error pointer, a failed check gives an empty optional and no message.
std::optional<TOneChannelRun> TOneChannelRequest::Run() const { return Checked(nullptr); }

bool TMultiChannelRequest::Validate(std::string* error) const {
  if (!Inputs.empty() && !Outputs.empty() && !AnyMissing(Inputs) && !AnyMissing(Outputs))
    return true;
  Refused(error, kFillAllFieldsText);
  return false;
}

bool TMultiChannelRequest::Run(TDynMIMOIdentification& engine, TProgressToken* token) const {
  return engine.Identify(Inputs, Outputs, token);
}
