#pragma once
// Page 12 "FactAnalyze": the weights of the factors that drive one process parameter. "Расчет"
// reads the list into a factor-table request (FactorAnalysis.h), which checks it and computes the
// table the page shows.

#include <vector>

#include "analysis/identification/FactorAnalysis.h"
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

  void Bind() override;
  // Empties the list of series and the factor table: both name series of the project that the
  // reset discards.
  void ClearPage() override;

  // The messages of the page (TFactorTableRequest::Validate's).
  inline static const QString kNoSeriesText = QString::fromUtf8(kFactorNoSeriesText);
  inline static const QString kNoInputText = QString::fromUtf8(kFactorNoInputText);
  inline static const QString kTooManySeriesText = QString::fromUtf8(kFactorTooManySeriesText);
  inline static const QString kShortSeriesText = QString::fromUtf8(kFactorShortSeriesText);
  // The least-squares table takes at most this many columns in one role.
  static constexpr int kMaxListedSeries = kMaxFactorSeries;

  // The series selected in the series tree, in selection order, appended unless listed (also the
  // tree's double-click while this page is shown).
  void AddParamFacrAnalyze();
  void TakeSelectedSeries() override { AddParamFacrAnalyze(); }
  void AddSeries(const std::vector<int>& selected);
  // A double-click removes the chosen entries.
  void ListBox8DblClick();
  // "Расчет": the factor table of the listed series (the last one the output), computed as a job
  // under the busy lock. Refused with a message for fewer than two or more than 99 series and
  // for a series with fewer points than the first factor, silently while a listed series is gone;
  // a run that gives no table (collinear or constant factors) leaves the result grid empty.
  void Button27Click();

 protected:
  void LinksSet() override;
  void SeriesDeleted(int index) override;
};
