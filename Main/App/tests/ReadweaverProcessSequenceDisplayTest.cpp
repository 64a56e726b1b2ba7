// The sequence window's Display items as a person uses them: a read imported into a new project,
// its window opened with a double click, Display > Translation in Three Frames chosen with a click
// and the keys (the amino acids of the three frames under the bases, in the picture), then
// Complementary Strand, then the checked item again to show the bases alone; the bases stay as
// they were. The strip's Codon Map box shows the reading-frame map over the bases, and a click in
// a frame's row there selects the open reading frame under it (a letter typed then replaces it).
// Colour Bases puts the bases on their codes' colours at once, and the preference file written
// at quit keeps the switch.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <fstream>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverSequenceDisplay : public ReadweaverToolProcess {
protected:
    // Walks down the Display menu over the sequence window to the enabled item `downs` from the
    // top and chooses it.
    bool chooseDisplayItem(const std::string& windowTitle, int downs, const std::string& item)
    {
        return chooseInWindow(windowTitle, "Display", "Down", downs, item);
    }
};

TEST_F(ReadweaverSequenceDisplay, TheDisplayMenuShowsTranslationsAndTheOtherStrandUnderTheBases)
{
    const std::string original = "ATGGCCAAATTTGGGCCCTAGATGGCCAAATTTGGGCCCTAGATGGCAAATTTCCCGGG";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-display", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, "read-1"));

    // The six items follow the four consensus kinds and the reference's filling (the view items
    // are off in a sequence window): No Translation is the sixth enabled item.
    ASSERT_TRUE(chooseDisplayItem("read-1", 10, "Translation in Three Frames")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Translation in Three Frames"));
    screenshot("sequence-display-1.png");
    ASSERT_TRUE(chooseDisplayItem("read-1", 11, "Complementary Strand")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Complementary Strand"));
    screenshot("sequence-display-2.png");
    // The checked item again: the bases alone.
    ASSERT_TRUE(chooseDisplayItem("read-1", 11, "Complementary Strand")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Complementary Strand"));
    screenshot("sequence-display-3.png");
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), original);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(ReadweaverSequenceDisplay, TheCodonMapBoxShowsTheReadingFramesAndAClickSelectsAnOrf)
{
    // An ORF in the second frame: ATG at base 32, sixty codons, TAA.
    std::string original = std::string(31, 'C') + "ATG";
    for (int codon = 0; codon < 60; ++codon)
        original += "GCA";
    original += "TAA" + std::string(40, 'G');
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("codon-map", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, "read-1"));

    // The box right of the Cut Map box (136 to 216): 222 to 318.
    ASSERT_TRUE(clickAndWait("read-1", 260, 15));
    screenshot("codon-map-1.png");
    // Under the strip (30) and the header (16) the map: frame 2's row 21 pixels down; its left 72
    // pixels hold the labels and it ends 36 pixels in from the window's right. 200 pixels in is
    // within the ORF (bases 32 to 214 of 256) for any width the window may have.
    auto [x, y] = contentPoint(log_, "read-1", 200, 30 + 16 + 21);
    ASSERT_TRUE(clickPointAndWait(log_, "read-1", x, y));
    screenshot("codon-map-2.png");
    // The click selected the ORF, the 186 bases from base 32 (the header says so in the picture):
    // a letter typed now takes their place.
    xdotool({"type", "a"});
    const std::string typed = original.substr(0, 31) + "A" + original.substr(217);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, typed), typed) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A read from a 3730 trace shows its bases on the colours of their confidences (seen in the
// picture); the sequence window of a read opens from the project window as for any item.
TEST_F(ReadweaverSequenceDisplay, AReadsBasesStandOnTheirConfidenceColours)
{
    const fs::path packed = "/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz";
    if (!fs::exists(packed))
        GTEST_SKIP() << packed << " is missing (python-biopython-doc)";
    const fs::path trace = folder_ / "3730.ab1";
    std::ofstream(trace, std::ios::binary) << run({"/bin/gzip", "-dc", packed.string()});
    ASSERT_GT(fs::file_size(trace), 100000u);
    launchForTools("confidence-colours");
    std::string name;
    ASSERT_NO_FATAL_FAILURE(openImportedWindow(trace, name));
    ASSERT_TRUE(activate(windowNamed(name), name));
    screenshot("confidence-colours-1.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The pixels of a screenshot in a strong colour (the window frames, the letters and the white
// and grey of the windows are not).
int ColouredPixels(const fs::path& picture)
{
    const QImage image(QString::fromStdString(picture.string()));
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            coloured += std::max({colour.red(), colour.green(), colour.blue()}) -
                            std::min({colour.red(), colour.green(), colour.blue()}) >
                        120;
        }
    return coloured;
}

TEST_F(ReadweaverSequenceDisplay, ColourBasesPutsTheBasesOnTheirColoursAndTheSwitchIsKept)
{
    constexpr std::size_t kColourBasesSwitch = 1360; // a byte of the preference file's record
    const std::string original = "ACGTACGTTTGGCCAAACCCGGGTTTACGTAGCTAGCTAGGATCCAAGCTTACGTACGTACG";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("colour-bases", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    screenshot("colour-bases-1.png");
    const int plain = ColouredPixels(screenshotPath("colour-bases-1"));

    // After the translation items: Redraw All Windows, Show Features, then Colour Bases.
    ASSERT_TRUE(chooseDisplayItem("read-1", 14, "Colour Bases")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Colour Bases"));
    screenshot("colour-bases-2.png");
    const int letters = ColouredPixels(screenshotPath("colour-bases-2"));
    // Each of the 62 bases is a letter of its colour on white: some 13 pixels a letter.
    EXPECT_GT(letters, plain + 62 * 8) << plain << " coloured pixels before, " << letters << " after";
    EXPECT_LT(letters, plain + 62 * 30) << letters << " coloured pixels: the bases stand on coloured cells";
    // With Display > Alternative Base Drawing each stands on a cell of its colour, 7 by 17 pixels
    // less its letter.
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Alternative Base Drawing")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Alternative Base Drawing"));
    screenshot("colour-bases-3.png");
    const int coloured = ColouredPixels(screenshotPath("colour-bases-3"));
    EXPECT_GT(coloured, plain + 62 * 40) << plain << " coloured pixels before, " << coloured << " on cells";
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), original);
    // The menu shows the switch checked (in the picture), and closes again without a choice.
    const int closed = occurrences(log_, "menu \"Display\" closed without a choice");
    // Said open once the menu runs its own loop, drawn.
    openMenu("read-1", "Display");
    screenshot("colour-bases-4.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Display\" closed without a choice", closed)) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    const fs::path file = preferenceFile();
    ASSERT_FALSE(file.empty()) << "no preference file under " << (folder_ / "config");
    const std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), kColourBasesSwitch);
    EXPECT_EQ(bytes[kColourBasesSwitch], 1) << "the switch as the menu left it";
}

} // namespace
