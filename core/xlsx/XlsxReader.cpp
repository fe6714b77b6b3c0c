/*
 * Opens the zip package, finds the workbook parts, reads the cell-format kinds and shared strings
 * when the workbook has them, then streams the first sheet through a context built from them. Any
 * failure before the sheet data sets status OpenFailed with its reason in Error.
 */
#include "core/xlsx/XlsxReader.h"

#include <algorithm>
#include <exception>

#include "core/xlsx/XlsxPackage.h"
#include "core/xlsx/XlsxSheetParser.h"
#include "core/xlsx/XlsxSheetStream.h"
#include "core/xlsx/XlsxStrings.h"
#include "core/xlsx/XlsxStyles.h"
#include "core/xlsx/XlsxWorkbook.h"

using namespace xlsx_detail;

namespace {

void Refuse(TXlsxReadResult& result, std::string why) {
  result.Status = TXlsxStatus::OpenFailed;
  result.Error = std::move(why);
}

void ReadWorkbook(const TXlsxReadOptions& options, TXlsxReadResult& result) {
  std::string error;
  TZipArchive zip;
  if (!zip.Open(options.FileName, error)) return Refuse(result, error);
  TWorkbookParts parts;
  if (!LocateWorkbookParts(zip, options.MaxPartBytes, parts, error)) return Refuse(result, error);

  // Whatever the options ask, a cell text or shared string is never allowed past half of a cell
  // run's byte limit.
  const std::size_t maxTextBytes = std::min(options.MaxTextBytes, TSheetCells::kMaxRunBytes / 2);
  std::vector<TValueKind> cellFormats;
  if (!parts.Styles.empty() &&
      !ReadCellFormatKinds(zip, parts.Styles, options.MaxPartBytes, cellFormats, error))
    return Refuse(result, error);
  TSharedStrings strings;
  if (!parts.SharedStrings.empty() &&
      !ReadSharedStrings(zip, parts.SharedStrings, options.MaxPartBytes, maxTextBytes, strings,
                         error))
    return Refuse(result, error);

  // The context points at the local strings and formats, so it is valid only until ReadWorkbook
  // returns.
  TSheetContext context;
  context.Strings = &strings;
  context.CellFormats = &cellFormats;
  context.Date1904 = parts.Date1904;
  context.Settings = options.Settings;
  context.MaxTextBytes = maxTextBytes;
  // Cancellation is checked here, once, after the styles and shared strings are read.
  if (CancelRequested(options.Token)) {
    result.Status = TXlsxStatus::Cancelled;
    result.Error = "cancelled";
    return;
  }
  ReadSheetPart(zip, parts.FirstSheet, context, options, result);
}

}  // namespace

TXlsxReadResult ReadFirstWorksheet(const TXlsxReadOptions& options) {
  TXlsxReadResult result;
  try {
    ReadWorkbook(options, result);
  } catch (const std::exception& e) {
    // Out of memory, no threads: the file is refused as a whole.
    result = TXlsxReadResult();
    Refuse(result, e.what());
  }
  return result;
}
