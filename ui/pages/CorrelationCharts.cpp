/*
 * Helpers that fill a correlation chart: a title row above the plot, bars added as one series with
 * the lags written on the bottom axis, and the autocorrelation and cross-correlation steps. Each
 * correlation step empties the chart before adding its bars, and AddBars sets the axis labels
 * before the bar series is added.
 */
#include "ui/pages/CorrelationCharts.h"

#include <memory>

#include "analysis/root/classKorvel.h"
#include "core/text/NumberText.h"
#include "ui/charts/classChart.h"

namespace {

constexpr TColor kCrossCorrelationColor = 0x3C14DC;  // crimson ($00BBGGRR)

// The first text element in the plot layout serves as the title; null if there is none.
QCPTextElement* TitleElement(const TChart& chart) {
  QCPLayoutGrid* layout = chart.plotLayout();
  for (int i = 0; i < layout->elementCount(); ++i)
    if (auto* title = qobject_cast<QCPTextElement*>(layout->elementAt(i))) return title;
  return nullptr;
}

}  // namespace

void SetChartTitle(TChart& chart, const QString& title) {
  QCPTextElement* element = TitleElement(chart);
  if (element == nullptr) {
    // With no title element, an empty title creates nothing.
    if (title.isEmpty()) return;
    // The title goes into a new top row, above the plot.
    chart.plotLayout()->insertRow(0);
    element = new QCPTextElement(&chart, title, QFont(chart.font().family(), 10, QFont::Bold));
    chart.plotLayout()->addElement(0, 0, element);
  }
  element->setText(title);
  // An empty title hides the element instead of removing it, so a later title reuses it.
  element->setVisible(!title.isEmpty());
  chart.Repaint();
}

QString ChartTitle(const TChart& chart) {
  const QCPTextElement* element = TitleElement(chart);
  return element == nullptr ? QString() : element->text();
}

void AddBars(TChart& chart, const TBarList& bars, TColor color) {
  auto series = std::make_unique<TStatisticSeries>();
  series->Reserve(static_cast<int>(bars.size()));
  for (const TBar& bar : bars) series->AddXY(bar.X, bar.Y);
  series->Appearance.SeriesColor = color;
  series->Appearance.ShowInLegend = false;
  ShowBarLabels(chart, bars);
  chart.AddBarSeries(std::move(series));
}

void ShowBarLabels(TChart& chart, const TBarList& bars) {
  // The bars of a correlation stand at X = lag + 1: the marks stand on whole lags and read them.
  TChartTicker& ticker = *chart.BottomAxis().Ticker();
  ticker.MarkOffset = 1;
  // Old labels are cleared, so only the current bars' lags are marked.
  ticker.MarkLabels.clear();
  for (const TBar& bar : bars) ticker.MarkLabels.emplace(bar.X, QString::fromStdString(bar.Label));
  chart.Repaint();
}

int ReadLag(const QString& text) { return ParseInteger(text.toStdString()); }

bool ShowAutoCorrelation(TChart& chart, const TStatisticSeries& series, int lag) {
  chart.RemoveAllSeries();
  // Compared in long long, so lag + 2 cannot overflow. For lag 5 the series needs 7 points; 6
  // points give false and no bars.
  if (static_cast<long long>(series.Count()) < static_cast<long long>(lag) + 2) return false;
  AddBars(chart, AutoCorrelation(series, lag), clBlue);
  return true;
}

bool ShowCrossCorrelation(TChart& chart, const TStatisticSeries& first,
                          const TStatisticSeries& second, int lag) {
  chart.RemoveAllSeries();
  const int n = std::min(first.Count(), second.Count());
  const auto cut = [n](const TStatisticSeries& series) {
    TStatisticSeries tail;
    // Keeps the last n points: for 10 and 7 points, n = 7 and the longer keeps its points 3 to 9.
    tail.CopyPoints(series.Points().subspan(static_cast<std::size_t>(series.Count() - n)));
    return tail;
  };
  const bool differ = first.Count() != second.Count();
  const TBarList bars = !differ ? TKorvel::CrossCorrelation(lag, first, second)
                        : first.Count() > second.Count()
                            ? TKorvel::CrossCorrelation(lag, cut(first), second)
                            : TKorvel::CrossCorrelation(lag, first, cut(second));
  AddBars(chart, bars, kCrossCorrelationColor);
  // True only when the lengths differed and one series was cut.
  return differ;
}
