// TExpression: the transformation formula over the columns of the import table.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/expression/ExpressionEvaluator.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/TextUtils.h"
#include "core/xlsx/classGridExcelData.h"

namespace {

constexpr char kSlot = '$';

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Characters that end a token and are kept in the output.
bool IsKeptCharacter(char c) {
  static constexpr std::string_view kKept = " !&()*+-/;<>=^|";
  return kKept.find(c) != std::string_view::npos;
}

bool IsKeyword(std::string_view upperName) {
  static constexpr std::string_view kKeywords[] = {"SIN", "COS", "EXP", "SQR", "SQRT", "ABS",
                                                   "LN",  "LOG", "AND", "OR",  "NOT",  "XOR"};
  return std::find(std::begin(kKeywords), std::end(kKeywords), upperName) != std::end(kKeywords);
}

// The variables and the text of a formula as Check builds them, token by token.
class TFormulaScanner {
 public:
  TFormulaScanner(const TLoadData& table, char decimalSeparator)
      : Table(table), DecimalSeparator(decimalSeparator) {}

  void Scan(std::string_view formula) {
    for (char c : formula) Take(c);
    FinishToken();
  }

  std::string Output;
  std::string Unrecognised;
  std::vector<std::int32_t> Columns;
  std::vector<std::string> Names;

 private:
  enum class TToken { None, Name, Number };

  void Take(char c) {
    if (c == ',' || c == '.') {
      if (Kind == TToken::Number && !HasSeparator) {
        Token += DecimalSeparator;
        HasSeparator = true;
      } else if (Kind == TToken::Name) {
        Token += c;
      }
    } else if (IsDecimalDigit(c)) {
      if (Kind == TToken::None) {
        Kind = TToken::Number;
        HasSeparator = false;
      }
      Token += c;
    } else if (IsAsciiLetter(c) || c == '_') {
      if (Kind == TToken::None) Kind = TToken::Name;
      Token += c;
    } else if (IsKeptCharacter(c)) {
      FinishToken();
      Output += c;
    }
  }

  void FinishToken() {
    if (Kind == TToken::Number) Output += Token;
    if (Kind == TToken::Name) FinishName();
    Token.clear();
    Kind = TToken::None;
  }

  void FinishName() {
    std::string upper = AsciiUpperCase(Token);
    if (IsKeyword(upper)) {
      Output += Token;
      return;
    }
    Output += kSlot;
    std::int32_t column = 0;
    std::string name;
    if (Table.Loaded()) {
      const std::vector<std::string>& params = Table.ParamNames();
      for (std::size_t i = 0; i < params.size(); ++i) {
        if (AsciiUpperCase(params[i]) != upper) continue;
        column = Table.ParamColumns()[i];
        name = params[i];
      }
    }
    if (column == 0) Unrecognised += Token + ",\r\n";
    Columns.push_back(column);
    Names.push_back(std::move(name));
  }

  const TLoadData& Table;
  const char DecimalSeparator;
  std::string Token;
  TToken Kind = TToken::None;
  bool HasSeparator = false;
};

// The common cell, read in one pass: an optional sign and digits with at most one separator,
// nothing else, at most 19 digits of which at most 15 significant ones (from the first non-zero
// digit, trailing zeros included). Its value is the one the standard real conversion gives: the
// digits as a whole number divided by an exact power of ten, a single correctly rounded
// operation. False for any other text, which the standard conversion then reads.
bool ReadShortDecimal(std::string_view cell, char decimalSeparator, long double& value) {
  constexpr std::uint64_t kShortMantissaLimit = 1'000'000'000'000'000;  // 10^15
  constexpr std::ptrdiff_t kMostDigits = 19;  // longer texts may overflow the mantissa
  const char* p = cell.data();
  const char* end = p + cell.size();
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::uint64_t mantissa = 0;
  const char* integer = p;
  for (; p < end && IsDecimalDigit(*p); ++p)
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  std::ptrdiff_t digits = p - integer;
  std::ptrdiff_t fraction = 0;
  if (p < end && *p == decimalSeparator) {
    const char* first = ++p;
    for (; p < end && IsDecimalDigit(*p); ++p)
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    fraction = p - first;
    digits += fraction;
  }
  if (p != end || digits == 0 || digits > kMostDigits || mantissa >= kShortMantissaLimit ||
      fraction > kExactPowerLimit)
    return false;
  long double v = static_cast<long double>(mantissa) / ExactPowerOfTen(static_cast<int>(fraction));
  value = negative ? -v : v;
  return true;
}

// Digits from the first to the last non-zero one of a number's mantissa.
int SignificantDigits(std::string_view cell) {
  int first = -1;
  int last = -1;
  int position = 0;
  for (char c : cell) {
    if (c == 'E' || c == 'e') break;
    if (!IsDecimalDigit(c)) continue;
    if (c != '0') {
      if (first < 0) first = position;
      last = position;
    }
    ++position;
  }
  return first < 0 ? 0 : last - first + 1;
}

// The cell's value as the formula takes it; false for an unreadable cell or a value that is not
// finite as a double.
bool CellNumber(std::string_view cell, char decimalSeparator, long double& extended,
                double& value) {
  if (!TryParseReal(cell, decimalSeparator, extended)) return false;
  value = static_cast<double>(extended);
  return std::isfinite(value);
}

// The text of a readable cell's value (see TCellSlot); its length.
std::size_t WriteCellValue(double value, char decimalSeparator, char* out) {
  std::size_t n = 0;
  if (IsZero(value)) {
    out[n++] = '0';
  } else if (value < 0) {
    out[n++] = '(';
    n += FormatGeneralTo(out + n, value, 15, decimalSeparator);
    out[n++] = ')';
  } else {
    n = FormatGeneralTo(out, value, 15, decimalSeparator);
  }
  std::replace(out, out + n, ',', '.');
  return n;
}

constexpr std::size_t kCellTextCapacity = kGeneralTextCapacity + 2;

}  // namespace

TCellSlot FormulaCellSlot(std::string_view cell, char decimalSeparator, long double& value) {
  // A decimal of at most 15 significant digits comes back from its double unchanged in the
  // 15-digit text, so the text stands for the cell's own extended value. The text is plain (no
  // exponent minus) from 1e-5 on, and its separator reads as "." only when it is "." or ",".
  const bool separatorReads = decimalSeparator == '.' || decimalSeparator == ',';
  long double extended = 0;
  if (separatorReads && ReadShortDecimal(cell, decimalSeparator, extended)) {
    if (IsZero(static_cast<double>(extended))) {
      value = 0;
      return TCellSlot::Value;
    }
    if (std::fabs(extended) >= 1e-5L) {
      value = extended;
      return TCellSlot::Value;
    }
  }
  double v = 0;
  if (!CellNumber(cell, decimalSeparator, extended, v)) return TCellSlot::Unreadable;
  if (IsZero(v)) {
    value = 0;
    return TCellSlot::Value;
  }
  if (separatorReads && std::fabs(extended) >= 1e-5L && SignificantDigits(cell) <= 15) {
    value = extended;
    return TCellSlot::Value;
  }
  char text[kCellTextCapacity];
  std::size_t n = WriteCellValue(v, decimalSeparator, text);
  return SlotTextValue(std::string_view(text, n), value) ? TCellSlot::Value : TCellSlot::TextOnly;
}

bool AppendFormulaCellText(std::string_view cell, char decimalSeparator, std::string& text) {
  long double extended = 0;
  double v = 0;
  if (!CellNumber(cell, decimalSeparator, extended, v)) return false;
  char out[kCellTextCapacity];
  text.append(out, WriteCellValue(v, decimalSeparator, out));
  return true;
}

void TExpression::Check(std::string& message, std::string_view formula, const TLoadData& table) {
  text_ = std::string(formula);
  if (formula.empty()) {
    message = "Нет выражения";
    valid_ = false;
    return;
  }
  TFormulaScanner scanner(table, FormatSettings().DecimalSeparator);
  scanner.Scan(formula);
  compiled_ = PrepareExpression(scanner.Output);
  varColumns_ = std::move(scanner.Columns);
  varNames_ = std::move(scanner.Names);
  evaluated_ = compiled_;
  std::replace(evaluated_.begin(), evaluated_.end(), ',', '.');
  // A text the tree cannot take in one split is evaluated as substituted text, row by row.
  tree_.Compile(evaluated_);
  if (!scanner.Unrecognised.empty()) {
    message = "Не распознано: " + scanner.Unrecognised;
    valid_ = false;
  } else if (!WithinNestingBound(evaluated_)) {
    // Every row would fail (or every row with a negative value at the deepest variables).
    message = "Слишком глубокая вложенность скобок и функций";
    valid_ = false;
  } else {
    message = "Проверка OK!";
    valid_ = true;
  }
}

double TExpression::Evaluate(int row, bool& error, const TLoadData& table) const {
  if (!valid_) return 0;
  error = false;
  const char separator = FormatSettings().DecimalSeparator;
  long double value = 0;
  TRowResult result =
      tree_.IsCompiled() ? EvaluateTree(row, table, separator, value) : TRowResult::NeedsText;
  if (result == TRowResult::NeedsText) result = EvaluateText(row, table, separator, value);
  if (result == TRowResult::Error) {
    error = true;
    return 0;
  }
  return static_cast<double>(value);
}

// Cells outside the table read as "" (TLoadData::Cells), which does not convert: a variable bound
// to a column the table no longer has makes every row an error.
TExpression::TRowResult TExpression::EvaluateTree(int row, const TLoadData& table, char separator,
                                                  long double& value) const {
  constexpr std::size_t kFewSlots = 16;
  std::array<long double, kFewSlots> few;
  std::vector<long double> many;
  std::span<long double> slots(few.data(), varColumns_.size());
  if (varColumns_.size() > kFewSlots) {
    many.resize(varColumns_.size());
    slots = many;
  }
  bool needsText = false;
  for (std::size_t k = 0; k < varColumns_.size(); ++k) {
    switch (FormulaCellSlot(table.Cells(varColumns_[k], row), separator, slots[k])) {
      case TCellSlot::Unreadable:
        return TRowResult::Error;
      case TCellSlot::TextOnly:
        needsText = true;
        break;
      case TCellSlot::Value:
        break;
    }
  }
  if (needsText) return TRowResult::NeedsText;
  return tree_.Evaluate(slots, value) ? TRowResult::Value : TRowResult::Error;
}

TExpression::TRowResult TExpression::EvaluateText(int row, const TLoadData& table, char separator,
                                                  long double& value) const {
  std::string text;
  text.reserve(evaluated_.size() + varColumns_.size() * kCellTextCapacity);
  std::size_t k = 0;
  for (char c : evaluated_) {
    if (c != kSlot) {
      text += c;
    } else if (k >= varColumns_.size() ||
               !AppendFormulaCellText(table.Cells(varColumns_[k++], row), separator, text)) {
      return TRowResult::Error;
    }
  }
  return EvaluateExpression(text, value) ? TRowResult::Value : TRowResult::Error;
}
