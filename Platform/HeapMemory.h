// The process heap's hold on memory it has freed: how many arenas the allocator keeps, and handing
// the pages of freed blocks back to the system between the long steps of a job.
#pragma once

namespace Platform {

// Caps the allocator's arenas at `arenas` (at least 1) for the rest of the process, unless the
// user's environment already sets MALLOC_ARENA_MAX, which then stands. Call it once, before the
// first worker thread starts. Returns whether the cap was set here.
//
// Each thread that finds an arena busy takes another, up to eight for every processor of the
// machine, and each arena keeps the blocks freed in it for its own threads: a job whose workers
// allocate and free large blocks leaves the same memory idle in many arenas at once.
bool LimitHeapArenas(int arenas);

// Hands back to the system the whole pages of the heap's freed blocks, in every arena. The blocks
// stay the allocator's; only their pages are given up, and come back zeroed when used again. It
// walks the free blocks, so it belongs between the steps of a job, not in a loop.
void ReleaseFreeHeapPages();

}  // namespace Platform
