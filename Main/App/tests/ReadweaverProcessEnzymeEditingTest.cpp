// A restriction enzyme added as a person adds one: Project > Restriction Enzymes…, the Edit
// enzymes box, New, a name typed into the name field and (after Tab) a site into the site field,
// upper case lowered and other keys refused, Return for Done, then Save into an enzyme file through
// the file dialog and Return for OK. The file, read by read_enzyme_file.py without the program's
// code, holds the new enzyme with its site beside the built-in ones. Screenshots of the dialog are
// taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <sstream>
#include <vector>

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

// An enzyme taken out as a person takes one out: in the enzyme dialog with Edit enzymes on, the
// list's first row clicked and Delete, the last of the file buttons, pressed, no question asked;
// the enzyme files saved before and after, read by read_enzyme_file.py, differ by one entry alone
// (names and sites; the entries' list links are numbers that move up with it).
TEST_F(ReadweaverProcess, ADeletedEnzymeLeavesTheSavedEnzymeFile)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("enzyme-deleting").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));
    const std::string enzymes = dialogFromMenu(window, "Project", "Restriction Enzymes", "Restriction Enzymes");
    ASSERT_FALSE(enzymes.empty()) << readFile(log_);
    ASSERT_TRUE(clickAndWait("Restriction Enzymes", 345, 56));

    // Save, the second of the file buttons, into a file; its entries as the reader lists them,
    // one a line.
    const auto saveAndList = [&](const std::string& name) {
        clickAt("Restriction Enzymes", 422, 25);
        const fs::path saved = folder_ / name;
        answerFileDialog(log_, "save", saved);
        std::string bytes;
        for (int tries = 0; tries < 50 && bytes.empty(); ++tries) {
            std::this_thread::sleep_for(100ms); // the look period of this five-second wait for the file
            bytes = readFile(saved);
        }
        EXPECT_FALSE(bytes.empty()) << readFile(log_);
        int status = -1;
        const std::string listed = run(
            {"/usr/bin/python3", std::string(RW_SOURCE_DIR) + "/Main/Restriction/tests/read_enzyme_file.py", saved.string()},
            &status);
        EXPECT_EQ(status, 0) << listed;
        std::vector<std::string> entries;
        std::istringstream lines(listed);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string name, site;
            fields >> name >> site;
            entries.push_back(name + " " + site);
        }
        return entries;
    };
    const std::vector<std::string> before = saveAndList("before.rst");
    ASSERT_GT(before.size(), 100u);

    // The list's first row, then Delete. In edit mode the dialog's fields blink their caret in
    // a loop of its own, where the program does not sleep: each click goes once the dialog has
    // said it got the one before.
    ASSERT_TRUE(activate(enzymes, "Restriction Enzymes"));
    ASSERT_TRUE(clickAndReceived("Restriction Enzymes", 100, 40));
    screenshot("enzyme-deleting-1.png");
    ASSERT_TRUE(clickAndReceived("Restriction Enzymes", 554, 25));
    screenshot("enzyme-deleting-2.png");
    const std::vector<std::string> after = saveAndList("after.rst");

    ASSERT_EQ(after.size() + 1, before.size()) << "one entry fewer";
    // The entries that stay are the others, in their order.
    const auto gone = std::mismatch(after.begin(), after.end(), before.begin()).second;
    ASSERT_NE(gone, before.end());
    std::vector<std::string> kept = before;
    kept.erase(kept.begin() + (gone - before.begin()));
    EXPECT_EQ(after, kept) << "the deleted entry was " << *gone;

    xdotool({"windowactivate", "--sync", enzymes});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Restriction Enzymes")) << readFile(log_);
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
