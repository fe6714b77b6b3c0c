#include "ui/pages/pageDynamics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "ui/charts/classChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/uComponents.h"

namespace {

QLineEdit* FractionPart(QWidget* parent, const char* name, const QString& text) {
  QLineEdit* edit = MakeEdit(parent, name, text, true);
  edit->setFrame(false);
  edit->setAlignment(Qt::AlignCenter);
  return edit;
}

}  // namespace

TDynamicsPage::TDynamicsPage(TFormMain& form)
    : TMainPage(form, "TabSheet17", QStringLiteral("Динамика")) {
  ComboBox4 = MakeComboBox(this, "ComboBox4");
  ComboBox7 = MakeComboBox(this, "ComboBox7");
  ComboBox3 = MakeComboBox(this, "ComboBox3");
  Edit19 = MakeEdit(this, "Edit19", QStringLiteral("0"));
  CheckBox13 = MakeCheckBox(this, "CheckBox13", QStringLiteral("Модель с интегратором"));
  ComboBox8 = MakeComboBox(this, "ComboBox8",
                           {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
  ComboBox9 = MakeComboBox(
      this, "ComboBox9",
      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
  ComboBox9->setCurrentIndex(1);
  Edit25 = MakeEdit(this, "Edit25", QStringLiteral("1"));
  Edit25->setEnabled(false);
  Image4 = MakeLabel(this, "Image4", {});
  Image4->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(20));
  Button16 = MakeButton(this, "Button16", QStringLiteral("Расчет"));
  Button18 = MakeReportButton(this, "Button18");
  SpeedButton14 = MakeSpeedButton(
      this, "SpeedButton14", QStringLiteral("Редактировать параметры модели"), QStringLiteral("E"));
  SpeedButton13 = MakeSpeedButton(
      this, "SpeedButton13", QStringLiteral("Сохранить полученную модель"), QStringLiteral("S"));

  auto* modelPanel = Named(new QFrame(this), nullptr);
  modelPanel->setAutoFillBackground(true);
  QPalette white = modelPanel->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Base, Qt::white);
  modelPanel->setPalette(white);
  Label19 = MakeLabel(modelPanel, "Label19", QStringLiteral("W(S)="));
  Panel12 = Named(new QFrame(modelPanel), "Panel12");
  Edit20 = FractionPart(Panel12, "Edit20", QStringLiteral("num(s)"));
  Edit21 = FractionPart(Panel12, "Edit21", QStringLiteral("denum(s)"));
  auto* line = new QFrame(Panel12);
  line->setFrameShape(QFrame::HLine);
  VBoxOn(Panel12, {Edit20, line, Edit21})->setSpacing(0);
  Panel14 = Named(new QFrame(modelPanel), "Panel14");
  Label28 = MakeLabel(Panel14, "Label28", QStringLiteral("e"));
  Label29 = MakeLabel(Panel14, "Label29", QStringLiteral("-t*s"));
  Label29->setAlignment(Qt::AlignTop);
  HBoxOn(Panel14, {Label28, Label29})->setSpacing(0);
  HBoxOn(modelPanel, {Label19, Panel12, Panel14, nullptr});

  StringGrid9 = MakeGrid(this, "StringGrid9", 2, 6, 1, 1);
  StringGrid9->SetDefaultColWidth(200);
  StringGrid9->setMaximumHeight(200);
  CheckBox8 = MakeCheckBox(this, "CheckBox8", QStringLiteral("Маркеры"));
  Chart11 = MakeChart(this, "Chart11");

  auto* settings = new QGridLayout;
  const QString captions[] = {QStringLiteral("Входной параметр"),
                              QStringLiteral("Выходной параметр"), QStringLiteral("Интервал"),
                              QStringLiteral("Запаздывание (в отсчетах)")};
  QWidget* controls[] = {ComboBox4, ComboBox7, ComboBox3, Edit19};
  for (int i = 0; i < 4; ++i) {
    settings->addWidget(new QLabel(captions[i], this), 2 * i, 0);
    settings->addWidget(controls[i], 2 * i + 1, 0);
  }
  settings->addWidget(new QLabel(QStringLiteral("Порядок числителя"), this), 0, 1);
  settings->addLayout(HBox({ComboBox8, Image4, nullptr}), 1, 1);
  settings->addWidget(new QLabel(QStringLiteral("Порядок заменателя"), this), 2, 1);
  settings->addWidget(ComboBox9, 3, 1);
  settings->addWidget(CheckBox13, 4, 1);
  settings->addWidget(new QLabel(QStringLiteral("Степень интегратора"), this), 5, 1);
  settings->addWidget(Edit25, 6, 1);
  settings->addLayout(HBox({Button16, Button18, SpeedButton14, SpeedButton13, nullptr}), 8, 0, 1,
                      2);
  auto* top = new QHBoxLayout;
  top->addLayout(settings);
  top->addWidget(StringGrid9, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(modelPanel);
  layout->addWidget(Chart11, 1);
  layout->addWidget(CheckBox8);
}

void TDynamicsPage::ClearPage() {
  ClearChartSeries(*Chart11);
  ClearValueColumn(*StringGrid9);
  Edit20->setText(QStringLiteral("num(s)"));
  Edit21->setText(QStringLiteral("denum(s)"));
  ComboBox4->clear();
  ComboBox7->clear();
  ComboBox3->clear();
}
