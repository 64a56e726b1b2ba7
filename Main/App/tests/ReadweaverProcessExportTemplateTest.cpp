// The File menu's exports and templates as a person uses them: every item selected, File > Export
// Sequences, the export dialog's folder changed through the folder chooser and Return; the reads
// lie in that folder as text, a contig's reads in a folder of its own. Then File > Save as
// Template into the templates folder through the save dialog, and File > New from Template makes
// a new project holding the template's items (the contig with its reads), without asking to save
// the project the template was made from (nothing in it changed). Screenshots of the menu, the
// export dialog and the template submenu are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <iterator>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ReadweaverProcess, TheFileMenuExportsTheSelectionAndSavesAndUsesATemplate)
{
    const fs::path runtime = privateRuntime();
    const fs::path data = folder_ / "data";
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "XDG_DATA_HOME=" + data.string(),
            "RW_SCREENSHOT=" + screenshotPath("file-menu").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    // Opens the File menu and walks to an item by its name with the arrow key, each press once
    // the menu has followed the one before; the log names what was chosen.
    auto chooseFromFile = [&](const std::string& item, const std::string& shot = {}) {
        ASSERT_TRUE(activate(window, "sample.rwp"));
        ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "File"));
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "File", item, &why)) << why << "\n" << readFile(log_);
        if (!shot.empty())
            screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"File\" chose " + item)) << readFile(log_);
    };

    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));

    // With a contig and a read selected.
    ASSERT_NO_FATAL_FAILURE(chooseFromFile("Export Sequences", "file-menu-1.png"));
    ASSERT_TRUE(waitForText(log_, "shown \"Export Sequences\"")) << readFile(log_);
    const fs::path out = folder_ / "exported";
    fs::create_directories(out);
    // The location's Change… button opens the folder chooser, once the dialog has the activation.
    ASSERT_TRUE(activate(shownWindowNamed("Export Sequences"), "Export Sequences"));
    clickAt("Export Sequences", 355 + 50, 150 + 10);
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "folder", out));
    // Return for the export once the dialog has the activation back from the chooser.
    ASSERT_TRUE(activate(shownWindowNamed("Export Sequences"), "Export Sequences"));
    screenshot("file-menu-2.png");
    xdotool({"key", "Return"});
    for (int tries = 0; tries < 100 && !fs::exists(out / "lone read.TXT"); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait for the file
    EXPECT_NE(fileText(out / "lone read.TXT").find("TTTTGACCAGT"), std::string::npos) << readFile(log_);
    EXPECT_NE(fileText(out / "Contig[0001]" / "read-1.TXT").find("ACGTACGTTTGACCA"), std::string::npos);
    EXPECT_NE(fileText(out / "Contig[0001]" / "read-2.TXT").find("GGTACCATTGACA"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(chooseFromFile("Save as Template"));
    const fs::path templateFile = data / "Brindle Works" / "Readweaver" / "Templates" / "Road pair.rwp";
    answerFileDialog(log_, "save", templateFile);
    for (int tries = 0; tries < 100 && !fs::exists(templateFile); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait for the file
    ASSERT_TRUE(fs::exists(templateFile)) << readFile(log_);

    // New from Template, whose submenu opens on its first entry, the new template.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "File"));
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "File", "New from Template", &why)) << why << "\n" << readFile(log_);
    ASSERT_TRUE(openSubmenu(log_, "New from Template"));
    screenshot("file-menu-3.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Road pair")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Untitled Project\"")) << readFile(log_);
    const std::string counted = scriptClient(runtime, {"count", "fragments"});
    EXPECT_EQ(scriptClient(runtime, {"count", "contigs"}), "1") << "the template's contig";
    EXPECT_EQ(counted, "1") << "and its lone read at the top level";
    // The contig came over with its reads, in their order.
    EXPECT_EQ(scriptClient(runtime, {"get", "name", "fragment", "1", "of", "contig", "1"}), "read-1");
    EXPECT_EQ(scriptClient(runtime, {"get", "name", "fragment", "2", "of", "contig", "1"}), "read-2");

    // The new project from the template is not kept.
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
