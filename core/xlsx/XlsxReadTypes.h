#pragma once
// What the xlsx reader takes and gives (ReadFirstWorksheet in XlsxReader.h states the contract):
// the options, the status, the warnings, the result and the sheet limits. Kept apart from the
// entry so that the reader's internals take these types without including it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/concurrency/ProgressToken.h"
#include "core/text/FormatSettings.h"
#include "core/xlsx/SheetCells.h"

// Excel's limits of one worksheet.
constexpr int kXlsxMaxRows = 1048576;
constexpr int kXlsxMaxColumns = 16384;

// The fraction (0 ... 1) of the worksheet read so far; return false to cancel. Called on the
// thread that reads.
using TXlsxProgress = std::function<bool(double fraction)>;

struct TXlsxReadOptions {
  std::string FileName;
  // Decimal separator, short date and long time of the cell texts.
  TFormatSettings Settings = FormatSettings();
  TXlsxProgress Progress;
  // The read's progress (the fraction of the worksheet read) and cancel; none: not cancellable
  // through a token.
  TProgressToken* Token = nullptr;
  // A part that inflates beyond this is refused (OpenFailed).
  std::uint64_t MaxPartBytes = std::uint64_t{8} << 30;
  // The longest text of one cell or shared string, and the most markup of the sheet part (a tag,
  // a comment) held unfinished at a time; beyond them the file is refused (OpenFailed). At most
  // 512 MiB (the default).
  std::size_t MaxTextBytes = TSheetCells::kMaxRunBytes / 2;
  // Threads that parse the sheet data beside the one that inflates it (0: from the hardware).
  int ParseThreads = 0;
  // Bytes of sheet XML handed to one parsing thread at a time.
  std::size_t ChunkBytes = std::size_t{2} << 20;
};

enum class TXlsxStatus { Ok, OpenFailed, ReadFailed, Cancelled };

struct TXlsxWarning {
  int Row = 0;  // sheet row and column, from 0
  int Column = 0;
  std::string Text;
};

struct TXlsxReadResult {
  TXlsxStatus Status = TXlsxStatus::Ok;
  std::string Error;  // what went wrong, for logs and tests; empty when Ok
  // Largest row and column (from 0) of the cells that carry a value; -1 for an empty sheet.
  int LastRow = -1;
  int LastColumn = -1;
  // The last cell (from 0) of the worksheet's <dimension>, -1 without one: the size the sheet
  // declares, which the import table keeps after a failed reading.
  int DeclaredLastRow = -1;
  int DeclaredLastColumn = -1;
  // ReadFailed: the cell (from 0) that could not be read.
  int FailedRow = -1;
  int FailedColumn = -1;
  std::vector<TXlsxWarning> Warnings;
  TSheetCells Cells;  // sheet row and column from 0
};
