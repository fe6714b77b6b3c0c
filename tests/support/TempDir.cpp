/*
 * mkdtemp fills in the XXXXXX and creates a fresh directory under the system temp folder. The
 * destructor deletes it with its contents and ignores errors.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <stdexcept>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
