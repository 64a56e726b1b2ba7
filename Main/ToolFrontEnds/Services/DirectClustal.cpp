// The direct ClustalW run.
#include "Main/ToolFrontEnds/Services/DirectClustal.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/CChunk.h"
#include "Main/Assembly/CChunker.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/FileFormats/Formats/FastaGrammar.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Services/ClustalPreferencesDialog.h"
#include "Main/ToolFrontEnds/Services/ClustalWParameters.h"
#include "Main/UIExtensions/Alerts.h"
#include "Utilities/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Handed to posix_spawn, so that ClustalW runs with this process's environment.
extern char** environ;

namespace {

// The ClustalW child of each running job, by job folder and id: at most one job runs at a time,
// but the key keeps a stale entry from ever answering for a new job.
std::mutex gClustalChildrenMutex;
// Callers hold gClustalChildrenMutex for as long as they use the map or an iterator into it.
std::map<std::string, pid_t>& ClustalChildren()
{
    static std::map<std::string, pid_t> children;
    return children;
}

std::string ChildKey(const ClustalJob& job)
{
    return job.folder.utf8() + "/" + job.id;
}

// The result is dropped on purpose: cleanup also runs for jobs that never got as far as creating
// the file.
void RemoveFile(const Path& path)
{
    (void)std::remove(path.utf8().c_str());
}

// The words of the argument text, split at blanks (ClustalW's arguments hold none).
std::vector<std::string> ArgumentWords(const std::string& text)
{
    // Extraction skips whole runs of whitespace, so doubled blanks give no empty arguments.
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Reaps the child when it has ended; true when it has.
bool ChildHasEnded(pid_t child)
{
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs. ECHILD means there is no such child
    // left to wait for, which counts as ended; otherwise the job would be polled forever. The exit
    // status is not used: success is judged later from the output file.
    const pid_t reaped = waitpid(child, &status, WNOHANG);
    return reaped == child || (reaped < 0 && errno == ECHILD);
}

// The letters of each record of an aligned FASTA text by name (gaps are no letters); false when the
// parse stops short of the end or a name comes twice.
bool CountLetters(const std::string& text, std::map<std::string, std::int64_t>& letters)
{
    std::string name;
    bool twice = false;
    FastaCallbacks callbacks;
    callbacks.onName = [&](const std::string& record) {
        name = record;
        // Once set, the flag stays set, so a later record with a new name cannot hide an earlier
        // repeat.
        twice = twice || letters.count(name) != 0;
        letters[name] = 0;
    };
    callbacks.onDescription = [](const std::string&) {};
    // A record's sequence may arrive in several runs; their lengths add up under the latest name.
    callbacks.onBases = [&](std::pair<const char*, const char*> run) { letters[name] += run.second - run.first; };
    callbacks.onOther = [](int) {};
    callbacks.onRecordEnd = [] {};
    const char* end = text.data() + text.size();
    return !text.empty() && ParseFastaText(text.data(), end, callbacks) == end && !twice;
}

// An alignment is applied only whole: the output must hold a record of every item sent, each with
// the letters the item was sent with. A partial text (ClustalW broke off, or the file was read
// while it was still being written) would otherwise leave the later items ungapped in a contig
// reported as aligned.
bool HoldsEveryRecordWhole(const std::string& text, const AlignmentNameTable& table)
{
    // Both sides are counted by the same parser: the output as read, and each item as written
    // again by the function that made the input. An item sent with 500 letters whose record has
    // only 480 fails the whole text. Records beyond those in the table are not looked for.
    std::map<std::string, std::int64_t> output;
    if (!CountLetters(text, output))
        return false;
    for (std::size_t index = 0; index < table.size(); ++index) {
        // Records are looked up by the table's own names, S0, S1 and so on, not by the names of
        // the items.
        const std::string name = "S" + std::to_string(index);
        const CPersistentAlignment* item = table.ItemNamed(name);
        if (!item)
            return false;
        std::ostringstream sent;
        WriteAlignmentFastaRecord(*item, table, sent);
        std::map<std::string, std::int64_t> input;
        if (!CountLetters(sent.str(), input))
            return false;
        const auto found = output.find(name);
        if (found == output.end() || found->second != input[name])
            return false;
    }
    return true;
}

void RemoveClustalOutput(const ClustalJob& job)
{
    RemoveFile(job.TextFilePath("Output"));
    // ClustalW names its guide tree after the input file, not after the output file.
    RemoveFile(job.TreeFilePath("Input"));
}

} // namespace

Path ClustalWProgramPath()
{
    const Path folder(HXUtilities::Paths::toolRootPath().string());
    const Path written = folder / "clustalw2";
    // The fallback is returned without a check, so the path may name a program that does not
    // exist. IsClustalWInstalled tests for that, and LaunchClustal reports it as an error.
    return written.exists() ? written : folder / "clustalw";
}

bool IsClustalWInstalled()
{
    // Asks for the right to execute, so a file that is present but not executable counts as not
    // installed.
    return access(ClustalWProgramPath().utf8().c_str(), X_OK) == 0;
}

Path ClustalTempFolder()
{
    const Path folder = DocumentsFolderPath() / "Brindle Works" / "Readweaver" / "Temp";
    folder.createDirectories();
    return folder;
}

ClustalJob::ClustalJob(const Path& jobFolder, const std::string& base) : folder(jobFolder), baseName(base)
{
    const std::string seconds = std::to_string(static_cast<long long>(std::time(nullptr)));
    // The last six digits of the clock serve as the id: 1700000123 gives 000123.
    id = seconds.size() > 6 ? seconds.substr(seconds.size() - 6) : seconds;
    // Every program of the user shares the job folder, and jobs started in the same second would
    // share their files: one would align the other's input or read the other's output while its
    // ClustalW still writes it. The id whose input file this job creates first is the job's own;
    // one another job already holds gives way to the next.
    long long modulus = 1;
    // Ten to the number of digits, 1000000 for six, so that counting up wraps around within the
    // same width.
    for (std::size_t digit = 0; digit < id.size(); ++digit)
        modulus *= 10;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // O_EXCL makes the test and the creation one step, so two programs cannot both claim an
        // id. The empty file left behind is the claim, and WriteClustalInput fills it later.
        const int claim = ::open(TextFilePath("Input").utf8().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (claim >= 0) {
            ::close(claim);
            return;
        }
        if (errno != EEXIST)
            return; // no folder to claim in: writing the input will say so
        const std::string next = std::to_string((std::stoll(id) + 1) % modulus);
        // Pads with zeros to the old width: after 999999 comes 0, which becomes 000000.
        id = std::string(id.size() - std::min(id.size(), next.size()), '0') + next;
    }
}

void WriteClustalInput(const ClustalJob& job, const AlignmentNameTable& table, const std::vector<CPersistentAlignment*>& items)
{
    // Truncating keeps the file in existence, so the job's claim on its id holds while the input
    // is written. Null items are skipped.
    std::ofstream out(job.TextFilePath("Input").utf8(), std::ios::binary | std::ios::trunc);
    if (!out)
        throw CException(-36);
    for (CPersistentAlignment* item : items)
        if (item)
            WriteAlignmentFastaRecord(*item, table, out);
    if (!out)
        throw CException(-36);
}

void RemoveClustalInput(const ClustalJob& job)
{
    // This also gives up the id: from here on another job may claim it.
    RemoveFile(job.TextFilePath("Input"));
}

std::string ElapsedTimeText(std::chrono::microseconds elapsed)
{
    const long long micros = elapsed.count();
    char text[64];
    // Fractions of a second are dropped and hours are not wrapped at a day. 3725000000
    // microseconds give 01:02:05.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", micros / 3600000000LL, (micros / 60000000LL) % 60,
                  (micros / 1000000LL) % 60);
    return text;
}

// The start and every later reading are cut to whole seconds before they are subtracted, so the
// elapsed time is always whole seconds. A start at 10.9 read at 12.1 counts as 2 seconds.
ClustalJobTimer::ClustalJobTimer(const ClustalJob& job)
    : fJob(job), fStart(std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()))
{
}

std::chrono::microseconds ClustalJobTimer::Elapsed() const
{
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    return std::chrono::duration_cast<std::chrono::microseconds>(now - fStart);
}

void LaunchClustal(const ClustalJob& job)
{
    // The one line serves twice: it is saved in the arguments file and then split into the child's
    // argument list, so the file shows what the run was given.
    const std::string line = ClustalArgsLine(job.id, StoredClustalArgumentText());
    {
        std::ofstream arguments(job.ArgumentsFilePath().utf8(), std::ios::binary | std::ios::trunc);
        arguments << line;
        if (!arguments)
            throw CException(-36);
    }
    // What follows the job id is ClustalW's argument list, run in the job folder with its console
    // output in the messages file.
    std::vector<std::string> words = ArgumentWords(line);
    // The first word is the job id, which ClustalW must not see; the program path takes its place
    // as argv[0].
    words.erase(words.begin());
    const std::string program = ClustalWProgramPath().utf8();
    words.insert(words.begin(), program);
    // These pointers lead into the strings of words, so words must not change or go away before
    // the spawn.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // posix_spawn finds the end of the list by this null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder = job.folder.utf8();
    const std::string messages = job.TextFilePath("Messages").utf8();
    // The actions run in the child in the order they are added, and the parent's own working
    // folder stays as it is.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // With no terminal to read from, ClustalW gets end of file instead of waiting for an answer
    // nobody can give.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of standard output: it copies that descriptor, so errors land in the
    // same messages file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    // The error comes back as the return value, not in errno.
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Translated into the codes that ErrorText has words for: a missing program becomes "File not
    // found", a refused one "Permission denied".
    if (error != 0)
        throw CException(error == ENOENT ? -43 : error == EACCES ? -5000 : -36);
    // Registered only after a successful spawn, so after a failed launch StopClustal finds no
    // entry and does nothing.
    const std::lock_guard<std::mutex> lock(gClustalChildrenMutex);
    ClustalChildren()[ChildKey(job)] = child;
}

// Each call polls the child; the first one to find it ended leaves the marker file, and the answer
// is read from that marker. Later calls therefore still say finished although the child's entry is
// gone.
bool ClustalStillRunning(const ClustalJob& job)
{
    const Path marker = job.MarkerPath("CLUSTAL_FINISHED__");
    {
        const std::lock_guard<std::mutex> lock(gClustalChildrenMutex);
        auto found = ClustalChildren().find(ChildKey(job));
        if (found != ClustalChildren().end() && ChildHasEnded(found->second)) {
            // Once reaped, the process id may be given to another process, so the entry must go
            // before StopClustal could signal it.
            ClustalChildren().erase(found);
            std::ofstream(marker.utf8()) << "";
        }
    }
    return !marker.exists();
}

// Ends the child and returns only when it is gone, so its files can be removed afterwards without
// it still writing them. Calling it again, or after a normal end, does nothing.
void StopClustal(const ClustalJob& job)
{
    pid_t child = 0;
    {
        const std::lock_guard<std::mutex> lock(gClustalChildrenMutex);
        auto found = ClustalChildren().find(ChildKey(job));
        if (found == ClustalChildren().end())
            return;
        child = found->second;
        // Taken out under the lock, so only one caller signals and reaps the child; the wait
        // itself happens with the lock released.
        ClustalChildren().erase(found);
    }
    (void)kill(child, SIGTERM);
    int status = 0;
    (void)waitpid(child, &status, 0);
}

void RemoveClustalMarkers(const ClustalJob& job)
{
    // A finished marker left behind would make a later job with the same id look finished at its
    // first poll.
    for (const char* name : {"clustalCheck", "clustalStop", "CLUSTAL_FINISHED__"})
        RemoveFile(job.MarkerPath(name));
}

// True means that ClustalW ended by itself, whatever its exit status; false means that the user
// cancelled. A failed launch leaves as an exception.
bool RunClustalAndWait(ClustalJobTimer& timer)
{
    const ClustalJob& job = timer.Job();
    // Set up before the launch so that it covers every way out, including a launch that throws
    // before the notice is shown.
    struct Cleanup {
        const ClustalJob& job;
        ~Cleanup()
        {
            // A child still running (an exception on the way) is ended, never left behind.
            StopClustal(job);
            RemoveClustalMarkers(job);
            CloseWaitNotice();
        }
    } cleanup{job};
    LaunchClustal(job);
    ShowProductWaitNotice("Aligning sequences...", "(Please be patient. This may take a minute.)", "");
    do {
        SetWaitNoticeText("Time Elapsed: " + timer.ElapsedText());
        // The wait comes before the first poll, so even a quick run takes a second, and a cancel
        // can take as long to be noticed.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (CommandPeriodPending()) {
            // Removes the child's entry, so the same call in Cleanup finds nothing left to stop.
            StopClustal(job);
            return false;
        }
    } while (ClustalStillRunning(job));
    return true;
}

// Gives the text after the last line feed: "a\nb" gives b, while "a\nb\n" gives an empty string.
// An empty or unreadable file gives an empty string too, and Summary then leaves out its Clustal
// line.
std::string LastClustalMessage(const ClustalJob& job)
{
    std::ifstream in(job.TextFilePath("Messages").utf8(), std::ios::binary);
    if (!in)
        return std::string();
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof())
            return line;
    }
    return in.eof() ? line : std::string();
}

void RemoveClustalMessages(const ClustalJob& job)
{
    RemoveFile(job.TextFilePath("Messages"));
}

ClustalWResults::ClustalWResults(const ClustalJob& job, AlignmentNameTable& table) : fJob(job)
{
    std::ifstream in(job.TextFilePath("Output").utf8(), std::ios::binary);
    // Reached when ClustalW ended without writing an output file, since its exit status was not
    // checked.
    if (!in)
        throw CException(-108);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw CException(-108);
    if (!HoldsEveryRecordWhole(text, table)) {
        // The destructor does not run for an object whose constructor throws, so the files are
        // removed here.
        RemoveClustalOutput(job);
        throw CException(-39);
    }
    // Building this object is what applies the alignment; nothing else is called on it. It reads
    // from text, which is declared earlier and so outlives it.
    AlignedFastaContig apply(text.data(), text.data() + text.size(), table);
}

// The output files last as long as this object, which AlignWithClustalW keeps until the contig is
// complete.
ClustalWResults::~ClustalWResults() { RemoveClustalOutput(fJob); }

std::string ClustalResults::ErrorText() const
{
    // Codes without a phrase are shown as numbers: an output that cannot be opened reads "Error
    // -108".
    switch (errorCode) {
    case -5000: return "Permission denied";
    case -43: return "File not found";
    case -39: return "Premature end of file";
    case -36: return "I/O error";
    default: return "Error " + std::to_string(errorCode);
    }
}

std::string ClustalResults::Summary() const
{
    std::string text;
    // Status 0 is completed, 1 failed and 2 cancelled. Only a failure adds the error and
    // ClustalW's own message.
    if (status == 0)
        text = "Alignment Completed";
    else if (status == 1)
        text = "Alignment Failed: " + ErrorText() + (message.empty() ? std::string() : "\nClustal: " + message);
    else if (status == 2)
        text = "Alignment Cancelled";
    return text + "\n" + "\nTime Elapsed: " + ElapsedText() + "\nItems Selected: " + std::to_string(selected) +
           "\nItems Aligned: " + std::to_string(aligned);
}

// On success items holds just the new contig, and contig owns it. After a cancel or a CException
// the list is as it was passed in. A CException does not reach the caller but comes back as status
// 1.
ClustalResults AlignWithClustalW(const Path& folder, std::vector<CPersistentAlignment*>& items,
                                 HXCounted<CPersistentAlignment>& contig)
{
    ClustalResults results;
    // Counted now because a successful run replaces the list by the single contig. Null entries
    // are included.
    const std::int32_t count = std::int32_t(items.size());
    AlignmentNameTable table = MakeNameTable(items);
    // Creating the job already claims its input file, which the last step below removes for all
    // three outcomes.
    ClustalJob job(folder, "Clustal");
    ClustalJobTimer timer(job);
    try {
        WriteClustalInput(job, table, items);
        if (RunClustalAndWait(timer)) {
            ClustalWResults applied(job, table);
            // The contig goes into the database of the first item that is not null.
            CHXNeoDatabase* database = nullptr;
            for (CPersistentAlignment* item : items)
                if (item && !database)
                    database = item->GetData()->GetDatabase();
            contig = NewContigHandle(database);
            char name[32];
            // The counter moves on only after an alignment has been applied, so failed and
            // cancelled runs use up no number. A counter of 7 gives Contig[0007].
            std::snprintf(name, sizeof name, "Contig[%04d]", AdvanceContigCounter());
            contig->Rename(name, false);
            contig->GetRecord()->SetSourceFileName(0, nullptr);
            const std::vector<CPersistentAlignment*> ordered = table.InOutputOrder(items);
            // Each item is held while it changes parent, so leaving the old one cannot release it.
            std::vector<HXCounted<CPersistentAlignment>> held;
            for (CPersistentAlignment* item : ordered)
                held.push_back(HXCounted<CPersistentAlignment>::Share(item));
            for (CPersistentAlignment* item : ordered) {
                // An item may already belong to another contig, which it must leave before it
                // joins this one.
                if (CPersistentAlignment* parent = item->GetParent())
                    parent->RemoveChild(item, false, false);
                contig->AppendChild(item, false, true);
            }
            (void)contig->RecomputeAll();
            // A plain pointer: the list is good only while the caller keeps contig.
            items.assign(1, contig.Get());
            results.status = 0;
            results.aligned = count;
        } else {
            results.status = 2;
            results.aligned = 0;
        }
    } catch (const CException& failure) {
        results.status = 1;
        results.errorCode = failure.code;
        // Must be read before the messages file is removed below.
        results.message = LastClustalMessage(job);
        results.aligned = 0;
        contig = {};
    }
    results.elapsed = timer.Elapsed();
    RemoveClustalMessages(job);
    // The input holds the job's id: it goes last, once nothing of the job is left to clash.
    RemoveClustalInput(job);
    return results;
}

std::string ClustalByNameResults::Summary() const
{
    // Extends the last line of the base text, so it reads "Items Aligned: 12 in 3 Contigs".
    return ClustalResults::Summary() + " in " + std::to_string(contigCount) + " Contigs" + "\n" + "Assembled by " +
           methodName;
}

void ClustalByNameResults::Add(const ClustalResults& group)
{
    // The first status other than 0 stays, with its message and code; a later group cannot
    // overwrite it. Time and aligned items are added up whatever the outcome.
    if (status == 0) {
        status = group.status;
        if (status != 0) {
            message = group.message;
            errorCode = group.errorCode;
        }
    }
    elapsed += group.elapsed;
    aligned += group.aligned;
}

namespace {

ItemList HeldItems(const std::vector<CPersistentAlignment*>& selection)
{
    ItemList held;
    // Shares ownership of every item, so the grouping does not depend on the selection staying
    // alive. Null entries are dropped here, and later loops rely on that.
    for (CPersistentAlignment* item : selection)
        if (item)
            held.push_back(HXCounted<CPersistentAlignment>::Share(item));
    return held;
}

} // namespace

ClustalByNameGroups::ClustalByNameGroups(const std::vector<CPersistentAlignment*>& selection)
    : ClustalByNameGroups(selection, GetEffectiveActiveHandle())
{
}

// The handle number is kept because AlignByNameWithClustalW needs it again for the method name in
// the summary.
ClustalByNameGroups::ClustalByNameGroups(const std::vector<CPersistentAlignment*>& selection, std::int32_t handleNumber)
    : fGrouping(NewChunker(true, handleNumber, HeldItems(selection), false)), fHandleNumber(handleNumber)
{
}

ClustalByNameGroups::~ClustalByNameGroups() = default;

ClustalByNameResults AlignByNameWithClustalW(ClustalByNameGroups& groups, const Path& folder,
                                             const std::function<void(CPersistentAlignment&)>& placeContig)
{
    // The list is rebuilt on each call, as plain pointers to items that the groups keep alive.
    groups.items.clear();
    ClustalByNameResults totals;
    totals.methodName = GetEffectiveHandleName(groups.HandleNumber());
    for (const auto& [key, group] : groups.Grouping().Groups()) {
        ItemList& members = group->GetItems();
        const auto withSequence = std::count_if(members.begin(), members.end(), [](const HXCounted<CPersistentAlignment>& item) {
            return item->GetData()->GetLength(false) > 0;
        });
        // An alignment needs at least two sequences. Other groups, and the items that matched no
        // name, pass through unchanged and add nothing to the totals.
        if (group->IsUnmatched() || withSequence < 2) {
            for (const auto& item : members)
                groups.items.push_back(item.Get());
            continue;
        }
        // A separate list, because the call below replaces its content on success; the group's own
        // members stay untouched until then.
        std::vector<CPersistentAlignment*> list;
        for (const auto& item : members)
            list.push_back(item.Get());
        HXCounted<CPersistentAlignment> contig;
        totals.Add(AlignWithClustalW(folder, list, contig));
        // A failure or a cancel ends the whole run. Contigs already made stay, and groups.items
        // holds only what was handled before this group.
        if (totals.status != 0)
            break;
        // The group now holds its contig alone, which is placed and then named after the handle.
        members.assign(1, contig);
        // The callback is optional; without one the contig is named but not placed.
        if (placeContig)
            placeContig(*contig);
        group->ApplyHandles();
        groups.items.push_back(contig.Get());
    }
    // Counted from the groups themselves, so contigs finished before an early stop are included.
    totals.contigCount = groups.Grouping().CountContigs();
    return totals;
}
