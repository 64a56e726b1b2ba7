// MUSCLE from the Assemble menu runs under the external data home a person chose in the
// Preferences dialog: the External Data page's Browse... answered with a new folder, OK, and the
// run's folder (with muscle3's alignment) then lies in that home's product data folder, MUSCLE's
// package folder, and nothing under the home the program started with. The aligner's options are
// made by the preference table from the stored home.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <random>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class AlignerRunHome : public ReadweaverPreferencesRoad {
protected:
    // The category list's rows are 18 high from 11 down, External Data the fifth; the page lies at
    // (180, 10), Browse... at (250, 240) in it, OK at (550, 395) of the dialog.
    static constexpr int kExternalDataRowMiddle = 11 + 4 * 18 + 9;
    static constexpr int kBrowseH = 180 + 250 + 37, kBrowseV = 10 + 240 + 10;

    // The run folders ("Run" and 16 hexadecimal digits) in a tool's package folder.
    static std::vector<fs::path> runFolders(const fs::path& package)
    {
        std::vector<fs::path> runs;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(package, ignored))
            if (entry.is_directory() && entry.path().filename().string().rfind("Run", 0) == 0
                && entry.path().filename().string().size() == 19)
                runs.push_back(entry.path());
        return runs;
    }
};

TEST_F(AlignerRunHome, MuscleRunsUnderTheHomeChosenInThePreferences)
{
    std::mt19937 random(5);
    std::string ancestor;
    for (int i = 0; i < 200; ++i)
        ancestor.push_back("ACGT"[random() % 4]);
    const fs::path input = folder_ / "pair.fasta";
    {
        std::ofstream out(input);
        for (int copy = 0; copy < 2; ++copy) {
            std::string sequence = ancestor;
            sequence.erase(std::size_t(60 + 70 * copy), 2);
            out << ">pair-" << copy + 1 << "\n" << sequence << "\n";
        }
    }
    const fs::path chosen = folder_ / "documents" / "runs home";
    fs::create_directories(chosen);
    ASSERT_NO_FATAL_FAILURE(launchForTools("aligner-home"));

    ASSERT_TRUE(openPreferencesAt(window_, kExternalDataRowMiddle)) << readFile(log_);
    const std::string dialog = windowNamed("Preferences");
    clickAt("Preferences", kBrowseH, kBrowseV);
    ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log_, "folder", chosen.filename().string()));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "file dialog folder chose " + chosen.string())) << readFile(log_);
    ASSERT_TRUE(activate(dialog, "Preferences"));
    clickAt("Preferences", 550, 395); // OK
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);

    EXPECT_EQ(client({"open", input.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "2"), "2") << readFile(log_);
    xdotool({"windowactivate", "--sync", window_});
    selectAll();
    choose("Assemble", "MUSCLE Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose MUSCLE Alignment")) << readFile(log_);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);

    const fs::path package = chosen / "Brindle Works" / "Readweaver" / "MUSCLE";
    const std::vector<fs::path> runs = runFolders(package);
    ASSERT_EQ(runs.size(), 1u) << "no run folder in " << package;
    bool alignment = false;
    for (const auto& entry : fs::recursive_directory_iterator(runs.front()))
        alignment |= entry.path().filename() == "alignment.afa";
    EXPECT_TRUE(alignment) << "muscle3 wrote its alignment into the run folder";
    EXPECT_TRUE(runFolders(folder_ / "documents" / "Brindle Works" / "Readweaver" / "MUSCLE").empty())
        << "a run under the home the program started with";
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
