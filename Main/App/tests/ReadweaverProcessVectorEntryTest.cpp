// The vector window as a person reaches it: Project > Vectors…, a name typed into the first row,
// Tab to its polylinker and a pUC19 polylinker typed with a bullet (•, Alt+8) at SmaI's cut, then Save
// into a vector sites file through the file dialog. The file, read without the program, holds the
// row: its name, and its bases as codes with code 0, the insertion site, where the bullet was
// typed. A save into a folder that does not exist is refused with a message. Screenshots of the
// window are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheVectorWindowSavesATypedPolylinkerWithItsSite)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("vector-entry").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    // With every item selected, the Project menu from the bottom: Feature Listings, Find Sequence,
    // Find, Restriction Enzymes, then Vectors (Screen for Vectors is off without a vector).
    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));
    const std::string vectors = dialogFromMenu(window, "Project", "Vectors", "Vectors");
    ASSERT_FALSE(vectors.empty()) << readFile(log_);

    const std::string left = "AAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCC", right = "GGGTACCGAGCTCGAATTC";
    // Each field's keys handled before the next field is chosen: on a loaded machine the program
    // takes them late.
    const auto typeAndWait = [&](const std::vector<std::string>& words, int keys) {
        const std::size_t typed = logMark(log_);
        xdotool(words);
        ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Vectors\"", {}, 20s, keys));
    };
    const std::string name = "pUC19 SmaI";
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"type", "--delay", "40", name}, int(name.size())));
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"key", "Tab"}, 1));
    // The bullet as the window's note says: option-8, Alt+8 here.
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"type", "--delay", "40", left}, int(left.size())));
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"key", "--clearmodifiers", "alt+8"}, 1));
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"type", "--delay", "40", right}, int(right.size())));
    screenshot("vector-entry-1.png");

    // Save, the second button of the window's top row.
    clickAt("Vectors", 160, 20);
    const fs::path saved = folder_ / "mine.vct";
    answerFileDialog(log_, "save", saved);
    // A vector sites file is 6118 bytes; the row's polylinker is kept as base codes.
    std::string bytes;
    for (int tries = 0; tries < 50 && bytes.size() < 6118; ++tries) {
        std::this_thread::sleep_for(100ms);
        bytes = readFile(saved);
    }
    ASSERT_EQ(bytes.size(), 6118u) << readFile(log_);
    EXPECT_NE(bytes.find("pUC19 SmaI"), std::string::npos) << readFile(log_);
    std::vector<std::uint8_t> codes = ContigTest::Encode(left);
    codes.push_back(0);
    const std::vector<std::uint8_t> after = ContigTest::Encode(right);
    codes.insert(codes.end(), after.begin(), after.end());
    EXPECT_NE(bytes.find(std::string(codes.begin(), codes.end())), std::string::npos)
        << "the polylinker with its site where the bullet was typed\n" << readFile(log_);
    screenshot("vector-entry-2.png");

    // Saved into a folder that does not exist: the program says it could not save (the save
    // message of the vector window), and no file appears.
    clickAt("Vectors", 160, 20);
    const fs::path nowhere = folder_ / "no such folder" / "mine.vct";
    const int alertsBefore = occurrences(log_, "shown \"\"");
    answerFileDialog(log_, "save", nowhere);
    ASSERT_TRUE(waitForMore(log_, "shown \"\"", alertsBefore)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"\""));
    screenshot("vector-entry-3.png");

    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_FALSE(fs::exists(nowhere));

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

} // namespace
