/*
 * Polls a per-user, per-port folder for marker files and hands the data file named by a marker to
 * a stored import function. An event-loop timer calls TimerFired, which turns its context pointer
 * back into the monitor and runs Step, and Step runs Poll. Poll collects the paths to delete while
 * it walks the folder and deletes them after the walk. The timer holds a raw pointer to the
 * monitor, so it has to be stopped before the object goes away.
 */
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder that is the user's own, a real folder (no link) and closed to others.
bool IsPrivateFolder(const fs::path& folder)
{
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        return false;
    // The mask covers the group and other bits: mode 0700 passes, 0750 leaves 050 and is refused.
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

bool RegularFileStatus(const fs::path& path, struct stat& status)
{
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

bool ChangedAfter(const struct stat& file, const struct stat& marker)
{
    // Nanoseconds decide only within the same second; equal times count as not changed, so such a
    // file is imported.
    if (file.st_mtim.tv_sec != marker.st_mtim.tv_sec)
        return file.st_mtim.tv_sec > marker.st_mtim.tv_sec;
    return file.st_mtim.tv_nsec > marker.st_mtim.tv_nsec;
}

} // namespace

Path FileSystemMonitor::DataExchangeFolder(int port)
{
    // Port 5000 for user 501 gives data_exchange-501/5000 under the temporary directory.
    const fs::path folder = fs::temp_directory_path() / ("data_exchange-" + std::to_string(::geteuid())) / std::to_string(port);
    return Path(folder.string());
}

FileSystemMonitor::FileSystemMonitor(CApplication* owner, int port, ImportFunction import)
    : CProcess(owner), fImport(std::move(import)), fFolder(DataExchangeFolder(port))
{
}

FileSystemMonitor::~FileSystemMonitor()
{
    // The timer first: a firing after this point would step a monitor that is half gone.
    StopTimer();
    std::error_code ignored;
    fs::remove_all(fFolder.toFilesystemPath(), ignored);
}

void FileSystemMonitor::StartTimer(double seconds)
{
    // Adding 0.5 rounds to the nearest tick at 60 a second: 3 seconds give 180.
    SetPeriod(UInt32(seconds * 60.0 + 0.5));
    StopTimer();
    fTimerProc = NewEventLoopTimerUPP(&FileSystemMonitor::TimerFired);
    if (InstallEventLoopTimer(GetCurrentEventLoop(), 0, seconds * kEventDurationSecond, fTimerProc, this, &fTimer) != noErr) {
        DisposeEventLoopTimerUPP(fTimerProc);
        fTimerProc = nullptr;
        fTimer = nullptr;
    }
}

void FileSystemMonitor::StopTimer()
{
    if (fTimer)
        (void)RemoveEventLoopTimer(fTimer);
    fTimer = nullptr;
    if (fTimerProc)
        DisposeEventLoopTimerUPP(fTimerProc);
    fTimerProc = nullptr;
}

void FileSystemMonitor::TimerFired(EventLoopTimerRef, void* monitor)
{
    static_cast<FileSystemMonitor*>(monitor)->Step();
}

void FileSystemMonitor::WriteFailedMarker(const std::string& name)
{
    const fs::path marker = fFolder.toFilesystemPath() / ("FAILED" + name);
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_TRUNC empties an earlier marker of
    // that name.
    const int file = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file >= 0)
        ::close(file);
}

void FileSystemMonitor::ImportFile(const Path& dataFile)
{
    fImport(dataFile);
}

void FileSystemMonitor::Poll()
{
    const fs::path folder = fFolder.toFilesystemPath();
    try {
        // Both levels count: whoever could write to the per-user parent could swap the port folder
        // below it.
        if (!IsPrivateFolder(folder.parent_path()) || !IsPrivateFolder(folder))
            return;
        std::vector<fs::path> removals;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // At least one character must follow the prefix: "DONE12" names data file "12", a bare
            // "DONE" names nothing.
            if (name.size() < 5 || name.compare(0, 4, "DONE") != 0)
                continue;
            struct stat marker {};
            if (!RegularFileStatus(entry.path(), marker))
                continue;
            const std::string dataName = name.substr(4);
            const fs::path data = folder / dataName;
            struct stat dataStatus {};
            if (::lstat(data.c_str(), &dataStatus) != 0) {
                WriteFailedMarker(dataName);
                removals.push_back(entry.path());
                continue;
            }
            if (!RegularFileStatus(data, dataStatus)) {
                // Something other than the writer's file sits under the name: refused, and left
                // where it is for its owner.
                WriteFailedMarker(dataName);
                removals.push_back(entry.path());
                continue;
            }
            if (ChangedAfter(dataStatus, marker))
                continue;
            ImportFile(Path(data.string()));
            // The marker goes before its data file. Stopping between the two removals leaves data
            // without a marker, which is ignored, whereas a marker without data would be answered
            // as a failure.
            removals.push_back(entry.path());
            removals.push_back(data);
        }
        for (const fs::path& path : removals) {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } catch (const fs::filesystem_error&) {
        // The pass ends without its removals; the next pass finds the same markers.
    }
}
