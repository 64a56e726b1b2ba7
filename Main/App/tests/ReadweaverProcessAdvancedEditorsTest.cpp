// "Advanced (Edit)" in the Velvet and BWA-MEM dialogs, clicked as a person does: the companion
// shows that tool's editor of its advanced arguments while the dialog stays up; the editor closed
// and the dialog cancelled, nothing runs. One program opens both dialogs in turn.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, TheVelvetAndBwaMemDialogsOpenTheirAdvancedEditors)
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
    };
    const fs::path genome = folder_ / "genome.fasta";
    std::ofstream(genome) << ">genome\nACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACA\n";
    launchForTools("advanced-editors");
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
