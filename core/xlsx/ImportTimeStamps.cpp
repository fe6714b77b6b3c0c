/*
 * Turns typed date and time formats into import settings, reads cells as time stamps, makes manual
 * stamps and checks the spacing of the time column. JudgeImportFormat walks the trimmed text one
 * UTF-8 character at a time, and CheckFormat copies an accepted result into the date or time
 * fields. TManualStampSequence checks each stamp against the calendar before handing it out, and
 * CheckManualStamps runs it ahead. CheckDateColumn compares each gap between stamps with the first
 * gap.
 */
#include "core/xlsx/ImportTimeStamps.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/base/Messages.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtils.h"
#include "core/xlsx/classGridExcelData.h"

namespace {

struct TLetterPair {
  std::string_view RussianLower;
  std::string_view RussianUpper;
  char Latin;
};

// "м" is in both tables: for a date it becomes m for the month, for a time m for the minute, so
// the isDate switch decides which.
constexpr TLetterPair kDateLetters[] = {{"м", "М", 'm'}, {"д", "Д", 'd'}, {"г", "Г", 'y'}};
constexpr TLetterPair kTimeLetters[] = {
    {"ч", "Ч", 'h'}, {"м", "М", 'm'}, {"с", "С", 's'}, {"з", "З", 'z'}};

std::pair<const TLetterPair*, const TLetterPair*> LettersOf(bool isDate) {
  if (isDate) return {std::begin(kDateLetters), std::end(kDateLetters)};
  return {std::begin(kTimeLetters), std::end(kTimeLetters)};
}

// The bytes of the UTF-8 character that starts at text[i] (1 for a stray byte).
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // The length follows the lead byte. A sequence cut short by the end, or one lacking a
  // continuation byte, counts as one stray byte, so the walk in JudgeImportFormat always advances.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return length;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Resuming after the inserted text means a replacement that contains `from` is not matched
    // again, so the loop ends.
    at += to.size();
  }
  return text;
}

bool CheckFormat(std::string_view typed, bool isDate, TFormatSettings& settings) {
  const TImportFormat format = JudgeImportFormat(typed, isDate);
  if (!format.Accepted) {
    ShowMessage(isDate ? kDateFormatRefusedText : kTimeFormatRefusedText);
    return false;
  }
  if (isDate) {
    settings.ShortDateFormat = format.Format;
    settings.DateSeparator = format.Separator;
  } else {
    settings.LongTimeFormat = format.Format;
    settings.TimeSeparator = format.Separator;
  }
  return true;
}

}  // namespace

TFormatSettings ImportFormatSettings() {
  TFormatSettings settings;
  settings.DecimalSeparator = '\0';
  settings.ShortMonthNames = {};
  settings.LongMonthNames = {};
  settings.ShortDayNames = {};
  settings.LongDayNames = {};
  settings.DateSeparator = '.';
  settings.ShortDateFormat = "dd.mm.yyyy";
  settings.TimeSeparator = ':';
  settings.LongTimeFormat = "hh:mm:ss";
  return settings;
}

std::string FormatLettersToLatin(std::string_view text, bool isDate) {
  std::string result(text);
  const auto [first, last] = LettersOf(isDate);
  for (const TLetterPair* letter = first; letter != last; ++letter) {
    const std::string_view latin(&letter->Latin, 1);
    result = ReplaceAll(ReplaceAll(std::move(result), letter->RussianLower, latin),
                        letter->RussianUpper, latin);
  }
  return result;
}

std::string FormatLettersToRussian(std::string_view text, bool isDate) {
  std::string result(text);
  const auto [first, last] = LettersOf(isDate);
  for (const TLetterPair* letter = first; letter != last; ++letter) {
    // The upper-case Latin letter as a null-terminated string; both cases of the Latin letter
    // become the Russian lower-case letter.
    const char upper[] = {AsciiUpper(letter->Latin), '\0'};
    result = ReplaceAll(
        ReplaceAll(std::move(result), std::string_view(&letter->Latin, 1), letter->RussianLower),
        upper, letter->RussianLower);
  }
  return result;
}

TImportFormat JudgeImportFormat(std::string_view typed, bool isDate) {
  const std::string_view text = TrimControl(typed);
  const auto [first, last] = LettersOf(isDate);
  std::string_view separator;
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view character = text.substr(i, CharacterLength(text, i));
    i += character.size();
    bool isLetter = false;
    for (const TLetterPair* letter = first; letter != last; ++letter)
      isLetter = isLetter || character == letter->RussianLower;
    if (isLetter) continue;
    if (separator.empty())
      separator = character;
    else if (character != separator)
      return {};
  }
  // Example: "дд.мм.гггг" still holds letters once "." is removed, so it is accepted as
  // "dd.mm.yyyy" with separator '.'. A text of ".." or an all-blank text leaves nothing and is
  // refused.
  if ((separator.empty() ? std::string(text) : ReplaceAll(std::string(text), separator, ""))
          .empty())
    return {};
  TImportFormat format;
  format.Accepted = true;
  format.Format = FormatLettersToLatin(text, isDate);
  if (!separator.empty())
    format.Separator = separator.size() == 1 && static_cast<unsigned char>(separator[0]) < 0x80
                           ? separator[0]
                           : '?';
  return format;
}

bool CheckDateFormat(std::string_view typed, TFormatSettings& settings) {
  return CheckFormat(typed, true, settings);
}

bool CheckTimeFormat(std::string_view typed, TFormatSettings& settings) {
  return CheckFormat(typed, false, settings);
}

bool ReadCellTimeStamp(std::string_view cell, const TFormatSettings& settings, TDateTime& value) {
  TDateTime read = 0;
  if (!TryParseDateTime(cell, settings, read)) return false;
  value = read;
  return true;
}

TDateTime TManualTimeStamps::Start() const {
  // Only the whole days of StartDate and the fraction of StartTime are used: StartDate 44927.9 and
  // StartTime 0.25 give 44927.25.
  return std::trunc(StartDate) + (StartTime - std::trunc(StartTime));
}

TDateTime TManualTimeStamps::Step() const {
  return ParseInteger(StepDaysText) + (StepTime - std::trunc(StepTime));
}

TManualStampSequence::TManualStampSequence(const TManualTimeStamps& manual)
    : next_(manual.Start()), step_(manual.Step()) {}

TDateTime TManualStampSequence::Next(int row) {
  const TDateTime stamp = next_;
  // The stamp returned is the one that was checked, and the step is added only afterwards, so the
  // throw comes at the first row whose own stamp lies outside.
  if (!IsCalendarTimeStamp(stamp))
    throw EConvertError(kManualStampOutsideCalendarText + IntegerText(row) + ")");
  next_ += step_;
  return stamp;
}

void CheckManualStamps(const TManualTimeStamps& manual, int firstRow, int lastRow) {
  TManualStampSequence stamps(manual);
  // When lastRow is below firstRow no stamp is made, but the constructor still parses the step and
  // may throw.
  for (int row = firstRow; row <= lastRow; ++row) stamps.Next(row);
}

TTimeColumnCheck CheckDateColumn(const TLoadData& table, const TFormatSettings& settings) {
  TTimeColumnCheck check;
  const int first = table.FirstDataRow();
  const int rows = table.RowCount();
  if (!table.Loaded() || rows < first + 2) return check;
  const int column = table.TimeColumn();
  TTimeStampReader reader(settings);
  auto stamp = [&](int row, TDateTime& value) {
    return reader.TryParse(table.Cells(column, row), value);
  };
  TDateTime previous = 0;
  TDateTime next = 0;
  if (!stamp(first, previous) || !stamp(first + 1, next)) {
    check.Message = kTimeColumnReadText;
    return check;
  }
  // Example: stamps 1.0 and 2.0 give a step of 1 day, so every later gap must lie within 0.8 ...
  // 1.2; a gap of 1.25 reports row i+1.
  const long double step = static_cast<long double>(next) - previous;
  const long double low = 0.8L * step;
  const long double high = 1.2L * step;
  previous = next;
  // Row i+1 runs from first+2 to the last row, rows-1, and each stamp is compared with the one
  // before it.
  for (int i = first + 1; i <= rows - 2; ++i) {
    if (!stamp(i + 1, next)) {
      check.Message = kTimeColumnReadText;
      return check;
    }
    const long double d = static_cast<long double>(next) - previous;
    if (d < low || d > high) {
      check.Message = kTimeColumnPeriodText + IntegerText(i + 1) + ")";
      return check;
    }
    previous = next;
  }
  check.Passed = true;
  return check;
}
