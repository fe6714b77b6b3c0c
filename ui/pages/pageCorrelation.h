#pragma once
// Page 3 "Корреляция": autocorrelation of two chosen series, their cross-correlation, and the
// heat map of every pair.

#include "ui/pages/MainPage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TChart;

class TCorrelationPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TCorrelationPage(QWidget* parent = nullptr);

  QLineEdit* Edit2;      // "Первый параметр"
  QLineEdit* Edit3;      // "Второй параметр"
  QLabel* Label9;        // "Лаг:"
  QLineEdit* Edit5;      // the lag, digits only
  QPushButton* Button6;  // "Расчет"
  QPushButton* Button5;  // "Тепловая карта"
  TChart* Chart2;        // autocorrelation of the first series
  TChart* Chart3;        // autocorrelation of the second series
  TChart* Chart4;        // cross-correlation

  inline static const QString kFirstTitle = QStringLiteral("Автокорреляция первого параметра");
  inline static const QString kSecondTitle = QStringLiteral("Автокорреляция второго параметра");
  inline static const QString kCrossTitle =
      QStringLiteral("Кросс-корреляция первого и второго параметра");
  // The heat map of fewer than two series.
  inline static const QString kTooFewSeriesText =
      QStringLiteral("Для тепловой карты нужны хотя бы два ряда!");

  void ClearPage() override;
  // "Расчет" and "Тепловая карта" to their handlers.
  void Bind() override;
  // The chosen series into the fields (TabSheet6Show); a choice that no longer names a project
  // series is forgotten and its charts emptied.
  void PageShown() override;

  // The series chosen in the series tree fills the fields in turn: the first, then the second,
  // then the first again with the second cleared.
  void SetCorrelationPair();
  void TakeSelectedSeries() override { SetCorrelationPair(); }
  // A drop: the series becomes the first (Edit2) or the second (Edit3).
  void Edit2DragDrop(int series);
  void Edit3DragDrop(int series);
  // "Расчет": the autocorrelations of both series up to the lag and their cross-correlation.
  void Button6Click();
  // "Тепловая карта": the correlation of every pair of the series selected in the series tree
  // (at least two), else of every project series, in the heat map window. Computed on the
  // worker with the busy state (RunJob); nothing without project series.
  void Button5Click();

 protected:
  // Edit2 and Edit3 drop targets of the series tree while the links give one; until then the
  // page's operations do nothing.
  void LinksSet() override;

 private:
  void ShowChosenSeries();
};
