#include "core/base/MemoryReuse.h"

// The C library's own header comes first: it is what defines the macro that names the library.
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Blocks below the largest mapping threshold the library takes come from its heaps, and the
  // heaps are not trimmed back to the system below 1 GiB of free memory at their top.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}
