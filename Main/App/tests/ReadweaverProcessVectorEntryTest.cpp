// The vector window as a person reaches it: Project > Vectors…, a name typed into the first row,
// Tab to its polylinker and a pUC19 polylinker typed with a bullet (•, Alt+8) at SmaI's cut, then Save
// into a vector sites file through the file dialog. The file, read without the program, holds the
// row: its name, and its bases as codes with code 0, the insertion site, where the bullet was
// typed. A save into a folder that does not exist is refused with a message. Screenshots of the
// window are taken. Then the vector typed there screens a read from its own window and the
// selected reads from the project window (Screen for Vectors).
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include <cstdint>
#include <string>
#include <vector>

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

// The screen for vectors as a person reaches it. Before any vector is typed, Screen for Vectors is
// no enabled item of the Project menu. Once a vector is typed into the Vectors window, a read's
// own window screens that read (its Project menu), and the project window screens the selected
// reads, leaving a contig out with a message: the Vector Contamination window lists the read that
// begins with the end of the polylinker before the site and the read that ends with the
// polylinker after it, and its Trim button (after its question) trims exactly those vector bases,
// as the trim history file tells. A read without vector, screened alone, gets the message that no
// vector sequence was found.
TEST_F(ReadweaverProcess, ScreenForVectorsTrimsTheVectorBasesAtTheReadsEnds)
{
    const std::string left = "AAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCC", right = "GGGTACCGAGCTCGAATTC";
    // Inserts of bases drawn from a fixed sequence, so that no end of them resembles the vector.
    const auto insert = [](std::uint32_t seed, std::size_t length) {
        std::string bases;
        for (std::size_t i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            bases += "ACGT"[(seed >> 24) & 3];
        }
        return bases;
    };
    const std::size_t fivePrimeVector = 25;
    // Beside the sample's contig and lone read, which are too short to screen.
    fs::remove(project_);
    const std::string fivePrimeRead = left.substr(left.size() - fivePrimeVector) + insert(11, 200);
    ASSERT_NO_FATAL_FAILURE(makeProject(project_, {{"three prime vector", insert(13, 190) + right},
                                                   {"clean read", insert(7, 180)},
                                                   {"five prime vector", fivePrimeRead}}));
    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "vector-screen", {"XDG_DATA_HOME=" + (folder_ / "data").string()});
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));

    {
        SCOPED_TRACE("no vector yet");
        ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "Project"));
        std::string why;
        EXPECT_FALSE(walkMenuTo(log_, "Project", "Screen for Vectors", &why)) << "Screen for Vectors is off without a vector";
        // Escape closes the menu; the program sleeps again once it has.
        const std::size_t closing = logMark(log_);
        xdotool({"key", "Escape"});
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!waitsAfter(readFile(log_), closing) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        ASSERT_TRUE(waitsAfter(readFile(log_), closing)) << readFile(log_);
    }

    const std::string vectors = dialogFromMenu(window, "Project", "Vectors", "Vectors");
    ASSERT_FALSE(vectors.empty()) << readFile(log_);
    const auto typeAndWait = [&](const std::vector<std::string>& words, int keys) {
        const std::size_t typed = logMark(log_);
        xdotool(words);
        ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Vectors\"", {}, 20s, keys));
    };
    const std::string name = "pUC19 SmaI";
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"type", "--delay", "40", name}, int(name.size())));
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"key", "Tab"}, 1));
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"type", "--delay", "40", left}, int(left.size())));
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"key", "--clearmodifiers", "alt+8"}, 1));
    ASSERT_NO_FATAL_FAILURE(typeAndWait({"type", "--delay", "40", right}, int(right.size())));

    // The first read's own window screens that read alone: the list shows it, and is closed. The
    // read is chosen alone by typing the start of its name, and Return opens it.
    xdotool({"windowactivate", "--sync", window});
    const std::size_t chosen = logMark(log_);
    xdotool({"type", "--delay", "40", "three"});
    ASSERT_TRUE(programTookInput(log_, chosen, "key down in \"sample.rwp\"", {}, 20s, 5));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"three prime vector\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("three prime vector"), "three prime vector"));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("three prime vector", "Project", "Screen for Vectors"));
    ASSERT_TRUE(waitForText(log_, "shown \"Vector Contamination\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Vector Contamination\""));
    screenshot("vector-screen-1.png");
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Vector Contamination", "File", "Close Window"));
    ASSERT_TRUE(windowGone("Vector Contamination")) << readFile(log_);

    // Back in the project window with every item selected: the contig is left out, with a
    // message, and its reads are screened with the others.
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));
    const int listed = occurrences(log_, "shown \"Vector Contamination\"");
    const std::size_t screened = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Screen for Vectors"));
    const std::string leftOut = "Contigs are left out; only the selected sequences are screened for vector.";
    ASSERT_TRUE(inputArrived(log_, screened, "alert says \"OK | " + leftOut + "\"")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(waitForMore(log_, "shown \"Vector Contamination\"", listed)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Vector Contamination\""));
    screenshot("vector-screen-2.png");

    // The Trim button, the first of the window's tool bar, and Return to its question.
    const int asked = occurrences(log_, "shown \"Trim Ends\"");
    clickAt("Vector Contamination", 40, 15);
    ASSERT_TRUE(waitForMore(log_, "shown \"Trim Ends\"", asked)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Trim Ends\""));
    xdotool({"key", "Return"});
    std::string logged;
    for (int tries = 0; tries < 100 && logged.find("\"three prime vector\"") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(100ms);
        if (fs::exists(folder_ / "documents"))
            for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
                if (entry.path().filename() == "ReadweaverTrimEndsHistory.txt")
                    logged = readFile(entry.path());
    }
    EXPECT_NE(logged.find("\"five prime vector\", " + std::to_string(fivePrimeVector) + ", 0\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"three prime vector\", 0, " + std::to_string(right.size()) + "\n"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("\"clean read\""), std::string::npos) << logged;
    EXPECT_EQ(scriptClient(runtime, {"get", "length", "fragment", "five prime vector"}), "200") << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"get", "length", "fragment", "three prime vector"}), "190") << readFile(log_);
    screenshot("vector-screen-3.png");

    // The read without vector alone, chosen by typing the start of its name in the list: the
    // message, and no list.
    xdotool({"windowactivate", "--sync", window});
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "40", "clean"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"sample.rwp\"", {}, 20s, 5));
    EXPECT_EQ(scriptClient(runtime, {"get", "selected", "fragment", "clean read"}), "true") << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"get", "selected", "fragment", "five prime vector"}), "false") << readFile(log_);
    const int alerts = occurrences(log_, "shown \"\"");
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Screen for Vectors"));
    ASSERT_TRUE(waitForMore(log_, "shown \"\"", alerts)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"\""));
    screenshot("vector-screen-4.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

} // namespace
