#include "ui/pages/pageStatistics.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/uComponents.h"

TStatisticsPage::TStatisticsPage(TFormMain& form)
    : TMainPage(form, "TabSheet3", QStringLiteral("Статистика")) {
  Label30 = MakeLabel(this, "Label30", QStringLiteral("Параметр"));
  Edit16 = MakeEdit(this, "Edit16", {}, true);
  Edit16->setPlaceholderText(QStringLiteral("Имя параметра"));
  GeneralGroup = MakeGroupBox(this, nullptr, QStringLiteral("Общая информация"));
  StringGrid3 = MakeGrid(GeneralGroup, "StringGrid3", 2, 5, 1, 0);
  StringGrid3->SetDefaultColWidth(200);
  VBoxOn(GeneralGroup, {StringGrid3});
  IndicatorGroup =
      MakeGroupBox(this, nullptr, QStringLiteral("Статистические показатели параметра"));
  StringGrid4 = MakeGrid(IndicatorGroup, "StringGrid4", 2, 5, 1, 1);
  StringGrid4->SetDefaultColWidth(200);
  VBoxOn(IndicatorGroup, {StringGrid4});
  PointsGroup = MakeGroupBox(this, nullptr, QStringLiteral("Рассчетные значения параметра"));
  StringGrid5 = MakeGrid(PointsGroup, "StringGrid5", 3, 2, 1, 1);
  StringGrid5->SetDefaultColWidth(160);
  VBoxOn(PointsGroup, {StringGrid5});

  auto* left = VBox({Label30, Edit16, GeneralGroup, IndicatorGroup});
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(PointsGroup, 1);
}

void TStatisticsPage::ClearPage() {
  for (int row = 0; row < StringGrid3->RowCount(); ++row) StringGrid3->SetCells(1, row, {});
  ClearValueColumn(*StringGrid4);
  ClearGridRows(*StringGrid5, 2);
  Edit16->clear();
}

void TStatisticsPage::ShowSeriesStatistics() {}
