// What the contig editor's Copy and Search BLAST take of the selection, as a person uses them:
// whole rows on the clipboard (a read's name clicked, or a run of names shift-clicked, and Edit >
// Copy chosen or Ctrl+C pressed: the first selected read's bases, all of them, are what another
// program pastes); Project > Search BLAST with bases of a read selected, with rows selected and
// with nothing selected, the query handed to the desktop's browser.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigRowsClipboard : public ReadweaverContigClickRoad {
protected:
    // A stand-in for the desktop's opener, first on the program's PATH: it writes down each
    // address it is given, one a line.
    std::vector<std::string> withRecordingOpener()
    {
        const fs::path bin = folder_ / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << openedLog().string() << "\"\n";
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        return {"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")};
    }
    fs::path openedLog() const { return folder_ / "opened.txt"; }
    // The query of the n-th address the opener was given (1-based), once it has been given one.
    std::string blastQuery(int n)
    {
        std::vector<std::string> lines;
        // The look period of a five-second wait for the opener's note.
        for (int tries = 0; tries < 50 && int(lines.size()) < n; ++tries, std::this_thread::sleep_for(100ms)) {
            lines.clear();
            std::istringstream text(fs::exists(openedLog()) ? readFile(openedLog()) : "");
            for (std::string line; std::getline(text, line);)
                lines.push_back(line);
        }
        if (int(lines.size()) < n)
            return "(not opened)";
        const std::string& address = lines[std::size_t(n - 1)];
        const std::size_t query = address.find("QUERY=");
        return query == std::string::npos ? address : address.substr(query + 6, address.find('&', query) - query - 6);
    }
    std::string clipboardText() { return run({"/usr/bin/xclip", "-o", "-selection", "clipboard"}); }
    // The clipboard once it holds something other than `before`, or `before` after a while.
    std::string clipboardAfter(const std::string& before)
    {
        std::string now = clipboardText();
        for (int tries = 0; tries < 50 && now == before; ++tries) {
            std::this_thread::sleep_for(100ms); // the look period of this five-second wait
            now = clipboardText();
        }
        return now;
    }
};

// Copying whole rows answered "Select the bases to change first." and left the clipboard as it was:
// Copy was dimmed for rows, so Ctrl+C reached the rows as a typed C.
TEST_F(ReadweaverContigRowsClipboard, CopyingRowsPutsTheFirstSelectedReadsBasesOnTheClipboard)
{
    const std::string editor =
        openContigProject("rows-clipboard", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}, {"read-3", "GACCAGGTACC", 10}});
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // One name clicked, copied from the Edit menu.
    clickName(2);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Edit", "Copy"));
    EXPECT_EQ(clipboardAfter(""), "TTTGACCAGGTACCA") << readFile(log_);
    screenshot("rows-clipboard-1.png");

    // Two names, copied with the key: the upper one's bases.
    xdotool({"windowactivate", "--sync", editor});
    clickName(3);
    clickName(1, true);
    xdotool({"key", "--clearmodifiers", "ctrl+c"});
    EXPECT_EQ(clipboardAfter("TTTGACCAGGTACCA"), "ACGTACGTTTGACCA") << readFile(log_);
    screenshot("rows-clipboard-2.png");
    // Nothing was typed into the reads.
    EXPECT_EQ(client({"get", "bases", "fragment", "1", "of", "contig", "1"}), "ACGTACGTTTGACCA");
    EXPECT_EQ(client({"get", "bases", "fragment", "3", "of", "contig", "1"}), "GACCAGGTACC");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Search BLAST asked nothing of the browser with nothing selected, and searched the clicked
// read whole when only a position beside its bases was selected.
TEST_F(ReadweaverContigRowsClipboard, SearchBlastSendsTheSelectedStretchOrTheWholeConsensus)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    std::vector<std::string> environment = withRecordingOpener();
    environment.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
    launch(environment);
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // Nothing selected yet, as the editor opens: the consensus.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Project", "Search BLAST"));
    EXPECT_EQ(blastQuery(1), "ACGTACGTTTGACCAGGTACCA") << readFile(log_);

    // Bases 2 to 4 of the second read (contig columns 8 to 10).
    xdotool({"windowactivate", "--sync", editor});
    clickCell(2, 8);
    clickCell(2, 10, true);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Project", "Search BLAST"));
    EXPECT_EQ(blastQuery(2), "TTG") << readFile(log_);

    // The first read's row: all of it.
    xdotool({"windowactivate", "--sync", editor});
    clickName(1);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Project", "Search BLAST"));
    EXPECT_EQ(blastQuery(3), "ACGTACGTTTGACCA") << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
