#include "ui/pages/pageFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/charts/classChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kLimitLetterMargin = 20;  // pixels right of the plot for "H" and "L"
constexpr int kLegendListWidth = 180;

}  // namespace

TFilterPage::TFilterPage(TFormMain& form)
    : TMainPage(form, "TabSheet7", QStringLiteral("Фильтрация")) {
  CheckBox6 = MakeCheckBox(this, "CheckBox6", QStringLiteral("Преобразовать ряд"), false,
                           QStringLiteral("Преобразовать каждую точку в соответствии с заданной "
                                          "функцией"));
  ParamGroup = MakeGroupBox(this, nullptr, QStringLiteral("Выбор параметра"));
  ComboBox5 = MakeComboBox(ParamGroup, "ComboBox5");
  Button8 = MakeButton(ParamGroup, "Button8", QStringLiteral("Загрузить"));
  HBoxOn(ParamGroup,
         {MakeLabel(ParamGroup, nullptr, QStringLiteral("Параметр")), ComboBox5, Button8});
  static_cast<QHBoxLayout*>(ParamGroup->layout())->setStretch(1, 1);

  Panel15 = Named(new QWidget(this), "Panel15");
  FormulaGroup = MakeGroupBox(Panel15, nullptr, QStringLiteral("Функция преобразования"));
  Edit17 = MakeEdit(FormulaGroup, "Edit17");
  Button20 = MakeButton(FormulaGroup, "Button20", QStringLiteral("Проверка"));
  Button21 = MakeButton(FormulaGroup, "Button21", QStringLiteral("Загрузить"));
  ComboBox6 = MakeComboBox(FormulaGroup, "ComboBox6");
  Button19 = MakeButton(FormulaGroup, "Button19", QStringLiteral("Добавить"));
  auto* formula = new QGridLayout(FormulaGroup);
  formula->addWidget(new QLabel(QStringLiteral("f(y) ="), FormulaGroup), 0, 0);
  formula->addWidget(Edit17, 0, 1);
  formula->addWidget(Button20, 0, 2);
  formula->addWidget(Button21, 0, 3);
  formula->addWidget(new QLabel(QStringLiteral("Добавить переменную"), FormulaGroup), 1, 0);
  formula->addWidget(ComboBox6, 1, 1);
  formula->addWidget(Button19, 1, 2);
  VBoxOn(Panel15, {FormulaGroup})->setContentsMargins(0, 0, 0, 0);
  Panel15->hide();

  Chart1 = MakeChart(this, "Chart1");
  Chart1->axisRect()->setMinimumMargins(QMargins(0, 0, kLimitLetterMargin, 0));
  ChartListbox1 = MakeListBox(this, "ChartListbox1");
  ChartListbox1->setFixedWidth(kLegendListWidth);

  RadioGroup1 = Named(
      new TRadioGroup(
          QStringLiteral(" Заполнять пропуски"),
          {QStringLiteral("Средним значением"), QStringLiteral("Медианным значением"),
           QStringLiteral("Предыдущим значением"), QStringLiteral("Пользовательским значением")},
          this),
      "RadioGroup1");
  RadioGroup1->setToolTip(QStringLiteral("Заполнение пропусков значением"));
  Edit6 = MakeEdit(RadioGroup1, "Edit6");
  RadioGroup1->layout()->addWidget(Edit6);

  LimitGroup = MakeGroupBox(this, nullptr, QStringLiteral("Фильтрация"),
                            QStringLiteral("Фильтрация выбросов"));
  Label11 = MakeLabel(LimitGroup, "Label11", QStringLiteral("Максимальное значение:"));
  Edit7 = MakeEdit(LimitGroup, "Edit7");
  Label12 = MakeLabel(LimitGroup, "Label12", QStringLiteral("Минимальное значение:"));
  Edit8 = MakeEdit(LimitGroup, "Edit8");
  Button9 = MakeButton(LimitGroup, "Button9", QStringLiteral("Отфильтровать"));
  VBoxOn(LimitGroup, {Label11, Edit7, Label12, Edit8, Button9});

  SmoothGroup = MakeGroupBox(this, nullptr, QStringLiteral("Сглаживание скользящим средним"));
  CheckBox5 = MakeCheckBox(SmoothGroup, "CheckBox5", QStringLiteral("Сгладить ряд"), false,
                           QStringLiteral("Сглаживание скользящим средним"));
  SmoothLabel =
      MakeLabel(SmoothGroup, nullptr, QStringLiteral("Количество наблюдений для сглаживания"));
  Edit9 = MakeEdit(SmoothGroup, "Edit9", QStringLiteral("0"));
  SmoothLabel->setEnabled(false);
  Edit9->setEnabled(false);
  VBoxOn(SmoothGroup, {CheckBox5, SmoothLabel, Edit9});

  Button11 = MakeButton(this, "Button11", QStringLiteral("Показать ряд"));
  Button10 = MakeButton(this, "Button10", QStringLiteral("Сохранить"));
  Button11->setEnabled(false);
  Button10->setEnabled(false);

  auto* settings = VBox({RadioGroup1, LimitGroup, SmoothGroup, nullptr, Button11, Button10});
  auto* chartRow = HBox({Chart1, ChartListbox1});
  chartRow->setStretch(0, 1);
  auto* centre = VBox({CheckBox6, ParamGroup, Panel15});
  centre->addLayout(chartRow, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(centre, 1);
  layout->addLayout(settings);
}

void TFilterPage::ClearPage() {
  ClearChartSeries(*Chart1);
  Edit7->clear();
  Edit8->clear();
  Edit9->clear();
  ComboBox5->clear();
}
