#pragma once
// Where the sheet data may be cut, and where it ends (internal to the xlsx reader).
//
// The cutter classifies the sheet data once, as it arrives, into markup and the sections whose
// text is no markup (comments, CDATA sections, processing instructions), so that an end tag
// inside one of them is never taken for a real one. It finds the real end tag </sheetData> and,
// on request, the real row end tags </row> to cut after. Every byte is examined a bounded number
// of times, however the data arrives and whatever it holds.
//
// Offsets count the bytes of the sheet data from its first byte (after <sheetData>); the caller
// holds a window of the data, `data` starting at offset `base`, that it may move on only as far
// as KeepFrom().

#include <cstdint>
#include <deque>
#include <string_view>

namespace xlsx_detail {

class TSheetDataCutter {
 public:
  static constexpr std::uint64_t kNone = UINT64_MAX;

  // Classifies the bytes of the window not classified yet and looks for the end of the data.
  void Scan(std::string_view data, std::uint64_t base);
  // The offset of the '<' of the real end tag </sheetData> (any prefix), kNone while not seen.
  std::uint64_t DataEnd() const { return dataEnd_; }
  // The offset just after the first real row end tag </row> (any prefix, blanks before '>') whose
  // name lies at or after `from` in the classified bytes; kNone when there is none yet. Calls
  // for one window must come with `from` not decreasing.
  std::uint64_t RowEndAfter(std::string_view data, std::uint64_t base, std::uint64_t from);
  // The bytes before this offset are no longer needed.
  std::uint64_t KeepFrom() const;
  // Bytes read by the searches so far: the measure of the cutter's work.
  std::uint64_t Examined() const { return examined_; }

 private:
  enum class Mode { Markup, Comment, CData, Instruction };

  struct TSection {
    std::uint64_t Begin;  // its '<'
    std::uint64_t End;    // after its '>'
  };

  // The search for one end tag name, resumed where it stopped.
  struct TTagSearch {
    std::uint64_t From = 0;          // the next name occurrence to look at is at or after this
    std::uint64_t TagBegin = kNone;  // a tag whose blanks before '>' are being skipped: its '<'
    std::uint64_t BlanksTo = 0;      // and how far its blanks were skipped
  };

  void ClassifyMarkup(std::string_view data, std::uint64_t base, std::uint64_t end);
  void ClassifySection(std::string_view data, std::uint64_t base, std::uint64_t end);
  std::uint64_t Find(std::string_view data, std::uint64_t base, std::uint64_t from,
                     std::uint64_t end, char c);
  // The end (after '>') of the first real end tag `name` of the classified bytes, kNone when
  // there is none yet; `begin` receives its '<'.
  std::uint64_t FindTag(std::string_view data, std::uint64_t base, std::string_view name,
                        TTagSearch& search, std::uint64_t& begin);
  bool InSection(std::uint64_t at) const;
  void Forget(std::uint64_t base);

  Mode mode_ = Mode::Markup;
  std::uint64_t scanned_ = 0;       // the bytes before this are classified
  std::uint64_t sectionBegin_ = 0;  // the '<' of the section being read (not Markup)
  std::uint64_t nextBang_ = 0;      // no '!' in [scanned_, nextBang_); '!' at it when inside
  std::uint64_t nextQuestion_ = 0;  // likewise for '?'
  std::deque<TSection> sections_;   // the closed sections in the window, in order
  TTagSearch rowSearch_;
  TTagSearch endSearch_;
  std::uint64_t dataEnd_ = kNone;
  std::uint64_t examined_ = 0;
};

}  // namespace xlsx_detail
