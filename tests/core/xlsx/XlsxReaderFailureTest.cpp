// The reader's failures, and its chunked reading, which must give what the sequential one gives.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/xlsx/XlsxReader.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// The sequential reading (the whole sheet data one chunk) and chunks of a few rows on threads.
struct Reading {
  const char* Name;
  std::size_t ChunkBytes;
  int Threads;
};
const Reading kReadings[] = {{"sequential", std::size_t{1} << 30, 1}, {"chunked", 40, 3}};

TXlsxReadResult Read(const std::string& path, const Reading& how,
                     std::uint64_t maxPartBytes = std::uint64_t{8} << 30) {
  TXlsxReadOptions options = ChunkedReading(path, how.ChunkBytes, how.Threads);
  options.MaxPartBytes = maxPartBytes;
  return ReadFirstWorksheet(options);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TWorkbookXml WithData(const std::string& sheetData) {
  TWorkbookXml w;
  w.SheetData = sheetData;
  return w;
}

TWorkbookXml WithSheet(const std::string& sheet) {
  TWorkbookXml w;
  w.Sheet = sheet;
  return w;
}

std::string Rows(int from, int to) {
  std::string xml;
  for (int r = from; r <= to; ++r) {
    std::string n = std::to_string(r);
    xml += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
           "\" t=\"inlineStr\"><is><t>b" + n + "</t></is></c></row>";
  }
  return xml;
}

TEST(XlsxReaderFailure, FilesThatDoNotOpen) {
  TempDir dir;
  const std::string good = dir / "good.xlsx";
  WriteWorkbook(good, WithData(Rows(1, 50)));
  const std::string goodBytes = ReadBytes(good);

  struct Case {
    const char* What;
    std::function<void(const std::string&)> Write;
  };
  const std::vector<Case> cases = {
      {"text", [](const std::string& p) { WriteBytes(p, "Time;Value\n1;2\n"); }},
      {"compound document (.xls)",
       [](const std::string& p) {
         WriteBytes(p, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
       }},
      {"zip without a workbook (.ods)",
       [](const std::string& p) {
         WriteZip(p, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                      {"content.xml", "<office:document-content/>"}});
       }},
      {"truncated file",
       [&](const std::string& p) { WriteBytes(p, goodBytes.substr(0, goodBytes.size() / 2)); }},
      {"sheet part missing",
       [](const std::string& p) {
         auto parts = WorkbookParts(WithData(Rows(1, 2)));
         parts.pop_back();
         WriteZip(p, parts);
       }},
      {"broken XML before the sheet data",
       [](const std::string& p) {
         WriteWorkbook(p, WithSheet("<worksheet><sheetPr><bad</sheetPr><sheetData>" + Rows(1, 2) +
                                    "</sheetData></worksheet>"));
       }},
      {"broken shared strings",
       [](const std::string& p) {
         TWorkbookXml w = WithData(Rows(1, 2));
         w.SharedStrings = "<si><t>x</si>";
         w.HasSharedStrings = true;
         WriteWorkbook(p, w);
       }},
      {"broken styles",
       [](const std::string& p) {
         TWorkbookXml w = WithData(Rows(1, 2));
         w.Styles = "<styleSheet>";
         WriteWorkbook(p, w);
       }},
      {"column beyond XFD",
       [](const std::string& p) {
         WriteWorkbook(p, WithData(Rows(1, 20) + R"(<row r="21"><c r="XFE21"><v>1</v></c></row>)"));
       }},
      {"row beyond 1048576",
       [](const std::string& p) {
         WriteWorkbook(p, WithData(Rows(1, 20) + R"(<row r="1048577"><c><v>1</v></c></row>)"));
       }},
      {"cell beyond 1048576 rows",
       [](const std::string& p) {
         WriteWorkbook(p,
                       WithData(Rows(1, 20) + R"(<row r="21"><c r="A1048577"><v>1</v></c></row>)"));
       }},
  };
  for (const Reading& how : kReadings) {
    for (const Case& c : cases) {
      std::string path = dir / "case.xlsx";
      c.Write(path);
      TXlsxReadResult r = Read(path, how);
      EXPECT_EQ(r.Status, TXlsxStatus::OpenFailed) << c.What << ", " << how.Name;
      EXPECT_FALSE(r.Error.empty()) << c.What;
      EXPECT_EQ(r.Cells.Get(0, 0), "") << c.What << ", " << how.Name;
    }
    // A part that inflates beyond the bound.
    TXlsxReadResult r = Read(good, how, 1000);
    EXPECT_EQ(r.Status, TXlsxStatus::OpenFailed) << how.Name;
    EXPECT_EQ(Read(good, how).Status, TXlsxStatus::Ok) << how.Name;
  }
}

// The sheet data breaks off: the cell that could not be read is named, the cells before it stay.
TEST(XlsxReaderFailure, SheetDataThatBreaksOff) {
  const std::string head = "<worksheet><sheetData>";
  struct Case {
    const char* What;
    std::string Sheet;
    int Row, Column;  // of the failed cell
  };
  const std::vector<Case> cases = {
      {"bad XML in a cell",
       head + Rows(1, 10) + R"(<row r="11"><c r="A11"><v>11</v></c><c r="B11"><v>6</x></c></row>)" +
           Rows(12, 20) + "</sheetData></worksheet>",
       10, 1},
      {"bad XML between cells",
       head + Rows(1, 10) + R"(<row r="11"><c r="A11"><v>11</v></c><<c r="B11"/></row>)" +
           "</sheetData></worksheet>",
       10, 1},
      {"shared string out of range",
       head + Rows(1, 10) +
           R"(<row r="11"><c r="A11"><v>11</v></c><c r="B11" t="s"><v>3</v></c></row>)" +
           "</sheetData></worksheet>",
       10, 1},
      {"number that does not read",
       head + Rows(1, 10) +
           R"(<row r="11"><c r="A11"><v>11</v></c><c r="B11"><v>1,5</v></c></row>)" +
           "</sheetData></worksheet>",
       10, 1},
      {"bad boolean",
       head + Rows(1, 10) +
           R"(<row r="11"><c r="A11"><v>11</v></c><c r="B11" t="b"><v>2</v></c></row>)" +
           "</sheetData></worksheet>",
       10, 1},
      {"bad cell reference",
       head + Rows(1, 10) + R"(<row r="11"><c r="A11"><v>11</v></c><c r="B0"><v>1</v></c></row>)" +
           "</sheetData></worksheet>",
       10, 1},
      {"part ends inside a cell",
       head + Rows(1, 10) + R"(<row r="11"><c r="A11"><v>11</v></c><c r="B11"><v>4)", 10, 1},
      {"part ends after a row",
       head + Rows(1, 10) + R"(<row r="11"><c r="A11"><v>11</v></c></row>)", 11, 0},
  };
  TempDir dir;
  for (const Reading& how : kReadings) {
    for (const Case& c : cases) {
      std::string path = dir / "broken.xlsx";
      WriteWorkbook(path, WithSheet(c.Sheet));
      TXlsxReadResult r = Read(path, how);
      std::string where = std::string(c.What) + ", " + how.Name;
      ASSERT_EQ(r.Status, TXlsxStatus::ReadFailed) << where;
      EXPECT_EQ(r.FailedRow, c.Row) << where;
      EXPECT_EQ(r.FailedColumn, c.Column) << where;
      EXPECT_EQ(r.Cells.Get(0, 0), "1") << where;
      EXPECT_EQ(r.Cells.Get(1, 9), "b10") << where;
      EXPECT_EQ(r.Cells.Get(0, 10), "11") << where;
      EXPECT_EQ(r.Cells.Get(1, 10), "") << where;
      EXPECT_EQ(r.Cells.Get(0, 11), "") << where;
      EXPECT_EQ(r.LastRow, 10) << where;
    }
  }
}

// Bytes of a deflated sheet part overwritten in the middle: a broken stream inside the sheet data.
TEST(XlsxReaderFailure, CorruptedCompressedSheet) {
  TempDir dir;
  std::string path = dir / "corrupt.xlsx";
  WriteWorkbook(path, WithData(Rows(1, 20000)));
  std::string bytes = ReadBytes(path);
  const std::string name = "xl/worksheets/sheet1.xml";
  std::size_t header = bytes.find(name) - 30;  // the local header comes first
  ASSERT_EQ(bytes.compare(header, 4, "PK\x03\x04"), 0);
  auto le16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
  };
  std::uint32_t compressed = 0;
  std::memcpy(&compressed, bytes.data() + header + 18, 4);
  std::size_t data = header + 30 + le16(header + 26) + le16(header + 28);
  for (std::size_t i = 0; i < 64; ++i) bytes[data + compressed / 2 + i] ^= 0x5A;
  WriteBytes(path, bytes);

  for (const Reading& how : kReadings) {
    TXlsxReadResult r = Read(path, how);
    ASSERT_EQ(r.Status, TXlsxStatus::ReadFailed) << how.Name;
    EXPECT_GT(r.FailedRow, 100) << how.Name;
    EXPECT_LT(r.FailedRow, 20000) << how.Name;
    EXPECT_EQ(r.Cells.Get(0, 0), "1") << how.Name;
    EXPECT_EQ(r.Cells.Get(1, 99), "b100") << how.Name;
    EXPECT_EQ(r.Cells.Get(0, r.FailedRow + 1), "") << how.Name;
  }
}

// A part whose stored CRC-32 does not match its bytes: a part read to its end is refused; the
// sheet part, whose reading ends with its sheet data before the part's end, reads as it is.
TEST(XlsxReaderFailure, PartWithAWrongSum) {
  struct Case {
    const char* Part;
    TXlsxStatus Status;
  };
  for (Case c : {Case{"xl/workbook.xml", TXlsxStatus::OpenFailed},
                 Case{"xl/worksheets/sheet1.xml", TXlsxStatus::Ok}}) {
    TempDir dir;
    std::string path = dir / "sum.xlsx";
    WriteWorkbook(path, WithData(Rows(1, 2000)));
    std::string bytes = ReadBytes(path);
    // The sum stands in the part's local header (at 14) and in its central directory entry (16).
    std::size_t local = bytes.find(c.Part) - 30;
    ASSERT_EQ(bytes.compare(local, 4, "PK\x03\x04"), 0) << c.Part;
    std::size_t central = bytes.find(c.Part, local + 31) - 46;
    ASSERT_EQ(bytes.compare(central, 4, "PK\x01\x02"), 0) << c.Part;
    bytes[local + 14] = static_cast<char>(bytes[local + 14] ^ 1);
    bytes[central + 16] = static_cast<char>(bytes[central + 16] ^ 1);
    WriteBytes(path, bytes);

    for (const Reading& how : kReadings) {
      TXlsxReadResult r = Read(path, how);
      EXPECT_EQ(r.Status, c.Status) << c.Part << " " << how.Name << " " << r.Error;
      if (c.Status == TXlsxStatus::Ok) {
        EXPECT_EQ(r.Cells.Get(1, 1999), "b2000") << how.Name;
      }
    }
  }
}

// Chunks are cut after row end tags; rows without numbers, comments, CDATA and processing
// instructions holding "</row>" and "</sheetData>", and prefixed tags must give what the
// sequential reading gives, and none of them ends the sheet data.
TEST(XlsxReaderFailure, ChunkedReadingMatchesTheSequentialOne) {
  std::string data;
  for (int r = 1; r <= 600; ++r) {
    std::string n = std::to_string(r);
    std::string rowAttr = r % 7 == 0 ? "" : " r=\"" + n + "\"";  // every 7th row has no number
    data += "<x:row" + rowAttr + "><x:c><x:v>" + n + "</x:v></x:c>";
    if (r % 50 == 0)
      data +=
          "<!-- </x:row></x:sheetData> --><x:c t=\"str\"><x:v><![CDATA[a</x:row>b"
          "</x:sheetData>]]></x:v></x:c><?pi </x:row></x:sheetData>?>";
    if (r % 30 == 0) data += "<x:c r=\"F" + n + "\" t=\"b\"><x:f>A1</x:f><x:v></x:v></x:c>";
    data +=
        "<x:c r=\"D" + n + "\" t=\"inlineStr\"><x:is><x:t>d" + n + "</x:t></x:is></x:c></x:row >";
  }
  std::string sheet =
      "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<x:sheetData>" +
      data + "</x:sheetData ><x:mergeCells/></x:worksheet>";
  TempDir dir;
  WriteWorkbook(dir / "chunks.xlsx", WithSheet(sheet));
  TXlsxReadResult seq = Read(dir / "chunks.xlsx", kReadings[0]);
  ASSERT_EQ(seq.Status, TXlsxStatus::Ok) << seq.Error;
  EXPECT_EQ(seq.Cells.Get(1, 49), "a</x:row>b</x:sheetData>");
  EXPECT_EQ(seq.Cells.Get(3, 599), "d600");
  for (std::size_t chunk : {40u, 300u, 5000u}) {
    TXlsxReadResult r = Read(dir / "chunks.xlsx", {"chunked", chunk, 4});
    ASSERT_EQ(r.Status, TXlsxStatus::Ok) << chunk << ": " << r.Error;
    EXPECT_EQ(r.LastRow, 599);
    EXPECT_EQ(r.LastColumn, 3);
    for (int row = 0; row < 600; ++row)
      for (int col = 0; col < 4; ++col)
        ASSERT_EQ(r.Cells.Get(col, row), seq.Cells.Get(col, row))
            << "chunk " << chunk << ", cell " << col << "/" << row;
  }
}

// A cell outside any row and without a position of its own takes the next column after the cell
// before it, in the row of the row element before it, as a cell inside that row would; a row
// after it without a number is still the next row. Chunks cut before such cells read them so.
TEST(XlsxReaderFailure, CellsOutsideAnyRowReadTheSameWhateverTheChunks) {
  auto inlineCell = [](const std::string& ref, const std::string& text) {
    return "<c" + (ref.empty() ? "" : " r=\"" + ref + "\"") + " t=\"inlineStr\"><is><t>" + text +
           "</t></is></c>";
  };
  std::string data =
      "<row r=\"1\">" + inlineCell("A1", "Время") + inlineCell("B1", "T1") + "</row>";
  for (int r = 2; r <= 200; ++r) {
    const std::string n = std::to_string(r);
    data += (r % 30 == 0 ? "<row>" : "<row r=\"" + n + "\">") + inlineCell("A" + n, "a" + n) +
            "<c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
    if (r % 10 == 0) data += inlineCell("", "s" + n);
    if (r % 20 == 0) data += inlineCell("", "t" + n);
    if (r % 45 == 0) data += inlineCell("F" + n, "f" + n) + inlineCell("", "g" + n);
  }
  data = inlineCell("", "first") + data;
  TempDir dir;
  WriteWorkbook(dir / "outside.xlsx", WithData(data));
  for (const Reading& how : {kReadings[0], kReadings[1], Reading{"chunked", 300, 4},
                             Reading{"chunked on one thread", 40, 1}}) {
    SCOPED_TRACE(how.Name + std::string(" ") + std::to_string(how.ChunkBytes));
    const TXlsxReadResult r = Read(dir / "outside.xlsx", how);
    ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
    EXPECT_EQ(r.LastRow, 199);
    EXPECT_EQ(r.LastColumn, 6);
    // The cell before the first row is the first row's first cell, which the row then writes.
    EXPECT_EQ(r.Cells.Get(0, 0), "Время");
    EXPECT_EQ(r.Cells.Get(1, 0), "T1");
    for (int row = 1; row < 200; ++row) {
      const std::string n = std::to_string(row + 1);
      const int r1 = row + 1;
      ASSERT_EQ(r.Cells.Get(0, row), "a" + n);
      ASSERT_EQ(r.Cells.Get(1, row), n);
      ASSERT_EQ(r.Cells.Get(2, row), r1 % 10 == 0 ? "s" + n : "");
      ASSERT_EQ(r.Cells.Get(3, row), r1 % 20 == 0 ? "t" + n : "");
      ASSERT_EQ(r.Cells.Get(5, row), r1 % 45 == 0 ? "f" + n : "");
      // After a cell with its own position: the next column, still in the row before.
      ASSERT_EQ(r.Cells.Get(6, row), r1 % 45 == 0 ? "g" + n : "");
    }
  }
}

TEST(XlsxReaderFailure, ProgressRisesAndCancels) {
  TempDir dir;
  WriteWorkbook(dir / "p.xlsx", WithData(Rows(1, 100000)));
  std::vector<double> seen;
  TXlsxReadOptions options;
  options.FileName = dir / "p.xlsx";
  options.Progress = [&](double f) {
    seen.push_back(f);
    return true;
  };
  EXPECT_EQ(ReadFirstWorksheet(options).Status, TXlsxStatus::Ok);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1.0);

  options.Progress = [](double f) { return f < 0.3; };
  TXlsxReadResult r = ReadFirstWorksheet(options);
  EXPECT_EQ(r.Status, TXlsxStatus::Cancelled);
  EXPECT_EQ(r.Cells.Get(0, 0), "");
}

}  // namespace

namespace {

// Random bytes of the sheet XML overwritten: every reading ends with a status, a failed cell
// inside the sheet limits, and the same outcome chunked as sequential.
TEST(XlsxReaderFailure, DamagedSheetsNeverBreakTheReader) {
  TWorkbookXml w;
  w.SharedStrings = "<si><t>s0</t></si><si><r><t>s</t></r><r><t>1</t></r></si>";
  w.HasSharedStrings = true;
  w.Styles =
      "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>";
  w.Sheet = "<worksheet><dimension ref=\"A1:C30\"/><sheetData>";
  for (int r = 1; r <= 30; ++r) {
    std::string n = std::to_string(r);
    w.Sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"><v>4492" + n +
               ".5</v></c><c r=\"B" + n + "\" t=\"s\"><v>" + std::to_string(r % 2) +
               "</v></c><c r=\"C" + n + "\" t=\"inlineStr\"><is><t>c_x0041_" + n +
               "</t></is></c></row>";
  }
  w.Sheet += "</sheetData></worksheet>";
  std::vector<TZipPart> parts = WorkbookParts(w);
  const std::string original = parts.back().Content;
  const std::string specials = "<>/\"=&;:x_0 \x80\xff";
  std::mt19937 rng(5);
  TempDir dir;
  for (int i = 0; i < 300; ++i) {
    std::string damaged = original;
    for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k)
      damaged[rng() % damaged.size()] = specials[rng() % specials.size()];
    parts.back().Content = damaged;
    WriteZip(dir / "damaged.xlsx", parts, true);
    TXlsxReadResult seq = Read(dir / "damaged.xlsx", kReadings[0]);
    TXlsxReadResult chunked = Read(dir / "damaged.xlsx", kReadings[1]);
    ASSERT_EQ(seq.Status, chunked.Status) << damaged;
    ASSERT_EQ(seq.FailedRow, chunked.FailedRow) << damaged;
    ASSERT_EQ(seq.FailedColumn, chunked.FailedColumn) << damaged;
    ASSERT_LT(seq.FailedRow, kXlsxMaxRows);
    ASSERT_LT(seq.FailedColumn, kXlsxMaxColumns);
    for (int row = 0; row < 31; ++row)
      for (int col = 0; col < 3; ++col)
        ASSERT_EQ(seq.Cells.Get(col, row), chunked.Cells.Get(col, row)) << damaged;
  }
}

}  // namespace

namespace {

// The place in a read error's text counts from the start of the sheet part (lines from 1,
// characters from 0), whatever the chunks the sheet data was cut into.
TEST(XlsxReaderFailure, ErrorPlacesCountFromThePartStart) {
  std::string sheet = "<?xml version=\"1.0\"?>\n<worksheet>\n  <sheetPr/>\n  <sheetData>";
  for (int r = 1; r <= 300; ++r) {
    std::string n = std::to_string(r);
    sheet += "\r\n    <row r=\"" + n + "\">\n      <c r=\"A" + n + "\" t=\"inlineStr\"><is><t>Ж" +
             n + "</t></is></c>";
    sheet += r == 250 ? "<c r=\"B250\"><v>1</x></c>" : "";
    sheet += "\n    </row>";
  }
  sheet += "\n  </sheetData>\n</worksheet>\n";
  std::size_t bad = sheet.find("</x>") + 2;  // a mismatched end tag is placed at its name
  std::size_t lineStart = sheet.find_last_of("\r\n", bad) + 1;
  std::size_t line = 1;
  for (std::size_t i = 0; i < bad; ++i)
    line += sheet[i] == '\n' || (sheet[i] == '\r' && sheet[i + 1] != '\n');
  std::size_t column = 0;
  for (std::size_t i = lineStart; i < bad; ++i)
    column += (static_cast<unsigned char>(sheet[i]) & 0xC0) != 0x80;
  const std::string place =
      "at line " + std::to_string(line) + ", column " + std::to_string(column);

  TempDir dir;
  WriteWorkbook(dir / "place.xlsx", WithSheet(sheet));
  for (std::size_t chunk :
       {std::size_t{1} << 30, std::size_t{40}, std::size_t{700}, std::size_t{5000}}) {
    for (int threads : {1, 3}) {
      TXlsxReadResult r = Read(dir / "place.xlsx", {"chunked", chunk, threads});
      ASSERT_EQ(r.Status, TXlsxStatus::ReadFailed) << chunk;
      EXPECT_EQ(r.FailedRow, 249);
      EXPECT_EQ(r.FailedColumn, 1);
      EXPECT_NE(r.Error.find(place), std::string::npos)
          << chunk << ": " << r.Error << " / " << place;
    }
  }
}

}  // namespace
