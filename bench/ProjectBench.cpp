// Saving and loading a project of 100 series x 100,000 points, beside one plain write (flushed to
// the disk) and one plain read of the same number of bytes, measured in the same run on the same
// disk. The load's goal is the read into fresh memory (cold), which pays for its pages as the
// loaded points do; the read into memory already taken and touched (warm, the kernel's copy
// alone) is printed beside it.
//
// The series are plant measurements: one point every 10 seconds, values with three decimals (as a
// sensor reports them), one gap in a thousand. A second project holds the same time stamps with
// values of full double precision (results of smoothing or formulas), reported without a goal.
//
// The CSV export of the plant project's series, merged into rows (layout 1) and one file per
// series (layout 2), beside one plain write of as many bytes (not flushed, as the export is not).

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchFolder.h"
#include "bench/BenchPairs.h"
#include "core/project/classProject.h"
#include "core/project/uInterface.h"
#include "core/text/TextFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSeries = 100;
constexpr int kPoints = 100'000;
constexpr double kStart = 45000;        // a date in days
constexpr double kStep = 10.0 / 86400;  // ten seconds

struct BenchProject {
  fs::path Folder;  // the project folder, saved once before the run
  std::string MainFile;
  std::uintmax_t Bytes = 0;  // of every file in the folder
  std::string Plain;         // that many bytes of text for the plain write and read
  std::unique_ptr<TProject> Project;
};

std::unique_ptr<TProject> MakeProject(bool fullPrecision) {
  auto p = std::make_unique<TProject>();
  std::mt19937_64 rng(11);
  std::normal_distribution<double> noise(0, 1);
  std::uniform_int_distribution<int> gap(0, 999);
  for (int k = 0; k < kSeries; ++k) {
    TStatisticSeries s;
    s.Title = "FIC" + std::to_string(100 + k) + ".PV";
    s.Reserve(kPoints);
    const double mean = 10.0 * (k + 1);
    for (int i = 0; i < kPoints; ++i) {
      double y = mean + noise(rng) * (1 + k % 7);
      if (!fullPrecision) y = std::round(y * 1000) / 1000;
      if (gap(rng) == 0) y = std::nan("");
      s.AddXY(kStart + i * kStep, y);
    }
    p->AddSeries(s, false, false);
  }
  return p;
}

BenchProject& Prepared(bool fullPrecision) {
  static BenchProject projects[2];
  BenchProject& b = projects[fullPrecision ? 1 : 0];
  if (b.Project) return b;
  const fs::path root = BenchFolder("project");
  fs::create_directories(root);
  b.Project = MakeProject(fullPrecision);
  b.Project->SaveAs((root / (fullPrecision ? "full.prj" : "plant.prj")).string());
  b.Folder = b.Project->Folder;
  b.MainFile = (b.Folder / (b.Project->Name + ".prj")).string();
  for (const auto& entry : fs::recursive_directory_iterator(b.Folder))
    if (entry.is_regular_file()) b.Bytes += entry.file_size();
  // Text of the same length: the series files one after another.
  for (const auto& entry : fs::directory_iterator(b.Folder / "data" / "series"))
    b.Plain += ReadTextFile(entry.path().string());
  b.Plain.resize(b.Bytes, '\n');
  WriteTextFile((b.Folder / "plain.txt").string(), b.Plain);  // for the plain reads
  return b;
}

void RemoveFolders() { RemoveBenchFolder("project"); }

void Save(benchmark::State& state, bool fullPrecision) {
  BenchProject& b = Prepared(fullPrecision);
  for (auto _ : state) b.Project->Save();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.Bytes));
}

void Load(benchmark::State& state, bool fullPrecision) {
  BenchProject& b = Prepared(fullPrecision);
  for (auto _ : state) {
    auto p = std::make_unique<TProject>();
    p->LoadFromFile(b.MainFile);
    if (p->SeriesCount() != kSeries) state.SkipWithError("the project did not load");
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.Bytes));
}

// The same number of bytes with one write into one file beside the project, flushed to the disk
// as the save flushes its files.
void PlainWrite(benchmark::State& state, bool fullPrecision) {
  BenchProject& b = Prepared(fullPrecision);
  const std::string path = (b.Folder / "plain.txt").string();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const ssize_t n = ::write(fd, b.Plain.data(), b.Plain.size());
    ::fsync(fd);
    ::close(fd);
    if (n != static_cast<ssize_t>(b.Plain.size())) state.SkipWithError("short write");
  }
}

// The same number of bytes with one read: into memory taken for it, or (warm) into memory taken
// and touched before, which leaves the kernel's copy alone.
void PlainRead(benchmark::State& state, bool fullPrecision, bool warm) {
  BenchProject& b = Prepared(fullPrecision);
  const std::string path = (b.Folder / "plain.txt").string();
  std::string warmBuffer(warm ? b.Plain.size() : 0, '\0');
  for (auto _ : state) {
    std::unique_ptr<char[]> fresh(warm ? nullptr : new char[b.Plain.size()]);
    char* buffer = warm ? warmBuffer.data() : fresh.get();
    const int fd = ::open(path.c_str(), O_RDONLY);
    const ssize_t n = ::read(fd, buffer, b.Plain.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(b.Plain.size())) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer);
  }
}

// The CSV files of one layout: the series of the plant project exported once before the run, the
// bytes counted, and that many bytes written plainly for the reference.
struct BenchCsv {
  fs::path Folder;
  std::string FileName;  // the chosen file
  std::uintmax_t Bytes = 0;
  ArrayOfStatSeries Series;
};

using TCsvExport = bool (*)(const std::string&, const ArrayOfStatSeries&);

std::uintmax_t BytesUnder(const fs::path& path) {
  if (fs::is_regular_file(path)) return fs::file_size(path);
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(path))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

BenchCsv& PreparedCsv(bool merged) {
  static BenchCsv csvs[2];
  BenchCsv& c = csvs[merged ? 1 : 0];
  if (!c.Series.empty()) return c;
  BenchProject& b = Prepared(false);
  c.Folder = BenchFolder("project") / (merged ? "csv-merged" : "csv-files");
  fs::create_directories(c.Folder);
  c.FileName = (c.Folder / "out.csv").string();
  for (const auto& series : b.Project->Series) c.Series.push_back(series.get());
  (merged ? SaveSeriesToCsv : SaveSeriesToCsvFiles)(c.FileName, c.Series);
  c.Bytes = BytesUnder(merged ? fs::path(c.FileName) : c.Folder / "out");
  return c;
}

void Csv(benchmark::State& state, bool merged) {
  BenchCsv& c = PreparedCsv(merged);
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    fs::remove_all(c.Folder / "out", ignored);  // layout 2 would number a second folder
    state.ResumeTiming();
    if (!(merged ? SaveSeriesToCsv : SaveSeriesToCsvFiles)(c.FileName, c.Series))
      state.SkipWithError("the export failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.Bytes));
}

void PlainCsvWrite(benchmark::State& state, bool merged) {
  BenchCsv& c = PreparedCsv(merged);
  const std::string text(c.Bytes, 'x');
  const std::string path = (c.Folder / "plain.csv").string();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const ssize_t n = ::write(fd, text.data(), text.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(text.size())) state.SkipWithError("short write");
  }
}

void BM_CsvMerged(benchmark::State& state) { Csv(state, true); }
void BM_Ref_PlainCsvMergedWrite(benchmark::State& state) { PlainCsvWrite(state, true); }
void BM_CsvFiles(benchmark::State& state) { Csv(state, false); }
void BM_Ref_PlainCsvFilesWrite(benchmark::State& state) { PlainCsvWrite(state, false); }

void BM_ProjectSave(benchmark::State& state) { Save(state, false); }
void BM_Ref_PlainWrite(benchmark::State& state) { PlainWrite(state, false); }
void BM_ProjectLoad(benchmark::State& state) { Load(state, false); }
void BM_Ref_PlainReadWarm(benchmark::State& state) { PlainRead(state, false, true); }
void BM_Ref_PlainRead(benchmark::State& state) { PlainRead(state, false, false); }
void BM_ProjectSaveFullPrecision(benchmark::State& state) { Save(state, true); }
void BM_Ref_PlainWriteFullPrecision(benchmark::State& state) { PlainWrite(state, true); }
void BM_ProjectLoadFullPrecision(benchmark::State& state) { Load(state, true); }
void BM_Ref_PlainReadWarmFullPrecision(benchmark::State& state) { PlainRead(state, true, true); }

#define KORVEL_PROJECT_BENCH(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()
KORVEL_PROJECT_BENCH(BM_ProjectSave);
KORVEL_PROJECT_BENCH(BM_Ref_PlainWrite);
KORVEL_PROJECT_BENCH(BM_ProjectLoad);
KORVEL_PROJECT_BENCH(BM_Ref_PlainReadWarm);
KORVEL_PROJECT_BENCH(BM_Ref_PlainRead);
KORVEL_PROJECT_BENCH(BM_ProjectSaveFullPrecision);
KORVEL_PROJECT_BENCH(BM_Ref_PlainWriteFullPrecision);
KORVEL_PROJECT_BENCH(BM_ProjectLoadFullPrecision);
KORVEL_PROJECT_BENCH(BM_Ref_PlainReadWarmFullPrecision);
KORVEL_PROJECT_BENCH(BM_CsvMerged);
KORVEL_PROJECT_BENCH(BM_Ref_PlainCsvMergedWrite);
KORVEL_PROJECT_BENCH(BM_CsvFiles);
KORVEL_PROJECT_BENCH(BM_Ref_PlainCsvFilesWrite);

#define KORVEL_PROJECT_NAME(name) #name "/iterations:3/real_time"
KORVEL_BENCH_PAIR(KORVEL_PROJECT_NAME(BM_ProjectSave), KORVEL_PROJECT_NAME(BM_Ref_PlainWrite), 3.0);
// The goal is the cold read: the points of the loaded series need fresh memory as the read does.
KORVEL_BENCH_PAIR(KORVEL_PROJECT_NAME(BM_ProjectLoad), KORVEL_PROJECT_NAME(BM_Ref_PlainRead), 3.0);
KORVEL_BENCH_PAIR(KORVEL_PROJECT_NAME(BM_ProjectLoad), KORVEL_PROJECT_NAME(BM_Ref_PlainReadWarm),
                  0);
KORVEL_BENCH_PAIR(KORVEL_PROJECT_NAME(BM_ProjectSaveFullPrecision),
                  KORVEL_PROJECT_NAME(BM_Ref_PlainWriteFullPrecision), 0);
KORVEL_BENCH_PAIR(KORVEL_PROJECT_NAME(BM_ProjectLoadFullPrecision),
                  KORVEL_PROJECT_NAME(BM_Ref_PlainReadWarmFullPrecision), 0);
KORVEL_BENCH_PAIR(KORVEL_PROJECT_NAME(BM_CsvMerged),
                  KORVEL_PROJECT_NAME(BM_Ref_PlainCsvMergedWrite), 0);
KORVEL_BENCH_PAIR(KORVEL_PROJECT_NAME(BM_CsvFiles), KORVEL_PROJECT_NAME(BM_Ref_PlainCsvFilesWrite),
                  0);
KORVEL_BENCH_ENVIRONMENT([] {}, RemoveFolders);

}  // namespace
