#include "ui/pages/pageRegression.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "ui/charts/classChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr const char* kOutputHint = "Перетащите выбранные ряды";
constexpr const char* kInputHint =
    "Перетащите выбранные ряды. Для удаления дважды кликните по выбранному параметру.";

}  // namespace

TRegressionPage::TRegressionPage(TFormMain& form)
    : TMainPage(form, "TabSheet5", QStringLiteral("Статическая идентификация")) {
  PageControl4 = Named(new QTabWidget(this), "PageControl4");

  TabSheet12 = Named(new QWidget(PageControl4), "TabSheet12");
  ListBox2 = MakeListBox(TabSheet12, "ListBox2", QString::fromUtf8(kOutputHint));
  ListBox2->setMaximumHeight(60);
  ListBox3 = MakeListBox(TabSheet12, "ListBox3", QString::fromUtf8(kInputHint));
  CheckListBox1 = MakeCheckListBox(TabSheet12, "CheckListBox1");
  CheckBox11 =
      MakeCheckBox(TabSheet12, "CheckBox11", QStringLiteral("Учитывать свободный член"), true);
  Button2 = MakeButton(TabSheet12, "Button2", QStringLiteral("Расчет"));
  SpeedButton10 =
      MakeSpeedButton(TabSheet12, "SpeedButton10", QStringLiteral("Сохранить полученную модель"),
                      QStringLiteral("S"));
  Edit12 = MakeFormulaField(TabSheet12, "Edit12");
  StringGrid1 = MakeGrid(TabSheet12, "StringGrid1", 2, 10, 1, 1);
  StringGrid1->SetDefaultColWidth(150);
  StringGrid1->setMinimumWidth(370);
  Chart8 = MakeChart(TabSheet12, "Chart8");
  CheckBox4 = MakeCheckBox(TabSheet12, "CheckBox4", QStringLiteral("Маркеры"));
  auto* lists = VBox({Captioned(TabSheet12, QStringLiteral("Выходной параметр"), ListBox2),
                      Captioned(TabSheet12, QStringLiteral("Входные параметры"), ListBox3),
                      Captioned(TabSheet12, QStringLiteral("Обучающие интервалы"), CheckListBox1),
                      CheckBox11});
  lists->addLayout(HBox({Button2, SpeedButton10, nullptr}));
  auto* results = VBox({Edit12});
  results->addLayout(HBox({StringGrid1, Chart8}), 1);
  static_cast<QHBoxLayout*>(results->itemAt(1)->layout())->setStretch(1, 1);
  results->addWidget(CheckBox4);
  auto* model = new QHBoxLayout(TabSheet12);
  model->addLayout(lists);
  model->addLayout(results, 1);

  TabSheet13 = Named(new QWidget(PageControl4), "TabSheet13");
  StringGrid8 = MakeGrid(TabSheet13, "StringGrid8", 2, 10, 1, 1);
  StringGrid8->SetDefaultColWidth(150);
  StringGrid8->setMaximumHeight(290);
  Chart9 = MakeChart(TabSheet13, "Chart9");
  CheckBox3 = MakeCheckBox(TabSheet13, "CheckBox3", QStringLiteral("Маркеры"));
  auto* modelGroup = MakeGroupBox(TabSheet13, nullptr, QStringLiteral("Модель"));
  Edit13 = MakeFormulaField(modelGroup, "Edit13");
  Button12 = MakeButton(modelGroup, "Button12", QStringLiteral("Расчет"));
  Button13 = MakeReportButton(modelGroup, "Button13");
  HBoxOn(modelGroup, {Edit13, Button12, Button13});
  static_cast<QHBoxLayout*>(modelGroup->layout())->setStretch(0, 1);
  CheckListBox2 = MakeCheckListBox(TabSheet13, "CheckListBox2");
  auto* test = new QGridLayout(TabSheet13);
  test->addWidget(modelGroup, 0, 0, 1, 2);
  test->addWidget(StringGrid8, 1, 0);
  test->addWidget(Captioned(TabSheet13, QStringLiteral("Тестовые интервалы"), CheckListBox2), 1, 1);
  test->addWidget(Chart9, 2, 0, 1, 2);
  test->addWidget(CheckBox3, 3, 0);
  test->setRowStretch(2, 1);
  test->setColumnStretch(0, 1);

  PageControl4->addTab(TabSheet12, QStringLiteral("Модель"));
  PageControl4->addTab(TabSheet13, QStringLiteral("Статистики"));
  VBoxOn(this, {PageControl4});
}

void TRegressionPage::ClearPage() {
  for (TChart* chart : {Chart8, Chart9}) ClearChartSeries(*chart);
  ClearValueColumn(*StringGrid1);
  ClearValueColumn(*StringGrid8);
  StringGrid8->SetColCount(2);
  Edit12->clear();
  Edit13->clear();
  ListBox2->clear();
  ListBox3->clear();
  CheckListBox1->clear();
  CheckListBox2->clear();
}
