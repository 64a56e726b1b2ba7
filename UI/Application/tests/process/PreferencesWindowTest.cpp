// CorvantServer's preferences as a person uses them: Edit > Preferences... by its key from the
// project window, a panel's button clicked on the overview, a number typed into a panel, the tool
// bar's "Show All" and "Set to Defaults" clicked, and every preference written to a file and read
// back through the Settings panel's buttons and the file dialogs. The edits are judged by the
// preference files the program writes when asked, the pages by the window names the X server holds.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

// Places in the preferences window, from its top-left corner as windowOrigin gives it, with the
// fonts the tests' X server has. The overview's buttons sit in three rows under their category
// headings; a panel's own controls are placed from the same corner while that panel shows.
struct PreferencesPlace {
    const char* what;
    int x;
    int y;
};
// xdotool places the corner by the frame's offsets, so the tool bar lies above it.
constexpr PreferencesPlace kPreferencesShowAll {"Show All", 38, -4};
constexpr PreferencesPlace kPreferencesSetToDefaults {"Set to Defaults", 132, -4};

// The overview's panel buttons and the window title each brings up.
struct PreferencesPanelButton {
    const char* title;
    int x;
    int y;
};
constexpr PreferencesPanelButton kPreferencesPanels[] = {
    {"Settings", 66, 65},     {"Auto Save", 154, 65},   {"Confidence", 242, 65},    {"Labels", 330, 65},
    {"Keyboard", 418, 65},    {"Sound", 506, 65},       {"New Project", 594, 65},   {"Trace", 66, 172},
    {"Contig", 154, 172},     {"Motifs", 242, 172},     {"Format Ruler", 330, 172}, {"Start-Stop", 418, 172},
    {"File Import", 66, 280}, {"Report", 154, 280},
};

const PreferencesPanelButton& preferencesPanel(const std::string& title)
{
    for (const PreferencesPanelButton& panel : kPreferencesPanels)
        if (title == panel.title)
            return panel;
    ADD_FAILURE() << "no panel button " << title;
    return kPreferencesPanels[0];
}

// On the Confidence page: the low boundary's box. On the Contig page: the "By Strand" button. On
// the Settings page: its two file buttons.
constexpr PreferencesPlace kContigByStrand {"By Strand", 180, 126};
constexpr PreferencesPlace kConfidenceLowBox {"the low boundary's box", 248, 37};
constexpr PreferencesPlace kSettingsLoadButton {"Load preferences from file...", 332, 226};
constexpr PreferencesPlace kSettingsSaveButton {"Save preferences to file...", 332, 257};
// On the Keyboard page: the category box, the fourth row of the action list and the key field.
constexpr PreferencesPlace kKeyboardCategoryBox {"the category box", 134, 24};
constexpr PreferencesPlace kKeyboardFourthRow {"the fourth action", 58, 124};
constexpr PreferencesPlace kKeyboardKeyField {"the shortcut key field", 335, 319};

class PreferencesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
        ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
        project = savedProject(folder.filePath("prefs.rwp3").toStdString(), 1);
        server = std::make_unique<Child>(
            std::vector<std::string> {RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), project},
            std::vector<std::string> {"QT_QPA_PLATFORM=xcb", glWithoutItsLeaks,
                                      "XDG_CONFIG_HOME=" + folder.filePath("config").toStdString(),
                                      "XDG_DATA_HOME=" + folder.filePath("data").toStdString(),
                                      "HOME=" + folder.path().toStdString()});
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(bridge.accept()) << server->errors();
        ASSERT_TRUE(waitForActiveWindow("prefs")) << activeWindowName() << "\n" << server->errors();
        // Edit > Preferences... by its key.
        keys({"ctrl+u"});
        ASSERT_TRUE(waitForActiveWindow("Preferences")) << activeWindowName() << "\n" << server->errors();
        settle("Preferences");
    }
    void TearDown() override
    {
        if (!server || !server->running())
            return;
        EXPECT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
        EXPECT_EQ(server->wait(60s), 0) << server->errors();
        const std::string errors = server->errors();
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Failed checked_connect"), std::string::npos) << errors;
    }

    // The window's pixels once its sizing animation has come to rest.
    std::string settle(const std::string& title) { return stillPixels(title); }

    // A click where `place` lies in the window whose name starts with `title`.
    void clickIn(const std::string& title, int x, int y)
    {
        const auto [left, top] = windowOrigin(title);
        xdotool({"mousemove", std::to_string(left + x), std::to_string(top + y), "click", "1"});
    }
    void clickIn(const std::string& title, const PreferencesPlace& place) { clickIn(title, place.x, place.y); }

    // The overview's button of that panel clicked; the window then bears the panel's title.
    void openPanel(const std::string& title)
    {
        const PreferencesPanelButton& button = preferencesPanel(title);
        clickIn("Preferences", button.x, button.y);
        ASSERT_TRUE(waitForActiveWindow(title)) << "clicking " << title << ": " << activeWindowName() << "\n"
                                                << server->errors();
        settle(title);
    }
    // The tool bar's "Show All" clicked on a panel's page: the overview comes back.
    void showAll(const std::string& from)
    {
        clickIn(from, kPreferencesShowAll);
        ASSERT_TRUE(waitForActiveWindow("Preferences")) << activeWindowName() << "\n" << server->errors();
        settle("Preferences");
    }

    // Every preference written to `path` through the Settings page's save button and the save
    // dialog; the Settings page shows before and after.
    void saveThroughTheSettingsPage(const std::string& path)
    {
        clickIn("Settings", kSettingsSaveButton);
        ASSERT_TRUE(waitForActiveWindow("Save As")) << activeWindowName() << "\n" << server->errors();
        keys({"ctrl+a"});
        type(path);
        keys({"Return"});
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(std::filesystem::exists(path)) << activeWindowName() << "\n" << server->errors();
        ASSERT_TRUE(waitForActiveWindow("Settings")) << activeWindowName();
    }

    // A value of a preference file as QSettings reads it ("" when it is missing).
    static std::string preference(const std::string& path, const char* key)
    {
        return QSettings(QString::fromStdString(path), QSettings::IniFormat).value(QLatin1String(key)).toString().toStdString();
    }

    static void screenshot(const std::string& name) { keepScreenshot("preferences-" + name); }

    WindowManager windowManager;
    const OffscreenApplication application;
    QTemporaryDir folder;
    std::string project;
    LocalListener bridge;
    std::unique_ptr<Child> server;
};

// Every panel's button on the overview brings up its page under the panel's title, and "Show All"
// brings the overview back; a placeholder page's "Set to Defaults" only says that it sets nothing.
TEST_F(PreferencesWindow, EveryPanelButtonOpensItsPageAndShowAllReturns)
{
    screenshot("overview");
    for (const PreferencesPanelButton& panel : kPreferencesPanels) {
        SCOPED_TRACE(panel.title);
        ASSERT_NO_FATAL_FAILURE(openPanel(panel.title));
        screenshot(panel.title);
        ASSERT_NO_FATAL_FAILURE(showAll(panel.title));
    }

    ASSERT_NO_FATAL_FAILURE(openPanel("Sound"));
    clickIn("Sound", kPreferencesSetToDefaults);
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << "the question first: " << activeWindowName();
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Reset to Defaults")) << activeWindowName() << "\n" << server->errors();
    screenshot("placeholder-reset");
    keys({"Return"});
    EXPECT_TRUE(waitForActiveWindow("Sound")) << activeWindowName();
}

// A boundary typed on the Confidence page and a sort button clicked on the Contig page are stored
// at once: the Settings page then saves them into a preference file. "Set to Defaults" on the Confidence page, once confirmed, brings back 20 and
// 40; a preference file loaded through the Settings page brings its values in, of a page that is
// not open too. On the overview "Set to Defaults" asks about ALL preferences, and Escape keeps them.
TEST_F(PreferencesWindow, TypedBoundariesAreSavedResetAndLoadedThroughTheSettingsPage)
{
    const std::string typed = folder.filePath("typed.ini").toStdString();
    const std::string reset = folder.filePath("reset.ini").toStdString();
    const std::string loaded = folder.filePath("loaded.ini").toStdString();
    const std::string kept = folder.filePath("kept.ini").toStdString();

    ASSERT_NO_FATAL_FAILURE(openPanel("Confidence"));
    clickIn("Confidence", kConfidenceLowBox);
    keys({"ctrl+a"});
    type("70");
    keys({"Tab"});
    screenshot("confidence-typed");
    ASSERT_NO_FATAL_FAILURE(showAll("Confidence"));
    ASSERT_NO_FATAL_FAILURE(openPanel("Contig"));
    clickIn("Contig", kContigByStrand);
    screenshot("contig-by-strand");
    ASSERT_NO_FATAL_FAILURE(showAll("Contig"));
    ASSERT_NO_FATAL_FAILURE(openPanel("Settings"));
    screenshot("settings");
    ASSERT_NO_FATAL_FAILURE(saveThroughTheSettingsPage(typed));
    EXPECT_EQ(preference(typed, "ConfidenceColors/lowConfidenceBoundary"), "70") << "typed, stored, saved";
    EXPECT_EQ(preference(typed, "ConfidenceColors/highConfidenceBoundary"), "40") << "the other is kept";
    EXPECT_EQ(preference(typed, "ImportExport/openMruSize"), "5");
    EXPECT_EQ(preference(typed, "Contig Settings/ContigSortType"), "ByStrand") << "the click stored";
    EXPECT_EQ(preference(typed, "Contig Settings/SortTypeSelectedForSortOperation"), "ByPosition");

    ASSERT_NO_FATAL_FAILURE(showAll("Settings"));
    ASSERT_NO_FATAL_FAILURE(openPanel("Confidence"));
    clickIn("Confidence", kPreferencesSetToDefaults);
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << activeWindowName() << "\n" << server->errors();
    screenshot("confidence-defaults-question");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Confidence")) << activeWindowName();
    ASSERT_NO_FATAL_FAILURE(showAll("Confidence"));
    ASSERT_NO_FATAL_FAILURE(openPanel("Settings"));
    ASSERT_NO_FATAL_FAILURE(saveThroughTheSettingsPage(reset));
    EXPECT_EQ(preference(reset, "ConfidenceColors/lowConfidenceBoundary"), "20");
    EXPECT_EQ(preference(reset, "ConfidenceColors/highConfidenceBoundary"), "40");

    // A file that holds two groups only: the others keep their values.
    const std::string source = folder.filePath("source.ini").toStdString();
    std::ofstream(source) << "[ConfidenceColors]\nlowConfidenceBoundary=33\nhighConfidenceBoundary=55\n"
                             "[ImportExport]\nopenMruSize=7\n";
    clickIn("Settings", kSettingsLoadButton);
    ASSERT_TRUE(waitForActiveWindow("Select preferences file to load")) << activeWindowName() << "\n" << server->errors();
    keys({"ctrl+a"});
    type(source);
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Settings")) << activeWindowName();
    settle("Settings");
    screenshot("settings-loaded");
    ASSERT_NO_FATAL_FAILURE(saveThroughTheSettingsPage(loaded));
    EXPECT_EQ(preference(loaded, "ConfidenceColors/lowConfidenceBoundary"), "33");
    EXPECT_EQ(preference(loaded, "ConfidenceColors/highConfidenceBoundary"), "55");
    EXPECT_EQ(preference(loaded, "ImportExport/openMruSize"), "7") << "the box shows it and keeps it";
    EXPECT_EQ(preference(loaded, "ImportExport/importMruSize"), "5") << "a key the file lacks keeps its value";
    EXPECT_EQ(preference(loaded, "Contig Settings/ContigSortType"), "ByStrand") << "a group the file lacks is kept";

    ASSERT_NO_FATAL_FAILURE(showAll("Settings"));
    clickIn("Preferences", kPreferencesSetToDefaults);
    ASSERT_TRUE(waitForActiveWindow("Readweaver")) << activeWindowName() << "\n" << server->errors();
    screenshot("all-defaults-question");
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("Preferences")) << activeWindowName();
    ASSERT_NO_FATAL_FAILURE(openPanel("Settings"));
    ASSERT_NO_FATAL_FAILURE(saveThroughTheSettingsPage(kept));
    EXPECT_EQ(preference(kept, "ConfidenceColors/lowConfidenceBoundary"), "33") << "Escape kept every preference";
}

// The Keyboard page as a person uses it: the Window category chosen in its box, Genetic Code...
// clicked, and Ctrl+Shift+O typed, which Open Project... holds. The question comes; Cancel leaves
// the key with Open Project... (it still brings up the open dialog in the project window), Reassign
// moves it, and the same key in the project window then opens the genetic code window, while
// File > Open Project... is still there by its menu.
TEST_F(PreferencesWindow, KeyboardPageMovesAHeldKeyOnlyAfterReassign)
{
    ASSERT_NO_FATAL_FAILURE(openPanel("Keyboard"));
    clickIn("Keyboard", kKeyboardCategoryBox);
    keys({"Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    (void)settle("Keyboard");
    clickIn("Keyboard", kKeyboardFourthRow);
    const auto typeTheHeldKey = [&] {
        clickIn("Keyboard", kKeyboardKeyField);
        keys({"ctrl+shift+o"});
        ASSERT_TRUE(waitForActiveWindow("Readweaver")) << "the question: " << activeWindowName() << "\n" << server->errors();
    };
    const auto keyInTheProjectWindow = [&](const std::string& title) {
        xdotool({"search", "--onlyvisible", "--name", "^prefs", "windowactivate", "--sync"});
        ASSERT_TRUE(waitForActiveWindow("prefs")) << activeWindowName();
        keys({"ctrl+shift+o"});
        ASSERT_TRUE(waitForActiveWindow(title)) << activeWindowName() << "\n" << server->errors();
    };

    ASSERT_NO_FATAL_FAILURE(typeTheHeldKey());
    screenshot("keyboard-question");
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("Keyboard")) << activeWindowName();
    ASSERT_NO_FATAL_FAILURE(keyInTheProjectWindow("Open Project"));
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("prefs")) << activeWindowName();

    xdotool({"search", "--onlyvisible", "--name", "^Keyboard", "windowactivate", "--sync"});
    ASSERT_TRUE(waitForActiveWindow("Keyboard")) << activeWindowName();
    ASSERT_NO_FATAL_FAILURE(typeTheHeldKey());
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Keyboard")) << activeWindowName();
    (void)settle("Keyboard");
    screenshot("keyboard-reassigned");
    ASSERT_NO_FATAL_FAILURE(keyInTheProjectWindow("Genetic Code"));
    xdotool({"search", "--onlyvisible", "--name", "^prefs", "windowactivate", "--sync"});
    ASSERT_TRUE(waitForActiveWindow("prefs")) << activeWindowName();
    keys({"alt+f", "o"});
    EXPECT_TRUE(waitForActiveWindow("Open Project")) << "the menu item stays: " << activeWindowName();
    keys({"Escape"});
}

// View > Confidence Histogram (max 60) and (max 100), chosen in the project window while the
// preferences stay open, switch the stored histogram mode: each item sets its own mode, the other
// item takes it over, and choosing the checked item again turns the histogram off. The Settings
// page's file shows the mode after each choice.
TEST_F(PreferencesWindow, ConfidenceHistogramItemsSwitchTheStoredMode)
{
    ASSERT_NO_FATAL_FAILURE(openPanel("Settings"));
    struct Choice {
        const char* mnemonic;
        const char* mode;
    };
    const Choice choices[] = {{"h", "Confidence60"}, {"g", "Confidence100"}, {"g", "None"}};
    int round = 0;
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.mode);
        xdotool({"search", "--onlyvisible", "--name", "^prefs", "windowactivate", "--sync"});
        ASSERT_TRUE(waitForActiveWindow("prefs")) << activeWindowName();
        keys({"alt+v", choice.mnemonic});
        xdotool({"search", "--onlyvisible", "--name", "^Settings", "windowactivate", "--sync"});
        ASSERT_TRUE(waitForActiveWindow("Settings")) << activeWindowName();
        const std::string path = folder.filePath(QString("histogram-%1.ini").arg(++round)).toStdString();
        ASSERT_NO_FATAL_FAILURE(saveThroughTheSettingsPage(path));
        EXPECT_EQ(preference(path, "Histogram Settings/HistogramMode"), choice.mode);
    }
}

} // namespace
