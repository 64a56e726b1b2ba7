// A restriction enzyme added as a person adds one: Project > Restriction Enzymes…, the Edit
// enzymes box, New, a name typed into the name field and (after Tab) a site into the site field,
// upper case lowered and other keys refused, Return for Done, then Save into an enzyme file through
// the file dialog and Return for OK. The file, read by read_enzyme_file.py without the program's
// code, holds the new enzyme with its site beside the built-in ones. Screenshots of the dialog are
// taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, ANewEnzymeIsAddedAndSavedInAnEnzymeFile)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("enzyme-editing").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));
    // Project > Restriction Enzymes, with every item selected.
    const std::string enzymes = dialogFromMenu(window, "Project", "Restriction Enzymes", "Restriction Enzymes");
    ASSERT_FALSE(enzymes.empty()) << readFile(log_);

    // The Edit enzymes box, then New, the third of the file buttons above it.
    ASSERT_TRUE(clickAndWait("Restriction Enzymes", 345, 56));
    // With New the name field blinks its caret in a loop of the dialog's own, where the program
    // does not sleep: the keys after it go once the dialog has said it got the one before, and
    // queue behind it.
    ASSERT_TRUE(clickAndReceived("Restriction Enzymes", 488, 25));
    screenshot("enzyme-editing-1.png");
    // The name field is the target; Tab goes on to the site field, where a capital turns small
    // and a digit or a hyphen is refused.
    ASSERT_TRUE(typeAndReceived("Restriction Enzymes", "ZzeI", 60));
    ASSERT_TRUE(keyReceived(log_, "Restriction Enzymes", "Tab"));
    ASSERT_TRUE(typeAndReceived("Restriction Enzymes", "GG1ta-cc", 60));
    screenshot("enzyme-editing-2.png");
    ASSERT_TRUE(keyReceived(log_, "Restriction Enzymes", "Return"));
    screenshot("enzyme-editing-3.png");

    // Save, the second of the file buttons.
    clickAt("Restriction Enzymes", 422, 25);
    const fs::path saved = folder_ / "mine.rst";
    answerFileDialog(log_, "save", saved);
    std::string bytes;
    for (int tries = 0; tries < 50 && bytes.empty(); ++tries) {
        std::this_thread::sleep_for(100ms); // the look period of this five-second wait for the file
        bytes = readFile(saved);
    }
    ASSERT_FALSE(bytes.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", enzymes});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Restriction Enzymes")) << readFile(log_);

    int status = -1;
    const std::string listed = run(
        {"/usr/bin/python3", std::string(RW_SOURCE_DIR) + "/Main/Restriction/tests/read_enzyme_file.py", saved.string()},
        &status);
    ASSERT_EQ(status, 0) << listed;
    std::istringstream lines(listed);
    std::string line, added;
    std::size_t entries = 0;
    while (std::getline(lines, line)) {
        ++entries;
        if (line.rfind("ZzeI ", 0) == 0)
            added = line;
    }
    EXPECT_GT(entries, 100u) << "the built-in enzymes are saved with it";
    EXPECT_EQ(added.substr(0, 12), "ZzeI ggtacc ") << listed.substr(0, 400);

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

// The program installed without its font DNA (its resources read from a folder that lacks the
// font beside them): Project > Restriction Enzymes… first says that a resource is missing, and
// Continue (Return) goes on to the enzyme dialog. Installed whole, as in the case above, the
// dialog opens at once.
TEST_F(ReadweaverProcess, WithoutItsFontTheEnzymeDialogSaysAResourceIsMissing)
{
    const fs::path runtime = privateRuntime();
    const fs::path resources = folder_ / "resources";
    fs::create_directories(resources);
    fs::copy_file(fs::path(RW_BINARY_DIR) / "Resources" / "Readweaver.rwres", resources / "Readweaver.rwres");
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_RESOURCE_FILE=" + (resources / "Readweaver.rwres").string(),
            "RW_SCREENSHOT=" + screenshotPath("enzyme-font").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Select All Items"));
    const int messages = occurrences(log_, "shown \"Readweaver\"");
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Restriction Enzymes"));
    ASSERT_TRUE(waitForMore(log_, "shown \"Readweaver\"", messages)) << readFile(log_);
    // Return once the message has the activation, which it takes as the X server shows it.
    ASSERT_TRUE(activate(shownWindowNamed("Readweaver"), "Readweaver"));
    screenshot("enzyme-font-1.png");
    EXPECT_EQ(occurrences(log_, "shown \"Restriction Enzymes\""), 0) << "the enzyme dialog came before the message";
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"Restriction Enzymes\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Restriction Enzymes")});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Restriction Enzymes")) << readFile(log_);

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

} // namespace
