#pragma once
// Workbooks written by the tests themselves: raw parts zipped with libzip (for hand-made XML) or
// whole files made with libxlsxwriter.

#include <string>
#include <utility>
#include <vector>

#include "core/xlsx/XlsxReadTypes.h"

struct TZipPart {
  std::string Name;
  std::string Content;
};

// Writes a zip with these entries, deflated unless `stored`.
void WriteZip(const std::string& path, const std::vector<TZipPart>& parts, bool stored = false);

// The parts of a minimal workbook with one sheet at xl/worksheets/sheet1.xml.
struct TWorkbookXml {
  std::string SheetData;      // inner XML of <sheetData>
  std::string Sheet;          // the whole worksheet part; replaces SheetData when set
  std::string SharedStrings;  // inner XML of <sst> ("" with HasSharedStrings false: no part)
  bool HasSharedStrings = false;
  std::string Styles;      // the whole styles part ("" for none)
  std::string WorkbookPr;  // e.g. <workbookPr date1904="1"/>
};
std::vector<TZipPart> WorkbookParts(const TWorkbookXml& workbook);
void WriteWorkbook(const std::string& path, const TWorkbookXml& workbook);

// A styles part whose cell formats (cellXfs, by index) use these number format ids, with custom
// codes for the ids given in `codes`.
std::string StylesXml(const std::vector<int>& cellFormatIds,
                      const std::vector<std::pair<int, std::string>>& codes = {});

// Text with the XML specials escaped.
std::string XmlEscape(const std::string& text);

// Row r (from 1) holding `text` in column A as an inline string.
std::string InlineStringRow(int r, const std::string& text);
// Rows `from` to `to` (from 1), row r holding "r<r>" in column A as an inline string.
std::string InlineStringRows(int from, int to);

// The reading of `path` in chunks of `chunkBytes` on `threads` parsing threads, with the default
// settings (not the process-wide ones).
TXlsxReadOptions ChunkedReading(const std::string& path, std::size_t chunkBytes, int threads);
