#pragma once
// The parts of a workbook that the first worksheet needs (internal to the xlsx reader).

#include <cstdint>
#include <string>

#include "core/xlsx/XlsxPackage.h"

namespace xlsx_detail {

struct TWorkbookParts {
  std::string Workbook;
  std::string FirstSheet;
  std::string Styles;         // "" when the workbook has none
  std::string SharedStrings;  // "" when the workbook has none
  bool Date1904 = false;
};

// The workbook part (the package's office document, else xl/workbook.xml), its first <sheet>
// resolved through the workbook's relationships, the styles and shared strings parts and the date
// system. False with `error` when there is no workbook or no first sheet part.
bool LocateWorkbookParts(const TZipArchive& zip, std::uint64_t maxBytes, TWorkbookParts& parts,
                         std::string& error);

}  // namespace xlsx_detail
