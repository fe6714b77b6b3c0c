/*
 * Tokenizes a restricted subset of XML by hand and calls expat-style start, end and character
 * handlers, returning false at the first byte or construct it does not take. One loop walks the
 * text. It takes character data up to the next '<', and end tags checked against a stack of open
 * element names. It also offers each element to the optional Element hook, which may consume it
 * whole, and packs the name and attributes of each start tag into the scratch buffers. Stopped is
 * asked after every handler call, and true ends the walk with true. The scratch buffers only keep
 * their memory between calls; Open is cleared at the start of each call.
 */
#include "core/xlsx/XlsxPlainXml.h"

#include <cstring>

namespace xlsx_detail {

namespace {

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Printable ASCII only: tabs, line breaks and any byte above 0x7E lie outside the subset.
bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// The name at `at`: its end, or `at` when there is none.
std::size_t NameEnd(std::string_view text, std::size_t at) {
  if (at >= text.size() || !IsNameStart(text[at])) return at;
  std::size_t end = at + 1;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  return end;
}

// Only the space counts as a blank; a tab or a line break is left where it stands and then fails
// the check that follows.
std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// Character data from `at` to the next '<' (or the end): its end, or npos when it leaves the
// subset ('&', "]]>", a byte that is not printable ASCII).
std::size_t TextEnd(std::string_view text, std::size_t at) {
  const void* lt = std::memchr(text.data() + at, '<', text.size() - at);
  std::size_t end =
      lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - text.data()) : text.size();
  for (std::size_t i = at; i < end; ++i) {
    char c = text[i];
    // '&' would start a reference, and "]]>" is not allowed in character data, so either one
    // returns npos and the caller reads the text with expat.
    if (!IsPrintable(c) || c == '&') return std::string_view::npos;
    if (c == '>' && i >= at + 2 && text[i - 1] == ']' && text[i - 2] == ']')
      return std::string_view::npos;
  }
  return end;
}

}  // namespace

bool TokenizePlainXml(std::string_view text, const TPlainXmlHandlers& h, TPlainXmlScratch& s) {
  s.Open.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '<') {
      std::size_t end = TextEnd(text, at);
      if (end == std::string_view::npos) return false;
      // Text between the elements of the rows is never taken; inside them it may be.
      if (!s.Open.empty()) {
        h.Characters(h.User, text.data() + at, static_cast<int>(end - at));
        if (h.Stopped(h.User)) return true;
      }
      at = end;
      continue;
    }
    if (at + 1 < text.size() && text[at + 1] == '/') {
      // For "</row >" at 0, name is "row", close is 6 and the tag's 7 bytes are checked against
      // MaxTagBytes.
      std::size_t nameEnd = NameEnd(text, at + 2);
      std::string_view name = text.substr(at + 2, nameEnd - at - 2);
      std::size_t close = SkipSpaces(text, nameEnd);
      // The end tag must close the innermost open element, with the same name, as expat requires.
      if (name.empty() || close >= text.size() || text[close] != '>' || s.Open.empty() ||
          s.Open.back() != name || close + 1 - at > h.MaxTagBytes)
        return false;
      s.Open.pop_back();
      // A NUL-ended copy is made because Open holds views into text, and those are not NUL-ended.
      s.Strings.assign(name);
      h.End(h.User, s.Strings.c_str());
      if (h.Stopped(h.User)) return true;
      at = close + 1;
      continue;
    }
    if (h.Element != nullptr) {
      // A nonzero return is the position after an element the hook handled itself; 0 falls through
      // to the ordinary start-tag parsing.
      if (std::size_t after = h.Element(h.User, text, at); after != 0) {
        if (h.Stopped(h.User)) return true;
        at = after;
        continue;
      }
    }
    std::size_t nameEnd = NameEnd(text, at + 1);
    if (nameEnd == at + 1) return false;  // '<!', '<?', or no name
    std::string_view name = text.substr(at + 1, nameEnd - at - 1);
    // Strings receives the element name, then each attribute name and value, each ended by a NUL.
    // Offsets records where each attribute name and value begins, in pairs.
    s.Strings.assign(name);
    s.Strings += '\0';
    s.Offsets.clear();
    std::size_t p = nameEnd;
    bool empty = false;
    for (;;) {
      std::size_t q = SkipSpaces(text, p);
      if (q >= text.size()) return false;
      if (text[q] == '>') {
        p = q + 1;
        break;
      }
      if (text[q] == '/') {
        if (q + 1 >= text.size() || text[q + 1] != '>') return false;
        empty = true;
        p = q + 2;
        break;
      }
      // q == p means nothing separated this attribute from the element name or from the previous
      // value.
      if (q == p) return false;  // attributes are set apart by blanks
      std::size_t attributeEnd = NameEnd(text, q);
      if (attributeEnd == q) return false;
      std::string_view attribute = text.substr(q, attributeEnd - q);
      std::size_t eq = SkipSpaces(text, attributeEnd);
      if (eq >= text.size() || text[eq] != '=') return false;
      std::size_t quote = SkipSpaces(text, eq + 1);
      if (quote >= text.size() || (text[quote] != '"' && text[quote] != '\'')) return false;
      const void* closing =
          std::memchr(text.data() + quote + 1, text[quote], text.size() - quote - 1);
      if (closing == nullptr) return false;
      auto valueEnd = static_cast<std::size_t>(static_cast<const char*>(closing) - text.data());
      std::string_view value = text.substr(quote + 1, valueEnd - quote - 1);
      // A '<' in an attribute value is refused, as expat refuses it, and '&' would start a
      // reference.
      for (char c : value)
        if (!IsPrintable(c) || c == '<' || c == '&') return false;
      // A repeated attribute name fails, as expat reports it; the attribute names sit at the even
      // positions of Offsets.
      for (std::size_t k = 0; k < s.Offsets.size(); k += 2)
        if (std::string_view(s.Strings.c_str() + s.Offsets[k]) == attribute) return false;
      s.Offsets.push_back(s.Strings.size());
      s.Strings.append(attribute);
      s.Strings += '\0';
      s.Offsets.push_back(s.Strings.size());
      s.Strings.append(value);
      s.Strings += '\0';
      p = valueEnd + 1;
    }
    // The tag length, from '<' through '>', is checked only after the whole tag has been read.
    if (p - at > h.MaxTagBytes) return false;
    s.Attributes.clear();
    // Pointers are taken only now, after Strings has stopped growing, since an append could move
    // its storage. The list ends with nullptr, as expat's does.
    for (std::size_t offset : s.Offsets) s.Attributes.push_back(s.Strings.c_str() + offset);
    s.Attributes.push_back(nullptr);
    h.Start(h.User, s.Strings.c_str(), s.Attributes.data());
    if (h.Stopped(h.User)) return true;
    // An empty-element tag gets a start call and an end call, as expat makes them.
    if (empty) {
      s.Strings.assign(name);
      h.End(h.User, s.Strings.c_str());
      if (h.Stopped(h.User)) return true;
    } else {
      // The name is a view into text and stays valid for this call.
      s.Open.push_back(name);
    }
    at = p;
  }
  // An element still open at the end makes the result false, so the caller reads the text with
  // expat.
  return s.Open.empty();
}

}  // namespace xlsx_detail
