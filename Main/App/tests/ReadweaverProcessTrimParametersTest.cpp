// The trim parameters dialog as a person uses it: Trim Ends from the Assemble menu with every read
// selected, the Parameters button of the trim window, then a click on another phase's button. The
// check boxes on the X server must show that phase's criteria (the third phase has none on), not
// the ones of the phase shown before. The same window's Show Bases button shows long trims cut
// short inside their rows.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"

#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The dialog's check boxes (their left edge, top and bottom in the dialog's content): each box's
// square lies at its left, 14 pixels wide.
struct BoxPlace {
    int left, top, bottom;
};
constexpr BoxPlace kCriteriaBoxes[] = {{20, 80, 96},   {20, 104, 120},  {20, 128, 144},  {20, 182, 198},  {20, 232, 248},
                                       {20, 306, 322}, {295, 182, 198}, {295, 232, 248}, {295, 324, 340}, {295, 372, 388}};

class ReadweaverTrimParameters : public ReadweaverProcess {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        // Reads with N's near their ends and a long poor 3' end, so that the trims are long.
        fs::remove(project_);
        CProjectFactory factory;
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        CPersistentAlignment* root = project->GetRootFolder();
        for (const char* name : {"first read", "second read"})
            (void)addRead(*project, *root, name, ReadLetters());
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath(project_.string(), &spec);
        ASSERT_TRUE(project->GetDatabase()->Save(&spec));
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, ShotTag(), {"XDG_DATA_HOME=" + (folder_ / "data").string()});
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }

    virtual const char* ShotTag() const { return "trim-parameters"; }
    virtual std::string ReadLetters() const
    {
        std::string letters;
        for (int i = 0; i < 150; ++i)
            letters += "ACGT";
        for (int i : {0, 5, 10, 15})
            letters[std::size_t(i)] = 'N';
        for (std::size_t i = 0; i < 120; i += 3)
            letters[letters.size() - 1 - i] = 'N';
        return letters;
    }

    void choose(const std::string& menu, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        chooseFromMenu("sample.rwp", menu, item);
    }

    // The dark pixels of each box square, read from the X server's screen.
    std::vector<int> boxInk()
    {
        auto [left, top] = contentPoint(log_, "Trim Parameters", 0, 0);
        std::string rects;
        for (const BoxPlace& box : kCriteriaBoxes)
            rects += std::to_string(left + box.left) + "," + std::to_string(top + box.top) + "," +
                     std::to_string(left + box.left + 14) + "," + std::to_string(top + box.bottom) + " ";
        const std::string script =
            "import os, sys\n"
            "from PIL import ImageGrab\n"
            "shot = ImageGrab.grab(xdisplay=os.environ['DISPLAY']).convert('L')\n"
            "for place in sys.argv[1:]:\n"
            "    l, t, r, b = map(int, place.split(','))\n"
            "    print(sum(1 for x in range(l, r) for y in range(t, b) if shot.getpixel((x, y)) < 100))\n";
        std::vector<std::string> arguments = {"/usr/bin/python3", "-c", script};
        std::istringstream places(rects);
        for (std::string place; places >> place;)
            arguments.push_back(place);
        std::istringstream counts(run(arguments));
        std::vector<int> ink;
        for (int count; counts >> count;)
            ink.push_back(count);
        EXPECT_EQ(ink.size(), std::size(kCriteriaBoxes));
        return ink;
    }

    fs::path runtime_;
    std::string window_;
};

TEST_F(ReadweaverTrimParameters, APhaseButtonShowsThatPhasesCheckBoxes)
{
    ASSERT_NO_FATAL_FAILURE(choose("Project", "Select All Items"));
    ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Trim Ends"));
    ASSERT_TRUE(waitForText(log_, "shown \"Ends Trimming\"")) << readFile(log_);
    clickAt("Ends Trimming", 145, 15);
    ASSERT_TRUE(waitForText(log_, "shown \"Trim Parameters\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Trim Parameters"), "Trim Parameters"));
    screenshot("trim-parameters-1.png");
    // The first phase has criteria on and off: checked squares carry more ink than empty ones.
    const std::vector<int> first = boxInk();
    ASSERT_EQ(first.size(), std::size(kCriteriaBoxes));
    const auto [firstLeast, firstMost] = std::minmax_element(first.begin(), first.end());
    EXPECT_GT(*firstMost, *firstLeast + 10) << "phase 1 shows no checked box";

    // "Phase 3 Off", the third of the five phase buttons along the top: none of its criteria is on.
    ASSERT_TRUE(clickAndWait("Trim Parameters", 15 + 106 * 2 + 53, 21));
    screenshot("trim-parameters-2.png");
    const std::vector<int> third = boxInk();
    ASSERT_EQ(third.size(), std::size(kCriteriaBoxes));
    for (std::size_t box = 0; box < third.size(); ++box)
        EXPECT_LE(third[box], *firstLeast + 2) << "box " << box << " still looks checked after the switch";

    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Trim Parameters")) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();
}

// The window's bases view, Show Bases its fourth button: reads trimmed by far more bases than a
// third of the row holds show the trimmed runs cut short with "...", inside the row beside the
// kept bases; a run drawn too long loses its "..." under the row's edges.
class ReadweaverTrimBasesView : public ReadweaverTrimParameters {
protected:
    // Long runs of poor bases at both ends, so that both trims are far longer than a third of the
    // row holds.
    std::string ReadLetters() const override
    {
        std::string letters;
        for (int i = 0; i < 200; ++i)
            letters += "ACGT";
        for (std::size_t i = 0; i < 150; i += 3) {
            letters[i] = 'N';
            letters[letters.size() - 1 - i] = 'N';
        }
        return letters;
    }
    const char* ShotTag() const override { return "trim-bases"; }
};

// The ends-trimming window's content width as the program opens it.
constexpr int kTrimWindowWidth = 583;

TEST_F(ReadweaverTrimBasesView, LongTrimsAreCutShortWithinTheRow)
{
    ASSERT_NO_FATAL_FAILURE(choose("Project", "Select All Items"));
    ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Trim Ends"));
    ASSERT_TRUE(waitForText(log_, "shown \"Ends Trimming\"")) << readFile(log_);
    // Show Bases, the fourth button of the window's tool bar.
    ASSERT_TRUE(clickAndWait("Ends Trimming", 355, 15));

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
