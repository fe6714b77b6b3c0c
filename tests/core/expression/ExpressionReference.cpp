/*
 * Evaluates expression text literally, as a reference for the tests. Each call trims and unwraps
 * the text, finds the rightmost operator of the lowest class outside brackets, splits there and
 * evaluates both sides recursively, down to factorials, constants, function calls and numbers in
 * several radices. Prepare upper-cases the text and turns written operators into one-character
 * codes. Evaluate resets the step count Spent and the flag TooLong; Power and Factorial raise
 * TooLong once their counted loop steps pass Budget, so a caller can tell an unfinished case from
 * a real failure. Operand evaluates sub-texts without preparing them again and without resetting
 * the count.
 */
#include "tests/core/expression/ExpressionReference.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Names whose letters are protected from being read as the operator codes L, N, P and R; "FOO" is
// absent, so calling it fails.
const char* const kFunctionNames[] = {"SIN", "COS", "SQR", "SQRT",  "ABS", "FACT",
                                      "LN",  "EXP", "LOG", "LIMIT", "NOT"};

bool IsFunctionName(const std::string& s) {
  for (const char* name : kFunctionNames)
    if (s == name) return true;
  return false;
}

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Every byte up to and including the space counts as blank; the unsigned cast keeps bytes above
// 127 from counting.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Trim(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && Blank(s[b])) ++b;
  while (e > b && Blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Matches case-insensitively, left to right and without overlap, so "xAbcaBC" with "abc" replaced
// by "-" gives "x--".
std::string Replace(const std::string& s, const std::string& from, const std::string& to) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (Upper(s.substr(i, from.size())) == Upper(from)) {
      out += to;
      i += from.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

int Count(const std::string& s, char c) {
  int n = 0;
  for (char x : s) n += x == c;
  return n;
}

// True when the first character's bracket only closes at the last one: "(1)+(2)" reaches depth 0
// early and is not one pair.
bool OuterPair(const std::string& s) {
  int depth = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    depth += s[k] == '(' ? 1 : s[k] == ')' ? -1 : 0;
    if (depth == 0 && k + 1 < s.size()) return false;
  }
  return true;
}

// The character before the "(" matching the ")" at i; i itself when there is none.
long SkipBracketsBack(const std::string& s, long i) {
  int depth = 0;
  for (long k = i; k >= 0; --k) {
    if (s[static_cast<std::size_t>(k)] == ')') ++depth;
    if (s[static_cast<std::size_t>(k)] == '(') --depth;
    if (depth == 0) return k - 1;
  }
  return i;
}

// Marks letters that belong to names: the P of "PI", and the longest function name ending just
// before a "(" (blanks allowed between). For "3RSQRT(4)" the letter run is "RSQRT", its longest
// suffix that is a name is "SQRT", so only the first R stays an operator.
std::vector<bool> Protection(const std::string& s) {
  std::vector<bool> p(s.size(), false);
  for (std::size_t k = 0; k + 1 < s.size(); ++k)
    if (s[k] == 'P' && s[k + 1] == 'I') p[k] = true;
  for (std::size_t open = 0; open < s.size(); ++open) {
    if (s[open] != '(') continue;
    long q = static_cast<long>(open) - 1;
    while (q >= 0 && Blank(s[static_cast<std::size_t>(q)])) --q;
    long r = q;
    while (r >= 0 && Letter(s[static_cast<std::size_t>(r)])) --r;
    std::string run = s.substr(static_cast<std::size_t>(r + 1), static_cast<std::size_t>(q - r));
    for (std::size_t len = run.size(); len > 0; --len) {
      if (IsFunctionName(run.substr(run.size() - len))) {
        for (std::size_t j = 0; j < len; ++j) p[static_cast<std::size_t>(q) - j] = true;
        break;
      }
    }
  }
  return p;
}

// Class 1 is searched first, so it binds loosest; class 3 puts comparisons with "^", and class 4
// is the postfix "!".
bool InClass(char c, int k) {
  std::string chars = k == 1 ? "+-|" : k == 2 ? "*/%&;" : k == 3 ? "<>LNPR^" : "!";
  return chars.find(c) != std::string::npos;
}

// Searches from the right so the last operator of a class is split first, which makes "8-2-1" give
// 5 and "2^3^2" give 64. Bracketed parts are jumped over whole. Protection is only computed for
// class 3, the only class holding letters.
long Scan(const std::string& s, int k) {
  std::vector<bool> protectedAt = k == 3 ? Protection(s) : std::vector<bool>(s.size(), false);
  long i = static_cast<long>(s.size()) - 1;
  while (i >= 0) {
    char c = s[static_cast<std::size_t>(i)];
    if (c == ')') {
      long j = SkipBracketsBack(s, i);
      if (j != i) {
        i = j;
        continue;
      }
    } else if (InClass(c, k) && !protectedAt[static_cast<std::size_t>(i)]) {
      return i;
    }
    --i;
  }
  return -1;
}

// Compares in double, so tiny differences that long double still holds count as equal.
bool Negligible(long double a, long double b) {
  return std::fabs(static_cast<double>(a - b)) < 1e-7;
}

// The length limit is checked before the sign is removed, so a sign or point counts towards it. An
// empty whole part is allowed if a fraction follows: ".8" in base 16 gives 0.5.
bool Radix(std::string s, int base, std::size_t longest, long double& value) {
  if (s.empty() || s.size() > longest) return false;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  std::size_t point = s.find('.');
  std::string whole = s.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : s.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  auto digit = [&](char c) {
    // Only upper-case A to F are digits; any digit not below the base makes the whole text fail.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    return d < base ? d : -1;
  };
  long double v = 0;
  for (char c : whole) {
    if (digit(c) < 0) return false;
    v = v * base + digit(c);
  }
  long double scale = 1;
  for (char c : fraction) {
    if (digit(c) < 0) return false;
    scale /= base;
    v += digit(c) * scale;
  }
  value = negative ? -v : v;
  return true;
}

// The character filter keeps "INF" and "NAN" from from_chars; a leading "+" is dropped because
// from_chars does not take it.
bool Decimal(const std::string& s, long double& value) {
  for (char c : s)
    if (!(c >= '0' && c <= '9') && c != '.' && c != 'E' && c != 'e' && c != '+' && c != '-')
      return false;
  std::string t = s;
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  long double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // Out-of-range values such as "1E5000" fail here, as do trailing characters.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}

// Called only on non-empty text. Suffix forms are tried before prefix forms: "101B" ends in B,
// while "0B11" ends in a digit and falls to the "0B" prefix.
bool Number(const std::string& s, long double& value) {
  std::size_t n = s.size();
  auto starts = [&](const char* p) { return s.compare(0, 2, p) == 0; };
  if (s.back() == 'H' && ((s[0] >= '0' && s[0] <= '9') || (s[0] >= 'A' && s[0] <= 'F')))
    return Radix(s.substr(0, n - 1), 16, 15, value);
  if (s[0] == '$') return Radix(s.substr(1), 16, 15, value);
  if (n > 2 && starts("0X")) return Radix(s.substr(2), 16, 15, value);
  if (s.back() == 'O' || s.back() == 'Q') return Radix(s.substr(0, n - 1), 8, 21, value);
  if (n > 2 && (starts("0O") || starts("0Q"))) return Radix(s.substr(2), 8, 21, value);
  if (s.back() == 'B') return Radix(s.substr(0, n - 1), 2, 64, value);
  if (n >= 3 && starts("0B")) return Radix(s.substr(2), 2, 64, value);
  return Decimal(s, value);
}

}  // namespace

std::string TReferenceEvaluator::Prepare(const std::string& text) const {
  std::string s = Upper(text);
  // The order matters: "XOR" before "OR" keeps it from becoming "X|", and ">=", "<=", "<>", "!="
  // and "==" before "=" keep each from leaving a stray code.
  const char* const pairs[][2] = {{"AND", "&"}, {"XOR", ";"}, {"OR", "|"}, {">=", "R"}, {"<=", "L"},
                                  {"<>", "N"},  {"!=", "N"},  {"==", "P"}, {"=", "P"}};
  for (const auto& p : pairs) s = Replace(s, p[0], p[1]);
  return Trim(s);
}

bool TReferenceEvaluator::Calculate(const std::string& text, long double& value) {
  return Evaluate(Prepare(text), value);
}

bool TReferenceEvaluator::Evaluate(const std::string& prepared, long double& value) {
  TooLong = false;
  Spent = 0;
  return EvaluateText(prepared, value);
}

bool TReferenceEvaluator::Operand(const std::string& text, long double& value) {
  return EvaluateText(Upper(Trim(text)), value);
}

// Empty text is 0 and succeeds, which makes a missing left operand of "-" act as a unary minus.
bool TReferenceEvaluator::EvaluateText(std::string s, long double& value) {
  value = 0;
  if (s.empty()) return true;
  while (!s.empty() && s[0] == '+') s.erase(0, 1);
  for (;;) {
    // Unwrapping and trimming repeat until neither changes anything, so "( (2) )" ends as "2".
    while (s.size() >= 2 && s.front() == '(' && s.back() == ')' && OuterPair(s))
      s = s.substr(1, s.size() - 2);
    std::string t = Trim(s);
    if (t == s) break;
    s = t;
  }
  // Counting only catches unequal totals; a misplaced bracket is left to the later steps to fail
  // on.
  if (s.empty() || Count(s, '(') != Count(s, ')')) return false;
  for (int k = 1; k <= 3; ++k) {
    long at = Scan(s, k);
    if (at >= 0) return Split(s, static_cast<std::size_t>(at), value);
  }
  // The rightmost "!" is taken, so "3!!" is (3!)! = 720. The text after it must be empty, so "5!2"
  // fails.
  long bang = Scan(s, 4);
  if (bang >= 0) {
    std::string right = Trim(s.substr(static_cast<std::size_t>(bang) + 1));
    long double l = 0;
    long double r = 0;
    if (!Operand(s.substr(0, static_cast<std::size_t>(bang)), l) || !Operand(right, r) ||
        !right.empty())
      return false;
    return Factorial(l, value);
  }
  return Atom(s, value);
}

// Value was set to 0 by the caller's EvaluateText, so a failed operand leaves 0. An empty operand
// evaluates to 0; each case decides whether that is allowed. For "2*-3" the split is at "-", and
// the left "2*" fails for lack of a right operand.
bool TReferenceEvaluator::Split(const std::string& s, std::size_t at, long double& value) {
  std::string leftText = Trim(s.substr(0, at));
  std::string rightText = Trim(s.substr(at + 1));
  bool le = leftText.empty();
  bool re = rightText.empty();
  long double l = 0;
  long double r = 0;
  if (!Operand(leftText, l) || !Operand(rightText, r)) return false;
  auto truth = [&](bool b) {
    value = b ? 1 : 0;
    return true;
  };
  switch (s[at]) {
    case '+':
      if (re) return false;
      value = l + r;
      return true;
    case '-':
      if (re) return false;
      value = l - r;
      return true;
    case '|':
      if (re) return false;
      return truth(l > 0.5L || r > 0.5L);
    case '/':
      // Only division leaves 1e13 on failure; an enclosing operator that sees the failed operand
      // leaves 0.
      if (le || re) {
        value = 1e13L;
        return false;
      }
      if (std::fabs(r) < 1e-13L) {
        value = 1e13L;
        return false;
      }
      value = l / r;
      return true;
    case '*':
      if (le || re) return false;
      value = l * r;
      return true;
    case '&':
      if (le || re) return false;
      return truth(l > 0.5L && r > 0.5L);
    case ';':
      if (le || re) return false;
      return truth((l > 0.5L && r < 0.5L) || (l < 0.5L && r > 0.5L));
    case '%':
      if (le || re || std::fabs(r) < 1e-13L) return false;
      // Gives the quotient truncated towards zero: "7%2" is 3 and "-7%2" is -3.
      value = std::trunc(l / r);
      return true;
    // Strict comparisons allow a difference of 1e-5, while L, R, P and N allow one of 1e-7.
    case '<':
      return truth(l - r < -1e-5L);
    case '>':
      return truth(l - r > 1e-5L);
    case 'L':
      return truth(l < r || Negligible(l, r));
    case 'R':
      return truth(l > r || Negligible(l, r));
    case 'P':
      return truth(Negligible(l, r));
    case 'N':
      return truth(!Negligible(l, r));
    case '^':
      if (le || re) return false;
      return Power(l, r, value);
  }
  return false;
}

// Integer exponents up to 2147483647 are multiplied out, with each step charged to Spent. Other
// exponents go through exp and log, which gives NaN for a negative base. "0^(-3)" loops to 0 and
// gives 1/0 = infinity.
bool TReferenceEvaluator::Power(long double b, long double e, long double& value) {
  if (e == 0) {
    value = 1;
  } else if (b == 0 && e > 0) {
    value = 0;
  } else if (std::trunc(e) == e && std::fabs(e) <= 2147483647.0L) {
    auto n = static_cast<long long>(std::fabs(e));
    Spent += n;
    if (Spent > Budget) {
      TooLong = true;
      return false;
    }
    long double r = 1;
    for (long long i = 0; i < n; ++i) r *= b;
    value = e < 0 ? 1 / r : r;
  } else {
    value = std::exp(e * std::log(b));
  }
  return true;
}

bool TReferenceEvaluator::Factorial(long double x, long double& value) {
  // 2^63 bounds the count, so "FACT(9.3E18)" fails while 9.2E18 is tried.
  if (std::isnan(x) || std::fabs(x) >= 9223372036854775808.0L) return false;
  long double n = std::trunc(x);
  if (n != x || n < 0) return false;
  // In this evaluator 0! is 0, not 1.
  if (n == 0) {
    value = 0;
    return true;
  }
  auto count = static_cast<long long>(n);
  Spent += count;
  if (Spent > Budget) {
    TooLong = true;
    return false;
  }
  long double r = 1;
  for (long long i = 1; i <= count; ++i) r *= static_cast<long double>(i);
  value = r;
  return true;
}

bool TReferenceEvaluator::Atom(const std::string& s, long double& value) {
  if (s == "PI") {
    value = 3.14159265358979323846264338327950288L;
    return true;
  }
  if (s == "E") {
    value = 2.71828182845904523536028747135266250L;
    return true;
  }
  if (Function(s, value)) return true;
  // Each failed attempt resets the value, so an atom that matches nothing leaves 0.
  value = 0;
  if (Number(s, value)) return true;
  value = 0;
  return false;
}

// Takes the first "(" and needs the text to end in ")". The argument may be any expression,
// evaluated without preparing it again.
bool TReferenceEvaluator::Function(const std::string& text, long double& value) {
  std::string s = Trim(text);
  std::size_t p = s.find('(');
  if (p == std::string::npos || p + 1 >= s.size() || s.back() != ')') return false;
  std::string name = Trim(s.substr(0, p));
  std::string arg = Trim(s.substr(p + 1, s.size() - p - 2));
  if (arg.empty()) return false;
  long double a = 0;
  if (!Operand(arg, a)) return false;
  if (name == "SIN")
    value = std::sin(a);
  else if (name == "COS")
    value = std::cos(a);
  else if (name == "SQR")
    value = a * a;
  else if (name == "SQRT" && a >= 0)
    value = std::sqrt(a);
  else if (name == "SQRT" && std::isnan(a))
    value = a;
  else if (name == "ABS")
    value = std::fabs(a);
  else if (name == "FACT")
    return Factorial(a, value);
  else if (name == "LN")
    value = std::log(a);
  else if (name == "EXP")
    value = std::exp(a);
  else if (name == "LOG")
    value = std::log10(a);
  else if (name == "LIMIT")
    value = a < 0 ? 0 : a > 100 ? 100 : a;
  else if (name == "NOT")
    value = a > 0.5L ? 0 : 1;
  else
    return false;
  // A negative SQRT argument matches no branch and fails, as does any unknown name.
  return true;
}
