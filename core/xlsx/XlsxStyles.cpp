/*
 * Decides, for each cell format of the styles part, whether the numbers it shows are plain
 * numbers, dates, times or dates with times. StylesReader collects the codes of <numFmt> elements
 * under <numFmts>. It also collects the numFmtId of each <xf> under <cellXfs>, taking only direct
 * children of those elements where they sit right under the root. ReadCellFormatKinds then maps
 * each collected id. A custom code found for the id is judged from its format letters; otherwise
 * the built-in table decides. A custom code therefore wins over a built-in id of the same number.
 */
#include "core/xlsx/XlsxStyles.h"

#include <unordered_map>

#include "core/text/NumberText.h"
#include "core/text/TextUtils.h"

namespace xlsx_detail {

namespace {

TValueKind Combine(bool date, bool time) {
  if (date && time) return TValueKind::DateTime;
  if (date) return TValueKind::Date;
  if (time) return TValueKind::Time;
  return TValueKind::Number;
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  // As in the other scanners here, `at` must not exceed the size. The prefix must already be in
  // lower case.
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[at + i]) != prefix[i]) return false;
  return true;
}

// The format letters of a code, lower case, with everything that is not a format letter removed.
std::string FormatLetters(std::string_view code) {
  std::string letters;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    switch (c) {
      case '"': {
        std::size_t close = code.find('"', i + 1);
        // A quoted literal is skipped whole; an unclosed quote skips to the end. The loop's ++i
        // then steps past the closing quote.
        i = close == std::string_view::npos ? code.size() : close;
        continue;
      }
      case '[': {
        // [h], [mm], [ss] are elapsed times; every other bracket (colour, locale, condition)
        // holds no format letters.
        std::size_t close = code.find(']', i + 1);
        std::string_view inner =
            code.substr(i + 1, (close == std::string_view::npos ? code.size() : close) - i - 1);
        // A bracket counts as elapsed time only when it is non-empty and holds only h, m or s. So
        // "[h]" adds 'h' and "[mm]" adds 'm', while "[Red]" adds nothing. Only its first letter is
        // kept.
        bool elapsed = !inner.empty();
        for (char e : inner)
          elapsed =
              elapsed && (AsciiLower(e) == 'h' || AsciiLower(e) == 'm' || AsciiLower(e) == 's');
        if (elapsed) letters += AsciiLower(inner[0]);
        i = close == std::string_view::npos ? code.size() : close;
        continue;
      }
      case '\\':
      case '_':
      case '*':
        ++i;  // the next character is literal text, a space width or a fill
        continue;
      default:
        break;
    }
    // Tested before the single letters, so that the 'm' of AM/PM is never taken for a month.
    // Adding 4 here and the loop's ++i consume all five characters.
    if (StartsWithNoCase(code, i, "am/pm")) {
      letters += 'a';
      i += 4;
      continue;
    }
    if (StartsWithNoCase(code, i, "a/p")) {
      letters += 'a';
      i += 2;
      continue;
    }
    char lower = AsciiLower(c);
    // Any other character, such as '0', '#' or 'e', is dropped.
    if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 's')
      letters += lower;
  }
  return letters;
}

struct StylesReader {
  // A later <numFmt> with the same id overwrites the earlier one.
  std::unordered_map<int, std::string> Codes;  // numFmtId -> formatCode
  std::vector<int> CellFormatIds;
  int Depth = 0;
  // -1 means not inside; otherwise the depth at which the element was opened.
  int NumFmtsDepth = -1;
  int CellXfsDepth = -1;

  static int IdOf(const char** attributes) {
    const char* id = FindAttribute(attributes, "numFmtId");
    std::int32_t value = 0;
    // A missing or unparsable id gives 0, which the built-in table treats as a number.
    return id && TryParseInteger(id, value) ? value : 0;
  }

  static void Start(void* user, const char* name, const char** attributes) {
    auto* self = static_cast<StylesReader*>(user);
    ++self->Depth;
    std::string_view local = LocalName(name);
    // Only at depth 2, so <numFmts> or <cellXfs> nested anywhere else is ignored. The <xf> of
    // <cellStyleXfs> is not collected either.
    if (self->Depth == 2 && local == "numFmts") self->NumFmtsDepth = self->Depth;
    if (self->Depth == 2 && local == "cellXfs") self->CellXfsDepth = self->Depth;
    if (local == "numFmt" && self->NumFmtsDepth == self->Depth - 1) {
      const char* code = FindAttribute(attributes, "formatCode");
      self->Codes[IdOf(attributes)] = code ? code : "";
    }
    // The position in CellFormatIds is the index of the format within <cellXfs>.
    if (local == "xf" && self->CellXfsDepth == self->Depth - 1)
      self->CellFormatIds.push_back(IdOf(attributes));
  }

  static void End(void* user, const char*) {
    auto* self = static_cast<StylesReader*>(user);
    // Leaving the element at the recorded depth ends the collecting for it.
    if (self->Depth == self->NumFmtsDepth) self->NumFmtsDepth = -1;
    if (self->Depth == self->CellXfsDepth) self->CellXfsDepth = -1;
    --self->Depth;
  }
};

}  // namespace

TValueKind KindOfBuiltInFormat(int id) {
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) ||
      id == 57 || id == 58)
    return TValueKind::Date;
  if ((id >= 18 && id <= 21) || id == 32 || id == 33 || (id >= 45 && id <= 47))
    return TValueKind::Time;
  if (id == 22 || id == 34 || id == 35 || id == 55 || id == 56) return TValueKind::DateTime;
  return TValueKind::Number;
}

TValueKind KindOfFormatCode(std::string_view code) {
  // For example, "yyyy-mm-dd hh:mm:ss" gives "yyyymmddhhmmss". The first "mm" follows 'y' and
  // precedes 'd', so it is a month. The second follows 'h', so it is a minute. The result is
  // DateTime.
  std::string letters = FormatLetters(code);
  bool date = false;
  bool time = false;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    switch (letters[i]) {
      case 'd':
      case 'y':
        date = true;
        break;
      case 'h':
      case 's':
      case 'a':
        time = true;
        break;
      case 'm': {
        std::size_t first = i;
        while (i + 1 < letters.size() && letters[i + 1] == 'm') ++i;
        bool afterHour = first > 0 && letters[first - 1] == 'h';
        bool beforeSecond = i + 1 < letters.size() && letters[i + 1] == 's';
        (afterHour || beforeSecond ? time : date) = true;
        break;
      }
      default:
        break;
    }
  }
  return Combine(date, time);
}

bool ReadCellFormatKinds(const TZipArchive& zip, const std::string& stylesPart,
                         std::uint64_t maxBytes, std::vector<TValueKind>& kinds,
                         std::string& error) {
  StylesReader reader;
  TExpatParser parser = MakeExpatParser();
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), &StylesReader::Start, &StylesReader::End);
  if (!ParsePart(zip, stylesPart, parser.get(), maxBytes, error)) return false;
  // Cleared only after a successful parse; when the parse fails, `kinds` keeps what it held.
  kinds.clear();
  kinds.reserve(reader.CellFormatIds.size());
  for (int id : reader.CellFormatIds) {
    auto code = reader.Codes.find(id);
    kinds.push_back(code != reader.Codes.end() ? KindOfFormatCode(code->second)
                                               : KindOfBuiltInFormat(id));
  }
  return true;
}

}  // namespace xlsx_detail
