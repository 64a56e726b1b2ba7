// The project window's Select menu in CorvantServer, as a person uses it: Select > All Items That >
// Have Names (Labels, Comments) Containing... with its Select All Matches and Deselect All Matches,
// Were Edited On or Since... with its menu of dates, Invert Selection and Select None. What is selected is judged by what the program then offers: File > Open Window
// (Ctrl+O) opens the editor of the one selected contig, and Get Info (Ctrl+I) shows the project's
// information only while nothing is selected.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

// Where the date dialog's controls lie, from the corner windowOrigin gives.
constexpr int kDateMenuButtonX = 446;
constexpr int kDateMenuButtonY = 12;
constexpr int kAllDaysSinceX = 87;
constexpr int kAllDaysSinceY = 43;

// A saved project of contigs with these names, two reads each; Alpha is labelled "keeper",
// alphabet "sleeper", and Beta carries the comment "checked twice".
std::string projectOfContigsNamed(const std::string& path, const std::vector<std::string>& names)
{
    Project project {HXModel::ProjectSettings()};
    for (const std::string& name : names) {
        auto* contig = new HXModel::Contig();
        contig->setName(name, true);
        if (name == "Alpha")
            contig->setLabel("keeper");
        else if (name == "alphabet")
            contig->setLabel("sleeper");
        else if (name == "Beta")
            contig->setComments("checked twice");
        contig->push_back(*new HXModel::Fragment("ACGTACGTAC", true, 0, true), 0);
        contig->push_back(*new HXModel::Fragment("CGTAC", true, 1, false), 1);
        project.addContig(contig);
    }
    project.saveAs(path);
    return path;
}

class ProjectSelectionCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
        ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
        ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
        const std::string path = projectOfContigsNamed(folder.filePath("picks.rwp3").toStdString(), {"Alpha", "Beta", "alphabet"});
        server = std::make_unique<Child>(
            std::vector<std::string> {RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
            serverEnvironmentIn(folder));
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(bridge.accept()) << server->errors();
        ASSERT_TRUE(waitForActiveWindow("picks")) << activeWindowName() << "\n" << server->errors();
    }

    // Select > All Items That > the item with this mnemonic, whose dialog has this title: the text
    // typed, then Return (Select All Matches) or, three Tabs on, Space (Deselect All Matches);
    // Escape ends the dialog.
    void textSearch(const std::string& mnemonic, const std::string& title, const std::string& text, bool select)
    {
        keys({"alt+s", "a", mnemonic});
        ASSERT_TRUE(waitForActiveWindow(title)) << activeWindowName() << "\n" << server->errors();
        type(text);
        if (select)
            keys({"Return"});
        else
            keys({"Tab", "Tab", "Tab", "space"});
        (void)stillPixels(title);
        keepScreenshot(std::string("selection-dialog-") + (select ? "select-" : "deselect-") + text);
        keys({"Escape"});
        ASSERT_TRUE(waitForActiveWindow("picks")) << activeWindowName();
    }

    void namesContaining(const std::string& text, bool select)
    {
        textSearch("n", "All Items Whose Names Contain", text, select);
    }

    // Select > All Items That > Were Edited On or Since...: the menu button's second entry
    // (Yesterday), "And All Days Since" clicked when asked, then Return (Select All Matches).
    void editedSinceYesterday(bool andAllDaysSince)
    {
        keys({"alt+s", "a", "e"});
        ASSERT_TRUE(waitForActiveWindow("All Items Edited On")) << activeWindowName() << "\n" << server->errors();
        const std::string today = stillPixels("All Items Edited On");
        keepScreenshot("selection-date-open");
        const int windows = visibleServerWindows();
        clickInWindow("All Items Edited On", kDateMenuButtonX, kDateMenuButtonY);
        ASSERT_TRUE(waitForMoreServerWindows(windows, 1)) << "the menu of dates opens";
        keepScreenshot("selection-date-menu");
        keys({"Down", "Down", "Return"});
        std::string yesterday;
        EXPECT_TRUE(pixelsChangeFrom("All Items Edited On", today, &yesterday)) << "the date field shows yesterday";
        if (andAllDaysSince) {
            clickInWindow("All Items Edited On", kAllDaysSinceX, kAllDaysSinceY);
            EXPECT_TRUE(pixelsChangeFrom("All Items Edited On", yesterday)) << "the box is checked";
        }
        keys({"Return"});
        (void)stillPixels("All Items Edited On");
        keepScreenshot(std::string("selection-date-") + (andAllDaysSince ? "since" : "on"));
        keys({"Escape"});
        ASSERT_TRUE(waitForActiveWindow("picks")) << activeWindowName();
    }

    // The editor that Ctrl+O opens for the one selected contig, then closed (Ctrl+W) so that the
    // project window is in front again.
    std::string openedEditor()
    {
        keys({"ctrl+o"});
        const std::string suffix = " of 2";
        std::string shown;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            shown = activeWindowName();
            if (shown.size() > suffix.size() && shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0)
                break;
            std::this_thread::sleep_for(100ms);
        }
        xdotool({"search", "--onlyvisible", "--name", "^picks", "windowactivate", "--sync"});
        EXPECT_TRUE(waitForActiveWindow("picks")) << activeWindowName();
        return shown.size() > suffix.size() && shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0
                   ? shown.substr(0, shown.size() - suffix.size())
                   : "(no editor; the active window: " + shown + ")";
    }

    void endServer()
    {
        ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
        EXPECT_EQ(server->wait(60s), 0) << server->errors();
    }

    WindowManager windowManager;
    const OffscreenApplication application;
    QTemporaryDir folder;
    LocalListener bridge;
    std::unique_ptr<Child> server;
};

TEST_F(ProjectSelectionCommands, MatchesInvertAndSelectNoneChooseTheRows)
{
    // "alp" selects Alpha and alphabet (any case); "alphab" then takes alphabet away again.
    ASSERT_NO_FATAL_FAILURE(namesContaining("alp", true));
    ASSERT_NO_FATAL_FAILURE(namesContaining("alphab", false));
    EXPECT_EQ(openedEditor(), "Alpha") << server->errors();

    // Invert: Beta and alphabet; the matches of "alp" taken away leave Beta.
    keys({"alt+s", "v"});
    ASSERT_NO_FATAL_FAILURE(namesContaining("alp", false));
    EXPECT_EQ(openedEditor(), "Beta") << server->errors();

    // Select None (Ctrl+\): with nothing selected Get Info shows the project's information.
    keys({"ctrl+backslash"});
    keys({"ctrl+i"});
    EXPECT_TRUE(waitForActiveWindow("Info - picks", 30s)) << activeWindowName() << "\n" << server->errors();
    keepScreenshot("selection-none-info");
    endServer();
}

TEST_F(ProjectSelectionCommands, LabelsCommentsAndEditDatesChooseTheRows)
{
    // "keep" is in Alpha's label only (not in alphabet's "sleeper").
    ASSERT_NO_FATAL_FAILURE(textSearch("l", "All Items Whose Labels Contain", "keep", true));
    EXPECT_EQ(openedEditor(), "Alpha") << server->errors();

    // "twice" is in Beta's comment; Alpha, selected before, is taken away by its label.
    ASSERT_NO_FATAL_FAILURE(textSearch("v", "All Items Whose Comments Contain", "twice", true));
    ASSERT_NO_FATAL_FAILURE(textSearch("l", "All Items Whose Labels Contain", "keep", false));
    EXPECT_EQ(openedEditor(), "Beta") << server->errors();

    // Every item was written today: edited on yesterday selects none of them (Get Info then shows
    // the project's information), edited on or since yesterday all of them (the names with "alp"
    // taken away leave Beta).
    keys({"ctrl+backslash"});
    ASSERT_NO_FATAL_FAILURE(editedSinceYesterday(false));
    keys({"ctrl+i"});
    EXPECT_TRUE(waitForActiveWindow("Info - picks", 30s)) << activeWindowName() << "\n" << server->errors();
    xdotool({"search", "--onlyvisible", "--name", "^picks", "windowactivate", "--sync"});
    ASSERT_TRUE(waitForActiveWindow("picks")) << activeWindowName();
    ASSERT_NO_FATAL_FAILURE(editedSinceYesterday(true));
    ASSERT_NO_FATAL_FAILURE(namesContaining("alp", false));
    EXPECT_EQ(openedEditor(), "Beta") << server->errors();
    endServer();
}

} // namespace
