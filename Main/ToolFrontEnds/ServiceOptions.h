// The options every outside-tool run carries: the root folder all tool results lie below, the run
// key (the tool's package folder name and the run folder name "Run" + 16 hexadecimal digits) and
// the folder the dialogs' file choosers start in; the run key names the run's results folder
// (root/package/run name) and its working folder (temporary folder/package + "Temp" + run id).
//
// Options are values inside their services, sessions and dialogs; a copy names the same run until
// RenewRunKey draws a new run name for it.
#pragma once

#include "Main/ToolFrontEnds/ExternalDataKey.h"
#include "Main/UIExtensions/Path.h"

#include <future>
#include <string>

// "Run" followed by 16 random lower-case hexadecimal digits.
std::string NewRunName();

struct ServiceSettings {
    ServiceSettings(const std::string& package, const Path& rootFolder);
    Path rootFolder;
    ExternalDataKey runKey; // package, run name
};

class ServiceOptions {
public:
    ServiceOptions(const ServiceSettings& settings, const Path& inputFolder);
    ServiceOptions(const ServiceOptions&) = default;
    ServiceOptions& operator=(const ServiceOptions&) = default;

    // The folder that holds the tool's run folders: the root folder joined with the tool's name.
    virtual Path ToolFolder() const = 0;
    virtual void SaveAsDefaults() = 0;
    // Lines describing the options, for run notes and logs.
    virtual std::string Describe() const = 0;

    // root / package / run name: the run's results folder. std::invalid_argument for a key that
    // would leave the root (ExternalDataKey.h).
    Path RunFolderPath() const;
    ::ExternalDataKey ExternalDataKey() const { return fRunKey; }
    void SetExternalDataKey(const ::ExternalDataKey& key) { fRunKey = key; }
    // Same package, a new run name.
    void RenewRunKey();
    // The run name without "Run": the 16-digit run id the bridge receives.
    std::string GetNameWithoutPrefix() const;
    // The system temporary folder joined with package + "Temp" + run id, one name.
    Path RunTempFolder() const;
    // What the dialogs show in their "Current Results Folder" box.
    Path RunLabel() const { return ToolFolder(); }
    const Path& RootFolder() const { return fRootFolder; }
    const Path& InputFolder() const { return fInputFolder; }

protected:
    ~ServiceOptions() = default;

private:
    Path fRootFolder;
    ::ExternalDataKey fRunKey;
    Path fInputFolder;
};

class ClustalOptions : public ServiceOptions {
public:
    explicit ClustalOptions(const ServiceSettings& settings) : ServiceOptions(settings, Path()) {}
    Path ToolFolder() const override { return RootFolder() / "Clustal"; }
    void SaveAsDefaults() override {}
    std::string Describe() const override { return std::string(); }
};

class MuscleOptions : public ServiceOptions {
public:
    explicit MuscleOptions(const ServiceSettings& settings) : ServiceOptions(settings, Path()) {}
    Path ToolFolder() const override { return RootFolder() / "MUSCLE"; }
    void SaveAsDefaults() override {}
    std::string Describe() const override { return std::string(); }
};

// Removes the folder on a thread of its own: after `delaySeconds`, tries every 2 seconds until the
// folder is gone or `limitSeconds` have passed (failures ignored). Returns at once; the future
// becomes ready when the thread ends, for callers that must know. A folder still waiting when the
// process exits is removed by the exit itself.
std::shared_future<void> RemoveFolderLater(const Path& folder, int delaySeconds, int limitSeconds);
// Removes at once every folder whose removal thread has not finished; the process's exit calls it.
void RemoveFoldersStillWaiting();
