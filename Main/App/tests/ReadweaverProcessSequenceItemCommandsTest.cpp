// A sequence window's commands about its item as a whole, as a person uses them: the read's window
// opened with a double click on its row, the commands chosen from the Project menu with the arrow
// keys and the Accept button clicked in the window of the read's experimental data, after the read
// was renamed from the project window (both windows take the new name). What each did
// is read from the project file the program saved, without the program; the windows that open are
// judged by the X server's pixels.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <cstring>

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"
#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr const char* kRead = "lone read";
constexpr const char* kRenamed = "renamed read";
constexpr const char* kComplement = "AAAACTGGTCA";
// The strip row's Exp. Data button (and Accept in its place).
constexpr int kDataButtonH = 502;

class ReadweaverSequenceItemCommands : public ReadweaverProcess {
protected:
    // The sample project with the lone read's bases kept as its experimental data, as an import
    // keeps them.
    void makeProjectWithExperimentalData()
    {
        ASSERT_NO_FATAL_FAILURE(makeProject(project_));
        CProjectFactory factory;
        HXCounted<CProject> project;
        FSSpec location{};
        ASSERT_EQ(FSSpecFromPOSIXPath(project_.string(), &location), noErr);
        bool readOnly = false;
        OpenProject(factory, project, -1, location, readOnly, false);
        ASSERT_NE(project.Get(), nullptr);
        CPersistentAlignment* read = project->GetRootFolder()->GetChild(2);
        ASSERT_EQ(read->GetName(), kRead);
        read->GetData()->SaveOriginalData(DataKind::kBases, *CAmbiguityMgr::Instance());
        ASSERT_TRUE(project->GetDatabase()->Save(nullptr));
    }

    // The program on the project, the lone read (the second row) opened in its window, which is
    // in front when this returns.
    void openLoneRead(const std::string& shot)
    {
        launch({"RW_SCREENSHOT=" + screenshotPath(shot).string()});
        projectWindow_ = projectWindow();
        ASSERT_FALSE(projectWindow_.empty()) << readFile(log_);
        xdotool({"windowactivate", "--sync", projectWindow_});
        auto [x, y] = contentPoint(log_, "sample.rwp", 25, 74 + 16);
        pointerTo(x, y);
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kRead + "\"")) << readFile(log_);
        editor_ = windowNamed(kRead);
        ASSERT_FALSE(editor_.empty());
        ASSERT_TRUE(activate(editor_, kRead));
    }

    // Chooses the item of the read's window's Project menu.
    void chooseInRead(const std::string& item, const std::string& shot = {})
    {
        xdotool({"windowactivate", "--sync", editor_});
        const std::string chose = "menu \"Project\" chose ";
        const int before = occurrences(log_, chose);
        openMenu(kRead, "Project");
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "Project", item, &why)) << why << "\n" << readFile(log_);
        if (!shot.empty())
            screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, chose, before)) << readFile(log_);
        const std::string text = readFile(log_);
        const std::size_t at = text.rfind(chose) + chose.size();
        ASSERT_EQ(text.substr(at, text.find('\n', at) - at), item) << text;
    }

    // Waits until the window with the title is on the screen and drawn (more than one colour).
    bool drawnOnScreen(const std::string& title)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return false;
        for (int tries = 0; tries < 100; ++tries) {
            ScreenPixels::Area area;
            if (unsigned long window = screen.find(title); window && screen.place(window, &area) && screen.colours(area) > 1)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Waits until no window with the title is on the screen (xdotool's name search takes the
    // title's braces for a pattern).
    bool goneFromScreen(const std::string& title)
    {
        ScreenPixels::XScreen screen;
        for (int tries = 0; tries < 100 && screen.open(); ++tries) {
            if (!screen.find(title))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Saves the project from its window (Ctrl+S) and quits without a question.
    void saveAndQuit()
    {
        ASSERT_TRUE(activate(projectWindow_, "sample.rwp"));
        ASSERT_TRUE(keyAndWait("sample.rwp", "ctrl+s"));
        const std::string quitKey = "key down in \"sample.rwp\"";
        const int keys = occurrences(log_, quitKey);
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        // Escape, after the program has the key, for whatever it might ask before it ends.
        ASSERT_TRUE(ProcessDriver::waitForMore(log_, quitKey, keys, 10s)) << readFile(log_);
        xdotool({"key", "Escape"});
        expectCleanExit();
    }

    static std::string lettersOf(const std::vector<std::uint8_t>& codes)
    {
        std::string letters;
        for (std::uint8_t code : codes)
            letters += char(CAmbiguityMgr::Instance()->GetLetterForCode(code, true));
        return letters;
    }

    std::string projectWindow_, editor_;
};

TEST_F(ReadweaverSequenceItemCommands, ComplementShuffledCopyAndCommentsFromTheSequenceWindowsProjectMenu)
{
    ASSERT_NO_FATAL_FAILURE(openLoneRead("sequence-item"));
    ASSERT_NO_FATAL_FAILURE(chooseInRead("Comments\xE2\x80\xA6", "sequence-item-1.png"));
    const std::string comments = std::string("{Comments} ") + kRead;
    ASSERT_TRUE(drawnOnScreen(comments)) << readFile(log_);
    screenshot("sequence-item-2.png");
    const std::string commentWindow = windowNamed(comments);
    ASSERT_FALSE(commentWindow.empty());
    xdotool({"windowactivate", "--sync", commentWindow});
    clickAt(comments, 100, 60);
    xdotool({"type", "--delay", "40", "checked by hand"});
    screenshot("sequence-item-3.png");
    // The notes are kept as the window gives up the front.
    ASSERT_TRUE(activate(projectWindow_, "sample.rwp"));

    ASSERT_NO_FATAL_FAILURE(chooseInRead("Complement"));
    ASSERT_NO_FATAL_FAILURE(chooseInRead("Add Shuffled Copies to Project"));
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Project\" chose Add Shuffled Copies to Project"));
    screenshot("sequence-item-4.png");
    saveAndQuit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 3) << "the shuffled copy beside the read";
    CPersistentAlignment* read = root->GetChild(2);
    ASSERT_EQ(read->GetName(), kRead);
    EXPECT_EQ(lettersOf(read->GetData()->GetKeptBases()), kComplement) << "complemented where they stand, not reversed";
    EXPECT_EQ(read->GetData()->GetNotes(), "checked by hand");
    std::string copied = lettersOf(root->GetChild(3)->GetData()->GetKeptBases()), original = kComplement;
    std::sort(copied.begin(), copied.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(copied, original) << "a copy of the bases in another order";
    EXPECT_NE(root->GetChild(3)->GetName(), kRead);
}

TEST_F(ReadweaverSequenceItemCommands, TheExperimentalDataWindowAcceptsTheEditedBases)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithExperimentalData());
    ASSERT_NO_FATAL_FAILURE(openLoneRead("accept-data"));
    ASSERT_NO_FATAL_FAILURE(chooseInRead("Complement"));
    // The Exp. Data button stands before the Overview button at the strip row's end.
    clickAt(kRead, kDataButtonH, 15);
    const std::string oldView = std::string("{Experimental Data} ") + kRead;
    ASSERT_TRUE(waitForText(log_, "shown \"" + oldView + "\"")) << readFile(log_);
    ASSERT_TRUE(drawnOnScreen(oldView)) << readFile(log_);
    screenshot("accept-data-1.png");

    // Renamed from the project window (Project > Rename Item..., the read still its selected
    // item), the read retitles its window and its experimental data's window, whose item takes
    // the new name too.
    ASSERT_TRUE(activate(projectWindow_, "sample.rwp"));
    const int named = occurrences(log_, "shown \"Name\"");
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Rename Item"));
    ASSERT_TRUE(waitForMore(log_, "shown \"Name\"", std::size_t(named))) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Name"), "Name"));
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "40", kRenamed});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Name\"", {}, 20s, int(std::strlen(kRenamed))));
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Name")) << readFile(log_);
    const std::string view = std::string("{Experimental Data} ") + kRenamed;
    EXPECT_TRUE(drawnOnScreen(kRenamed)) << "the read's window kept its old title\n" << readFile(log_);
    EXPECT_TRUE(drawnOnScreen(view)) << "the experimental data's window kept its old title\n" << readFile(log_);
    EXPECT_TRUE(goneFromScreen(oldView)) << readFile(log_);
    screenshot("accept-data-2.png");

    // In its place the view's window has Accept; the alert takes Return for Accept.
    ASSERT_TRUE(clickAndWait(view, kDataButtonH, 15));
    screenshot("accept-data-3.png");
    clickAt("", 330, 95);
    ASSERT_TRUE(goneFromScreen(view)) << readFile(log_);
    screenshot("accept-data-4.png");
    saveAndQuit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* read = project->GetRootFolder()->GetChild(2);
    ASSERT_EQ(read->GetName(), kRenamed);
    COriginalData* original = read->GetData()->GetOriginalData();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(lettersOf(original->ReadBases()), kComplement) << "the complemented bases are the experimental data now";
}

TEST_F(ReadweaverSequenceItemCommands, CircularGenomeSizeFromTheWindowOfAReferenceSequence)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithExperimentalData());
    ASSERT_NO_FATAL_FAILURE(openLoneRead("genome-size-window"));
    ASSERT_NO_FATAL_FAILURE(chooseInRead("Reference Sequence"));
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Project\" chose Reference Sequence"));
    // Marking a reference may tell of it in a message; Return answers it.
    screenshot("genome-size-window-1.png");
    ASSERT_TRUE(keyAndWait("", "Return"));

    ASSERT_NO_FATAL_FAILURE(chooseInRead("Circular Genome Size\xE2\x80\xA6"));
    ASSERT_TRUE(drawnOnScreen("Circular Genome Size")) << readFile(log_);
    clickAt("Circular Genome Size", 25, 23);
    xdotool({"type", "--delay", "40", "5386"});
    screenshot("genome-size-window-2.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Circular Genome Size")) << readFile(log_);
    saveAndQuit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* read = project->GetRootFolder()->GetChild(2);
    ASSERT_EQ(read->GetName(), kRead);
    EXPECT_EQ(read->GetData()->GetCircularLength(), 5386);
}

} // namespace
