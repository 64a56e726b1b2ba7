// The contig editor's own exports as a person uses them, its window in front: File > Export
// Consensus writes the contig's consensus; with the rows of both reads selected (a click on the
// first name, a Shift-click on the second) File > Export Sequences exports the consensus of those
// rows through the same consensus export; File > Export Contigs writes the contig itself. Each
// export's options dialog gets the folder through its Change… button and the folder chooser, and
// Return runs it.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <iterator>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigEditorExports : public ReadweaverContigClickRoad {
protected:
    // The editor's File menu item, its options dialog sent to the folder and run; the file of
    // that name in the folder once it is there (empty when it never came).
    std::string exportInto(const std::string& item, const std::string& dialog, const fs::path& folder,
                           const std::string& fileName)
    {
        fs::create_directories(folder);
        const int shown = occurrences(log_, "shown \"" + dialog + "\"");
        EXPECT_TRUE(chooseNamedInWindow(kEditorTitle, "File", item)) << readFile(log_);
        EXPECT_TRUE(waitForMore(log_, "shown \"" + dialog + "\"", shown)) << readFile(log_);
        (void)contentPoint(log_, dialog, 0, 0);
        // The location's Change… button opens the folder chooser, once the dialog has the
        // activation (and again once the chooser has answered, for the Return).
        EXPECT_TRUE(activate(shownWindowNamed(dialog), dialog));
        clickAt(dialog, 355 + 50, 150 + 10);
        answerFileDialog(log_, "folder", folder);
        EXPECT_TRUE(activate(shownWindowNamed(dialog), dialog));
        screenshot("contig-exports-" + std::to_string(++shots_) + ".png");
        xdotool({"key", "Return"});
        const fs::path written = folder / fileName;
        for (int tries = 0; tries < 100 && !fs::exists(written); ++tries)
            std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
        // The whole file once the export's handler has ended: the socket answers from the run
        // loop after it.
        (void)client({"count", "windows"});
        std::ifstream in(written);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    int shots_ = 0;
};

TEST_F(ReadweaverContigEditorExports, TheFileMenuExportsTheConsensusTheSelectedRowsAndTheContig)
{
    const std::string editor =
        openContigProject("contig-exports", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "GTACGTTTGACCAGG", 2}});
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    const std::string consensus = exportInto("Export Consensus", "Export Consensus", folder_ / "consensus", "Contig[0001].TXT");
    EXPECT_NE(consensus.find("ACGTACGTTTGACCAGG"), std::string::npos) << consensus << readFile(log_);

    // Both rows selected, File > Export Sequences exports the consensus of those rows (their own
    // bases), each in a file of its own, and not the contig's.
    xdotool({"windowactivate", "--sync", editor});
    (void)client({"count", "fragments"});
    clickName(1, false);
    clickName(2, true);
    const std::string rows = exportInto("Export Sequences", "Export Consensus", folder_ / "rows", "read-2.TXT");
    EXPECT_NE(rows.find("GTACGTTTGACCAGG"), std::string::npos) << rows << readFile(log_);
    EXPECT_TRUE(fs::exists(folder_ / "rows" / "read-1.TXT"));
    EXPECT_FALSE(fs::exists(folder_ / "rows" / "Contig[0001].TXT"));

    const std::string contig = exportInto("Export Contigs", "Export Contig", folder_ / "contig", "Contig[0001].CAF");
    EXPECT_NE(contig.find("read-2"), std::string::npos) << contig << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
