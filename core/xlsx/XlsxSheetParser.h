#pragma once
// The cells of a run of <row> elements of the sheet data (internal to the xlsx reader).
//
// A parser reads consecutive rows, given either whole (one chunk cut at a row end, parsed on a
// worker thread) or piece by piece (the sequential reading). It turns each cell into its text and
// collects the cells, in document order, with their positions.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "core/xlsx/XlsxPlainXml.h"
#include "core/xlsx/XlsxReadTypes.h"
#include "core/xlsx/XlsxStrings.h"
#include "core/xlsx/XlsxStyles.h"
#include "core/xlsx/XlsxXml.h"

namespace xlsx_detail {

// The last cell of a <dimension> reference ("A1:C100" or "B2"), from 0; false for a reference
// that does not read or lies beyond the sheet limits.
bool ParseDimensionRef(std::string_view ref, int& lastRow, int& lastColumn);

// What every parser of one sheet shares (read only).
struct TSheetContext {
  const TSharedStrings* Strings = nullptr;
  const std::vector<TValueKind>* CellFormats = nullptr;
  bool Date1904 = false;
  TFormatSettings Settings;
  // The longest text of one cell and the most markup held unfinished (a tag, a comment); beyond
  // them the sheet is refused. At most TSheetCells::kMaxRunBytes / 2.
  std::size_t MaxTextBytes = TSheetCells::kMaxRunBytes / 2;
};

enum class TChunkOutcome {
  Ok,
  NeedsContext,  // a <row> without r, or a <c> without r outside any row, came before any row
                 // with r, and the rows before are unknown
  ReadFailed,    // bad XML or a cell that does not read
  Refused,       // a position beyond the sheet limits, a text or markup too long to hold
};

// The cells read, as runs per column ready to be taken over by TSheetCells (each of exactly the
// size it needs), and the cells that do not extend their run (rows out of order, cells written
// twice), in document order.
struct TChunkCells {
  struct TApartCell {
    std::uint32_t Row;
    std::uint32_t Column;
    std::size_t TextEnd;  // in ApartText
  };

  std::vector<TCellRun> Runs;
  std::vector<int> RunColumns;  // the column of each run
  std::vector<TApartCell> Apart;
  TCellText ApartText;
  std::vector<TXlsxWarning> Warnings;
  int LastRow = -1;  // of the cells that carry a value
  int LastColumn = -1;
  int EndRow = -1;  // row of the last <row> element read; -1 when none
  // Column of the last cell read since the last <row> began (or since the rows given began, when
  // none did); -1 for none, TSheetDataParser::kUnknownColumn when that depends on the rows before.
  int EndColumn = -1;
  TChunkOutcome Outcome = TChunkOutcome::Ok;
  int FailedRow = -1;
  int FailedColumn = -1;
  std::string Error;

  std::string_view ApartTextOf(std::size_t i) const {
    std::size_t begin = i == 0 ? 0 : Apart[i - 1].TextEnd;
    return std::string_view(ApartText).substr(begin, Apart[i].TextEnd - begin);
  }
  // Forgets the cells and warnings (once taken over), keeps the outcome.
  void ClearCells();
};

// Runs under construction, by column, kept with their capacity from one chunk to the next so that
// cells are added without reallocations; sealed into exact copies.
class TCellScratch {
 public:
  TCellRun& RunOf(int column) {
    auto c = static_cast<std::size_t>(column);
    if (c >= byColumn_.size()) {
      byColumn_.resize(c + 1);
      inUse_.resize(c + 1, 0);
    }
    if (!inUse_[c]) {
      inUse_[c] = 1;
      used_.push_back(column);
    }
    return byColumn_[c];
  }
  // Moves exact copies of the runs into `out` and empties the scratch.
  void SealInto(TChunkCells& out);
  void Clear();
  // The plain tokenizer's buffers, kept from one chunk to the next.
  TPlainXmlScratch& Plain() { return plain_; }

 private:
  std::vector<TCellRun> byColumn_;
  std::vector<char> inUse_;
  std::vector<int> used_;
  TPlainXmlScratch plain_;
  TCellRunSlabs sealed_;  // where the exact copies are placed
};

// What the rows given to a parser follow in the sheet data: the row (from 0) of the <row> before
// them, -1 before the first row of the sheet, TSheetDataParser::kUnknownRow when not known (a
// worker's chunk); and the column of the last cell read since that row began, -1 for none
// (ignored with an unknown row). A row without a number is the next row after Row; a cell without
// a position is in the row of its row element, or of the row element before it, and in the next
// column after the cell before it (-1 for the first).
struct TRowsBefore {
  int Row = -1;
  int LastColumn = -1;
};

class TSheetDataParser {
 public:
  static constexpr int kUnknownRow = -2;
  static constexpr int kUnknownColumn = -2;
  // `origin`: the place in the part of the first byte given, for the places in error texts.
  TSheetDataParser(const TSheetContext& context, TRowsBefore before, TCellScratch& scratch,
                   TTextPosition origin = {});

  // Feeds the next bytes of the rows; false once the outcome is no longer Ok.
  bool Feed(std::string_view bytes);
  // Ends the rows (all given): false when the XML does not close.
  bool Finish();
  // Reads the rows given whole, as Feed and Finish would, when they are plain XML (see
  // TokenizePlainXml): true then, with the outcome and cells in Result(); false, leaving this
  // parser and the scratch to be discarded, at the first thing the plain reading does not take.
  // For a parser that was given nothing yet.
  bool ParsePlain(std::string_view bytes);
  // The rows broke off: the cell in progress (or the next one) is the failed cell.
  void BreakOff(const std::string& why);
  // The place in the part reached: after the bytes given so far (between calls), at the event
  // (in a handler) or at the error (after a failure).
  TTextPosition Position() const;

  // The cells read so far (taken out of the scratch).
  TChunkCells& Result() {
    scratch_.SealInto(out_);
    out_.EndColumn = lastColumnInRow_;
    return out_;
  }

 private:
  static constexpr std::string_view kWrapper = "<rows>";

  // The attributes of a cell that its reading looks at; a null data() for one that is absent.
  struct TCellAttributes {
    std::string_view Ref;
    std::string_view Type;
    std::string_view Style;
  };

  static void Start(void* user, const char* name, const char** attributes);
  static void End(void* user, const char* name);
  static void Characters(void* user, const char* text, int length);
  static std::size_t TakePlainCell(void* user, std::string_view text, std::size_t at);

  void StartRow(const char** attributes);
  void StartCell(const TCellAttributes& attributes);
  void StartValue();
  void EndCell();
  bool CellText(TCellText& text);  // appends the text of the cell just ended
  bool NumberText(std::string_view value, TCellText& text);
  bool IsoDateText(std::string_view value, TCellText& text);
  void DateText(double value, TCellText& text) const;
  void Fail(TChunkOutcome outcome, int row, int column, std::string why);
  void NeedContext();
  void FailAtNextCell(std::string why);
  void Warn(std::string text);

  enum class CellType : std::uint8_t {
    Number,
    Shared,
    String,
    Inline,
    Boolean,
    Error,
    Date,
    Other
  };
  enum class Collect : std::uint8_t { None, Value, InlineText };

  const TSheetContext& context_;
  // The time stamps' texts, to the millisecond; it keeps the date text of the last day written.
  mutable TTimeStampWriter stamps_;
  TExpatParser parser_;
  TCellScratch& scratch_;
  TChunkCells out_;
  bool started_ = false;
  TTextPosition origin_;
  std::size_t maxTagBytes_;  // of the plain reading
  std::uint64_t fed_ = 0;    // bytes given, without the wrapper

  int previousRow_;
  int row_;  // of the last <row> begun, or of the row before the rows given
  bool inRow_ = false;
  int lastColumnInRow_;

  bool inCell_ = false;
  int cellRow_ = 0;
  int cellColumn_ = 0;
  CellType cellType_ = CellType::Number;
  TValueKind cellKind_ = TValueKind::Number;
  std::string cellTypeName_;
  bool hasValue_ = false;
  bool hasInline_ = false;
  Collect collect_ = Collect::None;
  int phoneticDepth_ = 0;
  std::string value_;
  std::string text_;
  std::string unescaped_;
};

}  // namespace xlsx_detail
