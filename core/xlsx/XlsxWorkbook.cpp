/*
 * Finds the parts that reading the first worksheet needs, by following relationships. The
 * package's root relationships name the workbook part, with xl/workbook.xml used when none of them
 * does. Parsing the workbook gives each tab's relationship id in order, and the date system. The
 * workbook's own relationships then resolve the first tab that is a worksheet. They also give the
 * optional styles and shared strings parts. Each step that fails sets `error` and returns false.
 */
#include "core/xlsx/XlsxWorkbook.h"

#include <vector>

namespace xlsx_detail {

namespace {

struct WorkbookReader {
  std::vector<std::string> SheetIds;  // the relationship id of every <sheet> (tab), in order
  bool Date1904 = false;

  static void Start(void* user, const char* name, const char** attributes) {
    auto* self = static_cast<WorkbookReader*>(user);
    std::string_view local = LocalName(name);
    if (local == "workbookPr") {
      const char* v = FindAttribute(attributes, "date1904");
      // Any other value, or no attribute, leaves the 1900 date system (false).
      self->Date1904 = v && (std::string_view(v) == "1" || std::string_view(v) == "true");
    } else if (local == "sheet") {
      // The relationship id is the namespaced attribute r:id; "id" has no other use on <sheet>.
      std::string id;
      for (const char** a = attributes; *a; a += 2)
        if (std::string_view(a[0]) != "id" && LocalName(a[0]) == "id") id = a[1];
      // A <sheet> with no namespaced id still adds an entry (an empty one), so the list stays one
      // per tab.
      self->SheetIds.push_back(std::move(id));
    }
  }
};

// The first tab whose relationship is a worksheet (chart, dialog and macro sheets are skipped);
// nullptr when there is none.
const TRelationship* FirstWorksheet(const std::vector<std::string>& sheetIds,
                                    const std::vector<TRelationship>& relationships) {
  // The tabs form the outer loop, so tab order decides which worksheet is first, not the order of
  // the relationships.
  for (const std::string& id : sheetIds)
    for (const TRelationship& r : relationships)
      if (r.Id == id && !r.External && RelationshipIs(r, "worksheet")) return &r;
  return nullptr;
}

const TRelationship* FindRelationship(const std::vector<TRelationship>& relationships,
                                      const std::string& kind) {
  // Returns the first internal relationship of the kind, in the order they are stored.
  for (const TRelationship& r : relationships)
    if (!r.External && RelationshipIs(r, kind)) return &r;
  return nullptr;
}

}  // namespace

bool LocateWorkbookParts(const TZipArchive& zip, std::uint64_t maxBytes, TWorkbookParts& parts,
                         std::string& error) {
  std::vector<TRelationship> relationships;
  // The empty part name reads the package's root relationships.
  if (!ReadRelationships(zip, "", maxBytes, relationships, error)) return false;
  const TRelationship* office = FindRelationship(relationships, "officeDocument");
  parts.Workbook = office ? office->Target : "xl/workbook.xml";
  // A negative index means the archive has no entry with that name.
  if (zip.Find(parts.Workbook) < 0) {
    error = "no workbook part";
    return false;
  }

  WorkbookReader reader;
  TExpatParser parser = MakeExpatParser();
  XML_SetUserData(parser.get(), &reader);
  // Only element starts are needed here, so no end handler is set.
  XML_SetStartElementHandler(parser.get(), &WorkbookReader::Start);
  if (!ParsePart(zip, parts.Workbook, parser.get(), maxBytes, error)) return false;
  if (reader.SheetIds.empty()) {
    error = "the workbook has no sheet";
    return false;
  }
  parts.Date1904 = reader.Date1904;

  // This time the relationships of the workbook part itself are read into the same vector.
  if (!ReadRelationships(zip, parts.Workbook, maxBytes, relationships, error)) return false;
  const TRelationship* sheet = FirstWorksheet(reader.SheetIds, relationships);
  if (sheet == nullptr) {
    error = "the workbook has no worksheet";
    return false;
  }
  parts.FirstSheet = sheet->Target;
  if (zip.Find(parts.FirstSheet) < 0) {
    error = "the first worksheet has no part";
    return false;
  }
  const TRelationship* styles = FindRelationship(relationships, "styles");
  const TRelationship* strings = FindRelationship(relationships, "sharedStrings");
  // An empty name marks a part the workbook does not have.
  parts.Styles = styles ? styles->Target : "";
  parts.SharedStrings = strings ? strings->Target : "";
  return true;
}

}  // namespace xlsx_detail
