#include "core/xlsx/XlsxPackage.h"

#include "core/text/NumberText.h"

namespace xlsx_detail {

namespace {

constexpr std::size_t kPartBlockBytes = std::size_t{1} << 18;

std::string RelationshipsPartOf(const std::string& partName) {
  std::size_t slash = partName.rfind('/');
  std::string folder = slash == std::string::npos ? "" : partName.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? partName : partName.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

struct RelationshipsReader {
  std::string Source;
  std::vector<TRelationship>* Out;

  static void Start(void* user, const char* name, const char** attributes) {
    auto* self = static_cast<RelationshipsReader*>(user);
    if (LocalName(name) != "Relationship") return;
    TRelationship r;
    if (const char* v = FindAttribute(attributes, "Id")) r.Id = v;
    if (const char* v = FindAttribute(attributes, "Type")) r.Type = v;
    if (const char* v = FindAttribute(attributes, "TargetMode"))
      r.External = std::string_view(v) == "External";
    if (const char* v = FindAttribute(attributes, "Target"))
      r.Target = r.External ? std::string(v) : ResolvePartName(self->Source, v);
    self->Out->push_back(std::move(r));
  }
};

}  // namespace

bool TZipArchive::Open(const std::string& fileName, std::string& error) {
  int code = 0;
  zip_t* zip = zip_open(fileName.c_str(), ZIP_RDONLY, &code);
  if (zip == nullptr) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    error = std::string("cannot open the package: ") + zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  zip_.reset(zip);
  return true;
}

std::int64_t TZipArchive::Find(const std::string& partName) const {
  return zip_name_locate(zip_.get(), partName.c_str(), ZIP_FL_NOCASE);
}

bool TPartStream::Open(const TZipArchive& zip, std::int64_t index, std::uint64_t maxBytes,
                       std::string& error) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip.Handle(), static_cast<zip_uint64_t>(index), 0, &st) != 0) {
    error = zip_strerror(zip.Handle());
    return false;
  }
  declared_ = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  max_ = maxBytes;
  read_ = 0;
  if (declared_ > maxBytes) {
    error = std::string("part ") + (st.name ? st.name : "?") + " inflates beyond the limit";
    return false;
  }
  file_.reset(zip_fopen_index(zip.Handle(), static_cast<zip_uint64_t>(index), 0));
  if (!file_) {
    error = zip_strerror(zip.Handle());
    return false;
  }
  return true;
}

std::int64_t TPartStream::Read(char* buffer, std::size_t size, std::string& error) {
  zip_int64_t n = zip_fread(file_.get(), buffer, size);
  if (n < 0) {
    error = zip_file_strerror(file_.get());
    return -1;
  }
  read_ += static_cast<std::uint64_t>(n);
  if (read_ > max_) {
    error = "part inflates beyond the limit";
    return -1;
  }
  return n;
}

bool ParsePart(const TZipArchive& zip, const std::string& partName, XML_Parser parser,
               std::uint64_t maxBytes, std::string& error) {
  std::int64_t index = zip.Find(partName);
  if (index < 0) {
    error = "missing part " + partName;
    return false;
  }
  TPartStream stream;
  if (!stream.Open(zip, index, maxBytes, error)) return false;
  for (;;) {
    void* buffer = XML_GetBuffer(parser, static_cast<int>(kPartBlockBytes));
    if (buffer == nullptr) throw std::bad_alloc();
    std::int64_t n = stream.Read(static_cast<char*>(buffer), kPartBlockBytes, error);
    if (n < 0) {
      error = partName + ": " + error;
      return false;
    }
    if (XML_ParseBuffer(parser, static_cast<int>(n), n == 0) == XML_STATUS_ERROR) {
      if (XML_GetErrorCode(parser) == XML_ERROR_ABORTED) return true;
      error = partName + ": " + XmlErrorText(parser);
      return false;
    }
    if (n == 0) return true;
  }
}

bool ReadRelationships(const TZipArchive& zip, const std::string& partName, std::uint64_t maxBytes,
                       std::vector<TRelationship>& relationships, std::string& error) {
  relationships.clear();
  std::string relsPart = RelationshipsPartOf(partName);
  if (zip.Find(relsPart) < 0) return true;
  RelationshipsReader reader{partName, &relationships};
  TExpatParser parser = MakeExpatParser();
  XML_SetUserData(parser.get(), &reader);
  XML_SetStartElementHandler(parser.get(), &RelationshipsReader::Start);
  return ParsePart(zip, relsPart, parser.get(), maxBytes, error);
}

std::string ResolvePartName(const std::string& sourcePart, const std::string& target) {
  std::string path;
  if (!target.empty() && target[0] == '/') {
    path = target.substr(1);
  } else {
    std::size_t slash = sourcePart.rfind('/');
    path = (slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> segments;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(begin, end - begin);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(std::move(segment));
    }
    begin = end + 1;
  }
  std::string out;
  for (const std::string& s : segments) out += (out.empty() ? "" : "/") + s;
  return out;
}

bool RelationshipIs(const TRelationship& relationship, const std::string& kind) {
  const std::string& t = relationship.Type;
  return t.size() > kind.size() && t.compare(t.size() - kind.size(), kind.size(), kind) == 0 &&
         t[t.size() - kind.size() - 1] == '/';
}

}  // namespace xlsx_detail
