// Short strings of the object store: bounded to 255 characters, always zero-terminated.
#include "Main/ObjectStore/NeoShortString.h"

#include "Main/ObjectStore/NeoTextCompare.h"

#include <algorithm>
#include <cstring>

// Keeps length-prefixed texts bounded and terminated by sending each copy and append through
// ShortStringAppendBytes, which returns the new length for the caller to store in byte 0. A null C
// text counts as empty. Ordering is left to NeoCompareText once empty texts have been settled
// here.
size_t ShortStringAppendBytes(unsigned char* text, size_t length, const void* source, long count)
{
    length = std::min(length, kNeoShortStringMaxLength);
    const size_t room = kNeoShortStringMaxLength - length;
    const size_t copied = count > 0 ? std::min(static_cast<size_t>(count), room) : 0;
    // Skipping a zero count keeps a null source away from memmove, which also allows source and
    // text to overlap.
    if (copied > 0)
        std::memmove(text + length, source, copied);
    text[length + copied] = 0;
    return length + copied;
}

void ShortStringClear(unsigned char* s)
{
    s[0] = 0;
    s[1] = 0;
}

void ShortStringFromC(unsigned char* s, const char* text)
{
    const long count = text != nullptr ? static_cast<long>(std::strlen(text)) : 0;
    s[0] = static_cast<unsigned char>(ShortStringAppendBytes(s + 1, 0, text, count));
}

void ShortStringFromShort(unsigned char* s, const unsigned char* other)
{
    if (s == other)
        return;
    s[0] = static_cast<unsigned char>(ShortStringAppendBytes(s + 1, 0, other + 1, other[0]));
}

void ShortStringAppendC(unsigned char* s, const char* text)
{
    const long count = text != nullptr ? static_cast<long>(std::strlen(text)) : 0;
    // The stored length is where appending starts: 250 characters plus 10 more keeps 5 of them and
    // stores 255.
    s[0] = static_cast<unsigned char>(ShortStringAppendBytes(s + 1, s[0], text, count));
}

int ShortStringCompare(const void* a, size_t lengthA, const void* b, size_t lengthB)
{
    if (lengthA == 0)
        return lengthB == 0 ? 0 : -1;
    if (lengthB == 0)
        return 1;
    return NeoCompareText(a, lengthA, b, lengthB);
}

bool ShortStringEqual(const unsigned char* a, const unsigned char* b)
{
    // Lengths are compared first, so texts of different length are unequal whatever the platform's
    // ordering says.
    return a[0] == b[0] && ShortStringCompare(a + 1, a[0], b + 1, b[0]) == 0;
}
