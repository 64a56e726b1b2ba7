// Files dragged from a file manager onto the project window, as a person drags them: while they
// are held over the item list its drop highlight shows on the screen, taking them away again
// removes it and loads nothing, and dropping them loads them into the project. A highlight that is
// built but never shown would pass without the drag being tracked, so the screen is judged.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverProjectDrop : public ReadweaverProcess {
protected:
    // How many pixels of the drop highlight's colour the project window shows on the screen.
    int highlightPixels()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        const unsigned long window = screen.find("sample.rwp");
        if (!window || !screen.place(window, &area))
            return -1;
        int count = 0;
        for (unsigned long pixel : screen.pixels(area))
            count += pixel == 0x3366CC ? 1 : 0;
        return count;
    }
    // Waits (up to ten seconds) until the count of highlight pixels passes `test`; the last count.
    template <typename Test>
    int highlightPixelsUntil(Test test)
    {
        int count = highlightPixels();
        for (int tries = 0; tries < 100 && !test(count); ++tries) {
            std::this_thread::sleep_for(100ms);
            count = highlightPixels();
        }
        return count;
    }
    // The drag tool holding the files over the point for `hold` milliseconds, then dropping them
    // or taking them away.
    void dragFiles(Child& tool, std::pair<int, int> at, int hold, const std::string& end, const std::vector<fs::path>& files)
    {
        std::vector<std::string> words{RW_DRAG_FILES_TOOL, std::to_string(at.first), std::to_string(at.second), std::to_string(hold), end};
        for (const fs::path& file : files)
            words.push_back(file.string());
        start(tool, words, environmentWith({}), folder_ / "drag.txt");
    }
    std::string script(const std::vector<std::string>& words) { return scriptClient(runtime_, words, false); }
    fs::path runtime_;
};

TEST_F(ReadweaverProjectDrop, TheListIsHighlightedWhileFilesAreHeldOverItAndTheDropLoadsThem)
{
    const fs::path first = folder_ / "dropped-1.fasta", second = folder_ / "dropped-2.fasta";
    std::ofstream(first) << ">dropped one\nACGTACGTAACCGGTT\n";
    std::ofstream(second) << ">dropped two\nTTGGCCAATTGGCCAA\n";
    runtime_ = privateRuntime();
    const std::string window = launchWithSocket(runtime_, "project-drop");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    const auto over = contentPoint(log_, "sample.rwp", 300, 200);
    ASSERT_EQ(highlightPixels(), 0) << "the window shows the highlight's colour before any drag";

    // Held over the list, then taken away: the highlight comes and goes, nothing is loaded.
    Child held;
    ASSERT_NO_FATAL_FAILURE(dragFiles(held, over, 4000, "leave", {first, second}));
    ASSERT_TRUE(waitForText(log_, "drag entered \"sample.rwp\"")) << readFile(log_) << readFile(folder_ / "drag.txt");
    EXPECT_GT(highlightPixelsUntil([](int count) { return count > 400; }), 400) << "no drop highlight while the files are held";
    screenshot("project-drop-1.png");
    ASSERT_TRUE(held.wait(20s));
    EXPECT_EQ(WEXITSTATUS(held.status), 0) << readFile(folder_ / "drag.txt");
    ASSERT_TRUE(waitForText(log_, "drag left \"sample.rwp\"")) << readFile(log_);
    EXPECT_EQ(highlightPixelsUntil([](int count) { return count == 0; }), 0) << "the highlight stayed after the drag left";
    EXPECT_EQ(script({"count", "fragments"}), "1") << "the drag that left loaded something";

    // Dropped: both files are loaded into the project, and no highlight is left.
    Child dropped;
    ASSERT_NO_FATAL_FAILURE(dragFiles(dropped, over, 500, "drop", {first, second}));
    ASSERT_TRUE(waitForText(log_, "dropped 2 files on \"sample.rwp\"")) << readFile(log_) << readFile(folder_ / "drag.txt");
    ASSERT_TRUE(dropped.wait(30s));
    EXPECT_EQ(WEXITSTATUS(dropped.status), 0) << readFile(folder_ / "drag.txt");
    std::string fragments = script({"count", "fragments"});
    for (int tries = 0; tries < 100 && fragments != "3"; ++tries) {
        std::this_thread::sleep_for(100ms);
        fragments = script({"count", "fragments"});
    }
    EXPECT_EQ(fragments, "3") << readFile(log_);
    EXPECT_EQ(highlightPixelsUntil([](int count) { return count == 0; }), 0) << "the highlight stayed after the drop";
    screenshot("project-drop-2.png");

    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
