// The application's log, "Readweaver Log": a text file in the program's folder that gets one
// entry at start-up and one at exit while the preference record's log switch is on. Each entry is
// an item of 'STR#' 3500 with its first "^t" replaced by the time, its first "^d" by the date (the
// system's short forms) and its first "^p" by an optional text, appended as it is (the items carry
// their own line ends). A log that cannot be opened or written is no error: the entry is dropped
// and the next one tries again.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

constexpr short kLogStringsID = 3500;
constexpr short kLogStartedEntry = 3, kLogEndedEntry = 4;
constexpr const char* kLogFileName = "Readweaver Log";
// The preference record's log switch (16-bit, nonzero keeps the log), read at start-up.
constexpr std::size_t kLogSwitchOffset = 1778;

// The pattern with its first ^t, ^d and ^p replaced; the others stay as they are.
std::string FormatLogEntry(std::string pattern, std::time_t when, const std::string& text);

class ApplicationLog {
public:
    ApplicationLog() = default;
    ApplicationLog(const ApplicationLog&) = delete;
    ApplicationLog& operator=(const ApplicationLog&) = delete;
    ~ApplicationLog();
    // Appends entry `index` of the string list to the log in `folder`; false when nothing was
    // written.
    bool Write(const std::string& folder, short index, const std::string& text);

private:
    int file_ = -1;
};
