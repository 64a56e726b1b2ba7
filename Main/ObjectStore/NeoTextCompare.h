// The store's one entry to the platform's text ordering, used by short strings, ENeoString and
// the 'bool' conversion of stored texts.
#pragma once

#include <cstddef>

// -1, 0 or 1 for the two texts under the platform's script-aware comparison.
int NeoCompareText(const void* a, size_t lengthA, const void* b, size_t lengthB);
