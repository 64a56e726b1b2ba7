// The fixtures of the real-process tests of Readweaver: a small project, the program started on
// it under the test's X server, its windows, menus and file dialogs driven with xdotool, and the
// outside-tool runs' scripting client and simulated sample.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Platform/Files.h"

#include "Main/App/tests/XServerQuestions.h"
#include "Main/Framework/tests/ScriptingHelpers.h"
#include "Platform/Screen/tests/ProcessDriver.h"
#include "Platform/UI/AppleEventSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <cctype>
#include <fstream>
#include <iterator>
#include <future>
#include <optional>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ReadweaverProcessTesting {

using namespace ProcessDriver;

inline const char* const kProgram = RW_READWEAVER_PROGRAM;

// The projects a road writes and reads back are held in this process under the object store's
// budget that the program itself runs with. Every item of a project being filled stays resident
// until it is saved, and under the store's own default of 8 MB the next read of a project of some
// 7,000 reads of 300 bases stopped with CException -108 (memFullErr) while the program, started
// with half the machine's memory as its budget, imports and saves such a project.
inline void useTheProgramsStoreBudget()
{
    CNeoDatabaseFactory::SetMemoryBudget(std::int32_t(NeoStartupMemoryBudget()));
}

// A read of the project under the parent, every base kept, as the program adds one.
inline HXCounted<CPersistentAlignment> addRead(CProject& project, CPersistentAlignment& parent, const std::string& name,
                                               const std::string& letters)
{
    HXCounted<CPersistentAlignment> fragment = project.NewFragmentHandle();
    std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
    fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    fragment->GetRecord()->SetTrimStart(0);
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    fragment->Rename(name, false);
    parent.AppendChild(fragment.Get(), false, true);
    return fragment;
}

// A small project made the way the program makes them: a contig of two reads and a lone read,
// then the further top-level reads a case asks for (name and letters), in that order.
inline void makeProject(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& moreReads = {})
{
    useTheProgramsStoreBudget();
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    auto add = [&](CPersistentAlignment& parent, const char* name, const char* letters) {
        (void)addRead(*project, parent, name, letters);
    };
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

// The last place and size (left, top, width, height) the screen trace gave the content of the
// window with that title; zeros when it gave none.
inline std::array<int, 4> lastContentOf(const std::string& log, const std::string& title)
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

// How often the text occurs in the log's text.
inline std::size_t countOf(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Waits until the log holds the text more often than the `before` times it did.
inline bool waitForMore(const fs::path& log, const std::string& what, std::size_t before, int tenthsOfSeconds = 300)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100) * tenthsOfSeconds;
    while (std::chrono::steady_clock::now() < deadline) {
        if (countOf(readFile(log), what) > before)
            return true;
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
    }
    return false;
}

// The alerts and questions the program has put up, as the screen's trace tells them: the lines an
// alert ("alert says \"OK | <words>\"") and a question with words of its own ("question says
// \"<words>\"") write, and of those only the ones holding `words` when it is given. Counted by
// what they say rather than by untitled windows: the splash, the tutorial's window and a notice
// put up ahead of long work have no title either.
inline int alertsSaying(const fs::path& log, const std::string& words = {})
{
    int count = 0;
    std::istringstream lines(readFile(log));
    for (std::string line; std::getline(lines, line);) {
        const bool said = line.find("screen: alert says \"") != std::string::npos || line.find("question says \"") != std::string::npos;
        count += said && line.find(words) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Waits until more alerts or questions (holding `words`, when given) have come than the `before`.
inline bool waitForAlert(const fs::path& log, int before, const std::string& words = {}, std::chrono::seconds limit = 30s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (alertsSaying(log, words) <= before) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
    }
    return true;
}

// A read placed in a contig: its name, its letters (all kept) and its column.
struct PlacedRead {
    std::string name;
    std::string letters;
    std::int32_t offset = 0;
};

// A project file holding one contig, "Contig[0001]", of the reads in their order; the read of
// the (1-based) reference row, when one is given, is the contig's reference sequence. `finish`, when
// given, adds what a case needs to the contig (features, confidences) before it is measured.
// A new project that `fill` fills from its root folder, saved at the path.
inline void saveFilledProject(const fs::path& path, const std::function<void(CProject&, CPersistentAlignment& root)>& fill)
{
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

// Puts `folder` first on the PATH the program inherits; the case's own PATH comes back after it.
class PathInFront {
public:
    explicit PathInFront(const fs::path& folder)
    {
        const char* path = std::getenv("PATH");
        saved_ = path ? path : "/usr/bin:/bin";
        ::setenv("PATH", (folder.string() + ":" + saved_).c_str(), 1);
    }
    ~PathInFront() { ::setenv("PATH", saved_.c_str(), 1); }
    PathInFront(const PathInFront&) = delete;
    PathInFront& operator=(const PathInFront&) = delete;

private:
    std::string saved_;
};

// A desktop opener that finds no program for web pages (xdg-open's status 3, "no method
// available"), first on the PATH the program inherits while this lives.
class NoBrowserOnPath {
public:
    explicit NoBrowserOnPath(const fs::path& folder) : path_(withFailingOpener(folder)) {}

private:
    static const fs::path& withFailingOpener(const fs::path& folder)
    {
        fs::create_directories(folder);
        std::ofstream(folder / "xdg-open") << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
        fs::permissions(folder / "xdg-open", fs::perms::owner_all);
        return folder;
    }

    PathInFront path_;
};

// The project's window opens where its project says (top, left, bottom, right) when `windowPlace`
// is not empty, at a new project's place otherwise.
inline void saveContigProject(const fs::path& path, const std::vector<PlacedRead>& reads, std::int32_t referenceRow = 0,
                              const std::function<void(CPersistentAlignment& contig)>& finish = {}, const Rect& windowPlace = Rect{})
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
        fragment->GetRecord()->SetContigOffset(read.offset);
        fragment->Rename(read.name, false);
        contig->AppendChild(fragment.Get(), false, true);
    }
    if (referenceRow > 0)
        contig->GetChild(referenceRow)->SetAsReference(true, false);
    if (finish)
        finish(*contig);
    (void)contig->GetChildExtent();
    if (referenceRow > 0)
        (void)contig->RecomputeAll();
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

class ReadweaverProcess : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server (ctest runs this under scripts/with-xvfb.sh)";
        // Cases that build or read projects of their own do it under the program's budget too.
        useTheProgramsStoreBudget();
        // A case of a table is named "Case/row": one folder for it, not a folder in a folder.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = fs::temp_directory_path() / ("rw-readweaver-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "config");
        project_ = folder_ / "sample.rwp";
        makeProject(project_);
        log_ = folder_ / "readweaver.log";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Where a case's screenshots go: its own folder, removed with it, unless RW_KEEP_SCREENSHOTS
    // names one to keep them for a person to look at.
    fs::path screenshotPath(const std::string& name) const
    {
        const char* keep = std::getenv("RW_KEEP_SCREENSHOTS");
        return (keep ? fs::path(keep) : folder_) / (name + ".png");
    }
    // A runtime folder of the case's own for the scripting socket, private as the program expects.
    fs::path privateRuntime() const
    {
        const fs::path runtime = folder_ / "run";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        return runtime;
    }

    // The program's folder mirrored below folder_/apps/a/b (the program itself hard-linked, so that
    // it finds its folder there, everything else linked); that mirror is the application folder
    // (mirroredApplicationFolder), and what the program writes beside itself stays in the case's
    // folder.
    fs::path mirroredApplicationFolder() const { return folder_ / "apps" / "a" / "b" / fs::path(kProgram).parent_path().filename(); }
    fs::path mirrorProgram()
    {
        const fs::path real = fs::path(kProgram).parent_path();
        const fs::path mirror = mirroredApplicationFolder();
        fs::create_directories(mirror);
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            const fs::path target = mirror / entry.path().filename();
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

    // Starts the program on the sample project and quits it at once, so that it writes its
    // preference file.
    void runOnceForThePreferenceFile()
    {
        launch();
        const std::string window = projectWindow();
        ASSERT_FALSE(window.empty()) << readFile(log_);
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit();
    }
    // The preference file the program wrote under the case's configuration folder; empty when none.
    fs::path preferenceFile() const
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
            if (entry.path().filename() == "Readweaver Prefs")
                return entry.path();
        return {};
    }
    // The text the preference file keeps under a key of its XML part; "(none)" without the key.
    std::string preferenceText(const std::string& key) const { return preferenceTextIn(preferenceFile(), key); }
    // The same of another preference file.
    static std::string preferenceTextIn(const fs::path& file, const std::string& key)
    {
        const std::string bytes = readFile(file);
        const std::size_t at = bytes.find("<element key=\"" + key + "\"");
        if (at == std::string::npos)
            return "(none)";
        const std::size_t start = bytes.find('>', at) + 1;
        return bytes.substr(start, bytes.find("</element>", start) - start);
    }
    // Writes a big-endian field of `width` bytes at `offset` of the preference record in that file,
    // for settings that only a file sets or that a case needs shorter than the pages allow.
    void setPreferenceField(std::size_t offset, std::uint32_t value, int width)
    {
        const fs::path file = preferenceFile();
        ASSERT_FALSE(file.empty()) << "no preference file under " << (folder_ / "config");
        std::string bytes = readFile(file);
        ASSERT_GE(bytes.size(), offset + std::size_t(width));
        for (int i = 0; i < width; ++i)
            bytes[offset + std::size_t(i)] = char((value >> (8 * (width - 1 - i))) & 0xFF);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    void launch(std::vector<std::string> extraEnvironment = {}) { launchOn(project_, log_, std::move(extraEnvironment)); }
    void launchOn(const fs::path& project, const fs::path& log, std::vector<std::string> extraEnvironment = {})
    {
        extraEnvironment.push_back("RW_SCREEN_TRACE=1");
        extraEnvironment.push_back("XDG_CONFIG_HOME=" + (folder_ / "config").string());
        // The program's Documents folder (ClustalW's job folder lies in it) is the road's own, not
        // the home of whoever runs the tests.
        const fs::path userDirectories = folder_ / "config" / "user-dirs.dirs";
        if (!fs::exists(userDirectories)) {
            fs::create_directories(folder_ / "config");
            fs::create_directories(folder_ / "documents");
            std::ofstream(userDirectories) << "XDG_DOCUMENTS_DIR=\"" << (folder_ / "documents").string() << "\"\n";
        }
        // The program's temporary files (reports handed to the viewer, tool working folders) go
        // with the case's folder instead of staying behind in the system's.
        const bool ownTemporaryFolder = std::none_of(extraEnvironment.begin(), extraEnvironment.end(),
                                                     [](const std::string& entry) { return entry.rfind("TMPDIR=", 0) == 0; });
        if (ownTemporaryFolder) {
            fs::create_directories(folder_ / "tmp");
            extraEnvironment.push_back("TMPDIR=" + (folder_ / "tmp").string());
        }
        start(program_, {programFile_.string(), project.string()}, environmentWith(extraEnvironment), log);
    }

    // Two runs, so that File > Open Recent has something to list: the first on the case's project,
    // ended at once, the second on "other.rwp", logged to `log`. The second run's project window,
    // active, once it is shown.
    std::string startASecondRunOnAnotherProject(const fs::path& log, const std::string& shot)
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

    // The program on the case's project, its scripting socket in `runtime` and its pictures named
    // after `shot`: the project window's X window once the first picture is written, empty when
    // either did not come.
    std::string launchWithSocket(const fs::path& runtime, const std::string& shot, std::vector<std::string> environment = {})
    {
        environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        environment.push_back("RW_SCREENSHOT=" + screenshotPath(shot).string());
        launch(std::move(environment));
        const std::string window = projectWindow();
        if (window.empty() || !waitForText(log_, "screenshot written"))
            return {};
        return window;
    }

    // A window search, asked again while its answer holds no window: xdotool gives up its whole
    // search when a window it looks at goes meanwhile (the start-up splash, a closing dialog).
    std::string searchWindow(const std::vector<std::string>& searchWords)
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

    // xdotool's pattern for a window named exactly `title`: its punctuation ("{Comments} read",
    // "Untitled.rwp") taken literally. Bytes of letters beyond ASCII pass as they are.
    static std::string wholeTitlePattern(const std::string& title)
    {
        std::string pattern = "^";
        for (char c : title) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80 && !std::isalnum(byte) && c != ' ')
                pattern += '\\';
            pattern += c;
        }
        return pattern + "$";
    }
    // The first X window whose whole name is the title, once one is there.
    std::string windowNamed(const std::string& title) { return searchWindow({"--sync", "--name", wholeTitlePattern(title)}); }

    // The X window named exactly `title` once the X server shows it (the window manager has mapped
    // it), within `limit`; empty when it did not come. Found by its first window number: a window
    // that goes while xdotool looks adds an X error's lines to the answer.
    std::string shownWindowNamed(const std::string& title, std::chrono::seconds limit = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string found;
        SpawnedLookPauses pauses;
        while ((found = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", wholeTitlePattern(title)}))).empty()
               && std::chrono::steady_clock::now() < deadline)
            pauses.pause();
        return found;
    }

    // Chooses the item of that title from the project window's menu (see walkMenuTo) and brings
    // the dialog it opens to the front; the dialog's X window, empty when it did not come.
    std::string dialogFromMenu(const std::string& window, const std::string& menu, const std::string& item, const std::string& dialog)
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

    // A real trace of Biopython's test data, unpacked into the case's folder; empty when the
    // documentation package is missing.
    fs::path realTrace(const std::string& name)
    {
        const fs::path packed = "/usr/share/doc/python-biopython-doc/Tests/Abi/" + name + ".gz";
        if (!fs::exists(packed))
            return {};
        const fs::path trace = folder_ / name;
        std::ofstream(trace, std::ios::binary) << run({"/bin/gzip", "-dc", packed.string()});
        return trace;
    }

    // The project file as the program left it, read without the program.
    HXCounted<CProject> savedProject()
    {
        useTheProgramsStoreBudget();
        HXCounted<CProject> project;
        FSSpec location{};
        EXPECT_EQ(FSSpecFromPOSIXPath(project_.string(), &location), noErr);
        bool readOnly = false;
        OpenProject(savedFactory_, project, -1, location, readOnly, false);
        return project;
    }
    // The letter the saved project's ambiguity set gives a base code (0 when the project or its
    // set cannot be read).
    char savedAmbiguityLetter(int code)
    {
        HXCounted<CProject> project = savedProject();
        EXPECT_NE(project.Get(), nullptr);
        if (!project || !project->GetAmbiguityManager())
            return 0;
        return char(project->GetAmbiguityManager()->GetLetterForCode(code, true));
    }

    // What the screen trace says of the file dialog of that kind ("open", "save", "folder") that is
    // up now: none is when the last one said open has been answered. The rest is that dialog's: its
    // name field's place, whether the field has the keyboard, what it held when typing last paused,
    // and whether the completion list (under the field) or the type list's entries show.
    struct FileDialogState {
        bool open = false, nameFocus = false, completionShown = false, typeListShown = false, nameSaid = false;
        std::string name;
        std::array<int, 4> namePlace{};  // x, y, width, height; zero until said
    };
    static FileDialogState fileDialogState(const fs::path& log, const std::string& kind)
    {
        const std::string text = readFile(log), prefix = "screen: file dialog ";
        const std::size_t opened = text.rfind("\n" + prefix + kind + " open\n");
        FileDialogState state;
        if (opened == std::string::npos)
            return state;
        state.open = true;
        std::istringstream lines(text.substr(opened + 1));
        for (std::string line; std::getline(lines, line);) {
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
                std::istringstream numbers(said.substr(14));
                numbers >> state.namePlace[0] >> state.namePlace[1] >> state.namePlace[2] >> state.namePlace[3];
            } else if (said.size() >= 7 && said.rfind("name \"", 0) == 0 && said.back() == '"') {
                state.name = said.substr(6, said.size() - 7);
                state.nameSaid = true;
            }
        }
        return state;
    }
    // Waits until the trace's state of the open dialog of that kind answers `holds`; whether it did.
    bool fileDialogBecomes(const fs::path& log, const std::string& kind, const std::function<bool(const FileDialogState&)>& holds,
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
    // Gives the name field of the open file dialog of that kind the keyboard: it has it once the
    // dialog has taken the activation, or else after a click into it, as a person clicks.
    void focusNameField(const fs::path& log, const std::string& kind)
    {
        auto focused = [](const FileDialogState& s) { return s.nameFocus; };
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (fileDialogBecomes(log, kind, focused, attempt == 0 ? 10s : 5s))
                return;
            const FileDialogState now = fileDialogState(log, kind);
            ASSERT_TRUE(now.open) << "the file dialog went\n" << readFile(log);
            ASSERT_GT(now.namePlace[2], 0) << "the name field's place was never said\n" << readFile(log);
            pointerTo(now.namePlace[0] + now.namePlace[2] / 2, now.namePlace[1] + now.namePlace[3] / 2);
            xdotool({"click", "1"});
        }
        ASSERT_TRUE(fileDialogBecomes(log, kind, focused, 5s)) << "the name field never took the keyboard\n" << readFile(log);
    }
    // Types a path (or a name) into the name field of the open file dialog of that kind, as a
    // person does: once the field has the keyboard, the field selected whole and the text typed
    // over it, until the field holds exactly the text. Letters typed before the field has the
    // keyboard, or while the dialog is still laying itself out on a loaded machine, are lost, and
    // Return would then answer with another path. A completion list still open under the field is
    // closed. Return is the caller's.
    void typeIntoFileDialog(const fs::path& log, const std::string& kind, const std::string& text)
    {
        ASSERT_TRUE(fileDialogBecomes(log, kind, [](const FileDialogState& s) { return s.open; }, 30s))
            << "no file dialog " << kind << " open\n" << readFile(log);
        auto holdsText = [&](const FileDialogState& s) { return s.nameSaid && s.name == text; };
        const std::string focusLost = "screen: file dialog name field focus lost";
        bool typed = false;
        for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
            ASSERT_NO_FATAL_FAILURE(focusNameField(log, kind));
            const int lostBefore = occurrences(log, focusLost);
            xdotool({"key", "--clearmodifiers", "ctrl+a"});
            xdotool({"type", "--delay", "10", text});
            // Typed while the field had the keyboard all along: the dialog selects in its browser
            // what the field names only then, and a selection left from a part of the path (the
            // folder above) would answer in place of the field.
            typed = fileDialogBecomes(log, kind, holdsText, 10s) && occurrences(log, focusLost) == lostBefore;
        }
        ASSERT_TRUE(typed) << "the name field never held " << text << "\n" << readFile(log);
        closeCompletionList(log, kind);
    }
    // Cancels the open file dialog of that kind with Escape, once no completion list shows under
    // the name field (it would take the Escape) and the field has the keyboard (the dialog has it).
    void cancelFileDialog(const fs::path& log, const std::string& kind)
    {
        const std::string cancelled = "file dialog " + kind + " cancelled";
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
    // Closes a completion list that shows under the name field with a click into the field, as a
    // person does, until it has gone; the text in the field stays as it was. (Escape closes it too,
    // but cancels the whole dialog should the list have gone by itself just before.)
    void closeCompletionList(const fs::path& log, const std::string& kind)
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
    // Types a path into the file dialog the program shows and accepts it with Return. Should the
    // dialog stay (the Return lost on a loaded machine), the field is checked again, typed again
    // when it no longer holds the path, and Return pressed once more.
    void answerFileDialog(const fs::path& log, const std::string& kind, const fs::path& path)
    {
        ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log, kind, path.string()));
        const std::string chose = "file dialog " + kind + " chose " + path.string();
        const int before = occurrences(log, chose);
        bool chosen = false;
        for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
            if (attempt > 0) {
                const FileDialogState now = fileDialogState(log, kind);
                if (!now.open) {
                    // Answered after all, or answered with another path than the one typed.
                    chosen = occurrences(log, chose) > before;
                    break;
                }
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

    // The screen position of a point given in the content of the window with that title.
    std::pair<int, int> contentPoint(const fs::path& log, const std::string& title, int h, int v)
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
    // Whether a shown X window named `title` lies where the program last said its content is
    // ("left top"): the program's place for a window is its frame's corner, the window manager
    // puts the window the frame's extents right of and below that corner, and the window's bar,
    // when it has one, lies above the content. The manager has then placed the window and the
    // program has followed.
    bool placedOnServer(const fs::path& log, const std::string& title, const std::string& reported)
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
        const std::size_t newline = content < 2 ? std::string::npos : text.rfind('\n', content - 2);
        const std::size_t from = newline == std::string::npos ? 0 : newline + 1;
        const std::string barLine = text.substr(from, content - from);
        if (barLine.rfind("bar \"" + title + "\" ", 0) == 0) {
            std::istringstream line(barLine.substr(barLine.rfind(" at ") + 4));
            int barLeft = 0, barWidth = 0, barHeight = 0;
            if (!(line >> barLeft >> barTop >> barWidth >> barHeight) || barTop + barHeight != top)
                return false;
        }
        std::istringstream windows(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", wholeTitlePattern(title)}));
        for (std::string window; std::getline(windows, window);) {
            if (window.empty() || !std::all_of(window.begin(), window.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
                continue;
            // The frame's extents are left, right, top, bottom.
            const std::optional<std::pair<int, int>> place = XServerQuestions::windowPlace(window);
            const std::optional<std::array<long, 4>> frame = XServerQuestions::frameExtents(window);
            if (place && frame && place->first - (*frame)[0] == left && place->second - (*frame)[2] == barTop)
                return true;
        }
        return false;
    }

    // With a menu open, walks down it with the arrow key to the item of that title (as the menu
    // shows it, without its key); whether it came there. The walk goes by name, so items put in or
    // taken out elsewhere in the menu do not change where it ends. It ends without coming there
    // when the item is not in the menu or is dimmed (the arrow keys pass over dimmed items), or
    // when the menu closed under it; `why` then says which.
    bool walkMenuTo(const fs::path& log, const std::string& menu, const std::string& item, std::string* why = nullptr)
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
            if (reached == first)
                break;
            if (first.empty())
                first = reached;
        }
        if (why)
            *why = "\"" + item + "\" is not an enabled item of the " + menu + " menu";
        return false;
    }
    // Presses the key `presses` times in the open menu (or submenu) titled `menu`, each press once
    // the menu has moved to the item before (a press sent while the menu is still taking the
    // keyboard is lost); whether it followed every press. Fails the case, naming the press, when not.
    bool pressInMenu(const fs::path& log, const std::string& menu, const std::string& key, int presses)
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
    // Opens the submenu titled `submenu` of the item the open menu is at, with Right, once the
    // submenu says it is open; whether it did.
    bool openSubmenu(const fs::path& log, const std::string& submenu)
    {
        const std::string opened = "menu \"" + submenu + "\" open";
        const int before = occurrences(log, opened);
        xdotool({"key", "Right"});
        if (ProcessDriver::waitForMore(log, opened, before, 10s))
            return true;
        ADD_FAILURE() << "the " << submenu << " submenu did not open\n" << readFile(log);
        return false;
    }
    // Opens a menu of a window's bar, walks to the item of that title and takes it with Return.
    void chooseFromMenu(const std::string& windowTitle, const std::string& menu, const std::string& item)
    {
        chooseFromMenu(log_, windowTitle, menu, item);
    }
    void chooseFromMenu(const fs::path& log, const std::string& windowTitle, const std::string& menu, const std::string& item)
    {
        ASSERT_NO_FATAL_FAILURE(openMenu(log, windowTitle, menu));
        std::string why;
        ASSERT_TRUE(walkMenuTo(log, menu, item, &why)) << why << "\n" << readFile(log);
        const std::string chose = "menu \"" + menu + "\" chose " + item;
        const int chosen = occurrences(log, chose);
        xdotool({"key", "Return"});
        ASSERT_TRUE(ProcessDriver::waitForMore(log, chose, chosen, 10s)) << readFile(log);
    }

    // Opens a menu of a window's bar with a click on its title, once the window has said where the
    // title lies (the last report holds), and waits until the menu says it is open.
    void openMenu(const std::string& windowTitle, const std::string& menu) { openMenu(log_, windowTitle, menu); }
    void openMenu(const fs::path& log, const std::string& windowTitle, const std::string& menu)
    {
        const std::string marker = "bar \"" + windowTitle + "\" " + menu + " at ";
        ASSERT_TRUE(waitForText(log, marker)) << readFile(log);
        const std::string text = readFile(log);
        std::istringstream place(text.substr(text.rfind(marker) + marker.size()));
        int x = 0, y = 0, w = 0, h = 0;
        place >> x >> y >> w >> h;
        const std::string opened = "menu \"" + menu + "\" open";
        const int openedBefore = occurrences(log, opened);
        pointerTo(x + w / 2, y + h / 2);
        xdotool({"click", "1"});
        ASSERT_TRUE(waitForMore(log, opened, openedBefore)) << readFile(log);
    }

    // Where the log ends now: the waits below look for what the program says after this, about
    // the input a road sends next.
    static std::size_t logMark(const fs::path& log) { return readFile(log).size(); }
    // Where a line of the program's screen trace that begins with `begins` and ends with `ends`
    // starts, at or after `from`; npos when none does.
    static std::size_t traceLineAfter(const std::string& text, std::size_t from, const std::string& begins, const std::string& ends = {})
    {
        const std::string prefix = "screen: " + begins;
        for (std::size_t at = text.find(prefix, from); at != std::string::npos; at = text.find(prefix, at + 1)) {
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
    // Whether the program waits for the person after `from`: it went to sleep for want of events,
    // or a file, print or page setup dialog it opened is up (the window system's own dialog runs its
    // loop, and the program sleeps only once it is answered).
    static bool waitsAfter(const std::string& text, std::size_t from)
    {
        if (traceLineAfter(text, from, "idle after input") != std::string::npos)
            return true;
        for (const char* opened : {"print dialog open ", "page setup open"})
            if (traceLineAfter(text, from, opened) != std::string::npos)
                return true;
        for (const char* kind : {"open", "save", "folder"})
            if (traceLineAfter(text, from, "file dialog ", std::string(" ") + kind + " open") != std::string::npos
                || traceLineAfter(text, from, std::string("file dialog ") + kind + " open") != std::string::npos)
                return true;
        return false;
    }
    // Waits until the program has handled an input sent after `mark`: one of its windows said it
    // got it (a trace line `begins` ... `ends`, "mouse down at" ... "in \"Title\"" say), and the
    // program then went to sleep for want of events, which it does only once its handlers have run.
    // What comes next (a menu whose items the click enables, a key for the selection the click
    // made) then finds the program's state as the input left it. Fails the case, naming the input,
    // when that does not happen within the limit.
    // `times` counts the lines that must come (the second button release of a double click).
    bool programTookInput(const fs::path& log, std::size_t mark, const std::string& begins, const std::string& ends,
                          std::chrono::milliseconds limit = 20s, int times = 1)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string text;
        std::size_t received = std::string::npos;
        while (std::chrono::steady_clock::now() < deadline) {
            text = readFile(log);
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
        ADD_FAILURE() << "waited " << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s for the program to "
                      << (received == std::string::npos ? "get " : "handle ") << "the input it says as \"" << begins << "..." << ends
                      << "\"\n" << text.substr(std::min(mark, text.size()));
        return false;
    }
    // Waits until a window of the program has said it got an input sent after `mark` (`times`
    // lines `begins` ... `ends`), without waiting for the program to go to sleep after it: for a
    // window that keeps the program from sleeping (a dialog running its own loop). Input sent next
    // queues behind it and is handled after it. Fails the case, naming the input, when it does not
    // come within the limit.
    bool programGotInput(const fs::path& log, std::size_t mark, const std::string& begins, const std::string& ends,
                         std::chrono::milliseconds limit = 20s, int times = 1)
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
    // Waits until the program has gone to sleep for want of events after the last line of the log
    // that holds `what` (a menu's choice, say): the command has run, or the dialog it opened waits
    // for the person. Fails the case, naming what it waited after, when that does not happen.
    bool programIdleAfter(const fs::path& log, const std::string& what, std::chrono::milliseconds limit = 20s)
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
    // A click at a screen point over the window titled `title`, once the program has handled it.
    bool clickPointAndWait(const fs::path& log, const std::string& title, int x, int y)
    {
        pointerTo(x, y);
        const std::size_t mark = logMark(log);
        xdotool({"click", "1"});
        return programTookInput(log, mark, "mouse down at ", " in \"" + title + "\"");
    }
    // A click at a point of the content of the window titled `title`, once the program has handled
    // it (see programTookInput).
    bool clickAndWait(const std::string& title, int h, int v) { return clickAndWait(log_, title, h, v); }
    bool clickAndWait(const fs::path& log, const std::string& title, int h, int v)
    {
        auto [x, y] = contentPoint(log, title, h, v);
        return clickPointAndWait(log, title, x, y);
    }
    // A key (xdotool's name, "Right", "ctrl+a") pressed in the window titled `title` (any window of
    // the program when empty), which has the activation, once the program has handled it.
    bool keyAndWait(const std::string& title, const std::string& key) { return keyAndWait(log_, title, key); }
    bool keyAndWait(const fs::path& log, const std::string& title, const std::string& key)
    {
        const std::size_t mark = logMark(log);
        xdotool({"key", "--clearmodifiers", key});
        return programTookInput(log, mark, title.empty() ? "key down in \"" : "key down in \"" + title + "\"", {});
    }
    // A key (xdotool's name) pressed in the window titled `title`, which has the activation, once
    // the window says it got it: what is sent next (Ctrl+Q after Ctrl+S) queues behind it, and the
    // program handles it only after this key. Fails the case, naming the key, when it never comes.
    bool keyReceived(const fs::path& log, const std::string& title, const std::string& key)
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
    // Text typed (xdotool's type, a key a letter: plain ASCII, no Return) into the window titled
    // `title`, which has the activation, once the program has handled its last key: each letter is
    // a key down the window says (Shift for a capital is none).
    bool typeAndWait(const std::string& title, const std::string& text, int delayMs = 40)
    {
        const std::size_t mark = logMark(log_);
        xdotool({"type", "--delay", std::to_string(delayMs), text});
        return programTookInput(log_, mark, "key down in \"" + title + "\"", {}, 20s, int(text.size()));
    }
    // The same, once the window has said it got the last key (see programGotInput).
    bool typeAndReceived(const std::string& title, const std::string& text, int delayMs = 40)
    {
        const std::size_t mark = logMark(log_);
        xdotool({"type", "--delay", std::to_string(delayMs), text});
        return programGotInput(log_, mark, "key down in \"" + title + "\"", {}, 20s, int(text.size()));
    }
    // A click at a point of the content of the window titled `title`, once the window has said it
    // got the button's release (see programGotInput).
    bool clickAndReceived(const std::string& title, int h, int v)
    {
        auto [x, y] = contentPoint(log_, title, h, v);
        pointerTo(x, y);
        const std::size_t mark = logMark(log_);
        xdotool({"click", "1"});
        return programGotInput(log_, mark, "mouse up in \"" + title + "\"", {});
    }
    // Whether the program's last word on the activation gives it to its window titled `title`:
    // the window manager has given the window the activation and the program has taken it there,
    // so its keys and clicks go to that window.
    // (Qt tells the window that takes the activation before the one that loses it: the last window
    // said active has it, unless it was said inactive since.)
    static bool programHasActive(const fs::path& log, const std::string& title)
    {
        const std::string text = readFile(log);
        const std::size_t last = text.rfind("\nscreen: active \"");
        if (last == std::string::npos || text.substr(last, text.find('\n', last + 1) - last) != "\nscreen: active \"" + title + "\"")
            return false;
        return text.find("\nscreen: inactive \"" + title + "\"\n", last) == std::string::npos;
    }
    // Activates the X window of the program's window titled `title` and waits until the program has
    // taken the activation (see programHasActive); asked again should a window that comes or goes
    // meanwhile take it back. Fails the case, naming the window, when it never does.
    bool activate(const std::string& window, const std::string& title) { return activate(log_, window, title); }
    bool activate(const fs::path& log, const std::string& window, const std::string& title)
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

    // A key to the program's window titled `title` (a dialog's Return, say) once the window has
    // shown and the program has taken its activation, and until the program has handled the key.
    // Fails the case, naming the window, when it never shows.
    bool keyToWindow(const std::string& title, const std::string& key)
    {
        if (!waitForText(log_, "shown \"" + title + "\"")) {
            ADD_FAILURE() << "waited 30 s for \"" << title << "\" to show\n" << readFile(log_);
            return false;
        }
        return activate(shownWindowNamed(title), title) && keyAndWait(title, key);
    }
    // A press of the mouse at one screen point and its release at another (the button held along
    // the way), once the program has handled the release in the window titled `title`.
    bool dragAndWait(const std::string& title, std::pair<int, int> from, std::pair<int, int> to)
    {
        pointerTo(from.first, from.second);
        const std::size_t mark = logMark(log_);
        xdotool({"mousedown", "1"});
        pointerTo(to.first, to.second);
        xdotool({"mouseup", "1"});
        return programTookInput(log_, mark, "mouse up in \"" + title + "\"", {});
    }

    // A click at a point of the content of the window with that title.
    void clickAt(const std::string& title, int h, int v)
    {
        auto [x, y] = contentPoint(log_, title, h, v);
        pointerTo(x, y);
        xdotool({"click", "1"});
    }
    // One click, or a double click that opens it, on the icon of a project window's first row:
    // below the window's tool pane (30), its status band (16) and the column header.
    void clickFirstRow(const fs::path& log, const std::string& projectTitle, int clicks = 1)
    {
        auto [x, y] = contentPoint(log, projectTitle, 25, 74);
        pointerTo(x, y);
        if (clicks == 2)
            xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        else
            xdotool({"click", "1"});
    }
    // The same, once the program has handled it: the (last) button's release in that window, and
    // the program asleep after it (see programTookInput), so the selection the click made is there.
    bool clickFirstRowAndWait(const fs::path& log, const std::string& projectTitle, int clicks = 1)
    {
        const std::size_t mark = logMark(log);
        clickFirstRow(log, projectTitle, clicks);
        return programTookInput(log, mark, "mouse up in \"" + projectTitle + "\"", {}, 20s, clicks);
    }
    // The wheel turned `turns` notches at the pointer over the window titled `title` (xdotool's
    // button 4 up, 5 down), once the program has handled the last of them: each notch is a line
    // of the screen trace, and the program then goes to sleep with the view scrolled.
    bool wheelAndWait(const std::string& title, const std::string& button, int turns)
    {
        return wheelAndWait(log_, title, button, turns);
    }
    bool wheelAndWait(const fs::path& log, const std::string& title, const std::string& button, int turns)
    {
        const std::size_t mark = logMark(log);
        xdotool({"click", "--repeat", std::to_string(turns), "--delay", "50", button});
        return programTookInput(log, mark, "wheel in \"" + title + "\"", {}, 20s, turns);
    }
    // Whether no visible window has the title any more, within ten seconds. (Taken as a pattern,
    // "Contig[0001]" looked for "Contig0" or "Contig1", and the window was always gone.)
    bool windowGone(const std::string& title) { return windowGoneMatching(wholeTitlePattern(title)); }
    // The same for every window whose name matches xdotool's pattern.
    bool windowGoneMatching(const std::string& pattern)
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

    // The program's alert that the X server shows, or empty: the program's one shown window whose
    // own name is empty (Qt gives it the program's name as its desktop name, which xdotool matches,
    // so the own name is asked of the X server).
    std::string alertOnScreen()
    {
        int status = -1;
        std::istringstream windows(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--class", "^Readweaver$"}, &status));
        for (std::string window; std::getline(windows, window);) {
            if (window.empty() || !std::all_of(window.begin(), window.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
                continue;
            if (XServerQuestions::nameIsEmpty(window))
                return window;
        }
        return {};
    }
    // Whether no alert of the program is on the screen any more, within ten seconds. The program
    // asks for its next front window's activation as it takes an alert down (that window is mapped
    // already, so the request goes at once): once the X server no longer shows the alert, a window
    // activated afterwards keeps the activation.
    // Whether the X server still shows that window of the program's. Asked of the one alert
    // answered rather than of "an untitled window": the save dialog a Save button opens is
    // untitled too, and a second Return meant for the alert would answer it with its offered name.
    bool stillShown(const std::string& window)
    {
        std::istringstream windows(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--class", "^Readweaver$"}));
        for (std::string line; std::getline(windows, line);)
            if (line == window)
                return true;
        return false;
    }
    bool alertGone(const std::string& alert)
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
    // The program's alert once the X server shows it, given the activation (the program has taken
    // it): a key sent then reaches the alert. One key, not answerAlertWith's until it goes: the
    // next question may come up in its place, or the alert stays on the screen until what its
    // answer runs (a print dialog) is over. The alert's X window; empty when none came.
    std::string alertActivated()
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

    // A key (Return, Escape) to the alert that has come, once it has the activation, until it has
    // gone: a key sent while the window manager is still handing it the activation reaches the
    // window behind, and the alert stays in the way of what follows.
    void answerAlertWithReturn() { answerAlertWith("Return"); }
    void answerAlertWith(const std::string& key)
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

    // The X window of the project window, once it is shown.
    std::string projectWindow()
    {
        // The program shows its project once its companion has come up and called back, which
        // the companion may take up to its own 30 s for on a loaded machine.
        if (!waitForText(log_, "shown \"sample.rwp\"", 90s))
            return {};
        return searchWindow({"--sync", "--name", "^sample\\.rwp$"});
    }

    // File > New Project by its key in the sample's project window, as a person starts one: the
    // new window's X window, once it is shown.
    std::string newProject()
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
    // The sample contig's Compare Bases to Top Sequence table, opened as a person opens it: the
    // contig's row clicked in the project window `window`, then the Assemble menu's third item from
    // the bottom (below it, the translated top-sequence and consensus tables) chosen with the keys.
    // The table's X window once the program is idle after showing it, or "" when it did not come.
    std::string topSequenceTableFrom(const std::string& window)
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
    // Project > Select All Items, its first item, from the keyboard in the project window `window`
    // titled `title`.
    void selectAllItemsIn(const std::string& window, const std::string& title = "sample.rwp")
    {
        xdotool({"windowactivate", "--sync", window});
        openMenu(title, "Project");
        xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Select All Items")) << readFile(log_);
    }

    // Moves the pointer there and waits until it is there. xdotool's own wait (--sync) waits for a
    // motion, so a move to where the pointer already was sat out its whole timeout (16 s).
    void pointerTo(int x, int y)
    {
        if (XServerQuestions::pointerPlace() == std::optional<std::pair<int, int>>(std::pair{x, y}))
            return;
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    }

    void xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/usr/bin/xdotool");
        int status = -1;
        const std::string said = run(args, &status);
        std::string call;
        for (std::size_t at = 1; at < args.size(); ++at)
            call += (at > 1 ? " " : "") + args[at];
        EXPECT_EQ(status, 0) << call << ": " << said;
    }

    // Ctrl+P in front of the window, Return in the print dialog once it offers `pdf`, and the text
    // of the whole PDF written there (pdftotext, its layout kept).
    std::string printFrontWindow(const std::string& window, const fs::path& pdf)
    {
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+p"});
        return answerPrintDialog(pdf);
    }
    // Return in the print dialog once it offers `pdf`, and the text of the whole PDF written there.
    std::string answerPrintDialog(const fs::path& pdf)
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
        while ((bytes = readFile(pdf)).find("%%EOF") == std::string::npos && std::chrono::steady_clock::now() < written)
            std::this_thread::sleep_for(kLookPeriod);
        int status = -1;
        const std::string words = run({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"}, &status);
        EXPECT_EQ(status, 0);
        return words;
    }

    // The program ended by itself with status 0 and without a sanitizer report.
    void expectCleanExit() { expectCleanExit(log_); }
    void expectCleanExit(const fs::path& log)
    {
        // On a machine that also builds, a sanitizer build once took past a minute to end after
        // it had answered the quit.
        ASSERT_TRUE(program_.wait(120s)) << "Readweaver did not quit\n" << readFile(log);
        EXPECT_TRUE(WIFEXITED(program_.status)) << readFile(log);
        EXPECT_EQ(WEXITSTATUS(program_.status), 0) << readFile(log);
        EXPECT_FALSE(sanitizerReported(readFile(log))) << readFile(log);
    }

    // Asks the program for a screenshot (of every window it shows) and waits until it is written.
    void screenshot(const std::string& name) { screenshot(log_, name); }
    void screenshot(const fs::path& log, const std::string& name)
    {
        ::kill(program_.pid, SIGUSR1);
        ASSERT_TRUE(waitForText(log, name)) << readFile(log);
    }

    // The command-line scripting client on the socket of the runtime folder, its answer without
    // the closing line ends; a failing exit fails the case unless the caller allows one.
    std::string scriptClient(const fs::path& runtime, std::vector<std::string> words, bool mustSucceed = true,
                             std::chrono::seconds limit = std::chrono::seconds(20))
    {
        words.insert(words.begin(), {RW_SCRIPT_CLIENT, "-s", (runtime / "Readweaver.sock").string()});
        int status = -1;
        std::string out = run(words, &status, limit);
        if (mustSucceed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << words[3] << ": " << out;
        }
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    // The client started at once, for a request that waits on a question the case then answers:
    // its answer (as scriptClient gives it) in a file of its own, which the children started
    // meanwhile (key presses, pictures; they share one output file) leave alone. `limit` counts
    // from the request: a case whose own steps come before the answer gives it room for them.
    std::future<std::string> scriptClientLater(const fs::path& runtime, std::vector<std::string> words,
                                               std::chrono::seconds limit = std::chrono::seconds(60))
    {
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

    fs::path folder_, project_, log_;
    int laterClients_ = 0;
    CProjectFactory savedFactory_;
    fs::path programFile_ = kProgram; // a case may start a copy laid out elsewhere
    Child program_;
};

// Letters of A, C, G and T drawn from the generator, as many as asked for.
inline std::string RandomBases(std::mt19937& random, std::size_t length)
{
    std::string bases;
    for (std::size_t i = 0; i < length; ++i)
        bases.push_back("ACGT"[random() % 4]);
    return bases;
}

// Writes a FASTA file of reads cut from `reference`, each `length` bases from where its pair says,
// named as the pair says, in the pairs' order.
inline void writeCutReads(const fs::path& path, const std::string& reference,
                          const std::vector<std::pair<std::string, std::size_t>>& cuts, std::size_t length)
{
    std::ofstream out(path);
    for (const auto& [name, start] : cuts)
        out << ">" << name << "\n" << reference.substr(start, length) << "\n";
}

// The outside tools from the menus: a new project, items imported over the scripting socket, a
// command of the Assemble menu chosen with a click and keys, its dialog answered with clicks and
// the file chooser, and the result read back over the socket.
// A 3,000-base genome, a sample of it with five planted SNPs, and 400 error-free 100-base reads
// of the sample, every second one from the other strand.
struct SimulatedSample {
    // Another list of planted SNPs gives another sample of the same genome, its reads cut at the
    // same places.
    explicit SimulatedSample(std::vector<std::size_t> planted = {400, 900, 1500, 2100, 2600}) : snps(std::move(planted))
    {
        std::mt19937 random(36);
        for (int i = 0; i < 3000; ++i)
            genome.push_back("ACGT"[random() % 4]);
        sample = genome;
        for (std::size_t position : snps)
            sample[position] = sample[position] == 'A' ? 'G' : 'A';
        for (int read = 0; read < 400; ++read) {
            const std::size_t start = random() % (sample.size() - 100);
            std::string bases = sample.substr(start, 100);
            if (read % 2)
                bases = reverseComplement(bases);
            reads.push_back(bases);
            starts.push_back(start);
        }
    }
    static std::string reverseComplement(std::string bases)
    {
        std::reverse(bases.begin(), bases.end());
        for (char& c : bases)
            c = c == 'A' ? 'T' : c == 'C' ? 'G' : c == 'G' ? 'C' : 'A';
        return bases;
    }
    void write(const fs::path& genomeFile, const fs::path& readsFile) const
    {
        std::ofstream(genomeFile) << ">genome\n" << genome << "\n";
        std::ofstream out(readsFile);
        for (std::size_t read = 0; read < reads.size(); ++read)
            out << "@read" << read << "\n" << reads[read] << "\n+\n" << std::string(reads[read].size(), 'I') << "\n";
    }
    std::string genome, sample;
    const std::vector<std::size_t> snps;
    std::vector<std::string> reads;
    // Where each read was cut from the sample (0-based); the odd reads are reverse complements.
    std::vector<std::size_t> starts;
};

class ReadweaverToolProcess : public ReadweaverProcess {
protected:
    void launchForTools(const std::string& shotName, std::vector<std::string> environment = {})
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
    // One read, `header` its FASTA header line (the name "read-1" first), opened over the socket into
    // a new project and shown in its own window by a double click on its row, as a person opens it;
    // the read's window is active and named by `editor` when this returns.
    void openReadWindow(const std::string& shotName, const std::string& header, const std::string& bases, std::string& editor)
    {
        const fs::path reads = folder_ / "reads.fasta";
        std::ofstream(reads) << ">" << header << "\n" << bases << "\n";
        ASSERT_NO_FATAL_FAILURE(launchForTools(shotName));
        EXPECT_EQ(client({"open", reads.string()}), "");
        ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, bases), bases) << readFile(log_);

        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "Untitled Project", 2);
        ASSERT_TRUE(waitForText(log_, "shown \"read-1\"")) << readFile(log_);
        editor = windowNamed("read-1");
        ASSERT_FALSE(editor.empty());
        xdotool({"windowactivate", "--sync", editor});
    }
    // A file opened over the socket into the new project as its one item, whose window a double
    // click on its row opens, as a person opens it; the window is active and the item's name in
    // `name` when this returns.
    void openImportedWindow(const fs::path& file, std::string& name)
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
    // What the companion the tool commands start writes down (CORVANT_LOG), among it each showing
    // of its data browser.
    fs::path companionLog() const { return folder_ / "corvant.log"; }
    // The tool commands ask the companion to show its data browser, a run's own request two seconds
    // after the run has started; each showing brings the browser forward and takes the activation
    // from the project window, which closes a menu that is open there. On a loaded machine the
    // delayed one may come after the run has ended, in the middle of the next menu walk: before
    // that walk the case waits until the browser has been shown as often as it was asked.
    bool companionBrowserShown(int times, std::chrono::seconds limit = 60s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (occurrences(companionLog(), "browseExternalData: ") < times) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(kLookPeriod);
        }
        return true;
    }
    std::string client(std::vector<std::string> words) { return scriptClient(runtime_, std::move(words), false); }
    // The same for a request that may run for minutes in a slow build (a whole assembly).
    std::string clientWaiting(std::vector<std::string> words, std::chrono::seconds limit)
    {
        return scriptClient(runtime_, std::move(words), false, limit);
    }
    // A key (xdotool's name) pressed in the program's window titled `title`, which has the
    // activation, once the program has handled it: the window says it got the key, and a question
    // over the scripting socket, answered from the run loop after what came before it, has come
    // back. For keys after which the program does not go to sleep at once (a save, a window or a
    // dialog closed), so that keyAndWait's sign never comes. Fails the case, naming the key, when
    // the window never gets it.
    bool keyAndAnswered(const std::string& title, const std::string& key)
    {
        if (!keyReceived(log_, title, key))
            return false;
        (void)client({"count", "windows"});
        return true;
    }
    // The X window of the program's window named `title` once it has come forward as the program
    // brings it forward, so that a window activated afterwards keeps the activation; empty when it
    // did not come. The window manager gives a new window the activation as it maps it, but the
    // program asks for it once more only when it hears of the map itself, which on a loaded
    // machine may be seconds later: a question over the scripting socket, answered from the
    // program's run loop, comes back after the program has handled what it heard before.
    std::string windowBroughtForward(const std::string& title)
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

    // What the socket answers once it says the wanted thing (runs end after their dialogs), or
    // the last answer when the time is up (a question left on the screen keeps it from answering).
    std::string eventually(const std::vector<std::string>& words, const std::string& wanted,
                           std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string last;
        while ((last = client(words)) != wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(200ms);
        return last;
    }
    // Quits over the socket saving the project, and once the program has ended cleanly reads the
    // saved project back without it into `project`, whose top folder is then there.
    void quitSavingAndReadBack(HXCounted<CProject>& project)
    {
        EXPECT_EQ(eventually({"quit", "save"}, "", 60s), "") << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(expectCleanExit());
        project = savedProject();
        ASSERT_NE(project.Get(), nullptr);
        ASSERT_NE(project->GetRootFolder(), nullptr);
    }
    // Opens `menu` over the window titled `windowTitle`, presses `key` (Down from the top, Up from
    // the bottom) `presses` times and chooses with Return; answers whether the item chosen was
    // `item`.
    bool chooseInWindow(const std::string& windowTitle, const std::string& menu, const std::string& key, int presses,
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
    // Opens `menu` over the window titled `windowTitle`, walks to the item of that title (see
    // walkMenuTo) and chooses it with Return; whether it was chosen.
    bool chooseNamedInWindow(const std::string& windowTitle, const std::string& menu, const std::string& item)
    {
        const std::string chose = "menu \"" + menu + "\" chose " + item;
        const int before = occurrences(log_, chose);
        openMenu(windowTitle, menu);
        if (!walkMenuTo(log_, menu, item))
            return false;
        xdotool({"key", "Return"});
        return ProcessDriver::waitForMore(log_, chose, before, 10s);
    }
    // Opens a menu of the project window's bar with a click on its title, walks to an item with
    // the key and chooses it with Return. A window that comes or goes just then (a run's notice
    // closing) closes the menu again: it is then opened anew before the walk.
    void choose(const std::string& menu, const std::string& key, int presses) { chooseWalking(menu, key, presses, {}); }
    // The same, walking to the item of that title (see walkMenuTo) rather than counting presses.
    void choose(const std::string& menu, const std::string& item) { chooseWalking(menu, "Down", 0, item); }
    void chooseWalking(const std::string& menu, const std::string& key, int presses, const std::string& item)
    {
        // A window that comes or goes while the menu is open (a run's notice closing, say) closes
        // the menu: before the keys, it is opened anew; after them the keys reached nothing, and
        // the whole walk is made again.
        const std::string closed = "menu \"" + menu + "\" closed without a choice";
        const std::string chose = "menu \"" + menu + "\" chose ";
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int closedBefore = occurrences(log_, closed);
            const int choseBefore = occurrences(log_, chose);
            xdotool({"windowactivate", "--sync", window_});
            openMenu(windowTitle_, menu);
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
            if (occurrences(log_, chose) != choseBefore || occurrences(log_, closed) == closedBefore)
                return;
        }
    }
    void selectAll()
    {
        choose("Project", "Select All Items");
        ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Select All Items")) << readFile(log_);
    }
    // Every item selected and Assemble > Automatically, as a person runs an assembly; Return closes
    // the report once it is in front, after its screenshot `shot` when one is named.
    void assembleEverything(const std::string& shot = {})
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
    // Assemble > BWA-MEM Alignment on the selected genome: reads file 1 through the file chooser,
    // "None" under "View Results Using" (no outside viewer here), then the run started with
    // Return, after a screenshot of the dialog when a name is given.
    void startBwaMem(const fs::path& reads, const std::string& shot = {})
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
    // The reads as the mapper placed them in a run's sorted_alignment.bam (the one file of that
    // name under the Documents folder, the external data home), read back with samtools: every
    // simulated read is mapped once, at the column it was cut from and on its strand. A
    // soft-clipped start (GSNAP trims a mismatch at a read's end) is counted back to where the read
    // itself begins.
    void expectReadsPlacedAsSimulated(const SimulatedSample& simulation)
    {
        std::vector<fs::path> alignments;
        for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
            if (entry.path().filename() == "sorted_alignment.bam")
                alignments.push_back(entry.path());
        ASSERT_EQ(alignments.size(), 1u) << "one alignment kept in the run folder";
        int status = -1;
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
            if (flag & 0x4) {
                ++misplaced;
                ADD_FAILURE() << name << " is unmapped";
                continue;
            }
            const bool reversed = flag & 0x10;
            // The clip that stands before the first aligned base on the genome's strand.
            const std::size_t letters = cigar.find_first_not_of("0123456789");
            const long clipped = letters != std::string::npos && cigar[letters] == 'S' ? std::stol(cigar.substr(0, letters)) : 0;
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
    // The project as the program holds it, exported to a copy, the program quit and the copy
    // opened here: what a save would have kept.
    HXCounted<CProject> quitKeepingACopy()
    {
        const fs::path copy = folder_ / "copy.rwp";
        EXPECT_EQ(client({"export-project", copy.string()}), "") << readFile(log_);
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
        project_ = copy;
        return savedProject();
    }
    fs::path runtime_;
    // The project window whose menus choose() walks, and its title.
    std::string window_;
    std::string windowTitle_ = "Untitled Project";
};

// The roads through a contig editor: the project's first row (its contig) opened with a double click,
// and the editor's geometry. The cells of the fragment rows are as wide as the editor's font's bold
// 'm' (5 pixels here) and 17 high; the first row's top lies right under the 30-pixel strip of view
// buttons, and the rows begin right of the names column (90 pixels for short names) and its 3-pixel
// divider. The strips' buttons are 20 high from 6 down.
class ReadweaverContigRoad : public ReadweaverToolProcess {
protected:
    static constexpr int kCellWidth = 5, kCellHeight = 17, kFirstRowTop = 30, kRowsLeft = 93, kStripMiddle = 16;
    // The overview's strip: Hide (60 wide, 10 in), then Bases (70), 5 apart.
    static constexpr int kOverviewBasesButton = 110;
    static constexpr const char* kEditorTitle = "Contig[0001]";

    // The editor of the project window's first row, brought forward; empty when none opened. A
    // new editor shows the contig's overview: unless the road wants it there, the strip's Bases
    // button takes it on to the rows, as a person goes on to edit.
    std::string openFirstContig(bool toTheBases = true)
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
    // The overview's Bases button clicked once the program has the editor in front (a click that
    // comes before only brings the window forward), and its answer awaited: the program logs the
    // button's press, and the socket's next answer comes from the event loop after the click.
    void showTheBases()
    {
        if (eventually({"get", "name", "window", "1"}, kEditorTitle) != kEditorTitle)
            ADD_FAILURE() << "the editor never came to the front: " << readFile(log_);
        const std::string pressed = std::string(" in \"") + kEditorTitle + "\"";
        const std::size_t before = countOf(readFile(log_), pressed);
        clickAt(kEditorTitle, kOverviewBasesButton, kStripMiddle);
        if (!waitForMore(log_, pressed, before))
            ADD_FAILURE() << "the Bases button's click never reached the editor: " << readFile(log_);
        (void)client({"count", "windows"});
    }
    // The project of the reads saved (the row named, when one is, the reference sequence), the
    // program started on it and its contig's editor opened; the editor's X window.
    std::string openContigProject(const std::string& shots, const std::vector<PlacedRead>& reads, std::int32_t referenceRow = 0)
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
    // The editor's content on the screen (left, top, width, height), from the window's settled place.
    std::array<int, 4> editorContent() { return windowContent(kEditorTitle); }
    // A window's content on the screen (left, top, width, height), from its settled place.
    std::array<int, 4> windowContent(const std::string& title)
    {
        (void)contentPoint(log_, title, 0, 0); // waits until the place holds
        return lastContentOf(readFile(log_), title);
    }
    // The middle of a cell of the fragment rows.
    std::pair<int, int> cellPoint(int row, int column)
    {
        return contentPoint(log_, kEditorTitle, kRowsLeft + column * kCellWidth + kCellWidth / 2,
                            kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2);
    }
    // A row's base pressed with a key held (xdotool's name: "ctrl" the command key, "alt" the
    // option key) and released in another column, either way along.
    void dragInRowWith(const std::string& key, int row, int fromColumn, int toColumn)
    {
        auto [fromX, fromY] = cellPoint(row, fromColumn);
        auto [toX, toY] = cellPoint(row, toColumn);
        pointerTo(fromX, fromY);
        xdotool({"keydown", key});
        xdotool({"mousedown", "1"});
        const int step = toX < fromX ? -1 : 1;
        for (int x = fromX + step; x != toX + step; x += step)
            pointerTo(x, toY);
        xdotool({"mouseup", "1"});
        xdotool({"keyup", key});
    }
    void ctrlDragInRow(int row, int fromColumn, int toColumn) { dragInRowWith("ctrl", row, fromColumn, toColumn); }
    // A button of the current view's strip, `h` pixels in, once the program has handled the click
    // (and changed the view).
    void clickStrip(int h) { ASSERT_TRUE(clickAndWait(kEditorTitle, h, kStripMiddle)); }
};

// A GenBank file's text: the head (LOCUS to the last feature line) and the bases (lower case) as
// its ORIGIN section, 60 a line in blocks of 10, with the closing "//".
inline std::string genBankText(const std::string& head, const std::string& bases)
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

} // namespace ReadweaverProcessTesting

namespace ReadweaverProcessTesting {

// A contig road that clicks the editor's names column and its cells with Shift held or not.
class ReadweaverContigClickRoad : public ReadweaverContigRoad {
protected:
    static constexpr int kNameLeft = 30;
    // A click at a screen point of the window titled `title` (the editor unless told), Shift held
    // down around it when asked, once the program has handled it.
    void clickWithShift(int x, int y, bool shift, const std::string& title = kEditorTitle)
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
    void clickName(int row, bool shift = false)
    {
        auto [x, y] = contentPoint(log_, kEditorTitle, kNameLeft, kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2);
        clickWithShift(x, y, shift);
    }
    void clickCell(int row, int column, bool shift = false)
    {
        auto [x, y] = cellPoint(row, column);
        clickWithShift(x, y, shift);
    }
};

// A road through the Preferences dialog's pages.
class ReadweaverPreferencesRoad : public ReadweaverToolProcess {
protected:
    // Ctrl+comma over the window, the dialog brought forward, and the category whose row's middle
    // lies `rowMiddle` down the list clicked; whether the dialog came.
    bool openPreferencesAt(const std::string& window, int rowMiddle)
    {
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+comma"});
        if (!waitForText(log_, "shown \"Preferences\""))
            return false;
        return activate(windowNamed("Preferences"), "Preferences") && clickAndWait("Preferences", 50, rowMiddle);
    }
};

// A road over one real trace opened into a new project, whose ends it cuts with Trim Ends Now.
class ReadweaverTrimmedTraceRoad : public ReadweaverToolProcess {
protected:
    // The project window's only fragment selected with a click on its row, then Assemble > Trim
    // Ends Now over that window; its bases before and after the trim (the same when nothing was
    // cut within twenty seconds).
    std::pair<std::string, std::string> trimTheRead(const std::string& title)
    {
        const std::string whole = client({"get", "bases", "fragment", "1"});
        xdotool({"windowactivate", "--sync", windowNamed(title)});
        clickFirstRow(log_, title);
        EXPECT_EQ(eventually({"get", "selected", "fragment", "1"}, "true"), "true");
        EXPECT_TRUE(chooseNamedInWindow(title, "Assemble", "Trim Ends Now")) << readFile(log_);
        std::string kept;
        for (int tries = 0; tries < 100 && (kept = client({"get", "bases", "fragment", "1"})) == whole; ++tries)
            std::this_thread::sleep_for(200ms);
        return {whole, kept};
    }
};

// Maq reads at most 63 bases: each simulated read as its two halves of 50, one FASTQ record each.
inline void writeHalfReads(const SimulatedSample& simulation, const fs::path& readsFile)
{
    std::ofstream out(readsFile);
    for (std::size_t read = 0; read < simulation.reads.size(); ++read)
        for (std::size_t half = 0; half < 2; ++half)
            out << "@read" << read << "_" << half << "\n" << simulation.reads[read].substr(half * 50, 50) << "\n+\n"
                << std::string(50, 'I') << "\n";
}

// A road through Maq: the simulated genome opened into a new project and selected, Assemble > Maq
// Alignment, and the reads' halves chosen as reads file 1 in its dialog.
class ReadweaverMaqRoad : public ReadweaverToolProcess {
protected:
    static constexpr const char* kMaqDialog = "Align Using Maq";
    void openMaqDialogWithReads(const SimulatedSample& simulation, const std::string& shotName)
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
};

// A road in multiplex mode: two samples of one genome behind barcodes of their own in one reads
// file, and the toolbar's binning pop-up set to "Multiplex Binning (MID)".
class ReadweaverMultiplexRoad : public ReadweaverToolProcess {
protected:
    // The reads of the two samples in turn, the first's behind ACGTAC, the second's behind TGCATG;
    // the barcode file names them S1 and S2, and a third barcode S3 that no read carries.
    void writeMultiplexedReads(const SimulatedSample& first, const SimulatedSample& second, const fs::path& reads,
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
    // The toolbar's binning pop-up, right of the 90-pixel parameters button; its third item.
    void chooseMultiplexBinning()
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
    // A click on the bins monitor's Close (dim, and so deaf, until every bin has run). The
    // companion's data browser, brought forward two seconds into the run, may lie over Close: the
    // monitor is raised before each click.
    void clickClose(const std::string& monitor)
    {
        const std::string shown = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + monitor + "$"}));
        if (!shown.empty())
            xdotool({"windowactivate", "--sync", shown});
        clickAt(monitor, 650 + 50, 340 + 10);
    }
};

// The name the kernel keeps for a process (at most 15 characters), or "" once it has gone.
inline std::string processName(pid_t process)
{
    std::string name = readFile(fs::path("/proc") / std::to_string(process) / "comm");
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// How many processes have `where` in their command line: a tool (and its children) at work in a
// folder, or started on a file, as the cancel roads look for it.
inline int processesNaming(const std::string& where)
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

// Whether the process has gone within `limit`.
inline bool processGone(pid_t process, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!processName(process).empty()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

// Whether the process holds the file open (an open resource file keeps its data fork open), asked
// again for up to five seconds while the answer is no when `wait` is set.
inline bool processHoldsOpen(pid_t pid, const fs::path& file, bool wait = true)
{
    const fs::path wanted = fs::canonical(file);
    for (int tries = 0; tries < (wait ? 25 : 1); ++tries) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "fd", ignored)) {
            std::error_code unreadable;
            if (fs::read_symlink(entry.path(), unreadable) == wanted)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// The contig editor's own menu ("Contig"), as the right button opens it at a screen point (over
// the status line, or over the selected bases), walked up from its foot over the enabled items
// and chosen with Return; the program's picture of it first when a name is given.
class ReadweaverContigMenuRoad : public ReadweaverContigClickRoad {
protected:
    void chooseFromContigMenuAt(int x, int y, int upPresses, const std::string& item, const std::string& shot = {})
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
};

// Trace files opened into a new project, assembled into one contig, and that contig's editor
// opened with a double click on the project window's first row and brought forward; the editor's
// X window, empty (with the failure told) when something on the way did not come.
class ReadweaverContigTraceRoad : public ReadweaverContigMenuRoad {
protected:
    std::string assembleTracesAndOpenEditor(const std::string& shot, const std::vector<fs::path>& traces)
    {
        launchForTools(shot);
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
};

// What a measure of the screen gives once it has stayed the same for half a second (a window
// redraws after a menu closes and again when a change reaches it), or whatever it gave after ten
// seconds.
inline int settledMeasure(const std::function<int()>& measure)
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

// What a measure of the screen gives once `holds` answers true of it, or its last value after
// the limit: the program has handled an input before Qt has painted what it drew, so the X server's
// pixels follow a moment later.
inline int measureUntil(const std::function<int()>& measure, const std::function<bool(int)>& holds,
                        std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int now = measure();
    while (!holds(now) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        now = measure();
    }
    return now;
}

// A road of any kind that also reaches the highlighter's settings as a person does: the motif
// manager's window (once it has come) forward, its Style pop-up (item 2, which opens under the
// pointer) clicked and its last item chosen with Up; the Highlighter Settings dialog.
template <class Road>
class WithHighlighterSettings : public Road {
protected:
    void openHighlighterSettingsFromTheMotifManager()
    {
        ASSERT_TRUE(waitForText(this->log_, "shown \"Motifs\"")) << readFile(this->log_);
        ASSERT_TRUE(this->activate(this->windowNamed("Motifs"), "Motifs"));
        const int opened = occurrences(this->log_, "menu \"Style\" open");
        this->clickAt("Motifs", 395, 20);
        ASSERT_TRUE(waitForMore(this->log_, "menu \"Style\" open", opened)) << readFile(this->log_);
        const int moved = occurrences(this->log_, "menu \"Style\" at ");
        this->xdotool({"key", "Up"});
        ASSERT_TRUE(ProcessDriver::waitForMore(this->log_, "menu \"Style\" at ", moved, 10s)) << readFile(this->log_);
        this->xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(this->log_, "menu \"Style\" chose Highlighter Settings")) << readFile(this->log_);
        ASSERT_TRUE(waitForText(this->log_, "shown \"Highlighter Settings\"")) << readFile(this->log_);
        // The dialog's clicks and keys follow: it has the activation first.
        ASSERT_TRUE(this->activate(this->windowNamed("Highlighter Settings"), "Highlighter Settings"));
    }
};

// Roads over the preference file a run leaves: the Feature, Motif page's Default Feature Styles
// editor opened from the Preferences, and the program quit from a window with the file read back.
class ReadweaverPreferenceFileRoad : public ReadweaverPreferencesRoad {
protected:
    // The category list's rows are 18 high from 11 down: Settings is the second (after the
    // General heading), Confidence the fourth, Feature, Motif the fourteenth. The page area starts
    // at 180, 10.
    static constexpr int kSettingsRowMiddle = 11 + 1 * 18 + 9, kConfidenceRowMiddle = 11 + 3 * 18 + 9,
                         kFeatureRowMiddle = 11 + 13 * 18 + 9;
    static constexpr int kPageLeft = 180, kPageTop = 10;

    // With the Preferences open, the Feature, Motif page's Default Feature Styles… button clicked;
    // the editor's X window once it has come (the count of earlier openings in the log given).
    std::string openDefaultFeatureStyles(std::size_t openedBefore = 0)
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
    // Ctrl+Q over the window, a clean exit, and the preference file the quit wrote (empty, and a
    // failure, when there is none).
    std::string quitAndReadPreferenceFile(const std::string& window)
    {
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit();
        const fs::path file = preferenceFile();
        EXPECT_FALSE(file.empty()) << "no preference file under " << (folder_ / "config");
        return file.empty() ? std::string() : readFile(file);
    }
};

// A road of any kind that reads the first item's bases once they have stopped changing: a held
// key's repeats may still be coming in when it is let go.
template <class Road>
class WithSettledBases : public Road {
protected:
    std::string settledBases()
    {
        std::string before = this->client({"get", "bases", "fragment", "1"});
        for (int tries = 0; tries < 60; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::string now = this->client({"get", "bases", "fragment", "1"});
            if (now == before)
                return now;
            before = std::move(now);
        }
        return before;
    }
};

} // namespace ReadweaverProcessTesting
