// A read's protein translation written to a file as a person asks for it: the read's window,
// File > Export Translation…, Return for the Export Protein dialog's offered choice (the whole
// read, as nothing is selected), and the file named in the save dialog. The amino acids are
// written as the genetic code dialog's naming style has them: one letter each, until its
// three-letter naming is chosen.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverToolProcess, ExportTranslationWritesTheAminoAcidsInTheChosenNamingStyle)
{
    // ATG GCC TGG AAA TAA: methionine, alanine, tryptophan, lysine, stop.
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("translation-export", "read-1 a coding read", "ATGGCCTGGAAATAA", editor));

    // File > Export Translation…, Return, the file named in the save dialog.
    const auto exportTo = [&](const fs::path& written, const std::string& shot) {
        const int shown = occurrences(log_, "shown \"Export Protein\"");
        xdotool({"windowactivate", "--sync", editor});
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("read-1", "File", "Export Translation"));
        ASSERT_TRUE(waitForMore(log_, "shown \"Export Protein\"", shown)) << readFile(log_);
        // Its Return once it has the activation.
        ASSERT_TRUE(activate(windowNamed("Export Protein"), "Export Protein"));
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "save", written));
        for (int tries = 0; tries < 100 && !fs::exists(written); ++tries)
            std::this_thread::sleep_for(100ms);
    };
    ASSERT_NO_FATAL_FAILURE(exportTo(folder_ / "letters.txt", "translation-export-1.png"));
    EXPECT_EQ(readFile(folder_ / "letters.txt"), "MAWK.\n");

    // Display > Genetic Code…, its three-letter naming, Done.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("read-1", "Display", "Genetic Code"));
    ASSERT_TRUE(waitForText(log_, "shown \"Genetic Code\"")) << readFile(log_);
    const std::size_t picked = logMark(log_);
    clickAt("Genetic Code", 60, 268);
    ASSERT_TRUE(inputArrived(log_, picked, "mouse up in \"Genetic Code\""));
    clickAt("Genetic Code", 302, 338);
    ASSERT_TRUE(windowGone("Genetic Code")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(exportTo(folder_ / "names.txt", "translation-export-2.png"));
    EXPECT_EQ(readFile(folder_ / "names.txt"), "METAlaTrpLysSTP\n");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
