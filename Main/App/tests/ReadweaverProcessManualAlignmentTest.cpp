// The manual alignment window as a person uses it: every item of the project selected, Assemble >
// Align Manually, the first read clicked in the candidates, the read it overlaps clicked in the
// matches, the base map's mode button clicked (the joined pair translated in frame 1), Join, the
// proposed name taken with Return (the project window lists the new contig at once), Done; the
// project saved with Ctrl+S and quit
// holds the two reads in one contig beside the read that overlaps nothing. Screenshots of the
// window before and with the preview are taken.
// Then what the window says and refuses: the read that overlaps nothing chosen (its message, no
// match, Join dim on the screen), the pair previewed (the counts in the message line, read from
// the screen's trace; Join drawn active), Parameters… opening the assembly parameters, and a join
// whose name is cancelled: nothing is joined and the project's contig counter keeps its number.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"
#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// Two reads that share 100 bases and one that shares nothing with them.
void makeOverlapProject(const fs::path& path)
{
    std::string genome;
    std::uint32_t state = 12345;
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        genome += "ACGT"[(state >> 16) & 3];
    }
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    for (const auto& [name, letters] : {std::pair<std::string, std::string>{"left", genome.substr(0, 200)},
                                        {"right", genome.substr(100)}, {"lone", std::string(120, 'A')}}) {
        HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        root->AppendChild(fragment.Get(), false, true);
    }
    FSSpec location{};
    (void)FSSpecFromPOSIXPath(path.string(), &location);
    ASSERT_TRUE(project->GetDatabase()->Save(&location));
}

class ReadweaverManualAlignment : public ReadweaverProcess {
protected:
    static constexpr const char* kTitle = "Manual Alignment";
    // The candidates' rows, 16 pixels apart from y 26; the first match row; the buttons' row.
    static constexpr int kCandidateH = 60, kFirstCandidateV = 34, kCandidateRow = 16, kMatchH = 300, kMatchV = 50;
    static constexpr int kButtonsV = 435, kParametersH = 65, kJoinH = 420, kDoneH = 510;
    static constexpr int kJoinLeft = 380, kButtonsTop = 425, kButtonWidth = 80, kButtonHeight = 20;

    // The program started on a project of overlapping reads, every item selected, then Assemble >
    // Align Manually (the fourth item: Assemble to Reference is off without a reference): the
    // project window, with the alignment window up and active.
    std::string openManualAlignment(const std::string& screenshots)
    {
        fs::remove(project_);
        makeOverlapProject(project_);
        launch({"RW_SCREENSHOT=" + screenshotPath(screenshots).string()});
        const std::string window = projectWindow();
        EXPECT_FALSE(window.empty()) << readFile(log_);
        if (window.empty())
            return window;
        selectAllItemsIn(window);
        if (HasFatalFailure())
            return window;
        xdotool({"windowactivate", "--sync", window});
        openMenu("sample.rwp", "Assemble");
        if (HasFatalFailure() || !pressInMenu(log_, "Assemble", "Down", 3)) {
            ADD_FAILURE() << "the Assemble menu did not open or take the keys";
            return window;
        }
        xdotool({"key", "Return"});
        EXPECT_TRUE(waitForText(log_, "menu \"Assemble\" chose Align Manually")) << readFile(log_);
        EXPECT_TRUE(waitForText(log_, "shown \"Manual Alignment\"")) << readFile(log_);
        EXPECT_TRUE(activate(shownWindowNamed(kTitle), kTitle));
        return window;
    }

    // The black pixels of Join on the screen: its frame and title when active, none when dim.
    int joinInk()
    {
        const auto [left, top] = contentPoint(log_, kTitle, kJoinLeft, kButtonsTop);
        return settledMeasure([&, left = left, top = top] {
            ScreenPixels::XScreen screen;
            int dark = 0;
            for (const unsigned long pixel : screen.pixels({left, top, kButtonWidth, kButtonHeight}))
                if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 60)
                    ++dark;
            return dark;
        });
    }

    bool lineSays(std::size_t from, const std::string& words)
    {
        const std::string line = "status says \"" + words + "\"";
        for (const auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(kLookPeriod))
            if (readFile(log_).find(line, from) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ReadweaverManualAlignment, AlignManuallyJoinsTheChosenPairIntoAContig)
{
    const std::string window = openManualAlignment("manual-alignment");
    ASSERT_FALSE(HasFailure());
    screenshot("manual-alignment-1.png");

    // The first candidate row ("left"), then the first match ("right"), each once the program
    // has handled the click before.
    ASSERT_TRUE(clickAndWait("Manual Alignment", 60, 34));
    ASSERT_TRUE(clickAndWait("Manual Alignment", 300, 50));
    screenshot("manual-alignment-2.png");
    // The upper button of the map's switch, beside the map.
    ASSERT_TRUE(clickAndWait("Manual Alignment", 592, 336));
    screenshot("manual-alignment-3.png");

    // The ink of the project window's third row ("right" until the join) on the X server.
    const auto thirdRowInk = [&] {
        const auto [left, top] = contentPoint(log_, "sample.rwp", 20, 74 + 2 * 16 - 6);
        return settledMeasure([&, left = left, top = top] {
            ScreenPixels::XScreen screen;
            int dark = 0;
            for (const unsigned long pixel : screen.pixels({left, top, 200, 12}))
                if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 60)
                    ++dark;
            return dark;
        });
    };
    ASSERT_GT(thirdRowInk(), 20) << "the project window does not show its third read";

    // Join, and the proposed name taken once the name dialog has the activation. The picture
    // after it is taken by the program's loop once it has joined the pair.
    clickAt("Manual Alignment", 420, 435);
    ASSERT_TRUE(waitForText(log_, "shown \"Name\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Name"), "Name"));
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Name")) << readFile(log_);
    // The project window lists the contig in the pair's place while this window is still up.
    EXPECT_EQ(thirdRowInk(), 0) << "the project window still lists the joined reads";
    screenshot("manual-alignment-4.png");
    clickAt("Manual Alignment", 510, 435);
    ASSERT_TRUE(windowGone("Manual Alignment")) << readFile(log_);

    // Ctrl+Q once the window has taken Ctrl+S: it is handled after the save.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CountChildren(), 2) << readFile(log_);
    CPersistentAlignment* contig = nullptr;
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        if (root->GetChild(index)->CountChildren() > 0)
            contig = root->GetChild(index);
    ASSERT_NE(contig, nullptr) << "the pair was joined";
    EXPECT_EQ(contig->CountChildren(), 2);
    EXPECT_EQ(contig->GetName().substr(0, 7), "Contig[");
    EXPECT_EQ(contig->GetData()->GetStoredLength(false), 300) << "the pair's 100 shared bases counted once";
}


TEST_F(ReadweaverManualAlignment, ALoneReadHasNoMatchAndACancelledNameJoinsNothing)
{
    const std::string window = openManualAlignment("manual-alignment-checks");
    ASSERT_FALSE(HasFailure());

    // The second candidate (the list is in the project's name order), "lone": searched, and
    // nothing overlaps it.
    std::size_t from = readFile(log_).size();
    ASSERT_TRUE(clickAndWait(kTitle, kCandidateH, kFirstCandidateV + kCandidateRow));
    EXPECT_TRUE(lineSays(from, "No item overlaps the chosen one.")) << readFile(log_).substr(from);
    EXPECT_EQ(joinInk(), 0) << "Join is drawn active with nothing to join";
    screenshot("manual-alignment-checks-1.png");

    // "left", then its match: the preview's counts, the 100 shared bases without a fault.
    from = readFile(log_).size();
    ASSERT_TRUE(clickAndWait(kTitle, kCandidateH, kFirstCandidateV));
    ASSERT_TRUE(clickAndWait(kTitle, kMatchH, kMatchV));
    EXPECT_TRUE(lineSays(from, "Overlap 100, joined length 300, gaps 0, mismatches 0, identity 100.00%"))
        << readFile(log_).substr(from);
    EXPECT_GT(joinInk(), 20) << "Join is dim over a preview";
    screenshot("manual-alignment-checks-2.png");

    // Parameters… brings the assembly parameters up over the window; Cancel (Escape) goes back.
    clickAt(kTitle, kParametersH, kButtonsV);
    ASSERT_TRUE(waitForText(log_, "shown \"Assembly Parameters\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Assembly Parameters"), "Assembly Parameters"));
    screenshot("manual-alignment-checks-3.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Assembly Parameters")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kTitle), kTitle));

    // Join, and the name dialog cancelled.
    clickAt(kTitle, kJoinH, kButtonsV);
    ASSERT_TRUE(waitForText(log_, "shown \"Name\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Name"), "Name"));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Name")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kTitle), kTitle));
    clickAt(kTitle, kDoneH, kButtonsV);
    ASSERT_TRUE(windowGone(kTitle)) << readFile(log_);

    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->CountChildren(), 3) << "nothing was joined\n" << readFile(log_);
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        EXPECT_EQ(root->GetChild(index)->CountChildren(), 0) << root->GetChild(index)->GetName();
    auto header = project->GetDatabase()->FindProjectHeaderRecord();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->GetContigCounter(), 0) << "the cancelled name gave its number back";
}

} // namespace
