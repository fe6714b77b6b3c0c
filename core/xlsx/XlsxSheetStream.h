#pragma once
// Streaming of the worksheet part (internal to the xlsx reader).
//
// The calling thread inflates the part. The XML before <sheetData> is parsed on that thread (an
// error there refuses the file) and dropped as it is parsed. The sheet data is cut after real row
// end tags (see TSheetDataCutter) into chunks that worker threads parse, each into cells of its
// own; the cells are merged in document order. A chunk that cannot be parsed alone (bad XML, rows
// without a number) turns the reading sequential from that chunk on, with the context of the rows
// before it, so that the result never depends on the cuts; so do bytes that grow beyond a few
// chunks without a row end to cut at, which are then handed on in pieces as they come. The bytes
// held stay within a few chunks, however the data is laid out.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/xlsx/XlsxEncoding.h"
#include "core/xlsx/XlsxPackage.h"
#include "core/xlsx/XlsxReadTypes.h"
#include "core/xlsx/XlsxSheetCutter.h"
#include "core/xlsx/XlsxSheetParser.h"

namespace xlsx_detail {

// What a reading held and did, for tests of its bounds.
struct TSheetReadStats {
  std::size_t PeakPendingBytes = 0;  // most inflated bytes held before they were handed on
  std::uint64_t ExaminedBytes = 0;   // bytes read by the cutter's searches
};

// Fills the cells, LastRow / LastColumn, warnings and status of `result` from the sheet part.
void ReadSheetPart(const TZipArchive& zip, const std::string& sheetPart,
                   const TSheetContext& context, const TXlsxReadOptions& options,
                   TXlsxReadResult& result, TSheetReadStats* stats = nullptr);

}  // namespace xlsx_detail
