#include "ui/pages/pageLoad.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "ui/widgets/ManualTimeStampControls.h"
#include "ui/widgets/ProgressGauge.h"
#include "ui/widgets/uComponents.h"

TLoadPage::TLoadPage(TFormMain& form) : TMainPage(form, "TabSheet1", QStringLiteral("Общая")) {
  LoadGroup = MakeGroupBox(this, nullptr, QStringLiteral("Загрузить ряды"));
  Button1 = MakeButton(LoadGroup, "Button1", QStringLiteral("Обзор..."));
  Edit1 = MakeEdit(LoadGroup, "Edit1", {}, true);
  HBoxOn(LoadGroup, {Button1, Edit1});

  GroupBox10 = MakeGroupBox(this, "GroupBox10", QStringLiteral("Загруженные данные"));
  Button4 = MakeButton(GroupBox10, "Button4", QStringLiteral("Выбрать ряды"),
                       QStringLiteral("Быстрый выбор параметров для работы"));
  Gauge1 = Named(new TProgressGauge(GroupBox10), "Gauge1");
  Gauge1->hide();
  VBoxOn(GroupBox10, {})->addLayout(HBox({Button4, Gauge1, nullptr}));

  GroupBox9 = MakeGroupBox(this, "GroupBox9", QStringLiteral("Общая информация"));
  GroupBox9->setFixedWidth(kInfoGroupWidth);
  GroupBox9->setMinimumHeight(280);
  VBoxOn(GroupBox9, {})->setContentsMargins(0, 0, 0, 0);

  CheckBox2 = MakeCheckBox(this, "CheckBox2", QStringLiteral("Ручной ввод даты"));
  DateSettingsGroup = MakeGroupBox(this, nullptr, QStringLiteral("Настройки даты"));
  DateSettingsGroup->setFixedWidth(kInfoGroupWidth);
  Label1 = MakeLabel(DateSettingsGroup, "Label1", QStringLiteral("Начальное время"));
  DateTimePicker1 = Named(new QDateEdit(QDate(2023, 1, 1), DateSettingsGroup), "DateTimePicker1");
  DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DateTimePicker2 = Named(new QTimeEdit(QTime(8, 46, 39), DateSettingsGroup), "DateTimePicker2");
  DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  StepGroup = MakeGroupBox(DateSettingsGroup, nullptr, QStringLiteral("Шаг дискретизации"));
  Edit18 = MakeEdit(StepGroup, "Edit18", QStringLiteral("0"));
  DateTimePicker4 = Named(new QTimeEdit(QTime(0, 1, 0), StepGroup), "DateTimePicker4");
  DateTimePicker4->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  auto* step = new QGridLayout(StepGroup);
  step->addWidget(new QLabel(QStringLiteral("Дни"), StepGroup), 0, 0);
  step->addWidget(Edit18, 0, 1);
  step->addWidget(new QLabel(QStringLiteral("Время"), StepGroup), 1, 0);
  step->addWidget(DateTimePicker4, 1, 1);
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

void TLoadPage::ShowLoadInfo() {}

void TLoadPage::LoadInfoCellEdited(editingStringGrid*, int, int, const QString&, bool&) {}

QString TLoadPage::LoadInfoGridShowHint(int, int) const { return {}; }
