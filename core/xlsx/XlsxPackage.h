#pragma once
// The zip package of a workbook (internal to the xlsx reader): opening, locating parts, streaming
// a part's inflated bytes with a size bound, relationships and part-name resolution.

#include <zip.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xlsx/XlsxXml.h"

namespace xlsx_detail {

class TZipArchive {
 public:
  // False with `error` when the file is missing or no zip.
  bool Open(const std::string& fileName, std::string& error);
  // Index of the part (names compared without case, as part names are); -1 when missing.
  std::int64_t Find(const std::string& partName) const;
  zip_t* Handle() const { return zip_.get(); }

 private:
  struct Closer {
    void operator()(zip_t* zip) const { zip_discard(zip); }
  };
  std::unique_ptr<zip_t, Closer> zip_;
};

// Reads one part's inflated bytes in blocks. Refuses a part whose declared or actual inflated size
// exceeds `maxBytes`. A deflated part is inflated here from its raw bytes, in larger steps than
// libzip's reading takes (which costs a quarter more than the inflating); its CRC-32 is checked
// at its end when `checkSum` says so. A reading that stops before the part's end (the sheet data,
// which ends before its part) never gets to the check and leaves the sum out: a tenth of the
// inflating. Other parts (stored, other methods, encrypted) are read through libzip.
class TPartStream {
 public:
  TPartStream();
  ~TPartStream();
  TPartStream(const TPartStream&) = delete;
  TPartStream& operator=(const TPartStream&) = delete;

  bool Open(const TZipArchive& zip, std::int64_t index, std::uint64_t maxBytes, std::string& error,
            bool checkSum = true);
  // Up to `size` bytes into `buffer`: the count read, 0 at the end, -1 with `error` on bad data or
  // a part beyond the bound.
  std::int64_t Read(char* buffer, std::size_t size, std::string& error);
  // True once a Read failed because the part inflates beyond the bound.
  bool BeyondBound() const { return read_ > max_; }
  std::uint64_t DeclaredSize() const { return declared_; }
  std::uint64_t BytesRead() const { return read_; }

 private:
  struct Closer {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
  };
  struct TInflater;

  std::int64_t Inflate(char* buffer, std::size_t size, std::string& error);

  std::unique_ptr<zip_file_t, Closer> file_;
  std::unique_ptr<TInflater> inflater_;  // a deflated part: file_ gives its raw bytes
  std::uint64_t declared_ = 0;
  std::uint64_t read_ = 0;
  std::uint64_t max_ = 0;
};

// Parses a whole part with `parser` (handlers already set). False with `error` when the part is
// missing, unreadable, beyond the bound or not well-formed, unless a handler stopped the parser.
bool ParsePart(const TZipArchive& zip, const std::string& partName, XML_Parser parser,
               std::uint64_t maxBytes, std::string& error);

struct TRelationship {
  std::string Id;
  std::string Type;    // the relationship type URI
  std::string Target;  // resolved part name, without a leading '/'
  bool External = false;
};

// The relationships of part `partName` (an empty list when it has none). False with `error` when
// the relationships part exists but does not read.
bool ReadRelationships(const TZipArchive& zip, const std::string& partName, std::uint64_t maxBytes,
                       std::vector<TRelationship>& relationships, std::string& error);

// The part name that `target` names, relative to the folder of `sourcePart` or absolute with a
// leading '/'; "." and ".." segments are resolved. "" for the package root's relationships.
std::string ResolvePartName(const std::string& sourcePart, const std::string& target);

// True when the relationship type URI ends with "/" + `kind` (transitional and strict URIs).
bool RelationshipIs(const TRelationship& relationship, const std::string& kind);

}  // namespace xlsx_detail
