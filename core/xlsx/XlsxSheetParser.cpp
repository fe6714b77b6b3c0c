#include "core/xlsx/XlsxSheetParser.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtils.h"

namespace xlsx_detail {

namespace {

constexpr double kDays1904 = 1462.0;  // 1.1.1904 counted from 30.12.1899

bool ParseUnsigned(std::string_view digits, std::int64_t limit, std::int64_t& value) {
  if (digits.empty()) return false;
  value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > limit) value = limit + 1;  // saturate: only "beyond the limit" matters
  }
  return true;
}

enum class RefParse { Ok, Bad, Beyond };

// "AB12" to column 27, row 11 (from 0).
RefParse ParseCellReference(std::string_view ref, int& row, int& column) {
  std::size_t i = 0;
  std::int64_t col = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    col = col * 26 + (AsciiUpper(ref[i]) - 'A' + 1);
    if (col > kXlsxMaxColumns) col = kXlsxMaxColumns + 1;
    ++i;
  }
  std::int64_t r = 0;
  if (i == 0 || !ParseUnsigned(ref.substr(i), kXlsxMaxRows, r) || r == 0) return RefParse::Bad;
  if (col > kXlsxMaxColumns || r > kXlsxMaxRows) return RefParse::Beyond;
  row = static_cast<int>(r - 1);
  column = static_cast<int>(col - 1);
  return RefParse::Ok;
}

bool ReadFixedDigits(std::string_view s, std::size_t& at, int count, int& value) {
  if (s.size() - at < static_cast<std::size_t>(count)) return false;
  value = 0;
  for (int k = 0; k < count; ++k, ++at) {
    char c = s[at];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// hh:mm[:ss[.fff...]] at `at`, the fraction of a second rounded to the millisecond (half up), as a
// serial's time is before it is shown; 23:59:59.9995 and later is the end of the day (1.0).
bool ParseIsoTime(std::string_view s, std::size_t& at, double& time) {
  int h = 0, m = 0, sec = 0, ms = 0;
  if (!ReadFixedDigits(s, at, 2, h) || at >= s.size() || s[at++] != ':' ||
      !ReadFixedDigits(s, at, 2, m))
    return false;
  if (at < s.size() && s[at] == ':') {
    ++at;
    if (!ReadFixedDigits(s, at, 2, sec)) return false;
    if (at < s.size() && (s[at] == '.' || s[at] == ',')) {
      ++at;
      if (at >= s.size() || s[at] < '0' || s[at] > '9') return false;
      int digits = 0;
      for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at, ++digits) {
        if (digits < 3)
          ms = ms * 10 + (s[at] - '0');
        else if (digits == 3 && s[at] >= '5')
          ++ms;  // may reach 1000: the next second
      }
      for (; digits < 3; ++digits) ms *= 10;
    }
  }
  if (h == 24 && m == 0 && sec == 0 && ms == 0) {  // the end of the day
    time = 1.0;
    return true;
  }
  if (!TryEncodeTime(h, m, sec, 0, time)) return false;
  time = (((h * 60.0 + m) * 60.0 + sec) * 1000.0 + ms) / kMSecsPerDay;
  return true;
}

// An ISO 8601 date, date and time, or time of day, as xlsx stores them; a zone designator is
// ignored (the stored clock time is shown).
bool ParseIsoDateTime(std::string_view text, double& value) {
  std::string_view s = TrimControl(text);
  std::size_t at = 0;
  double date = 0;
  double time = 0;
  bool hasDate = s.size() >= 10 && s[4] == '-';
  if (hasDate) {
    int y = 0, mo = 0, d = 0;
    if (!ReadFixedDigits(s, at, 4, y) || s[at++] != '-' || !ReadFixedDigits(s, at, 2, mo) ||
        at >= s.size() || s[at++] != '-' || !ReadFixedDigits(s, at, 2, d) ||
        !TryEncodeDate(y, mo, d, date))
      return false;
    if (at < s.size() && (s[at] == 'T' || s[at] == ' ')) {
      ++at;
      if (!ParseIsoTime(s, at, time)) return false;
    }
  } else {
    if (at < s.size() && s[at] == 'T') ++at;
    if (!ParseIsoTime(s, at, time)) return false;
  }
  if (at < s.size()) {
    if (s[at] == 'Z') {
      ++at;
    } else if (s[at] == '+' || s[at] == '-') {
      ++at;
      int zh = 0, zm = 0;
      if (!ReadFixedDigits(s, at, 2, zh)) return false;
      if (at < s.size() && s[at] == ':') ++at;
      if (at < s.size() && !ReadFixedDigits(s, at, 2, zm)) return false;
    }
  }
  if (at != s.size()) return false;
  value = date + time;
  return true;
}

// True when `v` is a decimal in plain notation that the general format with 15 digits gives back
// unchanged: an optional minus, no leading zeros, no trailing zeros after the point, at most 15
// significant digits, below 1E15 and not below 1E-5. Such a decimal survives the trip through a
// double and 15 digits exactly, so its text needs no conversion (but the decimal separator).
// `point` is the position of its decimal point, npos without one.
bool IsGeneralText(std::string_view v, std::size_t& point) {
  point = std::string_view::npos;
  std::size_t i = v.size() > 0 && v[0] == '-' ? 1 : 0;
  std::size_t intBegin = i;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
  std::size_t intDigits = i - intBegin;
  if (intDigits == 0 || intDigits > 15 || (intDigits > 1 && v[intBegin] == '0')) return false;
  if (i == v.size()) return !(intDigits == 1 && v[intBegin] == '0' && intBegin == 1);  // not -0
  if (v[i] != '.') return false;
  point = i;
  std::size_t fracBegin = ++i;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
  std::size_t fracDigits = i - fracBegin;
  if (i != v.size() || fracDigits == 0 || v[i - 1] == '0') return false;
  bool zeroInteger = intDigits == 1 && v[intBegin] == '0';
  std::size_t leadingZeros = 0;
  if (zeroInteger)
    while (v[fracBegin + leadingZeros] == '0') ++leadingZeros;
  std::size_t significant = zeroInteger ? fracDigits - leadingZeros : intDigits + fracDigits;
  return significant <= 15 && leadingZeros <= 4;
}

}  // namespace

bool ParseDimensionRef(std::string_view ref, int& lastRow, int& lastColumn) {
  const std::size_t colon = ref.find(':');
  if (colon != std::string_view::npos) ref = ref.substr(colon + 1);
  int row = 0;
  int column = 0;
  if (ParseCellReference(ref, row, column) != RefParse::Ok) return false;
  lastRow = row;
  lastColumn = column;
  return true;
}

void TCellScratch::SealInto(TChunkCells& out) {
  TCellRunSlabs::TScope placed(sealed_);
  for (int column : used_) {
    TCellRun& scratch = byColumn_[static_cast<std::size_t>(column)];
    if (!scratch.Empty()) {
      TCellRun run;
      run.Rows.assign(scratch.Rows.begin(), scratch.Rows.end());
      run.Ends.assign(scratch.Ends.begin(), scratch.Ends.end());
      run.Text.assign(scratch.Text);
      out.Runs.push_back(std::move(run));
      out.RunColumns.push_back(column);
    }
    scratch.Rows.clear();
    scratch.Ends.clear();
    scratch.Text.clear();
    inUse_[static_cast<std::size_t>(column)] = 0;
  }
  used_.clear();
}

void TCellScratch::Clear() {
  TChunkCells ignored;
  SealInto(ignored);
}

void TChunkCells::ClearCells() {
  Runs.clear();
  RunColumns.clear();
  Apart.clear();
  ApartText.clear();
  Warnings.clear();
}

TSheetDataParser::TSheetDataParser(const TSheetContext& context, TRowsBefore before,
                                   TCellScratch& scratch, TTextPosition origin)
    : context_(context),
      stamps_(context.Settings, TStampPrecision::Milliseconds),
      parser_(MakeExpatParser()),
      scratch_(scratch),
      origin_(origin),
      // A tag that expat would hold long enough to be measured is left to expat.
      maxTagBytes_(std::min<std::uint64_t>(context.MaxTextBytes, kXmlSliceBytes)),
      previousRow_(before.Row),
      row_(before.Row == kUnknownRow ? -1 : before.Row),
      lastColumnInRow_(before.Row == kUnknownRow ? kUnknownColumn : before.LastColumn) {
  XML_SetUserData(parser_.get(), this);
  XML_SetElementHandler(parser_.get(), &TSheetDataParser::Start, &TSheetDataParser::End);
  XML_SetCharacterDataHandler(parser_.get(), &TSheetDataParser::Characters);
}

bool TSheetDataParser::Feed(std::string_view bytes) {
  if (out_.Outcome != TChunkOutcome::Ok) return false;
  // The rows are parsed inside an element of their own, so that a run of rows is one document.
  if (!started_) {
    started_ = true;
    if (XML_Parse(parser_.get(), kWrapper.data(), static_cast<int>(kWrapper.size()), XML_FALSE) ==
        XML_STATUS_ERROR)
      throw std::bad_alloc();
  }
  // Slices as kXmlSliceBytes says, counted in the part, so that the bound on the markup held does
  // not depend on where the sheet data was cut.
  while (!bytes.empty() && out_.Outcome == TChunkOutcome::Ok) {
    const TXmlSlice slice = ParseXmlSlice(parser_.get(), bytes, origin_.Offset + fed_,
                                          kWrapper.size() + fed_, false, context_.MaxTextBytes);
    if (slice.Failed && out_.Outcome == TChunkOutcome::Ok)
      FailAtNextCell(XmlErrorTextAt(parser_.get(), Position()));
    bytes.remove_prefix(slice.Bytes);
    fed_ += slice.Bytes;
    if (slice.HeldTooMuch && out_.Outcome == TChunkOutcome::Ok)
      Fail(TChunkOutcome::Refused, 0, 0, "markup longer than the text limit");
  }
  return out_.Outcome == TChunkOutcome::Ok;
}

bool TSheetDataParser::ParsePlain(std::string_view bytes) {
  TPlainXmlHandlers handlers;
  handlers.User = this;
  handlers.Start = &TSheetDataParser::Start;
  handlers.End = &TSheetDataParser::End;
  handlers.Characters = &TSheetDataParser::Characters;
  handlers.Stopped = [](void* user) {
    return static_cast<TSheetDataParser*>(user)->out_.Outcome != TChunkOutcome::Ok;
  };
  handlers.MaxTagBytes = maxTagBytes_;
  handlers.Element = &TSheetDataParser::TakePlainCell;
  started_ = true;
  return TokenizePlainXml(bytes, handlers, scratch_.Plain());
}

bool TSheetDataParser::Finish() {
  if (out_.Outcome != TChunkOutcome::Ok) return false;
  if (!started_ && !Feed({})) return false;
  constexpr std::string_view kEnd = "</rows>";
  if (XML_Parse(parser_.get(), kEnd.data(), static_cast<int>(kEnd.size()), XML_TRUE) ==
          XML_STATUS_ERROR &&
      out_.Outcome == TChunkOutcome::Ok)
    FailAtNextCell(XmlErrorTextAt(parser_.get(), Position()));
  return out_.Outcome == TChunkOutcome::Ok;
}

TTextPosition TSheetDataParser::Position() const {
  // Expat counts from the wrapping "<rows>", which is no part of the sheet.
  const std::uint64_t wrapper = kWrapper.size();
  TTextPosition read;
  read.Line = XML_GetCurrentLineNumber(parser_.get());
  read.Column = XML_GetCurrentColumnNumber(parser_.get());
  if (read.Line == 1) read.Column = read.Column >= wrapper ? read.Column - wrapper : 0;
  std::int64_t index = XML_GetCurrentByteIndex(parser_.get());
  read.Offset =
      index < static_cast<std::int64_t>(wrapper) ? 0 : static_cast<std::uint64_t>(index) - wrapper;
  TTextPosition where = origin_;
  where.Append(read);
  return where;
}

void TSheetDataParser::BreakOff(const std::string& why) {
  if (out_.Outcome == TChunkOutcome::Ok) FailAtNextCell(why);
}

void TSheetDataParser::Fail(TChunkOutcome outcome, int row, int column, std::string why) {
  if (out_.Outcome != TChunkOutcome::Ok) return;
  out_.Outcome = outcome;
  out_.FailedRow = row;
  out_.FailedColumn = column;
  out_.Error = std::move(why);
  XML_StopParser(parser_.get(), XML_FALSE);
}

// The rows given cannot be read without the rows before them: the outcome says so, and the
// caller reads them again in order.
void TSheetDataParser::NeedContext() {
  out_.Outcome = TChunkOutcome::NeedsContext;
  XML_StopParser(parser_.get(), XML_FALSE);
}

void TSheetDataParser::FailAtNextCell(std::string why) {
  if (inCell_) {
    Fail(TChunkOutcome::ReadFailed, cellRow_, cellColumn_, std::move(why));
  } else if (inRow_) {
    Fail(TChunkOutcome::ReadFailed, row_, std::min(lastColumnInRow_ + 1, kXlsxMaxColumns - 1),
         std::move(why));
  } else {
    int next = previousRow_ == kUnknownRow ? 0 : std::min(previousRow_ + 1, kXlsxMaxRows - 1);
    Fail(TChunkOutcome::ReadFailed, next, 0, std::move(why));
  }
}

void TSheetDataParser::Warn(std::string text) {
  out_.Warnings.push_back({cellRow_, cellColumn_, std::move(text)});
}

void TSheetDataParser::Start(void* user, const char* name, const char** attributes) {
  auto* self = static_cast<TSheetDataParser*>(user);
  std::string_view local = LocalName(name);
  if (self->inCell_) {
    if (local == "v") {
      self->StartValue();
    } else if (local == "is") {
      self->hasInline_ = true;
    } else if (local == "rPh") {
      ++self->phoneticDepth_;
    } else if (local == "t" && self->hasInline_ && self->phoneticDepth_ == 0) {
      self->collect_ = Collect::InlineText;
    }
  } else if (local == "c") {
    TCellAttributes cell;
    for (const char** a = attributes; *a; a += 2) {
      std::string_view n = LocalName(a[0]);
      if (n == "r")
        cell.Ref = a[1];
      else if (n == "t")
        cell.Type = a[1];
      else if (n == "s")
        cell.Style = a[1];
    }
    self->StartCell(cell);
  } else if (local == "row") {
    self->StartRow(attributes);
  }
}

void TSheetDataParser::End(void* user, const char* name) {
  auto* self = static_cast<TSheetDataParser*>(user);
  std::string_view local = LocalName(name);
  if (self->inCell_) {
    if (local == "c") {
      self->EndCell();
    } else if (local == "v" || local == "t") {
      self->collect_ = Collect::None;
    } else if (local == "rPh") {
      --self->phoneticDepth_;
    }
  } else if (local == "row") {
    self->inRow_ = false;
  }
}

void TSheetDataParser::Characters(void* user, const char* text, int length) {
  auto* self = static_cast<TSheetDataParser*>(user);
  if (self->collect_ == Collect::None) return;
  std::string& target = self->collect_ == Collect::Value ? self->value_ : self->text_;
  if (target.size() + static_cast<std::size_t>(length) > self->context_.MaxTextBytes) {
    self->Fail(TChunkOutcome::Refused, self->cellRow_, self->cellColumn_, "cell text too long");
    return;
  }
  target.append(text, static_cast<std::size_t>(length));
}

// The cell of plain XML as spreadsheet programs write it, <c r="B7" s="1" t="n"><v>text</v></c>
// or <c r="B7"/> (attributes r, s and t, each at most once, one blank before each, double
// quotes), read without the tokenizer: the calls are those the tokenizer makes for it. Anything
// else, and a tag longer than the plain reading takes, is left to the tokenizer.
std::size_t TSheetDataParser::TakePlainCell(void* user, std::string_view text, std::size_t at) {
  auto* self = static_cast<TSheetDataParser*>(user);
  const std::size_t most = self->maxTagBytes_;
  if (self->inCell_ || most < 4) return 0;
  const char* const begin = text.data() + at;
  const char* const end = text.data() + text.size();
  if (end - begin < 3 || begin[1] != 'c') return 0;
  auto printable = [](char c) { return c >= 0x20 && c <= 0x7E; };
  TCellAttributes cell;
  const char* p = begin + 2;
  while (p < end && *p == ' ') {
    if (end - p < 5 || p[2] != '=' || p[3] != '"') return 0;
    std::string_view* slot = p[1] == 'r'   ? &cell.Ref
                             : p[1] == 's' ? &cell.Style
                             : p[1] == 't' ? &cell.Type
                                           : nullptr;
    if (slot == nullptr || slot->data() != nullptr) return 0;  // another attribute, or twice
    const char* value = p + 4;
    const char* q = value;
    while (q < end && *q != '"') {
      if (!printable(*q) || *q == '<' || *q == '&') return 0;
      ++q;
    }
    if (q == end) return 0;
    *slot = std::string_view(value, static_cast<std::size_t>(q - value));
    p = q + 1;
  }
  bool empty = false;
  if (end - p >= 2 && p[0] == '/' && p[1] == '>') {
    empty = true;
    p += 2;
  } else if (p < end && *p == '>') {
    ++p;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(p - begin) > most) return 0;
  const char* content = p;
  std::size_t length = 0;
  if (!empty) {
    if (end - p < 3 || std::memcmp(p, "<v>", 3) != 0) return 0;
    content = p + 3;
    const char* q = content;
    while (q < end && *q != '<') {
      if (!printable(*q) || *q == '&' ||
          (*q == '>' && q - content >= 2 && q[-1] == ']' && q[-2] == ']'))
        return 0;
      ++q;
    }
    if (end - q < 8 || std::memcmp(q, "</v></c>", 8) != 0) return 0;
    length = static_cast<std::size_t>(q - content);
    p = q + 8;
  }
  auto stopped = [self] { return self->out_.Outcome != TChunkOutcome::Ok; };
  self->StartCell(cell);
  if (!empty && !stopped()) {
    self->StartValue();
    if (length > 0) Characters(self, content, static_cast<int>(length));
    if (!stopped()) self->collect_ = Collect::None;
  }
  if (!stopped()) self->EndCell();
  return static_cast<std::size_t>(p - text.data());
}

void TSheetDataParser::StartRow(const char** attributes) {
  int row = 0;
  if (const char* r = FindAttribute(attributes, "r")) {
    std::int64_t number = 0;
    if (!ParseUnsigned(TrimControl(r), kXlsxMaxRows, number) || number == 0)
      return FailAtNextCell(std::string("bad row number \"") + r + "\"");
    if (number > kXlsxMaxRows)
      return Fail(TChunkOutcome::Refused, kXlsxMaxRows - 1, 0, "row beyond the sheet limit");
    row = static_cast<int>(number - 1);
  } else {
    if (previousRow_ == kUnknownRow) return NeedContext();
    if (previousRow_ + 1 >= kXlsxMaxRows)
      return Fail(TChunkOutcome::Refused, kXlsxMaxRows - 1, 0, "row beyond the sheet limit");
    row = previousRow_ + 1;
  }
  row_ = row;
  previousRow_ = row;
  out_.EndRow = row;
  inRow_ = true;
  lastColumnInRow_ = -1;
}

void TSheetDataParser::StartCell(const TCellAttributes& attributes) {
  const std::string_view ref = attributes.Ref;
  const std::string_view style = attributes.Style;
  int row = row_;
  int column = lastColumnInRow_ + 1;
  if (ref.data() != nullptr) {
    switch (ParseCellReference(ref, row, column)) {
      case RefParse::Ok:
        break;
      case RefParse::Bad:
        return FailAtNextCell("bad cell reference \"" + std::string(ref) + "\"");
      case RefParse::Beyond:
        return Fail(TChunkOutcome::Refused, std::min(row_ + 1, kXlsxMaxRows - 1), 0,
                    "cell " + std::string(ref) + " beyond the sheet limits");
    }
  } else if (!inRow_ && previousRow_ == kUnknownRow) {
    // Outside any row, its place follows the rows before, which this parser does not know.
    return NeedContext();
  } else if (column >= kXlsxMaxColumns) {
    return Fail(TChunkOutcome::Refused, row, kXlsxMaxColumns - 1, "column beyond the sheet limit");
  }
  if (row < 0) row = 0;  // a cell before the first <row>: in the first row
  lastColumnInRow_ = column;
  inCell_ = true;
  cellRow_ = row;
  cellColumn_ = column;
  hasValue_ = false;
  hasInline_ = false;
  collect_ = Collect::None;
  phoneticDepth_ = 0;
  text_.clear();

  std::string_view t = attributes.Type.data() ? attributes.Type : std::string_view("n");
  cellType_ = t == "n"           ? CellType::Number
              : t == "s"         ? CellType::Shared
              : t == "str"       ? CellType::String
              : t == "inlineStr" ? CellType::Inline
              : t == "b"         ? CellType::Boolean
              : t == "e"         ? CellType::Error
              : t == "d"         ? CellType::Date
                                 : CellType::Other;
  if (cellType_ == CellType::Other) cellTypeName_ = t;

  cellKind_ = TValueKind::Number;
  if (style.data() != nullptr) {
    std::int32_t index = 0;
    const auto& formats = *context_.CellFormats;
    if (TryParseInteger(style, index) && index >= 0 &&
        static_cast<std::size_t>(index) < formats.size())
      cellKind_ = formats[static_cast<std::size_t>(index)];
    else if (!(index == 0 && formats.empty()))
      Warn("unknown cell format " + std::string(style) + ", read as a number format");
  }
}

void TSheetDataParser::StartValue() {
  collect_ = Collect::Value;
  hasValue_ = true;
  value_.clear();
}

void TSheetDataParser::EndCell() {
  inCell_ = false;
  collect_ = Collect::None;
  // An empty <v> (a formula without a cached value, as some writers store every formula) is no
  // value, whatever the cell's type.
  bool carriesValue = cellType_ == CellType::Inline ? hasInline_ : hasValue_ && !value_.empty();
  if (!carriesValue) return;
  auto row = static_cast<std::uint32_t>(cellRow_);
  TCellRun& run = scratch_.RunOf(cellColumn_);
  bool apart = (!run.Empty() && row <= run.Rows.back()) ||
               run.Text.size() + value_.size() + text_.size() > TSheetCells::kMaxRunBytes / 2;
  TCellText& target = apart ? out_.ApartText : run.Text;
  std::size_t begin = target.size();
  if (!CellText(target)) {
    target.resize(begin);
    return;
  }
  if (target.size() - begin > context_.MaxTextBytes) {
    target.resize(begin);
    return Fail(TChunkOutcome::Refused, cellRow_, cellColumn_, "cell text too long");
  }
  if (apart) {
    out_.Apart.push_back({row, static_cast<std::uint32_t>(cellColumn_), target.size()});
  } else {
    run.Rows.push_back(row);
    run.Ends.push_back(static_cast<std::uint32_t>(target.size()));
  }
  out_.LastRow = std::max(out_.LastRow, cellRow_);
  out_.LastColumn = std::max(out_.LastColumn, cellColumn_);
}

bool TSheetDataParser::CellText(TCellText& text) {
  switch (cellType_) {
    case CellType::Number:
      return NumberText(value_, text);
    case CellType::Shared: {
      std::int32_t index = 0;
      if (!TryParseInteger(value_, index) || index < 0 ||
          static_cast<std::size_t>(index) >= context_.Strings->Count()) {
        Fail(TChunkOutcome::ReadFailed, cellRow_, cellColumn_,
             "shared string index \"" + value_ + "\" out of range");
        return false;
      }
      text += context_.Strings->At(static_cast<std::size_t>(index));
      return true;
    }
    case CellType::String:
    case CellType::Inline:
      unescaped_.clear();
      AppendUnescaped(cellType_ == CellType::String ? value_ : text_, unescaped_);
      text += unescaped_;
      return true;
    case CellType::Boolean: {
      std::string_view v = TrimControl(value_);
      if (v == "1" || v == "true") {
        text += "TRUE";
      } else if (v == "0" || v == "false") {
        text += "FALSE";
      } else {
        Fail(TChunkOutcome::ReadFailed, cellRow_, cellColumn_, "bad boolean \"" + value_ + "\"");
        return false;
      }
      return true;
    }
    case CellType::Error:
      text += value_;
      return true;
    case CellType::Date:
      return IsoDateText(value_, text);
    case CellType::Other:
      Warn("unknown cell type \"" + cellTypeName_ + "\", read as its stored text");
      text += value_;
      return true;
  }
  return false;
}

bool TSheetDataParser::NumberText(std::string_view value, TCellText& text) {
  std::size_t point = 0;
  if (cellKind_ == TValueKind::Number && IsGeneralText(value, point)) {
    std::size_t begin = text.size();
    text += value;
    if (point != std::string_view::npos) text[begin + point] = context_.Settings.DecimalSeparator;
    return true;
  }
  double number = 0;
  if (!TryParseDouble(value, '.', number)) {
    Fail(TChunkOutcome::ReadFailed, cellRow_, cellColumn_,
         "bad number \"" + std::string(value) + "\"");
    return false;
  }
  if (cellKind_ != TValueKind::Number) {
    double offset = context_.Date1904 ? kDays1904 : (number < 60 ? 1.0 : 0.0);
    // Beyond 31.12.9999 once rounded to the millisecond, as its text would be, it has no date.
    if (number >= 0 && IsCalendarTimeStamp(number + offset)) {
      DateText(number + offset, text);
      return true;
    }
    Warn("date serial " + std::string(value) + " outside the calendar, read as a number");
  }
  char buffer[kGeneralTextCapacity];
  text.append(buffer, FormatGeneralTo(buffer, number, 15, context_.Settings.DecimalSeparator));
  return true;
}

bool TSheetDataParser::IsoDateText(std::string_view value, TCellText& text) {
  double dateTime = 0;
  if (!ParseIsoDateTime(value, dateTime)) {
    Fail(TChunkOutcome::ReadFailed, cellRow_, cellColumn_,
         "bad ISO date \"" + std::string(value) + "\"");
    return false;
  }
  DateText(dateTime, text);
  return true;
}

void TSheetDataParser::DateText(double value, TCellText& text) const {
  const TFormatSettings& s = context_.Settings;
  switch (cellKind_) {
    case TValueKind::Date:
      text += FormatDateTime(s.ShortDateFormat, value, s);
      break;
    case TValueKind::Time:
      // The time of day keeps its fraction of a second as a time stamp does, so that a time
      // column sampled faster than once a second imports on stamps of its own.
      text += TimeTextWithMilliseconds(value, s);
      break;
    case TValueKind::DateTime:
    case TValueKind::Number:
      // A time stamp keeps its fraction of a second (to the millisecond), so that data sampled
      // faster than once a second import on their own stamps.
      text += stamps_.Text(value);
      break;
  }
}

}  // namespace xlsx_detail
