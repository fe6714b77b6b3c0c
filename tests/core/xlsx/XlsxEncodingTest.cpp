// Sheet parts in the encodings XML allows: read as their UTF-8 text is, for every chunk size and
// thread count; an encoding the reader does not read refuses the file.

#include "core/xlsx/XlsxEncoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/xlsx/XlsxReader.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using xlsx_detail::TTextEncoding;
using xlsx_detail::TUtf8Converter;

// Feeds the bytes to the converter in pieces of `split` bytes and then calls Finish for whatever
// it still holds, such as a last odd byte; a split larger than the input, as size+1, feeds
// everything in one piece.
std::string Convert(const std::string& bytes, TTextEncoding from, std::size_t split) {
  TUtf8Converter converter(from);
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += split)
    converter.Append(std::string_view(bytes).substr(at, split), out);
  converter.Finish(out);
  return out;
}

// UTF-16 with surrogate pairs, lone surrogates and a last odd byte, in blocks of every size.
TEST(XlsxEncoding, Utf16ConvertsTheSameInBlocksOfAnySize) {
  std::mt19937 rng(9);
  // Among these units are a surrogate pair (0xD83D then 0xDE00), a lone low and a lone high
  // surrogate, the byte-order mark, a newline and '<'.
  const std::vector<std::uint16_t> units = {0x41,   0x416,  0x20AC, 0xD83D, 0xDE00,
                                            0xDC00, 0xD800, 0xFEFF, 0x0A,   0x3C};
  for (int i = 0; i < 200; ++i) {
    std::string le, be;
    for (int k = static_cast<int>(rng() % 40); k > 0; --k) {
      std::uint16_t u = units[rng() % units.size()];
      le += static_cast<char>(u & 0xFF);
      le += static_cast<char>(u >> 8);
      be += static_cast<char>(u >> 8);
      be += static_cast<char>(u & 0xFF);
    }
    // A quarter of the inputs get one more byte, so their length is odd.
    if (rng() % 4 == 0) le += 'x', be += 'x';
    // The conversion in one piece is the reference; the same units in the other byte order, and
    // both orders in blocks of 1 to 7 bytes, must give the same text.
    std::string whole = Convert(le, TTextEncoding::Utf16LE, le.size() + 1);
    EXPECT_EQ(Convert(be, TTextEncoding::Utf16BE, be.size() + 1), whole);
    for (std::size_t split = 1; split <= 7; ++split) {
      EXPECT_EQ(Convert(le, TTextEncoding::Utf16LE, split), whole) << split;
      EXPECT_EQ(Convert(be, TTextEncoding::Utf16BE, split), whole) << split;
    }
  }
  // The mark at the start gives no output, and blocks of 3 bytes cut through the surrogate pair.
  EXPECT_EQ(
      Convert(std::string("\xFF\xFE<\0\x3D\xD8\x00\xDE\x16\x04", 10), TTextEncoding::Utf16LE, 3),
      "<\xF0\x9F\x98\x80\xD0\x96");
  // A lone high surrogate followed by 'A', fed one byte at a time, gives the replacement character
  // and then 'A'.
  EXPECT_EQ(Convert(std::string("\x00\xD8"
                                "A\0",
                                4),
                    TTextEncoding::Utf16LE, 1),
            "\xEF\xBF\xBD"
            "A");
}

// The UTF-16 code units of UTF-8 text, in either byte order.
std::string Utf16(const std::string& utf8, bool little, bool mark) {
  // Decodes the UTF-8 by its lead byte: under 0x80 one byte, under 0xE0 two, under 0xF0 three,
  // otherwise four; it expects well-formed input.
  std::vector<std::uint32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the lead byte: for n 2 the mask is 0xFF >> 3, which is 0x1F.
    std::uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    points.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  std::string out;
  auto unit = [&](std::uint32_t u) {
    out += static_cast<char>(little ? u & 0xFF : u >> 8);
    out += static_cast<char>(little ? u >> 8 : u & 0xFF);
  };
  if (mark) unit(0xFEFF);
  for (std::uint32_t cp : points) {
    // Code points from 0x10000 become a surrogate pair: 0x1F600 - 0x10000 is 0xF600, giving 0xD800
    // + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// Takes every non-ASCII lead byte as the start of a two-byte sequence, so it serves texts whose
// characters all lie below 0x100, as the one given here.
std::string Latin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += utf8[i];
    } else {
      // For C3 A9 this is (0x03 << 6) | 0x29, the single byte 0xE9.
      out += static_cast<char>((b & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      ++i;
    }
  }
  return out;
}

// The declaration names `encoding`; each of 400 rows holds its number in A and `text` followed by
// the number in B as an inline string.
std::string Sheet(const std::string& encoding, const std::string& text) {
  std::string sheet =
      "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<worksheet><sheetData>";
  for (int r = 1; r <= 400; ++r) {
    std::string n = std::to_string(r);
    sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
             "\" t=\"inlineStr\"><is><t>" + text + n + "</t></is></c></row>";
  }
  return sheet + "</sheetData></worksheet>";
}

TEST(XlsxEncoding, SheetPartsInOtherEncodingsReadAsTheirText) {
  const std::string cyrillic = "Время \xF0\x9F\x98\x80 ";
  const std::string latin = "caf\xC3\xA9 ";
  struct Case {
    const char* What;
    std::string Part;
    std::string Text;  // of B1 without its number; "" when the file does not open
  };
  const std::vector<Case> cases = {
      {"UTF-16LE with a mark", Utf16(Sheet("UTF-16", cyrillic), true, true), cyrillic},
      {"UTF-16BE with a mark", Utf16(Sheet("UTF-16", cyrillic), false, true), cyrillic},
      {"UTF-16LE without a mark", Utf16(Sheet("UTF-16", cyrillic), true, false), cyrillic},
      {"ISO-8859-1", Latin1(Sheet("ISO-8859-1", latin)), latin},
      {"US-ASCII", Sheet("US-ASCII", "plain "), "plain "},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + Sheet("utf-8", cyrillic), cyrillic},
      {"windows-1251", Sheet("windows-1251", "plain "), ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    TWorkbookXml w;
    w.Sheet = c.Part;
    WriteWorkbook(dir / "enc.xlsx", w);
    // One chunk of 1 GiB on one thread, or chunks of 40 bytes on three threads, so that multi-byte
    // characters and the declaration fall across chunk ends.
    for (std::size_t chunk : {std::size_t{1} << 30, std::size_t{40}}) {
      TXlsxReadResult r =
          ReadFirstWorksheet(ChunkedReading(dir / "enc.xlsx", chunk, chunk == 40 ? 3 : 1));
      if (c.Text.empty()) {
        EXPECT_EQ(r.Status, TXlsxStatus::OpenFailed) << c.What;
        continue;
      }
      ASSERT_EQ(r.Status, TXlsxStatus::Ok) << c.What << ": " << r.Error;
      EXPECT_EQ(r.LastRow, 399) << c.What;
      for (int row : {0, 199, 399}) {
        EXPECT_EQ(r.Cells.Get(0, row), std::to_string(row + 1)) << c.What;
        EXPECT_EQ(r.Cells.Get(1, row), c.Text + std::to_string(row + 1)) << c.What;
      }
    }
  }
}

}  // namespace
