// rwsounds: renders the shipped sounds file from its readable source.
//   rwsounds -o <sounds file> --speech <espeak-ng> <Sounds.txt>
// Each line of the source is a sound's name, a tab and the words spoken for it. The speech
// synthesizer renders the words as a WAV stream (16-bit mono PCM) on its standard output, read
// from a pipe; each becomes a format 1 'snd ' resource with an extended sampled sound header of
// 16-bit big-endian samples, ids from 128 in the source's order. A fault (a synthesizer that fails
// or answers something that is no such WAV stream, a malformed line) stops with a message and
// nothing is written.
#include "Platform/ResourceContainer.h"
#include "tools/WriteContainerFile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Spoken {
    std::vector<std::int16_t> samples;
    std::uint32_t rate = 0;
};

std::uint32_t le32(const std::string& b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 | std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) { return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8); }

// The synthesizer's WAV stream. It writes to a pipe, so the sizes in its headers may be left
// unset (0 or all ones): the data chunk runs to the stream's end then.
Spoken ParseWav(const std::string& bytes)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("the synthesizer's output is no WAV stream");
    Spoken spoken;
    bool format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint64_t declared = le32(bytes, at + 4);
        at += 8;
        if (id == "fmt ") {
            if (declared < 16 || at + 16 > bytes.size())
                throw std::runtime_error("truncated WAV format chunk");
            if (le16(bytes, at) != 1 || le16(bytes, at + 2) != 1 || le16(bytes, at + 14) != 16)
                throw std::runtime_error("the synthesizer's output is not 16-bit mono PCM");
            spoken.rate = le32(bytes, at + 4);
            format = true;
        } else if (id == "data") {
            if (!format)
                throw std::runtime_error("WAV data before its format");
            const std::uint64_t left = bytes.size() - at;
            const std::uint64_t size = declared == 0 || declared > left ? left : declared;
            for (std::size_t i = 0; i + 1 < size; i += 2)
                spoken.samples.push_back(std::int16_t(le16(bytes, at + i)));
            break;
        }
        at += std::size_t(std::min<std::uint64_t>(declared + (declared & 1), bytes.size() - at));
    }
    if (!format || spoken.rate == 0 || spoken.rate > 192000 || spoken.samples.empty())
        throw std::runtime_error("the synthesizer's output holds no sound");
    return spoken;
}

// Runs the synthesizer on the words (an argument vector, never a shell) and answers its output.
std::string Speak(const std::string& speech, const std::string& words)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the synthesizer");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    std::vector<std::string> arguments{speech, "--stdout", "-s", "200", "--", words};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, speech.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        throw std::runtime_error(speech + " cannot be started");
    }
    std::string out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(speech + " failed on \"" + words + "\"");
    return out;
}

void put16(std::string& out, std::uint32_t v)
{
    out.push_back(char((v >> 8) & 0xFF));
    out.push_back(char(v & 0xFF));
}
void put32(std::string& out, std::uint32_t v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// A format 1 'snd ': one sampled synth modifier, one buffer command pointing at the extended
// header that follows (offset 20), then the header and the samples.
std::string SoundResource(const Spoken& spoken)
{
    std::string out;
    put16(out, 1);          // format
    put16(out, 1);          // modifiers
    put16(out, 5);          // sampled synth
    put32(out, 0x80);       // mono
    put16(out, 1);          // commands
    put16(out, 0x8000 | 81); // buffer command, data offset
    put16(out, 0);
    put32(out, 20);
    // Extended sampled sound header, 64 bytes.
    put32(out, 0);                                // sample pointer: the samples follow
    put32(out, 1);                                // channels
    put32(out, spoken.rate << 16);                // rate, 16.16 fixed
    put32(out, 0);                                // loop start
    put32(out, 0);                                // loop end
    out.push_back(char(0xFF));                    // extended header
    out.push_back(char(60));                      // base frequency
    put32(out, std::uint32_t(spoken.samples.size())); // frames
    out.append(10, '\0');                         // AIFF rate, unused here
    put32(out, 0);                                // marker chunk
    put32(out, 0);                                // instrument chunks
    put32(out, 0);                                // AES recording
    put16(out, 16);                               // sample size
    out.append(14, '\0');                         // future use
    for (const std::int16_t sample : spoken.samples)
        put16(out, std::uint16_t(sample));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output, speech, source;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (argument == "--speech" && i + 1 < argc)
            speech = argv[++i];
        else
            source = argument;
    }
    if (output.empty() || speech.empty() || source.empty()) {
        std::cerr << "usage: rwsounds -o <sounds file> --speech <espeak-ng> <Sounds.txt>\n";
        return 2;
    }
    std::ifstream in(source);
    if (!in) {
        std::cerr << source << ": cannot be read\n";
        return 1;
    }
    std::vector<Platform::ResourceEntry> entries;
    std::string line;
    int lineNumber = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNumber;
            if (line.empty() || line[0] == '#')
                continue;
            const std::size_t tab = line.find('\t');
            if (tab == 0 || tab == std::string::npos || tab + 1 >= line.size() || tab > 255)
                throw std::runtime_error("a line is a name, a tab and the words spoken");
            Platform::ResourceEntry entry;
            entry.type = FOUR_CHAR_CODE("snd ");
            entry.id = SInt16(128 + entries.size());
            entry.name = line.substr(0, tab);
            entry.data = SoundResource(ParseWav(Speak(speech, line.substr(tab + 1))));
            entries.push_back(std::move(entry));
        }
    } catch (const std::exception& failure) {
        std::cerr << source << ":" << lineNumber << ": " << failure.what() << "\n";
        return 1;
    }
    return rwtools::WriteContainerFile(output, entries);
}
