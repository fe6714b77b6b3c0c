#pragma once
// The transformation formula TExpression and the text and number-vector utilities of its unit.
//
// The least-squares table writes its cells and report lines with FloatToShortText,
// SignedNumberText and IntegerToText and reads the cells back with ParseNumberLenient; the
// text-table loaders split lines with SplitByBlanks / SplitByDelimiters and TextToInteger. The
// fixed-size vector routines (101 elements, indexes 0 ... 100) never write past element 100.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/expression/CompiledExpression.h"
#include "core/text/NumberText.h"

class TLoadData;

constexpr int kVectorLast = 100;
constexpr std::size_t kVectorSize = kVectorLast + 1;
constexpr std::size_t kShortStrBytes = 30;

// A text of at most 30 bytes; longer texts are cut at a character boundary when stored.
using shortstr = std::string;
using NumVector = std::array<double, kVectorSize>;
using IntVector = std::array<std::int32_t, kVectorSize>;
using StrVector = std::array<shortstr, kVectorSize>;
using CardinalVector = std::array<std::uint32_t, kVectorSize>;
// As a bit vector element k (1 ... 100) holds bit k - 1; element 0 is unused.
using ByteVector = std::array<std::uint8_t, kVectorSize>;

shortstr ToShortStr(std::string_view text);

// True when |x| < 1e-8 (false for NaN).
inline bool IsZero(double x) { return std::fabs(x) < 1e-8; }
// General format with 4 significant digits and the system's decimal separator.
std::string FloatToShortText(double x);
// " + " and v for v > 0, otherwise " - " and |v|, in general format with 15 digits.
std::string SignedNumberText(double v);
// The number read leniently from any text: the first "," or "." is the decimal separator, "-" only
// at the start or right after the exponent mark, the first "E"/"e" after a digit is the exponent
// mark, every other character is skipped. 0 when nothing is left (or only "-"). A text that is
// left but does not convert (a lone separator, ending in "E" or "E-") throws EConvertError. The
// number is read as an extended value and then narrowed to double (ParseDouble: the text of the
// largest double reads back as the largest double).
double ParseNumberLenient(std::string_view s);
std::string IntegerToText(std::int32_t n);
// The standard integer conversion; throws EConvertError.
std::int32_t TextToInteger(std::string_view s);
// Items separated by blanks and tabs (runs make no empty items), each cut to 30 bytes, stored from
// index 0; a last item that is exactly "-" is not stored; items beyond the 101st are dropped.
// Returns the count.
int SplitByBlanks(std::string_view s, StrVector& items);
// The same with the characters of `delimiters` as the only delimiters.
int SplitByDelimiters(std::string_view s, std::string_view delimiters, StrVector& items);
// Copies the system's decimal separator into the separator that ParseNumberLenient and the number
// list readers put into the texts they build.
void UpdateDecimalSeparator();

// The remaining utilities of the unit.
std::string CollapseBlanks(std::string_view s);
bool IsDigitChar(char c);
bool StartsLikeNumber(std::string_view s);
void ChooseDisplayDigits(double x, std::uint8_t& digits, std::uint8_t& decimals);
void ParseNumberList(std::string_view s, NumVector& values, int& count);
void ParseNumberListSpaced(std::string_view s, NumVector& values, int& count);
// The worker behind both: also returns the numbers' texts, each followed by a blank ("0" for an
// empty text).
std::string ParseNumberListTexts(std::string_view s, std::string_view delimiters, NumVector& values,
                                 int& count);
void ParseIntegerList(std::string_view s, IntVector& values, int& count);
void SplitAtFirst(std::string_view s, char c, std::string& head, std::string& tail);
// x rounded to the nearest integer, halves to the even neighbour; NaN gives 0, values beyond the
// 64-bit range the nearest bound.
std::int64_t RoundToInteger(double x);
double IntegerToReal(std::int32_t n);
std::uint32_t BitsToInteger(const ByteVector& bits);
void IntegerToBits(std::uint32_t n, ByteVector& bits);

std::string NumVectorRangeText(const NumVector& v, int a, int b);
std::string IntVectorRangeText(const IntVector& v, int a, int b);
std::string StrVectorRangeText(const StrVector& v, int a, int b);
std::string ByteVectorRangeText(const ByteVector& v, int a, int b);
std::string NumVectorText(const NumVector& v);
std::string IntVectorText(const IntVector& v);
std::string StrVectorText(const StrVector& v);

void CopyNumVector(const NumVector& src, NumVector& dst);
void CopyIntVector(const IntVector& src, IntVector& dst);
void CopyStrVector(const StrVector& src, StrVector& dst);
void CopyByteVector(const ByteVector& src, ByteVector& dst);
void ClearNumVector(NumVector& v);
void ClearIntVector(IntVector& v);
void ClearStrVector(StrVector& v);
void ClearByteVector(ByteVector& v);

int NumVectorLength(const NumVector& v);
int IntVectorLength(const IntVector& v);
int StrVectorLength(const StrVector& v);
int ByteVectorLength(const ByteVector& v);

void NumVectorToIntVector(const NumVector& src, IntVector& dst);
void IntVectorToNumVector(const IntVector& src, NumVector& dst);
void NumVectorToStrVector(const NumVector& src, StrVector& dst);
void IntVectorToStrVector(const IntVector& src, StrVector& dst);
void StrVectorToNumVector(const StrVector& src, NumVector& dst);
void StrVectorToIntVector(const StrVector& src, IntVector& dst);

int ReverseNumVector(const NumVector& src, NumVector& dst);
int ReverseIntVector(const IntVector& src, IntVector& dst);
void ReverseStrVector(const StrVector& src, StrVector& dst);
void ShiftNumVectorRight(NumVector& v);

// A formula over the parameters of the import table: names in the formula are bound, by the
// texts of the table's name row, to table columns; each table row then gives one value.
//
// Check tokenises the formula byte by byte: "," and "." inside a number become the system's
// decimal separator (a second one in the same number is dropped, so 1.5.2 reads as 1.52); letters
// A-Z, a-z, "_" and digits make names and numbers (a letter after digits stays in the number, as
// in 2E5 or 1FH); blanks and the characters ! & ( ) * + - / ; < > = ^ | end a token and are kept;
// every other byte is dropped (among them "%", "$", ":", quotes and every byte of a non-ASCII
// letter). A name that is not one of SIN COS EXP SQR SQRT ABS LN LOG AND OR NOT XOR (any case)
// is a variable: "$" in Compiled, bound to the table column of the parameter whose name equals it
// ignoring ASCII case (the last such parameter). A name used twice is two variables.
//
// Evaluate gives the value of the text in which every "$" is replaced by the text of its cell in
// the row (see FormulaCellSlot) and every "," by ".", to the bit: the formula is split once into
// the evaluator's tree and each row only converts its cells, falling back to the substituted
// text where the tree cannot take a row's values.
//
// The bindings hold the table's columns as they were at the check: check again after the table
// changes. A variable whose column or row lies outside the current table reads an unreadable cell
// (a row error). One thread at a time.
class TExpression {
 public:
  TExpression() = default;

  // Text := formula. An empty formula: message "Нет выражения", not valid, everything else kept.
  // Otherwise tokenises, binds and compiles: message "Проверка OK!" and valid, or, when a name
  // matches no parameter (every name, when the table is not loaded), "Не распознано: " followed
  // by each such name as typed with "," and CR LF after it, and not valid, or, when the formula
  // nests beyond the evaluator's bound for some values of its variables (WithinNestingBound),
  // "Слишком глубокая вложенность скобок и функций" and not valid. A formula that checks valid is
  // never refused by the bound on a row.
  void Check(std::string& message, std::string_view formula, const TLoadData& table);
  // The formula's value for table row `row`, rounded to a double. Not valid: 0, `error` left
  // alone. Otherwise `error` is set when a cell does not convert to a finite number with the
  // system's decimal separator or the formula cannot be evaluated for the row (a division by
  // zero, a failing function, a value written with an exponent minus); the result is then 0.
  double Evaluate(int row, bool& error, const TLoadData& table) const;

  // The formula as last given to Check.
  const std::string& Text() const { return text_; }
  // The formula with its variables as "$", after PrepareExpression.
  const std::string& Compiled() const { return compiled_; }
  // The last check succeeded.
  bool Valid() const { return valid_; }
  // The table column of each variable, in order of appearance; 0 = not bound.
  const std::vector<std::int32_t>& VarColumns() const { return varColumns_; }
  // The parameter name each variable was bound to ("" when not bound).
  const std::vector<std::string>& VarNames() const { return varNames_; }
  int VarCount() const { return static_cast<int>(varColumns_.size()); }

 private:
  enum class TRowResult { Value, Error, NeedsText };
  TRowResult EvaluateTree(int row, const TLoadData& table, char separator,
                          long double& value) const;
  TRowResult EvaluateText(int row, const TLoadData& table, char separator,
                          long double& value) const;

  std::string text_;
  std::string compiled_;
  bool valid_ = false;
  std::vector<std::int32_t> varColumns_;
  std::vector<std::string> varNames_;
  std::string evaluated_;  // compiled_ with every "," read as "."
  TCompiledExpression tree_;
};

// How one cell of the table enters a formula's text as the value of a variable: the cell text
// converted to a double with `decimalSeparator`; "0" for a magnitude below 1e-8 (IsZero);
// otherwise the general format with 15 significant digits and `decimalSeparator`, a negative
// value in brackets as in (-2.5); every "," of it then read as ".".
enum class TCellSlot : std::uint8_t {
  Unreadable,  // the cell does not convert, or its value is not finite: a row error
  Value,       // `value` is what that text stands for in a compiled formula (SlotTextValue)
  TextOnly,    // a text no compiled formula takes (such as 1E-6, whose minus is an operator)
};
// The slot of a cell, without writing the text wherever the cell's own decimal is the one the
// 15-digit text would hold (a plain number of at most 15 significant digits and at least 1e-5).
TCellSlot FormulaCellSlot(std::string_view cell, char decimalSeparator, long double& value);
// Appends that text to `text`; false, and nothing appended, for an unreadable cell.
bool AppendFormulaCellText(std::string_view cell, char decimalSeparator, std::string& text);
