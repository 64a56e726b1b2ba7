// The circular genome size dialog drawn in the running application: its controls' texts and the
// recent sizes in its table; a person's look at it is written where RW_SCREENSHOT_DIR says.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/CGelApp.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CWindow.h"
#include "Main/Restriction/CircularGenomeSizeDialog.h"

#include <gtest/gtest.h>

#include "Platform/UI/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Opens the genome size dialog on a made-up circular item, draws it to the recording screen and to
// an image at once, and looks for the expected texts in the recording. The recent sizes are shared
// beyond a single test, so they are emptied before and after each one.
class CircularGenomeSizeLook : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-circular", "always alert * -> item 1");
        RecentGenomeSizes().clear();
    }
    void TearDown() override
    {
        RecentGenomeSizes().clear();
        ApplicationTest::ApplicationFixture<CGelApp>::TearDown();
    }
};

} // namespace

TEST_F(CircularGenomeSizeLook, TheDialogDrawsItsControlsAndRecentSizes)
{
    // These two sizes can only reach the dialog through the recent list, while 4200 below comes
    // from the item, so the texts checked at the end cover both sources.
    AddRecentGenomeSize(16569);
    AddRecentGenomeSize(5386);
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    const std::vector<std::uint8_t> bases(300, 1);
    data->GetDBRecord()->SetBases(300, bases.data());
    data->GetDBRecord()->SetTrimmedLength(300);
    data->SetCircularLength(4200);
    auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));

    // The dialog gets a plain pointer to the item; being declared last, it is destroyed before the
    // item and its data.
    CircularGenomeSizeDirector dialog(app, nullptr, item.Get());
    CWindow* window = dialog.GetWindow();
    window->Show();
    window->Select();
    // The whole screen: the dialog is placed over the middle of it.
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
    // Drawing goes to both canvases: the screen records the texts, the image holds the pixels.
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    screen.clear();
    // Invalidates the whole port, because Update redraws only what is invalid and the recording
    // was just cleared.
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    // The tee is a local object, so the screen canvas must be put back before it goes out of
    // scope.
    Platform::SetScreenCanvas(&screen);
    // The picture is written only when the variable is set; the text checks run either way.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/circular-genome-size.png"));
    }
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"Circular genome", "Genome size (bases):", "Recently used sizes:", "4200", "5386", "16569"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}
