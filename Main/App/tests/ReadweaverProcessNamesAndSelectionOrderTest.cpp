// The project window's own items chosen and ordered by name, as a person does it. Selecting by the
// items' names and by the names of the fragments they hold: the Project menu item chosen with the
// arrow keys, a click on the Case Sensitive box and on Select None, the text typed, Return for
// Select, Escape for Done; what each selected is read back over the scripting socket. And
// arranging large icons by selection: Display > As Large Icons, two reads selected one after the
// other, Display > Selected Fragments First and Ctrl+S; the icons are laid out in the order of
// selection, the project keeps that order, and only the drawing order is turned round, so that the
// first selected lies at the back.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <map>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

struct ListedItem {
    const char* kind; // "contig" or "fragment", as the scripting names them
    const char* name;
};

// Top-level items in list order: two contigs with members of their own and two loose reads.
const ListedItem kItems[] = {
    {"contig", "Contig[0001]"},
    {"contig", "Kinase locus"},
    {"fragment", "kinase-f"},
    {"fragment", "Primer walk"},
};

void fillNamedProject(CProject& project, CPersistentAlignment& root)
{
    const std::pair<const char*, std::vector<const char*>> contigs[] = {
        {"Contig[0001]", {"Walk-A12", "walk-b07"}},
        {"Kinase locus", {"exon2-R", "Walk-A12x"}},
    };
    for (const auto& [name, members] : contigs) {
        HXCounted<CPersistentAlignment> contig = project.NewContigHandle();
        contig->Rename(name, false);
        root.AppendChild(contig.Get(), false, true);
        for (const char* member : members)
            (void)addRead(project, *contig, member, "ACGTACGTTTGACCA");
        (void)contig->GetChildExtent();
    }
    (void)addRead(project, root, "kinase-f", "TTTTGACCAGT");
    (void)addRead(project, root, "Primer walk", "GGTACCATTGACA");
}

// The project window over a sample project that the case fills, with the scripting socket.
class ReadweaverProjectWindowCase : public ReadweaverProcess {
protected:
    virtual void fill(CProject& project, CPersistentAlignment& root) = 0;

    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [this](CProject& project, CPersistentAlignment& root) { fill(project, root); }));
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, "project-items");
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }

    // The item of the project window's menu, with Return.
    void chooseInProjectWindow(const std::string& menu, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        chooseFromMenu("sample.rwp", menu, item);
    }
    // One of the Project menu's select dialogs, in front once shown.
    void openSelectDialog(const std::string& item, const std::string& title)
    {
        ASSERT_NO_FATAL_FAILURE(chooseInProjectWindow("Project", item));
        ASSERT_TRUE(waitForMore(log_, "shown \"" + title + "\"", shownBefore_[title]++)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(title), title));
    }

    fs::path runtime_;
    std::string window_;
    std::map<std::string, int> shownBefore_;
};

class ReadweaverSelectByNames : public ReadweaverProjectWindowCase {
protected:
    void fill(CProject& project, CPersistentAlignment& root) override { fillNamedProject(project, root); }

    // The select dialog, then the pattern typed (with the Case Sensitive box clicked first when
    // asked; the box keeps its state between dialogs) and Return for Select.
    void selectWith(const std::string& item, const std::string& title, const std::string& pattern,
                    bool toggleCase = false)
    {
        ASSERT_NO_FATAL_FAILURE(openSelectDialog(item, title));
        if (toggleCase) {
            ASSERT_TRUE(clickAndWait(title, 110, 58));
        }
        // Select None in the dialog, so that each step starts from nothing selected.
        ASSERT_TRUE(clickAndWait(title, 295, 135));
        clickAt(title, 200, 24);
        xdotool({"key", "--clearmodifiers", "ctrl+a"});
        xdotool({"type", "--delay", "40", pattern});
        const std::size_t entered = logMark(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(programTookInput(log_, entered, "key down in \"" + title + "\"", {}));
        screenshot("project-items-" + std::to_string(++shots_) + ".png");
        xdotool({"key", "Escape"});
        ASSERT_TRUE(windowGone(title)) << readFile(log_);
    }

    // The selected items in list order.
    std::string selected()
    {
        std::string names;
        for (const ListedItem& item : kItems)
            if (scriptClient(runtime_, {"get", "selected", item.kind, item.name}) == "true")
                names += std::string(names.empty() ? "" : ", ") + item.name;
        return names;
    }

    int shots_ = 0;
};

TEST_F(ReadweaverSelectByNames, OwnNamesAndHeldFragmentNamesSelectTheirItems)
{
    // Names Contain, without case: "kinase" is in one contig's name and one read's.
    ASSERT_NO_FATAL_FAILURE(selectWith("Select Items Whose Names Contain", "All Items Whose Names Contain", "kinase"));
    EXPECT_EQ(selected(), "Kinase locus, kinase-f");

    // With case the capital K is wanted: only the contig.
    ASSERT_NO_FATAL_FAILURE(
        selectWith("Select Items Whose Names Contain", "All Items Whose Names Contain", "Kinase", true));
    EXPECT_EQ(selected(), "Kinase locus");

    // Holding a fragment named exactly "Walk-A12" (case still on): the first contig only, since
    // the second holds "Walk-A12x", which merely contains it.
    ASSERT_NO_FATAL_FAILURE(selectWith("Select Items Holding a Fragment Named",
                                       "All Items That Contain A Fragment Named", "Walk-A12"));
    EXPECT_EQ(selected(), "Contig[0001]");

    // Holding a fragment whose name contains "walk", case turned off again: both contigs; the
    // loose read named "Primer walk" holds no fragments and stays out.
    ASSERT_NO_FATAL_FAILURE(selectWith("Select Items Holding a Fragment Name Containing",
                                       "All Items That Contain A Fragment Name Containing", "walk", true));
    EXPECT_EQ(selected(), "Contig[0001], Kinase locus");

    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();
}

class ReadweaverArrangeBySelection : public ReadweaverProjectWindowCase {
protected:
    void fill(CProject& project, CPersistentAlignment& root) override
    {
        for (const char* name : {"a-read", "b-read", "c-read"})
            (void)addRead(project, root, name, "ACGTACGTTTGACCA");
    }

    // Selects the items whose names hold the text, adding to the selection.
    void selectNamed(const std::string& text)
    {
        const std::string title = "All Items Whose Names Contain";
        ASSERT_NO_FATAL_FAILURE(openSelectDialog("Select Items Whose Names Contain", title));
        xdotool({"type", "--delay", "40", text});
        const std::size_t entered = logMark(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(programTookInput(log_, entered, "key down in \"" + title + "\"", {}));
        xdotool({"key", "Escape"});
        ASSERT_TRUE(windowGone(title)) << readFile(log_);
    }
};

TEST_F(ReadweaverArrangeBySelection, IconsFollowTheSelectionOrderAndTheProjectKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(chooseInProjectWindow("Display", "As Large Icons"));
    ASSERT_NO_FATAL_FAILURE(chooseInProjectWindow("Project", "Select None"));
    ASSERT_NO_FATAL_FAILURE(selectNamed("c-read"));
    ASSERT_NO_FATAL_FAILURE(selectNamed("a-read"));
    ASSERT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "b-read"}), "false");
    // Enabled from the top of Display for two selected reads in the icon view: the three views,
    // four consensus kinds and Reference Fills Gaps, Redraw All Windows and the seven drawing
    // switches, four Sort Fragments items, then Selected Fragments First.
    ASSERT_NO_FATAL_FAILURE(chooseInProjectWindow("Display", "Selected Fragments First"));
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Selected Fragments First"));
    screenshot("project-items-1.png");
    // Drawn last to first: the first selected read at the back, the unselected one in front.
    EXPECT_EQ(scriptClient(runtime_, {"get", "name", "fragment", "1"}), "b-read");
    EXPECT_EQ(scriptClient(runtime_, {"get", "name", "fragment", "3"}), "c-read");

    ASSERT_TRUE(activate(window_, "sample.rwp"));
    ASSERT_TRUE(keyAndWait("sample.rwp", "ctrl+s"));

    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();

    // The stored order is the arranged one, selected reads first in their order, then the rest.
    HXCounted<CProject> saved = savedProject();
    ASSERT_TRUE(saved);
    CPersistentAlignment* root = saved->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 3);
    std::string order;
    for (std::int32_t index = 1; index <= 3; ++index)
        order += (index > 1 ? " " : "") + root->GetChild(index)->GetName();
    EXPECT_EQ(order, "c-read a-read b-read");
}

} // namespace
