#include "core/expression/CompiledExpression.h"

#include <algorithm>
#include <string>

#include "core/expression/ExpressionEvaluator.h"
#include "core/expression/ExpressionSteps.h"
#include "core/text/TextUtils.h"

using namespace expression_detail;

namespace {

constexpr char kSlot = '$';

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when the letters just before position `at` (blanks skipped) end with a function name. A
// slot text in brackets there would turn those letters into a call, so the split would depend on
// the slot's sign.
bool FollowsFunctionName(std::string_view s, std::size_t at) {
  std::size_t end = at;
  while (end > 0 && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
  std::size_t start = end;
  while (start > 0 && IsLetter(s[start - 1])) --start;
  std::string_view run = s.substr(start, end - start);
  for (std::size_t length = 1; length <= run.size(); ++length)
    if (FunctionByName(run.substr(run.size() - length)) != FunctionId::Unknown) return true;
  return false;
}

// digits ["." digits] ["E" digits]
bool IsUnsignedDecimal(std::string_view s) {
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t from = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i > from;
  };
  if (!digits()) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < s.size() && s[i] == 'E') {
    ++i;
    if (!digits()) return false;
  }
  return i == s.size();
}

}  // namespace

enum class TCompiledExpression::NodeKind : std::uint8_t {
  Constant,
  Failure,
  Slot,
  Binary,
  Factorial,
  Function
};

struct TCompiledExpression::TNode {
  NodeKind Kind = NodeKind::Failure;
  char Op = 0;
  bool LeftEmpty = false;
  bool RightEmpty = false;
  FunctionId Function = FunctionId::Unknown;
  std::int32_t Left = -1;  // child node, or the slot number of a Slot
  std::int32_t Right = -1;
  long double Value = 0;  // Constant: its value; Failure: the value the failure leaves
};

TCompiledExpression::TCompiledExpression() = default;
TCompiledExpression::TCompiledExpression(const TCompiledExpression&) = default;
TCompiledExpression::TCompiledExpression(TCompiledExpression&&) noexcept = default;
TCompiledExpression& TCompiledExpression::operator=(const TCompiledExpression&) = default;
TCompiledExpression& TCompiledExpression::operator=(TCompiledExpression&&) noexcept = default;
TCompiledExpression::~TCompiledExpression() = default;

bool SlotTextValue(std::string_view text, long double& value) {
  value = 0;
  bool negative = text.size() > 3 && text.substr(0, 2) == "(-" && text.back() == ')';
  std::string_view number = negative ? text.substr(2, text.size() - 3) : text;
  if (!IsUnsignedDecimal(number)) return false;
  long double v = 0;
  if (!ParseDecimal(number, v)) return false;
  // In brackets the text is the difference 0 - v, as the evaluator reads it.
  value = negative ? 0.0L - v : v;
  return true;
}

bool TCompiledExpression::Compile(std::string_view prepared) {
  Nodes.clear();
  Root = -1;
  Slots = 0;
  bool acceptable =
      std::none_of(prepared.begin(), prepared.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  for (std::size_t at = 0; acceptable && at < prepared.size(); ++at)
    if (prepared[at] == kSlot) acceptable = !FollowsFunctionName(prepared, at);
  if (acceptable) {
    Source = prepared;
    Root = CompileText(prepared, 0);
    Source = {};
  }
  if (Root == kRefused) {
    Nodes.clear();
    return false;
  }
  Slots = CountChar(prepared, kSlot);
  return true;
}

std::int32_t TCompiledExpression::Add(const TNode& node) {
  Nodes.push_back(node);
  return static_cast<std::int32_t>(Nodes.size() - 1);
}

std::int32_t TCompiledExpression::AddFailure(long double value) {
  TNode node;
  node.Kind = NodeKind::Failure;
  node.Value = value;
  return Add(node);
}

// Operands are upper-cased and trimmed; Compile takes no lower-case letters, so an operand is
// always a part of Source and its slots keep their positions.
std::int32_t TCompiledExpression::CompileOperand(std::string_view text, int depth) {
  std::string storage;
  return CompileText(OperandText(text, storage), depth + 1);
}

// The levels are counted as the evaluator counts them (EvaluateAt) and bounded by the same
// ShapeOf, so that a text too deep for it fails here at the same place.
std::int32_t TCompiledExpression::CompileText(std::string_view text, int depth) {
  if (text.find(kSlot) == std::string_view::npos) {
    // Nothing in it changes from row to row: its result is the node.
    TNode node;
    node.Kind = EvaluateAt(text, node.Value, depth) ? NodeKind::Constant : NodeKind::Failure;
    return Add(node);
  }
  TShape shape = ShapeOf(text, depth);
  switch (shape.Kind) {
    case ShapeKind::Empty:
    case ShapeKind::Failure:
      return AddFailure(0);
    case ShapeKind::Binary: {
      TNode node;
      node.Kind = NodeKind::Binary;
      node.Op = shape.Op;
      node.LeftEmpty = shape.Left.empty();
      node.RightEmpty = shape.Right.empty();
      node.Left = CompileOperand(shape.Left, shape.Depth);
      if (node.Left == kRefused) return kRefused;
      node.Right = CompileOperand(shape.Right, shape.Depth);
      if (node.Right == kRefused) return kRefused;
      // A failing operand fails the operator whatever the other one holds.
      if (Nodes[node.Left].Kind == NodeKind::Failure || Nodes[node.Right].Kind == NodeKind::Failure)
        return AddFailure(0);
      return Add(node);
    }
    case ShapeKind::Postfix: {
      // Anything after the "!" fails it.
      if (!shape.Right.empty()) return AddFailure(0);
      TNode node;
      node.Kind = NodeKind::Factorial;
      node.Left = CompileOperand(shape.Left, shape.Depth);
      if (node.Left == kRefused) return kRefused;
      if (Nodes[node.Left].Kind == NodeKind::Failure) return AddFailure(0);
      return Add(node);
    }
    case ShapeKind::Atom:
      return CompileAtom(shape.Atom, shape.Depth);
  }
  return kRefused;
}

std::int32_t TCompiledExpression::CompileAtom(std::string_view atom, int depth) {
  if (atom.size() == 1) {
    TNode node;
    node.Kind = NodeKind::Slot;
    node.Left =
        CountChar(Source.substr(0, static_cast<std::size_t>(atom.data() - Source.data())), kSlot);
    return Add(node);
  }
  // A slot that is not the whole atom can only be a function's argument; anywhere else the atom's
  // meaning depends on the slot text.
  std::string_view name;
  std::string_view argument;
  if (!SplitFunctionCall(atom, name, argument) || name.find(kSlot) != std::string_view::npos)
    return kRefused;
  TNode node;
  node.Kind = NodeKind::Function;
  node.Function = FunctionByName(name);
  node.Left = CompileOperand(argument, depth);
  if (node.Left == kRefused) return kRefused;
  if (node.Function == FunctionId::Unknown || Nodes[node.Left].Kind == NodeKind::Failure)
    return AddFailure(0);
  return Add(node);
}

bool TCompiledExpression::Evaluate(std::span<const long double> slotValues,
                                   long double& value) const {
  value = 0;
  if (Root < 0 || slotValues.size() < static_cast<std::size_t>(Slots)) return false;
  bool ok = false;
  value = EvaluateNode(Root, slotValues.data(), ok);
  return ok;
}

// A failing operand fails its operator with the value 0, whatever the operand's own failure left.
long double TCompiledExpression::EvaluateNode(std::int32_t index, const long double* slots,
                                              bool& ok) const {
  const TNode& node = Nodes[static_cast<std::size_t>(index)];
  switch (node.Kind) {
    case NodeKind::Constant:
      ok = true;
      return node.Value;
    case NodeKind::Failure:
      ok = false;
      return node.Value;
    case NodeKind::Slot:
      ok = true;
      return slots[node.Left];
    case NodeKind::Binary: {
      long double left = EvaluateNode(node.Left, slots, ok);
      if (!ok) return 0;
      long double right = EvaluateNode(node.Right, slots, ok);
      if (!ok) return 0;
      return ApplyOperator(node.Op, left, node.LeftEmpty, right, node.RightEmpty, ok);
    }
    case NodeKind::Factorial: {
      long double left = EvaluateNode(node.Left, slots, ok);
      return ok ? FactorialValue(left, ok) : 0.0L;
    }
    case NodeKind::Function: {
      long double argument = EvaluateNode(node.Left, slots, ok);
      return ok ? ApplyFunction(node.Function, argument, ok) : 0.0L;
    }
  }
  ok = false;
  return 0;
}
