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
    clickAt("Genetic Code", 42 + 3 * 60 + 30, 40 + 2 * 11 + 5);
    clickAt("Genetic Code", 364 + 40, 40 + 17 * 13 + 6);
    // The three-letter naming.
    clickAt("Genetic Code", 60, 268);
    std::this_thread::sleep_for(1s);
    screenshot("genetic-code-2.png");

    // The pop-up: the vertebrate mitochondrial code, its second item. The menu opens under the
    // pointer with no item active once the pointer's hover has settled, so Down goes to the first
    // item and Down again to the second.
    clickAt("Genetic Code", 235, 300);
    ASSERT_TRUE(waitForText(log_, "menu \"Genetic Code\" open")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    xdotool({"key", "Down"});
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Genetic Code\" chose 2. Vertebrate Mitochondrial")) << readFile(log_);
    std::this_thread::sleep_for(1s);
    screenshot("genetic-code-3.png");

    // The abbreviation dialog: Alanine's abbreviation typed anew, then OK by Return.
    clickAt("Genetic Code", 400, 333);
    ASSERT_TRUE(waitForText(log_, "shown \"Amino Acid Abbreviations\"")) << readFile(log_);
    std::this_thread::sleep_for(1s);
    clickAt("Amino Acid Abbreviations", 60, 31);
    clickAt("Amino Acid Abbreviations", 147, 244);
    xdotool({"key", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "--delay", "20", "Aaa"});
    std::this_thread::sleep_for(500ms);
    screenshot("genetic-code-4.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Amino Acid Abbreviations")) << readFile(log_);
    std::this_thread::sleep_for(1s);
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
