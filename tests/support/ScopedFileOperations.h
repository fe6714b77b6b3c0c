#pragma once
// Installs file operations for the lifetime of the object (a test's injected faults) and puts the
// previous ones back.

#include <memory>

#include "core/text/FileOperations.h"

class ScopedFileOperations {
 public:
  explicit ScopedFileOperations(std::shared_ptr<TFileOperations> operations)
      : previous_(InstallFileOperations(std::move(operations))) {}
  ~ScopedFileOperations() { InstallFileOperations(previous_); }
  ScopedFileOperations(const ScopedFileOperations&) = delete;
  ScopedFileOperations& operator=(const ScopedFileOperations&) = delete;

 private:
  std::shared_ptr<TFileOperations> previous_;
};
