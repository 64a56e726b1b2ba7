// Files dragged from a file manager onto the project window, as a person drags them: while they
// are held over the item list its drop highlight shows on the screen, taking them away again
// removes it and loads nothing, and dropping them loads them into the project. A highlight that is
// built but never shown would pass without the drag being tracked, so the screen is judged. A project
// that is not opened as the project (an old file without the project name ending), handed in by
// the desktop while the open project has items, asks before its items join them; Skip leaves it
// out, and once its items were added the next such file comes in without the question. A drop
// whose second file would take the project past its limit of items is told by the limit's alert
// as the file is refused; the first file stays, and the Notices window names the refused one.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ProjectRecords/ItemLimit.h"
#include "Platform/Files.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

// Where the second button from the right of a two-button alert lies, from the alert's right edge.
constexpr int kSkipFromRight = 160;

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
    // The fragment count once it reads `wanted` (or the last one read within `limit`).
    std::string fragmentsBecome(const std::string& wanted, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string fragments = script({"count", "fragments"});
        while (fragments != wanted && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            fragments = script({"count", "fragments"});
        }
        return fragments;
    }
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

TEST_F(ReadweaverProjectDrop, AnOldProjectHandedInAsksOnceBeforeJoining)
{
    // Old projects as an older system kept them: no name ending, their kind in the file's type.
    auto oldProject = [&](const std::string& name, const std::string& read) {
        const fs::path file = folder_ / name;
        makeProject(file, {{read, "GGGGCCCCAAAATTTT"}});
        FSSpec spec{};
        EXPECT_EQ(FSSpecFromPOSIXPath(file.string(), &spec), noErr);
        FInfo info{};
        info.fdType = FOUR_CHAR_CODE("\xA4" "3Pr");
        info.fdCreator = FOUR_CHAR_CODE("\xA4" "DAZ");
        EXPECT_EQ(FSpSetFInfo(&spec, &info), noErr);
        return file;
    };
    const fs::path skipped = oldProject("old notes", "skipped read"), added = oldProject("old bench", "added read"),
                   later = oldProject("old shelf", "later read");
    runtime_ = privateRuntime();
    const std::string window = launchWithSocket(runtime_, "project-handed");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_EQ(fragmentsBecome("1"), "1") << readFile(log_);
    enum class Answer { None, AddItems, Skip };
    struct Handed {
        const fs::path* file;
        Answer answer;         // how the question is answered; None when none may come
        const char* fragments; // the top-level reads afterwards (each old project brings two)
    };
    const Handed rows[] = {
        {&skipped, Answer::Skip, "1"},     // nothing of it comes in
        {&added, Answer::AddItems, "3"},   // its two reads join
        {&later, Answer::None, "5"},       // asked no more
    };
    int shot = 0;
    for (const Handed& row : rows) {
        const std::string name = row.file->filename().string();
        const std::string asks = "\u201C" + name + "\u201D is a Readweaver project. Add its items";
        const int asked = occurrences(log_, asks);
        std::future<std::string> answer = scriptClientLater(runtime_, {"open", row.file->string()});
        if (row.answer != Answer::None) {
            ASSERT_TRUE(waitForMore(log_, asks, asked)) << readFile(log_);
            const std::string alert = alertActivated();
            ASSERT_FALSE(alert.empty()) << readFile(log_);
            screenshot("project-handed-" + std::to_string(++shot) + ".png");
            if (row.answer == Answer::AddItems) {
                xdotool({"key", "Return"});
            } else {
                // Skip, the button left of the default one (the alert lays its buttons out from
                // its bottom right corner).
                int width = 0, height = 0;
                std::istringstream geometry(run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", alert}));
                for (std::string line; std::getline(geometry, line);) {
                    if (line.rfind("WIDTH=", 0) == 0)
                        width = std::stoi(line.substr(6));
                    if (line.rfind("HEIGHT=", 0) == 0)
                        height = std::stoi(line.substr(7));
                }
                ASSERT_GT(width, 200);
                xdotool({"mousemove", "--window", alert, std::to_string(width - kSkipFromRight), std::to_string(height - 25)});
                xdotool({"click", "1"});
            }
            ASSERT_TRUE(alertGone(alert)) << readFile(log_);
        }
        EXPECT_EQ(answer.get(), "") << name;
        EXPECT_EQ(fragmentsBecome(row.fragments), row.fragments) << name << "\n" << readFile(log_);
        EXPECT_EQ(occurrences(log_, asks), asked + (row.answer != Answer::None ? 1 : 0)) << name << "\n" << readFile(log_);
    }
    // The open project is still the one shown; none of the old files replaced it.
    EXPECT_FALSE(windowNamed("sample.rwp").empty()) << readFile(log_);
    screenshot("project-handed-3.png");

    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
}

TEST_F(ReadweaverProjectDrop, ADropThatOverfillsTheProjectIsToldByTheLimit)
{
    // The project holds three items; the two reads of the first file fit, the second file's reads
    // would take it one past the limit.
    const fs::path few = folder_ / "a-few.fasta", many = folder_ / "b-many.fasta";
    std::ofstream(few) << ">few one\nACGTACGTAACCGGTT\n>few two\nTTGGCCAATTGGCCAA\n";
    {
        std::mt19937 random(1011);
        std::ofstream fasta(many);
        for (std::int32_t read = 0; read < kProjectItemLimit - 4; ++read)
            fasta << ">m" << read << "\n" << RandomBases(random, 100) << "\n";
    }
    runtime_ = privateRuntime();
    const std::string window = launchWithSocket(runtime_, "project-overfill");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    const auto over = contentPoint(log_, "sample.rwp", 300, 200);

    Child dropped;
    ASSERT_NO_FATAL_FAILURE(dragFiles(dropped, over, 500, "drop", {few, many}));
    ASSERT_TRUE(waitForText(log_, "dropped 2 files on \"sample.rwp\"")) << readFile(log_) << readFile(folder_ / "drag.txt");
    // A sanitizer build reads the 32,000 reads for a minute or more.
    ASSERT_TRUE(waitForText(log_, "alert says \"OK | A project holds at most 32700 items.", 300s))
        << "the refused file was not told by the limit's alert\n" << readFile(log_);
    const std::string alert = alertActivated();
    ASSERT_FALSE(alert.empty()) << readFile(log_);
    screenshot("project-overfill-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(alertGone(alert)) << readFile(log_);
    // The refused file's reads are let go of before the batch ends: as long as their reading.
    ASSERT_TRUE(waitForText(log_, "shown \"Notices\"", 300s)) << readFile(log_);
    EXPECT_TRUE(dropped.wait(30s));
    EXPECT_EQ(fragmentsBecome("3"), "3") << "the first file's two reads beside the project's one\n" << readFile(log_);
    const std::string notices = windowNamed("Notices");
    ASSERT_FALSE(notices.empty());
    screenshot("project-overfill-2.png");
    const std::string printed = printFrontWindow(notices, folder_ / "documents" / "Notices.pdf");
    EXPECT_NE(printed.find("\"b-many.fasta\" did not load, too many fragments in project."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("a-few.fasta"), std::string::npos) << printed;
    // Told once, for the one file refused.
    EXPECT_EQ(occurrences(log_, "alert says \"OK | A project holds at most 32700 items."), 1) << readFile(log_);

    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
