/*
 * Tests the static, regularized and dynamic HTML report writers. Each test draws a `PageChart`,
 * writes a report into a temporary folder and then checks the result: the folder's entries, the
 * markup byte for byte against golden files, the size and colours of the BMP pictures, how folders
 * are named when names repeat or are taken, how handed texts are escaped, and that a failed write
 * leaves nothing behind. A recording prompter catches every message the writers show, so an empty
 * record means the write went through. `FailingWrites`, installed through `ScopedFileOperations`,
 * makes a chosen write throw.
 */
#include <QImage>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/InOutError.h"
#include "core/text/FileOperations.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFileOperations.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/reports/ReportPageChart.h"
#include "ui/charts/classChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/reports/HtmlReport.h"
#include "ui/reports/ReportPictures.h"
#include "ui/widgets/uImageLists.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as written, so golden comparisons see no newline
// translation. A file that cannot be opened yields an empty string, not an exception.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The expected markup lives under `KORVEL_UI_TEST_DATA`/reports/golden, under the name the test
// row gives.
std::string Golden(const char* name) {
  return ReadAll(fs::path(KORVEL_UI_TEST_DATA) / "reports" / "golden" / name);
}

// Every entry under `folder`, as paths relative to it.
std::set<std::string> Entries(const fs::path& folder) {
  // A set, so the comparison ignores iteration order; the folder itself is not included, and a
  // missing folder makes the iterator throw.
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

// Forces the BMP format; an unreadable file gives a null image whose size is 0 x 0, so size checks
// fail instead of crashing.
QImage Picture(const fs::path& path) {
  QImage image;
  image.load(QString::fromStdString(path.string()), "BMP");
  return image;
}

// Fills each slot with the prefix and its index, e.g. prefix "a&b" gives "a&b0", "a&b1";
// `values.size()` is taken from a default-constructed `arrayOfString`, so the loop runs once per
// slot of that type.
arrayOfString Values(const std::string& prefix) {
  arrayOfString values;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = prefix + std::to_string(i);
  return values;
}

// The three writers on fixed texts and on `chart` (also as the test chart).
enum class ReportKind { Static, Regularized, Dynamic };

// The static writer receives `chart` both as the education chart and as the test chart, so its two
// pictures come from the same series. The other writers take only one chart.
void WriteReport(ReportKind kind, const std::string& fileName, const std::string& title,
                 TChart& chart) {
  switch (kind) {
    case ReportKind::Static:
      WriteStaticReport(fileName, title, "y=A1*X1 + A2*X2 + A0", "Y = 2*X1 + 3*X2 + 1",
                        Values("0.9"), Values("0.8"), chart, chart);
      return;
    case ReportKind::Regularized:
      WriteRegularizedReport(fileName, title, "y=A1*X1 + A0", "Y = 0.5*X1 - 4", Values("1.1"),
                             chart);
      return;
    case ReportKind::Dynamic:
      WriteDynamicReport(fileName, title, 2, 1, "y(k) = 0.5*y(k-1) + 0.25*x(k-1)", "0.25", 60, 2.5,
                         "s^2 + 0.5*s + 1", {"0.99", "0.98", "0.125", "0.1", "0.75"}, chart);
      return;
  }
}

// File operations that fail at the n-th file write.
class FailingWrites final : public TFileOperations {
 public:
  // `failAt` is 1-based; 0 never matches, because the counter is already 1 at the first write.
  explicit FailingWrites(int failAt) : failAt_(failAt) {}
  void WriteFile(const std::string& path, std::string_view text) override {
    // Counted and thrown before delegating, so the failing file is never written.
    if (++writes_ == failAt_) throw EInOutError("Не удалось записать файл " + path);
    TFileOperations::WriteFile(path, text);
  }

 private:
  int failAt_;
  int writes_ = 0;
};

}  // namespace

// Lets `ReportKind` be a `QTest` column and be read back with `QFETCH`.
Q_DECLARE_METATYPE(ReportKind)

class HtmlReportTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Only the static writer gets a test chart, so only its row expects `data/testPlot.bmp`.
  void reportsMatchTheirGoldenFiles_data() {
    QTest::addColumn<ReportKind>("kind");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<bool>("withTestPlot");
    QTest::newRow("static") << ReportKind::Static << QStringLiteral("static.html") << true;
    QTest::newRow("regularized") << ReportKind::Regularized << QStringLiteral("regularized.html")
                                 << false;
    QTest::newRow("dynamic") << ReportKind::Dynamic << QStringLiteral("dynamic.html") << false;
  }
  void reportsMatchTheirGoldenFiles() {
    QFETCH(ReportKind, kind);
    QFETCH(QString, golden);
    QFETCH(bool, withTestPlot);
    ScopedFormatSettings settings;
    ScopedRecordingPrompter prompter;
    TempDir dir;
    // The band (green) is added only for the dynamic kind, as on the dynamics page.
    PageChart page(640, 320, kind == ReportKind::Dynamic);
    UseDateTimeMarks(page.chart.BottomAxis());
    // The report folder is named from "report.txt" up to its last dot, and the HTML file inside it
    // keeps the full name plus ".html".
    WriteReport(kind, dir / "report.txt", "Y1", page.chart);

    // Any message shown during the write would fail the golden comparison's premise, so none is
    // allowed.
    QVERIFY(prompter->Texts().empty());
    const fs::path folder = dir.Path() / "report";
    std::set<std::string> expected = {"report.txt.html", "data", "data/logo.bmp",
                                      "data/educationPlot.bmp"};
    if (withTestPlot) expected.insert("data/testPlot.bmp");
    QCOMPARE(Entries(folder), expected);
    // Byte comparison: any change in markup, spacing or number text shows up here.
    QCOMPARE(ReadAll(folder / "report.txt.html"), Golden(golden.toUtf8().constData()));
    // The logo is copied into `data` as a square of `kProgramLogoSize`.
    QCOMPARE(Picture(folder / "data/logo.bmp").size(), QSize(kProgramLogoSize, kProgramLogoSize));
    // The same chart twice: the first picture is drawn as laid out as the second (its marks
    // chosen for the picture's size, not for a layout before it).
    if (withTestPlot)
      QVERIFY(ReadAll(folder / "data/testPlot.bmp") == ReadAll(folder / "data/educationPlot.bmp"));
  }

  // Every chart picture of every report is drawn at the size its markup shows it, whatever the
  // size of the page's chart on screen, with the first two curves and their legend at the bottom
  // centre; a third curve (the dynamics page's band) is not drawn.
  void picturesHaveTheSizeTheReportShows_data() {
    // Three kinds times three page-chart sizes give nine rows, named like "dynamic, tiny".
    QTest::addColumn<ReportKind>("kind");
    QTest::addColumn<QSize>("pageChart");
    const std::pair<const char*, ReportKind> kinds[] = {{"static", ReportKind::Static},
                                                        {"regularized", ReportKind::Regularized},
                                                        {"dynamic", ReportKind::Dynamic}};
    const std::pair<const char*, QSize> sizes[] = {
        {"tall and narrow", QSize(416, 818)}, {"wide", QSize(1500, 300)}, {"tiny", QSize(90, 60)}};
    for (const auto& [kindName, kind] : kinds)
      for (const auto& [sizeName, size] : sizes)
        QTest::addRow("%s, %s", kindName, sizeName) << kind << size;
  }
  void picturesHaveTheSizeTheReportShows() {
    QFETCH(ReportKind, kind);
    QFETCH(QSize, pageChart);
    ScopedFormatSettings settings;
    ScopedRecordingPrompter prompter;
    TempDir dir;
    PageChart page(pageChart.width(), pageChart.height(), kind == ReportKind::Dynamic);
    UseDateTimeMarks(page.chart.BottomAxis());
    // A name with no dot gives folder "r" and file "r.html".
    WriteReport(kind, dir / "r", "Y1", page.chart);
    QVERIFY(prompter->Texts().empty());

    const fs::path folder = dir.Path() / "r";
    // The markup always declares 800 x 400, whatever the on-screen chart size.
    QVERIFY(ReadAll(folder / "r.html").find(R"( width="800" height="400" />)") !=
            std::string::npos);
    std::vector<fs::path> pictures{folder / "data/educationPlot.bmp"};
    if (kind == ReportKind::Static) pictures.push_back(folder / "data/testPlot.bmp");
    for (const fs::path& path : pictures) {
      const QImage picture = Picture(path);
      QCOMPARE(picture.size(), QSize(800, 400));
      QCOMPARE(picture.size(), kReportPictureSize);
      // Blue is the measured output and red the model; green would be the dynamics band, which
      // must be left out.
      QVERIFY(HasColour(picture, QColor(0, 0, 255)));
      QVERIFY(HasColour(picture, QColor(255, 0, 0)));
      QVERIFY(!HasColour(picture, QColor(0, 255, 0)));
      // The legend's line samples: the only coloured pixels below the axis marks.
      const QRect legend(200, picture.height() - 30, 400, 30);
      // For an 800 x 400 picture the strip spans x 200 to 599 and the bottom 30 rows, i.e. the
      // centred bottom band.
      QVERIFY(HasColour(picture, QColor(0, 0, 255), legend));
      QVERIFY(HasColour(picture, QColor(255, 0, 0), legend));
    }
  }

  // Naming rules the rows expect: the folder takes the name up to its last dot. ".html" is
  // appended unless the name already ends in ".html" in any case. A taken folder or file name gets
  // "(1)", "(2)", … up to the first free one.
  void folderNames_data() {
    QTest::addColumn<QStringList>("chosen");  // in order, each in the temporary folder
    QTest::addColumn<QStringList>("taken");   // files there before
    QTest::addColumn<QStringList>("html");    // the HTML files written, in order
    QTest::newRow("twice the same name")
        << QStringList{QStringLiteral("r.txt"), QStringLiteral("r.txt")} << QStringList{}
        << QStringList{QStringLiteral("r/r.txt.html"), QStringLiteral("r(1)/r.txt.html")};
    QTest::newRow("without extension") << QStringList{QStringLiteral("rep")} << QStringList{}
                                       << QStringList{QStringLiteral("rep/rep.html")};
    QTest::newRow("extension kept in the file name")
        << QStringList{QStringLiteral("report.htm")} << QStringList{}
        << QStringList{QStringLiteral("report/report.htm.html")};
    QTest::newRow("last dot only") << QStringList{QStringLiteral("a.b.c")} << QStringList{}
                                   << QStringList{QStringLiteral("a.b/a.b.c.html")};
    QTest::newRow("typed with the report's extension, twice")
        << QStringList{QStringLiteral("report.html"), QStringLiteral("report.html")}
        << QStringList{}
        << QStringList{QStringLiteral("report/report.html"),
                       QStringLiteral("report(1)/report.html")};
    QTest::newRow("the report's extension in capitals")
        << QStringList{QStringLiteral("a.b.HTML")} << QStringList{}
        << QStringList{QStringLiteral("a.b/a.b.HTML")};
    QTest::newRow("an extension that only begins like it")
        << QStringList{QStringLiteral("r.htmlx")} << QStringList{}
        << QStringList{QStringLiteral("r/r.htmlx.html")};
    // "r" and "r(1)" exist as plain files, so the two reports go to "r(2)" and then "r(3)".
    QTest::newRow("a file takes the name")
        << QStringList{QStringLiteral("r.txt"), QStringLiteral("r.txt")}
        << QStringList{QStringLiteral("r"), QStringLiteral("r(1)")}
        << QStringList{QStringLiteral("r(2)/r.txt.html"), QStringLiteral("r(3)/r.txt.html")};
  }
  // Taken names are created first with the content "x"; after all writes, each expected HTML file
  // must exist and each taken file must be unchanged.
  void folderNames() {
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, html);
    ScopedRecordingPrompter prompter;
    TempDir dir;
    // The temporary stream writes "x" and closes at the end of the statement.
    for (const QString& name : taken) std::ofstream(dir / name.toStdString()) << "x";
    PageChart page(300, 200, false);
    for (const QString& name : chosen)
      WriteReport(ReportKind::Regularized, dir / name.toStdString(), "Y1", page.chart);
    QVERIFY(prompter->Texts().empty());
    for (const QString& name : html)
      QVERIFY2(fs::is_regular_file(dir / name.toStdString()), qPrintable(name));
    for (const QString& name : taken) QCOMPARE(ReadAll(dir / name.toStdString()), std::string("x"));
  }

  // A test chart with one series: the test picture draws it alone (the second curve empty, out of
  // the legend), and the page's charts keep their points.
  void missingSeriesStayEmpty() {
    ScopedRecordingPrompter prompter;
    TempDir dir;
    PageChart train(400, 300, false);
    PageChart test(400, 300, false);
    // Drops the red model series, leaving the test chart with only the blue one.
    test.chart.RemoveSeries(test.chart.SeriesAt(1));
    WriteStaticReport(dir / "r", "Y", "s", "f", Values("a"), Values("b"), train.chart, test.chart);
    QVERIFY(prompter->Texts().empty());
    const QImage testPlot = Picture(dir.Path() / "r" / "data" / "testPlot.bmp");
    QVERIFY(HasColour(testPlot, QColor(0, 0, 255)));
    QVERIFY(!HasColour(testPlot, QColor(255, 0, 0)));
    QVERIFY(HasColour(Picture(dir.Path() / "r" / "data" / "educationPlot.bmp"), QColor(255, 0, 0)));
    // Both charts still hold their four points afterwards, so the writer leaves the series of the
    // charts it is handed intact.
    QCOMPARE(train.chart.SeriesAt(1).Graph()->data()->size(), 4);
    QCOMPARE(test.chart.SeriesAt(0).Graph()->data()->size(), 4);
  }

  void handedTextsAreEscaped() {
    ScopedRecordingPrompter prompter;
    TempDir dir;
    PageChart page(300, 200, false);
    // Title, formula, model and values all carry markup characters, a quote, an apostrophe and a
    // CR LF.
    WriteStaticReport(dir / "r", "<script>alert('x')</script> & \"q\"", "y=A1*X1\r\n<b>",
                      "Y = X1 < 2 & X1 > 1", Values("<i>"), Values("a&b"), page.chart, page.chart);
    // An empty value list is passed to the dynamic writer as well.
    WriteDynamicReport(dir / "d", "<script>", 1, 1, "y<k>", "<num>", 1, 0, "<den>", {}, page.chart);
    const std::string report = ReadAll(dir.Path() / "r" / "r.html");
    const std::string dynamic = ReadAll(dir.Path() / "d" / "d.html");
    // Neither file may contain any of the handed tags unescaped.
    for (const std::string& text : {report, dynamic}) {
      QVERIFY(text.find("<script>") == std::string::npos);
      QVERIFY(text.find("<i>") == std::string::npos);
      QVERIFY(text.find("<num>") == std::string::npos);
    }
    // The title sits after "Модель: " inside the heading's span, with `&`, `<`, `>`, `"` and `'`
    // each replaced by an entity.
    QVERIFY(report.find("Модель: &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; "
                        "&quot;q&quot;</span></h2>\n") != std::string::npos);
    // Each of CR and LF becomes one space, giving two spaces before the escaped `<b>`.
    QVERIFY(report.find(">y=A1*X1  &lt;b&gt;</td>\n") != std::string::npos);
    QVERIFY(report.find(">Y = X1 &lt; 2 &amp; X1 &gt; 1</td>\n") != std::string::npos);
    QVERIFY(report.find(">a&amp;b0</td>\n") != std::string::npos);
    // Numerator and denominator each get their own paragraph, separated by a horizontal rule.
    QVERIFY(dynamic.find("<p>&lt;num&gt;</p>\n<hr />\n<p>&lt;den&gt;</p>\n") != std::string::npos);
    QVERIFY(dynamic.find(">y&lt;k&gt;</td>\n") != std::string::npos);
  }

  // A folder that cannot be made is reported and nothing is written; a file of the report that
  // cannot be written is reported and the folder is gone, whichever file it was.
  void failuresLeaveNoReport_data() {
    // Rows 1 to 4 make the first, second, third and fourth `WriteFile` call fail in turn.
    QTest::addColumn<int>("failingWrite");  // 0: the folder's parent does not exist
    QTest::addColumn<QString>("message");
    QTest::newRow("no parent folder") << 0 << QStringLiteral("Невозможно создать папку отчета: ");
    for (int write = 1; write <= 4; ++write)
      QTest::newRow(qPrintable(QStringLiteral("write %1").arg(write)))
          << write << QStringLiteral("Не удалось записать отчет: Не удалось записать файл ");
  }
  void failuresLeaveNoReport() {
    QFETCH(int, failingWrite);
    QFETCH(QString, message);
    ScopedRecordingPrompter prompter;
    TempDir dir;
    // The failing operations replace the file operations only for this test's scope.
    ScopedFileOperations operations(std::make_shared<FailingWrites>(failingWrite));
    PageChart page(300, 200, false);
    // "missing" is never created, so the writer cannot make the report folder.
    const std::string chosen = failingWrite == 0 ? dir / "missing/r.txt" : dir / "r.txt";
    WriteReport(ReportKind::Static, chosen, "Y1", page.chart);
    const auto entries = prompter->Entries();
    // Exactly one message, an error whose text starts with the row's message; for a failed write,
    // the failing file's path follows it.
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(entries[0].MessageKind, TMessageKind::Error);
    QVERIFY2(entries[0].Text.starts_with(message.toStdString()), entries[0].Text.c_str());
    // The temporary folder must end up empty: no partial report folder and no leftover pictures.
    QCOMPARE(Entries(dir.Path()), std::set<std::string>{});
  }
};

// The `.moc` include below is needed because a `Q_OBJECT` class is declared in this source file.
KORVEL_REGISTER_QT_TEST(HtmlReportTest);

#include "HtmlReportTest.moc"
