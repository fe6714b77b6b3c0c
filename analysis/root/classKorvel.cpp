#include "analysis/root/classKorvel.h"

#include "core/base/Messages.h"

TKorvel::TKorvel() {
  Project = std::make_unique<TProject>();
  Preparer = std::make_unique<TPrepareSeries>();
  StaticIdentAll = std::make_unique<TStaticIdentificationAll>();
  StaticIdentInterval = std::make_unique<TStaticIdentificationInterval>();
  DynamicIdent = std::make_unique<TDynamicIdent>();
  CalcXY = std::make_unique<TCalcXY>();
  MIMO = std::make_unique<TDynMIMOIdentification>();
}

TKorvel::~TKorvel() {
  Project.reset();
  Preparer.reset();
  StaticIdentAll.reset();
  StaticIdentInterval.reset();
  CalcXY.reset();
  DynamicIdent.reset();
  MIMO.reset();
}

void TKorvel::Clear() {
  Project->Reset();
  FirstParamIndex = -1;
  SecondParamIndex = -1;
  XSeriesIndex = -1;
  YSeriesIndex = -1;
  StaticIdentAll->Clear();
  StaticIdentInterval->Clear();
  DynamicIdent->Clear();
  MIMO->Clear();
  CalcXY->Clear();
  Preparer->Reset();
}

bool TKorvel::CalculateXY(bool withFreeTerm) {
  const auto names = [this](std::int32_t index) {
    return index >= 0 && index < Project->SeriesCount();
  };
  if (!names(XSeriesIndex) || !names(YSeriesIndex)) {
    ShowMessage(kNoXYSeriesText);
    return false;
  }
  return CalcXY->Calculate(*Project->Series[static_cast<std::size_t>(XSeriesIndex)],
                           *Project->Series[static_cast<std::size_t>(YSeriesIndex)], withFreeTerm);
}
