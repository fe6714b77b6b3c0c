#pragma once
// The process's policy for big blocks of memory.

#include <cstddef>

// Makes the allocator keep the memory of freed blocks of up to 32 MiB for the next allocations
// instead of handing it back to the system. The engines allocate and free blocks of that size over
// and over (copies of series, the least-squares table, model runs); a page the system hands out
// afresh costs its first touch a fault of several microseconds, far more than writing it, while a
// kept page is only written. Memory the process once used stays with it. Call once, at start-up,
// before any thread is started; does nothing where the C library has no such setting.
void KeepFreedMemoryForReuse();

// Asks that the whole 2 MiB pages inside [data, data + bytes), a block just allocated and not yet
// written, be given huge pages at their first writing where the system gives them on request
// (Linux transparent huge pages, "madvise" mode): the first writing of a block of megabytes then
// takes a fault per 2 MiB instead of one per 4 KiB, several times faster on the whole. For blocks
// written through at once (a drawing, a band); the contents and the block itself are not
// affected, and nothing is done for a block without a whole huge page or where there is no such
// request. Any thread.
void AdviseHugePages(void* data, std::size_t bytes);
