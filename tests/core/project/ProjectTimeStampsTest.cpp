// Time stamps with a fraction of a second through the project folder and the CSV export, and the
// calendar that every time stamp a save writes must lie in.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/project/WorkIntervals.h"
#include "core/project/classProject.h"
#include "core/project/uInterface.h"
#include "core/text/DateTimeText.h"
#include "core/text/TextFiles.h"
#include "tests/core/project/FolderSnapshot.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const double kDay = EncodeDate(2026, 3, 4);
constexpr double kMillisecond = 1 / kMSecsPerDay;

// The stamps of the lines "stamp;..." of a file after its first `skip` lines, read back with the
// standard conversion.
std::vector<double> StampsOfLines(const std::string& text, int skip) {
  std::vector<double> stamps;
  TLineCursor lines(text);
  std::string_view line;
  for (int i = 0; lines.Next(line); ++i)
    if (i >= skip) stamps.push_back(ParseDateTime(line.substr(0, line.find(';'))));
  return stamps;
}

// Every stamp within half a millisecond of the one it stands for, and the stamps ascending.
void ExpectSameToTheMillisecond(const std::vector<double>& read, const std::vector<double>& written,
                                const std::string& what) {
  ASSERT_EQ(read.size(), written.size()) << what;
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_NEAR(read[i], written[i], 0.5 * kMillisecond) << what << " " << i;
    if (i > 0) {
      EXPECT_LT(read[i - 1], read[i]) << what << " " << i;
    }
  }
}

// A series sampled faster than once a second comes back from its project folder and from its CSV
// files at its own stamps, across a midnight too.
TEST(ProjectTimeStamps, SubSecondSeriesRoundTripToTheMillisecond) {
  struct Case {
    const char* What;
    double StepSeconds;
    const char* Line;  // a line of its series file
  };
  const Case cases[] = {
      {"0.1 s", 0.1, "05.03.2026 00:00:00.100;11;"},
      {"0.25 s", 0.25, "05.03.2026 00:00:00.250;5;"},
  };
  ScopedFormatSettings settings;
  ScopedRecordingPrompter prompter;
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<double> xs, ys;
    for (int i = 0; i < 40; ++i) {
      xs.push_back(kDay + 1 + (i * c.StepSeconds - 1) / 86400);  // from 23:59:59 on
      ys.push_back(i);
    }
    TStatisticSeries s = SeriesOf(xs, ys);
    s.Title = "F";
    TProject p;
    p.AddSeries(s, false, false);
    p.SaveAs(dir / "p.prj");
    const std::string file = ReadTextFile(dir / "p/data/series/F.ls");
    EXPECT_NE(file.find(std::string("\n") + c.Line + "\n"), std::string::npos) << c.What;
    EXPECT_NE(file.find("\n05.03.2026;"), std::string::npos) << c.What;  // midnight: the date

    TProject q;
    q.LoadFromFile(dir / "p/p.prj");
    ASSERT_EQ(q.SeriesCount(), 1) << c.What;
    ExpectSameToTheMillisecond(Xs(*q.Series[0]), xs, std::string(c.What) + " project");
    EXPECT_EQ(Ys(*q.Series[0]), ys) << c.What;
    // Written again from what was read, the file is the same to the byte.
    q.Save();
    EXPECT_EQ(ReadTextFile(dir / "p/data/series/F.ls"), file) << c.What;

    const ArrayOfStatSeries chosen = {p.Series[0].get()};
    ASSERT_TRUE(SaveSeriesToCsvFiles(dir / "out.csv", chosen));
    ExpectSameToTheMillisecond(StampsOfLines(ReadTextFile(dir / "out/F.csv"), 1), xs,
                               std::string(c.What) + " CSV, one file per series");
    ASSERT_TRUE(SaveSeriesToCsv(dir / "merged.csv", chosen));
    ExpectSameToTheMillisecond(StampsOfLines(ReadTextFile(dir / "merged.csv"), 1), xs,
                               std::string(c.What) + " CSV, merged rows");
  }
}

// A fragment drawn with the mouse has milliseconds in its bounds: its work interval holds the
// same points after a save and a load as before.
TEST(ProjectTimeStamps, FragmentBoundsKeepTheirMilliseconds) {
  ScopedFormatSettings settings;
  ScopedRecordingPrompter prompter;
  TempDir dir;
  std::vector<double> xs, ys;
  for (int i = 0; i < 120; ++i) {
    xs.push_back(kDay + i / 1440.0);
    ys.push_back(i);
  }
  TStatisticSeries s = SeriesOf(xs, ys);
  s.Title = "T";
  TProject p;
  p.AddSeries(s, false, false);
  // Just after the point of minute 10, just before that of minute 100.
  TFragment drawn(TFragment::kGood, true, xs[10] + 437 * kMillisecond,
                  xs[100] - 563 * kMillisecond);
  drawn.Name = "F";
  p.MarkIntervalSeriesDirty();
  CommitWorkIntervals(p, {drawn});
  ASSERT_EQ(p.IntervalSeries.at(0).at(0)->Count(), 89);
  p.SaveAs(dir / "p.prj");
  EXPECT_NE(
      ReadTextFile(dir / "p/p.prj").find("F;04.03.2026 00:10:00.437;04.03.2026 01:39:59.437;1;\n"),
      std::string::npos);

  TProject q;
  q.LoadFromFile(dir / "p/p.prj");
  ASSERT_EQ(q.Fragments.size(), 1u);
  EXPECT_NEAR(static_cast<double>(q.Fragments[0].StartTime), drawn.StartTime, 0.5 * kMillisecond);
  EXPECT_NEAR(static_cast<double>(q.Fragments[0].EndTime), drawn.EndTime, 0.5 * kMillisecond);
  q.MarkIntervalSeriesDirty();
  const ArrayOfFragment chart = q.Fragments;  // the main window refills its chart from them
  CommitWorkIntervals(q, chart);
  EXPECT_EQ(q.IntervalSeries.at(0).at(0)->Count(), 89);
}

// A time stamp outside 01.01.0001 ... 31.12.9999 would be written as a text that no load reads
// back: the save refuses before it writes anything, naming the series or the fragment, and the
// project keeps its folder, name and location.
TEST(ProjectTimeStamps, SaveRefusesStampsOutsideTheCalendar) {
  struct Case {
    const char* What;
    double Stamp;
    bool InFragment;
    std::string Message;
  };
  const std::string calendar = " вне диапазона дат 01.01.0001 - 31.12.9999";
  const double lastDay = EncodeDate(9999, 12, 31);
  const std::vector<Case> cases = {
      {"01.01.10000", lastDay + 1, false, "Время точки 3 ряда «B»" + calendar},
      {"rounded into 01.01.10000", lastDay + 1 - 0.4 * kMillisecond, false,
       "Время точки 3 ряда «B»" + calendar},
      {"31.12.0000", EncodeDate(1, 1, 1) - 1, false, "Время точки 3 ряда «B»" + calendar},
      {"no time stamp", std::nan(""), false, "Время точки 3 ряда «B»" + calendar},
      {"a fragment ending after 31.12.9999", lastDay + 1.5, true,
       "Границы фрагмента «Ф»" + calendar},
  };
  ScopedFormatSettings settings;
  ScopedRecordingPrompter prompter;
  for (const Case& c : cases) {
    TempDir dir;
    TProject p;
    p.AddSeries(SeriesOf({kDay, kDay + 1}, {1, 2}), false, false);
    p.Series[0]->Title = "A";
    p.AddSeries(SeriesOf({kDay, kDay + 1}, {1, 2}), false, false);
    p.Series[1]->Title = "B";
    p.SaveAs(dir / "p.prj");
    const auto before = Snapshot(dir / "p");
    if (c.InFragment) {
      TFragment f(TFragment::kGood, true, kDay, c.Stamp);
      f.Name = "Ф";
      p.Fragments.push_back(f);
    } else {
      p.Series[1]->AddXY(c.Stamp, 3);
    }
    for (const bool saveAs : {false, true}) {
      try {
        saveAs ? static_cast<void>(p.SaveAs(dir / "other.prj")) : static_cast<void>(p.Save());
        ADD_FAILURE() << c.What << ": saved";
      } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
      }
    }
    EXPECT_EQ(Snapshot(dir / "p"), before) << c.What;
    EXPECT_FALSE(fs::exists(dir / "other")) << c.What;
    EXPECT_EQ(p.Folder, dir / "p") << c.What;
    EXPECT_EQ(p.Name, "p") << c.What;
    EXPECT_TRUE(p.HasLocation) << c.What;
  }
}

}  // namespace
