// Help > Readweaver Help over the contig editor opens the help page of the view it shows: the
// bases view's page, and after the strip's Overview button the overview's. The desktop's opener
// is a stand-in that notes the pages it was given.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigHelp : public ReadweaverContigTraceRoad {
protected:
    // Whether the opener was given a page whose name holds the topic, within twenty seconds.
    bool opened(const fs::path& notes, const std::string& topic)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (readFile(notes).find(topic) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms); // the look period of this deadline wait
        return readFile(notes).find(topic) != std::string::npos;
    }
};

TEST_F(ReadweaverContigHelp, TheHelpItemOpensThePageOfTheViewShown)
{
    const fs::path bin = folder_ / "bin", notes = folder_ / "opened.txt";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << notes.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const PathInFront path(bin);
    ASSERT_FALSE(openContigProject("contig-help", {{"read-1", "ACGTACGTTTGACCAGGTACCA", 0}, {"read-2", "ACGTACGTTTGACCAGG", 3}}).empty());

    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Help", "Readweaver Help")) << readFile(log_);
    EXPECT_TRUE(opened(notes, "x_contig_chrom_editor")) << readFile(notes) << "\n" << readFile(log_);

    // The strip's second button, Overview, 115 pixels in.
    clickStrip(115);
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Help", "Readweaver Help")) << readFile(log_);
    EXPECT_TRUE(opened(notes, "x_contig_editor_over")) << readFile(notes) << "\n" << readFile(log_);
    EXPECT_EQ(readFile(notes).find("x_project_window"), std::string::npos) << "the project window's page came instead";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
