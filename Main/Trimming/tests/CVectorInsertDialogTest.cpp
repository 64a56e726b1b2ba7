// The vector insertion sites dialog in a running application: its pane copied to the clipboard as
// a picture that holds what the pane shows.
#include "Main/Trimming/CVectorInsertDialog.h"

#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>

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
