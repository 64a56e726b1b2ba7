// Internal consistency checks: HXASSERT and the one process-wide reporter every failed check ends in.
// By default a failure is written to standard error and thrown as std::runtime_error; a program may
// install a replacement reporter at start-up, before other threads run, which may also return.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace HXUtilities {

// Hands a failed check to AssertFailureReporter::instance(). Returns only when the reporter in
// force returns, so callers must leave their objects in a state that is safe to go on with.
void assertFailure(const char* message, const char* file, int line);
void assertFailure(const std::string& message, const char* file, int line);

// How many checks have failed on the calling thread so far, whatever the reporter did with them: a
// thread whose reporter returns compares two readings to tell that an operation went on after a
// failed check.
unsigned long assertFailuresOnThisThread() noexcept;

class AssertFailureReporter {
public:
    AssertFailureReporter();
    virtual ~AssertFailureReporter();
    AssertFailureReporter(const AssertFailureReporter&) = delete;
    AssertFailureReporter& operator=(const AssertFailureReporter&) = delete;

    // The process-wide reporter, created on first use (safe against concurrent first calls) and
    // destroyed at process exit together with any installed replacement.
    static AssertFailureReporter& instance();

    // Installs a replacement and takes ownership of it; the previous replacement is deleted unless
    // it is the same object. Null removes the replacement. Not locked: call it before threads start.
    void setReporter(AssertFailureReporter* replacement);

    // With a replacement installed, forwards to it; otherwise writes formatMessage() and a line feed
    // to standard error and throws std::runtime_error carrying the same text.
    virtual void assertFailure(const char* message, const char* file, int line);

    // "HXASSERT failed: " message " - " file "(" line ")".
    static std::string formatMessage(const char* message, const char* file, int line);

private:
    std::unique_ptr<AssertFailureReporter> reporter;
};

namespace detail {

// The source name HXASSERT reports: the last folder and the file name without its extension
// ("Utilities/Intervals"), computed at compile time from __FILE__, so that reports read the same
// whatever folder the tree was built in.
template <std::size_t Size>
struct SourceName {
    char text[Size] {};

    constexpr explicit SourceName(const char (&path)[Size])
    {
        const std::size_t length = Size - 1;
        std::size_t folderStart = 0; // where the last folder's name begins
        std::size_t fileStart = 0;   // where the file name begins
        std::size_t extensionDot = length;
        for (std::size_t i = 0; i < length; ++i) {
            if (path[i] == '/' || path[i] == '\\') {
                folderStart = fileStart;
                fileStart = i + 1;
                extensionDot = length;
            } else if (path[i] == '.' && i > fileStart) {
                extensionDot = i;
            }
        }
        for (std::size_t i = folderStart; i < extensionDot; ++i)
            text[i - folderStart] = path[i];
    }
};

} // namespace detail
} // namespace HXUtilities

// Checks an internal expectation. The message (a C string or a std::string, evaluated only when
// the check fails) says what is wrong, not how the condition reads. Execution continues after the
// macro when the installed reporter returns.
#define HXASSERT(condition, message)                                                              \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            static constexpr ::HXUtilities::detail::SourceName hxSourceName(__FILE__);            \
            ::HXUtilities::assertFailure((message), hxSourceName.text, __LINE__);                 \
        }                                                                                         \
    } while (false)
