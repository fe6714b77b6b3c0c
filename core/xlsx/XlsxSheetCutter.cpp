#include "core/xlsx/XlsxSheetCutter.h"

#include <algorithm>
#include <cstring>

namespace xlsx_detail {

namespace {

// The longest namespace prefix of an end tag taken for a cut or the end (longer ones are left to
// the parser).
constexpr std::uint64_t kMaxPrefixBytes = 64;
// The longest end tag (prefix, name and blanks before '>') taken for a cut or the end: the tag is
// kept whole until it ends, so that the end of the data is never among the bytes handed on.
constexpr std::uint64_t kMaxTagBytes = 1024;

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// True when `text` is `whole` or a beginning of it.
bool Begins(std::string_view whole, std::string_view text) {
  return text.size() <= whole.size() && whole.compare(0, text.size(), text) == 0;
}

}  // namespace

void TSheetDataCutter::Scan(std::string_view data, std::uint64_t base) {
  std::uint64_t end = base + data.size();
  Forget(base);
  while (scanned_ < end) {
    std::uint64_t before = scanned_;
    Mode modeBefore = mode_;
    if (mode_ == Mode::Markup)
      ClassifyMarkup(data, base, end);
    else
      ClassifySection(data, base, end);
    if (scanned_ == before && mode_ == modeBefore) break;  // more bytes are needed
  }
  if (dataEnd_ == kNone) {
    std::uint64_t begin = 0;
    if (FindTag(data, base, "sheetData", endSearch_, begin) != kNone) dataEnd_ = begin;
  }
}

// Up to the next '<!' or '<?' (or the end): markup. A section starting there is entered.
void TSheetDataCutter::ClassifyMarkup(std::string_view data, std::uint64_t base,
                                      std::uint64_t end) {
  nextBang_ = Find(data, base, std::max(nextBang_, scanned_), end, '!');
  nextQuestion_ = Find(data, base, std::max(nextQuestion_, scanned_), end, '?');
  std::uint64_t p = std::min(nextBang_, nextQuestion_);
  if (p >= end) {
    scanned_ = end;
    return;
  }
  // The byte before the window is the '>' of a tag (a cut, or the start tag of the data).
  if (p == base || data[p - 1 - base] != '<') {
    scanned_ = p + 1;
    return;
  }
  std::uint64_t open = p - 1;
  if (data[p - base] == '?') {
    mode_ = Mode::Instruction;
    sectionBegin_ = open;
    scanned_ = p + 1;
    return;
  }
  std::string_view rest = data.substr(p + 1 - base, 7);
  examined_ += rest.size();
  if (rest.substr(0, 2) == "--") {
    mode_ = Mode::Comment;
    sectionBegin_ = open;
    scanned_ = p + 3;
  } else if (rest == "[CDATA[") {
    mode_ = Mode::CData;
    sectionBegin_ = open;
    scanned_ = p + 8;
  } else if ((Begins("--", rest) || Begins("[CDATA[", rest)) && p + 1 + rest.size() == end) {
    scanned_ = p;  // undecided until more bytes come
  } else {
    scanned_ = p + 1;  // no section: left to the parser
  }
}

// Up to the end of the section being read (or the end of the window).
void TSheetDataCutter::ClassifySection(std::string_view data, std::uint64_t base,
                                       std::uint64_t end) {
  // The earliest '>' that can close it: "<!---->", "<![CDATA[]]>", "<?x?>".
  std::uint64_t first = sectionBegin_ + (mode_ == Mode::Comment ? 6
                                         : mode_ == Mode::CData ? 11
                                                                : 3);
  for (std::uint64_t from = std::max(scanned_, first);;) {
    std::uint64_t q = Find(data, base, from, end, '>');
    if (q >= end) {
      scanned_ = end;
      return;
    }
    char a = data[q - 2 - base];
    char b = data[q - 1 - base];
    bool closes = mode_ == Mode::Comment ? a == '-' && b == '-'
                  : mode_ == Mode::CData ? a == ']' && b == ']'
                                         : b == '?';
    if (closes) {
      sections_.push_back({sectionBegin_, q + 1});
      mode_ = Mode::Markup;
      scanned_ = q + 1;
      return;
    }
    from = q + 1;
  }
}

std::uint64_t TSheetDataCutter::Find(std::string_view data, std::uint64_t base, std::uint64_t from,
                                     std::uint64_t end, char c) {
  if (from >= end) return from;
  const char* begin = data.data() + (from - base);
  const void* hit = std::memchr(begin, c, end - from);
  std::uint64_t at =
      hit ? from + static_cast<std::uint64_t>(static_cast<const char*>(hit) - begin) : end;
  examined_ += at - from + (hit ? 1 : 0);
  return at;
}

std::uint64_t TSheetDataCutter::FindTag(std::string_view data, std::uint64_t base,
                                        std::string_view name, TTagSearch& search,
                                        std::uint64_t& begin) {
  // The window may end before the bytes classified (cut at the end of the data).
  std::uint64_t limit = std::min<std::uint64_t>(scanned_, base + data.size());
  auto at = [&](std::uint64_t offset) { return data[offset - base]; };
  for (;;) {
    if (search.TagBegin != kNone) {
      std::uint64_t after = search.BlanksTo;
      std::uint64_t most = search.TagBegin + kMaxTagBytes;
      while (after < limit && after < most && IsBlank(at(after))) ++after;
      examined_ += after - search.BlanksTo + (after < limit ? 1 : 0);
      search.BlanksTo = after;
      if (after >= limit) return kNone;
      std::uint64_t tag = search.TagBegin;
      search.TagBegin = kNone;
      search.From = after;
      if (at(after) == '>') {
        begin = tag;
        search.From = after + 1;
        return after + 1;
      }
    }
    std::uint64_t from = std::max(search.From, base);
    std::uint64_t a = Find(data, base, from, limit, name[0]);
    if (a + name.size() > limit) {
      search.From = a;
      return kNone;
    }
    examined_ += name.size();
    search.From = a + 1;
    if (data.compare(a - base, name.size(), name) != 0) continue;
    std::uint64_t open = a;
    if (open > base && at(open - 1) == ':') {
      --open;
      while (open > base && a - open <= kMaxPrefixBytes && IsNameChar(at(open - 1))) --open;
      examined_ += a - open;
    }
    if (open < base + 2 || at(open - 1) != '/' || at(open - 2) != '<') continue;
    if (InSection(open - 2)) continue;
    search.TagBegin = open - 2;
    search.BlanksTo = a + name.size();
  }
}

bool TSheetDataCutter::InSection(std::uint64_t at) const {
  if (mode_ != Mode::Markup && at >= sectionBegin_) return true;
  auto next = std::upper_bound(sections_.begin(), sections_.end(), at,
                               [](std::uint64_t v, const TSection& s) { return v < s.Begin; });
  return next != sections_.begin() && at < std::prev(next)->End;
}

void TSheetDataCutter::Forget(std::uint64_t base) {
  while (!sections_.empty() && sections_.front().End <= base) sections_.pop_front();
}

std::uint64_t TSheetDataCutter::RowEndAfter(std::string_view data, std::uint64_t base,
                                            std::uint64_t from) {
  rowSearch_.From = std::max(rowSearch_.From, from);
  std::uint64_t begin = 0;
  return FindTag(data, base, "row", rowSearch_, begin);
}

std::uint64_t TSheetDataCutter::KeepFrom() const {
  std::uint64_t keep = scanned_ - std::min<std::uint64_t>(scanned_, 2);
  // A tag whose blanks are being skipped is kept from its '<'; a name still to be looked at
  // needs its prefix.
  std::uint64_t tag = endSearch_.TagBegin != kNone
                          ? endSearch_.TagBegin
                          : endSearch_.From - std::min(endSearch_.From, kMaxPrefixBytes + 2);
  return std::min(keep, tag);
}

}  // namespace xlsx_detail
