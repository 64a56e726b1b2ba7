// The environment a CorvantServer under test runs in: the test's own, with the server's log
// categories on and the window system chosen per run. Runs that open no report viewer use the
// offscreen platform, where an assertion is logged instead of waiting for a user to close its box.
// Runs that open report viewers need the real X server the test runs under; the web engine they
// start cannot use its sandbox as root, and its browser threads keep allocations past the end of
// the process that leak checking cannot tell from ours, so those runs check no leaks.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

inline std::vector<std::string> serverEnvironment(bool reportViewers)
{
    std::vector<std::string> environment {"QT_LOGGING_RULES=corvant.*=true"};
    std::string sanitizerOptions;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("ASAN_OPTIONS=", 0) == 0)
            sanitizerOptions = text.substr(13);
        else if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("QT_LOGGING_RULES=", 0) != 0)
            environment.push_back(text);
    }
    if (reportViewers) {
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
        environment.push_back("ASAN_OPTIONS=" + sanitizerOptions + (sanitizerOptions.empty() ? "" : ":")
                              + "detect_leaks=0");
    } else {
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        // With a display at hand the offscreen platform draws through GLX, and Mesa's software
        // renderer keeps a block from its compiled code past the end of the process, which leak
        // checking reports from an unknown module.
        environment.push_back("QT_QPA_OFFSCREEN_NO_GLX=1");
        if (!sanitizerOptions.empty())
            environment.push_back("ASAN_OPTIONS=" + sanitizerOptions);
    }
    return environment;
}

// Replaces this process's environment by the list while it lives, for a launcher that passes its
// own environment on; the previous one comes back afterwards.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::string>& environment)
    {
        for (char** entry = environ; *entry; ++entry)
            saved.emplace_back(*entry);
        use(environment);
    }
    ~ScopedEnvironment() { use(saved); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void use(const std::vector<std::string>& environment)
    {
        ::clearenv();
        for (const std::string& entry : environment) {
            const std::size_t equals = entry.find('=');
            ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }
    std::vector<std::string> saved;
};
