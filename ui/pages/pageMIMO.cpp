#include "ui/pages/pageMIMO.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>

#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kChannelColWidth = 150;
constexpr int kChannelRowHeight = 100;
constexpr int kListPanelWidth = 220;

TStringGrid* ChannelGrid(QWidget* parent, const char* name) {
  TStringGrid* grid = MakeGrid(parent, name, 1, 1, 0, 0);
  grid->SetDefaultColWidth(kChannelColWidth);
  grid->SetDefaultRowHeight(kChannelRowHeight);
  grid->SetColSizing(true);
  return grid;
}

}  // namespace

TMIMOPage::TMIMOPage(TFormMain& form) : TMainPage(form, "MIMO", QStringLiteral("MIMO")) {
  PageControl7 = Named(new QTabWidget(this), "PageControl7");

  TabSheet23 = Named(new QWidget(PageControl7), "TabSheet23");
  auto* lists = new QSplitter(Qt::Vertical, TabSheet23);
  lists->setFixedWidth(kListPanelWidth);
  ListBox6 = MakeListBox(lists, "ListBox6");
  ListBox5 = MakeListBox(lists, "ListBox5");
  lists->addWidget(Captioned(lists, QStringLiteral("Входные ряды"), ListBox6));
  lists->addWidget(Captioned(lists, QStringLiteral("Выходные ряды"), ListBox5));
  Combobox11 = MakeComboBox(TabSheet23, "Combobox11");
  Button26 = MakeButton(TabSheet23, "Button26", QStringLiteral("Задать общую модель"));
  Button25 = MakeButton(TabSheet23, "Button25", QStringLiteral("Очистить"));
  Button22 = MakeButton(TabSheet23, "Button22", QStringLiteral("Расчет"));
  StringGrid11 = ChannelGrid(TabSheet23, "StringGrid11");
  auto* top = HBox({MakeLabel(TabSheet23, nullptr, QStringLiteral("Интервал")), Combobox11,
                    Button26, Button25, Button22, nullptr});
  top->setStretch(1, 1);
  auto* settings = VBox({});
  settings->addLayout(top);
  settings->addWidget(StringGrid11, 1);
  auto* data = new QHBoxLayout(TabSheet23);
  data->addLayout(settings, 1);
  data->addWidget(lists);

  TabSheet24 = Named(new QWidget(PageControl7), "TabSheet24");
  Button24 = MakeButton(TabSheet24, "Button24", QStringLiteral("Очистить"));
  StringGrid12 = ChannelGrid(TabSheet24, "StringGrid12");
  VBoxOn(TabSheet24, {})->addLayout(HBox({Button24, nullptr}));
  TabSheet24->layout()->addWidget(StringGrid12);

  PageControl7->addTab(TabSheet23, QStringLiteral("Данные для расчета"));
  PageControl7->addTab(TabSheet24, QStringLiteral("Результаты расчета"));
  VBoxOn(this, {PageControl7});
}

void TMIMOPage::ClearPage() {
  ClearGridAll(*StringGrid11);
  ClearGridAll(*StringGrid12);
  Combobox11->clear();
  ListBox5->clear();
  ListBox6->clear();
}
