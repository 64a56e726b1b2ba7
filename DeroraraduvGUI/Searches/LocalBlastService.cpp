// The local BLAST+ installation and search job.
#include "DeroraraduvGUI/Searches/LocalBlastService.h"

#include "DeroraraduvGUI/Searches/BlastHit.h"
#include "Utilities/Log.h"

#include <QProcess>
#include <QStringList>

#include <boost/algorithm/string.hpp>
#include <boost/filesystem.hpp>

#include <thread>

namespace fs = boost::filesystem;

// Locates the BLAST+ programs, asks blastdbcmd for the nucleotide databases, and runs a local
// search as a job. executeJob() checks its input and hands over to run(), which lets blastn write
// an archive and then calls runFormatter() three times to turn that archive into reports. Both
// wait through the shared guard, whose cancel request has to be cleared before the next job.
// Outcomes travel through the report callback, and executeJob() reads state afterwards to choose
// between restoring and discarding the backup. LocalBlastResult reads the finished files back.
std::string usrLocalFolder() { return "/usr/local"; }
// Where Debian installs the BLAST+ programs.
std::string defaultLocalBlastBinFolder() { return "/usr/bin"; }

std::string localBlastBinFolder(const std::string& folder)
{
    if (folder.empty())
        return defaultLocalBlastBinFolder();
    try {
        // When findBlastTool throws ServiceInstallationError the default folder is returned, so a
        // result from here does not prove that blastn is in it. The path functions below inherit
        // this.
        return fs::path(findBlastTool(folder, "blastn")).parent_path().string();
    } catch (const Services::ServiceInstallationError&) {
        return defaultLocalBlastBinFolder();
    }
}

// The quotes are part of the returned text. It suits a command line, whereas Services::launch()
// needs the bare path.
std::string quotedBlastnPath(const std::string& folder) { return "\"" + (fs::path(localBlastBinFolder(folder)) / "blastn").string() + "\""; }
std::string blastFormatterPath(const std::string& folder) { return (fs::path(localBlastBinFolder(folder)) / "blast_formatter").string(); }
std::string blastdbcmdPath(const std::string& folder) { return (fs::path(localBlastBinFolder(folder)) / "blastdbcmd").string(); }

namespace {

std::string runForStandardOutput(const std::string& program, const QStringList& arguments)
{
    QProcess process;
    process.start(QString::fromStdString(program), arguments, QIODevice::ReadWrite);
    // Blocks the caller for up to 30 seconds. The result is not checked: a program that cannot
    // start simply yields empty text, which the callers treat as no folders or no databases.
    process.waitForFinished(30000);
    QByteArray output = process.readAllStandardOutput();
    const int nul = output.indexOf('\0');
    if (nul >= 0)
        output.truncate(nul);
    return output.toStdString();
}

} // namespace

std::vector<std::string> splitSearchPath(const std::string& text)
{
    std::vector<std::string> parts;
    boost::split(parts, text, boost::is_any_of(":"));
    std::vector<std::string> kept;
    for (auto& part : parts) {
        // Trimming also removes the line end after the last folder. " /db1::/db2\n" gives "/db1"
        // and "/db2", with the empty middle part dropped.
        boost::trim(part);
        if (!part.empty())
            kept.push_back(part);
    }
    return kept;
}

std::string databaseNameFromListLine(const std::string& line)
{
    std::vector<std::string> parts;
    boost::split(parts, line, boost::is_any_of("|"));
    // "Nucleotide|/data/nt" gives "nt", while "Protein|/data/nr" gives an empty name. A path that
    // itself contains '|' splits into three parts and is refused too.
    if (parts.size() != 2 || !boost::iequals(parts[0], "Nucleotide"))
        return {};
    return fs::path(boost::trim_copy(parts[1])).filename().string();
}

std::vector<std::string> parseDatabaseList(const std::string& output)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        // A last line without a line end still counts. The first empty line ends the list, even if
        // more text follows.
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.empty())
            break;
        if (const std::string name = databaseNameFromListLine(line); !name.empty())
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

std::vector<std::string> localBlastDatabaseNames(const std::string& folder)
{
    std::vector<std::string> names;
    const std::string blastdbcmd = blastdbcmdPath(folder);
    for (const auto& directory : splitSearchPath(runForStandardOutput(blastdbcmd, { "-show_blastdb_search_path" }))) {
        boost::system::error_code error;
        // Folders on the search path that are missing or cannot be examined are skipped, and the
        // error code overload keeps them from throwing. A name found in two folders is listed
        // twice.
        if (!fs::exists(directory, error) || error)
            continue;
        // An argument list, not one command line: a folder with blanks stays one argument.
        const auto found = parseDatabaseList(runForStandardOutput(blastdbcmd,
            { "-list", QString::fromStdString(directory), "-remove_redundant_dbs", "-list_outfmt", "%p|%f" }));
        names.insert(names.end(), found.begin(), found.end());
    }
    return names;
}

std::vector<std::string> LocalBlastService::resultFileNames() const
{
    const std::string id = jobIdText();
    return { id + ".log", id + ".html", id + ".asn", id + ".txt", id + ".xml" };
}

Services::ArgumentList LocalBlastService::blastnArguments(const LocalBlastJobFiles& files, const LocalBlastServiceParameters& parameters)
{
    Services::ArgumentList arguments;
    // Service 1 selects blastn and every other value megablast. The two switches take different
    // words: -soft_masking wants true or false, -dust wants yes or no.
    arguments << "-num_alignments" << parameters.alignments() << "-word_size" << parameters.wordSize() << "-db"
              << parameters.databaseName() << "-evalue" << parameters.expect() << "-task"
              << (parameters.service() == 1 ? "blastn" : "megablast") << "-soft_masking" << (parameters.mask() ? "true" : "false")
              << "-dust" << (parameters.filterLowComplexity() ? "yes" : "no");
    if (parameters.filterHumanRepeats())
        arguments << "-filtering_db" << "repeat_9606";
    // Format 11 is the archive that blast_formatter accepts through -archive, so one search can
    // serve all the reports.
    arguments << "-query" << files.relativeQueryFile() << "-outfmt" << 11 << "-out" << files.archiveFile();
    return arguments;
}

Services::ArgumentList LocalBlastService::formatterArguments(const LocalBlastJobFiles& files, const std::string& format, bool html)
{
    // Format "0" is used twice, with and without HTML, so the flag has to pick the extension;
    // otherwise the second of these runs would overwrite the first.
    const std::string extension = format == "0" && html ? ".html" : format == "5" ? ".xml" : ".txt";
    Services::ArgumentList arguments { "-archive", files.archiveFile(), "-out", replaceExtensionCopy(files.textFile(), extension), "-outfmt",
        format };
    if (html)
        arguments << "-html";
    return arguments;
}

void LocalBlastService::executeJob(const SharedSessionLocations& locations, const SharedDataSource& source,
    const ServiceParameters* parameters, const std::string& jobPath, const JobStateCallback& report)
{
    // Each early exit in this method resets the guard, because a request left in it would cancel
    // the next job.
    if (!source->hasSequences()) {
        guard.reset();
        report(Failed);
        discardBackup();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Catches a request made before the job began or during the short sleep, before any file is
    // touched or program started.
    if (guard.cancelRequested()) {
        guard.reset();
        restoreBackup();
        report(state.load());
        return;
    }
    // The cast gives null for a null pointer as well as for parameters of another service, and
    // both end as Failed.
    const auto* local = dynamic_cast<const LocalBlastServiceParameters*>(parameters);
    if (!local) {
        guard.reset();
        report(Failed);
        discardBackup();
        return;
    }
    run(locations, source, jobPath, *local, report);
    try {
        // run() reports its outcome instead of returning it, so state tells here how it went. Only
        // a cancelled job gets its earlier files back, and state is then reported again after the
        // restore.
        if (state.load() == Cancelled) {
            restoreBackup();
            report(state.load());
        } else {
            discardBackup();
        }
    } catch (const std::exception&) {
        report(Failed);
    }
}

void LocalBlastService::run(const SharedSessionLocations& locations, const SharedDataSource& source, const std::string& jobPath,
    const LocalBlastServiceParameters& parameters, const JobStateCallback& report)
{
    std::unique_ptr<LocalBlastJobFiles> files;
    try {
        // Until the log exists a failure can be shown only through report, which is why this step
        // and the opening of the log have their own handlers.
        files = std::make_unique<LocalBlastJobFiles>(*locations, source->location(), fs::path(jobPath).filename().string(),
            parameters.blastFolder());
    } catch (const std::exception&) {
        guard.reset();
        report(Failed);
        return;
    }
    if (!source->hasSequences()) {
        report(earlierFinished ? Done : Failed);
        return;
    }
    std::unique_ptr<HXUtilities::Log> log;
    try {
        log = std::make_unique<HXUtilities::Log>(files->logFile());
    } catch (const std::exception&) {
        guard.reset();
        report(Failed);
        return;
    }
    try {
        // An archive from an earlier run must not survive, or the formatter could present old hits
        // as the result of this search.
        const fs::path archive = fs::path(files->sessionFolder()) / files->archiveFile();
        if (fs::exists(archive))
            fs::remove(archive);
        const std::string blastn = files->blastnPath();
        const Services::ArgumentList arguments = blastnArguments(*files, parameters);
        *log << Services::echo(blastn, arguments) << std::flush;
        report(Pending);
        // blastn writes straight to the log's descriptor, so the command line above must be
        // flushed first or it would land after the program's output.
        const pid_t pid = Services::launch(blastn, files->sessionFolder(), arguments, log->fileDescriptor(), log->fileDescriptor(), true);
        guard.attachAndWait(pid);
        // attachAndWait() returns normally for a killed child, so the request must be tested
        // before the archive is used.
        if (guard.cancelRequested()) {
            guard.reset();
            log->canceled();
            report(Cancelled);
            return;
        }
        const std::string formatter = files->formatterPath();
        // Runs HTML, then XML, then text. Pending means go on; for any other value runFormatter()
        // has already logged, reported and reset the guard, so returning is enough.
        for (const auto& [format, html] : { std::pair<std::string, bool>("0", true), { "5", false }, { "0", false } }) {
            if (runFormatter(*files, formatterArguments(*files, format, html), *log, report) != Pending)
                return;
        }
        log->completed();
        report(Done);
        guard.reset();
    } catch (const Services::ServiceInstallationError&) {
        guard.reset();
        *log << "A local BLAST installation was not found." << '\n';
        report(Failed);
    } catch (const std::exception& error) {
        guard.reset();
        *log << '\n' << error.what() << '\n';
        report(Failed);
    }
}

BasicDeroraraduvService::State LocalBlastService::runFormatter(const LocalBlastJobFiles& files, const Services::ArgumentList& arguments,
    HXUtilities::Log& log, const JobStateCallback& report)
{
    try {
        // Both outputs are dropped because the report goes to the file named by -out. With a plain
        // launch, a formatter that cannot be executed ends with status 127, which attachAndWait()
        // turns into ExternalProcessFailed.
        const pid_t pid = Services::launch(files.formatterPath(), files.sessionFolder(), arguments, -1, -1, false);
        guard.attachAndWait(pid);
        if (guard.cancelRequested()) {
            guard.reset();
            log.canceled();
            report(Cancelled);
            return Cancelled;
        }
        guard.reset();
        return Pending;
    } catch (const Services::ServiceInstallationError&) {
        guard.reset();
        log << "A local BLAST installation was not found." << '\n';
    } catch (const std::exception& error) {
        guard.reset();
        log << '\n' << error.what() << '\n';
    }
    // Reached from both handlers, after they have reset the guard and written the log.
    report(Failed);
    return Failed;
}

std::wstring LocalBlastResult::resultUrl() const
{
    const std::string html = replaceExtensionCopy(path(), ".html");
    boost::system::error_code error;
    if (!fs::exists(html, error))
        return ServiceResult::resultUrl();
    const std::string address = "file:///" + fs::absolute(html).string();
    return QString::fromUtf8(address.c_str()).toStdWString();
}

std::string LocalBlastResult::xmlText() const { return resultFileOr(replaceExtensionCopy(path(), ".xml"), "XML Result File Not Found"); }

std::string LocalBlastResult::plainText() const
{
    // A single NUL serves as the fallback because it differs from an empty file, which still
    // yields "<pre> </pre>".
    const std::string text = resultFileOr(replaceExtensionCopy(path(), ".txt"), std::string(1, '\0'));
    if (text.size() == 1 && text[0] == '\0')
        return "Text Result File Not Found";
    return "<pre> " + text + "</pre>";
}

std::shared_ptr<ServiceResult> makeLocalBlastResult(const std::string& basePath) { return std::make_shared<LocalBlastResult>(basePath); }
