// A cancelled project load or save leaves the project, and the files on disk, as they were.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/concurrency/ProgressToken.h"
#include "core/project/classProject.h"
#include "tests/core/project/FolderSnapshot.h"
#include "tests/support/ProjectEventLog.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"

namespace {

void AddSeries(TProject& p, const std::string& title, double y) {
  TStatisticSeries s = SeriesOf({1, 2, 3}, {y, y + 1, y + 2});
  s.Title = title;
  p.AddSeries(s, false, false);
}

void AddStaticModel(TProject& p, const std::string& name) {
  TStaticModel m;
  m.Name = name;
  m.InputCount = 1;
  m.OutputCount = 1;
  m.InputNames = {"X"};
  m.OutputName = "Y";
  m.CoefCount = 2;
  m.Coefficients = {0, 2};
  p.AddStaticModel(m, false);
}

// What a load may change: titles, fragments, model names, location.
std::vector<std::string> Contents(const TProject& p) {
  std::vector<std::string> out;
  for (const auto& s : p.Series) out.push_back("series " + s->Title);
  for (const auto& f : p.Fragments) out.push_back("fragment " + f.Name);
  for (const auto& m : p.StaticModels) out.push_back("static " + m->Name);
  for (const auto& m : p.DynamicModels) out.push_back("dynamic " + m->Name);
  out.push_back(p.HasLocation ? "at " + p.Folder + " " + p.Name : "nowhere");
  return out;
}

TProgressToken& Cancelled() {
  static TProgressToken token;
  token.RequestCancel();
  return token;
}

TEST(ProjectCancel, CancelledLoadLeavesTheOldProjectAndFiresNothing) {
  ScopedFormatSettings settings;
  ScopedRecordingPrompter prompter;
  TempDir dir;
  // Saved projects whose reading is cancelled at different steps: among the series files, and at
  // the models after the intervals were already read.
  TProject withSeries;
  AddSeries(withSeries, "A", 1);
  AddSeries(withSeries, "B", 2);
  AddStaticModel(withSeries, "M");
  withSeries.SaveAs(dir / "series.prj");
  TProject withoutSeries;
  TFragment fragment(TFragment::kGood, true, 1, 2);
  fragment.Name = "F";
  withoutSeries.Fragments = {fragment};
  AddStaticModel(withoutSeries, "N");
  withoutSeries.SaveAs(dir / "models.prj");

  for (const char* main : {"series/series.prj", "models/models.prj"}) {
    SCOPED_TRACE(main);
    TProject p;
    AddSeries(p, "Old", 5);
    TFragment old(TFragment::kBad, true, 0, 1);
    old.Name = "OldFragment";
    p.Fragments = {old};
    AddStaticModel(p, "OldModel");
    const std::vector<std::string> before = Contents(p);
    ProjectEventLog events(p);
    EXPECT_THROW(p.LoadFromFile(dir / main, &Cancelled()), ECancelled);
    EXPECT_EQ(Contents(p), before);
    EXPECT_TRUE(events.Events.empty());

    TProgressToken token;  // the same load, not cancelled, reads everything
    p.LoadFromFile(dir / main, &token);
    EXPECT_GT(Contents(p).size(), before.size());
    EXPECT_EQ(token.Fraction(), 1.0);
  }
}

TEST(ProjectCancel, CancelledSaveLeavesTheOldFilesAndTheProject) {
  ScopedFormatSettings settings;
  ScopedRecordingPrompter prompter;
  TempDir dir;
  TProject p;
  AddSeries(p, "A", 1);
  AddStaticModel(p, "M");
  p.SaveAs(dir / "kept.prj");
  const std::map<std::string, std::string> saved = Snapshot(dir.Path());
  AddSeries(p, "B", 2);  // a change that a cancelled save must not write
  const std::vector<std::string> before = Contents(p);
  ProjectEventLog events(p);

  EXPECT_THROW(p.Save(&Cancelled()), ECancelled);
  EXPECT_EQ(Snapshot(dir.Path()), saved);
  EXPECT_THROW(p.SaveAs(dir / "other.prj", &Cancelled()), ECancelled);
  EXPECT_EQ(Snapshot(dir.Path()), saved);  // no folder "other" either
  EXPECT_EQ(Contents(p), before);
  EXPECT_TRUE(events.Events.empty());

  TProgressToken token;
  EXPECT_EQ(p.Save(&token).Status, TSaveStatus::Saved);
  EXPECT_EQ(token.Fraction(), 1.0);
  EXPECT_NE(Snapshot(dir.Path()), saved);
}

}  // namespace
