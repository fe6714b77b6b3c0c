/*
 * Lays out the correlation page (two series fields, a lag field, two buttons and three charts) and
 * keeps the chosen pair in the linked TKorvel's FirstParamIndex and SecondParamIndex. Drops and
 * selections from the series tree fill the fields, and showing the page checks the choice against
 * the project again. "Расчет" draws each series' autocorrelation, then their cross-correlation
 * only when both indexes are valid and both series are long enough for the lag. "Тепловая карта"
 * computes a correlation matrix in a cancellable job and gives it to the heat map window. The
 * drop, show and button handlers do nothing while the links give no Korvel.
 */
#include "ui/pages/pageCorrelation.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "ui/charts/classChart.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fKorrMap.h"
#include "ui/pages/CorrelationCharts.h"
#include "ui/pages/SeriesPair.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

TCorrelationPage::TCorrelationPage(QWidget* parent)
    : TMainPage(parent, "TabSheet6", QStringLiteral("Корреляция")) {
  Edit2 = MakeEdit(this, "Edit2", {}, true);
  Edit2->setPlaceholderText(QStringLiteral("Параметр1"));
  Edit3 = MakeEdit(this, "Edit3", {}, true);
  Edit3->setPlaceholderText(QStringLiteral("Параметр2"));
  Label9 = MakeLabel(this, "Label9", QStringLiteral("Лаг:"));
  Edit5 = MakeEdit(this, "Edit5", QStringLiteral("0"));
  InstallKeyFilter(Edit5, TKeyFilter::Digits);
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
  // Only the two series columns stretch, so the lag field and the buttons keep their natural
  // width.
  fields->setColumnStretch(0, 1);
  fields->setColumnStretch(1, 1);
  auto* charts = new QGridLayout;
  charts->addWidget(Chart2, 0, 0);
  charts->addWidget(Chart3, 0, 1);
  charts->addWidget(Chart4, 1, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  // Stretch factor 1 gives the charts all the extra vertical space.
  layout->addLayout(charts, 1);
}

void TCorrelationPage::ClearPage() {
  for (TChart* chart : {Chart2, Chart3, Chart4}) ClearChartSeries(*chart);
  Edit2->clear();
  Edit3->clear();
  // The lag goes back to the same "0" the constructor puts there.
  Edit5->setText(QStringLiteral("0"));
}

namespace {

// True only for an index in 0..SeriesCount()-1; with 3 series, both -1 and 3 give false.
bool NamesSeries(const TProject& project, int index) {
  return index >= 0 && index < project.SeriesCount();
}

}  // namespace

void TCorrelationPage::Bind() {
  connect(Button6, &QPushButton::clicked, this, Guarded([this] { Button6Click(); }));
  connect(Button5, &QPushButton::clicked, this, Guarded([this] { Button5Click(); }));
}

void TCorrelationPage::LinksSet() {
  BindSeriesFieldDrop(*Edit2, Links().SeriesTree, [this](int series) { Edit2DragDrop(series); });
  BindSeriesFieldDrop(*Edit3, Links().SeriesTree, [this](int series) { Edit3DragDrop(series); });
}

void TCorrelationPage::Edit2DragDrop(int series) {
  if (TKorvel* korvel = Links().Korvel)
    ChooseSeries(korvel->Project(), {*Edit2, korvel->FirstParamIndex}, series);
}

void TCorrelationPage::Edit3DragDrop(int series) {
  if (TKorvel* korvel = Links().Korvel)
    ChooseSeries(korvel->Project(), {*Edit3, korvel->SecondParamIndex}, series);
}

void TCorrelationPage::SetCorrelationPair() {
  TKorvel* korvel = Links().Korvel;
  if (korvel == nullptr || Links().SeriesTree == nullptr) return;
  ChooseInTurn(korvel->Project(), {*Edit2, korvel->FirstParamIndex},
               {*Edit3, korvel->SecondParamIndex}, Links().SeriesTree->SelectedIndex());
}

void TCorrelationPage::PageShown() { ShowChosenSeries(); }

void TCorrelationPage::ShowChosenSeries() {
  TKorvel* korvel = Links().Korvel;
  if (korvel == nullptr) return;
  const TProject& project = korvel->Project();
  // Chart4 depends on both series, so it is emptied when either choice is dropped, along with that
  // series' own chart.
  if (!::ShowChosenSeries(project, {*Edit2, korvel->FirstParamIndex}))
    for (TChart* chart : {Chart2, Chart4}) ClearChartSeries(*chart);
  if (!::ShowChosenSeries(project, {*Edit3, korvel->SecondParamIndex}))
    for (TChart* chart : {Chart3, Chart4}) ClearChartSeries(*chart);
}

void TCorrelationPage::Button6Click() {
  const TKorvel* korvel = Links().Korvel;
  if (korvel == nullptr) return;
  const int lag = ReadLag(Edit5->text());
  const TProject& project = korvel->Project();
  const int first = korvel->FirstParamIndex;
  const int second = korvel->SecondParamIndex;
  QString tooShort;
  // Hides the axes and draws nothing for an invalid index. When ShowAutoCorrelation fails, the
  // series title plus separator is appended to tooShort and the chart keeps its default title.
  // With both series too short, titles "A" and "B" give "A B".
  const auto autoCorrelation = [&](int index, TChart& chart, const QString& defaultTitle,
                                   const QString& separator) {
    const bool named = NamesSeries(project, index);
    chart.SetAxesVisible(named);
    if (!named) return;
    const TStatisticSeries& series = *project.Series[static_cast<std::size_t>(index)];
    SetChartTitle(chart, {});
    if (ShowAutoCorrelation(chart, series, lag)) {
      SetChartTitle(chart, QString::fromStdString(series.Title));
    } else {
      tooShort += QString::fromStdString(series.Title) + separator;
      SetChartTitle(chart, defaultTitle);
    }
  };
  autoCorrelation(first, *Chart2, kFirstTitle, QStringLiteral(" "));
  autoCorrelation(second, *Chart3, kSecondTitle, {});

  // The axes are hidden first, so every early return below leaves them hidden. They are shown
  // again only after a full draw.
  Chart4->SetAxesVisible(false);
  if (!NamesSeries(project, first) || !NamesSeries(project, second)) return;
  Chart4->RemoveAllSeries();
  SetChartTitle(*Chart4, {});
  // Both autocorrelations must succeed before a cross-correlation is drawn. Otherwise the message
  // lists the too-short titles.
  if (!tooShort.isEmpty()) {
    ShowMessage((kLagTooLargeText + tooShort).toStdString());
    SetChartTitle(*Chart4, kCrossTitle);
    return;
  }
  const TStatisticSeries& a = *project.Series[static_cast<std::size_t>(first)];
  const TStatisticSeries& b = *project.Series[static_cast<std::size_t>(second)];
  // A true result only adds the lengths message. The chart still gets its title and visible axes.
  if (ShowCrossCorrelation(*Chart4, a, b, lag)) ShowMessage(kLengthsDifferText.toStdString());
  SetChartTitle(*Chart4, QStringLiteral("Кросс-корреляция ") + QString::fromStdString(a.Title) +
                             QStringLiteral(" и ") + QString::fromStdString(b.Title));
  Chart4->SetAxesVisible(true);
}

void TCorrelationPage::Button5Click() {
  if (Links().Korvel == nullptr || Links().SeriesTree == nullptr || FormKorrMap == nullptr) return;
  TProject& project = Links().Korvel->Project();
  if (project.SeriesCount() == 0) return;
  std::vector<int> chosen;
  // Selected tree indexes that no longer name a project series are dropped, and the selection
  // order is kept.
  for (int index : Links().SeriesTree->SelectionOrder())
    if (NamesSeries(project, index)) chosen.push_back(index);
  // Fewer than two valid selections falls back to every project series. One selected series out of
  // five gives all five.
  if (chosen.size() < 2) {
    chosen.clear();
    for (int i = 0; i < project.SeriesCount(); ++i) chosen.push_back(i);
  }
  // Reached only by a project with a single series.
  if (chosen.size() < 2) {
    ShowMessage(kTooFewSeriesText.toStdString());
    return;
  }
  ArrayOfStatSeries series;
  std::vector<std::string> titles;
  // The job copies these pointers to the project's series and the titles, so it reads the series
  // themselves rather than copies.
  for (int index : chosen) {
    series.push_back(project.Series[static_cast<std::size_t>(index)].get());
    titles.push_back(series.back()->Title);
  }
  // Work fills this shared matrix on the worker, and Finish reads it afterwards. Finish shows it
  // only when Count equals the number of titles, and checks FormKorrMap again at that point.
  auto matrix = std::make_shared<TCorrelationMatrix>();
  TDialogJob job;
  job.CanCancel = true;
  job.Work = [series, matrix](TProgressToken* token) {
    *matrix = TKorvel::CorrelationMatrix(series, token);
  };
  job.Finish = [titles, matrix] {
    if (FormKorrMap != nullptr && matrix->Count == static_cast<int>(titles.size()))
      FormKorrMap->ShowMatrix(titles, *matrix);
  };
  RunJob(std::move(job));
}
