#include <QTest>

#include <cstring>
#include <vector>

#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/charts/DrawnSeriesPool.h"
#include "ui/charts/classChart.h"

namespace {

// The places of the curves in these tests: one made elsewhere, one written in place, one copied.
enum : std::size_t { kHanded, kWritten, kCopied, kPlaces };

const TCurveLook kLooks[kPlaces] = {
    {"handed", clBlue, false}, {"written", clRed, true}, {"copied", clGray, false}};

TStatisticSeries Ramp(int count, double slope) {
  std::vector<double> xs, ys;
  for (int i = 0; i < count; ++i) {
    xs.push_back(i);
    ys.push_back(slope * i);
  }
  return SeriesOf(xs, ys);
}

// A showing's curves of `count` points, written as a page's job writes them, and drawn.
void Write(TDrawnCurves& curves, int count, double slope) {
  curves.Put(kHanded, Ramp(count, slope));
  TStatisticSeries& written = curves.Series(kWritten);
  written.FillPoints(static_cast<std::size_t>(count), [slope](std::size_t i) {
    return TSeriesPoint{static_cast<double>(i), -slope * static_cast<double>(i)};
  });
  TStatisticSeries source = Ramp(count, 2 * slope);
  source.Title = "source";
  curves.Copy(kCopied, source);
  curves.Draw({kHanded});
  curves.Draw({kWritten, kCopied});
}

// The chart shows, to the bit, the points the curves had and the drawing a new one makes of them.
bool Shows(const TChart& chart, int count, double slope) {
  const double slopes[kPlaces] = {slope, -slope, 2 * slope};
  for (std::size_t place = 0; place < kPlaces; ++place) {
    const TChartSeries& s = chart.SeriesAt(static_cast<int>(place));
    const TStatisticSeries want = Ramp(count, slopes[place]);
    if (s.Data().Count() != count || std::memcmp(s.Data().Points().data(), want.Points().data(),
                                                 want.Points().size_bytes()) != 0)
      return false;
    if (s.Data().Title != kLooks[place].Title ||
        s.Data().Appearance.SeriesColor != kLooks[place].Color ||
        s.Data().Appearance.ShowPoints != kLooks[place].Markers)
      return false;
    const QCPGraphDataContainer& drawn = *s.Graph()->data();
    const TChartPoints made = MakeChartPoints(want.Points());
    if (drawn.size() != made.Data->size()) return false;
    for (int k = 0; k < drawn.size(); ++k)
      if (drawn.at(k)->key != made.Data->at(k)->key ||
          drawn.at(k)->value != made.Data->at(k)->value)
        return false;
  }
  return true;
}

}  // namespace

class DrawnSeriesPoolTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each showing's curves lie, from the third on, in the memory of the curves shown two showings
  // before (series and drawings), except the series of a curve made elsewhere; the chart shows
  // what was written, of the same length or not.
  void curvesAreWrittenIntoTheMemoryOfThoseShownBefore() {
    TChart chart;
    TDrawnSeriesPool pool(chart);
    std::vector<const TSeriesPoint*> written;
    std::vector<const QCPGraphDataContainer*> drawings;
    const int counts[] = {50, 50, 50, 40, 60};
    for (int showing = 0; showing < 5; ++showing) {
      TDrawnCurves curves = pool.Lend(kPlaces);
      QCOMPARE(curves.Count(), std::size_t{kPlaces});
      QVERIFY(!curves.Complete());
      if (showing >= 2) {
        // Lent: the written curve's old points (to be written over), none for the handed one.
        QCOMPARE(curves.Series(kWritten).Points().data(), written[showing - 2]);
        QCOMPARE(curves.Series(kHanded).Count(), 0);
      }
      const int count = counts[showing];
      Write(curves, count, showing + 1.0);
      QVERIFY(curves.Complete());
      pool.Show(std::move(curves), kLooks);
      QVERIFY(Shows(chart, count, showing + 1.0));
      written.push_back(chart.SeriesAt(kWritten).Data().Points().data());
      drawings.push_back(chart.SeriesAt(kCopied).Graph()->data().data());
      if (showing == 2) {
        QCOMPARE(written[2], written[0]);
        QCOMPARE(drawings[2], drawings[0]);
      }
    }
    // A pool cleared lends nothing.
    pool.Clear();
    TDrawnCurves curves = pool.Lend(kPlaces);
    QCOMPARE(curves.Series(kWritten).Count(), 0);
  }

  // Memory made beside work for a first showing: the series written in place takes it, and the
  // drawings made of the curves are those made anew.
  void memoryMadeBesideWorkIsTaken() {
    TChart chart;
    TDrawnSeriesPool pool(chart);
    TDrawnCurves curves = pool.Lend(kPlaces);
    bool worked = false;
    curves.WhileMakingMemory(80, {kWritten}, [&worked] { worked = true; });
    QVERIFY(worked);
    const TSeriesPoint* made = curves.Series(kWritten).Points().data();
    QCOMPARE(curves.Series(kWritten).Count(), 80);
    Write(curves, 70, 3);
    QCOMPARE(curves.Series(kWritten).Points().data(), made);
    pool.Show(std::move(curves), kLooks);
    QVERIFY(Shows(chart, 70, 3));
  }
};

KORVEL_REGISTER_QT_TEST(DrawnSeriesPoolTest);
#include "DrawnSeriesPoolTest.moc"
