// The trim history file, written once per operation when its log object goes away.
#include "Main/Trimming/TrimEndsLog.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Limits below 1024 bytes are raised to 1024. A folder that cannot be made raises no error here;
// the write then finds that the file does not open and gives up.
TrimEndsLog::TrimEndsLog(const std::string& folder, bool limitSize, std::int32_t sizeLimit)
    : fPath((fs::path(folder) / kTrimEndsHistoryFileName).string()),
      fSizeLimit(std::max<std::int32_t>(sizeLimit, 1024)),
      fLimitSize(limitSize)
{
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

TrimEndsLog TrimEndsLog::FromPreferences()
{
    CentralizedPreferenceManager& table = ThePreferenceTable();
    // Beside the outside tools' runs, in the product data folder of the external data home.
    return TrimEndsLog(table.GetProductSupportFolder().utf8(), table.GetLimitTrimLogSize(), table.GetTrimLogSizeBytes());
}

// The source is emptied and marked clean, because its destructor still runs and would otherwise
// write the same block a second time.
TrimEndsLog::TrimEndsLog(TrimEndsLog&& other) noexcept
    : fPath(std::move(other.fPath)), fSizeLimit(other.fSizeLimit), fLimitSize(other.fLimitSize),
      fEntries(std::move(other.fEntries)), fDirty(other.fDirty)
{
    other.fDirty = false;
    other.fEntries.clear();
}

TrimEndsLog::~TrimEndsLog()
{
    if (fDirty)
        WriteBlock();
}

// An item trimmed at neither end leaves no line. A trim of 12 at the first end only is logged as
// the quoted name, 12, 0.
void TrimEndsLog::Add(const std::string& name, long fivePrime, long threePrime)
{
    if (fivePrime <= 0 && threePrime <= 0)
        return;
    fEntries += "\"" + name + "\", " + std::to_string(fivePrime) + ", " + std::to_string(threePrime) + "\n";
    fDirty = true;
}

// The returned function holds this object's address, so the log must outlive it and must not be
// moved while it is in use.
std::function<void(const std::string&, std::int32_t, std::int32_t)> TrimEndsLog::Adder()
{
    return [this](const std::string& name, std::int32_t fivePrime, std::int32_t threePrime) {
        Add(name, fivePrime, threePrime);
    };
}

// Numbers are not padded, so five minutes and seven seconds past nine reads 9:5:7. The month is
// clamped to keep the table index in range.
std::string TrimEndsLog::FormatTimeStamp(const std::tm& time)
{
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    const int month = std::clamp(time.tm_mon, 0, 11);
    return std::string(kMonths[month]) + " " + std::to_string(time.tm_mday) + ", " + std::to_string(time.tm_year + 1900) +
           " " + std::to_string(time.tm_hour) + ":" + std::to_string(time.tm_min) + ":" + std::to_string(time.tm_sec);
}

// Called from the destructor, so no exception may leave it.
void TrimEndsLog::WriteBlock() noexcept
{
    try {
        std::ofstream out(fPath, std::ios::app | std::ios::binary);
        if (!out)
            return;
        // The position of a stream just opened for appending need not be the end, so it is moved
        // there before the size is read.
        out.seekp(0, std::ios::end);
        const std::streamoff size = out.tellp();
        // Checked before the new block is added, so the file may pass the limit by one block. With
        // a limit of 1024, a file of 1024 bytes stays and one of 1025 is set aside.
        if (fLimitSize && size > fSizeLimit) {
            const std::string backup = fPath + ".bak";
            std::error_code ignored;
            fs::remove(backup, ignored);
            out.close();
            // The stream is closed first, and reopening the old name starts an empty file. One
            // backup is kept. If the rename fails, the block is appended to the existing file.
            fs::rename(fPath, backup, ignored);
            out.open(fPath, std::ios::app | std::ios::binary);
            if (!out)
                return;
        }
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        out << '\n' << std::flush;
        out << FormatTimeStamp(local) << '\n' << std::flush;
        out << "Trim Fragment Name, 5 Prime Trim, 3 Prime Trim\n" << std::flush;
        out << fEntries << std::flush;
    } catch (...) {
        // The history is a courtesy: losing it never undoes or fails the trim.
    }
    fEntries.clear();
}
