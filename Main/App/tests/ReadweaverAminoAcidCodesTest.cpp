// The amino acid abbreviations outlive the run in the preference record, as a person sees it: in
// Display > Genetic Code, Abbrvs…, alanine's abbreviation typed anew and OK; after quitting, the
// preference file holds the set in its 88 bytes at 2066; the next run starts from it, so that an
// OK in the abbreviation dialog there stores it unchanged. Before, the set was written under a key
// of its own and the record's bytes stayed zero.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class AminoAcidCodesRoad : public ReadweaverProcess {
protected:
    // Display > Genetic Code, then its Abbrvs… button; false when the abbreviation dialog did not come.
    bool openAbbreviations(const std::string& window)
    {
        if (dialogFromMenu(window, "Display", "Genetic Code", "Genetic Code").empty())
            return false;
        clickAt("Genetic Code", 400, 333);
        if (!waitForText(log_, "shown \"Amino Acid Abbreviations\""))
            return false;
        (void)contentPoint(log_, "Amino Acid Abbreviations", 0, 0);
        return activate(shownWindowNamed("Amino Acid Abbreviations"), "Amino Acid Abbreviations");
    }
    // OK in the abbreviation dialog (Return), Done in the genetic code dialog, and quit.
    void acceptAndQuit(const std::string& window)
    {
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGone("Amino Acid Abbreviations")) << readFile(log_);
        // Done once the code dialog has the activation back.
        ASSERT_TRUE(activate(shownWindowNamed("Genetic Code"), "Genetic Code"));
        clickAt("Genetic Code", 302, 338);
        ASSERT_TRUE(windowGone("Genetic Code")) << readFile(log_);
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit();
    }
    // The four bytes of an amino acid (by number) in the record of the preference file.
    std::string storedCodes(std::size_t number) const
    {
        const std::string bytes = readFile(preferenceFile());
        constexpr std::size_t kAminoAcidCodesOffset = 2066;
        return bytes.size() < kAminoAcidCodesOffset + 88 ? std::string() : bytes.substr(kAminoAcidCodesOffset + 4 * number, 4);
    }
};

TEST_F(AminoAcidCodesRoad, TheAbbreviationsAreKeptInThePreferenceRecord)
{
    launch();
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(openAbbreviations(window)) << readFile(log_);
    // Alanine's row, then the end of the abbreviation field.
    clickAt("Amino Acid Abbreviations", 60, 31);
    clickAt("Amino Acid Abbreviations", 147, 244);
    // Return once the dialog has said it got every key (it runs a loop of its own, where the
    // program does not sleep; the keys queue in their order).
    const std::size_t typed = logMark(log_);
    xdotool({"key", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "--delay", "20", "Aaa"});
    ASSERT_TRUE(programGotInput(log_, typed, "key down in \"Amino Acid Abbreviations\"", {}, 20s, 3 + 3));
    ASSERT_NO_FATAL_FAILURE(acceptAndQuit(window));
    EXPECT_EQ(storedCodes(0), "AaaA");
    EXPECT_EQ(storedCodes(1), "ArgR") << "the rest of the set beside it";
    EXPECT_EQ(storedCodes(12), "METM");
    EXPECT_EQ(storedCodes(21), "<?>?");

    // The next run: OK without a change stores what the run started from.
    fs::remove(log_);
    launch();
    window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(openAbbreviations(window)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(acceptAndQuit(window));
    EXPECT_EQ(storedCodes(0), "AaaA") << "the second run did not start from the stored set";
}

} // namespace
