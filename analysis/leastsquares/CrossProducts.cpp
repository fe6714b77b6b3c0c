#include "analysis/leastsquares/CrossProducts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/concurrency/ParallelFor.h"

// The hot loops are cloned for the CPU at hand (AVX-512, AVX2, baseline) and chosen at load time.
// Under a sanitizer they are plain functions: the clones' resolvers run before the sanitizer
// runtime is set up (a thread-sanitized program dies before main). The sums do not depend on the
// vector width, so either way the results are the same.
#if defined(KORVEL_SANITIZED) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVEL_CPU_CLONES
#else
#define KORVEL_CPU_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif

namespace crossproducts_detail {

// A register tile of the sums: 8 x 8 sums, accumulated over `rows` observations of a row-major
// block (one row of `stride` values per observation), where the tile's regressors sit at block
// columns bi .. bi + 7 and bj .. bj + 7. `sums` points at the tile's first sum in a matrix with
// row stride `sumStride`. Each of the 64 sums takes its products in observation order; the vector
// lanes and the eight accumulators are different sums.
KORVEL_CPU_CLONES void AccumulateTile(const double* block, std::size_t rows, std::size_t stride,
                                      std::size_t bi, std::size_t bj, double* sums,
                                      std::size_t sumStride) {
  typedef double V8 __attribute__((vector_size(64)));
  // Eight named accumulators, so that they stay in registers.
  V8 s0, s1, s2, s3, s4, s5, s6, s7;
  V8* acc[8] = {&s0, &s1, &s2, &s3, &s4, &s5, &s6, &s7};
  for (std::size_t k = 0; k < 8; ++k) std::memcpy(acc[k], sums + k * sumStride, sizeof(V8));
  const double* xi = block + bi;
  const double* xjRow = block + bj;
  for (std::size_t c = 0; c < rows; ++c, xi += stride, xjRow += stride) {
    V8 xj;
    std::memcpy(&xj, xjRow, sizeof xj);
    s0 = s0 + xi[0] * xj;
    s1 = s1 + xi[1] * xj;
    s2 = s2 + xi[2] * xj;
    s3 = s3 + xi[3] * xj;
    s4 = s4 + xi[4] * xj;
    s5 = s5 + xi[5] * xj;
    s6 = s6 + xi[6] * xj;
    s7 = s7 + xi[7] * xj;
  }
  for (std::size_t k = 0; k < 8; ++k) std::memcpy(sums + k * sumStride, acc[k], sizeof(V8));
}

// One source column of a gather: values[c * step] for observations c (step 0 repeats the first
// eight values: the constant columns), used as (value - mean) * scale when `transform` is set.
struct GroupSource {
  const double* Values;
  std::size_t Step;
  double Mean;
  double Scale;
  bool Transform;
};

// The three stages of the 8 x 8 transpose: interleave single values, pairs, then quadruples of
// two rows (lanes 8 .. 15 are the second operand's).
#define KORVEL_LO1(a, b) __builtin_shufflevector(a, b, 0, 8, 2, 10, 4, 12, 6, 14)
#define KORVEL_HI1(a, b) __builtin_shufflevector(a, b, 1, 9, 3, 11, 5, 13, 7, 15)
#define KORVEL_LO2(a, b) __builtin_shufflevector(a, b, 0, 1, 8, 9, 4, 5, 12, 13)
#define KORVEL_HI2(a, b) __builtin_shufflevector(a, b, 2, 3, 10, 11, 6, 7, 14, 15)
#define KORVEL_LO4(a, b) __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11)
#define KORVEL_HI4(a, b) __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15)

// Rows 0 .. rows - 1 of 8 sources into 8 consecutive columns of a row-major block: 8 x 8 pieces
// are loaded column-wise and transposed in registers, so that every store fills a row's 64 bytes.
// Each value is computed alone, exactly as the scalar form would.
KORVEL_CPU_CLONES void GatherGroup(const GroupSource* sources, std::size_t rows, std::size_t stride,
                                   double* block) {
  typedef double V8 __attribute__((vector_size(64)));
  std::size_t c = 0;
  for (; c + 8 <= rows; c += 8) {
    V8 r[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
      const GroupSource& s = sources[k];
      std::memcpy(&r[k], s.Values + c * s.Step, sizeof r[k]);
      if (s.Transform) r[k] = (r[k] - s.Mean) * s.Scale;
    }
    V8 t[8], u[8];
#pragma GCC unroll 4
    for (int k = 0; k < 8; k += 2) {
      t[k] = KORVEL_LO1(r[k], r[k + 1]);
      t[k + 1] = KORVEL_HI1(r[k], r[k + 1]);
    }
#pragma GCC unroll 2
    for (int k = 0; k < 8; k += 4) {
      u[k] = KORVEL_LO2(t[k], t[k + 2]);
      u[k + 2] = KORVEL_HI2(t[k], t[k + 2]);
      u[k + 1] = KORVEL_LO2(t[k + 1], t[k + 3]);
      u[k + 3] = KORVEL_HI2(t[k + 1], t[k + 3]);
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      V8 row = KORVEL_LO4(u[k], u[k + 4]);
      V8 later = KORVEL_HI4(u[k], u[k + 4]);
      std::memcpy(block + (c + static_cast<std::size_t>(k)) * stride, &row, sizeof row);
      std::memcpy(block + (c + static_cast<std::size_t>(k) + 4) * stride, &later, sizeof later);
    }
  }
  for (; c < rows; ++c)
    for (int k = 0; k < 8; ++k) {
      const GroupSource& s = sources[k];
      double v = s.Values[c * s.Step];
      block[c * stride + static_cast<std::size_t>(k)] = s.Transform ? (v - s.Mean) * s.Scale : v;
    }
}

#undef KORVEL_LO1
#undef KORVEL_HI1
#undef KORVEL_LO2
#undef KORVEL_HI2
#undef KORVEL_LO4
#undef KORVEL_HI4

// out[c] += v[c] * k over a range of observations (element-wise, so any vector width gives the
// same sums).
KORVEL_CPU_CLONES void AddScaled(const double* __restrict v, double k, std::size_t count,
                                 double* __restrict out) {
  for (std::size_t c = 0; c < count; ++c) out[c] = out[c] + v[c] * k;
}

}  // namespace crossproducts_detail

namespace {

using crossproducts_detail::AccumulateTile;
using crossproducts_detail::AddScaled;
using crossproducts_detail::GatherGroup;
using crossproducts_detail::GroupSource;

// The constant sources of a gather: the free term's regressor and the padding beyond the last
// regressor.
constexpr double kOnes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
constexpr double kZeros[8] = {};

constexpr std::size_t kTileRows = 8;
constexpr std::size_t kTileCols = 8;
// Below this many tile-observations (about half a millisecond of work) the work stays on the
// calling thread.
constexpr std::size_t kParallelWork = 1 << 18;
constexpr std::size_t kTilesPerWorker = 4;

struct Tile {
  std::size_t I0;
  std::size_t J0;
};

// The tiles that cover every sum (a, b) with a <= b; some cover sums below the diagonal too,
// which are computed and dropped (they equal their mirror images). They are listed region by
// region of a split of the column groups into about sqrt(2 * workers) segments, so that the
// consecutive tiles one worker gets need few of the regressors.
std::vector<Tile> UpperTiles(std::size_t p, int workers) {
  const std::size_t groups = (p + kTileCols - 1) / kTileCols;
  const std::size_t segments =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::lround(std::sqrt(2.0 * workers))), 1,
                              std::max<std::size_t>(groups, 1));
  auto segment = [&](std::size_t column) { return column / kTileCols * segments / groups; };
  std::vector<Tile> tiles;
  for (std::size_t i0 = 0; i0 < p; i0 += kTileRows)
    for (std::size_t j0 = i0 / kTileCols * kTileCols; j0 < p; j0 += kTileCols)
      tiles.push_back({i0, j0});
  std::stable_sort(tiles.begin(), tiles.end(), [&](const Tile& a, const Tile& b) {
    return std::pair(segment(a.I0), segment(a.J0)) < std::pair(segment(b.I0), segment(b.J0));
  });
  return tiles;
}

double RegressorValue(const TRegressor& r, std::size_t c) {
  if (r.Values == nullptr) return 1;
  if (r.Standardised) return (r.Values[c] - r.Mean) * r.Scale;
  return r.Values[c];
}

// Where regressor a (or the padding, for a >= the regressor count) comes from, from observation
// `first` on.
GroupSource SourceOf(std::span<const TRegressor> regs, std::size_t a, std::size_t first) {
  if (a >= regs.size()) return {kZeros, 0, 0, 1, false};
  const TRegressor& r = regs[a];
  if (r.Values == nullptr) return {kOnes, 0, 0, 1, false};
  return {r.Values + first, 1, r.Mean, r.Scale, r.Standardised};
}

// One worker's share of the sums: its tiles over every observation, through a block of its own
// that holds only the column groups its tiles use. Workers share nothing but the sum matrix, in
// which each writes only its own tiles.
class TileWorker {
 public:
  TileWorker(std::span<const TRegressor> regs, std::span<const Tile> tiles, double* sums,
             std::size_t sumStride)
      : regs_(regs), tiles_(tiles), sums_(sums), sumStride_(sumStride) {
    for (const Tile& t : tiles) {
      groups_.push_back(t.I0 / kTileCols);
      groups_.push_back(t.J0 / kTileCols);
    }
    std::sort(groups_.begin(), groups_.end());
    groups_.erase(std::unique(groups_.begin(), groups_.end()), groups_.end());
    stride_ = groups_.size() * kTileCols;
    // About 128 KiB, a multiple of the 8 rows the gather transposes at a time.
    blockRows_ =
        std::clamp<std::size_t>(16384 / std::max<std::size_t>(stride_, 1), 64, 4096) / 8 * 8;
    block_.assign(blockRows_ * stride_, 0.0);
  }

  void Run(std::size_t rowCount) {
    for (std::size_t first = 0; first < rowCount; first += blockRows_) {
      const std::size_t rows = std::min(blockRows_, rowCount - first);
      for (std::size_t g = 0; g < groups_.size(); ++g) {
        GroupSource sources[kTileCols];
        for (std::size_t k = 0; k < kTileCols; ++k)
          sources[k] = SourceOf(regs_, groups_[g] * kTileCols + k, first);
        GatherGroup(sources, rows, stride_, block_.data() + g * kTileCols);
      }
      for (const Tile& t : tiles_)
        AccumulateTile(block_.data(), rows, stride_, Local(t.I0), Local(t.J0),
                       sums_ + t.I0 * sumStride_ + t.J0, sumStride_);
    }
  }

 private:
  // The block column of regressor a.
  std::size_t Local(std::size_t a) const {
    std::size_t g = static_cast<std::size_t>(
        std::lower_bound(groups_.begin(), groups_.end(), a / kTileCols) - groups_.begin());
    return g * kTileCols + a % kTileCols;
  }

  std::span<const TRegressor> regs_;
  std::span<const Tile> tiles_;
  double* sums_;
  std::size_t sumStride_;
  std::vector<std::size_t> groups_;
  std::size_t stride_ = 0;
  std::size_t blockRows_ = 0;
  std::vector<double> block_;
};

// Every sum over all observations, the tiles shared out among the workers.
std::vector<double> RunCrossProducts(std::span<const TRegressor> regs, std::size_t rowCount,
                                     int threads) {
  const std::size_t p = regs.size();
  const std::size_t stride = (p + kTileCols - 1) / kTileCols * kTileCols;
  const std::size_t tileCount = UpperTiles(p, 1).size();
  if (threads <= 0 && rowCount * tileCount < kParallelWork) threads = 1;
  // Every worker reads the regressors its tiles use from memory, so a worker needs enough tiles
  // to be worth that pass over the data.
  const int workers = WorkerCount(
      threads, threads > 0 ? tileCount : std::max<std::size_t>(1, tileCount / kTilesPerWorker));
  const std::vector<Tile> tiles = UpperTiles(p, workers);
  // The sum matrix starts on a cache line, so that tiles (8 sums wide) never share one.
  std::vector<double> storage(stride * stride + kTileCols, 0.0);
  double* sums = storage.data();
  while (reinterpret_cast<std::uintptr_t>(sums) % 64 != 0) ++sums;
  // One consecutive share of the tiles per worker (workers <= tileCount).
  ParallelFor(
      tiles.size(), 1,
      [&](int, std::size_t begin, std::size_t end) {
        TileWorker(regs, std::span<const Tile>(tiles.data() + begin, end - begin), sums, stride)
            .Run(rowCount);
      },
      workers);
  std::vector<double> out(p * p);
  for (std::size_t a = 0; a < p; ++a)
    for (std::size_t b = a; b < p; ++b) out[a * p + b] = out[b * p + a] = sums[a * stride + b];
  return out;
}

}  // namespace

std::vector<double> CrossProductSums(std::span<const TRegressor> regressors, std::size_t rowCount,
                                     int threads) {
  if (regressors.empty()) return {};
  return RunCrossProducts(regressors, rowCount, threads);
}

void LinearCombination(std::span<const TRegressor> regressors, std::span<const double> coefficients,
                       std::size_t rowCount, double* out, int threads) {
  constexpr std::size_t kChunk = 4096;
  std::size_t grain =
      threads <= 0 && rowCount * regressors.size() < kParallelWork ? rowCount : kChunk * 16;
  ParallelFor(
      rowCount, std::max<std::size_t>(grain, 1),
      [&](int, std::size_t begin, std::size_t end) {
        double scratch[kChunk];
        for (std::size_t c0 = begin; c0 < end; c0 += kChunk) {
          std::size_t n = std::min(kChunk, end - c0);
          std::fill(out + c0, out + c0 + n, 0.0);
          for (std::size_t a = 0; a < regressors.size(); ++a) {
            const TRegressor& r = regressors[a];
            const double* v = scratch;
            if (r.Values != nullptr && !r.Standardised) {
              v = r.Values + c0;
            } else {
              for (std::size_t c = 0; c < n; ++c) scratch[c] = RegressorValue(r, c0 + c);
            }
            AddScaled(v, coefficients[a], n, out + c0);
          }
        }
      },
      threads);
}
