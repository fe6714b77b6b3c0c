/*
 * Runs the filtering page, which prepares one series in stages held by the analysis root's
 * TPrepareSeries. Button8, or the formula on Panel15, loads a table column or an expression as the
 * source. Button9 filters it between the upper and lower limits. Button11 refilters, fills the
 * gaps and optionally smooths, and Button10 stores the last stage in the project. Each stage runs
 * as a job: its worker changes the preparer and makes chart copies, and its Finish places them at
 * fixed chart positions 0 to 3. ChartListbox1 mirrors the chart's series, and its checks switch
 * series on and off.
 */
#include "ui/pages/pageFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/project/PreparationSource.h"
#include "core/series/classFilteringObject.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"
#include "core/xlsx/ImportRows.h"
#include "core/xlsx/classGridExcelData.h"
#include "ui/charts/ChartPoints.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/fSaveSeries.h"
#include "ui/pages/FilterChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/EventHook.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kLimitLetterMargin = 20;  // pixels right of the plot for "H" and "L"
constexpr int kLegendListWidth = 180;
constexpr int kLimitDigits = 15;

// The item indexes of RadioGroup1, in the order of its four choices.
enum TFillChoice : int { kFillMean = 0, kFillMedian = 1, kFillPrevious = 2, kFillValue = 3 };

// The source's name when it comes from a formula instead of a column.
const char* const kFormulaSeriesName = "mod";
const char* const kFormulaErrorText = "Ошибка выражения. Не найдены переменные: ";
const char* const kFormulaOkText = "Проверка проведена успешно!";
const char* const kTimeUnreadableText =
    "Внимание! Загружены не все значения. Ошибка чтения времени.";
const char* const kFilterTitleSuffix = " фильтр.";
const char* const kPreviewFilteredSuffix = "_фильтрованное";
const char* const kPreviewFilledSuffix = " без сглаживания";
const char* const kPreviewSmoothedSuffix = " со сглаживанием";
const char* const kSmoothedNameSuffix = "_av";

// Stage positions in Chart1: source, filtered, gap-filled, smoothed. ShowStage only appends a
// stage at the next free position.
constexpr int kSourcePosition = 0;
constexpr int kFilteredPosition = 1;
constexpr int kFilledPosition = 2;
constexpr int kSmoothedPosition = 3;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Calls `left` when the watched widget loses the focus.
class TFocusOutWatcher final : public QObject {
 public:
  TFocusOutWatcher(QObject* parent, std::function<void(QObject*)> left)
      : QObject(parent), left_(std::move(left)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) left_(watched);
    // Returns the base filter's result, so the edit still gets its focus-out event.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QObject*)> left_;
};

}  // namespace

TFilterPage::TFilterPage(QWidget* parent)
    : TMainPage(parent, "TabSheet7", QStringLiteral("Фильтрация")) {
  CheckBox6 = MakeCheckBox(this, "CheckBox6", QStringLiteral("Преобразовать ряд"), false,
                           QStringLiteral("Преобразовать каждую точку в соответствии с заданной "
                                          "функцией"));
  ParamGroup = MakeGroupBox(this, nullptr, QStringLiteral("Выбор параметра"));
  ComboBox5 = MakeComboBox(ParamGroup, "ComboBox5");
  Button8 = MakeButton(ParamGroup, "Button8", QStringLiteral("Загрузить"));
  HBoxOn(ParamGroup,
         {MakeLabel(ParamGroup, nullptr, QStringLiteral("Параметр")), ComboBox5, Button8});
  static_cast<QHBoxLayout*>(ParamGroup->layout())->setStretch(1, 1);

  Panel15 = Named(new QWidget(this), "Panel15");
  FormulaGroup = MakeGroupBox(Panel15, nullptr, QStringLiteral("Функция преобразования"));
  Edit17 = MakeEdit(FormulaGroup, "Edit17");
  Button20 = MakeButton(FormulaGroup, "Button20", QStringLiteral("Проверка"));
  Button21 = MakeButton(FormulaGroup, "Button21", QStringLiteral("Загрузить"));
  ComboBox6 = MakeComboBox(FormulaGroup, "ComboBox6");
  Button19 = MakeButton(FormulaGroup, "Button19", QStringLiteral("Добавить"));
  auto* formula = new QGridLayout(FormulaGroup);
  formula->addWidget(new QLabel(QStringLiteral("f(y) ="), FormulaGroup), 0, 0);
  formula->addWidget(Edit17, 0, 1);
  formula->addWidget(Button20, 0, 2);
  formula->addWidget(Button21, 0, 3);
  formula->addWidget(new QLabel(QStringLiteral("Добавить переменную"), FormulaGroup), 1, 0);
  formula->addWidget(ComboBox6, 1, 1);
  formula->addWidget(Button19, 1, 2);
  VBoxOn(Panel15, {FormulaGroup})->setContentsMargins(0, 0, 0, 0);
  // The formula panel stays hidden until CheckBox6 is ticked.
  Panel15->hide();

  Chart1 = Named(new TFilterChart(this), "Chart1");
  Chart1->SetAxesVisible(false);
  Chart1->setMinimumSize(200, 150);
  Chart1->setBackground(Qt::white);
  Chart1->axisRect()->setMinimumMargins(QMargins(0, 0, kLimitLetterMargin, 0));
  ChartListbox1 = MakeListBox(this, "ChartListbox1");
  ChartListbox1->setFixedWidth(kLegendListWidth);

  RadioGroup1 = Named(
      new TRadioGroup(
          QStringLiteral(" Заполнять пропуски"),
          {QStringLiteral("Средним значением"), QStringLiteral("Медианным значением"),
           QStringLiteral("Предыдущим значением"), QStringLiteral("Пользовательским значением")},
          this),
      "RadioGroup1");
  RadioGroup1->setToolTip(QStringLiteral("Заполнение пропусков значением"));
  Edit6 = MakeEdit(RadioGroup1, "Edit6");
  RadioGroup1->layout()->addWidget(Edit6);

  LimitGroup = MakeGroupBox(this, nullptr, QStringLiteral("Фильтрация"),
                            QStringLiteral("Фильтрация выбросов"));
  Label11 = MakeLabel(LimitGroup, "Label11", QStringLiteral("Максимальное значение:"));
  Edit7 = MakeEdit(LimitGroup, "Edit7");
  Label12 = MakeLabel(LimitGroup, "Label12", QStringLiteral("Минимальное значение:"));
  Edit8 = MakeEdit(LimitGroup, "Edit8");
  Button9 = MakeButton(LimitGroup, "Button9", QStringLiteral("Отфильтровать"));
  VBoxOn(LimitGroup, {Label11, Edit7, Label12, Edit8, Button9});

  SmoothGroup = MakeGroupBox(this, nullptr, QStringLiteral("Сглаживание скользящим средним"));
  CheckBox5 = MakeCheckBox(SmoothGroup, "CheckBox5", QStringLiteral("Сгладить ряд"), false,
                           QStringLiteral("Сглаживание скользящим средним"));
  SmoothLabel =
      MakeLabel(SmoothGroup, nullptr, QStringLiteral("Количество наблюдений для сглаживания"));
  Edit9 = MakeEdit(SmoothGroup, "Edit9", QStringLiteral("0"));
  SmoothLabel->setEnabled(false);
  Edit9->setEnabled(false);
  VBoxOn(SmoothGroup, {CheckBox5, SmoothLabel, Edit9});

  Button11 = MakeButton(this, "Button11", QStringLiteral("Показать ряд"));
  Button10 = MakeButton(this, "Button10", QStringLiteral("Сохранить"));
  // Both buttons stay disabled until there are stages. Button9 enables Button11, Button11 enables
  // Button10, and DetachPreparedSeries disables both again.
  Button11->setEnabled(false);
  Button10->setEnabled(false);

  auto* settings = VBox({RadioGroup1, LimitGroup, SmoothGroup, nullptr, Button11, Button10});
  auto* chartRow = HBox({Chart1, ChartListbox1});
  chartRow->setStretch(0, 1);
  auto* centre = VBox({CheckBox6, ParamGroup, Panel15});
  centre->addLayout(chartRow, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(centre, 1);
  layout->addLayout(settings);
}

void TFilterPage::Bind() {
  const auto click = [this](QAbstractButton* button, void (TFilterPage::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            Guarded([this, handler] { (this->*handler)(); }));
  };
  click(Button8, &TFilterPage::Button8Click);
  click(Button21, &TFilterPage::Button21Click);
  click(Button9, &TFilterPage::Button9Click);
  click(Button11, &TFilterPage::Button11Click);
  click(Button10, &TFilterPage::Button10Click);
  click(Button19, &TFilterPage::Button19Click);
  click(Button20, &TFilterPage::Button20Click);
  click(CheckBox5, &TFilterPage::CheckBox5Click);
  click(CheckBox6, &TFilterPage::CheckBox6Click);
  connect(RadioGroup1, &TRadioGroup::Clicked, this, Guarded([this] { RadioGroup1Click(); }));
  // Return stores the typed limit in the preparer. On focus-out the watcher below rewrites the
  // text from the preparer, so a limit typed but not confirmed with Return reverts.
  for (QLineEdit* edit : {Edit7, Edit8})
    connect(edit, &QLineEdit::returnPressed, this, Guarded([this, edit] { StoreLimit(edit); }));

  InstallKeyFilter(Edit6, TKeyFilter::Number);
  InstallKeyFilter(Edit7, TKeyFilter::Number);
  InstallKeyFilter(Edit8, TKeyFilter::Number);
  InstallKeyFilter(Edit9, TKeyFilter::Digits);
  IgnoreTypedKeys(ComboBox5);
  IgnoreTypedKeys(ComboBox6);

  auto* watcher = new TFocusOutWatcher(
      this, [this](QObject* edit) { RestoreLimitText(static_cast<QLineEdit*>(edit)); });
  for (QLineEdit* edit : {Edit7, Edit8}) edit->installEventFilter(watcher);

  // The chart draws its limit lines from OnLimits; nullopt draws none.
  Chart1->OnLimits = [this]() -> std::optional<TChartLimits> {
    // A job may be changing the preparation on its worker while the lock is held.
    if (Busy() || !SourceShown()) return std::nullopt;
    return TChartLimits{static_cast<double>(Preparer().UpperLimit),
                        static_cast<double>(Preparer().LowerLimit)};
  };
  // Item changes made by RefreshLegendList are ignored through refreshingLegend_ in
  // LegendItemChanged.
  connect(ChartListbox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    LegendItemChanged(ChartListbox1->row(item), item->checkState() == Qt::Checked);
  });
}

void TFilterPage::LinksSet() {
  // The follower added by the previous call is removed first, so the page follows only the current
  // table.
  bindings_.Undo();
  if (Links().Table == nullptr) return;
  TLoadData& table = *Links().Table;
  TLoadData::TFollower follower;
  follower.Changed = [this](TLoadData&) { ShowParameterNames(); };
  // An import into the table clears the chart's stages and disables Button10 and Button11.
  follower.Imported = [this](TLoadData&) { DetachPreparedSeries(); };
  const TLoadData::TFollowerKey key = table.AddFollower(std::move(follower));
  bindings_.Add([&table, key] { table.RemoveFollower(key); });
}

// Requires Links().Korvel to be non-null; the callers check it first.
TPrepareSeries& TFilterPage::Preparer() const { return Links().Korvel->Preparer(); }

bool TFilterPage::SourceShown() const {
  // Holds only when all three hold: a root, a loaded source, and a chart series at the source's
  // position.
  return Links().Korvel != nullptr && Preparer().SourceLoaded &&
         Chart1->SeriesCount() > kSourcePosition;
}

void TFilterPage::RunPreparationJob(bool progress, std::function<void(TProgressToken*)> work,
                                    std::function<void()> finish, std::function<void()> done) {
  TDialogJob job;
  job.Work = std::move(work);
  job.Finish = std::move(finish);
  job.Done = std::move(done);
  job.ShowProgress = progress;
  // A job with progress can also be cancelled. The source load uses both; filtering and gap
  // filling use neither.
  job.CanCancel = progress;
  RunJob(std::move(job));
}

void TFilterPage::ShowParameterNames() {
  if (Links().Table == nullptr) return;
  QStringList names;
  for (const std::string& name : Links().Table->ParamNames()) names << Text(name);
  // The position is read before clear(). With position 3 and two new names, the list has no
  // selection and no edit text.
  const int position = ComboBox5->currentIndex();
  ComboBox5->clear();
  ComboBox5->addItems(names);
  if (position >= 0 && position < ComboBox5->count()) {
    ComboBox5->setCurrentIndex(position);
  } else {
    ComboBox5->setCurrentIndex(-1);
    if (ComboBox5->isEditable()) ComboBox5->clearEditText();
  }
  // The variable list is refilled without keeping its selection.
  ComboBox6->clear();
  ComboBox6->addItems(names);
}

void TFilterPage::ShowStartState() {
  ComboBox5->setCurrentIndex(-1);
  ComboBox6->setCurrentIndex(-1);
  Panel15->hide();
}

void TFilterPage::ClearPage() {
  DetachPreparedSeries();
  Edit7->clear();
  Edit8->clear();
  Edit9->clear();
  ComboBox5->clear();
}

void TFilterPage::DetachPreparedSeries() {
  ClearChartSeries(*Chart1);
  // An empty chart shows no axes: they would read the dates of an empty range (30.12.1899).
  Chart1->SetAxesVisible(false);
  RefreshLegendList();
  Button11->setEnabled(false);
  Button10->setEnabled(false);
}

void TFilterPage::PageShown() {
  if (Links().Table != nullptr) Links().Table->DoChange();
  if (!SourceShown()) DetachPreparedSeries();
}

void TFilterPage::CheckBox6Click() {
  const bool formula = CheckBox6->isChecked();
  ParamGroup->setVisible(!formula);
  Panel15->setVisible(formula);
  // In formula mode an empty formula is seeded with the name of the chosen parameter.
  if (formula && Edit17->text().isEmpty() && ComboBox5->currentIndex() >= 0)
    Edit17->setText(ComboBox5->currentText());
  ComboBox5->setEnabled(!formula);
  Button8->setEnabled(!formula);
}

void TFilterPage::Button19Click() {
  // The variable name is appended at the end of the formula, not at the cursor.
  if (ComboBox6->count() == 0 || ComboBox6->currentIndex() < 0) return;
  Edit17->setText(Edit17->text() + ComboBox6->currentText());
}

void TFilterPage::Button20Click() {
  std::string message;
  if (Links().Korvel == nullptr || Links().Table == nullptr) return;
  // Check decides Valid and writes the names of the variables it could not find into message.
  Preparer().Expression.Check(message, Edit17->text().toStdString(), *Links().Table);
  if (Preparer().Expression.Valid())
    ShowInformation(kFormulaOkText);
  else
    ShowWarning(kFormulaErrorText + message);
}

void TFilterPage::Button8Click() {
  const TPageLinks& links = Links();
  // The date column is checked only when the time stamps are not manual. Its message is shown, but
  // loading goes on.
  if (links.Table != nullptr && links.ImportFormats != nullptr &&
      !links.Table->ManualTimeStamps().Enabled) {
    const TTimeColumnCheck check = CheckDateColumn(*links.Table, *links.ImportFormats);
    if (!check.Message.empty()) ShowMessage(check.Message);
  }
  LoadColumnToFilter();
}

void TFilterPage::LoadColumnToFilter() {
  // In column mode a parameter must be chosen. In formula mode ComboBox5 is disabled, so this
  // check passes.
  if (ComboBox5->isEnabled() && ComboBox5->currentIndex() < 0) return;
  const TPageLinks& links = Links();
  if (links.Korvel == nullptr || links.Table == nullptr || links.ImportFormats == nullptr) return;
  TLoadData& table = *links.Table;
  TPrepareSeries& preparer = Preparer();
  const bool formula = CheckBox6->isChecked();

  // The options are filled on the GUI thread before the job and shared with its worker.
  auto options = std::make_shared<TPreparationSourceOptions>();
  options->Table = &table;
  std::string name;
  if (formula) {
    std::string message;
    preparer.Expression.Check(message, Edit17->text().toStdString(), table);
    if (!preparer.Expression.Valid()) {
      ShowWarning(kFormulaErrorText + message);
      return;
    }
    options->Formula = &preparer.Expression;
    name = kFormulaSeriesName;
  } else {
    const int parameter = ComboBox5->currentIndex();
    if (parameter < 0 || parameter >= table.ParamCount()) return;
    options->Column = table.ParamColumns()[static_cast<std::size_t>(parameter)];
    name = table.ParamNames()[static_cast<std::size_t>(parameter)];
  }
  // The manual time stamps are copied, so the job uses the settings as they stood at the click.
  options->Manual = table.ManualTimeStamps();
  // A step that is no number, or stamps that leave the calendar, stop here.
  CheckManualStampsOfRows(table, options->Manual);
  options->TimeSettings = *links.ImportFormats;
  options->DecimalSeparator = FormatSettings().DecimalSeparator;

  // What the job got done, read on the GUI thread when it ends.
  struct TOutcome {
    bool Reset = false;
    bool TimeUnreadable = false;
    bool Shown = false;
    std::vector<TDrawnSeries> Source;  // the source's copy for the chart
  };
  auto outcome = std::make_shared<TOutcome>();
  RunPreparationJob(
      true,
      [options, outcome, &preparer, name](TProgressToken* token) {
        // The token lets the read notice a cancellation.
        options->Token = token;
        TPreparationSourceResult read = ReadPreparationSource(*options);
        outcome->TimeUnreadable = read.TimeUnreadable;
        // The preparer is reset only after the read. An exception or cancellation during the read
        // leaves both the preparer and the chart untouched, and Reset tells Finish which case
        // occurred.
        preparer.Reset();
        outcome->Reset = true;
        preparer.SeriesName = name;
        preparer.Source.AssignPoints(std::move(read.Points));
        preparer.SourceLoaded = true;
        try {
          preparer.SetOpenLimits();
        } catch (...) {
          // No value to filter: the source is not taken as loaded.
          preparer.SourceLoaded = false;
          throw;
        }
        // The chart copy of the source is made on the worker, together with the points.
        outcome->Source = DrawnCopies({&preparer.Source});
      },
      [this, outcome] {
        if (!outcome->Reset) return;  // cancelled while reading: nothing changed
        // Once the preparer was reset the old stages no longer match, so the chart is cleared even
        // when the new source failed.
        DetachPreparedSeries();
        if (!Preparer().SourceLoaded || outcome->Source.empty()) return;
        ShowStage(kSourcePosition, std::move(outcome->Source[0]), Preparer().SeriesName);
        Chart1->SetAxesVisible(true);
        // A new source resets the gap choice to the mean and shows its mean and limits.
        RadioGroup1->SetItemIndex(kFillMean);
        ShowFilterLimits();
        outcome->Shown = true;
      },
      [outcome] {
        // The time warning comes only when the source was actually shown.
        if (outcome->Shown && outcome->TimeUnreadable) ShowMessage(kTimeUnreadableText);
      });
}

void TFilterPage::RadioGroup1Click() {
  const int choice = RadioGroup1->ItemIndex();
  // Edit6 is editable only for the user's value. The previous-value choice leaves its text
  // unchanged.
  Edit6->setEnabled(choice == kFillValue);
  if (Links().Korvel == nullptr) return;
  if (choice == kFillMean)
    Edit6->setText(Text(FormatGeneralExtended(Preparer().Mean, kLimitDigits)));
  else if (choice == kFillMedian)
    Edit6->setText(Text(FormatGeneralExtended(Preparer().Median, kLimitDigits)));
}

void TFilterPage::ShowFilterLimits() {
  if (!SourceShown()) return;
  // The repaint makes OnLimits redraw the limit lines at the current limits.
  Chart1->Repaint();
  const TPrepareSeries& preparer = Preparer();
  const int choice = RadioGroup1->ItemIndex();
  if (choice == kFillMean)
    Edit6->setText(Text(FormatGeneralExtended(preparer.Mean, kLimitDigits)));
  else if (choice == kFillMedian)
    Edit6->setText(Text(FormatGeneralExtended(preparer.Median, kLimitDigits)));
  Edit7->setText(Text(FormatGeneralExtended(preparer.UpperLimit, kLimitDigits)));
  Edit8->setText(Text(FormatGeneralExtended(preparer.LowerLimit, kLimitDigits)));
}

void TFilterPage::StoreLimit(QLineEdit* edit) {
  // The text is parsed before anything else. Edit7 sets UpperLimit and Edit8 sets LowerLimit.
  const long double value = ParseReal(edit->text().toStdString());
  if (Links().Korvel == nullptr) return;
  (edit == Edit7 ? Preparer().UpperLimit : Preparer().LowerLimit) = value;
  Chart1->Repaint();
}

void TFilterPage::RestoreLimitText(QLineEdit* edit) {
  if (!SourceShown()) return;
  // Shows the preparer's limit again, replacing whatever was typed.
  const long double limit = edit == Edit7 ? Preparer().UpperLimit : Preparer().LowerLimit;
  edit->setText(Text(FormatGeneralExtended(limit, kLimitDigits)));
}

void TFilterPage::CheckBox5Click() {
  SmoothLabel->setEnabled(CheckBox5->isChecked());
  Edit9->setEnabled(CheckBox5->isChecked());
}

void TFilterPage::Button9Click() {
  if (!SourceShown() || Preparer().Filtered.Count() == 0) return;
  // The filtered stage's copy for the chart, made when the filter ran.
  auto filtered = std::make_shared<std::vector<TDrawnSeries>>();
  RunPreparationJob(
      false,
      [this, filtered](TProgressToken*) {
        // The filter and the copy of its result both run on the worker.
        Preparer().Filter();
        *filtered = DrawnCopies({&Preparer().Filtered});
      },
      [this, filtered] {
        if (filtered->empty() || !SourceShown()) return;
        // The filtered curve takes the source's chart title plus a suffix.
        ShowStage(kFilteredPosition, std::move(filtered->front()),
                  Chart1->SeriesAt(kSourcePosition).Data().Title + kFilterTitleSuffix);
        ShowFilterLimits();
        Button11->setEnabled(true);
      });
}

void TFilterPage::Button11Click() {
  if (!SourceShown()) return;
  // The entries are read before anything changes: a text that is no number stops here.
  const int choice = RadioGroup1->ItemIndex();
  const long double userValue =
      choice == kFillValue ? ParseReal(Edit6->text().toStdString()) : 0.0L;
  const bool smooth = CheckBox5->isChecked();
  // The window is read only when smoothing is ticked; otherwise it is 0.
  const int window = smooth ? ParseInteger(Edit9->text().toStdString()) : 0;

  // The copies for the chart of the stages the job got done: filtered, gap-filled, smoothed.
  auto copies = std::make_shared<std::vector<TDrawnSeries>>();
  RunPreparationJob(
      false,
      [this, copies, choice, userValue, smooth, window](TProgressToken*) {
        TPrepareSeries& preparer = Preparer();
        std::vector<const TStatisticSeries*> done;
        // done collects each finished stage, and on failure the copies of those stages are made
        // before the rethrow. If gap filling throws, done holds only Filtered and copies gets one
        // entry.
        try {
          preparer.Filter();
          done.push_back(&preparer.Filtered);
          if (choice == kFillPrevious)
            preparer.FillGapsWithPrevious();
          else
            preparer.FillGapsWithValue(choice == kFillMean     ? preparer.Mean
                                       : choice == kFillMedian ? preparer.Median
                                                               : userValue);
          done.push_back(&preparer.Filled);
          if (smooth)
            preparer.SetSmoothWindow(window);
          else
            preparer.Smoothed = false;
          if (preparer.Smoothed) done.push_back(&preparer.Final);
        } catch (...) {
          *copies = DrawnCopies(done);
          throw;
        }
        *copies = DrawnCopies(done);
      },
      [this, copies] {
        // Without smoothing copies holds two entries: the filled stage goes to position 2, the old
        // smoothed curve is removed, and the chart keeps three series.
        if (copies->empty() || !SourceShown()) return;
        const TPrepareSeries& preparer = Preparer();
        ShowStage(kFilteredPosition, std::move((*copies)[0]),
                  preparer.SeriesName + kPreviewFilteredSuffix);
        if (copies->size() < 2) return;
        ShowStage(kFilledPosition, std::move((*copies)[1]),
                  preparer.SeriesName + kPreviewFilledSuffix);
        // The old smoothed curve is removed before any new one is added, so a curve from an
        // earlier run cannot stay.
        RemoveSmoothedCopy();
        if (copies->size() > 2)
          ShowStage(kSmoothedPosition, std::move((*copies)[2]),
                    preparer.SeriesName + kPreviewSmoothedSuffix);
        ShowFilterLimits();
        Button10->setEnabled(true);
      });
}

void TFilterPage::Button10Click() {
  // At least the gap-filled stage at position 2 must be shown.
  if (!SourceShown() || Chart1->SeriesCount() <= kFilledPosition || FormSaveSeries == nullptr)
    return;
  std::string proposed = Chart1->SeriesAt(kSourcePosition).Data().Title;
  if (Preparer().Smoothed) proposed += kSmoothedNameSuffix;
  FormSaveSeries->Edit1->setText(Text(proposed));
  if (ShowModal(*FormSaveSeries) != QDialog::Accepted) return;

  // The last series is the smoothed stage when shown, else the filled one. It is renamed and
  // recoloured on the chart, then its data goes into the project.
  TChartSeries& last = Chart1->SeriesAt(Chart1->SeriesCount() - 1);
  last.Data().Title = FormSaveSeries->Edit1->text().toStdString();
  last.Data().Appearance.SeriesColor = FormSaveSeries->Color();
  last.AppearanceChanged();
  RefreshLegendList();
  Links().Korvel->Project().AddSeries(last.Data(), FormSaveSeries->CheckBox1->isChecked(), true);
  if (Links().ShowWorkSpace) Links().ShowWorkSpace();
}

void TFilterPage::ShowStage(int position, TDrawnSeries stage, const std::string& title) {
  stage.Series->Title = title;
  // A shown stage is replaced in place and keeps its Active flag, so its legend check survives.
  // With one series shown, position 2 matches neither case and nothing is added.
  if (position < Chart1->SeriesCount()) {
    TChartSeries& shown = Chart1->SeriesAt(position);
    const bool active = shown.Data().Appearance.Active;
    shown.Data() = std::move(*stage.Series);
    shown.Data().Appearance.Active = active;
    shown.PointsChanged(std::move(stage.Drawing));
    shown.AppearanceChanged();
  } else if (position == Chart1->SeriesCount()) {
    Chart1->AddSeries(std::move(stage.Series), std::move(stage.Drawing));
  }
  RefreshLegendList();
}

void TFilterPage::RemoveSmoothedCopy() {
  if (Chart1->SeriesCount() > kSmoothedPosition)
    Chart1->RemoveSeries(Chart1->SeriesAt(kSmoothedPosition));
  RefreshLegendList();
}

void TFilterPage::RefreshLegendList() {
  // Set while the items are rebuilt, so setCheckState's itemChanged signals do not switch any
  // series.
  refreshingLegend_ = true;
  ChartListbox1->clear();
  for (int i = 0; i < Chart1->SeriesCount(); ++i) {
    const TStatisticSeries& series = Chart1->SeriesAt(i).Data();
    auto* item = new QListWidgetItem(Text(series.Title), ChartListbox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(series.Appearance.Active ? Qt::Checked : Qt::Unchecked);
    item->setForeground(QBrush(ToQColor(series.Appearance.SeriesColor)));
  }
  refreshingLegend_ = false;
  // The legend shows every title whole: as wide as its widest entry, at least as designed.
  const int entries = static_cast<const QAbstractItemView*>(ChartListbox1)->sizeHintForColumn(0);
  ChartListbox1->setFixedWidth(
      std::max(kLegendListWidth, entries + 2 * ChartListbox1->frameWidth()));
}

void TFilterPage::LegendItemChanged(int row, bool checked) {
  // Ignores refreshes and rows outside the chart. An unchanged state causes no redraw.
  if (refreshingLegend_ || row < 0 || row >= Chart1->SeriesCount()) return;
  TChartSeries& series = Chart1->SeriesAt(row);
  if (series.Data().Appearance.Active == checked) return;
  series.Data().Appearance.Active = checked;
  series.AppearanceChanged();
}
