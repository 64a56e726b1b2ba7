// The overview pane on its own: the labels under its coverage strip (the first and last positions
// at the strip's ends, regular ticks at round steps, labels where the coverage changes, none drawn
// where it would crowd a label already there), its text export and its options dialog.
#include "Main/ContigEditor/COverviewPane.h"

#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CWindow.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Held = HXCounted<CPersistentAlignment>;

Held RulerContig(const std::vector<std::pair<std::int32_t, std::int32_t>>& reads)
{
    Held contig = Held::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    for (const auto& [offset, length] : reads) {
        std::string letters;
        for (std::int32_t k = 0; k < length; ++k)
            letters.push_back("ACGT"[(offset + k) % 4]);
        contig->AddChild(Held::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), letters, offset).Get())).Get(),
                         100000, false);
    }
    (void)contig->GetChildExtent();
    return contig;
}

class OverviewRuler : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        Platform::SetScreenCanvas(&screen);
        Rect bounds{60, 60, 460, 760};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01O"), true, documentProc,
                           kFirstWindowOfClass, false, 0);
        root = std::make_unique<WindowRoot>(window);
    }
    void TearDown() override
    {
        pane.reset();
        root.reset();
        DisposeWindow(window);
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
        LegacyPreferenceRecord().overviewOptionsWord = 0;
    }
    COverviewPane& Show(CPersistentAlignment& contig, std::uint16_t options, const char* picture = nullptr)
    {
        pane = std::make_unique<COverviewPane>();
        pane->InitOverviewPane(root.get(), nullptr, nullptr, &contig, nullptr);
        pane->SetOptions(options);
        // A picture only when asked for (the image canvas loads the system's fonts, whose library
        // keeps some memory to the end).
        const char* where = picture ? std::getenv("RW_SCREENSHOT_DIR") : nullptr;
        std::unique_ptr<Platform::Canvas> image = where ? Platform::NewImageCanvas(Rect{0, 0, 400, 700}) : nullptr;
        std::unique_ptr<Platform::TeeCanvas> both = image ? std::make_unique<Platform::TeeCanvas>(screen, *image) : nullptr;
        if (both)
            Platform::SetScreenCanvas(both.get());
        screen.clear();
        pane->Prepare();
        Rect all{-32000, -32000, 32000, 32000};
        pane->Draw(&all);
        Platform::SetScreenCanvas(&screen);
        if (image) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + picture));
        }
        return *pane;
    }
    static std::vector<std::string> Texts(const COverviewPane& overview)
    {
        std::vector<std::string> texts;
        for (const auto& label : overview.GetRulerLabels())
            texts.push_back(label.text);
        return texts;
    }

    Platform::RecordingCanvas screen;
    WindowPtr window = nullptr;
    std::unique_ptr<WindowRoot> root;
    std::unique_ptr<COverviewPane> pane;
};

TEST(OverviewTicks, TheStepIsARoundNumberOfColumnsPerUnit)
{
    const struct {
        std::int32_t length, width;
        bool coverageLabels;
        std::int32_t step;
    } cases[] = {
        {1000, 720, false, 100},   // 100 columns a unit
        {250, 720, false, 25},     // 25 a unit
        {400, 720, false, 50},     // 40 a unit: between 25 and 50, 50
        {700, 720, false, 50},     // 70: a multiple of 50
        {9999, 720, false, 900},   // 999: a multiple of 100
        {54321, 720, false, 5000}, // 5432: a multiple of 1000
        {2000000, 720, false, 200000},
        {1000, 720, true, 200},    // 144-pixel units: 200 a unit
        {1000, 100, true, 0},      // narrower than one unit: no ticks
    };
    for (const auto& c : cases)
        EXPECT_EQ(COverviewPane::RegularTickStep(c.length, c.width, c.coverageLabels), c.step) << c.length << " over " << c.width;
}

TEST_F(OverviewRuler, TheEndsAndTheTicksAreLabelledWithoutCrowding)
{
    Held contig = RulerContig({{0, 1000}, {200, 300}});
    COverviewPane& overview = Show(*contig, COverviewPane::kShowNames | COverviewPane::kRegularTicks, "overview-ticks.png");
    const std::vector<std::string> texts = Texts(overview);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], contig->GetPositionString(0, false));
    EXPECT_EQ(texts[1], contig->GetPositionString(999, false));
    const std::int32_t step = COverviewPane::RegularTickStep(1000, overview.GetFragmentArea().right - overview.GetFragmentArea().left, false);
    ASSERT_GT(step, 0);
    // Every tick drawn names a multiple of the step; none lies within a "W" of another.
    std::vector<COverviewPane::RulerLabel> labels = overview.GetRulerLabels();
    for (std::size_t k = 2; k < labels.size(); ++k)
        EXPECT_EQ((std::stoi(labels[k].text) - 1) % step, 0) << labels[k].text;
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    for (std::size_t k = 1; k < labels.size(); ++k)
        EXPECT_GT(labels[k].x - labels[k - 1].x, 10) << labels[k - 1].text << " and " << labels[k].text;
    EXPECT_GT(labels.size(), 4u) << "the ticks found room";
}

// Coverage changes where the second read starts and ends are labelled with the nearest read end.
// The contig's shown features lie in rows of 10 pixels under the strip, overlapping ones in a
// second row, a hidden one nowhere; each painted box is remembered for its help tag, and the pane
// scrolls down to the rows. A read's own feature is a box on its arrow in its colour.
TEST_F(OverviewRuler, FeaturesLieInRowsUnderTheStripAndOnTheirReads)
{
    Held contig = RulerContig({{0, 300}, {100, 300}});
    const auto add = [](CPersistentAlignment& item, const char* name, std::int32_t from, std::int32_t to, std::uint8_t colour,
                        bool shown) {
        HXCounted<CFeature> feature = item.GetData()->GetFeatureList()->NewFeature();
        feature->SetName(name);
        feature->SetStart(from, false);
        feature->SetEnd(to, false);
        feature->SetColor(colour);
        feature->SetShown(shown);
    };
    add(*contig, "gene A", 50, 150, 2, true);
    add(*contig, "gene B", 100, 250, 4, true);
    add(*contig, "hidden", 10, 20, 3, false);
    CPersistentAlignment& read = *contig->GetChild(1);
    add(read, "site", 100, 200, 4, true);

    COverviewPane& overview = Show(*contig, COverviewPane::kShowNames, "overview-features.png");
    ASSERT_EQ(overview.GetFeatureRows().size(), 2u) << "the overlapping gene in a row of its own";
    const Rect band = overview.GetFeatureBand();
    EXPECT_EQ(band.top, overview.GetFragmentArea().bottom + 40) << "under the strip and its labels";
    EXPECT_EQ(band.bottom - band.top, 20);
    LongRect bounds{};
    overview.GetBounds(&bounds);
    EXPECT_GE(bounds.bottom, band.bottom + 5);

    const auto& help = overview.GetFeatureHelp();
    ASSERT_EQ(help.size(), 2u);
    const auto named = [&](const std::string& name) {
        return std::find_if(help.begin(), help.end(), [&](const auto& entry) { return entry.name == name; });
    };
    ASSERT_NE(named("gene A"), help.end());
    ASSERT_NE(named("gene B"), help.end());
    const Rect a = named("gene A")->rects.at(0), b = named("gene B")->rects.at(0);
    EXPECT_EQ(a.top, band.top);
    EXPECT_EQ(b.top, band.top + 10);
    EXPECT_EQ(a.left, overview.ColumnToPixel(50) - 1);
    EXPECT_EQ(a.bottom - a.top, 6);
    const Point inside{SInt16(a.top + 3), SInt16((a.left + a.right) / 2)};
    EXPECT_EQ(overview.GetHelpText(inside).rfind("gene A  ", 0), 0u) << overview.GetHelpText(inside);
    EXPECT_EQ(overview.GetHelpText(Point{SInt16(band.bottom + 20), inside.h}), "");

    // The read's feature on its arrow, framed in blue.
    const Rect row = overview.RowRect(1);
    const std::int64_t span = row.right - row.left;
    const std::int32_t length = read.GetData()->GetLength(false);
    const Rect expected{SInt16(row.top - 1), SInt16(row.left + 100 * span / length - 1), SInt16(row.top + 2),
                        SInt16(row.left + 200 * span / length + 1)};
    const bool framed = std::any_of(screen.ops.begin(), screen.ops.end(), [&](const Platform::DrawOp& op) {
        return op.kind == Platform::DrawKind::FrameRect && op.fore.blue == 0xFFFF && op.fore.red == 0 &&
               op.local.left == expected.left && op.local.right == expected.right && op.local.top == expected.top;
    });
    EXPECT_TRUE(framed) << "a box from " << expected.left << " to " << expected.right;
}

TEST_F(OverviewRuler, CoverageChangesAreLabelledAtTheReadEnds)
{
    Held contig = RulerContig({{0, 1000}, {400, 200}});
    COverviewPane& overview = Show(*contig, COverviewPane::kShowNames | COverviewPane::kCoverageLabels, "overview-coverage.png");
    const std::vector<std::string> texts = Texts(overview);
    ASSERT_GE(texts.size(), 3u) << "the ends and at least one change";
    const std::string start = contig->GetPositionString(400, false), end = contig->GetPositionString(599, false);
    const std::string after = contig->GetPositionString(600, false);
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), start) != texts.end()) << "where the second read starts";
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), end) != texts.end() ||
                std::find(texts.begin(), texts.end(), after) != texts.end())
        << "where it ends";
}

// What the reading-frame band's drawer was handed, the last time it was called.
struct BandCall {
    int calls = 0;
    Rect area{};
    LongRect extent{};
};
BandCall gBand;
void RecordBand(CPersistentAlignment&, const Rect& area, const LongRect& extent, const Rect*, std::array<Rect, 3>* rows)
{
    ++gBand.calls;
    gBand.area = area;
    gBand.extent = extent;
    for (int frame = 1; frame <= 3; ++frame)
        (*rows)[std::size_t(frame - 1)] = Rect{SInt16(area.top + 15 * frame - 5), area.left, SInt16(area.top + 15 * frame), area.right};
}

bool Drew(const Platform::RecordingCanvas& canvas, const std::string& text)
{
    const std::vector<std::string> texts = canvas.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The reading-frame band lies 50 pixels high under the strip's labels and the legend under
// everything, centred; each is drawn only with its option, the legend telling the strip's colours
// for a contig and the reading-frame marks for a single sequence.
TEST_F(OverviewRuler, TheReadingFrameBandAndTheLegendLieUnderTheStrip)
{
    const OverviewReadingFrameDrawer previous = InstallOverviewReadingFrameDrawer(&RecordBand);
    gBand = BandCall{};
    Held contig = RulerContig({{0, 600}, {300, 300}, {100, 200}});
    COverviewPane& both = Show(*contig, COverviewPane::kShowNames | COverviewPane::kShowLegend | COverviewPane::kShowReadingFrames,
                               "overview-legend-frames.png");
    const Rect area = both.GetFragmentArea(), band = both.GetReadingFrameBand(), legend = both.GetLegend();
    EXPECT_EQ(band.top, area.bottom + 35);
    EXPECT_EQ(band.bottom - band.top, 50);
    EXPECT_EQ(band.left, area.left);
    EXPECT_EQ(band.right, area.right);
    EXPECT_EQ(gBand.calls, 1);
    EXPECT_EQ(gBand.area.top, band.top);
    EXPECT_EQ(gBand.extent.right, 600) << "the columns as the rows map them";
    // Under the strip (20), its gap (10) and the band with its own gap (65).
    EXPECT_EQ(legend.top, area.bottom + 15 + 20 + 10 + 65);
    const Rect size = COverviewPane::LegendBounds(true);
    EXPECT_EQ(legend.right - legend.left, size.right - size.left);
    EXPECT_EQ(legend.left, std::max<SInt16>(10, SInt16((700 - (size.right - size.left)) / 2))) << "centred in the pane";
    EXPECT_TRUE(Drew(screen, "Coverage and strands"));
    EXPECT_TRUE(Drew(screen, "reads on both strands"));

    gBand = BandCall{};
    COverviewPane& plain = Show(*contig, COverviewPane::kShowNames);
    EXPECT_EQ(gBand.calls, 0);
    EXPECT_FALSE(Drew(screen, "Coverage and strands"));
    EXPECT_EQ(plain.GetReadingFrameBand().top, plain.GetReadingFrameBand().bottom);

    Held single = ItemOf("ATGAAATAGCCCATGTTTTAA");
    Show(*single, COverviewPane::kShowLegend);
    EXPECT_TRUE(Drew(screen, "Strand and reading frames"));
    EXPECT_TRUE(Drew(screen, "stop codon"));
    (void)InstallOverviewReadingFrameDrawer(previous);
}

// A click in a frame's row of the band selects the open reading frame under it: from its start
// codon (or the base after the stop before it) to its stop codon; Shift joins it to the selection.
TEST_F(OverviewRuler, AClickInTheBandSelectsTheOpenReadingFrameThere)
{
    // Frame 1: ATG at 0, TAG ending at 8; after it CCC ATG (12) GGG TAA (ending at 20), then CCC.
    Held contig = Held::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    const std::string letters = "ATGAAATAGCCCATGGGGTAACCC";
    contig->AddChild(Held::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), letters, 0).Get())).Get(),
                     100000, false);
    (void)contig->GetChildExtent();
    contig->GetData()->RecomputeConsensus(0, contig->GetData()->GetStoredLength(false));
    COverviewPane& overview = Show(*contig, COverviewPane::kShowReadingFrames);
    const Rect row = overview.GetReadingFrameRows()[0];
    ASSERT_FALSE(EmptyRect(&row));
    const auto clickAt = [&](std::int32_t column, EventModifiers modifiers) {
        const SInt16 x = SInt16((overview.ColumnToPixel(column) + overview.ColumnToPixel(column + 1)) / 2);
        overview.HandleClick(Point{SInt16((row.top + row.bottom) / 2), x}, modifiers, 0);
        std::int32_t start = 0, end = 0;
        contig->GetSelection(start, end);
        return std::make_pair(start, end);
    };
    EXPECT_EQ(clickAt(4, 0), std::make_pair(0, 8)) << "from the start codon to the stop";
    EXPECT_EQ(clickAt(14, 0), std::make_pair(12, 20));
    EXPECT_EQ(clickAt(10, 0), std::make_pair(9, 20)) << "from the base after the stop before it";
    EXPECT_EQ(clickAt(22, 0), std::make_pair(21, 24)) << "no stop after it: the item's end";
    (void)clickAt(4, 0);
    EXPECT_EQ(clickAt(14, shiftKey), std::make_pair(0, 20)) << "joined to the selection";
    EXPECT_EQ(COverviewPane::OpenReadingFrameAround(*contig->GetChild(1), 1, 4, 24), std::make_pair(0, 9))
        << "a fragment's frame takes its stop codon's last base";
}

// Option-clicks show the band below the strip and hide it in the band; with the band shown and no
// legend, below the band they show the legend, and in the legend they hide it. Plain clicks there
// change nothing.
TEST_F(OverviewRuler, OptionClicksShowAndHideTheBandAndTheLegend)
{
    Held contig = RulerContig({{0, 600}, {300, 300}});
    COverviewPane& overview = Show(*contig, COverviewPane::kShowNames);
    const auto below = [&](const Rect& r) { return Point{SInt16(r.bottom + 8), SInt16((r.left + r.right) / 2)}; };
    const auto inside = [&](const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; };
    overview.HandleClick(below(overview.GetCoverageStrip()), 0, 0);
    EXPECT_EQ(overview.GetOptions(), COverviewPane::kShowNames) << "a plain click";
    overview.HandleClick(below(overview.GetCoverageStrip()), optionKey, 0);
    EXPECT_EQ(overview.GetOptions(), COverviewPane::kShowNames | COverviewPane::kShowReadingFrames);
    overview.HandleClick(below(overview.GetReadingFrameBand()), optionKey, 0);
    EXPECT_EQ(overview.GetOptions(), COverviewPane::kShowNames | COverviewPane::kShowReadingFrames | COverviewPane::kShowLegend);
    EXPECT_EQ(LegacyPreferenceRecord().overviewOptionsWord, COverviewPane::WordFromOptions(overview.GetOptions()))
        << "kept for the overviews opened later";
    overview.HandleClick(inside(overview.GetLegend()), optionKey, 0);
    EXPECT_EQ(overview.GetOptions(), COverviewPane::kShowNames | COverviewPane::kShowReadingFrames);
    overview.HandleClick(inside(overview.GetReadingFrameBand()), optionKey, 0);
    EXPECT_EQ(overview.GetOptions(), COverviewPane::kShowNames);
}

} // namespace

namespace {

// The text picture: a forward read over the first half of 1000 columns has '+' in column 1, '-'
// up to 39 and '>' in 40, its name centred above; a reverse read's bar points left; positions
// are counted from the start offset without a position 0.
TEST_F(OverviewRuler, TheTextExportDrawsEachRowAsABarUnderItsLabel)
{
    EXPECT_EQ(COverviewPane::ExportPositionText(10, 10), "1");
    EXPECT_EQ(COverviewPane::ExportPositionText(9, 10), "-1");
    EXPECT_EQ(COverviewPane::ExportPositionText(0, 10), "-10");
    EXPECT_EQ(COverviewPane::ExportPositionText(0, 0), "1");

    Held contig = RulerContig({{0, 500}, {500, 500}});
    contig->Rename("c9", false);
    contig->GetChild(1)->Rename("fwd", false);
    contig->GetChild(2)->Rename("rev", false);
    contig->GetChild(2)->GetRecord()->SetComplemented(1);
    COverviewPane& overview = Show(*contig, COverviewPane::kShowNames | COverviewPane::kShowPositions);
    const std::string text = overview.BuildExportText("P");
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\r', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    ASSERT_EQ(lines.size(), 4u + 4u + 3u) << "heading, two empty lines, two lines a row, three empty lines";
    EXPECT_EQ(lines[0], "Overview of contig \"c9\"");
    EXPECT_EQ(lines[1], " from project \"P\"");
    const std::string& bar = lines[5];
    ASSERT_EQ(bar.size(), 79u);
    EXPECT_EQ(bar.substr(0, 40), "+" + std::string(38, '-') + ">");
    EXPECT_EQ(bar.substr(40), std::string(39, ' '));
    // (1 + 40) / 2 - 14 / 2 spaces before "fwd, 1 to 500" and its CR.
    EXPECT_EQ(lines[4], std::string(13, ' ') + "fwd, 1 to 500");
    const std::string& back = lines[7];
    const std::size_t arrow = back.find('<'), plus = back.find('+');
    ASSERT_NE(arrow, std::string::npos);
    ASSERT_NE(plus, std::string::npos);
    EXPECT_LT(arrow, plus) << "a reverse read points left";
    EXPECT_EQ(plus, 77u) << "its end at column 1 + 77 * 999 / 1000 + 1";
}

} // namespace

namespace {

// Export asks where to write and writes the picture there; a cancelled dialog writes nothing.
TEST_F(OverviewRuler, ExportWritesThePictureWhereTheUserSays)
{
    Held contig = RulerContig({{0, 300}, {100, 300}});
    COverviewPane& overview = Show(*contig, COverviewPane::kShowNames);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rw-overview-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(file);
    Platform::SetResponderScript("save dialog -> cancel\nsave dialog -> \"" + file.string() + "\"\n");
    overview.HandleCommand(COverviewPane::cmdExportOverview);
    EXPECT_FALSE(std::filesystem::exists(file)) << "cancelled";
    overview.HandleCommand(COverviewPane::cmdExportOverview);
    ASSERT_TRUE(std::filesystem::exists(file)) << [] {
        std::string log;
        for (const std::string& entry : Platform::ResponderLog())
            log += entry + "\n";
        return log;
    }();
    std::ifstream in(file, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    // The rows as built, after the heading that names the project.
    const std::string expected = overview.BuildExportText(""), got = written.str();
    ASSERT_NE(got.find("\r\r\r"), std::string::npos);
    EXPECT_EQ(got.substr(got.find("\r\r\r")), expected.substr(expected.find("\r\r\r")));
    EXPECT_EQ(got.rfind("Overview of contig ", 0), 0u);
    std::filesystem::remove(file);
}

} // namespace

namespace {

class OverviewOptions : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        Rect bounds{60, 60, 460, 760};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01O"), true, documentProc,
                           kFirstWindowOfClass, false, 0);
        root = std::make_unique<WindowRoot>(window);
        contig = RulerContig({{0, 300}, {100, 300}});
        LegacyPreferenceRecord().overviewOptionsWord = 0;
        pane = std::make_unique<COverviewPane>();
        pane->InitOverviewPane(root.get(), nullptr, nullptr, contig.Get(), nullptr);
    }
    void TearDown() override
    {
        pane.reset();
        root.reset();
        DisposeWindow(window);
        stopApplication();
        LegacyPreferenceRecord().overviewOptionsWord = 0;
    }

    WindowPtr window = nullptr;
    std::unique_ptr<WindowRoot> root;
    Held contig;
    std::unique_ptr<COverviewPane> pane;
};

// The options live in the preference record's word, bit 30 for 0x2 down to bit 21 for 0x400 with
// bit 31 marking it set: a new overview starts from the word (an unset word giving the defaults,
// the label column dropped without names or positions) and every change goes back into it.
TEST_F(OverviewOptions, TheOptionsAreThePreferenceWordsAndOutliveThePane)
{
    using O = COverviewPane;
    const struct {
        std::uint32_t word;
        std::uint16_t options;
    } table[] = {
        {0xCA800000u, O::kDefaultOptions},
        {0xC0000000u, O::kShowNames},
        {0x80200000u, O::kCondensedLabels},
        {0xFFE00000u, 0x7FE},
        {0x80000000u, 0},
    };
    for (const auto& row : table) {
        EXPECT_EQ(O::OptionsFromWord(row.word), row.options) << std::hex << row.word;
        EXPECT_EQ(O::WordFromOptions(row.options), row.word) << std::hex << row.options;
    }
    EXPECT_EQ(O::OptionsFromWord(0x7FE00000u), O::kDefaultOptions) << "bit 31 clear: never set";

    EXPECT_EQ(LegacyPreferenceRecord().overviewOptionsWord, 0xCA800000u) << "the first pane set the word";
    EXPECT_EQ(pane->GetOptions(), O::kDefaultOptions);
    pane->SetOptions(O::kShowPositions | O::kLabelsInColumn | O::kRegularTicks);
    EXPECT_EQ(LegacyPreferenceRecord().overviewOptionsWord, O::WordFromOptions(O::kShowPositions | O::kLabelsInColumn | O::kRegularTicks));
    pane = std::make_unique<COverviewPane>();
    pane->InitOverviewPane(root.get(), nullptr, nullptr, contig.Get(), nullptr);
    EXPECT_EQ(pane->GetOptions(), O::kShowPositions | O::kLabelsInColumn | O::kRegularTicks) << "the next pane starts there";

    LegacyPreferenceRecord().overviewOptionsWord = O::WordFromOptions(O::kLabelsInColumn | O::kShowLabels);
    pane = std::make_unique<COverviewPane>();
    pane->InitOverviewPane(root.get(), nullptr, nullptr, contig.Get(), nullptr);
    EXPECT_EQ(pane->GetOptions(), O::kShowLabels) << "a column with neither names nor positions is dropped";
}

// The boxes start from the pane's options; the left label column is offered only with a label box
// checked and dropped on OK without names or positions; without a selection the boxes for the
// labels under the strip are not shown; Cancel changes nothing.
TEST_F(OverviewOptions, TheBoxesShowAndSetTheOptions)
{
    pane->SetOptions(COverviewPane::kShowLabels | COverviewPane::kFitToWindow);
    {
        COverviewOptionsDialog dialog(app, *pane);
        for (SInt16 item = 3; item <= 12; ++item)
            EXPECT_EQ(dialog.GetBox(item)->IsChecked(), item == 3 || item == 6) << item;
        EXPECT_TRUE(dialog.GetBox(9)->IsEnabled()) << "label texts are checked";
        for (SInt16 item = 10; item <= 12; ++item)
            EXPECT_FALSE(dialog.GetBox(item)->IsVisible()) << item << ": no selection, no strip labels";
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 1000, 1200});
            Platform::TeeCanvas both(screen, *image);
            Platform::SetScreenCanvas(&both);
            HideWindow(window); // the pane's window would cover the dialog's top
            CWindow* shown = dialog.GetWindow();
            shown->Show();
            shown->Select();
            shown->InvalidateRect(&GetWindowPort(shown->GetMacWindow())->portRect);
            shown->Update();
            Platform::SetScreenCanvas(&screen);
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/overview-options.png"));
        }
        dialog.GetBox(6)->SetValue(0);
        dialog.HandleCommand(COverviewOptionsDialog::kFirstBoxCommand + 6);
        EXPECT_FALSE(dialog.GetBox(9)->IsEnabled()) << "no label box checked";
        dialog.GetBox(6)->SetValue(1);
        dialog.HandleCommand(COverviewOptionsDialog::kFirstBoxCommand + 6);
        dialog.GetBox(9)->SetValue(1);
        dialog.GetBox(5)->SetValue(1);
        dialog.HandleCommand(101);
    }
    EXPECT_EQ(pane->GetOptions(), COverviewPane::kShowLabels | COverviewPane::kFitToWindow) << "cancelled";
    {
        COverviewOptionsDialog dialog(app, *pane);
        dialog.GetBox(9)->SetValue(1);
        dialog.GetBox(5)->SetValue(1);
        dialog.GetBox(3)->SetValue(0);
        dialog.HandleCommand(100);
    }
    EXPECT_EQ(pane->GetOptions(), COverviewPane::kShowLabels | COverviewPane::kShowReadingFrames)
        << "the left column needs names or positions";
    {
        COverviewOptionsDialog dialog(app, *pane);
        dialog.GetBox(7)->SetValue(1);
        dialog.GetBox(9)->SetValue(1);
        dialog.HandleCommand(100);
    }
    EXPECT_EQ(pane->GetOptions(), COverviewPane::kShowLabels | COverviewPane::kShowReadingFrames | COverviewPane::kShowNames |
                                      COverviewPane::kLabelsInColumn);
}

} // namespace

namespace {

// The sort dialog starts on the remembered order (length at first), a button chosen turns the
// others off, and OK sorts the rows by it and remembers it; Cancel sorts nothing.
TEST_F(OverviewOptions, TheSortDialogSortsTheRowsByTheChosenOrder)
{
    contig->GetChild(1)->Rename("zeta", false);
    contig->GetChild(2)->Rename("alpha", false);
    const auto names = [&] {
        std::vector<std::string> rows;
        for (std::int32_t row = 1; row <= contig->CountChildren(); ++row)
            rows.push_back(contig->GetChild(row)->GetName());
        return rows;
    };
    COverviewSortDialog::RememberedItem() = 5;
    {
        COverviewSortDialog dialog(app, *pane);
        EXPECT_EQ(dialog.GetChosenItem(), 5);
        dialog.GetButton(4)->SetValue(1);
        dialog.HandleCommand(COverviewSortDialog::kFirstButtonCommand + 4);
        EXPECT_EQ(dialog.GetChosenItem(), 4);
        EXPECT_EQ(dialog.GetButton(5)->GetValue(), 0) << "one button on";
        dialog.HandleCommand(101);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"zeta", "alpha"})) << "cancelled";
    EXPECT_EQ(COverviewSortDialog::RememberedItem(), 5);
    {
        COverviewSortDialog dialog(app, *pane);
        dialog.HandleCommand(COverviewSortDialog::kFirstButtonCommand + 4);
        dialog.HandleCommand(100);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "zeta"})) << "by name";
    EXPECT_EQ(COverviewSortDialog::RememberedItem(), 4);
    {
        COverviewSortDialog dialog(app, *pane);
        EXPECT_EQ(dialog.GetChosenItem(), 4) << "remembered";
        dialog.HandleCommand(COverviewSortDialog::kFirstButtonCommand + 5);
        dialog.HandleCommand(100);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"zeta", "alpha"})) << "by place in the contig";
    COverviewSortDialog::RememberedItem() = 5;
}

} // namespace

namespace {

// The frame's pattern steps 1, 3, 5, 7 and back to 1; the animation steps it every 15 ticks until
// it is stopped.
TEST_F(OverviewRuler, TheFramesPatternStepsOnEveryFifteenTicksUntilStopped)
{
    Held contig = RulerContig({{0, 300}, {100, 300}});
    COverviewPane& overview = Show(*contig, COverviewPane::kShowNames);
    EXPECT_EQ(overview.GetAnimationPhase(), 1);
    for (SInt16 expected : {3, 5, 7, 1}) {
        overview.AnimateFrame();
        EXPECT_EQ(overview.GetAnimationPhase(), expected);
    }
    EXPECT_EQ(overview.GetAnimation(), nullptr) << "without an editor's selection nothing animates it";

    COverviewAnimation animation(overview);
    long sleep = 600;
    Platform::AdvanceVirtualClock(COverviewAnimation::kInterval);
    animation.Perform(&sleep);
    EXPECT_EQ(overview.GetAnimationPhase(), 3);
    EXPECT_LE(sleep, long(COverviewAnimation::kInterval)) << "the loop comes back in time";
    animation.Perform(&sleep);
    EXPECT_EQ(overview.GetAnimationPhase(), 3) << "not before 15 ticks";
    Platform::AdvanceVirtualClock(COverviewAnimation::kInterval);
    animation.Perform(&sleep);
    EXPECT_EQ(overview.GetAnimationPhase(), 5);
    animation.Stop();
    Platform::AdvanceVirtualClock(COverviewAnimation::kInterval);
    animation.Perform(&sleep);
    EXPECT_EQ(overview.GetAnimationPhase(), 5) << "stopped";
}

} // namespace
