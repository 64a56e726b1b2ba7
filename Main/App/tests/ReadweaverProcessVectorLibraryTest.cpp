// A vector taken from a vector library as a person takes it: Project > Vectors…, the first row's
// Library… button, the library file chosen in the file dialog, its one vector double-clicked in
// the library dialog, Select All in the insertion sites dialog and Return, then Save into a vector
// sites file. The file, read without the program, holds the row the dialogs filled: the vector's
// name with "All Sites", and its bases around EcoRI's cut with the insertion site (code 0) at the
// cut. Screenshots of the three windows are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheVectorWindowTakesALibraryVectorWithItsSites)
{
    // 600 bases without a chance EcoRI site, one GAATTC in the middle: the shown window centres on
    // its cut, and the site mark follows the G.
    std::string bases;
    for (int i = 0; i < 600; ++i)
        bases += "ACGT"[i * 7 % 11 % 4];
    ASSERT_EQ(bases.find("GAATTC"), std::string::npos);
    bases.replace(300, 6, "GAATTC");
    const fs::path library = folder_ / "vectors.txt";
    {
        std::ofstream out(library);
        out << "Vector library\n\\\\\\\nENTRY   PDEMO   \nPOLYLINKER EcoRI\nSEQUENCE\n";
        for (std::size_t at = 0; at < bases.size(); at += 60)
            out << "  " << at + 1 << ' ' << bases.substr(at, 60) << '\n';
    }

    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("vector-library").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));
    const std::string vectors = dialogFromMenu(window, "Project", "Vectors", "Vectors");
    ASSERT_FALSE(vectors.empty()) << readFile(log_);

    // The first row's Library… button, under its number at the left of the rows' scroll pane.
    clickAt("Vectors", 46, 226);
    // No library is remembered in a fresh preference folder: the file dialog asks for one.
    answerFileDialog(log_, "open", library);
    ASSERT_TRUE(waitForText(log_, "shown \"Vector Library\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Vector Library"), "Vector Library"));
    screenshot("vector-library-1.png");
    // A double click on the one name takes it.
    auto [x, y] = contentPoint(log_, "Vector Library", 60, 54);
    pointerTo(x, y);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(waitForText(log_, "shown \"Vector Insertion Sites\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Vector Insertion Sites"), "Vector Insertion Sites"));
    screenshot("vector-library-2.png");
    // Select All, the second button of the row under the bases, then Return for OK.
    ASSERT_TRUE(clickAndWait("Vector Insertion Sites", 136, 280));
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Vector Insertion Sites")) << readFile(log_);
    ASSERT_TRUE(windowGone("Vector Library")) << readFile(log_);
    ASSERT_TRUE(activate(vectors, "Vectors"));
    screenshot("vector-library-3.png");


    clickAt("Vectors", 160, 20);
    const fs::path saved = folder_ / "library.vct";
    answerFileDialog(log_, "save", saved);
    ASSERT_TRUE(fileWhole(saved)) << readFile(log_);
    const std::string bytes = readFile(saved);
    ASSERT_EQ(bytes.size(), 6118u) << readFile(log_);
    EXPECT_NE(bytes.find("PDEMO - All Sites"), std::string::npos) << readFile(log_);
    std::vector<std::uint8_t> around = ContigTest::Encode(bases.substr(290, 11));
    around.push_back(0);
    const std::vector<std::uint8_t> after = ContigTest::Encode(bases.substr(301, 20));
    around.insert(around.end(), after.begin(), after.end());
    EXPECT_NE(bytes.find(std::string(around.begin(), around.end())), std::string::npos)
        << "the library's bases with the site mark at EcoRI's cut\n" << readFile(log_);

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();

    // The vector taken is the last one in the preference file the quit wrote: the legacy record's
    // name field at byte 1330, a length byte and the name.
    const fs::path preferences = preferenceFile();
    ASSERT_FALSE(preferences.empty()) << "no preference file under " << (folder_ / "config");
    const std::string record = readFile(preferences);
    ASSERT_GE(record.size(), 2266u);
    EXPECT_EQ(record.substr(1330, 6), "\x05PDEMO");
}

} // namespace
