// A save interrupted at any of its file operations, by a failure or by the end of the process,
// leaves a folder that loads as exactly the old or exactly the new project, with no scratch left
// after the load.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/project/classProject.h"
#include "core/text/FileOperations.h"
#include "core/text/TextFiles.h"
#include "tests/core/project/FolderSnapshot.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SaveCommitFault.h"
#include "tests/support/ScopedFileOperations.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The end of the process in the middle of a save: nothing after it reaches the disk.
struct TSimulatedCrash {};

// The disk's operations, counted; operation number `at` (from 0) fails, or ends the process: it
// is left half done (a file half written) and no later operation does anything.
class TFaultyOperations final : public TFileOperations {
 public:
  enum class TFault { None, Failure, Crash };
  TFaultyOperations(int at, TFault fault) : at_(at), fault_(fault) {}

  int Count() const { return count_; }

  void CreateFolder(const std::string& path) override {
    if (Strike()) TFileOperations::CreateFolder(path);
  }
  void WriteFile(const std::string& path, std::string_view text) override {
    if (Strike([&] { WriteTextFile(path, text.substr(0, text.size() / 2)); }))
      TFileOperations::WriteFile(path, text);
  }
  void SyncFolder(const std::string& path) override {
    if (Strike()) TFileOperations::SyncFolder(path);
  }
  void Rename(const std::string& from, const std::string& to) override {
    if (Strike()) TFileOperations::Rename(from, to);
  }
  bool RemoveAll(const std::string& path) noexcept override {
    try {
      return Strike() && TFileOperations::RemoveAll(path);
    } catch (...) {
      return false;
    }
  }

 private:
  // True when the operation is to be done; throws for the struck one and, after a crash, for
  // every one.
  template <class THalf = void (*)()>
  bool Strike(THalf half = [] {}) {
    std::lock_guard lock(mutex_);
    if (crashed_) throw TSimulatedCrash{};
    if (count_++ != at_) return true;
    if (fault_ == TFault::Failure) throw EInOutError("injected failure");
    if (fault_ == TFault::Crash) {
      half();
      crashed_ = true;
      throw TSimulatedCrash{};
    }
    return true;
  }

  std::mutex mutex_;
  int at_;
  TFault fault_;
  int count_ = 0;
  bool crashed_ = false;
};

TStatisticSeries Series(const std::string& title, double offset) {
  TStatisticSeries s = SeriesOf({45000, 45000.5, 45001}, {offset, offset + 1, offset + 2});
  s.Title = title;
  return s;
}

// The old project: two series, a fragment, a static and a dynamic model.
void FillOld(TProject& p) {
  p.AddSeries(Series("A", 1), false, false);
  p.AddSeries(Series("B", 10), false, false);
  TFragment f(TFragment::kGood, true, 45000, 45001);
  f.Name = "F";
  p.Fragments.push_back(f);
  TStaticModel s;
  s.Name = "S";
  p.AddStaticModel(s, false);
  TDynamicModel d;
  d.Name = "D";
  d.Numerator = d.Denominator = d.CoefX = d.CoefY = {1};  // orders 0
  p.AddDynamicModel(d, false);
}

// The new one differs in every file: a series removed, one changed, one added, other models.
void MakeNew(TProject& p) {
  p.DeleteSeries(0, false);
  p.Series[0]->SetYValue(0, 99);
  p.AddSeries(Series("C", 20), false, false);
  p.Fragments[0].Name = "G";
  p.StaticModels[0]->Name = "S2";
  p.DynamicModels[0]->R2 = 0.5;
}

// A folder with the old project saved in it; the project loaded from it.
struct TOldFolder {
  explicit TOldFolder(const fs::path& root) {
    TProject p;
    FillOld(p);
    p.SaveAs((root / "p.prj").string());
    Folder = root / "p";
    MainFile = (Folder / "p.prj").string();
  }
  fs::path Folder;
  std::string MainFile;
};

TEST(ProjectSaveFault, EveryInterruptedSaveLoadsAsTheOldOrTheNewProject) {
  ScopedFormatSettings settings{TFormatSettings()};
  ScopedRecordingPrompter prompter;
  TempDir dir;

  // The two outcomes, and the number of operations of a save that nothing interrupts.
  fs::create_directory(dir.Path() / "reference");
  TOldFolder reference(dir.Path() / "reference");
  const auto oldFiles = Snapshot(reference.Folder);
  auto counter = std::make_shared<TFaultyOperations>(-1, TFaultyOperations::TFault::None);
  {
    TProject p;
    p.LoadFromFile(reference.MainFile);
    MakeNew(p);
    ScopedFileOperations scoped(counter);
    ASSERT_EQ(p.Save().Status, TSaveStatus::Saved);
  }
  const auto newFiles = Snapshot(reference.Folder);
  ASSERT_NE(oldFiles, newFiles);
  const int operations = counter->Count();
  ASSERT_GT(operations, 15);

  int sawOld = 0;
  int sawNew = 0;
  for (const auto fault : {TFaultyOperations::TFault::Failure, TFaultyOperations::TFault::Crash}) {
    const bool crash = fault == TFaultyOperations::TFault::Crash;
    for (int at = 0; at < operations; ++at) {
      const std::string what = (crash ? "crash at operation " : "failure at operation ") +
                               std::to_string(at) + " of " + std::to_string(operations);
      const fs::path root = dir.Path() / (std::to_string(at) + (crash ? "c" : "f"));
      fs::create_directory(root);
      TOldFolder old(root);
      bool failed = false;
      {
        TProject p;
        p.LoadFromFile(old.MainFile);
        ASSERT_TRUE(p.HasLocation) << what;
        MakeNew(p);
        ScopedFileOperations scoped(std::make_shared<TFaultyOperations>(at, fault));
        try {
          p.Save();
        } catch (const EInOutError&) {
          failed = true;
          EXPECT_FALSE(crash) << what;
        } catch (const TSimulatedCrash&) {
          EXPECT_TRUE(crash) << what;
        }
      }
      // A failure is undone at once. Once the new main file is in place the save has happened and
      // reports no failure (a scratch it could not remove is left for the next load).
      const auto afterSave = Snapshot(old.Folder);
      if (!crash) {
        EXPECT_EQ(failed, afterSave.at("p.prj") != newFiles.at("p.prj")) << what;
        if (failed) {
          EXPECT_EQ(afterSave, oldFiles) << what;
        }
      }

      TProject q;
      q.LoadFromFile(old.MainFile);
      EXPECT_TRUE(q.HasLocation) << what;
      const auto loaded = Snapshot(old.Folder);
      const bool isOld = loaded == oldFiles;
      const bool isNew = loaded == newFiles;
      EXPECT_TRUE(isOld || isNew) << what;
      sawOld += isOld;
      sawNew += isNew;
      ASSERT_EQ(q.SeriesCount(), 2) << what;
      EXPECT_EQ(q.Series[0]->Title, isNew ? "B" : "A") << what;
      EXPECT_EQ(q.StaticModels.at(0)->Name, isNew ? "S2" : "S") << what;

      // The next save from what was loaded succeeds and leaves no scratch either.
      ASSERT_EQ(q.Save().Status, TSaveStatus::Saved) << what;
      EXPECT_EQ(Snapshot(old.Folder), loaded) << what;
    }
  }
  // Both outcomes occur: the interruptions reach both sides of the commit.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// Next to the commit: a failure of its rename is a failed save, which keeps the project's
// location; a failure of the flush after it is a save the disk did not confirm, with the new
// project in place, the location taken and the old data folder removed.
TEST(ProjectSaveFault, AFailedFlushAfterTheCommitIsASaveThatTheDiskDidNotConfirm) {
  ScopedFormatSettings settings{TFormatSettings()};
  ScopedRecordingPrompter prompter;
  using TStep = TSaveCommitFault::TStep;
  struct Case {
    const char* What;
    TStep Step;
    bool SaveAs;   // else Save
    bool Located;  // the project was loaded from the old folder (else it is new, never saved)
  } const cases[] = {
      {"Save, flush after the commit", TStep::FlushAfterCommit, false, true},
      {"SaveAs, flush after the commit", TStep::FlushAfterCommit, true, true},
      {"SaveAs of a new project, flush after the commit", TStep::FlushAfterCommit, true, false},
      {"Save, the commit's rename", TStep::CommitRename, false, true},
      {"SaveAs, the commit's rename", TStep::CommitRename, true, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TOldFolder old(dir.Path());
    const auto oldFiles = Snapshot(old.Folder);
    TProject p;
    if (c.Located) {
      p.LoadFromFile(old.MainFile);
    } else {
      FillOld(p);
    }
    MakeNew(p);
    const std::string folderBefore = p.Folder;
    const bool locatedBefore = p.HasLocation;
    const fs::path target = c.SaveAs ? dir.Path() / "q" : old.Folder;
    auto fault = std::make_shared<TSaveCommitFault>(c.Step);
    TSaveResult result;
    bool failed = false;
    {
      ScopedFileOperations scoped(fault);
      try {
        result = c.SaveAs ? p.SaveAs((dir.Path() / "q.prj").string()) : p.Save();
      } catch (const EInOutError&) {
        failed = true;
      }
    }
    ASSERT_TRUE(fault->Struck()) << c.What;

    if (c.Step == TStep::CommitRename) {
      EXPECT_TRUE(failed) << c.What;
      EXPECT_EQ(p.Folder, folderBefore) << c.What;
      EXPECT_EQ(p.Name, "p") << c.What;
      EXPECT_EQ(p.HasLocation, locatedBefore) << c.What;
      EXPECT_EQ(Snapshot(old.Folder), oldFiles) << c.What;
      EXPECT_EQ(fs::exists(target), !c.SaveAs) << c.What;
      continue;
    }
    ASSERT_FALSE(failed) << c.What;
    EXPECT_EQ(result.Status, TSaveStatus::Unconfirmed) << c.What;
    EXPECT_NE(result.Error.find("Не удалось записать папку " + target.string()), std::string::npos)
        << c.What << ": " << result.Error;
    EXPECT_TRUE(p.HasLocation) << c.What;
    EXPECT_EQ(p.Folder, target.string()) << c.What;
    EXPECT_EQ(p.Name, c.SaveAs ? "q" : "p") << c.What;
    EXPECT_FALSE(fs::exists(target / ".data.old")) << c.What;
    if (c.SaveAs) {
      EXPECT_EQ(Snapshot(old.Folder), oldFiles) << c.What;
    }
    // The folder holds the new project, and the next save into it is a plain one.
    TProject q;
    q.LoadFromFile((target / (p.Name + ".prj")).string());
    ASSERT_TRUE(q.HasLocation) << c.What;
    ASSERT_EQ(q.SeriesCount(), 2) << c.What;
    EXPECT_EQ(q.Series[1]->Title, "C") << c.What;
    EXPECT_EQ(q.StaticModels.at(0)->Name, "S2") << c.What;
    EXPECT_EQ(p.Save().Status, TSaveStatus::Saved) << c.What;
  }
}

// A save that finds the scratch of an interrupted one finishes or undoes it first.
TEST(ProjectSaveFault, LeftoverScratchIsResolvedBeforeTheNextSave) {
  ScopedFormatSettings settings{TFormatSettings()};
  ScopedRecordingPrompter prompter;
  TempDir dir;
  TOldFolder old(dir.Path());
  const auto oldFiles = Snapshot(old.Folder);
  // Stopped after the new main file was written, before the swap: the old project stays.
  fs::create_directories(old.Folder / ".data.new/series");
  WriteTextFile((old.Folder / ".project.new").string(), "[Series]\nZ;\n*\n");
  TProject p;
  p.LoadFromFile(old.MainFile);
  ASSERT_TRUE(p.HasLocation);
  EXPECT_EQ(Snapshot(old.Folder), oldFiles);

  // Stopped after the old data folder was moved aside: it is put back.
  fs::rename(old.Folder / "data", old.Folder / ".data.old");
  fs::create_directories(old.Folder / ".data.new/series");
  WriteTextFile((old.Folder / ".project.new").string(), "[Series]\nZ;\n*\n");
  MakeNew(p);
  ASSERT_EQ(p.Save().Status, TSaveStatus::Saved);
  TProject q;
  q.LoadFromFile(old.MainFile);
  ASSERT_EQ(q.SeriesCount(), 2);
  EXPECT_EQ(q.Series[1]->Title, "C");
  EXPECT_FALSE(fs::exists(old.Folder / ".data.old"));
  EXPECT_FALSE(fs::exists(old.Folder / ".data.new"));
  EXPECT_FALSE(fs::exists(old.Folder / ".project.new"));
}

}  // namespace
