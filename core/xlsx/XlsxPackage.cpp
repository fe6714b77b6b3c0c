/*
 * Opens a workbook's zip package through libzip and streams the inflated bytes of one part with a
 * size bound. TZipArchive owns the archive handle. TPartStream is opened from it by part index and
 * either reads through libzip or, for a plain deflated part, pulls the raw compressed bytes and
 * inflates them itself with zlib, checking the CRC-32 at the stream's end. ParsePart feeds such a
 * stream into an expat parser block by block. ReadRelationships runs it on a part's .rels part and
 * resolves each target with ResolvePartName.
 */
#include "core/xlsx/XlsxPackage.h"

#include <zlib.h>

#include <algorithm>
#include <new>

#include "core/text/NumberText.h"

namespace xlsx_detail {

namespace {

// Bytes requested from expat's buffer and read from the stream in each round of ParsePart (256
// KiB).
constexpr std::size_t kPartBlockBytes = std::size_t{1} << 18;
constexpr std::size_t kRawBlockBytes = std::size_t{1} << 16;  // of compressed bytes at a time

// Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the root "" gives
// "_rels/.rels".
std::string RelationshipsPartOf(const std::string& partName) {
  std::size_t slash = partName.rfind('/');
  std::string folder = slash == std::string::npos ? "" : partName.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? partName : partName.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

// Expat user data for a relationships part. It turns each Relationship element into a
// TRelationship appended to *Out and resolves internal targets against Source.
struct RelationshipsReader {
  std::string Source;
  std::vector<TRelationship>* Out;

  static void Start(void* user, const char* name, const char** attributes) {
    auto* self = static_cast<RelationshipsReader*>(user);
    if (LocalName(name) != "Relationship") return;
    TRelationship r;
    if (const char* v = FindAttribute(attributes, "Id")) r.Id = v;
    if (const char* v = FindAttribute(attributes, "Type")) r.Type = v;
    // TargetMode is read before Target because an external target is kept as written instead of
    // being resolved as a part name.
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
  // Replacing an earlier archive discards it through Closer.
  zip_.reset(zip);
  return true;
}

std::int64_t TZipArchive::Find(const std::string& partName) const {
  return zip_name_locate(zip_.get(), partName.c_str(), ZIP_FL_NOCASE);
}

// The raw bytes of a deflated part and the state of their inflating.
struct TPartStream::TInflater {
  z_stream Stream{};
  std::vector<unsigned char> Input = std::vector<unsigned char>(kRawBlockBytes);
  bool CheckSum = true;
  std::uint32_t ExpectedCrc = 0;
  // crc32_z with no data gives the starting value of the running sum.
  uLong Crc = crc32_z(0, nullptr, 0);
  bool Ended = false;
  std::string Failure;  // met after bytes that were handed out first

  TInflater() {
    // A negative window size asks zlib for raw deflate data, which is the form a zip entry stores,
    // with no zlib header or trailer.
    if (inflateInit2(&Stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~TInflater() { inflateEnd(&Stream); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
};

TPartStream::TPartStream() = default;
TPartStream::~TPartStream() = default;

bool TPartStream::Open(const TZipArchive& zip, std::int64_t index, std::uint64_t maxBytes,
                       std::string& error, bool checkSum) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip.Handle(), static_cast<zip_uint64_t>(index), 0, &st) != 0) {
    error = zip_strerror(zip.Handle());
    return false;
  }
  // This is 0 when libzip does not know the size; then only the bytes actually read are bounded,
  // in Read.
  declared_ = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  max_ = maxBytes;
  read_ = 0;
  // The declared size is checked before anything is inflated, so an oversized part is refused
  // without reading it.
  if (declared_ > maxBytes) {
    error = std::string("part ") + (st.name ? st.name : "?") + " inflates beyond the limit";
    return false;
  }
  // Only a deflated, unencrypted part with a known CRC is inflated here, and ZIP_FL_COMPRESSED
  // below then makes libzip hand over its raw bytes. Any other part goes through libzip's own
  // decompression.
  const bool deflated = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE &&
                        (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                        st.encryption_method == ZIP_EM_NONE && (st.valid & ZIP_STAT_CRC);
  // Drops an inflater left by an earlier Open, so that a stored part opened next is not fed to it.
  inflater_.reset();
  if (deflated) {
    inflater_ = std::make_unique<TInflater>();
    inflater_->CheckSum = checkSum;
    inflater_->ExpectedCrc = st.crc;
  }
  file_.reset(zip_fopen_index(zip.Handle(), static_cast<zip_uint64_t>(index),
                              deflated ? ZIP_FL_COMPRESSED : 0));
  if (!file_) {
    error = zip_strerror(zip.Handle());
    return false;
  }
  return true;
}

std::int64_t TPartStream::Read(char* buffer, std::size_t size, std::string& error) {
  zip_int64_t n = inflater_ ? Inflate(buffer, size, error) : zip_fread(file_.get(), buffer, size);
  if (n < 0) {
    // Inflate sets its own error; only libzip's reading needs the error taken from the file.
    if (!inflater_) error = zip_file_strerror(file_.get());
    return -1;
  }
  read_ += static_cast<std::uint64_t>(n);
  // The bound is checked after the block, so read_ may pass max_ by up to one block, which
  // BeyondBound then reports.
  if (read_ > max_) {
    error = "part inflates beyond the limit";
    return -1;
  }
  return n;
}

// Fills `buffer` as far as the part goes; 0 at its end. Bytes inflated before bad data are handed
// out before the failure, as libzip's reading does.
std::int64_t TPartStream::Inflate(char* buffer, std::size_t size, std::string& error) {
  TInflater& in = *inflater_;
  if (!in.Failure.empty()) {
    error = in.Failure;
    return -1;
  }
  z_stream& z = in.Stream;
  z.next_out = reinterpret_cast<Bytef*>(buffer);
  // zlib counts in 32 bits.
  z.avail_out = static_cast<uInt>(std::min<std::size_t>(size, std::size_t{1} << 30));
  // room is what this call can fill; room - avail_out after the loop is the count produced.
  const uInt room = z.avail_out;
  // Refills the 64 KiB input whenever zlib has used it up. The loop stops when the buffer is full,
  // the stream ends or a failure is recorded.
  while (!in.Ended && z.avail_out > 0 && in.Failure.empty()) {
    if (z.avail_in == 0) {
      zip_int64_t n = zip_fread(file_.get(), in.Input.data(), in.Input.size());
      if (n <= 0) {
        // zip_fread giving 0 before Z_STREAM_END means the compressed bytes ran out.
        in.Failure = n < 0 ? zip_file_strerror(file_.get()) : "the compressed data ends too soon";
        break;
      }
      z.next_in = in.Input.data();
      z.avail_in = static_cast<uInt>(n);
    }
    int code = inflate(&z, Z_NO_FLUSH);
    if (code == Z_STREAM_END) {
      in.Ended = true;
    } else if (code != Z_OK && code != Z_BUF_ERROR) {  // no progress: more input next round
      in.Failure = std::string("bad compressed data: ") + (z.msg ? z.msg : "zlib error");
    }
  }
  const std::size_t n = room - z.avail_out;
  // A failure that comes after some output stays in Failure and is returned on the next call, so
  // the good bytes go out first.
  if (n == 0 && !in.Failure.empty()) {
    error = in.Failure;
    return -1;
  }
  if (in.CheckSum) {
    in.Crc = crc32_z(in.Crc, reinterpret_cast<const Bytef*>(buffer), n);
    // The sum is compared only on the call that returns 0 after the end, once every byte has
    // passed through it. A reader that stops earlier never sees a CRC error.
    if (in.Ended && n == 0 && in.Crc != in.ExpectedCrc) {
      error = "CRC error";
      return -1;
    }
  }
  return static_cast<std::int64_t>(n);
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
    // Expat's own buffer is filled directly, so the bytes are not copied again.
    void* buffer = XML_GetBuffer(parser, static_cast<int>(kPartBlockBytes));
    if (buffer == nullptr) throw std::bad_alloc();
    std::int64_t n = stream.Read(static_cast<char*>(buffer), kPartBlockBytes, error);
    if (n < 0) {
      error = partName + ": " + error;
      return false;
    }
    // n == 0 marks the final call, which lets expat report a document left unclosed.
    if (XML_ParseBuffer(parser, static_cast<int>(n), n == 0) == XML_STATUS_ERROR) {
      // A handler that stopped the parser ends the part early, and that counts as success.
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
  // A part without a relationships part has no relationships: the result is success with an empty
  // list.
  if (zip.Find(relsPart) < 0) return true;
  RelationshipsReader reader{partName, &relationships};
  TExpatParser parser = MakeExpatParser();
  XML_SetUserData(parser.get(), &reader);
  XML_SetStartElementHandler(parser.get(), &RelationshipsReader::Start);
  return ParsePart(zip, relsPart, parser.get(), maxBytes, error);
}

std::string ResolvePartName(const std::string& sourcePart, const std::string& target) {
  std::string path;
  // A leading '/' makes the target package-absolute; otherwise it is relative to the folder of
  // sourcePart.
  if (!target.empty() && target[0] == '/') {
    path = target.substr(1);
  } else {
    std::size_t slash = sourcePart.rfind('/');
    path = (slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> segments;
  std::size_t begin = 0;
  // The <= makes the segment after the final '/' count too.
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(begin, end - begin);
    // Example: "xl/worksheets/sheet1.xml" with "../sharedStrings.xml" yields xl, worksheets, then
    // ".." pops worksheets, giving "xl/sharedStrings.xml". A ".." at the root is dropped, as are
    // empty and "." segments.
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
  // The character before the matched end must be '/', so kind "sheet" does not match a type ending
  // in "worksheet".
  return t.size() > kind.size() && t.compare(t.size() - kind.size(), kind.size(), kind) == 0 &&
         t[t.size() - kind.size() - 1] == '/';
}

}  // namespace xlsx_detail
