// The select items dialogs of the project window by comment, by label and by the day of the last
// edit, as a person uses them: the Project menu item chosen with the mouse and the arrow keys, the
// text typed, Return for Select, a click on Select None or on the check box, Escape for Done; the
// phrase menu of the date form chosen with the mouse. What each selected is read back over the
// scripting socket.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Files.h"

#include <cstring>
#include <map>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

struct ListedRead {
    const char* name;
    const char* comment;
    const char* label;
    int daysSinceEdit;
};

// Four reads at the top of the project: comments, labels and last-edit days to tell them apart.
const ListedRead kReads[] = {
    {"alpha", "primer ABC run", "Sequenced", 7},
    {"beta", "abc rerun", "", 3},
    {"gamma", "", "Failed", 30},
    {"delta", "other", "sequenced again", 8},
};

void makeListedProject(const fs::path& path)
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    UInt32 now = 0;
    GetDateTime(&now);
    for (const ListedRead& read : kReads) {
        HXCounted<CPersistentAlignment> fragment = addRead(*project, *root, read.name, "ACGTACGTTTGACCA");
        fragment->GetData()->SetNotes(read.comment, std::int32_t(std::strlen(read.comment)));
        fragment->SetLabel(read.label, read.label[0] ? 1 : 0, false);
        fragment->GetRecord()->SetModificationDate(now - UInt32(read.daysSinceEdit) * 86400u);
    }
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
}

class ReadweaverSelectItems : public ReadweaverProcess {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        fs::remove(project_);
        makeListedProject(project_);
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, "select-items");
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }

    // Project menu, `downs` items down from the top, with Return; the dialog it opens in front.
    void openSelectDialog(int downs, const std::string& item, const std::string& title)
    {
        xdotool({"windowactivate", "--sync", window_});
        openMenu("sample.rwp", "Project");
        // Each press once the menu has moved to the next item.
        for (int press = 0; press < downs; ++press) {
            const int moved = occurrences(log_, "menu \"Project\" at ");
            xdotool({"key", "Down"});
            ASSERT_TRUE(ProcessDriver::waitForMore(log_, "menu \"Project\" at ", moved, 10s))
                << "the Project menu did not follow Down " << press + 1 << "\n" << readFile(log_);
        }
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose " + item)) << readFile(log_);
        const std::string shown = "shown \"" + title + "\"";
        ASSERT_TRUE(waitForMore(log_, shown, shownBefore_[title]++)) << readFile(log_);
        dialog_ = windowNamed(title);
        ASSERT_TRUE(activate(dialog_, title));
        title_ = title;
    }

    // The reads that are selected, in list order, once the dialog has gone.
    std::string selected()
    {
        std::string names;
        for (const ListedRead& read : kReads)
            if (scriptClient(runtime_, {"get", "selected", "fragment", read.name}) == "true")
                names += std::string(names.empty() ? "" : " ") + read.name;
        return names;
    }

    void done()
    {
        xdotool({"key", "Escape"});
        ASSERT_TRUE(windowGone(title_)) << readFile(log_);
    }

    void quit()
    {
        EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
        expectCleanExit();
    }

    fs::path runtime_;
    std::string window_, dialog_, title_;
    std::map<std::string, int> shownBefore_;
};

TEST_F(ReadweaverSelectItems, CommentsAndLabelsSelectWhatTheyHold)
{
    // Select All, Select None, Invert Selection, Select Revertible Items, Names, then Comments.
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(6, "Select Items Whose Comments Contain", "All Items Whose Comments Contain"));
    xdotool({"type", "--delay", "40", "ABC"});
    ASSERT_TRUE(keyAndWait(title_, "Return"));
    screenshot("select-items-1.png");
    done();
    EXPECT_EQ(selected(), "alpha beta");

    // Case Sensitive on (the box at 50, 100 in the dialog), Select None first, then Select.
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(6, "Select Items Whose Comments Contain", "All Items Whose Comments Contain"));
    ASSERT_TRUE(clickAndWait(title_, 295, 135));
    ASSERT_TRUE(clickAndWait(title_, 110, 58));
    clickAt(title_, 200, 24);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "40", "abc"});
    ASSERT_TRUE(keyAndWait(title_, "Return"));
    done();
    EXPECT_EQ(selected(), "beta");

    // The box stays as it was left: labels holding "Seq" with case are alpha's only.
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(7, "Select Items Whose Labels Contain", "All Items Whose Labels Contain"));
    xdotool({"type", "--delay", "40", "Seq"});
    ASSERT_TRUE(keyAndWait(title_, "Return"));
    screenshot("select-items-2.png");
    done();
    EXPECT_EQ(selected(), "alpha beta");
    quit();
}

TEST_F(ReadweaverSelectItems, EditDaysFromTheTypedDateOrAPhrase)
{
    // The tenth item: Edited On. Its field shows today's date; the phrase menu (at 310, 51 in
    // the dialog) puts "1 Week Ago" into it, and Select takes the read edited a week ago.
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(10, "Select Items Edited On", "All Items Edited On"));
    screenshot("select-items-1.png");
    clickAt(title_, 330, 57);
    ASSERT_TRUE(waitForText(log_, "menu \"Phrases\" open")) << readFile(log_);
    for (int press = 0; press < 5; ++press) {
        const int moved = occurrences(log_, "menu \"Phrases\" at ");
        xdotool({"key", "Down"});
        ASSERT_TRUE(ProcessDriver::waitForMore(log_, "menu \"Phrases\" at ", moved, 10s)) << readFile(log_);
    }
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Phrases\" chose ")) << readFile(log_);
    // The phrase in the field, as the program put it there.
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Phrases\" chose "));
    screenshot("select-items-2.png");
    ASSERT_TRUE(keyAndWait(title_, "Return"));
    done();
    EXPECT_EQ(selected(), "alpha");

    // And All Days Since: that day and every later one.
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(10, "Select Items Edited On", "All Items Edited On"));
    ASSERT_TRUE(clickAndWait(title_, 110, 58));
    clickAt(title_, 200, 24);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "40", "8 days ago"});
    ASSERT_TRUE(keyAndWait(title_, "Return"));
    done();
    EXPECT_EQ(selected(), "alpha beta delta");

    // A text that is no date: the alert, and nothing more is selected.
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(10, "Select Items Edited On", "All Items Edited On"));
    ASSERT_TRUE(clickAndWait(title_, 295, 135));
    clickAt(title_, 200, 24);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "40", "someday"});
    const int alertsBefore = alertsSaying(log_);
    const std::size_t typed = logMark(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << readFile(log_);
    // The alert drawn as it waits for its answer.
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"", {}));
    screenshot("select-items-3.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    done();
    EXPECT_EQ(selected(), "");
    quit();
}

// The two check boxes outlive the run: Case Sensitive ticked in the comments form and And All Days
// Since in the date form, the program quit; the preference record holds both at 1956 and 1957,
// and after a restart the boxes come up ticked and Case Sensitive still decides the match.
TEST_F(ReadweaverSelectItems, TheCheckBoxesAreKeptInThePreferenceRecord)
{
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(6, "Select Items Whose Comments Contain", "All Items Whose Comments Contain"));
    ASSERT_TRUE(clickAndWait(title_, 110, 58));
    done();
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(10, "Select Items Edited On", "All Items Edited On"));
    ASSERT_TRUE(clickAndWait(title_, 110, 58));
    done();
    quit();
    const std::string record = readFile(preferenceFile());
    constexpr std::size_t kFindFragmentsOptions = 1956;
    ASSERT_GT(record.size(), kFindFragmentsOptions + 1);
    EXPECT_EQ(record[kFindFragmentsOptions], 1) << "Case Sensitive";
    EXPECT_EQ(record[kFindFragmentsOptions + 1], 1) << "And All Days Since";

    fs::remove(log_);
    window_ = launchWithSocket(runtime_, "select-items-again");
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    shownBefore_.clear();
    ASSERT_NO_FATAL_FAILURE(openSelectDialog(6, "Select Items Whose Comments Contain", "All Items Whose Comments Contain"));
    screenshot("select-items-again-1.png");
    ASSERT_TRUE(clickAndWait(title_, 295, 135));
    clickAt(title_, 200, 24);
    xdotool({"type", "--delay", "40", "abc"});
    ASSERT_TRUE(keyAndWait(title_, "Return"));
    done();
    EXPECT_EQ(selected(), "beta");
    quit();
}

} // namespace
