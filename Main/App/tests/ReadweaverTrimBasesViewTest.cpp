// The ends-trimming window's bases view as a person opens it: every read selected from the Project
// menu, Trim Ends from the Assemble menu, then the window's Show Bases button. Reads trimmed by far
// more bases than a third of the row holds must show the trimmed runs cut short with "...", inside
// the row, beside the kept bases: a run drawn too long loses its "..." under the row's edges.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The ends-trimming window's content width as the program opens it.
constexpr int kTrimWindowWidth = 583;

class ReadweaverTrimBasesView : public ReadweaverProcess {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        // Long runs of poor bases at both ends, so that both trims are far longer than a third of
        // the row holds.
        fs::remove(project_);
        CProjectFactory factory;
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        CPersistentAlignment* root = project->GetRootFolder();
        for (const char* name : {"first read", "second read"}) {
            std::string letters;
            for (int i = 0; i < 200; ++i)
                letters += "ACGT";
            for (std::size_t i = 0; i < 150; i += 3) {
                letters[i] = 'N';
                letters[letters.size() - 1 - i] = 'N';
            }
            (void)addRead(*project, *root, name, letters);
        }
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath(project_.string(), &spec);
        ASSERT_TRUE(project->GetDatabase()->Save(&spec));
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, "trim-bases", {"XDG_DATA_HOME=" + (folder_ / "data").string()});
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }

    void choose(const std::string& menu, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        chooseFromMenu("sample.rwp", menu, item);
    }

    fs::path runtime_;
    std::string window_;
};

TEST_F(ReadweaverTrimBasesView, LongTrimsAreCutShortWithinTheRow)
{
    ASSERT_NO_FATAL_FAILURE(choose("Project", "Select All Items"));
    ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Trim Ends"));
    ASSERT_TRUE(waitForText(log_, "shown \"Ends Trimming\"")) << readFile(log_);
    // Show Bases, the fourth button of the window's tool bar.
    clickAt("Ends Trimming", 355, 15);
    std::this_thread::sleep_for(1s);
    screenshot("trim-bases-1.png");

    // The red of the trimmed bases and of the trim texts, read from the X server's screen over the
    // list (below the tool bar and the header, left of the scroll bar): none of it may touch the
    // list's edges, where a run drawn too long is cut off.
    auto [left, top] = contentPoint(log_, "Ends Trimming", 0, 0);
    const int listWidth = kTrimWindowWidth - 16;
    const std::string script =
        "import os, sys\n"
        "from PIL import ImageGrab\n"
        "l, t, r, b = map(int, sys.argv[1:5])\n"
        "shot = ImageGrab.grab(xdisplay=os.environ['DISPLAY']).convert('RGB')\n"
        "xs = [x for x in range(l, r) for y in range(t, b)\n"
        "      if (lambda p: p[0] > 150 and p[1] < 100 and p[2] < 100)(shot.getpixel((x, y)))]\n"
        "print(min(xs) - l if xs else -1, r - 1 - max(xs) if xs else -1)\n";
    std::istringstream margins(run({"/usr/bin/python3", "-c", script, std::to_string(left), std::to_string(top + 75),
                                    std::to_string(left + listWidth), std::to_string(top + 300)}));
    int leftRoom = -1, rightRoom = -1;
    margins >> leftRoom >> rightRoom;
    EXPECT_GE(leftRoom, 4) << "the trimmed start runs past the row's left edge";
    EXPECT_GE(rightRoom, 4) << "the trimmed end runs under the scroll bar";

    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
