// Get Info as a person reaches it: the project window's first item clicked, Project > Get Info,
// a comment typed into the window that opens; quitting with the window still open asks whether to
// save (the typing changed the project), Return saves, and the saved project holds the comment.
// Screenshots of the menu, of the window before and after the typing and of the question are
// taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The title of the first window shown whose title starts with the prefix, empty when none came.
std::string shownTitleStartingWith(const fs::path& log, const std::string& prefix)
{
    const std::string mark = "shown \"" + prefix;
    if (!waitForText(log, mark))
        return {};
    const std::string text = readFile(log);
    const std::size_t at = text.find(mark) + 7;
    return text.substr(at, text.find('"', at) - at);
}

// The notes of the root's first child, or of a child of that child, named `name`.
std::string notesOf(CPersistentAlignment& root, const std::string& name)
{
    for (std::int32_t index = 1; index <= root.CountChildren(); ++index) {
        CPersistentAlignment* child = root.GetChild(index);
        if (child->GetName() == name)
            return child->GetData()->GetNotes();
        if (child->CountChildren() > 0) {
            const std::string inner = notesOf(*child, name);
            if (!inner.empty())
                return inner;
        }
    }
    return {};
}

TEST_F(ReadweaverProcess, GetInfoFromTheProjectMenuKeepsATypedComment)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("get-info").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));

    // Project: with the contig selected, Get Info comes after ten enabled items (Refresh Item
    // List is off).
    ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "Project"));
    ASSERT_TRUE(pressInMenu(log_, "Project", "Down", 11));
    screenshot("get-info-1.png"); // the menu open on Get Info
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Get Info")) << readFile(log_);
    const std::string title = shownTitleStartingWith(log_, "Get Info - ");
    ASSERT_FALSE(title.empty()) << readFile(log_);
    const std::string item = title.substr(std::string("Get Info - ").size());
    ASSERT_TRUE(activate(shownWindowNamed(title), title));
    screenshot("get-info-2.png");

    // The comment field is the window's target from the start.
    ASSERT_TRUE(typeAndReceived(title, "primer B"));
    screenshot("get-info-3.png");

    // Quit with the window open: the project asks to be saved, and Return saves it once the
    // question has the activation.
    const int asked = occurrences(log_, "alert says");
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(waitForMore(log_, "alert says", asked, 20s)) << "no question at the quit\n" << readFile(log_);
    screenshot("get-info-4.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    expectCleanExit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    ASSERT_NE(project->GetRootFolder(), nullptr);
    EXPECT_EQ(notesOf(*project->GetRootFolder(), item), "primer B") << item << "\n" << readFile(log_);
}

} // namespace
