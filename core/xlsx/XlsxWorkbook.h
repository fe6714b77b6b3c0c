#pragma once
// The parts of a workbook that the first worksheet needs (internal to the xlsx reader).

#include <cstdint>
#include <string>

#include "core/xlsx/XlsxPackage.h"

namespace xlsx_detail {

struct TWorkbookParts {
  std::string Workbook;
  std::string FirstSheet;     // the first worksheet
  std::string Styles;         // "" when the workbook has none
  std::string SharedStrings;  // "" when the workbook has none
  bool Date1904 = false;
};

// The workbook part (the package's office document, else xl/workbook.xml), its first worksheet (the
// first <sheet> whose relationship is of the worksheet type: chart sheets and the like are
// skipped), the styles and shared strings parts and the date system. False with `error` when
// there is no workbook, no worksheet among the tabs or no part for it.
bool LocateWorkbookParts(const TZipArchive& zip, std::uint64_t maxBytes, TWorkbookParts& parts,
                         std::string& error);

}  // namespace xlsx_detail
