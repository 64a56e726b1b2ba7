// The heap behind the program's zero-filling allocation operators. It is calloc; tests install
// another to make the heap run dry on demand, as the file layer's tests install a failing disk.
#pragma once

#include <cstddef>

// Returns a zero-filled block of size bytes (size is at least 1), or null when the heap has none.
using ZeroFilledHeap = void* (*)(std::size_t size);

// Installs a heap (null restores calloc) and returns the previous one.
ZeroFilledHeap InstallZeroFilledHeap(ZeroFilledHeap heap);
