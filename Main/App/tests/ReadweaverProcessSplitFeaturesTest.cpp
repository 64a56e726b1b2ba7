// Features that a GenBank file gives as a join(...) are drawn as one feature: the file opened into a
// new project, the sequence's window opened with a double click and its Restriction Map tab
// clicked. The import keeps each range of the join as a numbered part ("CDS [01]", "CDS [02]");
// the map's feature track draws them as one feature, its two bars joined by a line, in the row of
// the CDS that follows them. A join whose second range lies inside its first is one feature over
// the first range's whole length: a CDS that starts inside that length, after the inner range's
// end, takes the next row (parts joined as a list of their ranges ended the feature at the inner
// range and drew that CDS over it). The mouse resting on a bar shows the feature's name and every
// range of its parts in a help tag, and none off the bars. Judged by the screen's pixels.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

// A GenBank record of 400 bases: a CDS joined from 21..60 and 141..180, another CDS at 201..230,
// a CDS joined from 251..380 and the range 271..290 inside it, and a CDS at 320..350.
std::string SplitFeatureRecord()
{
    std::string bases;
    for (int i = 0; bases.size() < 400; ++i)
        bases += "acgtgcatcg"[i % 10];
    return genBankText("LOCUS       splitdemo    400 bp    DNA     linear\n"
                       "FEATURES             Location/Qualifiers\n"
                       "     CDS             join(21..60,141..180)\n"
                       "     CDS             201..230\n"
                       "     CDS             join(251..380,271..290)\n"
                       "     CDS             320..350\n",
                       bases);
}

// A pixel in a strong colour (the features' bars), not the white, grey or black of the window.
bool Coloured(unsigned long pixel)
{
    const int red = int(pixel >> 16 & 255), green = int(pixel >> 8 & 255), blue = int(pixel & 255);
    return std::max({red, green, blue}) - std::min({red, green, blue}) > 80;
}

std::size_t CountColoured(const std::vector<unsigned long>& pixels, int width, int row)
{
    std::size_t count = 0;
    for (int column = 0; column < width; ++column)
        count += Coloured(pixels[std::size_t(row * width + column)]);
    return count;
}

// The runs of coloured pixels along a row, first and last column; a gap of up to three pixels
// (the pattern the joining line is drawn with) does not end a run.
std::vector<std::pair<int, int>> ColouredRuns(const std::vector<unsigned long>& pixels, int width, int row)
{
    std::vector<std::pair<int, int>> runs;
    for (int column = 0; column < width; ++column) {
        if (!Coloured(pixels[std::size_t(row * width + column)]))
            continue;
        if (!runs.empty() && column - runs.back().second <= 4)
            runs.back().second = column;
        else
            runs.emplace_back(column, column);
    }
    return runs;
}

// The window's content on the screen, from its top left corner, and its pixels.
struct SplitMapPixels {
    ScreenPixels::Area area;
    std::vector<unsigned long> pixels;
};

class ReadweaverSplitFeatures : public ReadweaverToolProcess {
protected:
    // The record imported, its window opened and the strip's first button (10 to 130, 6 to 26)
    // clicked: the map in place of the bases.
    void openMapOfRecord(const std::string& shotName, std::string& name)
    {
        const fs::path record = folder_ / "splitdemo.gb";
        std::ofstream(record) << SplitFeatureRecord();
        ASSERT_NO_FATAL_FAILURE(launchForTools(shotName));
        ASSERT_NO_FATAL_FAILURE(openImportedWindow(record, name));
        ASSERT_TRUE(activate(windowNamed(name), name));
        ASSERT_TRUE(clickAndWait(name, 60, 16));
    }

    void readContent(const std::string& name, SplitMapPixels& shown)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area window;
        ASSERT_TRUE(screen.open() && screen.place(screen.find(name), &window));
        const auto [x, y] = contentPoint(log_, name, 0, 0);
        shown.area = ScreenPixels::Area{x, y, window.x + window.width - x, window.y + window.height - y};
        shown.pixels = screen.pixels(shown.area);
        ASSERT_EQ(shown.pixels.size(), std::size_t(shown.area.width) * std::size_t(shown.area.height));
    }
};

// The first row of the area that holds a coloured pixel, or -1.
int SplitMapFirstColouredRow(const SplitMapPixels& shown)
{
    for (int row = 0; row < shown.area.height; ++row)
        if (CountColoured(shown.pixels, shown.area.width, row) > 0)
            return row;
    return -1;
}

// How many pixels of the screen's area differ from an earlier picture of it.
std::size_t SplitMapChangedPixels(const std::vector<unsigned long>& before, const std::vector<unsigned long>& now)
{
    if (before.size() != now.size())
        return std::max(before.size(), now.size());
    std::size_t changed = 0;
    for (std::size_t at = 0; at < now.size(); ++at)
        changed += before[at] != now[at];
    return changed;
}

TEST_F(ReadweaverSplitFeatures, TheMapDrawsTheJoinedPartsOfAFeatureAsOne)
{
    std::string name;
    ASSERT_NO_FATAL_FAILURE(openMapOfRecord("split-features", name));
    screenshot("split-features-1.png");
    SplitMapPixels shown;
    ASSERT_NO_FATAL_FAILURE(readContent(name, shown));
    const ScreenPixels::Area& area = shown.area;
    const std::vector<unsigned long>& pixels = shown.pixels;
    // The track is the only thing in colour: its first row shows the bars alone, and the joining
    // line, through the bars' middle, makes the row that holds the most coloured pixels.
    int barRow = -1, lineRow = 0;
    std::size_t most = 0;
    for (int row = 0; row < area.height; ++row) {
        const std::size_t count = CountColoured(pixels, area.width, row);
        if (count > 0 && barRow < 0)
            barRow = row;
        if (count > most) {
            most = count;
            lineRow = row;
        }
    }
    ASSERT_GE(barRow, 0) << "no feature drawn";
    const auto line = ColouredRuns(pixels, area.width, lineRow);
    const auto bars = ColouredRuns(pixels, area.width, barRow);
    ASSERT_EQ(bars.size(), 4u) << "the two parts of the CDS, the CDS after them and the joined CDS over 251..380, in one row";
    ASSERT_EQ(line.size(), 3u) << "the parts joined by a line, the other two apart";
    EXPECT_EQ(line[0].first, bars[0].first);
    EXPECT_EQ(line[0].second, bars[1].second);
    EXPECT_GT(bars[1].first - bars[0].second, 50) << "the parts lie apart";
    EXPECT_EQ(line[1], bars[2]);
    EXPECT_EQ(line[2], bars[3]) << "the joined CDS over 251..380 is drawn as one bar";
    // The track's rows are 10 pixels apart; the CDS at 320..350 lies within the joined CDS's
    // length, so it is drawn in the second row, under that bar, and alone there.
    const auto below = ColouredRuns(pixels, area.width, barRow + 10);
    ASSERT_EQ(below.size(), 1u) << "the CDS at 320..350 is not drawn alone in the second row";
    EXPECT_GT(below[0].first, bars[3].first);
    EXPECT_LT(below[0].second, bars[3].second);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(ReadweaverSplitFeatures, TheMouseRestingOnAFeatureShowsItsRangesInAHelpTag)
{
    std::string name;
    ASSERT_NO_FATAL_FAILURE(openMapOfRecord("split-tags", name));
    SplitMapPixels shown;
    ASSERT_NO_FATAL_FAILURE(readContent(name, shown));
    const int barRow = SplitMapFirstColouredRow(shown);
    ASSERT_GE(barRow, 0) << "no feature drawn";
    const auto bars = ColouredRuns(shown.pixels, shown.area.width, barRow);
    const auto secondRow = ColouredRuns(shown.pixels, shown.area.width, barRow + 10);
    ASSERT_EQ(bars.size(), 4u);
    ASSERT_EQ(secondRow.size(), 1u);
    const auto across = [](std::pair<int, int> run) { return (run.first + run.second) / 2; };
    // Where the mouse rests in turn (a column of the content, rows below the track's first) and
    // the tag that shows there, empty for none; each tag is followed by a rest without one, so
    // every tag is a new one on the screen.
    struct Rest {
        const char* what;
        int column;
        int rowsBelowTrack;
        std::string tag;
    };
    const std::vector<Rest> rests = {
        {"the first part of the joined CDS", across(bars[0]), 2, "CDS  21..60 141..180"},
        {"the line that joins its parts", (bars[0].second + bars[1].first) / 2, 3, ""},
        {"its second part", across(bars[1]), 2, "CDS  21..60 141..180"},
        {"below every row", across(bars[1]), 40, ""},
        {"the CDS after them", across(bars[2]), 2, "CDS  201..230"},
        {"the track's second row beside its CDS", secondRow[0].first - 8, 12, ""},
        {"the CDS in the second row", across(secondRow[0]), 12, "CDS  320..350"},
        {"the space between the CDS at 201..230 and the joined one", (bars[2].second + bars[3].first) / 2, 2, ""},
    };
    // A tag shows below and right of the mouse, over the content.
    const auto tagArea = [&](const Rest& rest) {
        return ScreenPixels::Area{shown.area.x + rest.column - 4, shown.area.y + barRow + rest.rowsBelowTrack + 2, 170, 40};
    };
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    // The places as they show without any tag (the mouse above the content).
    pointerTo(shown.area.x + shown.area.width / 2, shown.area.y - 30);
    std::vector<std::vector<unsigned long>> before;
    for (const Rest& rest : rests)
        before.push_back(screen.pixels(tagArea(rest)));
    for (std::size_t at = 0; at < rests.size(); ++at) {
        const Rest& rest = rests[at];
        SCOPED_TRACE(rest.what);
        const std::string marker = rest.tag.empty() ? "help tag hidden" : "help tag \"" + rest.tag + "\" at ";
        const std::size_t seen = countOf(readFile(log_), marker);
        pointerTo(shown.area.x + rest.column, shown.area.y + barRow + rest.rowsBelowTrack);
        ASSERT_TRUE(waitForMore(log_, marker, seen, 100)) << readFile(log_);
        // The tag is a window of its own over the content, on the screen; once it is gone the
        // content shows again as before (the mouse's arrow aside).
        const auto settled = [&](bool tagShown) {
            for (int tries = 0; tries < 50; ++tries) {
                const std::size_t changed = SplitMapChangedPixels(before[at], screen.pixels(tagArea(rest)));
                if (tagShown ? changed > 800 : changed < 300)
                    return true;
                std::this_thread::sleep_for(100ms);
            }
            return false;
        };
        EXPECT_TRUE(settled(!rest.tag.empty())) << (rest.tag.empty() ? "a tag stayed on the screen" : "no tag on the screen");
        if (at == 0)
            screenshot("split-tags-1.png");
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
