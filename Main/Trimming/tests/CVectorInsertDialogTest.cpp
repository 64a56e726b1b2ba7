// The vector insertion sites dialog in a running application: its pane copied to the clipboard as
// a picture that holds what the pane shows; the library dialog's library kept between sessions.
#include "Main/Trimming/CVectorInsertDialog.h"

#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class VectorInsertDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        stopApplication();
    }
};

} // namespace

TEST_F(VectorInsertDialog, ThePaneCopiesItselfAsAPicture)
{
    std::vector<std::uint8_t> window(kVectorWindowLength, 1);
    VectorSite site;
    site.enzyme = "EcoRI";
    site.selected = true;
    site.forwardCut = 30;
    site.reverseCut = 180;
    CVectorInsertDialog dialog(app, "pTest19", {site}, "One site of the polylinker.", window);
    dialog.GetWindow()->Show();
    // The plain application keeps no clipboard of its own; the program's does.
    CClipboard clipboard(app, false);
    dialog.dlg.pane.HandleCommand(cmdCopyVectorPicture);
    Handle block = NewHandle(0);
    ASSERT_TRUE(gClipboard->GetScrapData(FOUR_CHAR_CODE("PICT"), block));
    ASSERT_GT(GetHandleSize(block), 10);
    const std::vector<std::string> texts = textsOf(reinterpret_cast<PicHandle>(block));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "EcoRI"), texts.end()) << testing::PrintToString(texts);
    DisposeHandle(block);
}

// The vector library is found again in a later session through the alias the preferences keep:
// the dialog opens on it without asking for a file; once the file is gone the user is asked.
TEST_F(VectorInsertDialog, TheLibraryIsFoundAgainThroughTheStoredAlias)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-vector-alias-" + std::to_string(::getpid()));
    const std::filesystem::path preferencesFolder = folder.string() + "-preferences";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(preferencesFolder);
    CreatePreferenceManager(preferencesFolder.string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    const std::filesystem::path path = folder / "my vectors.txt";
    std::ofstream(path) << "Vector library\n\\\\\\\nENTRY   PDEMO   \nPOLYLINKER EcoRI\nSEQUENCE\n  1 "
                        << std::string(300, 'A') << "\n";
    RememberedVectorLibrary().clear();
    EXPECT_EQ(StoredVectorLibrary(), "") << "nothing stored yet";

    StoreVectorLibraryAlias(path.string());
    Handle stored = nullptr;
    ASSERT_EQ(ThePreferenceManager()->ReadPreferenceResource(FOUR_CHAR_CODE("alis"), 500, &stored), noErr)
        << "kept in the preference file's resources";
    DisposeHandle(stored);
    EXPECT_EQ(StoredVectorLibrary(), path.string());
    // A later session reads the preference file again.
    ReleasePreferenceManager();
    CreatePreferenceManager(preferencesFolder.string());
    // A later session: nothing remembered in memory; the dialog opens on the stored library and
    // is cancelled with Escape, with no file dialog asked for.
    Platform::SetResponderScript("always alert * -> item 1\nopen dialog -> cancel");
    {
        CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kRowMode);
        EventRecord escape{};
        escape.what = keyDown;
        escape.message = 27 | (53u << 8);
        ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
        EXPECT_EQ(dialog.Run(), 101);
        ASSERT_EQ(dialog.dlg.list.names.size(), 1u);
        EXPECT_EQ(dialog.dlg.list.names[0], "PDEMO");
    }
    for (const std::string& entry : Platform::ResponderLog())
        EXPECT_EQ(entry.find("open dialog"), std::string::npos) << entry;

    // The file gone: the alias finds nothing, and the user is asked for a library.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(StoredVectorLibrary(), "");
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1\nalways open dialog -> cancel");
    {
        CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kRowMode);
        EXPECT_EQ(dialog.Run(), 101);
    }
    bool asked = false;
    for (const std::string& entry : Platform::ResponderLog())
        asked = asked || entry.find("open dialog") != std::string::npos;
    EXPECT_TRUE(asked) << Platform::ResponderLog().size();
    ReleasePreferenceManager();
    std::filesystem::remove_all(preferencesFolder);
}
