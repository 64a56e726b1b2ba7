// What a finished job leaves and how it is read back: the result object base, the backup of a job's
// earlier result files around a rerun, the ".rid" file of web jobs with its 35-hour expiry, the file
// set of a local BLAST+ job, and the NCBI result page addresses.
//
// A job's result path is the session's Results folder joined with its job id text ("3_17"), without
// extension; each service writes its files there with an extension (".txt", ".xml", ".rid", ...).
//
// The ".rid" file is two lines of text: runid="<request id>" (web BLAST) or jobkey="<key>" (Primer-BLAST),
// the quoting escaping with "&"; then the hour of writing as whole hours since the Unix epoch.
#pragma once

#include <boost/iostreams/device/mapped_file.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BasicDeroraraduvService;
class DataSource;
class SessionLocations;

class ServiceResult {
public:
    explicit ServiceResult(std::string resultPath) : resultPath(std::move(resultPath)) {}
    virtual ~ServiceResult() = default;

    std::string path() const { return resultPath; }

    virtual std::wstring resultUrl() const { return noPageAddress(); }
    virtual std::string xmlText() const { return {}; }
    virtual std::string plainText() const { return {}; }
    virtual std::string logText() const { return {}; }
    virtual std::string alignedSequences() const { return {}; }
    // The page drawing the result's tree, rectangular (30 pixels per sequence of the source) or
    // circular; empty when the result has no tree.
    virtual std::string treePageHtml(bool /*circular*/, const std::shared_ptr<DataSource>& /*source*/) const { return {}; }
    virtual bool hasPrimers() const { return false; }

    // The placeholder address of a missing result page, a page of the program's own resources (never
    // a network address); the web view does not reload it.
    static std::wstring noPageAddress();

private:
    std::string resultPath;
};

using SharedServiceResult = std::shared_ptr<ServiceResult>;

class EmptyServiceResult : public ServiceResult {
public:
    EmptyServiceResult() : ServiceResult(std::string()) {}
};

boost::iostreams::mapped_file_source mapFileReadOnly(const std::string& path);
// The whole file, byte for byte. Raises boost::filesystem::filesystem_error when it does not exist.
std::string readResultFileText(const std::string& path);
// A copy of the path with its extension replaced (added when it has none).
std::string replaceExtensionCopy(const std::string& path, const std::string& extension);

struct ResultBackupRecord {
    std::string resultsFolder;
    std::string backupFolder;
    std::int32_t savedState = 0;
    std::vector<std::string> savedNames;

    // Puts the backed-up files back; the job's state becomes the saved one (Done comes back as
    // DoneRestored).
    void restore(BasicDeroraraduvService& job);
    // Deletes the backed-up files; the backup folder stays.
    void discard();
};

class ResultAddressFile {
public:
    explicit ResultAddressFile(const std::string& ridPath);

    bool exists() const { return fileExists; }
    bool isExpired() const { return expired; }
    bool isInvalid() const { return invalid; }
    std::wstring address() const { return resultAddress; }

    // Writes a ".rid" file for the key ("runid" or "jobkey") and value, stamped with the service clock.
    static void write(const std::string& ridPath, const std::string& key, const std::string& value);

    // A stored result older than this many whole hours has expired at NCBI.
    static constexpr std::int64_t expiryHours = 35;

private:
    bool expired = false;
    bool fileExists = false;
    bool invalid = false;
    std::wstring resultAddress;
};

std::wstring useSecureScheme(const std::wstring& address);
bool isNcbiAddress(const std::wstring& address);
std::wstring parseResultRunId(const std::wstring& word);
std::wstring parseResultJobKey(const std::wstring& word);
std::wstring blastResultPageUrl();
std::wstring primerBlastBaseUrl();
std::wstring primerBlastResultPageUrl();
// Whole hours since the Unix epoch on the service clock.
std::int64_t hoursSinceEpochNow();

class LocalBlastJobFiles {
public:
    LocalBlastJobFiles(const SessionLocations& locations, const std::string& queryFile, const std::string& jobName,
        const std::string& blastFolder);

    std::string sessionFolder() const { return session; }
    std::string archiveFile() const { return archive; }
    std::string textFile() const { return text; }
    std::string logFile() const { return log; }
    // The query file's parent folder name joined with its name ("Temp/xxxx.txt"), relative to the
    // session folder.
    std::string relativeQueryFile() const;
    std::string blastnPath() const;
    std::string formatterPath() const;

private:
    std::string session;
    std::string query;
    std::string archive;
    std::string text;
    std::string blastFolder;
    std::string log;
};

namespace Services {
class ExternalProcessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class ServiceInstallationError : public ExternalProcessError {
public:
    ServiceInstallationError() : ExternalProcessError("A local BLAST installation was not found.") {}
};
} // namespace Services

// folder/name when something exists there, else folder/bin/name, else ServiceInstallationError.
std::string findBlastTool(const std::string& folder, const std::string& name);
