// A sounds file for the tests, in the place and form the application opens: each 'snd ' resource a
// silent format 1 sound whose length tells it apart in the list of sounds played.
#pragma once

#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace SoundsForTests {

// A format 1 sound of `frames` 8-bit samples at 11025 frames a second.
inline std::string SoundBytes(unsigned frames)
{
    std::string out;
    auto put16 = [&out](unsigned v) {
        out.push_back(char((v >> 8) & 0xFF));
        out.push_back(char(v & 0xFF));
    };
    auto put32 = [&](unsigned long v) {
        put16(unsigned(v >> 16));
        put16(unsigned(v & 0xFFFF));
    };
    put16(1), put16(1), put16(5), put32(0x80), put16(1), put16(0x8000 | 81), put16(0), put32(20);
    put32(0), put32(frames), put32(11025ul << 16), put32(0), put32(0);
    out.push_back(0);
    out.push_back(60);
    out.append(frames, char(0x80));
    return out;
}

// "Readweaver Sounds" in `folder`, holding the named sounds of the given lengths, ids from 128.
inline void WriteSoundsFile(const std::filesystem::path& folder,
                            const std::vector<std::pair<std::string, unsigned>>& sounds)
{
    FSSpec spec{};
    FSSpecFromPOSIXPath((folder / "Readweaver Sounds").string(), &spec);
    FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
    const short writable = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(writable, 0);
    short id = 128;
    for (const auto& [name, frames] : sounds) {
        const std::string bytes = SoundBytes(frames);
        Handle h = NewHandle(Size(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        Str255 pascal;
        pascal[0] = static_cast<unsigned char>(name.size());
        std::memcpy(pascal + 1, name.data(), name.size());
        AddResource(h, FOUR_CHAR_CODE("snd "), id++, pascal);
    }
    CloseResFile(writable);
    ASSERT_EQ(ResError(), noErr);
}

} // namespace SoundsForTests
