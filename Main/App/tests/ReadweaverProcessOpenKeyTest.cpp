// The Open key as a person meets it: File > Open… opens the windows of the selected items, Ctrl+O
// answers whichever of Open… and Open Project… the Menus page of the preferences gives it (Open…
// on a fresh start), and the choice is kept in the preference file.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The record's 16-bit field at the head of the preference file (big-endian): nonzero when the Open
// key belongs to Open Project….
constexpr std::size_t kOpenKeyOnOpenProjectField = 1368;

class ReadweaverOpenKey : public ReadweaverProcess {
protected:
    // The category list's rows are 18 high from the list's top; the Menus page is the sixth row.
    // The page's items stand right of the list, the "Opens a project" button 39 down the page.
    static constexpr int kCategoryListLeft = 10, kCategoryListTop = 11, kCategoryRowHeight = 18, kMenusRow = 6;
    static constexpr int kPageLeft = 180, kPageTop = 10, kOpensAProjectH = 34, kOpensAProjectV = 39;
    static constexpr const char* kContigTitle = "Contig[0001]";

    // The first row's contig, selected with a click in the project window.
    void selectTheContig()
    {
        ASSERT_TRUE(activate(window_, "sample.rwp"));
        ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
    }
    int editorsShown() { return occurrences(log_, std::string("shown \"") + kContigTitle + "\""); }
    // Whether the contig's editor came up once more than the `before` times; it is closed again
    // with Ctrl+W.
    bool editorCameAndCloses(int before)
    {
        if (!waitForMore(log_, std::string("shown \"") + kContigTitle + "\"", before))
            return false;
        const std::string editor = windowNamed(kContigTitle);
        if (editor.empty() || !activate(editor, kContigTitle))
            return false;
        xdotool({"key", "--clearmodifiers", "ctrl+w"});
        return windowGone(kContigTitle);
    }
    void pressOpenKey()
    {
        ASSERT_TRUE(activate(window_, "sample.rwp"));
        ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+o"));
    }
    // File > Open…, walked to by its name; `shot` with the menu open on it.
    void chooseOpen(const std::string& shot)
    {
        ASSERT_TRUE(activate(window_, "sample.rwp"));
        ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "File"));
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "File", "Open", &why)) << why << "\n" << readFile(log_);
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Open\u2026")) << readFile(log_);
    }
    void clickInPreferences(int h, int v)
    {
        const std::size_t clicked = logMark(log_);
        clickAt("Preferences", h, v);
        ASSERT_TRUE(inputArrived(log_, clicked, "mouse up in \"Preferences\""));
    }

    std::string window_;
};

TEST_F(ReadweaverOpenKey, CtrlOAnswersTheCommandTheMenusPageGivesIt)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("open-key").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);

    // File > Open… over the selected contig: its editor.
    ASSERT_NO_FATAL_FAILURE(selectTheContig());
    int editors = editorsShown();
    ASSERT_NO_FATAL_FAILURE(chooseOpen("open-key-1.png"));
    EXPECT_TRUE(editorCameAndCloses(editors)) << readFile(log_);

    // A fresh start gives the key to Open…: Ctrl+O opens the selected contig, no file dialog.
    ASSERT_NO_FATAL_FAILURE(selectTheContig());
    editors = editorsShown();
    const int dialogs = occurrences(log_, "file dialog open open");
    ASSERT_NO_FATAL_FAILURE(pressOpenKey());
    EXPECT_TRUE(editorCameAndCloses(editors)) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "file dialog open open"), dialogs) << "Ctrl+O asked for a project";

    // The Menus page: "Opens a project (Open Project…)" clicked, then OK.
    ASSERT_TRUE(activate(window_, "sample.rwp"));
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    ASSERT_NO_FATAL_FAILURE(clickInPreferences(kCategoryListLeft + 40,
                                               kCategoryListTop + kMenusRow * kCategoryRowHeight + kCategoryRowHeight / 2));
    screenshot("open-key-2.png");
    ASSERT_NO_FATAL_FAILURE(clickInPreferences(kPageLeft + kOpensAProjectH, kPageTop + kOpensAProjectV));
    screenshot("open-key-3.png");
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);

    // Now Ctrl+O asks for a project, with the contig still selected; Escape leaves it.
    ASSERT_NO_FATAL_FAILURE(selectTheContig());
    editors = editorsShown();
    ASSERT_NO_FATAL_FAILURE(pressOpenKey());
    ASSERT_TRUE(waitForMore(log_, "file dialog open open", dialogs)) << "Ctrl+O did not ask for a project\n" << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(cancelFileDialog(log_, "open"));
    EXPECT_EQ(editorsShown(), editors) << "Ctrl+O opened the contig";

    // Open… keeps its place in the File menu without the key.
    editors = editorsShown();
    ASSERT_NO_FATAL_FAILURE(chooseOpen("open-key-4.png"));
    EXPECT_TRUE(editorCameAndCloses(editors)) << readFile(log_);

    // The editors opened leave their places in the project; the project is not kept.
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
    const fs::path file = preferenceFile();
    ASSERT_FALSE(file.empty());
    const std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), kOpenKeyOnOpenProjectField + 1);
    EXPECT_EQ((static_cast<unsigned char>(bytes[kOpenKeyOnOpenProjectField]) << 8)
                  | static_cast<unsigned char>(bytes[kOpenKeyOnOpenProjectField + 1]),
              1)
        << "the choice is kept";
}

} // namespace
