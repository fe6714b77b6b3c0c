#pragma once
// The file operations by which a project folder is written and an interrupted write is finished
// or undone: a seam, so that tests can make any one of them fail or stop the process there. Every
// operation either completes or throws EInOutError naming the file; the default acts on the disk.
// Install before any worker thread starts (writers call it from several threads at once).

#include <memory>
#include <string>
#include <string_view>

class TFileOperations {
 public:
  virtual ~TFileOperations() = default;
  // Creates the folder; it must not exist yet.
  virtual void CreateFolder(const std::string& path);
  // Creates or replaces the file with exactly `text` and flushes it to the disk.
  virtual void WriteFile(const std::string& path, std::string_view text);
  // Flushes the folder's entries (names created, renamed or removed in it) to the disk.
  virtual void SyncFolder(const std::string& path);
  // Renames a file or folder in one step; a file at `to` is replaced, a folder must not exist.
  virtual void Rename(const std::string& from, const std::string& to);
  // Removes the file or folder with everything in it; a missing one is no error. False when it
  // could not be removed (never throws: scratch files are removed on ways out of failures).
  virtual bool RemoveAll(const std::string& path) noexcept;
};

// The operations in force.
TFileOperations& FileOperations();
// Installs `operations` (nullptr: the disk's) and returns the one it replaces (nullptr for the
// default).
std::shared_ptr<TFileOperations> InstallFileOperations(std::shared_ptr<TFileOperations> operations);
