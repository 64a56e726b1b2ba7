// Saving and opening at the edges, as a person meets them in the running program: a save (Ctrl+S,
// Save at quit, autosave) after another program deleted the project's file or put another file in
// its place writes the whole project under its name again; a pipe, a folder or a file it may not
// read, handed in as a project by the Open dialog, the command line or a script, is refused at
// once and said to be what it is, and the open project stays; a trace it may not read is told as
// unreadable, not as unrecognised; Save As onto a full disk leaves no file behind, and the note
// that says so is closed with OK.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <algorithm>
#include <fstream>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverSaveEdges : public ReadweaverProcess {
protected:
    void TearDown() override
    {
        // Taken away lazily: a program a failed case left running may still hold a file there.
        for (const fs::path& mounted : mounted_)
            (void)run({"/bin/umount", "-l", mounted.string()});
        ReadweaverProcess::TearDown();
    }
    // The program started on the case's project with its scripting socket, its pictures named
    // after `shot`; the project window's X window.
    std::string startOnProject(const std::string& shot, std::vector<std::string> environment = {})
    {
        runtime_ = privateRuntime();
        const std::string window = launchWithSocket(runtime_, shot, std::move(environment));
        EXPECT_FALSE(window.empty()) << readFile(log_);
        return window;
    }
    std::string client(std::vector<std::string> words) { return scriptClient(runtime_, std::move(words), false); }
    std::string eventually(const std::vector<std::string>& words, const std::string& wanted, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string last;
        while ((last = client(words)) != wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(200ms);
        return last;
    }
    // The program is started without the superuser's override of file permissions (the tests run
    // as root, for whom a file without read permission still reads): a small starter drops it and
    // then becomes the program, so the program keeps its own place and its process number.
    void withoutPermissionOverride()
    {
        const fs::path starter = folder_ / "start-without-override.sh";
        std::ofstream(starter) << "#!/bin/sh\nexec /usr/bin/setpriv --bounding-set -dac_override,-dac_read_search " << kProgram
                               << " \"$@\"\n";
        fs::permissions(starter, fs::perms::owner_all, fs::perm_options::replace);
        programFile_ = starter;
    }
    // A small disk of its own, mounted below the case's folder and taken away with it.
    fs::path smallDisk(const std::string& name, const std::string& size)
    {
        const fs::path disk = folder_ / name;
        fs::create_directories(disk);
        int status = -1;
        const std::string said = run({"/bin/mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", disk.string()}, &status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
        mounted_.push_back(disk);
        return disk;
    }
    // Waits until the program shows an alert whose words hold `words`, and answers whether it did.
    bool alertSays(const std::string& words, std::chrono::seconds limit = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string text = readFile(log_);
            for (std::size_t at = text.find("alert says \""); at != std::string::npos; at = text.find("alert says \"", at + 1))
                if (text.substr(at, text.find('\n', at) - at).find(words) != std::string::npos)
                    return true;
            std::this_thread::sleep_for(kLookPeriod);
        }
        return false;
    }
    // The names in that folder that hold `part`.
    static std::vector<std::string> namesHolding(const fs::path& folder, const std::string& part)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(part) != std::string::npos)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The names of the top-level items of the project file as it is on disk, read without the
    // program; "(no file)" when there is none.
    std::vector<std::string> savedItemNames()
    {
        if (!fs::exists(project_))
            return {"(no file)"};
        HXCounted<CProject> saved;
        try {
            saved = savedProject();
        } catch (const std::exception& failure) {
            return {std::string("(unreadable: ") + failure.what() + ")"};
        }
        std::vector<std::string> names;
        if (CPersistentAlignment* root = saved ? saved->GetRootFolder() : nullptr)
            for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
                names.push_back(root->GetChild(index)->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path runtime_;
    std::vector<fs::path> mounted_;
};

// ---- saving after the file was taken away ----

enum class SaveRoad { CommandS, SaveAtQuit, Autosave };

struct TakenAwayRow {
    const char* name;
    bool replaced; // another file put in its place, rather than deleted
    SaveRoad road;
};

class ReadweaverSaveAfterTakenAway : public ReadweaverSaveEdges, public testing::WithParamInterface<TakenAwayRow> {};

// Fields of the preference record as the program writes it (big-endian): autosave on, every few
// seconds once the user has been idle a moment, without asking.
constexpr std::size_t kSaveEdgesAutoSaveOn = 1304, kSaveEdgesAutoSaveInterval = 1306, kSaveEdgesAutoSaveIdle = 1310,
                      kSaveEdgesAutoSaveMode = 1378, kSaveEdgesAutoSaveAsk = 1384;

TEST_P(ReadweaverSaveAfterTakenAway, TheSaveWritesTheWholeProjectUnderItsNameAgain)
{
    const TakenAwayRow& row = GetParam();
    if (row.road == SaveRoad::Autosave) {
        ASSERT_NO_FATAL_FAILURE(runOnceForThePreferenceFile());
        setPreferenceField(kSaveEdgesAutoSaveOn, 1, 2);
        setPreferenceField(kSaveEdgesAutoSaveMode, 1, 2);
        setPreferenceField(kSaveEdgesAutoSaveInterval, 5 * 60, 4);
        setPreferenceField(kSaveEdgesAutoSaveIdle, 60, 4);
        setPreferenceField(kSaveEdgesAutoSaveAsk, 0, 2);
        // The run that wrote the preferences said all the log is waited on for; the next says it anew.
        fs::remove(log_);
    }
    const std::vector<std::string> before = savedItemNames();
    const std::string window = startOnProject(std::string("save-taken-away-") + row.name);
    ASSERT_FALSE(window.empty());

    // Another program takes the file away while the project is open: deletes it, or writes its
    // own file and renames it over the project's.
    if (row.replaced) {
        makeProject(folder_ / "other.rwp", {{"another program's read", "TTTTTTTTGGGGGGGG"}});
        fs::rename(folder_ / "other.rwp", project_);
    } else {
        fs::remove(project_);
    }

    // Then the new work (an autosave before it has nothing to save): a read brought in over the
    // socket, as another program brings one.
    const fs::path reads = folder_ / "new-work.fasta";
    std::ofstream(reads) << ">new-work\nACGTTGCAACGTAAGGTTACCAGT\n";
    const std::string fragments = client({"count", "fragments"});
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, std::to_string(std::stoi(fragments) + 1)), std::to_string(std::stoi(fragments) + 1))
        << readFile(log_);

    switch (row.road) {
    case SaveRoad::CommandS:
        xdotool({"windowactivate", "--sync", window});
        ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
        (void)client({"count", "windows"}); // answered once the save is over
        screenshot(std::string("save-taken-away-") + row.name + "-1.png");
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        break;
    case SaveRoad::SaveAtQuit:
        xdotool({"windowactivate", "--sync", window});
        ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+q"));
        ASSERT_TRUE(alertSays("before quitting")) << readFile(log_);
        // Return is Save.
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        break;
    case SaveRoad::Autosave: {
        // The autosave comes by itself once the program has been idle a moment; the file is there
        // again once it has been written whole.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!fs::exists(project_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kLookPeriod);
        EXPECT_TRUE(fs::exists(project_)) << "no autosave wrote the project again within a minute\n" << readFile(log_);
        screenshot(std::string("save-taken-away-") + row.name + "-1.png");
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        break;
    }
    }
    ASSERT_NO_FATAL_FAILURE(expectCleanExit());

    // The bytes on disk open with the new work and all that was there before, under the name.
    std::vector<std::string> expected = before;
    expected.push_back("new-work");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(savedItemNames(), expected) << readFile(log_);
    EXPECT_EQ(namesHolding(folder_, "sample.rwp"), std::vector<std::string>{"sample.rwp"}) << "nothing of the save beside it";
}

INSTANTIATE_TEST_SUITE_P(Roads, ReadweaverSaveAfterTakenAway,
                         testing::Values(TakenAwayRow{"deleted-ctrl-s", false, SaveRoad::CommandS},
                                         TakenAwayRow{"replaced-ctrl-s", true, SaveRoad::CommandS},
                                         TakenAwayRow{"deleted-at-quit", false, SaveRoad::SaveAtQuit},
                                         TakenAwayRow{"replaced-at-quit", true, SaveRoad::SaveAtQuit},
                                         TakenAwayRow{"deleted-autosave", false, SaveRoad::Autosave}),
                         [](const testing::TestParamInfo<TakenAwayRow>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- opening what is no file to read ----

enum class OpenRoad { Script, OpenDialog, CommandLine };
enum class NoProject { Pipe, Folder, Unreadable, Notes };

struct RefusedOpenRow {
    const char* name;
    NoProject what;
    OpenRoad road;
    const char* told; // what the alert says after the file's name
};

class ReadweaverRefusedOpen : public ReadweaverSaveEdges, public testing::WithParamInterface<RefusedOpenRow> {};

TEST_P(ReadweaverRefusedOpen, IsToldAtOnceAndTheOpenProjectStays)
{
    const RefusedOpenRow& row = GetParam();
    const fs::path file = folder_ / "x.rwp";
    switch (row.what) {
    case NoProject::Pipe: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
    case NoProject::Folder: fs::create_directory(file); break;
    case NoProject::Unreadable:
        fs::copy_file(project_, file);
        fs::permissions(file, fs::perms::none, fs::perm_options::replace);
        withoutPermissionOverride();
        break;
    case NoProject::Notes: std::ofstream(file) << "these are notes, not a project\n"; break;
    }
    const std::string shot = std::string("refused-open-") + row.name;

    if (row.road == OpenRoad::CommandLine) {
        // Started on the file itself: the program comes up and says what the file is.
        runtime_ = privateRuntime();
        launchOn(file, log_, {"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath(shot).string()});
        ASSERT_TRUE(alertSays(std::string("x.rwp\u201D ") + row.told, 90s)) << readFile(log_);
        screenshot(shot + "-1.png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        // The program goes on, and answers.
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
        return;
    }

    const std::string window = startOnProject(shot);
    ASSERT_FALSE(window.empty());
    const std::string fragments = client({"count", "fragments"});
    std::future<std::string> answer;
    if (row.road == OpenRoad::Script) {
        answer = scriptClientLater(runtime_, {"open", file.string()});
    } else {
        xdotool({"windowactivate", "--sync", window});
        const int opened = occurrences(log_, "file dialog open open");
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "File", "Open Project"));
        ASSERT_TRUE(waitForMore(log_, "file dialog open open", opened)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", file));
    }
    ASSERT_TRUE(alertSays(std::string("x.rwp\u201D ") + row.told)) << readFile(log_);
    screenshot(shot + "-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    if (answer.valid())
        (void)answer.get();
    // The project that was open is still the one shown, with its items.
    EXPECT_EQ(client({"count", "fragments"}), fragments) << readFile(log_);
    EXPECT_FALSE(windowNamed("sample.rwp").empty()) << "the project window stays\n" << readFile(log_);
    EXPECT_EQ(occurrences(log_, "alert says \""), 1) << "one alert, nothing more\n" << readFile(log_);
    screenshot(shot + "-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadweaverRefusedOpen,
    testing::Values(RefusedOpenRow{"pipe_script", NoProject::Pipe, OpenRoad::Script, "is not a regular file, so Readweaver cannot open it as a project."},
                    RefusedOpenRow{"pipe_command_line", NoProject::Pipe, OpenRoad::CommandLine,
                                   "is not a regular file, so Readweaver cannot open it as a project."},
                    RefusedOpenRow{"folder_script", NoProject::Folder, OpenRoad::Script, "is a folder, not a Readweaver project."},
                    RefusedOpenRow{"unreadable_open_dialog", NoProject::Unreadable, OpenRoad::OpenDialog,
                                   "cannot be read: permission denied."},
                    RefusedOpenRow{"notes_open_dialog", NoProject::Notes, OpenRoad::OpenDialog,
                                   "is not a Readweaver project, or it is damaged and cannot be opened."}),
    [](const testing::TestParamInfo<RefusedOpenRow>& info) { return std::string(info.param.name); });

// ---- an unreadable file imported ----

TEST_F(ReadweaverSaveEdges, AFileWithoutReadPermissionImportedIsToldAsUnreadable)
{
    const fs::path unreadable = folder_ / "noread.fasta";
    std::ofstream(unreadable) << ">noread\nACGTACGTACGTACGT\n";
    fs::permissions(unreadable, fs::perms::none, fs::perm_options::replace);
    withoutPermissionOverride();
    fs::create_directories(folder_ / "documents");
    const std::string window = startOnProject("import-unreadable");
    ASSERT_FALSE(window.empty());
    const std::string fragments = client({"count", "fragments"});

    // Handed in by another program, as a script or the desktop hands in a file to open.
    EXPECT_EQ(client({"open", unreadable.string()}), "");
    ASSERT_TRUE(waitForText(log_, "shown \"Notices\"")) << readFile(log_);
    const std::string notices = windowNamed("Notices");
    ASSERT_FALSE(notices.empty());
    ASSERT_TRUE(activate(notices, "Notices"));
    screenshot("import-unreadable-1.png");
    // What the notice window says, as it prints.
    const std::string said = printFrontWindow(notices, folder_ / "documents" / "Notices.pdf");
    EXPECT_NE(said.find("\"noread.fasta\" could not be read: permission denied."), std::string::npos) << said;
    EXPECT_EQ(said.find("not recognized"), std::string::npos) << said;
    EXPECT_EQ(client({"count", "fragments"}), fragments);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// ---- Save As onto a full disk ----

TEST_F(ReadweaverSaveEdges, SaveAsOntoAFullDiskLeavesNoFileAndItsNoteClosesWithOK)
{
    // A project larger than the disk it is saved onto: one long read of 700,000 bases.
    std::mt19937 random(132);
    const std::string letters = RandomBases(random, 700000);
    ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [&](CProject& project, CPersistentAlignment& root) {
        (void)addRead(project, root, "long read", letters);
    }));
    const fs::path full = smallDisk("full", "400k");
    const std::string window = startOnProject("save-as-full");
    ASSERT_FALSE(window.empty());
    const std::string before = readFile(project_);

    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "File", "Save Project As"));
    ASSERT_TRUE(waitForText(log_, "file dialog save open")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "save", full / "new.rwp"));

    // The note says the disk is full, and its one button only closes it.
    ASSERT_TRUE(alertSays("Not enough room to save file on disk.", 60s)) << readFile(log_);
    screenshot("save-as-full-1.png");
    EXPECT_TRUE(alertSays("OK | Not enough room to save file on disk.", 1s)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(alertSays("The project was not saved.")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // Nothing of the attempt is left on the full disk, and the project's own file is as it was.
    EXPECT_EQ(namesHolding(full, "new.rwp"), std::vector<std::string>{}) << readFile(log_);
    EXPECT_TRUE(readFile(project_) == before) << "the project's own file is unchanged";
    EXPECT_FALSE(windowNamed("sample.rwp").empty()) << "the project keeps its window and name";
    screenshot("save-as-full-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
