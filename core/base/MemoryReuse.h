#pragma once
// The process's policy for big blocks of memory.

// Makes the allocator keep the memory of freed blocks of up to 32 MiB for the next allocations
// instead of handing it back to the system. The engines allocate and free blocks of that size over
// and over (copies of series, the least-squares table, model runs); a page the system hands out
// afresh costs its first touch a fault of several microseconds, far more than writing it, while a
// kept page is only written. Memory the process once used stays with it. Call once, at start-up,
// before any thread is started; does nothing where the C library has no such setting.
void KeepFreedMemoryForReuse();
