/*
 * Makes test workbooks as zip files. WorkbookParts turns a TWorkbookXml into the package parts of
 * a one-sheet workbook, WriteZip stores a list of parts with libzip, and WriteWorkbook chains the
 * two. StylesXml, XmlEscape and the inline-string row helpers make the XML fragments that go into
 * the workbook fields, and ChunkedReading fills reader options for a path with a chosen chunk size
 * and thread count. Failing to create the archive, add an entry or close it throws
 * std::runtime_error.
 */
#include "tests/core/xlsx/XlsxFixtures.h"

#include <zip.h>

#include <stdexcept>

void WriteZip(const std::string& path, const std::vector<TZipPart>& parts, bool stored) {
  int error = 0;
  // ZIP_TRUNCATE replaces any file already at the path, so tests can write one path again and
  // again.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("cannot create " + path);
  for (const TZipPart& part : parts) {
    // With freep 0 libzip neither copies nor frees the buffer and reads it when the archive is
    // closed, so `parts` must stay alive until zip_close, as it does for the length of this call.
    zip_source_t* source = zip_source_buffer(zip, part.Content.data(), part.Content.size(), 0);
    zip_int64_t index = zip_file_add(zip, part.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("cannot add " + part.Name);
    // Each entry is set to stored or deflated on its own.
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                             stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // The entries are written here, so failures of writing show up only at this point.
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + path);
}

std::vector<TZipPart> WorkbookParts(const TWorkbookXml& w) {
  const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
  const std::string rels =
      R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
  const std::string officeRel =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::vector<TZipPart> parts;
  parts.push_back(
      {"[Content_Types].xml",
       R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"});
  parts.push_back(
      {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships " + rels +
                          "><Relationship Id=\"rId1\" Type=\"" + officeRel +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
  // WorkbookPr goes in before the sheets list, and the one sheet refers to the worksheet relation
  // rId1.
  parts.push_back({"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + ns + " xmlns:r=\"" +
                                          officeRel + "\">" + w.WorkbookPr +
                                          "<sheets><sheet name=\"S\" sheetId=\"1\" "
                                          "r:id=\"rId1\"/></sheets></workbook>"});
  std::string wbRels = "<?xml version=\"1.0\"?><Relationships " + rels +
                       "><Relationship Id=\"rId1\" Type=\"" + officeRel +
                       "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  // The styles relation (rId2) and the shared strings relation (rId3) and their parts appear only
  // when the workbook asks for them.
  if (!w.Styles.empty()) {
    wbRels += "<Relationship Id=\"rId2\" Type=\"" + officeRel + "/styles\" Target=\"styles.xml\"/>";
    parts.push_back({"xl/styles.xml", w.Styles});
  }
  if (w.HasSharedStrings) {
    wbRels += "<Relationship Id=\"rId3\" Type=\"" + officeRel +
              "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts.push_back({"xl/sharedStrings.xml",
                     "<?xml version=\"1.0\"?><sst " + ns + ">" + w.SharedStrings + "</sst>"});
  }
  parts.push_back({"xl/_rels/workbook.xml.rels", wbRels + "</Relationships>"});
  // A nonempty Sheet is stored as it is; otherwise SheetData is wrapped in a worksheet with the
  // spreadsheetml namespace.
  parts.push_back({"xl/worksheets/sheet1.xml",
                   !w.Sheet.empty() ? w.Sheet
                                    : "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" +
                                          w.SheetData + "</sheetData></worksheet>"});
  return parts;
}

void WriteWorkbook(const std::string& path, const TWorkbookXml& workbook) {
  WriteZip(path, WorkbookParts(workbook));
}

// Cell format i gets number format id cellFormatIds[i]; {0, 0} gives two cell formats, both with
// id 0, and numFmts appears only when `codes` is nonempty.
std::string StylesXml(const std::vector<int>& cellFormatIds,
                      const std::vector<std::pair<int, std::string>>& codes) {
  std::string xml =
      R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  if (!codes.empty()) {
    xml += "<numFmts count=\"" + std::to_string(codes.size()) + "\">";
    for (const auto& [id, code] : codes)
      xml += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + XmlEscape(code) +
             "\"/>";
    xml += "</numFmts>";
  }
  // A cell style format with a date id that must not count as a cell format.
  xml += R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)";
  xml += "<cellXfs count=\"" + std::to_string(cellFormatIds.size()) + "\">";
  for (int id : cellFormatIds) xml += "<xf numFmtId=\"" + std::to_string(id) + "\" xfId=\"0\"/>";
  // A differential format with its own number format code sits outside cellXfs.
  xml +=
      "</cellXfs><dxfs count=\"1\"><dxf><numFmt numFmtId=\"2\" "
      "formatCode=\"dd.mm.yyyy\"/></dxf></dxfs>";
  return xml + "</styleSheet>";
}

// Escapes &, <, > and the double quote but leaves the apostrophe, so its output fits text and
// double-quoted attributes.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The text goes in unescaped, so callers pass text free of XML specials or escape it first.
std::string InlineStringRow(int r, const std::string& text) {
  const std::string n = std::to_string(r);
  return "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + text +
         "</t></is></c></row>";
}

std::string InlineStringRows(int from, int to) {
  std::string xml;
  for (int r = from; r <= to; ++r) xml += InlineStringRow(r, "r" + std::to_string(r));
  return xml;
}

TXlsxReadOptions ChunkedReading(const std::string& path, std::size_t chunkBytes, int threads) {
  TXlsxReadOptions options;
  options.FileName = path;
  // A fresh TFormatSettings rather than any settings shared by the process, so results do not
  // depend on other tests.
  options.Settings = TFormatSettings();
  options.ChunkBytes = chunkBytes;
  options.ParseThreads = threads;
  return options;
}
