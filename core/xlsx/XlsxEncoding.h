#pragma once
// The text encoding of the sheet part (internal to the xlsx reader): what its first bytes and its
// XML declaration say, and the conversion of the other encodings the reader takes to UTF-8, done
// once as the part is inflated so that the sheet data is cut and parsed in chunks as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace xlsx_detail {

enum class TTextEncoding { Utf8, Utf16LE, Utf16BE, Latin1 };

// The encoding of a part from its first bytes: a byte-order mark, the first characters in
// UTF-16, else the encoding its XML declaration names (UTF-8 and US-ASCII as UTF-8, ISO-8859-1),
// else UTF-8. False with `error` for an encoding the reader does not read (windows-1251, ...).
// `head` holds the first bytes of the part (a few hundred, or the whole of a shorter part).
bool DetectEncoding(std::string_view head, TTextEncoding& encoding, std::string& error);

// Appends code point `cp` to `out` in UTF-8.
void AppendUtf8(std::uint32_t cp, std::string& out);

// Converts a part to UTF-8 in the blocks it is read in: a code unit or surrogate pair split
// between blocks is carried over, a byte-order mark at the start is dropped, a lone surrogate or
// a last odd byte becomes U+FFFD.
class TUtf8Converter {
 public:
  explicit TUtf8Converter(TTextEncoding from = TTextEncoding::Utf8) : from_(from) {}
  // Appends the conversion of the next bytes of the part to `out`.
  void Append(std::string_view bytes, std::string& out);
  // Ends the part: appends what is carried over.
  void Finish(std::string& out);

 private:
  void Unit(std::uint32_t unit, std::string& out);

  TTextEncoding from_;
  bool started_ = false;
  int carriedByte_ = -1;        // the first byte of a UTF-16 code unit split between blocks
  std::uint32_t highUnit_ = 0;  // a high surrogate waiting for its low one
};

}  // namespace xlsx_detail
