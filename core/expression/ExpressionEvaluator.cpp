#include "core/expression/ExpressionEvaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/expression/ExpressionSteps.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtils.h"

namespace expression_detail {
namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kE = 2.71828182845904523536028747135266250L;
// Factorial arguments must be below this (2^63) in magnitude.
constexpr long double kFactorialLimit = 9223372036854775808.0L;

constexpr std::size_t npos = std::string_view::npos;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCodeLetter(char c) { return c == 'L' || c == 'N' || c == 'P' || c == 'R'; }

constexpr std::pair<std::string_view, FunctionId> kFunctions[] = {
    {"SIN", FunctionId::Sin},     {"COS", FunctionId::Cos}, {"SQR", FunctionId::Sqr},
    {"SQRT", FunctionId::Sqrt},   {"ABS", FunctionId::Abs}, {"FACT", FunctionId::Fact},
    {"LN", FunctionId::Ln},       {"EXP", FunctionId::Exp}, {"LOG", FunctionId::Log},
    {"LIMIT", FunctionId::Limit}, {"NOT", FunctionId::Not},
};
constexpr std::size_t kLongestFunctionName = 5;

// The operator passes, weakest class first; the last one is the postfix pass.
enum class OperatorClass { Additive, Multiplicative, Comparing, Postfix };

// The class of every character, as a bit per class (none for a character of no class).
constexpr std::array<std::uint8_t, 256> kClassBits = [] {
  std::array<std::uint8_t, 256> bits{};
  auto set = [&bits](std::string_view chars, OperatorClass k) {
    for (char c : chars) bits[static_cast<unsigned char>(c)] = 1u << static_cast<int>(k);
  };
  set("+-|", OperatorClass::Additive);
  set("*/%&;", OperatorClass::Multiplicative);
  set("<>^LNPR", OperatorClass::Comparing);
  set("!", OperatorClass::Postfix);
  return bits;
}();

bool InClass(char c, OperatorClass k) {
  return (kClassBits[static_cast<unsigned char>(c)] >> static_cast<int>(k)) & 1u;
}

// Index of the "(" that matches the ")" at `close`, counting depth leftwards; npos without one.
std::size_t MatchingOpen(std::string_view s, std::size_t close) {
  int depth = 0;
  for (std::size_t k = close + 1; k-- > 0;) {
    if (s[k] == ')') {
      ++depth;
    } else if (s[k] == '(' && --depth == 0) {
      return k;
    }
  }
  return npos;
}

// True when the "(" at the start of `s` is matched by the ")" at its end: counting depth from the
// left, the depth does not return to zero before the last character.
bool IsEnclosed(std::string_view s) {
  if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
  int depth = 0;
  for (std::size_t k = 0; k + 1 < s.size(); ++k) {
    if (s[k] == '(') {
      ++depth;
    } else if (s[k] == ')') {
      --depth;
    }
    if (depth == 0) return false;
  }
  return true;
}

// Length of the longest function name that ends the letter run s[start..last] (0 for none).
std::size_t FunctionNameEndingAt(std::string_view s, std::size_t start, std::size_t last) {
  std::size_t run = last - start + 1;
  for (std::size_t length = std::min(run, kLongestFunctionName); length > 0; --length)
    if (FunctionByName(s.substr(last + 1 - length, length)) != FunctionId::Unknown) return length;
  return 0;
}

// For every ")" of a long text, the "(" that MatchingOpen finds for it, in one pass: counting
// depth leftwards from a ")" stops at the "(" that a stack of the open brackets, read from the
// left, pairs it with (the text between them is balanced), and finds none exactly when the stack
// is empty there. Short texts are scanned as they are.
class TBracketMatches {
 public:
  explicit TBracketMatches(std::string_view s) : s_(s) {
    if (s.size() > kShortText) Match();
  }
  std::size_t OpenOf(std::size_t close) const {
    return open_.empty() ? MatchingOpen(s_, close) : open_[close];
  }

 private:
  static constexpr std::size_t kShortText = 64;
  [[gnu::noinline]] void Match() {
    open_.assign(s_.size(), npos);
    std::vector<std::size_t> stack;
    for (std::size_t k = 0; k < s_.size(); ++k) {
      if (s_[k] == '(') {
        stack.push_back(k);
      } else if (s_[k] == ')' && !stack.empty()) {
        open_[k] = stack.back();
        stack.pop_back();
      }
    }
  }

  std::string_view s_;
  std::vector<std::size_t> open_;
};

// The operator passes over one text: scans from the right for an operator of a class, jumping
// over every bracket pair (a ")" without a match is passed like any other character). A code
// letter belongs to a name rather than standing for an operator when it is a "P" directly followed
// by "I", or a letter of the longest function name that ends the run of letters just before a "("
// (blanks between them skipped); that is found once per run of letters, so that a scan stays
// linear in the text however long its runs.
class TOperatorScan {
 public:
  explicit TOperatorScan(std::string_view s) : s_(s), matches_(s) {}

  // The last operator of class `k` in s[from..to) outside brackets (the pass over that part of the
  // text), or npos.
  std::size_t Find(OperatorClass k, std::size_t from, std::size_t to) {
    int unused = 0;
    return Find<false>(k, from, to, unused);
  }
  // The same, with `balance`, the count of "(" less the count of ")" in s[0..to) on entry, holding
  // that count for s[0..found) on return, when s[0..from) holds no bracket.
  std::size_t Find(OperatorClass k, std::size_t from, std::size_t to, int& balance) {
    return Find<true>(k, from, to, balance);
  }

 private:
  template <bool kBalance>
  std::size_t Find(OperatorClass k, std::size_t from, std::size_t to, int& balance) {
    std::size_t i = to;
    while (i > from) {
      std::size_t at = i - 1;
      char c = s_[at];
      if (c == ')') {
        std::size_t open = matches_.OpenOf(at);
        if (open != npos) {
          i = open;  // the pair between is balanced
          continue;
        }
        if constexpr (kBalance) ++balance;
      } else if (kBalance && c == '(') {
        --balance;
      } else if (InClass(c, k) && !(IsCodeLetter(c) && IsProtectedLetter(at))) {
        return at;
      }
      i = at;
    }
    return npos;
  }

  bool IsProtectedLetter(std::size_t i) {
    if (s_[i] == 'P' && i + 1 < s_.size() && s_[i + 1] == 'I') return true;
    if (i < runStart_ || i > runLast_) {
      runStart_ = i;
      while (runStart_ > 0 && IsLetter(s_[runStart_ - 1])) --runStart_;
      runLast_ = i;
      while (runLast_ + 1 < s_.size() && IsLetter(s_[runLast_ + 1])) ++runLast_;
      std::size_t next = runLast_ + 1;
      while (next < s_.size() && IsBlank(s_[next])) ++next;
      std::size_t name =
          next < s_.size() && s_[next] == '(' ? FunctionNameEndingAt(s_, runStart_, runLast_) : 0;
      protectedFrom_ = runLast_ + 1 - name;
    }
    return i >= protectedFrom_;
  }

  std::string_view s_;
  TBracketMatches matches_;
  // The run of letters last looked at, s_[runStart_..runLast_], and where its name begins.
  std::size_t runStart_ = 1;
  std::size_t runLast_ = 0;
  std::size_t protectedFrom_ = 0;
};

OperatorClass ClassOf(char op) {
  constexpr OperatorClass kClasses[] = {OperatorClass::Additive, OperatorClass::Multiplicative,
                                        OperatorClass::Comparing, OperatorClass::Postfix};
  for (OperatorClass k : kClasses)
    if (InClass(op, k)) return k;
  return OperatorClass::Postfix;
}

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The shared pattern of the radix readers; `bits` is log2 of the base.
bool ParseRadix(std::string_view s, int bits, std::size_t longest, long double& value) {
  value = 0;
  if (s.empty() || s.size() > longest) return false;
  const int base = 1 << bits;
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  std::uint64_t whole = 0;
  std::uint64_t fraction = 0;
  int fractionDigits = 0;
  int digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] == '.' && !point) {
      point = true;
      continue;
    }
    int d = DigitValue(s[i]);
    if (d < 0 || d >= base) return false;
    ++digits;
    if (point) {
      fraction = fraction * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
      ++fractionDigits;
    } else {
      whole = whole * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
  }
  if (digits == 0) return false;
  // Both parts are exact (at most 64 bits each); only the sum is rounded.
  long double v = static_cast<long double>(whole);
  if (fractionDigits > 0)
    v += std::ldexp(static_cast<long double>(fraction), -bits * fractionDigits);
  value = negative ? -v : v;
  return true;
}

// An operand or argument of a text at `depth` levels.
bool EvaluateOperand(std::string_view text, long double& value, int depth) {
  std::string storage;
  return EvaluateAt(OperandText(text, storage), value, depth + 1);
}

bool EvaluateFunctionAt(std::string_view text, long double& value, int depth) {
  value = 0;
  std::string_view name;
  std::string_view argument;
  if (!SplitFunctionCall(text, name, argument)) return false;
  long double a = 0;
  if (!EvaluateOperand(argument, a, depth)) {
    value = 0;
    return false;
  }
  bool ok = false;
  value = ApplyFunction(FunctionByName(name), a, ok);
  return ok;
}

bool EvaluateAtom(std::string_view atom, long double& value, int depth) {
  return EvaluateConstant(atom, value) || EvaluateFunctionAt(atom, value, depth) ||
         ParseNumber(atom, value);
}

}  // namespace

FunctionId FunctionByName(std::string_view name) {
  for (const auto& [text, id] : kFunctions)
    if (text == name) return id;
  return FunctionId::Unknown;
}

TShape ShapeOf(std::string_view s, int depth) {
  TShape shape;
  shape.Depth = depth;
  shape.Kind = ShapeKind::TooDeep;
  if (depth > kMaxDepth) return shape;
  if (s.empty()) {
    shape.Kind = ShapeKind::Empty;
    return shape;
  }
  while (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // Enclosing brackets, then blanks, again while trimming uncovers another enclosing pair.
  for (;;) {
    while (IsEnclosed(s)) {
      if (++shape.Depth > kMaxDepth) return shape;
      s = s.substr(1, s.size() - 2);
    }
    std::string_view trimmed = TrimControl(s);
    if (trimmed.size() == s.size()) break;
    s = trimmed;
  }
  shape.Kind = ShapeKind::Failure;
  if (s.empty() || CountChar(s, '(') != CountChar(s, ')')) return shape;

  TOperatorScan scan(s);
  constexpr OperatorClass kPasses[] = {OperatorClass::Additive, OperatorClass::Multiplicative,
                                       OperatorClass::Comparing, OperatorClass::Postfix};
  for (OperatorClass k : kPasses) {
    std::size_t at = scan.Find(k, 0, s.size());
    if (at == npos) continue;
    shape.NextAt = scan.Find(k, 0, at);
    shape.Kind = k == OperatorClass::Postfix ? ShapeKind::Postfix : ShapeKind::Binary;
    shape.Op = s[at];
    shape.Left = TrimControl(s.substr(0, at));
    shape.Right = TrimControl(s.substr(at + 1));
    shape.Text = s;
    shape.At = at;
    return shape;
  }
  shape.Kind = ShapeKind::Atom;
  shape.Atom = s;
  return shape;
}

void TChain::AddMany(const TChainLink& link) {
  if (many_.empty()) many_.assign(few_.begin(), few_.end());
  many_.push_back(link);
  ++count_;
}

void TChain::Reverse() {
  TChainLink* links = many_.empty() ? few_.data() : many_.data();
  std::reverse(links, links + count_);
}

// The left operand of each split is a prefix X = s[start..end) of the shape's text, trimmed. It
// splits once more at the same class exactly when its normalised text is s[b..end), b past the
// leading "+" and blanks of X (s[0..b) then holds no bracket), that text is balanced, and an
// operator of the class lies outside brackets in it; a balanced X enclosed in a bracket pair has
// none, its last ")" being matched by its first "(". The operators outside brackets of s[b..end)
// are those of the shape's text there (a bracket's match depends only on the text to its left,
// and the name a code letter may belong to never reaches past end), and there are none of a
// weaker class (the shape's text had none). So one scan of the text from the right, carrying the
// bracket balance along, finds every split of the chain.
TChain ChainOf(const TShape& shape) {
  TChain chain;
  chain.Add({shape.Op, shape.Right});
  const std::string_view s = shape.Text;
  // Most left operands hold no operator of the class; one that holds lower-case letters is not
  // followed.
  const std::string_view left = s.substr(0, shape.At);
  if (shape.NextAt == npos ||
      std::any_of(left.begin(), left.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    chain.First = shape.Left;
    return chain;
  }
  const OperatorClass k = ClassOf(shape.Op);
  TOperatorScan scan(s);
  int balance = CountChar(left, '(') - CountChar(left, ')');
  std::size_t start = 0;      // X = s[start..end)
  std::size_t b = 0;          // where its normalised text begins
  std::size_t bFor = npos;    // the start that b belongs to
  std::size_t at = shape.At;  // the operator after X
  for (;;) {
    std::size_t end = at;
    while (end > start && IsBlank(s[end - 1])) --end;
    if (end == start) break;
    if (bFor != start) {
      bFor = start;
      b = start;
      while (b < end && s[b] == '+') ++b;
      while (b < end && IsBlank(s[b])) ++b;
    }
    if (b == end || balance != 0) break;
    std::size_t next = scan.Find(k, b, end, balance);
    if (next == npos) break;
    chain.Add({s[next], TrimControl(s.substr(next + 1, end - next - 1))});
    start = b;
    at = next;
  }
  std::size_t end = at;
  while (end > start && IsBlank(s[end - 1])) --end;
  chain.First = s.substr(start, end - start);
  chain.Reverse();
  return chain;
}

std::string_view OperandText(std::string_view text, std::string& storage) {
  std::string_view t = TrimControl(text);
  if (std::none_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return t;
  storage = AsciiUpperCase(t);
  return storage;
}

long double FactorialValue(long double x, bool& ok) {
  ok = x > -kFactorialLimit && x < kFactorialLimit && std::trunc(x) == x && x >= 0;
  if (!ok || x == 0) return 0;
  auto n = static_cast<std::int64_t>(x);
  // Once the product is infinite no further factor can change it.
  long double product = 1;
  for (std::int64_t k = 2; k <= n && !std::isinf(product); ++k)
    product *= static_cast<long double>(k);
  return product;
}

bool SplitFunctionCall(std::string_view text, std::string_view& name, std::string_view& argument) {
  std::string_view s = TrimControl(text);
  std::size_t open = s.find('(');
  if (open == npos || open + 1 >= s.size() || s.back() != ')') return false;
  name = TrimControl(s.substr(0, open));
  argument = TrimControl(s.substr(open + 1, s.size() - open - 2));
  return !argument.empty();
}

long double ApplyFunction(FunctionId function, long double a, bool& ok) {
  ok = true;
  switch (function) {
    case FunctionId::Sin:
      return std::sin(a);
    case FunctionId::Cos:
      return std::cos(a);
    case FunctionId::Sqr:
      return a * a;
    case FunctionId::Sqrt:
      ok = !(a < 0);
      return ok ? std::sqrt(a) : 0.0L;
    case FunctionId::Abs:
      return std::fabs(a);
    case FunctionId::Fact:
      return FactorialValue(a, ok);
    case FunctionId::Ln:
      return std::log(a);
    case FunctionId::Exp:
      return std::exp(a);
    case FunctionId::Log:
      return std::log10(a);
    case FunctionId::Limit:
      return a < 0 ? 0.0L : a > 100 ? 100.0L : a;
    case FunctionId::Not:
      return Truth(!IsTrue(a));
    case FunctionId::Unknown:
      break;
  }
  ok = false;
  return 0;
}

}  // namespace expression_detail

using namespace expression_detail;

std::string PrepareExpression(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kWritten[] = {
      {"AND", "&"}, {"XOR", ";"}, {"OR", "|"}, {">=", "R"}, {"<=", "L"},
      {"<>", "N"},  {"!=", "N"},  {"==", "P"}, {"=", "P"},
  };
  std::string s = AsciiUpperCase(text);
  for (const auto& [from, to] : kWritten) s = ReplaceAllText(s, from, to);
  return std::string(TrimControl(s));
}

bool CalculateExpression(std::string_view text, long double& value) {
  return EvaluateExpression(PrepareExpression(text), value);
}

bool EvaluateExpression(std::string_view prepared, long double& value) {
  return EvaluateAt(prepared, value, 0);
}

bool expression_detail::EvaluateAt(std::string_view prepared, long double& value, int depth) {
  value = 0;
  TShape shape = ShapeOf(prepared, depth);
  switch (shape.Kind) {
    case ShapeKind::Empty:
      return true;
    case ShapeKind::Failure:
    case ShapeKind::TooDeep:
      return false;
    case ShapeKind::Binary:
    case ShapeKind::Postfix: {
      const TChain chain = ChainOf(shape);
      long double left = 0;
      if (!EvaluateOperand(chain.First, left, shape.Depth)) return false;
      bool leftEmpty = chain.First.empty();
      for (std::size_t k = 0; k < chain.LinkCount(); ++k) {
        const TChainLink& link = chain.Link(k);
        bool ok = false;
        if (shape.Kind == ShapeKind::Postfix) {
          // Anything after the "!" fails it.
          if (!link.Right.empty()) return false;
          left = FactorialValue(left, ok);
        } else {
          long double right = 0;
          if (!EvaluateOperand(link.Right, right, shape.Depth)) return false;
          left = ApplyOperator(link.Op, left, leftEmpty, right, link.Right.empty(), ok);
        }
        if (!ok) {
          // The failure value of the last operator stands; an inner one fails its operand.
          if (k + 1 == chain.LinkCount()) value = left;
          return false;
        }
        leftEmpty = false;
      }
      value = left;
      return true;
    }
    case ShapeKind::Atom:
      return EvaluateAtom(shape.Atom, value, shape.Depth);
  }
  return false;
}

bool EvaluateFunction(std::string_view text, long double& value) {
  return EvaluateFunctionAt(text, value, 0);
}

bool EvaluateConstant(std::string_view text, long double& value) {
  value = text == "PI" ? kPi : text == "E" ? kE : 0.0L;
  return text == "PI" || text == "E";
}

bool ParseNumber(std::string_view s, long double& value) {
  value = 0;
  if (s.empty()) return false;
  const std::size_t n = s.size();
  const char first = s.front();
  const char last = s.back();
  auto startsWith = [&](char second) { return s[0] == '0' && s[1] == second; };
  if (last == 'H' && DigitValue(first) >= 0) return ParseHex(s.substr(0, n - 1), value);
  if (first == '$') return ParseHex(s.substr(1), value);
  if (n > 2 && startsWith('X')) return ParseHex(s.substr(2), value);
  if (last == 'O' || last == 'Q') return ParseOctal(s.substr(0, n - 1), value);
  if (n > 2 && (startsWith('O') || startsWith('Q'))) return ParseOctal(s.substr(2), value);
  if (last == 'B') return ParseBinary(s.substr(0, n - 1), value);
  if (n >= 3 && startsWith('B')) return ParseBinary(s.substr(2), value);
  return ParseDecimal(s, value);
}

bool ParseDecimal(std::string_view s, long double& value) {
  value = 0;
  for (char c : s)
    if (!IsDigit(c) && c != '.' && c != 'E' && c != 'e' && c != '+' && c != '-') return false;
  long double v = 0;
  if (!TryParseReal(s, '.', v)) return false;
  value = v;
  return true;
}

bool ParseBinary(std::string_view text, long double& value) {
  return ParseRadix(text, 1, 64, value);
}
bool ParseOctal(std::string_view text, long double& value) {
  return ParseRadix(text, 3, 21, value);
}
bool ParseHex(std::string_view text, long double& value) { return ParseRadix(text, 4, 15, value); }

long double Factorial(long double x) {
  bool ok = false;
  long double value = FactorialValue(x, ok);
  if (!ok) throw std::invalid_argument("Invalid factorial argument");
  return value;
}

bool IsNegligible(double x) { return std::fabs(x) < kNegligible; }

std::string ReplaceAllText(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool match = i + from.size() <= text.size() &&
                 std::equal(from.begin(), from.end(), text.begin() + static_cast<long>(i),
                            [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
    if (match) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

int CountChar(std::string_view text, char c) {
  return static_cast<int>(std::count(text.begin(), text.end(), c));
}
