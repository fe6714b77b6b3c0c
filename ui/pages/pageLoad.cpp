#include "ui/pages/pageLoad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/project/QuickLoad.h"
#include "core/text/NumberText.h"
#include "core/xlsx/ImportRows.h"
#include "core/xlsx/classGridExcelData.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/fQuickLoad.h"
#include "ui/pages/pageFilter.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/DateTimePickers.h"
#include "ui/widgets/GuiThread.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/LoadDataGrid.h"
#include "ui/widgets/ManualTimeStampControls.h"
#include "ui/widgets/ProgressGauge.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/classEditingStringGrid.h"
#include "ui/widgets/uComponents.h"

namespace {

const QString kDateLettersHint = QStringLiteral(
    "г = Год представлен 2-мя цифрами (23)\n"
    "гг = Год представлен 2-мя цифрами (23)\n"
    "гггг = Год как 4 цифры (2023)\n"
    "м = Номер месяца без 0 (1)\n"
    "мм = Номер месяца как 2 цифры (01)\n"
    "ммм = Имя месяца (укороченное) (Янв)\n"
    "мммм =Имя месяца (полное) (Январь)\n"
    "д = День без 0 (1)\n"
    "дд = День как 2 цифры (01)\n"
    "ддд = День недели (укороченный) (Воск)\n"
    "дддд = День недели (полный) (Воскресенье)\n"
    " \n"
    "Пример: гггг/мм/д - 2023/01/1");
const QString kTimeLettersHint = QStringLiteral(
    "ч - Час без использования 0 (1)\n"
    "чч - Час как 2 цифры (01)\n"
    "м - Минута без использования 0 (1)\n"
    "мм - Минута как 2 цифры (01)\n"
    "с - Секунды без использования 0 (1)\n"
    "сс - Секунды как 2 цифры (01)\n"
    "з - Миллисекунды без использования 0 (1)\n"
    "ззз - Миллисекунды как 3 цифры (001)\n"
    " \n"
    "Пример: чч:мм:с - 10:30:5");

}  // namespace

TLoadPage::TLoadPage(QWidget* parent) : TMainPage(parent, "TabSheet1", QStringLiteral("Общая")) {
  LoadGroup = MakeGroupBox(this, nullptr, QStringLiteral("Загрузить ряды"));
  Button1 = MakeButton(LoadGroup, "Button1", QStringLiteral("Обзор..."));
  Edit1 = MakeEdit(LoadGroup, "Edit1", {}, true);
  HBoxOn(LoadGroup, {Button1, Edit1});

  GroupBox10 = MakeGroupBox(this, "GroupBox10", QStringLiteral("Загруженные данные"));
  Button4 = MakeButton(GroupBox10, "Button4", QStringLiteral("Выбрать ряды"),
                       QStringLiteral("Быстрый выбор параметров для работы"));
  Gauge1 = Named(new TProgressGauge(GroupBox10), "Gauge1");
  Gauge1->hide();
  // The gauge takes the row beside the button while it is shown, so that its progress reads
  // at a glance; hidden, the row's space stays empty.
  QHBoxLayout* buttonRow = HBox({Button4, Gauge1, nullptr});
  buttonRow->setStretch(1, 1);
  buttonRow->setStretch(2, 0);
  VBoxOn(GroupBox10, {})->addLayout(buttonRow);

  GroupBox9 = MakeGroupBox(this, "GroupBox9", QStringLiteral("Общая информация"));
  GroupBox9->setFixedWidth(kInfoGroupWidth);
  GroupBox9->setMinimumHeight(280);
  VBoxOn(GroupBox9, {})->setContentsMargins(0, 0, 0, 0);

  CheckBox2 = MakeCheckBox(this, "CheckBox2", QStringLiteral("Ручной ввод даты"));
  DateSettingsGroup = MakeGroupBox(this, nullptr, QStringLiteral("Настройки даты"));
  DateSettingsGroup->setFixedWidth(kInfoGroupWidth);
  Label1 = MakeLabel(DateSettingsGroup, "Label1", QStringLiteral("Начальное время"));
  DateTimePicker1 = MakeDatePicker(DateSettingsGroup, "DateTimePicker1",
                                   QStringLiteral("dd.MM.yyyy"), QDate(2023, 1, 1));
  DateTimePicker2 = MakeTimePicker(DateSettingsGroup, "DateTimePicker2", QTime(8, 46, 39));
  StepGroup = MakeGroupBox(DateSettingsGroup, nullptr, QStringLiteral("Шаг дискретизации"));
  Edit18 = MakeEdit(StepGroup, "Edit18", QStringLiteral("0"));
  DateTimePicker4 = MakeTimePicker(StepGroup, "DateTimePicker4", QTime(0, 1, 0));
  auto* step = new QGridLayout(StepGroup);
  step->addWidget(new QLabel(QStringLiteral("Дни"), StepGroup), 0, 0);
  step->addWidget(Edit18, 0, 1);
  step->addWidget(new QLabel(QStringLiteral("Время"), StepGroup), 1, 0);
  step->addWidget(DateTimePicker4, 1, 1);
  InstallKeyFilter(Edit18, TKeyFilter::Digits);
  VBoxOn(DateSettingsGroup, {Label1})->addLayout(HBox({DateTimePicker1, DateTimePicker2}));
  DateSettingsGroup->layout()->addWidget(StepGroup);
  DateSettingsGroup->hide();

  auto* left = VBox({GroupBox9, CheckBox2, DateSettingsGroup, nullptr});
  auto* right = VBox({LoadGroup, GroupBox10});
  static_cast<QBoxLayout*>(right)->setStretch(1, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);
}

void TLoadPage::ClearPage() { Edit1->clear(); }

TManualTimeStampControls TLoadPage::ManualControls() const {
  return {CheckBox2, DateTimePicker1, DateTimePicker2, Edit18, DateTimePicker4};
}

TManualTimeStamps TLoadPage::ManualTimeStamps() const { return ManualControls().Read(); }

void TLoadPage::SetManualTimeStamps(const TManualTimeStamps& manual) {
  ManualControls().Write(manual);
  DateSettingsGroup->setVisible(CheckBox2->isChecked());
}

void TLoadPage::Bind(TLoadPageParts parts) { parts_ = std::move(parts); }

void TLoadPage::Button1Click() {
  if (parts_.OpenDataFile) parts_.OpenDataFile();
}

TLoadDataGrid* TLoadPage::PopupTable() const {
  if (parts_.TableMenu == nullptr) return nullptr;
  return qobject_cast<TLoadDataGrid*>(PopupComponent(*parts_.TableMenu));
}

void TLoadPage::N8Click() {
  if (TLoadDataGrid* grid = PopupTable()) grid->Data().SetTimeColumn(grid->Col());
}

void TLoadPage::N9Click() {
  if (TLoadDataGrid* grid = PopupTable()) grid->Data().SetNameRow(grid->Row());
}

void TLoadPage::N10Click() {
  if (TLoadDataGrid* grid = PopupTable()) grid->Data().SetFirstDataRow(grid->Row());
}

void TLoadPage::ShowLoadInfo() {
  if (parts_.Table == nullptr || parts_.InfoGrid == nullptr) return;
  const TLoadData& table = *parts_.Table;
  const TFormatSettings& formats = *parts_.Formats;
  editingStringGrid& info = *parts_.InfoGrid;
  const QString values[] = {
      QString::fromStdString(table.FileName()),
      QString::number(table.TimeColumn()),
      QString::number(table.NameRow()),
      QString::number(table.FirstDataRow()),
      QString::number(table.ColCount() - 1),
      QString::number(table.RowCount() - 1),
      QString::fromStdString(FormatLettersToRussian(formats.ShortDateFormat, true)),
      QString::fromStdString(FormatLettersToRussian(formats.LongTimeFormat, false)),
  };
  for (int row = 0; row < 8; ++row) info.SetCells(1, row, values[row]);
  FitInfoGroup();

  QStringList names;
  for (const std::string& name : table.ParamNames()) names << QString::fromStdString(name);
  if (parts_.FilterPage == nullptr) return;
  QComboBox& parameters = *parts_.FilterPage->ComboBox5;
  const int position = parameters.currentIndex();
  parameters.clear();
  parameters.addItems(names);
  if (position >= 0 && position < parameters.count()) {
    parameters.setCurrentIndex(position);
  } else {
    parameters.setCurrentIndex(-1);
    if (parameters.isEditable()) parameters.clearEditText();
  }
  QComboBox& formulaNames = *parts_.FilterPage->ComboBox6;
  formulaNames.clear();
  formulaNames.addItems(names);
}

void TLoadPage::FitInfoGroup() {
  if (parts_.InfoGrid == nullptr) return;
  editingStringGrid& info = *parts_.InfoGrid;
  info.WidenColumnToTexts(0);
  info.WidenColumnToTexts(1);
  // The group as wide as the two columns and what lies beside them: the group's frame, its
  // layout's margins and the table's frame (the table cannot scroll sideways).
  const QMargins frame = GroupBox9->contentsMargins();
  const QMargins margins = GroupBox9->layout()->contentsMargins();
  const int beside =
      frame.left() + frame.right() + margins.left() + margins.right() + 2 * info.frameWidth();
  const int width = std::max(kInfoGroupWidth, info.ColWidth(0) + info.ColWidth(1) + beside);
  GroupBox9->setFixedWidth(width);
  DateSettingsGroup->setFixedWidth(width);
}

void TLoadPage::LoadInfoCellEdited(editingStringGrid*, int, int row, const QString& value,
                                   bool& canWrite) {
  if (parts_.Table == nullptr) return;
  TLoadData& table = *parts_.Table;
  const std::string text = value.toStdString();
  switch (row) {
    case 1:
      table.SetTimeColumn(ParseInteger(text));
      break;
    case 2:
      table.SetNameRow(ParseInteger(text));
      break;
    case 3:
      table.SetFirstDataRow(ParseInteger(text));
      break;
    case 6:
      canWrite = CheckDateFormat(text, *parts_.Formats);
      break;
    case 7:
      canWrite = CheckTimeFormat(text, *parts_.Formats);
      break;
    default:
      break;
  }
  ShowLoadInfo();
}

QString TLoadPage::LoadInfoGridShowHint(int col, int row) const {
  if (col != 0) return {};
  if (row == 6) return kDateLettersHint;
  if (row == 7) return kTimeLettersHint;
  return {};
}

void TLoadPage::CheckBox2Click() { DateSettingsGroup->setVisible(CheckBox2->isChecked()); }

void TLoadPage::Edit18Exit() {
  if (Edit18->text().isEmpty()) Edit18->setText(QStringLiteral("0"));
}

bool TLoadPage::CheckDateColumn() {
  if (parts_.Table == nullptr || !parts_.Table->Loaded()) return false;
  const TLoadData& table = *parts_.Table;
  const TTimeColumnCheck check = ::CheckDateColumn(table, *parts_.Formats);
  if (!check.Message.empty()) ShowMessage(check.Message);
  return check.Passed;
}

void TLoadPage::Button4Click() {
  CheckDateColumn();
  QuickLoadSeries();
}

void TLoadPage::QuickLoadSeries() {
  if (parts_.Table == nullptr || !parts_.Table->Loaded() || FormQuickLoad == nullptr ||
      !parts_.Korvel)
    return;
  const TLoadData& table = *parts_.Table;
  TFormQuickLoad& dialog = *FormQuickLoad;
  dialog.Prepare(table.ParamNames(), table.RowCount() - table.FirstDataRow(), ManualTimeStamps());
  if (ShowModal(dialog) != QDialog::Accepted) return;

  // Every entry is read before anything changes: a text that is no whole number, or manual stamps
  // that leave the calendar, stop here.
  TQuickLoadOptions options;
  options.Parameters = dialog.CheckedParameters();
  options.FillMode = dialog.FillMode();
  options.SmoothWindow = dialog.SmoothWindow();
  options.Manual = dialog.ManualTimeStamps();
  CheckManualStampsOfRows(table, options.Manual);
  options.ImportSettings = *parts_.Formats;
  // The gauge takes its step on the GUI thread as each column ends, the worker waiting for it
  // (a moment per column): the gauge stands at every column done, and a cancel given at a step
  // stops the import before the next column.
  options.OnColumnDone = [gauge = Gauge1](int done) {
    RunOnGuiThread([gauge, done] { gauge->setValue(1 + done); });
  };

  Gauge1->setRange(1, static_cast<int>(options.Parameters.size()) + 1);
  Gauge1->setValue(0);
  Gauge1->show();
  // The import runs as a job under the busy lock: the worker reads the import table and writes
  // the preparation pipeline and the project, which nothing on the GUI thread touches meanwhile
  // (the window takes no input, the filter chart shows copies and asks for no limits, the
  // project's events reach their handlers on the GUI thread, the worker waiting). "Отмена" in
  // the progress window stops it between two columns; the columns imported stay.
  auto result = std::make_shared<TQuickLoadResult>();
  TKorvel& korvel = parts_.Korvel();
  TDialogJob job;
  job.Finish = [this, manual = options.Manual, before = korvel.Project().SeriesCount()] {
    EndQuickLoad(manual, before);
  };
  job.Work = [&table, &korvel, options = std::move(options),
              result](TProgressToken* token) mutable {
    options.Token = token;
    *result = ::QuickLoadSeries(table, korvel.Preparer(), korvel.Project(), options);
  };
  job.Done = [result] {
    for (const std::string& message : result->Messages()) ShowMessage(message);
  };
  job.ShowProgress = true;
  job.CanCancel = true;
  RunDialogJob(std::move(job));
}

void TLoadPage::EndQuickLoad(const TManualTimeStamps& dialogStamps, int seriesBefore) {
  Gauge1->hide();
  parts_.RebuildSeriesTree();
  SetManualTimeStamps(dialogStamps);
  if (parts_.FilterPage != nullptr) parts_.FilterPage->DetachPreparedSeries();
  if (parts_.WorkSpace != nullptr && parts_.WorkSpace->Collapsed() &&
      parts_.Korvel().Project().SeriesCount() > seriesBefore)
    parts_.WorkSpace->Image1Click();
}
