// Finding items by name in the project window and in a refrigerator's window, as a person does:
// Project > Find... with the name typed and Return, then Ctrl+G (Find Again) for the next item of
// that name, until the alert says there is none further; in the refrigerator's window Find... and
// Select Items Whose Names Contain... search its own items. What is selected is read back over the
// scripting socket. Find Again did nothing in the project window, and the refrigerator's window
// had no find dialogs.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

const char* const kTopReads[] = {"other", "read1", "read2", "read3"};
const char* const kFrozenReads[] = {"frozenA", "frozenB", "thawed"};

// A refrigerator "Cold" (the first row, names sorted) with three reads, and four reads beside it.
void makeFindProject(const fs::path& path)
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    HXCounted<CPersistentAlignment> fridge = HXCounted<CPersistentAlignment>::Adopt(project->NewRefrigerator());
    fridge->Rename("Cold", false);
    fridge->GetRecord()->SetRefrigerator(true);
    root->AppendChild(fridge.Get(), false, true);
    for (const char* name : kFrozenReads)
        (void)addRead(*project, *fridge, name, "ACGTACGTTTGACCA");
    for (const char* name : kTopReads)
        (void)addRead(*project, *root, name, "GGTACCATTGACA");
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
}

class ProjectFindAgain : public ReadweaverProcess {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        fs::remove(project_);
        ASSERT_NO_FATAL_FAILURE(makeFindProject(project_));
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, "find-again");
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }

    // The names of the listed reads that are selected, in list order; `of` names their container.
    std::string selected(const std::vector<const char*>& names, const std::vector<std::string>& of = {})
    {
        std::string found;
        for (const char* name : names) {
            std::vector<std::string> words{"get", "selected", "fragment", name};
            words.insert(words.end(), of.begin(), of.end());
            if (scriptClient(runtime_, words) == "true")
                found += std::string(found.empty() ? "" : " ") + name;
        }
        return found;
    }
    std::string selectedAtTop() { return selected({std::begin(kTopReads), std::end(kTopReads)}); }
    std::string selectedInFridge()
    {
        return selected({std::begin(kFrozenReads), std::end(kFrozenReads)}, {"of", "refrigerator", "Cold"});
    }

    // A find dialog chosen from the window's Project menu, the text typed, Return (its default
    // button), then Escape for Done.
    void findWith(const std::string& windowTitle, const std::string& item, const std::string& dialog,
                  const std::string& text)
    {
        const std::string shown = "shown \"" + dialog + "\"";
        const int before = occurrences(log_, shown);
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(windowTitle, "Project", item));
        ASSERT_TRUE(waitForMore(log_, shown, before)) << readFile(log_);
        const std::string found = windowNamed(dialog);
        xdotool({"windowactivate", "--sync", found});
        std::this_thread::sleep_for(500ms);
        xdotool({"type", "--delay", "40", text});
        xdotool({"key", "Return"});
        std::this_thread::sleep_for(1s);
        shot();
        xdotool({"key", "Escape"});
        ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    }

    // Ctrl+G over the window; what is selected at the top once it says `wanted` (or after ten
    // seconds).
    std::string findAgain(const std::string& wanted)
    {
        xdotool({"windowactivate", "--sync", window_});
        xdotool({"key", "--clearmodifiers", "ctrl+g"});
        std::string now;
        for (int tries = 0; tries < 50 && (now = selectedAtTop()) != wanted; ++tries)
            std::this_thread::sleep_for(200ms);
        return now;
    }

    // The program's pictures are numbered in the order they are asked for.
    void shot() { screenshot("find-again-" + std::to_string(++shots_) + ".png"); }

    fs::path runtime_;
    std::string window_;
    int shots_ = 0;
};

TEST_F(ProjectFindAgain, CtrlGFindsTheNextItemOfTheNameAndTheRefrigeratorFindsItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(findWith("sample.rwp", "Find", "Find", "read"));
    EXPECT_EQ(selectedAtTop(), "read1");
    EXPECT_EQ(findAgain("read2"), "read2");
    EXPECT_EQ(findAgain("read3"), "read3");

    // Past the last one the alert says so, and the selection stays.
    const int alerts = occurrences(log_, "shown \"\"");
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+g"});
    ASSERT_TRUE(waitForMore(log_, "shown \"\"", alerts)) << readFile(log_);
    shot();
    xdotool({"key", "Return"});
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(selectedAtTop(), "read3");

    // The refrigerator, the first row, opened with a double click.
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"Cold\"")) << readFile(log_);
    std::this_thread::sleep_for(1s);
    const std::string fridge = windowNamed("Cold");
    ASSERT_FALSE(fridge.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", fridge});
    ASSERT_NO_FATAL_FAILURE(findWith("Cold", "Find", "Find", "frozenB"));
    EXPECT_EQ(selectedInFridge(), "frozenB");
    ASSERT_NO_FATAL_FAILURE(
        findWith("Cold", "Select Items Whose Names Contain", "All Items Whose Names Contain", "frozen"));
    EXPECT_EQ(selectedInFridge(), "frozenA frozenB");
    shot();
    // The refrigerator's finds select nothing among the project window's items (the double click
    // left the refrigerator the only one selected there).
    EXPECT_EQ(selectedAtTop(), "");

    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
