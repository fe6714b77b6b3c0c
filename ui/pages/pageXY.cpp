#include "ui/pages/pageXY.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/charts/classChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/uComponents.h"

TXYPage::TXYPage(TFormMain& form) : TMainPage(form, "TabSheet21", QStringLiteral("XY")) {
  Edit22 = MakeEdit(this, "Edit22", {}, true);
  Edit22->setPlaceholderText(QStringLiteral("Параметр1"));
  Edit23 = MakeEdit(this, "Edit23", {}, true);
  Edit23->setPlaceholderText(QStringLiteral("Параметр2"));
  CheckBox12 = MakeCheckBox(this, "CheckBox12", QStringLiteral("Учитывать свободный член"), true);
  Button23 =
      MakeButton(this, "Button23", QStringLiteral("Расчет"), QStringLiteral("Расчет корреляций"));
  CheckBox10 = MakeCheckBox(this, "CheckBox10", QStringLiteral("Маркеры"));
  Edit24 = MakeEdit(this, "Edit24", {}, true);
  StringGrid10 = MakeGrid(this, "StringGrid10", 2, 3, 1, 1);
  StringGrid10->SetDefaultColWidth(200);
  StringGrid10->setMaximumHeight(110);
  Chart12 = MakeChart(this, "Chart12");

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("Первый параметр (X)"), this), 0, 0);
  fields->addWidget(Edit22, 1, 0);
  fields->addWidget(new QLabel(QStringLiteral("Второй параметр (Y)"), this), 0, 1);
  fields->addWidget(Edit23, 1, 1);
  fields->addWidget(CheckBox12, 1, 2);
  fields->addWidget(Button23, 1, 3);
  fields->setColumnStretch(0, 1);
  fields->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(Edit24);
  layout->addWidget(StringGrid10);
  layout->addWidget(Chart12, 1);
  layout->addWidget(CheckBox10);
}

void TXYPage::ClearPage() {
  ClearChartSeries(*Chart12);
  ClearValueColumn(*StringGrid10);
  Edit22->clear();
  Edit23->clear();
  Edit24->clear();
}

void TXYPage::SetXYPair() {}
