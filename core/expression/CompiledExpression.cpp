#include "core/expression/CompiledExpression.h"

#include <algorithm>
#include <string>

#include "core/expression/ExpressionEvaluator.h"
#include "core/expression/ExpressionSteps.h"
#include "core/text/TextUtils.h"

using namespace expression_detail;

namespace {

constexpr char kSlot = '$';
// The levels a slot's text reaches below the slot: a negative value is written (-2.5), whose
// inner text lies one level deeper and the operands of its minus two.
constexpr int kSlotTextLevels = 2;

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
  Function,
  Chain,
};

struct TCompiledExpression::TNode {
  NodeKind Kind = NodeKind::Failure;
  char Op = 0;
  bool LeftEmpty = false;
  bool RightEmpty = false;
  FunctionId Function = FunctionId::Unknown;
  std::int32_t Left = -1;   // child node, or the slot number of a Slot, or a Chain's first operand
  std::int32_t Right = -1;  // child node, or a Chain's first link in Links
  std::int32_t LinkCount = 0;  // a Chain's links, Links[Right] ... Links[Right + LinkCount - 1]
  long double Value = 0;       // Constant: its value; Failure: the value the failure leaves
};

// An operator of a Chain and the node of the operand after it ("!" has none).
struct TCompiledExpression::TLink {
  char Op = 0;
  bool RightEmpty = false;
  std::int32_t Right = -1;
};

TCompiledExpression::TCompiledExpression() = default;
TCompiledExpression::TCompiledExpression(const TCompiledExpression&) = default;
TCompiledExpression::TCompiledExpression(TCompiledExpression&&) noexcept = default;
TCompiledExpression& TCompiledExpression::operator=(const TCompiledExpression&) = default;
TCompiledExpression& TCompiledExpression::operator=(TCompiledExpression&&) noexcept = default;
TCompiledExpression::~TCompiledExpression() = default;

namespace {

int DeepestLevel(std::string_view text, int depth);

int DeepestOperandLevel(std::string_view text, int depth) {
  std::string storage;
  return DeepestLevel(OperandText(text, storage), depth + 1);
}

// The deepest level the evaluation of `text` at `depth` takes any part of it to, every operand
// taken whatever the others give, and a slot counted at the depth of its deepest text; beyond
// kMaxDepth it goes no further.
int DeepestLevel(std::string_view text, int depth) {
  const TShape shape = ShapeOf(text, depth);
  switch (shape.Kind) {
    case ShapeKind::TooDeep:
      return kMaxDepth + 1;
    case ShapeKind::Empty:
    case ShapeKind::Failure:
      return shape.Depth;
    case ShapeKind::Atom: {
      int deepest = shape.Depth;
      if (shape.Atom.find(kSlot) != std::string_view::npos) deepest += kSlotTextLevels;
      std::string_view name;
      std::string_view argument;
      if (SplitFunctionCall(shape.Atom, name, argument))
        deepest = std::max(deepest, DeepestOperandLevel(argument, shape.Depth));
      return deepest;
    }
    case ShapeKind::Binary:
    case ShapeKind::Postfix: {
      const TChain chain = ChainOf(shape);
      int deepest = DeepestOperandLevel(chain.First, shape.Depth);
      // The operand after a "!" is never evaluated: there it only fails.
      if (shape.Kind == ShapeKind::Binary)
        for (std::size_t k = 0; k < chain.LinkCount() && deepest <= kMaxDepth; ++k)
          deepest = std::max(deepest, DeepestOperandLevel(chain.Link(k).Right, shape.Depth));
      return deepest;
    }
  }
  return kMaxDepth + 1;
}

}  // namespace

bool WithinNestingBound(std::string_view prepared) {
  return DeepestLevel(prepared, 0) <= kMaxDepth;
}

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
  Links.clear();
  Root = -1;
  Slots = 0;
  bool acceptable =
      std::none_of(prepared.begin(), prepared.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  SlotPositions.clear();
  for (std::size_t at = 0; acceptable && at < prepared.size(); ++at) {
    if (prepared[at] != kSlot) continue;
    acceptable = !FollowsFunctionName(prepared, at);
    SlotPositions.push_back(at);
  }
  if (acceptable) {
    Source = prepared;
    Root = CompileText(prepared, 0);
    Source = {};
  }
  Slots = static_cast<int>(SlotPositions.size());
  SlotPositions = {};
  if (Root == kRefused) {
    Nodes.clear();
    Links.clear();
    Slots = 0;
    return false;
  }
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

bool TCompiledExpression::Fails(std::int32_t node) const {
  return Nodes[static_cast<std::size_t>(node)].Kind == NodeKind::Failure;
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
    case ShapeKind::TooDeep:
      return AddFailure(0);
    case ShapeKind::Binary:
    case ShapeKind::Postfix:
      return CompileChain(shape);
    case ShapeKind::Atom:
      return CompileAtom(shape.Atom, shape.Depth);
  }
  return kRefused;
}

// A chain of one operator is a Binary or Factorial node, a longer one a Chain node, evaluated in
// a loop: a node per operator would make the evaluation recurse once per term.
std::int32_t TCompiledExpression::CompileChain(const TShape& shape) {
  const TChain chain = ChainOf(shape);
  const bool postfix = shape.Kind == ShapeKind::Postfix;
  // Anything after a "!" fails it.
  for (std::size_t k = 0; postfix && k < chain.LinkCount(); ++k)
    if (!chain.Link(k).Right.empty()) return AddFailure(0);
  const std::int32_t first = CompileOperand(chain.First, shape.Depth);
  if (first == kRefused) return kRefused;
  // A failing operand fails the operators whatever the others hold.
  bool fails = Fails(first);
  std::vector<TLink> links;
  links.reserve(chain.LinkCount());
  for (std::size_t k = 0; k < chain.LinkCount(); ++k) {
    const TChainLink& link = chain.Link(k);
    TLink compiled;
    compiled.Op = link.Op;
    compiled.RightEmpty = link.Right.empty();
    if (!postfix) {
      compiled.Right = CompileOperand(link.Right, shape.Depth);
      if (compiled.Right == kRefused) return kRefused;
      fails = fails || Fails(compiled.Right);
    }
    links.push_back(compiled);
  }
  if (fails) return AddFailure(0);
  TNode node;
  node.Left = first;
  node.LeftEmpty = chain.First.empty();
  if (links.size() > 1) {
    node.Kind = NodeKind::Chain;
    node.Right = static_cast<std::int32_t>(Links.size());
    node.LinkCount = static_cast<std::int32_t>(links.size());
    Links.insert(Links.end(), links.begin(), links.end());
  } else {
    node.Kind = postfix ? NodeKind::Factorial : NodeKind::Binary;
    node.Op = links.front().Op;
    node.RightEmpty = links.front().RightEmpty;
    node.Right = links.front().Right;
  }
  return Add(node);
}

std::int32_t TCompiledExpression::CompileAtom(std::string_view atom, int depth) {
  if (atom.size() == 1) {
    // A negative value's text, (-2.5), lies one level deeper and its operands two: where that is
    // beyond the bound the text would fail for negative values only.
    if (depth > kMaxDepth - kSlotTextLevels) return kRefused;
    TNode node;
    node.Kind = NodeKind::Slot;
    node.Left = static_cast<std::int32_t>(
        std::lower_bound(SlotPositions.begin(), SlotPositions.end(),
                         static_cast<std::size_t>(atom.data() - Source.data())) -
        SlotPositions.begin());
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
  if (node.Function == FunctionId::Unknown || Fails(node.Left)) return AddFailure(0);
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
    case NodeKind::Chain:
      return EvaluateChain(node, slots, ok);
  }
  ok = false;
  return 0;
}

// From the left, as the evaluator's splits take it; the last operator's failure value stands.
long double TCompiledExpression::EvaluateChain(const TNode& node, const long double* slots,
                                               bool& ok) const {
  long double left = EvaluateNode(node.Left, slots, ok);
  if (!ok) return 0;
  bool leftEmpty = node.LeftEmpty;
  const TLink* link = Links.data() + node.Right;
  const TLink* end = link + node.LinkCount;
  for (; link != end; ++link) {
    if (link->Op == '!') {
      left = FactorialValue(left, ok);
    } else {
      long double right = EvaluateNode(link->Right, slots, ok);
      if (!ok) return 0;
      left = ApplyOperator(link->Op, left, leftEmpty, right, link->RightEmpty, ok);
    }
    if (!ok) return link + 1 == end ? left : 0.0L;
    leftEmpty = false;
  }
  return left;
}
