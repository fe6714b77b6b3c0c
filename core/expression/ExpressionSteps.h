#pragma once
// Inner steps of the expression evaluator, shared by the text evaluator and its compiled form so
// that both split a text in exactly the same way and compute exactly the same values. Not for
// other callers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/expression/ExpressionOperators.h"

namespace expression_detail {

// What a text is after the normalising steps (leading "+" removed, enclosing brackets removed,
// blanks trimmed) and the operator passes.
enum class ShapeKind : std::uint8_t {
  Empty,    // the empty text: a success with value 0
  Failure,  // fails whatever its parts hold
  TooDeep,  // lies beyond kMaxDepth: fails with the value 0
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
  std::string_view Text;  // Binary, Postfix: the normalised text that was split, at Text[At]
  std::size_t At = 0;
  std::size_t NextAt = 0;  // the last operator of the class outside brackets before At, or npos
  int Depth = 0;  // the depth of the text's parts: its own, and one per enclosing pair removed
};

// The deepest a text may nest: every operand and function argument is one level below its text,
// and so is the text inside each enclosing bracket pair removed. A chain of operators of one class
// (1+2-3+..., 2*3/4*...) is one level whatever its length: all its operands lie one level below
// it. A text that goes deeper fails (value 0), so that no text can exhaust the stack, and the work
// on a text of n characters stays within kMaxDepth passes over it.
constexpr int kMaxDepth = 512;

// The shape of a text at `depth` levels; TooDeep when the text lies beyond kMaxDepth or removing
// its enclosing brackets would go beyond it. The one place the bound is kept: the evaluator and
// its compiled form both split through here, so that they fail alike at it.
TShape ShapeOf(std::string_view text, int depth);

// One operator of a chain and the operand after it (without blanks at its ends).
struct TChainLink {
  char Op;
  std::string_view Right;
};

// A Binary or Postfix shape as the chain of splits that splitting its left operands again and
// again at the same class gives: First Link(0).Op Link(0).Right Link(1).Op ..., evaluated from
// the left, which is the order in which the splits evaluate it (8-2-1 is (8-2)-1). First, an
// operand text that does not split at that class once more (a term, a bracketed text, an empty
// text), and every Right lie one level below the shape (Depth + 1). Found in one pass over the
// text, without scanning it again per operator; a left operand holding lower-case letters ends
// the chain (its upper-cased copy is split as a text of its own). A short chain is held without
// allocating.
class TChain {
 public:
  std::string_view First;

  std::size_t LinkCount() const { return count_; }
  const TChainLink& Link(std::size_t k) const { return Links()[k]; }

 private:
  friend TChain ChainOf(const TShape& shape);
  const TChainLink* Links() const { return many_.empty() ? few_.data() : many_.data(); }
  void Add(const TChainLink& link) {
    if (count_ < kFew) {
      few_[count_++] = link;
    } else {
      AddMany(link);
    }
  }
  void AddMany(const TChainLink& link);
  void Reverse();

  static constexpr std::size_t kFew = 4;
  std::array<TChainLink, kFew> few_;
  std::vector<TChainLink> many_;
  std::size_t count_ = 0;
};
TChain ChainOf(const TShape& shape);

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
