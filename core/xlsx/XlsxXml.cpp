/*
 * Helpers around expat. They create parsers, feed input in slices that end on multiples of
 * kXmlSliceBytes while checking how much of it the parser holds unfinished, format error messages,
 * and track line and column positions in text.
 */
#include "core/xlsx/XlsxXml.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/text/NumberText.h"

namespace xlsx_detail {

TExpatParser MakeExpatParser(const char* encoding) {
  TExpatParser parser(XML_ParserCreate(encoding));
  // XML_ParserCreate returns null when it cannot allocate, and this reports that as
  // std::bad_alloc.
  if (!parser) throw std::bad_alloc();
  return parser;
}

std::uint64_t HeldBytes(XML_Parser parser, std::uint64_t given) {
  // Between calls the parser's place is the start of the markup it has not finished.
  std::int64_t place = XML_GetCurrentByteIndex(parser);
  auto from = place < 0 ? 0 : static_cast<std::uint64_t>(place);
  // `given` is the count of bytes fed so far, so the difference is the unfinished tail. With 1000
  // given and a place of 940, 60 bytes are held. A negative place counts everything as held.
  return given - std::min(from, given);
}

TXmlSlice ParseXmlSlice(XML_Parser parser, std::string_view bytes, std::uint64_t offset,
                        std::uint64_t given, bool last, std::uint64_t maxHeld) {
  TXmlSlice slice;
  // The slice stops at the next multiple of kXmlSliceBytes. Starting 10 bytes past one multiple,
  // it takes at most kXmlSliceBytes - 10 bytes.
  slice.Bytes = static_cast<std::size_t>(
      std::min<std::uint64_t>(bytes.size(), kXmlSliceBytes - offset % kXmlSliceBytes));
  // The parse is final only when this is the last input and the slice takes all of it.
  const bool final = last && slice.Bytes == bytes.size();
  slice.Failed =
      XML_Parse(parser, bytes.data(), static_cast<int>(slice.Bytes), final) == XML_STATUS_ERROR;
  // The held bytes are checked only when a slice ends exactly on a boundary, and never after a
  // failed parse.
  slice.HeldTooMuch = !slice.Failed && (offset + slice.Bytes) % kXmlSliceBytes == 0 &&
                      HeldBytes(parser, given + slice.Bytes) > maxHeld;
  return slice;
}

std::string XmlErrorText(XML_Parser parser) {
  TTextPosition where;
  where.Line = XML_GetCurrentLineNumber(parser);
  where.Column = XML_GetCurrentColumnNumber(parser);
  return XmlErrorTextAt(parser, where);
}

// The position is passed in, so a caller can report a place other than the parser's own.
std::string XmlErrorTextAt(XML_Parser parser, const TTextPosition& where) {
  return std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
         IntegerText(static_cast<std::int64_t>(where.Line)) + ", column " +
         IntegerText(static_cast<std::int64_t>(where.Column));
}

void TTextPosition::Advance(std::string_view text) {
  Offset += text.size();
  // A CR LF pair counts as one line break, and a lone CR or LF counts as one too. The column
  // counts only UTF-8 lead bytes. For example, "ab\r\nc" adds one line, sets the column to 1 and
  // adds 5 to the offset.
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++Line;
      Column = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++Column;  // continuation bytes of a character do not count
    }
  }
}

void TTextPosition::Append(const TTextPosition& end) {
  Offset += end.Offset;
  if (end.Line == 1) {
    Column += end.Column;
  } else {
    Line += end.Line - 1;
    Column = end.Column;
  }
}

}  // namespace xlsx_detail
