// The process's scrap: flavours in insertion order.
#include "Platform/UI/Scrap.h"

#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ScrapState {
    std::vector<std::pair<ScrapFlavorType, std::string>> items;
    UInt32 generation = 0;
    void (*changed)() = nullptr;
};


ScrapState& scrap()
{
    static ScrapState* s = [] {
        auto* created = new ScrapState;
        Platform::AddResetHook([] {
            scrap().items.clear();
            scrap().generation = 0;
        });
        return created;
    }();
    return *s;
}

void announce()
{
    if (void (*hook)() = scrap().changed)
        hook();
}

// The one scrap reference there is.
ScrapRef currentRef() { return reinterpret_cast<ScrapRef>(&scrap()); }

const std::string* find(ScrapFlavorType type)
{
    for (const auto& [t, bytes] : scrap().items)
        if (t == type)
            return &bytes;
    return nullptr;
}

}  // namespace

long ZeroScrap()
{
    scrap().items.clear();
    ++scrap().generation;
    // An emptied scrap is a change too: a copy of nothing must not leave the text of an
    // earlier copy on the system's clipboard.
    announce();
    return noErr;
}

long PutScrap(SInt32 byteCount, ResType theType, const void* source)
{
    return PutScrapFlavor(currentRef(), theType, kScrapFlavorMaskNone, byteCount, source);
}

long GetScrap(Handle destination, ResType theType, SInt32* offset)
{
    if (offset)
        *offset = 0;
    const std::string* bytes = find(theType);
    if (!bytes)
        return noTypeErr;
    if (destination) {
        SetHandleSize(destination, Size(bytes->size()));
        if (MemError() != noErr)
            return MemError();
        if (!bytes->empty())
            std::memcpy(*destination, bytes->data(), bytes->size());
    }
    return long(bytes->size());
}

OSStatus ClearCurrentScrap() { return OSStatus(ZeroScrap()); }

OSStatus GetCurrentScrap(ScrapRef* ref)
{
    if (!ref)
        return paramErr;
    *ref = currentRef();
    return noErr;
}

OSStatus PutScrapFlavor(ScrapRef ref, ScrapFlavorType flavorType, ScrapFlavorFlags, Size flavorSize, const void* flavorData)
{
    if (ref != currentRef())
        return badScrapRefErr;
    if (flavorSize < 0 || (flavorSize > 0 && !flavorData))
        return paramErr;
    if (find(flavorType))
        return duplicateScrapFlavorErr;
    scrap().items.emplace_back(flavorType, std::string(static_cast<const char*>(flavorData), std::size_t(flavorSize)));
    ++scrap().generation;
    announce();
    return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef ref, ScrapFlavorType flavorType, Size* byteCount)
{
    if (ref != currentRef() || !byteCount)
        return ref != currentRef() ? badScrapRefErr : paramErr;
    const std::string* bytes = find(flavorType);
    if (!bytes)
        return scrapFlavorNotFoundErr;
    *byteCount = Size(bytes->size());
    return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef ref, ScrapFlavorType flavorType, Size* byteCount, void* destination)
{
    if (ref != currentRef())
        return badScrapRefErr;
    if (!byteCount || !destination)
        return paramErr;
    const std::string* bytes = find(flavorType);
    if (!bytes)
        return scrapFlavorNotFoundErr;
    // Never more than the caller's buffer holds.
    Size n = std::min<Size>(*byteCount, Size(bytes->size()));
    if (n > 0)
        std::memcpy(destination, bytes->data(), std::size_t(n));
    *byteCount = n;
    return noErr;
}

OSStatus GetScrapFlavorCount(ScrapRef ref, UInt32* infoCount)
{
    if (ref != currentRef() || !infoCount)
        return ref != currentRef() ? badScrapRefErr : paramErr;
    *infoCount = UInt32(scrap().items.size());
    return noErr;
}

namespace Platform {

UInt32 ScrapGeneration() { return scrap().generation; }

void SetScrapChangedHook(void (*hook)()) { scrap().changed = hook; }

void TakeSystemScrapText(const std::string& macRoman)
{
    scrap().items.clear();
    scrap().items.emplace_back(kScrapFlavorTypeText, macRoman);
    ++scrap().generation;
}

}  // namespace Platform
