#include "Main/Application/ApplicationContext.h"

#include "Main/UIExtensions/ApplicationResources.h"
#include "Platform/Folders.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void VersionString(unsigned char* text)
{
    std::string version = "?";
    // The 'vers' layout: 4 bytes of numeric version, a 2-byte region code, then the short
    // version as a Pascal string; a resource too short for what its length byte says is not used.
    if (Handle resource = Get1ApplicationResource(FOUR_CHAR_CODE("vers"), 1)) {
        const Size size = GetHandleSize(resource);
        const auto* bytes = reinterpret_cast<const unsigned char*>(*resource);
        if (size > 6 && Size(7 + bytes[6]) <= size)
            version.assign(reinterpret_cast<const char*>(bytes + 7), bytes[6]);
    }
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, " - Build %04d", int(kBuildNumber));
    version += suffix;
    const std::size_t length = std::min<std::size_t>(version.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, version.data(), length);
}

std::string StandardFolderPath(std::int16_t folderKind, std::uint32_t domainMask)
{
    if (folderKind != kDocumentsFolderKind || !(domainMask & kUserDomainMask))
        return {};
    std::optional<std::string> path = Platform::StandardFolderPath(kDocumentsFolderType);
    if (!path || path->empty())
        return {};
    if ((*path)[0] == '~') {
        const char* home = std::getenv("HOME");
        return std::string(home ? home : "") + path->substr(1);
    }
    return *path;
}

std::string UserDocumentsFolderPath() { return StandardFolderPath(kDocumentsFolderKind, kUserDomainMask); }
