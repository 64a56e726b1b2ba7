// The About windows replace each other and forget themselves when closed; their texts come from
// the shipped strings and version; the splash draws the same texts.
#include "Main/UIExtensions/AboutBox.h"

#include "Main/Framework/CText.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the About windows in a headless application and reads back what they show. SetUp starts the
// application for each test, and TearDown closes the windows a test left open before it stops the
// application. The open windows are found through OpenAboutDirector and OpenMakerAboutDirector,
// which answer null once their window has closed, so the tests ask again after a show or a close
// instead of keeping an old pointer. Texts come either from the panes of a dialog, through Item,
// or from what the screen recorded, through Drawn.
class AboutBoxes : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and skips the test body, so no test uses app without
        // a started application.
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
    }
    void TearDown() override
    {
        // A null entry means that window is not open. The windows must go before stopApplication,
        // while the application they belong to still runs.
        for (CDialogDirector* open : {OpenAboutDirector(), OpenMakerAboutDirector()})
            if (open)
                open->RequestClose(true);
        stopApplication();
    }
    // Answers null when the pane is missing or is not a CEditText. The director itself must not be
    // null.
    static CEditText* Item(CDialogDirector* director, std::int32_t id)
    {
        return dynamic_cast<CEditText*>(director->GetDialog()->FindSubviewByID(id));
    }
    bool Drawn(const std::string& text) const
    {
        // An entry must equal the text as a whole, so a line drawn in two pieces, or as part of a
        // longer text, does not count.
        const std::vector<std::string> texts = screen.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

const std::string kVersionText = "\rDNA sequence assembly, editing and analysis";
const std::string kCredits = "Written by the Readweaver team.\rTrace reading, assembly and editing in one program.\r"
                             "Thanks to everyone who sent reads, bugs and ideas.";

TEST_F(AboutBoxes, TextsFromTheShippedResources)
{
    // A Pascal string: line[0] is the length and the characters start at line + 1, with no
    // terminating zero to rely on.
    Str255 line;
    GetVersionWithBuild(line);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line + 1), line[0]), "1.0 - Build 46289");
    EXPECT_EQ(GetAboutVersionText(), kVersionText);
    EXPECT_EQ(GetAboutCredits(), kCredits);
}

TEST_F(AboutBoxes, ShowingAgainReplacesTheOpenWindow)
{
    // The windows already open are counted first, so the checks below hold whatever the
    // application opened at its start.
    const int windows = CountWindows();
    ShowAboutBox(app);
    CDialogDirector* first = OpenAboutDirector();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetDialog()->IsVisible());
    ShowAboutBox(app);
    CDialogDirector* second = OpenAboutDirector();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CountWindows(), windows + 1) << "one About window, the newer one";

    // Panes 9 and 10 end in a return that the source texts lack, while 11 and 1 hold theirs
    // unchanged.
    const struct {
        std::int32_t id;
        std::string text;
    } items[] = {{9, kVersionText + "\r"}, {10, "1.0 - Build 46289\r"}, {11, kCredits}, {1, "Readweaver"}};
    for (const auto& item : items) {
        CEditText* pane = Item(second, item.id);
        ASSERT_NE(pane, nullptr) << item.id;
        EXPECT_EQ(pane->GetTextAsString(), item.text) << item.id;
        // All three start true, so a call that left them untouched would fail the check below.
        bool editable = true, selectable = true, stylable = true;
        pane->GetEditingMode(&editable, &selectable, &stylable);
        EXPECT_FALSE(editable || selectable) << item.id;
        EXPECT_EQ((*pane->GetTextRecord())->lineHeight, 11) << item.id;
        EXPECT_EQ((*pane->GetTextRecord())->txSize, 9) << item.id;
        EXPECT_EQ((*pane->GetTextRecord())->txFont, 3) << item.id;
    }
    SInt16 width = 0, height = 0;
    Item(second, 1)->GetSize(&width, &height);
    EXPECT_EQ(height, 20 + 10) << "each item 10 pixels taller than its template";

    // Closed by the user: forgotten, and the next About opens a new window.
    second->RequestClose(false);
    EXPECT_EQ(OpenAboutDirector(), nullptr);
    EXPECT_EQ(CountWindows(), windows);
    ShowAboutBox(app);
    EXPECT_NE(OpenAboutDirector(), nullptr);
    EXPECT_EQ(CountWindows(), windows + 1);
}

TEST_F(AboutBoxes, TheMakersAboutIsKeptApart)
{
    const int windows = CountWindows();
    ShowAboutBox(app);
    ShowMakerAboutBox(app);
    ShowMakerAboutBox(app);
    // Three calls but two more windows: the second maker's About took the place of the first.
    EXPECT_EQ(CountWindows(), windows + 2);
    ASSERT_NE(OpenMakerAboutDirector(), nullptr);
    EXPECT_NE(OpenMakerAboutDirector(), OpenAboutDirector());
    OpenMakerAboutDirector()->RequestClose(false);
    EXPECT_EQ(OpenMakerAboutDirector(), nullptr);
    EXPECT_NE(OpenAboutDirector(), nullptr) << "the application's About stays";
}

TEST_F(AboutBoxes, TheSplashDrawsTheSameTexts)
{
    // Drops what was drawn earlier, so a text found below was drawn by the splash.
    screen.clear();
    DialogPtr splash = ShowSplashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(IsWindowVisible(GetDialogWindow(splash)));
    EXPECT_EQ(FrontWindow(), GetDialogWindow(splash));
    for (const char* line : {"DNA sequence assembly, editing and analysis", "1.0 - Build 46289", "Written by the Readweaver team."})
        EXPECT_TRUE(Drawn(line)) << line;
    // The splash has no director that TearDown could close, so the test disposes of it here.
    DisposeDialog(splash);
}

} // namespace
