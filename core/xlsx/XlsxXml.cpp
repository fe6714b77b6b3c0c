#include "core/xlsx/XlsxXml.h"

#include <new>
#include <string>

#include "core/text/NumberText.h"

namespace xlsx_detail {

TExpatParser MakeExpatParser() {
  TExpatParser parser(XML_ParserCreate(nullptr));
  if (!parser) throw std::bad_alloc();
  return parser;
}

std::string XmlErrorText(XML_Parser parser) {
  return std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
         IntegerText(static_cast<std::int64_t>(XML_GetCurrentLineNumber(parser))) + ", column " +
         IntegerText(static_cast<std::int64_t>(XML_GetCurrentColumnNumber(parser)));
}

}  // namespace xlsx_detail
