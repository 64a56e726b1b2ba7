/*
 * Tunes glibc's malloc through mallopt and malloc_trim; with another C library the cap reports
 * false and the page release does nothing.
 */
#include "Platform/HeapMemory.h"

#include <algorithm>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

bool LimitHeapArenas(int arenas)
{
#if defined(__GLIBC__)
    if (std::getenv("MALLOC_ARENA_MAX"))
        return false;
    return mallopt(M_ARENA_MAX, std::max(1, arenas)) == 1;
#else
    (void)arenas;
    return false;
#endif
}

void ReleaseFreeHeapPages()
{
#if defined(__GLIBC__)
    (void)malloc_trim(0);
#endif
}

}  // namespace Platform
