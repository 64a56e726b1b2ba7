// The sound manager: channels that play sampled 'snd ' resources, synchronously or in the
// background, with a queue of commands run after the sound (the callback command among them).
//
// A sound is decoded from its resource bytes (formats 1 and 2, standard and extended sampled
// sound headers, 8-bit unsigned or 16-bit signed samples, one or two channels) and handed to the
// system's player (aplay, when it is installed) as a WAV stream. Where nothing can play it (no
// player, no audio device, a player that fails) the sound passes in silence and takes as long as
// it would have sounded: a sound that cannot play is never an error, and callers' queues advance
// as they would with sound. A resource that is no sound, or whose header lies about its length,
// answers badFormat and nothing plays.
//
// Callback commands run on the channel's own thread, as the completion of a classic channel
// runs outside the event loop; everything else is called from the main thread.
#pragma once

#include "Platform/MacMemory.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct SndChannel;
using SndChannelPtr = SndChannel*;

struct SndCommand {
    UInt16 cmd;
    SInt16 param1;
    SInt32 param2;
};

using SndCallBackProcPtr = void (*)(SndChannelPtr channel, SndCommand* command);

enum : UInt16 {
    nullCmd = 0,
    quietCmd = 4,      // cuts off the sound that plays
    callBackCmd = 13,  // calls the channel's callback with this command
    volumeCmd = 46,    // param2: right volume in the high 16 bits, left in the low, 8.8 fixed (0x0100 full)
};

enum : OSErr { badFormat = -206, badChannel = -205, notEnoughHardwareErr = -201 };

// A new channel (synth and init are accepted and not used); `callback` runs the callback commands.
OSErr SndNewChannel(SndChannelPtr* channel, short synth, long init, SndCallBackProcPtr callback);
// Cuts off what plays when `quietNow`, else lets it end; then the channel is gone.
OSErr SndDisposeChannel(SndChannelPtr channel, Boolean quietNow);
// Plays the 'snd ' resource in `sound`: async on a channel returns at once; otherwise it returns
// when the sound has ended. A null channel plays on a channel of its own at full volume.
OSErr SndPlay(SndChannelPtr channel, Handle sound, Boolean async);
// Queues a command behind what the channel plays (noWait is accepted: the queue never fills).
OSErr SndDoCommand(SndChannelPtr channel, const SndCommand* command, Boolean noWait);
// Runs a command now, ahead of the queue: quietCmd cuts off the sound and forgets the queue.
OSErr SndDoImmediate(SndChannelPtr channel, const SndCommand* command);

namespace Platform {

// A decoded sound: samples as signed 16-bit, interleaved by channel.
struct DecodedSound {
    std::vector<std::int16_t> samples;
    int channels = 1;
    double rate = 0;  // frames per second
    double Seconds() const { return rate > 0 ? double(samples.size() / std::size_t(channels)) / rate : 0; }
};

// Decodes the bytes of a 'snd ' resource; badFormat for anything it cannot trust.
OSErr DecodeSoundResource(const unsigned char* bytes, std::size_t size, DecodedSound* out);

// What each channel started to play, in order (frames, and the channel's volume then, the name
// of the 'snd ' resource when the sound was one, empty otherwise, and the tick it started at): for
// tests, which tell sounds apart by name and time them on the virtual clock.
struct PlayedSound {
    std::size_t frames;
    SInt32 volume;
    std::string name;
    UInt32 ticks = 0;
};
std::vector<PlayedSound> PlayedSounds();
void ForgetPlayedSounds();

}  // namespace Platform
