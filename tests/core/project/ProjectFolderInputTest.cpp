// What the project folder does with names that could break its lines, with the three line-end
// styles and with files that are not what their names promise.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/project/ProjectFiles.h"
#include "core/project/classProject.h"
#include "core/text/TextFiles.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Every name a project holds, in a fixed order.
std::vector<std::string> Names(const TProject& p) {
  std::vector<std::string> names;
  for (const auto& s : p.Series) names.push_back(s->Title);
  for (const TFragment& f : p.Fragments) names.push_back(f.Name);
  for (const auto& m : p.StaticModels) {
    names.push_back(m->Name);
    names.insert(names.end(), m->InputNames.begin(), m->InputNames.end());
    names.push_back(m->OutputName);
  }
  for (const auto& m : p.DynamicModels) {
    names.push_back(m->Name);
    names.push_back(m->InputName);
    names.push_back(m->OutputName);
  }
  return names;
}

// A project whose every name is `name`: one series, one fragment, a static model with two inputs
// and a dynamic model, each with values after the names so that a broken line shows.
void FillNamed(TProject& p, const std::string& name) {
  TStatisticSeries s = SeriesOf({45000, 45001}, {1, 2});
  s.Title = name;
  p.AddSeries(s, false, false);
  TFragment f(TFragment::kGood, true, 45000, 45001);
  f.Name = name;
  p.Fragments.push_back(f);
  TStaticModel m;
  m.Name = name;
  m.InputCount = 2;
  m.OutputCount = 1;
  m.InputNames = {name, name};
  m.OutputName = name;
  m.CoefCount = 3;
  m.Coefficients = {0, 1, 2};
  m.R2 = 0.5;
  p.AddStaticModel(m, false);
  TDynamicModel d;
  d.Name = name;
  d.InputName = name;
  d.OutputName = name;
  d.R2 = 0.25;
  p.AddDynamicModel(d, false);
}

TEST(ProjectFolderInput, HostileNamesReadBackAsWritten) {
  struct Case {
    std::string Name;
    std::string Line;   // as a name alone on its line reads back
    std::string Value;  // as one value of a list (fragment, static model input) reads back
  };
  const std::vector<Case> cases = {
      {"a\nb", "a b", "a b"},
      {"a\r\nb", "a  b", "a  b"},
      {"a\rb", "a b", "a b"},
      {"a;b", "a;b", "a,b"},
      {";", ";", ","},
      {"tab\there", "tab here", "tab here"},
      {"end\n", "end ", "end "},
      {"Плохой;\n1", "Плохой; 1", "Плохой, 1"},
      // U+FEFF, which at a file's very start would be its byte-order mark
      {"\xEF\xBB\xBFМодель", "\xEF\xBB\xBFМодель", "\xEF\xBB\xBFМодель"},
      {"\xEF\xBB\xBF", "\xEF\xBB\xBF", "\xEF\xBB\xBF"},
  };
  ScopedFormatSettings settings{TFormatSettings()};
  ScopedRecordingPrompter prompter;
  for (const Case& c : cases) {
    TempDir dir;
    TProject p;
    FillNamed(p, c.Name);
    p.SaveAs(dir / "p.prj");
    TProject q;
    q.LoadFromFile(dir / "p/p.prj");
    ASSERT_TRUE(q.HasLocation) << c.Name;
    const std::string title = p.Series[0]->Title;  // AddSeries made it a title
    EXPECT_EQ(Names(q), (std::vector<std::string>{title, c.Value, c.Line, c.Value, c.Value, c.Line,
                                                  c.Line, c.Line, c.Line}))
        << c.Name;
    EXPECT_EQ(q.StaticModels.at(0)->Coefficients, (arrayOfExtended{0, 1, 2})) << c.Name;
    EXPECT_EQ(q.StaticModels.at(0)->R2, 0.5) << c.Name;
    EXPECT_EQ(q.DynamicModels.at(0)->R2, 0.25) << c.Name;
    EXPECT_EQ(q.Fragments.at(0).EndTime, 45001) << c.Name;
  }
}

// Rewrites every file of the folder with its line feeds replaced by `end`.
void ConvertLineEnds(const fs::path& folder, const std::string& end) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string text = ReadTextFile(entry.path().string()), converted;
    for (char c : text) converted += c == '\n' ? end : std::string(1, c);
    WriteTextFile(entry.path().string(), converted);
  }
}

TEST(ProjectFolderInput, LfCrLfAndCrReadAlike) {
  ScopedFormatSettings settings{TFormatSettings()};
  ScopedRecordingPrompter prompter;
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    TempDir dir;
    TProject p;
    FillNamed(p, "X");
    TFragment f(TFragment::kBad, true, 45000.5, 45002);
    f.Name = "last";
    p.Fragments.push_back(f);
    p.SaveAs(dir / "p.prj");
    ConvertLineEnds(dir.Path() / "p", end);
    TProject q;
    q.LoadFromFile(dir / "p/p.prj");
    ASSERT_TRUE(q.HasLocation) << end.size();
    EXPECT_EQ(Names(q), Names(p));
    ASSERT_EQ(q.SeriesCount(), 1);
    EXPECT_EQ(Ys(*q.Series[0]), (std::vector<double>{1, 2}));
    ASSERT_EQ(q.Fragments.size(), 2u);
    EXPECT_EQ(q.Fragments[1].StartTime, 45000.5);
    EXPECT_EQ(q.StaticModels.at(0)->CoefCount, 3);
    EXPECT_EQ(q.StaticModels.at(0)->R2, 0.5);
    EXPECT_EQ(q.DynamicModels.at(0)->R2, 0.25);
  }
  // The cursor itself: an empty line between two line ends of each style stays a line.
  TLineCursor lines("a\r\rb\r\n\r\nc\n\nd\r");
  std::vector<std::string> read;
  for (std::string_view line; lines.Next(line);) read.emplace_back(line);
  EXPECT_EQ(read, (std::vector<std::string>{"a", "", "b", "", "c", "", "d"}));
}

// A main file that is not a project fails the load: no location, so that no save deletes the data
// beside it. IsProjectFile, which the window asks before it empties anything, says the same as
// the reader: a regular file that reads, holding a whole line that is a section header.
TEST(ProjectFolderInput, FileThatIsNotAProjectFailsTheLoad) {
  ScopedRecordingPrompter prompter;
  enum class Kind { Text, Missing, Folder, Fifo };
  struct Case {
    const char* What;
    Kind Type;
    std::string Text;
    bool Project;
    const char* Problem;  // how IsProjectFile's reason starts ("%F": the file's name)
  };
  const std::vector<Case> cases = {
      {"empty", Kind::Text, "", false, "Файл %F не является файлом проекта"},
      {"plain text", Kind::Text, "hello\nworld\n", false, "Файл %F не является файлом проекта"},
      {"cut header", Kind::Text, "[Series", false, "Файл %F не является файлом проекта"},
      {"header with a blank", Kind::Text, "[Series] \n*\n", false,
       "Файл %F не является файлом проекта"},
      {"binary", Kind::Text, std::string("\0\1\2", 3), false, "Файл %F не является файлом проекта"},
      {"missing", Kind::Missing, "", false, "Не удалось открыть файл %F"},
      {"folder", Kind::Folder, "", false, "Не удалось прочитать файл %F"},
      {"FIFO", Kind::Fifo, "", false, "Не удалось прочитать файл %F"},
      {"second header name after a note", Kind::Text, "note\r\n*interval\r\n*\r\n", true, ""},
      {"empty project", Kind::Text, "[Series]\n*\n", true, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directories(dir.Path() / "data/series");
    WriteTextFile(dir / "data/series/keep.ls", "false\n0\n");
    const std::string file = dir / "p.prj";
    if (c.Type == Kind::Text) WriteTextFile(file, c.Text);
    if (c.Type == Kind::Folder) fs::create_directory(file);
    if (c.Type == Kind::Fifo) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    std::string problem = "?";
    EXPECT_EQ(IsProjectFile(file, &problem), c.Project) << c.What;
    std::string expected = c.Problem;
    if (const std::size_t at = expected.find("%F"); at != std::string::npos)
      expected.replace(at, 2, file);
    EXPECT_EQ(problem.substr(0, expected.size()), expected) << c.What;
    EXPECT_EQ(problem.empty(), c.Project) << c.What;
    TProject q;
    const TLoadResult result = q.LoadFromFile(file);
    EXPECT_EQ(result.Complete, c.Project) << c.What;
    EXPECT_EQ(q.HasLocation, c.Project) << c.What;
    if (c.Project) continue;
    EXPECT_EQ(result.Failure.substr(0, expected.size()), expected) << c.What;
    EXPECT_EQ(q.Save().Status, TSaveStatus::NoLocation) << c.What;
    EXPECT_TRUE(fs::exists(dir.Path() / "data/series/keep.ls")) << c.What;
  }
}

// A FIFO or a folder in place of a data file is refused without waiting for a writer.
TEST(ProjectFolderInput, NonRegularDataFilesAreRefused) {
  ScopedRecordingPrompter prompter;
  TempDir dir;
  TProject p;
  FillNamed(p, "F");
  p.SaveAs(dir / "p.prj");
  const fs::path series = dir.Path() / "p/data/series/F.ls";
  const fs::path model = dir.Path() / "p/data/staticmodels/F.sm";
  fs::remove(series);
  ASSERT_EQ(::mkfifo(series.c_str(), 0600), 0);
  TProject q;
  q.LoadFromFile(dir / "p/p.prj");
  EXPECT_FALSE(q.HasLocation);
  EXPECT_EQ(q.SeriesCount(), 0);
  EXPECT_THROW(ReadTextFile(series.string()), EInOutError);

  fs::remove(series);
  WriteTextFile(series.string(), "false\n0\n");
  fs::remove(model);
  fs::create_directory(model);
  TProject r;
  r.LoadFromFile(dir / "p/p.prj");
  EXPECT_FALSE(r.HasLocation);
  EXPECT_EQ(r.SeriesCount(), 1);
  EXPECT_EQ(r.StaticModelCount(), 0);
}

}  // namespace
