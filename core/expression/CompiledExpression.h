#pragma once
// An expression split once into the tree of operators that EvaluateExpression would split it
// into, then evaluated many times with different numbers in its slots: the formula of a table
// evaluated for every row, without writing each row's values into the text and scanning it again.
//
// The results are those of EvaluateExpression on the text in which every slot is replaced by a
// slot text (SlotTextValue), to the bit, failures and failure values included.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace expression_detail {
struct TShape;
}

class TCompiledExpression {
 public:
  TCompiledExpression();
  TCompiledExpression(const TCompiledExpression&);
  TCompiledExpression(TCompiledExpression&&) noexcept;
  TCompiledExpression& operator=(const TCompiledExpression&);
  TCompiledExpression& operator=(TCompiledExpression&&) noexcept;
  ~TCompiledExpression();

  // Compiles a prepared text (see PrepareExpression) in which every "$" is a slot, numbered from
  // 0 left to right. Returns false, and leaves the object empty, when the way the text splits could
  // depend on what its slots hold: a slot that is not an operand of its own (as in "$ 2" or
  // "SIN $"), a slot right after a function name (blanks between), lower-case letters, or a slot
  // so deep that a negative value's text, (-2.5), would lie beyond the evaluator's nesting bound.
  // The caller then evaluates the substituted texts instead. A chain of operators of one class
  // becomes one node evaluated in a loop, so that neither compiling nor evaluating recurses once
  // per term.
  bool Compile(std::string_view prepared);
  bool IsCompiled() const { return Root >= 0; }
  int SlotCount() const { return Slots; }
  // The value for slot values[k] = what slot text k stands for (SlotTextValue); `slotValues`
  // holds SlotCount() values. False (value 0) when not compiled or given fewer values.
  bool Evaluate(std::span<const long double> slotValues, long double& value) const;

 private:
  // The tree's nodes; defined with the evaluator's inner steps they use, in the source file.
  enum class NodeKind : std::uint8_t;
  struct TNode;
  struct TLink;
  static constexpr std::int32_t kRefused = -1;

  // `depth`: the levels of the text, as the evaluator counts them.
  std::int32_t CompileText(std::string_view text, int depth);
  std::int32_t CompileOperand(std::string_view text, int depth);
  std::int32_t CompileChain(const expression_detail::TShape& shape);
  std::int32_t CompileAtom(std::string_view atom, int depth);
  std::int32_t Add(const TNode& node);
  std::int32_t AddFailure(long double value);
  bool Fails(std::int32_t node) const;
  long double EvaluateNode(std::int32_t index, const long double* slots, bool& ok) const;
  long double EvaluateChain(const TNode& node, const long double* slots, bool& ok) const;

  std::vector<TNode> Nodes;
  std::vector<TLink> Links;  // the operators of the Chain nodes, each chain's in a row
  std::int32_t Root = -1;
  int Slots = 0;
  std::string_view Source;                 // the text being compiled (during Compile only)
  std::vector<std::size_t> SlotPositions;  // where its slots lie (during Compile only)
};

// The value a slot text stands for, when it is one the compiled form can take in a slot: an
// unsigned decimal number (digits, optionally "." and digits, optionally "E" and digits, such as
// 12.5 or 1E15), or such a number after a minus in brackets, such as (-12.5). False for any other
// text: in "1E-6" the minus is an operator and "Nan" holds operator codes, so the substituted text
// must be evaluated as a whole.
bool SlotTextValue(std::string_view text, long double& value);

// True when the evaluator takes every part of `prepared`, with any slot texts in its slots (as
// SlotTextValue takes them), within its nesting bound: a text for which it is false fails
// whatever its slots hold (value 0), at a part too deeply nested in brackets and function calls,
// or fails for some values only, at a slot whose negative value's text would lie beyond the bound.
// Every operand counts, also one that a failing operand before it would leave unevaluated.
bool WithinNestingBound(std::string_view prepared);
