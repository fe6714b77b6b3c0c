// Reading a worksheet of 200,000 rows x 50 columns (a date-time column and numbers) into the
// import table, beside inflating that sheet's XML alone (libzip read of the whole entry) in the
// same run. The table's peak memory is reported as a counter (peak_MB, from the process's peak
// resident size, reset before the load) with the memory it keeps (table_MB), and both figures with
// the CPU time of every thread of the process per run (cpu_ms): where other sessions load the
// machine, the scheduler shares the cores between sessions, and the ratio of the times tends to
// the ratio of these.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchPairs.h"
#include "core/text/NumberText.h"
#include "core/xlsx/classGridExcelData.h"

namespace {

constexpr int kRows = 200000;
constexpr int kColumns = 50;
const char* kSheetEntry = "xl/worksheets/sheet1.xml";

std::string ColumnName(int column) {
  std::string name;
  for (int c = column + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), 'A' + (c - 1) % 26);
  return name;
}

// The sheet XML as a plant export has it: a time stamp each minute, then measured values.
std::string SheetXml() {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<dimension ref="A1:AX200000"/><sheetData>)";
  xml.reserve(std::size_t{400} << 20);
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<std::string> names(kColumns);
  for (int c = 0; c < kColumns; ++c) names[c] = ColumnName(c);
  char text[kGeneralTextCapacity];
  for (int r = 1; r <= kRows; ++r) {
    std::string row = std::to_string(r);
    xml += "<row r=\"" + row + "\" spans=\"1:50\">";
    double stamp = 44927.0 + (r - 1) / 1440.0;
    for (int c = 0; c < kColumns; ++c) {
      xml += "<c r=\"";
      xml += names[c];
      xml += row;
      double value = c == 0 ? stamp : std::round((100.0 * c + 10.0 * noise(rng)) * 1000) / 1000;
      xml += c == 0 ? "\" s=\"1\"><v>" : "\"><v>";
      xml.append(text, FormatGeneralTo(text, value, 17, '.'));
      xml += "</v></c>";
    }
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

void AddEntry(zip_t* zip, const char* name, const std::string& content) {
  zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
  zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8);
  if (index < 0) throw std::runtime_error(name);
  zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
}

std::string WriteBenchWorkbook() {
  const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
  const std::string rels =
      R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
  const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string path = (std::filesystem::temp_directory_path() /
                      ("korvel-bench-" + std::to_string(getpid()) + ".xlsx"))
                         .string();
  const std::string sheet = SheetXml();
  const std::string packageRels = "<Relationships " + rels + "><Relationship Id=\"rId1\" Type=\"" +
                                  office +
                                  "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  const std::string workbook =
      "<workbook " + ns + " xmlns:r=\"" + office +
      "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  const std::string workbookRels =
      "<Relationships " + rels + "><Relationship Id=\"rId1\" Type=\"" + office +
      "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + office +
      "/styles\" Target=\"styles.xml\"/></Relationships>";
  const std::string styles = "<styleSheet " + ns +
                             "><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"22\"/>"
                             "</cellXfs></styleSheet>";
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("cannot create " + path);
  AddEntry(zip, "_rels/.rels", packageRels);
  AddEntry(zip, "xl/workbook.xml", workbook);
  AddEntry(zip, "xl/_rels/workbook.xml.rels", workbookRels);
  AddEntry(zip, "xl/styles.xml", styles);
  AddEntry(zip, kSheetEntry, sheet);
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + path);
  return path;
}

// The workbook, written once per run and removed at exit.
const std::string& BenchWorkbook() {
  static const struct File {
    std::string Path = WriteBenchWorkbook();
    ~File() { std::filesystem::remove(Path); }
  } file;
  return file.Path;
}

// Resident sizes of this process in MB: "VmHWM" (peak) or "VmRSS" (now).
double ResidentMB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0;
  return 0;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The CPU time of every thread of this process so far, in milliseconds.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_Ref_InflateSheet(benchmark::State& state) {
  const std::string& path = BenchWorkbook();
  std::vector<char> buffer(std::size_t{1} << 20);
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    zip_file_t* file = zip_fopen(zip, kSheetEntry, 0);
    std::size_t total = 0;
    for (zip_int64_t n; (n = zip_fread(file, buffer.data(), buffer.size())) > 0;)
      total += static_cast<std::size_t>(n);
    zip_fclose(file);
    zip_discard(zip);
    benchmark::DoNotOptimize(total);
    state.counters["xml_MB"] = static_cast<double>(total) / (1 << 20);
  }
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Ref_InflateSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_XlsxLoadTable(benchmark::State& state) {
  const std::string& path = BenchWorkbook();
  std::unique_ptr<TLoadData> table;
  double before = 0;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    table.reset();
    before = ResidentMB("VmRSS");
    ResetPeakResident();
    const double cpuBefore = ProcessCpuMs();
    state.ResumeTiming();
    table = std::make_unique<TLoadData>();
    table->LoadFromFile(path);
    cpu += ProcessCpuMs() - cpuBefore;
  }
  if (table->RowCount() != kRows + 1 || table->ColCount() != kColumns + 1)
    state.SkipWithError("the table does not have the sheet's size");
  state.counters["peak_MB"] = ResidentMB("VmHWM") - before;
  state.counters["table_MB"] = ResidentMB("VmRSS") - before;
  state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_XlsxLoadTable)->Unit(benchmark::kMillisecond)->Iterations(3);

KORVEL_BENCH_PAIR("BM_XlsxLoadTable/iterations:3", "BM_Ref_InflateSheet/iterations:3", 1.5);

}  // namespace
