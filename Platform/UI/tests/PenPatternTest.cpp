// Pen patterns: 'PAT#' lists read by entry, and lines drawn with a patterned pen paint the
// pattern's own pixels over the whole pen (a 2 by 2 pen covers two rows), on the screen's image
// and on a recorded picture played back. Lines used to ignore the pen's pattern and paint solid
// one-pixel lines, so dotted page-break marks and patterned boxes drew as plain black.
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const Pattern kStripes{{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}}; // four on, four off
const Pattern kChecks{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
const Pattern kUnset{{1, 2, 3, 4, 5, 6, 7, 8}};

class PatternLists : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        char name[] = "/tmp/rw-pat-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        FSSpec spec;
        FSSpecFromPOSIXPath(folder + "/Patterns", &spec);
        FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
        file = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_GT(file, 0);
    }
    void TearDown() override
    {
        CloseResFile(file);
        std::filesystem::remove_all(folder);
        Platform::ResetPlatformForTests();
    }
    // A list claiming `count` entries that holds the given patterns.
    void add(SInt16 id, int count, const std::vector<Pattern>& patterns)
    {
        std::vector<unsigned char> bytes{UInt8(count >> 8), UInt8(count & 0xFF)};
        for (const Pattern& pattern : patterns)
            bytes.insert(bytes.end(), std::begin(pattern.pat), std::end(pattern.pat));
        Handle h = nullptr;
        ASSERT_EQ(PtrToHand(bytes.data(), &h, long(bytes.size())), noErr);
        AddResource(h, FOUR_CHAR_CODE("PAT#"), id, nullptr);
        ASSERT_EQ(ResError(), noErr);
    }
    std::string folder;
    ResFileRefNum file = 0;
};

TEST_F(PatternLists, EntriesAreReadByIndexAndMissingOnesLeaveThePatternAlone)
{
    add(700, 2, {kStripes, kChecks});
    add(701, 3, {kStripes}); // claims more than it holds
    struct Case {
        const char* name;
        SInt16 id, index;
        Pattern expected;
    };
    for (const Case& c : {Case{"first", 700, 1, kStripes}, Case{"second", 700, 2, kChecks}, Case{"index 0", 700, 0, kUnset},
                          Case{"past the count", 700, 3, kUnset}, Case{"held entry of a short list", 701, 1, kStripes},
                          Case{"counted but missing", 701, 2, kUnset}, Case{"no such list", 702, 1, kUnset}}) {
        Pattern read = kUnset;
        GetIndPattern(&read, c.id, c.index);
        EXPECT_EQ(std::vector<UInt8>(std::begin(read.pat), std::end(read.pat)),
                  std::vector<UInt8>(std::begin(c.expected.pat), std::end(c.expected.pat)))
            << c.name;
    }
}

const Rect kPatternImage{0, 0, 40, 80};

class PatternedPens : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        image = Platform::NewImageCanvas(kPatternImage);
        OpenPort(&port);
        port.canvas = image.get();
        SetPort(&port);
    }
    void TearDown() override
    {
        ClosePort(&port);
        Platform::ResetPlatformForTests();
    }
    static bool black(const Platform::Canvas& canvas, SInt16 h, SInt16 v)
    {
        return Platform::CanvasPixel(canvas, Point{v, h}).red < 0x4000;
    }
    // A 2 by 2 striped pen from (8, 10) to (40, 10), in blue.
    static void drawStripedLine()
    {
        PenSize(2, 2);
        PenPat(&kStripes);
        MoveTo(8, 10);
        LineTo(40, 10);
        PenNormal();
    }
    std::unique_ptr<Platform::Canvas> image;
    GrafPort port{};
};

TEST_F(PatternedPens, ALinePaintsItsPatternOverThePensWholeSweep)
{
    drawStripedLine();
    // Columns 8 to 41 (the pen's width past the end), rows 10 and 11; the stripes' set bits are
    // the first four of every eight columns from the global origin.
    for (SInt16 v : {SInt16(10), SInt16(11)})
        for (SInt16 h = 8; h <= 41; ++h)
            EXPECT_EQ(black(*image, h, v), (h % 8) < 4) << "column " << h << " row " << v;
    for (SInt16 h = 0; h < 50; ++h) {
        EXPECT_FALSE(black(*image, h, 9)) << "above the pen, column " << h;
        EXPECT_FALSE(black(*image, h, 12)) << "below the pen, column " << h;
    }
    EXPECT_FALSE(black(*image, 42, 10)) << "past the pen";
    // A plain pen still draws one solid pixel row.
    MoveTo(8, 20);
    LineTo(40, 20);
    for (SInt16 h = 8; h <= 40; ++h)
        EXPECT_TRUE(black(*image, h, 20)) << "column " << h;
    EXPECT_FALSE(black(*image, 20, 21));
}

TEST_F(PatternedPens, APictureKeepsThePenAndPlaysThePatternBack)
{
    Platform::RecordingCanvas discarded;
    GrafPort recording;
    OpenPort(&recording);
    recording.canvas = &discarded;
    const Rect frame = kPatternImage;
    PicHandle picture = OpenPicture(&frame);
    drawStripedLine();
    ClosePicture();
    ClosePort(&recording);
    SetPort(&port);
    ASSERT_NE(picture, nullptr);
    DrawPicture(picture, &frame);
    KillPicture(picture);

    const std::unique_ptr<Platform::Canvas> direct = Platform::NewImageCanvas(kPatternImage);
    port.canvas = direct.get();
    drawStripedLine();
    for (SInt16 v = 8; v < 14; ++v)
        for (SInt16 h = 0; h < 50; ++h)
            EXPECT_EQ(black(*image, h, v), black(*direct, h, v)) << "column " << h << " row " << v;
    EXPECT_TRUE(black(*image, 9, 11)) << "the pen's second row played back";
    EXPECT_FALSE(black(*image, 13, 10)) << "a clear bit played back";
}

} // namespace

namespace {

// The paint operations transfer the pen's pattern by the pen's mode: a pane that is
// disabled is dimmed by painting the grey pattern with patBic over what it drew, which must leave
// its black letters there, lighter, on a white ground that stays white. A paint that ignored the
// mode would copy a solid grey box over the letters.
struct PaintModeCase {
    const char* name;
    SInt16 mode;
    bool groundStaysWhite; // the white pixels around the black bar
    bool barKeepsSomeInk;  // the black bar under the paint is still darker than the ground
};

class PaintModes : public PatternedPens, public testing::WithParamInterface<PaintModeCase> {};

TEST_P(PaintModes, APaintTransfersThePatternByThePensMode)
{
    const PaintModeCase c = GetParam();
    // A black bar (columns 10 to 19) on white, then the whole area painted grey in the mode.
    const Rect bar{5, 10, 25, 20};
    PaintRect(&bar);
    Pattern gray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
    PenPat(&gray);
    PenMode(c.mode);
    const Rect area{0, 0, 30, 40};
    PaintRect(&area);
    PenNormal();
    const RGBColor ground = Platform::CanvasPixel(*image, Point{15, 30});
    const RGBColor inked = Platform::CanvasPixel(*image, Point{15, 15});
    EXPECT_EQ(ground.red == 0xFFFF && ground.green == 0xFFFF && ground.blue == 0xFFFF, c.groundStaysWhite) << ground.red;
    EXPECT_EQ(inked.red + 0x2000 < ground.red, c.barKeepsSomeInk) << inked.red << " on " << ground.red;
}

INSTANTIATE_TEST_SUITE_P(PenModes, PaintModes,
                         testing::Values(PaintModeCase{"patBicDims", patBic, true, true},
                                         PaintModeCase{"patOrDarkensTheGround", patOr, false, true},
                                         PaintModeCase{"patCopyCovers", patCopy, false, false}),
                         [](const testing::TestParamInfo<PaintModeCase>& info) { return std::string(info.param.name); });

} // namespace
