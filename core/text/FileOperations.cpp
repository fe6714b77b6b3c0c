/*
 * Supplies the default, disk-backed file operations and the process-wide place where another
 * implementation is installed. Each failing POSIX call becomes an EInOutError whose message joins
 * a fixed text, the path and the system's error text. FileOperations() hands out whatever the seam
 * currently holds.
 */
#include "core/text/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base/InOutError.h"
#include "core/base/Seam.h"
#include "core/text/TextFiles.h"

namespace {

// The error number comes in as an argument because later calls such as close may overwrite errno.
[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw EInOutError(std::string(what) + " " + path + ": " + std::strerror(error));
}

// A function-local static is built on first use, whatever order the translation units initialise
// in.
TSeam<TFileOperations, TFileOperations>& Installed() {
  static TSeam<TFileOperations, TFileOperations> seam;
  return seam;
}

}  // namespace

void TFileOperations::CreateFolder(const std::string& path) {
  // The mode is reduced by the process umask; a folder that already exists fails with EEXIST.
  if (::mkdir(path.c_str(), 0777) != 0) Fail("Не удалось создать папку", path, errno);
}

void TFileOperations::WriteFile(const std::string& path, std::string_view text) {
  TTextFileWriter file(path);
  file.Write(text);
  // Sync runs before Close, so the text is flushed while the file is still open.
  file.Sync();
  file.Close();
}

void TFileOperations::SyncFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("Не удалось открыть папку", path, errno);
  const int result = ::fsync(fd);
  // errno is saved before close, which could overwrite it.
  const int error = errno;
  ::close(fd);
  // A file system that cannot flush folders (EINVAL) keeps their entries as it keeps them.
  if (result != 0 && error != EINVAL) Fail("Не удалось записать папку", path, error);
}

void TFileOperations::Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) Fail("Не удалось переименовать", from, errno);
}

bool TFileOperations::RemoveAll(const std::string& path) noexcept {
  std::error_code ec;
  // The error_code overload reports failure instead of throwing; a missing path removes nothing
  // and sets no error.
  std::filesystem::remove_all(path, ec);
  return !ec;
}

TFileOperations& FileOperations() { return Installed().Get(); }

std::shared_ptr<TFileOperations> InstallFileOperations(
    std::shared_ptr<TFileOperations> operations) {
  return Installed().Install(std::move(operations));
}
