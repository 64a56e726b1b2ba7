// Where GSNAP and the GMAP database tools are, what a GSNAP run keeps besides its run folders, the
// release-date version check, and the database builders.
//
// Run folders (package "GSNAP/Rev01", package name "GSNAP"): data folder <temp>/GSNAPTemp<id>
// (temporary database "GSNAP_Database", "MergedPaired.fasta", "consensus.bin", "Inserts.txt"),
// results folder <root>/GSNAP/Run<id>.
//
// Tool lookup keeps the packaged-tools rule; Debian keeps the database helpers (iit_store,
// snpindex, cmetindex, atoiindex) and the builder's own programs in /usr/lib/gmap rather than in
// the tool root, so a tool missing from the rule's answer is taken from there when it is there.
#pragma once

#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/Terminator.h"
#include "Model/ServicePaths.h"
#include "Utilities/Log.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/filesystem/path.hpp>

#include <istream>
#include <optional>
#include <string>

class GsnapPaths : public ServicePaths {
public:
    GsnapPaths(const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads,
        const boost::filesystem::path& root, boost::filesystem::path databaseLocation, const std::string& runId);

    Services::process::args appendReadArgs(Services::process::args arguments) const;
    bool needsInterleave() const;
    boost::filesystem::path pairedFile() const { return dataPath("MergedPaired.fasta"); }
    Services::process::arg pairedFileArg() const { return pairedFile(); }
    const boost::filesystem::path& reads1File() const { return reads1; }
    const boost::filesystem::path& reads2File() const { return reads2; }
    Services::process::arg reads1FileArg() const { return reads1; }
    std::optional<Services::process::arg> reads2FileArg() const;
    bool hasReads2() const { return !reads2.empty(); }
    boost::filesystem::path databaseLocation() const { return database.empty() ? dataDir() : database; }

    static boost::filesystem::path packagePath() { return boost::filesystem::path("GSNAP") / "Rev01"; }
    static boost::filesystem::path userConfig() { return ServicePaths::userConfig(packagePath()); }
    static boost::filesystem::path defaultConfig() { return ServicePaths::defaultConfig(packagePath()); }
    static bool isFasta(const boost::filesystem::path& path);
    static bool isFasta(std::istream& stream);
    static bool isPackagedPath(const boost::filesystem::path& path);
    static bool isExeInReadweaverExternalToolsDir();
    static boost::filesystem::path exe() { return tool("gsnap"); }
    static boost::filesystem::path gmap_build_exe() { return tool("gmap_build"); }
    static boost::filesystem::path iit_store_exe() { return tool("iit_store"); }
    static boost::filesystem::path snpindex_exe() { return tool("snpindex"); }
    static boost::filesystem::path cmetindex_exe() { return tool("cmetindex"); }
    static boost::filesystem::path atoiindex_exe() { return tool("atoiindex"); }

private:
    static boost::filesystem::path tool(const std::string& name);

    boost::filesystem::path reads1;
    boost::filesystem::path reads2;
    boost::filesystem::path database;
};

// gsnap --version prints "Part of GMAP package, version 2021-12-17"; the release date must be at
// least the minimum. An unreadable date is not-a-date-time and refused; an impossible one
// (2015-13-01) raises the date library's range error.
class GsnapCommand {
public:
    GsnapCommand(boost::filesystem::path exe, boost::gregorian::date minimum);
    static boost::gregorian::date supportedVersion() { return boost::gregorian::date(2015, 9, 29); }
    static boost::gregorian::date detectVersion(const boost::filesystem::path& exe);
    static boost::gregorian::date parse(std::istream& stream);
    static void validate(boost::gregorian::date minimum, boost::gregorian::date detected);
    std::string detectedVersionString() const { return detectedVersionString(version); }
    static std::string detectedVersionString(boost::gregorian::date date);
    const boost::filesystem::path& exe() const { return executable; }

private:
    boost::filesystem::path executable;
    boost::gregorian::date version;
};

// The GMAP database <folder>/<name>, built from a reference FASTA by gmap_build, and the index
// files the analysis modes add to it. Each step logs its header and command line, sends the
// tool's standard error to the log and throws ExternalProcessNotFound or ExternalProcessFailed.
class GmapDatabase {
public:
    GmapDatabase(boost::filesystem::path referenceFile, const std::string& name, const boost::filesystem::path& folder,
        HXUtilities::Log& log);
    void make();
    Services::process::args gmapBuildArgs() const;
    // Whether the installed cmetindex or atoiindex takes "--build-sarray" (as its help lists it).
    static bool takesBuildSarray(const boost::filesystem::path& exe);
    // The arguments of cmetindex and atoiindex over this database: where the tool takes
    // "--build-sarray", that option first and the database folder itself as -F and -D; otherwise
    // the folder that holds the database, as the current releases expect.
    Services::process::args convertedIndexArgs(const boost::filesystem::path& exe) const;
    boost::filesystem::path databasePath() const { return databaseFolder.parent_path(); }
    std::string databaseName() const { return databaseFolder.filename().string(); }
    // The steps wait for their tools through the run's terminator, so that a cancel kills the
    // tool at work and skips the steps after it. Without one a build runs to its end, and a GSNAP
    // run's cancel would wait for the whole database build.
    void cancelledBy(Services::Terminator& runTerminator) { terminator = &runTerminator; }

protected:
    void runStep(const char* title, const boost::filesystem::path& exe, const Services::process::args& arguments,
        const std::optional<boost::filesystem::path>& standardInput = std::nullopt) const;

    boost::filesystem::path referenceFile;
    boost::filesystem::path databaseFolder;
    HXUtilities::Log& log;
    Services::Terminator* terminator = nullptr;
};

class GmapWithSnpsDatabase : public GmapDatabase {
public:
    using GmapDatabase::GmapDatabase;
    void make(const boost::filesystem::path& snpFile);
    void makeIitFile(const boost::filesystem::path& snpFile) const;
    void makeSnpDbFiles() const;
    boost::filesystem::path databaseMapsPath() const { return databasePath() / (databaseName() + ".maps"); }
    boost::filesystem::path indexedSNPListPath() const { return databaseMapsPath() / "SNPList.iit"; }
};

class GmapWithMethDatabase : public GmapDatabase {
public:
    using GmapDatabase::GmapDatabase;
    void make() { makeMethDbFiles(); }
    void makeMethDbFiles() const;
};

class GmapWithAtoiDatabase : public GmapDatabase {
public:
    using GmapDatabase::GmapDatabase;
    void make() { makeAtoiDbFiles(); }
    void makeAtoiDbFiles() const;
};
