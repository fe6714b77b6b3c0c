#include "ui/pages/pageFragments.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/uComponents.h"

TFragmentsPage::TFragmentsPage(TFormMain& form)
    : TMainPage(form, "TabSheet4", QStringLiteral("Выбор фрагментов")) {
  BitBtn5 =
      MakeSpeedButton(this, "BitBtn5", QStringLiteral("Растянуть по X"), QStringLiteral("↔+"));
  BitBtn9 = MakeSpeedButton(this, "BitBtn9", QStringLiteral("Сжать по X"), QStringLiteral("↔−"));
  BitBtn10 =
      MakeSpeedButton(this, "BitBtn10", QStringLiteral("Растянуть по Y"), QStringLiteral("↕+"));
  BitBtn11 = MakeSpeedButton(this, "BitBtn11", QStringLiteral("Сжать по Y"), QStringLiteral("↕−"));
  BitBtn12 = MakeSpeedButton(this, "BitBtn12", QStringLiteral("Автоматический масштаб по X"),
                             QStringLiteral("A↔"));
  BitBtn13 = MakeSpeedButton(this, "BitBtn13", QStringLiteral("Автоматический масштаб по Y"),
                             QStringLiteral("A↕"));
  SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", QStringLiteral("Выбрать полный интервал"),
                                 QStringLiteral("[ ]"));
  SpeedButton6 = MakeSpeedButton(this, "SpeedButton6", QStringLiteral("Режим масштабирования"),
                                 QStringLiteral("⊕"));
  SpeedButton8 =
      MakeSpeedButton(this, "SpeedButton8", QStringLiteral("Режим выделения хороших интевалов"),
                      QStringLiteral("+"));
  SpeedButton7 =
      MakeSpeedButton(this, "SpeedButton7", QStringLiteral("Режим выделения плохих интервалов"),
                      QStringLiteral("−"));
  ModeButtons = new QButtonGroup(this);
  ModeButtons->setExclusive(true);
  for (QToolButton* mode : {SpeedButton6, SpeedButton8, SpeedButton7}) {
    mode->setCheckable(true);
    ModeButtons->addButton(mode);
  }
  SpeedButton6->setChecked(true);
  SpeedButton9 =
      MakeSpeedButton(this, "SpeedButton9", QStringLiteral("Автоматическое разбиение на фрагменты"),
                      QStringLiteral("|||"));
  SpeedButton11 = MakeSpeedButton(this, "SpeedButton11", QStringLiteral("Очистка области графика"),
                                  QStringLiteral("✕"));
  CheckBox9 = MakeCheckBox(this, "CheckBox9", QStringLiteral("Маркеры"));

  Panel52 = Named(new QWidget(this), "Panel52");
  Panel52->setToolTip(
      QStringLiteral("Для добавления графиков перетащите параметр из рабочей области"));
  VBoxOn(Panel52, {})->setContentsMargins(0, 0, 0, 0);

  SpeedButton3 = MakeSpeedButton(this, "SpeedButton3", {}, QStringLiteral("|◀"));
  SpeedButton2 = MakeSpeedButton(this, "SpeedButton2", {}, QStringLiteral("◀"));
  SpeedButton4 = MakeSpeedButton(this, "SpeedButton4", {}, QStringLiteral("▶"));
  SpeedButton5 = MakeSpeedButton(this, "SpeedButton5", {}, QStringLiteral("▶|"));

  PageControl2 = Named(new QTabWidget(this), "PageControl2");
  TabSheet8 = Named(new QWidget(PageControl2), "TabSheet8");
  StringGrid6 = MakeGrid(TabSheet8, "StringGrid6", 4, 2, 0, 1);
  StringGrid6->SetDefaultColWidth(150);
  VBoxOn(TabSheet8, {StringGrid6});
  TabSheet9 = Named(new QWidget(PageControl2), "TabSheet9");
  VBoxOn(TabSheet9, {});
  PageControl2->addTab(TabSheet8, QStringLiteral("Интервалы"));
  PageControl2->addTab(TabSheet9, QStringLiteral("Временные ряды"));
  PageControl2->setMaximumHeight(220);

  auto* tools =
      HBox({BitBtn5, BitBtn9, BitBtn10, BitBtn11, BitBtn12, BitBtn13, SpeedButton1, SpeedButton6,
            SpeedButton8, SpeedButton7, SpeedButton9, SpeedButton11, nullptr, CheckBox9});
  auto* navigation =
      HBox({nullptr, SpeedButton3, SpeedButton2, SpeedButton4, SpeedButton5, nullptr});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(Panel52, 1);
  layout->addLayout(navigation);
  layout->addWidget(PageControl2);
}

void TFragmentsPage::ClearPage() { ClearGridRows(*StringGrid6, 2); }

void TFragmentsPage::FragmentsChanged() {}

void TFragmentsPage::SeriesRangeCellEdited(editingStringGrid*, int, int, const QString&, bool&) {}

void TFragmentsPage::SeriesRangeRowSelected(editingStringGrid*, int, int) {}

void TFragmentsPage::AddSelectedSeriesToFragmentChart() {}
