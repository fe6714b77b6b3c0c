#pragma once
// The analysis root: the one object through which the user interface reaches the project and
// every analysis engine. The main window creates one at start-up and keeps it for the life of the
// window; the project's change events (TProject::OnSeriesChanged, ...) are hooked through
// Project().
//
// The root owns the project and one instance of each engine, created once and reused (a new run
// clears the engine's previous results first); the engines work on their own copies of the
// series they are given. It also carries the series chosen on the correlation and X-Y pages as
// indexes into the project's series list (-1: none), which the pages write.
//
// It computes the Pearson correlation of two series, the cross-correlation of two series as one
// bar per lag, the correlation of every pair of a list of series (the correlation map), and the
// X-Y regression of the two chosen series. Only Y values are read, by position; time stamps are
// never compared and no argument is changed. GUI thread only (the computations share their work
// among the cores themselves).

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/correlation/Correlation.h"
#include "analysis/identification/classDynamicIdent.h"
#include "analysis/identification/classDynamicMIMO.h"
#include "analysis/identification/classStaticIdent.h"
#include "analysis/identification/classStaticIdentInterval.h"
#include "analysis/identification/classXYStatistic.h"
#include "core/concurrency/ProgressToken.h"
#include "core/project/classProject.h"
#include "core/series/classFilteringObject.h"
#include "core/series/classTimeSeries.h"

// Shown by CalculateXY when the X or the Y series is not chosen.
inline constexpr const char* kNoXYSeriesText = "Не заданы ряды для расчета!";

class TKorvel {
 public:
  // Creates, in this order: the four indexes -1, an empty project, the preparation pipeline, then
  // StaticIdentAll, StaticIdentInterval, DynamicIdent, CalcXY and MIMO.
  TKorvel();
  // Frees, in this order: Project, Preparer, StaticIdentAll, StaticIdentInterval, CalcXY,
  // DynamicIdent, MIMO.
  ~TKorvel();
  TKorvel(const TKorvel&) = delete;
  TKorvel& operator=(const TKorvel&) = delete;

  // The project and the engines: always present, for the life of the root; callers reach them
  // through these and cannot replace them.
  TProject& Project() { return *project_; }
  const TProject& Project() const { return *project_; }
  // Indexes into Project().Series: the two series of the correlation page (also of the
  // fragment-statistics correlation) and the X and Y series of the X-Y page; -1 = none.
  std::int32_t FirstParamIndex = -1;
  std::int32_t SecondParamIndex = -1;
  std::int32_t XSeriesIndex = -1;
  std::int32_t YSeriesIndex = -1;
  TPrepareSeries& Preparer() { return *preparer_; }
  const TPrepareSeries& Preparer() const { return *preparer_; }
  TStaticIdentificationAll& StaticIdentAll() { return *staticIdentAll_; }
  const TStaticIdentificationAll& StaticIdentAll() const { return *staticIdentAll_; }
  TStaticIdentificationInterval& StaticIdentInterval() { return *staticIdentInterval_; }
  const TStaticIdentificationInterval& StaticIdentInterval() const { return *staticIdentInterval_; }
  TCalcXY& CalcXY() { return *calcXY_; }
  const TCalcXY& CalcXY() const { return *calcXY_; }
  TDynamicIdent& DynamicIdent() { return *dynamicIdent_; }
  const TDynamicIdent& DynamicIdent() const { return *dynamicIdent_; }
  TDynMIMOIdentification& MIMO() { return *mimo_; }
  const TDynMIMOIdentification& MIMO() const { return *mimo_; }

  // Back to the initial state, in this order: Project().Reset() (the project empties and fires
  // its events, OnProjectChanged last); the four indexes -1; Clear of StaticIdentAll,
  // StaticIdentInterval, DynamicIdent, MIMO and CalcXY; Preparer().Reset().
  void Clear();

  // The X-Y regression of the project series at YSeriesIndex on the one at XSeriesIndex
  // (TCalcXY::Calculate on CalcXY, whose results the X-Y page then reads). When either index
  // names no project series: shows kNoXYSeriesText and returns false, nothing else changes.
  bool CalculateXY(bool withFreeTerm);

  // The correlation of two series, their cross-correlation lag by lag and the correlation map of
  // a list of series: those of the correlation module (Correlation.h), which the pages reach
  // through the root.
  static double Correlation(const TStatisticSeries& a, const TStatisticSeries& b) {
    return SeriesCorrelation(a, b);
  }
  static TBarList CrossCorrelation(int maxLag, const TStatisticSeries& a,
                                   const TStatisticSeries& b) {
    return SeriesCrossCorrelation(maxLag, a, b);
  }
  static TCorrelationMatrix CorrelationMatrix(const ArrayOfStatSeries& series,
                                              TProgressToken* token = nullptr) {
    return SeriesCorrelationMatrix(series, token);
  }

 private:
  // Created and freed by the constructor and the destructor, in the orders they name.
  std::unique_ptr<TProject> project_;
  std::unique_ptr<TPrepareSeries> preparer_;
  std::unique_ptr<TStaticIdentificationAll> staticIdentAll_;
  std::unique_ptr<TStaticIdentificationInterval> staticIdentInterval_;
  std::unique_ptr<TCalcXY> calcXY_;
  std::unique_ptr<TDynamicIdent> dynamicIdent_;
  std::unique_ptr<TDynMIMOIdentification> mimo_;
};
