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

  // A chain of `terms` short terms, joined by operators of one class or, now and then, of any
  // class, with a few characters dropped, doubled or put in.
  std::string Chain(std::size_t terms) {
    static const char* const kClasses[][7] = {
        {"+", "-", "|", " OR ", "-", "+", " or "},
        {"*", "/", "%", "&", ";", " AND ", " XOR "},
        {"<", ">", "=", "<>", "<=", ">=", "!="},
    };
    const std::size_t mixed = 3;
    const std::size_t k = Chance(0.2) ? mixed : Pick(3);
    std::string text = Term(1);
    for (std::size_t n = 1; n < terms; ++n) {
      const char* const(&ops)[7] = kClasses[k == mixed ? Pick(3) : k];
      text += Blank() + ops[Pick(7)] + Blank() + Term(1);
    }
    for (std::size_t m = Pick(4); m > 0; --m) Mutate(text);
    return text;
  }

  // `inner` within `levels` brackets, function calls and operators, one picked at random per
  // level.
  std::string Nest(std::string inner, int levels) {
    static const char* const kWrappers[][2] = {
        {"(", ")"},   {"ABS(", ")"}, {"1+(", ")"},    {"(", ")*2"}, {"(-(", "))"},
        {"( ", " )"}, {"2*(", ")"},  {"NOT(", ")<1"}, {"(1+", ")"}, {"SQR (", ")"}};
    for (int level = 0; level < levels; ++level) {
      const auto& wrapper = kWrappers[Pick(std::size(kWrappers))];
      inner = wrapper[0] + inner + wrapper[1];
    }
    return inner;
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

// The text evaluator on `text` against the reference: prepared, and unprepared as a caller might
// pass it (only operands are upper-cased). A case the reference could not finish is passed over.
testing::AssertionResult AgreesWithTheReference(TReferenceEvaluator& reference,
                                                const std::string& text) {
  long double expected = 0;
  bool expectedOk = reference.Calculate(text, expected);
  long double value = 0;
  bool ok = CalculateExpression(text, value);
  if (!reference.TooLong && !Agree(ok, value, expectedOk, expected))
    return testing::AssertionFailure()
           << '"' << text << "\": " << ok << ' ' << static_cast<double>(value) << " against "
           << expectedOk << ' ' << static_cast<double>(expected);
  expectedOk = reference.Evaluate(text, expected);
  ok = EvaluateExpression(text, value);
  if (!reference.TooLong && !Agree(ok, value, expectedOk, expected))
    return testing::AssertionFailure() << "unprepared \"" << text << '"';
  return testing::AssertionSuccess();
}

TEST(CompiledExpressionTest, TextEvaluatorAgreesWithTheLiteralReference) {
  TExpressionGenerator generator(7, false);
  TReferenceEvaluator reference;
  for (int i = 0; i < 20000; ++i) ASSERT_TRUE(AgreesWithTheReference(reference, generator.Next()));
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

// Chains of hundreds of terms, split in one pass, give what splitting the text again and again
// gives.
TEST(CompiledExpressionTest, LongChainsAgreeWithTheLiteralReference) {
  TExpressionGenerator generator(13, false);
  TReferenceEvaluator reference;
  std::mt19937_64 rng(3);
  for (int i = 0; i < 400; ++i) {
    const std::size_t terms = std::uniform_int_distribution<std::size_t>(2, 400)(rng);
    ASSERT_TRUE(AgreesWithTheReference(reference, generator.Chain(terms)));
  }
}

// Around the nesting bound: where every part lies within it the text gives what the unbounded
// reference gives, and the compiled form gives it too for any slot values; elsewhere the text
// fails with the value 0 whatever its slots hold. So the bound is known before any value is.
TEST(CompiledExpressionTest, NestingBoundIsKnownBeforehand) {
  TExpressionGenerator plain(17, false);
  TExpressionGenerator slotted(19, true);
  TReferenceEvaluator reference;
  std::mt19937_64 rng(23);
  int within = 0;
  int beyond = 0;
  for (int i = 0; i < 200; ++i) {
    const bool slots = i % 2 == 1;
    TExpressionGenerator& generator = slots ? slotted : plain;
    const int levels = std::uniform_int_distribution<int>(180, 520)(rng);
    const std::string prepared = PrepareExpression(generator.Nest(generator.Next(), levels));
    const bool fits = WithinNestingBound(prepared);
    (fits ? within : beyond) += 1;
    TCompiledExpression expression;
    const bool compiled = expression.Compile(prepared);
    for (int row = 0; row < (slots ? 4 : 1); ++row) {
      std::vector<TSlot> slotTexts;
      std::vector<long double> values;
      bool taken = true;
      for (int k = 0; k < CountChar(prepared, '$'); ++k) {
        slotTexts.push_back(RandomSlot(rng));
        long double v = 0;
        taken = SlotTextValue(slotTexts.back().Text, v) && taken;
        values.push_back(v);
      }
      if (!taken) continue;
      const std::string text = Substitute(prepared, slotTexts);
      long double value = 0;
      const bool ok = EvaluateExpression(text, value);
      if (!fits) {
        if (!slots) {
          ASSERT_TRUE(!ok && value == 0) << '"' << text << '"';
        }
        continue;
      }
      long double expected = 0;
      const bool expectedOk = reference.Evaluate(text, expected);
      if (reference.TooLong) continue;
      ASSERT_TRUE(Agree(ok, value, expectedOk, expected)) << '"' << text << '"';
      if (!compiled) continue;
      const bool treeOk = expression.Evaluate(values, value);
      ASSERT_TRUE(Agree(treeOk, value, expectedOk, expected)) << '"' << prepared << '"';
    }
  }
  EXPECT_GT(within, 40);
  EXPECT_GT(beyond, 40);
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
