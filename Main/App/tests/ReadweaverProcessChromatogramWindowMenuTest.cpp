// The chromatogram window beside a contig editor and the Window menu, as a person uses them: the
// editor's Display > Show Chromatogram opens it; from the project window, Window > Traces lists it
// first (under the contig's name) and brings it forward; Window > Save Chromatogram Layout keeps
// the two windows' frames for the next arrangement. Before, the Traces menu did not list the
// window and the layout could not be saved.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ChromatogramWindowMenu : public ReadweaverContigRoad {
protected:
    std::string activeWindowName()
    {
        std::string name = run({"/usr/bin/xdotool", "getactivewindow", "getwindowname"});
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        return name;
    }
    // Opens Window over the project window and walks to the item of that title.
    void openWindowMenuAt(const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        openMenu("sample.rwp", "Window");
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "Window", item, &why)) << why << readFile(log_);
    }
    // The 16-bit field at that offset of the preference file's record.
    int recordField(std::size_t offset)
    {
        const std::string bytes = readFile(preferenceFile());
        if (bytes.size() < offset + 2)
            return -1;
        return (static_cast<unsigned char>(bytes[offset]) << 8) | static_cast<unsigned char>(bytes[offset + 1]);
    }
};

TEST_F(ChromatogramWindowMenu, TheTracesMenuListsTheChromatogramWindowAndItsLayoutIsSaved)
{
    // Editors were to open at the frame the preferences keep (the record's field 1220 on); the saved
    // layout turns that off.
    constexpr std::size_t kUseEditorFrame = 1220;
    ASSERT_NO_FATAL_FAILURE(runOnceForThePreferenceFile());
    ASSERT_NO_FATAL_FAILURE(setPreferenceField(kUseEditorFrame, 1, 2));
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("chromatogram-menu").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // The editor's Display menu ends with Show Chromatogram.
    ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
    const std::string traces = "Chromatograms from Contig[0001]";
    ASSERT_TRUE(waitForText(log_, "shown \"" + traces + "\"")) << readFile(log_);
    // The menu once the chromatograms have settled in their place (the editor moves beside them).
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + traces + "\""));
    (void)contentPoint(log_, traces, 0, 0);

    // Window > Traces; its first item is the chromatogram window.
    ASSERT_NO_FATAL_FAILURE(openWindowMenuAt("Traces"));
    ASSERT_TRUE(openSubmenu(log_, "Traces"));
    screenshot("chromatogram-menu-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "chose Contig[0001]")) << readFile(log_);
    std::string active;
    for (int tries = 0; tries < 50 && (active = activeWindowName()) != traces; ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this five-second wait
    EXPECT_EQ(active, traces);

    // Save Chromatogram Layout: the menu's last enabled item (the review layouts are off without
    // a table).
    EXPECT_EQ(preferenceText("ContigChromatogramContigEditor"), "(none)");
    ASSERT_TRUE(activate(window_, "sample.rwp"));
    ASSERT_TRUE(chooseInWindow("sample.rwp", "Window", "Up", 1, "Save Chromatogram Layout")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "chose Save Chromatogram Layout"));
    screenshot("chromatogram-menu-2.png");
    // The quit with the chromatogram window still shown: its document goes before the windows
    // (it used to go after them, its panes already gone).
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_NE(preferenceText("ContigChromatogramContigEditor"), "(none)");
    EXPECT_NE(preferenceText("ContigChromatogramChromatogram"), "(none)");
    EXPECT_EQ(recordField(kUseEditorFrame), 0);
}

} // namespace
