// Text ordering of the object store over the platform's text utilities.
#include "Main/ObjectStore/NeoTextCompare.h"

#include "Platform/TextUtils.h"

#include <algorithm>
#include <cstring>

int NeoCompareText(const void* a, size_t lengthA, const void* b, size_t lengthB)
{
    // CompareText takes 16-bit lengths: longer texts are ordered by their first 32767 bytes,
    // then by their remaining bytes.
    constexpr size_t kLimit = 32767;
    const short order = CompareText(a, b, static_cast<short>(std::min(lengthA, kLimit)),
                                    static_cast<short>(std::min(lengthB, kLimit)), nullptr);
    if (order != 0 || (lengthA <= kLimit && lengthB <= kLimit))
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    const auto* restA = static_cast<const unsigned char*>(a) + kLimit;
    const auto* restB = static_cast<const unsigned char*>(b) + kLimit;
    const size_t tailA = lengthA > kLimit ? lengthA - kLimit : 0;
    const size_t tailB = lengthB > kLimit ? lengthB - kLimit : 0;
    const int tail = std::memcmp(restA, restB, std::min(tailA, tailB));
    if (tail != 0)
        return tail < 0 ? -1 : 1;
    return tailA == tailB ? 0 : (tailA < tailB ? -1 : 1);
}
