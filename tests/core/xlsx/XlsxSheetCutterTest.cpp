// The cutter of the sheet data: real row end tags and the real end of the data, never an end tag
// inside a comment, a CDATA section or a processing instruction, however the bytes arrive; its
// work grows linearly with the data whatever the data holds.

#include "core/xlsx/XlsxSheetCutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xlsx_detail::TSheetDataCutter;

// Sheet data written with '|' after each real row end and '^' before the real </sheetData>.
struct Marked {
  std::string Data;
  std::vector<std::uint64_t> RowEnds;
  std::uint64_t End = TSheetDataCutter::kNone;
};

Marked Unmark(const std::string& marked) {
  Marked m;
  for (char c : marked) {
    if (c == '|')
      m.RowEnds.push_back(m.Data.size());
    else if (c == '^')
      m.End = m.Data.size();
    else
      m.Data += c;
  }
  return m;
}

// Feeds `data` in blocks of `block` bytes, cutting at every row end found, as the reader does.
Marked Cut(const std::string& data, std::size_t block) {
  TSheetDataCutter cutter;
  Marked found;
  std::uint64_t from = 0;
  for (std::size_t size = 0; size < data.size();) {
    size = std::min(data.size(), size + block);
    std::string_view window(data.data(), size);
    cutter.Scan(window, 0);
    for (;;) {
      std::uint64_t end = cutter.RowEndAfter(window, 0, from);
      if (end == TSheetDataCutter::kNone) break;
      found.RowEnds.push_back(end);
      from = end;
    }
    if (cutter.DataEnd() != TSheetDataCutter::kNone) {
      found.End = cutter.DataEnd();
      break;
    }
  }
  return found;
}

// Feeds `data` in blocks, dropping everything the cutter no longer needs (the reading in
// pieces): only the end of the data is looked for, and it must still be in the window.
std::uint64_t EndWithDropping(const std::string& data, std::size_t block, std::size_t& held) {
  TSheetDataCutter cutter;
  std::string window;
  std::uint64_t base = 0;
  held = 0;
  for (std::size_t at = 0; at < data.size(); at += block) {
    window += data.substr(at, block);
    held = std::max(held, window.size());
    cutter.Scan(window, base);
    if (cutter.DataEnd() != TSheetDataCutter::kNone) {
      EXPECT_GE(cutter.DataEnd(), base) << "the end was dropped from the window";
      return cutter.DataEnd();
    }
    std::uint64_t keep = std::max(cutter.KeepFrom(), base);
    window.erase(0, keep - base);
    base = keep;
  }
  return TSheetDataCutter::kNone;
}

TEST(XlsxSheetCutter, TakesOnlyRealEndTags) {
  const std::vector<std::string> cases = {
      R"(<row r="1"><c><v>1</v></c></row>|<row r="2"/><row><c/></row >|^</sheetData>)",
      "<x:row><x:c/></x:row\n\t>|<x:row></x:row>|\n^</x:sheetData\r\n>",
      R"(<row><!-- </row> </sheetData> --></row>|<row/><!----></row>|^</sheetData>)",
      R"(<row><c t="str"><v><![CDATA[a</row>b</sheetData>]]c]] >d]]></v></c></row>|^</sheetData>)",
      R"(<row><?pi </row> </sheetData> ? >?></row>|<?x?></row>|^</sheetData>)",
      R"(<row><c><v>Hi!? <!</v></c></rows></arrow></p:rows></row>|^</sheetData>)",
      R"(<row><!DOCTYPE x></row>|<row></row>|^</sheetData>)",
      R"(<row></row>|<!-- -- > </row> ]]> ?> --><![CDATA[<!--]]></row>|^</sheetData>)",
      R"(<row></row>|</sheetDat><sheetData></sheetData x>^</sheetData>)",
      "<row></row  \n  >|</row" + std::string(1100, ' ') + "></sheetData" + std::string(1100, ' ') +
          ">^</sheetData" + std::string(900, ' ') + ">",
  };
  for (const std::string& marked : cases) {
    Marked expected = Unmark(marked);
    for (std::size_t block :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, expected.Data.size()}) {
      Marked found = Cut(expected.Data, block);
      EXPECT_EQ(found.RowEnds, expected.RowEnds) << marked << ", blocks of " << block;
      EXPECT_EQ(found.End, expected.End) << marked << ", blocks of " << block;
      std::size_t held = 0;
      EXPECT_EQ(EndWithDropping(expected.Data, block, held), expected.End) << marked;
    }
  }
}

// Data that is hard to cut: blanks without a row end, characters that start searches, comments
// that never close, an end tag whose blanks go on. The bytes examined per byte of data stay
// bounded, and so do the bytes a reading in pieces holds.
TEST(XlsxSheetCutter, WorkGrowsLinearlyWithTheData) {
  struct Case {
    const char* What;
    std::string Unit;  // repeated to the size
    std::string Head;
  };
  const std::vector<Case> cases = {
      {"blanks", " \n\t ", "<row>"},
      {"search characters", "s!?<r", "<row>"},
      {"names of end tags", "</rowx</sheetDatax", ""},
      {"an open comment", "-- ]]> ?> </row> </sheetData>", "<row><!--"},
      {"an open section of ends", "] ]>", "<row><![CDATA["},
      {"an end tag's blanks", "    ", "<row></sheetData"},
  };
  for (const Case& c : cases) {
    for (std::size_t size : {std::size_t{1} << 18, std::size_t{1} << 20}) {
      std::string data = c.Head;
      while (data.size() < size) data += c.Unit;
      TSheetDataCutter cutter;
      std::uint64_t from = 0;
      for (std::size_t at = 0; at < data.size(); at += 4096) {
        std::string_view window(data.data(), std::min(data.size(), at + 4096));
        cutter.Scan(window, 0);
        for (std::uint64_t end;
             (end = cutter.RowEndAfter(window, 0, from)) != TSheetDataCutter::kNone;)
          from = end;
      }
      EXPECT_LE(cutter.Examined(), 12 * data.size()) << c.What << ", " << size;
      std::size_t held = 0;
      EndWithDropping(data, 4096, held);
      EXPECT_LE(held, 4096u + 1024u + 128u) << c.What << ", " << size;
    }
  }
}

}  // namespace
