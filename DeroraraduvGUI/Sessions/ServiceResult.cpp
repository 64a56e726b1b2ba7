// Result files, their backup, the ".rid" file and the local BLAST+ file set.
#include "DeroraraduvGUI/Sessions/ServiceResult.h"

#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

// Keeps a job's result files across a rerun, and turns stored identifiers and job names into page
// addresses and file paths. moveResultsToBackup fills a ResultBackupRecord, and restore or discard
// later works from the names and folders in that record, so it has to run first.
// ResultAddressFile::write and the constructor share one two-line format and one clock, which is
// what makes the age calculation valid. Addresses are built on the roots that NcbiServiceAddresses
// currently holds, read again at each call.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The link itself is tested, not its target, so a link with a missing target still counts as
// present. A failed status query counts as absent instead of raising.
bool somethingAt(const fs::path& path)
{
    boost::system::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

} // namespace

std::wstring ServiceResult::noPageAddress()
{
    return L"qrc:/documents/no-result-page.html";
}

boost::iostreams::mapped_file_source mapFileReadOnly(const std::string& path)
{
    return boost::iostreams::mapped_file_source(path);
}

std::string readResultFileText(const std::string& path)
{
    const auto size = fs::file_size(path);
    std::string text(std::size_t(size), '\0');
    std::ifstream file(path, std::ios::binary);
    file.read(text.data(), std::streamsize(text.size()));
    return text;
}

std::string replaceExtensionCopy(const std::string& path, const std::string& extension)
{
    return fs::path(path).replace_extension(extension).string();
}

void BasicDeroraraduvService::moveResultsToBackup(ResultBackupRecord& record, const std::string& resultsFolder,
    BasicDeroraraduvService& job)
{
    record.resultsFolder = resultsFolder;
    record.backupFolder = joinPath(resultsFolder, "backup");
    if (!somethingAt(record.backupFolder))
        fs::create_directories(record.backupFolder);
    const std::vector<std::string> names = job.resultFileNames();
    for (const auto& name : names) {
        const fs::path backup = fs::path(record.backupFolder) / name;
        // The old backup goes even when the job has no current file of that name; otherwise
        // restore would bring back a file from an earlier run.
        fs::remove(backup);
        const fs::path current = fs::path(resultsFolder) / name;
        if (somethingAt(current)) {
            fs::copy_file(current, backup, fs::copy_option::overwrite_if_exists);
            fs::remove(current);
        }
    }
    record.savedState = job.state;
    record.savedNames = names;
}

void ResultBackupRecord::restore(BasicDeroraraduvService& job)
{
    for (const auto& name : savedNames) {
        const fs::path current = fs::path(resultsFolder) / name;
        // Removed before the backup is looked up, so a file that only the rerun produced does not
        // survive the restore.
        fs::remove(current);
        const fs::path backup = fs::path(backupFolder) / name;
        if (somethingAt(backup)) {
            fs::copy_file(backup, current, fs::copy_option::overwrite_if_exists);
            fs::remove(backup);
        }
    }
    job.state = savedState == BasicDeroraraduvService::Done ? BasicDeroraraduvService::DoneRestored
                                                             : BasicDeroraraduvService::State(savedState);
}

// Names that had no file to back up need no test, because removing a missing file is not an error.
void ResultBackupRecord::discard()
{
    for (const auto& name : savedNames)
        fs::remove(fs::path(backupFolder) / name);
}

std::int64_t hoursSinceEpochNow()
{
    return std::chrono::duration_cast<std::chrono::hours>(serviceClockNow().time_since_epoch()).count();
}

std::wstring useSecureScheme(const std::wstring& address)
{
    const std::size_t at = address.find(L"http://");
    if (at == std::wstring::npos)
        return address;
    std::wstring secure = address;
    secure.insert(at + 4, L"s");
    return secure;
}

bool isNcbiAddress(const std::wstring& address)
{
    const auto& addresses = NcbiServiceAddresses::current();
    return address.find(wide(addresses.blastRoot)) != std::wstring::npos
        || address.find(wide(addresses.webRoot)) != std::wstring::npos;
}

namespace {

// Takes the text between the first and the last quote. For runid="ABC" the quotes are at 6 and 10,
// so substr(7, 3) gives ABC. No quote, a single quote or an empty pair gives an empty string,
// which the ResultAddressFile constructor treats as invalid.
std::wstring quotedValue(const std::wstring& word)
{
    const std::size_t first = word.find(L'"');
    const std::size_t last = word.rfind(L'"');
    if (first == std::wstring::npos || last == first)
        return {};
    return word.substr(first + 1, last - first - 1);
}

} // namespace

std::wstring parseResultRunId(const std::wstring& word) { return quotedValue(word); }
std::wstring parseResultJobKey(const std::wstring& word) { return quotedValue(word); }

std::wstring blastResultPageUrl()
{
    return wide(NcbiServiceAddresses::current().blastRoot) + L"Blast.cgi?CMD=Get&VIEW_RESULTS=FromRes&QUERY_INDEX=0&RID=";
}

std::wstring primerBlastBaseUrl() { return wide(NcbiServiceAddresses::current().webRoot) + L"tools/primer-blast/"; }
std::wstring primerBlastResultPageUrl() { return primerBlastBaseUrl() + L"primertool.cgi?job_key="; }

ResultAddressFile::ResultAddressFile(const std::string& ridPath)
{
    // Without a file every flag stays false, isInvalid() included, so exists() has to be asked as
    // well.
    if (!somethingAt(ridPath))
        return;
    fileExists = true;
    std::wifstream file(ridPath);
    std::wstring word;
    std::int64_t stamp = 0;
    file >> word;
    // A missing or unreadable second line becomes 0, which selects the file's modification time
    // for the age below.
    if (!(file >> stamp))
        stamp = 0;

    // A full address is tested first, so one that happens to contain "runid=" is still taken as an
    // address. It is kept in resultAddress even when it is marked invalid, while the two key forms
    // leave the address empty.
    if (word.find(L"http://") != std::wstring::npos || word.find(L"https://") != std::wstring::npos) {
        resultAddress = useSecureScheme(word);
        invalid = !isNcbiAddress(resultAddress);
    } else if (word.find(L"runid=") != std::wstring::npos) {
        const std::wstring id = parseResultRunId(word);
        invalid = id.empty();
        if (!invalid)
            resultAddress = blastResultPageUrl() + id;
    } else if (word.find(L"jobkey=") != std::wstring::npos) {
        const std::wstring key = parseResultJobKey(word);
        invalid = key.empty();
        if (!invalid)
            resultAddress = primerBlastResultPageUrl() + key;
    } else {
        invalid = true;
    }

    std::int64_t ageHours;
    if (stamp != 0) {
        // Both values are whole hours cut down, so the difference can exceed the real age by
        // almost one hour: written at minute 59 of hour 100 and read at minute 0 of hour 136, it
        // is 36 after 35 hours and 1 minute.
        ageHours = hoursSinceEpochNow() - stamp;
    } else {
        boost::system::error_code error;
        const std::time_t modified = fs::last_write_time(ridPath, error);
        const auto now = std::chrono::system_clock::to_time_t(serviceClockNow());
        // If the modification time cannot be read, the age is 0 and the result counts as not
        // expired. The division cuts down too: 129599 seconds give 35 hours.
        ageHours = error ? 0 : std::int64_t(now - modified) / 3600;
    }
    // An age of exactly 35 is still accepted; 36 is the first expired value.
    expired = ageHours > expiryHours;
}

void ResultAddressFile::write(const std::string& ridPath, const std::string& key, const std::string& value)
{
    std::ostringstream text;
    // The value's quotes use "&" as their escape, as the reader's quoting expects.
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    quoted += '"';
    // The constructor reads these two fields in this order, separated by white space.
    text << key << '=' << quoted << '\n' << hoursSinceEpochNow() << '\n';
    std::ofstream file(ridPath, std::ios::binary | std::ios::trunc);
    file << text.str();
}

// The archive and text paths are relative to the session folder, such as "Results/3_17.asn", while
// the log path starts with the session folder itself. Asking for resultsFolder() also creates the
// Results folder when it is missing.
LocalBlastJobFiles::LocalBlastJobFiles(const SessionLocations& locations, const std::string& queryFile,
    const std::string& jobName, const std::string& blastFolder)
    : session(locations.path())
    , query(queryFile)
    , archive((fs::path(SessionLocations::resultsFolderName()) / jobName).replace_extension(".asn").string())
    , text((fs::path(SessionLocations::resultsFolderName()) / jobName).replace_extension(".txt").string())
    , blastFolder(blastFolder)
    , log((fs::path(locations.resultsFolder()) / jobName).replace_extension(".log").string())
{
}

// Only the last two parts of the path are kept, so the result is right only for a query file
// directly inside a sub-folder of the session folder.
std::string LocalBlastJobFiles::relativeQueryFile() const
{
    const fs::path path(query);
    return (path.parent_path().filename() / path.filename()).string();
}

// The disk is searched at each call, so this getter and the next can raise
// ServiceInstallationError.
std::string LocalBlastJobFiles::blastnPath() const { return findBlastTool(blastFolder, "blastn"); }
std::string LocalBlastJobFiles::formatterPath() const { return findBlastTool(blastFolder, "blast_formatter"); }

std::string findBlastTool(const std::string& folder, const std::string& name)
{
    const fs::path direct = fs::path(folder) / name;
    if (somethingAt(direct))
        return direct.string();
    const fs::path inBin = fs::path(folder) / "bin" / name;
    if (somethingAt(inBin))
        return inBin.string();
    throw Services::ServiceInstallationError();
}
