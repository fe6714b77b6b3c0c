// The evaluator and its compiled form against the literal reference on random expressions.

#include "core/expression/CompiledExpression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/expression/ExpressionEvaluator.h"
#include "core/text/NumberText.h"
#include "tests/core/expression/ExpressionReference.h"
#include "tests/support/FloatCompare.h"

namespace {

// Random expression texts: numbers in every form, constants, functions, brackets, postfix "!",
// every written operator in both cases, blanks, slots "$", and now and then a character dropped,
// doubled or put in at random, so that failing texts are as common as working ones.
class TExpressionGenerator {
 public:
  TExpressionGenerator(std::uint64_t seed, bool slots) : Rng(seed), Slots(slots) {}

  std::string Next() {
    std::string text = Expression(3);
    if (Chance(0.25)) Mutate(text);
    return text;
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Rng) < p; }
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(Rng);
  }
  template <std::size_t N>
  const char* PickOf(const char* const (&items)[N]) {
    return items[Pick(N)];
  }
  std::string Blank() { return Chance(0.2) ? " " : ""; }

  std::string Expression(int depth) {
    static const char* const kOperators[] = {
        "+", "-", "*", "/",     "%",    "<",     ">",     "=",    "==",    "<>", "!=", "<=", ">=",
        "|", "&", ";", " AND ", " OR ", " XOR ", " and ", " or ", " xor ", "+",  "-",  "*"};
    std::string text = Term(depth);
    std::size_t more = depth > 0 ? Pick(4) : Pick(2);
    for (std::size_t k = 0; k < more; ++k) {
      if (Chance(0.12)) {
        // "^" takes a small right operand, so that the literal loops stay short.
        text += Blank() + "^" + Blank() + (Slots && Chance(0.3) ? "$" : PickOf(kSmall));
      } else {
        text += Blank() + PickOf(kOperators) + Blank() + Term(depth - 1);
      }
    }
    return text;
  }

  std::string Term(int depth) {
    static const char* const kFunctions[] = {"SIN", "COS", "SQR", "SQRT",  "ABS", "FACT",
                                             "LN",  "EXP", "LOG", "LIMIT", "NOT", "FOO"};
    switch (Pick(depth > 0 ? 9 : 5)) {
      case 0:
      case 1:
        return Number();
      case 2:
        return Slots ? "$" : Number();
      case 3:
        return Chance(0.5) ? "PI" : "E";
      case 4:
        return std::string(Chance(0.5) ? PickOf(kSmall) : Slots ? "$" : "3") + "!";
      case 5:
      case 6:
        return "(" + Blank() + Expression(depth - 1) + Blank() + ")";
      case 7:
        return std::string(PickOf(kFunctions)) + (Chance(0.1) ? " " : "") + "(" +
               Expression(depth - 1) + ")";
      default:
        return "-" + Term(depth - 1);
    }
  }

  std::string Number() {
    static const char* const kNumbers[] = {
        "0",     "1",    "2",    "3",    "7",   "10",         "0.5",      "2.5", "12.75",
        "0.125", "1E3",  "2E-3", "1E15", "1FH", "0X1F",       "A.8H",     "17O", "0Q17",
        "101B",  "0B11", "1.1B", "100",  "0.1", "1.00000001", "1.000001", "999"};
    if (!Slots && Chance(0.05)) return "$1F";
    return PickOf(kNumbers);
  }

  void Mutate(std::string& text) {
    const std::string noise = Slots ? "()+-*/!^<>=$ ELNPRI0123.," : "()+-*/!^<>= ELNPRI0123.,";
    std::size_t at = Pick(text.size() + 1);
    switch (Pick(3)) {
      case 0:
        if (at < text.size()) text.erase(at, 1);
        break;
      case 1:
        if (at < text.size()) text.insert(at, 1, text[at]);
        break;
      default:
        text.insert(at, 1, noise[Pick(noise.size())]);
    }
  }

  static constexpr const char* kSmall[] = {"0", "1", "2", "3", "5", "0.5", "(-2)", "(-1)", "12"};

  std::mt19937_64 Rng;
  bool Slots;
};

// A slot value and its text as a row's value is written into a formula: "0" for a value below
// 1e-8, otherwise 15 significant digits, a negative value in brackets.
struct TSlot {
  std::string Text;
};

TSlot RandomSlot(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> kind(0, 6);
  std::uniform_real_distribution<double> unit(-1, 1);
  double v = 0;
  switch (kind(rng)) {
    case 0:
      v = std::round(unit(rng) * 20);
      break;
    case 1:
      v = std::round(unit(rng) * 1e6) / 1000;
      break;
    case 2:
      v = std::round(unit(rng) * 1e4);
      break;
    case 3:
      v = unit(rng) * 1e20;
      break;
    case 4:
      v = unit(rng) * 1e-6;  // written with an exponent and its minus
      break;
    case 5:
      v = unit(rng);
      break;
    default:
      v = 0;
  }
  if (std::fabs(v) < 1e-8) return {"0"};
  std::string text = FormatGeneral(v, 15, '.');
  return {v < 0 ? "(" + text + ")" : text};
}

std::string Substitute(const std::string& text, const std::vector<TSlot>& slots) {
  std::string out;
  std::size_t k = 0;
  for (char c : text) {
    if (c == '$')
      out += slots[k++].Text;
    else
      out += c;
  }
  return out;
}

bool Agree(bool okA, long double a, bool okB, long double b) {
  return okA == okB && SameBitsExtended(a, b);
}

TEST(CompiledExpressionTest, TextEvaluatorAgreesWithTheLiteralReference) {
  TExpressionGenerator generator(7, false);
  TReferenceEvaluator reference;
  for (int i = 0; i < 20000; ++i) {
    std::string text = generator.Next();
    long double expected = 0;
    bool expectedOk = reference.Calculate(text, expected);
    if (reference.TooLong) continue;
    long double value = 0;
    bool ok = CalculateExpression(text, value);
    ASSERT_TRUE(Agree(ok, value, expectedOk, expected))
        << '"' << text << "\": " << ok << ' ' << static_cast<double>(value) << " against "
        << expectedOk << ' ' << static_cast<double>(expected);
    // Unprepared, as a caller might pass it: only operands are upper-cased.
    expectedOk = reference.Evaluate(text, expected);
    if (reference.TooLong) continue;
    ok = EvaluateExpression(text, value);
    ASSERT_TRUE(Agree(ok, value, expectedOk, expected)) << "unprepared \"" << text << '"';
  }
}

TEST(CompiledExpressionTest, CompiledFormAgreesWithTheSubstitutedText) {
  TExpressionGenerator generator(11, true);
  TReferenceEvaluator reference;
  std::mt19937_64 rng(5);
  int compiled = 0;
  for (int i = 0; i < 8000; ++i) {
    std::string prepared = PrepareExpression(generator.Next());
    TCompiledExpression expression;
    if (!expression.Compile(prepared)) continue;
    ++compiled;
    for (int row = 0; row < 6; ++row) {
      std::vector<TSlot> slots;
      std::vector<long double> values;
      bool slotsTaken = true;
      for (int k = 0; k < expression.SlotCount(); ++k) {
        slots.push_back(RandomSlot(rng));
        long double v = 0;
        slotsTaken = SlotTextValue(slots.back().Text, v) && slotsTaken;
        values.push_back(v);
      }
      std::string text = Substitute(prepared, slots);
      long double expected = 0;
      bool expectedOk = reference.Evaluate(text, expected);
      if (reference.TooLong) continue;
      long double value = 0;
      bool ok = EvaluateExpression(text, value);
      ASSERT_TRUE(Agree(ok, value, expectedOk, expected)) << '"' << text << '"';
      if (!slotsTaken) continue;
      ok = expression.Evaluate(values, value);
      ASSERT_TRUE(Agree(ok, value, expectedOk, expected))
          << '"' << prepared << "\" as \"" << text << "\": " << ok << ' '
          << static_cast<double>(value) << " against " << expectedOk << ' '
          << static_cast<double>(expected);
    }
  }
  // The generator is useless if it makes nothing the compiled form takes.
  EXPECT_GT(compiled, 1000);
}

TEST(CompiledExpressionTest, RefusesSlotsWhoseTextWouldChangeTheSplit) {
  struct TCompileCase {
    const char* Text;
    bool Compiles;
  };
  const TCompileCase cases[] = {
      {"$*2+$", true},    {"SIN($)", true},       {"($)", true},    {"-$", true},
      {"$!", true},       {"1/$ R NOT($)", true}, {"SIN $", false},  // "SIN (-2)" would be a call
      {"2+SIN $", false},  // the N would stop being an operator
      {"$ 2", false},     {"$FF", false},         {"$(2)", false},  {"sin($)", false},
  };
  for (const auto& c : cases) {
    TCompiledExpression expression;
    EXPECT_EQ(expression.Compile(c.Text), c.Compiles) << c.Text;
    EXPECT_EQ(expression.IsCompiled(), c.Compiles) << c.Text;
  }
  TCompiledExpression expression;
  ASSERT_TRUE(expression.Compile("$*2+$"));
  ASSERT_EQ(expression.SlotCount(), 2);
  const long double values[] = {10, -4};
  long double value = 0;
  ASSERT_TRUE(expression.Evaluate(values, value));
  EXPECT_EQ(value, 16);
  EXPECT_FALSE(expression.Evaluate(std::span<const long double>(values, 1), value));
}

TEST(CompiledExpressionTest, SlotTexts) {
  struct TSlotCase {
    const char* Text;
    bool Taken;
    long double Value;
  };
  const TSlotCase cases[] = {
      {"12.5", true, 12.5L}, {"(-12.5)", true, -12.5L}, {"1E15", true, 1e15L}, {"0", true, 0},
      {"(-0)", true, 0},     {"1.5E-6", false, 0},      {"Nan", false, 0},     {"+Inf", false, 0},
      {"(-Inf)", false, 0},  {"1,5", false, 0},         {" 1", false, 0},      {"-1", false, 0},
      {"1.", false, 0},      {"1E", false, 0},
  };
  for (const auto& c : cases) {
    long double value = -1;
    EXPECT_EQ(SlotTextValue(c.Text, value), c.Taken) << c.Text;
    EXPECT_TRUE(SameBitsExtended(value, c.Value)) << c.Text;
  }
}

}  // namespace
