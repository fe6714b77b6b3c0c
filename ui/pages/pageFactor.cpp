#include "ui/pages/pageFactor.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kListWidth = 260;
constexpr int kGridStartSize = 2;

}  // namespace

TFactorPage::TFactorPage(TFormMain& form)
    : TMainPage(form, "FactAnalyze", QStringLiteral("FactAnalyze")) {
  Label34 = MakeLabel(this, "Label34", QStringLiteral("Параметры"));
  ListBox8 = MakeListBox(this, "ListBox8",
                         QStringLiteral("Перетащите выбранные ряды. Для удаления дважды кликните "
                                        "по выбранному праметру."));
  ListBox8->setFixedWidth(kListWidth);
  Button27 = MakeButton(this, "Button27", QStringLiteral("Расчет"));
  StringGrid13 = MakeGrid(this, "StringGrid13", kGridStartSize, kGridStartSize, 1, 1);
  StringGrid13->SetColSizing(true);
  StringGrid13->SetDefaultColWidth(150);
  auto* left = VBox({Label34, ListBox8, Button27});
  auto* right =
      VBox({StringGrid13, MakeLabel(this, nullptr, QStringLiteral("СВ - собственный вектор")),
            MakeLabel(this, nullptr,
                      QStringLiteral("dP - оценка изменения погрешности модели при "
                                     "исключении фактора"))});
  right->setStretch(0, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);
}

void TFactorPage::ClearPage() {
  ListBox8->clear();
  ClearGridAll(*StringGrid13);
  StringGrid13->SetColCount(kGridStartSize);
  StringGrid13->SetRowCount(kGridStartSize);
}

void TFactorPage::AddParamFacrAnalyze() {}
