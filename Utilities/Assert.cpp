// The process-wide assertion reporter and its default report: standard error, then an exception.
#include "Utilities/Assert.h"

#include <iostream>
#include <stdexcept>

namespace HXUtilities {

namespace {
// One counter per thread, so it needs no lock and failures on other threads do not disturb a
// comparison of two readings.
thread_local unsigned long failuresOnThisThread = 0;
}

void assertFailure(const char* message, const char* file, int line)
{
    // Counted before reporting, because the reporter may throw and the failure would then be
    // missed.
    ++failuresOnThisThread;
    AssertFailureReporter::instance().assertFailure(message, file, line);
}

unsigned long assertFailuresOnThisThread() noexcept { return failuresOnThisThread; }

void assertFailure(const std::string& message, const char* file, int line)
{
    // Forwards to the overload above, which does the counting, so a failure counts once.
    assertFailure(message.c_str(), file, line);
}

AssertFailureReporter::AssertFailureReporter() = default;

AssertFailureReporter::~AssertFailureReporter() = default;

AssertFailureReporter& AssertFailureReporter::instance()
{
    static AssertFailureReporter processReporter;
    return processReporter;
}

void AssertFailureReporter::setReporter(AssertFailureReporter* replacement)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep a
    // dangling pointer.
    if (replacement == reporter.get())
        return;
    reporter.reset(replacement);
}

void AssertFailureReporter::assertFailure(const char* message, const char* file, int line)
{
    if (reporter) {
        reporter->assertFailure(message, file, line);
        return;
    }
    const std::string report = formatMessage(message, file, line);
    std::cerr << report << '\n' << std::flush;
    throw std::runtime_error(report);
}

std::string AssertFailureReporter::formatMessage(const char* message, const char* file, int line)
{
    std::string report = "HXASSERT failed: ";
    report += message ? message : "";
    report += " - ";
    report += file ? file : "";
    report += '(';
    report += std::to_string(line);
    report += ')';
    return report;
}

} // namespace HXUtilities
