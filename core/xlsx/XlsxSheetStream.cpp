#include "core/xlsx/XlsxSheetStream.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace xlsx_detail {

namespace {

constexpr std::size_t kReadBlockBytes = std::size_t{1} << 20;

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Finds the end tag `name` (any prefix) at or after `from`: its '<' and the end after its '>'.
bool FindEndTag(std::string_view xml, std::size_t from, std::string_view name, std::size_t& begin,
                std::size_t& end) {
  for (std::size_t at = xml.find(name, from); at != std::string_view::npos;
       at = xml.find(name, at + 1)) {
    std::size_t after = at + name.size();
    while (after < xml.size() && IsBlank(xml[after])) ++after;
    if (after >= xml.size() || xml[after] != '>' || at < 2) continue;
    std::size_t open = at;
    if (xml[open - 1] == ':') {
      --open;
      while (open > 0 && IsNameChar(xml[open - 1])) --open;
    }
    if (open < 2 || xml[open - 1] != '/' || xml[open - 2] != '<') continue;
    begin = open - 2;
    end = after + 1;
    return true;
  }
  return false;
}

struct TChunkJob {
  std::string Bytes;
  int PreviousRow = TSheetDataParser::kUnknownRow;
  bool Tail = false;  // the sheet data broke off after these bytes
  std::string Why;
  TChunkCells Cells;
  TTextPosition End;  // where the bytes end, counted from line 1, column 0 (parsed chunks)
  bool Done = false;  // parsed (or left to the sequential reading); under the mutex
};

// The calling thread inflates and cuts; worker threads parse chunks; one merging thread takes the
// parsed chunks in document order into the result. A sheet data that is one chunk is read on the
// calling thread alone.
class TSheetStreamReader {
 public:
  TSheetStreamReader(const TSheetContext& context, const TXlsxReadOptions& options,
                     TXlsxReadResult& result)
      : context_(context), options_(options), result_(result) {}
  ~TSheetStreamReader() { StopThreads(true); }

  void Run(const TZipArchive& zip, const std::string& sheetPart);

 private:
  enum class Read { Data, End, Broken, Stop };

  Read ReadBlock();
  bool ReadHead();
  void ReadBody();
  void CutChunks(bool all);
  void Submit(std::string bytes, bool last, bool tail = false, std::string why = {});
  std::string SpareBuffer();
  std::string CopyToBuffer(std::string_view bytes);
  void EndInput();

  // The merging side.
  void MergeLoop();
  void Merge(TChunkJob& job);
  void Absorb(TChunkCells& cells);
  void FinishMerging();
  void TakeOutcome(const TChunkCells& cells);
  bool MergeFailed() const { return result_.Status != TXlsxStatus::Ok; }

  void StartThreads();
  void StopThreads(bool abandon);
  void WorkerLoop();
  void ParseJob(TChunkJob& job, TCellScratch& scratch) const;

  void Refuse(std::string why) {
    result_.Status = TXlsxStatus::OpenFailed;
    result_.Error = std::move(why);
  }

  const TSheetContext& context_;
  const TXlsxReadOptions& options_;
  TXlsxReadResult& result_;  // written by the merging side while it runs
  TPartStream stream_;
  std::string pending_;  // inflated bytes not yet handed on
  std::string error_;
  bool firstChunk_ = true;

  // Merging side.
  int previousRow_ = -1;    // row of the last <row> merged
  TTextPosition position_;  // in the part, of the first byte not merged yet
  std::unique_ptr<TSheetDataParser> sequential_;
  TCellScratch sequentialScratch_;

  bool threaded_ = false;
  std::vector<std::thread> workers_;
  std::thread merger_;
  std::mutex mutex_;
  std::condition_variable work_;  // a job to parse, or stop
  std::condition_variable done_;  // a job parsed or merged, the input ended, or stop
  std::deque<std::unique_ptr<TChunkJob>> inFlight_;  // in document order
  std::deque<TChunkJob*> queue_;                     // to parse
  std::vector<std::string> spareBuffers_;            // chunk buffers to reuse
  bool inputDone_ = false;
  bool stop_ = false;
  std::atomic<bool> skipParsing_{false};  // the reading turned sequential
  std::atomic<bool> mergeFailed_{false};
};

void TSheetStreamReader::Run(const TZipArchive& zip, const std::string& sheetPart) {
  std::int64_t index = zip.Find(sheetPart);
  if (index < 0) return Refuse("missing part " + sheetPart);
  if (!stream_.Open(zip, index, options_.MaxPartBytes, error_)) return Refuse(error_);
  if (ReadHead()) ReadBody();
  if (result_.Status != TXlsxStatus::Ok && result_.Status != TXlsxStatus::ReadFailed) {
    result_.Cells.Clear();
    result_.Warnings.clear();
    result_.LastRow = result_.LastColumn = -1;
  }
}

TSheetStreamReader::Read TSheetStreamReader::ReadBlock() {
  std::size_t old = pending_.size();
  pending_.resize(old + kReadBlockBytes);
  std::int64_t n = stream_.Read(pending_.data() + old, kReadBlockBytes, error_);
  pending_.resize(old + static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  if (n < 0) return Read::Broken;
  if (options_.Progress && stream_.DeclaredSize() > 0) {
    double fraction = std::min(1.0, static_cast<double>(stream_.BytesRead()) /
                                        static_cast<double>(stream_.DeclaredSize()));
    if (!options_.Progress(fraction)) return Read::Stop;
  }
  return n == 0 ? Read::End : Read::Data;
}

// Parses the worksheet up to the start tag <sheetData>; the bytes after it stay in pending_.
// False when there is no sheet data to read (an empty sheet, a failure, a cancel).
bool TSheetStreamReader::ReadHead() {
  struct Head {
    XML_Parser Parser;
    std::int64_t BodyStart = -1;
    static void Start(void* user, const char* name, const char**) {
      auto* self = static_cast<Head*>(user);
      if (LocalName(name) != "sheetData") return;
      self->BodyStart =
          XML_GetCurrentByteIndex(self->Parser) + XML_GetCurrentByteCount(self->Parser);
      XML_StopParser(self->Parser, XML_FALSE);
    }
  };
  TExpatParser parser = MakeExpatParser();
  Head head{parser.get()};
  XML_SetUserData(parser.get(), &head);
  XML_SetStartElementHandler(parser.get(), &Head::Start);
  std::size_t parsed = 0;
  for (;;) {
    Read r = ReadBlock();
    if (r == Read::Stop) {
      result_.Status = TXlsxStatus::Cancelled;
      result_.Error = "cancelled";
      return false;
    }
    if (r == Read::Broken) {
      Refuse(error_);
      return false;
    }
    bool last = r == Read::End;
    std::string_view fresh = std::string_view(pending_).substr(parsed);
    if (XML_Parse(parser.get(), fresh.data(), static_cast<int>(fresh.size()), last) ==
            XML_STATUS_ERROR &&
        head.BodyStart < 0) {
      Refuse("worksheet: " + XmlErrorText(parser.get()));
      return false;
    }
    parsed = pending_.size();
    if (head.BodyStart >= 0) break;
    if (last) return false;  // a worksheet without sheet data is empty
  }
  auto start = static_cast<std::size_t>(head.BodyStart);
  bool emptyElement = start >= 2 && pending_[start - 2] == '/';
  if (emptyElement) return false;
  position_.Advance(std::string_view(pending_).substr(0, start));
  pending_.erase(0, start);
  return true;
}

void TSheetStreamReader::ReadBody() {
  std::size_t searched = 0;  // bytes of pending_ already searched for </sheetData>
  bool cancelled = false;
  for (;;) {
    std::size_t begin = 0, end = 0;
    std::size_t from = searched > 16 ? searched - 16 : 0;
    if (FindEndTag(pending_, from, "sheetData", begin, end)) {
      pending_.resize(begin);
      CutChunks(true);
      break;
    }
    CutChunks(false);
    searched = pending_.size();
    if (mergeFailed_.load()) break;
    Read r = ReadBlock();
    if (r == Read::Stop) {
      cancelled = true;
      break;
    }
    if (r == Read::Broken && stream_.BeyondBound()) {
      StopThreads(true);
      return Refuse(error_);
    }
    if (r == Read::Broken || r == Read::End) {
      // The sheet data broke off: everything complete before the break is kept.
      Submit(std::move(pending_), true, true,
             r == Read::Broken ? error_ : "the sheet data does not end");
      pending_.clear();
      break;
    }
  }
  if (cancelled) {
    StopThreads(true);
    result_.Status = TXlsxStatus::Cancelled;
    result_.Error = "cancelled";
    return;
  }
  EndInput();
}

// Hands on every chunk of pending_ that ends at a row end past ChunkBytes; with `all`, the rest
// too. The last chunk cut takes pending_'s buffer itself and leaves the bytes after it in a spare
// one.
void TSheetStreamReader::CutChunks(bool all) {
  std::size_t target = std::max<std::size_t>(options_.ChunkBytes, 1);
  std::size_t done = 0;
  while (pending_.size() - done > target && !mergeFailed_.load()) {
    std::size_t cut = FindRowEnd(pending_, done + target);
    if (cut == std::string_view::npos) break;
    bool lastCut = all ? false : pending_.size() - cut <= target;
    if (lastCut && done == 0) {
      std::string rest = SpareBuffer();
      rest.assign(pending_, cut);
      pending_.resize(cut);
      Submit(std::move(pending_), false);
      pending_ = std::move(rest);
      return;
    }
    Submit(CopyToBuffer(std::string_view(pending_).substr(done, cut - done)), false);
    done = cut;
  }
  if (all) {
    pending_.erase(0, done);
    Submit(std::move(pending_), true);
    pending_.clear();
  } else {
    pending_.erase(0, done);
  }
}

std::string TSheetStreamReader::SpareBuffer() {
  std::string buffer;
  {
    std::lock_guard lock(mutex_);
    if (!spareBuffers_.empty()) {
      buffer = std::move(spareBuffers_.back());
      spareBuffers_.pop_back();
    }
  }
  buffer.clear();
  buffer.reserve(options_.ChunkBytes + kReadBlockBytes);
  return buffer;
}

std::string TSheetStreamReader::CopyToBuffer(std::string_view bytes) {
  std::string buffer = SpareBuffer();
  buffer.assign(bytes);
  return buffer;
}

void TSheetStreamReader::Submit(std::string bytes, bool last, bool tail, std::string why) {
  auto job = std::make_unique<TChunkJob>();
  if (firstChunk_) job->PreviousRow = -1;
  firstChunk_ = false;
  job->Bytes = std::move(bytes);
  job->Tail = tail;
  job->Why = std::move(why);
  if (!threaded_ && last) {
    // The whole sheet data is one chunk: read it here.
    TCellScratch scratch;
    if (!tail) ParseJob(*job, scratch);
    Merge(*job);
    if (!tail) FinishMerging();
    return;
  }
  StartThreads();
  std::unique_lock lock(mutex_);
  TChunkJob* raw = job.get();
  job->Done = tail;  // a tail is read by the merging side itself
  inFlight_.push_back(std::move(job));
  if (!tail) {
    queue_.push_back(raw);
    work_.notify_one();
  }
  done_.notify_all();
  std::size_t limit = 2 * workers_.size() + 2;
  done_.wait(lock, [&] { return inFlight_.size() <= limit || mergeFailed_.load(); });
}

void TSheetStreamReader::EndInput() {
  if (!threaded_) return;
  {
    std::lock_guard lock(mutex_);
    inputDone_ = true;
  }
  done_.notify_all();
  StopThreads(false);
}

void TSheetStreamReader::MergeLoop() {
  for (;;) {
    std::unique_ptr<TChunkJob> job;
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [this] {
        return stop_ || (!inFlight_.empty() && inFlight_.front()->Done) ||
               (inputDone_ && inFlight_.empty());
      });
      if (stop_) return;
      if (inFlight_.empty()) break;
      job = std::move(inFlight_.front());
      inFlight_.pop_front();
    }
    done_.notify_all();
    bool tail = job->Tail;
    try {
      Merge(*job);
    } catch (const std::exception& e) {
      Refuse(std::string("cannot hold the sheet: ") + e.what());
    }
    if (MergeFailed() || tail) {
      {
        // Under the lock, so that a producer waiting for room cannot miss it.
        std::lock_guard lock(mutex_);
        mergeFailed_.store(MergeFailed());
      }
      done_.notify_all();
      return;
    }
    std::lock_guard lock(mutex_);
    job->Bytes.clear();
    spareBuffers_.push_back(std::move(job->Bytes));
  }
  try {
    FinishMerging();
  } catch (const std::exception& e) {
    Refuse(std::string("cannot hold the sheet: ") + e.what());
  }
}

void TSheetStreamReader::Merge(TChunkJob& job) {
  if (!sequential_) {
    if (!job.Tail && job.Cells.Outcome == TChunkOutcome::Ok) {
      Absorb(job.Cells);
      if (job.Cells.EndRow >= 0) previousRow_ = job.Cells.EndRow;
      position_.Append(job.End);
      return;
    }
    // From here on the rows are read in order, with the rows before as context.
    sequential_ =
        std::make_unique<TSheetDataParser>(context_, previousRow_, sequentialScratch_, position_);
    skipParsing_.store(true);
  }
  sequential_->Feed(job.Bytes);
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

void TSheetStreamReader::StartThreads() {
  if (threaded_) return;
  threaded_ = true;
  int count = options_.ParseThreads;
  if (count <= 0) {
    int hardware = static_cast<int>(std::thread::hardware_concurrency());
    count = std::clamp(hardware - 2, 1, 8);
  }
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
  merger_ = std::thread([this] { MergeLoop(); });
}

// Waits for the merging side to end (or, with `abandon`, stops it at once), then stops the
// workers.
void TSheetStreamReader::StopThreads(bool abandon) {
  if (!threaded_) return;
  if (abandon) {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  done_.notify_all();
  if (merger_.joinable()) merger_.join();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  inFlight_.clear();
  threaded_ = false;
}

void TSheetStreamReader::WorkerLoop() {
  TCellScratch scratch;
  for (;;) {
    TChunkJob* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    if (!skipParsing_.load()) ParseJob(*job, scratch);
    {
      std::lock_guard lock(mutex_);
      job->Done = true;
    }
    done_.notify_all();
  }
}

void TSheetStreamReader::ParseJob(TChunkJob& job, TCellScratch& scratch) const {
  try {
    TSheetDataParser parser(context_, job.PreviousRow, scratch);
    if (parser.Feed(job.Bytes)) {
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

std::size_t FindRowEnd(std::string_view xml, std::size_t from) {
  std::size_t begin = 0, end = 0;
  return FindEndTag(xml, from, "row", begin, end) ? end : std::string_view::npos;
}

std::size_t FindSheetDataEnd(std::string_view xml, std::size_t from) {
  std::size_t begin = 0, end = 0;
  return FindEndTag(xml, from, "sheetData", begin, end) ? begin : std::string_view::npos;
}

void ReadSheetPart(const TZipArchive& zip, const std::string& sheetPart,
                   const TSheetContext& context, const TXlsxReadOptions& options,
                   TXlsxReadResult& result) {
  TSheetStreamReader(context, options, result).Run(zip, sheetPart);
}

}  // namespace xlsx_detail
