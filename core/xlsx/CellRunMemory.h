#pragma once
// The memory of the cell runs a sheet keeps (internal to the sheet cells and the xlsx reader).
//
// A read of a large sheet keeps hundreds of megabytes of cell runs, each written once. Fresh pages
// from the system cost their first touch a fault each, which took more CPU than parsing the cells.
// Runs written while a TCellRunSlabs scope is active on the thread are therefore placed one after
// the other in slabs of their own, which the system is asked to back with huge pages and to fill
// a few megabytes ahead of the writing, in one call each; every other allocation of a run (a run
// being built, an edit) comes from the ordinary heap. A slab is returned to the system when the
// last run in it is freed and the slabs that placed runs in it have let go of it: the memory kept
// is the runs' plus at most one step ahead per TCellRunSlabs.

#include <cstddef>
#include <new>

namespace cell_run_memory_detail {

void* Allocate(std::size_t bytes);
void Free(void* block) noexcept;

}  // namespace cell_run_memory_detail

// The allocator of the runs' vectors and strings.
template <class T>
struct TCellRunAllocator {
  using value_type = T;
  TCellRunAllocator() = default;
  template <class U>
  TCellRunAllocator(const TCellRunAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(cell_run_memory_detail::Allocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t) noexcept { cell_run_memory_detail::Free(block); }
  template <class U>
  bool operator==(const TCellRunAllocator<U>&) const noexcept {
    return true;
  }
};

// Slabs that runs are placed in, for one thread at a time; see above.
class TCellRunSlabs {
 public:
  TCellRunSlabs() = default;
  TCellRunSlabs(const TCellRunSlabs&) = delete;
  TCellRunSlabs& operator=(const TCellRunSlabs&) = delete;
  ~TCellRunSlabs();

  // While a scope lives, the runs allocated on its thread are placed in `slabs`.
  class TScope {
   public:
    explicit TScope(TCellRunSlabs& slabs);
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    ~TScope();

   private:
    TCellRunSlabs* outer_;
  };

  struct TSlab;
  void* Place(std::size_t bytes);

 private:
  void Start();

  TSlab* slab_ = nullptr;  // the slab being filled, held until it is full
  char* next_ = nullptr;
  char* end_ = nullptr;
  char* filled_ = nullptr;  // the pages before this are filled in advance
};
