// "Advanced (Edit)" in the tool dialogs, clicked as a person does: the companion shows that
// tool's editor of its advanced arguments while the dialog stays up; the editor closed and the
// dialog cancelled, nothing runs. One program opens each dialog in turn: Velvet and BWA-MEM with
// Debian's tools, the Cufflinks family with the project's stand-ins (no Debian package).
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/ReadweaverRnaSeqRoad.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverRnaSeqRoad, EachToolDialogsAdvancedButtonOpensItsEditor)
{
    const struct {
        const char* item;
        const char* dialog;
        bool needsReference; // the genome selected first
        std::pair<int, int> advanced; // the button's content point
        const char* editor;
    } rows[] = {
        {"Velvet Assembly", "Assemble Using Velvet", false, {260 + 60, 140 + 10}, "Velvet Advanced Options"},
        {"BWA-MEM Alignment", "Align Using BWA-MEM", true, {330 + 60, 217 + 10}, "BWA Advanced Options"},
        // The Cufflinks family's buttons lie 140 from the right edge of their 540-wide boxes.
        {"Cufflinks", "RNA-Seq Using Cufflinks", false, {410 + 60, 310 + 10}, "Cufflinks Advanced Options"},
        {"Cuffquant", "Quantify RNA-Seq Data Using Cuffquant", false, {410 + 60, 260 + 10}, "Cuffquant Advanced Options"},
        {"Cuffdiff", "Differential Expression Using Cuffdiff", false, {410 + 60, 490 + 10}, "Cuffdiff Advanced Options"},
        {"Cuffnorm", "Normalization Using Cuffnorm", false, {410 + 60, 373 + 10}, "Cuffnorm Advanced Options"},
    };
    installStandIns({"cufflinks", "cuffquant", "cuffdiff", "cuffnorm"});
    for (const char* tool : {"bwa", "velveth", "velvetg"})
        fs::create_symlink(fs::path("/usr/bin") / tool, toolRoot() / tool);
    const fs::path genome = folder_ / "genome.fasta";
    std::ofstream(genome) << ">genome\nACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACA\n";
    launchForTools("advanced-editors", {"READWEAVER_TOOL_ROOT=" + toolRoot().string()});
    EXPECT_EQ(client({"open", genome.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    int shots = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialog);
        if (row.needsReference)
            selectAll();
        choose("Assemble", row.item);
        ASSERT_TRUE(waitForText(log_, std::string("menu \"Assemble\" chose ") + row.item)) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, std::string("shown \"") + row.dialog + "\"", 60s)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(row.dialog), row.dialog));
        ASSERT_TRUE(programIdleAfter(log_, std::string("active \"") + row.dialog + "\""));
        clickAt(row.dialog, row.advanced.first, row.advanced.second);
        const std::string editor = windowNamed(row.editor);
        ASSERT_FALSE(editor.empty()) << "the companion showed no " << row.editor << "\n"
                                     << readFile(log_) << "\n" << readFile(companionLog());
        screenshot("advanced-editors-" + std::to_string(++shots) + ".png");
        {
            ScreenPixels::XScreen screen;
            ScreenPixels::Area area;
            EXPECT_TRUE(screen.place(screen.find(row.dialog), &area)) << "the dialog went with the editor";
        }
        xdotool({"windowclose", editor});
        EXPECT_TRUE(windowGone(row.editor));
        ASSERT_TRUE(activate(shownWindowNamed(row.dialog), row.dialog));
        xdotool({"key", "Escape"});
        ASSERT_TRUE(windowGone(row.dialog)) << readFile(log_);
    }
    EXPECT_EQ(occurrences(log_, "shown \"Aligning"), 0) << "Cancel runs nothing";
    EXPECT_EQ(occurrences(log_, "shown \"Assembling"), 0) << "Cancel runs nothing";
    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
