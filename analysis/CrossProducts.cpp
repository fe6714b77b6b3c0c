#include "analysis/CrossProducts.h"

#include <algorithm>
#include <barrier>
#include <cstring>
#include <thread>

#include "core/ParallelFor.h"

namespace crossproducts_detail {

// A register tile of the sums: rows i0 .. i0 + 3, columns j0 .. j0 + 7 of the padded sum matrix
// (row stride `sumStride`), accumulated over `rows` observations of a row-major block (one row
// of `stride` values per observation). Each of the 32 sums takes its products in observation
// order; the vector lanes are different sums.
__attribute__((target_clones("avx512f", "avx2", "default"))) void AccumulateTile(
    const double* block, std::size_t rows, std::size_t stride, std::size_t i0, std::size_t j0,
    double* sums, std::size_t sumStride) {
  typedef double V8 __attribute__((vector_size(64)));
  V8 s0, s1, s2, s3;
  double* t0 = sums + i0 * sumStride + j0;
  std::memcpy(&s0, t0, sizeof s0);
  std::memcpy(&s1, t0 + sumStride, sizeof s1);
  std::memcpy(&s2, t0 + 2 * sumStride, sizeof s2);
  std::memcpy(&s3, t0 + 3 * sumStride, sizeof s3);
  for (std::size_t c = 0; c < rows; ++c) {
    const double* row = block + c * stride;
    V8 xj;
    std::memcpy(&xj, row + j0, sizeof xj);
    s0 = s0 + row[i0] * xj;
    s1 = s1 + row[i0 + 1] * xj;
    s2 = s2 + row[i0 + 2] * xj;
    s3 = s3 + row[i0 + 3] * xj;
  }
  std::memcpy(t0, &s0, sizeof s0);
  std::memcpy(t0 + sumStride, &s1, sizeof s1);
  std::memcpy(t0 + 2 * sumStride, &s2, sizeof s2);
  std::memcpy(t0 + 3 * sumStride, &s3, sizeof s3);
}

// out[c] += v[c] * k over a range of observations (element-wise, so any vector width gives the
// same sums).
__attribute__((target_clones("avx512f", "avx2", "default"))) void AddScaled(
    const double* __restrict v, double k, std::size_t count, double* __restrict out) {
  for (std::size_t c = 0; c < count; ++c) out[c] = out[c] + v[c] * k;
}

}  // namespace crossproducts_detail

namespace {

using crossproducts_detail::AccumulateTile;
using crossproducts_detail::AddScaled;

constexpr std::size_t kTileRows = 4;
constexpr std::size_t kTileCols = 8;
// Below this many tile-observations the work stays on the calling thread.
constexpr std::size_t kParallelWork = 1 << 20;

struct Tile {
  std::size_t I0;
  std::size_t J0;
};

// The tiles that cover every sum (a, b) with a <= b; some cover sums below the diagonal too,
// which are computed and dropped (they equal their mirror images).
std::vector<Tile> UpperTiles(std::size_t p) {
  std::vector<Tile> tiles;
  for (std::size_t i0 = 0; i0 < p; i0 += kTileRows)
    for (std::size_t j0 = i0 / kTileCols * kTileCols; j0 < p; j0 += kTileCols)
      tiles.push_back({i0, j0});
  return tiles;
}

double RegressorValue(const TRegressor& r, std::size_t c) {
  if (r.Values == nullptr) return 1;
  if (r.Standardised) return (r.Values[c] - r.Mean) * r.Scale;
  return r.Values[c];
}

// Writes observations first .. first + rows - 1 of regressors [colBegin, colEnd) into a row-major
// block with `stride` values per observation.
void Gather(std::span<const TRegressor> regs, std::size_t first, std::size_t rows,
            std::size_t colBegin, std::size_t colEnd, std::size_t stride, double* block) {
  for (std::size_t a = colBegin; a < colEnd; ++a) {
    const TRegressor& r = regs[a];
    double* out = block + a;
    if (r.Values == nullptr) {
      for (std::size_t c = 0; c < rows; ++c) out[c * stride] = 1;
    } else if (r.Standardised) {
      const double* v = r.Values + first;
      for (std::size_t c = 0; c < rows; ++c) out[c * stride] = (v[c] - r.Mean) * r.Scale;
    } else {
      const double* v = r.Values + first;
      for (std::size_t c = 0; c < rows; ++c) out[c * stride] = v[c];
    }
  }
}

class CrossProductJob {
 public:
  CrossProductJob(std::span<const TRegressor> regs, std::size_t rowCount, int threads)
      : regs_(regs),
        rowCount_(rowCount),
        p_(regs.size()),
        stride_((regs.size() + kTileCols - 1) / kTileCols * kTileCols),
        tiles_(UpperTiles(regs.size())),
        sums_(stride_ * stride_, 0.0) {
    blockRows_ = std::clamp<std::size_t>(32768 / std::max<std::size_t>(stride_, 1), 256, 4096);
    blockCount_ = (rowCount_ + blockRows_ - 1) / blockRows_;
    if (threads <= 0 && rowCount_ * tiles_.size() < kParallelWork) threads = 1;
    workers_ = WorkerCount(threads, tiles_.size());
    for (auto& b : blocks_) b.assign(blockRows_ * stride_, 0.0);
  }

  std::vector<double> Run() {
    if (blockCount_ > 0) {
      if (workers_ == 1) {
        RunAlone();
      } else {
        RunShared();
      }
    }
    std::vector<double> out(p_ * p_);
    for (std::size_t a = 0; a < p_; ++a)
      for (std::size_t b = a; b < p_; ++b)
        out[a * p_ + b] = out[b * p_ + a] = sums_[a * stride_ + b];
    return out;
  }

 private:
  std::size_t BlockFirst(std::size_t b) const { return b * blockRows_; }
  std::size_t BlockRows(std::size_t b) const {
    return std::min(blockRows_, rowCount_ - BlockFirst(b));
  }
  std::size_t Share(std::size_t total, int w) const {
    return total * static_cast<std::size_t>(w) / static_cast<std::size_t>(workers_);
  }

  void GatherPart(std::size_t b, int w) {
    Gather(regs_, BlockFirst(b), BlockRows(b), Share(p_, w), Share(p_, w + 1), stride_,
           blocks_[b % 2].data());
  }

  void AccumulatePart(std::size_t b, int w) {
    for (std::size_t t = Share(tiles_.size(), w); t < Share(tiles_.size(), w + 1); ++t)
      AccumulateTile(blocks_[b % 2].data(), BlockRows(b), stride_, tiles_[t].I0, tiles_[t].J0,
                     sums_.data(), stride_);
  }

  void RunAlone() {
    for (std::size_t b = 0; b < blockCount_; ++b) {
      GatherPart(b, 0);
      AccumulatePart(b, 0);
    }
  }

  // All workers fill the next block together while each accumulates its own tiles over the
  // current one; one barrier per block.
  void RunShared() {
    std::barrier sync(workers_);
    auto work = [&](int w) {
      GatherPart(0, w);
      sync.arrive_and_wait();
      for (std::size_t b = 0; b < blockCount_; ++b) {
        if (b + 1 < blockCount_) GatherPart(b + 1, w);
        AccumulatePart(b, w);
        sync.arrive_and_wait();
      }
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < workers_; ++w) threads.emplace_back(work, w);
    work(0);
    for (auto& t : threads) t.join();
  }

  std::span<const TRegressor> regs_;
  std::size_t rowCount_;
  std::size_t p_;
  std::size_t stride_;
  std::vector<Tile> tiles_;
  std::vector<double> sums_;
  std::size_t blockRows_ = 0;
  std::size_t blockCount_ = 0;
  int workers_ = 1;
  std::vector<double> blocks_[2];
};

}  // namespace

std::vector<double> CrossProductSums(std::span<const TRegressor> regressors, std::size_t rowCount,
                                     int threads) {
  if (regressors.empty()) return {};
  return CrossProductJob(regressors, rowCount, threads).Run();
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
            const double* v = r.Values + c0;
            if (r.Values == nullptr || r.Standardised) {
              for (std::size_t c = 0; c < n; ++c) scratch[c] = RegressorValue(r, c0 + c);
              v = scratch;
            }
            AddScaled(v, coefficients[a], n, out + c0);
          }
        }
      },
      threads);
}
