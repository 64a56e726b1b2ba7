// The Format Ruler page of the Preferences dialog: the example's ruler, clicked as a person clicks
// it, writes the cell format into the preference record and the example describes it; the ruler
// setting is written on its box's command; the bases per line only when the page is left and only
// a value from 3 to 200; and the values come back from the preference file in a new manager.
#include "Main/SequenceEditor/RulerPreferencePane.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Item numbers within the page, by which the tests fetch the field and the box.
constexpr std::int32_t kBasesPerLineField = 4, kRulerBox = 6;
// A row of the category table, not a category number: choosing row 14 opens category 7, as the
// first page test checks.
constexpr long kFormatRulerRow = 14;

// One value is given to all three functions, so a row holds the strand, group and spacing words
// for the same number.
struct LineCase {
    std::int16_t value;
    const char* strand;
    const char* group;
    const char* spacing;
};

// The words the example uses for each strand mode, group size and spacing, the values outside
// the known ones included.
TEST(FormatRulerExample, DescribesEveryModeGroupAndSpacing)
{
    // The three functions treat an unlisted value differently. For 7 the strand line falls back to
    // the words for mode 0, the group line still counts 7 bases, and the spacing line is empty. A
    // spacing of 0 is empty too, while a group size of 0 reads as no breaks.
    const LineCase cases[] = {
        {0, "Single Stranded DNA.", "No breaks.", ""},
        {1, "Double Stranded DNA.", "Break every 1 bases.", "Single spaced."},
        {2, "1st Frame Protein Translation.", "Break every 2 bases.", "Double spaced."},
        {3, "2nd Frame Protein Translation.", "Break every 3 bases.", "Triple spaced."},
        {4, "3rd Frame Protein Translation.", "Break every 4 bases.", ""},
        {5, "Three Frame Protein Translation.", "Break every 5 bases.", ""},
        {7, "Single Stranded DNA.", "Break every 7 bases.", ""},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(CFormattedCellsPrefPane::StrandLine(c.value), c.strand) << c.value;
        EXPECT_EQ(CFormattedCellsPrefPane::GroupLine(c.value), c.group) << c.value;
        EXPECT_EQ(CFormattedCellsPrefPane::SpacingLine(c.value), c.spacing) << c.value;
    }
}

// Gives each test a running application and a preference manager on a folder of its own, and opens
// the page through the real dialog. The helpers that use the dialog need it open, so a test calls
// OpenPage first.
class FormatRulerPage : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // This setting is static and outlives the fixture, so TearDown sets it to -1.
        CMeasureArea::SetCentimetresForTesting(0);
        // The process number in the name keeps test programs running at the same time apart. The
        // folder is emptied first, in case an earlier process with the same number left files
        // there.
        folder = fs::temp_directory_path() / ("rw-ruler-page-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        CreatePreferenceManager(folder.string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
        // The entries are changed in place, through a reference, before the dialog is opened.
        for (PreferenceCategoryEntry& entry : PreferenceCategories())
            if (entry.kind == 1)
                entry.flags = 1;
        InstallRulerPreferencePane();
    }
    void TearDown() override
    {
        // A test may have closed the dialog already, hence the check. An open one is closed before
        // its pane maker and the manager go, because the page writes into the manager's record.
        if (CPreferenceDlg* dialog = ThePreferenceDialog())
            (void)dialog->RequestClose(true);
        RegisterPreferencePaneMaker(7, nullptr);
        ReleasePreferenceManager();
        CMeasureArea::SetCentimetresForTesting(-1);
        stopApplication();
        // The folder goes last, after the manager that was given it has been released.
        fs::remove_all(folder);
    }
    LegacyPreferenceFileRecord& Record() { return ThePreferenceManager()->Record(); }
    // Returns null when no dialog came up or when the chosen row shows another kind of pane. It
    // can be called again while the dialog is open, as the loop over typed values does.
    RulerPane* OpenPage()
    {
        ShowPreferences(0);
        CPreferenceDlg* dialog = ThePreferenceDialog();
        if (!dialog)
            return nullptr;
        dialog->GetWindow()->Select();
        Process();
        dialog->CategoryTable()->SelectCell(Cell{SInt16(kFormatRulerRow), 0}, false, true);
        return dynamic_cast<RulerPane*>(dialog->CurrentPane());
    }
    // Choosing another row is what makes the page store its bases per line.
    void LeavePage() { ThePreferenceDialog()->CategoryTable()->SelectCell(Cell{1, 0}, false, true); }
    void Process()
    {
        // A fixed number of steps, so the loop ends whether or not events remain.
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }
    // A press and release on the middle of a ruler button, through the event queue.
    void ClickButton(RulerPane& page, int button)
    {
        CCellsRulerArea* area = page.ExampleRuler()->GetRulerArea();
        // The rectangle is in the area's own coordinates, and the point takes its vertical part
        // first. A button from 10 to 20 across would be hit at 15.
        const Rect hit = CCellsRulerArea::HighlightRect(button);
        Point at{SInt16((hit.top + hit.bottom) / 2), SInt16((hit.left + hit.right) / 2)};
        // Prepare must come before the conversion, because LocalToGlobal works from the current
        // port.
        area->Prepare();
        LocalToGlobal(&at);
        for (const EventKind kind : {mouseDown, mouseUp}) {
            EventRecord event{};
            event.what = kind;
            event.where = at;
            event.when = TickCount();
            // The mouse is moved before the event is posted, so code that asks for its position
            // finds the same point as in the event.
            Platform::SetMouseLocation(at);
            // A failure here leaves only this helper; the calling test goes on.
            ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        }
        Process();
        // Moves the clock on so that one click and the next are apart in time.
        Platform::AdvanceVirtualClock(120);
    }
    void Type(RulerPane& page, std::int32_t item, const std::string& text)
    {
        // The text is set directly, without key events, so a test can leave a value in the field
        // that typing might not allow.
        Str255 pascal{};
        StringToPascal(text, pascal);
        page.ItemAs<CAbstractText>(item)->SetTextString(pascal);
    }
    std::vector<std::string> DrawnExample(RulerPane& page, const char* keepAs)
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 800, 900});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        // Texts recorded earlier are dropped, so the result holds only what this one update draws.
        screen.clear();
        CWindow* window = ThePreferenceDialog()->GetWindow();
        window->Show();
        // Without invalidating the whole port, Update could skip unchanged parts and their words
        // would be absent from the result.
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + keepAs + ".png"));
        }
        (void)page;
        return screen.texts();
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text)
    {
        // The whole drawn text must be equal; a part of a longer one does not count.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    fs::path folder;
};

// Clicks on the example's ruler change the example, which describes the new format and writes it
// into the record at once; the preference file gives it back to the next manager.
TEST_F(FormatRulerPage, TheExamplesRulerWritesTheCellFormat)
{
    // Each starting value differs from the one stored at the end (0, 10, 3, 1 against 1, 0, 2, 0),
    // so no final check passes by leaving a value alone.
    Record().SetInt16(LegacyOffset::cellDisplayMode, 0);
    Record().SetInt16(LegacyOffset::cellGroupSize, 10);
    Record().SetInt16(LegacyOffset::cellLineSpacing, 3);
    Record().SetInt16(LegacyOffset::cellUpperCase, 1);
    RulerPane* page = OpenPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Example(), nullptr);
    ASSERT_NE(page->ExampleRuler(), nullptr);
    EXPECT_EQ(ThePreferenceDialog()->CurrentCategory(), 7);
    std::vector<std::string> texts = DrawnExample(*page, "preferences-format-ruler");
    EXPECT_TRUE(Has(texts, "Single Stranded DNA.")) << testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "Break every 10 bases."));
    EXPECT_TRUE(Has(texts, "UPPERCASE BASES."));
    EXPECT_TRUE(Has(texts, "Triple spaced."));

    ClickButton(*page, CCellsRulerArea::kDoubleStrand);
    EXPECT_EQ(Record().Int16(LegacyOffset::cellDisplayMode), 1);
    EXPECT_EQ(Record().Int16(LegacyOffset::cellLineSpacing), 3) << "another change keeps the stored spacing";
    ClickButton(*page, CCellsRulerArea::kGroups5);
    ClickButton(*page, CCellsRulerArea::kDoubleSpaced);
    ClickButton(*page, CCellsRulerArea::kLowerCase);
    EXPECT_EQ(Record().Int16(LegacyOffset::cellDisplayMode), 1);
    EXPECT_EQ(Record().Int16(LegacyOffset::cellGroupSize), 5);
    EXPECT_EQ(Record().Int16(LegacyOffset::cellLineSpacing), 2);
    EXPECT_EQ(Record().Int16(LegacyOffset::cellUpperCase), 0);
    // The font name is read from the record and not written out here, so the test holds for
    // whatever font the page stored.
    const std::string font = Record().Text(LegacyOffset::cellFontName, 63);
    EXPECT_FALSE(font.empty());
    // The stored size 0 is what the example describes as no breaks.
    ClickButton(*page, CCellsRulerArea::kNoGroups);
    EXPECT_EQ(Record().Int16(LegacyOffset::cellGroupSize), 0);
    texts = DrawnExample(*page, "preferences-format-ruler-changed");
    EXPECT_TRUE(Has(texts, "Double Stranded DNA.")) << testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "No breaks."));
    EXPECT_TRUE(Has(texts, "Double spaced."));
    EXPECT_TRUE(Has(texts, "lowercase bases."));
    EXPECT_TRUE(Has(texts, "Font: " + font + " " + std::to_string(Record().Int16(LegacyOffset::cellFontSize)) + "pt."));

    (void)ThePreferenceDialog()->RequestClose(false);
    ThePreferenceManager()->Save();
    // A second manager on the same folder reads the file for itself, so the values must have
    // passed through Save and not through the first manager's memory.
    CPreferenceMgr reread(folder.string());
    EXPECT_TRUE(reread.LoadMessage().empty()) << reread.LoadMessage();
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::cellDisplayMode), 1);
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::cellGroupSize), 0);
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::cellLineSpacing), 2);
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::cellUpperCase), 0);
    EXPECT_EQ(reread.Record().Text(LegacyOffset::cellFontName, 63), font);
}

// The fit-to-window switch follows its box at once; the bases per line are written when the page
// is left, and a typed value outside 3 to 200 is not (the field's own check or the arrows bring it
// in).
TEST_F(FormatRulerPage, RulerSettingAtOnceBasesPerLineOnLeavingAndOnlyInRange)
{
    Record().SetByte(LegacyOffset::rulerFlag, 0);
    Record().SetInt16(LegacyOffset::cellBasesPerLine, 40);
    RulerPane* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ItemAs<CIntegerText>(kBasesPerLineField)->GetValue(), 40);
    EXPECT_EQ(page->ItemAs<CControl>(kRulerBox)->GetValue(), 0);
    page->ItemAs<CControl>(kRulerBox)->SetValue(1);
    // SetValue alone does not stand for a click here; the command is sent by hand, and it is what
    // makes the page write the setting.
    page->HandleCommand(cmdPrefRadio);
    EXPECT_EQ(Record().Byte(LegacyOffset::rulerFlag), 1);

    // Holds the text put in the field and the value the record must have once the page is left.
    struct Typed {
        const char* text;
        std::int16_t stored;
    };
    // 250 and 2 lie outside the range and abc is no number, so the stored 40 stays. 120 is taken,
    // and 3 shows that the lower limit itself is allowed.
    for (const Typed& c : {Typed{"250", 40}, Typed{"2", 40}, Typed{"abc", 40}, Typed{"120", 120}, Typed{"3", 3}}) {
        // The page is fetched anew in each round, because leaving it made another pane the current
        // one.
        page = OpenPage();
        ASSERT_NE(page, nullptr);
        Type(*page, kBasesPerLineField, c.text);
        LeavePage();
        EXPECT_EQ(Record().Int16(LegacyOffset::cellBasesPerLine), c.stored) << c.text;
        // Back to 40, so each round starts from the same stored value whatever the one before
        // wrote.
        Record().SetInt16(LegacyOffset::cellBasesPerLine, 40);
    }

    (void)ThePreferenceDialog()->RequestClose(false);
    ThePreferenceManager()->Save();
    CPreferenceMgr reread(folder.string());
    EXPECT_EQ(reread.Record().Byte(LegacyOffset::rulerFlag), 1);
}

} // namespace
