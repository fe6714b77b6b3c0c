/*
 * Byte-level helpers for UTF-8 text: ASCII-only case folding and comparison, trimming of bytes up
 * to the blank, a prefix cut at a character boundary, and one-argument substitution; bytes of 0x80
 * and above pass through the case functions unchanged.
 */
#include "core/text/TextUtils.h"

std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view lower) {
  // Testing `at` first keeps text.size() - at from wrapping around; an empty `lower` matches at
  // any position up to the text's end.
  if (at > text.size() || text.size() - at < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i)
    if (AsciiLower(text[at + i]) != lower[i]) return false;
  return true;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view lower) {
  return text.size() >= lower.size() &&
         StartsWithIgnoringCase(text, text.size() - lower.size(), lower);
}

std::string_view TrimControl(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
  // Example: "aé" is 61 C3 A9; with maxBytes 2, text[2] is a continuation byte, so the cut steps
  // back to 1 and gives "a".
  if (text.size() <= maxBytes) return text;
  std::size_t cut = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the character that is cut.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string WithArgument(std::string_view text, std::string_view argument) {
  std::string out(text);
  if (const std::size_t at = out.find("%1"); at != std::string::npos) out.replace(at, 2, argument);
  return out;
}
