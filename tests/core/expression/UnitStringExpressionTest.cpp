/*
 * Checks the text helpers declared with the expression unit: short number formatting, lenient
 * number parsing, blank and delimiter splitting, number and integer list parsing, small rounding
 * and display routines, and the fixed-size vector helpers. SetUp calls UpdateDecimalSeparator so
 * that the parsers and formatters start each test from the current decimal separator. The one test
 * that switches the separator to a comma restores the default settings and updates again before it
 * ends.
 */
#include "core/expression/UnitStringExpression.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/ScopedFormatSettings.h"

namespace {

class TextUtilities : public ::testing::Test {
 protected:
  // Members are built before SetUp runs, so settings_ already exists when the separator is
  // refreshed.
  void SetUp() override { UpdateDecimalSeparator(); }
  ScopedFormatSettings settings_;
};

TEST_F(TextUtilities, FloatToShortTextTable) {
  // About four significant digits are kept. 123.45678 gives 123.5, 9999.4 stays 9999 but 9999.6
  // rounds up to 1E4, and 12345.6 turns to exponent form as 1.235E4. Small values keep their
  // leading zeros down to 0.00001235, while 0.000001 becomes 1E-6.
  const std::pair<double, const char*> cases[] = {
      {3.14159, "3.142"},   {123.45678, "123.5"},        {9999.4, "9999"},  {9999.6, "1E4"},
      {12345.6, "1.235E4"}, {0.000012347, "0.00001235"}, {0.000001, "1E-6"}};
  // Streaming v into the message names the input that failed.
  for (const auto& [v, text] : cases) EXPECT_EQ(FloatToShortText(v), text) << v;
}

TEST_F(TextUtilities, IsZeroAndSignedText) {
  // The zero threshold lies between 9.99e-9 and 1e-8 in magnitude on both signs, and NaN is not
  // taken as zero.
  EXPECT_FALSE(IsZero(1e-8));
  EXPECT_TRUE(IsZero(9.99e-9));
  EXPECT_TRUE(IsZero(-9.99e-9));
  EXPECT_FALSE(IsZero(std::nan("")));
  // The sign is written spaced before the magnitude; zero is expected with " - ".
  EXPECT_EQ(SignedNumberText(2.5), " + 2.5");
  EXPECT_EQ(SignedNumberText(-2.5), " - 2.5");
  EXPECT_EQ(SignedNumberText(0), " - 0");
  EXPECT_EQ(SignedNumberText(0.1), " + 0.1");
}

TEST_F(TextUtilities, ParseNumberLenientTable) {
  // Characters that cannot extend the number are skipped rather than rejected: "5-3" reads 53,
  // "1.2.3" reads 1.23, "1 000" reads 1000 and "1e2e3" reads 1e23. Text without digits, "Nan" and
  // "Inf" included, reads 0, and a comma works as a decimal separator as well as the point.
  const std::pair<const char*, double> cases[] = {
      {"12.5", 12.5},  {"1,5", 1.5}, {"", 0},         {"abc", 0},
      {"1.2.3", 1.23}, {"5-3", 53},  {"1 000", 1000}, {"t=-4.5e-2 s", -0.045},
      {"E5", 5},       {"-", 0},     {"+", 0},        {"1e2e3", 1e23},
      {"+7", 7},       {"Nan", 0},   {"Inf", 0},      {"2,5 кг", 2.5}};
  for (const auto& [text, v] : cases) EXPECT_EQ(ParseNumberLenient(text), v) << text;
  // A lone separator, or an exponent or sign with no digits to complete it, throws EConvertError
  // instead of reading 0.
  for (const char* text : {".", "5e", "5e-", "-,"})
    EXPECT_THROW(ParseNumberLenient(text), EConvertError) << text;
}

TEST_F(TextUtilities, LenientReadingUsesTheSystemSeparator) {
  // With a comma as the system separator both separators still parse, but formatting follows the
  // system and writes "1,25".
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  FormatSettings() = comma;
  UpdateDecimalSeparator();
  EXPECT_EQ(ParseNumberLenient("1.25"), 1.25);
  EXPECT_EQ(ParseNumberLenient("1,25"), 1.25);
  EXPECT_EQ(FloatToShortText(1.25), "1,25");
  // Putting back the default settings and refreshing keeps the comma from staying in effect after
  // this test.
  FormatSettings() = TFormatSettings();
  UpdateDecimalSeparator();
}

TEST_F(TextUtilities, Splitting) {
  StrVector items;
  // Runs of blanks and tabs count as one separator, so leading and trailing blanks give no empty
  // items.
  EXPECT_EQ(SplitByBlanks("  a  b\tc ", items), 3);
  EXPECT_EQ(items[0], "a");
  EXPECT_EQ(items[2], "c");
  EXPECT_EQ(SplitByBlanks("1 - 2 -", items), 3);  // a middle "-" is an item, a last one is not
  EXPECT_EQ(items[1], "-");
  // Each item is cut to 30 bytes, so a 40-character word comes back with 30.
  EXPECT_EQ(SplitByBlanks(std::string(40, 'x'), items), 1);
  EXPECT_EQ(items[0], std::string(30, 'x'));
  // Cuts keep whole UTF-8 characters: 16 two-byte letters cut to 30 bytes leave 15 letters.
  std::string cyrillic;
  for (int i = 0; i < 16; ++i) cyrillic += "ж";
  SplitByBlanks(cyrillic, items);
  EXPECT_EQ(items[0].size(), 30u);
  std::string many;
  for (int i = 0; i < 150; ++i) many += "v ";
  // Counting stops at 101: 150 items give 101.
  EXPECT_EQ(SplitByBlanks(many, items), 101);
  // Blanks stay inside delimited items, and the empty item between ";;" is dropped, giving "a", "b
  // c", "d".
  EXPECT_EQ(SplitByDelimiters("a;b c;;d", ";", items), 3);
  EXPECT_EQ(items[1], "b c");
  EXPECT_EQ(IntegerToText(-12), "-12");
  EXPECT_EQ(TextToInteger(" 12 "), 12);
  // Surrounding blanks are accepted but a fraction is not.
  EXPECT_THROW(TextToInteger("1.5"), EConvertError);
}

TEST_F(TextUtilities, NumberAndIntegerLists) {
  NumVector values{};
  int count = 0;
  // '*', '+' and '/' separate values as blanks and tabs do, so this line gives six values from 1.5
  // to 6.
  ParseNumberList("1.5 2*3+4/5\t6", values, count);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(values[0], 1.5);
  EXPECT_EQ(values[5], 6);
  // Each value is written back with a point and followed by the separator; empty input returns
  // "0".
  EXPECT_EQ(ParseNumberListTexts("1,5  -2", " ", values, count), "1.5 -2 ");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ParseNumberListTexts("", " ", values, count), "0");
  // The spaced variant splits only on blanks and drops the '*', so "1*2 3" reads 12 and 3.
  ParseNumberListSpaced("1*2 3", values, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(values[0], 12);

  IntVector ints{};
  // Results start at ints[1], and "a-b" expands to the whole range: "1-3,5" gives 1, 2, 3, 5.
  ParseIntegerList("1-3,5", ints, count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ((std::vector<int>{ints[1], ints[2], ints[3], ints[4]}), (std::vector<int>{1, 2, 3, 5}));
  // A descending range keeps only its first number, so "3-1 7" gives 3 and 7.
  ParseIntegerList("3-1 7", ints, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ints[1], 3);
  EXPECT_EQ(ints[2], 7);
  // Expansion stops at element 100, leaving count 100 with ints[100] = 100.
  ParseIntegerList("1-1000", ints, count);
  EXPECT_EQ(count, 100);  // never past element 100
  EXPECT_EQ(ints[100], 100);
}

TEST_F(TextUtilities, SmallRoutines) {
  // Both ends are trimmed and each inner run of blanks becomes one space.
  EXPECT_EQ(CollapseBlanks("  a   b  c "), "a b c");
  // A leading comma or minus counts as the start of a number, a leading plus does not.
  EXPECT_TRUE(StartsLikeNumber(",5"));
  EXPECT_TRUE(StartsLikeNumber("-1"));
  EXPECT_FALSE(StartsLikeNumber("+1"));
  EXPECT_FALSE(StartsLikeNumber(""));
  std::string head, tail;
  // Only the first separator splits; with none, both parts come back empty.
  SplitAtFirst("key=value=x", '=', head, tail);
  EXPECT_EQ(head, "key");
  EXPECT_EQ(tail, "value=x");
  SplitAtFirst("k", '=', head, tail);
  EXPECT_TRUE(head.empty() && tail.empty());
  // Halves go to the even integer (2.5 to 2, 3.5 to 4, -2.5 to -2) and NaN gives 0.
  EXPECT_EQ(RoundToInteger(2.5), 2);
  EXPECT_EQ(RoundToInteger(3.5), 4);
  EXPECT_EQ(RoundToInteger(-2.5), -2);
  EXPECT_EQ(RoundToInteger(std::nan("")), 0);
  std::uint8_t digits = 0, decimals = 0;
  ChooseDisplayDigits(0, digits, decimals);
  EXPECT_EQ(digits, 1);
  EXPECT_EQ(decimals, 0);
  ChooseDisplayDigits(0.05, digits, decimals);  // g = 0.01
  EXPECT_EQ(digits, 2);
  EXPECT_EQ(decimals, 4);
  ChooseDisplayDigits(123, digits, decimals);  // g = 20
  EXPECT_EQ(digits, 2);
  EXPECT_EQ(decimals, 4);
}

TEST_F(TextUtilities, VectorRoutines) {
  NumVector v{};
  v[0] = 1.5;
  v[3] = 2;
  // Length runs to the last nonzero element, so inner zeros count: with v[3] set the length is 4,
  // while an all-zero vector reports 1.
  EXPECT_EQ(NumVectorLength(v), 4);
  EXPECT_EQ(NumVectorText(v), "1.5 0 0 2 ");
  EXPECT_EQ(NumVectorRangeText(v, 3, 2), "0 2 ");
  // A start of -1 gives an empty text.
  EXPECT_EQ(NumVectorRangeText(v, -1, 2), "");
  NumVector r{};
  // Only the used length is reversed, and that length is returned.
  EXPECT_EQ(ReverseNumVector(v, r), 4);
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(r[3], 1.5);
  // Each element moves up one place and element 0 keeps its value, so 1.5 appears at both 0 and 1.
  ShiftNumVectorRight(v);
  EXPECT_EQ(v[0], 1.5);
  EXPECT_EQ(v[1], 1.5);
  EXPECT_EQ(v[4], 2);
  NumVector empty{};
  EXPECT_EQ(NumVectorLength(empty), 1);

  ByteVector bits{};
  // The expected text shows 13 as bits 1 0 1 1, least significant first, and BitsToInteger reads
  // them back.
  IntegerToBits(13, bits);
  EXPECT_EQ(ByteVectorLength(bits), 4);
  EXPECT_EQ(BitsToInteger(bits), 13u);
  EXPECT_EQ(ByteVectorRangeText(bits, 1, 4), "1 0 1 1 ");
  ByteVector copy{};
  copy[0] = 9;
  // Element 0 of the target is left as it was, so copy[0] keeps 9.
  CopyByteVector(bits, copy);
  EXPECT_EQ(copy[0], 9);
  EXPECT_EQ(copy[3], 1);

  StrVector s{};
  s[0] = "a";
  s[2] = "c";
  // Each element up to the last nonempty one is followed by '|', empty ones included.
  EXPECT_EQ(StrVectorText(s), "a||c|");
  StrVector rs{};
  ReverseStrVector(s, rs);
  EXPECT_EQ(rs[0], "c");
  IntVector iv{};
  iv[1] = 7;
  EXPECT_EQ(IntVectorText(iv), "0 7 ");
  NumVector nv{};
  IntVectorToNumVector(iv, nv);
  EXPECT_EQ(nv[1], 7);
  nv[2] = 2.5;
  // 2.5 becomes the integer 2.
  NumVectorToIntVector(nv, iv);
  EXPECT_EQ(iv[2], 2);
  StrVector sv{};
  NumVectorToStrVector(nv, sv);
  EXPECT_EQ(sv[2], "2.5");
  StrVectorToNumVector(sv, nv);
  EXPECT_EQ(nv[2], 2.5);
}

}  // namespace
