// Text ordering of the object store over the platform's text utilities.
#include "Main/ObjectStore/NeoTextCompare.h"

#include <algorithm>
#include <cstring>

int NeoCompareText(const void* a, size_t lengthA, const void* b, size_t lengthB)
{
    // Until the platform text utilities are linked, bytes decide; equality is the same notion.
    const int order = std::memcmp(a, b, std::min(lengthA, lengthB));
    if (order != 0)
        return order < 0 ? -1 : 1;
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}
