/*
 * Turns _xHHHH_ escapes into UTF-8 and reads the shared strings part into a TSharedStrings through
 * expat callbacks. SharedStringsReader tracks whether the parser is inside an <si>, and inside a
 * <t> that is not under an <rPh>. Only that text is appended, piece by piece, to the tail of one
 * shared buffer. At each </si>, EndString unescapes that tail in place, so a string is never
 * copied whole. A string whose raw bytes would pass the limit stops the parser, and
 * ReadSharedStrings then fails.
 */
#include "core/xlsx/XlsxStrings.h"

#include "core/xlsx/XlsxEncoding.h"

#include <cstdlib>
#include <cstring>
#include <new>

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
  // The length test comes first, so that text[at + 6] is in range; `at` must not exceed the size,
  // or the unsigned difference wraps. For example, "_x0041_" gives 0x41.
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

// State shared by the three expat callbacks, reached through the parser's user data.
struct SharedStringsReader {
  XML_Parser Parser = nullptr;
  TSharedStrings* Out = nullptr;
  std::size_t MaxTextBytes = 0;
  bool TooLong = false;
  bool InItem = false;
  bool InText = false;
  // Counts the open <rPh> elements, so that a <t> inside a phonetic run is ignored, however deeply
  // it is nested.
  int PhoneticDepth = 0;

  static void Start(void* user, const char* name, const char**) {
    auto* self = static_cast<SharedStringsReader*>(user);
    std::string_view local = LocalName(name);
    if (local == "si") {
      self->InItem = true;
      // Any text left from an <si> that was never closed is dropped here.
      self->Out->BeginString();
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
      self->Out->EndString();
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
    // The limit applies to the raw bytes, before unescaping, and is tested before appending. With
    // a limit of 10 and 8 bytes held, 3 more bytes stop the parse and are never stored.
    if (self->Out->RawBytes() + static_cast<std::size_t>(length) > self->MaxTextBytes) {
      self->TooLong = true;
      // XML_FALSE makes the stop final, so the parse cannot be resumed.
      XML_StopParser(self->Parser, XML_FALSE);
      return;
    }
    self->Out->AppendRaw(std::string_view(text, static_cast<std::size_t>(length)));
  }
};

}  // namespace

void AppendUnescaped(std::string_view text, std::string& out) {
  const std::size_t from = out.size();
  out.append(text);
  // Only the appended tail is unescaped; resize then shrinks `out` to the unescaped length.
  out.resize(from + UnescapeInPlace(out.data() + from, text.size()));
}

// Each escape is 7 bytes and its character at most 4 (a surrogate pair, 14 bytes, gives 4; U+FFFD
// is 3), so what is written never overtakes what is still to be read.
std::size_t UnescapeInPlace(char* data, std::size_t size) {
  const std::string_view text(data, size);
  // With no "_x" at all, the bytes are left as they are and nothing is moved.
  std::size_t at = text.find("_x");
  if (at == std::string_view::npos) return size;
  std::size_t read = at;   // the first byte not yet taken
  std::size_t write = at;  // where it goes
  std::string character;
  while (at != std::string_view::npos) {
    int unit = EscapeAt(text, at);
    if (unit < 0) {
      // A "_x" that is not a full escape is kept as text. The search restarts one byte later, so
      // in "_x_x0041_" the second escape is still found.
      at = text.find("_x", at + 1);
      continue;
    }
    // Moves the plain text between the previous escape and this one down to `write`.
    std::memmove(data + write, data + read, at - read);
    write += at - read;
    std::size_t next = at + 7;
    std::uint32_t cp = static_cast<std::uint32_t>(unit);
    // A high surrogate joins with a low one that follows at once. For example, _xD83D__xDE00_
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      int low = next < size ? EscapeAt(text, next) : -1;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<std::uint32_t>(low - 0xDC00);
        next += 7;
      } else {
        // With no low surrogate after it, the escape that follows (if any) is left for the next
        // pass of the loop.
        cp = 0xFFFD;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      cp = 0xFFFD;
    }
    character.clear();
    AppendUtf8(cp, character);
    std::memcpy(data + write, character.data(), character.size());
    write += character.size();
    read = next;
    at = text.find("_x", next);
  }
  // The text after the last escape is moved down too; the new length is what was written plus that
  // tail.
  std::memmove(data + write, data + read, size - read);
  return write + (size - read);
}

TGrowingBytes::~TGrowingBytes() { std::free(data_); }

void TGrowingBytes::Append(std::string_view bytes) {
  if (bytes.size() > capacity_ - size_) {
    constexpr std::size_t kSmallest = 256;
    // Example: from capacity 0, appending 10 bytes gives 256. At size 250 of 256, appending 100
    // gives max(256, 350, 512) = 512.
    const std::size_t capacity = std::max({kSmallest, size_ + bytes.size(), 2 * capacity_});
    void* grown = std::realloc(data_, capacity);
    // When realloc fails, the old block stays allocated and owned.
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
  }
  // data_ is still null before the first growth, so an empty append skips memcpy.
  if (!bytes.empty()) std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void TSharedStrings::EndString() {
  const std::size_t begin = StringsEnd();
  // Only the bytes after the previous end are unescaped. For example, after "ab" (end 2), raw
  // "_x0041_" gives size 9, which is truncated to 3, so ends becomes {2, 3}.
  text_.Truncate(begin + UnescapeInPlace(text_.Data() + begin, text_.Size() - begin));
  ends_.push_back(text_.Size());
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
  // TooLong is tested only when ParsePart has returned true.
  if (reader.TooLong) {
    error = part + ": a shared string longer than the text limit";
    return false;
  }
  return true;
}

}  // namespace xlsx_detail
