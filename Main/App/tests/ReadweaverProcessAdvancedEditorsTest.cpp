// "Advanced (Edit)" in each tool dialog that offers it, as a person clicks it: BWA-MEM and Velvet
// (Debian's tools), Cufflinks, Cuffquant, Cuffdiff and Cuffnorm (the project's stand-ins, no Debian
// package). The companion shows that tool's own advanced options editor while the dialog stays up,
// and Escape then leaves the dialog.
#include "Main/App/tests/CompanionTestSupport.h"
#include "Main/App/tests/ReadweaverRnaSeqRoad.h"
#include "Main/App/tests/RoadWaits.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <string>

namespace {

using namespace ReadweaverProcessTesting;

struct AdvancedEditorCase {
    const char* name;       // the case's name and the screenshots' stem
    const char* item;       // in the Assemble menu
    const char* dialog;     // the dialog it opens
    int h, v;               // the middle of the dialog's "Advanced (Edit)" button, in its content
    const char* editor;     // the companion's window for the tool's advanced options
    bool needsGenome;       // the item works on a selected reference sequence
    const char* standIn;    // the stand-in the tool root needs, or nullptr for Debian's tool
};

class ReadweaverAdvancedEditors : public ReadweaverRnaSeqRoad, public testing::WithParamInterface<AdvancedEditorCase> {};

INSTANTIATE_TEST_SUITE_P(
    Tools, ReadweaverAdvancedEditors,
    testing::Values(AdvancedEditorCase{"BwaMem", "BWA-MEM Alignment", "Align Using BWA-MEM", 330 + 60, 217 + 10,
                                       "BWA Advanced Options", true, nullptr},
                    AdvancedEditorCase{"Velvet", "Velvet Assembly", "Assemble Using Velvet", 260 + 60, 140 + 10,
                                       "Velvet Advanced Options", false, nullptr},
                    AdvancedEditorCase{"Cufflinks", "Cufflinks", "RNA-Seq Using Cufflinks", 470, 320,
                                       "Cufflinks Advanced Options", false, "cufflinks"},
                    AdvancedEditorCase{"Cuffquant", "Cuffquant", "Quantify RNA-Seq Data Using Cuffquant", 470, 270,
                                       "Cuffquant Advanced Options", false, "cuffquant"},
                    AdvancedEditorCase{"Cuffdiff", "Cuffdiff", "Differential Expression Using Cuffdiff", 470, 500,
                                       "Cuffdiff Advanced Options", false, "cuffdiff"},
                    AdvancedEditorCase{"Cuffnorm", "Cuffnorm", "Normalization Using Cuffnorm", 470, 383,
                                       "Cuffnorm Advanced Options", false, "cuffnorm"}),
    [](const testing::TestParamInfo<AdvancedEditorCase>& info) { return std::string(info.param.name); });

TEST_P(ReadweaverAdvancedEditors, TheDialogsButtonOpensTheToolsEditor)
{
    const AdvancedEditorCase& tool = GetParam();
    const std::string shots = std::string("advanced-") + tool.name;
    std::vector<std::string> environment;
    if (tool.standIn) {
        installStandIns({tool.standIn});
        environment.push_back("READWEAVER_TOOL_ROOT=" + toolRoot().string());
    }
    launchForTools(shots, environment);
    if (tool.needsGenome) {
        const fs::path genome = folder_ / "genome.fasta";
        std::ofstream(genome) << ">genome\nACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACA\n";
        EXPECT_EQ(client({"open", genome.string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
        selectAll();
    }
    choose("Assemble", tool.item);
    ASSERT_TRUE(waitForText(log_, std::string("menu \"Assemble\" chose ") + tool.item)) << readFile(log_);
    const std::string dialog = tool.dialog;
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + dialog + "\""));

    clickAt(dialog, tool.h, tool.v);
    const std::string editor = visibleWindowMatching(std::string(tool.editor) + "$", 60s);
    ASSERT_FALSE(editor.empty()) << "the companion showed no " << tool.editor << "\n"
                                 << readFile(log_) << "\n"
                                 << readFile(companionLog());
    EXPECT_TRUE(windowHoldsStill(editor)) << "the editor kept changing";
    // The screen as the X server shows it: the editor is the companion's window, not the program's.
    (void)run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(shots + "-1").string()});
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        EXPECT_TRUE(screen.open() && screen.place(screen.find(dialog), &area)) << "the dialog went with the editor";
    }
    xdotool({"windowclose", editor});
    EXPECT_TRUE(windowGoneMatching(std::string("^") + tool.editor + "$")) << readFile(companionLog());

    // Escape: the dialog goes.
    xdotool({"windowactivate", "--sync", windowNamed(dialog)});
    xdotool({"key", "Escape"});
    EXPECT_TRUE(windowGone(dialog)) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
