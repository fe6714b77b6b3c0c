#include "core/base/MemoryReuse.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Where the C library is glibc the policy is in force once called: a block of up to 32 MiB comes
// from the heap, not from a mapping of its own, and the heap keeps its memory when the block is
// freed; a bigger block is mapped (and returned when freed) as before.
TEST(MemoryReuse, FreedBlocksUpTo32MiBStayWithTheProcess) {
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

}  // namespace
