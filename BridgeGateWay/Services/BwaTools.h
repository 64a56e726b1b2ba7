// Where bwa is, what a BWA-MEM run keeps besides its run folders, and the bwa version check.
//
// Run folders (package "BWA/Rev01", package name "BWA"): data folder <temp>/BWATemp<id>, results
// folder <root>/BWA/Run<id>. A temporary index lies in <data>/BWA_Indexes/<id>/<id>/<id>.*; a
// persistent index P in P/<name>/<name>.* (name = P's last component).
#pragma once

#include "BridgeGateWay/Services/ToolVersion.h"
#include "Model/ServicePaths.h"

#include <boost/filesystem/path.hpp>

class BwaPaths : public ServicePaths {
public:
    // An empty first reads file takes the second one's place.
    BwaPaths(const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads,
        const boost::filesystem::path& root, const boost::filesystem::path& indexPath);
    BwaPaths(const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads,
        const boost::filesystem::path& root, const boost::filesystem::path& indexPath, const std::string& runId);

    static boost::filesystem::path packagePath() { return boost::filesystem::path("BWA") / "Rev01"; }
    static boost::filesystem::path userConfig() { return ServicePaths::userConfig(packagePath()); }
    static boost::filesystem::path defaultConfig() { return ServicePaths::defaultConfig(packagePath()); }
    static boost::filesystem::path exe();
    static bool isExeInReadweaverExternalToolsDir();
    static bool isPackagedPath(const boost::filesystem::path& runFolder);

    boost::filesystem::path indexLocation() const;
    bool isPairedReadConfig() const { return !firstReads.empty() && !secondReads.empty(); }
    const boost::filesystem::path& firstReadsFile() const { return firstReads; }
    const boost::filesystem::path& secondReadsFile() const { return secondReads; }
    const boost::filesystem::path& persistentIndexPath() const { return indexPath; }

private:
    boost::filesystem::path firstReads;
    boost::filesystem::path secondReads;
    boost::filesystem::path indexPath;
};

// bwa prints "Version: 0.7.17-r1188" in its usage on standard error; at least 0.7.5a is needed.
class BwaCommand {
public:
    // Throws ExternalProcessNotFound or UnsupportedVersion.
    BwaCommand(boost::filesystem::path exe, Services::ToolVersion required);

    static Services::ToolVersion supportedVersion() { return { 0, 7, 5, "a" }; }
    static Services::ToolVersion detectVersion(const boost::filesystem::path& exe);
    static Services::ToolVersion parse(std::istream& stream) { return Services::parseLabelledVersion(stream, "Version: "); }
    static void validate(const Services::ToolVersion& required, const Services::ToolVersion& detected);
    std::string detectedVersionString() const { return Services::formatVersion(version); }
    static std::string detectedVersionString(const Services::ToolVersion& version) { return Services::formatVersion(version); }
    const boost::filesystem::path& exe() const { return executable; }

private:
    boost::filesystem::path executable;
    Services::ToolVersion version;
};
