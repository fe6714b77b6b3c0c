#pragma once
// What a folder holds, for the tests that compare a project folder before and after an operation.

#include <filesystem>
#include <map>
#include <string>

#include "core/text/TextFiles.h"

// Every file and folder below `folder`, by its name relative to it, with its contents ("/" for a
// folder).
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_directory() ? "/" : ReadTextFile(entry.path().string());
  return files;
}
