#pragma once
// String values of a workbook (internal to the xlsx reader): the _xHHHH_ escapes and the shared
// strings table.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/xlsx/XlsxPackage.h"

namespace xlsx_detail {

// Appends `text` to `out` with every _xHHHH_ (four hexadecimal digits: a UTF-16 code unit, two
// in a row for a surrogate pair) replaced by its character in UTF-8; "_x005F_" is the escaped
// underscore. A lone surrogate becomes U+FFFD.
void AppendUnescaped(std::string_view text, std::string& out);
// The same replacement in place, in the `size` bytes at `text`; returns their new size (never
// more: a character is shorter than its escape).
std::size_t UnescapeInPlace(char* text, std::size_t size);

// Bytes that grow at their end without being copied where the allocator can help it: the block is
// grown by realloc, which moves a big block's pages to a larger mapping instead of copying them,
// so that growing a long text never holds its old and its new block at once. Freed at the end.
class TGrowingBytes {
 public:
  TGrowingBytes() = default;
  TGrowingBytes(const TGrowingBytes&) = delete;
  TGrowingBytes& operator=(const TGrowingBytes&) = delete;
  ~TGrowingBytes();

  std::size_t Size() const { return size_; }
  char* Data() { return data_; }
  std::string_view View() const { return {data_, size_}; }
  // Throws std::bad_alloc when the block cannot grow.
  void Append(std::string_view bytes);
  // Drops the bytes from `size` on (a size beyond Size() changes nothing).
  void Truncate(std::size_t size) { size_ = std::min(size, size_); }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The shared strings, back to back. A string is read into them piece by piece as it comes
// (BeginString, AppendRaw, EndString), escapes and all, and its escapes are replaced in place at
// its end: no copy of it is held besides the strings, however long it is.
class TSharedStrings {
 public:
  std::size_t Count() const { return ends_.size(); }
  std::string_view At(std::size_t index) const {
    std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return text_.View().substr(begin, ends_[index] - begin);
  }
  // Starts the next string, dropping what was appended of one not ended.
  void BeginString() { text_.Truncate(StringsEnd()); }
  void AppendRaw(std::string_view rawText) { text_.Append(rawText); }
  // The bytes appended to the string begun, as written.
  std::size_t RawBytes() const { return text_.Size() - StringsEnd(); }
  void EndString();
  void Add(std::string_view rawText) {
    BeginString();
    AppendRaw(rawText);
    EndString();
  }

 private:
  std::size_t StringsEnd() const { return ends_.empty() ? 0 : ends_.back(); }

  TGrowingBytes text_;
  std::vector<std::size_t> ends_;
};

// Every <si> of the shared strings part: all its runs of text, phonetic runs left out. False
// with `error` when the part does not read or a string is longer than `maxTextBytes` (as stored).
bool ReadSharedStrings(const TZipArchive& zip, const std::string& part, std::uint64_t maxBytes,
                       std::size_t maxTextBytes, TSharedStrings& strings, std::string& error);

}  // namespace xlsx_detail
