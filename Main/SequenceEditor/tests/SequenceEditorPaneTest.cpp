// The sequence editor window driven as a person drives it: clicks place the caret and drag a
// selection, typed letters and Backspace edit as one Undo step per burst, Command-X, -C, -V and -A
// cut, copy, paste and select through the Edit menu's keys, Command-Z undoes and redoes, and a
// closed editor takes its Undo step with it.
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Main/Documents/CDiscreteScrollPane.h"
#include "Main/SequenceEditor/CEdRevertFrag.h"
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/Chromatograms/ReadingFrameMap.h"
#include "Main/Restriction/CLinearRPane.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/UIExtensions/BaseRuns.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Main/SequenceEditor/CEdnaHeaderPane.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/UIExtensions/ModelBound/ExportChooser.h"
#include "Main/ToolFrontEnds/Services/BlastSearch.h"
#include "Main/UIExtensions/Path.h"

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CTypingTask.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <unistd.h>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

class SequenceEditorPane : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        clipboard = new CClipboard(app, false);
        InstallSequenceEditorWindows();
        // The preferences go to a store of the case's own, as a new user's: no ruler until one is
        // asked for.
        preferences = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(preferences.get());
        ThePreferenceTable().SetInteger("ShowRuler", 0);
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        delete clipboard;
        stopApplication();
        ThePreferenceTable().SetUserStore(nullptr);
    }
    CEdna* Open(CPersistentAlignment& item)
    {
        CDirector* editor = nullptr;
        EXPECT_TRUE(item.Windows().OpenEditor(nullptr, true, &editor, false));
        auto* molecule = dynamic_cast<CMoleculeDoc*>(editor);
        if (!molecule)
            return nullptr;
        molecule->GetWindow()->Select();
        return molecule->GetSequencePane();
    }
    // Printing without the header and footer bands, for the cases about the rows alone.
    static void withoutPageBands(CMoleculeDoc& document)
    {
        document.GetLayoutPrinting().SetHeaderText({});
        document.GetLayoutPrinting().SetFooterText({});
    }
    void Process()
    {
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }
    // A key press, or with autoKey one repeat of a held key.
    void Key(char character, EventModifiers modifiers = 0, std::uint8_t keyCode = 0, EventKind what = keyDown)
    {
        EventRecord key{};
        key.what = what;
        key.message = static_cast<unsigned char>(character) | (UInt32(keyCode) << 8);
        key.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        Process();
    }
    // A press at the boundary before letter `from`, released before letter `to`.
    void Drag(CEdna& pane, std::int32_t from, std::int32_t to)
    {
        pane.Prepare();
        const auto boundary = [&](std::int32_t index) {
            const Rect letter = pane.LetterRect(index);
            Point point{SInt16((letter.top + letter.bottom) / 2), SInt16(letter.left + 1)};
            LocalToGlobal(&point);
            return point;
        };
        EventRecord down{};
        down.what = mouseDown;
        down.where = boundary(from);
        EventRecord up{};
        up.what = mouseUp;
        up.where = boundary(to);
        Platform::SetMouseLocation(up.where);
        ASSERT_EQ(Platform::PostEventRecord(down), noErr);
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        Process();
    }
    std::string ClipboardText()
    {
        Handle text = NewHandle(0);
        std::string result;
        if (clipboard->GetScrapData(kScrapFlavorTypeText, text))
            result.assign(reinterpret_cast<const char*>(*text), std::size_t(GetHandleSize(text)));
        DisposeHandle(text);
        return result;
    }
    CClipboard* clipboard = nullptr;
    std::unique_ptr<ExtendedAttributeStore> preferences;
};

std::pair<std::int32_t, std::int32_t> Selected(const CEdna& pane) { return {pane.GetSelectionStart(), pane.GetSelectionEnd()}; }

TEST_F(SequenceEditorPane, ClicksAndTypingAreOneUndoStepPerBurst)
{
    Item item = ItemOf("ACGTACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    Drag(*pane, 2, 2);
    EXPECT_EQ(Selected(*pane), std::make_pair(2, 2)) << "a click puts the caret";
    Key('t');
    auto* burst = dynamic_cast<CTypingTask*>(app->GetUndoTask());
    ASSERT_NE(burst, nullptr);
    Key('T');
    EXPECT_EQ(app->GetUndoTask(), burst) << "one burst";
    EXPECT_EQ(Kept(*item->GetData()), "ACTTGTACGT");
    EXPECT_EQ(pane->GetLetters(), "ACTTGTACGT") << "the pane shows the edit";
    EXPECT_EQ(Selected(*pane), std::make_pair(4, 4));
    Key('j');
    EXPECT_EQ(Kept(*item->GetData()), "ACTTGTACGT") << "not a base letter";

    Key('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTACGT") << "Undo takes the whole burst back";
    Key('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "ACTTGTACGT") << "Redo";

    // Backspace after moving the caret starts a new burst.
    Drag(*pane, 6, 6);
    Key(8);
    Key(8);
    EXPECT_EQ(Kept(*item->GetData()), "ACTTACGT");
    EXPECT_NE(app->GetUndoTask(), burst);
    Key('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "ACTTGTACGT");
}

// The repeats of a held key: each is one more press of the same burst, except while the Command
// key is down, where the chord's first press was the one command.
TEST_F(SequenceEditorPane, RepeatsOfAHeldKeyTypeOnButNotWithTheCommandKey)
{
    Item item = ItemOf("ACGTACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    Drag(*pane, 2, 2);
    const auto repeat = [&](char character, EventModifiers modifiers) { Key(character, modifiers, 0, autoKey); };
    Key('t');
    auto* burst = dynamic_cast<CTypingTask*>(app->GetUndoTask());
    repeat('t', 0);
    repeat('t', 0);
    EXPECT_EQ(Kept(*item->GetData()), "ACTTTGTACGT");
    EXPECT_EQ(app->GetUndoTask(), burst) << "the repeats belong to the burst";
    repeat(8, 0);
    EXPECT_EQ(Kept(*item->GetData()), "ACTTGTACGT") << "Backspace repeats too";

    Key('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTACGT");
    repeat('z', cmdKey);
    repeat('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTACGT") << "a held Ctrl+Z neither redoes nor undoes again";
}

TEST_F(SequenceEditorPane, CutCopyPasteAndGapsThroughTheEditMenu)
{
    Item item = ItemOf("ACGTACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    Drag(*pane, 1, 4);
    EXPECT_EQ(Selected(*pane), std::make_pair(1, 4)) << "a drag selects";
    Key('c', cmdKey, 8);
    EXPECT_EQ(ClipboardText(), "CGT");
    Key('x', cmdKey, 7);
    EXPECT_EQ(Kept(*item->GetData()), "AACGT");
    EXPECT_EQ(Selected(*pane), std::make_pair(1, 1));
    Drag(*pane, 5, 5);
    Key('v', cmdKey, 9);
    EXPECT_EQ(Kept(*item->GetData()), "AACGTCGT");
    EXPECT_EQ(Selected(*pane), std::make_pair(8, 8));
    Key('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "AACGT");
    Key('a', cmdKey, 0);
    EXPECT_EQ(Selected(*pane), std::make_pair(0, 5));
    pane->HandleCommand(CEdna::cmdInsertGapsBefore);
    EXPECT_EQ(Kept(*item->GetData()), ":::::AACGT");
    Key('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "AACGT");
}

TEST_F(SequenceEditorPane, AClosedEditorTakesItsUndoStepWithIt)
{
    Item item = ItemOf("ACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    Drag(*pane, 4, 4);
    Key('a');
    ASSERT_NE(app->GetUndoTask(), nullptr);
    CDirector* editor = item->Windows().GetDocument();
    editor->CloseWindow(editor->GetWindow());
    EXPECT_EQ(item->Windows().GetDocument(), nullptr) << "closed";
    EXPECT_EQ(app->GetUndoTask(), nullptr) << "no Undo step left that edits through a pane that is gone";
    EXPECT_EQ(Kept(*item->GetData()), "ACGTA");
}

// Bases stand in groups of ten; a group's blank column counts as the base after it.
TEST(SequenceEditorColumns, GroupsOfTen)
{
    const struct {
        std::int32_t column, base;
    } columns[] = {{-3, 0}, {0, 0}, {9, 9}, {10, 10}, {11, 10}, {12, 11}, {20, 19}, {21, 20}, {22, 20}, {65, 60}, {99, 60}};
    for (const auto& c : columns)
        EXPECT_EQ(CEdna::ColumnToBase(c.column, 60, 10), c.base) << c.column;
    for (const std::int32_t index : {0, 9, 10, 19, 20, 59})
        EXPECT_EQ(CEdna::ColumnToBase(CEdna::BaseToColumn(index, 10), 60, 10), index) << index;
    EXPECT_EQ(CEdna::BaseToColumn(25, 10), 27);
    EXPECT_EQ(CEdna::BaseToColumn(25, 0), 25) << "no groups";
    EXPECT_EQ(CEdna::ColumnToBase(5, 3, 10), 3) << "past the end of a short line";
}

// A person's look at the window with a selection: RW_SCREENSHOT_DIR keeps the picture.
TEST_F(SequenceEditorPane, TheWindowAsDrawn)
{
    std::string letters;
    for (int i = 0; i < 150; ++i)
        letters += "ACGT"[(i * 7 + i / 5) % 4];
    ThePreferenceTable().SetInteger("ShowRuler", 1);
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    Drag(*pane, 35, 50);
    Platform::RecordingCanvas recorded;
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 500, 700});
    Platform::TeeCanvas both(recorded, *image);
    Platform::SetScreenCanvas(&both);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane->DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    EXPECT_EQ(recorded.count(Platform::DrawKind::InvertRect), 2u) << "the selection across two lines";
    // Lines of 40 in groups of ten, each line's first base number in the margin before it.
    const std::vector<std::string> texts = recorded.texts();
    const std::vector<std::string> expected = {"1",   letters.substr(0, 10),   letters.substr(10, 10),  letters.substr(20, 10),
                                               letters.substr(30, 10),  "41",  letters.substr(40, 10),  letters.substr(50, 10),
                                               letters.substr(60, 10),  letters.substr(70, 10),  "81",  letters.substr(80, 10),
                                               letters.substr(90, 10),  letters.substr(100, 10), letters.substr(110, 10),
                                               "121", letters.substr(120, 10), letters.substr(130, 10), letters.substr(140, 10)};
    EXPECT_EQ(texts, expected);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        // The whole window, ruler and all, in the real fonts, as a person sees it.
        std::unique_ptr<Platform::Canvas> window = Platform::NewImageCanvas(Platform::ScreenBounds());
        Platform::UseRealFontMetrics(true);
        Platform::SetScreenCanvas(window.get());
        CWindow* frame = pane->GetWindow();
        frame->InvalidateRect(&GetWindowPort(frame->GetMacWindow())->portRect);
        frame->Update();
        Platform::SetScreenCanvas(&screen);
        Platform::UseRealFontMetrics(false);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*window, std::string(where) + "/sequence-editor-window.png"));
    }
}

// The header over the bases says where the selection is, how long it is and what it holds, and
// follows the selection as it changes.
TEST_F(SequenceEditorPane, TheHeaderDescribesTheSelection)
{
    Item item = ItemOf("ACNTGGCATT");
    const std::uint8_t confidences[10] = {30, 10, 40, 50, 255, 5, 60, 60, 60, 60};
    item->GetData()->WriteConfidences(confidences, 0, 10, false);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* molecule = pane->GetMoleculeDoc();
    CEdnaHeaderPane& header = *molecule->GetHeaderPane();
    EXPECT_EQ(header.FormatResidueText(), "Residue: " + item->GetPositionString(0, true));
    EXPECT_EQ(header.FormatLengthText(), "Sequence Length: 10");
    EXPECT_EQ(header.FormatCentreText(), "Sequence as stored");

    Drag(*pane, 0, 4);
    EXPECT_EQ(header.FormatLengthText(), "Selection Length: 4");
    EXPECT_EQ(header.FormatResidueText(),
              "Residue: " + item->GetPositionString(0, true) + " to " + item->GetPositionString(3, true));
    EXPECT_EQ(header.FormatCentreText(), "1 Low Confidence (25.0%)     1 Ambiguous (25.0%)");
    // Drawn: the three texts, over the double rule.
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    header.Prepare();
    const Rect whole{0, 0, 16, 480};
    header.Draw(&whole);
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = recorded.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "1 Low Confidence (25.0%)     1 Ambiguous (25.0%)");
    EXPECT_EQ(recorded.count(Platform::DrawKind::Line), 2u);
    // No value (255) does not count as low.
    Drag(*pane, 4, 6);
    EXPECT_EQ(header.FormatCentreText(), "1 Low Confidence (50.0%)     0 Ambiguous (0.0%)");
}

// The header's handle drags the tool pane under it between its limits.
TEST_F(SequenceEditorPane, TheHeaderHandleResizesTheToolPaneWithinItsLimits)
{
    Item item = ItemOf("ACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    CWindow* window = pane->GetWindow();
    auto* strip = new CToolPane;
    strip->InitToolPane(window, window, nullptr, 10031, 30, false, false, false);
    auto* header = new CEdnaHeaderPane;
    header->InitEdnaHeaderPane(window, window, item.Get(), strip, 20, 60);
    const auto drag = [&](SInt16 dv) {
        Point from{14, 200}, to{SInt16(14 + dv), 200};
        header->Prepare();
        LocalToGlobal(&from);
        header->Prepare();
        LocalToGlobal(&to);
        EventRecord down{};
        down.what = mouseDown;
        down.where = from;
        // The bar's outline follows the mouse moving with the button down, as the pointer does.
        EventRecord moved{};
        moved.what = osEvt;
        moved.message = mouseMovedMessage << 24;
        moved.where = to;
        EventRecord up{};
        up.what = mouseUp;
        up.where = to;
        Platform::SetMouseLocation(to);
        ASSERT_EQ(Platform::PostEventRecord(down), noErr);
        ASSERT_EQ(Platform::PostEventRecord(moved), noErr);
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        Process();
        Platform::AdvanceVirtualClock(120);
    };
    drag(10);
    EXPECT_EQ(strip->GetContentHeight(), 40);
    drag(100);
    EXPECT_EQ(strip->GetContentHeight(), 60) << "stopped at the maximum";
    drag(-100);
    EXPECT_EQ(strip->GetContentHeight(), 20) << "stopped at the minimum";
}

// A sequence longer than the window scrolls by rows under its bar; the rows drawn, the clicks and
// a selection made elsewhere all follow the scroll.
TEST_F(SequenceEditorPane, ALongSequenceScrollsByRows)
{
    std::string letters;
    for (int i = 0; i < 2000; ++i)
        letters += "ACGT"[(i * 7 + i / 3) % 4];
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* scroll = dynamic_cast<CDiscreteScrollPane*>(pane->GetScrollPane());
    ASSERT_NE(scroll, nullptr);
    CScrollBar* bar = scroll->GetVerticalBar();
    ASSERT_NE(bar, nullptr);
    // 2000 bases in lines of 40 are 51 rows (the last one empty, for typing after the end).
    const std::int32_t perPage = scroll->GetVerticalStepsPerPage();
    ASSERT_GT(perPage, 1);
    EXPECT_EQ(bar->GetMaxValue(), 50 - perPage + 1);
    EXPECT_EQ(pane->GetFirstVisibleRow(), 0);

    // A click in the bar's page area under the thumb, above the arrow at its foot, as a person
    // pages down.
    LongRect barFrame{};
    bar->GetFrame(&barFrame);
    Rect barOnScreen{};
    bar->FrameToGlobalRect(&barFrame, &barOnScreen);
    const Point pageArea{SInt16(barOnScreen.bottom - 24), SInt16((barOnScreen.left + barOnScreen.right) / 2)};
    EventRecord press{};
    press.what = mouseDown;
    press.where = pageArea;
    EventRecord release = press;
    release.what = mouseUp;
    Platform::SetMouseLocation(pageArea);
    ASSERT_EQ(Platform::PostEventRecord(press), noErr);
    ASSERT_EQ(Platform::PostEventRecord(release), noErr);
    Process();
    EXPECT_EQ(pane->GetFirstVisibleRow(), perPage);
    EXPECT_EQ(bar->GetValue(), perPage);
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    LongRect frame{};
    pane->GetFrame(&frame);
    const Rect shown{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
    pane->DrawNow(&shown);
    Platform::SetScreenCanvas(&screen);
    ASSERT_FALSE(recorded.texts().empty());
    EXPECT_EQ(recorded.texts()[0], std::to_string(perPage * 40 + 1)) << "the first row drawn is the first row shown";

    // A click on a letter of the scrolled view selects that base.
    const std::int32_t target = perPage * 40 + 12;
    Drag(*pane, target, target);
    EXPECT_EQ(Selected(*pane), std::make_pair(target, target));

    // A selection out of view brings its row up; the bar follows.
    pane->SelectRange(1990, 1991);
    EXPECT_LE(pane->GetFirstVisibleRow(), 1990 / 40);
    EXPECT_GT(pane->GetFirstVisibleRow() + perPage, 1990 / 40);
    EXPECT_EQ(bar->GetValue(), pane->GetFirstVisibleRow());
    pane->SelectRange(0, 0);
    EXPECT_EQ(pane->GetFirstVisibleRow(), 0);
}

// Command-Up Arrow in a member's window asks for its contig's editor; without Command the key
// stays with the pane, and an item without a parent opens nothing.
TEST_F(SequenceEditorPane, CommandUpArrowOpensTheParentsEditor)
{
    Platform::SetResponderScript("always alert * -> item 1\n");
    std::vector<CPersistentAlignment*> asked;
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::ContigEditor,
                                           [&](CPersistentAlignment& item, CDirector*&, const ItemWindowRequest&) { asked.push_back(&item); });
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    Item member = ItemOf("ACGTACGT");
    contig->AppendChild(member.Get(), false, false);
    ASSERT_NE(Open(*member), nullptr);
    Key(30, 0, 0x7E);
    EXPECT_TRUE(asked.empty()) << "the arrow alone";
    Key(30, cmdKey, 0x7E);
    EXPECT_EQ(asked, std::vector<CPersistentAlignment*>{contig.Get()});

    Item alone = ItemOf("ACGT");
    ASSERT_NE(Open(*alone), nullptr);
    Key(30, cmdKey, 0x7E);
    EXPECT_EQ(asked.size(), 1u);
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::ContigEditor, nullptr);
}

// The window's ruler drives the pane: a click on a button regroups, respaces or recases the bases,
// or shows the other strand or a translation under them.
TEST_F(SequenceEditorPane, TheRulerReformatsTheBases)
{
    ThePreferenceTable().SetInteger("ShowRuler", 1);
    Item item = ItemOf("ATGGCCAAATTTGGGCCCTAGATGGCCAAATTTGGGCCCTAGATGGC");
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->Windows().OpenEditor(nullptr, true, &editor, false));
    auto* molecule = dynamic_cast<CMoleculeDoc*>(editor);
    ASSERT_NE(molecule, nullptr);
    molecule->GetWindow()->Select();
    CEdna& pane = *molecule->GetSequencePane();
    ASSERT_NE(molecule->GetRulerPane(), nullptr);
    CCellsRulerArea& ruler = *molecule->GetRulerPane()->GetRulerArea();
    const auto press = [&](int button) {
        const Rect hit = CCellsRulerArea::HighlightRect(button);
        Point at{SInt16((hit.top + hit.bottom) / 2), SInt16((hit.left + hit.right) / 2)};
        ruler.Prepare();
        LocalToGlobal(&at);
        EventRecord down{};
        down.what = mouseDown;
        down.where = at;
        EventRecord up = down;
        up.what = mouseUp;
        Platform::SetMouseLocation(at);
        ASSERT_EQ(Platform::PostEventRecord(down), noErr);
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        Process();
        Platform::AdvanceVirtualClock(120);
    };
    const auto drawn = [&] {
        Platform::RecordingCanvas recorded;
        Platform::SetScreenCanvas(&recorded);
        const Rect everything{-32000, -32000, 32000, 32000};
        pane.DrawNow(&everything);
        Platform::SetScreenCanvas(&screen);
        return recorded.texts();
    };
    EXPECT_EQ(pane.GetBasesPerLine(), 40);
    const SInt16 width = pane.GetCellWidthPixels();
    EXPECT_EQ(pane.LetterRect(10).left - pane.LetterRect(9).right, width) << "a blank column after a group";

    press(CCellsRulerArea::kGroups3);
    EXPECT_EQ(pane.GetGroupSize(), 3);
    // 44 columns between the margins hold 11 groups of three and their spacing columns.
    EXPECT_EQ(pane.GetBasesPerLine(), 33);
    EXPECT_EQ(pane.LetterRect(3).left - pane.LetterRect(2).right, width);
    EXPECT_EQ(pane.LetterRect(33).top, pane.LetterRect(0).top + pane.RowHeight()) << "the 34th base starts a line";
    EXPECT_EQ(pane.LetterRect(33).left, pane.LetterRect(0).left);
    EXPECT_EQ(drawn()[1], "ATG");

    press(CCellsRulerArea::kLowerCase);
    EXPECT_EQ(pane.GetLetters().substr(0, 6), "atggcc");
    press(CCellsRulerArea::kUpperCase);

    const std::int32_t singleRow = pane.RowHeight();
    press(CCellsRulerArea::kDoubleSpaced);
    EXPECT_EQ(pane.RowHeight(), 2 * pane.GetLineHeight() + 5);
    press(CCellsRulerArea::kSingleSpaced);
    EXPECT_EQ(pane.RowHeight(), singleRow);

    // Both strands: each base's complement drawn under it, one letter at a time.
    press(CCellsRulerArea::kDoubleStrand);
    std::string strand;
    for (const std::string& text : drawn())
        if (text.size() == 1 && !std::isdigit(static_cast<unsigned char>(text[0])))
            strand += text;
    EXPECT_EQ(strand.substr(0, 6), "TACCGG");

    // Protein in frame 1: the amino acids of ATG GCC AAA under each codon's middle base.
    press(CCellsRulerArea::kProtein);
    EXPECT_EQ(pane.GetDisplayMode(), CCellsFormatted::kFrame1);
    std::string acids;
    for (const std::string& text : drawn())
        if (text.size() == 1 && !std::isdigit(static_cast<unsigned char>(text[0])))
            acids += text;
    EXPECT_EQ(acids.substr(0, 4), "MAKF");

    press(CCellsRulerArea::kSingleStrand);
    EXPECT_EQ(pane.TextLinesPerRow(), 1);
    EXPECT_EQ(Kept(*item->GetData()), "ATGGCCAAATTTGGGCCCTAGATGGCCAAATTTGGGCCCTAGATGGC") << "the bases are untouched";
}

} // namespace

namespace {

int AlertsShown(const std::string& id)
{
    int count = 0;
    for (const std::string& entry : Platform::ResponderLog())
        count += entry.find("alert " + id) != std::string::npos;
    return count;
}

// The window's selection commands and searches; Shift turns a forward search round, and a
// search that finds nothing says so and keeps the selection.
TEST_F(SequenceEditorPane, SelectionCommandsAndSearches)
{
    Platform::SetResponderScript("always alert * -> item 1\n");
    Item item = ItemOf("ACGNTGCAAWGTACGT");
    item->WriteBaseCode(6, std::uint8_t(Encode("C")[0] | 0x80)); // an edited base
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);

    item->SetSelection(5, 9);
    document->HandleCommand(CMoleculeDoc::cmdSelectNoBases);
    EXPECT_EQ(Selected(*pane), std::make_pair(5, 5));
    document->HandleCommand(CMoleculeDoc::cmdSelectToLast);
    EXPECT_EQ(Selected(*pane), std::make_pair(5, 16));
    document->HandleCommand(CMoleculeDoc::cmdSelectFromFirst);
    EXPECT_EQ(Selected(*pane), std::make_pair(0, 16));
    document->HandleCommand(CMoleculeDoc::cmdSelectAllBases);
    EXPECT_EQ(Selected(*pane), std::make_pair(0, 16));

    // Ambiguities at 3 (N) and 9 (W): from a caret at 3 the search starts at 3, from base 3
    // selected at 4.
    item->SetSelection(3, 3);
    document->HandleCommand(CMoleculeDoc::cmdNextAmbiguity);
    EXPECT_EQ(Selected(*pane), std::make_pair(3, 4));
    // The space bar repeats what the application remembers of the menus (its own tests drive
    // that): a command sent otherwise leaves nothing to repeat, and the space bar types nothing.
    Key(' ');
    EXPECT_EQ(Selected(*pane), std::make_pair(3, 4)) << "the space bar types nothing";
    document->HandleCommand(CMoleculeDoc::cmdNextAmbiguity);
    EXPECT_EQ(Selected(*pane), std::make_pair(9, 10));
    document->HandleCommand(CMoleculeDoc::cmdNextAmbiguity);
    EXPECT_EQ(AlertsShown("2011"), 1) << "nothing after the last ambiguity";
    EXPECT_EQ(Selected(*pane), std::make_pair(9, 10));
    Platform::SetKeyDown(kVK_Shift, true);
    document->HandleCommand(CMoleculeDoc::cmdNextAmbiguity);
    Platform::SetKeyDown(kVK_Shift, false);
    EXPECT_EQ(Selected(*pane), std::make_pair(3, 4)) << "Shift searches backwards";

    document->HandleCommand(CMoleculeDoc::cmdNextEdited);
    EXPECT_EQ(Selected(*pane), std::make_pair(6, 7));
    document->HandleCommand(CMoleculeDoc::cmdPreviousEdited);
    EXPECT_EQ(AlertsShown("2012"), 1);
    EXPECT_EQ(Selected(*pane), std::make_pair(6, 7));

    // Without confidence thresholds the low-confidence search asks for them and does not search.
    LegacyPreferenceValues& preferences = LegacyPreferenceRecord();
    const auto low = preferences.lowConfidence, high = preferences.highConfidence;
    preferences.lowConfidence = preferences.highConfidence = 0;
    document->HandleCommand(CMoleculeDoc::cmdNextLowConfidence);
    preferences.lowConfidence = low;
    preferences.highConfidence = high;
    EXPECT_EQ(AlertsShown("2910"), 1);
    EXPECT_EQ(Selected(*pane), std::make_pair(6, 7));

    // An ORF search from the last base does not search.
    item->SetSelection(15, 15);
    document->HandleCommand(CMoleculeDoc::cmdNextOrf);
    EXPECT_EQ(AlertsShown("2011"), 2);
}

} // namespace

namespace {

// Find Bases as a person uses it: the pattern typed into the dialog, Return for Find Next (the
// default), Escape for Done; Find Again then finds the next one after the selection, and past the
// last one says so (2011) and keeps the selection. GAATTC stands at bases 4 and 12.
TEST_F(SequenceEditorPane, FindBasesTypedInTheDialogAndFindAgain)
{
    Platform::SetResponderScript("always alert * -> item 1\n");
    CurrentBaseSearchMode() = ItemSearch::kBasesByPattern;
    SavedFirstBasePattern().clear();
    Item item = ItemOf("ACGTGAATTCAAGAATTCGG");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    item->SetSelection(0, 0);
    for (char c : std::string("gaattc")) {
        EventRecord key{};
        key.what = keyDown;
        key.message = static_cast<unsigned char>(c);
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    }
    for (const auto& [character, keyCode] : {std::pair<char, std::uint8_t>{13, 36}, {27, 53}}) {
        EventRecord key{};
        key.what = keyDown;
        key.message = static_cast<unsigned char>(character) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    }
    document->HandleCommand(CMoleculeDoc::cmdFindBases);
    EXPECT_EQ(Selected(*pane), std::make_pair(4, 10));
    EXPECT_EQ(SavedFirstBasePattern(), "gaattc");
    EXPECT_EQ(LastFindDialogKind(), 1);
    // The bases pane has the keys again once the dialog is gone: a letter replaces the match.
    Key('n');
    EXPECT_EQ(Kept(*item->GetData()), "ACGTNAAGAATTCGG");

    document->HandleCommand(CMoleculeDoc::cmdFindAgain);
    EXPECT_EQ(Selected(*pane), std::make_pair(7, 13));
    Key('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTGAATTCAAGAATTCGG") << "Undo";
    item->SetSelection(7, 7);
    document->HandleCommand(CMoleculeDoc::cmdFindAgain);
    EXPECT_EQ(Selected(*pane), std::make_pair(12, 18));
    document->HandleCommand(CMoleculeDoc::cmdFindAgain);
    EXPECT_EQ(AlertsShown("2011"), 1) << "nothing after the last one";
    EXPECT_EQ(Selected(*pane), std::make_pair(12, 18));
}

// The three ways the letters match, from the first base and after the selection: TTACNTTACGTTRCG
// holds T T A at 0, T T R at 10 and A C N at 2. As typed, R is only R; as patterns, R stands for
// A or G; sharing any base, an N of the bases matches any pattern letter.
TEST_F(SequenceEditorPane, FindNextMatchesLettersAsTypedAsPatternsOrSharingABase)
{
    Item item = ItemOf("TTACNTTACGTTRCG");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    const long fromStart = ItemSearch::kFindFromStart, next = ItemSearch::kFindNext;
    const long typed = ItemSearch::kBasesTyped, pattern = ItemSearch::kBasesByPattern, shared = ItemSearch::kBasesSharingAny;
    const struct {
        const char* name;
        std::int32_t selectionStart, selectionEnd;
        long mode, kind;
        const char* letters;
        bool found;
        std::int32_t start, end;
    } cases[] = {
        {"as typed R is R", 0, 0, fromStart, typed, "TTR", true, 10, 13},
        {"as a pattern R is A or G", 0, 0, fromStart, pattern, "TTR", true, 0, 3},
        {"sharing a base", 0, 0, fromStart, shared, "ACG", true, 2, 5},
        {"as a pattern an N in the bases is no G", 0, 0, fromStart, pattern, "ACG", true, 7, 10},
        {"lower case letters", 0, 0, fromStart, typed, "acg", true, 7, 10},
        {"next after one selected base starts one further", 2, 3, next, typed, "AC", true, 7, 9},
        {"next from a caret starts at the caret", 2, 2, next, typed, "AC", true, 2, 4},
        {"find ignores the selection", 7, 9, fromStart, typed, "AC", true, 2, 4},
        {"nothing after the last", 8, 8, next, typed, "AC", false, 8, 8},
        {"longer than the sequence", 0, 0, fromStart, shared, "ACGTACGTACGTACGTACGT", false, 0, 0},
        {"empty pattern", 3, 5, fromStart, typed, "", false, 3, 5},
        {"an unknown kind", 3, 5, fromStart, FOUR_CHAR_CODE("Word"), "AC", false, 3, 5},
        {"amino acids in three frames", 0, 0, fromStart, CMoleculeDoc::kThreeFrames, "Y", true, 1, 4},
    };
    for (const auto& c : cases) {
        item->SetSelection(c.selectionStart, c.selectionEnd);
        EXPECT_EQ(document->FindNext(c.mode, c.kind, c.letters), c.found) << c.name;
        EXPECT_EQ(Selected(*pane), std::make_pair(c.start, c.end)) << c.name;
    }
}

// The dialog as drawn over a sequence window: its label, pattern, modes and buttons. RW_SCREENSHOT_DIR
// keeps the picture.
TEST_F(SequenceEditorPane, TheFindBasesDialogAsDrawn)
{
    SavedFirstBasePattern() = "GAATTC";
    Item item = ItemOf("ACGTGAATTC");
    ASSERT_NE(Open(*item), nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    CFindSeqDialog dialog;
    dialog.InitFindSeqDialog(app, static_cast<BaseFindTarget*>(document), 0, document->GetWindow()->GetMacWindow());
    EXPECT_EQ(dialog.GetSecondField(), nullptr);
    CWindow* shown = dialog.GetWindow();
    shown->Show();
    shown->Select();
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Platform::ScreenBounds());
    Platform::RecordingCanvas recorded;
    Platform::TeeCanvas both(recorded, *image);
    Platform::SetScreenCanvas(&both);
    shown->InvalidateRect(&GetWindowPort(shown->GetMacWindow())->portRect);
    shown->Update();
    Platform::SetScreenCanvas(&screen);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/find-bases-sequence-window.png"));
    }
    const std::vector<std::string> texts = recorded.texts();
    for (const char* text : {"Find What :", "GAATTC", "Letters as typed", "Ambiguity codes as patterns", "Any shared base",
                             "Find", "Find Next", "Done"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

} // namespace

namespace {

// The caret blinks while the pane has the keys: every 32 ticks it goes and comes back, drawn by the
// window's update of its one-pixel line; a key or a new selection shows it steadily at once.
TEST_F(SequenceEditorPane, TheCaretBlinksAndAKeyShowsItAgain)
{
    Platform::UseVirtualClock(1000);
    Item item = ItemOf("ACGTACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    Drag(*pane, 2, 2);
    ASSERT_EQ(Selected(*pane), std::make_pair(2, 2));
    pane->Prepare();
    const Rect letter = pane->LetterRect(2);
    Point top{letter.top, SInt16(letter.left - 1)}, bottom{SInt16(letter.bottom - 1), SInt16(letter.left - 1)};
    LocalToGlobal(&top);
    LocalToGlobal(&bottom);
    const auto caretLines = [&] {
        std::size_t lines = 0;
        for (const Platform::DrawOp& op : screen.ops)
            lines += op.kind == Platform::DrawKind::Line && op.from.h == top.h && op.to.h == top.h && op.from.v == top.v &&
                     op.to.v == bottom.v;
        return lines;
    };
    EXPECT_TRUE(pane->IsCaretShown());
    EXPECT_EQ(gTarget, static_cast<CBureaucrat*>(pane)) << "the pane has the keys";
    // The event loop waits for the next blink (the virtual clock jumps over the wait), blinks on
    // the idle step and draws the change with the window's update.
    for (const bool shown : {false, true, false}) {
        const UInt32 before = TickCount();
        for (int step = 0; step < 6 && pane->IsCaretShown() != shown; ++step)
            app->ProcessOneEvent();
        EXPECT_EQ(pane->IsCaretShown(), shown);
        EXPECT_GE(TickCount() - before, CEdna::kCaretBlinkTicks / 2) << "not before its time";
        EXPECT_LE(TickCount() - before, CEdna::kCaretBlinkTicks) << "one blink";
        screen.clear();
        app->ProcessOneEvent();
        EXPECT_EQ(caretLines(), shown ? 1u : 0u) << "the update draws the caret's phase";
        EXPECT_FALSE(screen.ops.empty()) << "the caret's line was redrawn";
    }
    ASSERT_FALSE(pane->IsCaretShown());
    EventRecord key{};
    key.what = keyDown;
    key.message = 't';
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    app->ProcessOneEvent();
    EXPECT_EQ(Kept(*item->GetData()), "ACTGTACGT");
    EXPECT_TRUE(pane->IsCaretShown()) << "typing shows the caret";
    Platform::UseRealClock();
}

// Bases selected: no caret, however long the pane waits, and asking for it leaves it off.
TEST_F(SequenceEditorPane, ASelectionOfBasesHasNoCaret)
{
    Platform::UseVirtualClock(1000);
    Item item = ItemOf("ACGTACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    Drag(*pane, 2, 5);
    ASSERT_EQ(Selected(*pane), std::make_pair(2, 5));
    EXPECT_FALSE(pane->IsCaretShown());
    pane->ShowCaret(true);
    EXPECT_FALSE(pane->IsCaretShown()) << "asking to show it clears the flag";
    for (int step = 0; step < 12; ++step) {
        app->ProcessOneEvent();
        EXPECT_FALSE(pane->IsCaretShown()) << "no blink over a selection";
    }
    // Back to an empty selection, the caret blinks again.
    Drag(*pane, 3, 3);
    for (int step = 0; step < 6 && !pane->IsCaretShown(); ++step)
        app->ProcessOneEvent();
    EXPECT_TRUE(pane->IsCaretShown());
    Platform::UseRealClock();
}

} // namespace

namespace {

// Renaming the item retitles its sequence window.
TEST_F(SequenceEditorPane, RenamingTheItemRetitlesItsWindow)
{
    Item item = ItemOf("ACGTACGT");
    ASSERT_NE(Open(*item), nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    item->Rename("clone 7 forward", true);
    Str255 title;
    GetWTitle(document->GetWindow()->GetMacWindow(), title);
    EXPECT_EQ(PascalToString(title), "clone 7 forward");
}

} // namespace

namespace {

// Reverse Complement turns a loose read round in its window, and Restore Stored Strand turns it
// back; a read inside a contig is left to the contig.
TEST_F(SequenceEditorPane, ReverseComplementAndRestoreTheStoredStrand)
{
    Item item = ItemOf("ACGGTTTCN");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    document->HandleCommand(CMoleculeDoc::cmdRestoreStoredStrand);
    EXPECT_EQ(Kept(*item->GetData()), "ACGGTTTCN") << "stored as it is shown";
    document->HandleCommand(CMoleculeDoc::cmdReverseComplement);
    EXPECT_EQ(Kept(*item->GetData()), "NGAAACCGT");
    EXPECT_EQ(pane->GetLetters(), "NGAAACCGT") << "the pane shows it";
    EXPECT_TRUE(item->GetData()->IsComplemented());
    document->HandleCommand(CMoleculeDoc::cmdRestoreStoredStrand);
    EXPECT_EQ(Kept(*item->GetData()), "ACGGTTTCN");
    EXPECT_FALSE(item->GetData()->IsComplemented());

    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    Item read = ItemOf("GGGACGTT");
    contig->AppendChild(read.Get(), false, false);
    ASSERT_NE(Open(*read), nullptr);
    auto* readDocument = dynamic_cast<CMoleculeDoc*>(read->Windows().GetDocument());
    ASSERT_NE(readDocument, nullptr);
    EXPECT_FALSE(readDocument->MayReorient());
    readDocument->HandleCommand(CMoleculeDoc::cmdReverseComplement);
    EXPECT_EQ(Kept(*read->GetData()), "GGGACGTT");
}

} // namespace

namespace {

// The arrow keys as typed, in a 100-base read shown 40 bases a line: a step of a base, 3 with
// Option or Control, 9 with both, a line up or down; a selection collapses to its start or end
// first; Shift extends; the ends of the read beep and change nothing.
TEST_F(SequenceEditorPane, ArrowKeysMoveAndExtendTheSelection)
{
    std::string letters;
    for (int i = 0; i < 100; ++i)
        letters += "ACGT"[(i * 5 + i / 7) % 4];
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    constexpr char left = 28, right = 29, up = 30, down = 31;
    const struct {
        std::int32_t start, end;
        char arrow;
        EventModifiers modifiers;
        std::int32_t newStart, newEnd;
        bool beeps;
    } cases[] = {
        {5, 5, left, 0, 4, 4, false},
        {5, 5, left, optionKey, 2, 2, false},
        {5, 5, left, optionKey | controlKey, 0, 0, false},
        {0, 0, left, 0, 0, 0, true},
        {5, 8, left, 0, 5, 5, false},
        {5, 8, right, 0, 8, 8, false},
        {10, 10, right, controlKey, 13, 13, false},
        {100, 100, right, 0, 100, 100, true},
        {45, 45, up, 0, 5, 5, false},
        {5, 5, up, 0, 5, 5, true},
        {5, 8, up, 0, 5, 5, false},
        {5, 5, down, 0, 45, 45, false},
        {70, 70, down, 0, 70, 70, true},
        {50, 70, down, 0, 70, 70, false},
        {5, 5, right, shiftKey, 5, 6, false},
        {5, 6, right, shiftKey | optionKey, 5, 9, false},
        {45, 50, up, shiftKey, 5, 50, false},
        {5, 50, down, shiftKey, 5, 90, false},
        {5, 70, down, shiftKey, 5, 100, false},
        {5, 90, down, shiftKey, 5, 90, true},
        {0, 4, left, shiftKey, 0, 4, true},
    };
    for (const auto& c : cases) {
        pane->SelectRange(c.start, c.end);
        const int beeps = Platform::BeepCount();
        Key(c.arrow, c.modifiers);
        EXPECT_EQ(Selected(*pane), std::make_pair(c.newStart, c.newEnd)) << c.start << "-" << c.end << " key " << int(c.arrow);
        EXPECT_EQ(Platform::BeepCount() != beeps, c.beeps) << c.start << "-" << c.end << " key " << int(c.arrow);
    }
    EXPECT_EQ(Kept(*item->GetData()), letters) << "arrows edit nothing";
}

// Home, End, Page Up and Page Down scroll the bases and leave the selection where it is.
TEST_F(SequenceEditorPane, HomeEndAndPageKeysScrollOnly)
{
    std::string letters;
    for (int i = 0; i < 2000; ++i)
        letters += "ACGT"[(i * 3 + i / 5) % 4];
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* scroll = dynamic_cast<CDiscreteScrollPane*>(pane->GetScrollPane());
    ASSERT_NE(scroll, nullptr);
    const std::int32_t perPage = scroll->GetVerticalStepsPerPage();
    pane->SelectRange(12, 12);
    Key(0, 0, CEdna::kPageDownKeyCode);
    EXPECT_EQ(pane->GetFirstVisibleRow(), perPage);
    Key(0, 0, CEdna::kEndKeyCode);
    const std::int32_t last = pane->GetFirstVisibleRow();
    EXPECT_GE(last + perPage, 50) << "the last row (50, empty, for typing after the end) on the page";
    EXPECT_GT(last, perPage);
    Key(0, 0, CEdna::kPageUpKeyCode);
    EXPECT_EQ(pane->GetFirstVisibleRow(), last - perPage);
    Key(0, 0, CEdna::kHomeKeyCode);
    EXPECT_EQ(pane->GetFirstVisibleRow(), 0);
    EXPECT_EQ(Selected(*pane), std::make_pair(12, 12));
    EXPECT_EQ(Kept(*item->GetData()), letters);
}

} // namespace

namespace {

// The program's Display menu in the bar (the tests' application has the framework's menus only).
constexpr short kDisplayMenuID = 131;

// Chooses a command from the menu bar with the mouse: a press on its menu's title, the pointer
// moved to its item and released there.
void ChooseFromMenuBar(CApplication& app, long command, const std::string& typedAfter = {})
{
    ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(command));
    // Keys for a dialog the command opens.
    for (const char c : typedAfter) {
        EventRecord key{};
        key.what = keyDown;
        key.message = UInt32(static_cast<unsigned char>(c));
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    }
    for (int step = 0; step < 20; ++step)
        app.ProcessOneEvent();
}

// The mark the menu shows on a command after an enabling pass.
bool Checked(long command)
{
    gBartender->PrepareMenusForUpdate();
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(command, &menuID, &menu, &item);
    SInt16 mark = 0;
    if (menu)
        GetItemMark(menu, item, &mark);
    return mark == checkMark;
}

// The single letters drawn under the bases (the other strand or the amino acids), in drawing order.
std::string ExtraLetters(CEdna& pane, Platform::RecordingCanvas& screen)
{
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane.DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    std::string letters;
    for (const std::string& text : recorded.texts())
        if (text.size() == 1 && !std::isdigit(static_cast<unsigned char>(text[0])))
            letters += text;
    return letters;
}

struct DisplayCommandCase {
    const char* name;
    long command;
    std::int16_t mode;
    std::int32_t textLines;
    const char* under; // the first letters drawn under the bases
};

class SequenceDisplayCommands : public SequenceEditorPane, public testing::WithParamInterface<DisplayCommandCase> {
protected:
    void SetUp() override
    {
        SequenceEditorPane::SetUp();
        gBartender->AddMenuByID(kDisplayMenuID, true, 0);
    }
};

// Display's translation and strand items, chosen with the mouse, show their line under the bases
// and carry the check mark; choosing the checked one again, or No Translation, shows the bases
// alone. The ruler's strand buttons follow, and the bases are untouched.
TEST_P(SequenceDisplayCommands, ChosenFromTheDisplayMenu)
{
    const DisplayCommandCase& c = GetParam();
    // ATG GCC AAA TTT GGG CCC TAG ..., one line of 40 and one of 7.
    const std::string letters = "ATGGCCAAATTTGGGCCCTAGATGGCCAAATTTGGGCCCTAGATGGC";
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(Checked(CEdna::cmdNoTranslation));
    EXPECT_FALSE(Checked(c.command));

    ChooseFromMenuBar(*app, c.command);
    EXPECT_EQ(pane->GetDisplayMode(), c.mode);
    EXPECT_EQ(pane->TextLinesPerRow(), c.textLines);
    EXPECT_EQ(pane->RowHeight(), c.textLines * pane->GetLineHeight() + 5);
    EXPECT_EQ(ExtraLetters(*pane, screen).substr(0, 4), c.under);
    EXPECT_TRUE(Checked(c.command));
    EXPECT_FALSE(Checked(CEdna::cmdNoTranslation));
    ASSERT_NE(document->GetRulerPane(), nullptr);
    CCellsRulerArea& ruler = *document->GetRulerPane()->GetRulerArea();
    // The ruler's frame button shows the frame chosen.
    if (c.mode != CCellsFormatted::kDoubleStrand) {
        EXPECT_EQ(ruler.GetFrameIcon(), c.mode - 1);
    }

    // The checked item again turns its line off; No Translation does too.
    ChooseFromMenuBar(*app, c.command);
    EXPECT_EQ(pane->GetDisplayMode(), CCellsFormatted::kSingleStrand);
    EXPECT_EQ(pane->TextLinesPerRow(), 1);
    EXPECT_EQ(ExtraLetters(*pane, screen), "");
    EXPECT_TRUE(Checked(CEdna::cmdNoTranslation));
    ChooseFromMenuBar(*app, c.command);
    ChooseFromMenuBar(*app, CEdna::cmdNoTranslation);
    EXPECT_EQ(pane->GetDisplayMode(), CCellsFormatted::kSingleStrand);
    EXPECT_EQ(Kept(*item->GetData()), letters);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SequenceDisplayCommands,
    testing::Values(DisplayCommandCase{"Frame1", CEdna::cmdTranslateFrame1, CCellsFormatted::kFrame1, 2, "MAKF"},
                    DisplayCommandCase{"Frame2", CEdna::cmdTranslateFrame2, CCellsFormatted::kFrame2, 2, "WPNL"},
                    DisplayCommandCase{"Frame3", CEdna::cmdTranslateFrame3, CCellsFormatted::kFrame3, 2, "GQIW"},
                    DisplayCommandCase{"ThreeFrames", CEdna::cmdTranslateThreeFrames, CCellsFormatted::kAllFrames, 4, "MAKF"},
                    DisplayCommandCase{"OtherStrand", CEdna::cmdComplementaryStrand, CCellsFormatted::kDoubleStrand, 2, "TACC"}),
    [](const testing::TestParamInfo<DisplayCommandCase>& info) { return std::string(info.param.name); });

// The translation rows read the item's codons as the contig editor's rows read them: a gap column
// inside a codon is stepped over, so a read with a pad still shows its protein. Before, the rows
// took every three columns as a codon, and the pad broke every codon after it.
TEST_F(SequenceEditorPane, AGapInsideACodonIsSteppedOverByTheTranslation)
{
    struct Row {
        const char* name;
        long command;
        const char* letters;
        const char* under;
    };
    const Row rows[] = {
        {"frame 1 across the pad", CEdna::cmdTranslateFrame1, "ATGG:CCAAATTT", "MAKF"},
        {"frame 2 across the pad", CEdna::cmdTranslateFrame2, "ATGG:CCAAATTT", "WPN"},
        {"no pad", CEdna::cmdTranslateFrame1, "ATGGCCAAATTT", "MAKF"},
    };
    for (const Row& row : rows) {
        Item item = ItemOf(row.letters);
        CEdna* pane = Open(*item);
        ASSERT_NE(pane, nullptr) << row.name;
        gBartender->AddMenuByID(kDisplayMenuID, true, 0);
        ChooseFromMenuBar(*app, row.command);
        EXPECT_EQ(ExtraLetters(*pane, screen), row.under) << row.name;
        auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
        ASSERT_NE(document, nullptr) << row.name;
        (void)document->RequestClose(true);
    }
}

// A mode with more lines a row keeps the row that was at the top in view.
TEST_F(SequenceEditorPane, ATallerRowKeepsTheTopRowShown)
{
    std::string letters;
    for (int i = 0; i < 4000; ++i)
        letters += "ACGT"[(i * 7 + i / 3) % 4];
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* scroll = dynamic_cast<CDiscreteScrollPane*>(pane->GetScrollPane());
    ASSERT_NE(scroll, nullptr);
    scroll->ScrollBySteps(0, 40);
    ASSERT_EQ(pane->GetFirstVisibleRow(), 40);
    gBartender->AddMenuByID(kDisplayMenuID, true, 0);
    ChooseFromMenuBar(*app, CEdna::cmdTranslateThreeFrames);
    ASSERT_EQ(pane->TextLinesPerRow(), 4);
    const std::int32_t first = pane->GetFirstVisibleRow();
    EXPECT_LE(first, 40);
    EXPECT_GT(first + scroll->GetVerticalStepsPerPage(), 40) << "row 40 still on the page";
}

struct ReferenceKeyCase {
    const char* name;
    std::int32_t start, end;
    char key;
    EventModifiers modifiers;
    bool asks;
    const char* answer; // the alert's button: item 1 goes ahead
    const char* kept;
};

class ReferenceSequenceKeys : public SequenceEditorPane, public testing::WithParamInterface<ReferenceKeyCase> {};

// A protected (reference) sequence asks before every key that would edit it, also one that types
// no base; a declined edit changes nothing. Backspace and Delete over gaps go without asking.
TEST_P(ReferenceSequenceKeys, AskBeforeEditing)
{
    const ReferenceKeyCase& c = GetParam();
    Item item = ItemOf("AC::GT");
    item->GetData()->SetReferenceSequence(true);
    ASSERT_TRUE(item->GetData()->IsReferenceSequence());
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    pane->SelectRange(c.start, c.end);
    Platform::ResetResponder();
    Platform::SetResponderScript(std::string("standard alert -> ") + c.answer + "\n");
    Key(c.key, c.modifiers);
    int asked = 0;
    for (const std::string& entry : Platform::ResponderLog())
        asked += entry.find("Change its bases anyway?") != std::string::npos;
    EXPECT_EQ(asked, c.asks ? 1 : 0);
    EXPECT_EQ(Kept(*item->GetData()), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReferenceSequenceKeys,
    testing::Values(ReferenceKeyCase{"TypedBaseAgreed", 2, 2, 'T', 0, true, "item 1", "ACT::GT"},
                    ReferenceKeyCase{"TypedBaseDeclined", 2, 2, 'T', 0, true, "item 2", "AC::GT"},
                    ReferenceKeyCase{"NoBaseLetterStillAsks", 2, 2, 'j', 0, true, "item 2", "AC::GT"},
                    ReferenceKeyCase{"BackspaceOverAGap", 4, 4, 8, 0, false, "item 2", "AC:GT"},
                    ReferenceKeyCase{"BackspaceOverABase", 2, 2, 8, 0, true, "item 2", "AC::GT"},
                    ReferenceKeyCase{"DeleteOverAGap", 2, 2, 127, 0, false, "item 2", "AC:GT"},
                    ReferenceKeyCase{"OptionBackspaceDeletesForward", 3, 3, 8, optionKey, false, "item 2", "AC:GT"},
                    ReferenceKeyCase{"SelectedGapsGo", 2, 4, 8, 0, false, "item 2", "ACGT"},
                    ReferenceKeyCase{"SelectedBasesAsk", 1, 4, 127, 0, true, "item 2", "AC::GT"},
                    ReferenceKeyCase{"TabAsksThenInsertsAGap", 1, 1, 9, 0, true, "item 1", "A:C::GT"}),
    [](const testing::TestParamInfo<ReferenceKeyCase>& info) { return std::string(info.param.name); });

// Tab inserts a gap before the caret, Option-Tab after the selection; an ordinary sequence does
// not ask. Cut, Paste and Clear on a protected sequence ask too.
TEST_F(SequenceEditorPane, TabInsertsGapsAndEditCommandsAskOnAProtectedSequence)
{
    Item item = ItemOf("ACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    Platform::ResetResponder();
    pane->SelectRange(1, 2);
    Key(9);
    EXPECT_EQ(Kept(*item->GetData()), "A:CGT");
    pane->SelectRange(2, 3);
    Key(9, optionKey);
    EXPECT_EQ(Kept(*item->GetData()), "A:C:GT");
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "nothing asked";

    item->GetData()->SetReferenceSequence(true);
    Platform::SetResponderScript("always standard alert -> item 2\n");
    pane->SelectRange(4, 6);
    Key('x', cmdKey, 7);
    pane->HandleCommand(cmdClear);
    EXPECT_EQ(Kept(*item->GetData()), "A:C:GT") << "declined";
    int asked = 0;
    for (const std::string& entry : Platform::ResponderLog())
        asked += entry.find("Change its bases anyway?") != std::string::npos;
    EXPECT_EQ(asked, 2);
    Platform::ResetResponder();
    Platform::SetResponderScript("standard alert -> item 1\n");
    pane->HandleCommand(cmdClear);
    EXPECT_EQ(Kept(*item->GetData()), "A:C:") << "agreed";
}

// Gathering gaps: the selection's gaps at its left or right end, one Undo step each.
TEST_F(SequenceEditorPane, GapsGatheredAtEitherEndOfTheSelection)
{
    Item item = ItemOf("AC:G:T:A");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    pane->SelectRange(1, 7);
    pane->HandleCommand(CEdna::cmdCollectGapsRight);
    EXPECT_EQ(Kept(*item->GetData()), "ACGT:::A");
    EXPECT_EQ(pane->GetLetters(), "ACGT:::A");
    Key('z', cmdKey);
    EXPECT_EQ(Kept(*item->GetData()), "AC:G:T:A");
    pane->SelectRange(1, 7);
    pane->HandleCommand(CEdna::cmdCollectGapsLeft);
    EXPECT_EQ(Kept(*item->GetData()), "A:::CGTA");
    pane->SelectRange(2, 3);
    pane->HandleCommand(CEdna::cmdCollectGapsLeft);
    EXPECT_EQ(Kept(*item->GetData()), "A:::CGTA") << "one position has nothing to gather";
}

} // namespace

namespace {

constexpr short kProjectMenuID = 130;

bool MenuEnabled(long command)
{
    gBartender->PrepareMenusForUpdate();
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(command, &menuID, &menu, &item);
    return menu && IsMenuItemEnabled(menu, MenuItemIndex(item));
}

// Project > Get Info in a sequence window opens the edited item's information window; the
// comment command its comment window.
TEST_F(SequenceEditorPane, GetInfoOpensTheEditedItemsWindows)
{
    gBartender->AddMenuByID(kProjectMenuID, true, 0);
    Item item = ItemOf("ACGTTGCA");
    ASSERT_NE(Open(*item), nullptr);
    EXPECT_TRUE(MenuEnabled(CMoleculeDoc::cmdItemInfo));
    ChooseFromMenuBar(*app, CMoleculeDoc::cmdItemInfo);
    EXPECT_NE(item->Windows().GetInfoWindow(), nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    document->GetWindow()->Select();
    document->HandleCommand(CMoleculeDoc::cmdItemComment);
    EXPECT_NE(item->Windows().GetNotesWindow(), nullptr);
}

struct RevertCase {
    const char* name;
    bool inContig, reference;
    const char* answers; // the responder's script
    bool enabled;
    int questions, reverts; // protection questions asked; 2140 shown
    const char* kept;
};

class RevertFromTheSequenceWindow : public SequenceEditorPane, public testing::WithParamInterface<RevertCase> {};

// Revert to Experimental Data: a loose read asks (2140) and goes back to its calls; a protected
// one asks first whether it may change; a read inside a contig is not reverted from here (the
// revert also resets its strand and trim, which the contig's columns depend on).
TEST_P(RevertFromTheSequenceWindow, OnlyLooseReadsAndWithConsent)
{
    const RevertCase& c = GetParam();
    gBartender->AddMenuByID(kProjectMenuID, true, 0);
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    Item item = ItemOf("GGACGTACC", 0, {11, 12, 13, 14, 15, 16, 17, 18, 19});
    item->KeepBasesAsExperimentalData(DataKind::kBases);
    item->DeleteBases(2, 2);
    if (c.inContig)
        contig->AppendChild(item.Get(), false, false);
    item->GetData()->SetReferenceSequence(c.reference);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(MenuEnabled(CEdRevertFrag::kCommand), c.enabled);
    Platform::ResetResponder();
    Platform::SetResponderScript(c.answers);
    ChooseFromMenuBar(*app, CEdRevertFrag::kCommand);
    if (!c.enabled)
        pane->HandleCommand(CEdRevertFrag::kCommand); // as a script would send it
    int questions = 0, reverts = 0;
    for (const std::string& entry : Platform::ResponderLog()) {
        questions += entry.find("Change its bases anyway?") != std::string::npos;
        reverts += entry.find("alert 2140") != std::string::npos;
    }
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(reverts, c.reverts);
    EXPECT_EQ(Kept(*item->GetData()), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, RevertFromTheSequenceWindow,
    testing::Values(RevertCase{"Loose", false, false, "always alert 2140 -> item 2\n", true, 0, 1, "GGACGTACC"},
                    RevertCase{"LooseDeclined", false, false, "always alert 2140 -> item 1\n", true, 0, 1, "GGCGTACC"},
                    RevertCase{"ProtectedAgreed", false, true, "standard alert -> item 1\nalert 2140 -> item 2\n", true, 1, 1,
                               "GGACGTACC"},
                    RevertCase{"ProtectedDeclined", false, true, "always standard alert -> item 2\n", true, 1, 0, "GGCGTACC"},
                    RevertCase{"InAContig", true, false, "always alert 2140 -> item 2\n", false, 0, 0, "GGCGTACC"}),
    [](const testing::TestParamInfo<RevertCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

Rect WindowRectOf(CPane& pane)
{
    LongRect frame{};
    pane.GetFrame(&frame);
    Rect inWindow{};
    pane.FrameToWindowRect(&frame, &inWindow);
    return inWindow;
}

// A press and release at a point of a pane's window (window coordinates).
void ClickInWindow(CApplication& app, CPane& pane, Point inWindow, EventModifiers modifiers = 0)
{
    // Window coordinates are the local ones of the window's port at its own origin.
    pane.GetWindow()->Prepare();
    Point at = inWindow;
    LocalToGlobal(&at);
    EventRecord down{};
    down.what = mouseDown;
    down.where = at;
    down.modifiers = modifiers;
    EventRecord up = down;
    up.what = mouseUp;
    Platform::SetMouseLocation(at);
    ASSERT_EQ(Platform::PostEventRecord(down), noErr);
    ASSERT_EQ(Platform::PostEventRecord(up), noErr);
    for (int step = 0; step < 20; ++step)
        app.ProcessOneEvent();
    Platform::AdvanceVirtualClock(120);
}

Point CentreOf(const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; }

// The strip's Codon Map box shows the reading-frame map between the header and the ruler: the
// ruler and the bases make room (the bases' bottom stays); an Option-click in a frame's row shows
// that frame's translation under the bases; the box again hides the map and gives the room back.
// While the restriction map is shown the box is not in the strip.
TEST_F(SequenceEditorPane, TheCodonMapBoxShowsTheReadingFrameMapOverTheBases)
{
    // An ORF in frame 2 (ATG at 31 .. TAA), long enough for the map's bars.
    std::string letters = std::string(31, 'C') + "ATG";
    for (int codon = 0; codon < 60; ++codon)
        letters += "GCA";
    letters += "TAA" + std::string(40, 'G');
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetWindowButtons(), nullptr);
    CButton* box = document->GetWindowButtons()->FindButtonById(CMoleculeDoc::kCodonMapBox);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(document->GetCodonStrip()->IsVisible()) << "a new window hides the map";
    const Rect rulerBefore = WindowRectOf(*document->GetRulerPane());
    const Rect basesBefore = WindowRectOf(*pane->GetScrollPane());
    // The box stands right of the map view's buttons, which keep their places.
    EXPECT_GT(WindowRectOf(*box).left, WindowRectOf(*document->GetMapView()->GetButtons(false)).right);

    ClickInWindow(*app, *box, CentreOf(WindowRectOf(*box)));
    ASSERT_TRUE(document->IsCodonMapShown());
    EXPECT_TRUE(document->GetCodonStrip()->IsVisible());
    EXPECT_EQ(box->GetValue(), 1);
    const Rect strip = WindowRectOf(*document->GetCodonStrip());
    EXPECT_EQ(strip.top, rulerBefore.top) << "the map takes the ruler's place";
    EXPECT_EQ(strip.bottom - strip.top, CMoleculeDoc::kCodonStripHeight);
    EXPECT_EQ(WindowRectOf(*document->GetRulerPane()).top, rulerBefore.top + CMoleculeDoc::kCodonStripHeight);
    const Rect basesShifted = WindowRectOf(*pane->GetScrollPane());
    EXPECT_EQ(basesShifted.top, basesBefore.top + CMoleculeDoc::kCodonStripHeight);
    EXPECT_EQ(basesShifted.bottom, basesBefore.bottom);

    // The map as drawn: the frames' labels.
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    const Rect everything{-32000, -32000, 32000, 32000};
    document->GetCodonPane()->DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = recorded.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Frame 2"), texts.end());

    // Option-click in frame 2's row, inside the ORF: its translation under the bases.
    CSSCodonPane& codon = *document->GetCodonPane();
    LongRect codonFrame{};
    codon.GetFrame(&codonFrame);
    Rect inWindow{}, inDrawing{};
    codon.FrameToWindowRect(&codonFrame, &inWindow);
    codon.FrameToDrawingRect(&codonFrame, &inDrawing);
    const SInt16 dh = SInt16(inWindow.left - inDrawing.left), dv = SInt16(inWindow.top - inDrawing.top);
    const Rect row = codon.GetFrameRows()[1];
    const Rect area = codon.GetMapArea();
    const std::int32_t length = std::int32_t(letters.size());
    // Base 100, inside the ORF.
    const SInt16 h = SInt16(area.left + dh + (area.right - area.left) * 100 / (length + 1));
    ClickInWindow(*app, codon, Point{SInt16((row.top + row.bottom) / 2 + dv), h}, optionKey);
    EXPECT_EQ(pane->GetDisplayMode(), CCellsFormatted::kFrame2) << "the ORF's frame translated under the bases";
    EXPECT_EQ(Selected(*pane).first, 31) << "the ORF selected, from its start codon";

    ClickInWindow(*app, *box, CentreOf(WindowRectOf(*box)));
    EXPECT_FALSE(document->IsCodonMapShown());
    EXPECT_FALSE(document->GetCodonStrip()->IsVisible());
    EXPECT_EQ(WindowRectOf(*document->GetRulerPane()).top, rulerBefore.top);
    EXPECT_EQ(WindowRectOf(*pane->GetScrollPane()).top, basesBefore.top);

    // The restriction map takes the strip's row; the bases bring the box back.
    document->HandleCommand(RestrictionMapView::cmdShowMapView);
    EXPECT_FALSE(document->GetWindowButtons()->IsVisible());
    document->HandleCommand(CMoleculeDoc::cmdToggleCodonMap);
    EXPECT_FALSE(document->IsCodonMapShown()) << "not while the map is shown";
    document->HandleCommand(RestrictionMapView::cmdShowBasesView);
    EXPECT_TRUE(document->GetWindowButtons()->IsVisible());
    EXPECT_EQ(Kept(*item->GetData()), letters);
}

} // namespace

namespace {

struct ReferenceCase {
    const char* name;
    bool otherReference; // another read of the contig is the reference
    const char* answer;
    bool becomes;
    int questions;
};

class ReferenceFromTheSequenceWindow : public SequenceEditorPane, public testing::WithParamInterface<ReferenceCase> {};

// Project > Reference Sequence in a read's window marks that read, not the project window's
// selection, once the user agrees (another reference of its contig then gives the mark up); the item
// carries the check mark while marked, and choosing it again takes the mark off.
TEST_P(ReferenceFromTheSequenceWindow, MarksTheEditedRead)
{
    const ReferenceCase& c = GetParam();
    gBartender->AddMenuByID(kProjectMenuID, true, 0);
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    Item other = ItemOf("ACGTACGTAA");
    Item read = ItemOf("ACGTACGTCC");
    contig->AppendChild(other.Get(), false, false);
    contig->AppendChild(read.Get(), false, false);
    if (c.otherReference)
        other->SetAsReference(true, false);
    CEdna* pane = Open(*read);
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(Checked(CEdna::cmdToggleReference));
    Platform::ResetResponder();
    Platform::SetResponderScript(std::string("standard alert -> ") + c.answer + "\n");
    ChooseFromMenuBar(*app, CEdna::cmdToggleReference);
    int questions = 0;
    for (const std::string& entry : Platform::ResponderLog())
        questions += entry.find("Make this sequence the reference sequence") != std::string::npos;
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(read->GetData()->IsReferenceSequence(), c.becomes);
    EXPECT_EQ(other->GetData()->IsReferenceSequence(), c.otherReference && !c.becomes);
    EXPECT_EQ(Checked(CEdna::cmdToggleReference), c.becomes);
    if (c.becomes) {
        ChooseFromMenuBar(*app, CEdna::cmdToggleReference);
        EXPECT_FALSE(read->GetData()->IsReferenceSequence());
        EXPECT_FALSE(Checked(CEdna::cmdToggleReference));
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, ReferenceFromTheSequenceWindow,
                         testing::Values(ReferenceCase{"NoReferenceYet", false, "item 1", true, 1},
                                         ReferenceCase{"AnotherGivesItUp", true, "item 1", true, 1},
                                         ReferenceCase{"AnotherKeepsIt", true, "item 2", false, 1}),
                         [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct ContextCase {
    const char* name;
    std::int32_t start, end; // the selection before the click
    std::int32_t clickAt;    // the letter clicked
    short menu;              // the menu shown
    SInt16 item;             // the item chosen
    const char* kept;
    std::pair<std::int32_t, std::int32_t> selection; // afterwards
};

class SequenceContextMenus : public SequenceEditorPane, public testing::WithParamInterface<ContextCase> {};

// Control-click: at a caret the caret moves to the click and the caret's menu shows; on a
// selection the selection stays and its menu shows; the chosen item acts on the bases.
TEST_P(SequenceContextMenus, ControlClickShowsTheMenuOfTheCaretOrTheSelection)
{
    const ContextCase& c = GetParam();
    static short shownMenu;
    static SInt16 answer;
    static constexpr Platform::MenuHost host{nullptr, [](MenuHandle menu, SInt16, SInt16, SInt16) -> long {
        shownMenu = GetMenuID(menu);
        return (long(GetMenuID(menu)) << 16) | answer;
    }};
    Platform::SetMenuHost(&host);
    struct Reset {
        ~Reset() { Platform::SetMenuHost(nullptr); }
    } reset;
    shownMenu = 0;
    answer = c.item;
    Item item = ItemOf("ACGTACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    pane->SelectRange(c.start, c.end);
    pane->Prepare();
    const Rect letter = pane->LetterRect(c.clickAt);
    Point at{SInt16((letter.top + letter.bottom) / 2), SInt16(letter.left + 1)};
    LocalToGlobal(&at);
    EventRecord down{};
    down.what = mouseDown;
    down.where = at;
    down.modifiers = controlKey;
    EventRecord up = down;
    up.what = mouseUp;
    Platform::SetMouseLocation(at);
    ASSERT_EQ(Platform::PostEventRecord(down), noErr);
    ASSERT_EQ(Platform::PostEventRecord(up), noErr);
    Process();
    EXPECT_EQ(shownMenu, c.menu);
    EXPECT_EQ(Kept(*item->GetData()), c.kept);
    EXPECT_EQ(Selected(*pane), c.selection);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, SequenceContextMenus,
    testing::Values(ContextCase{"CaretInsertsAGap", 1, 1, 5, CEdna::kCaretMenu, 4, "ACGTA:CGT", {6, 6}},
                    ContextCase{"CaretSelectsAll", 1, 1, 5, CEdna::kCaretMenu, 2, "ACGTACGT", {0, 8}},
                    ContextCase{"SelectionKeptAndCleared", 2, 5, 7, CEdna::kSelectionMenu, 4, "ACCGT", {2, 2}},
                    ContextCase{"SelectionGapsAfter", 2, 4, 0, CEdna::kSelectionMenu, 7, "ACGT::ACGT", {2, 4}}),
    [](const testing::TestParamInfo<ContextCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The Project menu's item commands act on the edited item: Rename Item… renames it (the title
// follows), Feature Listings opens its feature list; Print Experimental Data is offered only for
// an item whose original data can be restored.
TEST_F(SequenceEditorPane, TheProjectMenusItemCommandsActOnTheEditedItem)
{
    gBartender->AddMenuByID(kProjectMenuID, true, 0);
    gBartender->AddMenuByID(129, true, 0); // File
    Item item = ItemOf("ACGTTGCA", 0, {20, 21, 22, 23, 24, 25, 26, 27});
    ASSERT_NE(Open(*item), nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(MenuEnabled(CMoleculeDoc::cmdPrintExperimentalData)) << "no original data";

    // The rename dialog takes the keys queued behind the menu choice.
    app->SetRunning(true);
    ChooseFromMenuBar(*app, CMoleculeDoc::cmdRenameItem, "read-7\r");
    EXPECT_EQ(item->GetName(), "read-7");
    Str255 title;
    GetWTitle(document->GetWindow()->GetMacWindow(), title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "read-7");

    ChooseFromMenuBar(*app, CMoleculeDoc::cmdFeatureList);
    EXPECT_NE(item->Windows().GetFeatureList(), nullptr);

    Item traced = ChromatogramItem("ACGTTGCA");
    ASSERT_NE(Open(*traced), nullptr);
    EXPECT_TRUE(MenuEnabled(CMoleculeDoc::cmdPrintExperimentalData)) << "a chromatogram to print";
}

} // namespace

namespace {

// Edit Features… reaches the feature editor for the edited item: one without bases only gets the
// editor's message.
TEST_F(SequenceEditorPane, EditFeaturesOpensTheFeatureEditorForTheEditedItem)
{
    gBartender->AddMenuByID(kProjectMenuID, true, 0);
    Item item = ItemOf("");
    ASSERT_NE(Open(*item), nullptr);
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1\n");
    EXPECT_TRUE(MenuEnabled(CMoleculeDoc::cmdEditFeatures));
    ChooseFromMenuBar(*app, CMoleculeDoc::cmdEditFeatures);
    int alerts = 0;
    for (const std::string& entry : Platform::ResponderLog())
        alerts += entry.find("alert") != std::string::npos;
    EXPECT_EQ(alerts, 1) << "the feature editor's message for an item without bases";
}

} // namespace

namespace {

struct KeepCase {
    const char* name;
    const char* letters;
    bool original; // the item has experimental data already
    const char* answer;
    bool asks, kept;
};

class ClosingATypedInSequence : public SequenceEditorPane, public testing::WithParamInterface<KeepCase> {};

// Command-W on the window of a sequence typed in (bases, no experimental data) asks whether its
// bases become its experimental data; Keep stores them, so that a revert later brings them back.
// An empty sequence, or one read with its experimental data, closes without asking.
TEST_P(ClosingATypedInSequence, AsksWhetherToKeepItsBasesAsExperimentalData)
{
    const KeepCase& c = GetParam();
    Item item = ItemOf(c.letters);
    if (c.original)
        item->KeepBasesAsExperimentalData(DataKind::kBases);
    ASSERT_NE(Open(*item), nullptr);
    Platform::ResetResponder();
    Platform::SetResponderScript(std::string("alert 1990 -> ") + c.answer + "\n");
    Key('w', cmdKey, 13);
    EXPECT_EQ(item->Windows().GetDocument(), nullptr) << "closed";
    int asked = 0;
    for (const std::string& entry : Platform::ResponderLog())
        asked += entry.find("alert 1990") != std::string::npos;
    EXPECT_EQ(asked, c.asks ? 1 : 0);
    EXPECT_EQ(item->GetData()->HasOriginalData(), c.kept || c.original);
    EXPECT_EQ(Kept(*item->GetData()), c.letters);
}

INSTANTIATE_TEST_SUITE_P(Windows, ClosingATypedInSequence,
                         testing::Values(KeepCase{"Keep", "ACGTTGCA", false, "item 1", true, true},
                                         KeepCase{"DontKeep", "ACGTTGCA", false, "item 2", true, false},
                                         KeepCase{"Empty", "", false, "item 1", false, false},
                                         KeepCase{"ReadWithItsData", "ACGTTGCA", true, "item 1", false, false}),
                         [](const testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

// Quitting closes every sequence window without the question.
TEST_F(SequenceEditorPane, QuittingDoesNotAskToKeepExperimentalData)
{
    Item item = ItemOf("ACGTTGCA");
    ASSERT_NE(Open(*item), nullptr);
    Platform::ResetResponder();
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->ConfirmClose(true));
    EXPECT_TRUE(Platform::ResponderLog().empty());
    EXPECT_FALSE(item->GetData()->HasOriginalData());
}

} // namespace

namespace {

// The strip's experimental data button: 3022 and active for a read from a chromatogram, whose
// trace window it opens; 3020 and inactive for a sequence without original data.
TEST_F(SequenceEditorPane, TheExperimentalDataButtonOpensTheTraceOfARead)
{
    // The trace window comes from the chromatogram library's maker, which this fixture leaves out.
    InstallChromatogramWindows();
    Item typed = ItemOf("ACGTTGCA");
    ASSERT_NE(Open(*typed), nullptr);
    auto* typedWindow = dynamic_cast<CMoleculeDoc*>(typed->Windows().GetDocument());
    ASSERT_NE(typedWindow, nullptr);
    EXPECT_EQ(typedWindow->GetWindowButtons()->FindButtonById(CMoleculeDoc::kRestorableDataButton), nullptr);
    CButton* inactive = typedWindow->GetWindowButtons()->FindButtonById(CMoleculeDoc::kDataButton);
    ASSERT_NE(inactive, nullptr);
    EXPECT_FALSE(inactive->IsActive());
    ASSERT_NE(typedWindow->GetWindowButtons()->FindButtonById(CMoleculeDoc::kFindButton), nullptr);

    Item read = ChromatogramItem("ACGTTGCA");
    ASSERT_NE(Open(*read), nullptr);
    auto* readWindow = dynamic_cast<CMoleculeDoc*>(read->Windows().GetDocument());
    ASSERT_NE(readWindow, nullptr);
    CButton* button = readWindow->GetWindowButtons()->FindButtonById(CMoleculeDoc::kRestorableDataButton);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsActive());
    EXPECT_LE(WindowRectOf(*button).right, CMoleculeDoc::kNewWindowWidth) << "the strip's row fits a new window";
    ClickInWindow(*app, *button, CentreOf(WindowRectOf(*button)));
    EXPECT_NE(read->Windows().GetTraceWindow(), nullptr) << "the read's trace window";
}

// Original data of bases only (what the import keeps of a sequence file's bases, kind 'BASE') is
// shown by Show Experimental Data (20202, from the Display menu) in a window of its own, titled
// "{Experimental Data} " and the item's name, over a read-only view of the bases as they were read
// (not as edited since), the same view each time; Show Chromatogram (11400) on the item is no
// chromatogram's and goes on to the window base without a beep. A sequence without original data
// beeps.
TEST_F(SequenceEditorPane, ShowExperimentalDataOpensTheViewOfBasesOnlyOriginalData)
{
    gBartender->AddMenuByID(kDisplayMenuID, true, 0);
    Item item = ItemOf("ACGTTGCA");
    item->Rename("clone 12", false);
    item->GetData()->SaveOriginalData(DataKind::kBases, *CAmbiguityMgr::Instance());
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    pane->SelectRange(0, 0);
    Key('g');
    ASSERT_EQ(Kept(*item->GetData()), "GACGTTGCA");

    int beeps = Platform::BeepCount();
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(*app, CMoleculeDoc::cmdShowExperimentalData));
    CPersistentAlignment* view = item->GetOriginalDataView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetData()->IsOriginalDataView()) << "a temporary item";
    auto* viewWindow = dynamic_cast<CMoleculeDoc*>(view->Windows().GetDocument());
    ASSERT_NE(viewWindow, nullptr) << "its own sequence window";
    EXPECT_NE(viewWindow, item->Windows().GetDocument());
    Str255 title;
    GetWTitle(viewWindow->GetWindow()->GetMacWindow(), title);
    EXPECT_EQ(PascalToString(title), "{Experimental Data} clone 12");
    EXPECT_EQ(Kept(*view->GetData()), "ACGTTGCA") << "the bases as read";
    ASSERT_NE(viewWindow->GetSequencePane(), nullptr);
    EXPECT_TRUE(viewWindow->GetSequencePane()->IsReadOnly());
    EXPECT_FALSE(viewWindow->GetSequencePane()->MayRevert()) << "the view is the experimental data itself";
    EXPECT_EQ(FrontWindow(), viewWindow->GetWindow()->GetMacWindow());
    EXPECT_EQ(Platform::BeepCount(), beeps);

    // Again from the item's window: the same view and window come forward.
    auto* itemWindow = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(itemWindow, nullptr);
    itemWindow->GetWindow()->Select();
    Process();
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(*app, CMoleculeDoc::cmdShowExperimentalData));
    EXPECT_EQ(item->GetOriginalDataView(), view);
    EXPECT_EQ(view->Windows().GetDocument(), viewWindow);
    EXPECT_EQ(FrontWindow(), viewWindow->GetWindow()->GetMacWindow());

    // Show Chromatogram: no trace window, no alert, no beep.
    itemWindow->GetWindow()->Select();
    Process();
    Platform::ResetResponder();
    itemWindow->HandleCommand(CMoleculeDoc::cmdShowChromatogram);
    EXPECT_EQ(item->Windows().GetTraceWindow(), nullptr);
    EXPECT_TRUE(Platform::ResponderLog().empty());
    EXPECT_EQ(Platform::BeepCount(), beeps);

    // A sequence typed in, without original data: the system beep, no window.
    Item typed = ItemOf("ACGT");
    ASSERT_NE(Open(*typed), nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(*app, CMoleculeDoc::cmdShowExperimentalData));
    EXPECT_EQ(Platform::BeepCount(), beeps + 1);
    EXPECT_EQ(typed->GetOriginalDataView(), nullptr);
}

} // namespace

namespace {

// A read's bases stand on the colours of their confidence classes: high, low and medium values
// each paint their cell; an unrated value (255), an edited base and a gap stay plain, and so does
// every base of a sequence without values. (The project here marks no edited bases: a marked one
// stands on magenta instead, SequenceBaseStyling.)
TEST_F(SequenceEditorPane, BasesStandOnTheirConfidenceColours)
{
    LegacyPreferenceRecord() = LegacyPreferenceValues();
    CEdna::SetProjectModesReader([] {
        HeaderDisplayModes modes;
        modes.modeB = 1;
        return modes;
    });
    struct ReaderGoes {
        ~ReaderGoes() { CEdna::SetProjectModesReader(nullptr); }
    } readerGoes;
    const BaseDrawPreferences colours = CurrentBaseDrawPreferences();
    const auto painted = [&](CEdna& pane) {
        Platform::RecordingCanvas recorded;
        Platform::SetScreenCanvas(&recorded);
        const Rect everything{-32000, -32000, 32000, 32000};
        pane.DrawNow(&everything);
        Platform::SetScreenCanvas(&screen);
        std::vector<RGBColor> fills;
        for (const Platform::DrawOp& op : recorded.ops)
            // Plain cells are painted white.
            if (op.kind == Platform::DrawKind::PaintRect && !(op.fore.red == 0xFFFF && op.fore.green == 0xFFFF && op.fore.blue == 0xFFFF))
                fills.push_back(op.fore);
        return fills;
    };
    const auto same = [](const RGBColor& a, const RGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; };

    Item read = ItemOf("ACGT:A", 0, {255, 40, 20, 30, 50, 50});
    read->WriteBaseCode(5, 1 | 0x80); // edited
    CEdna* pane = Open(*read);
    ASSERT_NE(pane, nullptr);
    const std::vector<RGBColor> fills = painted(*pane);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_TRUE(same(fills[0], colours.highConfidence));
    EXPECT_TRUE(same(fills[1], colours.lowConfidence));
    EXPECT_TRUE(same(fills[2], colours.mediumConfidence));

    Item typed = ItemOf("ACGTTA");
    CEdna* plain = Open(*typed);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(painted(*plain).empty());
}

} // namespace

namespace {

// A read of a contig opens read-only: a key that would edit it flashes the header's lock and
// explains (alert 131), leaving the bases as they are; the arrows still move the caret; the edit
// commands and Undo are off. A loose read stays editable.
TEST_F(SequenceEditorPane, AReadOfAContigOpensReadOnly)
{
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    Item read = ItemOf("GGGACGTT");
    contig->AppendChild(read.Get(), false, false);
    CEdna* pane = Open(*read);
    ASSERT_NE(pane, nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(read->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsReadOnly());
    EXPECT_TRUE(pane->IsReadOnly());
    // A picture of the window for a person to look at: the header's lock.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 400, 600});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        CWindow* window = document->GetWindow();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/sequence-read-only.png"));
    }
    pane->SelectRange(2, 2);
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert 131 -> item 1\n");
    for (const char key : {'a', char(8), char(127), char(9)})
        Key(key);
    EXPECT_EQ(Kept(*read->GetData()), "GGGACGTT");
    int explained = 0;
    for (const std::string& entry : Platform::ResponderLog())
        explained += entry.find("alert 131") != std::string::npos;
    EXPECT_EQ(explained, 4);
    Key(29); // right arrow
    EXPECT_EQ(Selected(*pane), std::make_pair(3, 3));
    pane->SelectRange(2, 5);
    for (const long command : {long(cmdCut), long(cmdPaste), long(cmdClear), CEdna::cmdInsertGapsBefore})
        EXPECT_FALSE(MenuEnabled(command)) << command;
    EXPECT_TRUE(MenuEnabled(cmdCopy));
    pane->HandleCommand(cmdClear);
    EXPECT_EQ(Kept(*read->GetData()), "GGGACGTT") << "not even sent directly";

    Item loose = ItemOf("GGGACGTT");
    CEdna* editable = Open(*loose);
    ASSERT_NE(editable, nullptr);
    EXPECT_FALSE(editable->IsReadOnly());
    editable->SelectRange(2, 2);
    Key('a');
    EXPECT_EQ(Kept(*loose->GetData()), "GGAGACGTT");
}

} // namespace

#include "Main/ContigEditor/ContigEditorWindows.h"

namespace {

// The sequence window's title pop-up: the read, its contig and the folder above, with their icons;
// choosing the read itself does nothing, choosing the contig opens the contig's editor.
TEST_F(SequenceEditorPane, TheTitlesPopUpListsThePathAndOpensTheContig)
{
    static std::vector<std::string> shown;
    static std::vector<SInt16> icons;
    static long answer;
    static constexpr Platform::MenuHost host{nullptr, [](MenuHandle menu, SInt16, SInt16, SInt16) -> long {
        shown.clear();
        icons.clear();
        for (SInt16 item = 1; item <= SInt16(CountMenuItems(menu)); ++item) {
            Str255 text;
            GetMenuItemText(menu, item, text);
            shown.push_back(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
            SInt16 icon = 0;
            GetItemIcon(menu, item, &icon);
            icons.push_back(icon);
        }
        return answer == 0 ? 0 : (long(GetMenuID(menu)) << 16) | answer;
    }};
    Platform::SetMenuHost(&host);
    struct Reset {
        ~Reset() { Platform::SetMenuHost(nullptr); }
    } reset;
    InstallContigEditorWindows();
    const auto ofKind = [](std::int32_t kind) {
        return Item::Adopt(CPersistentAlignment::CreateItemForData(
            HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, kind, false)).Get()));
    };
    Item folder = ofKind(1);
    folder->Rename("Project", false);
    Item contig = ofKind(2);
    contig->Rename("contig-1", false);
    Item read = ItemOf("ACGTACGT");
    read->Rename("read-1", false);
    folder->AppendChild(contig.Get(), false, false);
    contig->AppendChild(read.Get(), false, false);
    ASSERT_NE(Open(*read), nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(read->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    answer = 1;
    EXPECT_TRUE(document->TitleClick(nullptr, Point{40, 300}));
    EXPECT_EQ(shown, (std::vector<std::string>{"read-1", "contig-1", "Project"}));
    EXPECT_EQ(icons, (std::vector<SInt16>{3, 2, 4}));
    EXPECT_EQ(contig->Windows().GetDocument(), nullptr) << "the window's own item opens nothing";
    answer = 2;
    EXPECT_TRUE(document->TitleClick(nullptr, Point{40, 300}));
    EXPECT_NE(contig->Windows().GetDocument(), nullptr) << "the contig's editor";
}

} // namespace

namespace {

// Paste is offered for text on the clipboard, not for an empty clipboard nor while it holds a
// protein translation.
TEST_F(SequenceEditorPane, PasteIsOfferedForTextButNotForAProtein)
{
    gBartender->AddMenuByID(kDisplayMenuID, true, 0);
    Item item = ItemOf("ACGTACGT");
    ASSERT_NE(Open(*item), nullptr);
    clipboard->ClearScrap();
    EXPECT_FALSE(MenuEnabled(cmdPaste)) << "nothing to paste";
    clipboard->PutText("GATTACA", 7);
    EXPECT_TRUE(MenuEnabled(cmdPaste));
    Handle protein = NewHandle(3);
    std::memcpy(*protein, "MAK", 3);
    clipboard->PutScrapData(CEdna::kProteinFlavor, protein);
    DisposeHandle(protein);
    EXPECT_FALSE(MenuEnabled(cmdPaste)) << "a protein";
}

} // namespace

#include "Platform/UI/Printing.h"
#include "TestSupport/ProgramRun.h"

namespace {

// File > Print prints the bases: every base of a long read on the pages, each line once with its
// first base's number (a line cut by a page's bottom edge starts the next page instead).
// Every printed page of the bases carries the item's name and "Page n of N" above its rows and the
// footer text below them; the rows still print whole, every base once, in fewer rows a page.
TEST_F(SequenceEditorPane, PrintedPagesCarryTheNameAndThePageNumberAboveWholeRows)
{
    std::string letters;
    for (int i = 0; i < 3000; ++i)
        letters += "ACGT"[(i * 5 + i / 13) % 4];
    Item item = ItemOf(letters);
    item->Rename("clone 9 reverse", false);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    CMoleculeDoc* document = pane->GetMoleculeDoc();
    CLayoutPrinting& printing = document->GetLayoutPrinting();
    printing.SetHeaderText("Page <page> of <pages>");
    printing.SetFooterText("the footer");
    Platform::ResetResponder();
    const std::string pdf = (std::filesystem::temp_directory_path() / ("rw-banded-" + std::to_string(::getpid()) + ".pdf")).string();
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    const std::size_t before = Platform::PrintedDocuments().size();
    document->HandleCommand(cmdPrint);
    std::filesystem::remove(pdf);
    ASSERT_EQ(Platform::PrintedDocuments().size(), before + 1);
    const auto pages = Platform::PrintedDocuments().back();
    ASSERT_GE(pages.size(), 2u);
    std::string bases;
    std::size_t rows = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        std::vector<std::string> texts = textsOf(pages[page]);
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0], "clone 9 reverse");
        EXPECT_EQ(texts[1], "Page " + std::to_string(page + 1) + " of " + std::to_string(pages.size()));
        EXPECT_EQ(texts[2], "the footer");
        for (std::size_t at = 3; at < texts.size(); ++at) {
            if (texts[at].empty() || std::isdigit(static_cast<unsigned char>(texts[at][0])))
                ++rows;
            else
                bases += texts[at];
        }
        // The rows begin inside the margins, below the header band.
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && op.text != texts[0] && op.text != texts[1] && op.text != texts[2]) {
                EXPECT_GE(op.local.top, printing.GetPrimaryRect().top + printing.GetHeaderHeight() / 2) << op.text;
                EXPECT_GE(op.local.left, printing.GetPrimaryRect().left) << op.text;
            }
    }
    EXPECT_EQ(bases, letters);
    EXPECT_EQ(rows, letters.size() / 40);
    // Fewer rows a page than without the bands: the page breaks on the screen follow.
    const std::int32_t banded = pane->RowsPerPrintedPage();
    printing.SetHeaderText({});
    printing.SetFooterText({});
    document->UpdatePageSetup();
    EXPECT_LT(banded, pane->RowsPerPrintedPage());
}

TEST_F(SequenceEditorPane, PrintingPutsEveryLineOnThePages)
{
    std::string letters;
    for (int i = 0; i < 3000; ++i)
        letters += "ACGT"[(i * 7 + i / 11) % 4];
    Item item = ItemOf(letters);
    ASSERT_NE(Open(*item), nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    // The bands above and below the rows have a case of their own.
    withoutPageBands(*document);
    Platform::ResetResponder();
    const std::string pdf = (std::filesystem::temp_directory_path() / ("rw-sequence-" + std::to_string(::getpid()) + ".pdf")).string();
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    EXPECT_TRUE(MenuEnabled(9));
    document->HandleCommand(9);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
        std::filesystem::copy_file(pdf, std::string(where) + "/sequence-printed.pdf", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(pdf);
    const auto printed = Platform::PrintedDocuments();
    ASSERT_FALSE(printed.empty());
    std::string bases;
    std::vector<std::string> numbers;
    for (PicHandle page : printed.back())
        for (const std::string& text : textsOf(page)) {
            if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
                numbers.push_back(text);
            else
                bases += text;
        }
    EXPECT_GT(printed.back().size(), 1u) << "3,000 bases take more than a page";
    // No caret on the first page (the caret is before base 1 on the screen).
    (void)textsOf(printed.back().front());
    EXPECT_EQ(screen.count(Platform::DrawKind::Line), 0u);
    EXPECT_EQ(bases.size(), letters.size());
    std::size_t same = 0;
    while (same < std::min(bases.size(), letters.size()) && bases[same] == letters[same])
        ++same;
    EXPECT_EQ(same, letters.size()) << "the printed bases differ from base " << same + 1;
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front(), "1");
    EXPECT_EQ(numbers.back(), "2961") << "the last line's first base";
}

// File > Print in a sequence window prints the bases, whichever view stands in their place: the
// overview is a picture of the same read, and only the contig editor prints its overview.
TEST_F(SequenceEditorPane, PrintingPrintsTheBasesWhileTheOverviewIsShown)
{
    Item item = ItemOf("ATGGCCAAATTTGGGCCCTAAGGATCCAAGT");
    item->Rename("read printed whole", false);
    ASSERT_NE(Open(*item), nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    const auto printedTexts = [&] {
        Platform::ResetResponder();
        Platform::SetResponderScript("print dialog -> ok\n");
        const std::size_t documents = Platform::PrintedDocuments().size();
        document->HandleCommand(9);
        std::vector<std::string> texts;
        const auto printed = Platform::PrintedDocuments();
        EXPECT_EQ(printed.size(), documents + 1) << "printed";
        if (printed.size() == documents + 1)
            for (PicHandle page : printed.back())
                for (const std::string& text : textsOf(page))
                    texts.push_back(text);
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
    };
    document->HandleCommand(CMoleculeDoc::cmdShowOverview);
    ASSERT_TRUE(document->IsOverviewShown());
    const std::vector<std::string> overview = printedTexts();
    EXPECT_TRUE(has(overview, "ATGGCC")) << testing::PrintToString(overview);
    EXPECT_FALSE(has(overview, "Strand and reading frames")) << "the overview's legend";
    document->HandleCommand(CMoleculeDoc::cmdShowSequence);
    ASSERT_FALSE(document->IsOverviewShown());
    const std::vector<std::string> bases = printedTexts();
    EXPECT_TRUE(has(bases, "ATGGCC")) << testing::PrintToString(bases);
    EXPECT_FALSE(has(bases, "Strand and reading frames"));
}

// The wheel over the overview must not scroll the bases hidden behind it.
TEST_F(SequenceEditorPane, TheWheelScrollsTheBasesOnlyWhileTheyAreShown)
{
    std::string bases;
    for (int k = 0; k < 400; ++k)
        bases += "ACGTTGCA";
    Item item = ItemOf(bases);
    ASSERT_NE(Open(*item), nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    CEdna* edna = document->GetSequencePane();
    ASSERT_NE(edna, nullptr);
    const auto row = [&] {
        std::int32_t h = 0, v = 0;
        edna->GetPosition(&h, &v);
        return v;
    };
    document->DoMouseWheel(-1);
    const std::int32_t scrolled = row();
    EXPECT_GT(scrolled, 0) << "down while the bases are shown";
    document->HandleCommand(CMoleculeDoc::cmdShowOverview);
    ASSERT_TRUE(document->IsOverviewShown());
    document->DoMouseWheel(-1);
    document->DoMouseWheel(-1);
    document->HandleCommand(CMoleculeDoc::cmdShowSequence);
    EXPECT_EQ(row(), scrolled) << "the hidden bases stayed where they were";
}

void PictureOfWindow(CWindow& frame, Platform::RecordingCanvas& screen, const std::string& name);

// A printed row keeps its drawing together: its run (the number, the letters and the lines under
// them) is one drawing group, 130 and 140 before and 141 and 131 after, and within it the letters
// and each further text line are groups of their own. The screen gets no comments.
TEST_F(SequenceEditorPane, APrintedRowIsOneDrawingGroupWithItsLettersAndLinesInside)
{
    const std::string row = "130 140 T ";
    const std::string group = "130 140 T 141 131 ";
    const std::string close = "141 131 ";
    struct Case {
        const char* name;
        std::int16_t mode;
        std::string shape; // of one row, runs of texts as one T
    };
    for (const Case& c : {Case{"bases alone", CCellsFormatted::kSingleStrand, row + group + close},
                          Case{"with the other strand", CCellsFormatted::kDoubleStrand, row + group + group + close},
                          Case{"with three frames", CCellsFormatted::kAllFrames, row + group + group + group + group + close}}) {
        SCOPED_TRACE(c.name);
        std::string letters;
        for (int i = 0; i < 200; ++i)
            letters += "ACGT"[(i * 7 + i / 3) % 4];
        Item item = ItemOf(letters);
        CEdna* pane = Open(*item);
        ASSERT_NE(pane, nullptr);
        withoutPageBands(*pane->GetMoleculeDoc());
        pane->SwitchDisplayMode(c.mode);
        Platform::RecordingCanvas recorded;
        Platform::SetScreenCanvas(&recorded);
        const Rect everything{-32000, -32000, 32000, 32000};
        pane->DrawNow(&everything);
        Platform::SetScreenCanvas(&screen);
        EXPECT_EQ(recorded.count(Platform::DrawKind::Comment), 0u) << "none on the screen";

        Platform::ResetResponder();
        const std::string pdf = (std::filesystem::temp_directory_path() / ("rw-groups-" + std::to_string(::getpid()) + ".pdf")).string();
        Platform::SetResponderScript("print dialog -> " + pdf + "\n");
        pane->GetMoleculeDoc()->HandleCommand(cmdPrint);
        std::filesystem::remove(pdf);
        const auto documents = Platform::PrintedDocuments();
        ASSERT_FALSE(documents.empty());
        std::string shape;
        for (PicHandle page : documents.back()) {
            (void)textsOf(page);
            for (const Platform::DrawOp& op : screen.ops) {
                if (op.kind == Platform::DrawKind::Comment)
                    shape += std::to_string(op.mode) + " ";
                else if (op.kind == Platform::DrawKind::Text && (shape.size() < 2 || shape.compare(shape.size() - 2, 2, "T ") != 0))
                    shape += "T ";
            }
        }
        std::string expected;
        for (int line = 0; line < 5; ++line)
            expected += c.shape;
        EXPECT_EQ(shape, expected);
    }
}

// A sequence whose last row starts a further page prints that row, and every row once: for
// sequences one row longer than 1, 2, 4, 8 and 16 pages.
TEST_F(SequenceEditorPane, TheRowThatStartsAFurtherPageIsPrinted)
{
    Platform::ResetResponder();
    const std::string pdf = (std::filesystem::temp_directory_path() / ("rw-last-row-" + std::to_string(::getpid()) + ".pdf")).string();
    // The base numbers of each printed page of a sequence of that length.
    const auto printedPages = [&](std::int32_t length) {
        std::string letters;
        for (std::int32_t i = 0; i < length; ++i)
            letters += "ACGT"[(i * 3 + i / 13) % 4];
        Item item = ItemOf(letters);
        CEdna* pane = Open(*item);
        std::vector<std::vector<int>> pages;
        if (!pane)
            return pages;
        Platform::SetResponderScript("print dialog -> " + pdf + "\n");
        pane->GetMoleculeDoc()->HandleCommand(cmdPrint);
        std::filesystem::remove(pdf);
        const auto documents = Platform::PrintedDocuments();
        for (PicHandle page : documents.back()) {
            pages.emplace_back();
            for (const std::string& text : textsOf(page))
                if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
                    pages.back().push_back(std::stoi(text));
        }
        return pages;
    };
    const std::vector<std::vector<int>> first = printedPages(6000);
    ASSERT_GE(first.size(), 2u);
    const auto rowsPerPage = std::int32_t(first.front().size());
    for (const std::int32_t pages : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE(pages);
        const std::int32_t rows = pages * rowsPerPage + 1;
        const std::vector<std::vector<int>> printed = printedPages(rows * 40);
        std::vector<int> numbers;
        for (const std::vector<int>& page : printed)
            numbers.insert(numbers.end(), page.begin(), page.end());
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.size(), std::size_t(rows)) << "every row once";
        EXPECT_EQ(numbers.back(), (rows - 1) * 40 + 1) << "the last row";
        EXPECT_EQ(printed.size(), std::size_t(pages + 1));
    }
}

// Every printed page's worth of rows ends on the screen with a dashed mark 2 pixels above the
// row's bottom, where File > Print breaks the pages; the printed pages carry no mark and erase
// nothing (paper is blank).
TEST_F(SequenceEditorPane, PageBreakMarksShowWhereThePrintedPagesBreak)
{
    std::string letters;
    for (int i = 0; i < 6000; ++i)
        letters += "ACGT"[(i * 5 + i / 7) % 4];
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetBasesPerLine(), 40);
    withoutPageBands(*pane->GetMoleculeDoc());
    Platform::ResetResponder();
    const std::string pdf = (std::filesystem::temp_directory_path() / ("rw-page-breaks-" + std::to_string(::getpid()) + ".pdf")).string();
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    // Printing starts from where the window is scrolled to and comes back there.
    pane->ScrollCells(0, 7, false);
    ASSERT_EQ(pane->GetFirstVisibleRow(), 7);
    const std::size_t documents = Platform::PrintedDocuments().size();
    ChooseFromMenuBar(*app, cmdPrint);
    EXPECT_EQ(pane->GetFirstVisibleRow(), 7) << "the window scrolled back after printing";
    // The PDF's second page, read back, starts with the row the captured second page starts with.
    const TestSupport::ProgramRun pageTwo = TestSupport::RunProgram({"pdftotext", "-layout", "-f", "2", "-l", "2", pdf, "-"});
    std::filesystem::remove(pdf);
    ASSERT_EQ(Platform::PrintedDocuments().size(), documents + 1) << "File > Print printed the sequence window";
    const auto pages = Platform::PrintedDocuments().back();
    ASSERT_GE(pages.size(), 2u);
    // The row each page starts with, from its first base number.
    std::vector<std::int32_t> pageStarts;
    for (PicHandle page : pages) {
        const std::vector<std::string> texts = textsOf(page);
        const auto number = std::find_if(texts.begin(), texts.end(),
                                         [](const std::string& t) { return !t.empty() && std::isdigit(static_cast<unsigned char>(t[0])); });
        ASSERT_NE(number, texts.end());
        pageStarts.push_back((std::stoi(*number) - 1) / 40);
        for (const Platform::DrawOp& op : screen.ops) {
            EXPECT_FALSE(op.kind == Platform::DrawKind::Line && op.penSize.v == 2) << "a page-break mark on page " << pageStarts.size();
            EXPECT_NE(op.kind, Platform::DrawKind::EraseRect) << "page " << pageStarts.size();
        }
    }
    const std::int32_t rowsPerPage = pageStarts[1] - pageStarts[0];
    ASSERT_GT(rowsPerPage, 0);
    for (std::size_t page = 1; page < pageStarts.size(); ++page)
        EXPECT_EQ(pageStarts[page], std::int32_t(page) * rowsPerPage) << "page " << page + 1;
    EXPECT_EQ(pageTwo.status, 0) << pageTwo.errors;
    std::istringstream words(pageTwo.output);
    std::string number, bases;
    words >> number >> bases;
    EXPECT_EQ(number, std::to_string(rowsPerPage * 40 + 1)) << pageTwo.output.substr(0, 300);
    EXPECT_EQ(bases, letters.substr(std::size_t(rowsPerPage) * 40, 10));

    Pattern marching{};
    GetQDGlobalsBlack(&marching);
    GetIndPattern(&marching, CEdna::kPageBreakPatterns, 1);
    const std::int32_t rowHeight = pane->RowHeight();
    // The screen around the first and the second page break, and at the top.
    for (const std::int32_t top : {0, rowsPerPage - 3, 2 * rowsPerPage - 5}) {
        SCOPED_TRACE(top);
        pane->ScrollCells(0, top - pane->GetFirstVisibleRow(), false);
        ASSERT_EQ(pane->GetFirstVisibleRow(), top);
        Platform::RecordingCanvas recorded;
        Platform::SetScreenCanvas(&recorded);
        const Rect everything{-32000, -32000, 32000, 32000};
        pane->DrawNow(&everything);
        Platform::SetScreenCanvas(&screen);
        LongRect frame{};
        pane->GetFrame(&frame);
        const std::int32_t shownRows = (frame.bottom - frame.top) / rowHeight;
        std::vector<std::int32_t> marked, expected;
        for (const Platform::DrawOp& op : recorded.ops) {
            if (op.kind != Platform::DrawKind::Line || op.penSize.v != 2)
                continue;
            EXPECT_EQ(op.penSize.h, 2);
            EXPECT_EQ(std::memcmp(op.pattern.pat, marching.pat, sizeof marching.pat), 0) << "'PAT#' 1000 entry 1";
            EXPECT_EQ(op.from.v, op.to.v) << "horizontal";
            EXPECT_EQ((op.local.top + 2) % rowHeight, 0) << "2 pixels above a row's bottom";
            marked.push_back(top + (op.local.top + 2) / rowHeight - 1);
        }
        for (std::int32_t row = top; row < top + shownRows; ++row)
            if ((row + 1) % rowsPerPage == 0)
                expected.push_back(row);
        EXPECT_EQ(expected.empty(), top == 0) << "a page break is in view below the top";
        EXPECT_EQ(marked, expected) << rowsPerPage << " rows a page";
        if (top == rowsPerPage - 3)
            PictureOfWindow(*pane->GetWindow(), screen, "sequence-page-break.png");
    }
}

} // namespace

namespace {

// A Control-click at a letter of the pane, answered by choosing `item` of whatever menu shows;
// answers the menu shown. Typed keys follow the click, for a dialog the command opens.
struct PopUpAnswer {
    static inline short shown = 0;
    static inline SInt16 item = 0;
    static long Choose(MenuHandle menu, SInt16, SInt16, SInt16)
    {
        shown = GetMenuID(menu);
        return (long(shown) << 16) | item;
    }
};

short ControlClickChoosing(CApplication& app, CEdna& pane, std::int32_t letter, SInt16 item, const std::string& typedAfter = {})
{
    static constexpr Platform::MenuHost host{nullptr, &PopUpAnswer::Choose};
    Platform::SetMenuHost(&host);
    PopUpAnswer::shown = 0;
    PopUpAnswer::item = item;
    pane.Prepare();
    const Rect cell = pane.LetterRect(letter);
    Point at{SInt16((cell.top + cell.bottom) / 2), SInt16(cell.left + 1)};
    LocalToGlobal(&at);
    Platform::SetMouseLocation(at);
    for (const EventKind what : {mouseDown, mouseUp}) {
        EventRecord event{};
        event.what = what;
        event.where = at;
        event.modifiers = controlKey;
        (void)Platform::PostEventRecord(event);
    }
    for (const char c : typedAfter) {
        EventRecord key{};
        key.what = keyDown;
        key.message = UInt32(static_cast<unsigned char>(c)) | (c == kEscapeCharCode ? 53u << 8 : 0u);
        (void)Platform::PostEventRecord(key);
    }
    for (int step = 0; step < 30; ++step)
        app.ProcessOneEvent();
    Platform::SetMenuHost(nullptr);
    return PopUpAnswer::shown;
}

// The frame of a pane in its window's coordinates.
Rect FrameInWindow(CPane& pane)
{
    LongRect frame{};
    pane.GetFrame(&frame);
    Rect inWindow{};
    pane.FrameToWindowRect(&frame, &inWindow);
    return inWindow;
}

// The ruler as a new user meets it: a new window opens without it (the box unchecked, the bases
// right under the header); the Ruler box shows it and the choice is kept, so the next window
// opens with it; the caret's menu hides it again, its item saying what it will do.
TEST_F(SequenceEditorPane, TheRulerBoxShowsAndHidesTheRulerAndTheNextWindowFollows)
{
    Item item = ItemOf("ACGTACGTACGTACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* document = pane->GetMoleculeDoc();
    CButton* box = document->GetWindowButtons()->FindButtonById(CMoleculeDoc::kRulerBox);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(document->IsRulerShown());
    EXPECT_EQ(box->GetValue(), 0);
    CEdnaHeaderPane& header = *document->GetHeaderPane();
    const SInt16 underHeader = FrameInWindow(header).bottom;
    const SInt16 basesTop = FrameInWindow(*document->GetSequencePane()).top;
    EXPECT_LE(basesTop - underHeader, 2) << "the bases take the hidden ruler's place";
    gBartender->AddMenuByID(CEdna::kCaretMenu, false, 0);
    Str255 text;
    const auto itemText = [&] {
        gBartender->PrepareMenusForUpdate();
        short menuID = 0, at = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(CMoleculeDoc::cmdToggleRuler, &menuID, &menu, &at);
        text[0] = 0;
        if (menu)
            GetMenuItemText(menu, at, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    };
    EXPECT_EQ(itemText(), "Show Ruler");

    ClickInWindow(*app, *box, CentreOf(WindowRectOf(*box)));
    EXPECT_TRUE(document->IsRulerShown());
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_EQ(ThePreferenceTable().GetInteger("ShowRuler"), 1) << "the choice is kept";
    EXPECT_EQ(FrameInWindow(*document->GetSequencePane()).top, basesTop + CCellsRulerPane::kHeight);
    EXPECT_EQ(itemText(), "Hide Ruler");
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        std::unique_ptr<Platform::Canvas> window = Platform::NewImageCanvas(Platform::ScreenBounds());
        Platform::UseRealFontMetrics(true);
        Platform::SetScreenCanvas(window.get());
        CWindow* frame = document->GetWindow();
        frame->InvalidateRect(&GetWindowPort(frame->GetMacWindow())->portRect);
        frame->Update();
        Platform::SetScreenCanvas(&screen);
        Platform::UseRealFontMetrics(false);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*window, std::string(where) + "/sequence-window-ruler-box.png"));
    }

    // The reading-frame map over the bases and back leaves the ruler where it was.
    document->HandleCommand(CMoleculeDoc::cmdToggleCodonMap);
    document->HandleCommand(CMoleculeDoc::cmdToggleCodonMap);
    EXPECT_EQ(FrameInWindow(*document->GetSequencePane()).top, basesTop + CCellsRulerPane::kHeight);

    Item second = ItemOf("TTTTGGGG");
    CEdna* next = Open(*second);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->GetMoleculeDoc()->IsRulerShown()) << "the next window opens as the last choice left it";
    EXPECT_EQ(next->GetMoleculeDoc()->GetWindowButtons()->FindButtonById(CMoleculeDoc::kRulerBox)->GetValue(), 1);

    // The caret's menu: its last item turns the ruler off, for this window and the next.
    gBartender->RemoveMenu(CEdna::kCaretMenu);
    EXPECT_EQ(ControlClickChoosing(*app, *next, 2, 15), CEdna::kCaretMenu);
    EXPECT_FALSE(next->GetMoleculeDoc()->IsRulerShown());
    EXPECT_EQ(ThePreferenceTable().GetInteger("ShowRuler"), 0);
    EXPECT_EQ(next->GetMoleculeDoc()->GetWindowButtons()->FindButtonById(CMoleculeDoc::kRulerBox)->GetValue(), 0);
    EXPECT_TRUE(document->IsRulerShown()) << "a window already open keeps its ruler";
}

} // namespace

namespace {

// A read named "read" in a folder, as the project holds one.
struct FiledRead {
    HXCounted<CPersistentAlignment> folder;
    HXCounted<CPersistentAlignment> read;
};

FiledRead ReadInFolder(const std::string& letters)
{
    FiledRead filed;
    filed.folder = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false)).Get()));
    filed.read = ItemOf(letters);
    filed.read->Rename("read", false);
    filed.folder->AddChild(filed.read.Get(), 1, false);
    return filed;
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct WindowCommandCase {
    const char* name;
    std::int32_t start, end; // the selection before the click
    std::int32_t clickAt;    // the letter Control-clicked
    short menu;              // the menu that shows
    SInt16 item;             // its item chosen
    const char* typed;       // keys for a dialog the command opens
    const char* script;      // the responder's answers ("{dir}" is the case's folder)
    // What the command did, seen from the item, its window and the case's folder.
    std::function<void(FiledRead&, CMoleculeDoc&, const std::filesystem::path&)> check;
};

class SequenceWindowCommands : public SequenceEditorPane, public testing::WithParamInterface<WindowCommandCase> {
protected:
    void SetUp() override
    {
        SequenceEditorPane::SetUp();
        char pattern[] = "/tmp/rw-sequence-commands-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // The web search goes to the desktop's opener: a stand-in writes down the address.
        std::filesystem::create_directories(folder / "bin");
        std::ofstream(folder / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (folder / "opened.part").string()
                                                  << "\"\nmv \"" << (folder / "opened.part").string() << "\" \""
                                                  << (folder / "opened").string() << "\"\n";
        std::filesystem::permissions(folder / "bin" / "xdg-open", std::filesystem::perms::owner_all);
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);
        gRunPhase = 1;
        app->SetRunning(true);
        Platform::ResetResponder();
        // The formats as the application registers them, FASTA the export format of the settings.
        ClearFormatLists();
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
        ASSERT_TRUE(SetExportFormatType(FOUR_CHAR_CODE("PRSN")));
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        SequenceEditorPane::TearDown();
        Platform::ResetResponder();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::string savedPath;
};

std::string Opened(const std::filesystem::path& folder)
{
    for (int i = 0; i < 500 && !std::filesystem::exists(folder / "opened"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FileText(folder / "opened");
}

std::string Replaced(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, folder);
    return text;
}

// The numbers the pane draws in the margin of its lines.
std::vector<std::string> MarginNumbers(CEdna& pane)
{
    Platform::Canvas& before = Platform::ScreenCanvas();
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane.DrawNow(&everything);
    Platform::SetScreenCanvas(&before);
    std::vector<std::string> numbers;
    for (const Platform::DrawOp& op : recorded.ops)
        if (op.kind == Platform::DrawKind::Text && op.local.right <= pane.LetterRect(0).left)
            numbers.push_back(op.text);
    return numbers;
}

// The window's commands from its Control-click menus act on the edited item: each case clicks a
// letter, chooses an item of the menu that shows and answers the dialogs the command opens.
TEST_P(SequenceWindowCommands, TheContextMenusCommandsActOnTheEditedItem)
{
    const WindowCommandCase& c = GetParam();
    FiledRead filed = ReadInFolder("ATGGCCAAATTTGGGCCC");
    CEdna* pane = Open(*filed.read);
    ASSERT_NE(pane, nullptr);
    pane->SelectRange(c.start, c.end);
    Platform::SetResponderScript(Replaced(c.script, folder.string()));
    EXPECT_EQ(ControlClickChoosing(*app, *pane, c.clickAt, c.item, c.typed), c.menu);
    c.check(filed, *pane->GetMoleculeDoc(), folder);
}

const auto kUnchanged = [](FiledRead& filed, CMoleculeDoc&, const std::filesystem::path&) {
    EXPECT_EQ(Kept(*filed.read->GetData()), "ATGGCCAAATTTGGGCCC");
    EXPECT_EQ(filed.folder->CountChildren(), 1);
};

INSTANTIATE_TEST_SUITE_P(
    Commands, SequenceWindowCommands,
    testing::Values(
        WindowCommandCase{"SplitAfterTheSelection", 2, 6, 4, CEdna::kSelectionMenu, 13, "\r", "",
                          [](FiledRead& filed, CMoleculeDoc&, const std::filesystem::path&) {
                              EXPECT_EQ(Kept(*filed.read->GetData()), "ATGGCC");
                              EXPECT_EQ(filed.read->GetName(), "read 5' end");
                              ASSERT_EQ(filed.folder->CountChildren(), 2);
                              CPersistentAlignment& rest = *filed.folder->GetChild(2);
                              EXPECT_EQ(rest.GetName(), "read 3' end");
                              EXPECT_EQ(Kept(*rest.GetData()), "AAATTTGGGCCC");
                              EXPECT_TRUE(filed.folder->IsSelected(&rest)) << "the new read joins the project's selection";
                              EXPECT_NE(rest.Windows().GetDocument(), nullptr) << "its window opens beside this one";
                          }},
        WindowCommandCase{"SplitCancelled", 2, 6, 4, CEdna::kSelectionMenu, 13, "\x1B", "", kUnchanged},
        WindowCommandCase{"SplitHereAtTheCaret", 0, 0, 3, CEdna::kCaretMenu, 6, "\r", "",
                          [](FiledRead& filed, CMoleculeDoc&, const std::filesystem::path&) {
                              EXPECT_EQ(Kept(*filed.read->GetData()), "ATG");
                              EXPECT_EQ(filed.folder->CountChildren(), 2);
                          }},
        WindowCommandCase{"NumberBasesFromHere", 0, 0, 3, CEdna::kCaretMenu, 7, "", "",
                          [](FiledRead& filed, CMoleculeDoc& window, const std::filesystem::path&) {
                              EXPECT_EQ(filed.read->GetPositionString(3, false), "1");
                              EXPECT_EQ(filed.read->GetPositionString(2, false), "-1");
                              EXPECT_EQ(filed.read->GetPositionString(0, false), "-3");
                              EXPECT_EQ(MarginNumbers(*window.GetSequencePane()), std::vector<std::string>{"-3"}) << "the margin follows";
                          }},
        WindowCommandCase{"SetATypedBaseNumber", 0, 0, 3, CEdna::kCaretMenu, 8, "10\r", "",
                          [](FiledRead& filed, CMoleculeDoc& window, const std::filesystem::path&) {
                              EXPECT_EQ(filed.read->GetPositionString(3, false), "10");
                              EXPECT_EQ(filed.read->GetPositionString(5, false), "12");
                              EXPECT_EQ(MarginNumbers(*window.GetSequencePane()), std::vector<std::string>{"7"}) << "the margin follows";
                          }},
        WindowCommandCase{"BaseNumberZeroIsRefused", 0, 0, 3, CEdna::kCaretMenu, 8, "0\r", "always alert * -> item 1\n",
                          [](FiledRead& filed, CMoleculeDoc&, const std::filesystem::path&) {
                              EXPECT_EQ(filed.read->GetPositionString(3, false), "4");
                              EXPECT_EQ(AlertsShown("129"), 1) << "there is no base 0";
                          }},
        WindowCommandCase{"NewFeatureFromTheSelection", 3, 9, 5, CEdna::kSelectionMenu, 11, "\r", "always alert * -> item 1\n",
                          [](FiledRead& filed, CMoleculeDoc& window, const std::filesystem::path&) {
                              ASSERT_EQ(filed.read->CountFeatures(), 1);
                              const auto features = filed.read->GetFeatureList()->GetAllFeatures();
                              ASSERT_EQ(features.size(), 1u);
                              const CFeature& feature = *features.front();
                              EXPECT_EQ(feature.GetStart(false), 3);
                              EXPECT_EQ(feature.GetEnd(false), 8);
                              (void)window;
                              CTask* step = static_cast<CApplication*>(gApplication)->GetUndoTask();
                              ASSERT_NE(step, nullptr) << "one step to undo";
                              step->Undo();
                              EXPECT_EQ(filed.read->CountFeatures(), 0);
                          }},
        WindowCommandCase{"AddTheSelectionToTheMotifs", 3, 9, 5, CEdna::kSelectionMenu, 12, "", "",
                          [](FiledRead&, CMoleculeDoc&, const std::filesystem::path&) {
                              ASSERT_NE(TheMotifManager, nullptr);
                              ASSERT_NE(TheMotifManager->GetEntryTable(), nullptr);
                              EXPECT_EQ(TheMotifManager->GetEntryTable()->fields[0]->Letters(), "GCCAAA");
                              CloseMotifManager();
                          }},
        WindowCommandCase{"SearchTheSelectionWithBlast", 3, 9, 5, CEdna::kSelectionMenu, 20, "", "",
                          [](FiledRead& filed, CMoleculeDoc&, const std::filesystem::path& folder) {
                              EXPECT_EQ(Opened(folder), BlastSearch(*filed.read, 3, 9).QueryUrl());
                              EXPECT_EQ(BlastSearch(*filed.read, 3, 9).QueryLetters(), "GCCAAA");
                          }},
        WindowCommandCase{"SearchTheWholeItemWithBlast", 0, 0, 5, CEdna::kCaretMenu, 13, "", "",
                          [](FiledRead& filed, CMoleculeDoc&, const std::filesystem::path& folder) {
                              EXPECT_EQ(Opened(folder), BlastSearch(*filed.read, 0, 18).QueryUrl());
                          }},
        WindowCommandCase{"ExportTheSelectedBases", 3, 9, 5, CEdna::kSelectionMenu, 17, "", "save dialog -> {dir}/range.fasta\n",
                          [](FiledRead&, CMoleculeDoc&, const std::filesystem::path& folder) {
                              const std::string text = FileText(folder / "range.fasta");
                              EXPECT_NE(text.find("GCCAAA"), std::string::npos) << text;
                              EXPECT_EQ(text.find("ATGG"), std::string::npos) << "only the selection";
                          }},
        // The numbers are the menu bar's: 9976 writes the translation to a file, 9975 copies it.
        WindowCommandCase{"ExportTheTranslation", 0, 9, 4, CEdna::kSelectionMenu, 18, "",
                          "dialog 3200 -> item 1\nsave dialog -> \"{dir}/protein.txt\"\n",
                          [](FiledRead&, CMoleculeDoc&, const std::filesystem::path& folder) {
                              EXPECT_EQ(FileText(folder / "protein.txt"), "MAK\n");
                          }},
        WindowCommandCase{"CopyTheTranslation", 0, 9, 4, CEdna::kSelectionMenu, 19, "", "dialog 3200 -> item 1\n",
                          [](FiledRead&, CMoleculeDoc&, const std::filesystem::path&) {
                              Handle text = NewHandle(0);
                              ASSERT_TRUE(gClipboard->GetScrapData(kScrapFlavorTypeText, text));
                              EXPECT_EQ(std::string(reinterpret_cast<const char*>(*text), std::size_t(GetHandleSize(text))), "MAK");
                              DisposeHandle(text);
                          }},
        WindowCommandCase{"CopyAPictureOfTheBases", 0, 0, 3, CEdna::kCaretMenu, 14, "", "",
                          [](FiledRead&, CMoleculeDoc&, const std::filesystem::path&) {
                              EXPECT_GT(gClipboard->GetDataSize(FOUR_CHAR_CODE("PICT")), 0);
                          }}),
    [](const testing::TestParamInfo<WindowCommandCase>& info) { return std::string(info.param.name); });

// Export Sequence... writes the edited item in the export format the settings name, to their folder.
TEST_F(SequenceWindowCommands, ExportSequenceWritesTheEditedItem)
{
    ThePreferenceTable().SetFlag("ExportSequencesUseDefaultNames", true);
    ThePreferenceTable().SetInteger("ExportSequencesFormat", 19054);
    ThePreferenceTable().SetPath("MRUforExportSequences", Path(folder.string()));
    FiledRead filed = ReadInFolder("ATGGCCAAATTTGGGCCC");
    CEdna* pane = Open(*filed.read);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(ControlClickChoosing(*app, *pane, 2, 10, "\r"), CEdna::kCaretMenu);
    std::string written;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            written += FileText(entry.path());
    EXPECT_NE(written.find("ATGGCCAAATTTGGGCCC"), std::string::npos) << written;
}

// What the window offers: a split needs bases on both sides of the selection's end, a motif at
// most 50 bases, a feature a selection.
TEST_F(SequenceWindowCommands, TheCommandsAreOfferedWhereTheyCanAct)
{
    FiledRead filed = ReadInFolder(std::string(60, 'A') + std::string(20, 'C'));
    CEdna* pane = Open(*filed.read);
    ASSERT_NE(pane, nullptr);
    gBartender->AddMenuByID(CEdna::kSelectionMenu, false, 0);
    struct Cleanup {
        ~Cleanup() { gBartender->RemoveMenu(CEdna::kSelectionMenu); }
    } cleanup;
    const auto offered = [&](std::int32_t start, std::int32_t end) {
        pane->SelectRange(start, end);
        std::string shown;
        for (const long command : {CMoleculeDoc::cmdSplitAfterSelection, CMoleculeDoc::cmdAddToMotifs, CMoleculeDoc::cmdNewFeature})
            shown += MenuEnabled(command) ? '+' : '-';
        return shown;
    };
    EXPECT_EQ(offered(0, 50), "+++");
    EXPECT_EQ(offered(0, 51), "+-+") << "a motif holds at most 50 bases";
    EXPECT_EQ(offered(10, 10), "+--") << "a caret splits, but makes no motif or feature";
    EXPECT_EQ(offered(0, 0), "---") << "nothing before the caret";
    EXPECT_EQ(offered(70, 80), "-++") << "nothing after the selection";
}

} // namespace

namespace {

// The Overview button at the end of the strip's row shows the sequence at a glance in the bases'
// place, with the overview's own row; its Sequence button brings the bases back as they were (the
// ruler and the reading-frame map included); Codon Map turns the overview's reading frames on and
// off meanwhile, and Copy Picture pictures the overview.
TEST_F(SequenceEditorPane, TheOverviewButtonShowsTheSequenceAtAGlance)
{
    std::string letters = std::string(31, 'C') + "ATG";
    for (int codon = 0; codon < 60; ++codon)
        letters += "GCA";
    letters += "TAA" + std::string(40, 'G');
    Item item = ItemOf(letters);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    CMoleculeDoc& document = *pane->GetMoleculeDoc();
    document.SetRulerShown(true);
    CButton* overview = document.GetWindowButtons()->FindButtonById(CMoleculeDoc::kOverviewButton);
    ASSERT_NE(overview, nullptr);
    EXPECT_LE(WindowRectOf(*overview).right, CMoleculeDoc::kNewWindowWidth) << "the strip's row fits a new window";

    ClickInWindow(*app, *overview, CentreOf(WindowRectOf(*overview)));
    ASSERT_TRUE(document.IsOverviewShown());
    ASSERT_NE(document.GetOverviewPane(), nullptr);
    EXPECT_EQ(document.GetOverviewPane()->GetContig(), item.Get()) << "the overview of the edited item";
    EXPECT_FALSE(pane->IsShown()) << "the overview stands in the bases' place";
    EXPECT_FALSE(document.GetRulerPane()->IsVisible());
    EXPECT_FALSE(document.GetWindowButtons()->IsVisible());
    EXPECT_TRUE(document.GetOverviewButtons()->IsVisible());
    EXPECT_FALSE(MenuEnabled(CMoleculeDoc::cmdToggleRuler)) << "no ruler over the overview";

    const std::uint16_t before = document.GetOverviewPane()->GetOptions();
    document.HandleCommand(CMoleculeDoc::cmdToggleCodonMap);
    EXPECT_NE(document.GetOverviewPane()->GetOptions() & COverviewPane::kShowReadingFrames,
              before & COverviewPane::kShowReadingFrames)
        << "Codon Map turns the overview's reading frames over";
    EXPECT_FALSE(document.IsCodonMapShown());
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        std::unique_ptr<Platform::Canvas> window = Platform::NewImageCanvas(Platform::ScreenBounds());
        Platform::UseRealFontMetrics(true);
        Platform::SetScreenCanvas(window.get());
        CWindow* frame = document.GetWindow();
        frame->InvalidateRect(&GetWindowPort(frame->GetMacWindow())->portRect);
        frame->Update();
        Platform::SetScreenCanvas(&screen);
        Platform::UseRealFontMetrics(false);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*window, std::string(where) + "/sequence-window-overview.png"));
    }
    document.HandleCommand(CMoleculeDoc::cmdCopyPicture);
    EXPECT_GT(gClipboard->GetDataSize(FOUR_CHAR_CODE("PICT")), 0);

    CButton* sequence = document.GetOverviewButtons()->FindButtonById(CMoleculeDoc::kSequenceButton);
    ASSERT_NE(sequence, nullptr);
    ClickInWindow(*app, *sequence, CentreOf(WindowRectOf(*sequence)));
    EXPECT_FALSE(document.IsOverviewShown());
    EXPECT_EQ(document.GetOverviewPane(), nullptr) << "the overview goes with its view: it holds the item";
    EXPECT_TRUE(pane->IsShown());
    EXPECT_TRUE(document.IsRulerShown());
    EXPECT_TRUE(document.GetWindowButtons()->IsVisible());
    EXPECT_FALSE(document.GetOverviewButtons()->IsVisible());
    Key('a');
    EXPECT_EQ(Kept(*item->GetData()).substr(0, 1), "A") << "the bases take the keys again";
}

} // namespace

namespace {

// The coding sequences of translated features: numbered parts of one name that keep apart are read
// as one; once two of them conflict (overlap, or share an end), each stands alone, and so do the
// later parts of that name; other names are themselves.
TEST(SequenceEditorCodingSequences, NumberedPartsJoinUntilTheyConflict)
{
    using Segments = CEdna::CodingSegments;
    struct Case {
        const char* name;
        std::vector<CEdna::NamedSegments> features;
        std::vector<Segments> expected;
    };
    const std::vector<Case> cases = {
        {"ApartPartsJoin", {{"cds[1]", {{0, 8}}}, {"cds[2]", {{20, 25}}}}, {{{0, 8}, {20, 25}}}},
        {"TrailingBlanksStillJoin", {{"cds[1] ", {{0, 8}}}, {"cds[2]", {{20, 25}}}}, {{{0, 8}, {20, 25}}}},
        {"OverlappingPartsStandAlone",
         {{"cds[1]", {{0, 8}}}, {"cds[2]", {{5, 12}}}, {"cds[3]", {{30, 35}}}},
         {{{0, 8}}, {{5, 12}}, {{30, 35}}}},
        {"ASharedEndConflicts", {{"cds[1]", {{0, 8}}}, {"cds[2]", {{8, 12}}}}, {{{0, 8}}, {{8, 12}}}},
        {"OtherNamesAreThemselves", {{"gene", {{0, 8}}}, {"exon[1]", {{10, 12}}}, {"gene", {{20, 22}}}},
         {{{0, 8}}, {{20, 22}}, {{10, 12}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CEdna::JoinCodingSequences(c.features), c.expected) << c.name;
}

// The whole window in the real fonts, as a person sees it, when pictures are asked for.
void PictureOfWindow(CWindow& frame, Platform::RecordingCanvas& screen, const std::string& name)
{
    const char* where = std::getenv("RW_SCREENSHOT_DIR");
    if (!where)
        return;
    std::unique_ptr<Platform::Canvas> window = Platform::NewImageCanvas(Platform::ScreenBounds());
    Platform::UseRealFontMetrics(true);
    Platform::SetScreenCanvas(window.get());
    frame.InvalidateRect(&GetWindowPort(frame.GetMacWindow())->portRect);
    frame.Update();
    Platform::SetScreenCanvas(&screen);
    Platform::UseRealFontMetrics(false);
    EXPECT_TRUE(Platform::WriteCanvasPNG(*window, std::string(where) + "/" + name));
}

// A read in a project's database, so that it may hold features.
Item ReadWithFeature(const std::string& letters, std::int32_t start, std::int32_t end, std::uint8_t style, const std::string& name)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(ScratchProjectDatabase(), 3, false));
    const std::vector<std::uint8_t> codes = Encode(letters);
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    HXCounted<CFeature> feature = item->GetFeatureList()->NewFeature();
    feature->SetName(name);
    feature->SetStart(start, false);
    feature->SetEnd(end, false);
    feature->SetStyle(style);
    feature->SetShown(true);
    return item;
}

// The letters drawn on the second text line of the first row, in drawing order.
std::string SecondLineLetters(CEdna& pane, Platform::RecordingCanvas& screen)
{
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane.DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    const Rect firstLetter = pane.LetterRect(0);
    std::string letters;
    for (const Platform::DrawOp& op : recorded.ops)
        if (op.kind == Platform::DrawKind::Text && op.local.top >= firstLetter.bottom && op.local.top < firstLetter.bottom + pane.GetLineHeight())
            letters += op.text;
    return letters;
}

struct FeatureLineCase {
    const char* name;
    std::uint8_t style;
    const char* featureName;
    std::string line; // the feature line's letters for the first 12 bases
};

class SequenceFeatureLines : public SequenceEditorPane, public testing::WithParamInterface<FeatureLineCase> {};

// Under the bases, a feature marked for the feature line shows its other strand (as RNA in the
// hybrid style), and a coding feature its amino acids under their codons' first bases; a feature
// with no marking gives the rows no second line.
TEST_P(SequenceFeatureLines, TheFeatureLineShowsWhatTheFeatureIsMarkedFor)
{
    const FeatureLineCase& c = GetParam();
    Item item = ReadWithFeature("ATGGCCAAATTTGGGCCC", 0, 8, c.style, c.featureName);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    const bool marked = (c.style & 0x30) != 0;
    EXPECT_EQ(pane->ShowsFeatureLine(), marked);
    EXPECT_EQ(pane->TextLinesPerRow(), marked ? 2 : 1);
    EXPECT_EQ(pane->FeatureLineText(0, 12), c.line);
    std::string drawn;
    for (const char letter : c.line)
        if (letter != ' ')
            drawn += letter;
    EXPECT_EQ(SecondLineLetters(*pane, screen), drawn) << "the line as drawn under the bases";
    PictureOfWindow(*pane->GetWindow(), screen, std::string("sequence-feature-line-") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Styles, SequenceFeatureLines,
    testing::Values(FeatureLineCase{"OtherStrand", 0x10, "site", "TACCGGTTT   "},
                    FeatureLineCase{"OtherStrandAsRna", 0x30, "site", "UACCGGUUU   "},
                    FeatureLineCase{"CodingSequence", 0x20, "cds", "M  A  K     "},
                    FeatureLineCase{"NotMarked", 0x02, "plain", "            "}),
    [](const testing::TestParamInfo<FeatureLineCase>& info) { return std::string(info.param.name); });

// The base highlighter of "HighlighterSettings" paints the bases it takes in its colour: over the
// confidence colours when it overrides the other displays, and on a read without confidences
// under them; switched off it paints none.
TEST_F(SequenceEditorPane, TheHighlighterPaintsTheBasesItTakes)
{
    const auto settings = [](bool apply, const char* criteria, bool overrides) {
        return std::string("ApplyHighlighter=") + (apply ? "True" : "False") +
               " ColorRed=35328 ColorGreen=11008 ColorBlue=57856 MatchModifier=All " + criteria +
               " ConfidenceLowerBound=1 ConfidenceUpperBound=20 OverridesOtherDisplays=" + (overrides ? "True" : "False");
    };
    const char* byConfidence = "IncludeAmbiguousBases=False IncludeUnAmbiguousBases=False IncludeConfidenceThreshold=True";
    const char* ambiguous = "IncludeAmbiguousBases=True IncludeUnAmbiguousBases=False IncludeConfidenceThreshold=False";
    struct Case {
        const char* name;
        std::string letters;
        std::vector<std::uint8_t> confidences;
        std::string settings;
        std::vector<std::int32_t> painted;
    };
    const std::vector<std::uint8_t> rated{60, 30, 0, 10, 45, 60, 20, 5};
    const std::vector<Case> cases = {
        {"confidences 1 to 20, over the confidence colours", "ACGTACGT", rated, settings(true, byConfidence, true), {3, 6, 7}},
        {"switched off", "ACGTACGT", rated, settings(false, byConfidence, true), {}},
        {"ambiguous bases of a read without confidences", "ACNTRCGT", {}, settings(true, ambiguous, false), {2, 4}},
    };
    const RGBColor colour{35328, 11008, 57856};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThePreferenceTable().SetString("HighlighterSettings", c.settings);
        Item item = c.confidences.empty() ? ItemOf(c.letters) : ItemOf(c.letters, 0, c.confidences);
        CEdna* pane = Open(*item);
        ASSERT_NE(pane, nullptr);
        Platform::RecordingCanvas recorded;
        Platform::SetScreenCanvas(&recorded);
        const Rect everything{-32000, -32000, 32000, 32000};
        pane->DrawNow(&everything);
        Platform::SetScreenCanvas(&screen);
        std::vector<std::int32_t> painted;
        for (const Platform::DrawOp& op : recorded.ops)
            if (op.kind == Platform::DrawKind::PaintRect && op.fore.red == colour.red && op.fore.green == colour.green &&
                op.fore.blue == colour.blue)
                for (std::int32_t i = 0; i < std::int32_t(c.letters.size()); ++i)
                    if (op.local.left == pane->LetterRect(i).left)
                        painted.push_back(i);
        EXPECT_EQ(painted, c.painted);
        if (c.painted.size() == 3)
            PictureOfWindow(*pane->GetWindow(), screen, "sequence-highlighter.png");
    }
    // The settings dialog's OK tells every window to redraw (11602): the bases are drawn again.
    Item again = ItemOf("ACGTACGT", 0, rated);
    CEdna* redrawnPane = Open(*again);
    ASSERT_NE(redrawnPane, nullptr);
    CWindow& window = *redrawnPane->GetWindow();
    window.Update();
    ThePreferenceTable().SetString("HighlighterSettings", settings(false, byConfidence, true));
    Platform::RecordingCanvas redrawn;
    Platform::SetScreenCanvas(&redrawn);
    window.Update();
    EXPECT_TRUE(redrawn.texts().empty()) << "nothing to draw before the notice";
    redrawnPane->GetMoleculeDoc()->HandleCommand(CMoleculeDoc::cmdDisplayChanged);
    window.Update();
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = redrawn.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1"), texts.end()) << "the first line's number drawn again";
    ThePreferenceTable().SetString("HighlighterSettings", "");
}

// With "ConfidenceHistogram" on, a read with confidences gets a line of bars over its bases, which
// stand one line lower; one without confidences, or with the preference off, does not.
TEST_F(SequenceEditorPane, TheConfidenceHistogramStandsOverTheBases)
{
    ThePreferenceTable().SetInteger("ConfidenceHistogram", 1);
    Item rated = ItemOf("ACGTACGT", 0, {60, 30, 0, 10, 45, 60, 20, 5});
    CEdna* pane = Open(*rated);
    ASSERT_NE(pane, nullptr);
    const SInt16 line = pane->GetLineHeight();
    EXPECT_EQ(pane->HistogramHeight(), line);
    EXPECT_EQ(pane->RowHeight(), 2 * line);
    EXPECT_EQ(pane->LetterRect(0).top, line) << "the bases under the bars";
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane->DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    std::vector<Rect> bars;
    for (const Platform::DrawOp& op : recorded.ops)
        if (op.kind == Platform::DrawKind::PaintRect && op.local.bottom <= line)
            bars.push_back(op.local);
    ASSERT_EQ(bars.size(), 8u) << "a bar per base";
    EXPECT_LT(bars[0].top, bars[1].top) << "60 stands higher than 30";
    EXPECT_EQ(bars[0].left, pane->LetterRect(0).left);
    PictureOfWindow(*pane->GetWindow(), screen, "sequence-confidence-histogram.png");

    Item plain = ItemOf("ACGTACGT");
    CEdna* unrated = Open(*plain);
    ASSERT_NE(unrated, nullptr);
    EXPECT_EQ(unrated->HistogramHeight(), 0) << "no confidences, no histogram";
    ThePreferenceTable().SetInteger("ConfidenceHistogram", 0);
    pane->UpdateEdnaDoc();
    EXPECT_EQ(pane->HistogramHeight(), 0);
    EXPECT_EQ(pane->LetterRect(0).top, 0);
}

} // namespace

namespace {

// The enzyme picked in the cut map has its sites boxed over the bases: EcoRI's GAATTC across the
// blank column after the first group of ten is one box, its left edge at the G and its right edge
// after the C, none at the gap; hiding the cut map takes the boxes away.
TEST_F(SequenceEditorPane, TheEnzymePickedInTheCutMapIsBoxedOverTheBases)
{
    Item item = ItemOf("ACGTACGGAATTCACGTTTTACGGGGCCCCATTTGACCAAAGCTTGGCATGCAGTCGACGGGCCC");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    CMoleculeDoc& document = *pane->GetMoleculeDoc();
    RestrictionMapView& maps = *document.GetMapView();
    CButton* box = maps.GetButtons(false)->FindButtonById(RestrictionMapView::kCutMapBox);
    ASSERT_NE(box, nullptr);
    ClickInWindow(*app, *box, CentreOf(WindowRectOf(*box)));
    ASSERT_TRUE(maps.IsCutMapShown());
    CLinearRPane& digest = *maps.GetDigestPane();
    // The digest lays its rows out as it draws.
    document.GetWindow()->Update();
    const MapLabel* ecoRI = nullptr;
    for (const MapLabel& label : digest.Labels())
        if (label.name == "ECORI")
            ecoRI = &label;
    ASSERT_NE(ecoRI, nullptr) << "the digest lists EcoRI";
    // Its name in the digest's name column picked, as the digest's own click does it (the label
    // lies where the digest's drawing puts it).
    digest.HandleClick(Point{SInt16(ecoRI->rect.top + 2), SInt16(ecoRI->rect.left + 2)}, 0, 0);
    EXPECT_EQ(digest.CurrentEnzyme(), "ECORI") << "the label is picked";
    EXPECT_EQ(pane->GetHighlightedEnzyme(), "ECORI");
    const std::vector<bool> boxed = pane->BoxedBases(0, 40);
    for (std::int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(boxed[std::size_t(i)], i >= 7 && i <= 12) << "base " << i;

    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane->DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    const Rect g = pane->LetterRect(7), c = pane->LetterRect(12);
    std::vector<SInt16> edges;
    SInt16 topFrom = 32767, topTo = -32768;
    for (const Platform::DrawOp& op : recorded.ops) {
        if (op.kind != Platform::DrawKind::Line || op.local.top < g.top || op.local.bottom > g.bottom + 1)
            continue;
        // (The caret stands before the first base.)
        const bool vertical = op.local.right - op.local.left <= 1 && op.local.bottom - op.local.top > 2;
        if (vertical && op.local.left >= pane->LetterRect(0).left)
            edges.push_back(op.local.left);
        else if (!vertical && op.local.top == g.top) {
            topFrom = std::min(topFrom, op.local.left);
            topTo = std::max(topTo, op.local.right);
        }
    }
    EXPECT_EQ(edges, (std::vector<SInt16>{g.left, SInt16(c.right - 1)})) << "one box: no edge at the group's blank column";
    EXPECT_EQ(topFrom, g.left);
    EXPECT_GE(topTo, c.right - 1);
    // The box is dotted blue (the application's 'PAT#' 700 entry 1), one pixel wide.
    Pattern dotted{}, black{};
    GetQDGlobalsBlack(&black);
    dotted = black;
    GetIndPattern(&dotted, CEdna::kEnzymeBoxPatterns, 1);
    ASSERT_NE(std::memcmp(dotted.pat, black.pat, sizeof dotted.pat), 0) << "the application's pattern list 700";
    std::size_t blueLines = 0;
    for (const Platform::DrawOp& op : recorded.ops)
        if (op.kind == Platform::DrawKind::Line && op.fore.blue == 0xFFFF && op.fore.red == 0) {
            ++blueLines;
            EXPECT_EQ(std::memcmp(op.pattern.pat, dotted.pat, sizeof dotted.pat), 0) << "a box edge at " << op.local.left;
            EXPECT_EQ(op.penSize.h, 1);
            EXPECT_EQ(op.penSize.v, 1);
        }
    EXPECT_GE(blueLines, 4u);
    PictureOfWindow(*document.GetWindow(), screen, "sequence-enzyme-boxes.png");

    ClickInWindow(*app, *box, CentreOf(WindowRectOf(*box)));
    EXPECT_FALSE(maps.IsCutMapShown());
    EXPECT_EQ(pane->GetHighlightedEnzyme(), "") << "the boxes go with the cut map";
}

} // namespace

namespace {

// The menu bar's Project > Search BLAST and File > Export Sequences... over a sequence window act on
// the window's item (not on the project window's selection): the BLAST query is the selection.
TEST_F(SequenceWindowCommands, TheMenuBarsSearchAndExportActOnTheEditedItem)
{
    gBartender->AddMenuByID(kProjectMenuID, true, 0);
    gBartender->AddMenuByID(129, true, 0); // File
    ThePreferenceTable().SetFlag("ExportSequencesUseDefaultNames", true);
    ThePreferenceTable().SetInteger("ExportSequencesFormat", 19054);
    ThePreferenceTable().SetPath("MRUforExportSequences", Path(folder.string()));
    FiledRead filed = ReadInFolder("ATGGCCAAATTTGGGCCC");
    CEdna* pane = Open(*filed.read);
    ASSERT_NE(pane, nullptr);
    pane->SelectRange(6, 12);
    EXPECT_TRUE(MenuEnabled(CMoleculeDoc::cmdSearchBlast));
    ChooseFromMenuBar(*app, CMoleculeDoc::cmdSearchBlast);
    EXPECT_EQ(Opened(folder), BlastSearch(*filed.read, 6, 12).QueryUrl());

    EXPECT_TRUE(MenuEnabled(CMoleculeDoc::cmdExportSequence));
    ChooseFromMenuBar(*app, CMoleculeDoc::cmdExportSequence, "\r");
    std::string written;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "opened")
            written += FileText(entry.path());
    EXPECT_NE(written.find("ATGGCCAAATTTGGGCCC"), std::string::npos) << written;
}

} // namespace

namespace {

// Help > Readweaver Help opens the page of the view shown: the sequence editor's over the bases,
// the restriction map's over the map, the codon maps' over the overview.
TEST_F(SequenceWindowCommands, HelpOpensThePageOfTheViewShown)
{
    gBartender->AddMenuByID(134, true, 0); // Help
    FiledRead filed = ReadInFolder("ATGGCCAAATTTGGGCCC");
    CEdna* pane = Open(*filed.read);
    ASSERT_NE(pane, nullptr);
    CMoleculeDoc& document = *pane->GetMoleculeDoc();
    const auto helpOpens = [&]() {
        std::filesystem::remove(folder / "opened");
        ChooseFromMenuBar(*app, CEdna::cmdHelp);
        const std::string page = Opened(folder);
        return std::filesystem::path(page).filename().string();
    };
    EXPECT_EQ(helpOpens(), "indx_sequence_editor.html");
    document.HandleCommand(RestrictionMapView::cmdShowMapButton);
    ASSERT_TRUE(document.GetMapView()->IsMapShown());
    EXPECT_EQ(helpOpens(), "indx_editor_cut_map.html");
    document.HandleCommand(CMoleculeDoc::cmdShowOverview);
    ASSERT_TRUE(document.IsOverviewShown());
    EXPECT_EQ(helpOpens(), "indx_sesf_codon_maps.html");
}

} // namespace

namespace {

// One base of the first line as drawn: its letter, its face, and the colour of a cell-wide fill
// behind it (white when none).
struct DrawnBase {
    char letter = 0;
    bool bold = false, underlined = false;
    RGBColor background{0xFFFF, 0xFFFF, 0xFFFF};
};

std::vector<DrawnBase> DrawnBases(CEdna& pane, Platform::RecordingCanvas& screen, std::int32_t count)
{
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane.DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    std::vector<DrawnBase> bases(static_cast<std::size_t>(count));
    for (const Platform::DrawOp& op : recorded.ops)
        for (std::int32_t i = 0; i < count; ++i) {
            const Rect cell = pane.LetterRect(i);
            if (op.local.left < cell.left || op.local.left >= cell.right || op.local.bottom <= cell.top || op.local.top >= cell.bottom)
                continue;
            DrawnBase& base = bases[std::size_t(i)];
            if (op.kind == Platform::DrawKind::Text) {
                // A plain run is one text over its cells.
                for (std::size_t k = 0; k < op.text.size() && i + std::int32_t(k) < count; ++k) {
                    bases[std::size_t(i) + k].letter = op.text[k];
                    bases[std::size_t(i) + k].bold = (op.face & bold) != 0;
                    bases[std::size_t(i) + k].underlined = (op.face & underline) != 0;
                }
            } else if ((op.kind == Platform::DrawKind::PaintRect || op.kind == Platform::DrawKind::FillRect) &&
                       op.local.right - op.local.left == cell.right - cell.left)
                base.background = op.fore;
        }
    return bases;
}

HeaderDisplayModes gProjectModesForTest;

struct BaseStylingCase {
    const char* name;
    std::int16_t ambiguityMode, editedMode;
    const char* letters;  // the bases of one line, '*' before a letter marks it edited
    const char* drawn;    // the letters as drawn
    const char* boldAt;   // 'b' under each bold base
    const char* underAt;  // 'u' under each underlined base
};

class SequenceEditorPaneWithPreferences : public SequenceEditorPane {
protected:
    void SetUp() override
    {
        SequenceEditorPane::SetUp();
        folder = std::filesystem::temp_directory_path() / ("rw-pane-preferences-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        CreatePreferenceManager(folder.string());
    }
    void TearDown() override
    {
        ReleasePreferenceManager();
        SequenceEditorPane::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

class SequenceBaseStyling : public SequenceEditorPaneWithPreferences, public testing::WithParamInterface<BaseStylingCase> {
protected:
    void SetUp() override
    {
        SequenceEditorPaneWithPreferences::SetUp();
        CEdna::SetProjectModesReader([] { return gProjectModesForTest; });
        // Display > Alternative Base Drawing: the marks are cells of their colours.
        ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionD, 1);
    }
    void TearDown() override
    {
        CEdna::SetProjectModesReader(nullptr);
        SequenceEditorPaneWithPreferences::TearDown();
    }
};

// Edited bases stand out bold on magenta (and in lower case when the project says so, or not at
// all when it marks none); with ambiguity underlining every base but a plain A, C, G or T is
// underlined, N and gaps too.
TEST_P(SequenceBaseStyling, AsTheProjectsDisplayModesSay)
{
    const BaseStylingCase& c = GetParam();
    gProjectModesForTest.modeA = c.ambiguityMode;
    gProjectModesForTest.modeB = c.editedMode;
    std::string plain;
    std::vector<bool> edited;
    for (const char* p = c.letters; *p; ++p) {
        const bool mark = *p == '*';
        if (mark)
            ++p;
        plain += *p;
        edited.push_back(mark);
    }
    Item item = ItemOf(plain);
    std::vector<std::uint8_t> codes = Encode(plain);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (edited[i])
            codes[i] = std::uint8_t((codes[i] & 0x3F) | 0x80);
    item->GetData()->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    pane->UpdateEdnaDoc();
    const auto count = std::int32_t(plain.size());
    const std::vector<DrawnBase> drawn = DrawnBases(*pane, screen, count);
    // The colour index's QuickDraw colour, as the port paints it.
    pane->Prepare();
    RGBColor magenta{};
    ForeColor(ColorIndexInfo(6).quickDrawColor);
    GetForeColor(&magenta);
    ForeColor(blackColor);
    for (std::int32_t i = 0; i < count; ++i) {
        const DrawnBase& base = drawn[std::size_t(i)];
        SCOPED_TRACE(std::string(c.name) + " base " + std::to_string(i));
        EXPECT_EQ(base.letter, c.drawn[i]);
        EXPECT_EQ(base.bold, c.boldAt[i] == 'b');
        EXPECT_EQ(base.underlined, c.underAt[i] == 'u');
        const bool onMagenta = base.background.red == magenta.red && base.background.green == magenta.green &&
                               base.background.blue == magenta.blue;
        EXPECT_EQ(onMagenta, c.boldAt[i] == 'b');
    }
    PictureOfWindow(*pane->GetWindow(), screen, std::string("sequence-base-styling-") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SequenceBaseStyling,
    testing::Values(BaseStylingCase{"EditedMarked", 0, 0, "AC*GTA*CGT", "ACGTACGT", "  b  b  ", "        "},
                    BaseStylingCase{"EditedInLowerCase", 0, 2, "AC*GTA*CGT", "ACgTAcGT", "  b  b  ", "        "},
                    BaseStylingCase{"EditedUnmarked", 0, 1, "AC*GTA*CGT", "ACGTACGT", "        ", "        "},
                    BaseStylingCase{"AmbiguitiesUnderlined", 1, 1, "ACNTR:GTYA", "ACNTR:GTYA", "          ", "  u uu  u "},
                    BaseStylingCase{"Both", 1, 0, "A*CNT", "ACNT", " b  ", "  u "}),
    [](const testing::TestParamInfo<BaseStylingCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct BaseColourCase {
    const char* name;
    bool colourBases, motifs;
    // Per base of the item's first line and a half, the colour index it stands on.
    const char* colours;
};

// A sequence window whose preferences (the display switches among them) live in a folder of the
// test's own, so that what one case turns on reaches no other.
// The bases on the colours of the ambiguity set (A blue here) while colour bases is on, and the
// motif GAATTC in red where it matches, also where a line end cuts it (bases 38 to 43), a motif's
// colour winning over the set's.
class SequenceBaseColours : public SequenceEditorPaneWithPreferences, public testing::WithParamInterface<BaseColourCase> {
protected:
    void SetUp() override
    {
        SequenceEditorPaneWithPreferences::SetUp();
        for (std::size_t k = 0; k < 4; ++k)
            savedColours[k] = CAmbiguityMgr::Instance()->GetColourIndex(std::uint8_t(1 << k));
    }
    void TearDown() override
    {
        for (std::size_t k = 0; k < 4; ++k)
            CAmbiguityMgr::Instance()->SetColourIndex(std::uint8_t(1 << k), savedColours[k]);
        CloseMotifManager();
        SequenceEditorPaneWithPreferences::TearDown();
    }
    std::uint8_t savedColours[4] = {};
};

TEST_P(SequenceBaseColours, FromTheAmbiguitySetAndTheMotifs)
{
    const BaseColourCase& c = GetParam();
    ASSERT_NE(ThePreferenceManager(), nullptr);
    ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionA, c.colourBases ? 1 : 0);
    ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionB, c.motifs ? 1 : 0);
    // With Display > Alternative Base Drawing, whose cells show the colours.
    ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionD, 1);
    // A blue; C, G and T in the set's plain black text (8), which paints no cell.
    for (std::uint8_t code : {1, 2, 4, 8})
        CAmbiguityMgr::Instance()->SetColourIndex(code, code == 1 ? 4 : 8);
    OpenMotifManager(app);
    ASSERT_NE(TheMotifManager, nullptr);
    MotifDefinitionRecord motifs;
    const std::vector<std::uint8_t> site = Encode("GAATTC");
    motifs.SetPattern(0, site.data(), std::int32_t(site.size()));
    motifs.SetColorCommand(0, 1032); // red
    motifs.SetExact(0, true);
    const std::string file = (folder / "site.mtf").string();
    WriteMotifFile(file, motifs);
    TheMotifManager->ReadMotifFile(file);

    //                      0         1         2         3         4
    const std::string bases = "CCCCAGCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCGAATTCCC";
    Item item = ItemOf(bases);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetBasesPerLine(), 40);
    pane->Prepare();
    const auto colourOf = [](std::int32_t index) {
        RGBColor rgb{};
        ForeColor(ColorIndexInfo(index).quickDrawColor);
        GetForeColor(&rgb);
        ForeColor(blackColor);
        return rgb;
    };
    const std::vector<DrawnBase> drawn = DrawnBases(*pane, screen, std::int32_t(bases.size()));
    for (std::size_t i = 0; i < bases.size(); ++i) {
        SCOPED_TRACE(std::string(c.name) + " base " + std::to_string(i));
        const char expected = c.colours[i];
        const RGBColor want = expected == ' ' ? RGBColor{0xFFFF, 0xFFFF, 0xFFFF} : colourOf(expected - '0');
        EXPECT_EQ(drawn[i].letter, bases[i]);
        EXPECT_EQ(drawn[i].background.red, want.red);
        EXPECT_EQ(drawn[i].background.green, want.green);
        EXPECT_EQ(drawn[i].background.blue, want.blue);
    }
    PictureOfWindow(*pane->GetWindow(), screen, std::string("sequence-base-colours-") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SequenceBaseColours,
    testing::Values(
        //                                 0         1         2         3         4
        BaseColourCase{"Plain", false, false, "                                              "},
        BaseColourCase{"ColourBases", true, false, "    4                                  44     "},
        BaseColourCase{"Motifs", false, true, "                                      222222  "},
        BaseColourCase{"Both", true, true, "    4                                 222222  "}),
    [](const testing::TestParamInfo<BaseColourCase>& info) { return std::string(info.param.name); });

// A display switch changed from the menu reaches an open window as the application's notice to
// every director (11602): the window draws its bases again, now on their colours, without being
// asked otherwise.
TEST_F(SequenceEditorPane, TheDisplayNoticeRedrawsTheBasesOnTheirColours)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rw-display-notice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    CreatePreferenceManager(folder.string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionA, 0);
    // Display > Alternative Base Drawing, whose cells show the colours.
    ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionD, 1);
    CAmbiguityMgr& codes = *CAmbiguityMgr::Instance();
    const std::uint8_t savedA = codes.GetColourIndex(1), savedC = codes.GetColourIndex(2);
    codes.SetColourIndex(1, 4); // A on blue, C in plain black text (no cell)
    codes.SetColourIndex(2, 8);
    Item item = ItemOf("CCAACCAACC");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    auto* document = dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument());
    ASSERT_NE(document, nullptr);
    Process();
    pane->Prepare();
    RGBColor blue{};
    ForeColor(ColorIndexInfo(4).quickDrawColor);
    GetForeColor(&blue);
    ForeColor(blackColor);
    const auto blueCellsDrawn = [&] {
        int cells = 0;
        const Rect cell = pane->LetterRect(2);
        for (const Platform::DrawOp& op : screen.ops)
            cells += (op.kind == Platform::DrawKind::PaintRect || op.kind == Platform::DrawKind::FillRect) &&
                     op.local.right - op.local.left == cell.right - cell.left && op.fore.red == blue.red &&
                     op.fore.green == blue.green && op.fore.blue == blue.blue;
        return cells;
    };
    EXPECT_EQ(blueCellsDrawn(), 0) << "colour bases is off";

    screen.ops.clear();
    ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionA, 1);
    document->HandleCommand(CMoleculeDoc::cmdDisplayChanged);
    Process();
    EXPECT_EQ(blueCellsDrawn(), 4) << "the four A's drawn again on blue";
    PictureOfWindow(*pane->GetWindow(), screen, "sequence-display-notice.png");

    document->GetWindow()->Close();
    codes.SetColourIndex(1, savedA);
    codes.SetColourIndex(2, savedC);
    ReleasePreferenceManager();
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

struct CodingLabelCase {
    const char* name;
    std::vector<std::tuple<const char*, std::int32_t, std::int32_t>> features; // name, first, last base
    std::int32_t gapsFrom, gapsTo;                                               // bases made gaps
    std::vector<std::string> labels;                                             // per row of 40
};

class SequenceCodingLabels : public SequenceEditorPaneWithPreferences, public testing::WithParamInterface<CodingLabelCase> {};

// With the coding-sequence label switch on, the margin of each row's feature line numbers the
// row's first amino acid: ">1>" where the coding sequence starts inside the row, "(n)" where it
// runs on, gap codons passed over, "(...)" for a row between two joined parts; with the switch
// off the margin stays empty.
TEST_P(SequenceCodingLabels, NumberTheFirstAminoAcidOfEachRow)
{
    const CodingLabelCase& c = GetParam();
    std::string letters;
    for (int i = 0; i < 120; ++i)
        letters += "ACGT"[(i * 7 + i / 5) % 4];
    for (std::int32_t i = c.gapsFrom; i <= c.gapsTo && i >= 0; ++i)
        letters[std::size_t(i)] = ':';
    const auto& [firstName, firstStart, firstEnd] = c.features.front();
    Item item = ReadWithFeature(letters, firstStart, firstEnd, FeatureStyle::kTranslation, firstName);
    for (std::size_t k = 1; k < c.features.size(); ++k) {
        const auto& [name, start, end] = c.features[k];
        HXCounted<CFeature> feature = item->GetFeatureList()->NewFeature();
        feature->SetName(name);
        feature->SetStart(start, false);
        feature->SetEnd(end, false);
        feature->SetStyle(FeatureStyle::kTranslation);
        feature->SetShown(true);
    }
    ASSERT_NE(ThePreferenceManager(), nullptr);
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    record.SetByte(LegacyOffset::showOptionC, 1);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetBasesPerLine(), 40);
    ASSERT_TRUE(pane->ShowsFeatureLine());
    const auto marginTexts = [&] {
        Platform::RecordingCanvas recorded;
        Platform::SetScreenCanvas(&recorded);
        const Rect everything{-32000, -32000, 32000, 32000};
        pane->DrawNow(&everything);
        Platform::SetScreenCanvas(&screen);
        std::vector<std::string> labels(3);
        for (std::size_t row = 0; row < 3; ++row) {
            const Rect letter = pane->LetterRect(std::int32_t(row * 40));
            for (const Platform::DrawOp& op : recorded.ops)
                if (op.kind == Platform::DrawKind::Text && op.local.left < letter.left && op.local.top >= letter.bottom &&
                    op.local.top < letter.bottom + pane->GetLineHeight())
                    labels[row] += op.text;
        }
        return labels;
    };
    record.SetByte(CEdna::kCodingLabelSwitchOffset, 0);
    EXPECT_EQ(marginTexts(), (std::vector<std::string>{"", "", ""}));
    record.SetByte(CEdna::kCodingLabelSwitchOffset, 1);
    EXPECT_EQ(marginTexts(), c.labels);
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(pane->CodingMarginLabel(std::int32_t(row * 40), std::int32_t(row * 40 + 39)), c.labels[row]) << row;
    PictureOfWindow(*pane->GetWindow(), screen, std::string("sequence-coding-labels-") + c.name + ".png");
}

// A translation feature whose style switches translation off gives no coding sequence: no margin
// label and no amino acids, while the same feature without the switch is translated.
TEST_F(SequenceEditorPaneWithPreferences, ATranslationFeatureExcludedFromTranslationIsNotTranslated)
{
    std::string letters;
    for (int i = 0; i < 120; ++i)
        letters += "ACGT"[(i * 7 + i / 5) % 4];
    ASSERT_NE(ThePreferenceManager(), nullptr);
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    record.SetByte(LegacyOffset::showOptionC, 1);
    record.SetByte(CEdna::kCodingLabelSwitchOffset, 1);
    std::vector<Item> items;
    for (const bool excluded : {false, true}) {
        items.push_back(ReadWithFeature(letters, 5, 100,
                                        std::uint8_t(FeatureStyle::kTranslation | (excluded ? CEdna::kExcludedFromTranslation : 0)), "cds"));
        CEdna* pane = Open(*items.back());
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->CodingMarginLabel(0, 39), excluded ? "" : ">1>") << excluded;
        const std::string line = SecondLineLetters(*pane, screen);
        EXPECT_EQ(line.find_first_not_of(' ') == std::string::npos, excluded) << '"' << line << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SequenceCodingLabels,
    testing::Values(CodingLabelCase{"StartsInTheFirstRow", {{"cds", 5, 100}}, -1, -1, {">1>", "(13)", "(26)"}},
                    CodingLabelCase{"GapCodonsPassedOver", {{"cds", 5, 100}}, 41, 46, {">1>", "(15)", "(26)"}},
                    CodingLabelCase{"BetweenJoinedParts", {{"cds[1]", 0, 20}, {"cds[2]", 90, 110}}, -1, -1, {"(1)", "(...)", "(8)"}},
                    CodingLabelCase{"EndedBeforeTheLastRow", {{"cds", 0, 59}}, -1, -1, {"(1)", "(15)", ""}}),
    [](const testing::TestParamInfo<CodingLabelCase>& info) { return std::string(info.param.name); });

struct FeatureLabelCase {
    const char* name;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint8_t>> features; // first, last base, style
    bool numberComplement, numberHybrid, codingLabels;
    std::vector<std::string> labels; // the margin's texts per row of 40, in the order drawn
};

class SequenceFeatureLabels : public SequenceEditorPaneWithPreferences, public testing::WithParamInterface<FeatureLabelCase> {};

// The feature list labels each row's feature line in the margin with the row's place in the first
// complement or hybrid feature it meets, as that marking's tag switch asks: ">1>" where the
// feature starts inside the row, "(n)" for the row's first base counted in the feature. A
// coding-sequence label follows it in the margin, but not for a feature that starts before the
// coding sequence.
TEST_P(SequenceFeatureLabels, LabelTheRowsPlaceInItsFeature)
{
    const FeatureLabelCase& c = GetParam();
    std::string letters;
    for (int i = 0; i < 120; ++i)
        letters += "ACGT"[(i * 7 + i / 5) % 4];
    const auto& [firstStart, firstEnd, firstStyle] = c.features.front();
    Item item = ReadWithFeature(letters, firstStart, firstEnd, firstStyle, "first");
    for (std::size_t k = 1; k < c.features.size(); ++k) {
        const auto& [start, end, style] = c.features[k];
        HXCounted<CFeature> feature = item->GetFeatureList()->NewFeature();
        feature->SetName("more");
        feature->SetStart(start, false);
        feature->SetEnd(end, false);
        feature->SetStyle(style);
        feature->SetShown(true);
    }
    ASSERT_NE(ThePreferenceManager(), nullptr);
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    record.SetByte(LegacyOffset::showOptionC, 1);
    record.SetByte(LegacyOffset::featureTagComplement, c.numberComplement ? 1 : 0);
    record.SetByte(LegacyOffset::featureTagRna, c.numberHybrid ? 1 : 0);
    record.SetByte(CEdna::kCodingLabelSwitchOffset, c.codingLabels ? 1 : 0);
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetBasesPerLine(), 40);
    ASSERT_TRUE(pane->ShowsFeatureLine());
    Platform::RecordingCanvas recorded;
    Platform::SetScreenCanvas(&recorded);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane->DrawNow(&everything);
    Platform::SetScreenCanvas(&screen);
    std::vector<std::string> labels(3);
    for (std::size_t row = 0; row < 3; ++row) {
        const Rect letter = pane->LetterRect(std::int32_t(row * 40));
        for (const Platform::DrawOp& op : recorded.ops)
            if (op.kind == Platform::DrawKind::Text && op.local.left < letter.left && op.local.top >= letter.bottom &&
                op.local.top < letter.bottom + pane->GetLineHeight())
                labels[row] += op.text;
    }
    EXPECT_EQ(labels, c.labels);
    PictureOfWindow(*pane->GetWindow(), screen, std::string("sequence-feature-labels-") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SequenceFeatureLabels,
    testing::Values(
        FeatureLabelCase{"ComplementUnnumbered", {{5, 100, FeatureStyle::kComplement}}, false, true, false, {"", "", ""}},
        FeatureLabelCase{"ComplementNumbered", {{5, 100, FeatureStyle::kComplement}}, true, false, false, {">1>", "(36)", "(76)"}},
        FeatureLabelCase{"HybridNumbered", {{45, 119, FeatureStyle::kHybrid}}, false, true, false, {"", ">1>", "(36)"}},
        FeatureLabelCase{"CodingSequenceAfterTheFeature",
                         {{0, 119, FeatureStyle::kComplement}, {50, 100, FeatureStyle::kTranslation}}, true, false, true,
                         {"(1)", "(41)", "(81)"}},
        FeatureLabelCase{"CodingSequenceBeforeTheFeature",
                         {{0, 119, FeatureStyle::kTranslation}, {45, 100, FeatureStyle::kComplement}}, true, false, true,
                         {"(1)", ">1>(15)", "(36)(28)"}}),
    [](const testing::TestParamInfo<FeatureLabelCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Colour bases paints the colours of the set the application answers for the open project (the
// one its ambiguity editor changes), and the default set's when there is no reader or the
// reader answers none.
const CAmbiguityMgr* gColourSetForTest = nullptr;

struct ColourSetCase {
    const char* name;
    bool reader;
    bool projectHasSet;
};

class SequenceColourSet : public SequenceEditorPane, public testing::WithParamInterface<ColourSetCase> {
protected:
    void SetUp() override
    {
        SequenceEditorPane::SetUp();
        folder = std::filesystem::temp_directory_path() / ("rw-colour-set-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        CreatePreferenceManager(folder.string());
    }
    void TearDown() override
    {
        CEdna::SetColourSetReader(nullptr);
        gColourSetForTest = nullptr;
        ReleasePreferenceManager();
        SequenceEditorPane::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_P(SequenceColourSet, ColourBasesPaintsTheProjectsSetOrTheDefault)
{
    const ColourSetCase& c = GetParam();
    ASSERT_NE(ThePreferenceManager(), nullptr);
    ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionA, 1);
    const CAmbiguityMgr& fallback = *CAmbiguityMgr::Instance();
    // The project's set paints each base in a colour the default set gives none of the four.
    CAmbiguityMgr project(nullptr, 1001);
    const std::uint8_t bases[] = {1, 2, 4, 8};
    std::uint8_t own = 1;
    while (std::any_of(std::begin(bases), std::end(bases), [&](std::uint8_t code) { return fallback.GetColourIndex(code) == own; }))
        ++own;
    ASSERT_LE(own, 7);
    for (std::uint8_t code : bases)
        project.SetColourIndex(code, own);
    gColourSetForTest = c.projectHasSet ? &project : nullptr;
    if (c.reader)
        CEdna::SetColourSetReader([] { return gColourSetForTest; });

    Item item = ItemOf("ACGT");
    CEdna* pane = Open(*item);
    ASSERT_NE(pane, nullptr);
    const std::vector<std::uint8_t> colours = pane->ComputeRunAttributes(0, 4).colours;
    std::vector<std::uint8_t> expected;
    for (std::uint8_t code : bases) {
        const std::uint8_t fromDefault = fallback.GetColourIndex(code);
        expected.push_back(c.reader && c.projectHasSet ? own : fromDefault <= 7 ? fromDefault : 0);
    }
    EXPECT_EQ(colours, expected);
}

INSTANTIATE_TEST_SUITE_P(Sets, SequenceColourSet,
                         testing::Values(ColourSetCase{"NoReader", false, true}, ColourSetCase{"ProjectsSet", true, true},
                                         ColourSetCase{"ProjectWithoutASet", true, false}),
                         [](const testing::TestParamInfo<ColourSetCase>& info) { return std::string(info.param.name); });

} // namespace
