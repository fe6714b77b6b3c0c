/*
 * Names a benchmark's folder under the temporary folder by its file name and the process id, and
 * removes it, ignoring any error.
 */
#include "bench/BenchFolder.h"

#include <unistd.h>

#include <system_error>

std::filesystem::path BenchFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("korvel-bench-" + name + "-" + std::to_string(::getpid()));
}

void RemoveBenchFolder(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove_all(BenchFolder(name), ignored);
}
