#pragma once
// Page 12 "FactAnalyze": the weights of the factors that drive one process parameter.

#include <vector>

#include "analysis/identification/FactorAnalysis.h"
#include "core/grid/StringGridData.h"
#include "core/series/classTimeSeries.h"
#include "ui/pages/MainPage.h"

class QLabel;
class QListWidget;
class QPushButton;
class TStringGrid;

class TFactorPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TFactorPage(QWidget* parent = nullptr);

  QLabel* Label34;            // "Параметры"
  QListWidget* ListBox8;      // the series; the last one is the output
  QPushButton* Button27;      // "Расчет"
  TStringGrid* StringGrid13;  // the factor table

  // Empties the list of series and the factor table: both name series of the project that the
  // reset discards.
  void ClearPage() override;

  // The messages of the page.
  inline static const QString kNoSeriesText =
      QStringLiteral("Укажите входной(ые) и выходной ряды!");
  inline static const QString kNoInputText = QStringLiteral("Не указан(ы) входной(ые) ряд(ы)!");
  inline static const QString kTooManySeriesText =
      QStringLiteral("Можно указать не более 99 рядов!");
  inline static const QString kShortSeriesText =
      QStringLiteral("В ряде (%1) меньше точек, чем в первом факторе!");
  // The least-squares table takes at most this many columns in one role.
  static constexpr int kMaxListedSeries = 99;

  // The series selected in the series tree, in selection order, appended unless listed (also the
  // tree's double-click while this page is shown).
  void AddParamFacrAnalyze();
  void AddSeries(const std::vector<int>& selected);
  // A double-click removes the chosen entries.
  void ListBox8DblClick();
  // "Расчет": the factor table of the listed series (the last one the output), computed as a job
  // under the busy lock. Refused with a message for fewer than two or more than 99 series and
  // for a series with fewer points than the first factor; a run that gives no table (collinear
  // or constant factors) leaves the result grid empty.
  void Button27Click();

 protected:
  void LinksSet() override;
  void SeriesDeleted(int index) override;
};
