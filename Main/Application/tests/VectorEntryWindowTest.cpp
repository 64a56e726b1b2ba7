// The vector entry window opened by the application's Vectors command: what the user types in a
// row (a bullet for the insertion site) reaches the vector manager when the window steps back, the
// settings stay within their ranges, and Save and Open carry the rows through a vector sites file.
// A look at the window is written where RW_SCREENSHOT_DIR says.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Trimming/CVectorEntryDoc.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class VectorEntryWindow : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-vectorentry", "always alert * -> item 1");
        DeleteVectorMgr();
    }
    void TearDown() override
    {
        StopApplication();
        DeleteVectorMgr();
    }
};

} // namespace

TEST(PolylinkerText, LettersAndTheBulletGoBothWays)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
    };
    const Case cases[] = {
        {"a site between two halves", "GGATCC\xA5" "AAGCTT", "GGATCC\xA5" "AAGCTT"},
        {"small letters", "ggatcc\xA5", "GGATCC\xA5"},
        {"spaces and digits left out", "GG 12 AT\xA5", "GGAT\xA5"},
        {"ambiguity codes kept", "NNRY\xA5", "NNRY\xA5"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> codes = PolylinkerCodes(c.typed);
        EXPECT_EQ(PolylinkerText(codes.data(), std::int32_t(codes.size())), c.shown) << c.name;
    }
    EXPECT_EQ(PolylinkerCodes(std::string(300, 'A')).size(), 250u) << "at most 250 codes";
}

TEST_F(VectorEntryWindow, TypedRowsReachTheManagerAndTravelThroughASitesFile)
{
    app->HandleCommand(10050);
    CVectorEntryDoc* window = GetVectorEntryWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(VectorMgrExists());
    app->HandleCommand(10050);
    EXPECT_EQ(GetVectorEntryWindow(), window) << "one window";

    const std::string polylinker = "GGATCC\xA5" "AAGCTT";
    window->NameField(0)->SetTextPtr("pTest", 5);
    window->PolylinkerField(0)->SetTextPtr(polylinker.data(), long(polylinker.size()));
    EXPECT_FALSE(TheVectorMgr().HasUsableVector()) << "nothing stored before the window steps back";
    window->Deactivate();
    const VectorEntry& stored = TheVectorMgr().GetVector(0);
    EXPECT_EQ(stored.name, "pTest");
    EXPECT_EQ(stored.length, 13);
    EXPECT_EQ(stored.sites, std::vector<std::int16_t>{6});
    EXPECT_TRUE(TheVectorMgr().HasUsableVector());

    // The first setting runs from 1 to 8.
    window->SettingsField(0)->SetValue(8);
    window->SettingsField(0)->SetValue(9);
    EXPECT_EQ(window->SettingsField(0)->GetValue(), 8);
    window->StoreSettings();
    std::int32_t settings[5] = {};
    TheVectorMgr().GetScreenParams(settings);
    EXPECT_EQ(settings[0], 8);

    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        CWindow* shown = window->GetWindow();
        shown->Show();
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        shown->InvalidateRect(&GetWindowPort(shown->GetMacWindow())->portRect);
        shown->Update();
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/vector-entry.png"));
    }

    const std::string file = (folder / "mine.vct").string();
    ApplicationTest::Answer("save dialog -> " + file + "\nalways alert * -> item 1");
    window->HandleCommand(cmdSaveVectorSites);
    ASSERT_TRUE(std::filesystem::exists(file));
    window->NameField(0)->SetTextPtr("", 0);
    window->PolylinkerField(0)->SetTextPtr("", 0);
    ApplicationTest::Answer("open dialog -> " + file + "\nalways alert * -> item 1");
    window->HandleCommand(cmdOpenVectorSites);
    EXPECT_EQ(window->NameField(0)->GetTextAsString(), "pTest");
    EXPECT_EQ(window->PolylinkerField(0)->GetTextAsString(), polylinker) << "the bullet comes back in its place";
}

TEST_F(VectorEntryWindow, ScreeningWithoutVectorsOffersTheVectorWindow)
{
    CreateUntitledProject(*app);
    ApplicationTest::Answer("alert 2158 -> item 1\nalways alert * -> item 1");
    TheProjectGelsDoc()->HandleCommand(10051);
    EXPECT_EQ(GetVectorEntryWindow(), nullptr) << "Cancel opens nothing";
    ApplicationTest::Answer("alert 2158 -> item 2\nalways alert * -> item 1");
    TheProjectGelsDoc()->HandleCommand(10051);
    EXPECT_NE(GetVectorEntryWindow(), nullptr) << "item 2 opens the vector window";
}
