// The genetic code dialog as a person reaches it: Display > Genetic Code, a codon and an amino acid
// clicked, the naming switched, another code chosen from the dialog's pop-up, the abbreviation
// dialog run from its button and answered, Done; the chosen code is in the preferences after quit.
// Screenshots of each stage are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheGeneticCodeDialogEditsChoosesAndIsKept)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("genetic-code").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    // Display > Genetic Code.
    const std::string dialog = dialogFromMenu(window, "Display", "Genetic Code", "Genetic Code");
    ASSERT_FALSE(dialog.empty()) << readFile(log_);
    screenshot("genetic-code-1.png");

    // TGA (first base U, second G, third A: row 2, column 3), then Trp of the palette (row 17).
    // The dialog runs a loop of its own, where the program does not sleep: each click once the
    // dialog has said it got the one before (they queue in their order).
    ASSERT_TRUE(clickAndReceived("Genetic Code", 42 + 3 * 60 + 30, 40 + 2 * 11 + 5));
    ASSERT_TRUE(clickAndReceived("Genetic Code", 364 + 40, 40 + 17 * 13 + 6));
    // The three-letter naming.
    ASSERT_TRUE(clickAndReceived("Genetic Code", 60, 268));
    screenshot("genetic-code-2.png");

    // The pop-up: the vertebrate mitochondrial code, its second item, walked to by name (the menu
    // opens under the pointer, whose hover may take an item first).
    clickAt("Genetic Code", 235, 300);
    ASSERT_TRUE(waitForText(log_, "menu \"Genetic Code\" open")) << readFile(log_);
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Genetic Code", "2. Vertebrate Mitochondrial", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Genetic Code\" chose 2. Vertebrate Mitochondrial")) << readFile(log_);
    screenshot("genetic-code-3.png");

    // The abbreviation dialog: Alanine's abbreviation typed anew, then OK by Return.
    clickAt("Genetic Code", 400, 333);
    ASSERT_TRUE(waitForText(log_, "shown \"Amino Acid Abbreviations\"")) << readFile(log_);
    const std::string abbreviations = "Amino Acid Abbreviations";
    ASSERT_TRUE(activate(shownWindowNamed(abbreviations), abbreviations));
    ASSERT_TRUE(clickAndReceived(abbreviations, 60, 31));
    ASSERT_TRUE(clickAndReceived(abbreviations, 147, 244));
    const std::size_t typed = logMark(log_);
    xdotool({"key", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "--delay", "20", "Aaa"});
    ASSERT_TRUE(programGotInput(log_, typed, "key down in \"" + abbreviations + "\"", {}, 20s, 3 + 3));
    screenshot("genetic-code-4.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(abbreviations)) << readFile(log_);
    screenshot("genetic-code-5.png");

    // Done closes the dialog; the code chosen is kept in the preferences written at quit.
    clickAt("Genetic Code", 302, 338);
    ASSERT_TRUE(windowGone("Genetic Code")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    std::string stored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
        if (entry.is_regular_file()) {
            const std::string text = readFile(entry.path());
            if (const std::size_t at = text.find("CodonMatrix"); at != std::string::npos)
                stored = text.substr(at, 80);
        }
    EXPECT_NE(stored.find("1610"), std::string::npos) << stored;
}

} // namespace
