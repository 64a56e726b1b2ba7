// Two project-window roads, as a person takes them, each read back over the scripting socket:
// - finding items by name in the project window and in a refrigerator's window: Project > Find...
//   with the name typed and Return, then Ctrl+G (Find Again) for the next item of that name, until
//   the alert says there is none further; in the refrigerator's window Find... and Select Items
//   Whose Names Contain... search its own items. Find Again did nothing in the project window, and
//   the refrigerator's window had no find dialogs;
// - arranging the icons from the Display menu: two reads picked in the list (a click, then a
//   Ctrl-click), the icon view chosen, then Display > Selected Fragments First, Sort Fragments by
//   Length and Sort Fragments by Strand, each of which the icon view answers by arranging its icons;
// - the toolbar's A+ and A- buttons stepping the list's text through its three sizes, kept in the
//   preferences.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <functional>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

const char* const kTopReads[] = {"other", "read1", "read2", "read3"};
const char* const kFrozenReads[] = {"frozenA", "frozenB", "thawed"};

// The program started on a project the case fills, with its scripting socket; pictures named after
// the case.
class ProjectWindowRoad : public ReadweaverProcess {
protected:
    void startOnProject(const std::string& shotName, const std::function<void(CProject&, CPersistentAlignment&)>& fill)
    {
        ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, fill));
        shotName_ = shotName;
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, shotName);
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }
    // The program's pictures are numbered in the order they are asked for.
    void shot() { screenshot(shotName_ + "-" + std::to_string(++shots_) + ".png"); }
    void quit()
    {
        EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
        expectCleanExit();
    }

    fs::path runtime_;
    std::string window_, shotName_;
    int shots_ = 0;
};

class ProjectFindAgain : public ProjectWindowRoad {
protected:
    // A refrigerator "Cold" (the first row, names sorted) with three reads, and four reads beside it.
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(startOnProject("find-again", [](CProject& project, CPersistentAlignment& root) {
            HXCounted<CPersistentAlignment> fridge = HXCounted<CPersistentAlignment>::Adopt(project.NewRefrigerator());
            fridge->Rename("Cold", false);
            fridge->GetRecord()->SetRefrigerator(true);
            root.AppendChild(fridge.Get(), false, true);
            for (const char* name : kFrozenReads)
                (void)addRead(project, *fridge, name, "ACGTACGTTTGACCA");
            for (const char* name : kTopReads)
                (void)addRead(project, root, name, "GGTACCATTGACA");
        }));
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
        ASSERT_TRUE(activate(found, dialog));
        xdotool({"type", "--delay", "40", text});
        const std::size_t entered = logMark(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(programTookInput(log_, entered, "key down in \"" + dialog + "\"", {}));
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
};

TEST_F(ProjectFindAgain, CtrlGFindsTheNextItemOfTheNameAndTheRefrigeratorFindsItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(findWith("sample.rwp", "Find", "Find", "read"));
    EXPECT_EQ(selectedAtTop(), "read1");
    EXPECT_EQ(findAgain("read2"), "read2");
    EXPECT_EQ(findAgain("read3"), "read3");

    // Past the last one the alert says so, and the selection stays.
    const int alerts = alertsSaying(log_);
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+g"});
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    shot();
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(selectedAtTop(), "read3");

    // The refrigerator, the first row, opened with a double click.
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"Cold\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Cold\""));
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

    quit();
}


class IconArrange : public ProjectWindowRoad {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(startOnProject("icon-arrange", [](CProject& project, CPersistentAlignment& root) {
            (void)addRead(project, root, "alpha", "ACGTACGTTT");
            (void)addRead(project, root, "beta", "ACGTACGTTTGACCAGTTAC");
            (void)addRead(project, root, "gamma", "ACGTACGTTTGACCA");
        }));
    }
    // The project's top-level reads in their stored order, once it is `wanted` (or after ten
    // seconds).
    std::string order(const std::string& wanted)
    {
        std::string now;
        for (int tries = 0; tries < 50; ++tries) {
            now.clear();
            for (int at = 1; at <= 3; ++at)
                now += std::string(at > 1 ? " " : "") + scriptClient(runtime_, {"get", "name", "fragment", std::to_string(at)});
            if (now == wanted)
                break;
            std::this_thread::sleep_for(200ms);
        }
        return now;
    }
    // A click on row `row` (from 1) of the list, Ctrl held when asked.
    void clickRow(int row, bool control)
    {
        auto [x, y] = contentPoint(log_, "sample.rwp", 45, 74 + 18 * (row - 1));
        pointerTo(x, y);
        const std::size_t clicked = logMark(log_);
        if (control)
            xdotool({"keydown", "ctrl"});
        xdotool({"click", "1"});
        if (control)
            xdotool({"keyup", "ctrl"});
        // The window's loop may not sleep here (an idle chore of the project keeps it going):
        // the click is waited for as it comes to the window; the socket answers after it.
        ASSERT_TRUE(inputArrived(log_, clicked, "mouse up in \"sample.rwp\""));
    }
    void display(const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Display", item));
    }
};

TEST_F(IconArrange, TheDisplayMenuArrangesTheIcons)
{
    // The list shows the reads by name; gamma is picked first, then alpha.
    xdotool({"windowactivate", "--sync", window_});
    clickRow(3, false);
    clickRow(1, true);
    EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "gamma"}), "true");
    EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "alpha"}), "true");
    EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "beta"}), "false");

    ASSERT_NO_FATAL_FAILURE(display("As Large Icons"));
    // The picked ones first in the order they were picked, then the rest by name; the order is
    // then turned round, so that the first picked lies at the back.
    ASSERT_NO_FATAL_FAILURE(display("Selected Fragments First"));
    EXPECT_EQ(order("beta alpha gamma"), "beta alpha gamma") << readFile(log_);
    shot();
    // Longest first.
    ASSERT_NO_FATAL_FAILURE(display("Sort Fragments by Length"));
    EXPECT_EQ(order("beta gamma alpha"), "beta gamma alpha") << readFile(log_);
    shot();
    // Items without children by the code their records keep (the same for these reads), then by
    // name.
    ASSERT_NO_FATAL_FAILURE(display("Sort Fragments by Strand"));
    EXPECT_EQ(order("alpha beta gamma"), "alpha beta gamma") << readFile(log_);
    shot();

    quit();
}

class ListTextSize : public ProjectWindowRoad {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(startOnProject("text-size", [](CProject& project, CPersistentAlignment& root) {
            (void)addRead(project, root, "alpha", "ACGTACGTTT");
            (void)addRead(project, root, "beta", "ACGTACGTTTGACCAGTTAC");
        }));
    }
    // A click on the toolbar button whose middle lies `fromRight` pixels left of the content's
    // right edge (the window opens as wide as its toolbar, which ends with A- and A+).
    void clickButton(int fromRight)
    {
        const std::string marker = "content \"sample.rwp\" at ";
        const std::string text = readFile(log_);
        std::istringstream line(text.substr(text.rfind(marker) + marker.size()));
        int left = 0, top = 0, width = 0;
        std::string size;
        line >> left >> top >> size >> width;
        xdotool({"windowactivate", "--sync", window_});
        auto [x, y] = contentPoint(log_, "sample.rwp", width - fromRight, 15);
        ASSERT_TRUE(clickPointAndWait(log_, "sample.rwp", x, y));
    }
};


TEST_F(ListTextSize, TheToolbarButtonsStepTheListTextSize)
{
    constexpr int kLarger = 17, kSmaller = 52;
    // From 9 points up to 17, where a third press stays; one step down is 12 points on 17.
    for (int press = 0; press < 3; ++press)
        clickButton(kLarger);
    shot();
    clickButton(kSmaller);
    shot();
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    EXPECT_EQ(preferenceText("ProjectWindowFontSize"), "12");
    EXPECT_EQ(preferenceText("ProjectWindowRowSpacing"), "17");
}

} // namespace
