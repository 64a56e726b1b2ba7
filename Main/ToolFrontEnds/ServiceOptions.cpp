/*
 * Names a tool run's folders and removes folders in the background. One run key gives both the
 * results folder and the working folder, so renewing the key moves both to new names. Removal
 * threads and the exit handler share one locked set of folders: a folder enters it before its
 * thread starts and leaves when the thread gives up or succeeds.
 */
#include "Main/ToolFrontEnds/ServiceOptions.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

std::string NewRunName()
{
    return "Run" + Path::uniqueName().utf8();
}

ServiceSettings::ServiceSettings(const std::string& package, const Path& rootFolder)
    : rootFolder(rootFolder), runKey(package, NewRunName())
{
}

ServiceOptions::ServiceOptions(const ServiceSettings& settings, const Path& inputFolder)
    : fRootFolder(settings.rootFolder), fRunKey(settings.runKey), fInputFolder(inputFolder)
{
}

Path ServiceOptions::RunFolderPath() const
{
    return JoinPathWithPair(fRootFolder, fRunKey);
}

void ServiceOptions::RenewRunKey()
{
    fRunKey = ::ExternalDataKey(fRunKey.location(), NewRunName());
}

std::string ServiceOptions::GetNameWithoutPrefix() const
{
    // The first three characters are dropped without a look at what they are; an id of three or
    // fewer gives an empty string.
    return fRunKey.id().size() > 3 ? fRunKey.id().substr(3) : std::string();
}

Path ServiceOptions::RunTempFolder() const
{
    return TemporaryFolderPath() / (fRunKey.location() + "Temp" + GetNameWithoutPrefix());
}

namespace {

// The folders whose removal threads have not finished. A process that ends before a thread does
// (a run cancelled just before quitting, a test ending at once) would leave them behind, so the
// exit removes what is still listed, in the foreground. Never destroyed: a thread may
// still reach it while the statics go.
struct PendingFolderRemovals {
    std::mutex mutex;
    std::set<std::filesystem::path> folders;
};

PendingFolderRemovals& PendingRemovals()
{
    // The static's initialisation runs once even when threads race, so the exit handler is
    // registered a single time, with the first folder listed.
    static PendingFolderRemovals* pending = [] {
        auto* made = new PendingFolderRemovals;
        std::atexit(RemoveFoldersStillWaiting);
        return made;
    }();
    return *pending;
}

} // namespace

void RemoveFoldersStillWaiting()
{
    PendingFolderRemovals& removals = PendingRemovals();
    const std::lock_guard<std::mutex> lock(removals.mutex);
    for (const std::filesystem::path& folder : removals.folders) {
        // The error code form does not throw on a file system failure, so one stubborn folder does
        // not keep the rest from being tried.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    removals.folders.clear();
}

std::shared_future<void> RemoveFolderLater(const Path& folder, int delaySeconds, int limitSeconds)
{
    std::promise<void> done;
    std::shared_future<void> finished = done.get_future().share();
    const std::filesystem::path target = folder.toFilesystemPath();
    {
        // Listed before the thread exists, so an exit during the delay still finds the folder and
        // the thread's erase cannot come before this insert.
        PendingFolderRemovals& pending = PendingRemovals();
        const std::lock_guard<std::mutex> lock(pending.mutex);
        pending.folders.insert(target);
    }
    std::thread([folder = target, delaySeconds, limitSeconds, done = std::move(done)]() mutable {
        std::this_thread::sleep_for(std::chrono::seconds(delaySeconds));
        // The limit counts from the end of the delay: with delay 5 and limit 10, tries start at
        // about second 5 and none starts after about second 15.
        const auto deadline = std::chrono::system_clock::now() + std::chrono::seconds(limitSeconds);
        std::error_code error;
        while (std::filesystem::exists(folder, error)) {
            if (std::chrono::system_clock::now() >= deadline)
                break;
            std::filesystem::remove_all(folder, error);
            if (!std::filesystem::exists(folder, error))
                break;
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        {
            PendingFolderRemovals& pending = PendingRemovals();
            const std::lock_guard<std::mutex> lock(pending.mutex);
            // Erased also when the limit ran out, and before the future becomes ready, so a caller
            // that waited finds this request's entry gone.
            pending.folders.erase(folder);
        }
        done.set_value();
    }).detach();
    return finished;
}
