/*
 * Shows statistics for one project series in each work interval. A second tab shows the
 * autocorrelations of two series and their cross-correlation within one chosen interval. Both tabs
 * read the project of the links' Korvel and do nothing while it is absent. The two correlation
 * parameters are the Korvel's FirstParamIndex and SecondParamIndex, set by dropping series from
 * the series tree on Edit4 and Edit10 or by selecting them there. Before the lists are refilled or
 * anything is computed, the links' CommitFragments (when set) runs, so the project's intervals
 * match the current fragments. The grid's column 0 holds the captions from SetGridTexts, and each
 * later column is one interval.
 */
#include "ui/pages/pageFragmentStatistics.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "ui/charts/classChart.h"
#include "ui/pages/CorrelationCharts.h"
#include "ui/pages/GridCaptions.h"
#include "ui/pages/SeriesPair.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/EventHook.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

namespace {

// Set once in the constructor as the titles of Chart5, Chart6 and Chart7 in that order.
const QString kFirstTitle = QStringLiteral("Автокорреляция первого ряда");
const QString kSecondTitle = QStringLiteral("Автокорреляция второго ряда");
const QString kCrossTitle = QStringLiteral("Кросс-корреляция первого и второго рядов");
// The least width of the statistics grid's columns, in pixels.
constexpr int kIntervalColumnWidth = 100;

}  // namespace

TFragmentStatisticsPage::TFragmentStatisticsPage(QWidget* parent)
    : TMainPage(parent, "TabSheet2", QStringLiteral("Статистика по фрагментам")) {
  // Tab index 0 holds the statistics grid and index 1 the correlation fields and charts;
  // TakeSelectedSeries compares currentIndex with kCorrelationTab.
  PageControl3 = Named(new QTabWidget(this), "PageControl3");

  TabSheet10 = Named(new QWidget(PageControl3), "TabSheet10");
  ComboBox2 = MakeComboBox(TabSheet10, "ComboBox2");
  IgnoreTypedKeys(ComboBox2);  // the series is picked, never typed
  Button3 = MakeButton(TabSheet10, "Button3", QStringLiteral("Загрузить"));
  auto* statistics = MakeGroupBox(TabSheet10, nullptr, QStringLiteral("Статистики по интервалам"));
  StringGrid7 = MakeGrid(statistics, "StringGrid7", 1, 11, 0, 0);
  // The columns as wide as their texts (each fill fits them), so that a 1366-pixel screen holds
  // the columns of several intervals side by side.
  StringGrid7->SetDefaultColWidth(kIntervalColumnWidth);
  VBoxOn(statistics, {StringGrid7});
  auto* choose = HBox(
      {MakeLabel(TabSheet10, nullptr, QStringLiteral("Параметр")), ComboBox2, Button3, nullptr});
  choose->setStretch(1, 1);
  VBoxOn(TabSheet10, {})->addLayout(choose);
  TabSheet10->layout()->addWidget(statistics);

  TabSheet11 = Named(new QWidget(PageControl3), "TabSheet11");
  Edit4 = MakeEdit(TabSheet11, "Edit4", {}, true);
  Edit4->setPlaceholderText(QStringLiteral("Параметр1"));
  Edit10 = MakeEdit(TabSheet11, "Edit10", {}, true);
  Edit10->setPlaceholderText(QStringLiteral("Параметр2"));
  ComboBox1 = MakeComboBox(TabSheet11, "ComboBox1");
  IgnoreTypedKeys(ComboBox1);  // the interval likewise
  // The lag starts at "0" and takes digits only; ClearPage writes "0" back.
  Edit11 = MakeEdit(TabSheet11, "Edit11", QStringLiteral("0"));
  InstallKeyFilter(Edit11, TKeyFilter::Digits);
  Button7 = MakeButton(TabSheet11, "Button7", QStringLiteral("Загрузить"));
  Chart5 = MakeChart(TabSheet11, "Chart5");
  Chart6 = MakeChart(TabSheet11, "Chart6");
  Chart7 = MakeChart(TabSheet11, "Chart7");
  auto* fields = new QGridLayout;
  const QString captions[] = {QStringLiteral("Первый параметр"), QStringLiteral("Второй параметр"),
                              QStringLiteral("Интервал"), QStringLiteral("Величина лага:")};
  QWidget* controls[] = {Edit4, Edit10, ComboBox1, Edit11};
  // Row 0 holds the four captions and row 1 their fields, each column stretching equally; the load
  // button follows in column 4 of row 1.
  for (int i = 0; i < 4; ++i) {
    fields->addWidget(new QLabel(captions[i], TabSheet11), 0, i);
    fields->addWidget(controls[i], 1, i);
    fields->setColumnStretch(i, 1);
  }
  fields->addWidget(Button7, 1, 4);
  auto* charts = new QGridLayout;
  charts->addWidget(Chart5, 0, 0);
  charts->addWidget(Chart6, 0, 1);
  // The cross-correlation chart spans both columns beneath the two autocorrelation charts.
  charts->addWidget(Chart7, 1, 0, 1, 2);
  auto* correlation = new QVBoxLayout(TabSheet11);
  correlation->addLayout(fields);
  correlation->addLayout(charts, 1);

  PageControl3->addTab(TabSheet10, QStringLiteral("Статистики"));
  PageControl3->addTab(TabSheet11, QStringLiteral("Корреляция"));
  VBoxOn(this, {PageControl3});
  SetChartTitle(*Chart5, kFirstTitle);
  SetChartTitle(*Chart6, kSecondTitle);
  SetChartTitle(*Chart7, kCrossTitle);
}

void TFragmentStatisticsPage::ShowStartState() { PageControl3->setCurrentIndex(0); }

void TFragmentStatisticsPage::SetGridTexts() {
  // Row 0 holds the interval titles and rows 1–10 the ten texts from IntervalColumn; column 0
  // holds the captions, so a single column remains until a series is loaded.
  StringGrid7->SetRowCount(11);
  StringGrid7->SetColCount(1);
  SetCaptionColumn(*StringGrid7, 0, 0,
                   {QStringLiteral("Интервал"), QStringLiteral("Нижняя граница интервала"),
                    QStringLiteral("Верхняя граница интеграл"), QStringLiteral("Количество точек"),
                    QStringLiteral("Максимальное значение"), QStringLiteral("Минимальное значение"),
                    QStringLiteral("Мат.ожидание"), QStringLiteral("Дисперсия"),
                    QStringLiteral("СКО"), QStringLiteral("Вариация"), QStringLiteral("Медиана")});
  StringGrid7->WidenColumnToTexts(0);
}

void TFragmentStatisticsPage::TakeSelectedSeries() {
  // A series selected in the tree goes to the correlation fields only while the correlation tab is
  // open; on the statistics tab the selection is ignored.
  if (PageControl3->currentIndex() == kCorrelationTab) SetFragmentCorrelationPair();
}

void TFragmentStatisticsPage::ClearPage() {
  for (TChart* chart : {Chart5, Chart6, Chart7}) ClearChartSeries(*chart);
  // Every interval column is blanked before the column count drops back to the caption column
  // alone.
  for (int col = 1; col < StringGrid7->ColCount(); ++col)
    for (int row = 0; row < StringGrid7->RowCount(); ++row) StringGrid7->SetCells(col, row, {});
  StringGrid7->SetColCount(1);
  Edit4->clear();
  Edit10->clear();
  Edit11->setText(QStringLiteral("0"));
  ComboBox2->clear();
  ComboBox1->clear();
}

namespace {

// True only for a valid position in the project's series; -1 from a combo box with no choice, or
// any index past the end, gives false.
bool NamesSeries(const TProject& project, int index) {
  return index >= 0 && index < project.SeriesCount();
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The ten texts below the title of one interval's column.
QStringList IntervalColumn(const TFragment& interval, const TStatisticSeries* sub) {
  // The order is start, end, count, largest, smallest, mean, variance, deviation, variation and
  // median, matching caption rows 1–10.
  QStringList texts = {Text(DateTimeText(static_cast<double>(interval.StartTime))),
                       Text(DateTimeText(static_cast<double>(interval.EndTime)))};
  // Without a sub-series or points there is a count of "0" and seven dashes, still ten texts, so
  // every row of the column is overwritten.
  if (sub == nullptr || sub->Count() == 0) {
    texts << QStringLiteral("0");
    for (int i = 0; i < 7; ++i) texts << QStringLiteral("-");
    return texts;
  }
  // The extremes start at ±infinity and skip NaN points. Y = {3, NaN, 1} gives 3 and 1; if every Y
  // is NaN, largest stays −inf below smallest +inf, and both cells show "-".
  double largest = -std::numeric_limits<double>::infinity();
  double smallest = std::numeric_limits<double>::infinity();
  for (const TSeriesPoint& p : sub->Points()) {
    if (std::isnan(p.Y)) continue;
    largest = std::max(largest, p.Y);
    smallest = std::min(smallest, p.Y);
  }
  const bool any = largest >= smallest;
  // The count includes NaN points; mean, variance and the rest are the sub-series' stored fields,
  // not values from the loop above.
  texts << QString::number(sub->Count()) << (any ? Text(FormatValue(largest)) : QStringLiteral("-"))
        << (any ? Text(FormatValue(smallest)) : QStringLiteral("-")) << Text(FormatValue(sub->Mean))
        << Text(FormatValue(sub->Variance)) << Text(FormatValue(sub->StdDeviation))
        << Text(FormatValue(sub->Variation)) << Text(FormatValue(sub->Median));
  return texts;
}

// The list gets `items`; the item chosen before stays chosen while the list still holds it.
void Refill(QComboBox& list, const QStringList& items) {
  const QString chosen = list.currentText();
  list.clear();
  list.addItems(items);
  // An empty earlier text chooses nothing, and a text no longer listed gives indexOf −1, also
  // nothing. Chosen "B" with items {"A","B","C"} gives index 1; with duplicate names the first
  // match is chosen.
  list.setCurrentIndex(chosen.isEmpty() ? -1 : static_cast<int>(items.indexOf(chosen)));
}

}  // namespace

void TFragmentStatisticsPage::Bind() {
  connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
  connect(Button7, &QPushButton::clicked, this, Guarded([this] { Button7Click(); }));
}

void TFragmentStatisticsPage::LinksSet() {
  // A series dropped from the tree on either edit becomes the first or the second correlation
  // parameter.
  BindSeriesFieldDrop(*Edit4, Links().SeriesTree, [this](int series) { Edit4DragDrop(series); });
  BindSeriesFieldDrop(*Edit10, Links().SeriesTree, [this](int series) { Edit10DragDrop(series); });
}

void TFragmentStatisticsPage::FillLists() {
  // Without a Korvel both lists keep what they held.
  if (Links().Korvel == nullptr) return;
  const TProject& project = Links().Korvel->Project();
  QStringList series;
  for (const auto& s : project.Series) series << Text(s->Title);
  QStringList intervals;
  for (const TFragment& interval : project.Intervals) intervals << Text(interval.Name);
  Refill(*ComboBox2, series);
  Refill(*ComboBox1, intervals);
}

void TFragmentStatisticsPage::Edit4DragDrop(int series) {
  // Edit4 and the Korvel's FirstParamIndex are passed together as one field, so the text and the
  // index are set by the same call.
  if (TKorvel* korvel = Links().Korvel)
    ChooseSeries(korvel->Project(), {*Edit4, korvel->FirstParamIndex}, series);
}

void TFragmentStatisticsPage::Edit10DragDrop(int series) {
  if (TKorvel* korvel = Links().Korvel)
    ChooseSeries(korvel->Project(), {*Edit10, korvel->SecondParamIndex}, series);
}

void TFragmentStatisticsPage::SetFragmentCorrelationPair() {
  TKorvel* korvel = Links().Korvel;
  if (korvel == nullptr || Links().SeriesTree == nullptr) return;
  ChooseInTurn(korvel->Project(), {*Edit4, korvel->FirstParamIndex},
               {*Edit10, korvel->SecondParamIndex}, Links().SeriesTree->SelectedIndex());
}

void TFragmentStatisticsPage::PageShown() {
  TKorvel* korvel = Links().Korvel;
  if (korvel == nullptr) return;
  // The lists show the work intervals of the chart's current fragments.
  if (Links().CommitFragments) Links().CommitFragments();
  FillLists();
  const TProject& project = korvel->Project();
  // When a parameter has no series to show, its autocorrelation chart and the cross-correlation
  // chart, which needs both parameters, are emptied.
  if (!ShowChosenSeries(project, {*Edit4, korvel->FirstParamIndex}))
    for (TChart* chart : {Chart5, Chart7}) ClearChartSeries(*chart);
  if (!ShowChosenSeries(project, {*Edit10, korvel->SecondParamIndex}))
    for (TChart* chart : {Chart6, Chart7}) ClearChartSeries(*chart);
}

void TFragmentStatisticsPage::Button3Click() {
  if (Links().Korvel == nullptr) return;
  const TProject& project = Links().Korvel->Project();
  const int index = ComboBox2->currentIndex();
  if (index < 0 || !NamesSeries(project, index)) return;
  // The commit runs after the choice is checked but before the interval count is read, so the
  // columns follow the intervals as they now are.
  if (Links().CommitFragments) Links().CommitFragments();
  const int intervals = project.IntervalCount();
  for (int col = 1; col < StringGrid7->ColCount(); ++col)
    for (int row = 0; row < StringGrid7->RowCount(); ++row) StringGrid7->SetCells(col, row, {});
  // There is one column per interval after the captions: three intervals give four columns, and
  // none leaves only the caption column.
  StringGrid7->SetColCount(intervals + 1);
  for (int m = 0; m < intervals; ++m) {
    const TFragment& interval = project.Intervals[static_cast<std::size_t>(m)];
    const TStatisticSeries* sub = project.IntervalSeriesAt(index, m);
    // A column is titled after the interval's sub-series when there is one, else after the
    // interval's own name.
    StringGrid7->SetCells(m + 1, 0, sub != nullptr ? Text(sub->Title) : Text(interval.Name));
    const QStringList texts = IntervalColumn(interval, sub);
    for (int row = 0; row < texts.size(); ++row) StringGrid7->SetCells(m + 1, row + 1, texts[row]);
  }
  // Column 0 and row 0 are fixed only when something lies beside them; with no intervals ColCount
  // is 1 and no column is fixed.
  StringGrid7->SetFixedCols(StringGrid7->ColCount() > 1 ? 1 : 0);
  StringGrid7->SetFixedRows(StringGrid7->RowCount() > 1 ? 1 : 0);
  StringGrid7->FitToTexts();
}

void TFragmentStatisticsPage::Button7Click() {
  const TKorvel* korvel = Links().Korvel;
  if (korvel == nullptr) return;
  const int lag = ReadLag(Edit11->text());
  const int first = korvel->FirstParamIndex;
  const int second = korvel->SecondParamIndex;
  const int interval = ComboBox1->currentIndex();
  const TProject& project = korvel->Project();
  // Both parameters and the interval are checked against the project before the commit; any
  // missing one shows the fill-all-fields message and leaves the charts as they were.
  if (!NamesSeries(project, first) || !NamesSeries(project, second) || interval < 0 ||
      interval >= project.IntervalCount()) {
    ShowMessage(kFillAllFieldsText.toStdString());
    return;
  }
  if (Links().CommitFragments) Links().CommitFragments();
  const TStatisticSeries* a = project.IntervalSeriesAt(first, interval);
  const TStatisticSeries* b = project.IntervalSeriesAt(second, interval);
  if (a == nullptr || b == nullptr) {
    // The commit left fewer work intervals than the list shows.
    FillLists();
    ShowMessage(kFillAllFieldsText.toStdString());
    return;
  }
  // The titles of series too short for the lag are gathered, the first followed by a space, so
  // that one message names both.
  QString tooShort;
  if (!ShowAutoCorrelation(*Chart5, *a, lag)) tooShort += Text(a->Title) + QStringLiteral(" ");
  if (!ShowAutoCorrelation(*Chart6, *b, lag)) tooShort += Text(b->Title);
  Chart5->SetAxesVisible(true);
  Chart6->SetAxesVisible(true);
  // The cross-correlation is computed only when both autocorrelations succeeded; otherwise Chart7
  // keeps what it showed before.
  if (!tooShort.isEmpty()) {
    ShowMessage((kLagTooLargeText + tooShort).toStdString());
    return;
  }
  // A true result from ShowCrossCorrelation brings the lengths-differ message; Chart7's axes are
  // made visible either way.
  if (ShowCrossCorrelation(*Chart7, *a, *b, lag)) ShowMessage(kLengthsDifferText.toStdString());
  Chart7->SetAxesVisible(true);
}
