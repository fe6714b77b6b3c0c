// The correlation of every pair of a list of series, to the bit what SeriesCorrelation gives
// pair by pair, with far fewer passes over the data:
//   - the mean and deviation of each side are formed once per series and aligned length (one
//     length per series when all have the same count), not once per pair;
//   - the sum of the products of the deviations from the means is formed once per unordered pair
//     (the coefficient is symmetric);
//   - series of equal count are read once, in chunks of their deviations (as the pair's sum
//     takes them) copied side by side into one buffer, and every tile of pairs
//     adds that chunk to its sums on one of the cores; several pairs advance in one loop, each
//     with its own sum, so the order of each sum stays the plain ascending one;
//   - pairs of different counts (rare: synchronised series share their count) take one pass each.

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "analysis/correlation/Correlation.h"
#include "analysis/correlation/CorrelationSums.h"
#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/ProgressToken.h"

using correlation_detail::Coefficient;

namespace {

constexpr std::size_t kBlock = 8;     // series on each side of a tile of pairs
constexpr std::size_t kChunk = 4096;  // points of each series in the shared buffer

struct TSide {
  const TSeriesPoint* Points;
  std::size_t Count;
};

// The sums of the products of the deviations of the pairs i <= j, row-major over the whole list.
class TProductSums {
 public:
  explicit TProductSums(std::size_t count) : count_(count), sums_(count * count, 0) {}
  long double& operator()(std::size_t i, std::size_t j) {
    return i <= j ? sums_[i * count_ + j] : sums_[j * count_ + i];
  }

 private:
  std::size_t count_;
  std::vector<long double> sums_;
};

// The moments of `length` in a list of (length, moments) sorted by length, const or not.
template <class List>
auto& Find(List& list, std::size_t length) {
  return std::lower_bound(list.begin(), list.end(), length,
                          [](const auto& entry, std::size_t n) { return entry.first < n; })
      ->second;
}

// The moments of every series over each length it is paired on: its whole length, and the
// shorter counts of other series, over which it is taken from the end.
class TSideMoments {
 public:
  explicit TSideMoments(const std::vector<TSide>& sides) : moments_(sides.size()) {
    std::vector<std::pair<std::size_t, std::size_t>> tasks;  // (series, length)
    for (std::size_t i = 0; i < sides.size(); ++i) {
      std::vector<std::size_t> lengths;
      for (const TSide& other : sides) lengths.push_back(std::min(sides[i].Count, other.Count));
      std::sort(lengths.begin(), lengths.end());
      lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
      for (std::size_t n : lengths) {
        moments_[i].push_back({n, {}});
        tasks.emplace_back(i, n);
      }
    }
    std::size_t work = 0;
    for (const auto& task : tasks) work += task.second;
    const int workers = work < kThreadedWork ? 1 : WorkerCount(0, tasks.size());
    ParallelFor(
        tasks.size(), 1,
        [&](int, std::size_t begin, std::size_t end) {
          for (std::size_t t = begin; t < end; ++t) {
            const auto [i, n] = tasks[t];
            Entry(i, n) = ValueMoments(sides[i].Points + (sides[i].Count - n), n);
          }
        },
        workers);
  }

  const TValueMoments& At(std::size_t series, std::size_t length) const {
    return Find(moments_[series], length);
  }

 private:
  TValueMoments& Entry(std::size_t series, std::size_t length) {
    return Find(moments_[series], length);
  }

  std::vector<std::vector<std::pair<std::size_t, TValueMoments>>> moments_;
};

// A tile of pairs of one class: rows [RowBegin, RowEnd) against columns [ColumnBegin,
// ColumnEnd), positions in the class; on a diagonal tile only the pairs row <= column.
struct TTile {
  std::size_t RowBegin, RowEnd, ColumnBegin, ColumnEnd;
};

std::vector<TTile> Tiles(std::size_t members) {
  std::vector<TTile> tiles;
  for (std::size_t r = 0; r < members; r += kBlock)
    for (std::size_t c = r; c < members; c += kBlock)
      tiles.push_back({r, std::min(r + kBlock, members), c, std::min(c + kBlock, members)});
  return tiles;
}

// sum + x[t] * y[t], each product in double, t ascending: a pair's sum over rows of deviations.
long double AddProducts(long double sum, const double* x, const double* y, std::size_t n) {
  for (std::size_t t = 0; t < n; ++t) sum += static_cast<long double>(x[t] * y[t]);
  return sum;
}

// Adds the chunk's products of row x against four columns at once, each into its own sum.
void AddProductsOfFour(const double* x, const double* const* y, long double* const* sums,
                       std::size_t n) {
  long double s0 = *sums[0], s1 = *sums[1], s2 = *sums[2], s3 = *sums[3];
  for (std::size_t t = 0; t < n; ++t) {
    const double v = x[t];
    s0 += static_cast<long double>(v * y[0][t]);
    s1 += static_cast<long double>(v * y[1][t]);
    s2 += static_cast<long double>(v * y[2][t]);
    s3 += static_cast<long double>(v * y[3][t]);
  }
  *sums[0] = s0;
  *sums[1] = s1;
  *sums[2] = s2;
  *sums[3] = s3;
}

// The series of one point count: every pair among them is summed over the shared buffer.
class TEqualCountPairs {
 public:
  TEqualCountPairs(const std::vector<TSide>& sides, const TSideMoments& moments,
                   std::vector<std::size_t> members, TProductSums& sums, TProgressToken* token)
      : token_(token),
        sides_(sides),
        moments_(moments),
        members_(std::move(members)),
        count_(sides[members_.front()].Count),
        chunk_(std::min(kChunk, count_)),
        sums_(sums),
        tiles_(Tiles(members_.size())),
        buffer_(members_.size() * chunk_) {}

  // Chunk after chunk, in order: the workers copy the series into the buffer, then add the
  // tiles, each worker every workers-th series and tile.
  void Run() {
    const std::size_t work = members_.size() * members_.size() / 2 * count_;
    const int workers = work < kThreadedWork ? 1 : WorkerCount(0, tiles_.size());
    const auto step = static_cast<std::size_t>(workers);
    for (std::size_t first = 0; first < count_; first += chunk_) {
      ThrowIfCancelled(token_);
      const std::size_t n = std::min(chunk_, count_ - first);
      ParallelFor(
          step, 1,
          [&](int worker, std::size_t, std::size_t) {
            for (auto m = static_cast<std::size_t>(worker); m < members_.size(); m += step)
              Gather(m, first, n);
          },
          workers);
      ParallelFor(
          step, 1,
          [&](int worker, std::size_t, std::size_t) {
            for (auto t = static_cast<std::size_t>(worker); t < tiles_.size(); t += step)
              AddTile(tiles_[t], n);
          },
          workers);
      AddProgressSteps(token_);
    }
  }

  // The chunks Run sums, one progress step each.
  static std::size_t Chunks(std::size_t count) {
    return count == 0 ? 0 : (count + std::min(kChunk, count) - 1) / std::min(kChunk, count);
  }

 private:
  const double* Row(std::size_t m) const { return buffer_.data() + m * chunk_; }

  void Gather(std::size_t m, std::size_t first, std::size_t n) {
    const TSeriesPoint* points = sides_[members_[m]].Points + first;
    const auto mean = static_cast<double>(moments_.At(members_[m], count_).Mean);
    double* row = buffer_.data() + m * chunk_;
    for (std::size_t t = 0; t < n; ++t) row[t] = Deviation(points[t].Y, mean);
  }

  void AddTile(const TTile& tile, std::size_t n) {
    for (std::size_t r = tile.RowBegin; r < tile.RowEnd; ++r) {
      std::size_t c = std::max(tile.ColumnBegin, r);
      for (; c + 4 <= tile.ColumnEnd; c += 4) {
        const double* y[4] = {Row(c), Row(c + 1), Row(c + 2), Row(c + 3)};
        long double* s[4] = {&Sum(r, c), &Sum(r, c + 1), &Sum(r, c + 2), &Sum(r, c + 3)};
        AddProductsOfFour(Row(r), y, s, n);
      }
      for (; c < tile.ColumnEnd; ++c) Sum(r, c) = AddProducts(Sum(r, c), Row(r), Row(c), n);
    }
  }

  long double& Sum(std::size_t r, std::size_t c) { return sums_(members_[r], members_[c]); }

  TProgressToken* token_;
  const std::vector<TSide>& sides_;
  const TSideMoments& moments_;
  std::vector<std::size_t> members_;
  std::size_t count_;
  std::size_t chunk_;  // points per chunk: kChunk, or fewer when the series are shorter
  TProductSums& sums_;
  std::vector<TTile> tiles_;
  std::vector<double> buffer_;
};

// Pairs of different counts, the shorter against the end of the longer: one pass each.
void SumUnequalPairs(const std::vector<TSide>& sides, const TSideMoments& moments,
                     TProductSums& sums) {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  std::size_t work = 0;
  for (std::size_t i = 0; i < sides.size(); ++i)
    for (std::size_t j = i + 1; j < sides.size(); ++j)
      if (sides[i].Count != sides[j].Count) {
        pairs.emplace_back(i, j);
        work += std::min(sides[i].Count, sides[j].Count);
      }
  const int workers = work < kThreadedWork ? 1 : WorkerCount(0, pairs.size());
  ParallelFor(
      pairs.size(), 1,
      [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t p = begin; p < end; ++p) {
          const TSide& a = sides[pairs[p].first];
          const TSide& b = sides[pairs[p].second];
          const std::size_t n = std::min(a.Count, b.Count);
          sums(pairs[p].first, pairs[p].second) = AddDeviationProducts(
              0.0L, a.Points + (a.Count - n), moments.At(pairs[p].first, n).Mean,
              b.Points + (b.Count - n), moments.At(pairs[p].second, n).Mean, n);
        }
      },
      workers);
}

}  // namespace

TCorrelationMatrix SeriesCorrelationMatrix(const ArrayOfStatSeries& series, TProgressToken* token) {
  const std::size_t count = series.size();
  std::vector<TSide> sides;
  std::map<std::size_t, std::vector<std::size_t>> byCount;  // point count -> series
  for (std::size_t i = 0; i < count; ++i) {
    sides.push_back({series[i]->Points().data(), series[i]->Points().size()});
    byCount[sides[i].Count].push_back(i);
  }

  // Progress steps: the moments, every chunk of every class of equal counts, the unequal pairs.
  if (token != nullptr) {
    std::size_t steps = 2;
    for (const auto& entry : byCount) steps += TEqualCountPairs::Chunks(entry.first);
    token->SetSteps(steps);
  }
  ThrowIfCancelled(token);
  TSideMoments moments(sides);
  AddProgressSteps(token);
  TProductSums sums(count);
  for (auto& entry : byCount)
    TEqualCountPairs(sides, moments, std::move(entry.second), sums, token).Run();
  ThrowIfCancelled(token);
  SumUnequalPairs(sides, moments, sums);
  AddProgressSteps(token);

  TCorrelationMatrix matrix;
  matrix.Count = static_cast<int>(count);
  matrix.Values.resize(count * count);
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = i; j < count; ++j) {
      const std::size_t n = std::min(sides[i].Count, sides[j].Count);
      const double r = Coefficient({sums(i, j) / static_cast<long double>(n),
                                    moments.At(i, n).Deviation, moments.At(j, n).Deviation});
      matrix.Values[i * count + j] = r;
      matrix.Values[j * count + i] = r;
    }
  return matrix;
}
