#pragma once
// File operations that fail one step of a project save next to its commit, the rename of the new
// main file onto the project's .prj file: that rename itself (before the commit: the save fails,
// the folder keeps the previous project) or the flush of the folder that follows it (after the
// commit: the new project is in place, but the disk did not confirm it). Every other operation
// acts on the disk.

#include <atomic>
#include <string>
#include <string_view>

#include "core/base/InOutError.h"
#include "core/text/FileOperations.h"

class TSaveCommitFault final : public TFileOperations {
 public:
  enum class TStep { CommitRename, FlushAfterCommit };
  explicit TSaveCommitFault(TStep step) : step_(step) {}

  // The fault was injected.
  bool Struck() const { return struck_; }

  void Rename(const std::string& from, const std::string& to) override {
    const bool commit = std::string_view(to).ends_with(".prj");
    if (commit && step_ == TStep::CommitRename) Strike("Не удалось переименовать " + from);
    TFileOperations::Rename(from, to);
    if (commit) committed_ = true;
  }
  void SyncFolder(const std::string& path) override {
    if (committed_.exchange(false) && step_ == TStep::FlushAfterCommit)
      Strike("Не удалось записать папку " + path);
    TFileOperations::SyncFolder(path);
  }

 private:
  [[noreturn]] void Strike(const std::string& what) {
    struck_ = true;
    throw EInOutError(what + ": Input/output error");
  }

  TStep step_;
  std::atomic<bool> committed_{false};
  std::atomic<bool> struck_{false};
};
