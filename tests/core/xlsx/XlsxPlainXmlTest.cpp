// The plain tokenizing of the sheet data against expat, the literal reference: on random sheet
// data, intact and damaged, the cells, warnings and outcome of a chunk read the fast way (or by
// expat where the tokenizer gives up) are those of expat alone.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/xlsx/XlsxSheetParser.h"

namespace {

using namespace xlsx_detail;

// Twelve rows whose numbers rise by 1 or 2, with r attributes sometimes left out, some rows and
// cells self-closed, cells of A to E skipped a quarter of the time, and types that include the
// default, an unknown "q" and values that do not parse ("x", "2", "1,5", empty).
std::string RandomSheetData(std::mt19937& rng) {
  auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
  auto text = [&] {
    const std::string chars = "abc XYZ 019.-+_:]>\"'=/";
    std::string t;
    for (int i = static_cast<int>(rng() % 8); i > 0; --i) t += chars[rng() % chars.size()];
    // One text in forty gets an entity, a newline, a two-byte character, "]]>", a tab or an empty
    // comment.
    if (rng() % 40 == 0) t += pick({"&amp;", "\n", "\xD0\x96", "]]>", "\t", "<!---->"});
    return t;
  };
  // Varies the quote, the blank before the name and blanks around '='.
  auto attribute = [&](const std::string& name, const std::string& value) {
    std::string q = rng() % 5 == 0 ? "'" : "\"";
    std::string blank = rng() % 6 == 0 ? "  " : " ";
    return blank + name + (rng() % 8 == 0 ? " = " : "=") + q + value + q;
  };
  std::string xml;
  int row = 0;
  for (int r = 0; r < 12; ++r) {
    row += 1 + static_cast<int>(rng() % 2);
    std::string n = std::to_string(row);
    xml += "<row";
    if (rng() % 6 != 0) xml += attribute("r", n);
    if (rng() % 3 == 0) xml += attribute("spans", "1:4") + attribute("x14ac:dyDescent", "0.25");
    if (rng() % 10 == 0) {
      xml += "/>";
      continue;
    }
    xml += ">";
    for (int c = 0; c < 5; ++c) {
      if (rng() % 4 == 0) continue;
      std::string ref = std::string(1, static_cast<char>('A' + c)) + n;
      xml += "<c";
      if (rng() % 5 != 0) xml += attribute("r", ref);
      if (rng() % 3 == 0) xml += attribute("s", pick({"0", "1", "2", "7"}));
      std::string type = pick({"", "", "s", "str", "inlineStr", "b", "e", "d", "n", "q"});
      if (!type.empty()) xml += attribute("t", type);
      if (rng() % 9 == 0) {
        xml += "/>";
        continue;
      }
      xml += ">";
      if (rng() % 4 == 0) xml += "<f>" + text() + "</f>";
      if (type == "inlineStr") {
        xml += "<is>" + std::string(rng() % 2 ? "<t>" + text() + "</t>" : "") +
               "<r><rPr><b/></rPr><t" + attribute("xml:space", "preserve") + ">" + text() +
               "</t></r><rPh><t>" + text() + "</t></rPh></is>";
      } else if (rng() % 8 != 0) {
        std::string value =
            type == "s"   ? pick({"0", "1", "2", "9", "x"})
            : type == "b" ? pick({"0", "1", "true", "2"})
            : type == "d" ? pick({"2023-05-17T12:30:15.9996", "2023-05-17", "x"})
            : type == "str" || type == "e" || type == "q"
                ? text()
                : pick({"1", "-2.5", "44927.5", "1E+20", "0.1", "", "1,5", "0.30000000000000004"});
        // An empty value is written either as <v/> or as <v></v>.
        xml += value.empty() && rng() % 2 ? "<v/>" : "<v>" + value + "</v>";
      }
      xml += "</c>";
    }
    xml += rng() % 7 == 0 ? "</row >" : "</row>";
  }
  return xml;
}

// Finish is called only when Feed succeeded; the result is moved out of the parser.
TChunkCells ReadWithExpat(const TSheetContext& context, std::string_view data, int previousRow) {
  TCellScratch scratch;
  TSheetDataParser parser(context, {previousRow, -1}, scratch);
  if (parser.Feed(data)) parser.Finish();
  return std::move(parser.Result());
}

// `plain` tells which way gave the result; when ParsePlain gives up, expat reads the same data
// from the start.
TChunkCells ReadPlainFirst(const TSheetContext& context, std::string_view data, int previousRow,
                           bool& plain) {
  TCellScratch scratch;
  {
    TSheetDataParser parser(context, {previousRow, -1}, scratch);
    plain = parser.ParsePlain(data);
    if (plain) return std::move(parser.Result());
  }
  scratch.Clear();
  return ReadWithExpat(context, data, previousRow);
}

// Outcome is asserted first so that fields are compared only between readings that ended the same
// way; of Apart only the sizes are compared, besides ApartText.
void ExpectSame(const TChunkCells& a, const TChunkCells& b, const std::string& data) {
  ASSERT_EQ(a.Outcome, b.Outcome) << data;
  EXPECT_EQ(a.Error, b.Error) << data;
  EXPECT_EQ(a.FailedRow, b.FailedRow) << data;
  EXPECT_EQ(a.FailedColumn, b.FailedColumn) << data;
  EXPECT_EQ(a.LastRow, b.LastRow) << data;
  EXPECT_EQ(a.LastColumn, b.LastColumn) << data;
  EXPECT_EQ(a.EndRow, b.EndRow) << data;
  EXPECT_EQ(a.EndColumn, b.EndColumn) << data;
  ASSERT_EQ(a.RunColumns, b.RunColumns) << data;
  for (std::size_t k = 0; k < a.Runs.size(); ++k) {
    EXPECT_EQ(a.Runs[k].Rows, b.Runs[k].Rows) << data;
    EXPECT_EQ(a.Runs[k].Ends, b.Runs[k].Ends) << data;
    EXPECT_EQ(a.Runs[k].Text, b.Runs[k].Text) << data;
  }
  ASSERT_EQ(a.Apart.size(), b.Apart.size()) << data;
  EXPECT_EQ(a.ApartText, b.ApartText) << data;
  ASSERT_EQ(a.Warnings.size(), b.Warnings.size()) << data;
  for (std::size_t k = 0; k < a.Warnings.size(); ++k) {
    EXPECT_EQ(a.Warnings[k].Row, b.Warnings[k].Row) << data;
    EXPECT_EQ(a.Warnings[k].Column, b.Warnings[k].Column) << data;
    EXPECT_EQ(a.Warnings[k].Text, b.Warnings[k].Text) << data;
  }
}

// Shared string indices 0 to 2 resolve while 9 and "x" do not; style indices 0 to 2 name the three
// cell formats and 7 lies beyond them.
TEST(XlsxPlainXml, ReadsAsExpatDoesOnRandomSheetData) {
  TSharedStrings strings;
  strings.Add("zero");
  strings.Add("one");
  strings.Add("two");
  const std::vector<TValueKind> formats = {TValueKind::Number, TValueKind::Date,
                                           TValueKind::DateTime};
  TSheetContext context;
  context.Strings = &strings;
  context.CellFormats = &formats;
  std::mt19937 rng(17);
  const std::string specials = "<>/\"'=&;: x_0\x80!?-]";
  // The counters take only the two unbounded reads of each data, up to 3000 for intact and 3000
  // for damaged data (1500 of each times two previous rows).
  int plainIntact = 0, plainDamaged = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string data = RandomSheetData(rng);
    bool damaged = i % 2 == 1;
    // Odd iterations overwrite 1 to 3 random bytes with markup specials, a blank, a digit or a
    // byte of 0x80.
    if (damaged)
      for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k)
        data[rng() % data.size()] = specials[rng() % specials.size()];
    // Each data is read both with -1 and with kUnknownRow as the previous row.
    for (int previousRow : {-1, TSheetDataParser::kUnknownRow}) {
      bool plain = false;
      TChunkCells fast = ReadPlainFirst(context, data, previousRow, plain);
      ExpectSame(fast, ReadWithExpat(context, data, previousRow), data);
      // An ASSERT in ExpectSame only returns from the helper, so the test checks for a fatal
      // failure and stops at the first one.
      if (HasFatalFailure()) return;
      (damaged ? plainDamaged : plainIntact) += plain;
    }
    // Text and tag bounds about as long as the cells and tags themselves.
    TSheetContext bounded = context;
    // Bounds of 4 to 15 bytes, so texts and tags go over MaxTextBytes often and both readings must
    // refuse them alike.
    bounded.MaxTextBytes = 4 + i % 12;
    bool plain = false;
    TChunkCells fast = ReadPlainFirst(bounded, data, -1, plain);
    ExpectSame(fast, ReadWithExpat(bounded, data, -1), data);
    if (HasFatalFailure()) return;
  }
  // Both kinds were read the plain way often enough to mean something.
  EXPECT_GT(plainIntact, 500);
  EXPECT_GT(plainDamaged, 300);
}

}  // namespace
