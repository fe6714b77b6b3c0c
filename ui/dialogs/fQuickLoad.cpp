/*
 * Builds the quick-import dialog and turns its controls into the import's choices. The caller runs
 * Prepare, shows the dialog modally, then reads CheckedParameters, FillMode, SmoothWindow and
 * ManualTimeStamps, which only read widget state. The manual date and step controls are handled as
 * one group through ManualControls, which Prepare writes and ManualTimeStamps reads. Item 0 of the
 * list acts as a master tick, kept in step with the rest by CheckListBox1ClickCheck and
 * SelectAllChecked.
 */
#include "ui/dialogs/fQuickLoad.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>

#include "core/text/NumberText.h"
#include "ui/widgets/DateTimePickers.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/ManualTimeStampControls.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"

TFormQuickLoad* FormQuickLoad = nullptr;

TFormQuickLoad::TFormQuickLoad(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FormQuickLoad"));
  setWindowTitle(QStringLiteral("Автоматическая загрузка рядов"));
  setModal(true);

  Label1 = MakeLabel(this, "Label1", QStringLiteral("Выберите загружаемые ряды"));
  CheckListBox1 = MakeCheckListBox(this, "CheckListBox1");
  CheckListBox1->setMinimumSize(260, 320);

  CheckBox2 = MakeCheckBox(this, "CheckBox2", QStringLiteral("Ручной ввод даты"));
  GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral("Настройки даты"));
  DateTimePicker1 =
      MakeDatePicker(GroupBox1, "DateTimePicker1", QStringLiteral("dd.MM.yyyy"), QDate(2023, 1, 1));
  DateTimePicker2 = MakeTimePicker(GroupBox1, "DateTimePicker2", QTime(8, 46, 39));
  auto* step = MakeGroupBox(GroupBox1, "GroupBox2", QStringLiteral("Шаг дискретизации"));
  Edit1 = MakeEdit(step, "Edit1", QStringLiteral("0"));
  InstallKeyFilter(Edit1, TKeyFilter::Digits);
  DateTimePicker3 = MakeTimePicker(step, "DateTimePicker3", QTime(0, 1, 0));
  auto* stepLayout = new QGridLayout(step);
  stepLayout->addWidget(new QLabel(QStringLiteral("Дни"), step), 0, 0);
  stepLayout->addWidget(Edit1, 0, 1);
  stepLayout->addWidget(new QLabel(QStringLiteral("Время"), step), 1, 0);
  stepLayout->addWidget(DateTimePicker3, 1, 1);
  VBoxOn(GroupBox1, {new QLabel(QStringLiteral("Начальное время"), GroupBox1)})
      ->addLayout(HBox({DateTimePicker1, DateTimePicker2}));
  GroupBox1->layout()->addWidget(step);
  // Hidden until "Ручной ввод даты" is ticked; CheckBox2Click keeps the two in step.
  GroupBox1->hide();

  RadioGroup1 = Named(
      new TRadioGroup(QStringLiteral("Заполнять пропуски"),
                      {QStringLiteral("Средним значением"), QStringLiteral("Медианным значением"),
                       QStringLiteral("Предыдущим значением")},
                      this),
      "RadioGroup1");
  // Index 0 is the mean, the same result FillMode gives for any index other than 1 or 2.
  RadioGroup1->SetItemIndex(0);
  CheckBox1 = MakeCheckBox(this, "CheckBox1", QStringLiteral("Сгладить ряды"), false,
                           QStringLiteral("Сглаживание скользящим средним"));
  Edit2 = MakeEdit(this, "Edit2", QStringLiteral("0"));
  InstallKeyFilter(Edit2, TKeyFilter::Digits);
  Edit2->setEnabled(false);
  Label5 = MakeLabel(this, "Label5", QStringLiteral("0"));
  Button1 = MakeButton(this, "Button1", QStringLiteral("Загрузка"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Отмена"));
  Button1->setDefault(true);

  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // Every tick change in the list, item 0 included, goes through CheckListBox1ClickCheck.
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { CheckListBox1ClickCheck(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });

  auto* smoothing = Holder(
      this, HBox({new QLabel(QStringLiteral("Количество точек для сглаживания"), this), Edit2}));
  auto* rows =
      Holder(this, HBox({new QLabel(QStringLiteral("Количество строк данных в файле:"), this),
                         Label5, nullptr}));
  auto* right = VBox({CheckBox2, GroupBox1, RadioGroup1, CheckBox1, smoothing, rows, nullptr});
  auto* left = VBox({Label1, CheckListBox1});
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(Holder(this, HBox({nullptr, Button1, Button2})));
  // The dialog takes its layout's size, so showing or hiding GroupBox1 resizes it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ReserveTitleWidth(*this);
}

TFormQuickLoad::~TFormQuickLoad() {
  if (FormQuickLoad == this) FormQuickLoad = nullptr;
}

TManualTimeStampControls TFormQuickLoad::ManualControls() const {
  return {CheckBox2, DateTimePicker1, DateTimePicker2, Edit1, DateTimePicker3};
}

void TFormQuickLoad::Prepare(const std::vector<std::string>& names, int dataRows,
                             const TManualTimeStamps& manual) {
  {
    // Signals are blocked while the list is rebuilt, so adding items does not run
    // CheckListBox1ClickCheck for each one.
    const QSignalBlocker blocker(CheckListBox1);
    CheckListBox1->clear();
    auto add = [this](const QString& text) {
      auto* item = new QListWidgetItem(text, CheckListBox1);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    };
    add(QStringLiteral("Выбрать все"));
    for (const std::string& name : names) add(QString::fromStdString(name));
  }
  // Must match the new, unticked item 0. If it stayed true, ticking item 3 would be read as
  // unticking "Выбрать все" and would untick every item, item 3 included.
  SelectAllChecked = false;
  RadioGroup1->SetItemIndex(0);
  CheckBox1->setChecked(false);
  // Called directly because setChecked(false) emits toggled only on a change; either way Edit2
  // ends up disabled.
  CheckBox1Click();
  Label5->setText(QString::number(dataRows));
  ManualControls().Write(manual);
  // Makes GroupBox1's visibility match CheckBox2 after the copy.
  CheckBox2Click();
}

std::vector<int> TFormQuickLoad::CheckedParameters() const {
  std::vector<int> parameters;
  // Starts at 1 to skip "Выбрать все". Item i maps to parameter i - 1, so ticks on items 1 and 3
  // give {0, 2}.
  for (int i = 1; i < CheckListBox1->count(); ++i)
    if (CheckListBox1->item(i)->checkState() == Qt::Checked) parameters.push_back(i - 1);
  return parameters;
}

TGapFillMode TFormQuickLoad::FillMode() const {
  switch (RadioGroup1->ItemIndex()) {
    case 1:
      return TGapFillMode::Median;
    case 2:
      return TGapFillMode::Previous;
    default:
      return TGapFillMode::Mean;
  }
}

int TFormQuickLoad::SmoothWindow() const {
  // ParseInteger runs only while the box is ticked, so a bad count in the disabled field never
  // throws.
  return CheckBox1->isChecked() ? ParseInteger(Edit2->text().toStdString()) : 0;
}

TManualTimeStamps TFormQuickLoad::ManualTimeStamps() const { return ManualControls().Read(); }

void TFormQuickLoad::FormShow() { SelectAllChecked = false; }

// Acts only when item 0's state differs from the remembered one, that is when "Выбрать все" itself
// was toggled; then every other item takes its state. For example, with nothing ticked, ticking
// item 0 ticks items 1 to n. A tick on any other item only refreshes the remembered state.
void TFormQuickLoad::CheckListBox1ClickCheck() {
  if (CheckListBox1->count() == 0) return;
  const Qt::CheckState all = CheckListBox1->item(0)->checkState();
  const bool checked = all == Qt::Checked;
  if (checked != SelectAllChecked) {
    // Blocked so the bulk setCheckState calls do not re-enter this handler once per item.
    const QSignalBlocker blocker(CheckListBox1);
    for (int i = 1; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(all);
  }
  SelectAllChecked = checked;
}

void TFormQuickLoad::CheckBox1Click() { Edit2->setEnabled(CheckBox1->isChecked()); }

void TFormQuickLoad::CheckBox2Click() { GroupBox1->setVisible(CheckBox2->isChecked()); }

void TFormQuickLoad::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  // Centred on every showing, because the dialog is reused.
  CentreOnOwner(*this);
}
