// The reading-frame map: which ORF bars a frame's codons give in each mode, the ORF around a
// clicked position, the data-to-pixel mapping, and the codon pane over a real item: labels, flags
// and ticks, a click that selects an ORF and asks for its translation, and the stale message after
// an edit.
#include "Main/Chromatograms/ReadingFrameMap.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

constexpr std::uint32_t kStart = 0x80000000u;

std::string Bars(const std::vector<OrfBar>& bars)
{
    std::string text;
    for (const OrfBar& bar : bars)
        text += std::to_string(bar.left) + "-" + std::to_string(bar.right) + (bar.pattern == 2 ? "'" : "") + " ";
    return text;
}

TEST(ReadingFrameMap, OrfBarsByMode)
{
    const auto identity = [](std::int32_t position) { return SInt16(position); };
    const struct {
        const char* name;
        std::vector<std::uint32_t> markers;
        std::int32_t length;
        OrfSettings settings;
        std::string bars; // left-right, ' for the stretch before the first stop
    } cases[] = {
        {"mode 2, no stops: the whole row", {}, 500, {2, 100, 100}, "0-500 "},
        {"mode 1, start 10, first stop 400", {10 | kStart, 400}, 500, {1, 300, 300}, "10-400 0-10' "},
        {"mode 1, first stop too near the start of the sequence", {10 | kStart, 250}, 500, {1, 300, 300}, ""},
        {"mode 2, stops 150, 400, 700, short tail", {150, 400, 700}, 800, {2, 200, 200}, "150-400 400-700 "},
        {"mode 2, long tail", {150, 400, 700}, 1000, {2, 200, 200}, "150-400 400-700 700-1000 "},
        {"mode 0: no bars", {10 | kStart, 400}, 500, {0, 1, 1}, ""},
        {"mode 1, no codons at all", {}, 500, {1, 100, 100}, "0-500 "},
        {"mode 1, a start and no stop", {120 | kStart}, 500, {1, 100, 100}, "120-500 "},
        {"mode 1, later ORFs measured from their start",
         {30 | kStart, 150, 200 | kStart, 260 | kStart, 350, 420 | kStart, 460},
         500,
         {1, 100, 100},
         "30-150 0-30' 200-350 "},
        {"mode 1, the end counts as a stop after the last one", {150, 200 | kStart}, 500, {1, 100, 100}, "0-150' 200-500 "},
        {"bars never start left of the row", {}, 500, {2, 100, 100}, "0-500 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bars(ComputeOrfBars(c.markers, c.length, c.settings, identity, 0, SInt16(c.length), -20)), c.bars) << c.name;
}

TEST(ReadingFrameMap, TheOrfAroundAPosition)
{
    const std::vector<std::uint32_t> markers{102, 301 | kStart, 603, 700 | kStart};
    const struct {
        std::int32_t position, start, end;
    } cases[] = {{50, 0, 103}, {200, 103, 604}, {400, 301, 604}, {650, 604, 900}, {800, 700, 900}};
    for (const auto& c : cases) {
        const auto orf = OrfAround(markers, c.position, 900);
        EXPECT_EQ(orf.first, c.start) << c.position;
        EXPECT_EQ(orf.second, c.end) << c.position;
    }
}

TEST(ReadingFrameMap, DataAndPixels)
{
    const Rect area{10, 100, 110, 300};
    const LongRect extent{0, 0, 10, 1000};
    const Point middle = MapPointToPixels(extent, area, LongPoint{5, 500});
    EXPECT_EQ(middle.h, 200);
    EXPECT_EQ(middle.v, 60);
    const Rect mapped = MapDataToPixels(extent, area, LongRect{0, 250, 10, 751});
    EXPECT_EQ(mapped.left, 150);
    EXPECT_EQ(mapped.right, 250) << "truncated toward zero";
    EXPECT_EQ(MapPointToPixels(LongRect{0, 5, 0, 5}, area, LongPoint{0, 6}).h, 300) << "an empty extent counts as 1 wide";
    EXPECT_EQ(MapPixelsToData(area, extent, Point{0, 200}).h, 500);
}

// A recording next handler for the pane's commands.
class CommandLog : public CBureaucrat {
public:
    void HandleCommand(long command) override { commands.push_back(command); }
    std::vector<long> commands;
};

class CodonPane : public testing::Test, protected WindowedScreen {
protected:
    void SetUp() override { openScreen(); }
    void TearDown() override { closeScreen(); }
};

// 900 bases of C with, in frame 2, a stop at 100, a start at 301 and a stop at 601.
Item OrfItem()
{
    std::string letters(900, 'C');
    letters.replace(100, 3, "TAA");
    letters.replace(301, 3, "ATG");
    letters.replace(601, 3, "TAA");
    return ItemOf(letters);
}

TEST_F(CodonPane, DrawsTheMapAndSelectsAClickedOrf)
{
    Item item = OrfItem();
    CommandLog log;
    auto* pane = new CSSCodonPane(root, &log, nullptr, *item);
    EXPECT_EQ(pane->GetMapArea().left, 72);
    EXPECT_EQ(pane->GetMapArea().right, 364);
    const Rect everything{-32000, -32000, 32000, 32000};
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{100, 100, 160, 500});
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    pane->DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    // A person's look: RW_SCREENSHOT_DIR names a folder to keep the picture in.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/codon-pane.png"));
    }
    const std::vector<std::string> texts = screen.texts();
    for (const char* label : {"Frame 1", "Frame 2", "Frame 3"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    RGBColor red, green, saved;
    GetForeColor(&saved);
    ForeColor(redColor);
    GetForeColor(&red);
    ForeColor(greenColor);
    GetForeColor(&green);
    RGBForeColor(&saved);
    int ticks = 0, flagLines = 0;
    for (const Platform::DrawOp& op : screen.ops)
        if (op.kind == Platform::DrawKind::Line) {
            ticks += op.fore.red == red.red && op.fore.green == red.green && op.from.h == op.to.h;
            flagLines += op.fore.red == green.red && op.fore.green == green.green;
        }
    EXPECT_EQ(ticks, 2) << "two stop codons in frame 2";
    EXPECT_EQ(flagLines, 5) << "one start flag: two stems and a three-stroke pennant";

    // Option-click inside the ORF that starts at 301 in frame 2.
    const Rect row = pane->GetFrameRows()[1];
    const Point inside{SInt16((row.top + row.bottom) / 2), SInt16(72 + 292 * 400 / 901)};
    pane->HandleClick(inside, optionKey, 0);
    EXPECT_EQ(item->GetSelectionStart(), 301);
    EXPECT_EQ(item->GetSelectionEnd(), 604);
    EXPECT_EQ(log.commands, (std::vector<long>{11301, 11303}));

    // Shift-click before the stop at 100 joins that stretch to the selection.
    log.commands.clear();
    pane->HandleClick(Point{inside.v, SInt16(72 + 292 * 50 / 901)}, shiftKey, 0);
    EXPECT_EQ(item->GetSelectionStart(), 0);
    EXPECT_EQ(item->GetSelectionEnd(), 604);
    EXPECT_TRUE(log.commands.empty());
    delete pane;
}

// The pane's bars follow the preference record's settings, read at every drawing: in mode 1 the
// frames show bars while their minimum is below the sequence's 900 bases, in mode 0 never.
TEST_F(CodonPane, OrfBarsFollowThePreferences)
{
    Item item = OrfItem();
    CommandLog log;
    auto* pane = new CSSCodonPane(root, &log, nullptr, *item);
    const LegacyPreferenceValues saved = LegacyPreferenceRecord();
    const auto bars = [&] {
        screen.clear();
        const Rect everything{-32000, -32000, 32000, 32000};
        pane->DrawNow(&everything);
        return screen.count(Platform::DrawKind::FillRect);
    };
    const struct {
        const char* name;
        std::uint8_t mode;
        std::int16_t minimum;
        bool shown;
    } cases[] = {
        {"mode 1, shorter minimum", 1, 100, true},
        {"mode 1, minimum past the sequence", 1, 1000, false},
        {"no bars", 0, 100, false},
    };
    LegacyPreferenceRecord().orfMode = 0;
    const std::size_t none = bars();
    for (const auto& c : cases) {
        LegacyPreferenceRecord().orfMode = c.mode;
        LegacyPreferenceRecord().orfMinimumStartToStop = c.minimum;
        EXPECT_EQ(bars() > none, c.shown) << c.name;
    }
    LegacyPreferenceRecord() = saved;
    delete pane;
}

TEST_F(CodonPane, AnEditShowsTheMapIsStaleUntilTheNextDraw)
{
    Item item = OrfItem();
    auto* pane = new CSSCodonPane(root, nullptr, nullptr, *item);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane->DrawNow(&everything);
    screen.clear();
    item->SetBase(5, Encode("A")[0]);
    item->Windows().Broadcast(ChangeCode::kContents, nullptr, ChangeNotice{});
    EXPECT_TRUE(pane->IsStale());
    const std::vector<std::string> texts = screen.texts();
    // The texts read back in UTF-8.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Map to be recomputed…"), texts.end());
    // A second edit before the update writes nothing more.
    screen.clear();
    item->Windows().Broadcast(ChangeCode::kContents, nullptr, ChangeNotice{});
    EXPECT_TRUE(screen.texts().empty());
    pane->DrawNow(&everything);
    EXPECT_FALSE(pane->IsStale());
    delete pane;
}

} // namespace
