#include "ui/pages/pageAveragedModel.h"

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
#include "ui/widgets/uImageLists.h"

TAveragedModelPage::TAveragedModelPage(TFormMain& form)
    : TMainPage(form, "TabSheet14", QStringLiteral("2 метод")) {
  PageControl5 = Named(new QTabWidget(this), "PageControl5");

  TabSheet15 = Named(new QWidget(PageControl5), "TabSheet15");
  ListBox1 = MakeListBox(TabSheet15, "ListBox1", QStringLiteral("Перетащите выбранные ряды"));
  ListBox1->setMaximumHeight(60);
  ListBox4 = MakeListBox(TabSheet15, "ListBox4",
                         QStringLiteral("Перетащите выбранные ряды. Для удаления дважды кликните "
                                        "по выбранному праметру."));
  CheckListBox3 = MakeCheckListBox(TabSheet15, "CheckListBox3");
  Button14 = MakeButton(TabSheet15, "Button14", QStringLiteral("Расчет"));
  GroupBox35 = MakeGroupBox(TabSheet15, "GroupBox35", QStringLiteral("Выбор моделей"),
                            QStringLiteral("Для задания фильтров - нажмите ЛКМ по заголовку. Для "
                                           "сортировки нажмите ПКМ в заданном столбце. "));
  VBoxOn(GroupBox35, {});
  Image3 = MakeLabel(TabSheet15, "Image3", {});
  Image3->setPixmap(FilterPicture());
  Image3->hide();
  AveragedGroup = MakeGroupBox(TabSheet15, nullptr, QStringLiteral("Регуляризованная модель"),
                               QStringLiteral("Сохранить полученную модель"));
  SpeedButton12 =
      MakeSpeedButton(AveragedGroup, "SpeedButton12", QStringLiteral("Сохранить полученную модель"),
                      QStringLiteral("S"));
  Button15 = MakeButton(AveragedGroup, "Button15", QStringLiteral("Расчет"));
  Edit14 = MakeFormulaField(AveragedGroup, "Edit14");
  HBoxOn(AveragedGroup, {SpeedButton12, Button15, Edit14});
  static_cast<QHBoxLayout*>(AveragedGroup->layout())->setStretch(2, 1);
  auto* lists =
      VBox({Captioned(TabSheet15, QStringLiteral("Выходной параметр"), ListBox1),
            Captioned(TabSheet15, QStringLiteral("Входной параметр"), ListBox4),
            Captioned(TabSheet15, QStringLiteral("Обучающие интервалы"), CheckListBox3), Button14});
  auto* models = VBox({GroupBox35, AveragedGroup});
  models->setStretch(0, 1);
  auto* calculation = new QHBoxLayout(TabSheet15);
  calculation->addLayout(lists);
  calculation->addLayout(models, 1);

  TabSheet16 = Named(new QWidget(PageControl5), "TabSheet16");
  StringGrid2 = MakeGrid(TabSheet16, "StringGrid2", 2, 10, 1, 1);
  StringGrid2->SetDefaultColWidth(150);
  StringGrid2->setMinimumWidth(370);
  Chart10 = MakeChart(TabSheet16, "Chart10");
  CheckBox7 = MakeCheckBox(TabSheet16, "CheckBox7", QStringLiteral("Маркеры"));
  auto* modelGroup = MakeGroupBox(TabSheet16, nullptr, QStringLiteral("Модель"));
  Edit15 = MakeFormulaField(modelGroup, "Edit15");
  Button17 = MakeReportButton(modelGroup, "Button17");
  HBoxOn(modelGroup, {Edit15, Button17});
  static_cast<QHBoxLayout*>(modelGroup->layout())->setStretch(0, 1);
  auto* statistics = new QGridLayout(TabSheet16);
  statistics->addWidget(modelGroup, 0, 0, 1, 2);
  statistics->addWidget(StringGrid2, 1, 0);
  statistics->addWidget(Chart10, 1, 1);
  statistics->addWidget(CheckBox7, 2, 1);
  statistics->setColumnStretch(1, 1);
  statistics->setRowStretch(1, 1);

  PageControl5->addTab(TabSheet15, QStringLiteral("Расчет"));
  PageControl5->addTab(TabSheet16, QStringLiteral("Статистика"));
  VBoxOn(this, {PageControl5});
}

void TAveragedModelPage::ClearPage() {
  ClearChartSeries(*Chart10);
  ClearValueColumn(*StringGrid2);
  Edit14->clear();
  Edit15->clear();
  ListBox1->clear();
  ListBox4->clear();
  CheckListBox3->clear();
}

bool TAveragedModelPage::ModelRowSelected(int) const { return false; }

void TAveragedModelPage::ToggleModelRow(int) {}
