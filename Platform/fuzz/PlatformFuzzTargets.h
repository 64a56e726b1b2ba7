// One entry point for every reader of outside bytes in the platform layer: the resource
// container, the resource source compiler, property lists, UTF-8 and URL texts, 'snd ' sounds. The first byte
// picks the reader; the rest is its input. Each reader must refuse bad input cleanly, and what
// it accepts must survive being written and read again. Used by the libFuzzer target and by the
// mutation test in tests/.
#pragma once

#include "Platform/CFURL.h"
#include "Platform/MacRoman.h"
#include "Platform/ResourceContainer.h"
#include "Platform/Sound.h"
#include "Platform/detail/PropertyList.h"

#include <cstdlib>
#include <string_view>

namespace Platform::fuzz {

// Aborts on a broken promise so that the fuzzer and the sanitizers see it.
inline void require(bool promise)
{
    if (!promise)
        std::abort();
}

// Answers whether the reader accepted the input.
inline bool runOneInput(const unsigned char* data, std::size_t size)
{
    if (size == 0)
        return false;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 6) {
    case 0: {
        auto entries = ParseResourceContainer(input);
        if (entries) {
            auto again = ParseResourceContainer(WriteResourceContainer(*entries));
            require(again && again->size() == entries->size());
            for (std::size_t i = 0; i < entries->size(); ++i)
                require((*again)[i].data == (*entries)[i].data && (*again)[i].id == (*entries)[i].id);
        }
        return entries.has_value();
    }
    case 1:
        try {
            auto entries = CompileResourceSource(input, "fuzz.rwr");
            require(ParseResourceContainer(WriteResourceContainer(entries)).has_value());
            return true;
        } catch (const ResourceSourceError&) {
            return false;
        }
    case 2: {
        CFTypeRef root = detail::ParsePropertyListValue(input);
        if (root) {
            CFTypeRef again = detail::ParsePropertyListValue(detail::WritePropertyListValue(root));
            require(again && CFEqual(root, again));
            CFRelease(again);
            CFRelease(root);
        }
        return root != nullptr;
    }
    case 3: {
        std::string roman = UTF8ToMacRoman(input);
        require(DecodeUTF8(MacRomanToUTF8(roman)).has_value());
        if (auto exact = UTF8ToMacRomanExact(input))
            require(*exact == roman);
        require(DecodeUTF8(UTF16ToUTF8(UTF8ToUTF16(input))).has_value());
        return DecodeUTF8(input).has_value();
    }
    case 4: {
        CFURLRef url = CFURLCreateWithBytes(nullptr, data + 1, CFIndex(size - 1), kCFStringEncodingMacRoman, nullptr);
        bool accepted = url != nullptr;
        if (url) {
            CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
            if (path) {
                CFURLRef back = CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false);
                require(back != nullptr);
                CFRelease(back);
            }
            CFRelease(path);
            CFRelease(url);
        }
        return accepted;
    }
    case 5: {
        DecodedSound sound;
        const bool accepted = DecodeSoundResource(data + 1, size - 1, &sound) == noErr;
        if (accepted) {
            // Every sample came from the input's bytes.
            require(sound.channels >= 1 && sound.channels <= 2 && sound.rate >= 1);
            require(sound.samples.size() % std::size_t(sound.channels) == 0 && sound.samples.size() <= size);
        }
        return accepted;
    }
    }
    return false;
}

}  // namespace Platform::fuzz
