// The base map's switch as a person uses it: the two small buttons under the contig editor's
// vertical scroll bar clicked. The upper one steps the map through its modes, and the status line
// names each (its words read from the screen's trace); the lower one, "R", steps the reference
// sequence's translation and is dim, and does nothing, while the contig has no reference. The
// mode and the reference translation are kept in the preference file.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverBaseMapSwitch : public ReadweaverContigClickRoad {
protected:
    // From the content's right and bottom edges: both buttons stand in the 15 pixels right of the
    // panes, 14 high, the "R" button on the horizontal scroll bar's top, the mode button a pixel
    // above it.
    static constexpr int kFromRight = 9, kModeFromBottom = 37, kReferenceFromBottom = 22;

    void clickSwitch(int fromBottom)
    {
        const auto [left, top, width, height] = editorContent();
        clickWithShift(left + width - kFromRight, top + height - fromBottom, false);
    }
};

TEST_F(ReadweaverBaseMapSwitch, TheModeButtonStepsTheMapAndTheReferenceButtonItsTranslation)
{
    const std::string reference = "ATGGCTAAAGGTGAACTGTTTACCGGTGTTGTGCCCATC";
    ASSERT_FALSE(openContigProject("base-map-switch", {{"reference", reference, 0},
                                                       {"read-1", reference.substr(0, 30), 0},
                                                       {"read-2", reference.substr(9, 30), 9}},
                                   1)
                     .empty());
    const char* modes[] = {
        "Base map: consensus translated in frame 1.",
        "Base map: consensus translated in frame 2.",
        "Base map: consensus translated in frame 3.",
        "Base map: consensus translated in all three frames.",
        "Base map: consensus translated in the reference sequence's frame.",
        "Base map: conflicts and features.",
    };
    int shot = 1;
    for (const char* says : modes) {
        const std::size_t mark = logMark(log_);
        clickSwitch(kModeFromBottom);
        EXPECT_TRUE(statusSaysAfter(mark, says)) << "wanted \"" << says << "\", " << lastStatus();
        if (shot <= 2)
            screenshot("base-map-switch-" + std::to_string(shot++) + ".png");
    }
    // The reference's frame shown turned its translation on (frame 1); "R" steps it to frame 2,
    // and on.
    clickSwitch(kReferenceFromBottom);
    screenshot("base-map-switch-3.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("TranslationFrame"), "0");
    EXPECT_EQ(preferenceText("LiveRefSeqTranslation"), "1");
}

// Without a reference sequence the "R" button does nothing: the translation stays off.
TEST_F(ReadweaverBaseMapSwitch, WithoutAReferenceTheReferenceButtonDoesNothing)
{
    const std::string bases = "ATGGCTAAAGGTGAACTGTTTACCGGTGTTGTGCCCATC";
    ASSERT_FALSE(openContigProject("base-map-switch-plain", {{"read-1", bases.substr(0, 30), 0}, {"read-2", bases.substr(9, 30), 9}})
                     .empty());
    clickSwitch(kReferenceFromBottom);
    clickSwitch(kReferenceFromBottom);
    const std::size_t mark = logMark(log_);
    clickSwitch(kModeFromBottom);
    EXPECT_TRUE(statusSaysAfter(mark, "Base map: consensus translated in frame 1.")) << lastStatus();
    screenshot("base-map-switch-plain-1.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    // Never set (absent) or off.
    EXPECT_NE(preferenceText("LiveRefSeqTranslation"), "1") << "the R button of a contig without a reference acted";
    EXPECT_EQ(preferenceText("TranslationFrame"), "1");
}

} // namespace
