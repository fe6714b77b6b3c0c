// Texts far longer or deeper than any formula: a chain of operators of one class is evaluated
// whatever its length, from the left and to the bit as its splits would evaluate it; nesting in
// brackets and function calls is bounded, and the text, compiled and formula forms fail alike
// beyond the bound, which the formula's check refuses beforehand.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/expression/CompiledExpression.h"
#include "core/expression/ExpressionEvaluator.h"
#include "core/expression/UnitStringExpression.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/LoadDataRows.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SmallStack.h"

namespace {

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// term op term op ... term (`terms` terms).
std::string Chain(std::string_view term, std::string_view op, int terms) {
  std::string text(term);
  for (int i = 1; i < terms; ++i) (text += op) += term;
  return text;
}

std::string Nested(std::string_view open, std::string_view inner, std::string_view close,
                   int levels) {
  return Repeated(open, levels) + std::string(inner) + Repeated(close, levels);
}

struct TResult {
  bool Ok;
  long double Value;
};

TResult Calculate(const std::string& text) {
  TResult r{};
  r.Ok = CalculateExpression(text, r.Value);
  return r;
}

// A chain of terms and operators, written as text (and with "$" slots), and its value computed
// term by term from the left.
struct TChainCase {
  const char* What;
  std::vector<std::string> Terms;  // decimal texts
  std::string Ops;                 // Ops[k] stands between Terms[k] and Terms[k + 1]

  std::string Text(bool slots) const {
    std::string text = slots ? "$" : Terms[0];
    for (std::size_t k = 0; k < Ops.size(); ++k) (text += Ops[k]) += slots ? "$" : Terms[k + 1];
    return text;
  }
  std::vector<long double> Values() const {
    std::vector<long double> values;
    for (const std::string& term : Terms) {
      long double v = 0;
      EXPECT_TRUE(ParseDecimal(term, v)) << term;
      values.push_back(v);
    }
    return values;
  }
  long double Literal() const {
    const std::vector<long double> v = Values();
    long double value = v[0];
    for (std::size_t k = 0; k < Ops.size(); ++k) {
      const long double t = v[k + 1];
      switch (Ops[k]) {
        case '+':
          value = value + t;
          break;
        case '-':
          value = value - t;
          break;
        case '*':
          value = value * t;
          break;
        case '/':
          value = value / t;
          break;
        case '<':
          value = value - t < -1e-5L ? 1 : 0;
          break;
        default:
          ADD_FAILURE() << Ops[k];
      }
    }
    return value;
  }
};

// `terms` terms picked in turn from `pool`, joined by operators picked in turn from `ops`.
TChainCase MakeChain(const char* what, int terms, const std::vector<std::string>& pool,
                     std::string_view ops) {
  TChainCase c{what, {}, {}};
  for (int k = 0; k < terms; ++k) {
    c.Terms.push_back(pool[static_cast<std::size_t>(k * 7) % pool.size()]);
    if (k > 0) c.Ops += ops[static_cast<std::size_t>(k * 5) % ops.size()];
  }
  return c;
}

std::vector<TChainCase> ChainCases() {
  const std::vector<std::string> decimals = {"0.1", "2.5", "0.3", "17", "0.07", "3.3", "1.9"};
  const std::vector<std::string> nearOne = {"1.0001",  "0.9999", "1.00003",
                                            "0.99997", "1.3",    "0.77"};
  const std::vector<std::string> small = {"0", "1", "2", "0.5", "3"};
  return {
      MakeChain("a sum of 100,000 ones", 100'000, {"1"}, "+"),
      MakeChain("a sum of 100,000 decimals", 100'000, decimals, "+"),
      MakeChain("10,000 differences", 10'000, decimals, "-"),
      MakeChain("sums and differences", 10'000, decimals, "+-+--"),
      MakeChain("10,000 factors", 10'000, nearOne, "*"),
      MakeChain("10,000 divisions", 10'000, nearOne, "/"),
      MakeChain("products and quotients", 10'000, nearOne, "**//*/"),
      MakeChain("10,000 comparisons", 10'000, small, "<"),
      MakeChain("three differences", 4, {"8", "2", "1", "0.5"}, "-"),
  };
}

// A chain of one class is one level, whatever its length: evaluated from the left, as its splits
// evaluate it, to the bit, by the text evaluator and by the compiled form.
TEST(LongExpression, ChainsOfOneClassEvaluateFromTheLeftToTheBit) {
  for (const TChainCase& c : ChainCases()) {
    SCOPED_TRACE(c.What);
    const long double expected = c.Literal();
    const TResult text = Calculate(c.Text(false));
    EXPECT_TRUE(text.Ok);
    EXPECT_TRUE(SameBitsExtended(text.Value, expected))
        << static_cast<double>(text.Value) << " against " << static_cast<double>(expected);

    TCompiledExpression compiled;
    ASSERT_TRUE(compiled.Compile(c.Text(true)));
    ASSERT_EQ(compiled.SlotCount(), static_cast<int>(c.Terms.size()));
    long double value = -1;
    EXPECT_TRUE(compiled.Evaluate(c.Values(), value));
    EXPECT_TRUE(SameBitsExtended(value, expected));
  }
  EXPECT_EQ(Calculate(Chain("1", "+", 100'000)).Value, 100'000);
}

// Chains whose operands fail, or that fail at an operator, fail as their splits fail: the last
// operator's failure value stands (a division by zero leaves 1e13), an inner one gives 0.
TEST(LongExpression, ChainsFailAsTheirSplitsFail) {
  struct Case {
    const char* What;
    std::string Text;
    bool Ok;
    long double Value;
  };
  const std::vector<Case> cases = {
      {"a division by zero last", Chain("2", "/", 1000) + "/0", false, 1e13L},
      {"a division by zero first", "1/0/" + Chain("2", "/", 1000), false, 0},
      {"an operand missing", Chain("1", "+", 1000) + "+" + "+" + Chain("1", "+", 1000), false, 0},
      {"a leading minus", "-" + Chain("1", "-", 1000), true, -1000},
      {"a minus after a plus", Chain("1", "+", 1000) + "+-" + Chain("1", "+", 1000), false, 0},
      {"1! 100,000 times", "1" + Repeated("!", 100'000), true, 1},
      {"3! twice", "3!!", true, 720},
      {"3! 20,000 times", "3" + Repeated("!", 20'000), false, 0},
      {"a bracketed first term", "(2+3)" + Repeated("*2", 1000), true, std::ldexp(5.0L, 1000)},
  };
  for (const Case& c : cases) {
    const TResult r = Calculate(c.Text);
    EXPECT_EQ(r.Ok, c.Ok) << c.What;
    EXPECT_EQ(r.Value, c.Value) << c.What;
  }
}

// Nesting in brackets and function calls keeps its bound: every operand and function argument
// lies a level below its text, and so does the text inside each enclosing bracket pair; 512
// levels evaluate, a text deeper fails with the value 0.
TEST(LongExpression, NestingUpToTheBoundEvaluatesAndDeeperFails) {
  struct Case {
    const char* What;
    std::function<std::string(int)> Text;
    int Deepest;        // the most levels that evaluate
    long double Value;  // what they give; 0 for n + 1, one for each "1+" and the 1 inside
  };
  const std::vector<Case> cases = {
      {"enclosing pairs", [](int n) { return Nested("(", "2", ")", n); }, 512, 2},
      {"enclosing pairs with blanks", [](int n) { return Nested("( ", "2", " )", n); }, 512, 2},
      {"function calls", [](int n) { return Nested("ABS(", "2", ")", n); }, 512, 2},
      {"sums in brackets (two levels each)", [](int n) { return Nested("1+(", "1", ")", n); }, 256,
       0},
      {"a long sum in brackets", [](int n) { return Nested("(", Chain("1", "+", 10'000), ")", n); },
       511, 10'000},
  };
  for (const Case& c : cases) {
    for (int n : {c.Deepest, c.Deepest + 1, 20'000}) {
      const TResult r = Calculate(c.Text(n));
      const bool within = n <= c.Deepest;
      EXPECT_EQ(r.Ok, within) << c.What << ' ' << n;
      const long double expected = c.Value != 0 ? c.Value : n + 1;
      EXPECT_EQ(r.Value, within ? expected : 0) << c.What << ' ' << n;
    }
  }
}

// The compiled form counts the levels as the evaluator does: on both sides of the bound it gives
// what the substituted text gives. A text with a slot where a negative value's text, (-2), would
// lie beyond the bound is not compiled: there the substituted text fails for negative values only.
TEST(LongExpression, CompiledFormFailsWhereTheTextFails) {
  struct Inner {
    const char* Text;
    int SlotLevel;  // the slot's level below the brackets around it
  };
  for (const Inner inner : {Inner{"$+1", 1}, Inner{"ABS($)*2", 2}}) {
    for (int levels : {507, 508, 509, 510, 511, 20'000}) {
      SCOPED_TRACE(std::string(inner.Text) + " in " + std::to_string(levels));
      const int slotLevel = levels + inner.SlotLevel;
      const std::string slotted = Nested("(", inner.Text, ")", levels);
      TCompiledExpression compiled;
      const bool compiles = compiled.Compile(slotted);
      EXPECT_EQ(compiles, slotLevel + 2 <= 512 || slotLevel > 512);
      for (long double v : {2.0L, -2.0L}) {
        std::string text = slotted;
        text.replace(text.find('$'), 1, v < 0 ? "(-2)" : "2");
        long double fromText = -1;
        const bool textOk = EvaluateExpression(text, fromText);
        EXPECT_EQ(textOk, slotLevel + (v < 0 ? 2 : 0) <= 512) << v;
        if (!compiles) continue;
        long double fromTree = -1;
        EXPECT_EQ(compiled.Evaluate({&v, 1}, fromTree), textOk) << v;
        EXPECT_TRUE(SameBitsExtended(fromTree, fromText)) << v;
      }
    }
  }
}

constexpr const char* kTooDeep = "Слишком глубокая вложенность скобок и функций";

// The formula's check refuses, with its message, every formula that the bound would refuse on a
// row, and one whose negative values at its deepest variables would lie beyond the bound; every
// formula it passes gives its value. Row 2 holds A = 1.5, B = -2.
TEST(LongExpression, FormulaCheckRefusesWhatTheBoundRefuses) {
  ScopedFormatSettings settings;
  TLoadData table;
  LoadRows(table, {{"Время", "A", "B"}, {"01.01.2023 00:00:00", "1.5", "-2"}});
  // A chain over A and B, and its value computed from the left.
  auto chain = [](std::string_view ops, int terms) {
    std::pair<std::string, long double> result{"A", 1.5L};
    for (int k = 1; k < terms; ++k) {
      const char op = ops[static_cast<std::size_t>(k) % ops.size()];
      const bool a = k % 3 != 0;
      result.first += op;
      result.first += a ? "A" : "B";
      const long double v = a ? 1.5L : -2.0L;
      result.second = op == '+' ? result.second + v : result.second - v;
    }
    return result;
  };
  const auto sum = chain("+", 100'000);
  const auto mixed = chain("+--", 10'000);
  struct Case {
    const char* What;
    std::string Formula;
    const char* Message;
    double Value;
  };
  const std::vector<Case> cases = {
      {"a sum of 100,000 variables", sum.first, "Проверка OK!", static_cast<double>(sum.second)},
      {"sums and differences", mixed.first, "Проверка OK!", static_cast<double>(mixed.second)},
      {"510 pairs around a negative value", Nested("(", "B", ")", 510), "Проверка OK!", -2},
      {"511 pairs around a negative value", Nested("(", "B", ")", 511), kTooDeep, 0},
      {"511 pairs around a positive value", Nested("(", "A", ")", 511), kTooDeep, 0},
      {"510 calls around a variable", Nested("abs(", "B", ")", 510), "Проверка OK!", 2},
      {"511 calls around a variable", Nested("abs(", "B", ")", 511), kTooDeep, 0},
      {"512 pairs around a number", Nested("(", "2", ")", 512), "Проверка OK!", 2},
      {"513 pairs around a number", Nested("(", "2", ")", 513), kTooDeep, 0},
      {"20,000 pairs", Nested("(", "A", ")", 20'000), kTooDeep, 0},
      {"a deep part after a failing one", "1/0+" + Nested("(", "A", ")", 600), kTooDeep, 0},
      {"an unknown name first", Nested("(", "X", ")", 600), "Не распознано: X,\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TExpression expression;
    std::string message;
    expression.Check(message, c.Formula, table);
    EXPECT_EQ(message, c.Message);
    const bool valid = std::string_view(c.Message) == "Проверка OK!";
    EXPECT_EQ(expression.Valid(), valid);
    bool error = !valid;  // an invalid formula leaves it alone
    EXPECT_EQ(expression.Evaluate(2, error, table), c.Value);
    EXPECT_EQ(error, !valid);
  }
}

// Job threads have 4 MiB of stack: the longest chains and the deepest nesting are checked and
// evaluated there, through the compiled form and through the substituted text alike.
TEST(LongExpression, FormulasRunOnAJobThreadsStack) {
  ScopedFormatSettings settings;
  TLoadData table;
  LoadRows(table, {{"Время", "A", "B"}, {"01.01.2023 00:00:00", "1.5", "-2"}});
  const std::vector<std::string> formulas = {
      Chain("A", "+", 100'000),
      Nested("abs(", "B", ")", 510),
      Nested("(1+", "B", ")", 254) + Repeated("*2", 1000),
  };
  RunOnStack(kJobStackBytes, [&] {
    for (const std::string& formula : formulas) {
      TExpression expression;
      std::string message;
      expression.Check(message, formula, table);
      EXPECT_EQ(message, "Проверка OK!");
      bool error = true;
      expression.Evaluate(2, error, table);
      EXPECT_FALSE(error);
      std::string text;
      for (char c : expression.Compiled()) c == '$' ? text += "(-2)" : text += c;
      long double value = 0;
      EXPECT_TRUE(EvaluateExpression(text, value));
    }
  });
}

}  // namespace
