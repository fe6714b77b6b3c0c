/*
 * Checks the regression page's lists and hands them, with the tolerance and the free-term choice,
 * to the static engine.
 */
#include "analysis/identification/RegressionIdentification.h"

bool TRegressionRequest::Validate(std::string* error) const {
  const char* message = nullptr;
  if (Fragments.empty()) message = kNoTrainingIntervalText;
  if (Output == nullptr) message = kNoOutputSeriesText;
  if (Inputs.empty()) message = kNoInputSeriesListedText;
  // Output is dereferenced only when no earlier check failed, which guarantees it is not null.
  if (message == nullptr && Output->Count() == 0) message = kEmptyOutputText;
  if (message == nullptr) return true;
  if (error != nullptr) *error = message;
  return false;
}

void TRegressionRequest::Run(TStaticIdentificationAll& engine, TProgressToken* token) const {
  engine.Identify(Fragments, Inputs, *Output, WithFreeTerm, Tolerance, token);
}
