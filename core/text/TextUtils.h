#pragma once
// Small text helpers shared by the data layer. Texts are UTF-8 byte strings.

#include <cstddef>
#include <string>
#include <string_view>

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
std::string AsciiUpperCase(std::string_view text);

// Whether `text` holds `lower` (ASCII lower case) from `at` on, or at its end, its ASCII letters
// in either case.
bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view lower);
bool EndsWithIgnoringCase(std::string_view text, std::string_view lower);

// Without leading and trailing characters up to the blank (control characters and blanks), as
// the standard trim does.
std::string_view TrimControl(std::string_view text);

// The longest prefix of at most `maxBytes` bytes that does not split a UTF-8 character.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

// `text` with its first "%1" replaced by `argument` (a message that names a series or an
// interval); unchanged without one.
std::string WithArgument(std::string_view text, std::string_view argument);
