// The sound manager: what it reads from 'snd ' resources (and refuses), and channels that play in
// the background, run their callback behind the sound, and go quiet at once when told.
#include "Platform/Sound.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Files.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void put16(std::string& out, unsigned v)
{
    out.push_back(char((v >> 8) & 0xFF));
    out.push_back(char(v & 0xFF));
}

void put32(std::string& out, unsigned long v)
{
    put16(out, unsigned((v >> 16) & 0xFFFF));
    put16(out, unsigned(v & 0xFFFF));
}

// A format 1 sound (one sampled-synth modifier, one buffer command) with a standard header:
// `frames` 8-bit samples at `rate` frames a second.
std::string standardSound(unsigned long frames, unsigned rate = 11025)
{
    std::string out;
    put16(out, 1);
    put16(out, 1);
    put16(out, 5);
    put32(out, 0x80);
    put16(out, 1);
    put16(out, 0x8000 | 81);
    put16(out, 0);
    put32(out, 20);
    put32(out, 0);                    // sample pointer
    put32(out, frames);               // length
    put32(out, (unsigned long)rate << 16);
    put32(out, 0);
    put32(out, 0);
    out.push_back(0);                 // standard encoding
    out.push_back(60);                // base frequency
    for (unsigned long i = 0; i < frames; ++i)
        out.push_back(char(i % 2 ? 0xFF : 0x00));
    return out;
}

// A format 2 sound with an extended header: two channels of 16-bit samples.
std::string extendedStereoSound(unsigned long frames)
{
    std::string out;
    put16(out, 2);
    put16(out, 0);
    put16(out, 1);
    put16(out, 0x8000 | 80);
    put16(out, 0);
    put32(out, 14);
    put32(out, 0);
    put32(out, 2);                    // channels
    put32(out, 22050ul << 16);
    put32(out, 0);
    put32(out, 0);
    out.push_back(char(0xFF));        // extended encoding
    out.push_back(60);
    put32(out, frames);
    out.append(10, '\0');             // AIFF rate
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put16(out, 16);                   // sample size
    out.append(14, '\0');
    for (unsigned long i = 0; i < frames * 2; ++i)
        put16(out, i % 2 ? 0x8000 : 0x7FFF);
    return out;
}

Handle handleOf(const std::string& bytes)
{
    Handle h = NewHandle(Size(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

TEST(SoundResources, DecodeTheSampledFormats)
{
    Platform::DecodedSound sound;
    const std::string mono = standardSound(100, 11025);
    ASSERT_EQ(Platform::DecodeSoundResource(reinterpret_cast<const unsigned char*>(mono.data()), mono.size(), &sound), noErr);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.samples.size(), 100u);
    EXPECT_DOUBLE_EQ(sound.rate, 11025.0);
    EXPECT_EQ(sound.samples[0], -32768) << "8-bit samples are unsigned around 128";
    EXPECT_EQ(sound.samples[1], 127 * 256);

    const std::string stereo = extendedStereoSound(50);
    ASSERT_EQ(Platform::DecodeSoundResource(reinterpret_cast<const unsigned char*>(stereo.data()), stereo.size(), &sound), noErr);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.samples.size(), 100u);
    EXPECT_EQ(sound.samples[0], 32767);
    EXPECT_EQ(sound.samples[1], -32768);
    EXPECT_NEAR(sound.Seconds(), 50.0 / 22050.0, 1e-9);
}

// Sounds files come from anywhere: every lie about lengths and places is refused, never read.
TEST(SoundResources, RefuseWhatTheyCannotTrust)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string lengthLies = standardSound(100);
    lengthLies[24] = char(0x7F);  // length far beyond the bytes
    std::string headerPastEnd = standardSound(10);
    headerPastEnd[19] = char(0xF0);
    std::string pointerCommand = standardSound(10);
    pointerCommand[12] = 0;  // the buffer command without its offset flag
    std::string unknownFormat = standardSound(10);
    unknownFormat[1] = 7;
    std::string zeroRate = standardSound(10);
    std::memset(&zeroRate[28], 0, 4);
    std::string manyModifiers = standardSound(10);
    manyModifiers[2] = char(0xFF);
    std::string stereoShort = extendedStereoSound(50);
    stereoShort.resize(stereoShort.size() - 1);
    std::string threeChannels = extendedStereoSound(5);
    threeChannels[14 + 7] = 3;
    const Case cases[] = {
        {"empty", std::string()},
        {"a few bytes", std::string("\0\1\0", 3)},
        {"length lies", lengthLies},
        {"header past the end", headerPastEnd},
        {"pointer instead of offset", pointerCommand},
        {"unknown format", unknownFormat},
        {"rate zero", zeroRate},
        {"modifiers past the end", manyModifiers},
        {"extended samples cut short", stereoShort},
        {"three channels", threeChannels},
    };
    for (const Case& c : cases) {
        Platform::DecodedSound sound;
        EXPECT_EQ(Platform::DecodeSoundResource(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), &sound), badFormat) << c.name;
    }
    // Nothing plays, and nothing fails worse than the answer.
    Handle h = handleOf(lengthLies);
    EXPECT_EQ(SndPlay(nullptr, h, false), badFormat);
    DisposeHandle(h);
}

std::atomic<int> gCallbacks{0};
std::atomic<SInt16> gLastMark{0};

void countCallback(SndChannelPtr, SndCommand* command)
{
    gLastMark = command->param1;
    ++gCallbacks;
}

// Without a player (or a sound card) a sound passes in silence for as long as it would sound.
TEST(SoundChannels, PlayInTheBackgroundAndCallBackBehindTheSound)
{
    gCallbacks = 0;
    SndChannelPtr channel = nullptr;
    ASSERT_EQ(SndNewChannel(&channel, 0, 0, countCallback), noErr);
    Handle h = handleOf(standardSound(2205, 11025));  // 0.2 s
    const auto start = Clock::now();
    ASSERT_EQ(SndPlay(channel, h, true), noErr);
    SndCommand mark{callBackCmd, -1, 0};
    ASSERT_EQ(SndDoCommand(channel, &mark, false), noErr);
    EXPECT_EQ(gCallbacks, 0) << "the callback waits for the sound";
    for (int i = 0; i < 200 && gCallbacks == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(gCallbacks, 1);
    EXPECT_EQ(gLastMark, -1);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_EQ(SndDisposeChannel(channel, true), noErr);
    DisposeHandle(h);
}

TEST(SoundChannels, QuietCutsOffAndSynchronousPlayWaits)
{
    SndChannelPtr channel = nullptr;
    ASSERT_EQ(SndNewChannel(&channel, 0, 0, nullptr), noErr);
    Handle longSound = handleOf(standardSound(11025 * 20, 11025));  // 20 s
    ASSERT_EQ(SndPlay(channel, longSound, true), noErr);
    const auto start = Clock::now();
    SndCommand quiet{quietCmd, 0, 0};
    ASSERT_EQ(SndDoImmediate(channel, &quiet), noErr);
    EXPECT_EQ(SndDisposeChannel(channel, true), noErr);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << "cut off, not played out";

    Handle shortSound = handleOf(standardSound(1103, 11025));  // 0.1 s
    const auto before = Clock::now();
    EXPECT_EQ(SndPlay(nullptr, shortSound, false), noErr);
    EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(95));
    EXPECT_EQ(SndDisposeChannel(nullptr, true), badChannel);
    DisposeHandle(longSound);
    DisposeHandle(shortSound);
}

// The volume command sets what the channel plays at next.
TEST(SoundChannels, VolumeReachesWhatPlays)
{
    Platform::ForgetPlayedSounds();
    SndChannelPtr channel = nullptr;
    ASSERT_EQ(SndNewChannel(&channel, 0, 0, nullptr), noErr);
    SndCommand volume{volumeCmd, 0, 0x006E006E};
    ASSERT_EQ(SndDoImmediate(channel, &volume), noErr);
    Handle h = handleOf(standardSound(30));
    ASSERT_EQ(SndPlay(channel, h, false), noErr);
    EXPECT_EQ(SndDisposeChannel(channel, false), noErr);
    const std::vector<Platform::PlayedSound> played = Platform::PlayedSounds();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].frames, 30u);
    EXPECT_EQ(played[0].volume, 0x006E006E);
    DisposeHandle(h);
}

// What was played is told by the name of its 'snd ' resource and the tick it started at (tests of
// the sequence editor's reading tell sounds and their spacing apart by these); a sound that is no
// resource has no name.
TEST(SoundChannels, TheRecordNamesTheResourceAndItsStart)
{
    Platform::ResetPlatformForTests();
    Platform::UseVirtualClock(1000);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rw-sound-names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "Sounds").string(), &spec); // not there yet: fnfErr, the spec made
    FSpCreateResFile(&spec, 0, 0, smSystemScript);
    const short file = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(file, 0);
    Handle resource = handleOf(standardSound(20));
    const unsigned char name[] = "\x03GAP";
    AddResource(resource, FOUR_CHAR_CODE("snd "), 128, name);
    ASSERT_EQ(ResError(), noErr);
    Handle loose = handleOf(standardSound(21));

    Platform::ForgetPlayedSounds();
    ASSERT_EQ(SndPlay(nullptr, resource, false), noErr);
    Platform::AdvanceVirtualClock(7);
    ASSERT_EQ(SndPlay(nullptr, loose, false), noErr);
    const std::vector<Platform::PlayedSound> played = Platform::PlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "GAP");
    EXPECT_EQ(played[0].ticks, 1000u);
    EXPECT_EQ(played[1].name, "");
    EXPECT_EQ(played[1].ticks, 1007u);
    DisposeHandle(loose);
    CloseResFile(file);
    Platform::ResetPlatformForTests();
    std::filesystem::remove_all(folder);
}

} // namespace
