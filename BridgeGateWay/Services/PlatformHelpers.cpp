// Preferences through the platform layer's preference domain, and the companion's child process.
#include "BridgeGateWay/Services/PlatformHelpers.h"

#include "BridgeGateWay/Services/Launcher.h"
#include "Platform/CFPreferences.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

// Reads and writes text settings through Core Foundation preferences, and starts, kills and reaps
// one child process. Strings cross into Core Foundation through StringRef, which owns one
// reference and releases it on destruction. A setting that is absent is written with its default
// before that default is returned. For the child process only the pid is kept, together with a
// flag that tells whether waitpid has already collected it.
std::string PersistentPreferences::read(const std::string& key, const std::string& defaultValue)
{
    StringRef keyRef(key);
    CFPropertyListRef value = CFPreferencesCopyAppValue(keyRef.cfstr(), kCFPreferencesCurrentApplication);
    if (!value) {
        write(key, defaultValue);
        return defaultValue;
    }
    if (CFGetTypeID(value) != CFStringGetTypeID()) {
        CFRelease(value);
        return std::string();
    }
    return StringRef(static_cast<CFStringRef>(value)).string();
}

void PersistentPreferences::write(const std::string& key, const std::string& value)
{
    StringRef keyRef(key);
    StringRef valueRef(value);
    CFPreferencesSetAppValue(keyRef.cfstr(), valueRef.cfstr(), kCFPreferencesCurrentApplication);
    if (!CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication))
        throw std::runtime_error("the preferences of key " + key + " could not be written");
}

StringRef::StringRef(const std::string& text)
    : reference(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()),
        kCFStringEncodingASCII, false))
{
    if (!reference)
        throw std::invalid_argument("not ASCII text: " + text);
}

StringRef::~StringRef()
{
    if (reference)
        CFRelease(reference);
}

std::size_t StringRef::size() const
{
    return reference ? std::size_t(CFStringGetLength(reference)) : 0;
}

std::string StringRef::string() const
{
    // The length counts UTF-16 units, which equals the byte count for ASCII, so "abc" needs 3
    // bytes plus 1 for the terminator that CFStringGetCString writes.
    const std::size_t length = size();
    std::vector<char> buffer(length + 1, '\0');
    if (length && !CFStringGetCString(reference, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingASCII))
        throw std::invalid_argument("the preference value is not ASCII text");
    return std::string(buffer.data(), length);
}

ChildProcess::ChildProcess(const boost::filesystem::path& exe, const std::string& argument)
    : id(Services::process::executor()
              .exec(Services::process::paths(exe), Services::process::args(argument), Services::process::no_console())
              .id())
{
}

ChildProcess::~ChildProcess()
{
    // The program is not ours to stop, but once it ends someone must collect it, or it lingers as
    // a finished process until the application quits.
    if (!collected && id > 0) {
        // The thread outlives this object, so it captures a copy of the pid and not the member.
        const pid_t program = id;
        std::thread([program] {
            int status = 0;
            while (::waitpid(program, &status, 0) < 0 && errno == EINTR) { }
        }).detach();
    }
}

void ChildProcess::stop()
{
    // Once collected, the pid may belong to an unrelated process, so no signal may be sent to it.
    if (collected)
        return;
    if (::kill(id, SIGKILL) != 0 && errno != ESRCH)
        throw std::system_error(errno, std::generic_category(), "kill");
}

bool ChildProcess::hasExited()
{
    if (collected)
        return true;
    int status = 0;
    // WNOHANG gives 0 while the program still runs; the pid comes back once, when this call reaps
    // it, so the result must be remembered.
    const pid_t result = ::waitpid(id, &status, WNOHANG);
    if (result == id)
        collected = true;
    return collected;
}
