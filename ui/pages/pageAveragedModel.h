#pragma once
// Page 8 "2 метод": one regression model per ticked work interval in the model table (the main
// window's run-time part, placed here into GroupBox35), their averaged model (tab "Расчет") and
// its quality (tab "Статистика").

#include <memory>
#include <string>
#include <vector>

#include "ui/pages/MainPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TChart;
class TFiltredStringGrid;
class TDynamicIntervalModel;
class TStatisticSeries;
class TStringTable;
class TStringGrid;

class TAveragedModelPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TAveragedModelPage(QWidget* parent = nullptr);

  QTabWidget* PageControl5;
  QWidget* TabSheet15;         // "Расчет"
  QListWidget* ListBox1;       // "Выходной параметр"
  QListWidget* ListBox4;       // "Входной параметр"
  QListWidget* CheckListBox3;  // "Обучающие интервалы"
  QPushButton* Button14;       // "Расчет" (interval models)
  QGroupBox* GroupBox35;       // "Выбор моделей": holds the model table
  QLabel* Image3;              // the filter picture of the model table (not shown itself)
  QGroupBox* AveragedGroup;    // "Регуляризованная модель"
  QToolButton* SpeedButton12;  // store the model
  QPushButton* Button15;       // "Расчет" (averaged model)
  QLineEdit* Edit14;           // the formula
  QWidget* TabSheet16;         // "Статистика"
  TStringGrid* StringGrid2;    // metrics
  TChart* Chart10;
  QCheckBox* CheckBox7;   // "Маркеры"
  QLineEdit* Edit15;      // the formula
  QPushButton* Button17;  // "Отчет"

  // The messages of the page.
  inline static const QString kNoInputText = QStringLiteral("Ошибка! Не найден входной ряд!");
  inline static const QString kTooFewPointsText =
      QStringLiteral("На интервале (%1) недостаточно точек, интервал пропущен!");
  inline static const QString kNoModelsText =
      QStringLiteral("Нет моделей для заданных входных данных!");
  inline static const QString kNotSynchronizedText = QStringLiteral(
      "Входные ряды не синхронизированы с выходным. Запустить модуль синхронизации?");
  inline static const QString kCalculationErrorText = QStringLiteral("Ошибка расчета!");
  inline static const QString kNoAverageText =
      QStringLiteral("Необходимо выполнить тестовый просчет!");

  // The model table (the main window's ModelGrid), given once it exists; null before and after.
  void SetModelGrid(TFiltredStringGrid* grid) { modelGrid_ = grid; }

  void ClearPage() override;
  void SeriesDeleted(int index) override;
  // TabSheet14Show: the fragments committed; with work intervals, the training list refilled
  // with their names, every item ticked.
  void PageShown() override;

  // The lists: a drop on the output list puts the focused series there alone, one on the input
  // list appends the selected series not yet listed; a double-click removes the chosen inputs.
  void ListBox1DragDrop(const std::vector<int>& selected, int focused);
  void ListBox4DragDrop(const std::vector<int>& selected, int focused);
  void ListBox4DblClick();

  // "Расчет" of the interval models: one model per ticked work interval, listed in the model
  // table (a job under the busy lock, with progress and "Отмена"). The series used are recorded.
  void Button14Click();
  // "Расчет" of the averaged model from the ticked rows, its free term, formula, chart and
  // metrics. Refused ("Ошибка расчета!" in the formula field, no valid model) without a ticked
  // row, and when the lists no longer hold the series the interval models were identified on.
  void Button15Click();
  // "Отчет": needs a valid averaged model.
  void Button17Click();
  // Save: the averaged model into the project under the name the user gives.
  void SpeedButton12Click();
  // "Маркеры": point markers of every series of the chart.
  void CheckBox7Click();

  // The model table's check boxes: row r is ticked exactly when it shows an interval model whose
  // Selected flag is set; a click inverts that flag.
  bool ModelRowSelected(int row) const;
  void ToggleModelRow(int row);
  // The table's pop-up menu: "Очистить фильтры", "По возрастанию", "По убыванию"; the sort
  // submenu is offered only on a numeric column (the current column above 1).
  void N20Click();
  void N22Click();
  void N23Click();
  bool SortMenuEnabled() const;

  // The structure text of the report: y=A1*X1 + A2*X2 + ... + A0.
  static std::string StructureText(int inputCount, bool withFreeTerm);

 protected:
  void LinksSet() override;

 private:
  // The series one run of the interval models was made on (project indexes), to check that the
  // averaging still reads the same.
  struct TUsedSeries {
    std::vector<int> Inputs;
    int Output = -1;
  };

  void RefillTrainingList(bool keepTicks);
  std::vector<int> TickedIntervals() const;
  void EmptyModelTable();
  void FillModelTable();
  void AveragingFailed();
  void ShowAveragedModel(std::unique_ptr<TStatisticSeries> modelOutput,
                         const std::vector<long double>& metrics);
  bool ListsMatchRun() const;

  TFiltredStringGrid* modelGrid_ = nullptr;
  TUsedSeries used_;
};

// The model table's source as the page fills it: the captions ("Имя", "R", "Rнорм", then
// "V"i"("title")" and "K"i"("title")" per input), one row per interval model with the model as
// the row's object, its name, R2, adjusted R2, and per input its weight and coefficient
// (FormatValue).
void FillModelTableSource(TStringTable& source,
                          const std::vector<std::unique_ptr<TDynamicIntervalModel>>& models,
                          const std::vector<std::string>& inputTitles);
