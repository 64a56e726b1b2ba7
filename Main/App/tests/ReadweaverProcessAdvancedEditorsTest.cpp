// "Advanced (Edit)" in the tool dialogs, clicked as a person does: the companion shows that
// tool's editor of its advanced arguments while the dialog stays up; the editor closed and the
// dialog cancelled, nothing runs. One program opens each dialog in turn: Velvet and BWA-MEM with
// Debian's tools, the Cufflinks family with the project's stand-ins (no Debian package). In
// Velvet's editor an argument's box is ticked and one is added with "+" and its "Add" form; the
// preview under the table shows them, judged by the X server's pixels, and OK writes both into
// the user's argument file and closes the editor.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/ReadweaverRnaSeqRoad.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// Points of an advanced option editor's content as it opens (600 by 422): the first argument's
// box, the "+" button, the preview's text and the OK button.
constexpr std::pair<int, int> kFirstArgumentBox {20, 68}, kAddArgument {28, 248}, kEditorOk {465, 400};
constexpr int kPreviewLeft = 24, kPreviewTop = 304, kPreviewWidth = 550, kPreviewHeight = 60;

// The dark pixels of the editor's command-line preview, once they have held still.
int previewInk(const std::string& editor)
{
    return settledMeasure([&] {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.place(std::stoul(editor), &area))
            return -1;
        int dark = 0;
        for (unsigned long pixel : screen.pixels({area.x + kPreviewLeft, area.y + kPreviewTop, kPreviewWidth, kPreviewHeight}))
            dark += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128 ? 1 : 0;
        return dark;
    });
}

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
        if (std::string(row.item) == "Velvet Assembly") {
            xdotool({"windowactivate", "--sync", editor});
            EXPECT_EQ(previewInk(editor), 0) << "the preview shows arguments that are not ticked";
            // -cov_cutoff's box ticked: "-cov_cutoff auto" in the preview.
            ScreenPixels::XScreen screen;
            ScreenPixels::Area area;
            ASSERT_TRUE(screen.place(std::stoul(editor), &area));
            pointerTo(area.x + kFirstArgumentBox.first, area.y + kFirstArgumentBox.second);
            xdotool({"click", "1"});
            const int one = previewInk(editor);
            EXPECT_GT(one, 0) << "the ticked argument is not in the preview";
            // "+": the Add form, filled with the keys (Enabled ticked, Flag left, the argument and
            // its value), and Return for its OK; the new argument joins the preview.
            pointerTo(area.x + kAddArgument.first, area.y + kAddArgument.second);
            xdotool({"click", "1"});
            const std::string form = shownWindowNamed("Add");
            ASSERT_FALSE(form.empty()) << readFile(companionLog());
            xdotool({"windowactivate", "--sync", form});
            xdotool({"key", "space"});
            xdotool({"key", "Tab"});
            xdotool({"key", "Tab"});
            xdotool({"type", "--delay", "40", "--", "-read_trkg"});
            xdotool({"key", "Tab"});
            xdotool({"type", "--delay", "40", "yes"});
            xdotool({"key", "Return"});
            EXPECT_TRUE(windowGone("Add")) << readFile(companionLog());
            EXPECT_GT(previewInk(editor), one) << "the added argument is not in the preview";
            run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("advanced-editors-velvet-edited").string()});
            // OK: both into the user's Config.ser for Velvet, and the editor closes.
            xdotool({"windowactivate", "--sync", editor});
            pointerTo(area.x + kEditorOk.first, area.y + kEditorOk.second);
            xdotool({"click", "1"});
            EXPECT_TRUE(windowGone(row.editor));
            // (Under the user's application-support folder, .../PlugIns/Velvet/Config.ser.)
            fs::path saved;
            std::string text;
            for (const auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
                std::error_code ignored;
                for (auto entry = fs::recursive_directory_iterator(folder_, ignored); entry != fs::recursive_directory_iterator(); entry.increment(ignored))
                    if (entry->path().filename() == "Config.ser" && entry->path().parent_path().filename() == "Velvet" &&
                        entry->path().parent_path().parent_path().filename() == "PlugIns")
                        saved = entry->path();
                text = saved.empty() ? std::string() : readFile(saved);
                if (text.find("-read_trkg") != std::string::npos)
                    break;
                std::this_thread::sleep_for(100ms);
            }
            EXPECT_NE(text.find("-read_trkg"), std::string::npos) << saved << "\n" << text;
            EXPECT_NE(text.find("-cov_cutoff"), std::string::npos) << text;
        } else {
            xdotool({"windowclose", editor});
            EXPECT_TRUE(windowGone(row.editor));
        }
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
