// The trim history file: every trim the user applies to fragment ends, one block per operation,
// appended to "ReadweaverTrimEndsHistory.txt" in the product's support folder.
//
// Block (LF line ends): an empty line, the local time as "March 5, 2014 9:7:9" (no leading zeros),
// the header "Trim Fragment Name, 5 Prime Trim, 3 Prime Trim", then one line per entry:
// "\"name\", 5', 3'". With the limit on, a file already larger than the limit is moved to the same
// name with ".bak" appended (replacing an older backup) before the block goes into a new file, so a
// file can pass the limit by one block.
//
// Failures to open, move or write are not reported: the entries of that operation are lost and the
// trim itself stands.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

inline constexpr const char kTrimEndsHistoryFileName[] = "ReadweaverTrimEndsHistory.txt";

class TrimEndsLog {
public:
    // Creates the folder (and missing parents); the size limit is never below 1024 bytes.
    TrimEndsLog(const std::string& folder, bool limitSize, std::int32_t sizeLimit);
    // A log with the preferences' limit switch and size, in the product support folder.
    static TrimEndsLog FromPreferences();
    ~TrimEndsLog();
    TrimEndsLog(TrimEndsLog&& other) noexcept;
    TrimEndsLog(const TrimEndsLog&) = delete;
    TrimEndsLog& operator=(const TrimEndsLog&) = delete;
    TrimEndsLog& operator=(TrimEndsLog&&) = delete;

    // Nothing when both counts are 0 or less.
    void Add(const std::string& name, long fivePrime, long threePrime);
    // Add bound to this log, for the evidence-based trim.
    std::function<void(const std::string&, std::int32_t, std::int32_t)> Adder();

    const std::string& GetPath() const { return fPath; }
    std::int32_t GetSizeLimit() const { return fSizeLimit; }
    // The time stamp line of a local time.
    static std::string FormatTimeStamp(const std::tm& time);

private:
    void WriteBlock() noexcept;

    std::string fPath;
    std::int32_t fSizeLimit = 1024;
    bool fLimitSize = false;
    std::string fEntries;
    bool fDirty = false;
};
