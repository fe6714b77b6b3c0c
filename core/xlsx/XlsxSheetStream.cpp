#include "core/xlsx/XlsxSheetStream.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/base/UnwrittenAllocator.h"
#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"

namespace xlsx_detail {

namespace {

constexpr std::size_t kMaxReadBlockBytes = std::size_t{1} << 20;
constexpr std::size_t kMinReadBlockBytes = std::size_t{4} << 10;
// Read past the size of a chunk while its cut is looked for: the bytes after the cut move on to
// the next chunk's buffer, so they are kept few.
constexpr std::size_t kSeekBytes = std::size_t{32} << 10;

// Inflated bytes, grown without being zeroed first: the inflater writes them at once.
using TBytes = std::vector<char, TUnwrittenAllocator<char>>;

std::string_view View(const TBytes& bytes) { return {bytes.data(), bytes.size()}; }

void DropFront(TBytes& bytes, std::size_t count) {
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

struct TChunkJob {
  TBytes Bytes;
  TRowsBefore Before{TSheetDataParser::kUnknownRow, TSheetDataParser::kUnknownColumn};
  bool Cut = true;  // ends at a row end and may be parsed alone; false: for the sequential reading
  bool Tail = false;  // the sheet data broke off after these bytes
  std::string Why;
  TChunkCells Cells;
  TTextPosition End;  // where the bytes end, counted from line 1, column 0 (parsed chunks)
};

// A chunk on its way: its parse runs beside the reading (none for pieces and tails, which the
// merging reads itself).
struct TChunkInFlight {
  std::unique_ptr<TChunkJob> Job;
  std::unique_ptr<TBesideTask<bool>> Parse;
};

// The calling thread inflates and cuts; the worker pool parses the chunks beside it; the calling
// thread takes the parsed chunks in document order into the result as they are ready. A sheet
// data that is one chunk is read on the calling thread alone.
class TSheetStreamReader {
 public:
  TSheetStreamReader(const TSheetContext& context, const TXlsxReadOptions& options,
                     TXlsxReadResult& result, TSheetReadStats& stats)
      : context_(context),
        options_(options),
        result_(result),
        stats_(stats),
        chunkBytes_(std::max<std::size_t>(options.ChunkBytes, 1)),
        blockBytes_(std::clamp(chunkBytes_, kMinReadBlockBytes, kMaxReadBlockBytes)) {}
  ~TSheetStreamReader() { Abandon(); }

  void Run(const TZipArchive& zip, const std::string& sheetPart);

 private:
  enum class Read { Data, End, Broken, Refused, Stop };

  Read ReadBlock();
  std::size_t ReadSize() const;
  bool ReadHead();
  void ReadBody();
  void HandOn(bool all);
  void HandOnPieces(bool all);
  void Submit(TBytes bytes, bool last, bool cut = true, bool tail = false, std::string why = {});
  TBytes SpareBuffer();
  TBytes CopyToBuffer(std::string_view bytes);
  TBytes TakePendingUpTo(std::size_t count);
  void EndInput();

  // The merging side.
  void MergeReady(std::size_t limit);
  void MergeFront();
  void Merge(TChunkJob& job);
  void Absorb(TChunkCells& cells);
  void FinishMerging();
  void TakeOutcome(const TChunkCells& cells);
  bool MergeFailed() const { return result_.Status != TXlsxStatus::Ok; }

  void Abandon();
  std::size_t InFlightLimit() const;
  std::unique_ptr<TBesideTask<bool>> ParseBeside(TChunkJob& job);
  void ParseJob(TChunkJob& job, TCellScratch& scratch) const;

  void Refuse(std::string why) {
    result_.Status = TXlsxStatus::OpenFailed;
    result_.Error = std::move(why);
  }

  const TSheetContext& context_;
  const TXlsxReadOptions& options_;
  TXlsxReadResult& result_;
  TSheetReadStats& stats_;
  const std::size_t chunkBytes_;
  const std::size_t blockBytes_;
  TPartStream stream_;
  bool encodingKnown_ = false;  // from the first block
  TTextEncoding encoding_ = TTextEncoding::Utf8;
  TUtf8Converter converter_;
  std::string raw_;         // a block as inflated, before its conversion to UTF-8
  std::string converted_;   // and after it
  TBytes pending_;          // inflated bytes (UTF-8) not yet handed on
  std::uint64_t base_ = 0;  // offset in the sheet data of pending_'s first byte
  TSheetDataCutter cutter_;
  bool cutting_ = true;  // false once the rest is handed on in pieces for the sequential reading
  std::string error_;
  bool firstChunk_ = true;

  // Merging side.
  TRowsBefore merged_;      // what the rows not merged yet follow
  TTextPosition position_;  // in the part, of the first byte not merged yet
  std::unique_ptr<TSheetDataParser> sequential_;
  TCellScratch sequentialScratch_;

  bool threaded_ = false;
  std::mutex mutex_;                                         // guards spareScratch_
  std::vector<std::unique_ptr<TCellScratch>> spareScratch_;  // parse scratch to reuse
  std::vector<TBytes> spareBuffers_;                         // chunk buffers to reuse
  std::atomic<bool> skipParsing_{false};                     // the reading turned sequential
  std::atomic<bool> mergeFailed_{false};
  bool tailMerged_ = false;
  std::deque<TChunkInFlight> inFlight_;  // in document order
};

void TSheetStreamReader::Run(const TZipArchive& zip, const std::string& sheetPart) {
  std::int64_t index = zip.Find(sheetPart);
  if (index < 0) return Refuse("missing part " + sheetPart);
  // The reading ends with the sheet data, before the part's end where the sum would be checked
  // (sheet data that does not end fails there all the same): the sum is left out.
  if (!stream_.Open(zip, index, options_.MaxPartBytes, error_, false)) return Refuse(error_);
  if (ReadHead()) ReadBody();
  if (result_.Status != TXlsxStatus::Ok && result_.Status != TXlsxStatus::ReadFailed) {
    result_.Cells.Clear();
    result_.Warnings.clear();
    result_.LastRow = result_.LastColumn = -1;
    result_.DeclaredLastRow = result_.DeclaredLastColumn = -1;
  }
}

// Appends the next block of the part to pending_, in UTF-8. The first block decides the part's
// encoding; a part in another encoding is converted as it is read.
TSheetStreamReader::Read TSheetStreamReader::ReadBlock() {
  std::int64_t n = 0;
  const std::size_t size = ReadSize();
  if (encodingKnown_ && encoding_ == TTextEncoding::Utf8) {
    std::size_t old = pending_.size();
    pending_.resize(old + size);
    n = stream_.Read(pending_.data() + old, size, error_);
    pending_.resize(old + static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  } else {
    raw_.resize(size);
    n = stream_.Read(raw_.data(), size, error_);
    raw_.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    if (n < 0) return Read::Broken;
    if (!encodingKnown_) {
      encodingKnown_ = true;
      if (!DetectEncoding(raw_, encoding_, error_)) return Read::Refused;
      converter_ = TUtf8Converter(encoding_);
    }
    converted_.clear();
    converter_.Append(raw_, converted_);
    if (n == 0) converter_.Finish(converted_);
    pending_.insert(pending_.end(), converted_.begin(), converted_.end());
  }
  stats_.PeakPendingBytes = std::max(stats_.PeakPendingBytes, pending_.size());
  if (n < 0) return Read::Broken;
  if (CancelRequested(options_.Token)) return Read::Stop;
  if (stream_.DeclaredSize() > 0) {
    double fraction = std::min(1.0, static_cast<double>(stream_.BytesRead()) /
                                        static_cast<double>(stream_.DeclaredSize()));
    ReportProgress(options_.Token, fraction);
    if (options_.Progress && !options_.Progress(fraction)) return Read::Stop;
  }
  return n == 0 ? Read::End : Read::Data;
}

// A block, but while the next cut is looked for only a little beyond the chunk's size.
std::size_t TSheetStreamReader::ReadSize() const {
  if (!cutting_) return blockBytes_;
  std::size_t toChunk = pending_.size() < chunkBytes_ ? chunkBytes_ - pending_.size() : 0;
  return std::min(blockBytes_, toChunk + kSeekBytes);
}

// Parses the worksheet up to the start tag <sheetData>; the bytes after it stay in pending_.
// Only the markup in progress is held: the bytes before it are dropped as they are parsed, and
// markup longer than MaxTextBytes refuses the file. False when there is no sheet data to read
// (an empty sheet, a failure, a cancel).
bool TSheetStreamReader::ReadHead() {
  struct Head {
    XML_Parser Parser = nullptr;
    std::int64_t TagStart = -1;  // the start tag <sheetData>: its first byte and its end
    std::int64_t BodyStart = -1;
    TTextPosition TagPlace;
    TXlsxReadResult* Result = nullptr;
    static void Start(void* user, const char* name, const char** attributes) {
      auto* self = static_cast<Head*>(user);
      if (LocalName(name) == "dimension") {
        for (const char** a = attributes; a[0] != nullptr; a += 2)
          if (std::string_view(a[0]) == "ref")
            ParseDimensionRef(a[1], self->Result->DeclaredLastRow,
                              self->Result->DeclaredLastColumn);
        return;
      }
      if (LocalName(name) != "sheetData") return;
      self->TagStart = XML_GetCurrentByteIndex(self->Parser);
      self->BodyStart = self->TagStart + XML_GetCurrentByteCount(self->Parser);
      self->TagPlace.Line = XML_GetCurrentLineNumber(self->Parser);
      self->TagPlace.Column = XML_GetCurrentColumnNumber(self->Parser);
      XML_StopParser(self->Parser, XML_FALSE);
    }
  };
  TExpatParser parser;
  Head head;
  head.Result = &result_;
  std::uint64_t kept = 0;  // offset in the part of pending_'s first byte
  for (;;) {
    std::size_t parsed = pending_.size();
    Read r = ReadBlock();
    if (r == Read::Stop) {
      result_.Status = TXlsxStatus::Cancelled;
      result_.Error = "cancelled";
      return false;
    }
    if (r == Read::Broken || r == Read::Refused) {
      Refuse(error_);
      return false;
    }
    if (!parser) {
      // A converted part is UTF-8 whatever its declaration says.
      parser = MakeExpatParser(encoding_ == TTextEncoding::Utf8 ? nullptr : "UTF-8");
      head.Parser = parser.get();
      XML_SetUserData(parser.get(), &head);
      XML_SetStartElementHandler(parser.get(), &Head::Start);
    }
    bool last = r == Read::End;
    // In slices ending at multiples of the slice size counted in the part, where the markup held
    // unfinished is measured, so that the bound does not depend on the size of the blocks read.
    for (std::size_t at = parsed; head.BodyStart < 0;) {
      const TXmlSlice slice = ParseXmlSlice(parser.get(), View(pending_).substr(at), kept + at,
                                            kept + at, last, context_.MaxTextBytes);
      if (slice.Failed && head.BodyStart < 0) {
        Refuse("worksheet: " + XmlErrorText(parser.get()));
        return false;
      }
      at += slice.Bytes;
      if (slice.HeldTooMuch && head.BodyStart < 0) {
        Refuse("worksheet: markup longer than the text limit");
        return false;
      }
      if (at == pending_.size()) break;
    }
    if (head.BodyStart >= 0) break;
    if (last) return false;  // a worksheet without sheet data is empty
    // Only the markup the parser has not finished is kept.
    std::uint64_t from = kept + pending_.size() - HeldBytes(parser.get(), kept + pending_.size());
    DropFront(pending_, from - kept);
    kept = from;
  }
  auto tagStart = static_cast<std::uint64_t>(head.TagStart);
  auto bodyStart = static_cast<std::uint64_t>(head.BodyStart);
  if (tagStart < kept || bodyStart > kept + pending_.size()) {
    Refuse("worksheet: the sheet data cannot be located");
    return false;
  }
  std::string_view tag = View(pending_).substr(tagStart - kept, bodyStart - tagStart);
  position_ = head.TagPlace;
  position_.Offset = tagStart;
  position_.Advance(tag);
  if (tag.size() >= 2 && tag.substr(tag.size() - 2) == "/>") return false;  // <sheetData/>
  DropFront(pending_, bodyStart - kept);
  return true;
}

void TSheetStreamReader::ReadBody() {
  bool cancelled = false;
  for (;;) {
    cutter_.Scan(View(pending_), base_);
    if (cutter_.DataEnd() != TSheetDataCutter::kNone) {
      pending_.resize(cutter_.DataEnd() - base_);
      HandOn(true);
      break;
    }
    HandOn(false);
    if (mergeFailed_.load()) break;
    Read r = ReadBlock();
    if (r == Read::Stop) {
      cancelled = true;
      break;
    }
    if (r == Read::Broken && stream_.BeyondBound()) {
      Abandon();
      return Refuse(error_);
    }
    if (r == Read::Broken || r == Read::End) {
      // The sheet data broke off: everything complete before the break is kept.
      Submit(std::move(pending_), true, false, true,
             r == Read::Broken ? error_ : "the sheet data does not end");
      pending_.clear();
      break;
    }
  }
  stats_.ExaminedBytes = cutter_.Examined();
  if (cancelled || CancelRequested(options_.Token)) {
    Abandon();
    result_.Status = TXlsxStatus::Cancelled;
    result_.Error = "cancelled";
    return;
  }
  EndInput();
}

// Hands on every chunk of pending_ that ends at a row end past ChunkBytes; with `all`, the rest
// too. The last chunk cut takes pending_'s buffer itself and leaves the bytes after it in a spare
// one. Bytes that grow beyond a few chunks without a row end to cut at turn the reading
// sequential: from there on they are handed on in pieces as they come.
void TSheetStreamReader::HandOn(bool all) {
  if (!cutting_) return HandOnPieces(all);
  std::size_t done = 0;
  while (pending_.size() - done > chunkBytes_ && !mergeFailed_.load()) {
    std::uint64_t found = cutter_.RowEndAfter(View(pending_), base_, base_ + done + chunkBytes_);
    if (found == TSheetDataCutter::kNone || found > base_ + pending_.size()) break;
    auto cut = static_cast<std::size_t>(found - base_);
    bool lastCut = !all && pending_.size() - cut <= chunkBytes_;
    if (lastCut && done == 0) {
      Submit(TakePendingUpTo(cut), false);
      return;
    }
    Submit(CopyToBuffer(View(pending_).substr(done, cut - done)), false);
    done = cut;
  }
  DropFront(pending_, done);
  base_ += done;
  if (all) {
    Submit(std::move(pending_), true);
    pending_.clear();
  } else if (pending_.size() > 4 * chunkBytes_ + blockBytes_) {
    cutting_ = false;
    HandOnPieces(false);
  }
}

void TSheetStreamReader::HandOnPieces(bool all) {
  std::uint64_t keepFrom = std::max(cutter_.KeepFrom(), base_);
  std::size_t count =
      all ? pending_.size()
          : static_cast<std::size_t>(std::min<std::uint64_t>(keepFrom - base_, pending_.size()));
  if (!all && count < chunkBytes_) return;
  Submit(TakePendingUpTo(count), all, false);
}

// The first `count` bytes of pending_, in pending_'s own buffer; the rest stays in a spare one.
TBytes TSheetStreamReader::TakePendingUpTo(std::size_t count) {
  TBytes rest = SpareBuffer();
  rest.assign(pending_.begin() + static_cast<std::ptrdiff_t>(count), pending_.end());
  pending_.resize(count);
  TBytes taken = std::move(pending_);
  pending_ = std::move(rest);
  base_ += count;
  return taken;
}

TBytes TSheetStreamReader::SpareBuffer() {
  TBytes buffer;
  if (!spareBuffers_.empty()) {
    buffer = std::move(spareBuffers_.back());
    spareBuffers_.pop_back();
  }
  buffer.clear();
  buffer.reserve(chunkBytes_ + blockBytes_);
  return buffer;
}

TBytes TSheetStreamReader::CopyToBuffer(std::string_view bytes) {
  TBytes buffer = SpareBuffer();
  buffer.assign(bytes.begin(), bytes.end());
  return buffer;
}

void TSheetStreamReader::Submit(TBytes bytes, bool last, bool cut, bool tail, std::string why) {
  auto job = std::make_unique<TChunkJob>();
  if (firstChunk_) job->Before = TRowsBefore{};
  firstChunk_ = false;
  job->Bytes = std::move(bytes);
  job->Cut = cut && !tail;
  job->Tail = tail;
  job->Why = std::move(why);
  if (!threaded_ && last) {
    // The whole sheet data is one chunk: read it here.
    TCellScratch scratch;
    if (job->Cut) ParseJob(*job, scratch);
    Merge(*job);
    if (!tail) FinishMerging();
    return;
  }
  threaded_ = true;
  TChunkInFlight entry{std::move(job), nullptr};
  if (entry.Job->Cut) entry.Parse = ParseBeside(*entry.Job);
  inFlight_.push_back(std::move(entry));
  MergeReady(InFlightLimit());
}

// Chunks parsed or waiting beside the reading: enough to keep the parsing threads busy, few
// enough to bound the memory.
std::size_t TSheetStreamReader::InFlightLimit() const {
  int threads = options_.ParseThreads;
  if (threads <= 0) threads = std::clamp(WorkerBudget() - 2, 1, 8);
  return 2 * static_cast<std::size_t>(threads) + 2;
}

// The chunk's parse, started beside the reading; false when the reading turned sequential first.
std::unique_ptr<TBesideTask<bool>> TSheetStreamReader::ParseBeside(TChunkJob& job) {
  TChunkJob* raw = &job;
  auto parse = [this, raw] {
    if (skipParsing_.load()) return false;
    std::unique_ptr<TCellScratch> scratch;
    {
      std::lock_guard lock(mutex_);
      if (!spareScratch_.empty()) {
        scratch = std::move(spareScratch_.back());
        spareScratch_.pop_back();
      }
    }
    if (!scratch) scratch = std::make_unique<TCellScratch>();
    ParseJob(*raw, *scratch);
    std::lock_guard lock(mutex_);
    spareScratch_.push_back(std::move(scratch));
    return true;
  };
  return std::make_unique<TBesideTask<bool>>(true, parse);
}

void TSheetStreamReader::EndInput() {
  if (!threaded_) return;
  MergeReady(0);
  if (MergeFailed() || tailMerged_) return;
  try {
    FinishMerging();
  } catch (const std::exception& e) {
    Refuse(std::string("cannot hold the sheet: ") + e.what());
  }
}

// Merges the chunks at the front whose parse has ended, and more while over `limit` chunks are on
// their way (a chunk nobody has parsed yet is parsed here).
void TSheetStreamReader::MergeReady(std::size_t limit) {
  while (!inFlight_.empty() && !mergeFailed_.load()) {
    TChunkInFlight& front = inFlight_.front();
    if (inFlight_.size() <= limit && front.Parse && !front.Parse->Ready()) return;
    MergeFront();
  }
}

void TSheetStreamReader::MergeFront() {
  TChunkInFlight entry = std::move(inFlight_.front());
  inFlight_.pop_front();
  if (entry.Parse) entry.Parse->Get();
  TChunkJob& job = *entry.Job;
  try {
    Merge(job);
  } catch (const std::exception& e) {
    Refuse(std::string("cannot hold the sheet: ") + e.what());
  }
  if (MergeFailed() || job.Tail) {
    // A failure ends the reading; a tail is the last chunk.
    mergeFailed_.store(MergeFailed());
    tailMerged_ = job.Tail;
    Abandon();
    return;
  }
  job.Bytes.clear();
  spareBuffers_.push_back(std::move(job.Bytes));
}

void TSheetStreamReader::Merge(TChunkJob& job) {
  if (!sequential_) {
    if (job.Cut && job.Cells.Outcome == TChunkOutcome::Ok) {
      Absorb(job.Cells);
      if (job.Cells.EndRow >= 0) merged_.Row = job.Cells.EndRow;
      if (job.Cells.EndColumn != TSheetDataParser::kUnknownColumn)
        merged_.LastColumn = job.Cells.EndColumn;
      position_.Append(job.End);
      return;
    }
    // From here on the rows are read in order, with the rows before as context.
    sequential_ =
        std::make_unique<TSheetDataParser>(context_, merged_, sequentialScratch_, position_);
    skipParsing_.store(true);
  }
  sequential_->Feed(View(job.Bytes));
  if (job.Tail) sequential_->BreakOff(job.Why);
  Absorb(sequential_->Result());
  TakeOutcome(sequential_->Result());
}

void TSheetStreamReader::FinishMerging() {
  if (!sequential_ || MergeFailed()) return;
  sequential_->Finish();
  Absorb(sequential_->Result());
  TakeOutcome(sequential_->Result());
}

void TSheetStreamReader::Absorb(TChunkCells& cells) {
  for (std::size_t k = 0; k < cells.Runs.size(); ++k)
    result_.Cells.AppendRun(cells.RunColumns[k], std::move(cells.Runs[k]));
  for (std::size_t i = 0; i < cells.Apart.size(); ++i)
    result_.Cells.Set(static_cast<int>(cells.Apart[i].Column), static_cast<int>(cells.Apart[i].Row),
                      cells.ApartTextOf(i));
  result_.LastRow = std::max(result_.LastRow, cells.LastRow);
  result_.LastColumn = std::max(result_.LastColumn, cells.LastColumn);
  result_.Warnings.insert(result_.Warnings.end(), std::make_move_iterator(cells.Warnings.begin()),
                          std::make_move_iterator(cells.Warnings.end()));
  cells.ClearCells();
}

void TSheetStreamReader::TakeOutcome(const TChunkCells& cells) {
  switch (cells.Outcome) {
    case TChunkOutcome::Ok:
      return;
    case TChunkOutcome::Refused:
      return Refuse(cells.Error);
    case TChunkOutcome::NeedsContext:  // not with a known previous row
    case TChunkOutcome::ReadFailed:
      result_.Status = TXlsxStatus::ReadFailed;
      result_.Error = cells.Error;
      result_.FailedRow = cells.FailedRow;
      result_.FailedColumn = cells.FailedColumn;
      return;
  }
}

// Drops the chunks on their way: a parse not yet started never starts, one running is waited for.
void TSheetStreamReader::Abandon() {
  skipParsing_.store(true);
  inFlight_.clear();
}

void TSheetStreamReader::ParseJob(TChunkJob& job, TCellScratch& scratch) const {
  try {
    {
      // Most chunks are plain XML on one line of printable ASCII: its end is one line on.
      TSheetDataParser plain(context_, job.Before, scratch);
      if (plain.ParsePlain(View(job.Bytes))) {
        job.Cells = std::move(plain.Result());
        job.End.Column = job.End.Offset = job.Bytes.size();
        return;
      }
    }
    scratch.Clear();
    TSheetDataParser parser(context_, job.Before, scratch);
    if (parser.Feed(View(job.Bytes))) {
      job.End = parser.Position();
      parser.Finish();
    }
    job.Cells = std::move(parser.Result());
  } catch (const std::exception& e) {
    // Left to the sequential reading, which reports what fails there.
    scratch.Clear();
    job.Cells = TChunkCells();
    job.Cells.Outcome = TChunkOutcome::ReadFailed;
    job.Cells.Error = e.what();
  }
}

}  // namespace

void ReadSheetPart(const TZipArchive& zip, const std::string& sheetPart,
                   const TSheetContext& context, const TXlsxReadOptions& options,
                   TXlsxReadResult& result, TSheetReadStats* stats) {
  TSheetReadStats ignored;
  TSheetStreamReader(context, options, result, stats ? *stats : ignored).Run(zip, sheetPart);
}

}  // namespace xlsx_detail
