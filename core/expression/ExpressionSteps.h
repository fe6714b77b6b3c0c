#pragma once
// Inner steps of the expression evaluator, shared by the text evaluator and its compiled form so
// that both split a text in exactly the same way and compute exactly the same values. Not for
// other callers.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/expression/ExpressionOperators.h"

namespace expression_detail {

// What a text is after the normalising steps (leading "+" removed, enclosing brackets removed,
// blanks trimmed) and the operator passes.
enum class ShapeKind : std::uint8_t {
  Empty,    // the empty text: a success with value 0
  Failure,  // fails whatever its parts hold
  Binary,   // Left Op Right
  Postfix,  // Left "!" Right (a non-empty Right fails)
  Atom,     // no operator: constant, function call or number, in Atom
};

struct TShape {
  ShapeKind Kind = ShapeKind::Failure;
  char Op = 0;
  std::string_view Left;  // operand texts without blanks at their ends
  std::string_view Right;
  std::string_view Atom;
  int Depth = 0;  // the depth of the text's parts: its own, and one per enclosing pair removed
};

// The deepest a text may nest: every operand and function argument is one level below its text,
// and so is the text inside each enclosing bracket pair removed. A text that goes deeper fails
// (value 0), so that no text can exhaust the stack, and the work on a text of n characters stays
// within kMaxDepth passes over it.
constexpr int kMaxDepth = 512;

// The shape of a text at `depth` levels; a Failure when the text lies beyond kMaxDepth or removing
// its enclosing brackets would go beyond it. The one place the bound is kept: the evaluator and
// its compiled form both split through here, so that they fail alike at it.
TShape ShapeOf(std::string_view text, int depth);

// EvaluateExpression of a text at `depth` levels: fails beyond kMaxDepth (ShapeOf).
bool EvaluateAt(std::string_view prepared, long double& value, int depth);

// The text an operand or a function argument is evaluated as: upper-cased (into `storage` when
// it holds lower-case letters) and trimmed.
std::string_view OperandText(std::string_view text, std::string& storage);

// Factorial without raising: `ok` false (result 0) where Factorial would raise.
long double FactorialValue(long double x, bool& ok);

enum class FunctionId : std::uint8_t {
  Unknown,
  Sin,
  Cos,
  Sqr,
  Sqrt,
  Abs,
  Fact,
  Ln,
  Exp,
  Log,
  Limit,
  Not,
};

// NAME(argument): `name` and `argument` without blanks at their ends; false when the text does not
// have that form or the argument is empty.
bool SplitFunctionCall(std::string_view text, std::string_view& name, std::string_view& argument);
FunctionId FunctionByName(std::string_view name);
// The function on its argument; `ok` false (result 0) when it fails.
long double ApplyFunction(FunctionId function, long double argument, bool& ok);

}  // namespace expression_detail
