#pragma once
// Whole text files for the data files and exports: a file is read or written in one piece, and
// every failure to open, read, write or close it throws EInOutError naming the file. Only regular
// files are read: a folder, FIFO or device is refused without waiting on it. Texts are
// bytes (UTF-8, the system's default encoding); nothing is converted.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/base/InOutError.h"

// The whole contents of the file.
std::string ReadTextFile(const std::string& path);
// The same into `text`, whose memory is kept for the next file (readers of many files).
void ReadTextFile(const std::string& path, std::string& text);
// Creates or replaces the file with exactly `text`.
void WriteTextFile(const std::string& path, std::string_view text);

// A text file written in pieces, for texts too long to hold whole: append to Text() and call
// Flush() now and then (it writes once the text holds 1 MiB); Close() writes the rest and closes,
// and a file not closed is closed by the destructor without a check. Throws EInOutError.
class TTextFileWriter {
 public:
  explicit TTextFileWriter(const std::string& path);  // creates or replaces the file
  ~TTextFileWriter();
  TTextFileWriter(const TTextFileWriter&) = delete;
  TTextFileWriter& operator=(const TTextFileWriter&) = delete;

  std::string& Text() { return text_; }
  void Flush() {
    if (text_.size() >= kFlushBytes) WriteText();
  }
  // Writes the text appended so far, then `text`.
  void Write(std::string_view text);
  // Writes the text appended so far and flushes the file to the disk.
  void Sync();
  void Close();

 private:
  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  void WriteText();
  void WriteBytes(std::string_view bytes);

  std::string path_;
  int fd_;
  std::string text_;
};

// The lines of a text, in order: a line ends at a line feed (LF), a carriage return and line feed
// (CR LF) or a carriage return alone (CR), which are not part of it, so that the three styles read
// alike; a final line end ends the last line (no empty line follows it). A UTF-8 byte-order mark
// at the start of the text is not part of the first line.
class TLineCursor {
 public:
  explicit TLineCursor(std::string_view text);
  // The next line; false, leaving `line` alone, when there is none.
  bool Next(std::string_view& line);
  // No line is left (the line taken last was the text's last line).
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
  const char* newline_ = nullptr;  // the next line feed at or after rest_, or its end
};

// A text as a file must hold it to read back whole through TLineCursor: a text that begins with
// the bytes of U+FEFF (a name that begins with that character) gets a byte-order mark before them,
// which the reader takes for the file's mark, so that the text's own character stays.
void KeepLeadingByteOrderMark(std::string& text);

// Room to reserve for the lines of a text (TLineCursor): for lines that all end alike, their
// number or one more; a text that mixes CR alone with LF may hold more.
std::size_t CountLines(std::string_view text);

// A file name without its extension: the text before its last ".", all of it without one.
std::string_view WithoutExtension(std::string_view fileName);

// Appends the general-format text with 15 significant digits of a double or an extended value.
void AppendReal(std::string& out, double value, char decimalSeparator);
void AppendExtended(std::string& out, long double value, char decimalSeparator);
