// The vector window as a person reaches it: Project > Vectors…, a name typed into the first row,
// Tab to its polylinker and a pUC19 polylinker typed with a bullet (•, Alt+8) at SmaI's cut, then Save
// into a vector sites file through the file dialog. The file, read without the program, holds the
// row: its name, and its bases as codes with code 0, the insertion site, where the bullet was
// typed. A save into a folder that does not exist is refused with a message; Open then brings
// another sites file's vector into the window in place of the typed one. Screenshots of the
// window are taken. Then the vector typed there screens a read from its own window and the
// selected reads from the project window (Screen for Vectors). Escape pressed while a screen of
// 20,000 reads (4,000 in the sanitizers' build) runs stops it.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

std::string VectorCancelSitesFile(const std::vector<std::pair<std::string, std::string>>& vectors);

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
    ASSERT_TRUE(fileWhole(saved)) << readFile(log_);
    const std::string bytes = readFile(saved);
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
    const int alertsBefore = alertsSaying(log_);
    answerFileDialog(log_, "save", nowhere);
    ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"\""));
    screenshot("vector-entry-3.png");

    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_FALSE(fs::exists(nowhere));

    // Open, the first button, with a sites file of a colleague's vector: the window shows it in
    // place of the typed one, so a Save afterwards writes the colleague's vector.
    const fs::path colleagues = folder_ / "colleague.vct";
    std::ofstream(colleagues, std::ios::binary) << VectorCancelSitesFile({{"pBR322 EcoRV", "GATATC*GATATC"}});
    ASSERT_TRUE(activate(windowNamed("Vectors"), "Vectors"));
    clickAt("Vectors", 60, 20);
    answerFileDialog(log_, "open", colleagues);
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + colleagues.string()));
    screenshot("vector-entry-4.png");
    clickAt("Vectors", 160, 20);
    const fs::path again = folder_ / "again.vct";
    answerFileDialog(log_, "save", again);
    ASSERT_TRUE(fileWhole(again)) << readFile(log_);
    const std::string reopened = readFile(again);
    EXPECT_NE(reopened.find("pBR322 EcoRV"), std::string::npos) << "the opened file's vector is not in the window";
    EXPECT_EQ(reopened.find("pUC19 SmaI"), std::string::npos) << "the typed vector stayed in the window";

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
    const int alerts = alertsSaying(log_);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Screen for Vectors"));
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"\""));
    screenshot("vector-screen-4.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

// A vector sites file as the Vectors window writes one (the machine's byte order, version 5, the
// default settings), holding these vectors (a name, and the polylinker's letters with '*' for an
// insertion site) in slots 1 to 5.
std::string VectorCancelSitesFile(const std::vector<std::pair<std::string, std::string>>& vectors)
{
    std::string bytes(6118, '\0');
    const auto put = [&](std::size_t at, std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    put(0, 5, 4);
    // minMatchLength, exactMatchLength, matchPercent, extra5Prime, extra3Prime.
    put(772, 3, 4);
    put(776, 10, 4);
    put(780, 80, 4);
    for (std::size_t slot = 0; slot < vectors.size(); ++slot) {
        const std::size_t record = 1048 + slot * 1014;
        const auto& [name, polylinker] = vectors[slot];
        bytes[record] = char(name.size());
        bytes.replace(record + 1, name.size(), name);
        put(record + 512, std::uint32_t(polylinker.size()), 2);
        for (std::size_t i = 0; i < polylinker.size(); ++i)
            bytes[record + 514 + i] = polylinker[i] == '*' ? '\0' : char(ContigTest::Encode(std::string(1, polylinker[i]))[0]);
    }
    return bytes;
}

std::string VectorCancelReadName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "r%05d", index);
    return name;
}

// Escape stops the screen for vectors while it runs, as a person stops it. 20,000 reads of 625
// bases (4,000 in the sanitizers' build), each beginning with the last 25 bases of the first
// vector's polylinker before its site, screened against five vectors, last for seconds. Every read
// selected, Project > Screen for Vectors, and Escape at once: the screen stops, and no list of
// vector trims is left, nor the message that no vector was found. With the list already open (the
// last read screened alone first), the stopped screen adds the reads it screened before the key,
// in name order, and none of the rest: Trim trims the list's reads and leaves the first read not
// reached as it was.
TEST_F(ReadweaverProcess, EscapeStopsTheScreenForVectorsWhileItRuns)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' build screens about twenty-five times slower (measured on this road): a fifth
    // of the reads still screens for many seconds there, long enough for the key, and the rest of
    // the road (selecting, typing a name over every row, the quit) stays in minutes.
    constexpr int kReads = 4000;
#else
    constexpr int kReads = 20000;
#endif
    constexpr std::size_t kInsert = 600, kVectorBases = 25;
    const std::string left = "AAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCC", right = "GGGTACCGAGCTCGAATTC";
    std::mt19937 random(9031);
    std::vector<std::pair<std::string, std::string>> vectors{{"pUC19 SmaI", left + "*" + right}};
    for (int slot = 2; slot <= 5; ++slot)
        vectors.emplace_back("vector " + std::to_string(slot), RandomBases(random, 60) + "*" + RandomBases(random, 60));
    const fs::path sites = folder_ / "five.vct";
    std::ofstream(sites, std::ios::binary) << VectorCancelSitesFile(vectors);
    const std::string vectorStart = left.substr(left.size() - kVectorBases);
    ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [&](CProject& project, CPersistentAlignment& root) {
        for (int index = 0; index < kReads; ++index)
            (void)addRead(project, root, VectorCancelReadName(index), vectorStart + RandomBases(random, kInsert));
    }));

    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "vector-cancel", {"XDG_DATA_HOME=" + (folder_ / "data").string()});
    ASSERT_FALSE(window.empty()) << readFile(log_);
    // The vectors come from the file, handed to the program as the desktop hands it one.
    EXPECT_EQ(scriptClient(runtime, {"open", sites.string()}), "") << readFile(log_);
    const std::string count = std::to_string(kReads);

    // Every read selected, the screen chosen, and Escape pressed at once. The program answers a
    // question again once the screen has stopped.
    const auto screenStoppedByEscape = [&](const char* step) {
        SCOPED_TRACE(step);
        xdotool({"windowactivate", "--sync", window});
        ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));
        // Selecting every row takes a while in a sanitizer build: the menu is opened once the
        // program answers again, else the click on its title comes before the program looks.
        ASSERT_EQ(scriptClient(runtime, {"count", "fragments"}, false, 120s), count) << readFile(log_);
        const std::size_t chosen = logMark(log_);
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Screen for Vectors"));
        xdotool({"key", "Escape"});
        const auto pressed = std::chrono::steady_clock::now();
        EXPECT_EQ(scriptClient(runtime, {"count", "fragments"}, false, 120s), count) << readFile(log_);
        std::cout << step << ": the program answered "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed).count()
                  << " ms after the Escape\n";
        const std::string since = readFile(log_).substr(chosen);
        EXPECT_NE(since.find("key down in \"sample.rwp\""), std::string::npos) << "the Escape never came\n" << since;
        EXPECT_EQ(since.find("alert says"), std::string::npos) << "a stopped screen says nothing\n" << since;
    };

    {
        SCOPED_TRACE("no vector list before");
        const int listed = occurrences(log_, "shown \"Vector Contamination\"");
        ASSERT_NO_FATAL_FAILURE(screenStoppedByEscape("no vector list before"));
        screenshot("vector-cancel-1.png");
        EXPECT_EQ(occurrences(log_, "shown \"Vector Contamination\""), listed)
            << "the screen ended before the Escape, or its list was left\n" << readFile(log_);
    }

    // The last read alone, chosen by typing its name, screened to the end: the list shows it.
    const std::string last = VectorCancelReadName(kReads - 1);
    xdotool({"windowactivate", "--sync", window});
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "40", last});
    // The first key takes the selection off every row, which a sanitizer build takes its time over.
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"sample.rwp\"", {}, 120s, int(last.size())));
    ASSERT_EQ(scriptClient(runtime, {"get", "selected", "fragment", last}), "true") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Screen for Vectors"));
    ASSERT_TRUE(waitForText(log_, "shown \"Vector Contamination\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Vector Contamination\""));

    ASSERT_NO_FATAL_FAILURE(screenStoppedByEscape("with the vector list open"));
    const std::string list = windowNamed("Vector Contamination");
    ASSERT_FALSE(list.empty()) << "the list stays\n" << readFile(log_);
    xdotool({"windowactivate", "--sync", list});
    screenshot("vector-cancel-2.png");

    // Trim, and Return to its question: the trim history names each read of the list.
    const int asked = occurrences(log_, "shown \"Trim Ends\"");
    clickAt("Vector Contamination", 40, 15);
    ASSERT_TRUE(waitForMore(log_, "shown \"Trim Ends\"", asked)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Trim Ends\""));
    xdotool({"key", "Return"});
    EXPECT_EQ(scriptClient(runtime, {"count", "fragments"}, false, 120s), count);
    std::string logged;
    if (fs::exists(folder_ / "documents"))
        for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
            if (entry.path().filename() == "ReadweaverTrimEndsHistory.txt")
                logged = readFile(entry.path());
    const std::string trimLine = ", " + std::to_string(kVectorBases) + ", 0\n";
    const int trimmed = int(countOf(logged, trimLine));
    std::cout << trimmed << " of " << kReads << " reads were listed and trimmed\n";
    EXPECT_NE(logged.find("\"" + last + "\"" + trimLine), std::string::npos) << "the read listed before";
    ASSERT_GT(trimmed, 1) << "no read was screened before the Escape\n" << logged;
    ASSERT_LT(trimmed, kReads) << "the screen ended before the Escape\n" << logged;
    // The reads screened are the first in name order; the first one not reached is untouched.
    const std::string lastScreened = VectorCancelReadName(trimmed - 2), firstLeft = VectorCancelReadName(trimmed - 1);
    EXPECT_NE(logged.find("\"" + lastScreened + "\"" + trimLine), std::string::npos) << logged;
    EXPECT_EQ(logged.find("\"" + firstLeft + "\""), std::string::npos) << logged;
    EXPECT_EQ(scriptClient(runtime, {"get", "length", "fragment", lastScreened}), std::to_string(kInsert));
    EXPECT_EQ(scriptClient(runtime, {"get", "length", "fragment", firstLeft}), std::to_string(kInsert + kVectorBases));

    // Left to run, the same screen takes this long (printed: the room the Escape had).
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Screen for Vectors"));
    const auto whole = std::chrono::steady_clock::now();
    EXPECT_EQ(scriptClient(runtime, {"count", "fragments"}, false, 120s), count);
    std::cout << "the whole screen of " << kReads << " reads took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - whole).count() << " ms\n";
    screenshot("vector-cancel-3.png");

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

} // namespace
