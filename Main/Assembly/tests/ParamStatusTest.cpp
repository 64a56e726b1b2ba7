// The parameter summary line: its pieces for the effective settings and the selection count, and
// the pane drawing them on the recording canvas; lines of text placed by their justification.
#include "Main/Assembly/CParamStatus.h"
#include "Main/Assembly/TextWidth.h"

#include "AssemblyTestSupport.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

using namespace AssemblyTest;

namespace {

// Scope guard that puts assembly settings in force for one test step. The destructor writes fixed
// values back for the algorithm, the ReAligner and the 3' flag, not the ones it found, so an inner
// guard would also end an outer one's settings.
struct Settings {
    Settings(std::int16_t algorithm, bool realign, bool prefer3Prime)
    {
        SetProjectAssemblyAlgorithm(algorithm);
        SetProjectUseRealigner(realign);
        AssemblyPreferences().prefer3PrimeGap = prefer3Prime;
        SetProjectMinOverlap(20);
        SetProjectMinMatchPercentage(85);
    }
    ~Settings()
    {
        SetProjectAssemblyAlgorithm(0);
        SetProjectUseRealigner(false);
        AssemblyPreferences().prefer3PrimeGap = false;
    }
};

TEST(ParamStatus, SummaryPieces)
{
    struct Case {
        const char* name;
        std::int16_t algorithm;
        bool realign;
        bool prefer3Prime;
        std::vector<std::string> pieces;
    } cases[] = {
        {"Large Gap with the ReAligner and 3' gaps", 2, true, true,
         {"Parameters: ", "(Large Gaps", ", With ReAligner", ", 3' gap placement", "): Min Overlap = ", "20",
          ", Min Match = ", "85", "%"}},
        {"3' gaps are named only with the ReAligner", 1, false, true,
         {"Parameters: ", "(Clean Data", "): Min Overlap = ", "20", ", Min Match = ", "85", "%"}},
        {"an unknown algorithm reads as Dirty Data", 7, false, false,
         {"Parameters: ", "(Dirty Data", "): Min Overlap = ", "20", ", Min Match = ", "85", "%"}},
    };
    // The guard lives for one pass, so each row's settings are reset before the next row sets its
    // own.
    for (const Case& c : cases) {
        Settings settings(c.algorithm, c.realign, c.prefer3Prime);
        // With false no handle piece is expected, and the callback returns names unchanged. In the
        // second row prefer3Prime is true but realign is false, so the list goes straight from the
        // algorithm to the overlap.
        EXPECT_EQ(CParamStatus::SummaryPieces(false, [](const std::string& name) { return name; }), c.pieces) << c.name;
    }
    Settings settings(0, false, false);
    AssemblyPreferences().handleNames[0] = "Well";
    // The angle brackets show that the handle name went through the callback: "Well" has to come
    // out as "<Well>".
    const auto withHandle = CParamStatus::SummaryPieces(true, [](const std::string& name) { return "<" + name + ">"; });
    // Stops the test here if there are too few pieces, because the next check reads index 1.
    ASSERT_GE(withHandle.size(), 2u);
    EXPECT_EQ(withHandle[1], "Assemble by <Well>, ");
    // The guard does not touch handle names, so this one is cleared by hand.
    AssemblyPreferences().handleNames[0].clear();
}

TEST(ParamStatus, DrawsTheLineAndTheSelectionAtTheRight)
{
    Platform::ResetPlatformForTests();
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    {
        ScratchProject project;
        project.Add({{"r1", "ACGT", 0, 4, false}, {"r2", "ACGT", 0, 4, false}});
        // One of the two fragments is selected, which gives the "1 items selected out of 2"
        // expected below.
        project.root->SelectChildren(1, true);
        Settings settings(2, false, false);
        Rect bounds{100, 100, 200, 700};
        WindowPtr window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01W"), true, documentProc,
                                     kFirstWindowOfClass, false, 0);
        SetPort(GetWindowPort(window));
        CParamStatus pane(nullptr, nullptr, 600, 16, 0, 0, kSizeFixed, kSizeFixed);
        Rect area{0, 0, 16, 600};
        screen.clear(); // the window's own drawing
        pane.Draw(&area);
        const std::vector<std::string> texts = screen.texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Parameters: ");
        EXPECT_EQ(texts.back(), "(1 items selected out of 2)");
        const auto ops = screen.ops;
        // Searching backwards finds the last text drawn, which is the selection count. The
        // iterator points into the local copy of the operations, and the check for empty texts
        // above ensures there is one to find.
        const auto right = std::find_if(ops.rbegin(), ops.rend(), [](const Platform::DrawOp& op) {
            return op.kind == Platform::DrawKind::Text;
        });
        EXPECT_EQ(right->font, 4);
        EXPECT_EQ(right->size, 9);
        // 300 is half the pane's width of 600, so this only asks for the right half, not an exact
        // position.
        EXPECT_GT(right->local.left, 300) << "pushed to the right edge";
        DisposeWindow(window);
    }
    // The canvas is a local object, so the platform must let go of its address before the test
    // returns.
    Platform::SetScreenCanvas(nullptr);
    Platform::ResetPlatformForTests();
}

} // namespace

namespace {

// Lines placed left, centred and right in a 200-pixel area; the stand-in font measures every
// character size / 2 pixels wide.
TEST(AlignedText, LinesArePlacedByTheirJustification)
{
    Platform::ResetPlatformForTests();
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    Rect bounds{100, 100, 300, 400};
    WindowPtr window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01W"), true, documentProc,
                                 kFirstWindowOfClass, false, 0);
    SetPort(GetWindowPort(window));
    // Set after SetPort, since it applies to the current port. At size 12 a character is 6 pixels
    // wide, so ten make 60.
    TextSize(12);
    const std::string line = "abcdefghij"; // 60 pixels
    // The left column is the expected start: centred (200 - 60) / 2 = 70, right 200 - 60 = 140.
    // Forty characters take 240 pixels, which would start at -40 and is held at 0.
    const struct {
        const char* name;
        SInt16 justification;
        std::string text;
        SInt16 left;
    } cases[] = {
        {"left", 0, line, 0},
        {"centre", 1, line, 100 - 30},
        {"right", -1, line, 200 - 60},
        {"wider than the area starts at 0", -1, std::string(40, 'w'), 0},
        {"any other value is left", 5, line, 0},
    };
    // One layout serves all rows. Its v moves down 14 with each line and is never reset, so each
    // row compares with the value it had before drawing.
    AlignedTextLayout layout{14, 20, 200, 0};
    for (const auto& c : cases) {
        layout.justification = c.justification;
        screen.clear();
        const SInt16 before = layout.v;
        DrawAlignedTextLine(layout, c.text);
        ASSERT_EQ(screen.texts().size(), 1u) << c.name;
        const auto text = std::find_if(screen.ops.begin(), screen.ops.end(),
                                       [](const Platform::DrawOp& op) { return op.kind == Platform::DrawKind::Text; });
        Point pen;
        GetPen(&pen);
        // Drawing leaves the pen at the end of the text, so its position is the start plus the
        // width: 70 + 60 = 130 for the centred line.
        EXPECT_EQ(pen.h, c.left + TextWidthOf(c.text)) << c.name << ": drawn from " << text->local.left;
        EXPECT_EQ(layout.v, before + 14) << c.name;
    }
    DisposeWindow(window);
    Platform::SetScreenCanvas(nullptr);
    Platform::ResetPlatformForTests();
}

} // namespace
