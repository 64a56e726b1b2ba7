// Readweaver as a person uses it: the real program started on a project under an X server with a
// window manager, its windows found, menus chosen with real clicks and keys (xdotool), and quit;
// the exit status is 0 and the sanitizers report nothing. Without a display it says so in one line.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/tests/ScriptingHelpers.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"
#include "Platform/UI/AppleEventSocket.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/socket.h>
#include <sys/un.h>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

TEST_F(ReadweaverProcess, OpensTheNamedProjectInAWindowAndQuitsWithCtrlQ)
{
    const fs::path shot = screenshotPath("project-window");
    launch({"RW_SCREENSHOT=" + shot.string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    EXPECT_GT(fs::file_size(shot), 1000u);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    // The preferences were read at start-up and are written as the program quits.
    bool written = false;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
        written |= entry.path().filename() == "Readweaver Prefs";
    EXPECT_TRUE(written) << "no preference file under " << (folder_ / "config");
}

TEST_F(ReadweaverProcess, TheFileMenuOpensWithAClickInTheWindowsBar)
{
    launch();
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    ASSERT_TRUE(waitForText(log_, "bar \"sample.rwp\" File at ")) << readFile(log_);
    // The trace names where the title sits on the screen: its middle is clicked.
    std::string log = readFile(log_);
    std::size_t at = log.find("bar \"sample.rwp\" File at ");
    std::istringstream place(log.substr(at + std::string("bar \"sample.rwp\" File at ").size()));
    int x = 0, y = 0, w = 0, h = 0;
    place >> x >> y >> w >> h;
    pointerTo(x + w / 2, y + h / 2);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForText(log_, "menu \"File\" open")) << readFile(log_);
    // The program's enabling ran before the menu showed; Escape closes it without a choice.
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForText(log_, "menu \"File\" closed without a choice")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

// Preferences opens from its menu key as a window of its own; the down arrow moves to the next
// page, Escape closes it, and the page last shown is in the preference file the program writes
// as it quits, so the next run opens there.
TEST_F(ReadweaverProcess, PreferencesOpensFromItsKeyAndTheLastPageIsKept)
{
    const fs::path shot = screenshotPath("preferences");
    launch({"RW_SCREENSHOT=" + shot.string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    const std::string preferences = windowNamed("Preferences");
    ASSERT_FALSE(preferences.empty());
    ASSERT_TRUE(activate(preferences, "Preferences"));
    ASSERT_TRUE(keyAndWait("Preferences", "Down"));
    screenshot("preferences-1.png");
    xdotool({"key", "Escape"});
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    std::string bytes;
    bytes = readFile(preferenceFile());
    ASSERT_GT(bytes.size(), 1142u) << "no preference file under " << (folder_ / "config");
    const int category = (static_cast<unsigned char>(bytes[1138]) << 8) | static_cast<unsigned char>(bytes[1139]);
    EXPECT_EQ(category, 2) << "Auto-Save, one down from Settings";
}

TEST_F(ReadweaverProcess, TheFrameCloseButtonClosesTheWindowAndTheMenuBarStays)
{
    launch();
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    // The bare menu bar also shows during the start-up splash: the one that counts comes after.
    const int barsShown = occurrences(log_, "menu bar window shown");
    // Openbox's own close key sends the window manager's close request, as its button does.
    xdotool({"key", "--clearmodifiers", "alt+F4"});
    ASSERT_TRUE(waitForMore(log_, "menu bar window shown", barsShown)) << readFile(log_);
    const std::string bar = searchWindow({"--sync", "--onlyvisible", "--name", "^Readweaver$"});
    ASSERT_FALSE(bar.empty());
    xdotool({"windowactivate", "--sync", bar});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

// What a person does on the first day: a new project, a sequence file imported through the File
// menu's dialog, Ctrl+S into a file named in the save dialog, quit; the file on disk holds the
// sequence, and Readweaver started again on it shows the item, whose icon opens its editor on a
// double-click (lost before: the tracking loop swallowed the first click's mouse-up).
TEST_F(ReadweaverProcess, ANewProjectWithAnImportedFileIsSavedAndItsItemOpensAfterARestart)
{
    const fs::path reads = folder_ / "reads.fasta";
    {
        std::ofstream out(reads);
        out << ">read-1 first read\nACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCA\n";
    }
    const fs::path saved = folder_ / "saved.rwp";
    const fs::path shot = screenshotPath("first-day");
    launch({"RW_SCREENSHOT=" + shot.string()});
    const std::string window = newProject();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+i"});
    answerFileDialog(log_, "open", reads);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+s"});
    answerFileDialog(log_, "save", saved);
    // The window takes the file's name once the save is done.
    ASSERT_FALSE(windowNamed("saved.rwp").empty());
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    {
        CProjectFactory factory;
        HXCounted<CProject> project;
        FSSpec spec{};
        ASSERT_EQ(FSSpecFromPOSIXPath(saved.string(), &spec), noErr);
        bool readOnly = false;
        OpenProject(factory, project, -1, spec, readOnly, false);
        CPersistentAlignment* root = project->GetRootFolder();
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->CountChildren(), 1);
        EXPECT_EQ(root->GetChild(1)->GetName(), "read-1");
    }

    const fs::path second = folder_ / "second.log";
    launchOn(saved, second, {"RW_SCREENSHOT=" + (folder_ / "second.png").string()});
    ASSERT_TRUE(waitForText(second, "shown \"saved.rwp\"")) << readFile(second);
    xdotool({"windowactivate", "--sync", windowNamed("saved.rwp")});
    clickFirstRow(second, "saved.rwp", 2);
    ASSERT_TRUE(waitForText(second, "shown \"read-1\"")) << readFile(second);
    screenshot(second, "second-1.png");
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);
}

// The Open Recent menu remembers across runs: the project opened in one run is listed in the next,
// after the project that run opened, and choosing it from File > Open Recent opens it.
TEST_F(ReadweaverProcess, TheOpenRecentMenuListsTheLastRunsProjectAndOpensIt)
{
    const fs::path second = folder_ / "second.log";
    ASSERT_FALSE(startASecondRunOnAnotherProject(second, "open-recent").empty());
    openMenu(second, "other.rwp", "File");
    // Open Recent, whose submenu opens on its first entry: the project of this run, then the one
    // before it.
    std::string why;
    ASSERT_TRUE(walkMenuTo(second, "File", "Open Recent", &why)) << why << "\n" << readFile(second);
    ASSERT_TRUE(openSubmenu(second, "Open Recent")) << readFile(second);
    screenshot(second, "open-recent-1.png");
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(second, "menu \"File\" chose sample.rwp")) << readFile(second);
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    xdotool({"windowactivate", "--sync", windowNamed("sample.rwp")});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);
}

// A script drives Readweaver running unseen over its socket: it counts the project's items,
// names them, reads a fragment's bases, renames one, is told what does not exist, and quits
// saving; the file on disk has the new name.
TEST_F(ReadweaverProcess, AScriptCountsNamesRenamesAndQuitsSaving)
{
    const fs::path runtime = privateRuntime();
    const std::string socketPath = (runtime / "Readweaver.sock").string();
    launch({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string()});
    auto accepts = [&] {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    };
    for (int tries = 0; tries < 600 && !accepts(); ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(accepts()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"sample.rwp\"")) << readFile(log_);
    AEAddressDesc target{typeNull, nullptr};
    AECreateDesc(typeScriptingSocket, socketPath.data(), Size(socketPath.size()), &target);
    constexpr long kTicks = 60 * 60;
    const DescType contig = FOUR_CHAR_CODE("cCtg"), fragment = FOUR_CHAR_CODE("cFrg");

    struct CountCase {
        const char* name;
        DescType objectClass;
        const char* count;
    };
    for (const CountCase& c : {CountCase{"contigs", contig, "1"}, CountCase{"lone fragments", fragment, "1"},
                               CountCase{"projects", FOUR_CHAR_CODE("cPrj"), "1"}}) {
        AppleEvent count = makeEvent(kAECoreSuite, kAECountElements, nullDesc(), &target);
        putParam(&count, keyAEObjectClass, valueDesc<DescType>(typeType, c.objectClass));
        Answer answer;
        send(&count, &answer, kTicks);
        EXPECT_EQ(answer.error, 0) << c.name;
        EXPECT_EQ(answer.text(), c.count) << c.name;
    }

    struct GetCase {
        const char* name;
        AEDesc direct;
        SInt32 error;
        const char* text;
    };
    GetCase gets[] = {
        {"the contig's name", property(pName, byIndex(contig, 1)), 0, "Contig[0001]"},
        {"the lone read by name", property(pName, byName(fragment, "lone read")), 0, "lone read"},
        {"a read of the contig", property(FOUR_CHAR_CODE("pASC"), byIndex(fragment, 2, byIndex(contig, 1))), 0, "GGTACCATTGACA"},
        {"its length", property(FOUR_CHAR_CODE("pLen"), byName(fragment, "read-1", byIndex(contig, 1))), 0, "15"},
        {"the application's version", property(FOUR_CHAR_CODE("vers"), nullDesc()), 0, "4200"},
        {"contig 0", property(pName, byIndex(contig, 0)), errAENoSuchObject, nullptr},
        {"a name in another case", property(pName, byName(fragment, "LONE READ")), errAENoSuchObject, nullptr},
        {"a name of 256 bytes", property(pName, byName(fragment, std::string(256, 'a'))), errAENoSuchObject, nullptr},
        {"a property it does not have", property(FOUR_CHAR_CODE("zzzz"), byIndex(contig, 1)), errAENoSuchObject, nullptr},
    };
    for (GetCase& c : gets) {
        AppleEvent get = makeEvent(kAECoreSuite, kAEGetData, c.direct, &target);
        Answer answer;
        send(&get, &answer, kTicks);
        EXPECT_EQ(answer.error, c.error) << c.name;
        if (c.text) {
            EXPECT_EQ(answer.text(), c.text) << c.name;
        }

    }

    AppleEvent rename = makeEvent(kAECoreSuite, kAESetData, property(pName, byName(fragment, "lone read")), &target);
    putParam(&rename, keyAEData, textDesc("renamed read"));
    Answer renamed;
    send(&rename, &renamed, kTicks);
    EXPECT_EQ(renamed.error, 0);

    AppleEvent setVersion = makeEvent(kAECoreSuite, kAESetData, property(FOUR_CHAR_CODE("vers"), nullDesc()), &target);
    putParam(&setVersion, keyAEData, valueDesc<SInt32>(typeSInt32, 1));
    Answer refused;
    send(&setVersion, &refused, kTicks);
    EXPECT_EQ(refused.error, errAEEventNotHandled);

    AppleEvent quit = makeEvent(kCoreEventClass, kAEQuitApplication, nullDesc(), &target);
    putParam(&quit, keyAESaveOptions, valueDesc<DescType>(typeEnumerated, FOUR_CHAR_CODE("yes ")));
    Answer quitting;
    send(&quit, &quitting, kTicks);
    EXPECT_EQ(quitting.error, 0);
    AEDisposeDesc(&target);
    expectCleanExit();

    CProjectFactory factory;
    HXCounted<CProject> project;
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(project_.string(), &spec), noErr);
    bool readOnly = false;
    OpenProject(factory, project, -1, spec, readOnly, false);
    std::vector<std::string> names;
    for (std::int32_t index = 1; index <= project->GetRootFolder()->CountChildren(); ++index)
        names.push_back(project->GetRootFolder()->GetChild(index)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Contig[0001]", "renamed read"}));
}

// The command-line client a person scripts with: it opens another project in the running
// program, counts and names what is in it, reads a read's bases and the front window's title,
// and quits without saving.
TEST_F(ReadweaverProcess, TheCommandLineClientOpensCountsNamesAndQuits)
{
    const fs::path runtime = privateRuntime();
    const std::string socketPath = (runtime / "Readweaver.sock").string();
    const fs::path other = folder_ / "other.rwp";
    makeProject(other);
    launch({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(waitForText(log_, "shown \"sample.rwp\"")) << readFile(log_);
    auto client = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words)); };
    for (int tries = 0; tries < 100 && !fs::exists(socketPath); ++tries)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(client({"open", other.string()}), "");
    ASSERT_TRUE(waitForText(log_, "shown \"other.rwp\"")) << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "1");
    EXPECT_EQ(client({"count", "contigs"}), "1");
    EXPECT_EQ(client({"get", "name", "contig", "1"}), "Contig[0001]");
    EXPECT_EQ(client({"get", "bases", "fragment", "1", "of", "contig", "1"}), "ACGTACGTTTGACCA");
    EXPECT_EQ(client({"get", "forward", "fragment", "lone read"}), "true");
    EXPECT_EQ(client({"get", "name", "window", "1"}), "other.rwp");
    // Labels and notes, set and read back: a label is one line, notes keep their lines.
    EXPECT_EQ(client({"get", "label", "fragment", "lone read"}), "");
    EXPECT_EQ(client({"set", "label", "check\nagain", "fragment", "lone read"}), "");
    EXPECT_EQ(client({"get", "label", "fragment", "lone read"}), "check again");
    EXPECT_EQ(client({"set", "comment", "rerun\nwith primer B", "contig", "1"}), "");
    EXPECT_EQ(client({"get", "comment", "contig", "1"}), "rerun\rwith primer B");
    EXPECT_EQ(client({"set", "comment", "whole run", "project", "1"}), "");
    EXPECT_EQ(client({"get", "comment", "project", "1"}), "whole run");
    // A script works the menus, a dialog's field and its buttons as a person would; the menu
    // choice and the click happen once the script has its answer.
    EXPECT_EQ(client({"menu", "Select All Items"}), "");
    EXPECT_EQ(client({"get", "selected", "fragment", "lone read"}), "true");
    EXPECT_EQ(client({"menu", "Select None"}), "");
    EXPECT_EQ(client({"get", "selected", "fragment", "lone read"}), "false");
    EXPECT_EQ(client({"menu", "No Such Item"}), "") << "nothing to choose is no error";
    EXPECT_EQ(client({"set", "selected", "true", "fragment", "lone read"}), "");
    EXPECT_EQ(client({"get", "selected", "fragment", "lone read"}), "true");
    EXPECT_EQ(client({"menu", "Rename Item\xC9"}), "");
    ASSERT_TRUE(waitForText(log_, "shown \"Name\"")) << readFile(log_);
    EXPECT_EQ(client({"keys", "scripted name"}), "");
    EXPECT_EQ(client({"button", "OK"}), "");
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "scripted name");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// The variance table from the Assemble menu: the contig selected with a click in the project
// window, the menu opened with a click on its title and its last enabled bases command for a
// contig without a reference ("Compare Bases to Top Sequence") chosen with the keys; the table's window
// shows the comparison and is pictured, and the program quits cleanly with it open.
TEST_F(ReadweaverProcess, TheAssembleMenuOpensTheVarianceTableOfTheSelectedContig)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("variance-table").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string table = topSequenceTableFrom(window);
    ASSERT_FALSE(table.empty()) << readFile(log_);
    screenshot("variance-table-1.png");

    xdotool({"windowactivate", "--sync", table});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

// The main road: a new project, reads imported through the File menu's dialog and a trace through
// the scripting socket, every item selected and assembled from the Assemble menu (progress, then
// the report, dismissed with Return), the contig opened, saved, quit; Readweaver started again on
// the file shows one contig holding every read and the trace beside it, and so does the file.
TEST_F(ReadweaverProcess, TheMainRoadImportsAssemblesSavesAndReopens)
{
    const fs::path trace = "/usr/share/EMBOSS/test/data/abiview.abi";
    if (!fs::exists(trace))
        GTEST_SKIP() << trace << " is missing (emboss-test)";
    // Eight overlapping reads cut from the sample reference, every third one from the other strand.
    std::string genome;
    {
        std::ifstream in(std::string(RW_SOURCE_DIR) + "/samples/reference.fasta");
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '>')
                genome += line;
    }
    ASSERT_GE(genome.size(), 2000u);
    const fs::path reads = folder_ / "reads.fasta";
    std::vector<std::string> readNames;
    {
        std::ofstream out(reads);
        for (int i = 0; i < 8; ++i) {
            std::string read = genome.substr(100 + std::size_t(i) * 200, 420);
            if (i % 3 == 1) {
                std::reverse(read.begin(), read.end());
                for (char& c : read)
                    c = c == 'A' ? 'T' : c == 'C' ? 'G' : c == 'G' ? 'C' : 'A';
            }
            readNames.push_back("road-" + std::to_string(i + 1));
            out << '>' << readNames.back() << '\n' << read << '\n';
        }
    }
    std::sort(readNames.begin(), readNames.end());
    const fs::path runtime = privateRuntime();
    auto client = [&](std::vector<std::string> words, bool mustSucceed = true) {
        return scriptClient(runtime, std::move(words), mustSucceed);
    };
    // What the socket answers once it says the wanted thing (imports finish after the dialog).
    auto eventually = [&](std::vector<std::string> words, const std::string& wanted) {
        std::string last;
        for (int tries = 0; tries < 100; ++tries) {
            if ((last = client(words, false)) == wanted)
                break;
            std::this_thread::sleep_for(200ms);
        }
        return last;
    };
    // Opens a menu of the window's bar with a click on its title and chooses its first item with keys.
    auto chooseFirst = [&](const fs::path& log, const std::string& windowTitle, const std::string& menu) {
        openMenu(log, windowTitle, menu);
        xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log, "menu \"" + menu + "\" chose ")) << readFile(log);
    };

    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("main-road").string()});
    const std::string window = newProject();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+i"});
    answerFileDialog(log_, "open", reads);
    ASSERT_EQ(eventually({"count", "fragments"}, "8"), "8") << readFile(log_);
    EXPECT_EQ(client({"open", trace.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "9"), "9") << readFile(log_);

    xdotool({"windowactivate", "--sync", window});
    chooseFirst(log_, "Untitled Project", "Project");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Select All Items")) << readFile(log_);
    chooseFirst(log_, "Untitled Project", "Assemble");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Automatically")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Assembly Completed\"", 120s)) << readFile(log_);
    screenshot("main-road-1.png");
    // The window manager may hand the focus to the project window behind the report (the
    // progress window closing leaves it there): the report keeps it, and its Done button takes
    // Return. Activating the project window by hand is that late focus change.
    const std::string report = windowNamed("Assembly Completed");
    ASSERT_FALSE(report.empty());
    xdotool({"windowactivate", window});
    std::string active;
    for (int tries = 0; tries < 100 && active != report; ++tries) {
        std::this_thread::sleep_for(100ms);
        int status = -1;
        active = firstWindowNumber(run({"/usr/bin/xdotool", "getactivewindow"}, &status));
    }
    EXPECT_EQ(active, report) << "the report gives the focus back";
    xdotool({"key", "Return"});
    // Keys and clicks reach the project window only once the report's modal loop has ended.
    bool reportGone = false;
    for (int tries = 0; tries < 100 && !reportGone; ++tries) {
        int status = -1;
        reportGone = run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Assembly Completed$"}, &status).empty();
        if (!reportGone)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(reportGone) << readFile(log_);
    ASSERT_EQ(eventually({"count", "contigs"}, "1"), "1") << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "1");

    // The contig opens on a double-click on its icon: its row is the second, below the trace's
    // (names sort without regard to case).
    xdotool({"windowactivate", "--sync", window});
    screenshot("main-road-2.png");
    auto [x, y] = contentPoint(log_, "Untitled Project", 25, 74 + 16);
    pointerTo(x, y);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(waitForText(log_, "shown \"Contig")) << readFile(log_);
    screenshot("main-road-3.png");

    const fs::path saved = folder_ / "road.rwp";
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+s"});
    answerFileDialog(log_, "save", saved);
    ASSERT_FALSE(windowNamed("road.rwp").empty());
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    const fs::path second = folder_ / "second.log";
    launchOn(saved, second, {"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("main-road-reopened").string()});
    ASSERT_TRUE(waitForText(second, "shown \"road.rwp\"")) << readFile(second);
    ASSERT_TRUE(waitForText(second, "screenshot written")) << readFile(second);
    ASSERT_EQ(eventually({"count", "contigs"}, "1"), "1") << readFile(second);
    EXPECT_EQ(client({"count", "fragments"}), "1");
    EXPECT_EQ(client({"get", "name", "fragment", "1"}).rfind("abiview", 0), 0u);
    std::vector<std::string> members;
    for (int i = 1; i <= 8; ++i)
        members.push_back(client({"get", "name", "fragment", std::to_string(i), "of", "contig", "1"}));
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, readNames);
    EXPECT_NE(client({"get", "name", "fragment", "9", "of", "contig", "1"}, false).rfind("road-", 0), 0u);
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit(second);

    // The file itself, read without the program.
    CProjectFactory factory;
    HXCounted<CProject> project;
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(saved.string(), &spec), noErr);
    bool readOnly = false;
    OpenProject(factory, project, -1, spec, readOnly, false);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CountChildren(), 2);
    int contigs = 0;
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index) {
        CPersistentAlignment* item = root->GetChild(index);
        if (!item->IsContig())
            continue;
        ++contigs;
        std::vector<std::string> names;
        for (std::int32_t read = 1; read <= item->CountChildren(); ++read)
            names.push_back(item->GetChild(read)->GetName());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, readNames);
    }
    EXPECT_EQ(contigs, 1);
}

// A trace as a person reaches it: imported into a new project, its sequence window opened by a
// double-click on its icon, Show Chromatogram chosen from the Display menu; the trace window opens
// beside it, Escape switches it to one line and back, and both are pictured. Once the sequence
// window is closed the trace window still answers its keys.
TEST_F(ReadweaverProcess, ATraceOpensFromItsSequenceWindow)
{
    const fs::path trace = "/usr/share/EMBOSS/test/data/abiview.abi";
    if (!fs::exists(trace))
        GTEST_SKIP() << trace << " is missing (emboss-test)";
    const fs::path runtime = privateRuntime();
    auto client = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words), false); };
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("trace").string()});
    const std::string window = newProject();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    EXPECT_EQ(client({"open", trace.string()}), "");
    std::string count;
    for (int tries = 0; tries < 100 && (count = client({"count", "fragments"})) != "1"; ++tries)
        std::this_thread::sleep_for(200ms);
    ASSERT_EQ(count, "1") << readFile(log_);
    const std::string name = client({"get", "name", "fragment", "1"});
    ASSERT_FALSE(name.empty());

    xdotool({"windowactivate", "--sync", window});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"" + name + "\"")) << readFile(log_);
    const std::string editor = windowNamed(name);
    xdotool({"windowactivate", "--sync", editor});

    // Display > Show Chromatogram, the menu's last item.
    const std::string marker = "bar \"" + name + "\" Display at ";
    ASSERT_TRUE(waitForText(log_, marker)) << readFile(log_);
    {
        std::string text = readFile(log_);
        std::istringstream place(text.substr(text.rfind(marker) + marker.size()));
        int bx = 0, by = 0, bw = 0, bh = 0;
        place >> bx >> by >> bw >> bh;
        pointerTo(bx + bw / 2, by + bh / 2);
        xdotool({"click", "1"});
    }
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" open")) << readFile(log_);
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose Show Chromatogram")) << readFile(log_);
    const std::string title = "{Experimental Data} " + name;
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + title + "\""));
    screenshot("trace-1.png");

    // Escape lays the trace out on one line, and back.
    const std::string traceWindow = windowNamed(title);
    ASSERT_FALSE(traceWindow.empty());
    ASSERT_TRUE(activate(traceWindow, title));
    ASSERT_TRUE(keyAndWait(title, "Escape"));
    screenshot("trace-2.png");
    xdotool({"key", "Escape"});
    EXPECT_EQ(windowNamed(title), traceWindow) << "the same window, its title kept";

    // A menu opens over the trace window (its enabling once asked the plot, whose chain led back
    // to the window, without end) and closes again without a choice.
    const int closed = occurrences(log_, "menu \"Display\" closed without a choice");
    openMenu(title, "Display");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Display\" closed without a choice", closed)) << readFile(log_);

    // The sequence window closed (Ctrl+W), the trace window, brought forward again, keeps its keys:
    // Escape lays the trace out on one line, and a base letter asks whether to open the editor.
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    ASSERT_TRUE(windowGone(name)) << readFile(log_);
    ASSERT_TRUE(activate(traceWindow, title));
    const auto height = [&] {
        const std::string marker = "content \"" + title + "\" at ", text = readFile(log_);
        std::istringstream line(text.substr(text.rfind(marker) + marker.size()));
        int x = 0, y = 0, width = 0, h = -1;
        std::string size;
        line >> x >> y >> size >> width >> h;
        return h;
    };
    const int wrapped = height();
    xdotool({"key", "Escape"});
    int oneLine = wrapped;
    for (int tries = 0; tries < 50 && oneLine == wrapped; ++tries) {
        std::this_thread::sleep_for(100ms);
        oneLine = height();
    }
    EXPECT_LT(oneLine, wrapped) << "Escape did not lay the trace out on one line\n" << readFile(log_);
    const int alerts = alertsSaying(log_);
    xdotool({"type", "c"});
    EXPECT_TRUE(waitForAlert(log_, alerts)) << "no question for the letter typed\n" << readFile(log_);
    // Once the question has the activation: an Escape before it reaches the trace window instead,
    // and the question stays in the way of the quit.
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));

    // The new project is not saved.
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// Trimming with a preview as a person does it: every read selected from the Project menu, Trim
// Ends chosen from the Assemble menu, the trim window shows each read with its proposed trims; its
// Parameters button opens the phases dialog; its Trim button asks once (Return answers Trim) and
// the trims land in the trim history file. Then the Project menu's Restriction Enzymes opens the
// enzyme dialog for the two reads.
TEST_F(ReadweaverProcess, TrimEndsShowsTheTrimWindowAndItsTrimButtonTrims)
{
    // Two reads with N's near their ends: the stored phases propose trims at both ends of the first.
    {
        CProjectFactory factory;
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        CPersistentAlignment* root = project->GetRootFolder();
        auto add = [&](const char* name, bool badEnd) {
            std::string letters;
            for (int i = 0; i < 100; ++i)
                letters += "ACGT";
            for (int i : {0, 5, 10, 15})
                letters[std::size_t(i)] = 'N';
            if (badEnd)
                for (int i : {5, 10, 15, 20})
                    letters[letters.size() - std::size_t(i)] = 'N';
            HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
            std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
            fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
            fragment->GetRecord()->SetTrimStart(0);
            fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
            fragment->Rename(name, false);
            root->AppendChild(fragment.Get(), false, true);
        };
        add("both ends", true);
        add("start only", false);
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath(project_.string(), &spec);
        ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    }
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
            "RW_SCREENSHOT=" + screenshotPath("trim-road").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    // Opens a menu of the project window's bar with a click and goes down to its nth enabled item.
    auto choose = [&](const std::string& menu, int downs, const char* key = "Down") {
        xdotool({"windowactivate", "--sync", window});
        openMenu("sample.rwp", menu);
        for (int i = 0; i < downs; ++i)
            xdotool({"key", key});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"" + menu + "\" chose ")) << readFile(log_);
    };
    choose("Project", 1);
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Select All Items")) << readFile(log_);
    // With every item selected, Assemble Selection is off: Trim Ends is the seventh enabled item.
    choose("Assemble", 7);
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Trim Ends")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Ends Trimming\"")) << readFile(log_);
    screenshot("trim-road-1.png");

    // The Parameters button, the second of the tool bar: the phases dialog over the window,
    // cancelled with Escape.
    {
        auto [px, py] = contentPoint(log_, "Ends Trimming", 145, 15);
        pointerTo(px, py);
        xdotool({"click", "1"});
        ASSERT_TRUE(programIdleAfter(log_, "shown \"Trim Parameters\""));
        screenshot("trim-road-2.png");
        xdotool({"key", "Escape"});
    }

    // The Trim button, the first of the window's tool bar.
    auto [x, y] = contentPoint(log_, "Ends Trimming", 40, 15);
    pointerTo(x, y);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForText(log_, "shown \"Trim Ends\"")) << readFile(log_);
    xdotool({"key", "Return"});
    // The history lies in the product data folder of the external data home, Documents here.
    const fs::path history = folder_ / "documents";
    std::string logged;
    for (int tries = 0; tries < 100 && logged.find("start only") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(100ms);
        if (fs::exists(history))
            for (const auto& entry : fs::recursive_directory_iterator(history))
                if (entry.path().filename() == "ReadweaverTrimEndsHistory.txt")
                    logged = readFile(entry.path());
    }
    EXPECT_NE(logged.find("\"both ends\", 6, 30\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"start only\", 6, 0\n"), std::string::npos) << logged;
    screenshot("trim-road-3.png");

    // The enzymes of the two reads: from the bottom of the Project menu (Edit Features being off
    // for two items) Feature Listings, Find Sequence, Find, then (Circular Genome Size being off for
    // reads that are no reference) Restriction Enzymes.
    choose("Project", 4, "Up");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Restriction Enzymes")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Restriction Enzymes\""));
    screenshot("trim-road-4.png");
    xdotool({"key", "Escape"});

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

TEST(ReadweaverWithoutDisplay, SaysSoInOneLineAndFails)
{
    fs::path out = fs::temp_directory_path() / ("rw-nodisplay-" + std::to_string(::getpid()) + ".txt");
    fs::remove(out);
    Child child;
    start(child, {kProgram}, environmentWith({}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}), out);
    ASSERT_TRUE(child.wait(30s));
    std::string text = readFile(out);
    fs::remove(out);
    EXPECT_TRUE(WIFEXITED(child.status));
    EXPECT_NE(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(text, "Readweaver: no display (DISPLAY is not set); set QT_QPA_PLATFORM=offscreen to run unseen\n");
}

// The feature and find windows reached from the project window's Project menu as a person reaches
// them: Find (Ctrl+F) selects the lone read by a typed name, then Find Sequence adds the items
// holding typed bases, Feature Listings opens the read's listing and Edit Features its editor (the
// last items of the menu that a fragment enables, walked to by name); Return (Done)
// closes the editor. Screenshots of each window are taken.
TEST_F(ReadweaverProcess, TheProjectMenuFindsAnItemAndOpensItsFeatureWindows)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("features").string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    // Opens the Project menu with a click on its title and walks to the item by name (Find Again
    // is enabled once Find has searched, so the items' places from the bottom change).
    auto chooseFromProjectMenu = [&](const std::string& item) {
        xdotool({"windowactivate", "--sync", window});
        chooseFromMenu("sample.rwp", "Project", item);
    };

    // Nothing is selected, so Find Next (Return) starts at the second item: the lone read.
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(waitForText(log_, "shown \"Find\"")) << readFile(log_);
    xdotool({"type", "--delay", "20", "LONE"});
    xdotool({"key", "Return"});
    screenshot("features-1.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Find")) << readFile(log_);
    EXPECT_EQ(readFile(log_).find("alert 2011"), std::string::npos);

    // With a fragment selected the menu's enabled items end in Find Sequence, Feature Listings
    // and Edit Features. Find Sequence adds every item holding the typed bases.
    ASSERT_NO_FATAL_FAILURE(chooseFromProjectMenu("Find Sequence"));
    ASSERT_TRUE(waitForText(log_, "shown \"Add To Selection All Items Containing\"")) << readFile(log_);
    xdotool({"type", "--delay", "20", "TTTTGAC"});
    const std::size_t found = logMark(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(programTookInput(log_, found, "key down in \"", {}));
    screenshot("features-2.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Add To Selection All Items Containing")) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(chooseFromProjectMenu("Feature Listings"));
    ASSERT_TRUE(waitForText(log_, "shown \"Feature Listing - lone read\"")) << readFile(log_);
    screenshot("features-3.png");

    window = projectWindow();
    ASSERT_NO_FATAL_FAILURE(chooseFromProjectMenu("Edit Features"));
    ASSERT_TRUE(waitForText(log_, "shown \"Features from ")) << readFile(log_);
    // The window manager places the dialog after it is shown; the picture waits for the redraw.
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Features from "));
    screenshot("features-4.png");

    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Features from \"lone read\"")) << readFile(log_);

    // Done touched the item, so quitting asks to save the project first; Return saves.
    const int questionsBefore = alertsSaying(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(waitForAlert(log_, questionsBefore, {}, 10s)) << readFile(log_);
    screenshot("features-5.png");
    xdotool({"key", "Return"});
    expectCleanExit();
}

}  // namespace
