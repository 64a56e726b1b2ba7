// The MUSCLE job and its result.
#include "DeroraraduvGUI/Searches/MuscleService.h"

#include "DeroraraduvGUI/Searches/BlastHit.h"
#include "DeroraraduvGUI/Sessions/FastaText.h"
#include "Utilities/Log.h"

#include <QSettings>
#include <QString>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>

namespace fs = boost::filesystem;

// Runs MUSCLE on a session's sequences and serves the files it writes as a result. The program
// path comes from the environment variable if that is set and not empty, then from the setting,
// then from a fixed default. executeJob() prepares the paths and calls runAlignmentJob(), which
// starts the program and waits through the guard; a cancelled run returns with its backup
// untouched so that executeJob() can restore it. MuscleResult derives its paths from one base path
// and checks for the files on each request, so a missing file leads to a fallback.
std::string MusclePaths::exe()
{
    if (const char* path = std::getenv("ZERODIVOVAV_MUSCLE"); path && *path)
        return path;
    const QString setting = QSettings().value("MusclePath").toString();
    return setting.isEmpty() ? std::string("/usr/bin/muscle3") : setting.toStdString();
}

// replace_extension swaps an existing extension: "job7" with ".log" gives "job7.log", but "job.7"
// gives "job.log".
std::string MuscleJobPaths::fileName(const char* extension) const { return fs::path(jobName).replace_extension(extension).string(); }
// The path is relative to the results folder, where the program runs. Only the file name of
// inputLocation is kept, so the input must lie in the Temp folder beside it: /s/Temp/q.fas becomes
// ../Temp/q.fas.
std::string MuscleJobPaths::inputPath() const { return (fs::path("../Temp") / fs::path(inputLocation).filename()).string(); }

std::vector<std::string> MuscleService::resultFileNames() const
{
    const std::string id = jobIdText();
    return { id + ".log", id + ".html", id + ".ph", id + ".afa" };
}

Services::ArgumentList MuscleService::arguments(const MuscleJobPaths& paths, const ServiceParameters* parameters)
{
    // Null or foreign parameters are accepted here: the job then runs with 5 iterations and
    // without -diags.
    const auto* muscle = dynamic_cast<const MuscleServiceParameters*>(parameters);
    Services::ArgumentList list { "-seqtype", "dna" };
    if (muscle && muscle->useDiagonals)
        list << "-diags";
    // The outputs are bare file names and land in the results folder because the program is
    // started there. -loga appends, which keeps the command line already written to the log.
    list << "-maxiters" << (muscle ? int(muscle->maxIterations) : 5) << "-in" << paths.inputPath() << "-verbose" << "-loga"
         << paths.fileName(".log") << "-quiet" << "-fastaout" << paths.fileName(".afa") << "-htmlout" << paths.fileName(".html")
         << "-tree1" << paths.fileName(".ph") << "-tree2" << paths.fileName(".ph") << "-group";
    return list;
}

void MuscleService::executeJob(const SharedSessionLocations& locations, const SharedDataSource& source,
    const ServiceParameters* parameters, const std::string& resultPath, const JobStateCallback& report)
{
    // A failing restore is swallowed so that the job still reports a state. That state is read
    // after the attempt, not before it.
    auto restore = [&] {
        try {
            restoreBackup();
        } catch (const std::exception&) {
        }
        report(state.load());
    };
    if (guard.cancelRequested()) {
        guard.reset();
        report(Cancelled);
        restore();
        return;
    }
    report(Sending);
    lastResultPath = resultPath;
    MuscleJobPaths paths;
    try {
        paths = { locations, locations->resultsFolder(), source->location(), fs::path(resultPath).filename().string() };
    } catch (const std::exception&) {
        // Without its input or its folder the job cannot start; it fails instead of staying Sending.
        guard.reset();
        report(Failed);
        discardBackup();
        return;
    }
    if (source->hasSequences()) {
        runAlignmentJob(paths, parameters, report);
        // runAlignmentJob() discards the backup when it succeeds or fails, but not when it is
        // cancelled, so it still exists here.
        if (state.load() == Cancelled)
            restore();
    } else {
        guard.reset();
        report(earlierFinished ? Done : Cancelled);
        discardBackup();
    }
}

namespace {

// Carries a cancel out of the try block in runAlignmentJob(). It derives from std::exception, so
// its handler must stay ahead of the general one, or a cancelled run would be reported as Failed.
class CanceledException : public std::exception {};

} // namespace

void MuscleService::runAlignmentJob(const MuscleJobPaths& paths, const ServiceParameters* parameters, const JobStateCallback& report)
{
    std::unique_ptr<HXUtilities::Log> log;
    try {
        log = std::make_unique<HXUtilities::Log>(joinPath(paths.resultsFolder, paths.fileName(".log")));
    } catch (const std::exception&) {
        report(Failed);
        discardBackup();
        return;
    }
    try {
        // MuscleResult goes by whether these files exist, so leftovers would pass for output of
        // this run. The log is not in the list because it has just been opened.
        for (const char* extension : { ".afa", ".html", ".ph" }) {
            const fs::path file = fs::path(paths.resultsFolder) / paths.fileName(extension);
            if (fs::exists(file))
                fs::remove(file);
        }
        *log << Services::echo(MusclePaths::exe(), arguments(paths, parameters)) << std::flush;
        const pid_t pid = Services::launch(MusclePaths::exe(), paths.resultsFolder, arguments(paths, parameters), log->fileDescriptor(),
            log->fileDescriptor(), true);
        guard.attachAndWait(pid);
        if (guard.cancelRequested())
            throw CanceledException();
        log->completed();
        report(Done);
        discardBackup();
    } catch (const CanceledException&) {
        log->canceled();
        report(Cancelled);
    } catch (const std::exception& error) {
        *log << '\n' << error.what() << '\n';
        report(Failed);
        try {
            discardBackup();
        } catch (const std::exception&) {
        }
    }
}

namespace {

std::string withExtension(const std::string& base, const char* extension)
{
    // An empty base stays empty and exists() refuses it, so a result without a path falls back
    // instead of looking for a file called ".afa".
    return base.empty() ? std::string() : replaceExtensionCopy(base, extension);
}

bool exists(const std::string& path)
{
    boost::system::error_code error;
    return !path.empty() && fs::exists(path, error);
}

} // namespace

std::string MuscleResult::alignmentPath() const { return withExtension(base, ".afa"); }
std::string MuscleResult::logPath() const { return withExtension(base, ".log"); }
std::string MuscleResult::htmlPath() const { return withExtension(base, ".html"); }
std::string MuscleResult::treePath() const { return withExtension(base, ".ph"); }

std::wstring MuscleResult::resultUrl() const
{
    if (!exists(htmlPath()))
        return ServiceResult::resultUrl();
    return QString::fromStdString("file:///" + htmlPath()).toStdWString();
}

std::string MuscleResult::logText() const { return exists(logPath()) ? resultFileOr(logPath(), "") : std::string(); }

std::string MuscleResult::alignedSequences() const
{
    if (!exists(alignmentPath()))
        return {};
    std::string text = resultFileOr(alignmentPath(), "");
    const char* first = text.data();
    const char* last = first + text.size();
    std::size_t width = 0;
    // The first pass only measures: width becomes the longest name plus one blank. For "ab" and
    // "abcd" it is 5, so the second pass pads them with 3 blanks and 1. Both passes must read the
    // same text, or the subtraction below could wrap around.
    parseFasta(first, last, [&](const std::string& name) { width = std::max(width, name.size() + 1); }, [](const std::string&) {},
        [](FastaByteRange) {}, [](int) {}, [] {});
    std::string aligned;
    parseFasta(first, last,
        [&](const std::string& name) {
            aligned += name;
            aligned.append(width - name.size(), ' ');
        },
        [](const std::string&) {}, [&](FastaByteRange run) { aligned.append(run.first, run.second); },
        [&](int count) { aligned.append(std::size_t(count), '-'); }, [&] { aligned += '\n'; });
    return aligned;
}

std::string MuscleResult::treePage(bool circular, std::uint64_t sequenceCount) const
{
    if (base.empty())
        return {};
    const std::string rgb = "rgb(" + std::to_string(color.red()) + ", " + std::to_string(color.green()) + ", "
        + std::to_string(color.blue()) + ")";
    if (!exists(treePath())) {
        return "<html><body><center><div id='Error' style='width:90%; height:200px; margin:8px; border:6px ridge " + rgb
            + ";'><h2>A tree file was not created for this run.</h2>Please examine the Channel run Log tab</div></center></body></html>";
    }
    std::ifstream file(treePath());
    std::string newick, line;
    // The lines are joined without their line ends, since a quoted JavaScript string cannot run
    // over several lines.
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        newick += line;
    }
    // The tree is drawn by our own Newick script (newick-tree.js) on Raphael; the Newick text is
    // handed over as a JavaScript string literal, escaped so no text of the file can end it.
    std::string literal;
    for (char c : newick) {
        // The two hex digits come from the high and low half of the byte: a single quote, 0x27,
        // becomes \x27. Escaping '<' also keeps a "</script>" in a name from closing the script
        // element.
        if (c == '\\' || c == '\'' || c == '<' || c == '>' || c == '&')
            literal += "\\x" + std::string(1, "0123456789abcdef"[(unsigned char)c >> 4]) + "0123456789abcdef"[(unsigned char)c & 15];
        else
            literal += c;
    }
    // A straight tree gets 30 pixels per sequence, so 12 sequences give 360. The factor must match
    // rowHeight in the options below. For a circular tree the browser evaluates the expression,
    // which makes the drawing square.
    const std::string height = circular ? "window.innerWidth" : std::to_string(sequenceCount * 30);
    return "<html><head><script src='raphael-min.js'></script><script src='newick-tree.js'></script><script>"
           "window.onload = function(){ drawNewickTree('phylotreeCanvas', '" + literal + "', { stroke: '" + rgb
        + "', strokeWidth: 3, bufferX: 300, rowHeight: 30, circular: " + (circular ? "true" : "false") + ", width: window.innerWidth, height: "
        + height + " }); };</script></head><body><div id='phylotreeCanvas'></div></body></html>";
}

std::string MuscleResult::treePageHtml(bool circular, const std::shared_ptr<DataSource>& source) const
{
    // The count comes from the data source, not from the tree file, and a null source counts as 0.
    // It affects only the height of the straight tree.
    return treePage(circular, source ? source->sequenceCount() : 0);
}

std::shared_ptr<ServiceResult> makeMuscleResult(const std::string& basePath, const ServiceItemColor& color)
{
    return std::make_shared<MuscleResult>(basePath, color);
}
