/*
 * Builds and drives the "Общая" page. The constructor lays out the load group, the loaded-data
 * group with its hidden gauge, the information group and the manual date settings. Bind connects
 * the page's own controls, while LinksSet attaches to the import table, information grid and
 * import menu that the links give, undoing earlier attachments first. Manual time stamps flow both
 * ways between the controls and the table, and syncingStamps_ keeps either side from echoing the
 * other. The quick import reads the dialog's options and then runs ::QuickLoadSeries as a job
 * whose Done reports messages and whose Finish restores the page through EndQuickLoad.
 */
#include "ui/pages/pageLoad.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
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
#include "ui/pages/GridCaptions.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/DateTimePickers.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/GuiThread.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/LoadDataGrid.h"
#include "ui/widgets/ManualTimeStampControls.h"
#include "ui/widgets/ProgressGauge.h"
#include "ui/widgets/classEditingStringGrid.h"
#include "ui/widgets/uComponents.h"

namespace {

// Legend of the date format letters, returned by LoadInfoGridShowHint over the caption of row 6
// ("Формат даты").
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
// Legend of the time format letters, returned by LoadInfoGridShowHint over the caption of row 7
// ("Формат времени").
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
  // Stays hidden until QuickLoadSeries shows it; EndQuickLoad hides it again when the job ends.
  Gauge1->hide();
  // The gauge takes the row beside the button while it is shown, so that its progress reads
  // at a glance; hidden, the row's space stays empty.
  QHBoxLayout* buttonRow = HBox({Button4, Gauge1, nullptr});
  buttonRow->setStretch(1, 1);
  buttonRow->setStretch(2, 0);
  VBoxOn(GroupBox10, {})->addLayout(buttonRow);

  GroupBox9 = MakeGroupBox(this, "GroupBox9", QStringLiteral("Общая информация"));
  // Only the starting width; FitInfoGroup widens the group later when the information grid's texts
  // need more room.
  GroupBox9->setFixedWidth(kInfoGroupWidth);
  GroupBox9->setMinimumHeight(280);
  // Zero margins so the information grid placed here fills the group; FitInfoGroup still adds
  // whatever margins the layout has to the width it computes.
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
  // Digits only, so the step days text stays a whole number; Edit18Exit turns an emptied edit back
  // into "0".
  InstallKeyFilter(Edit18, TKeyFilter::Digits);
  VBoxOn(DateSettingsGroup, {Label1})->addLayout(HBox({DateTimePicker1, DateTimePicker2}));
  DateSettingsGroup->layout()->addWidget(StepGroup);
  // Hidden at start; CheckBox2Click and SetManualTimeStamps show it exactly while CheckBox2 is
  // checked.
  DateSettingsGroup->hide();

  auto* left = VBox({GroupBox9, CheckBox2, DateSettingsGroup, nullptr});
  auto* right = VBox({LoadGroup, GroupBox10});
  // Stretch index 1 is GroupBox10, so the import table takes the vertical space left after the
  // load group.
  static_cast<QBoxLayout*>(right)->setStretch(1, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  // The right column takes all spare width; the left column keeps the fixed width of its groups.
  layout->addLayout(right, 1);
}

void TLoadPage::SetGridTexts() {
  editingStringGrid* info = Links().LoadInfoGrid;
  if (info == nullptr) return;
  // Eight rows, with captions in column 0; ShowLoadInfo fills column 1 in the same row order.
  info->SetRowCount(8);
  info->SetColCount(2);
  SetCaptionColumn(*info, 0, 0,
                   {QStringLiteral("Имя файла"), QStringLiteral("Столбец времени"),
                    QStringLiteral("Строка имени трендов"), QStringLiteral("Первая строка данных"),
                    QStringLiteral("Количество столбцов"), QStringLiteral("Количество строк"),
                    QStringLiteral("Формат даты"), QStringLiteral("Формат времени")});
  // Only column 1 of rows 1, 2, 3, 6 and 7 is editable, the rows LoadInfoCellEdited handles; file
  // name, column count and row count are shown only.
  for (int editable : {1, 2, 3, 6, 7}) info->AddEditableCell(1, editable);
  FitInfoGroup();
}

void TLoadPage::ClearPage() { Edit1->clear(); }

void TLoadPage::Bind() {
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(Button4, &QPushButton::clicked, this, Guarded([this] { Button4Click(); }));
  // CheckBox2's toggled signal is connected twice, and Qt runs the slots in connection order: the
  // visibility handler first, then the stamps write below.
  connect(CheckBox2, &QCheckBox::toggled, this, Guarded([this] { CheckBox2Click(); }));
  connect(Edit18, &QLineEdit::editingFinished, this, Guarded([this] { Edit18Exit(); }));
  // Whichever way a control changes (the user, the import's end, a test), the table follows.
  const auto edited = Guarded([this] { ManualTimeStampsEdited(); });
  connect(CheckBox2, &QCheckBox::toggled, this, edited);
  connect(DateTimePicker1, &QDateEdit::dateChanged, this, edited);
  connect(DateTimePicker2, &QTimeEdit::timeChanged, this, edited);
  connect(Edit18, &QLineEdit::textChanged, this, edited);
  connect(DateTimePicker4, &QTimeEdit::timeChanged, this, edited);
}

void TLoadPage::LinksSet() {
  // Drops the follower, grid callbacks and menu bindings of any earlier links, so calling LinksSet
  // again never binds twice.
  bindings_.Undo();
  const TPageLinks& links = Links();
  if (links.Table != nullptr) {
    TLoadData& table = *links.Table;
    TLoadData::TFollower follower;
    follower.Changed = [this](TLoadData&) { ShowLoadInfo(); };
    follower.ManualTimeStampsChanged = [this](TLoadData& sender) {
      // Stamps the table gets from elsewhere, for example in EndQuickLoad, are written into the
      // controls; skipped while the page itself is writing.
      if (!syncingStamps_) SetManualTimeStamps(sender.ManualTimeStamps());
    };
    const TLoadData::TFollowerKey key = table.AddFollower(std::move(follower));
    // The key lets Undo remove exactly this follower; the table is held by reference and must live
    // until then.
    bindings_.Add([&table, key] { table.RemoveFollower(key); });
    // From now on the table holds what the controls show.
    ManualTimeStampsEdited();
  }
  if (editingStringGrid* info = links.LoadInfoGrid) {
    // The grid calls this before storing a typed value; setting canWrite false keeps the cell's
    // old text.
    info->OnWriteValue = [this](editingStringGrid* sender, int col, int row, const QString& value,
                                bool& canWrite) {
      // A number that does not convert stops the write and is shown by the general handler.
      try {
        LoadInfoCellEdited(sender, col, row, value, canWrite);
      } catch (...) {
        canWrite = false;
        ShowApplicationException(std::current_exception());
      }
    };
    InstallCellHint(*info, [this](int col, int row) { return LoadInfoGridShowHint(col, row); });
    // Clears the write callback and the hint when the links change, so the grid never calls into
    // this page under other links.
    bindings_.Add([info] {
      info->OnWriteValue = nullptr;
      RemoveCellHint(*info);
    });
  }
  // Menu items are found by object name, so the main window's menu must keep the names N8, N9 and
  // N10.
  if (const QMenu* menu = links.ImportTableMenu)
    bindings_.BindMenuItems(
        *menu, this, {{"N8", [this] { N8Click(); }}, {"N9", [this] { N9Click(); }}, {"N10", [this] {
                                                                                       N10Click();
                                                                                     }}});
}

TManualTimeStampControls TLoadPage::ManualControls() const {
  return {CheckBox2, DateTimePicker1, DateTimePicker2, Edit18, DateTimePicker4};
}

TManualTimeStamps TLoadPage::ManualTimeStamps() const { return ManualControls().Read(); }

void TLoadPage::SetManualTimeStamps(const TManualTimeStamps& manual) {
  {
    // The controls' changes one by one are no stamps of their own.
    const QScopedValueRollback syncing(syncingStamps_, true);
    // Each control's change signal reaches ManualTimeStampsEdited, which returns at once while the
    // flag is set.
    ManualControls().Write(manual);
    DateSettingsGroup->setVisible(CheckBox2->isChecked());
  }
  // Called once the flag is restored, it pushes the complete set into the table in one write
  // instead of one write per control.
  ManualTimeStampsEdited();
}

void TLoadPage::ManualTimeStampsEdited() {
  // Nothing to write while syncing or without an import table.
  if (syncingStamps_ || Links().Table == nullptr) return;
  // Held during the table write so the table's ManualTimeStampsChanged follower does not write the
  // same stamps back into the controls.
  const QScopedValueRollback syncing(syncingStamps_, true);
  Links().Table->SetManualTimeStamps(ManualTimeStamps());
}

void TLoadPage::Button1Click() {
  if (!Links().OpenDataFile) return;
  const QString fileName = Links().OpenDataFile();
  // An empty name, as when the file choice is cancelled, leaves Edit1 unchanged.
  if (!fileName.isEmpty()) Edit1->setText(fileName);
}

TLoadDataGrid* TLoadPage::PopupTable() const {
  if (Links().ImportTableMenu == nullptr) return nullptr;
  // PopupComponent gives the widget the menu was opened on; qobject_cast yields null when it is no
  // TLoadDataGrid, and then N8–N10 do nothing.
  return qobject_cast<TLoadDataGrid*>(PopupComponent(*Links().ImportTableMenu));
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
  const TPageLinks& links = Links();
  // All three links are needed: the table for the values, the formats for rows 6 and 7, and the
  // grid to show them.
  if (links.Table == nullptr || links.LoadInfoGrid == nullptr || links.ImportFormats == nullptr)
    return;
  const TLoadData& table = *links.Table;
  const TFormatSettings& formats = *links.ImportFormats;
  editingStringGrid& info = *links.LoadInfoGrid;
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
  // values[row] goes to row row, so the array's order must match the captions set in SetGridTexts.
  for (int row = 0; row < 8; ++row) info.SetCells(1, row, values[row]);
  FitInfoGroup();
}

void TLoadPage::FitInfoGroup() {
  if (Links().LoadInfoGrid == nullptr) return;
  editingStringGrid& info = *Links().LoadInfoGrid;
  info.WidenColumnToTexts(0);
  info.WidenColumnToTexts(1);
  // The group as wide as the two columns and what lies beside them: the group's frame, its
  // layout's margins and the table's frame (the table cannot scroll sideways).
  const QMargins frame = GroupBox9->contentsMargins();
  const QMargins margins = GroupBox9->layout()->contentsMargins();
  const int beside =
      frame.left() + frame.right() + margins.left() + margins.right() + 2 * info.frameWidth();
  // Example: columns 180 and 150 with beside 6 give 336, wider than 290, so 336 is used; columns
  // 120 and 100 give 226, so the designed 290 stays.
  const int width = std::max(kInfoGroupWidth, info.ColWidth(0) + info.ColWidth(1) + beside);
  GroupBox9->setFixedWidth(width);
  // The date settings group takes the same width, so the left column stays one width.
  DateSettingsGroup->setFixedWidth(width);
}

void TLoadPage::LoadInfoCellEdited(editingStringGrid*, int, int row, const QString& value,
                                   bool& canWrite) {
  // Without these links canWrite is left as it came and the table is not touched.
  if (Links().Table == nullptr || Links().ImportFormats == nullptr) return;
  TLoadData& table = *Links().Table;
  TFormatSettings& formats = *Links().ImportFormats;
  const std::string text = value.toStdString();
  // Rows 1–3 parse before any setter runs, and a throw is caught in LinksSet, which vetoes the
  // write. Rows 6 and 7 set canWrite from the format check, and other rows leave it as it came.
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
      canWrite = CheckDateFormat(text, formats);
      break;
    case 7:
      canWrite = CheckTimeFormat(text, formats);
      break;
    default:
      break;
  }
  // Runs after a refused format too, so the followers (ShowLoadInfo among them) refill column 1
  // from the table and formats.
  table.DoChange();
}

QString TLoadPage::LoadInfoGridShowHint(int col, int row) const {
  // Hints only over the caption column.
  if (col != 0) return {};
  if (row == 6) return kDateLettersHint;
  if (row == 7) return kTimeLettersHint;
  return {};
}

void TLoadPage::CheckBox2Click() { DateSettingsGroup->setVisible(CheckBox2->isChecked()); }

void TLoadPage::Edit18Exit() {
  // setText also emits textChanged, so the "0" reaches the table's manual stamps.
  if (Edit18->text().isEmpty()) Edit18->setText(QStringLiteral("0"));
}

bool TLoadPage::CheckDateColumn() {
  const TPageLinks& links = Links();
  // False without a table, formats or loaded data; no message is shown then.
  if (links.Table == nullptr || links.ImportFormats == nullptr || !links.Table->Loaded())
    return false;
  // The leading :: calls the free function, not this member of the same name.
  const TTimeColumnCheck check = ::CheckDateColumn(*links.Table, *links.ImportFormats);
  if (!check.Message.empty()) ShowMessage(check.Message);
  return check.Passed;
}

void TLoadPage::Button4Click() {
  // The check only shows its message; the quick import runs whatever it returns.
  CheckDateColumn();
  QuickLoadSeries();
}

void TLoadPage::QuickLoadSeries() {
  const TPageLinks& links = Links();
  if (links.Table == nullptr || !links.Table->Loaded() || links.ImportFormats == nullptr ||
      links.Korvel == nullptr || FormQuickLoad == nullptr)
    return;
  const TLoadData& table = *links.Table;
  TFormQuickLoad& dialog = *FormQuickLoad;
  // The dialog gets the parameter names and the number of data rows. Example: RowCount 1000 with
  // first data row 3 gives 997.
  dialog.Prepare(table.ParamNames(), table.RowCount() - table.FirstDataRow(),
                 table.ManualTimeStamps());
  if (ShowModal(dialog) != QDialog::Accepted) return;

  // Every entry is read before anything changes: a text that is no whole number, or manual stamps
  // that leave the calendar, stop here.
  TQuickLoadOptions options;
  options.Parameters = dialog.CheckedParameters();
  options.FillMode = dialog.FillMode();
  options.SmoothWindow = dialog.SmoothWindow();
  options.Manual = dialog.ManualTimeStamps();
  CheckManualStampsOfRows(table, options.Manual);
  options.ImportSettings = *links.ImportFormats;
  // The gauge takes its step on the GUI thread as each column ends, the worker waiting for it
  // (a moment per column): the gauge stands at every column done, and a cancel given at a step
  // stops the import before the next column.
  options.OnColumnDone = [gauge = Gauge1](int done) {
    // Value 1 + done on a range of 1 to n + 1. Example: with 3 columns, the third column done
    // gives 4, the maximum.
    RunOnGuiThread([gauge, done] { gauge->setValue(1 + done); });
  };

  // Example: 5 parameters give a range of 1 to 6.
  Gauge1->setRange(1, static_cast<int>(options.Parameters.size()) + 1);
  Gauge1->setValue(0);
  Gauge1->show();
  // The import runs as a job under the busy lock: the worker reads the import table and writes
  // the preparation pipeline and the project, which nothing on the GUI thread touches meanwhile
  // (the window takes no input, the filter chart shows copies and asks for no limits, the
  // project's events reach their handlers on the GUI thread, the worker waiting). "Отмена" in
  // the progress window stops it between two columns; the columns imported stay.
  auto result = std::make_shared<TQuickLoadResult>();
  TKorvel& korvel = *links.Korvel;
  TDialogJob job;
  // The series count is taken before the job starts, so EndQuickLoad can tell whether the import
  // added series.
  job.Finish = [this, manual = options.Manual, before = korvel.Project().SeriesCount()] {
    EndQuickLoad(manual, before);
  };
  // The table and korvel are captured by reference and must outlive the job.
  job.Work = [&table, &korvel, options = std::move(options),
              result](TProgressToken* token) mutable {
    // The token is only known when the job runs, so it goes into the options here.
    options.Token = token;
    *result = ::QuickLoadSeries(table, korvel.Preparer(), korvel.Project(), options);
  };
  job.Done = [result] {
    for (const std::string& message : result->Messages()) ShowMessage(message);
  };
  job.ShowProgress = true;
  job.CanCancel = true;
  // Returns as the job starts; the gauge and EndQuickLoad follow through the callbacks.
  RunJob(std::move(job));
}

void TLoadPage::EndQuickLoad(const TManualTimeStamps& dialogStamps, int seriesBefore) {
  Gauge1->hide();
  const TPageLinks& links = Links();
  if (links.RebuildSeriesTree) links.RebuildSeriesTree();
  if (links.Table != nullptr) {
    // Also reaches the follower set in LinksSet, which writes these stamps into the page's
    // controls.
    links.Table->SetManualTimeStamps(dialogStamps);  // the page shows them as the table's
    links.Table->DoImported();
  }
  // Example: 4 series before and 6 after opens the workspace; a cancel before the first column
  // leaves 4, and the workspace stays closed.
  if (links.ShowWorkSpace && links.Korvel != nullptr &&
      links.Korvel->Project().SeriesCount() > seriesBefore)
    links.ShowWorkSpace();
}
