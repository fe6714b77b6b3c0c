#pragma once
// Streaming of the worksheet part (internal to the xlsx reader).
//
// The calling thread inflates the part. The XML before <sheetData> is parsed on that thread (an
// error there refuses the file). The sheet data is cut after row end tags into chunks that worker
// threads parse, each into cells of its own; the cells are merged in document order. A chunk that
// cannot be parsed alone (bad XML, rows without a number) turns the reading sequential from that
// chunk on, with the context of the rows before it, so that the result never depends on the cuts.

#include <string>

#include "core/xlsx/XlsxPackage.h"
#include "core/xlsx/XlsxReadTypes.h"
#include "core/xlsx/XlsxSheetParser.h"

namespace xlsx_detail {

// Fills the cells, LastRow / LastColumn, warnings and status of `result` from the sheet part.
void ReadSheetPart(const TZipArchive& zip, const std::string& sheetPart,
                   const TSheetContext& context, const TXlsxReadOptions& options,
                   TXlsxReadResult& result);

// Where a chunk of sheet data may be cut: the end (after '>') of the first end tag </row> (any
// prefix, blanks before '>') at or after `from`; npos when there is none.
std::size_t FindRowEnd(std::string_view xml, std::size_t from);
// The start ('<') of the first end tag </sheetData> at or after `from`; npos when there is none.
std::size_t FindSheetDataEnd(std::string_view xml, std::size_t from);

}  // namespace xlsx_detail
