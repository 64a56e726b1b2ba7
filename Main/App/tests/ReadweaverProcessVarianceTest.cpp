// The translated variance table as a person opens it: the sample project's contig selected with a
// click, the Assemble menu opened with a click and its translated command chosen with the keys;
// the table's window is pictured, printing explains itself and opens the reports dialog, whose
// Save as Text writes the report through the real file dialog; the program then quits cleanly.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

// read-2 (GGT ACC ATT GAC) against the contig's top sequence read-1 (ACG TAC GTT TGA CCA): every
// one of read-2's four codons changes the amino acid, so the table has four rows and the report
// holds each of those codons.
TEST_F(ReadweaverProcess, TheAssembleMenuOpensTheTranslatedTableAndItsReportIsSaved)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("translated-variance-table").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    clickFirstRow(log_, "sample.rwp");

    openMenu("sample.rwp", "Assemble");
    // A contig without a reference: the last enabled command is the translated top-sequence table.
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    const std::string title = "Compare Translation to Top Sequence";
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose " + title)) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    const std::string table = windowNamed(title);
    ASSERT_FALSE(table.empty()) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + title + "\""));
    screenshot("translated-variance-table-1.png");

    // Printing: the message about Save as Text (dismissed with Return), then the reports dialog,
    // whose default button is Save as Text.
    const std::size_t shownBefore = countOf(readFile(log_), "shown \"");
    ASSERT_TRUE(activate(table, title));
    ASSERT_TRUE(keyAndWait(title, "ctrl+p"));
    ASSERT_TRUE(waitForMore(log_, "shown \"", shownBefore)) << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"Translated Variance Table Report\"")) << readFile(log_);
    // The dialog's loop does not sleep while it is up: it is waited for until it has the activation
    // (the shot then waits until it is drawn).
    ASSERT_TRUE(activate(windowNamed("Translated Variance Table Report"), "Translated Variance Table Report"));


    screenshot("translated-variance-table-2.png");
    xdotool({"key", "Return"});
    const fs::path report = folder_ / "translated.txt";
    answerFileDialog(log_, "save", report);
    for (int tries = 0; tries < 100 && !fs::exists(report); ++tries)
        std::this_thread::sleep_for(100ms);
    const std::string saved = readFile(report);
    EXPECT_EQ(saved.rfind("For research purposes only. Not intended for clinical use.\n", 0), 0u) << saved;
    for (const char* codon : {"GGT", "ACC", "ATT", "GAC"})
        EXPECT_NE(saved.find(codon), std::string::npos) << codon << "\n" << saved;
    EXPECT_NE(saved.find("read-2"), std::string::npos) << saved;

    xdotool({"windowactivate", "--sync", table});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
