// The time-stamp writer and reader on 10M stamps one after another (plant data: one stamp every
// 10 seconds), beside copying their texts; and the same for stamps a quarter of a second apart,
// whose texts carry milliseconds. One thread.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchPairs.h"
#include "core/text/DateTimeText.h"

namespace {

constexpr std::size_t kCount = 10'000'000;
constexpr double kStart = 45000;  // a date in days

// The stamps and their texts, one after another with their offsets.
struct Stamps {
  std::vector<double> Values;
  std::string Buffer;
  std::vector<std::uint32_t> Offsets;

  std::string_view Text(std::size_t i) const {
    return {Buffer.data() + Offsets[i], Offsets[i + 1] - Offsets[i]};
  }
};

const Stamps& StampsOf(bool subSecond) {
  static Stamps stamps[2];
  Stamps& s = stamps[subSecond ? 1 : 0];
  if (!s.Values.empty()) return s;
  const double step = (subSecond ? 0.25 : 10.0) / 86400;
  TTimeStampWriter writer(TFormatSettings{}, TStampPrecision::Milliseconds);
  s.Values.reserve(kCount);
  s.Offsets.reserve(kCount + 1);
  for (std::size_t i = 0; i < kCount; ++i) {
    s.Values.push_back(kStart + static_cast<double>(i) * step);
    s.Offsets.push_back(static_cast<std::uint32_t>(s.Buffer.size()));
    s.Buffer.append(writer.Text(s.Values.back()));
  }
  s.Offsets.push_back(static_cast<std::uint32_t>(s.Buffer.size()));
  return s;
}

void Write(benchmark::State& state, bool subSecond) {
  const Stamps& s = StampsOf(subSecond);
  for (auto _ : state) {
    TTimeStampWriter writer(TFormatSettings{}, TStampPrecision::Milliseconds);
    std::size_t total = 0;
    for (double v : s.Values) total += writer.Text(v).size();
    benchmark::DoNotOptimize(total);
  }
}

void Read(benchmark::State& state, bool subSecond) {
  const Stamps& s = StampsOf(subSecond);
  for (auto _ : state) {
    TTimeStampReader reader(TFormatSettings{});
    double sum = 0;
    for (std::size_t i = 0; i < kCount; ++i) sum += reader.Parse(s.Text(i));
    benchmark::DoNotOptimize(sum);
  }
}

// The texts copied one by one into a line buffer, as a writer of lines copies them.
void Copy(benchmark::State& state, bool subSecond) {
  const Stamps& s = StampsOf(subSecond);
  char line[64];
  for (auto _ : state) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
      const std::string_view text = s.Text(i);
      std::memcpy(line, text.data(), text.size());
      benchmark::DoNotOptimize(line);
      total += text.size();
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_TimeStampWriter(benchmark::State& state) { Write(state, false); }
void BM_TimeStampReader(benchmark::State& state) { Read(state, false); }
void BM_Ref_CopyStampTexts(benchmark::State& state) { Copy(state, false); }
void BM_TimeStampWriterSubSecond(benchmark::State& state) { Write(state, true); }
void BM_TimeStampReaderSubSecond(benchmark::State& state) { Read(state, true); }
void BM_Ref_CopyStampTextsSubSecond(benchmark::State& state) { Copy(state, true); }

#define KORVEL_STAMP_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(3)
KORVEL_STAMP_BENCH(BM_TimeStampWriter);
KORVEL_STAMP_BENCH(BM_TimeStampReader);
KORVEL_STAMP_BENCH(BM_Ref_CopyStampTexts);
KORVEL_STAMP_BENCH(BM_TimeStampWriterSubSecond);
KORVEL_STAMP_BENCH(BM_TimeStampReaderSubSecond);
KORVEL_STAMP_BENCH(BM_Ref_CopyStampTextsSubSecond);

#define KORVEL_STAMP_NAME(name) #name "/iterations:3"
KORVEL_BENCH_PAIR(KORVEL_STAMP_NAME(BM_TimeStampWriter), KORVEL_STAMP_NAME(BM_Ref_CopyStampTexts),
                  0);
KORVEL_BENCH_PAIR(KORVEL_STAMP_NAME(BM_TimeStampReader), KORVEL_STAMP_NAME(BM_Ref_CopyStampTexts),
                  0);
KORVEL_BENCH_PAIR(KORVEL_STAMP_NAME(BM_TimeStampWriterSubSecond),
                  KORVEL_STAMP_NAME(BM_Ref_CopyStampTextsSubSecond), 0);
KORVEL_BENCH_PAIR(KORVEL_STAMP_NAME(BM_TimeStampReaderSubSecond),
                  KORVEL_STAMP_NAME(BM_Ref_CopyStampTextsSubSecond), 0);

}  // namespace
