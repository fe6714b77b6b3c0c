#include "ui/reports/ReportPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

#include "ui/charts/classChart.h"
#include "ui/charts/uChartHelper.h"
#include "ui/widgets/uImageLists.h"

namespace {

// The series the copy draws: the first two of the page's chart.
constexpr int kReportSeries = 2;

QByteArray BmpOf(const QPixmap& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.toImage().convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
  return bytes;
}

// The marks of `from` on `to`: date-time marks with their format and spacing where `from` has
// them, and the same mark text handler.
void CopyMarks(TChartAxis& from, TChartAxis& to) {
  if (const auto* dates = dynamic_cast<const TDateTimeTicker*>(from.Ticker().data())) {
    to.SetDateTimeMarks(dates->Format());
    auto* copy = static_cast<TDateTimeTicker*>(to.Ticker().data());
    copy->MaxMarkSpacing = dates->MaxMarkSpacing;
    copy->MinMarkSpacing = dates->MinMarkSpacing;
  }
  to.SetMarkTextHandler(from.Ticker()->OnGetMarkText);
  to.SetRange(from.Range());
  QCPAxis& source = *from.Axis();
  QCPAxis& target = *to.Axis();
  target.setLabel(source.label());
  target.setLabelFont(source.labelFont());
  target.setTickLabelFont(source.tickLabelFont());
}

}  // namespace

TReportChart::TReportChart(TChart& templateChart) : copy_(std::make_unique<TChart>()) {
  TChart& copy = *copy_;
  copy.SetAxesVisible(templateChart.AxesVisible());
  CopyMarks(templateChart.BottomAxis(), copy.BottomAxis());
  CopyMarks(templateChart.LeftAxis(), copy.LeftAxis());
  copy.SetExtent(templateChart.Extent());
  PlaceLegendBelowPlot(copy, 0, 4);  // entries side by side
  copy.SetLegendVisible(true);
  for (int i = 0; i < kReportSeries; ++i) copy.AddSeries(std::make_unique<TStatisticSeries>());
  copy.resize(kReportPictureSize);
  // The chart chooses its marks from the layout before a drawing: one drawing while still empty
  // lays it out at the picture's size, so that the first picture is drawn as every later one.
  copy.toPixmap(kReportPictureSize.width(), kReportPictureSize.height());
}

TReportChart::~TReportChart() = default;

void TReportChart::TakeSeriesOf(const TChart& chart) {
  for (int i = 0; i < kReportSeries; ++i) {
    TChartSeries& series = copy_->SeriesAt(i);
    TStatisticSeries& data = series.Data();
    if (i < chart.SeriesCount()) {
      // The drawing shares the page series' graph points: the picture is the same as of a copy
      // of them, without copying and re-sorting a million points per picture.
      const TChartSeries& source = chart.SeriesAt(i);
      data.Title = source.Data().Title;
      data.Appearance = source.Data().Appearance;
      series.AppearanceChanged();
      series.Graph()->setData(source.Graph()->data());
    } else {
      data.Title.clear();
      data.Appearance = TSeriesAppearance();
      data.Appearance.ShowInLegend = false;
      series.AppearanceChanged();
      series.Graph()->setData(QSharedPointer<QCPGraphDataContainer>::create());
    }
  }
  // What the copy would show of those points: the page chart's full extent (its own rules), its
  // marks spaced for the picture's own size.
  copy_->SetCurrentExtent(chart.FullExtent());
}

QByteArray TReportChart::Bmp() const {
  return BmpOf(copy_->toPixmap(kReportPictureSize.width(), kReportPictureSize.height()));
}

const TChart& TReportChart::Chart() const { return *copy_; }

QByteArray LogoBmp() { return BmpOf(ProgramLogo(kProgramLogoSize)); }
