#pragma once
// An allocator whose construction without a value leaves the element unwritten, so that a
// vector grown by resize is first written where it is filled (by the cores that fill it, or by a
// read into it) instead of being zeroed first.

#include <memory>
#include <utility>

template <class T>
struct TUnwrittenAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUnwrittenAllocator<U>;
  };
  TUnwrittenAllocator() = default;
  template <class U>
  TUnwrittenAllocator(const TUnwrittenAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
