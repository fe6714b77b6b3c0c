#include "ui/pages/pageCorrelation.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/charts/classChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/uComponents.h"

TCorrelationPage::TCorrelationPage(TFormMain& form)
    : TMainPage(form, "TabSheet6", QStringLiteral("Корреляция")) {
  Edit2 = MakeEdit(this, "Edit2", {}, true);
  Edit2->setPlaceholderText(QStringLiteral("Параметр1"));
  Edit3 = MakeEdit(this, "Edit3", {}, true);
  Edit3->setPlaceholderText(QStringLiteral("Параметр2"));
  Label9 = MakeLabel(this, "Label9", QStringLiteral("Лаг:"));
  Edit5 = MakeEdit(this, "Edit5", QStringLiteral("0"));
  Button6 =
      MakeButton(this, "Button6", QStringLiteral("Расчет"), QStringLiteral("Расчет корреляций"));
  Button5 = MakeButton(this, "Button5", QStringLiteral("Тепловая карта"),
                       QStringLiteral("Тепловая карта коэффициентов парной корреляции всех "
                                      "параметров"));
  Chart2 = MakeChart(this, "Chart2");
  Chart3 = MakeChart(this, "Chart3");
  Chart4 = MakeChart(this, "Chart4");

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("Первый параметр"), this), 0, 0);
  fields->addWidget(Edit2, 1, 0);
  fields->addWidget(new QLabel(QStringLiteral("Второй параметр"), this), 0, 1);
  fields->addWidget(Edit3, 1, 1);
  fields->addWidget(Label9, 0, 2);
  fields->addWidget(Edit5, 1, 2);
  fields->addWidget(Button6, 1, 3);
  fields->addWidget(Button5, 1, 4);
  fields->setColumnStretch(0, 1);
  fields->setColumnStretch(1, 1);
  auto* charts = new QGridLayout;
  charts->addWidget(Chart2, 0, 0);
  charts->addWidget(Chart3, 0, 1);
  charts->addWidget(Chart4, 1, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(charts, 1);
}

void TCorrelationPage::ClearPage() {
  for (TChart* chart : {Chart2, Chart3, Chart4}) ClearChartSeries(*chart);
  Edit2->clear();
  Edit3->clear();
  Edit5->setText(QStringLiteral("0"));
}

void TCorrelationPage::SetCorrelationPair() {}
