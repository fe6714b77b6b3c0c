/*
 * Decides the text encoding of a part from its first bytes and converts UTF-16 and Latin-1 to
 * UTF-8. DetectEncoding checks byte-order marks and the UTF-16 form of "<?" before it reads the
 * declared encoding. The chosen value goes to a TUtf8Converter: Append takes the part block by
 * block, and Finish must come once after the last block. Between blocks the converter keeps a
 * dangling first byte of a code unit and a pending high surrogate, so a block may be cut anywhere.
 */
#include "core/xlsx/XlsxEncoding.h"

#include "core/text/TextUtils.h"

namespace xlsx_detail {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string Lower(std::string_view text) {
  std::string lower;
  for (char c : text) lower += AsciiLower(c);
  return lower;
}

// The value of encoding="..." in the XML declaration at the start of `head`; "" when none.
std::string DeclaredEncoding(std::string_view head) {
  if (!StartsWith(head, "<?xml")) return "";
  std::string_view declaration = head.substr(0, head.find("?>"));
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return "";
  // Skips the 8 letters of "encoding"; blanks may stand on both sides of the '='.
  at += 8;
  auto skipBlanks = [&] {
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t' ||
                                       declaration[at] == '\r' || declaration[at] == '\n'))
      ++at;
  };
  skipBlanks();
  if (at >= declaration.size() || declaration[at] != '=') return "";
  ++at;
  skipBlanks();
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return "";
  // The value ends at the same quote it opened with, so encoding='UTF-8' and encoding="UTF-8" both
  // give "utf-8". The value is lowered for the comparisons in DetectEncoding.
  std::size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string_view::npos) return "";
  return Lower(declaration.substr(at + 1, close - at - 1));
}

}  // namespace

bool DetectEncoding(std::string_view head, TTextEncoding& encoding, std::string& error) {
  if (StartsWith(head, "\xEF\xBB\xBF")) {
    encoding = TTextEncoding::Utf8;
    return true;
  }
  // Without a byte-order mark, "<?" written as UTF-16 still shows the byte order: '<' followed by
  // a zero byte is little-endian.
  if (StartsWith(head, "\xFF\xFE") || StartsWith(head, std::string_view("<\0?\0", 4))) {
    encoding = TTextEncoding::Utf16LE;
    return true;
  }
  if (StartsWith(head, "\xFE\xFF") || StartsWith(head, std::string_view("\0<\0?", 4))) {
    encoding = TTextEncoding::Utf16BE;
    return true;
  }
  // A declaration that names no encoding, or no declaration at all, means UTF-8.
  std::string declared = DeclaredEncoding(head);
  if (declared.empty() || declared == "utf-8" || declared == "utf8" || declared == "us-ascii" ||
      declared == "ascii") {
    encoding = TTextEncoding::Utf8;
    return true;
  }
  if (declared == "iso-8859-1" || declared == "iso_8859-1" || declared == "latin1" ||
      declared == "latin-1") {
    encoding = TTextEncoding::Latin1;
    return true;
  }
  error = "the worksheet's encoding \"" + declared + "\" is not read";
  return false;
}

void AppendUtf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Example: U+00E9 gives 0xC3 (0xC0 | 0xE9 >> 6) then 0xA9 (0x80 | 0x29).
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void TUtf8Converter::Append(std::string_view bytes, std::string& out) {
  switch (from_) {
    case TTextEncoding::Utf8:
      out.append(bytes);
      return;
    case TTextEncoding::Latin1:
      for (char c : bytes) AppendUtf8(static_cast<unsigned char>(c), out);
      return;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
      break;
  }
  bool little = from_ == TTextEncoding::Utf16LE;
  out.reserve(out.size() + bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    // A byte with no partner yet is held, even across calls, until the second byte of its code
    // unit arrives.
    if (carriedByte_ < 0) {
      carriedByte_ = byte;
      continue;
    }
    auto first = static_cast<std::uint32_t>(carriedByte_);
    carriedByte_ = -1;
    // Little-endian puts the first byte low: the bytes 0x41 0x00 give the unit 0x0041.
    Unit(little ? first | std::uint32_t{byte} << 8 : first << 8 | byte, out);
  }
}

void TUtf8Converter::Unit(std::uint32_t unit, std::string& out) {
  bool first = !started_;
  started_ = true;
  if (highUnit_ != 0) {
    std::uint32_t high = highUnit_;
    highUnit_ = 0;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // Example: 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      AppendUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
      return;
    }
    // A high surrogate that is not followed by a low one becomes U+FFFD, and the current unit is
    // then handled on its own below.
    AppendUtf8(kReplacement, out);
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highUnit_ = unit;
  } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
    AppendUtf8(kReplacement, out);
  } else if (!(first && unit == 0xFEFF)) {
    AppendUtf8(unit, out);
  }
}

void TUtf8Converter::Finish(std::string& out) {
  // A pending half unit and a pending high surrogate together still produce a single U+FFFD.
  if (highUnit_ != 0 || carriedByte_ >= 0) AppendUtf8(kReplacement, out);
  highUnit_ = 0;
  carriedByte_ = -1;
}

}  // namespace xlsx_detail
