#include "ui/pages/pageFragmentStatistics.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "ui/charts/classChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/uComponents.h"

TFragmentStatisticsPage::TFragmentStatisticsPage(TFormMain& form)
    : TMainPage(form, "TabSheet2", QStringLiteral("Статистика по фрагментам")) {
  PageControl3 = Named(new QTabWidget(this), "PageControl3");

  TabSheet10 = Named(new QWidget(PageControl3), "TabSheet10");
  ComboBox2 = MakeComboBox(TabSheet10, "ComboBox2");
  Button3 = MakeButton(TabSheet10, "Button3", QStringLiteral("Загрузить"));
  auto* statistics = MakeGroupBox(TabSheet10, nullptr, QStringLiteral("Статистики по интервалам"));
  StringGrid7 = MakeGrid(statistics, "StringGrid7", 1, 11, 0, 0);
  StringGrid7->SetDefaultColWidth(220);
  VBoxOn(statistics, {StringGrid7});
  auto* choose = HBox(
      {MakeLabel(TabSheet10, nullptr, QStringLiteral("Параметр")), ComboBox2, Button3, nullptr});
  choose->setStretch(1, 1);
  VBoxOn(TabSheet10, {})->addLayout(choose);
  TabSheet10->layout()->addWidget(statistics);

  TabSheet11 = Named(new QWidget(PageControl3), "TabSheet11");
  Edit4 = MakeEdit(TabSheet11, "Edit4", {}, true);
  Edit4->setPlaceholderText(QStringLiteral("Параметр1"));
  Edit10 = MakeEdit(TabSheet11, "Edit10", {}, true);
  Edit10->setPlaceholderText(QStringLiteral("Параметр2"));
  ComboBox1 = MakeComboBox(TabSheet11, "ComboBox1");
  Edit11 = MakeEdit(TabSheet11, "Edit11", QStringLiteral("0"));
  Button7 = MakeButton(TabSheet11, "Button7", QStringLiteral("Загрузить"));
  Chart5 = MakeChart(TabSheet11, "Chart5");
  Chart6 = MakeChart(TabSheet11, "Chart6");
  Chart7 = MakeChart(TabSheet11, "Chart7");
  auto* fields = new QGridLayout;
  const QString captions[] = {QStringLiteral("Первый параметр"), QStringLiteral("Второй параметр"),
                              QStringLiteral("Интервал"), QStringLiteral("Величина лага:")};
  QWidget* controls[] = {Edit4, Edit10, ComboBox1, Edit11};
  for (int i = 0; i < 4; ++i) {
    fields->addWidget(new QLabel(captions[i], TabSheet11), 0, i);
    fields->addWidget(controls[i], 1, i);
    fields->setColumnStretch(i, 1);
  }
  fields->addWidget(Button7, 1, 4);
  auto* charts = new QGridLayout;
  charts->addWidget(Chart5, 0, 0);
  charts->addWidget(Chart6, 0, 1);
  charts->addWidget(Chart7, 1, 0, 1, 2);
  auto* correlation = new QVBoxLayout(TabSheet11);
  correlation->addLayout(fields);
  correlation->addLayout(charts, 1);

  PageControl3->addTab(TabSheet10, QStringLiteral("Статистики"));
  PageControl3->addTab(TabSheet11, QStringLiteral("Корреляция"));
  VBoxOn(this, {PageControl3});
}

void TFragmentStatisticsPage::ClearPage() {
  for (TChart* chart : {Chart5, Chart6, Chart7}) ClearChartSeries(*chart);
  for (int col = 1; col < StringGrid7->ColCount(); ++col)
    for (int row = 0; row < StringGrid7->RowCount(); ++row) StringGrid7->SetCells(col, row, {});
  StringGrid7->SetColCount(1);
  Edit4->clear();
  Edit10->clear();
  Edit11->setText(QStringLiteral("0"));
  ComboBox2->clear();
  ComboBox1->clear();
}

void TFragmentStatisticsPage::SetFragmentCorrelationPair() {}
