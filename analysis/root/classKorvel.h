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

// The correlation of every pair of a list of series: Count rows of Count values, row-major.
struct TCorrelationMatrix {
  int Count = 0;
  std::vector<double> Values;

  double At(int row, int column) const {
    return Values[static_cast<std::size_t>(row) * static_cast<std::size_t>(Count) +
                  static_cast<std::size_t>(column)];
  }
};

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

  // The Pearson correlation coefficient of two series. n := the smaller point count; the shorter
  // series is paired with the last n points of the longer (equal counts: both from their first
  // point). Then (S - m_a m_b) / (s_a s_b) with S the mean of the products of the pairs (each
  // product in double, the sum in extended precision), m the means and s the population standard
  // deviations, computed in extended precision and rounded to double at the end. When a
  // deviation is not above 1e-13: 1 if both lie below it, 0 otherwise (one flat series, a gap
  // among the pairs, a series without points). Symmetric to the bit: Correlation(a, b) ==
  // Correlation(b, a).
  static double Correlation(const TStatisticSeries& a, const TStatisticSeries& b);

  // One bar per lag k = 0 ... maxLag (none for a negative maxLag), in lag order: X = k + 1, Y =
  // the coefficient of the pairs (a[m], b[m + k]), m = 0 ... n - 1, computed as Correlation
  // computes it from its pairs, label k in decimal digits, colour clDefault (drawn in the colour
  // of the series that shows the bars). n := L - k with L the smaller of the two point counts:
  // the series are taken on their common length, so a shorter b or a lag beyond the count never
  // reads past a series; a lag that leaves no pair gives 0. Lags are shared among the cores;
  // the result does not depend on the split.
  static TBarList CrossCorrelation(int maxLag, const TStatisticSeries& a,
                                   const TStatisticSeries& b);

  // Correlation(*series[i], *series[j]) for every i and j (the diagonal included), to the bit,
  // computed with each series' mean and deviation formed once and each pair's sum of products
  // once, shared among the cores. With a token: progress as the chunks of points are summed, and
  // ECancelled thrown on a cancel (the series are only read).
  static TCorrelationMatrix CorrelationMatrix(const ArrayOfStatSeries& series,
                                              TProgressToken* token = nullptr);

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
