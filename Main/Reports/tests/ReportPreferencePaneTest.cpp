// The Report page of the Preferences dialog: the margins shown in inches and stored in 1/144 inch
// when the page is left, a field that does not parse keeping its stored margin, the header and
// footer texts, the paper preview following the fields at idle time, and the values coming back
// from the preference file in a new manager.
#include "Main/Reports/ReportPreferencePane.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Framework/tests/WindowPicture.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/Reports/PrintOptionsDialog.h"
#include "Main/Reports/SimuPaperPane.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kLeft = 7, kRight = 8, kTop = 9, kBottom = 10, kGutter = 11, kHeader = 12, kFooter = 13, kNote = 14;
constexpr long kReportRow = 19;

class ReportPage : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        folder = fs::temp_directory_path() / ("rw-report-page-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        CreatePreferenceManager(folder.string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
        for (PreferenceCategoryEntry& entry : PreferenceCategories())
            if (entry.kind == 1)
                entry.flags = 1;
        InstallReportPreferencePane();
    }
    void TearDown() override
    {
        if (CPreferenceDlg* dialog = ThePreferenceDialog())
            (void)dialog->RequestClose(true);
        RegisterPreferencePaneMaker(10, nullptr);
        ReleasePreferenceManager();
        stopApplication();
        fs::remove_all(folder);
    }
    LegacyPreferenceFileRecord& Record() { return ThePreferenceManager()->Record(); }
    CReportPane* OpenPage()
    {
        ShowPreferences(0);
        CPreferenceDlg* dialog = ThePreferenceDialog();
        if (!dialog)
            return nullptr;
        dialog->CategoryTable()->SelectCell(Cell{SInt16(kReportRow), 0}, false, true);
        return dynamic_cast<CReportPane*>(dialog->CurrentPane());
    }
    std::string Text(CReportPane& page, std::int32_t item)
    {
        auto* text = page.ItemAs<CAbstractText>(item);
        return text ? text->GetTextAsString() : std::string("(no item)");
    }
    void Type(CReportPane& page, std::int32_t item, const std::string& text)
    {
        Str255 pascal{};
        StringToPascal(text, pascal);
        page.ItemAs<CAbstractText>(item)->SetTextString(pascal);
    }
    void Idle()
    {
        for (int step = 0; step < 5; ++step)
            app->ProcessOneEvent();
    }
    void Screenshot(const std::string& name) { WriteWindowPicture(screen, *ThePreferenceDialog()->GetWindow(), name + ".png"); }

    fs::path folder;
};

// The page shows the record's margins and texts, the preview follows what is typed at idle time
// (item 9, the top field, showing 72 gives the preview half an inch at the top), a field that does
// not parse tells the preview so and keeps its stored margin, and leaving the page stores the rest.
TEST_F(ReportPage, ShowsFollowsAndStoresTheMarginsAndTexts)
{
    Record().SetInt16(LegacyOffset::marginTop, 72);
    Record().SetInt16(LegacyOffset::marginTop + 2, 144);
    Record().SetInt16(LegacyOffset::marginTop + 4, 36);
    Record().SetInt16(LegacyOffset::marginTop + 6, 108);
    Record().SetInt16(LegacyOffset::marginTop + 8, 0);
    Record().SetText(LegacyOffset::pageHeaderText, 255, "Readweaver report");
    Record().SetText(LegacyOffset::pageFooterText, 255, "");
    CReportPane* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ThePreferenceDialog()->CurrentCategory(), 10);
    EXPECT_EQ(Text(*page, kLeft), "1 in");
    EXPECT_EQ(Text(*page, kRight), "0.75 in");
    EXPECT_EQ(Text(*page, kTop), "0.5 in");
    EXPECT_EQ(Text(*page, kBottom), "0.25 in");
    EXPECT_EQ(Text(*page, kGutter), "0 in");
    EXPECT_EQ(Text(*page, kHeader), "Readweaver report");
    EXPECT_EQ(Text(*page, kNote).rfind("Margins are in inches unless cm, mm or pt follows the number.", 0), 0u) << Text(*page, kNote);
    EXPECT_EQ(page->ItemAs<CAbstractText>(kHeader)->GetAlignmentCommand(), cmdAlignCenter);

    CSimuPaperPane* preview = page->Preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(ReportPanePrinter(), nullptr);
    Rect paper, printable;
    SInt16 hRes = 0, vRes = 0;
    ReportPanePrinter()->GetPageInfo(&paper, &printable, &hRes, &vRes);
    EXPECT_EQ(preview->GetFlags() & CSimuPaperPane::kMarginsValid, CSimuPaperPane::kMarginsValid);
    EXPECT_EQ(preview->GetFlags() & CSimuPaperPane::kFacingPages, CSimuPaperPane::kFacingPages);
    EXPECT_EQ(preview->GetPrimaryMarginRect().top - preview->GetPaperRect().top, vRes / 2) << "half an inch at the top";
    Screenshot("preferences-report");

    Type(*page, kTop, "1.5");
    Idle();
    EXPECT_EQ(preview->GetPrimaryMarginRect().top - preview->GetPaperRect().top, vRes * 3 / 2) << "typed, seen at idle time";
    Type(*page, kBottom, "wide");
    Idle();
    EXPECT_EQ(preview->GetFlags() & CSimuPaperPane::kMarginsValid, 0) << "a field that does not parse";
    Type(*page, kFooter, "Page <page>");

    // Leaving the page for another stores what parses; the unparsable bottom keeps its 36.
    ThePreferenceDialog()->CategoryTable()->SelectCell(Cell{1, 0}, false, true);
    EXPECT_EQ(Record().Int16(LegacyOffset::marginTop), 216);
    EXPECT_EQ(Record().Int16(LegacyOffset::marginTop + 4), 36);
    EXPECT_EQ(Record().Int16(LegacyOffset::marginTop + 2), 144);
    EXPECT_EQ(Record().Text(LegacyOffset::pageFooterText, 255), "Page <page>");

    (void)ThePreferenceDialog()->RequestClose(false);
    ThePreferenceManager()->Save();
    CPreferenceMgr reread(folder.string());
    EXPECT_TRUE(reread.LoadMessage().empty()) << reread.LoadMessage();
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::marginTop), 216);
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::marginTop + 6), 108);
    EXPECT_EQ(reread.Record().Text(LegacyOffset::pageHeaderText, 255), "Readweaver report");
    EXPECT_EQ(reread.Record().Text(LegacyOffset::pageFooterText, 255), "Page <page>");
}

// Closing the whole dialog while the page shows stores it too (the page is destroyed, not left).
TEST_F(ReportPage, ClosingTheDialogStoresThePage)
{
    CReportPane* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Type(*page, kGutter, "0.25 in");
    Type(*page, kHeader, std::string(300, 'h'));
    (void)ThePreferenceDialog()->RequestClose(false);
    EXPECT_EQ(ThePreferenceDialog(), nullptr);
    EXPECT_EQ(Record().Int16(LegacyOffset::marginTop + 8), 36);
    EXPECT_EQ(Record().Text(LegacyOffset::pageHeaderText, 255), std::string(255, 'h')) << "cut to what the record holds";
}

} // namespace
