#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/project/ProjectFiles.h"
#include "core/project/classProject.h"
#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/text/TextFiles.h"
#include "tests/core/project/FolderSnapshot.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/ProjectEventLog.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TFormatSettings CommaSettings() {
  TFormatSettings s;  // "dd.mm.yyyy", "hh:nn:ss"
  s.DecimalSeparator = ',';
  s.ReferenceYear = 2026;
  return s;
}

const double kDay = EncodeDate(2023, 2, 1);
double At(int day, int h, int m, double s) { return kDay + day + (h * 3600 + m * 60 + s) / 86400; }

// Two series (one laboratory, one with a gap, a midnight stamp, a stamp just before midnight and
// stamps computed in floating point), a bad and a good fragment, one static model with a free
// term and one dynamic model.
void FillGolden(TProject& p) {
  const double nan = std::nan("");
  TStatisticSeries a =
      SeriesOf({At(0, 0, 0, 0), At(0, 12, 30, 15), At(0, 23, 59, 59.9996), kDay + 1 + 8.0 / 24},
               {1.5, nan, 1.0 / 3, 1e-6});
  a.Title = "A";
  TStatisticSeries b =
      SeriesOf({kDay + 0.25, At(0, 12, 0, 0), At(3, 0, 0, 0) - 1e-9}, {2, -1234567.891, 1e15});
  b.Title = "B";
  SetSeriesColor(b, 255);
  p.AddSeries(a, false, false);
  p.AddSeries(b, true, false);

  TFragment bad(TFragment::kBad, true, kDay, kDay + 0.25);
  bad.Name = "Плохой 1";
  TFragment good(TFragment::kGood, true, kDay + 0.5, kDay + 2);
  good.Name = "F;2";
  p.Fragments = {bad, good};
  TFragment work(TFragment::kGood, false, kDay + 0.5, kDay + 2);  // work intervals are not stored
  work.Name = "W";
  p.Intervals = {work};

  TStaticModel s;
  s.Name = "Regression";
  s.InputCount = 2;
  s.OutputCount = 1;
  s.InputNames = {"A", "Lab_B"};
  s.OutputName = "Y";
  s.CoefCount = 4;
  s.Coefficients = {0, 1.5L, -2, 3};
  s.FreeTerm = 3;
  s.HasFreeTerm = true;
  s.R2 = 0.95;
  s.R2Adjusted = 0.9;
  p.AddStaticModel(s, false);

  TDynamicModel d;
  d.Name = "A-Lab_B";
  d.InputName = "A";
  d.OutputName = "Lab_B";
  d.OrderX = 1;
  d.OrderY = 1;
  d.SampleTime = 1;
  d.Gain = 2.5L;
  d.DeadTime = 3;
  d.Numerator = {0.5L, 1};
  d.Denominator = {1, 4};
  d.CoefX = {0.1L, 0.2L};
  d.CoefY = {1, -0.8L};
  d.HasFreeTerm = true;
  d.EquationFreeTerm = 0.25L;
  d.R2 = 0.8;
  d.R2Adjusted = 0.75;
  p.AddDynamicModel(d, false);
}

const std::map<std::string, std::string> kGoldenFiles = {
    {"golden.prj",
     "[Series]\nA;\nLab_B;\n*\n"
     "[Interval]\nПлохой 1;01.02.2023;01.02.2023 06:00:00;0;\n"
     "F,2;01.02.2023 12:00:00;03.02.2023;1;\n*\n"
     "[StaticModel]\nRegression;\n*\n"
     "[DynamicModel]\nA-Lab_B;\n*\n"},
    {"data/series/A.ls",
     "false\n0\n"
     "01.02.2023;1,5;\n"
     "01.02.2023 12:30:15;Nan;\n"
     "02.02.2023;0,333333333333333;\n"
     "02.02.2023 08:00:00;1E-6;\n"},
    {"data/series/Lab_B.ls",
     "true\n255\n"
     "01.02.2023 06:00:00;2;\n"
     "01.02.2023 12:00:00;-1234567,891;\n"
     "04.02.2023;1E15;\n"},
    {"data/staticmodels/Regression.sm",
     "Regression;\n2;1;\nA;Lab_B;\nY;\n4;\n0;1,5;-2;3;\n3;\ntrue;\n0,95;\n0,9;\n"},
    {"data/dynamicmodels/A-Lab_B.dm",
     "A-Lab_B;\nA;\nLab_B;\n1;1;\n1;\n2,5;\n3;\n0,5;1;\n1;4;\n0,1;0,2;\n1;-0,8;\n0,25;\n0,8;\n"
     "0,75;\n"},
};

std::map<std::string, std::string> WithFolders(std::map<std::string, std::string> files) {
  for (const char* f : {"data", "data/series", "data/staticmodels", "data/dynamicmodels"})
    files[f] = "/";
  return files;
}

// The golden project, saved as dir/golden/golden.prj with the comma settings.
struct SavedGolden {
  SavedGolden() {
    FillGolden(Project);
    Project.SaveAs(Dir / "golden.prj");
  }
  ScopedFormatSettings Settings{CommaSettings()};
  ScopedRecordingPrompter Prompter;  // the gap is reported as always
  TempDir Dir;
  TProject Project;
  const fs::path Folder = Dir.Path() / "golden";
  const std::string MainFile = (Folder / "golden.prj").string();
};

const std::vector<std::string> kLoadEvents = {"series", "intervals", "static", "dynamic",
                                              "project golden"};
const std::vector<std::string> kFailedLoadEvents = {"series", "intervals", "static", "dynamic",
                                                    "project"};

TEST(ProjectFolder, GoldenFolderIsWrittenByteForByteAndReadBackFieldByField) {
  ScopedFormatSettings settings(CommaSettings());
  ScopedRecordingPrompter prompter;  // the gap is reported as always
  TempDir dir;
  TProject p;
  FillGolden(p);
  ProjectEventLog written(p);
  p.SaveAs(dir / "golden.prj");
  EXPECT_EQ(written.Events, (std::vector<std::string>{"project golden"}));
  EXPECT_TRUE(p.HasLocation);
  EXPECT_EQ(p.Folder, dir / "golden");
  EXPECT_EQ(p.Name, "golden");
  EXPECT_EQ(Snapshot(dir / "golden"), WithFolders(kGoldenFiles));

  TProject q;
  ProjectEventLog read(q);
  const TLoadResult result = q.LoadFromFile(dir / "golden/golden.prj");
  EXPECT_TRUE(result.Complete && result.Failure.empty());
  EXPECT_EQ(read.Events, kLoadEvents);
  EXPECT_TRUE(q.HasLocation);
  EXPECT_EQ(q.Folder, dir / "golden");
  EXPECT_EQ(q.Name, "golden");

  ASSERT_EQ(q.SeriesCount(), 2);
  const TStatisticSeries& a = *q.Series[0];
  const TStatisticSeries& b = *q.Series[1];
  EXPECT_EQ(a.Title, "A");
  EXPECT_EQ(b.Title, "Lab_B");  // no second "Lab_"
  EXPECT_FALSE(a.IsLab);
  EXPECT_TRUE(b.IsLab);
  EXPECT_EQ(SeriesColor(b), 255u);
  // Time stamps to the second, values through their 15-digit text.
  const std::vector<double> ax = {At(0, 0, 0, 0), At(0, 12, 30, 15), At(1, 0, 0, 0),
                                  At(1, 8, 0, 0)};
  const std::vector<double> ay = {1.5, std::nan(""), ParseDouble("0,333333333333333", ','), 1e-6};
  ASSERT_EQ(a.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.XValue(i), ax[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(SameBits(a.YValue(i), ay[static_cast<std::size_t>(i)])) << i;
  }
  EXPECT_EQ(Xs(b), (std::vector<double>{At(0, 6, 0, 0), At(0, 12, 0, 0), At(3, 0, 0, 0)}));
  EXPECT_EQ(Ys(b), (std::vector<double>{2, -1234567.891, 1e15}));
  EXPECT_EQ(b.Mean,
            (2 + static_cast<long double>(-1234567.891) + 1e15L) / 3);  // computed on reading

  EXPECT_TRUE(q.Intervals.empty());
  ASSERT_EQ(q.Fragments.size(), 2u);
  const TFragment& bad = q.Fragments[0];
  const TFragment& good = q.Fragments[1];
  EXPECT_EQ(bad.Name, "Плохой 1");
  EXPECT_EQ(good.Name, "F,2");
  EXPECT_EQ(bad.Kind(), TFragment::kBad);
  EXPECT_EQ(good.Kind(), TFragment::kGood);
  EXPECT_EQ(bad.StartTime, kDay);
  EXPECT_EQ(bad.EndTime, At(0, 6, 0, 0));
  EXPECT_EQ(good.StartTime, At(0, 12, 0, 0));
  EXPECT_EQ(good.EndTime, kDay + 2);
  EXPECT_FALSE(good.Enabled);
  EXPECT_EQ(good.Color, FragmentColors[1]);

  ASSERT_EQ(q.StaticModelCount(), 1);
  const TStaticModel& s = *q.StaticModels[0];
  EXPECT_EQ(s.Name, "Regression");
  EXPECT_EQ(s.InputCount, 2);
  EXPECT_EQ(s.OutputCount, 1);
  EXPECT_EQ(s.InputNames, (std::vector<std::string>{"A", "Lab_B"}));
  EXPECT_EQ(s.OutputName, "Y");
  EXPECT_EQ(s.CoefCount, 4);
  EXPECT_EQ(s.Coefficients, (arrayOfExtended{0, 1.5L, -2, 3}));
  EXPECT_EQ(s.FreeTerm, 3);
  EXPECT_TRUE(s.HasFreeTerm);
  EXPECT_EQ(s.R2, 0.95);
  EXPECT_EQ(s.R2Adjusted, 0.9);

  ASSERT_EQ(q.DynamicModelCount(), 1);
  const TDynamicModel& d = *q.DynamicModels[0];
  EXPECT_EQ(d.Name, "A-Lab_B");
  EXPECT_EQ(d.InputName, "A");
  EXPECT_EQ(d.OutputName, "Lab_B");
  EXPECT_EQ(d.OrderX, 1);
  EXPECT_EQ(d.OrderY, 1);
  EXPECT_EQ(d.SampleTime, 1);
  EXPECT_EQ(d.Gain, 2.5L);
  EXPECT_EQ(d.DeadTime, 3);
  EXPECT_EQ(d.Numerator, (arrayOfExtended{0.5L, 1}));
  EXPECT_EQ(d.Denominator, (arrayOfExtended{1, 4}));
  EXPECT_EQ(d.CoefX, (arrayOfExtended{ParseReal("0,1", ','), ParseReal("0,2", ',')}));
  EXPECT_EQ(d.CoefY, (arrayOfExtended{1, ParseReal("-0,8", ',')}));
  EXPECT_TRUE(d.HasFreeTerm);
  EXPECT_EQ(d.EquationFreeTerm, 0.25L);
  EXPECT_EQ(d.R2, 0.8);
  EXPECT_EQ(d.R2Adjusted, 0.75);
  EXPECT_EQ(d.InputCount, 1);

  // Written again from what was read, the folder is the same to the byte.
  q.SaveAs(dir / "again.prj");
  auto again = Snapshot(dir / "again");
  auto expected = WithFolders(kGoldenFiles);
  expected["again.prj"] = expected["golden.prj"];
  expected.erase("golden.prj");
  EXPECT_EQ(again, expected);
}

TEST(ProjectFolder, SaveAsNumbersTakenFolderNamesAndKeepsTheMainFileName) {
  ScopedRecordingPrompter prompter;
  TempDir dir;
  fs::create_directory(dir / "p");
  std::ofstream(dir / "p(1)") << "a file";
  TProject p;
  p.AddSeries(SeriesOfY({1, 2}), false, false);
  p.SaveAs(dir / "p.prj");
  EXPECT_EQ(p.Folder, dir / "p(2)");
  EXPECT_EQ(p.Name, "p");
  EXPECT_TRUE(fs::exists(dir / "p(2)/p.prj"));
  EXPECT_TRUE(fs::is_empty(dir / "p"));

  p.SaveAs(dir / "a.b.prj");
  TProject q;
  q.LoadFromFile(dir / "a.b/a.b.prj");
  EXPECT_EQ(q.Name, "a.b");
  EXPECT_EQ(q.SeriesCount(), 1);

  // A folder that cannot be created for another reason: nothing changes.
  EXPECT_THROW(p.SaveAs(dir / "missing/x.prj"), EInOutError);
  EXPECT_EQ(p.Folder, dir / "a.b");
  EXPECT_EQ(p.Name, "a.b");
  EXPECT_TRUE(p.HasLocation);
  EXPECT_THROW(p.SaveAs(dir / ".prj"), EInOutError);

  TProject fresh;
  EXPECT_EQ(fresh.Save().Status, TSaveStatus::NoLocation);
}

// A model whose name cannot be a file name is written under a file name of its own and read back
// under its name; so is the second of two models with one name.
TEST(ProjectFolder, ModelNamesThatCannotBeFileNames) {
  ScopedRecordingPrompter prompter;
  TempDir dir;
  TProject p;
  const std::vector<std::string> names = {"a/b",  "a_b", "x;y", "..", std::string(300, 'm'),
                                          "same", "same"};
  for (const std::string& name : names) {
    TStaticModel m;
    m.Name = name;
    p.StaticModels.push_back(std::make_unique<TStaticModel>(m));
  }
  TDynamicModel d;
  d.Name = "in/out";
  p.AddDynamicModel(d, false);
  p.SaveAs(dir / "m.prj");
  EXPECT_TRUE(fs::exists(dir / "m/data/staticmodels/a_b.sm"));
  EXPECT_TRUE(fs::exists(dir / "m/data/staticmodels/a_b(1).sm"));
  EXPECT_TRUE(fs::exists(dir / "m/data/staticmodels/same(1).sm"));
  EXPECT_TRUE(fs::exists(dir / "m/data/dynamicmodels/in_out.dm"));
  TProject q;
  q.LoadFromFile(dir / "m/m.prj");
  ASSERT_TRUE(q.HasLocation);
  std::vector<std::string> read;
  for (const auto& m : q.StaticModels) read.push_back(m->Name);
  EXPECT_EQ(read, names);
  EXPECT_EQ(q.DynamicModels.at(0)->Name, "in/out");
}

// Models of one list with equal names that fill a file name get numbered stems cut to fit, at a
// character's boundary, still unique: the project saves and reads back.
TEST(ProjectFolder, LongEqualModelNamesGetNumberedStemsThatFit) {
  std::string cyrillic;
  for (int i = 0; i < 126; ++i) cyrillic += "ж";  // 252 bytes
  const std::vector<std::string> names = {std::string(250, 'a'), std::string(252, 'b'), cyrillic,
                                          cyrillic.substr(0, 250) + "zz"};
  for (const std::string& name : names) {
    ScopedRecordingPrompter prompter;
    TempDir dir;
    TProject p;
    for (int i = 0; i < 3; ++i) {
      TStaticModel s;
      s.Name = name;
      p.StaticModels.push_back(std::make_unique<TStaticModel>(s));
      TDynamicModel d;
      d.Name = name;
      p.DynamicModels.push_back(std::make_unique<TDynamicModel>(d));
    }
    ASSERT_NO_THROW(p.SaveAs(dir / "m.prj")) << name.size();
    for (const char* folder : {"staticmodels", "dynamicmodels"}) {
      std::vector<std::string> stems;
      for (const auto& entry : fs::directory_iterator(dir.Path() / "m/data" / folder)) {
        const std::string file = entry.path().filename().string();
        EXPECT_LE(file.size(), 255u) << file;
        const std::string stem = entry.path().stem().string();
        const std::size_t open = stem.rfind('(');
        const std::string base = open == std::string::npos ? stem : stem.substr(0, open);
        EXPECT_EQ(name.compare(0, base.size(), base), 0) << stem;  // cut from the name ...
        EXPECT_NE(static_cast<unsigned char>(name[base.size() % name.size()]) & 0xC0, 0x80)
            << stem;  // ... between two characters
        stems.push_back(stem);
      }
      EXPECT_EQ(stems.size(), 3u) << folder;
    }
    TProject q;
    q.LoadFromFile(dir / "m/m.prj");
    ASSERT_TRUE(q.HasLocation) << name.size();
    ASSERT_EQ(q.StaticModelCount(), 3);
    ASSERT_EQ(q.DynamicModelCount(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(q.StaticModels[static_cast<std::size_t>(i)]->Name, name);
      EXPECT_EQ(q.DynamicModels[static_cast<std::size_t>(i)]->Name, name);
    }
  }
}

// Each failure of the reader stops it: what was read before stays, nothing after is read, the
// project has no location, and the result names the file and the line where the reading stopped.
TEST(ProjectFolder, FailedReadKeepsWhatWasReadAndTakesNoLocation) {
  struct Case {
    const char* What;
    std::string File;  // relative to the project folder
    std::string Text;  // its new contents; empty: the file is deleted
    int Series;        // what stays
    std::size_t Fragments;
    int StaticModels;
    std::string Failure;  // how the result's failure starts ("%F": the file's full name)
  };
  const std::vector<Case> cases = {
      {"bad date in the second series", "data/series/Lab_B.ls",
       "true\n255\n01.02.2023 06:00:00;2;\n31.02.2023;1;\n", 1, 0, 0,
       "%F, строка 4: \"31.02.2023\""},
      {"bad value", "data/series/A.ls", "false\n0\n01.02.2023;x;\n", 0, 0, 0,
       "%F, строка 3: \"x\""},
      {"missing colour line", "data/series/A.ls", "false\n", 0, 0, 0, "%F, строка 2: "},
      {"bad colour", "data/series/A.ls", "false\nred\n01.02.2023;1;\n", 0, 0, 0,
       "%F, строка 2: \"red\""},
      {"missing series file", "data/series/A.ls", "", 0, 0, 0, "Не удалось открыть файл %F"},
      {"interval line with three values", "golden.prj",
       "[Series]\nA;\nLab_B;\n*\n[Interval]\nI;01.02.2023;1;\nJ;01.02.2023;02.02.2023;1;\n*\n"
       "[StaticModel]\nRegression;\n*\n",
       2, 0, 0, "%F, строка 6: в строке интервала меньше четырёх значений"},
      {"missing static model file", "data/staticmodels/Regression.sm", "", 2, 2, 0,
       "Не удалось открыть файл %F"},
      {"input count above 100", "data/staticmodels/Regression.sm", "R;\n101;1;\n", 2, 2, 0,
       "%F, строка 2: "},
      {"negative coefficient count", "data/staticmodels/Regression.sm", "R;\n1;1;\nA;\nY;\n-1;\n",
       2, 2, 0, "%F, строка 5: "},
      {"order above 10", "data/dynamicmodels/A-Lab_B.dm", "D;\nA;\nB;\n11;1;\n", 2, 2, 1,
       "%F, строка 4: "},
      {"missing main file", "golden.prj", "", 0, 0, 0, "Не удалось открыть файл %F"},
  };
  for (const Case& c : cases) {
    SavedGolden golden;
    const fs::path file = golden.Folder / c.File;
    if (c.Text.empty())
      fs::remove(file);
    else
      WriteTextFile(file.string(), c.Text);
    TProject q;
    ProjectEventLog log(q);
    const TLoadResult result = q.LoadFromFile(golden.MainFile);
    EXPECT_FALSE(result.Complete) << c.What;
    std::string failure = c.Failure;
    failure.replace(failure.find("%F"), 2, file.string());
    EXPECT_EQ(result.Failure.substr(0, failure.size()), failure) << c.What;
    EXPECT_EQ(q.SeriesCount(), c.Series) << c.What;
    EXPECT_EQ(q.Fragments.size(), c.Fragments) << c.What;
    EXPECT_EQ(q.StaticModelCount(), c.StaticModels) << c.What;
    EXPECT_EQ(q.DynamicModelCount(), 0) << c.What;
    EXPECT_FALSE(q.HasLocation) << c.What;
    EXPECT_TRUE(q.Folder.empty() && q.Name.empty()) << c.What;
    EXPECT_EQ(log.Events, kFailedLoadEvents) << c.What;
    EXPECT_EQ(q.Save().Status, TSaveStatus::NoLocation) << c.What;
  }
}

// With more series files than cores, which the cores read side by side: the series before the
// first file that fails in list order are kept, in their order, whatever fails after it and
// whichever core reads it.
TEST(ProjectFolder, FailedReadAmongManySeriesKeepsThoseBeforeTheFirstFailure) {
  constexpr int kCount = 64;
  struct Case {
    std::vector<int> Bad;  // the series whose files are spoilt
    int Kept;
  };
  const std::vector<Case> cases = {{{37}, 37}, {{50, 9}, 9}, {{0, 63}, 0}, {{63}, 63}};
  for (const Case& c : cases) {
    TempDir dir;
    TProject p;
    for (int k = 0; k < kCount; ++k) {
      TStatisticSeries s;
      s.Title = "S" + std::to_string(k);
      for (int i = 0; i < 50; ++i) s.AddXY(45000 + i, k + i);
      p.AddSeries(s, false, false);
    }
    p.SaveAs(dir / "p.prj");
    for (int bad : c.Bad)
      WriteTextFile(
          (fs::path(dir / "p/data/series") / ("S" + std::to_string(bad) + ".ls")).string(),
          "false\n0\n01.02.2023;x;\n");
    TProject q;
    q.LoadFromFile(dir / "p/p.prj");
    ASSERT_EQ(q.SeriesCount(), c.Kept) << c.Bad.front();
    for (int k = 0; k < c.Kept; ++k) {
      EXPECT_EQ(q.Series[static_cast<std::size_t>(k)]->Title, "S" + std::to_string(k));
      EXPECT_EQ(q.Series[static_cast<std::size_t>(k)]->YValue(49), k + 49);
    }
    EXPECT_FALSE(q.HasLocation);
  }
}

// The reader's rules for lines it does not expect.
TEST(ProjectFolder, ReaderToleratesWhatTheFormatAllows) {
  SavedGolden golden;
  const fs::path& folder = golden.Folder;
  // A byte-order mark, CR LF line ends, foreign lines outside sections, sections in another order
  // and under their second header names, lines without ";" skipped, an empty series file ending
  // its section (C is then never read), and an interval as the file's last line not read.
  WriteTextFile((folder / "data/series/E.ls").string(), "");
  WriteTextFile((folder / "golden.prj").string(),
                "\xEF\xBB\xBFnote\r\n*dynamicmodel\r\nA-Lab_B;\r\n*\r\n*series\r\nno value\r\n"
                "Lab_B;\r\nE;\r\nC;\r\n*\r\n[StaticModel]\r\nRegression;\r\n*\r\n"
                "[Interval]\r\nI;01.02.2023;02.02.2023;1;\r\nJ;01.02.2023;02.02.2023;1;");
  // More input names than announced: only the announced number is kept.
  WriteTextFile((folder / "data/staticmodels/Regression.sm").string(),
                "Regression;\r\n1;1;\r\nA;Lab_B;C;\r\n");
  TProject q;
  q.LoadFromFile(golden.MainFile);
  EXPECT_TRUE(q.HasLocation);
  ASSERT_EQ(q.SeriesCount(), 1);
  EXPECT_EQ(q.Series[0]->Title, "Lab_B");
  EXPECT_EQ(q.Series[0]->Count(), 3);
  ASSERT_EQ(q.Fragments.size(), 1u);
  EXPECT_EQ(q.Fragments[0].Name, "I");
  ASSERT_EQ(q.StaticModelCount(), 1);
  const TStaticModel& s = *q.StaticModels[0];
  EXPECT_EQ(s.InputNames, (std::vector<std::string>{"A"}));
  EXPECT_EQ(s.CoefCount, 0);  // missing lines leave their fields
  EXPECT_FALSE(s.HasFreeTerm);
  EXPECT_EQ(q.DynamicModels.at(0)->Name, "A-Lab_B");
}

// Sets the largest file this process may write, so that writing beyond it fails as on a full disk.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(ProjectFolder, FailedSaveLeavesTheLastGoodCopy) {
  SavedGolden golden;
  const fs::path& folder = golden.Folder;
  const auto before = Snapshot(folder);

  TStatisticSeries big;
  for (int i = 0; i < 200; ++i) big.AddXY(kDay + i, i);
  big.Title = "Big";
  struct Case {
    const char* What;
    std::function<void(TProject&)> Change;
    bool FullDisk;
    bool ProjectEvent;  // the write got as far as the main file
  };
  const std::vector<Case> cases = {
      {"a series file does not fit", [&](TProject& q) { q.AddSeries(big, false, false); }, true,
       false},
      {"the main file does not fit",
       [](TProject& q) {
         for (int i = 0; i < 100; ++i) q.Fragments.push_back(TFragment(1, true, kDay, kDay + 1));
       },
       true, true},
      {"a title that cannot be a file name", [](TProject& q) { q.Series[0]->Title = "a/b"; }, false,
       false},
      {"two series with one title", [](TProject& q) { q.Series[1]->Title = "A"; }, false, false},
  };
  for (const Case& c : cases) {
    TProject q;
    q.LoadFromFile(golden.MainFile);
    ASSERT_TRUE(q.HasLocation);
    c.Change(q);
    ProjectEventLog log(q);
    {
      std::optional<ScopedFileSizeLimit> limit;
      if (c.FullDisk) limit.emplace(1000);
      EXPECT_THROW(q.Save(), EInOutError) << c.What;
    }
    EXPECT_EQ(Snapshot(folder), before) << c.What;
    EXPECT_TRUE(q.HasLocation);
    EXPECT_EQ(q.Folder, folder.string());
    EXPECT_EQ(log.Events.size(), c.ProjectEvent ? 1u : 0u) << c.What;
  }

  // A folder that cannot be written (meaningless for the superuser, who writes anyway).
  if (::geteuid() != 0) {
    TProject q;
    q.LoadFromFile(golden.MainFile);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(q.Save(), EInOutError);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Snapshot(folder), before);
  }

  // A save that succeeds replaces the old files and leaves nothing else.
  TProject q;
  q.LoadFromFile(golden.MainFile);
  q.DeleteSeries(0, false);
  ASSERT_EQ(q.Save().Status, TSaveStatus::Saved);
  auto expected = WithFolders(kGoldenFiles);
  expected.erase("data/series/A.ls");
  expected["golden.prj"].replace(expected["golden.prj"].find("A;\n"), 3, "");
  EXPECT_EQ(Snapshot(folder), expected);

  // SaveAs that cannot write removes the folder it made and keeps the old location.
  {
    ScopedFileSizeLimit limit(100);
    EXPECT_THROW(golden.Project.SaveAs(golden.Dir / "other.prj"), EInOutError);
  }
  EXPECT_FALSE(fs::exists(golden.Dir / "other"));
  EXPECT_EQ(golden.Project.Name, "golden");
}

TEST(ProjectFolder, ModelFilesAndExports) {
  ScopedFormatSettings settings(CommaSettings());
  TDynamicModel d;
  d.Name = "D";
  d.OrderX = 0;
  d.OrderY = 1;
  d.Numerator = {1};
  d.Denominator = {1, 2};
  d.CoefX = {0.5L};
  d.CoefY = {1, -0.5L};
  d.EquationFreeTerm = 0.7L;  // without free term it is not written
  const std::string project = DynamicModelFileText(d, true);
  EXPECT_EQ(project, "D;\n;\n;\n0;1;\n0;\n0;\n0;\n1;\n1;2;\n0,5;\n1;-0,5;\n0;\n0;\n0;\n");
  TDynamicModel back;
  ASSERT_TRUE(ParseDynamicModelFile(project, back));
  EXPECT_FALSE(back.HasFreeTerm);
  EXPECT_EQ(back.EquationFreeTerm, 0);
  EXPECT_EQ(back.CoefY, (arrayOfExtended{1, -0.5L}));

  TempDir dir;
  ScopedRecordingPrompter prompter;
  ASSERT_TRUE(ExportDynamicModel(d, dir / "d.dm"));
  EXPECT_EQ(ReadTextFile(dir / "d.dm"),
            "D;\n;\n;\n0;1;\n0;\n0;\n0;\n1;\n1;2;\n0,5;\n1;-0,5;\n0;\n0;\n");
  TStaticModel s;
  s.Name = "S";
  ASSERT_TRUE(ExportStaticModel(s, dir / "s.sm"));
  EXPECT_EQ(ReadTextFile(dir / "s.sm"), "S;\n0;0;\n\n;\n0;\n\n0;\nfalse;\n0;\n0;\n");
  EXPECT_TRUE(prompter->Texts().empty());
  EXPECT_FALSE(ExportStaticModel(s, dir / "missing/s.sm"));
  ASSERT_EQ(prompter->Entries().size(), 1u);
  EXPECT_EQ(prompter->Entries()[0].MessageKind, TMessageKind::Error);
}

}  // namespace
