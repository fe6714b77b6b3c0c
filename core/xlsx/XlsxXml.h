#pragma once
// Small helpers of the xlsx reader around expat (internal to the reader).
//
// Parsers run without namespace processing; element and attribute names are compared by their
// local part (after the last ':'), so prefixed parts (x:row) read as well as unprefixed ones.

#include <expat.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace xlsx_detail {

struct ExpatParserDeleter {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using TExpatParser = std::unique_ptr<XML_ParserStruct, ExpatParserDeleter>;

// A new parser without namespace processing, of the encoding the input declares or, given, of
// `encoding` whatever it declares; throws std::bad_alloc when expat cannot make one.
TExpatParser MakeExpatParser(const char* encoding = nullptr);

// One pass over the (short) name instead of a search and a length.
inline std::string_view LocalName(const char* name) {
  const char* local = name;
  const char* p = name;
  for (; *p; ++p)
    if (*p == ':') local = p + 1;
  return std::string_view(local, static_cast<std::size_t>(p - local));
}

// The value of the attribute with this local name, or nullptr.
inline const char* FindAttribute(const char** attributes, std::string_view localName) {
  for (; *attributes; attributes += 2)
    if (LocalName(attributes[0]) == localName) return attributes[1];
  return nullptr;
}

// Parsers are given their input in slices of at most this many bytes that end at multiples of it
// counted in the part: small slices keep expat's copy of the input small and in cache, and the
// markup a parser holds unfinished is measured at their ends, so that a bound on it does not
// depend on how the input arrived.
constexpr std::uint64_t kXmlSliceBytes = std::uint64_t{1} << 16;

// The bytes of the `given` bytes given to `parser` that it holds unfinished (the markup in
// progress), between calls.
std::uint64_t HeldBytes(XML_Parser parser, std::uint64_t given);

// What giving a parser one slice of its input did.
struct TXmlSlice {
  std::size_t Bytes = 0;     // the bytes the slice took
  bool Failed = false;       // the parse failed there (an error, or a handler stopped it)
  bool HeldTooMuch = false;  // it did not fail, ends at a multiple of kXmlSliceBytes and leaves
                             // more than the bound unfinished
};

// Gives `parser` the next slice of `bytes`, up to the next multiple of kXmlSliceBytes counted in
// the part: `offset` is where bytes[0] lies in the part, `given` how many bytes the parser was
// given before them, `maxHeld` the bound on the markup held; the slice is the final one of the
// input when it takes the rest of `bytes` and `last` says they end the input.
TXmlSlice ParseXmlSlice(XML_Parser parser, std::string_view bytes, std::uint64_t offset,
                        std::uint64_t given, bool last, std::uint64_t maxHeld);

// The text of expat's last error with its line and column.
std::string XmlErrorText(XML_Parser parser);

// A place in a part's text as expat counts it: lines from 1 ("\r\n", "\r" and "\n" end one),
// columns in characters from 0.
struct TTextPosition {
  std::uint64_t Line = 1;
  std::uint64_t Column = 0;
  std::uint64_t Offset = 0;  // in bytes

  // Moves over `text` (UTF-8) that follows this place.
  void Advance(std::string_view text);
  // Moves over a text that, counted on its own from line 1, column 0, ends at `end`.
  void Append(const TTextPosition& end);
};

// The text of an error at `where`, in the words of XmlErrorText.
std::string XmlErrorTextAt(XML_Parser parser, const TTextPosition& where);

}  // namespace xlsx_detail
