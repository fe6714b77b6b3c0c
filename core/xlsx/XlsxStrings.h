#pragma once
// String values of a workbook (internal to the xlsx reader): the _xHHHH_ escapes and the shared
// strings table.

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

// The shared strings, back to back.
class TSharedStrings {
 public:
  std::size_t Count() const { return ends_.size(); }
  std::string_view At(std::size_t index) const {
    std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }
  void Add(std::string_view rawText) {
    AppendUnescaped(rawText, text_);
    ends_.push_back(text_.size());
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// Every <si> of the shared strings part: all its runs of text, phonetic runs left out. False
// with `error` when the part does not read or a string is longer than `maxTextBytes` (as stored).
bool ReadSharedStrings(const TZipArchive& zip, const std::string& part, std::uint64_t maxBytes,
                       std::size_t maxTextBytes, TSharedStrings& strings, std::string& error);

}  // namespace xlsx_detail
