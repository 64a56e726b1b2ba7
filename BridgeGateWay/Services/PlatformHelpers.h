// Small wrappers the bridge session and preference code use: the library's few settings in the
// preference domain of the application that loaded it (one file shared with Readweaver), a
// scoped Core Foundation string, and the companion server's child process.
#pragma once

#include "Platform/CFString.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <sys/types.h>

class PersistentPreferences {
public:
    // The key's text; when the key has none, the default is stored (and synchronised) first. A
    // stored value that is not text reads as text that no caller accepts ("" for a non-string),
    // so the caller repairs it like any unusable value.
    static std::string read(const std::string& key, const std::string& defaultValue);
    // Sets the key and synchronises the domain at once; std::runtime_error when the domain
    // cannot be written.
    static void write(const std::string& key, const std::string& value);
};

class StringRef {
public:
    // ASCII text; std::invalid_argument when it is not.
    explicit StringRef(const std::string& text);
    // Takes over a reference the caller owns.
    explicit StringRef(CFStringRef owned) : reference(owned) { }
    ~StringRef();
    StringRef(const StringRef&) = delete;
    StringRef& operator=(const StringRef&) = delete;

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    CFStringRef cfstr() const { return reference; }
    // The text as ASCII; std::invalid_argument when a character has no ASCII form.
    std::string string() const;

private:
    CFStringRef reference;
};

// The companion server, started with exactly one argument in its own folder, with /dev/zero as
// input, /dev/null as output and error, an empty environment and no inherited descriptor. Not
// owned: destroying this object neither waits for nor stops the program.
class ChildProcess {
public:
    // Throws std::system_error when the program cannot be started.
    ChildProcess(const boost::filesystem::path& exe, const std::string& argument);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t processId() const { return id; }
    // SIGKILL; std::system_error when the kill fails. Does not wait.
    void stop();
    // True once the program has ended; it is then collected. Never blocks.
    bool hasExited();

private:
    pid_t id;
    bool collected = false;
};
