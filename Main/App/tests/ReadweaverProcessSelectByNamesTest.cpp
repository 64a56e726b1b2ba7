// Selecting project items by their own names and by the names of the fragments they hold, as a
// person does it: the Project menu item chosen with the arrow keys, a click on the Case Sensitive
// box and on Select None, the text typed, Return for Select, Escape for Done. What each selected
// is read back over the scripting socket.
#include "Main/App/tests/ReadweaverProcessFixture.h"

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

void makeNamedProject(const fs::path& path)
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    const std::pair<const char*, std::vector<const char*>> contigs[] = {
        {"Contig[0001]", {"Walk-A12", "walk-b07"}},
        {"Kinase locus", {"exon2-R", "Walk-A12x"}},
    };
    for (const auto& [name, members] : contigs) {
        HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
        contig->Rename(name, false);
        root->AppendChild(contig.Get(), false, true);
        for (const char* member : members)
            (void)addRead(*project, *contig, member, "ACGTACGTTTGACCA");
        (void)contig->GetChildExtent();
    }
    (void)addRead(*project, *root, "kinase-f", "TTTTGACCAGT");
    (void)addRead(*project, *root, "Primer walk", "GGTACCATTGACA");
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
}

class ReadweaverSelectByNames : public ReadweaverProcess {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        fs::remove(project_);
        makeNamedProject(project_);
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, "select-names");
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }

    // Project menu, `downs` items from the top, then the pattern typed (with the Case Sensitive box
    // clicked first when asked; the box keeps its state between dialogs) and Return for Select.
    void selectWith(int downs, const std::string& item, const std::string& title, const std::string& pattern,
                    bool toggleCase = false)
    {
        xdotool({"windowactivate", "--sync", window_});
        openMenu("sample.rwp", "Project");
        std::this_thread::sleep_for(300ms);
        for (int press = 0; press < downs; ++press)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose " + item)) << readFile(log_);
        ASSERT_TRUE(waitForMore(log_, "shown \"" + title + "\"", shownBefore_[title]++)) << readFile(log_);
        const std::string dialog = windowNamed(title);
        xdotool({"windowactivate", "--sync", dialog});
        std::this_thread::sleep_for(500ms);
        if (toggleCase) {
            clickAt(title, 110, 58);
            std::this_thread::sleep_for(300ms);
        }
        // Select None in the dialog, so that each step starts from nothing selected.
        clickAt(title, 295, 135);
        std::this_thread::sleep_for(300ms);
        clickAt(title, 200, 24);
        xdotool({"key", "--clearmodifiers", "ctrl+a"});
        xdotool({"type", "--delay", "40", pattern});
        xdotool({"key", "Return"});
        std::this_thread::sleep_for(1s);
        screenshot("select-names-" + std::to_string(++shots_) + ".png");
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

    fs::path runtime_;
    std::string window_;
    std::map<std::string, int> shownBefore_;
    int shots_ = 0;
};

TEST_F(ReadweaverSelectByNames, OwnNamesAndHeldFragmentNamesSelectTheirItems)
{
    // Names Contain, without case: "kinase" is in one contig's name and one read's.
    ASSERT_NO_FATAL_FAILURE(selectWith(5, "Select Items Whose Names Contain", "All Items Whose Names Contain", "kinase"));
    EXPECT_EQ(selected(), "Kinase locus, kinase-f");

    // With case the capital K is wanted: only the contig.
    ASSERT_NO_FATAL_FAILURE(
        selectWith(5, "Select Items Whose Names Contain", "All Items Whose Names Contain", "Kinase", true));
    EXPECT_EQ(selected(), "Kinase locus");

    // Holding a fragment named exactly "Walk-A12" (case still on): the first contig only, since
    // the second holds "Walk-A12x", which merely contains it.
    ASSERT_NO_FATAL_FAILURE(selectWith(8, "Select Items Holding a Fragment Named",
                                       "All Items That Contain A Fragment Named", "Walk-A12"));
    EXPECT_EQ(selected(), "Contig[0001]");

    // Holding a fragment whose name contains "walk", case turned off again: both contigs; the
    // loose read named "Primer walk" holds no fragments and stays out.
    ASSERT_NO_FATAL_FAILURE(selectWith(9, "Select Items Holding a Fragment Name Containing",
                                       "All Items That Contain A Fragment Name Containing", "walk", true));
    EXPECT_EQ(selected(), "Contig[0001], Kinase locus");

    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
