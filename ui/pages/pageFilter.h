#pragma once
// Page 1 "Фильтрация": one column of the import table (or a formula over its columns) on a chart,
// with the limit filter, gap filling, smoothing and saving as a project series.
//
// The work is the analysis root's preparation (TPrepareSeries); the chart shows copies of its
// stages, in this order: 0 the source, 1 the filtered stage, 2 the gap-filled stage, 3 the
// smoothed stage (only after a smoothed preview). The steps follow the order load → "Отфильтровать"
// (enables "Показать ряд") → "Показать ряд" (enables "Сохранить") → "Сохранить"; a new load
// restarts it. Loading, filtering and the preview run as jobs on a worker under the busy lock
// (their entries are read first, on the GUI thread, so a bad entry changes nothing); the chart is
// brought up to date on the GUI thread when the job ends. Without a loaded source (after "Новый",
// after the quick import, after a load whose limits failed) the three steps do nothing and the
// two action buttons are disabled.
//
// The page follows the import table (its links' Table): its two name lists are refilled on each
// change of the table, and its chart is emptied when the table's columns were imported through
// the preparation (the quick import uses it for its own columns). Its manual time stamps are the
// table's.

#include <functional>
#include <memory>
#include <string>

#include "core/series/classTimeSeries.h"
#include "ui/charts/ChartPoints.h"
#include "ui/pages/FilterChart.h"
#include "ui/pages/LinkBindings.h"
#include "ui/pages/MainPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TChartSeries;
class TPrepareSeries;
class TRadioGroup;

class TFilterPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TFilterPage(QWidget* parent = nullptr);

  QCheckBox* CheckBox6;     // "Преобразовать ряд"
  QGroupBox* ParamGroup;    // "Выбор параметра"
  QComboBox* ComboBox5;     // the table's parameter names
  QPushButton* Button8;     // "Загрузить"
  QWidget* Panel15;         // holds the formula group; hidden at start
  QGroupBox* FormulaGroup;  // "Функция преобразования"
  QLineEdit* Edit17;        // the formula
  QPushButton* Button20;    // "Проверка"
  QPushButton* Button21;    // "Загрузить"
  QComboBox* ComboBox6;     // the names for the formula ("Добавить переменную")
  QPushButton* Button19;    // "Добавить"
  TFilterChart* Chart1;
  QListWidget* ChartListbox1;  // the legend list beside the chart
  TRadioGroup* RadioGroup1;    // " Заполнять пропуски"
  QLineEdit* Edit6;            // the user's fill value
  QGroupBox* LimitGroup;       // "Фильтрация"
  QLabel* Label11;             // "Максимальное значение:"
  QLineEdit* Edit7;
  QLabel* Label12;  // "Минимальное значение:"
  QLineEdit* Edit8;
  QPushButton* Button9;    // "Отфильтровать"
  QGroupBox* SmoothGroup;  // "Сглаживание скользящим средним"
  QCheckBox* CheckBox5;    // "Сгладить ряд"
  QLabel* SmoothLabel;  // "Количество наблюдений для сглаживания"
  QLineEdit* Edit9;
  QPushButton* Button11;  // "Показать ряд"
  QPushButton* Button10;  // "Сохранить"

  // Neither list chooses a name, the formula group hidden.
  void ShowStartState() override;
  void ClearPage() override;
  // The buttons, the fill choice, the limit edits, the legend list and the chart's limits to
  // their handlers; the key filters of the edits.
  void Bind() override;
  // The page shown (TabSheet7Show): the import table's followers are told again (DoChange), so
  // that the load page's information and this page's name lists show the table as it is;
  // without a loaded source the chart is emptied and the action buttons disabled.
  void PageShown() override;

  // The table's parameter names into both lists, in order. The parameter list keeps its chosen
  // position while it still exists, else nothing is chosen and its text is cleared; the
  // formula's list starts at its first name.
  void ShowParameterNames();

  // "Преобразовать ряд": the formula group instead of the parameter group; an empty formula
  // takes the chosen parameter's name.
  void CheckBox6Click();
  // "Добавить": the chosen name appended to the formula.
  void Button19Click();
  // "Проверка": the formula checked on the import table: "Проверка проведена успешно!" or the
  // warning with the check's message.
  void Button20Click();
  // "Загрузить" of the parameter: the time column checked (its message shown) unless the import
  // table's manual time stamps are on, then LoadColumnToFilter. "Загрузить" of the formula does
  // the same.
  void Button8Click();
  void Button21Click() { Button8Click(); }
  // The chosen column, or the formula, into the preparation and onto the chart (a job). Nothing
  // without a chosen parameter; a formula that fails its check is refused with the check's
  // message and leaves what is loaded as it was.
  void LoadColumnToFilter();
  // The fill choice: the value edit enabled only for "Пользовательским значением"; the mean or
  // the median written into it for the first two choices.
  void RadioGroup1Click();
  // While a source is loaded: the chart repainted; the mean or median in the value edit for the
  // first two fill choices; both limits in their edits (15 digits).
  void ShowFilterLimits();
  // Enter in a limit edit: its number becomes the upper (Edit7) or lower (Edit8) limit; the
  // filter does not run again. A text that is no number throws EConvertError, nothing changed.
  void StoreLimit(QLineEdit* edit);
  // Leaving a limit edit: it shows the limit held again (a value without Enter is discarded).
  void RestoreLimitText(QLineEdit* edit);
  // "Сгладить ряд": the count label and edit enabled exactly while it is checked.
  void CheckBox5Click();
  // "Отфильтровать": the limit filter again, its stage on the chart as series 1 titled after
  // series 0 with " фильтр.", the limits shown, "Показать ряд" enabled.
  void Button9Click();
  // "Показать ряд": filter, fill the gaps as chosen, smooth when asked; the stages on the chart
  // (the smoothed copy replacing the previous one), "Сохранить" enabled.
  void Button11Click();
  // "Сохранить": the chart's last series stored in the project under the name, colour and
  // laboratory flag given in FormSaveSeries, proposed as series 0's title (with "_av" after a
  // smoothed preview); the workspace opened (ShowWorkSpace).
  void Button10Click();
  // Every series taken off the chart and both action buttons disabled (the quick import uses the
  // preparation for its own columns).
  void DetachPreparedSeries();

  // The preparation holds a loaded source that this chart shows.
  bool SourceShown() const;

 protected:
  // The import table followed (its changes and imports).
  void LinksSet() override;

 private:
  TPrepareSeries& Preparer() const;
  // A step of the preparation as a job under the busy lock (RunJob): `work` on the worker,
  // `finish` on the GUI thread also after a failure, `done` after the unlock; with `progress`
  // the progress window with "Отмена".
  void RunPreparationJob(bool progress, std::function<void(TProgressToken*)> work,
                         std::function<void()> finish, std::function<void()> done = {});
  // Chart series `position` shows the stage's copy under `title`: added when the chart holds
  // exactly `position` series, else its points and appearance renewed (it stays switched on or
  // off in the legend list as it was).
  void ShowStage(int position, TDrawnSeries stage, const std::string& title);
  void RemoveSmoothedCopy();
  // The legend list: one entry per chart series (its title in its colour, ticked while it is
  // drawn), the list as wide as its widest entry needs.
  void RefreshLegendList();
  void LegendItemChanged(int row, bool checked);
  bool refreshingLegend_ = false;
  TLinkBindings bindings_;
};
