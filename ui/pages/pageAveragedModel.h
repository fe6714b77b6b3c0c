#pragma once
// Page 8 "2 метод": one regression model per ticked work interval in the model table (the main
// window's run-time part, placed here into GroupBox35 and given through the links with its pop-up
// menu, which the page binds), their averaged model (tab "Расчет") and its quality (tab
// "Статистика"). The work itself is the averaged-model identification's requests
// (AveragedModelIdentification.h); the page reads its lists, runs them and shows what they gave.

#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/AveragedModelIdentification.h"
#include "ui/pages/LinkBindings.h"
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
  inline static const QString kNoInputText = QString::fromUtf8(kNoInputSeriesText);
  inline static const QString kTooFewPointsText = QString::fromUtf8(kTooFewIntervalPointsText);
  inline static const QString kNoModelsText =
      QStringLiteral("Нет моделей для заданных входных данных!");
  inline static const QString kNotSynchronizedText = QStringLiteral(
      "Входные ряды не синхронизированы с выходным. Запустить модуль синхронизации?");
  inline static const QString kCalculationErrorText = QStringLiteral("Ошибка расчета!");
  inline static const QString kNoAverageText =
      QStringLiteral("Необходимо выполнить тестовый просчет!");

  void Bind() override;
  void ClearPage() override;
  void ShowStartState() override;
  void SetGridTexts() override;
  void SeriesDeleted(int index) override;
  void PageShown() override { TabSheet14Show(); }

  // The page shown: the fragments committed; with work intervals, the training list refilled
  // with their names, every item ticked.
  void TabSheet14Show();
  // The lists: a drop on the output list puts the focused series there alone, one on the input
  // list appends the selected series not yet listed; a double-click removes the chosen inputs.
  void ListBox1DragDrop(const std::vector<int>& selected, int focused);
  void ListBox4DragDrop(const std::vector<int>& selected, int focused);
  void ListBox4DblClick();

  // "Расчет" of the interval models (TIntervalModelsRequest): the lists checked, the fragments
  // committed, the synchronisation offer when an input is off the output's time grid, the message
  // of every interval with too few points, then one model per other ticked work interval as a job
  // under the busy lock (progress and "Отмена"), listed in the model table. The series used are
  // recorded.
  void Button14Click();
  // "Расчет" of the averaged model from the ticked rows (TAveragedModelRequest), its free term,
  // formula, chart and metrics. Refused ("Ошибка расчета!" in the formula field, no valid model)
  // without a ticked row, and when the lists no longer hold the series the interval models were
  // identified on.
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
  // The table's pop-up menu (the links' ModelGridMenu): "Очистить фильтры", "По возрастанию",
  // "По убыванию"; as it opens, the sort submenu is enabled only on a numeric column (the current
  // column above 1).
  void N20Click();
  void N22Click();
  void N23Click();
  void PopupMenuFilterPopup();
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

  // The model table's check-box events and its menu's items bound to the page's handlers; those
  // of the links before taken off.
  void BindModelGrid();
  void RefillTrainingList(bool keepTicks);
  std::vector<int> TickedIntervals() const;
  // The lists not synchronised: on OK the synchronisation window takes the page's series (project
  // indexes) and the lists are emptied.
  void OfferSynchronization(const std::vector<int>& inputs, int output);
  // The ticked work intervals with the sub-series of `inputs` and `output` on each (the project's;
  // the work intervals committed).
  void AddTickedIntervals(TIntervalModelsRequest& request, const std::vector<int>& inputs,
                          int output) const;
  void EmptyModelTable();
  void FillModelTable();
  void AveragingFailed();
  void ShowAveragedModel(std::unique_ptr<TStatisticSeries> modelOutput,
                         const std::vector<long double>& metrics);
  bool ListsMatchRun() const;

  TUsedSeries used_;
  // The model table's handlers and its pop-up menu's items, bound from the links.
  TLinkBindings bindings_;
};

// The model table's source as the page fills it: the captions ("Имя", "R", "Rнорм", then
// "V"i"("title")" and "K"i"("title")" per input), one row per interval model with the model as
// the row's object, its name, R2, adjusted R2, and per input its weight and coefficient
// (FormatValue).
void FillModelTableSource(TStringTable& source,
                          const std::vector<std::unique_ptr<TDynamicIntervalModel>>& models,
                          const std::vector<std::string>& inputTitles);
