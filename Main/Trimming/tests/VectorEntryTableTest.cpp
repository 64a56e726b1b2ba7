// The vector window's rows in a running application: a pUC19-like polylinker typed key by key with
// its insertion site bullet, kept by the vector manager and shown again in its place by a new
// window; the 250-character limit on typing and pasting; the rows as a scrolling table whose
// fields follow it; which row the insertion sites dialog fills; the window's size.
#include "Main/Trimming/CVectorEntryDoc.h"

#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowPicture.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Trimming/CPolyLinkerText.h"
#include "Main/Trimming/CVectorEntryTable.h"
#include "Main/Trimming/CVectorInsertDialog.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/tests/TrimmingTestSupport.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// pUC19's multiple cloning site (HindIII to EcoRI) with 12 bases of lacZ on either side; the
// insertion site is SmaI's blunt cut, CCC|GGG.
const std::string kLeftFlank = "ATGACCATGATTACGCCAAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCC";
const std::string kRightFlank = "GGGTACCGAGCTCGAATTCACTGGCCGTCGTTTTAC";
const std::string kBullet = "\xA5";

class VectorEntryTable : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        clipboard = new CClipboard(app, false);
        DeleteVectorMgr();
        Platform::SetResponderScript("always alert * -> item 1");
        window = ShowVectorEntryWindow(app);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        delete clipboard;
        Platform::ResetResponder();
        DeleteVectorMgr();
        stopApplication();
    }
    void Type(CBureaucrat* field, const std::string& keys)
    {
        ASSERT_TRUE(field->BecomeTarget(true));
        for (char character : keys) {
            EventRecord key{};
            key.what = keyDown;
            key.message = static_cast<unsigned char>(character);
            ASSERT_EQ(Platform::PostEventRecord(key), noErr);
            for (int step = 0; step < 10; ++step)
                app->ProcessOneEvent();
        }
    }
    void PutOnClipboard(const std::string& text)
    {
        Handle block = NewHandle(Size(text.size()));
        std::memcpy(*block, text.data(), text.size());
        gClipboard->PutScrapData(kScrapFlavorTypeText, block);
        DisposeHandle(block);
    }
    int AlertsShown(int id)
    {
        const std::string wanted = "alert " + std::to_string(id);
        return int(std::count_if(Platform::ResponderLog().begin(), Platform::ResponderLog().end(),
                                 [&](const std::string& entry) { return entry.find(wanted) != std::string::npos; }));
    }
    static Rect InWindow(CPane* pane)
    {
        LongRect frame{};
        pane->GetFrame(&frame);
        Rect rect{};
        pane->FrameToWindowRect(&frame, &rect);
        return rect;
    }

    CClipboard* clipboard = nullptr;
    CVectorEntryDoc* window = nullptr;
};

} // namespace

TEST_F(VectorEntryTable, ATypedPolylinkerKeepsItsSiteThroughANewWindow)
{
    // Tab goes from a row's name to its polylinker, as between any dialog's fields.
    Type(window->NameField(0), "pUC19 SmaI\t" + kLeftFlank + kBullet + kRightFlank);
    EXPECT_EQ(window->NameField(0)->GetTextAsString(), "pUC19 SmaI");
    EXPECT_EQ(window->PolylinkerField(0)->GetTextAsString(), kLeftFlank + kBullet + kRightFlank);
    window->Deactivate();
    const VectorEntry& stored = TheVectorMgr().GetVector(0);
    EXPECT_EQ(stored.name, "pUC19 SmaI");
    EXPECT_EQ(stored.length, std::int16_t(kLeftFlank.size() + 1 + kRightFlank.size()));
    EXPECT_EQ(stored.sites, std::vector<std::int16_t>{std::int16_t(kLeftFlank.size())}) << "the bullet is the site";
    std::vector<std::uint8_t> flank5, flank3;
    ASSERT_TRUE(TheVectorMgr().GetFlanks(0, flank5, flank3));
    EXPECT_EQ(flank3, Encode(kRightFlank));

    ASSERT_TRUE(window->RequestClose(false));
    EXPECT_EQ(GetVectorEntryWindow(), nullptr);
    window = ShowVectorEntryWindow(app);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->NameField(0)->GetTextAsString(), "pUC19 SmaI");
    EXPECT_EQ(window->PolylinkerField(0)->GetTextAsString(), kLeftFlank + kBullet + kRightFlank)
        << "the bullet comes back in its place";
}

TEST_F(VectorEntryTable, NoPolylinkerGrowsPast250Characters)
{
    CPolyLinkerText* field = window->PolylinkerField(1);
    const std::string full = Repeat(kLeftFlank, 5).substr(0, 249);
    field->SetTextPtr(full.data(), long(full.size()));
    field->SetSelection(249, 249, false);
    Type(field, "A");
    EXPECT_EQ(field->GetLength(), 250) << "the 250th character goes in";
    EXPECT_EQ(AlertsShown(kPolylinkerTooLongAlert), 0);
    Type(field, "C");
    EXPECT_EQ(field->GetTextAsString(), full + "A") << "the 251st does not";
    EXPECT_EQ(AlertsShown(kPolylinkerTooLongAlert), 1);

    // A paste that would pass the limit pastes nothing; one that replaces enough fits.
    PutOnClipboard("GGG" + kBullet + "CCC");
    field->SetSelection(0, 5, false);
    field->HandleCommand(cmdPaste);
    EXPECT_EQ(field->GetTextAsString(), full + "A");
    EXPECT_EQ(AlertsShown(kPolylinkerTooLongAlert), 2);
    field->SetSelection(0, 7, false);
    field->HandleCommand(cmdPaste);
    EXPECT_EQ(field->GetTextAsString(), "GGG" + kBullet + "CCC" + (full + "A").substr(7));
    EXPECT_EQ(AlertsShown(kPolylinkerTooLongAlert), 2);
    EXPECT_NE(field->GetHelpText(Point{0, 0}).find("(\xA5) (option-8)"), std::string::npos);
}

// The rows live in a table under a scroll pane: scrolled, the fields go with their rows, and a
// click between them selects nothing.
TEST_F(VectorEntryTable, TheRowsScrollWithTheirFieldsAndSelectNothing)
{
    CVectorEntryTable* table = window->GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 5);
    EXPECT_EQ(table->GetRowHeight(2), 84);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(window->NameField(row)->GetEnclosure(), table);
        EXPECT_EQ(table->LibraryButton(row)->GetClickCommand(), cmdFirstVectorLibraryButton + row);
        const Rect field = InWindow(window->PolylinkerField(row));
        EXPECT_EQ(field.bottom - field.top, 60);
        EXPECT_EQ(field.right - field.left, 344);
    }
    const Rect before = InWindow(window->PolylinkerField(3));
    LongPoint down{84, 0};
    table->ScrollTo(&down, false);
    const Rect after = InWindow(window->PolylinkerField(3));
    EXPECT_EQ(after.top, before.top - 84) << "the field moved with its row";

    LongRect cell{};
    table->GetCellRect(Cell{2, 0}, &cell);
    Rect drawing{};
    table->FrameToDrawingRect(&cell, &drawing);
    table->HandleClick(Point{SInt16(drawing.top + 70), SInt16(drawing.left + 60)}, 0, 0);
    Cell selected{0, 0};
    EXPECT_FALSE(table->FindSelectedCell(true, &selected));

    // Each row is drawn with its number and labels.
    screen.clear();
    table->Prepare();
    Rect all{};
    LongRect aperture{};
    table->GetAperture(&aperture);
    table->FrameToDrawingRect(&aperture, &all);
    table->Draw(&all);
    const std::vector<std::string> texts = screen.texts();
    for (const char* label : {"#2", "#3", "Name:", "Polylinker:"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

// The insertion sites dialog and a single-vector file fill the fields that were last the target:
// a name field and a polylinker field, which may be of different rows.
TEST_F(VectorEntryTable, TheLastTargetsReceiveAChosenVector)
{
    const std::vector<std::uint8_t> codes = Encode("CCCC");
    window->SetCurrentRow("first", codes);
    EXPECT_EQ(window->NameField(0)->GetTextAsString(), "first") << "before any target, the first row";

    ASSERT_TRUE(window->NameField(3)->BecomeTarget(true));
    ASSERT_TRUE(window->PolylinkerField(2)->BecomeTarget(true));
    std::vector<std::uint8_t> withSite = Encode("GGATCC");
    withSite.insert(withSite.begin() + 3, 0);
    window->SetCurrentRow("pChosen", withSite);
    EXPECT_EQ(window->NameField(3)->GetTextAsString(), "pChosen");
    EXPECT_EQ(window->PolylinkerField(2)->GetTextAsString(), "GGA" + kBullet + "TCC");
    EXPECT_EQ(window->GetCurrentRowIndex(), 2);

    window->SetCurrentRowIndex(4);
    window->SetCurrentRow("row five", codes);
    EXPECT_EQ(window->NameField(4)->GetTextAsString(), "row five");
    EXPECT_EQ(window->PolylinkerField(4)->GetTextAsString(), "CCCC");
}

// The settings only move by their arrows, within their ranges; the window is as wide as the
// settings and as tall as the five rows, and keeps its width.
TEST_F(VectorEntryTable, TheSettingsAndTheWindowsSize)
{
    CIntegerText* first = window->SettingsField(0);
    EXPECT_FALSE(first->IsEditable());
    EXPECT_FALSE(first->AcceptsClicks());
    auto* arrows = dynamic_cast<CLittleArrows*>(window->GetWindow()->FindSubviewByID(12));
    ASSERT_NE(arrows, nullptr);
    first->SetValue(8);
    arrows->Step(kControlUpButtonPart);
    EXPECT_EQ(first->GetValue(), 8) << "the arrows stop at the setting's maximum";

    CWindow* shown = window->GetWindow();
    const Rect port = GetWindowPort(shown->GetMacWindow())->portRect;
    EXPECT_EQ(port.right - port.left, InWindow(arrows).right + 62);
    EXPECT_EQ(port.bottom - port.top, InWindow(window->PolylinkerField(4)).bottom + 5);
    const Rect limits = shown->GetSizeLimits();
    EXPECT_EQ(limits.left, limits.right) << "the width is fixed";
    EXPECT_EQ(limits.top, InWindow(window->PolylinkerField(0)).bottom + 5);

    if (std::getenv("RW_SCREENSHOT_DIR")) {
        Type(window->NameField(0), "pUC19 SmaI");
        Type(window->PolylinkerField(0), kLeftFlank + kBullet + kRightFlank);
        WriteWindowPicture(screen, *shown, "vector-entry-rows.png", Rect{0, 0, 900, 1280});
    }
}
