// The sound manager (see Sound.h): decoding 'snd ' resources and channels with their own thread.
#include "Platform/Sound.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

// Turns sound resource bytes into 16-bit samples and lets a thread per channel play them through a
// child process. SndPlay decodes and logs a sound, then leaves it in the channel; run, on the
// worker thread, takes it, pipes it to the player as WAV and waits out its length before turning
// to the queued commands. Callers and worker share the channel's state under its mutex and signal
// each other through one condition variable. The log of played sounds is common to all channels
// and has its own mutex.
extern char** environ;

namespace {

constexpr UInt16 kSoundCmd = 80, kBufferCmd = 81, kDataOffsetFlag = 0x8000;
constexpr UInt8 kStandardHeader = 0x00, kExtendedHeader = 0xFF;
constexpr std::size_t kStandardHeaderSize = 22, kExtendedHeaderSize = 64;
// Sounds longer than this are refused: a header that says more is damaged, not a long sound.
constexpr std::size_t kMostFrames = 10u * 60u * 65535u;

UInt16 soundBE16(const unsigned char* p) { return UInt16((p[0] << 8) | p[1]); }
// The bytes widen to UInt32 before shifting, since a top byte of 0x80 or more shifted as an int
// would reach the sign bit.
UInt32 soundBE32(const unsigned char* p) { return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]); }

// Where the sampled sound header is: the offset the sound or buffer command carries.
bool soundHeaderOffset(const unsigned char* bytes, std::size_t size, std::size_t* offset)
{
    // Both formats begin with two 16-bit words, so four bytes cover the first reads; the later
    // ones check their own bounds.
    if (size < 4)
        return false;
    std::size_t at = 0;
    const UInt16 format = soundBE16(bytes);
    at = 2;
    if (format == 1) {
        const std::size_t modifiers = soundBE16(bytes + at);
        // The 2-byte count is followed by 6 bytes per modifier: with one modifier, at goes from 2
        // to 10, the command count is read there and the commands start at 12.
        at += 2 + modifiers * 6;
    } else if (format == 2) {
        at += 2;  // reference count
    } else {
        return false;
    }
    if (at + 2 > size)
        return false;
    const std::size_t commands = soundBE16(bytes + at);
    at += 2;
    if (at + commands * 8 > size)
        return false;
    for (std::size_t i = 0; i < commands; ++i, at += 8) {
        const UInt16 cmd = soundBE16(bytes + at);
        // With the flag masked off, 0x8051 compares as 81 and still counts as a buffer command.
        // The first match decides the answer; other commands are stepped over.
        if ((cmd & ~kDataOffsetFlag) != kSoundCmd && (cmd & ~kDataOffsetFlag) != kBufferCmd)
            continue;
        if (!(cmd & kDataOffsetFlag))
            return false;  // a pointer into memory: nothing a file can hold
        *offset = soundBE32(bytes + at + 4);
        // An offset below size keeps the caller's size - header from wrapping. Whether a whole
        // header fits there is left to the caller.
        return *offset < size;
    }
    return false;
}

// What the player hears: a WAV stream of the samples at the channel's volume.
std::string wavOf(const Platform::DecodedSound& sound, SInt32 volume)
{
    // Two 8.8 fixed numbers share the volume: 0x01000080 gives right 256 / 256 = 1.0 and left 128
    // / 256 = 0.5.
    const double left = double(volume & 0xFFFF) / 256.0, right = double((UInt32(volume) >> 16) & 0xFFFF) / 256.0;
    std::string out;
    auto put32 = [&out](UInt32 v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&out](UInt16 v) {
        out.push_back(char(v & 0xFF));
        out.push_back(char(v >> 8));
    };
    const UInt32 dataBytes = UInt32(sound.samples.size() * 2);
    out += "RIFF";
    // The RIFF length counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // chunk header make 36, plus the samples.
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(UInt16(sound.channels));
    put32(UInt32(sound.rate));
    put32(UInt32(sound.rate) * UInt32(sound.channels) * 2);
    put16(UInt16(sound.channels * 2));
    put16(16);
    out += "data";
    put32(dataBytes);
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        // Samples are interleaved, so odd indexes are the right side in stereo; mono takes the
        // left volume. Gains above 1.0 count as 1.0, and a sample of 1000 at gain 0.5 becomes 500.
        const double gain = sound.channels == 2 && i % 2 == 1 ? right : left;
        const double scaled = std::clamp(double(sound.samples[i]) * std::min(gain, 1.0), -32768.0, 32767.0);
        put16(UInt16(std::int16_t(scaled)));
    }
    return out;
}

// The system's player, when there is one: aplay reading the WAV stream from a pipe. Answers the
// child (0: none could be started); a failing player simply ends early.
pid_t startPlayer(const std::string& wav)
{
    static const char* const kPlayer = "/usr/bin/aplay";
    if (::access(kPlayer, X_OK) != 0)
        return 0;
    int pipeEnds[2];
    // Close-on-exec keeps the write end out of the player. If the child held a copy, it would not
    // see the end of its input when this side closes the pipe.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) {
        posix_spawn_file_actions_adddup2(&actions, devNull, 1);
        posix_spawn_file_actions_adddup2(&actions, devNull, 2);
    }
    char* arguments[] = {const_cast<char*>(kPlayer), const_cast<char*>("-q"), const_cast<char*>("-"), nullptr};
    pid_t child = 0;
    const bool started = ::posix_spawn(&child, kPlayer, &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (devNull >= 0)
        ::close(devNull);
    ::close(pipeEnds[0]);
    if (started) {
        // The player reads as it plays; a player that gave up makes the write fail, which is fine.
        struct sigaction ignore {}, previous {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous);
        std::size_t written = 0;
        // A pipe may accept just part of the data per write, so the loop continues from the count
        // already written.
        while (written < wav.size()) {
            const ssize_t n = ::write(pipeEnds[1], wav.data() + written, wav.size() - written);
            if (n <= 0)
                break;
            written += std::size_t(n);
        }
        ::sigaction(SIGPIPE, &previous, nullptr);
    }
    ::close(pipeEnds[1]);
    // A nonzero answer is a child the caller must reap with waitpid, or it stays behind as a
    // zombie.
    return started ? child : 0;
}

std::mutex& playedMutex()
{
    static std::mutex m;
    return m;
}

// The reference is to be used with playedMutex held, because channels and readers on different
// threads share this one vector.
std::vector<Platform::PlayedSound>& playedLog()
{
    static std::vector<Platform::PlayedSound> log;
    return log;
}

}  // namespace

// One channel and its worker. The condition variable serves new work, cut-offs and finished sounds
// alike, so each wait tests its own condition. There is a single slot for a waiting sound: a
// SndPlay that comes before the worker has taken the previous sound replaces it.
struct SndChannel {
    SndCallBackProcPtr callback = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<SndCommand> commands;  // run after the sound that plays
    bool hasSound = false;            // a sound waits or plays
    Platform::DecodedSound sound;
    bool quiet = false;  // cut off what plays
    // Tested in run after the waiting sound and the queue, so pending work drains before the
    // worker stops.
    bool ending = false;
    SInt32 volume = 0x01000100;
    std::uint64_t started = 0, finished = 0;  // sounds handed to the channel, and those ended
    bool deleteOnEnd = false;                // disposed from its own callback
    std::thread worker;

    // Plays the waiting sound (in silence when nothing can sound it) for as long as it lasts,
    // unless cut off; then runs the queued commands.
    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return ending || hasSound || !commands.empty(); });
            if (hasSound) {
                Platform::DecodedSound playing = std::move(sound);
                hasSound = false;
                quiet = false;
                const SInt32 level = volume;
                // Starting the player and filling its pipe can block, so the lock is released;
                // meanwhile callers can queue commands or leave the next sound.
                lock.unlock();
                const pid_t player = startPlayer(wavOf(playing, level));
                lock.lock();
                const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(playing.Seconds());
                // Queued commands also notify this variable, but the condition ignores them and
                // the wait goes on. A sound of 44100 frames at 22050 per second holds the worker
                // for 2 seconds unless quiet is set.
                changed.wait_until(lock, until, [this] { return quiet; });
                if (player > 0) {
                    if (quiet)
                        ::kill(player, SIGTERM);
                    lock.unlock();
                    ::waitpid(player, nullptr, 0);
                    lock.lock();
                }
                // A sound left in the slot meanwhile is started but not over: with started at 3
                // and the slot full, finished becomes 2. A sound that was replaced before it could
                // play counts as finished, so a caller waiting for it is released.
                finished = started - (hasSound ? 1 : 0);
                changed.notify_all();
                continue;
            }
            if (!commands.empty()) {
                SndCommand command = commands.front();
                commands.pop_front();
                if (command.cmd == callBackCmd && callback) {
                    // The callback may call back into this channel, and those functions lock the
                    // same mutex, so it has to run unlocked.
                    lock.unlock();
                    callback(this, &command);
                    lock.lock();
                } else if (command.cmd == volumeCmd) {
                    volume = command.param2;
                }
                continue;
            }
            if (ending)
                break;
        }
        // The flag is copied while the lock is held, and the lock is released before the delete,
        // because a mutex must not be destroyed while locked or touched afterwards.
        const bool selfDelete = deleteOnEnd;
        lock.unlock();
        if (selfDelete)
            delete this;
    }
};

OSErr SndNewChannel(SndChannelPtr* channel, short, long, SndCallBackProcPtr callback)
{
    if (!channel)
        return paramErr;
    auto* made = new SndChannel;
    made->callback = callback;
    made->worker = std::thread([made] { made->run(); });
    *channel = made;
    return noErr;
}

// Marks the channel as ending and waits for its worker, so a call from another thread blocks until
// run has returned. The pointer is invalid afterwards.
OSErr SndDisposeChannel(SndChannelPtr channel, Boolean quietNow)
{
    if (!channel)
        return badChannel;
    {
        std::lock_guard lock(channel->mutex);
        if (quietNow) {
            channel->quiet = true;
            channel->hasSound = false;
            channel->commands.clear();
        }
        channel->ending = true;
    }
    // A thread cannot join itself, and run still needs the object when the callback returns, so
    // deletion is handed over to run.
    if (channel->worker.get_id() == std::this_thread::get_id()) {
        // Disposed from its own callback: the channel ends and goes once the callback returns.
        {
            std::lock_guard lock(channel->mutex);
            channel->deleteOnEnd = true;
        }
        // Destroying a joinable std::thread terminates the program, so the worker is detached
        // before run deletes the object that holds it.
        channel->worker.detach();
        return noErr;
    }
    channel->changed.notify_all();
    if (channel->worker.joinable())
        channel->worker.join();
    delete channel;
    return noErr;
}

OSErr SndPlay(SndChannelPtr channel, Handle sound, Boolean async)
{
    if (!sound || !*sound)
        return nilHandleErr;
    Platform::DecodedSound decoded;
    // Decoding comes before any change to the channel, so a bad resource leaves the current sound
    // and the log as they were.
    if (OSErr err = Platform::DecodeSoundResource(reinterpret_cast<const unsigned char*>(*sound), std::size_t(GetHandleSize(sound)), &decoded))
        return err;
    // The name is looked up before the channel's lock: the resource map is the main thread's.
    std::string resourceName;
    {
        ResID id = 0;
        ResType type = 0;
        Str255 name{};
        GetResInfo(sound, &id, &type, name);
        if (ResError() == noErr && type == FOUR_CHAR_CODE("snd "))
            resourceName = PascalToString(name);
    }
    const UInt32 startedAt = TickCount();
    SndChannelPtr own = nullptr;
    if (!channel) {
        if (OSErr err = SndNewChannel(&own, 0, 0, nullptr))
            return err;
        channel = own;
        // The temporary channel must be disposed here after its sound ends, so this call waits
        // even if async was asked for.
        async = false;
    }
    {
        std::lock_guard lock(channel->mutex);
        {
            // The log's lock is taken inside the channel's; taking them in the opposite order
            // elsewhere could deadlock. The entry is made before the samples are moved out, since
            // it needs their count.
            std::lock_guard logLock(playedMutex());
            playedLog().push_back(
                Platform::PlayedSound{decoded.samples.size() / std::size_t(decoded.channels), channel->volume, resourceName, startedAt});
        }
        channel->sound = std::move(decoded);
        channel->hasSound = true;
        channel->quiet = false;
        ++channel->started;
    }
    channel->changed.notify_all();
    if (async)
        return noErr;
    {
        std::unique_lock lock(channel->mutex);
        const std::uint64_t mine = channel->started;
        // The worker may already be done by now; comparing counters instead of waiting for a bare
        // signal means that an early notification is not lost.
        channel->changed.wait(lock, [channel, mine] { return channel->finished >= mine; });
    }
    if (own)
        SndDisposeChannel(own, true);
    return noErr;
}

OSErr SndDoCommand(SndChannelPtr channel, const SndCommand* command, Boolean)
{
    if (!channel)
        return badChannel;
    if (!command)
        return paramErr;
    {
        std::lock_guard lock(channel->mutex);
        // The command is copied, so the caller's need not outlive the call. The worker looks at
        // the queue when no sound waits, so a callBackCmd queued after SndPlay signals that the
        // sound is over.
        channel->commands.push_back(*command);
    }
    channel->changed.notify_all();
    return noErr;
}

OSErr SndDoImmediate(SndChannelPtr channel, const SndCommand* command)
{
    if (!channel)
        return badChannel;
    if (!command)
        return paramErr;
    SndCallBackProcPtr callback = nullptr;
    {
        std::lock_guard lock(channel->mutex);
        switch (command->cmd) {
        case quietCmd:
            channel->quiet = true;
            if (channel->hasSound) {
                channel->hasSound = false;
                // The dropped sound will not reach the worker, so it is counted as finished here;
                // otherwise a synchronous SndPlay would wait for it forever.
                channel->finished = channel->started;
            }
            break;
        case volumeCmd: channel->volume = command->param2; break;
        case callBackCmd: callback = channel->callback; break;
        default: break;
        }
    }
    channel->changed.notify_all();
    // Runs on the calling thread with the lock released, so the callback can use the channel. The
    // channel is not touched after it returns.
    if (callback) {
        SndCommand copy = *command;
        callback(channel, &copy);
    }
    return noErr;
}

namespace Platform {

OSErr DecodeSoundResource(const unsigned char* bytes, std::size_t size, DecodedSound* out)
{
    if (!bytes || !out)
        return paramErr;
    std::size_t header = 0;
    if (!soundHeaderOffset(bytes, size, &header) || header + kStandardHeaderSize > size)
        return badFormat;
    const unsigned char* h = bytes + header;
    const UInt32 rate = soundBE32(h + 8);
    const UInt8 encode = h[20];
    DecodedSound decoded;
    // The rate is 16.16 fixed: 0x56220000 becomes 22050.0.
    decoded.rate = double(rate) / 65536.0;
    if (decoded.rate < 1.0 || decoded.rate > 384000.0)
        return badFormat;
    if (encode == kStandardHeader) {
        const std::size_t frames = soundBE32(h + 4);
        // The header was shown to fit above, so the subtraction cannot wrap, and a count beyond
        // the bytes present is refused before memory is reserved.
        if (frames > kMostFrames || frames > size - header - kStandardHeaderSize)
            return badFormat;
        decoded.samples.reserve(frames);
        // Unsigned 8-bit samples centre on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (std::size_t i = 0; i < frames; ++i)
            decoded.samples.push_back(std::int16_t((int(h[kStandardHeaderSize + i]) - 128) * 256));
    } else if (encode == kExtendedHeader) {
        if (header + kExtendedHeaderSize > size)
            return badFormat;
        const std::size_t channels = soundBE32(h + 4);
        const std::size_t frames = soundBE32(h + 22);
        const std::size_t bits = soundBE16(h + 48);
        if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || frames > kMostFrames)
            return badFormat;
        const std::size_t bytesEach = bits / 8;
        // The frame limit checked just before keeps this product small, so it cannot overflow and
        // slip past the comparison.
        if (frames * channels * bytesEach > size - header - kExtendedHeaderSize)
            return badFormat;
        decoded.channels = int(channels);
        decoded.samples.reserve(frames * channels);
        const unsigned char* p = h + kExtendedHeaderSize;
        for (std::size_t i = 0; i < frames * channels; ++i, p += bytesEach)
            decoded.samples.push_back(bits == 8 ? std::int16_t((int(p[0]) - 128) * 256) : std::int16_t(soundBE16(p)));
    } else {
        return badFormat;
    }
    *out = std::move(decoded);
    return noErr;
}

std::vector<PlayedSound> PlayedSounds()
{
    // The returned vector is copied while the lock is held, so the caller can read it as channels
    // go on logging.
    std::lock_guard lock(playedMutex());
    return playedLog();
}

void ForgetPlayedSounds()
{
    std::lock_guard lock(playedMutex());
    playedLog().clear();
}

}  // namespace Platform
