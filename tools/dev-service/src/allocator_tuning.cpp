#include "allocator_tuning.h"

// Any C library header says which library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void AllocatorTuning::apply()
{
#if defined(__GLIBC__)
    // Few arenas: requests contend a little more, and far less freed memory lies idle per thread.
    constexpr int arenaCount = 2;
    // Blocks from this size up get their own mapping, returned to the system as soon as they are
    // freed; setting it also stops glibc from raising it after each large free.
    constexpr int mappedBlockBytes = 256 * 1024;
    mallopt(M_ARENA_MAX, arenaCount);
    mallopt(M_MMAP_THRESHOLD, mappedBlockBytes);
#endif
}

void AllocatorTuning::releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
