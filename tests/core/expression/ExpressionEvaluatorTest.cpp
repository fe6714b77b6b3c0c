#include "core/expression/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "tests/support/FloatCompare.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kInf = std::numeric_limits<long double>::infinity();

struct TCase {
  const char* Text;
  bool Ok;
  long double Value;  // after a failure: the value it leaves
};

void ExpectCases(std::initializer_list<TCase> cases) {
  for (const TCase& c : cases) {
    long double value = -1;
    bool ok = CalculateExpression(c.Text, value);
    EXPECT_EQ(ok, c.Ok) << '"' << c.Text << '"';
    EXPECT_TRUE(SameBitsExtended(value, c.Value))
        << '"' << c.Text << "\" gives " << static_cast<double>(value) << ", expected "
        << static_cast<double>(c.Value);
  }
}

TEST(ExpressionEvaluatorTest, DocumentedExamples) {
  ExpectCases({
      {"", true, 0},
      {"()", false, 0},
      {"+", false, 0},
      {"((2))", true, 2},
      {"(1)+(2)", true, 3},
      {"1+2*3", true, 7},
      {"(1+2)*3", true, 9},
      {"-2^2", true, -4},
      {"2^3^2", true, 64},
      {"8-2-1", true, 5},
      {"1<2+3", true, 4},
      {"10>2^3", true, 1},
      {"2^3<10", true, 1},
      {"3=3", true, 1},
      {"3==3", true, 1},
      {"3>=3", true, 1},
      {"3<>3", true, 0},
      {"3!=3", true, 0},
      {"1.00000001=1", true, 1},
      {"1.000001>1", true, 0},
      {"1.000001>=1", true, 1},
      {"1 AND 0", true, 0},
      {"1 or 0", true, 1},
      {"1 xor 1", true, 0},
      {"0.5 XOR 0", true, 0},
      {"7%2", true, 3},
      {"-7%2", true, -3},
      {"1/0", false, 1e13L},
      {"0/5", true, 0},
      {"5!", true, 120},
      {"0!", true, 0},
      {"3!!", true, 720},
      {"2.5!", false, 0},
      {"5!2", false, 0},
      {"2*-3", false, 0},
      {"2*(-3)", true, -6},
      {"1E-6*2", false, 0},
      {"1E15", true, 1e15L},
      {"COS(0)", true, 1},
      {"SIN(0)", true, 0},
      {"LN(1)", true, 0},
      {"NOT(0)", true, 1},
      {"PI", true, kPi},
      {"ABS(-2)", true, 2},
      {"SQRT(-1)", false, 0},
      {"LIMIT(150)", true, 100},
      {"LIMIT(-3)", true, 0},
      {"FOO(1)", false, 0},
      {"$FF", true, 255},
      {"0X1F", true, 31},
      {"1FH", true, 31},
      {"17O", true, 15},
      {"101B", true, 5},
      {"0B11", true, 3},
      {"A.8H", true, 10.5L},
      {"1.1B", true, 1.5L},
  });
}

// The letters L, N, P and R are operators between operands and letters inside the names.
TEST(ExpressionEvaluatorTest, OperatorCodesBesideNames) {
  ExpectCases({
      {"2=PI", true, 0},        // 2 P PI
      {"1<=LN(1)", true, 0},    // 1 L LN(1)
      {"3>=SQRT(4)", true, 1},  // 3 R SQRT(4): SQRT, not SQR, is protected
      {"2<>NOT (1)", true, 1},  // blanks between name and bracket
      {"LIMIT(150)=100", true, 1},
      {"SQR(3)==9", true, 1},
      {"1<=LOG(10)", true, 1},
      {"3>=EXP(1)", true, 1},
      {"1 = SIN(0)+1", true, 1},
      {"2 LN(1)", false, 0},  // "LN" is the name; 2 before it is no operand
  });
}

TEST(ExpressionEvaluatorTest, DecidedMends) {
  ExpectCases({
      // Enclosing brackets uncovered by trimming are removed as well.
      {"( (2) )", true, 2},
      {"( ( 1+2 ) )*2", true, 6},
      // Operands are not prepared again: "17O>=50" becomes "17OR50", whose "OR" was never typed;
      // it stays 15 >= 50, not 17 OR 50.
      {"(17O>=50)+1", true, 1},
      {"NOT(17O>=50)", true, 1},
  });
}

TEST(ExpressionEvaluatorTest, NumberFormsAtTheirLimits) {
  ExpectCases({
      {"FFFFFFFFFFFFFFFH", true, 1152921504606846975.0L},  // 15 hexadecimal digits
      {"1FFFFFFFFFFFFFFFH", false, 0},                     // 16
      {"0X.8", true, 0.5L},
      {"$", false, 0},
      {"B", false, 0},
      {"777777777777777777777O", true, 9223372036854775807.0L},  // 21 octal digits
      {"1777777777777777777777O", false, 0},
      {"0Q17", true, 15},
      {"1111111111111111111111111111111111111111111111111111111111111111B", true,
       18446744073709551615.0L},  // 64 binary digits
      {"11111111111111111111111111111111111111111111111111111111111111111B", false, 0},
      {"12B", false, 0},
      {"1.5.2", false, 0},
      {"1E5000", false, 0},
      {"NAN", false, 0},
      {"INF", false, 0},
      {"E", true, 2.71828182845904523536028747135266250L},
      {"2 E", false, 0},
  });
}

TEST(ExpressionEvaluatorTest, Tolerances) {
  ExpectCases({
      {"1/(1/100000000000000)", false, 1e13L},  // divisor 1e-14 counts as zero
      {"1/(1/1000000000000)", true, 1.0L / (1.0L / 1000000000000.0L)},
      {"7%(1/100000000000000)", false, 0},
      {"(1/0)+1", false, 0},  // only the division itself leaves 1e13
      {"1.00000011=1", true, 0},
      {"1.00000011<>1", true, 1},
      {"1<=1.00000001", true, 1},
      {"1.00000001<=1", true, 1},
      {"1<1.00002", true, 1},
      {"1<1.000001", true, 0},
      {"0.5 AND 1", true, 0},
      {"0.6 | 0", true, 1},
      {"0.6;0.4", true, 1},
      {"0.5 XOR 1", true, 0},  // an operand of exactly 0.5 is neither true nor false
  });
}

// The plain loop the power and the factorial are defined by.
long double LoopPower(long double base, long long n) {
  long double r = 1;
  for (long long i = 0; i < (n < 0 ? -n : n); ++i) r *= base;
  return n < 0 ? 1 / r : r;
}

std::string PowerText(long double base, long long n, const char* baseText) {
  return std::string(base < 0 ? "(" : "") + baseText + (base < 0 ? ")" : "") + "^" +
         (n < 0 ? "(" : "") + std::to_string(n) + (n < 0 ? ")" : "");
}

TEST(ExpressionEvaluatorTest, PowerStopsWhereTheLoopCannotChangeAndAgreesWithIt) {
  struct TPower {
    const char* Base;
    long double Value;
    long long Exponent;
  };
  const TPower powers[] = {
      {"1.5", 1.5L, 20000},     {"-1.5", -1.5L, 20001},
      {"0.5", 0.5L, 20000},     {"-0.5", -0.5L, 20001},
      {"0.98", 0.98L, 3000000}, {"1.0001", 1.0001L, 100000},
      {"-1", -1.0L, 1000001},   {"2", 2.0L, -20000},
      {"-0.5", -0.5L, -20001},  {"0.999999", 0.999999L, 1048576},
      {"-3", -3.0L, 7},
  };
  for (const TPower& p : powers) {
    std::string text = PowerText(p.Value, p.Exponent, p.Base);
    long double base = 0;
    ASSERT_TRUE(CalculateExpression(p.Value < 0 ? std::string(p.Base).substr(1) : p.Base, base));
    if (p.Value < 0) base = -base;
    long double value = 0;
    ASSERT_TRUE(CalculateExpression(text, value)) << text;
    EXPECT_TRUE(SameBitsExtended(value, LoopPower(base, p.Exponent))) << text;
  }
  // Far beyond what the loop could run per row; each is settled after a few thousand steps.
  ExpectCases({
      {"2^2147483647", true, kInf},
      {"(-2)^2147483647", true, -kInf},
      {"(-1)^2147483647", true, -1},
      {"(-1)^2147483646", true, 1},
      {"1^2147483647", true, 1},
      {"0.5^2147483647", true, 0},
      {"(-0.5)^2147483647", true, -0.0L},
      {"2^(-2147483647)", true, 0},
      {"(-0.5)^(-2147483647)", true, -kInf},
      {"2^2147483648", true, kInf},  // not applied by multiplication
      {"0^(-3)", true, kInf},
      {"(-2)^0.5", true, std::numeric_limits<long double>::quiet_NaN()},
  });
  // A base so close to 1 that the product never settles: the full loop (about 5 s) gives
  // 1.83664458919971307209e93; the bounded power takes the library power after 2^20 steps and
  // agrees with it to about 15 digits, as many as a double series keeps.
  long double value = 0;
  ASSERT_TRUE(CalculateExpression("1.0000001^2147483647", value));
  EXPECT_GE(DigitsOfAgreement(value, 1.83664458919971307209e93L), 14.5);
}

TEST(ExpressionEvaluatorTest, FactorialStopsAtInfinity) {
  long double loop = 1;
  for (int k = 1; k <= 1754; ++k) loop *= k;
  long double value = 0;
  ASSERT_TRUE(CalculateExpression("1754!", value));
  EXPECT_TRUE(SameBitsExtended(value, loop));
  ExpectCases({
      {"1755!", true, kInf},
      {"1E18!", true, kInf},
      {"FACT(9.2E18)", true, kInf},
      {"FACT(9.3E18)", false, 0},  // beyond a 64-bit integer
      {"FACT(0)", true, 0},
      {"FACT(0-1)", false, 0},
  });
  EXPECT_EQ(Factorial(5), 120);
  try {
    Factorial(2.5L);
    ADD_FAILURE() << "no error for 2.5";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid factorial argument");
  }
}

TEST(ExpressionEvaluatorTest, PrepareReplacesWrittenOperatorsInOrder) {
  EXPECT_EQ(PrepareExpression("  a and b Or c xor d  "), "A & B | C ; D");
  EXPECT_EQ(PrepareExpression("1>=2<=3<>4!=5==6=7"), "1R2L3N4N5P6P7");
  EXPECT_EQ(ReplaceAllText("xAbcaBC", "abc", "-"), "x--");
  EXPECT_EQ(CountChar("(a(b))", '('), 2);
}

}  // namespace
