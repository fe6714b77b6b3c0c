// A project saved under one machine's number and date settings opens whole under every other's;
// project folders written before the files had a format of their own open where their texts can
// be told apart.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/project/ProjectFiles.h"
#include "core/project/classProject.h"
#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "core/text/TextFiles.h"
#include "tests/core/project/FolderSnapshot.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The locales' LC_NUMERIC radix and LC_TIME date and time formats, as glibc gives them.
struct TLocale {
  const char* Name;
  TLocaleFormats Formats;
};
const TLocale kLocales[] = {
    {"ru_RU", {",", "%d.%m.%Y", "%T"}},  {"uk_UA", {",", "%d.%m.%y", "%T"}},
    {"de_DE", {",", "%d.%m.%Y", "%T"}},  {"en_US", {".", "%m/%d/%Y", "%r"}},
    {"en_GB", {".", "%d/%m/%y", "%T"}},  {"sr_RS", {",", "%d.%m.%Y.", "%T"}},
    {"lv_LV", {",", "%Y.%m.%d.", "%T"}}, {"C", {".", "", ""}},
};

TFormatSettings SettingsOf(const char* name) {
  for (const TLocale& locale : kLocales) {
    if (std::string(locale.Name) != name) continue;
    TFormatSettings settings = FormatSettingsOf(locale.Formats);
    settings.ReferenceYear = 2026;  // the century window of two-digit years, whatever the clock
    return settings;
  }
  ADD_FAILURE() << name;
  return {};
}

const double kDay = EncodeDate(2026, 3, 4);
double At(int day, int h, int m, int s, int ms) {
  return kDay + day + (((h * 60.0 + m) * 60 + s) * 1000 + ms) / kMSecsPerDay;
}

// Series with midnight and sub-second stamps, a gap and values of every notation, fragments
// with milliseconds in their bounds, a static and a dynamic model.
void Fill(TProject& p) {
  const double nan = std::nan("");
  TStatisticSeries a = SeriesOf({At(0, 0, 0, 0, 0), At(0, 0, 0, 0, 7), At(0, 16, 0, 0, 437),
                                 At(1, 0, 0, 0, 0), At(12, 23, 59, 59, 999)},
                                {1.5, nan, -1234567.891, 1.0 / 3, 1e-6});
  a.Title = "A";
  TStatisticSeries b = SeriesOf({At(0, 8, 0, 0, 0), At(0, 8, 0, 0, 250)}, {2.25e20, -0.125});
  b.Title = "B";
  p.AddSeries(a, false, false);
  p.AddSeries(b, true, false);
  TFragment bad(TFragment::kBad, true, At(0, 0, 0, 0, 0), At(0, 6, 0, 0, 500));
  bad.Name = "Плохой";
  TFragment good(TFragment::kGood, true, At(0, 12, 0, 0, 7), At(2, 0, 0, 0, 0));
  good.Name = "Хороший";
  p.Fragments = {bad, good};

  TStaticModel s;
  s.Name = "S";
  s.InputCount = 1;
  s.OutputCount = 1;
  s.InputNames = {"A"};
  s.OutputName = "Lab_B";
  s.CoefCount = 3;
  s.Coefficients = {0, 1.5L, -0.25L};
  s.FreeTerm = -0.25;
  s.HasFreeTerm = true;
  s.R2 = 0.95;
  s.R2Adjusted = 0.9;
  p.AddStaticModel(s, false);

  TDynamicModel d;
  d.Name = "D";
  d.InputName = "A";
  d.OutputName = "Lab_B";
  d.OrderX = 1;
  d.OrderY = 1;
  d.SampleTime = 0.15;
  d.Gain = 2.5L;
  d.DeadTime = 0.45L;
  d.Numerator = {0.5L, 1};
  d.Denominator = {1, -0.8L};
  d.CoefX = {0.1L, 0.2L};
  d.CoefY = {1, -0.8L};
  d.HasFreeTerm = true;
  d.EquationFreeTerm = 0.25L;
  d.R2 = 0.8;
  d.R2Adjusted = 0.75;
  p.AddDynamicModel(d, false);
}

// A project folder's files, its main file's name made "p.prj".
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files = Snapshot(folder);
  const std::string main = folder.filename().string() + ".prj";
  files["p.prj"] = files.at(main);
  files.erase(main);
  return files;
}

// Whatever the machine's settings, a save writes the bytes of a machine with Russian settings,
// and every machine reads them back whole: written again, they are the same bytes. The model
// exports are written in the same format.
TEST(ProjectLocales, SavedUnderOneLocaleReadsWholeUnderEveryOther) {
  ScopedRecordingPrompter prompter;  // the gap is reported at every load
  TempDir dir;
  TProject project;
  Fill(project);
  std::map<std::string, std::string> reference;
  std::string staticExport, dynamicExport;
  {
    ScopedFormatSettings russian(SettingsOf("ru_RU"));
    project.SaveAs(dir / "reference.prj");
    reference = FolderFiles(dir.Path() / "reference");
    ASSERT_TRUE(ExportStaticModel(*project.StaticModels[0], dir / "s.sm"));
    ASSERT_TRUE(ExportDynamicModel(*project.DynamicModels[0], dir / "d.dm"));
    staticExport = ReadTextFile(dir / "s.sm");
    dynamicExport = ReadTextFile(dir / "d.dm");
  }
  EXPECT_NE(reference.at("data/series/A.ls").find("\n04.03.2026 00:00:00.007;Nan;\n"),
            std::string::npos);
  EXPECT_NE(reference.at("data/series/A.ls").find("\n05.03.2026;0,333333333333333;\n"),
            std::string::npos);

  for (const TLocale& writer : kLocales) {
    const std::string saved = std::string("saved-") + writer.Name;
    {
      ScopedFormatSettings settings(SettingsOf(writer.Name));
      project.SaveAs(dir / (saved + ".prj"));
      ASSERT_TRUE(ExportStaticModel(*project.StaticModels[0], dir / "s.sm"));
      ASSERT_TRUE(ExportDynamicModel(*project.DynamicModels[0], dir / "d.dm"));
    }
    ASSERT_EQ(FolderFiles(dir.Path() / saved), reference) << "saved under " << writer.Name;
    EXPECT_EQ(ReadTextFile(dir / "s.sm"), staticExport) << writer.Name;
    EXPECT_EQ(ReadTextFile(dir / "d.dm"), dynamicExport) << writer.Name;

    for (const TLocale& reader : kLocales) {
      const std::string pair = std::string(writer.Name) + " -> " + reader.Name;
      ScopedFormatSettings settings(SettingsOf(reader.Name));
      TProject read;
      read.LoadFromFile((dir.Path() / saved / (saved + ".prj")).string());
      ASSERT_TRUE(read.HasLocation) << pair;
      ASSERT_EQ(read.SeriesCount(), 2) << pair;
      ASSERT_EQ(read.Fragments.size(), 2u) << pair;
      ASSERT_EQ(read.StaticModelCount(), 1) << pair;
      ASSERT_EQ(read.DynamicModelCount(), 1) << pair;
      const std::string again = std::string("again-") + writer.Name + "-" + reader.Name;
      read.SaveAs(dir / (again + ".prj"));
      EXPECT_EQ(FolderFiles(dir.Path() / again), reference) << pair;
    }
  }
}

// A project folder as the program wrote it before the files had a format of their own, under the
// settings of one machine: the stamps `dates` (4 March 2026 at midnight, at 16:00:00.437 and 5
// March at 00:00:00.007, as that machine wrote them) and the decimal separator `d`.
std::map<std::string, std::string> OldFolder(const std::vector<std::string>& dates, char d) {
  auto real = [d](std::string text) {
    for (char& c : text)
      if (c == '.') c = d;
    return text;
  };
  return {
      {"p.prj", "[Series]\nP;\n*\n[Interval]\nF;" + dates[1] + ";" + dates[2] +
                    ";1;\n*\n[StaticModel]\nS;\n*\n[DynamicModel]\nD;\n*\n"},
      {"data/series/P.ls", "false\n0\n" + dates[0] + ";" + real("1.5") + ";\n" + dates[1] +
                               ";Nan;\n" + dates[2] + ";" + real("-2.25E-6") + ";\n"},
      {"data/staticmodels/S.sm",
       real("S;\n1;1;\nP;\nY;\n3;\n0;0.5;0.25;\n0.25;\ntrue;\n0.95;\n0.9;\n")},
      {"data/dynamicmodels/D.dm",
       real("D;\nP;\nY;\n0;1;\n0.15;\n2.5;\n0.45;\n1;\n1;-0.5;\n0.5;\n1;-0.5;\n0;\n0.8;\n0.75;\n")},
  };
}

// Such a folder written again after it was read: the files' format of the stamps `dates`.
std::map<std::string, std::string> WrittenAgain(const std::vector<std::string>& dates) {
  std::map<std::string, std::string> files = OldFolder(dates, ',');
  for (const char* folder : {"data", "data/series", "data/staticmodels", "data/dynamicmodels"})
    files[folder] = "/";
  return files;
}

TEST(ProjectLocales, FoldersOfEarlierVersionsOpenWhereTheirTextsAreClear) {
  const std::vector<std::string> meant = {"04.03.2026", "04.03.2026 16:00:00.437",
                                          "05.03.2026 00:00:00.007"};
  // The day and the month of "03/04/2026" cannot be told apart on a machine that does not write
  // it: the files' order, day first, is taken.
  const std::vector<std::string> dayFirst = {"03.04.2026", "03.04.2026 16:00:00.437",
                                             "03.05.2026 00:00:00.007"};
  struct Case {
    const char* WrittenUnder;
    std::vector<std::string> Dates;
    char Decimal;
    const char* ReadUnder;
    const std::vector<std::string>* Read;
  };
  const std::vector<std::string> us = {"03/04/2026", "03/04/2026 16:00:00.437",
                                       "03/05/2026 00:00:00.007"};
  const std::vector<std::string> german = meant;
  const std::vector<std::string> serbian = {"04.03.2026.", "04.03.2026. 16:00:00.437",
                                            "05.03.2026. 00:00:00.007"};
  const std::vector<std::string> latvian = {"2026.03.04.", "2026.03.04. 16:00:00.437",
                                            "2026.03.05. 00:00:00.007"};
  const std::vector<std::string> ukrainian = {"04.03.26", "04.03.26 16:00:00.437",
                                              "05.03.26 00:00:00.007"};
  const Case cases[] = {
      {"en_US", us, '.', "en_US", &meant},        {"en_US", us, '.', "C", &dayFirst},
      {"en_US", us, '.', "ru_RU", &dayFirst},     {"de_DE", german, ',', "C", &meant},
      {"de_DE", german, ',', "ru_RU", &meant},    {"de_DE", german, ',', "en_US", &meant},
      {"sr_RS", serbian, ',', "sr_RS", &meant},   {"sr_RS", serbian, ',', "C", &meant},
      {"sr_RS", serbian, ',', "ru_RU", &meant},   {"lv_LV", latvian, ',', "lv_LV", &meant},
      {"lv_LV", latvian, ',', "C", &meant},       {"lv_LV", latvian, ',', "en_US", &meant},
      {"uk_UA", ukrainian, ',', "uk_UA", &meant}, {"uk_UA", ukrainian, ',', "ru_RU", &meant},
  };
  ScopedRecordingPrompter prompter;
  for (const Case& c : cases) {
    const std::string what = std::string(c.WrittenUnder) + " -> " + c.ReadUnder;
    TempDir dir;
    for (const auto& [name, text] : OldFolder(c.Dates, c.Decimal)) {
      fs::create_directories((dir.Path() / "p" / name).parent_path());
      WriteTextFile((dir.Path() / "p" / name).string(), text);
    }
    ScopedFormatSettings settings(SettingsOf(c.ReadUnder));
    TProject read;
    read.LoadFromFile(dir / "p/p.prj");
    ASSERT_TRUE(read.HasLocation) << what;
    ASSERT_EQ(read.SeriesCount(), 1) << what;
    ASSERT_EQ(read.Series[0]->Count(), 3) << what;
    fs::create_directory(dir / "again");
    read.SaveAs(dir / "again/p.prj");
    EXPECT_EQ(Snapshot(dir / "again/p"), WrittenAgain(*c.Read)) << what;
  }
}

}  // namespace
