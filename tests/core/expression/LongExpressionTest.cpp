// Texts far longer or deeper than any formula: they give a value or the failure value, never a
// crash, and the text, compiled and formula forms agree on them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/expression/CompiledExpression.h"
#include "core/expression/ExpressionEvaluator.h"
#include "core/expression/UnitStringExpression.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/support/LoadDataRows.h"
#include "tests/support/ScopedFormatSettings.h"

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

// The nesting bound: 512 levels below the text evaluate, one more fails with the value 0.
TEST(LongExpression, TextsUpToTheDepthBoundEvaluateAndDeeperOnesFail) {
  struct Case {
    const char* What;
    std::string Text;
    bool Ok;
    long double Value;
  };
  const std::vector<Case> cases = {
      {"513 terms", Chain("1", "+", 513), true, 513},
      {"514 terms", Chain("1", "+", 514), false, 0},
      {"40,000 terms", Chain("1", "+", 40'000), false, 0},
      {"40,000 factors", Chain("2", "*", 40'000), false, 0},
      {"40,000 comparisons", Chain("1", "<", 40'000), false, 0},
      {"a chain of divisions", Chain("1", "/", 40'000), false, 0},
      {"512 enclosing pairs", Nested("(", "2", ")", 512), true, 2},
      {"513 enclosing pairs", Nested("(", "2", ")", 513), false, 0},
      {"100,000 enclosing pairs", Nested("(", "2", ")", 100'000), false, 0},
      {"20,000 pairs with blanks", Nested("( ", "2", " )", 20'000), false, 0},
      {"100,000 nested sums", Nested("1+(", "1", ")", 100'000), false, 0},
      {"200 nested sums (two levels each)", Nested("1+(", "1", ")", 200), true, 201},
      {"20,000 nested functions", Nested("ABS(", "1", ")", 20'000), false, 0},
      {"20,000 factorials", "3" + Repeated("!", 20'000), false, 0},
      {"unmatched closing brackets", "1+1" + Repeated(")", 50'000) + Repeated("(", 50'000), false,
       0},
      {"a number of 80,000 digits", "0.5" + Repeated("0", 80'000), true, 0.5L},
  };
  for (const Case& c : cases) {
    const TResult r = Calculate(c.Text);
    EXPECT_EQ(r.Ok, c.Ok) << c.What;
    EXPECT_EQ(r.Value, c.Value) << c.What;
  }
}

// The compiled form counts the levels as the evaluator does: on both sides of the bound it gives
// what the substituted text gives.
TEST(LongExpression, CompiledFormFailsWhereTheTextFails) {
  for (int terms : {2, 100, 513, 514, 40'000}) {
    for (std::string_view op : {"+", "*"}) {
      const std::string slots = Chain("$", op, terms);
      const std::string text = Chain("2", op, terms);
      TCompiledExpression compiled;
      ASSERT_TRUE(compiled.Compile(slots)) << terms;
      ASSERT_EQ(compiled.SlotCount(), terms);
      std::vector<long double> values(static_cast<std::size_t>(terms), 2);
      long double fromTree = -1;
      long double fromText = -1;
      const bool treeOk = compiled.Evaluate(values, fromTree);
      EXPECT_EQ(treeOk, EvaluateExpression(text, fromText)) << terms << op;
      EXPECT_EQ(fromTree, fromText) << terms << op;
      EXPECT_EQ(treeOk, terms <= 513) << terms << op;
    }
  }
  for (int levels : {511, 512, 100'000}) {
    TCompiledExpression compiled;
    ASSERT_TRUE(compiled.Compile(Nested("(", "$+1", ")", levels)));
    const long double two = 2;
    long double fromTree = -1;
    long double fromText = -1;
    const bool treeOk = compiled.Evaluate({&two, 1}, fromTree);
    EXPECT_EQ(treeOk, EvaluateExpression(Nested("(", "2+1", ")", levels), fromText)) << levels;
    EXPECT_EQ(fromTree, fromText) << levels;
    EXPECT_EQ(treeOk, levels <= 511) << levels;  // the operands lie one level deeper
  }
}

// A formula of 40,000 variables is checked and evaluated per row without a crash: every name is
// recognised, and each row gives the failure of a text too deep.
TEST(LongExpression, FormulaOfFortyThousandVariables) {
  ScopedFormatSettings settings;
  TLoadData table;
  LoadRows(table, {{"Время", "A", "B"}, {"01.01.2023 00:00:00", "1", "2"}});
  const std::string formula = Chain("A", "+", 20'000) + "+" + Chain("B", "-", 20'000);
  TExpression expression;
  std::string message;
  expression.Check(message, formula, table);
  EXPECT_EQ(message, "Проверка OK!");
  EXPECT_EQ(expression.VarCount(), 40'000);
  bool error = false;
  EXPECT_EQ(expression.Evaluate(2, error, table), 0);
  EXPECT_TRUE(error);

  expression.Check(message, Chain("A", "+", 300), table);
  EXPECT_EQ(expression.Evaluate(2, error, table), 300);
  EXPECT_FALSE(error);
}

}  // namespace
