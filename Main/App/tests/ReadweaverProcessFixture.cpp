// The bodies of the real-process tests' fixtures (ReadweaverProcessFixture.h), compiled once for
// every road.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/App/tests/XServerQuestions.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>

namespace ReadweaverProcessTesting {

// Hands the store's factory class the same budget figure the program takes at startup. The setting
// is static, so it holds for factories made later too; the helpers here that create or open a
// project call it first, which lets them work outside SetUp as well.
void useTheProgramsStoreBudget()
{
    CNeoDatabaseFactory::SetMemoryBudget(std::int32_t(NeoStartupMemoryBudget()));
}

// Builds one read from its letters and appends it as the last child of parent. The bases go into
// the fragment's record before the rename and the append, so the parent receives a read that is
// already filled.
HXCounted<CPersistentAlignment> addRead(CProject& project, CPersistentAlignment& parent, const std::string& name,
                                        const std::string& letters)
{
    HXCounted<CPersistentAlignment> fragment = project.NewFragmentHandle();
    std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
    fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    // The trim window starts at 0 and its length is the base count, so no base lies outside it. A
    // 15-letter read such as read-1 gets start 0 and length 15.
    fragment->GetRecord()->SetTrimStart(0);
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    fragment->Rename(name, false);
    parent.AppendChild(fragment.Get(), false, true);
    return fragment;
}

// Writes the standard sample project: the root holds the contig with read-1 and read-2, then the
// lone read, then moreReads in the order given. Tests find items by row and index, so this order
// matters. The ASSERT on the save ends only this function; a caller that must stop as well has to
// check for the fatal failure itself.
void makeProject(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& moreReads)
{
    useTheProgramsStoreBudget();
    CProjectFactory factory;
    HXCounted<CProject> project;
    // The factory is declared before the project handle. Locals are destroyed in reverse order, so
    // the handle goes before the factory that made the project.
    NewProject(factory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    auto add = [&](CPersistentAlignment& parent, const char* name, const char* letters) {
        (void)addRead(*project, parent, name, letters);
    };
    // The contig joins the root before its reads are added, and before the lone read, which makes
    // it the root's first child and so the first item of the project.
    HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
    contig->Rename("Contig[0001]", false);
    root->AppendChild(contig.Get(), false, true);
    add(*contig, "read-1", "ACGTACGTTTGACCA");
    add(*contig, "read-2", "GGTACCATTGACA");
    add(*root, "lone read", "TTTTGACCAGT");
    for (const auto& [name, letters] : moreReads)
        add(*root, name.c_str(), letters.c_str());
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
}

// Reads the last place the program reported for a window's content, as left, top, width, height.
// After "at ", a line such as "10 20 size 640 480" gives {10, 20, 640, 480}; the word between the
// two pairs is read and dropped. Searching from the end makes a later move win. Four zeros mean
// the window was never reported.
std::array<int, 4> lastContentOf(const std::string& log, const std::string& title)
{
    const std::string marker = "content \"" + title + "\" at ";
    const std::size_t at = log.rfind(marker);
    if (at == std::string::npos)
        return {0, 0, 0, 0};
    std::istringstream line(log.substr(at + marker.size()));
    int left = 0, top = 0, width = 0, height = 0;
    std::string size;
    line >> left >> top >> size >> width >> height;
    return {left, top, width, height};
}

// Counts occurrences, moving on by one character after each hit, so overlapping ones count too:
// "aa" is found twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Polls the whole log until what occurs more often than before. Take the count before the action
// that should cause the line, or a quick program may have written it already and the wait runs
// out. The limit is in tenths of a second, 50 being five seconds; with 0 it gives false without a
// look.
bool waitForMore(const fs::path& log, const std::string& what, std::size_t before, int tenthsOfSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100) * tenthsOfSeconds;
    while (std::chrono::steady_clock::now() < deadline) {
        if (countOf(readFile(log), what) > before)
            return true;
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
    }
    return false;
}

// Counts the log lines that report an alert or a question and also contain words, wherever in the
// line they stand. Empty words match every such line. The result serves as the before value of
// waitForAlert.
int alertsSaying(const fs::path& log, const std::string& words)
{
    int count = 0;
    std::istringstream lines(readFile(log));
    for (std::string line; std::getline(lines, line);) {
        // Both spellings are accepted, and a line is counted once however many of them it holds.
        const bool said = line.find("screen: alert says \"") != std::string::npos || line.find("question says \"") != std::string::npos;
        count += said && line.find(words) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Waits until more matching alerts have been reported than before, which the caller counts ahead
// of the action that raises the alert. The log is read before the clock is asked, so even a zero
// limit gets one look.
bool waitForAlert(const fs::path& log, int before, const std::string& words, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (alertsSaying(log, words) <= before) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
    }
    return true;
}

// Saves a project whose content is up to the caller: fill gets the new project and its empty root,
// and what it appends there is saved when it returns.
void saveFilledProject(const fs::path& path, const std::function<void(CProject&, CPersistentAlignment& root)>& fill)
{
    // SetUp has already put the sample at project_, so a file may lie here. The removal comes
    // first; when there is no file, fs::remove just returns false.
    fs::remove(path);
    useTheProgramsStoreBudget();
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    fill(*project, *project->GetRootFolder());
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
}

// Puts folder ahead of the present PATH for as long as the object lives: folder /tmp/x and PATH
// /usr/bin give "/tmp/x:/usr/bin". This changes the test process's own environment. Two such
// objects must end in the reverse order of their making, because each restores the value it found.
PathInFront::PathInFront(const fs::path& folder)
{
    const char* path = std::getenv("PATH");
    // With PATH unset, a plain system path stands in, both as the tail of the new value and as
    // what the destructor sets afterwards.
    saved_ = path ? path : "/usr/bin:/bin";
    ::setenv("PATH", (folder.string() + ":" + saved_).c_str(), 1);
}

PathInFront::~PathInFront()
{
    ::setenv("PATH", saved_.c_str(), 1);
}

// The member's argument is evaluated first, so the failing xdg-open is on disk and executable
// before its folder comes to the front of PATH.
NoBrowserOnPath::NoBrowserOnPath(const fs::path& folder) : path_(withFailingOpener(folder))
{
}

// Writes an xdg-open that prints an error naming its argument to stderr and exits with 3. It
// returns the same reference it was given, so the result lives only as long as the caller's path.
const fs::path& NoBrowserOnPath::withFailingOpener(const fs::path& folder)
{
    fs::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the whole script is on
    // disk before its permissions change. The single quotes stand inside double quotes, so the
    // shell still fills in $1.
    std::ofstream(folder / "xdg-open") << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    // A file made by ofstream has no execute bit, and a PATH search passes over files that cannot
    // be executed. Without this line the next xdg-open further along PATH would be found.
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    return folder;
}

// Builds a project of one contig with the given reads at their offsets. The order counts: the
// reads are appended, the reference is marked, finish makes its changes, and only then are the
// extent and, with a reference, the rest computed, so the saved figures include what finish did.
void saveContigProject(const fs::path& path, const std::vector<PlacedRead>& reads, std::int32_t referenceRow,
                       const std::function<void(CPersistentAlignment& contig)>& finish, const Rect& windowPlace)
{
    useTheProgramsStoreBudget();
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
    contig->Rename("Contig[0001]", false);
    project->GetRootFolder()->AppendChild(contig.Get(), false, true);
    for (const PlacedRead& read : reads) {
        HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(read.letters.c_str());
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        // The offset is set before the read joins the contig, so the contig meets it at its final
        // place.
        fragment->GetRecord()->SetContigOffset(read.offset);
        fragment->Rename(read.name, false);
        contig->AppendChild(fragment.Get(), false, true);
    }
    // A referenceRow of 0 or less means no reference. A positive one is passed to GetChild as it
    // is, so it has to name a child that the loop above appended.
    if (referenceRow > 0)
        contig->GetChild(referenceRow)->SetAsReference(true, false);
    if (finish)
        finish(*contig);
    (void)contig->GetChildExtent();
    // The full recomputation is made only with a reference row; without one, asking for the child
    // extent is the only computation done before the save.
    if (referenceRow > 0)
        (void)contig->RecomputeAll();
    // The header's window place is written only for a rectangle with positive height and width. An
    // empty Rect, such as 0, 0, 0, 0, leaves the header as the new project has it.
    if (windowPlace.bottom > windowPlace.top && windowPlace.right > windowPlace.left) {
        CDBProjectHeader* header = project->GetProjectHeader();
        header->SetWindowTop(windowPlace.top);
        header->SetWindowLeft(windowPlace.left);
        header->SetWindowBottom(windowPlace.bottom);
        header->SetWindowRight(windowPlace.right);
    }
    FSSpec location{};
    (void)FSSpecFromPOSIXPath(path.string(), &location);
    ASSERT_TRUE(project->GetDatabase()->Save(&location));
}

// The factory is a member because savedProject returns projects opened through it: a local factory
// would be gone while the caller still held the project.
ReadweaverProcess::ReadweaverProcess() : savedFactory_(std::make_unique<CProjectFactory>())
{
}

// Defaulted here, where CProjectFactory's header is included, because destroying the factory needs
// its complete type.
ReadweaverProcess::~ReadweaverProcess() = default;

// Gives the case a folder of its own with a config folder, a fresh sample.rwp and the name of the
// log; launch relies on these. GTEST_SKIP returns at once, so without a DISPLAY none of the steps
// below run.
void ReadweaverProcess::SetUp()
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X server (ctest runs this under scripts/with-xvfb.sh)";
    // Cases that build or read projects of their own do it under the program's budget too.
    useTheProgramsStoreBudget();
    // A case of a table is named "Case/row": one folder for it, not a folder in a folder.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // "Case/row" becomes "Case-row".
    std::replace(name.begin(), name.end(), '/', '-');
    // The process number keeps test processes that run side by side apart, and the case name keeps
    // the cases of one process apart. A folder left by an earlier process with the same number is
    // removed before use.
    folder_ = fs::temp_directory_path() / ("rw-readweaver-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "config");
    project_ = folder_ / "sample.rwp";
    makeProject(project_);
    log_ = folder_ / "readweaver.log";
}

// Everything a case wrote under folder_ goes here, so pictures outlive the case only when
// RW_KEEP_SCREENSHOTS names another place for them.
void ReadweaverProcess::TearDown()
{
    fs::remove_all(folder_);
}

// Takes the name without its ending: "find-bases" gives find-bases.png, in the folder named by
// RW_KEEP_SCREENSHOTS or else in the case's own folder.
fs::path ReadweaverProcess::screenshotPath(const std::string& name) const
{
    const char* keep = std::getenv("RW_KEEP_SCREENSHOTS");
    return (keep ? fs::path(keep) : folder_) / (name + ".png");
}

// Makes the folder that serves as XDG_RUNTIME_DIR, where the scripting socket Readweaver.sock is
// looked for. Calling it again is harmless: the folder stays and its mode is set anew.
fs::path ReadweaverProcess::privateRuntime() const
{
    const fs::path runtime = folder_ / "run";
    fs::create_directories(runtime);
    // Replace sets exactly the owner's read, write and search rights whatever the umask left,
    // since a runtime directory is to be open to its owner alone.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    return runtime;
}

// Only works out the path; mirrorProgram creates it. The last part repeats the name of the
// program's real folder: a program in /build/bin gives apps/a/b/bin under the case's folder.
fs::path ReadweaverProcess::mirroredApplicationFolder() const
{
    return folder_ / "apps" / "a" / "b" / fs::path(kProgram).parent_path().filename();
}

// Rebuilds the program's folder elsewhere: the program itself as a hard link or copy, its
// neighbours as symbolic links to the real ones. Call it once per case, since making a link that
// is already there throws.
fs::path ReadweaverProcess::mirrorProgram()
{
    const fs::path real = fs::path(kProgram).parent_path();
    const fs::path mirror = mirroredApplicationFolder();
    fs::create_directories(mirror);
    for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
        const fs::path target = mirror / entry.path().filename();
        // The program must not be a symbolic link: asked for its own path, a running program would
        // then get the real folder instead of the mirror. A hard link fails across file systems,
        // and then the file is copied.
        if (entry.path() == fs::path(kProgram)) {
            std::error_code error;
            fs::create_hard_link(entry.path(), target, error);
            if (error)
                fs::copy_file(entry.path(), target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    return mirror / fs::path(kProgram).filename();
}

// Starts the program and quits it with the keyboard, so that the config folder has been through a
// full run before a case looks for the preference file or changes it.
void ReadweaverProcess::runOnceForThePreferenceFile()
{
    launch();
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

// Searches the config folder at any depth and returns the first file of that name. An empty path
// means there is none, which callers test with empty().
fs::path ReadweaverProcess::preferenceFile() const
{
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
        if (entry.path().filename() == "Readweaver Prefs")
            return entry.path();
    return {};
}

std::string ReadweaverProcess::preferenceText(const std::string& key) const
{
    return preferenceTextIn(preferenceFile(), key);
}

// Cuts the text of one element out of the file: <element key="Font">Mono</element> gives "Mono"
// for Font. The quote that closes the key is part of the search, so Font does not match a key that
// merely begins with it. "(none)" tells an absent key from an empty text.
std::string ReadweaverProcess::preferenceTextIn(const fs::path& file, const std::string& key)
{
    const std::string bytes = readFile(file);
    const std::size_t at = bytes.find("<element key=\"" + key + "\"");
    if (at == std::string::npos)
        return "(none)";
    // The search for '>' starts at the element, so further attributes after the key are stepped
    // over.
    const std::size_t start = bytes.find('>', at) + 1;
    return bytes.substr(start, bytes.find("</element>", start) - start);
}

// Overwrites width bytes at offset, counted from the start of the file, with value in big-endian
// order. 0x0102 with width 2 writes 01 and then 02. Since value has 32 bits, 4 is the largest
// usable width.
void ReadweaverProcess::setPreferenceField(std::size_t offset, std::uint32_t value, int width)
{
    const fs::path file = preferenceFile();
    ASSERT_FALSE(file.empty()) << "no preference file under " << (folder_ / "config");
    std::string bytes = readFile(file);
    // The field must lie wholly inside the file: bytes are replaced, never appended, so the file
    // keeps its length.
    ASSERT_GE(bytes.size(), offset + std::size_t(width));
    for (int i = 0; i < width; ++i)
        bytes[offset + std::size_t(i)] = char((value >> (8 * (width - 1 - i))) & 0xFF);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void ReadweaverProcess::launch(std::vector<std::string> extraEnvironment)
{
    launchOn(project_, log_, std::move(extraEnvironment));
}

// Starts the program on a project with the trace switched on and its config, documents and
// temporary folders inside the case's folder. The entries added here come after the caller's. Two
// runs in one case share these folders, and so the preferences, but can write separate logs.
void ReadweaverProcess::launchOn(const fs::path& project, const fs::path& log, std::vector<std::string> extraEnvironment)
{
    extraEnvironment.push_back("RW_SCREEN_TRACE=1");
    extraEnvironment.push_back("XDG_CONFIG_HOME=" + (folder_ / "config").string());
    // The program's Documents folder (ClustalW's job folder lies in it) is the road's own, not
    // the home of whoever runs the tests.
    const fs::path userDirectories = folder_ / "config" / "user-dirs.dirs";
    // Written only when it is not there, so a case may put its own user-dirs.dirs in place before
    // the launch, and a second launch leaves the first one's file alone.
    if (!fs::exists(userDirectories)) {
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "documents");
        std::ofstream(userDirectories) << "XDG_DOCUMENTS_DIR=\"" << (folder_ / "documents").string() << "\"\n";
    }
    // The program's temporary files (reports handed to the viewer, tool working folders) go
    // with the case's folder instead of staying behind in the system's.
    const bool ownTemporaryFolder = std::none_of(extraEnvironment.begin(), extraEnvironment.end(),
                                                 [](const std::string& entry) { return entry.rfind("TMPDIR=", 0) == 0; });
    // A caller's own TMPDIR entry is left to stand; only without one does the case's tmp folder
    // come in, and it is created before the program starts.
    if (ownTemporaryFolder) {
        fs::create_directories(folder_ / "tmp");
        extraEnvironment.push_back("TMPDIR=" + (folder_ / "tmp").string());
    }
    start(program_, {programFile_.string(), project.string()}, environmentWith(extraEnvironment), log);
}

// Runs the program once on the sample and quits it, then starts it on other.rwp with the same
// config folder, so the second run meets what the first one stored. The second run writes to the
// log passed in, and log_ keeps the first run's trace. An empty result comes with a recorded
// failure.
std::string ReadweaverProcess::startASecondRunOnAnotherProject(const fs::path& log, const std::string& shot)
{
    launch();
    if (projectWindow().empty()) {
        ADD_FAILURE() << readFile(log_);
        return {};
    }
    xdotool({"windowactivate", "--sync", projectWindow()});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    const fs::path other = folder_ / "other.rwp";
    makeProject(other);
    launchOn(other, log, {"RW_SCREENSHOT=" + screenshotPath(shot).string()});
    if (!waitForText(log, "shown \"other.rwp\"")) {
        ADD_FAILURE() << readFile(log);
        return {};
    }
    const std::string window = windowNamed("other.rwp");
    xdotool({"windowactivate", "--sync", window});
    return window;
}

// Starts the program with runtime as the place of its socket and waits for the first picture as
// well as the window. Failure is told only by an empty string, so the caller has to check it.
std::string ReadweaverProcess::launchWithSocket(const fs::path& runtime, const std::string& shot, std::vector<std::string> environment)
{
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    environment.push_back("RW_SCREENSHOT=" + screenshotPath(shot).string());
    launch(std::move(environment));
    const std::string window = projectWindow();
    if (window.empty() || !waitForText(log_, "screenshot written"))
        return {};
    return window;
}

// Asks xdotool up to 20 times, a tenth of a second apart, and takes the first window number from
// its output. It goes through run and not the xdotool() helper, because a search without a match
// must not fail the test.
std::string ReadweaverProcess::searchWindow(const std::vector<std::string>& searchWords)
{
    std::vector<std::string> words{"/usr/bin/xdotool", "search"};
    words.insert(words.end(), searchWords.begin(), searchWords.end());
    std::string found;
    for (int tries = 0; tries < 20 && found.empty(); ++tries) {
        if (tries > 0)
            std::this_thread::sleep_for(100ms);
        int status = -1;
        found = firstWindowNumber(run(words, &status));
    }
    return found;
}

// Turns a title into a pattern that matches the whole of it and nothing longer: "Contig[0001]"
// becomes "^Contig\[0001\]$". Without the escapes the brackets would be read as a set of
// characters.
std::string ReadweaverProcess::wholeTitlePattern(const std::string& title)
{
    std::string pattern = "^";
    for (char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to a UTF-8 character, such as an ellipsis, and a backslash
        // among them would break it up. The cast comes first because isalnum is undefined for
        // negative values.
        if (byte < 0x80 && !std::isalnum(byte) && c != ' ')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// Meant for a window that is expected: after five seconds without a shown one it falls back to a
// search that waits for a match. To ask whether a window has left, use windowGone.
std::string ReadweaverProcess::windowNamed(const std::string& title)
{
    // The window of that name that shows, first. One of the title that was shown and hidden again
    // (a dialog that comes back, its question after it) stays on the X server unmapped, given back
    // to the root by the window manager, where xdotool's walk meets it before any window inside a
    // frame; activating that one with --sync waited xdotool's fifteen seconds for nothing. A
    // window made but not shown within a few seconds is looked for among them all, as before.
    const std::string shown = shownWindowNamed(title, 5s);
    if (!shown.empty())
        return shown;
    return searchWindow({"--sync", "--name", wholeTitlePattern(title)});
}

// Returns the first shown window with that title, or an empty string at the limit. It records no
// failure itself, and it looks at least once even with a limit of zero.
std::string ReadweaverProcess::shownWindowNamed(const std::string& title, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    SpawnedLookPauses pauses;
    // Asked over the test's own connection to the X server: a road waits for windows at nearly
    // every step, and an xdotool started for each look cost more of the processors than the look.
    for (;;) {
        const std::vector<std::string> shown = XServerQuestions::shownWindowsNamed(title);
        if (!shown.empty())
            return shown.front();
        if (std::chrono::steady_clock::now() >= deadline)
            return {};
        pauses.pause();
    }
}

// Opens a dialog through a menu of the sample project and returns its window, or an empty string
// when the menu walk or one of the waits fails. The menu bar is looked up under "sample.rwp", so
// window must be that project's.
std::string ReadweaverProcess::dialogFromMenu(const std::string& window, const std::string& menu, const std::string& item, const std::string& dialog)
{
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", menu);
    if (!walkMenuTo(log_, menu, item))
        return {};
    xdotool({"key", "Return"});
    if (!waitForText(log_, "menu \"" + menu + "\" chose " + item) || !waitForText(log_, "shown \"" + dialog + "\""))
        return {};
    const std::string found = windowNamed(dialog);
    xdotool({"windowactivate", "--sync", found});
    (void)contentPoint(log_, dialog, 0, 0); // until the window manager has placed it
    return found;
}

// Unpacks one of the Biopython documentation's sample traces into the case's folder: "310.ab1" is
// read from 310.ab1.gz. The path is empty where the package is not installed, so a case can tell
// that apart from a failure.
fs::path ReadweaverProcess::realTrace(const std::string& name)
{
    const fs::path packed = "/usr/share/doc/python-biopython-doc/Tests/Abi/" + name + ".gz";
    if (!fs::exists(packed))
        return {};
    const fs::path trace = folder_ / name;
    std::ofstream(trace, std::ios::binary) << run({"/bin/gzip", "-dc", packed.string()});
    return trace;
}

// Opens whatever project_ names at the moment; quitKeepingACopy points it at the copy first. The
// program should have ended before, as quitSavingAndReadBack arranges, so that the file read is
// the finished one.
HXCounted<CProject> ReadweaverProcess::savedProject()
{
    useTheProgramsStoreBudget();
    HXCounted<CProject> project;
    FSSpec location{};
    EXPECT_EQ(FSSpecFromPOSIXPath(project_.string(), &location), noErr);
    bool readOnly = false;
    OpenProject(*savedFactory_, project, -1, location, readOnly, false);
    return project;
}

// Gives 0 when the saved project cannot be opened or has no ambiguity manager, so a comparison
// with a letter fails without following a null pointer.
char ReadweaverProcess::savedAmbiguityLetter(int code)
{
    HXCounted<CProject> project = savedProject();
    EXPECT_NE(project.Get(), nullptr);
    if (!project || !project->GetAmbiguityManager())
        return 0;
    return char(project->GetAmbiguityManager()->GetLetterForCode(code, true));
}

// Rebuilds the state of the latest file dialog of a kind by replaying the trace from its last
// "open" line; where lines disagree, the later one wins. A cancel or a choice after that opening
// gives back a default state, just as when no dialog was opened at all.
ReadweaverProcess::FileDialogState ReadweaverProcess::fileDialogState(const fs::path& log, const std::string& kind)
{
    const std::string text = readFile(log), prefix = "screen: file dialog ";
    // The line breaks on both sides demand a complete line, so a half-written one or a longer one
    // that contains these words does not count as an opening.
    const std::size_t opened = text.rfind("\n" + prefix + kind + " open\n");
    FileDialogState state;
    if (opened == std::string::npos)
        return state;
    state.open = true;
    std::istringstream lines(text.substr(opened + 1));
    for (std::string line; std::getline(lines, line);) {
        // Other trace lines are mixed in between those of the dialog and are passed over.
        if (line.rfind(prefix, 0) != 0)
            continue;
        const std::string said = line.substr(prefix.size());
        if (said == kind + " cancelled" || said.rfind(kind + " chose ", 0) == 0)
            return FileDialogState{};
        if (said == "name field focus")
            state.nameFocus = true;
        else if (said == "name field focus lost")
            state.nameFocus = false;
        else if (said == "completion list shown")
            state.completionShown = true;
        else if (said == "completion list hidden")
            state.completionShown = false;
        else if (said == "type list shown")
            state.typeListShown = true;
        else if (said == "type list hidden")
            state.typeListShown = false;
        else if (said.rfind("name field at ", 0) == 0) {
            // "name field at " is 14 characters long; the four numbers after it are left, top,
            // width and height of the field on the screen.
            std::istringstream numbers(said.substr(14));
            numbers >> state.namePlace[0] >> state.namePlace[1] >> state.namePlace[2] >> state.namePlace[3];
        } else if (said.size() >= 7 && said.rfind("name \"", 0) == 0 && said.back() == '"') {
            state.name = said.substr(6, said.size() - 7);
            state.nameSaid = true;
        }
    }
    return state;
}

// Rereads the log and asks holds about a freshly built state until it agrees or the limit passes,
// with at least one look. When the dialog has gone, holds is asked about a default state, so a
// condition like "no list shown" should be read with that in mind.
bool ReadweaverProcess::fileDialogBecomes(const fs::path& log, const std::string& kind, const std::function<bool(const FileDialogState&)>& holds,
                                          std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!holds(fileDialogState(log, kind))) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kLookPeriod);
    }
    return true;
}

// Waits for the field to take the keyboard by itself, then helps with up to three clicks into its
// middle. The waits are 10, 5 and 5 seconds before the clicks and 5 after the last, 25 in all. It
// fails fatally, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void ReadweaverProcess::focusNameField(const fs::path& log, const std::string& kind)
{
    auto focused = [](const FileDialogState& s) { return s.nameFocus; };
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (fileDialogBecomes(log, kind, focused, attempt == 0 ? 10s : 5s))
            return;
        const FileDialogState now = fileDialogState(log, kind);
        // Clicking on after the dialog has closed would hit whatever window lies behind it, so the
        // attempt ends here.
        ASSERT_TRUE(now.open) << "the file dialog went\n" << readFile(log);
        // A width of 0 means no place was reported, and the middle worked out from it would be a
        // point at the screen's corner.
        ASSERT_GT(now.namePlace[2], 0) << "the name field's place was never said\n" << readFile(log);
        pointerTo(now.namePlace[0] + now.namePlace[2] / 2, now.namePlace[1] + now.namePlace[3] / 2);
        xdotool({"click", "1"});
    }
    ASSERT_TRUE(fileDialogBecomes(log, kind, focused, 5s)) << "the name field never took the keyboard\n" << readFile(log);
}

// Puts text into the name field and returns only when the program reports exactly that text there,
// so a caller's next key acts on the whole path. Up to three attempts are made, each replacing the
// field's content through Ctrl+A.
void ReadweaverProcess::typeIntoFileDialog(const fs::path& log, const std::string& kind, const std::string& text)
{
    ASSERT_TRUE(fileDialogBecomes(log, kind, [](const FileDialogState& s) { return s.open; }, 30s))
        << "no file dialog " << kind << " open\n" << readFile(log);
    auto holdsText = [&](const FileDialogState& s) { return s.nameSaid && s.name == text; };
    const std::string focusLost = "screen: file dialog name field focus lost";
    bool typed = false;
    for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(focusNameField(log, kind));
        // Counted after the field has the keyboard and before the first key, so any loss of focus
        // during the typing shows up as a higher count.
        const int lostBefore = occurrences(log, focusLost);
        xdotool({"key", "--clearmodifiers", "ctrl+a"});
        xdotool({"type", "--delay", "10", text});
        // Typed while the field had the keyboard all along: the dialog selects in its browser
        // what the field names only then, and a selection left from a part of the path (the
        // folder above) would answer in place of the field.
        typed = fileDialogBecomes(log, kind, holdsText, 10s) && occurrences(log, focusLost) == lostBefore;
    }
    ASSERT_TRUE(typed) << "the name field never held " << text << "\n" << readFile(log);
    // Typing may have opened the completion list; it is closed here so that the caller's next key
    // meets the dialog without it.
    closeCompletionList(log, kind);
}

// Cancels the dialog with Escape and checks that it was really cancelled. When the dialog turns
// out closed, the loop ends and the last check decides: a dialog that closed through a choice, or
// was not open in the first place, fails.
void ReadweaverProcess::cancelFileDialog(const fs::path& log, const std::string& kind)
{
    const std::string cancelled = "file dialog " + kind + " cancelled";
    // Taken once for all attempts, so a cancel that comes too late for one attempt's five seconds
    // still counts in the end.
    const int before = occurrences(log, cancelled);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!fileDialogState(log, kind).open)
            break;
        closeCompletionList(log, kind);
        ASSERT_NO_FATAL_FAILURE(focusNameField(log, kind));
        xdotool({"key", "Escape"});
        if (ProcessDriver::waitForMore(log, cancelled, before, 5s))
            return;
    }
    ASSERT_GT(occurrences(log, cancelled), before) << "the file dialog was not cancelled\n" << readFile(log);
}

// Closes the list with a click into the name field and does nothing when none is shown. A list
// that stays after three clicks is recorded as a failure, but the caller goes on.
void ReadweaverProcess::closeCompletionList(const fs::path& log, const std::string& kind)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const FileDialogState now = fileDialogState(log, kind);
        if (!now.completionShown)
            return;
        pointerTo(now.namePlace[0] + now.namePlace[2] / 2, now.namePlace[1] + now.namePlace[3] / 2);
        xdotool({"click", "1"});
        if (fileDialogBecomes(log, kind, [](const FileDialogState& s) { return !s.completionShown; }, 5s))
            return;
    }
    EXPECT_FALSE(fileDialogState(log, kind).completionShown) << "the completion list stays\n" << readFile(log);
}

// Types the path, presses Return and waits until the program says it chose exactly that path.
// Before pressing Return a second or third time it looks at the dialog again, since the earlier
// key may still have been at work.
void ReadweaverProcess::answerFileDialog(const fs::path& log, const std::string& kind, const fs::path& path)
{
    ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log, kind, path.string()));
    const std::string chose = "file dialog " + kind + " chose " + path.string();
    const int before = occurrences(log, chose);
    bool chosen = false;
    for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
        if (attempt > 0) {
            const FileDialogState now = fileDialogState(log, kind);
            // With the dialog closed another Return would go to the window behind it, so no more
            // keys are sent and the trace decides.
            if (!now.open) {
                // Answered after all, or answered with another path than the one typed.
                chosen = occurrences(log, chose) > before;
                break;
            }
            // The field may have changed since the first Return; pressing again would then choose
            // something else, so the path is typed anew.
            if (!now.nameSaid || now.name != path.string()) {
                ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log, kind, path.string()));
            }
            closeCompletionList(log, kind);
        }
        xdotool({"key", "Return"});
        chosen = ProcessDriver::waitForMore(log, chose, before, 10s);
    }
    ASSERT_TRUE(chosen) << readFile(log);
}

// Turns a point inside a window's content into a screen point: content at 100, 80 and the point
// 44, 21 give 144, 101. Before that it waits for the window to settle, because a click worked out
// from an early report would land beside its target.
std::pair<int, int> ReadweaverProcess::contentPoint(const fs::path& log, const std::string& title, int h, int v)
{
    const std::string marker = "content \"" + title + "\" at ";
    EXPECT_TRUE(waitForText(log, marker)) << readFile(log);
    // The window manager may place the window elsewhere than asked, and the program says so
    // once it has seen the move: the last report holds once it has not changed for a second.
    auto last = [&] {
        std::string text = readFile(log);
        std::string line = text.substr(text.rfind(marker) + marker.size());
        return line.substr(0, line.find('\n'));
    };
    // The report holds once the X server has the window there, or else once it has not
    // changed for a second.
    std::string settled = last();
    // Ends at once when the X server agrees with the report, after four unchanged looks in a row,
    // or after 40 looks, which is about ten seconds. A change sets the count back to 0.
    for (int unchanged = 0, tries = 0; unchanged < 4 && tries < 40; ++tries) {
        if (placedOnServer(log, title, settled))
            break;
        std::this_thread::sleep_for(250ms);
        const std::string now = last();
        unchanged = now == settled ? unchanged + 1 : 0;
        settled = now;
    }
    std::istringstream place(settled);
    int left = 0, top = 0;
    place >> left >> top;
    return {left + h, top + v};
}

// Tells whether a shown window of that title lies where the log last put it. With a bar at 100, 60
// of height 20 and content top 80, a window at 105, 85 whose frame takes 5 on the left and 25 at
// the top fits: 105 - 5 = 100 and 85 - 25 = 60.
bool ReadweaverProcess::placedOnServer(const fs::path& log, const std::string& title, const std::string& reported)
{
    std::istringstream place(reported);
    int left = 0, top = 0;
    if (!(place >> left >> top))
        return false;
    // The bar's top, when the window has a bar: said on the line before the content's.
    int barTop = top;
    const std::string text = readFile(log);
    const std::size_t content = text.rfind("content \"" + title + "\" at ");
    if (content == std::string::npos)
        return false;
    // When the content report starts its line, the character before it is the line break; starting
    // the search at content - 2 steps over that break and finds the beginning of the line before.
    // The test for less than 2 keeps the unsigned subtraction from wrapping.
    const std::size_t newline = content < 2 ? std::string::npos : text.rfind('\n', content - 2);
    const std::size_t from = newline == std::string::npos ? 0 : newline + 1;
    const std::string barLine = text.substr(from, content - from);
    if (barLine.rfind("bar \"" + title + "\" ", 0) == 0) {
        std::istringstream line(barLine.substr(barLine.rfind(" at ") + 4));
        int barLeft = 0, barWidth = 0, barHeight = 0;
        // The bar must end where the content begins. If it does not, the two lines tell of
        // different moments, and the place is not settled yet.
        if (!(line >> barLeft >> barTop >> barWidth >> barHeight) || barTop + barHeight != top)
            return false;
    }
    // Several windows may carry the title, and one that fits is enough. Both questions can come
    // back empty, as for a window that has just gone, and such a window is passed over.
    for (const std::string& window : XServerQuestions::shownWindowsNamed(title)) {
        // The frame's extents are left, right, top, bottom.
        const std::optional<std::pair<int, int>> place = XServerQuestions::windowPlace(window);
        const std::optional<std::array<long, 4>> frame = XServerQuestions::frameExtents(window);
        if (place && frame && place->first - (*frame)[0] == left && place->second - (*frame)[2] == barTop)
            return true;
    }
    return false;
}

// Walks an open menu downwards, reading after each key which item the program says it reached, and
// stops on the wanted one without choosing it: Return is left to the caller. On failure the menu
// may still be open, and why, if given, says what went wrong.
bool ReadweaverProcess::walkMenuTo(const fs::path& log, const std::string& menu, const std::string& item, std::string* why)
{
    const std::string at = "menu \"" + menu + "\" at ";
    std::string first;
    for (int press = 0; press < 100; ++press) {
        const int before = occurrences(log, at);
        xdotool({"key", "Down"});
        if (!ProcessDriver::waitForMore(log, at, before, 5s)) {
            if (why)
                *why = "the menu did not follow the arrow key";
            return false;
        }
        const std::string text = readFile(log);
        const std::size_t start = text.rfind(at) + at.size();
        const std::string reached = text.substr(start, text.find('\n', start) - start);
        // A title that opens a dialog ends in an ellipsis, which the caller may leave out.
        if (reached == item || reached == item + "\u2026" || reached == item + "...")
            return true;
        // Back at the first item means the menu has wrapped round. With Open, Save and Quit, the
        // fourth Down reaches Open again, and the walk ends without trying all 100 presses.
        if (reached == first)
            break;
        if (first.empty())
            first = reached;
    }
    if (why)
        *why = "\"" + item + "\" is not an enabled item of the " + menu + " menu";
    return false;
}

// Presses an arrow key a fixed number of times and lets the menu report a new item after each
// press, so none is sent to a menu still busy with the last. The first press without an answer
// records a failure and ends the walk.
bool ReadweaverProcess::pressInMenu(const fs::path& log, const std::string& menu, const std::string& key, int presses)
{
    const std::string at = "menu \"" + menu + "\" at ";
    for (int press = 0; press < presses; ++press) {
        const int moved = occurrences(log, at);
        xdotool({"key", key});
        if (!ProcessDriver::waitForMore(log, at, moved, 10s)) {
            ADD_FAILURE() << "the " << menu << " menu did not follow " << key << " " << press + 1 << "\n" << readFile(log);
            return false;
        }
    }
    return true;
}

// Right opens the submenu of the item the walk has reached, so the highlight must already stand on
// it. The count taken before the key keeps an earlier opening of the same submenu from passing for
// this one.
bool ReadweaverProcess::openSubmenu(const fs::path& log, const std::string& submenu)
{
    const std::string opened = "menu \"" + submenu + "\" open";
    const int before = occurrences(log, opened);
    xdotool({"key", "Right"});
    if (ProcessDriver::waitForMore(log, opened, before, 10s))
        return true;
    ADD_FAILURE() << "the " << submenu << " submenu did not open\n" << readFile(log);
    return false;
}

void ReadweaverProcess::chooseFromMenu(const std::string& windowTitle, const std::string& menu, const std::string& item)
{
    chooseFromMenu(log_, windowTitle, menu, item);
}

// Opens the menu, walks to the item by name and takes it. The awaited text is only the beginning
// of the trace line, so an item whose title ends in an ellipsis can be named without it here too.
void ReadweaverProcess::chooseFromMenu(const fs::path& log, const std::string& windowTitle, const std::string& menu, const std::string& item)
{
    ASSERT_NO_FATAL_FAILURE(openMenu(log, windowTitle, menu));
    std::string why;
    ASSERT_TRUE(walkMenuTo(log, menu, item, &why)) << why << "\n" << readFile(log);
    const std::string chose = "menu \"" + menu + "\" chose " + item;
    const int chosen = occurrences(log, chose);
    xdotool({"key", "Return"});
    ASSERT_TRUE(ProcessDriver::waitForMore(log, chose, chosen, 10s)) << readFile(log);
}

void ReadweaverProcess::openMenu(const std::string& windowTitle, const std::string& menu)
{
    openMenu(log_, windowTitle, menu);
}

// Finds the menu's title in the bar from the program's last report of its place and clicks its
// middle: x 10 and width 40 give 30. Failures are fatal only within this function, so a caller
// that must not go on has to check for them.
void ReadweaverProcess::openMenu(const fs::path& log, const std::string& windowTitle, const std::string& menu)
{
    const std::string marker = "bar \"" + windowTitle + "\" " + menu + " at ";
    ASSERT_TRUE(waitForText(log, marker)) << readFile(log);
    const std::string text = readFile(log);
    std::istringstream place(text.substr(text.rfind(marker) + marker.size()));
    int x = 0, y = 0, w = 0, h = 0;
    place >> x >> y >> w >> h;
    const std::string opened = "menu \"" + menu + "\" open";
    // Counted before the click: a menu opened earlier in the run has left the same line in the
    // log.
    const int openedBefore = occurrences(log, opened);
    pointerTo(x + w / 2, y + h / 2);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForMore(log, opened, openedBefore)) << readFile(log);
}

// The log's length in bytes at this moment. Take it just before sending input; the waits that
// accept a mark then consider only lines written after it.
std::size_t ReadweaverProcess::logMark(const fs::path& log)
{
    return readFile(log).size();
}

// Finds the first complete trace line at or after from that begins and ends as asked, and returns
// the offset of its start. Empty ends accept any ending, and npos means none yet.
std::size_t ReadweaverProcess::traceLineAfter(const std::string& text, std::size_t from, const std::string& begins, const std::string& ends)
{
    const std::string prefix = "screen: " + begins;
    for (std::size_t at = text.find(prefix, from); at != std::string::npos; at = text.find(prefix, at + 1)) {
        // The words may also turn up in the middle of another line, as in quoted text; only a
        // match at the start of a line is a report of its own.
        if (at != 0 && text[at - 1] != '\n')
            continue;
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return std::string::npos;  // the line is still being written
        const std::string line = text.substr(at, end - at);
        if (ends.empty() || (line.size() >= ends.size() && line.compare(line.size() - ends.size(), ends.size(), ends) == 0))
            return at;
    }
    return std::string::npos;
}

// Tells whether the program has come to rest after from. That is either its report of being idle,
// or the opening of a print, page setup or file dialog, where it waits for the user inside the
// dialog.
bool ReadweaverProcess::waitsAfter(const std::string& text, std::size_t from)
{
    if (traceLineAfter(text, from, "idle after input") != std::string::npos)
        return true;
    for (const char* opened : {"print dialog open ", "page setup open"})
        if (traceLineAfter(text, from, opened) != std::string::npos)
            return true;
    // Two forms are tried for each kind: the first requires the line to end in the kind and "open"
    // and lets other words stand before them, the second requires them right at the front and lets
    // more follow.
    for (const char* kind : {"open", "save", "folder"})
        if (traceLineAfter(text, from, "file dialog ", std::string(" ") + kind + " open") != std::string::npos
            || traceLineAfter(text, from, std::string("file dialog ") + kind + " open") != std::string::npos)
            return true;
    return false;
}

// Waits until the input has arrived times times after mark and the program has come to rest after
// the last arrival. Needing both keeps the next step of a case from overtaking the handling of
// this one. A timeout records a failure and shows the log from the mark on.
bool ReadweaverProcess::programTookInput(const fs::path& log, std::size_t mark, const std::string& begins, const std::string& ends,
                                         std::chrono::milliseconds limit, int times)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string text;
    std::size_t received = std::string::npos;
    while (std::chrono::steady_clock::now() < deadline) {
        text = readFile(log);
        // The search starts one past received, so mark - 1 makes it begin exactly at mark. With
        // mark 500 and lines at 520 and 560, two rounds search from 500 and from 521, and rest is
        // then looked for from 561.
        received = mark > 0 ? mark - 1 : std::string::npos;
        for (int line = 0; line < times; ++line) {
            const std::size_t from = received == std::string::npos ? 0 : received + 1;
            received = traceLineAfter(text, from, begins, ends);
            if (received == std::string::npos)
                break;
        }
        if (received != std::string::npos && waitsAfter(text, received + 1))
            return true;
        std::this_thread::sleep_for(kLookPeriod);
    }
    // The message separates input that did not arrive the asked number of times from input that
    // arrived but after which the program did not come to rest.
    ADD_FAILURE() << "waited " << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s for the program to "
                  << (received == std::string::npos ? "get " : "handle ") << "the input it says as \"" << begins << "..." << ends
                  << "\"\n" << text.substr(std::min(mark, text.size()));
    return false;
}

// Like programTookInput, but satisfied once the input has arrived. It suits windows that run a
// loop of their own, such as the Feature Editor, where waiting for the idle report would not fit.
bool ReadweaverProcess::programGotInput(const fs::path& log, std::size_t mark, const std::string& begins, const std::string& ends,
                                        std::chrono::milliseconds limit, int times)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
        text = readFile(log);
        std::size_t received = mark > 0 ? mark - 1 : std::string::npos;
        for (int line = 0; line < times && (line == 0 || received != std::string::npos); ++line)
            received = traceLineAfter(text, received == std::string::npos ? 0 : received + 1, begins, ends);
        if (received != std::string::npos)
            return true;
        std::this_thread::sleep_for(kLookPeriod);
    }
    ADD_FAILURE() << "waited " << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s for the program to get "
                  << times << " of the input it says as \"" << begins << "..." << ends << "\"\n" << text.substr(std::min(mark, text.size()));
    return false;
}

// Waits for the program to come to rest after the last mention of what. The place is looked up
// afresh each time, so when the text is logged again, rest has to follow that later mention.
bool ReadweaverProcess::programIdleAfter(const fs::path& log, const std::string& what, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
        text = readFile(log);
        const std::size_t said = text.rfind(what);
        if (said != std::string::npos && waitsAfter(text, said))
            return true;
        std::this_thread::sleep_for(kLookPeriod);
    }
    ADD_FAILURE() << "waited " << std::chrono::duration_cast<std::chrono::seconds>(limit).count()
                  << " s for the program to handle \"" << what << "\"\n" << text;
    return false;
}

// The mark is set between the pointer's move and the click, so what the move itself caused in the
// log lies before it.
bool ReadweaverProcess::clickPointAndWait(const fs::path& log, const std::string& title, int x, int y)
{
    pointerTo(x, y);
    const std::size_t mark = logMark(log);
    xdotool({"click", "1"});
    return programTookInput(log, mark, "mouse down at ", " in \"" + title + "\"");
}

bool ReadweaverProcess::clickAndWait(const std::string& title, int h, int v)
{
    return clickAndWait(log_, title, h, v);
}

bool ReadweaverProcess::clickAndWait(const fs::path& log, const std::string& title, int h, int v)
{
    auto [x, y] = contentPoint(log, title, h, v);
    return clickPointAndWait(log, title, x, y);
}

bool ReadweaverProcess::keyAndWait(const std::string& title, const std::string& key)
{
    return keyAndWait(log_, title, key);
}

// Presses one key and waits until it has been handled. An empty title accepts the key in whichever
// window gets it.
bool ReadweaverProcess::keyAndWait(const fs::path& log, const std::string& title, const std::string& key)
{
    const std::size_t mark = logMark(log);
    xdotool({"key", "--clearmodifiers", key});
    return programTookInput(log, mark, title.empty() ? "key down in \"" : "key down in \"" + title + "\"", {});
}

// Returns as soon as the window reports the key, without waiting for it to be handled.
// keyAndAnswered builds on this and uses the socket to learn when the handling is over.
bool ReadweaverProcess::keyReceived(const fs::path& log, const std::string& title, const std::string& key)
{
    const std::size_t mark = logMark(log);
    xdotool({"key", "--clearmodifiers", key});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (traceLineAfter(readFile(log), mark, "key down in \"" + title + "\"") == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "waited 20 s for \"" << title << "\" to get " << key << "\n" << readFile(log).substr(mark);
            return false;
        }
        std::this_thread::sleep_for(kLookPeriod);
    }
    return true;
}

// Waits for one key report per byte of text: "gaattc" has to bring six. Use it with plain ASCII,
// since a character of several bytes would be counted more than once.
bool ReadweaverProcess::typeAndWait(const std::string& title, const std::string& text, int delayMs)
{
    const std::size_t mark = logMark(log_);
    xdotool({"type", "--delay", std::to_string(delayMs), text});
    return programTookInput(log_, mark, "key down in \"" + title + "\"", {}, 20s, int(text.size()));
}

bool ReadweaverProcess::typeAndReceived(const std::string& title, const std::string& text, int delayMs)
{
    const std::size_t mark = logMark(log_);
    xdotool({"type", "--delay", std::to_string(delayMs), text});
    return programGotInput(log_, mark, "key down in \"" + title + "\"", {}, 20s, int(text.size()));
}

// Waits for the button's release to arrive, not for the program to come to rest, so it can be used
// in a dialog that runs its own loop.
bool ReadweaverProcess::clickAndReceived(const std::string& title, int h, int v)
{
    auto [x, y] = contentPoint(log_, title, h, v);
    pointerTo(x, y);
    const std::size_t mark = logMark(log_);
    xdotool({"click", "1"});
    return programGotInput(log_, mark, "mouse up in \"" + title + "\"", {});
}

// The last activation in the log must name this title, and no line after it may say the same title
// became inactive. An alert has no title, so it is asked for with an empty one.
bool ReadweaverProcess::programHasActive(const fs::path& log, const std::string& title)
{
    const std::string text = readFile(log);
    const std::size_t last = text.rfind("\nscreen: active \"");
    if (last == std::string::npos || text.substr(last, text.find('\n', last + 1) - last) != "\nscreen: active \"" + title + "\"")
        return false;
    return text.find("\nscreen: inactive \"" + title + "\"\n", last) == std::string::npos;
}

bool ReadweaverProcess::activate(const std::string& window, const std::string& title)
{
    return activate(log_, window, title);
}

// Returns when the program itself reports the activation, which can come later than the X
// server's; a key sent in between could still go to the old window. The window number and the
// title must belong to the same window.
bool ReadweaverProcess::activate(const fs::path& log, const std::string& window, const std::string& title)
{
    // Asked again after 2, 4 and 8 s, then waited for up to 16: a window the X server already
    // has active (a dialog back from the file chooser) may not be said active again until the
    // window manager hands it the activation anew, and asking again costs nothing.
    for (int attempt = 0; attempt < 4; ++attempt) {
        xdotool({"windowactivate", "--sync", window});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 << attempt);
        while (std::chrono::steady_clock::now() < deadline) {
            if (programHasActive(log, title))
                return true;
            std::this_thread::sleep_for(kLookPeriod);
        }
    }
    ADD_FAILURE() << "waited 30 s for the program to take the activation of \"" << title << "\"\n" << readFile(log);
    return false;
}

// Sends a key to a window by its title alone: it waits for the window to show, makes it active and
// returns once the key has been handled. The first step that fails ends it with false.
bool ReadweaverProcess::keyToWindow(const std::string& title, const std::string& key)
{
    if (!waitForText(log_, "shown \"" + title + "\"")) {
        ADD_FAILURE() << "waited 30 s for \"" << title << "\" to show\n" << readFile(log_);
        return false;
    }
    return activate(shownWindowNamed(title), title) && keyAndWait(title, key);
}

// Both points are screen points, as contentPoint gives them. The pointer has to be at the start
// before the button goes down, since that is where the drag begins.
bool ReadweaverProcess::dragAndWait(const std::string& title, std::pair<int, int> from, std::pair<int, int> to)
{
    pointerTo(from.first, from.second);
    const std::size_t mark = logMark(log_);
    xdotool({"mousedown", "1"});
    pointerTo(to.first, to.second);
    xdotool({"mouseup", "1"});
    return programTookInput(log_, mark, "mouse up in \"" + title + "\"", {});
}

// Sends the click and returns without waiting for its effect. Callers then wait for what the click
// should bring, such as a dialog; clickAndWait waits by itself.
void ReadweaverProcess::clickAt(const std::string& title, int h, int v)
{
    auto [x, y] = contentPoint(log_, title, h, v);
    pointerTo(x, y);
    xdotool({"click", "1"});
}

// Clicks the first item of a project window, a fixed 25, 74 into its content. For 2 one xdotool
// call sends both clicks 80 ms apart, so that they count as a double click whatever starting a
// process costs. Any other number sends a single click.
void ReadweaverProcess::clickFirstRow(const fs::path& log, const std::string& projectTitle, int clicks)
{
    auto [x, y] = contentPoint(log, projectTitle, 25, 74);
    pointerTo(x, y);
    if (clicks == 2)
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    else
        xdotool({"click", "1"});
}

// Waits for as many button releases as clicks were asked for, so clicks should be 1 or 2, the
// numbers clickFirstRow really sends.
bool ReadweaverProcess::clickFirstRowAndWait(const fs::path& log, const std::string& projectTitle, int clicks)
{
    const std::size_t mark = logMark(log);
    clickFirstRow(log, projectTitle, clicks);
    return programTookInput(log, mark, "mouse up in \"" + projectTitle + "\"", {}, 20s, clicks);
}

bool ReadweaverProcess::wheelAndWait(const std::string& title, const std::string& button, int turns)
{
    return wheelAndWait(log_, title, button, turns);
}

// The X server delivers wheel turns as presses of a button, so button is its number as text. One
// wheel report is awaited for each turn.
bool ReadweaverProcess::wheelAndWait(const fs::path& log, const std::string& title, const std::string& button, int turns)
{
    const std::size_t mark = logMark(log);
    xdotool({"click", "--repeat", std::to_string(turns), "--delay", "50", button});
    return programTookInput(log, mark, "wheel in \"" + title + "\"", {}, 20s, turns);
}

bool ReadweaverProcess::windowGone(const std::string& title)
{
    // Looked for over the test's own X connection, as shownWindowNamed looks.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    SpawnedLookPauses pauses;
    do {
        if (XServerQuestions::shownWindowsNamed(title).empty())
            return true;
        pauses.pause();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// For titles known only by a pattern, which xdotool matches where the exact lookup of windowGone
// cannot. Empty output means no visible window fits; xdotool's status for that is taken in but not
// treated as a failure.
bool ReadweaverProcess::windowGoneMatching(const std::string& pattern)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    SpawnedLookPauses pauses;
    do {
        int status = -1;
        if (run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", pattern}, &status).empty())
            return true;
        pauses.pause();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Takes the first visible window of the program that has an empty name for the alert. Another
// nameless window would be taken as well, so where one may be showing, the trace has to decide, as
// featureEditorAfterChoice does.
std::string ReadweaverProcess::alertOnScreen()
{
    int status = -1;
    std::istringstream windows(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--class", "^Readweaver$"}, &status));
    for (std::string window; std::getline(windows, window);) {
        // Output that is not purely digits, such as a message from xdotool, is no window number
        // and must not be passed on as one.
        if (window.empty() || !std::all_of(window.begin(), window.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        if (XServerQuestions::nameIsEmpty(window))
            return window;
    }
    return {};
}

// Compares whole lines, so window 123 is not found in 1234.
bool ReadweaverProcess::stillShown(const std::string& window)
{
    std::istringstream windows(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--class", "^Readweaver$"}));
    for (std::string line; std::getline(windows, line);)
        if (line == window)
            return true;
    return false;
}

bool ReadweaverProcess::alertGone(const std::string& alert)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    SpawnedLookPauses pauses;
    while (stillShown(alert)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pauses.pause();
    }
    return true;
}

// Waits for an alert and makes it active without answering it, so the caller can choose the key.
// An empty string means none came or it did not take the activation, and a failure has then been
// recorded.
std::string ReadweaverProcess::alertActivated()
{
    std::string alert;
    SpawnedLookPauses pauses;
    for (const auto shows = std::chrono::steady_clock::now() + 10s; (alert = alertOnScreen()).empty() && std::chrono::steady_clock::now() < shows;)
        pauses.pause();
    if (alert.empty()) {
        ADD_FAILURE() << "waited 10 s for an alert on the screen\n" << readFile(log_);
        return {};
    }
    return activate(alert, "") ? alert : std::string();
}

void ReadweaverProcess::answerAlertWithReturn()
{
    answerAlertWith("Return");
}

// Waits up to ten seconds for an alert, activates it and presses key, and repeats this only while
// that same window is still there. An alert that follows with a window of its own is left for the
// next call.
void ReadweaverProcess::answerAlertWith(const std::string& key)
{
    std::string alert;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    SpawnedLookPauses pauses;
    while ((alert = alertOnScreen()).empty() && std::chrono::steady_clock::now() < deadline)
        pauses.pause();
    ASSERT_FALSE(alert.empty()) << "no alert on the screen\n" << readFile(log_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Not xdotool(): the alert may go between the look and the activation.
        (void)run({"/usr/bin/xdotool", "windowactivate", "--sync", alert});
        xdotool({"key", key});
        if (alertGone(alert))
            return;
    }
    ADD_FAILURE() << "the alert stays after " << key << "\n" << readFile(log_);
}

std::string ReadweaverProcess::projectWindow()
{
    // The program shows its project once its companion has come up and called back, which
    // the companion may take up to its own 30 s for on a loaded machine.
    if (!waitForText(log_, "shown \"sample.rwp\"", 90s))
        return {};
    return windowNamed("sample.rwp");
}

std::string ReadweaverProcess::newProject()
{
    const std::string window = projectWindow();
    EXPECT_FALSE(window.empty()) << readFile(log_);
    if (window.empty())
        return {};
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+n"});
    EXPECT_TRUE(waitForText(log_, "shown \"Untitled Project\"")) << readFile(log_);
    return windowNamed("Untitled Project");
}

// Selects the first row of the sample project and opens the table through the Assemble menu, three
// items up from its end. The choice is checked against the trace, so a menu in another order gives
// an empty string. The window is returned only once the program has come to rest after showing it.
std::string ReadweaverProcess::topSequenceTableFrom(const std::string& window)
{
    static const std::string kTitle = "Compare Bases to Top Sequence";
    xdotool({"windowactivate", "--sync", window});
    clickFirstRow(log_, "sample.rwp");
    openMenu("sample.rwp", "Assemble");
    for (int press = 0; press < 3; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    if (!waitForText(log_, "menu \"Assemble\" chose " + kTitle) || !waitForText(log_, "shown \"" + kTitle + "\""))
        return {};
    const std::string table = windowNamed(kTitle);
    if (table.empty() || !programIdleAfter(log_, "shown \"" + kTitle + "\""))
        return {};
    return table;
}

// One Down reaches the first enabled item of the Project menu, which has to be Select All Items;
// the trace line confirms it.
void ReadweaverProcess::selectAllItemsIn(const std::string& window, const std::string& title)
{
    xdotool({"windowactivate", "--sync", window});
    openMenu(title, "Project");
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Select All Items")) << readFile(log_);
}

// Saves starting xdotool when the pointer is already there. If the X server gives no place, the
// comparison is false and the move is made.
void ReadweaverProcess::pointerTo(int x, int y)
{
    if (XServerQuestions::pointerPlace() == std::optional<std::pair<int, int>>(std::pair{x, y}))
        return;
    xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

// Runs xdotool and records a failure, with the command's words and output, when its status is not
// 0; the case goes on. Where a failing call is acceptable, callers use run directly.
void ReadweaverProcess::xdotool(std::vector<std::string> args)
{
    args.insert(args.begin(), "/usr/bin/xdotool");
    int status = -1;
    const std::string said = run(args, &status);
    std::string call;
    for (std::size_t at = 1; at < args.size(); ++at)
        call += (at > 1 ? " " : "") + args[at];
    EXPECT_EQ(status, 0) << call << ": " << said;
}

std::string ReadweaverProcess::printFrontWindow(const std::string& window, const fs::path& pdf)
{
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+p"});
    return answerPrintDialog(pdf);
}

// Takes the open print dialog through Return, waits for the PDF and returns its text. The trace
// names pdf as the dialog opens, so the program must have been given that path beforehand.
std::string ReadweaverProcess::answerPrintDialog(const fs::path& pdf)
{
    EXPECT_TRUE(waitForText(log_, "print dialog open " + pdf.string())) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Print")});
    // Return once the dialog has the activation (the program says so): before, it went to
    // the window behind.
    const auto active = [this] {
        const std::string text = readFile(log_);
        const std::size_t opened = text.rfind("print dialog open ");
        return opened != std::string::npos && text.find("print dialog active", opened) != std::string::npos;
    };
    for (int tries = 0; tries < 1000 && !active(); ++tries)
        std::this_thread::sleep_for(kLookPeriod);
    EXPECT_TRUE(active()) << "waited 20 s for the print dialog to take the activation\n" << readFile(log_);
    const int chosen = occurrences(log_, "print dialog chose " + pdf.string());
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForMore(log_, "print dialog chose " + pdf.string(), chosen)) << readFile(log_);
    // A long trace fitted to one page writes for a while on a busy machine.
    std::string bytes;
    const auto written = std::chrono::steady_clock::now() + 60s;
    // A PDF ends with %%EOF, so its appearance means the file is written to the end. Should it not
    // come within a minute, the text is extracted from what is there and pdftotext's status tells.
    while ((bytes = readFile(pdf)).find("%%EOF") == std::string::npos && std::chrono::steady_clock::now() < written)
        std::this_thread::sleep_for(kLookPeriod);
    int status = -1;
    const std::string words = run({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"}, &status);
    EXPECT_EQ(status, 0);
    return words;
}

void ReadweaverProcess::expectCleanExit()
{
    expectCleanExit(log_);
}

// Requires the program to end within two minutes, by exiting and not through a signal, with status
// 0 and without a sanitizer report in the log. The status is looked at only after the wait has
// succeeded, since it is not filled in before.
void ReadweaverProcess::expectCleanExit(const fs::path& log)
{
    // On a machine that also builds, a sanitizer build once took past a minute to end after
    // it had answered the quit.
    ASSERT_TRUE(program_.wait(120s)) << "Readweaver did not quit\n" << readFile(log);
    EXPECT_TRUE(WIFEXITED(program_.status)) << readFile(log);
    EXPECT_EQ(WEXITSTATUS(program_.status), 0) << readFile(log);
    EXPECT_FALSE(sanitizerReported(readFile(log))) << readFile(log);
}

void ReadweaverProcess::screenshot(const std::string& name)
{
    screenshot(log_, name);
}

// Asks the running program for a picture with SIGUSR1 and waits for name to appear in the log. The
// name is not sent along: it must be the one the program gives its next picture, as the find tests
// ask for -1.png, then -2.png after a first picture without a number.
void ReadweaverProcess::screenshot(const fs::path& log, const std::string& name)
{
    ::kill(program_.pid, SIGUSR1);
    ASSERT_TRUE(waitForText(log, name)) << readFile(log);
}

// Sends one request over the socket in runtime and returns the answer without its closing line
// breaks, so it compares equal to a plain "1". With mustSucceed a status other than 0 fails the
// test; otherwise the error text comes back as the answer.
std::string ReadweaverProcess::scriptClient(const fs::path& runtime, std::vector<std::string> words, bool mustSucceed,
                                            std::chrono::seconds limit)
{
    words.insert(words.begin(), {RW_SCRIPT_CLIENT, "-s", (runtime / "Readweaver.sock").string()});
    int status = -1;
    std::string out = run(words, &status, limit);
    if (mustSucceed) {
        // Three words were put in front, so words[3] is the caller's first one; the message names
        // the request by it.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << words[3] << ": " << out;
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Makes a request whose answer may only come after further steps of the case. Keep the future: the
// destructor of one from std::async waits for the task. "no answer" stands for a client that did
// not end within the limit.
std::future<std::string> ReadweaverProcess::scriptClientLater(const fs::path& runtime, std::vector<std::string> words,
                                                              std::chrono::seconds limit)
{
    // The number is raised here, on the calling thread, so requests that run at the same time
    // write to files of their own.
    const fs::path out = folder_ / ("client-" + std::to_string(++laterClients_) + ".txt");
    words.insert(words.begin(), {RW_SCRIPT_CLIENT, "-s", (runtime / "Readweaver.sock").string()});
    return std::async(std::launch::async, [words, out, limit] {
        Child child;
        start(child, words, environmentWith({}), out);
        if (!child.wait(limit))
            return std::string("no answer");
        std::string text = readFile(out);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    });
}

// One draw per base from the caller's generator. mt19937 gives the same numbers with every
// standard library, and the plain remainder keeps that, so a fixed seed gives the same bases
// everywhere.
std::string RandomBases(std::mt19937& random, std::size_t length)
{
    std::string bases;
    for (std::size_t i = 0; i < length; ++i)
        bases.push_back("ACGT"[random() % 4]);
    return bases;
}

// Writes a FASTA file of pieces cut from reference. A cut near the end comes out shorter: start 90
// and length 20 in 100 bases give 10. A start beyond the end makes substr throw.
void writeCutReads(const fs::path& path, const std::string& reference,
                   const std::vector<std::pair<std::string, std::size_t>>& cuts, std::size_t length)
{
    std::ofstream out(path);
    for (const auto& [name, start] : cuts)
        out << ">" << name << "\n" << reference.substr(start, length) << "\n";
}

// Makes a genome of 3000 bases, a sample that differs from it at the planted positions, and 400
// reads of 100 bases from the sample, about 13 over each place. The seed is fixed, so the data is
// the same in each run. Planted positions must lie below 3000.
SimulatedSample::SimulatedSample(std::vector<std::size_t> planted) : snps(std::move(planted))
{
    std::mt19937 random(36);
    for (int i = 0; i < 3000; ++i)
        genome.push_back("ACGT"[random() % 4]);
    sample = genome;
    // A becomes G and everything else becomes A, so a planted base differs from the genome's.
    // Positions must be distinct, since an A planted twice would turn to G and back to A.
    for (std::size_t position : snps)
        sample[position] = sample[position] == 'A' ? 'G' : 'A';
    for (int read = 0; read < 400; ++read) {
        // The remainder by 2900 gives starts from 0 to 2899, so each read has its full 100 bases.
        const std::size_t start = random() % (sample.size() - 100);
        std::string bases = sample.substr(start, 100);
        // Reads with an odd number come from the other strand. Their start is still kept as the
        // place on the forward strand; expectReadsPlacedAsSimulated relies on both.
        if (read % 2)
            bases = reverseComplement(bases);
        reads.push_back(bases);
        starts.push_back(start);
    }
}

// AACG is turned round to GCAA and becomes CGTT. Whatever is not A, C or G ends up as A, so the
// input should hold only the four capital letters.
std::string SimulatedSample::reverseComplement(std::string bases)
{
    std::reverse(bases.begin(), bases.end());
    for (char& c : bases)
        c = c == 'A' ? 'T' : c == 'C' ? 'G' : c == 'G' ? 'C' : 'A';
    return bases;
}

// Writes the genome as FASTA and the reads as FASTQ with one quality letter per base. The names
// read0, read1 and so on carry the index by which an alignment is compared with starts later.
void SimulatedSample::write(const fs::path& genomeFile, const fs::path& readsFile) const
{
    std::ofstream(genomeFile) << ">genome\n" << genome << "\n";
    std::ofstream out(readsFile);
    for (std::size_t read = 0; read < reads.size(); ++read)
        out << "@read" << read << "\n" << reads[read] << "\n+\n" << std::string(reads[read].size(), 'I') << "\n";
}

// Leaves the case with the socket's folder in runtime_ and an empty Untitled Project in window_;
// client and choose depend on these two. The failures are fatal, so a case should wrap the call in
// ASSERT_NO_FATAL_FAILURE.
void ReadweaverToolProcess::launchForTools(const std::string& shotName, std::vector<std::string> environment)
{
    runtime_ = privateRuntime();
    environment.insert(environment.end(), {"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
                                           "RW_SCREENSHOT=" + screenshotPath(shotName).string(),
                                           "CORVANT_LOG=" + companionLog().string()});
    launch(std::move(environment));
    window_ = newProject();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    // The first picture is taken a second after the first window shows; a menu opened while it
    // is taken may close again on a loaded machine, so the case starts once it is written.
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
}

// Brings a single read in through a FASTA file and opens its window with a double click. The
// header's first word has to be read-1, the title waited for below. The window comes back through
// editor because a function that uses ASSERT must return void.
void ReadweaverToolProcess::openReadWindow(const std::string& shotName, const std::string& header, const std::string& bases, std::string& editor)
{
    const fs::path reads = folder_ / "reads.fasta";
    std::ofstream(reads) << ">" << header << "\n" << bases << "\n";
    ASSERT_NO_FATAL_FAILURE(launchForTools(shotName));
    EXPECT_EQ(client({"open", reads.string()}), "");
    // The open request may be answered before the read is there; the row can be clicked only once
    // fragment 1 has the expected bases.
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, bases), bases) << readFile(log_);

    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"read-1\"")) << readFile(log_);
    editor = windowNamed("read-1");
    ASSERT_FALSE(editor.empty());
    xdotool({"windowactivate", "--sync", editor});
}

// For a file that brings exactly one item into an otherwise empty project: a count of 1 is
// awaited, and the item's own name then serves as the title of its window. launchForTools must
// have run before.
void ReadweaverToolProcess::openImportedWindow(const fs::path& file, std::string& name)
{
    EXPECT_EQ(client({"open", file.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    name = client({"get", "name", "fragment", "1"});
    ASSERT_FALSE(name.empty());
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"" + name + "\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed(name)});
}

fs::path ReadweaverToolProcess::companionLog() const
{
    return folder_ / "corvant.log";
}

// times is the total since the log began, not the number of new calls, so a second look in the
// same case asks for 2.
bool ReadweaverToolProcess::companionBrowserShown(int times, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (occurrences(companionLog(), "browseExternalData: ") < times) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kLookPeriod);
    }
    return true;
}

// Lets a refused request come back as text instead of failing the test. eventually needs this,
// since its early looks may ask for something that is not there yet.
std::string ReadweaverToolProcess::client(std::vector<std::string> words)
{
    return scriptClient(runtime_, std::move(words), false);
}

std::string ReadweaverToolProcess::clientWaiting(std::vector<std::string> words, std::chrono::seconds limit)
{
    return scriptClient(runtime_, std::move(words), false, limit);
}

// The program answers the socket from its run loop, so once an answer to a harmless question is
// back, the key received before it has been dealt with.
bool ReadweaverToolProcess::keyAndAnswered(const std::string& title, const std::string& key)
{
    if (!keyReceived(log_, title, key))
        return false;
    (void)client({"count", "windows"});
    return true;
}

// Waits until the window is the active one on the X server. After ten seconds the number is
// returned all the same; an empty string means only that the window did not show.
std::string ReadweaverToolProcess::windowBroughtForward(const std::string& title)
{
    const std::string window = shownWindowNamed(title);
    if (window.empty())
        return {};
    (void)client({"count", "fragments"});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    SpawnedLookPauses pauses;
    while (firstWindowNumber(run({"/usr/bin/xdotool", "getactivewindow"})) != window && std::chrono::steady_clock::now() < deadline)
        pauses.pause();
    return window;
}

// Repeats a request until the answer is wanted and returns the last one, so that a caller's
// comparison shows what came instead. With "quit" the request itself is repeated until it is
// accepted with an empty answer.
std::string ReadweaverToolProcess::eventually(const std::vector<std::string>& words, const std::string& wanted,
                                              std::chrono::seconds limit)
{
    // Each look starts the client and has the program answer from its run loop: the first looks
    // come soon after one another, since most answers change within a moment, later ones at most
    // a fifth of a second apart. A fixed fifth of a second added up to a tenth on average to each
    // of the several hundred waits of this kind the roads make.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    SpawnedLookPauses pauses;
    std::string last;
    while ((last = client(words)) != wanted && std::chrono::steady_clock::now() < deadline)
        pauses.pause();
    return last;
}

// The order matters: the quit that saves, the end of the process, and only then the reading of the
// file, so the project seen is the one finally written.
void ReadweaverToolProcess::quitSavingAndReadBack(HXCounted<CProject>& project)
{
    EXPECT_EQ(eventually({"quit", "save"}, "", 60s), "") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(expectCleanExit());
    project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    ASSERT_NE(project->GetRootFolder(), nullptr);
}

// Walks a counted number of presses and then compares the chosen title exactly, including an
// ellipsis at its end. A different item gives false without a recorded failure; the caller's
// assertion reports it.
bool ReadweaverToolProcess::chooseInWindow(const std::string& windowTitle, const std::string& menu, const std::string& key, int presses,
                                           const std::string& item)
{
    const std::string chose = "menu \"" + menu + "\" chose ";
    const int before = occurrences(log_, chose);
    openMenu(windowTitle, menu);
    // Each press once the menu has moved to the next item, so none is lost to a menu still
    // taking the keyboard.
    const std::string reached = "menu \"" + menu + "\" at ";
    for (int press = 0; press < presses; ++press) {
        const int moved = occurrences(log_, reached);
        xdotool({"key", key});
        if (!ProcessDriver::waitForMore(log_, reached, moved, 10s)) {
            ADD_FAILURE() << "the " << menu << " menu did not follow " << key << " " << press + 1;
            return false;
        }
    }
    xdotool({"key", "Return"});
    if (!waitForMore(log_, chose, before))
        return false;
    const std::string text = readFile(log_);
    const std::size_t at = text.rfind(chose) + chose.size();
    return text.substr(at, text.find('\n', at) - at) == item;
}

// Walks by name, so the item's place in the menu does not matter, and item may be given without
// its ellipsis. An item that is not enabled gives false.
bool ReadweaverToolProcess::chooseNamedInWindow(const std::string& windowTitle, const std::string& menu, const std::string& item)
{
    const std::string chose = "menu \"" + menu + "\" chose " + item;
    const int before = occurrences(log_, chose);
    openMenu(windowTitle, menu);
    if (!walkMenuTo(log_, menu, item))
        return false;
    xdotool({"key", "Return"});
    return ProcessDriver::waitForMore(log_, chose, before, 10s);
}

void ReadweaverToolProcess::choose(const std::string& menu, const std::string& key, int presses)
{
    chooseWalking(menu, key, presses, {});
}

// With 0 presses the key is not used; the item is reached by name alone.
void ReadweaverToolProcess::choose(const std::string& menu, const std::string& item)
{
    chooseWalking(menu, "Down", 0, item);
}

// The mark is taken before the menu is opened, so both the editor and a question that comes in its
// place are found after it.
void ReadweaverToolProcess::openFeatureEditor(const std::string& windowTitle, const std::string& dialog)
{
    const std::size_t chosen = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(windowTitle, "Project", "Edit Features"));
    ASSERT_NO_FATAL_FAILURE(featureEditorAfterChoice(chosen, dialog));
}

void ReadweaverToolProcess::featureEditorAfterChoice(std::size_t chosen, const std::string& dialog)
{
    // Which came first is the program's word: an alert says what it asks as it shows. (A window
    // of the program without a name was taken for the question, but the Feature Editor is one as
    // the X server maps it: the Return meant for the question closed the editor.)
    const std::string editorShown = "shown \"" + dialog + "\"";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::string said;
    // Only the log after the mark is read, so an editor or alert from earlier in the run does not
    // end the wait.
    while ((said = readFile(log_).substr(chosen)).find(editorShown) == std::string::npos && said.find("alert says \"") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waited 20 s for the Feature Editor or its question\n" << said;
        std::this_thread::sleep_for(kLookPeriod);
    }
    if (said.find(editorShown) == std::string::npos) {
        ASSERT_NO_FATAL_FAILURE(answerAlertWith("Return"));
    }
    ASSERT_TRUE(waitForText(log_, editorShown)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
}

// Renames whatever is selected in the Untitled Project. The dialog's earlier showings are counted
// first, so the call can be repeated within one run, and the question over the socket lets the
// program get round its loop before the typing starts.
void ReadweaverToolProcess::renameSelectedItem(const std::string& name)
{
    xdotool({"windowactivate", "--sync", window_});
    const int named = occurrences(log_, "shown \"Name\"");
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Project", "Rename Item"));
    ASSERT_TRUE(waitForMore(log_, "shown \"Name\"", named)) << readFile(log_);
    const std::string nameDialog = windowNamed("Name");
    ASSERT_FALSE(nameDialog.empty());
    xdotool({"windowactivate", "--sync", nameDialog});
    (void)client({"count", "fragments"});
    xdotool({"type", "--delay", "10", name});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Name")) << readFile(log_);
}

void ReadweaverToolProcess::chooseWalking(const std::string& menu, const std::string& key, int presses, const std::string& item)
{
    // A window that comes or goes while the menu is open (a run's notice closing, say) closes
    // the menu: before the keys, it is opened anew; after them the keys reached nothing, and
    // the whole walk is made again.
    const std::string closed = "menu \"" + menu + "\" closed without a choice";
    const std::string chose = "menu \"" + menu + "\" chose ";
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Both counts are taken before the menu opens. Later, a higher count of closings means the
        // menu went away under the walk, and a higher count of choices means the walk succeeded.
        const int closedBefore = occurrences(log_, closed);
        const int choseBefore = occurrences(log_, chose);
        xdotool({"windowactivate", "--sync", window_});
        openMenu(windowTitle_, menu);
        // On the last of the three attempts the walk goes on in spite of the closing, so that it
        // ends in a recorded failure and not in silence.
        if (occurrences(log_, closed) != closedBefore && attempt < 2)
            continue;
        if (!item.empty()) {
            std::string why;
            if (!walkMenuTo(log_, menu, item, &why)) {
                if (occurrences(log_, closed) != closedBefore && attempt < 2)
                    continue;
                ADD_FAILURE() << why << "\n" << readFile(log_);
                return;
            }
        }
        // A walk by name sees a menu that closed under it; counted presses each wait until the
        // menu has moved to the next item, and start again when it closed instead.
        const std::string at = "menu \"" + menu + "\" at ";
        bool followed = true;
        for (int press = 0; press < presses && followed; ++press) {
            const int moved = occurrences(log_, at);
            xdotool({"key", key});
            followed = ProcessDriver::waitForMore(log_, at, moved, 10s);
        }
        if (!followed) {
            if (occurrences(log_, closed) != closedBefore && attempt < 2)
                continue;
            ADD_FAILURE() << "the " << menu << " menu did not follow " << key << "\n" << readFile(log_);
            return;
        }
        xdotool({"key", "Return"});
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (occurrences(log_, chose) == choseBefore && occurrences(log_, closed) == closedBefore
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kLookPeriod);
        // Only a menu that closed without a choice leads to another attempt. When neither line
        // came within ten seconds the function returns as well, and callers look for the choice in
        // the trace themselves.
        if (occurrences(log_, chose) != choseBefore || occurrences(log_, closed) == closedBefore)
            return;
    }
}

void ReadweaverToolProcess::selectAll()
{
    choose("Project", "Select All Items");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Select All Items")) << readFile(log_);
}

// Assembles all items of the open project and dismisses the report. The report must be the active
// window before Return is sent, or the key would go to the project behind it.
void ReadweaverToolProcess::assembleEverything(const std::string& shot)
{
    ASSERT_NO_FATAL_FAILURE(selectAll());
    ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Automatically"));
    ASSERT_TRUE(waitForText(log_, "shown \"Assembly Completed\"", 120s)) << readFile(log_);
    const std::string report = windowBroughtForward("Assembly Completed");
    ASSERT_FALSE(report.empty()) << readFile(log_);
    if (!shot.empty())
        screenshot(shot);
    xdotool({"windowactivate", "--sync", report});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Assembly Completed")) << readFile(log_);
}

// Opens the dialog, hands it the reads and starts the run with Return. It does not wait for the
// run to end; the caller waits for the result.
void ReadweaverToolProcess::startBwaMem(const fs::path& reads, const std::string& shot)
{
    choose("Assemble", "BWA-MEM Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose BWA-MEM Alignment")) << readFile(log_);
    const std::string dialog = "Align Using BWA-MEM";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 55 + 10);
    answerFileDialog(log_, "open", reads);
    ASSERT_TRUE(clickAndWait(dialog, 10 + 270 + 8, 305 + 19 + 7));
    if (!shot.empty())
        screenshot(shot);
    xdotool({"key", "Return"});
}

// Compares the kept alignment with the places the reads were cut from. The number in a read's name
// leads to its start, and an odd number means it was written reversed; both must agree with the
// record.
void ReadweaverToolProcess::expectReadsPlacedAsSimulated(const SimulatedSample& simulation)
{
    std::vector<fs::path> alignments;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
        if (entry.path().filename() == "sorted_alignment.bam")
            alignments.push_back(entry.path());
    ASSERT_EQ(alignments.size(), 1u) << "one alignment kept in the run folder";
    int status = -1;
    // The filter 0x900 leaves out secondary (0x100) and supplementary (0x800) records, so one
    // record per read remains and the count of 1 below can be exact.
    const std::string records = run({"/usr/bin/samtools", "view", "-F", "0x900", alignments[0].string()}, &status);
    ASSERT_EQ(status, 0) << "samtools view failed on " << alignments[0];
    std::vector<int> seen(simulation.reads.size(), 0);
    std::size_t misplaced = 0;
    std::istringstream lines(records);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, cigar, reference;
        unsigned flag = 0;
        long position = 0;
        int quality = 0;
        fields >> name >> flag >> reference >> position >> quality >> cigar;
        ASSERT_EQ(name.rfind("read", 0), 0u) << line;
        const std::size_t read = std::stoul(name.substr(4));
        ASSERT_LT(read, simulation.reads.size()) << line;
        ++seen[read];
        // 0x4 marks an unmapped read. It has no place to compare, so it is counted as misplaced
        // and the rest is skipped.
        if (flag & 0x4) {
            ++misplaced;
            ADD_FAILURE() << name << " is unmapped";
            continue;
        }
        const bool reversed = flag & 0x10;
        // The clip that stands before the first aligned base on the genome's strand.
        const std::size_t letters = cigar.find_first_not_of("0123456789");
        const long clipped = letters != std::string::npos && cigar[letters] == 'S' ? std::stol(cigar.substr(0, letters)) : 0;
        // SAM positions count from 1 and name the first aligned base, not a clipped one. With
        // position 106 and 5S95M the read began at 106 - 1 - 5 = 100; with 100M nothing is taken
        // off for a clip.
        const long start = position - 1 - clipped;
        if (start != long(simulation.starts[read]) || reversed != bool(read % 2)) {
            ++misplaced;
            ADD_FAILURE() << name << " placed at " << start << (reversed ? " reversed" : " forward") << ", cut from "
                          << simulation.starts[read] << (read % 2 ? " reversed" : " forward");
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), std::ptrdiff_t(seen.size()))
        << "every read appears once as a primary record";
    EXPECT_EQ(misplaced, 0u);
}

// Exports before quitting, since only the running program has the unsaved state. Then project_ is
// pointed at the copy, so this and later calls of savedProject read it in place of the sample.
HXCounted<CProject> ReadweaverToolProcess::quitKeepingACopy()
{
    const fs::path copy = folder_ / "copy.rwp";
    EXPECT_EQ(client({"export-project", copy.string()}), "") << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    project_ = copy;
    return savedProject();
}

// Opens the first row of the sample project, which must be the contig, and makes its editor
// active. Failures give an empty string; toTheBases decides whether the editor is switched from
// the overview to the bases.
std::string ReadweaverContigRoad::openFirstContig(bool toTheBases)
{
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    if (!waitForText(log_, std::string("shown \"") + kEditorTitle + "\""))
        return {};
    const std::string editor = windowNamed(kEditorTitle);
    if (editor.empty() || !activate(editor, kEditorTitle))
        return {};
    if (toTheBases)
        showTheBases();
    return editor;
}

void ReadweaverContigRoad::showTheBases()
{
    // The click goes to a place on the screen, so the editor has to be in front first; the program
    // is asked for the name of its window 1 until it is this one.
    if (eventually({"get", "name", "window", "1"}, kEditorTitle) != kEditorTitle)
        ADD_FAILURE() << "the editor never came to the front: " << readFile(log_);
    const std::string pressed = std::string(" in \"") + kEditorTitle + "\"";
    const std::size_t before = countOf(readFile(log_), pressed);
    clickAt(kEditorTitle, kOverviewBasesButton, kStripMiddle);
    if (!waitForMore(log_, pressed, before))
        ADD_FAILURE() << "the Bases button's click never reached the editor: " << readFile(log_);
    (void)client({"count", "windows"});
}

// Replaces the sample by a contig of the given reads before the program starts, then opens its
// editor. reads must not be empty, because the last one's name is used to tell when the whole
// project has been loaded.
std::string ReadweaverContigRoad::openContigProject(const std::string& shots, const std::vector<PlacedRead>& reads, std::int32_t referenceRow)
{
    saveContigProject(project_, reads, referenceRow);
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath(shots).string()});
    window_ = projectWindow();
    EXPECT_FALSE(window_.empty()) << readFile(log_);
    const std::string last = reads.back().name;
    if (eventually({"get", "name", "fragment", std::to_string(reads.size()), "of", "contig", "1"}, last) != last) {
        ADD_FAILURE() << "the project's last read never came: " << readFile(log_);
        return {};
    }
    const std::string editor = openFirstContig();
    EXPECT_FALSE(editor.empty()) << readFile(log_);
    return editor;
}

std::array<int, 4> ReadweaverContigRoad::editorContent()
{
    return windowContent(kEditorTitle);
}

std::array<int, 4> ReadweaverContigRoad::windowContent(const std::string& title)
{
    (void)contentPoint(log_, title, 0, 0); // waits until the place holds
    return lastContentOf(readFile(log_), title);
}

// The middle of a cell on the screen. Rows count from 1 and columns from 0, so row 1, column 0
// lies half a cell right of kRowsLeft and half a cell below kFirstRowTop.
std::pair<int, int> ReadweaverContigRoad::cellPoint(int row, int column)
{
    return contentPoint(log_, kEditorTitle, kRowsLeft + column * kCellWidth + kCellWidth / 2,
                        kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2);
}

// Drags along a row in small steps while a key is held. The key goes down before the button and
// comes up after it, so the whole drag happens with it. From 100 to 130 with steps of 12 the
// pointer goes to 112 and 124 and then exactly to 130.
void ReadweaverContigRoad::dragInRowWith(const std::string& key, int row, int fromColumn, int toColumn, int pixelsPerStep)
{
    auto [fromX, fromY] = cellPoint(row, fromColumn);
    auto [toX, toY] = cellPoint(row, toColumn);
    pointerTo(fromX, fromY);
    xdotool({"keydown", key});
    xdotool({"mousedown", "1"});
    // At least one pixel per step: with 0 the loop below would never reach its end. The sign
    // follows the direction of the drag.
    const int step = (toX < fromX ? -1 : 1) * std::max(pixelsPerStep, 1);
    for (int x = fromX + step; step < 0 ? x > toX : x < toX; x += step)
        pointerTo(x, toY);
    pointerTo(toX, toY);
    xdotool({"mouseup", "1"});
    xdotool({"keyup", key});
}

void ReadweaverContigRoad::ctrlDragInRow(int row, int fromColumn, int toColumn, int pixelsPerStep)
{
    dragInRowWith("ctrl", row, fromColumn, toColumn, pixelsPerStep);
}

void ReadweaverContigRoad::clickStrip(int h)
{
    ASSERT_TRUE(clickAndWait(kEditorTitle, h, kStripMiddle));
}

// Lays bases out as a GenBank ORIGIN section: 60 to a line in blocks of ten, each line led by the
// 1-based number of its first base. 65 bases give a line numbered 1 and a line numbered 61 with
// five letters. head must end with a line break, as ORIGIN follows it directly.
std::string genBankText(const std::string& head, const std::string& bases)
{
    std::string text = head + "ORIGIN\n";
    for (std::size_t at = 0; at < bases.size(); at += 60) {
        char number[24];
        std::snprintf(number, sizeof number, "%9zu", at + 1);
        text += number;
        for (std::size_t block = at; block < std::min(at + 60, bases.size()); block += 10)
            text += " " + bases.substr(block, 10);
        text += "\n";
    }
    return text + "//\n";
}

// Shift is released before the wait, so a click that is not handled in time does not leave the key
// down for the steps after it.
void ReadweaverContigClickRoad::clickWithShift(int x, int y, bool shift, const std::string& title)
{
    pointerTo(x, y);
    const std::size_t mark = logMark(log_);
    if (shift)
        xdotool({"keydown", "shift"});
    xdotool({"click", "1"});
    if (shift)
        xdotool({"keyup", "shift"});
    EXPECT_TRUE(programTookInput(log_, mark, "mouse down at ", " in \"" + title + "\""));
}

// Clicks the name beside a row instead of one of its cells; rows count from 1, as in cellPoint.
void ReadweaverContigClickRoad::clickName(int row, bool shift)
{
    auto [x, y] = contentPoint(log_, kEditorTitle, kNameLeft, kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2);
    clickWithShift(x, y, shift);
}

void ReadweaverContigClickRoad::clickCell(int row, int column, bool shift)
{
    auto [x, y] = cellPoint(row, column);
    clickWithShift(x, y, shift);
}

// The line break belongs to the search, so the text must reach to the end of its line, while what
// stands before it on the line is left open. A timeout gives false without a recorded failure.
bool ReadweaverContigClickRoad::traceSaysAfter(std::size_t mark, const std::string& line)
{
    for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(kLookPeriod))
        if (readFile(log_).find(line + "\n", mark) != std::string::npos)
            return true;
    return false;
}

bool ReadweaverContigClickRoad::statusSaysAfter(std::size_t mark, const std::string& words)
{
    return traceSaysAfter(mark, "status says \"" + words + "\"");
}

// The last status line for use in failure messages; "(none)" when the window has said nothing yet.
std::string ReadweaverContigClickRoad::lastStatus()
{
    const std::string text = readFile(log_);
    const std::size_t at = text.rfind("status says \"");
    return at == std::string::npos ? std::string("(none)") : text.substr(at, text.find('\n', at) - at);
}

// Opens the Preferences and clicks the list on the left at height rowMiddle, which brings up that
// page. It is true only once the click has been handled, so the page can be used straight away.
bool ReadweaverPreferencesRoad::openPreferencesAt(const std::string& window, int rowMiddle)
{
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    if (!waitForText(log_, "shown \"Preferences\""))
        return false;
    return activate(windowNamed("Preferences"), "Preferences") && clickAndWait("Preferences", 50, rowMiddle);
}

// Trims fragment 1 through the menu and returns its bases before and after. The read is confirmed
// as selected first, since the command works on the selection. If the bases do not change within
// 20 seconds, both parts of the pair are the same.
std::pair<std::string, std::string> ReadweaverTrimmedTraceRoad::trimTheRead(const std::string& title)
{
    const std::string whole = client({"get", "bases", "fragment", "1"});
    xdotool({"windowactivate", "--sync", windowNamed(title)});
    clickFirstRow(log_, title);
    EXPECT_EQ(eventually({"get", "selected", "fragment", "1"}, "true"), "true");
    EXPECT_TRUE(chooseNamedInWindow(title, "Assemble", "Trim Ends Now")) << readFile(log_);
    std::string kept;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    SpawnedLookPauses pauses;
    while ((kept = client({"get", "bases", "fragment", "1"})) == whole && std::chrono::steady_clock::now() < deadline)
        pauses.pause();
    return {whole, kept};
}

// Cuts each read of 100 bases into its first and last 50, so 400 reads become 800, named read7_0
// and read7_1 for read 7.
void writeHalfReads(const SimulatedSample& simulation, const fs::path& readsFile)
{
    std::ofstream out(readsFile);
    for (std::size_t read = 0; read < simulation.reads.size(); ++read)
        for (std::size_t half = 0; half < 2; ++half)
            out << "@read" << read << "_" << half << "\n" << simulation.reads[read].substr(half * 50, 50) << "\n+\n"
                << std::string(50, 'I') << "\n";
}

// Imports the genome, selects it and opens the dialog, then gives it the halved reads. The run is
// left for the caller to start. write always produces both files, so the uncut reads go to
// unused.fq.
void ReadweaverMaqRoad::openMaqDialogWithReads(const SimulatedSample& simulation, const std::string& shotName)
{
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "short.fq";
    simulation.write(genomeFile, folder_ / "unused.fq");
    writeHalfReads(simulation, reads);
    ASSERT_NO_FATAL_FAILURE(launchForTools(shotName));
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "Maq Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Maq Alignment")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kMaqDialog + "\"", 60s)) << readFile(log_);
    clickAt(kMaqDialog, 29 + 80, 27 + 10); // "Select Reads File 1"
    answerFileDialog(log_, "open", reads);
}

// Interleaves the reads of two samples, each with its barcode of six letters in front and in its
// name. The loop runs over the first sample's reads, so the second must have at least as many. S3
// is listed with a barcode that no read is given.
void ReadweaverMultiplexRoad::writeMultiplexedReads(const SimulatedSample& first, const SimulatedSample& second, const fs::path& reads,
                                                    const fs::path& barcodes)
{
    std::ofstream out(reads);
    for (std::size_t read = 0; read < first.reads.size(); ++read)
        for (const auto& [sample, barcode] : {std::pair{&first, "ACGTAC"}, std::pair{&second, "TGCATG"}})
            out << "@" << barcode << "_read" << read << "\n"
                << barcode << sample->reads[read] << "\n+\n"
                << std::string(sample->reads[read].size() + 6, 'I') << "\n";
    std::ofstream(barcodes) << "S1\tACGTAC\nS2\tTGCATG\nS3\tGGGGGG\n";
}

void ReadweaverMultiplexRoad::chooseMultiplexBinning()
{
    clickAt("Untitled Project", 4 + 90 + 5 + 80, 4 + 11);
    ASSERT_TRUE(waitForText(log_, "menu \"Binning\" open")) << readFile(log_);
    // Each press once the menu has moved to the next item.
    for (int press = 0; press < 3; ++press) {
        const int moved = occurrences(log_, "menu \"Binning\" at ");
        xdotool({"key", "Down"});
        ASSERT_TRUE(ProcessDriver::waitForMore(log_, "menu \"Binning\" at ", moved, 10s))
            << "the Binning menu did not follow Down " << press + 1 << "\n" << readFile(log_);
    }
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Binning\" chose Multiplex Binning (MID)")) << readFile(log_);
}

// The title is put into the search pattern as it is, so it should hold no characters that mean
// something in a pattern. The window is brought to the front first if it shows, so that no other
// one covers the button.
void ReadweaverMultiplexRoad::clickClose(const std::string& monitor)
{
    const std::string shown = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + monitor + "$"}));
    if (!shown.empty())
        xdotool({"windowactivate", "--sync", shown});
    clickAt(monitor, 650 + 50, 340 + 10);
}

// Reads the short name the kernel keeps, which it cuts to 15 characters; compare longer program
// names with that in mind. processGone takes an empty result for a process that has ended.
std::string processName(pid_t process)
{
    std::string name = readFile(fs::path("/proc") / std::to_string(process) / "comm");
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// Counts the processes whose command line contains where. The arguments are separated by zero
// bytes there, so a text with a space that runs over two arguments is not found. A process that
// ends during the walk has nothing to read and is not counted.
int processesNaming(const std::string& where)
{
    int count = 0;
    std::error_code ignored;
    for (fs::directory_iterator entry("/proc", ignored), end; entry != end; entry.increment(ignored)) {
        const std::string pid = entry->path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        std::ifstream in(entry->path() / "cmdline", std::ios::binary);
        const std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (words.find(where) != std::string::npos)
            ++count;
    }
    return count;
}

// A child that has ended but has not been waited for still has its entry in /proc and so counts as
// there.
bool processGone(pid_t process, std::chrono::seconds limit)
{
    // A look reads one small file of /proc: as often as the log waits look.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!processName(process).empty()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kLookPeriod);
    }
    return true;
}

// Looks through the process's open descriptors for file, once, or for up to five seconds with
// wait. The file must exist, because canonical throws otherwise.
bool processHoldsOpen(pid_t pid, const fs::path& file, bool wait)
{
    // The links under fd give the resolved path, so one reached through a symbolic link would not
    // compare equal without this.
    const fs::path wanted = fs::canonical(file);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait ? 5 : 0);
    do {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "fd", ignored)) {
            // A descriptor may be closed between the listing and this look; the error code turns
            // that into an empty path that does not match.
            std::error_code unreadable;
            if (fs::read_symlink(entry.path(), unreadable) == wanted)
                return true;
        }
        if (!wait)
            break;
        std::this_thread::sleep_for(kLookPeriod);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Opens the contig's menu with the right button at a screen point and goes up from its end by a
// counted number of items. The trace must name item as the choice, so a wrong count is noticed. It
// returns after the command has been handled.
void ReadweaverContigMenuRoad::chooseFromContigMenuAt(int x, int y, int upPresses, const std::string& item, const std::string& shot)
{
    pointerTo(x, y);
    const int opened = occurrences(log_, "menu \"Contig\" open");
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" open", opened)) << readFile(log_);
    // Each press once the menu has moved to the next item, so none is lost to a menu still
    // taking the keyboard.
    for (int press = 0; press < upPresses; ++press) {
        const int moved = occurrences(log_, "menu \"Contig\" at ");
        xdotool({"key", "Up"});
        ASSERT_TRUE(ProcessDriver::waitForMore(log_, "menu \"Contig\" at ", moved, 10s))
            << "the menu did not follow Up " << press + 1 << "\n" << readFile(log_);
    }
    if (!shot.empty())
        screenshot(shot);
    const int chosen = occurrences(log_, "menu \"Contig\" chose " + item);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" chose " + item, chosen)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Contig\" chose " + item));
}

// Imports the traces, assembles them over the socket and opens the editor on the bases. The traces
// must form exactly one contig, since a count of 1 is awaited. Failures return an empty string.
std::string ReadweaverContigTraceRoad::assembleTracesAndOpenEditor(const std::string& shot, const std::vector<fs::path>& traces)
{
    launchForTools(shot);
    // A fatal failure inside launchForTools ends only that function, so its success is read from
    // window_ here.
    if (window_.empty())
        return {};
    for (const fs::path& trace : traces)
        EXPECT_EQ(client({"open", trace.string()}), "");
    const std::string count = std::to_string(traces.size());
    if (eventually({"count", "fragments"}, count) != count) {
        ADD_FAILURE() << "the traces were not all opened: " << readFile(log_);
        return {};
    }
    EXPECT_EQ(client({"select-sequences"}), "");
    EXPECT_EQ(client({"assemble"}), "");
    if (eventually({"count", "contigs"}, "1") != "1") {
        ADD_FAILURE() << "no contig came: " << readFile(log_);
        return {};
    }
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    if (!waitForText(log_, std::string("shown \"") + kEditorTitle + "\"")) {
        ADD_FAILURE() << "the editor did not open: " << readFile(log_);
        return {};
    }
    const std::string editor = windowNamed(kEditorTitle);
    if (!activate(editor, kEditorTitle))
        return {};
    showTheBases();
    return editor;
}

// Measures every quarter of a second until two looks in a row agree. The first pair is not
// trusted, as the change may not have begun: 5, 5, 5 returns after the second pause. After 40
// looks the last value is returned even if it still moves.
int settledMeasure(const std::function<int()>& measure)
{
    int last = measure();
    for (int tries = 0; tries < 40; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const int now = measure();
        if (now == last && tries >= 1)
            return now;
        last = now;
    }
    return last;
}

// Returns the last value measured, whether or not it satisfies holds, so the caller asserts on it
// and the message shows the number.
int measureUntil(const std::function<int()>& measure, const std::function<bool(int)>& holds,
                 std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int now = measure();
    while (!holds(now) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        now = measure();
    }
    return now;
}

// The Preferences must be open. openedBefore is how often the style editor has been shown so far,
// counted by the caller before this call, so a second opening in one run is told from the first.
std::string ReadweaverPreferenceFileRoad::openDefaultFeatureStyles(std::size_t openedBefore)
{
    if (!clickAndWait("Preferences", 50, kFeatureRowMiddle))
        return {};
    clickAt("Preferences", kPageLeft + 120, kPageTop + 242);
    if (!waitForMore(log_, "shown \"Default Feature Styles\"", openedBefore))
        return {};
    const std::string editor = windowNamed("Default Feature Styles");
    xdotool({"windowactivate", "--sync", editor});
    return editor;
}

// The file is looked for only after the program has ended, so it holds whatever was written on
// quitting. Without a file the failure is recorded and the text is empty.
std::string ReadweaverPreferenceFileRoad::quitAndReadPreferenceFile(const std::string& window)
{
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    const fs::path file = preferenceFile();
    EXPECT_FALSE(file.empty()) << "no preference file under " << (folder_ / "config");
    return file.empty() ? std::string() : readFile(file);
}

} // namespace ReadweaverProcessTesting
