#include "core/xlsx/XlsxStrings.h"

#include "core/xlsx/XlsxEncoding.h"

#include <cstring>

namespace xlsx_detail {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of an escape _xHHHH_ at `at`, or -1.
int EscapeAt(std::string_view text, std::size_t at) {
  if (text.size() - at < 7 || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_')
    return -1;
  int value = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    int d = HexDigit(text[i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

struct SharedStringsReader {
  XML_Parser Parser = nullptr;
  TSharedStrings* Out = nullptr;
  std::size_t MaxTextBytes = 0;
  bool TooLong = false;
  std::string Text;
  bool InItem = false;
  bool InText = false;
  int PhoneticDepth = 0;

  static void Start(void* user, const char* name, const char**) {
    auto* self = static_cast<SharedStringsReader*>(user);
    std::string_view local = LocalName(name);
    if (local == "si") {
      self->InItem = true;
      self->Text.clear();
    } else if (local == "rPh") {
      ++self->PhoneticDepth;
    } else if (local == "t" && self->InItem && self->PhoneticDepth == 0) {
      self->InText = true;
    }
  }

  static void End(void* user, const char* name) {
    auto* self = static_cast<SharedStringsReader*>(user);
    std::string_view local = LocalName(name);
    if (local == "si") {
      self->Out->Add(self->Text);
      self->InItem = false;
    } else if (local == "rPh") {
      --self->PhoneticDepth;
    } else if (local == "t") {
      self->InText = false;
    }
  }

  static void Characters(void* user, const char* text, int length) {
    auto* self = static_cast<SharedStringsReader*>(user);
    if (!self->InText) return;
    if (self->Text.size() + static_cast<std::size_t>(length) > self->MaxTextBytes) {
      self->TooLong = true;
      XML_StopParser(self->Parser, XML_FALSE);
      return;
    }
    self->Text.append(text, static_cast<std::size_t>(length));
  }
};

}  // namespace

void AppendUnescaped(std::string_view text, std::string& out) {
  std::size_t done = 0;
  std::size_t at = text.find("_x");
  if (at == std::string_view::npos) {
    out.append(text);
    return;
  }
  while (at != std::string_view::npos) {
    int unit = EscapeAt(text, at);
    if (unit < 0) {
      at = text.find("_x", at + 1);
      continue;
    }
    out.append(text.substr(done, at - done));
    std::size_t next = at + 7;
    std::uint32_t cp = static_cast<std::uint32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      int low = next < text.size() ? EscapeAt(text, next) : -1;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<std::uint32_t>(low - 0xDC00);
        next += 7;
      } else {
        cp = 0xFFFD;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(cp, out);
    done = next;
    at = text.find("_x", next);
  }
  out.append(text.substr(done));
}

bool ReadSharedStrings(const TZipArchive& zip, const std::string& part, std::uint64_t maxBytes,
                       std::size_t maxTextBytes, TSharedStrings& strings, std::string& error) {
  TExpatParser parser = MakeExpatParser();
  SharedStringsReader reader;
  reader.Parser = parser.get();
  reader.Out = &strings;
  reader.MaxTextBytes = maxTextBytes;
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), &SharedStringsReader::Start, &SharedStringsReader::End);
  XML_SetCharacterDataHandler(parser.get(), &SharedStringsReader::Characters);
  if (!ParsePart(zip, part, parser.get(), maxBytes, error)) return false;
  if (reader.TooLong) {
    error = part + ": a shared string longer than the text limit";
    return false;
  }
  return true;
}

}  // namespace xlsx_detail
