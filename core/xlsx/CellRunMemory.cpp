#include "core/xlsx/CellRunMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace {

// Each block starts with the slab it lies in (none: the ordinary heap), 16 bytes to keep the
// alignment of operator new.
struct THeader {
  TCellRunSlabs::TSlab* Slab;
  std::size_t Unused;
};
static_assert(sizeof(THeader) == 16);

constexpr std::size_t kStepBytes = std::size_t{2} << 20;  // a huge page; filled ahead at a time
constexpr std::size_t kSlabBytes = 8 * kStepBytes;
constexpr std::size_t kLargestPlaced = kSlabBytes / 4;  // larger runs come from the heap

thread_local TCellRunSlabs* activeSlabs = nullptr;

}  // namespace

struct TCellRunSlabs::TSlab {
  char* Begin;
  std::atomic<std::size_t> Holds{1};  // the runs in it and the slabs filling it

  explicit TSlab(char* begin) : Begin(begin) {}
  void Release() noexcept {
    if (Holds.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    munmap(Begin, kSlabBytes);
    delete this;
  }
};

namespace cell_run_memory_detail {

void* Allocate(std::size_t bytes) {
  if (activeSlabs != nullptr)
    if (void* block = activeSlabs->Place(bytes)) return block;
  auto* header = static_cast<THeader*>(::operator new(bytes + sizeof(THeader)));
  header->Slab = nullptr;
  return header + 1;
}

void Free(void* block) noexcept {
  if (block == nullptr) return;
  THeader* header = static_cast<THeader*>(block) - 1;
  if (header->Slab != nullptr)
    header->Slab->Release();
  else
    ::operator delete(header);
}

}  // namespace cell_run_memory_detail

TCellRunSlabs::~TCellRunSlabs() {
  if (slab_ != nullptr) slab_->Release();
}

TCellRunSlabs::TScope::TScope(TCellRunSlabs& slabs) : outer_(activeSlabs) { activeSlabs = &slabs; }

TCellRunSlabs::TScope::~TScope() { activeSlabs = outer_; }

// The block in the slab being filled, or null for the heap (a large block, no slab to be had).
void* TCellRunSlabs::Place(std::size_t bytes) {
  const std::size_t size = (bytes + sizeof(THeader) + 15) / 16 * 16;
  if (size > kLargestPlaced) return nullptr;
  if (slab_ == nullptr || static_cast<std::size_t>(end_ - next_) < size) Start();
  if (slab_ == nullptr) return nullptr;
  // The pages are filled ahead in one call per step instead of one fault each; where the system
  // cannot, they fault in as they are written.
  while (next_ + size > filled_) {
    madvise(filled_, kStepBytes, MADV_POPULATE_WRITE);
    filled_ += kStepBytes;
  }
  auto* header = reinterpret_cast<THeader*>(next_);
  header->Slab = slab_;
  slab_->Holds.fetch_add(1, std::memory_order_relaxed);
  next_ += size;
  return header + 1;
}

void TCellRunSlabs::Start() {
  if (slab_ != nullptr) slab_->Release();
  slab_ = nullptr;
  // Aligned to a huge page, so that every step of the slab may be one.
  void* map = mmap(nullptr, kSlabBytes + kStepBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (map == MAP_FAILED) return;
  auto* raw = static_cast<char*>(map);
  auto address = reinterpret_cast<std::uintptr_t>(raw);
  char* begin = raw + ((kStepBytes - address % kStepBytes) % kStepBytes);
  if (begin > raw) munmap(raw, static_cast<std::size_t>(begin - raw));
  char* mapEnd = raw + kSlabBytes + kStepBytes;
  if (mapEnd > begin + kSlabBytes)
    munmap(begin + kSlabBytes, static_cast<std::size_t>(mapEnd - begin - kSlabBytes));
  madvise(begin, kSlabBytes, MADV_HUGEPAGE);
  slab_ = new (std::nothrow) TSlab(begin);
  if (slab_ == nullptr) {
    munmap(begin, kSlabBytes);
    return;
  }
  next_ = filled_ = begin;
  end_ = begin + kSlabBytes;
}
