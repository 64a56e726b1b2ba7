// The application's name and the international resource handles.
#include "Platform/LowMem.h"

#include "Platform/MacMemory.h"
#include "Platform/MacRoman.h"
#include "Platform/PascalStrings.h"

#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex& nameMutex()
{
    static std::mutex mutex;
    return mutex;
}

Str255& applicationName()
{
    static Str255 name = {0};
    return name;
}

std::string executableName()
{
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "Readweaver";
    // readlink adds no terminating zero, so the string is built from the returned length.
    std::string full(path, std::size_t(n));
    // With no slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is kept.
    return full.substr(full.rfind('/') + 1);
}

}  // namespace

namespace Platform {
void SetApplicationName(const std::string& utf8Name)
{
    std::lock_guard lock(nameMutex());
    StringToPascal(UTF8ToMacRoman(utf8Name), applicationName());
}
}  // namespace Platform

StringPtr LMGetCurApName()
{
    std::lock_guard lock(nameMutex());
    // A zero length byte means no name is stored yet; the executable's name then fills the shared
    // buffer, and later calls reuse it.
    if (applicationName()[0] == 0)
        StringToPascal(UTF8ToMacRoman(executableName()), applicationName());
    return applicationName();
}

Handle GetIntlResource(short theID)
{
    static const short known[] = {0, 1, 2, 4};
    static Handle handles[4] = {};
    static std::once_flag once;
    std::call_once(once, [] {
        // Each handle holds the resource type's name and number; nothing reads further.
        for (int i = 0; i < 4; ++i) {
            handles[i] = NewHandleClear(6);
            std::memcpy(*handles[i], "itl", 3);
            (*handles[i])[3] = static_cast<char>('0' + known[i]);
        }
    });
    // The slot is not the number: theID 4 finds slot 3, whose six bytes are "itl4" and two zeros,
    // while theID 3 finds nothing.
    for (int i = 0; i < 4; ++i)
        if (known[i] == theID)
            return handles[i];
    return nullptr;
}
