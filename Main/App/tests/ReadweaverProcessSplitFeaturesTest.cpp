// Features that a GenBank file gives as a join(...) are drawn as one feature: the file opened into a
// new project, the sequence's window opened with a double click and its Restriction Map tab
// clicked. The import keeps each range of the join as a numbered part ("CDS [01]", "CDS [02]");
// the map's feature track draws them as one feature, its two bars joined by a line, in the row of
// the CDS that follows them. A join whose second range lies inside its first is one feature over
// the first range's whole length: a CDS that starts inside that length, after the inner range's
// end, takes the next row (parts joined as a list of their ranges ended the feature at the inner
// range and drew that CDS over it). Judged by the screen's pixels.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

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

TEST_F(ReadweaverToolProcess, TheMapDrawsTheJoinedPartsOfAFeatureAsOne)
{
    const fs::path record = folder_ / "splitdemo.gb";
    std::ofstream(record) << SplitFeatureRecord();
    ASSERT_NO_FATAL_FAILURE(launchForTools("split-features"));
    std::string name;
    ASSERT_NO_FATAL_FAILURE(openImportedWindow(record, name));
    ASSERT_TRUE(activate(windowNamed(name), name));
    // The strip's first button (10 to 130, 6 to 26): the map in place of the bases.
    ASSERT_TRUE(clickAndWait(name, 60, 16));

    screenshot("split-features-1.png");
    ScreenPixels::XScreen screen;
    ScreenPixels::Area window;
    ASSERT_TRUE(screen.open() && screen.place(screen.find(name), &window));
    const auto [x, y] = contentPoint(log_, name, 0, 0);
    const ScreenPixels::Area area{x, y, window.x + window.width - x, window.y + window.height - y};
    const std::vector<unsigned long> pixels = screen.pixels(area);
    ASSERT_EQ(pixels.size(), std::size_t(area.width) * std::size_t(area.height));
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

} // namespace
