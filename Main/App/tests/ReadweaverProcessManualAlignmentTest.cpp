// The manual alignment window as a person uses it: every item of the project selected, Assemble >
// Align Manually, the first read clicked in the candidates, the read it overlaps clicked in the
// matches, the base map's mode button clicked (the joined pair translated in frame 1), Join, the
// proposed name taken with Return, Done; the project saved with Ctrl+S and quit
// holds the two reads in one contig beside the read that overlaps nothing. Screenshots of the
// window before and with the preview are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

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

TEST_F(ReadweaverProcess, AlignManuallyJoinsTheChosenPairIntoAContig)
{
    fs::remove(project_);
    makeOverlapProject(project_);
    launch({"RW_SCREENSHOT=" + screenshotPath("manual-alignment").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));

    // Assemble, Assemble Selection, Align Manually (Assemble to Reference is off without a
    // reference).
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "Assemble"));
    ASSERT_TRUE(pressInMenu(log_, "Assemble", "Down", 3));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Align Manually")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Manual Alignment\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Manual Alignment"), "Manual Alignment"));
    screenshot("manual-alignment-1.png");

    // The first candidate row ("left"), then the first match ("right"), each once the program
    // has handled the click before.
    ASSERT_TRUE(clickAndWait("Manual Alignment", 60, 34));
    ASSERT_TRUE(clickAndWait("Manual Alignment", 300, 50));
    screenshot("manual-alignment-2.png");
    // The upper button of the map's switch, beside the map.
    ASSERT_TRUE(clickAndWait("Manual Alignment", 592, 336));
    screenshot("manual-alignment-3.png");

    // Join, and the proposed name taken once the name dialog has the activation. The picture
    // after it is taken by the program's loop once it has joined the pair.
    clickAt("Manual Alignment", 420, 435);
    ASSERT_TRUE(waitForText(log_, "shown \"Name\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Name"), "Name"));
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Name")) << readFile(log_);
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

} // namespace
