/*
 * Builds and frees the analysis root's project and engines, clears them all together, and starts
 * the X-Y regression after checking that both chosen indexes name project series.
 */
#include "analysis/root/classKorvel.h"

#include "core/base/Messages.h"

TKorvel::TKorvel() {
  project_ = std::make_unique<TProject>();
  preparer_ = std::make_unique<TPrepareSeries>();
  staticIdentAll_ = std::make_unique<TStaticIdentificationAll>();
  staticIdentInterval_ = std::make_unique<TStaticIdentificationInterval>();
  dynamicIdent_ = std::make_unique<TDynamicIdent>();
  calcXY_ = std::make_unique<TCalcXY>();
  mimo_ = std::make_unique<TDynMIMOIdentification>();
}

TKorvel::~TKorvel() {
  // Explicit resets fix the release order (CalcXY before DynamicIdent); otherwise the members
  // would be destroyed in reverse declaration order.
  project_.reset();
  preparer_.reset();
  staticIdentAll_.reset();
  staticIdentInterval_.reset();
  calcXY_.reset();
  dynamicIdent_.reset();
  mimo_.reset();
}

void TKorvel::Clear() {
  project_->Reset();
  FirstParamIndex = -1;
  SecondParamIndex = -1;
  XSeriesIndex = -1;
  YSeriesIndex = -1;
  staticIdentAll_->Clear();
  staticIdentInterval_->Clear();
  dynamicIdent_->Clear();
  mimo_->Clear();
  calcXY_->Clear();
  preparer_->Reset();
}

bool TKorvel::CalculateXY(bool withFreeTerm) {
  const auto names = [this](std::int32_t index) {
    // An index counts only when it falls within the project's series count, so −1 (none) fails.
    return index >= 0 && index < project_->SeriesCount();
  };
  if (!names(XSeriesIndex) || !names(YSeriesIndex)) {
    ShowMessage(kNoXYSeriesText);
    return false;
  }
  // The chosen series are passed by reference; copying them is left to the engine.
  return calcXY_->Calculate(*project_->Series[static_cast<std::size_t>(XSeriesIndex)],
                            *project_->Series[static_cast<std::size_t>(YSeriesIndex)],
                            withFreeTerm);
}
