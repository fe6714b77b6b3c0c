#pragma once
// What a cell's number format makes of a number (internal to the xlsx reader).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/xlsx/XlsxPackage.h"

namespace xlsx_detail {

enum class TValueKind : std::uint8_t { Number, Date, Time, DateTime };

// The kind of a built-in number format id: 14-17, 27-31, 36, 50-54, 57, 58 are dates, 18-21,
// 32, 33, 45-47 times, 22 a date and time; 34, 35, 55 and 56 are dates in some languages and
// times in others and are shown whole. Every other id is a number.
TValueKind KindOfBuiltInFormat(int id);

// The kind of a format code: date letters (d, y, m as month) and time letters (h, s, m as minute,
// AM/PM, A/P) outside quoted text, brackets and escaped or fill characters. "m" is a minute
// right after an hour or right before a second, otherwise a month.
TValueKind KindOfFormatCode(std::string_view code);

// The kind of every cell format (cellXfs, by index) of the styles part.
bool ReadCellFormatKinds(const TZipArchive& zip, const std::string& stylesPart,
                         std::uint64_t maxBytes, std::vector<TValueKind>& kinds,
                         std::string& error);

}  // namespace xlsx_detail
