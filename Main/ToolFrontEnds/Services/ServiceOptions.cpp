/*
 * Derives a run's folders from its run key and removes folders in the background. The run folder
 * and the temporary folder both come from that key, so RenewRunKey changes both, and a path
 * fetched earlier still names the old run.
 */
#include "Main/ToolFrontEnds/Services/ServiceOptions.h"

#include <chrono>
#include <filesystem>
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
    // Cuts the "Run" that NewRunName puts in front: "Run7f" gives "7f", and an id of three
    // characters or fewer gives an empty string.
    return fRunKey.id().size() > 3 ? fRunKey.id().substr(3) : std::string();
}

Path ServiceOptions::RunTempFolder() const
{
    return TemporaryFolderPath() / (fRunKey.location() + "Temp" + GetNameWithoutPrefix());
}

// The future becomes ready when the attempts end, whether or not the folder is gone. Dropping it
// does not block, since the thread is detached.
std::shared_future<void> RemoveFolderLater(const Path& folder, int delaySeconds, int limitSeconds)
{
    std::promise<void> done;
    std::shared_future<void> finished = done.get_future().share();
    std::thread([folder = folder.toFilesystemPath(), delaySeconds, limitSeconds, done = std::move(done)]() mutable {
        std::this_thread::sleep_for(std::chrono::seconds(delaySeconds));
        // The limit starts after the delay: with 10 and 60, attempts stop about 70 seconds after
        // the call.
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
        done.set_value();
    }).detach();
    return finished;
}
