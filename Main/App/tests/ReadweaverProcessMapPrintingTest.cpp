// Printing the restriction map as a person prints it: the sequence window's Restriction Map button
// puts the map in the bases' place, Ctrl+P opens the print dialog offering a PDF named after the
// window, and Return prints the map, its enzymes' names and cut positions, not the bases; back on
// the bases, Ctrl+P prints the bases again, below the read's name and the page number, and File >
// Print Options… gives the next print a header of the person's own.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cctype>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

TEST_F(ReadweaverToolProcess, PrintingWhileTheMapIsShownPrintsTheMap)
{
    // The Documents folder of the case's own, where the print dialog offers the PDF.
    const fs::path printed = folder_ / "documents" / "read-1.pdf";
    // EcoRI (GAATTC) cuts three times, HindIII (AAGCTT) once.
    const std::string original = "ACGTACGTTTGACCAGAATTCGGTACCATTGACAACGTACGTTTGACCAAAGCTTGGCATGCAGTCGACGAATTCTAGAGGATCC"
                                 "CCGGGTACCGAGCTCGAATTCACTGGCCGTCGTTTTACAACGTCGTGACTGGGAAAACCCTGGCG";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("map-printing", "read-1 first read", original, editor));

    auto printAndRead = [&](const std::string& shot) {
        const std::string words = printFrontWindow(editor, printed);
        (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-singlefile", printed.string(),
                   screenshotPath(shot).replace_extension().string()});
        fs::remove(printed);
        return words;
    };

    // The strip's first button (10 to 130, 6 to 26): the map in place of the bases.
    ASSERT_TRUE(clickAndWait("read-1", 60, 16));
    screenshot("map-printing-1.png");
    const std::string map = printAndRead("printed-map");
    EXPECT_NE(map.find("EcoRI"), std::string::npos) << map;
    EXPECT_NE(map.find("HindIII"), std::string::npos) << map;
    EXPECT_EQ(map.find("GAATTC"), std::string::npos) << "the bases were printed:\n" << map;

    // The Bases tab (10 to 80): the bases print again.
    ASSERT_TRUE(clickAndWait("read-1", 45, 16));
    const std::string bases = printAndRead("printed-bases");
    std::string letters;
    for (char c : bases)
        if (std::isupper(static_cast<unsigned char>(c)))
            letters += c;
    EXPECT_NE(letters.find("GAATTCGGTACC"), std::string::npos) << bases;
    // Above the rows, the read's name and the strand they show.
    EXPECT_NE(bases.find("read-1"), std::string::npos) << bases;
    EXPECT_NE(bases.find("Sequence as stored"), std::string::npos) << bases;

    // File > Print Options…: a header of the person's own (the field at the dialog's top), on the
    // next print.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("read-1", "File", "Print Options"));
    ASSERT_TRUE(waitForText(log_, "shown \"Print Options\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Print Options")});
    clickAt("Print Options", 300, 28);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "40", "Clone <page>"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Print Options")) << readFile(log_);
    const std::string headed = printAndRead("printed-header");
    EXPECT_NE(headed.find("Clone 1"), std::string::npos) << headed;
    EXPECT_EQ(headed.find("Sequence as stored"), std::string::npos) << headed;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
