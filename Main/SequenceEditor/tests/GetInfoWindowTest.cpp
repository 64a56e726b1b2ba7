// The item information window as the item's link makes it: which panes each kind of item gets and
// the window's height from them, its placement in two staggered columns, the composition and
// confidence lines, the comment written back once and only when changed, the disclosure triangle
// of a long source, and its commands.
#include "Main/SequenceEditor/CGetInfoDoc.h"
#include "Main/SequenceEditor/CGetAbiInfoDoc.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"

#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

Item ItemOfKind(std::int32_t kind)
{
    return Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, kind, false)).Get()));
}

Item TraceFrom(std::uint8_t format, const std::string& letters)
{
    Item item = ChromatogramItem(letters);
    item->GetData()->GetOriginalData()->GetDBRecord()->SetSourceFormat(format);
    return item;
}

std::string TitleOf(CDirector* director)
{
    Str255 title{};
    director->GetWindow()->GetTitle(title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

Rect ContentOf(CDirector* director)
{
    Rect frame{};
    GetWindowBounds(director->GetWindow()->GetMacWindow(), kWindowContentRgn, &frame);
    return frame;
}

class InfoRecordingBartender : public CBartender {
public:
    InfoRecordingBartender() : CBartender(1) {}
    void EnableCommand(long command) override { enabled.push_back(command); }
    bool Enabled(long command) const { return std::find(enabled.begin(), enabled.end(), command) != enabled.end(); }
    std::vector<long> enabled;
};

class GetInfoWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallSequenceEditorWindows();
        InstallChromatogramWindows();
        Platform::SetResponderScript("always alert * -> item 1");
        ResetInfoWindowStagger();
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    CGetInfoDoc* Open(Item& item)
    {
        item->Windows().ShowInfoWindow();
        return dynamic_cast<CGetInfoDoc*>(item->Windows().GetInfoWindow());
    }
    // Draws the window into a recording canvas (and a picture when asked) and answers its texts.
    std::vector<std::string> DrawnTexts(CDirector* director, const char* picture = nullptr)
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 700, 700});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        CWindow* window = director->GetWindow();
        window->Select();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR"); where && picture) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + picture));
        }
        return screen.texts();
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

// Each kind of item gets its own panes; the height is 149 + the comment's 80 + 4, the composition's
// 60 for contigs and fragments, the button's 28 for an ABI trace, and 12.
TEST_F(GetInfoWindow, EachKindOfItemGetsItsPanesAndTheHeightThatHoldsThem)
{
    const struct Case {
        const char* name;
        std::function<Item()> make;
        bool composition, button;
        SInt16 height;
    } cases[] = {
        {"folder", [] { return ItemOfKind(1); }, false, false, 245},
        {"freezer", [] { Item f = ItemOfKind(1); f->GetRecord()->SetRefrigerator(true); return f; }, false, false, 245},
        {"typed sequence", [] { return ItemOf("ACGT"); }, true, false, 305},
        {"ABI trace", [] { return TraceFrom(2, "ACGTAC"); }, true, true, 333},
        {"SCF trace", [] { return TraceFrom(1, "ACGTAC"); }, true, false, 305},
        {"contig", [] { Item c = ItemOfKind(2); c->AppendChild(ItemOf("ACGT").Get(), false, false); return c; }, true, false, 305},
    };
    for (const Case& c : cases) {
        Item item = c.make();
        item->Rename(c.name, false);
        CGetInfoDoc* info = Open(item);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(TitleOf(info), std::string("Get Info - ") + c.name);
        EXPECT_EQ(info->GetExtraPane() != nullptr, c.composition) << c.name;
        EXPECT_EQ(info->GetChromatogramButton() != nullptr, c.button) << c.name;
        if (CGetExtraInfoPane* extra = info->GetExtraPane()) {
            // 4 pixels under the comment pane, not moved onto it when the window took its height.
            const auto inWindow = [](CPane& pane) {
                LongRect frame{};
                pane.GetFrame(&frame);
                Rect rect{};
                pane.FrameToWindowRect(&frame, &rect);
                return rect;
            };
            EXPECT_EQ(inWindow(*extra).top, inWindow(*info->GetCommentPane()).top + 84) << c.name;
        }
        const Rect frame = ContentOf(info);
        EXPECT_EQ(frame.bottom - frame.top, c.height) << c.name;
        EXPECT_EQ(frame.right - frame.left, 270) << c.name << ": the dialog's width";
        const Rect limits = info->GetWindow()->GetSizeLimits();
        EXPECT_EQ(limits.top, c.height) << c.name << ": its smallest height";
        EXPECT_EQ(limits.bottom, 640);
        EXPECT_EQ(limits.right, 600);

        // Show Chromatogram Info is offered only with the button.
        InfoRecordingBartender bartender;
        CBartender* saved = gBartender;
        gBartender = &bartender;
        info->EnableCommands();
        gBartender = saved;
        EXPECT_EQ(bartender.Enabled(cmdShowChromatogramInfo), c.button) << c.name;
        EXPECT_TRUE(bartender.Enabled(cmdShowItemComment)) << c.name;
        EXPECT_TRUE(bartender.Enabled(cmdOpenItemEditor)) << c.name;
        item->Windows().CloseInfoWindow();
    }
}

TEST_F(GetInfoWindow, TheWindowsOpenInTwoStaggeredColumns)
{
    const struct {
        int count;
        SInt16 h, v;
    } places[] = {{0, 7, 50}, {1, 282, 50}, {2, 15, 58}, {4, 23, 66}, {5, 298, 66}};
    for (const auto& p : places) {
        InfoWindowStaggerCount() = p.count;
        const Point place = NextInfoWindowPlace(7);
        EXPECT_EQ(place.h, p.h) << p.count;
        EXPECT_EQ(place.v, p.v) << p.count;
        EXPECT_EQ(InfoWindowStaggerCount(), p.count + 1);
    }
    // The windows themselves: the second goes to the right-hand column.
    ResetInfoWindowStagger();
    Item first = ItemOf("ACGT"), second = ItemOf("TTGA");
    const Rect a = ContentOf(Open(first)), b = ContentOf(Open(second));
    EXPECT_EQ(b.left - a.left, 275);
    EXPECT_EQ(b.top, a.top);
}

// A base's code decides its class; a fragment's confidences fall into three classes, unrated and
// edited bases in none; a contig counts bases with both flag bits instead of edited ones.
TEST_F(GetInfoWindow, TheCompositionCountsBasesAndConfidenceClasses)
{
    Item fragment = ItemOf("AACGTTN:R");
    CPersistentAlignmentData& data = *fragment->GetData();
    // Base 1 edited (high bit alone): counted as edited, not rated.
    ASSERT_TRUE(data.SetBaseAt(1, std::uint8_t(data.GetBaseAt(1, false) | 0x80)));
    const std::uint8_t confidences[] = {5, 40, 10, 20, 39, 40, 255, 0, 60};
    data.WriteConfidences(confidences, 0, 9, false);
    const ItemComposition n = CountItemComposition(*fragment, 10, 40);
    EXPECT_EQ(n.a, 2);
    EXPECT_EQ(n.c, 1);
    EXPECT_EQ(n.g, 1);
    EXPECT_EQ(n.t, 2);
    EXPECT_EQ(n.gaps, 1);
    EXPECT_EQ(n.ambiguous, 2) << "N and R";
    EXPECT_EQ(n.marked, 1) << "the edited base";
    EXPECT_EQ(n.low, 3) << "5, 10 and the gap's 0";
    EXPECT_EQ(n.medium, 2) << "20 and 39";
    EXPECT_EQ(n.high, 2) << "40 and 60; 255 is unrated, the edited base's 40 is skipped";

    // A contig's consensus: both flag bits on the first base, the high one alone on the second.
    Item contig = ItemOfKind(2);
    contig->AppendChild(ItemOf("ACGT").Get(), false, false);
    CPersistentAlignmentData& consensus = *contig->GetData();
    std::vector<std::uint8_t> codes = Encode("ACGT");
    codes[0] = std::uint8_t(codes[0] | 0xC0);
    codes[1] = std::uint8_t(codes[1] | 0x80);
    consensus.SetLength(4, false);
    ASSERT_TRUE(consensus.WriteBases(codes.data(), 0, 4, false));
    EXPECT_EQ(CountItemComposition(*contig, 10, 40).marked, 1) << "only the base with both bits";

    // The pane's lines: the fragment's fourth line holds the classes at the preferences' thresholds.
    CGetInfoDoc* info = Open(fragment);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->GetExtraPane(), nullptr);
    const ItemComposition at = CountItemComposition(*fragment, GetDefaultLowConfidence(), GetDefaultHighConfidence());
    const std::vector<std::string> lines = info->GetExtraPane()->GetLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Composition:\t2 A, 2 T");
    EXPECT_EQ(lines[1], "\t1 C, 1 G");
    EXPECT_EQ(lines[2], "\t2 ambiguous, 1 edited, 1 gaps");
    EXPECT_EQ(lines[3], "Confidence:\t" + std::to_string(at.low) + " low, " + std::to_string(at.medium) + " medium, " +
                            std::to_string(at.high) + " high");
    CGetInfoDoc* contigInfo = Open(contig);
    ASSERT_NE(contigInfo->GetExtraPane(), nullptr);
    EXPECT_EQ(contigInfo->GetExtraPane()->GetLines().size(), 3u) << "no confidence line for a contig";
    EXPECT_NE(contigInfo->GetExtraPane()->GetLines()[2].find("1 disputed"), std::string::npos);
}

// The comment goes into the notes once, when the window goes, and only when it changed; a change
// of the notes elsewhere comes into the field.
TEST_F(GetInfoWindow, TheCommentIsStoredOnceAndOnlyWhenChanged)
{
    Item item = ItemOf("ACGT");
    const char notes[] = "first";
    item->SetNotes(notes, 5, false, nullptr);
    int stored = 0;
    const std::int32_t watch = item->Windows().Subscribe(&stored, [&](std::int32_t code, const ChangeNotice&) {
        if (code == ChangeCode::kNotes)
            ++stored;
    });

    CGetInfoDoc* info = Open(item);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetCommentPane()->GetField()->GetTextAsString(), "first");
    info->CloseWindow(info->GetWindow());
    EXPECT_EQ(item->Windows().GetInfoWindow(), nullptr);
    EXPECT_EQ(stored, 0) << "nothing changed, nothing stored";

    info = Open(item);
    const std::uint32_t before = item->GetRecord()->GetModificationDate();
    item->GetRecord()->SetModificationDate(before - 1000);
    info->GetCommentPane()->GetField()->SetTextCString("second");
    info->CloseWindow(info->GetWindow());
    EXPECT_EQ(item->GetData()->GetNotes(), "second");
    EXPECT_EQ(stored, 1) << "stored once";
    EXPECT_NE(item->GetRecord()->GetModificationDate(), before - 1000) << "stamped modified";

    // Notes changed elsewhere reach the open window.
    info = Open(item);
    item->SetNotes("third", 5, true, nullptr);
    EXPECT_EQ(info->GetCommentPane()->GetField()->GetTextAsString(), "third");
    EXPECT_FALSE(info->CommitComment()) << "the field and the notes agree";
    item->Windows().Unsubscribe(watch);
}

// Each key the comment takes runs the application's action with the item, before anything is
// stored; menu keys are commands and run nothing; without an action typing still works. The
// open windows' comments are stored on request without closing them.
TEST_F(GetInfoWindow, EveryKeyInTheCommentRunsTheKeyAction)
{
    Item item = ItemOf("ACGT");
    std::vector<CPersistentAlignment*> marked;
    SetCommentKeyAction([&](CPersistentAlignment& which) { marked.push_back(&which); });
    CGetInfoDoc* info = Open(item);
    ASSERT_NE(info, nullptr);
    CDialogText* field = info->GetCommentPane()->GetField();
    field->BecomeTarget(true);
    const auto press = [&](char character, EventModifiers modifiers) {
        EventRecord event{};
        event.what = keyDown;
        event.message = static_cast<unsigned char>(character);
        event.modifiers = modifiers;
        field->HandleKeyDown(character, 0, &event);
    };
    press('o', 0);
    press('k', 0);
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0], item.Get());
    EXPECT_EQ(item->GetData()->GetNotes(), "") << "the notes wait for the window to go";
    press('c', cmdKey);
    EXPECT_EQ(marked.size(), 2u) << "a menu key";

    SetCommentKeyAction(nullptr);
    press('!', 0);
    EXPECT_EQ(field->GetTextAsString(), "ok!");
    EXPECT_EQ(marked.size(), 2u);
    // What the project window runs before it asks whether to save: the window stays.
    CommitOpenInfoComments();
    EXPECT_EQ(item->GetData()->GetNotes(), "ok!");
    EXPECT_EQ(item->Windows().GetInfoWindow(), info);
}

// The information area: labels right-aligned with their values, the status, and a source too
// long for its box behind a triangle that shows it whole in place of the dates and status.
TEST_F(GetInfoWindow, TheAreaShowsTheItemAndALongSourceUnfolds)
{
    Item item = TraceFrom(2, "ACGTACGT");
    item->Rename("read-7", false);
    CGetInfoDoc* info = Open(item);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> texts = DrawnTexts(info, "get-info.png");
    for (const char* text : {"read-7", "Kind:", "Contents:", "Created:", "Modified:", "Status:", "Comment:", "Composition:"})
        EXPECT_TRUE(Has(texts, text)) << text;
    EXPECT_TRUE(Has(texts, info->GetValueText(6))) << "the status";
    EXPECT_FALSE(info->GetInfoPane()->HasTriangle()) << "no source yet";

    const std::string path = "/data/runs/2026-12-18/plate-04/well-B07/" + std::string(60, 'x') + ".ab1";
    Str255 name{};
    name[0] = std::uint8_t(path.size());
    std::copy(path.begin(), path.end(), name + 1);
    item->GetRecord()->SetSourceKind(1);
    item->GetData()->SetSourceFileName(name);
    info->ReloadItem();
    ASSERT_TRUE(info->GetInfoPane()->HasTriangle());
    EXPECT_FALSE(info->GetInfoPane()->IsExpanded()) << "starts folded";
    texts = DrawnTexts(info);
    EXPECT_TRUE(Has(texts, "Created:"));

    // A click released on the triangle unfolds it; released elsewhere it changes nothing.
    CGetInfoPane& pane = *info->GetInfoPane();
    const Rect triangle = pane.TriangleRect();
    const Point on{SInt16(triangle.top + 5), SInt16(triangle.left + 6)};
    gClickCount = 1;
    pane.HandleClick(on, 0, 0);
    EXPECT_TRUE(pane.IsExpanded());
    texts = DrawnTexts(info, "get-info-source.png");
    EXPECT_FALSE(Has(texts, "Created:"));
    EXPECT_FALSE(Has(texts, "Status:"));
    EXPECT_TRUE(Has(texts, "Source:"));
    pane.HandleClick(on, 0, 0);
    EXPECT_FALSE(pane.IsExpanded());

    // A double click on the icon opens the editor.
    const Rect icon = pane.IconRect();
    gClickCount = 2;
    pane.HandleClick(Point{SInt16(icon.top + 4), SInt16(icon.left + 4)}, 0, 0);
    gClickCount = 0;
    EXPECT_NE(dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument()), nullptr);

    // The button opens the chromatogram information; a rename retitles the window.
    info->HandleCommand(cmdChromatogramInfoButton);
    EXPECT_NE(dynamic_cast<CGetAbiInfoDoc*>(item->Windows().GetTraceInfoWindow()), nullptr);
    item->Rename("read-8", true);
    EXPECT_EQ(TitleOf(info), "Get Info - read-8");
}

// A folder has no source, a freezer shows "na"; the place follows the parent.
TEST_F(GetInfoWindow, ValuesFollowTheItemsKindAndPlace)
{
    Item freezer = ItemOfKind(1);
    freezer->GetRecord()->SetRefrigerator(true);
    CGetInfoDoc* info = Open(freezer);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetValueText(3), "na");

    Item contig = ItemOfKind(2);
    contig->Rename("c1", false);
    Item member = ItemOf("ACGT");
    contig->AppendChild(member.Get(), false, false);
    info = Open(member);
    EXPECT_EQ(info->GetValueText(2), "In contig c1.");
    EXPECT_EQ(info->GetValueText(3), "") << "typed in, no source";
    const std::vector<std::string> lines = info->GetLines();
    EXPECT_EQ(lines.front(), member->GetName());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Source:", 0) == 0; }), 0);
}

// The title pop-ups of both information windows: their own entries, then the item and each item
// above it with its small icon; choosing one of those opens its editor, "Info" in the chromatogram
// information opens the item information.
TEST_F(GetInfoWindow, TheTitlesPopUpListsThePathAndOpensTheChoice)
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

    Item folder = ItemOfKind(1);
    folder->Rename("Project", false);
    Item read = TraceFrom(2, "ACGTACGT");
    read->Rename("read-3", false);
    folder->AppendChild(read.Get(), false, false);
    CGetInfoDoc* info = Open(read);
    ASSERT_NE(info, nullptr);
    answer = 1;
    EXPECT_TRUE(info->TitleClick(nullptr, Point{40, 300}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Info", "read-3", "Project"}));
    EXPECT_EQ(icons, (std::vector<SInt16>{6, 1, 4}));
    EXPECT_EQ(read->Windows().GetDocument(), nullptr) << "the window's own entry does nothing";
    answer = 2;
    EXPECT_TRUE(info->TitleClick(nullptr, Point{40, 300}));
    EXPECT_NE(dynamic_cast<CMoleculeDoc*>(read->Windows().GetDocument()), nullptr) << "the read's editor";

    read->Windows().CloseInfoWindow();
    read->Windows().ShowTraceInfo();
    auto* traceInfo = dynamic_cast<CGetAbiInfoDoc*>(read->Windows().GetTraceInfoWindow());
    ASSERT_NE(traceInfo, nullptr);
    EXPECT_TRUE(traceInfo->TitleClick(nullptr, Point{40, 300}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Chromatogram Info", "Info", "read-3", "Project"}));
    EXPECT_NE(read->Windows().GetInfoWindow(), nullptr) << "Info opened the item information";
}

} // namespace
