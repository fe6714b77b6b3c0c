/*
 * Reads whole regular files into strings, writes text files through a raw descriptor, splits text
 * into lines and appends general-format numbers to text. ReadTextFile checks that the path is a
 * regular file both before and after opening it, then reads until end of file. TTextFileWriter
 * keeps a pending text_ that Write, Sync and Close each flush first, so bytes reach the file in
 * the order they were given. Every failure becomes an EInOutError that carries the path and the
 * system's message. TLineCursor walks a text without copying it, skips a leading UTF-8 byte order
 * mark, and accepts LF, CRLF and lone CR line ends.
 */
#include "core/text/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/text/NumberText.h"

namespace {

// The message is the action, the path and strerror(error). Because it never returns, callers need
// no code after the call.
[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw EInOutError(std::string(what) + " " + path + ": " + std::strerror(error));
}

// Closes the descriptor on every way out.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now; the error of the close, 0 when it succeeded.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace

std::string ReadTextFile(const std::string& path) {
  std::string text;
  ReadTextFile(path, text);
  return text;
}

void ReadTextFile(const std::string& path, std::string& text) {
  // A FIFO, device or folder is refused before it is opened: opening a FIFO waits for a writer.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) Fail("Не удалось открыть файл", path, errno);
  if (!S_ISREG(info.st_mode)) Fail("Не удалось прочитать файл", path, EINVAL);
  // Without waiting, should the name have been replaced by a FIFO since.
  TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) Fail("Не удалось открыть файл", path, errno);
  // The check is repeated on the descriptor because the name may point to another file than the
  // one stat saw.
  if (::fstat(fd.Get(), &info) != 0) Fail("Не удалось прочитать файл", path, errno);
  if (!S_ISREG(info.st_mode)) Fail("Не удалось прочитать файл", path, EINVAL);
  // One byte more than the size, so that the end of the file is seen in the first pass.
  text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  while (true) {
    // For example, a 10-byte file gets an 11-byte buffer: the first read returns 10 and the next
    // returns 0. Only a file that grew fills the buffer, and then 4096 more bytes are added.
    if (done == text.size()) text.resize(text.size() + 4096);  // the file has grown
    const ssize_t n = ::read(fd.Get(), text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Не удалось прочитать файл", path, errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Drops the spare byte, or the unused part of the growth.
  text.resize(done);
}

TTextFileWriter::TTextFileWriter(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
  if (fd_ < 0) Fail("Не удалось создать файл", path, errno);
}

TTextFileWriter::~TTextFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void TTextFileWriter::WriteBytes(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so the loop resumes at done until all are written;
    // EINTR simply retries.
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Не удалось записать файл", path_, errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

// Flushes and empties the pending text, so anything queued earlier lands before the bytes that
// follow.
void TTextFileWriter::WriteText() {
  WriteBytes(text_);
  text_.clear();
}

void TTextFileWriter::Write(std::string_view text) {
  WriteText();
  WriteBytes(text);
}

void TTextFileWriter::Sync() {
  WriteText();
  while (::fsync(fd_) != 0)
    if (errno != EINTR) Fail("Не удалось записать файл", path_, errno);
}

void TTextFileWriter::Close() {
  WriteText();
  const int result = ::close(fd_);
  // Set to -1 before the error is raised, so the destructor never closes the descriptor a second
  // time.
  fd_ = -1;
  if (result != 0) Fail("Не удалось записать файл", path_, errno);
}

void WriteTextFile(const std::string& path, std::string_view text) {
  TTextFileWriter file(path);
  file.Write(text);
  file.Close();
}

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TLineCursor::TLineCursor(std::string_view text) : rest_(text) {
  if (rest_.starts_with(kUtf8ByteOrderMark)) rest_.remove_prefix(kUtf8ByteOrderMark.size());
}

// Puts a second mark in front, so that after TLineCursor strips one mark, the text's own mark
// still begins the first line.
void KeepLeadingByteOrderMark(std::string& text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.insert(0, kUtf8ByteOrderMark);
}

bool TLineCursor::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  const char* begin = rest_.data();
  const char* end = begin + rest_.size();
  // The next line feed is found once and kept while lines ended by CR alone come before it, so
  // that every byte is searched about once whatever the style.
  if (newline_ < begin) {
    newline_ = static_cast<const char*>(std::memchr(begin, '\n', rest_.size()));
    if (newline_ == nullptr) newline_ = end;
  }
  const auto* cr = static_cast<const char*>(
      std::memchr(begin, '\r', static_cast<std::size_t>(newline_ - begin)));
  // The line ends at the first CR before the line feed; otherwise at the line feed or at the end
  // of the text.
  const char* p = cr != nullptr ? cr : newline_;
  line = std::string_view(begin, static_cast<std::size_t>(p - begin));
  // For "a\r\nb", the line is "a" and the CRLF is skipped as one ending, so the rest is "b". A
  // lone CR or LF skips one byte.
  if (p != end) p += *p == '\r' && p + 1 != end && p[1] == '\n' ? 2 : 1;
  rest_ = std::string_view(p, static_cast<std::size_t>(end - p));
  return true;
}

std::size_t CountLines(std::string_view text) {
  auto count = [text](char c) {
    std::size_t n = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data();
         (p = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p)))) !=
         nullptr;
         ++p)
      ++n;
    return n;
  };
  const std::size_t feeds = count('\n');
  // Counts CRs only when there is no LF, so CRLF text is not counted twice. An empty text gives 1
  // and "a\n" gives 2.
  return (feeds > 0 ? feeds : count('\r')) + 1;
}

std::string_view WithoutExtension(std::string_view fileName) {
  // The last dot decides, so "a.b.txt" gives "a.b". A name without a dot comes back whole.
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

void AppendReal(std::string& out, double value, char decimalSeparator) {
  char buffer[kGeneralTextCapacity];
  // 15 significant digits, written into a stack buffer with no temporary string.
  out.append(buffer, FormatGeneralTo(buffer, value, 15, decimalSeparator));
}

void AppendExtended(std::string& out, long double value, char decimalSeparator) {
  char buffer[kGeneralTextCapacity];
  out.append(buffer, FormatGeneralExtendedTo(buffer, value, 15, decimalSeparator));
}
