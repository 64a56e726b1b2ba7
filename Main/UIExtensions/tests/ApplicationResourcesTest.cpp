// The application's own resources read while another resource file is current, and long file
// names read back from the catalogue.
#include "Main/UIExtensions/ApplicationResources.h"

#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDirector.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Checks reads from the application's resource file, long file names and right clicks, with a
// scratch resource file open on top. SetUp opens the application's file first and the scratch file
// second, which leaves the scratch file current; the resource test depends on that order. The
// click test uses the same fixture for the window template in the application's resources, and
// builds its own small application, desktop and document around it.
class ApplicationResources : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        mine = std::make_unique<ScratchResourceFile>();
        ASSERT_GT(mine->File(), 0);
    }
    void TearDown() override
    {
        // The scratch file is let go while the platform that holds it open is still in its working
        // state.
        mine.reset();
        Platform::ResetPlatformForTests();
    }

    std::unique_ptr<ScratchResourceFile> mine;
};

TEST_F(ApplicationResources, TheApplicationsOwnEvenWhenAnotherFileIsCurrent)
{
    // List 3000 is in both files and 3999 in the scratch file alone, so the answers below tell
    // which file was read.
    mine->AddStringList(3000, {"mine"});
    mine->AddStringList(3999, {"only mine"});
    ASSERT_EQ(CurResFile(), mine->File());
    Str255 text;
    // The plain call starts at the current file and finds "mine"; the application's variant, with
    // the same numbers, must pass over it.
    GetIndString(text, 3000, 1);
    EXPECT_EQ(PascalToString(text), "mine");
    GetApplicationIndString(text, 3000, 1);
    EXPECT_EQ(PascalToString(text), "An unexpected error occurred.");
    EXPECT_EQ(CurResFile(), mine->File()); // the current file is given back
    // The list exists in the current file, yet the answer is null: this search stays within the
    // application's file.
    EXPECT_EQ(Get1ApplicationResource(FOUR_CHAR_CODE("STR#"), 3999), nullptr);
    EXPECT_NE(GetApplicationResource(FOUR_CHAR_CODE("SICN"), 198), nullptr);
}

TEST_F(ApplicationResources, LongFileNamesComeFromTheCatalogue)
{
    // The second name has 51 characters, more than the 31 of a classic HFS name, so a spec's short
    // name cannot hold it whole.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"short", "reads.fasta"},
        {"long", "a_sequencing_run_with_a_rather_long_file_name.fasta"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the file exists on disk
        // before its spec is made.
        std::ofstream(mine->Folder() + "/" + c.file) << "x";
        FSSpec spec;
        ASSERT_EQ(FSSpecFromPOSIXPath(mine->Folder() + "/" + c.file, &spec), noErr) << c.name;
        Str255 name;
        ASSERT_EQ(GetLongFileName(&spec, name), noErr) << c.name;
        EXPECT_EQ(PascalToString(name), c.file) << c.name;
    }
}

} // namespace

namespace {

// A window of the 'WIND' 200 template that notes the right clicks it is told of.
class RightClickWindow : public InterceptRightClickWindow {
public:
    using InterceptRightClickWindow::InterceptRightClickWindow;
    void HandleRightClick(Point global) override { heard.push_back(global); }
    std::vector<Point> heard;
};

// A director with one window of the recording kind, made and selected in its constructor.
class RightClickDocument : public CDirector {
public:
    explicit RightClickDocument(CDirectorOwner* owner) : CDirector(owner)
    {
        window = new RightClickWindow(200, false, this);
        // The window is kept twice: window_ is the director's own member, while window has the
        // exact type, through which the test reads heard.
        window_ = window;
        window->Select();
    }
    RightClickWindow* window = nullptr;
};

TEST_F(ApplicationResources, ControlClicksReachTheRightClickHandler)
{
    auto* application = new CDirectorOwner;
    // The desktop and the target are in place before the document makes and selects its window.
    gDesktop = new CDesktop(application);
    gTarget = application;
    auto* document = new RightClickDocument(application);
    // LocalToGlobal converts from the current port, so the window's port with origin (0, 0) must
    // be set before the point is converted.
    SetPort(GetWindowPort(document->window->GetMacWindow()));
    SetOrigin(0, 0);
    Point global{20, 20};
    LocalToGlobal(&global);
    const struct {
        const char* name;
        EventModifiers modifiers;
        std::size_t heard;
    } cases[] = {{"plain click", 0, 0}, {"control-click", controlKey, 1}};
    for (const auto& c : cases) {
        EventRecord event{};
        event.what = mouseDown;
        event.where = global;
        event.modifiers = c.modifiers;
        EventRecord up{};
        up.what = mouseUp;
        up.where = global;
        // The release is queued before the press is dispatched, so code that follows the mouse
        // until the button comes up finds its end.
        Platform::PostEventRecord(up);
        document->window->DispatchClick(&event);
        // heard grows over both rounds: still 0 after the plain click, 1 after the control-click.
        EXPECT_EQ(document->window->heard.size(), c.heard) << c.name;
    }
    EXPECT_EQ(document->window->heard.back().v, global.v);
    // The application goes before the desktop, and both globals are cleared so that no later test
    // meets a deleted object.
    delete application;
    delete gDesktop;
    gDesktop = nullptr;
    gTarget = nullptr;
}

} // namespace
