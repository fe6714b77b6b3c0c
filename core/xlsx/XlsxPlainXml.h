#pragma once
// A tokenizer of the plain XML that spreadsheet programs write in the sheet data (internal to the
// xlsx reader): printable ASCII on one line, elements with quoted attributes, text without
// references, and nothing else (no comments, CDATA sections, processing instructions, character
// or entity references, line breaks, tabs or other bytes). Within that subset it calls the
// handlers expat would call, with the same arguments in the same order, several times faster;
// the first byte outside it ends the tokenizing with false, and the caller reads the text with
// expat instead. Well-formedness is checked as expat checks it: a text it accepts whole is one
// that expat accepts.

#include <expat.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xlsx_detail {

struct TPlainXmlHandlers {
  void* User = nullptr;
  XML_StartElementHandler Start = nullptr;
  XML_EndElementHandler End = nullptr;
  XML_CharacterDataHandler Characters = nullptr;
  // Checked after every handler: true ends the tokenizing (with true) where the handler left it.
  bool (*Stopped)(void* user) = nullptr;
  // A longer tag ends the tokenizing with false.
  std::size_t MaxTagBytes = 0;
  // Optional: offered each element where its start tag begins (`text[at]` is its '<'). It may take
  // the whole element, up to its end tag, when it is plain XML with no tag longer than MaxTagBytes:
  // it then makes the handler calls the tokenizer would make for it (none after a call that
  // stopped) and returns the place after the element; 0 leaves the element to the tokenizer.
  std::size_t (*Element)(void* user, std::string_view text, std::size_t at) = nullptr;
};

// Buffers kept from one text to the next.
struct TPlainXmlScratch {
  std::string Strings;  // names and values of one tag, each ended by a NUL
  std::vector<std::size_t> Offsets;
  std::vector<const char*> Attributes;
  std::vector<std::string_view> Open;  // the open elements
};

// Tokenizes `text` as the content of an element: true when it is all plain XML with every
// element closed (or a handler stopped), false at the first thing outside the subset.
bool TokenizePlainXml(std::string_view text, const TPlainXmlHandlers& handlers,
                      TPlainXmlScratch& scratch);

}  // namespace xlsx_detail
