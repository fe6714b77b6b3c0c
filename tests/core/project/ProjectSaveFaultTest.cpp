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

class ScopedOperations {
 public:
  explicit ScopedOperations(std::shared_ptr<TFileOperations> ops)
      : previous_(InstallFileOperations(std::move(ops))) {}
  ~ScopedOperations() { InstallFileOperations(previous_); }

 private:
  std::shared_ptr<TFileOperations> previous_;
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
    ScopedOperations scoped(counter);
    ASSERT_TRUE(p.Save());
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
      {
        TProject p;
        p.LoadFromFile(old.MainFile);
        ASSERT_TRUE(p.HasLocation) << what;
        MakeNew(p);
        ScopedOperations scoped(std::make_shared<TFaultyOperations>(at, fault));
        try {
          p.Save();
        } catch (const EInOutError&) {
          EXPECT_FALSE(crash) << what;
        } catch (const TSimulatedCrash&) {
          EXPECT_TRUE(crash) << what;
        }
      }
      // A failure is undone at once, unless it came after the commit (which may leave the old
      // data folder for the next load to remove).
      const auto afterSave = Snapshot(old.Folder);
      if (!crash && afterSave.at("p.prj") != newFiles.at("p.prj")) {
        EXPECT_EQ(afterSave, oldFiles) << what;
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
      ASSERT_TRUE(q.Save()) << what;
      EXPECT_EQ(Snapshot(old.Folder), loaded) << what;
    }
  }
  // Both outcomes occur: the interruptions reach both sides of the commit.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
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
  ASSERT_TRUE(p.Save());
  TProject q;
  q.LoadFromFile(old.MainFile);
  ASSERT_EQ(q.SeriesCount(), 2);
  EXPECT_EQ(q.Series[1]->Title, "C");
  EXPECT_FALSE(fs::exists(old.Folder / ".data.old"));
  EXPECT_FALSE(fs::exists(old.Folder / ".data.new"));
  EXPECT_FALSE(fs::exists(old.Folder / ".project.new"));
}

}  // namespace
