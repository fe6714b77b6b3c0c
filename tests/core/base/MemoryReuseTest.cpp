#include "core/base/MemoryReuse.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Under the address and thread sanitizers the sanitizer's allocator serves malloc, not glibc's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kGlibcAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kGlibcAllocator = false;
#else
constexpr bool kGlibcAllocator = true;
#endif
#else
constexpr bool kGlibcAllocator = true;
#endif

#if defined(__GLIBC__)
// Where the C library is glibc the policy is in force once called: a block of up to 32 MiB comes
// from the heap, not from a mapping of its own, and the heap keeps its memory when the block is
// freed; a bigger block is mapped (and returned when freed) as before.
TEST(MemoryReuse, FreedBlocksUpTo32MiBStayWithTheProcess) {
  if (!kGlibcAllocator) GTEST_SKIP() << "the sanitizer's allocator serves malloc";
  KeepFreedMemoryForReuse();
  constexpr std::size_t kMiB = 1 << 20;
  struct Case {
    std::size_t Size;
    bool Mapped;
  };
  for (const Case c : {Case{8 * kMiB, false}, Case{31 * kMiB, false}, Case{40 * kMiB, true}}) {
    SCOPED_TRACE(c.Size);
    const std::size_t mappedBefore = mallinfo2().hblks;
    void* volatile block = std::malloc(c.Size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + (c.Mapped ? 1 : 0));
    std::free(block);
    if (!c.Mapped) {
      EXPECT_GE(mallinfo2().fordblks, c.Size);  // the freed memory is the heap's still
    }
  }
}
#endif

// The huge-page advice leaves every block as it is: written before it (a block of a last run) or
// only after it (a fresh one), shorter than a huge page or spanning several from anywhere, the
// bytes read back are those written, and the block is freed as any other.
TEST(MemoryReuse, HugePageAdviceLeavesTheBlockAsItIs) {
  AdviseHugePages(nullptr, 0);
  AdviseHugePages(nullptr, std::size_t{64} << 20);
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  struct Case {
    std::size_t Bytes;
    std::size_t Offset;  // of the advised range in the block
    bool WrittenBefore;
  };
  const std::vector<Case> cases = {
      {0, 0, false},       {100, 3, true},           {2 * kMiB - 1, 1, false},
      {2 * kMiB, 0, true}, {9 * kMiB + 5, 7, false}, {17 * kMiB, 4096, true},
  };
  for (const Case& c : cases) {
    const std::size_t size = c.Bytes + c.Offset + 1;
    auto* block = static_cast<std::uint8_t*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    const auto pattern = [](std::size_t i) { return static_cast<std::uint8_t>(i * 131 + 7); };
    if (c.WrittenBefore)
      for (std::size_t i = 0; i < size; ++i) block[i] = pattern(i);
    AdviseHugePages(block + c.Offset, c.Bytes);
    if (!c.WrittenBefore)
      for (std::size_t i = 0; i < size; ++i) block[i] = pattern(i);
    bool same = true;
    for (std::size_t i = 0; i < size; ++i) same = same && block[i] == pattern(i);
    EXPECT_TRUE(same) << c.Bytes << " bytes from " << c.Offset;
    std::free(block);
  }
}

}  // namespace
