/*
 * Lets the user pick an X and a Y series and shows the regression of Y on X. Series are picked by
 * drops on two fields or in turn from the series tree. The choices live in the linked TKorvel's
 * XSeriesIndex and YSeriesIndex, and the fields show their titles. Button23Click asks that object
 * to calculate, then fills the chart with a scatter and the fitted curve, the formula field and
 * the two coefficient rows. Nothing acts until the links give a TKorvel.
 */
#include "ui/pages/pageXY.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"
#include "ui/charts/classChart.h"
#include "ui/pages/GridCaptions.h"
#include "ui/pages/SeriesPair.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

TXYPage::TXYPage(QWidget* parent) : TMainPage(parent, "TabSheet21", QStringLiteral("XY")) {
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

  // Captions sit in row 0 above the fields in row 1. Only the two series columns stretch, so they
  // share the spare width while the check box and button keep their size.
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
  // Only the chart stretches, taking the height that the fields, the formula and the grid (capped
  // at 110 pixels) leave.
  layout->addWidget(Chart12, 1);
  layout->addWidget(CheckBox10);
  // With columns filled first and a wrap of 2, the legend holds at most two entries per row, so
  // the scatter and the fitted line stand side by side at the bottom centre.
  Chart12->legend->setWrap(2);
  Chart12->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  Chart12->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignHCenter);
}

// The grid gets one fixed caption row plus rows 1 and 2, which Button23Click fills with the two
// coefficients.
void TXYPage::SetGridTexts() {
  StringGrid10->SetRowCount(3);
  StringGrid10->SetColCount(2);
  StringGrid10->SetFixedRows(1);
  StringGrid10->SetColWidth(0, 200);
  SetParameterValueHeader(*StringGrid10);
  SetCaptionColumn(
      *StringGrid10, 0, 1,
      {QStringLiteral("Коэффициент детерминации"), QStringLiteral("Коэффициент корреляции")});
  StringGrid10->WidenColumnToTexts(0);
}

void TXYPage::ClearPage() {
  ClearChartSeries(*Chart12);
  ClearValueColumn(*StringGrid10);
  Edit22->clear();
  Edit23->clear();
  Edit24->clear();
}

namespace {

// Showing sets each axis label to itself, keeping the titles Button23Click just wrote. Hiding
// blanks them, so after a failed calculation the old titles do not return.
void SetDecorationsVisible(TChart& chart, bool visible) {
  chart.SetAxesVisible(visible);
  chart.SetLegendVisible(visible);
  for (QCPAxis* axis : {chart.BottomAxis().Axis(), chart.LeftAxis().Axis()})
    axis->setLabel(visible ? axis->label() : QString());
}

}  // namespace

void TXYPage::Bind() {
  connect(Button23, &QPushButton::clicked, this, Guarded([this] { Button23Click(); }));
  connect(CheckBox10, &QCheckBox::clicked, this, Guarded([this] { CheckBox10Click(); }));
}

void TXYPage::LinksSet() {
  BindSeriesFieldDrop(*Edit22, Links().SeriesTree, [this](int series) { Edit22DragDrop(series); });
  BindSeriesFieldDrop(*Edit23, Links().SeriesTree, [this](int series) { Edit23DragDrop(series); });
}

// The dropped index becomes the TKorvel's XSeriesIndex, with Edit22 showing its title. Without a
// TKorvel the drop is ignored.
void TXYPage::Edit22DragDrop(int series) {
  if (TKorvel* korvel = Links().Korvel)
    ChooseSeries(korvel->Project(), {*Edit22, korvel->XSeriesIndex}, series);
}

void TXYPage::Edit23DragDrop(int series) {
  if (TKorvel* korvel = Links().Korvel)
    ChooseSeries(korvel->Project(), {*Edit23, korvel->YSeriesIndex}, series);
}

void TXYPage::SetXYPair() {
  TKorvel* korvel = Links().Korvel;
  if (korvel == nullptr || Links().SeriesTree == nullptr) return;
  ChooseInTurn(korvel->Project(), {*Edit22, korvel->XSeriesIndex}, {*Edit23, korvel->YSeriesIndex},
               Links().SeriesTree->SelectedIndex());
}

void TXYPage::PageShown() {
  TKorvel* korvel = Links().Korvel;
  if (korvel == nullptr) return;
  ShowChosenSeries(korvel->Project(), {*Edit22, korvel->XSeriesIndex});
  ShowChosenSeries(korvel->Project(), {*Edit23, korvel->YSeriesIndex});
}

// The chart and formula are cleared before any check, so a missing series or a failed calculation
// leaves them empty.
void TXYPage::Button23Click() {
  if (Links().Korvel == nullptr) return;
  TKorvel& korvel = *Links().Korvel;
  Chart12->RemoveAllSeries();
  Edit24->clear();
  if (Edit22->text().isEmpty() || Edit23->text().isEmpty()) {
    ShowMessage(kChooseSeriesText.toStdString());
    return;
  }
  if (!korvel.CalculateXY(CheckBox12->isChecked())) {
    SetDecorationsVisible(*Chart12, false);
    return;
  }
  const TCalcXY& xy = korvel.CalcXY();
  const TProject& project = korvel.Project();
  Chart12->BottomAxis().Axis()->setLabel(QString::fromStdString(xy.XCopy->Title));
  Chart12->LeftAxis().Axis()->setLabel(QString::fromStdString(xy.YCopy->Title));

  // Each point pairs the i-th value of the X copy with the i-th value of the Y copy, ignoring
  // times, up to the shorter count. Copies of 100 and 98 points give 98 points.
  auto scatter = std::make_unique<TStatisticSeries>();
  scatter->Title = "X-Y";
  const int n = std::min(xy.XCopy->Count(), xy.YCopy->Count());
  scatter->Reserve(n);
  for (int i = 0; i < n; ++i) scatter->AddXY(xy.XCopy->YValue(i), xy.YCopy->YValue(i));
  scatter->Appearance.ShowLines = false;
  scatter->Appearance.ShowPoints = true;
  scatter->Appearance.PointerHorizSize = 2;
  scatter->Appearance.PointerVertSize = 2;
  scatter->Appearance.SeriesColor = clBlue;
  Chart12->AddSeries(std::move(scatter));

  // The chart gets its own copy of the fitted curve.
  auto curve = std::make_unique<TStatisticSeries>();
  CopyStatisticSeries(*curve, *xy.Curve);
  curve->Title = "Аппроксимация";
  curve->Appearance.SeriesColor = clRed;
  curve->Appearance.ShowLines = true;
  curve->Appearance.ShowPoints = CheckBox10->isChecked();
  Chart12->AddSeries(std::move(curve));

  Edit24->setText(QString::fromStdString(xy.Model->GetFormula()));
  StringGrid10->SetCells(1, 1, QString::fromStdString(FormatGeneralExtended(xy.Metrics[0], 15)));
  // The correlation is taken from the project's series at the chosen indexes, not from the
  // calculation's copies.
  const TStatisticSeries& x = *project.Series[static_cast<std::size_t>(korvel.XSeriesIndex)];
  const TStatisticSeries& y = *project.Series[static_cast<std::size_t>(korvel.YSeriesIndex)];
  StringGrid10->SetCells(1, 2, QString::fromStdString(FormatValue(TKorvel::Correlation(x, y))));
  StringGrid10->FitToTexts();
  SetDecorationsVisible(*Chart12, true);
}

// Series 0 is the scatter, so the loop starts at 1 and leaves the scatter's markers alone. Fewer
// than two series means no calculation has filled the chart.
void TXYPage::CheckBox10Click() {
  if (Chart12->SeriesCount() < 2) return;
  for (int i = 1; i < Chart12->SeriesCount(); ++i) {
    TChartSeries& series = Chart12->SeriesAt(i);
    series.Data().Appearance.ShowPoints = CheckBox10->isChecked();
    series.AppearanceChanged();
  }
}
