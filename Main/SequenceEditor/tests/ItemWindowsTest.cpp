// The windows of an item, made through the makers this library and the chromatograms' install:
// one window per slot, brought forward when asked again; closing the item closes them; a window
// that closes clears its slot; a window that fails while being made is deleted and reported.
#include "Main/SequenceEditor/CItemCommentDoc.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Main/SequenceEditor/CEdnaHeaderPane.h"
#include "Main/SequenceEditor/CGetAbiInfoDoc.h"
#include "Main/SequenceEditor/CGetInfoDoc.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"

#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeatureListDocument.h"
#include "Main/Framework/CText.h"
#include "Main/UIExtensions/SimpEditText.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Restriction/CLinearRPane.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/Events.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

Item EmptyContig()
{
    return Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
}

int PlatformWindows()
{
    int count = 0;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        ++count;
    return count;
}

bool Logged(const std::string& text)
{
    for (const std::string& entry : Platform::ResponderLog())
        if (entry.find(text) != std::string::npos)
            return true;
    return false;
}

WindowPtr PlatformWindowOf(CDirector* director)
{
    CWindow* window = director ? director->GetWindow() : nullptr;
    return window ? window->GetMacWindow() : nullptr;
}

class ItemWindows : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallSequenceEditorWindows();
        InstallChromatogramWindows();
        Platform::SetResponderScript("always alert * -> item 1");
        baseline = PlatformWindows();
    }
    void TearDown() override
    {
        // Makers a test replaced go back to this library's own.
        InstallSequenceEditorWindows();
        InstallChromatogramWindows();
        // The windows close as at quitting, one by one; a trace window still holds its item.
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }

    // One kind of window: how to ask for it and where the link keeps it.
    struct Kind {
        const char* name;
        std::function<void(CDataToUIInterface&)> show;
        std::function<CDirector*(CDataToUIInterface&)> slot;
    };
    static std::vector<Kind> Kinds()
    {
        return {
            {"Get Info", [](CDataToUIInterface& w) { w.ShowInfoWindow(); }, [](CDataToUIInterface& w) { return w.GetInfoWindow(); }},
            {"notes", [](CDataToUIInterface& w) { w.ShowNotes(Point{90, 70}); }, [](CDataToUIInterface& w) { return w.GetNotesWindow(); }},
            {"trace information", [](CDataToUIInterface& w) { w.ShowTraceInfo(); }, [](CDataToUIInterface& w) { return w.GetTraceInfoWindow(); }},
            {"trace", [](CDataToUIInterface& w) { w.ShowTraceWindow(); }, [](CDataToUIInterface& w) { return w.GetTraceWindow(); }},
            {"sequence editor", [](CDataToUIInterface& w) { CDirector* e = nullptr; EXPECT_TRUE(w.OpenEditor(nullptr, true, &e, false)); },
             [](CDataToUIInterface& w) { return w.GetDocument(); }},
            {"feature list", [](CDataToUIInterface& w) { w.ShowFeatureList(); },
             [](CDataToUIInterface& w) { return static_cast<CDirector*>(w.GetFeatureList()); }},
        };
    }

    int baseline = 0;
};

TEST_F(ItemWindows, EachWindowOpensOnceAndComesForward)
{
    Item item = ChromatogramItem("ACGTTGCA");
    CDataToUIInterface& windows = item->Windows();
    const std::vector<Kind> kinds = Kinds();
    std::vector<CDirector*> made;
    for (const Kind& kind : kinds) {
        kind.show(windows);
        CDirector* window = kind.slot(windows);
        ASSERT_NE(window, nullptr) << kind.name;
        made.push_back(window);
        EXPECT_EQ(PlatformWindows(), baseline + int(made.size())) << kind.name;
        EXPECT_EQ(FrontWindow(), PlatformWindowOf(window)) << kind.name << ": brought forward";
        EXPECT_TRUE(IsWindowVisible(PlatformWindowOf(window))) << kind.name;
    }
    // Asked again, each from behind the others: the same window, in front, and no new one.
    for (std::size_t k = kinds.size(); k-- > 0;) {
        made[(k + 1) % made.size()]->GetWindow()->Select();
        ASSERT_NE(FrontWindow(), PlatformWindowOf(made[k])) << kinds[k].name;
        kinds[k].show(windows);
        EXPECT_EQ(kinds[k].slot(windows), made[k]) << kinds[k].name << ": no second window";
        EXPECT_EQ(FrontWindow(), PlatformWindowOf(made[k])) << kinds[k].name;
        EXPECT_EQ(PlatformWindows(), baseline + int(kinds.size())) << kinds[k].name;
    }
    auto* editor = dynamic_cast<CMoleculeDoc*>(windows.GetDocument());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(windows.GetTextPane(), editor->GetSequencePane()) << "the sequence editor's text pane is the item's";
}

TEST_F(ItemWindows, ClosingTheItemClosesItsWindows)
{
    Item item = ChromatogramItem("ACGTTGCA");
    CDataToUIInterface& windows = item->Windows();
    for (const Kind& kind : Kinds())
        kind.show(windows);
    ASSERT_EQ(PlatformWindows(), baseline + 6);

    windows.CloseAllWindows();
    for (const Kind& kind : Kinds())
        if (std::string(kind.name) != "feature list") {
            EXPECT_EQ(kind.slot(windows), nullptr) << kind.name;
        }
    EXPECT_NE(windows.GetFeatureList(), nullptr) << "the feature list stays until the link goes";
    EXPECT_EQ(windows.GetTextPane(), nullptr) << "the editor's text pane went with it";
    EXPECT_EQ(PlatformWindows(), baseline + 1);

    // A sequence editor marked to stay open survives its item closing its windows, not the item.
    CDirector* editor = nullptr;
    windows.OpenEditor(nullptr, true, &editor, false);
    static_cast<CMoleculeDoc*>(editor)->SetKeepOpen(true);
    windows.CloseAllWindows();
    EXPECT_EQ(windows.GetDocument(), editor);
    windows.ShowInfoWindow();
    item = Item(); // the last reference: the item goes with every window it still has
    EXPECT_EQ(PlatformWindows(), baseline);
}

TEST_F(ItemWindows, AWindowClosingClearsItsSlot)
{
    Item item = ChromatogramItem("ACGTTGCA");
    CDataToUIInterface& windows = item->Windows();
    for (const Kind& kind : Kinds()) {
        kind.show(windows);
        CDirector* window = kind.slot(windows);
        ASSERT_NE(window, nullptr) << kind.name;
        // The user's close box.
        window->CloseWindow(window->GetWindow());
        EXPECT_EQ(kind.slot(windows), nullptr) << kind.name;
        EXPECT_EQ(PlatformWindows(), baseline) << kind.name;
        kind.show(windows);
        ASSERT_NE(kind.slot(windows), nullptr) << kind.name << ": opens again";
        kind.slot(windows)->CloseWindow(kind.slot(windows)->GetWindow());
    }
    EXPECT_EQ(windows.GetTextPane(), nullptr);
}

TEST_F(ItemWindows, AWindowThatFailsWhileMadeLeavesNoSlotAndIsReported)
{
    Item item = ChromatogramItem("ACGT");
    CDataToUIInterface& windows = item->Windows();
    // The library's own maker, then a failure after the window exists: a half-made window.
    struct Case {
        const char* name;
        ItemWindowKind kind;
        std::function<void()> show;
        std::function<CDirector*()> slot;
        const char* context;
    } const cases[] = {
        {"Get Info", ItemWindowKind::Info, [&] { windows.ShowInfoWindow(); }, [&] { return windows.GetInfoWindow(); },
         "An error occurred while opening the information window."},
        {"notes", ItemWindowKind::Notes, [&] { windows.ShowNotes(Point{}); }, [&] { return windows.GetNotesWindow(); },
         "An error occurred while opening the notes."},
        {"sequence editor", ItemWindowKind::SequenceEditor,
         [&] { EXPECT_TRUE(windows.OpenEditor(nullptr, true, nullptr, false)) << "reported, still true"; },
         [&] { return windows.GetDocument(); }, "Error 1234"},
    };
    for (const Case& c : cases) {
        Platform::SetResponderScript("always alert * -> item 1");
        CDataToUIInterface::InstallWindowMaker(c.kind, [kind = c.kind](CPersistentAlignment& it, CDirector*& slot, const ItemWindowRequest& request) {
            // Made as the library makes it, then a fault of the set-up's last step.
            switch (kind) {
            case ItemWindowKind::Info: {
                auto* w = new CGetInfoDoc(it);
                slot = w;
                w->IGetInfoDoc();
                break;
            }
            case ItemWindowKind::Notes: {
                auto* w = new CItemCommentDoc;
                slot = w;
                Point position = request.position;
                w->OpenForItem(gApplication, &it, &position);
                break;
            }
            default: {
                auto* w = new CMoleculeDoc(it);
                slot = w;
                w->IMoleculeDoc(request.frame);
                break;
            }
            }
            throw CException(1234);
        });
        c.show();
        EXPECT_EQ(c.slot(), nullptr) << c.name;
        EXPECT_EQ(PlatformWindows(), baseline) << c.name << ": the half-made window was deleted";
        EXPECT_TRUE(Logged(c.context)) << c.name << ": " << (Platform::ResponderLog().empty() ? "" : Platform::ResponderLog().back());
        EXPECT_TRUE(Logged("1234")) << c.name;
        EXPECT_EQ(windows.GetTextPane(), nullptr) << c.name;
        // The link stays usable: with the maker whole again the window opens.
        InstallSequenceEditorWindows();
        c.show();
        EXPECT_NE(c.slot(), nullptr) << c.name;
        c.slot()->CloseWindow(c.slot()->GetWindow());
    }

    // Trace information of an item without a chromatogram: the error reaches the caller.
    Item plain = ItemOf("ACGT");
    try {
        plain->Windows().ShowTraceInfo();
        ADD_FAILURE() << "no chromatogram, no trace information";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10012);
    }
    EXPECT_EQ(plain->Windows().GetTraceInfoWindow(), nullptr);
    EXPECT_EQ(PlatformWindows(), baseline);

    // An editor no library provides (the contig editor is not in this program): reported.
    Item contig = EmptyContig();
    EXPECT_FALSE(contig->OpenEditor(nullptr, true, nullptr)) << "a contig without members has no editor";
    contig->AppendChild(ItemOf("ACGT").Get(), false, false);
    const std::size_t asked = Platform::ResponderLog().size();
    CDirector* editor = reinterpret_cast<CDirector*>(1);
    EXPECT_TRUE(contig->OpenEditor(nullptr, true, &editor));
    EXPECT_EQ(editor, nullptr);
    EXPECT_GT(Platform::ResponderLog().size(), asked) << "the failure was reported";
    EXPECT_FALSE(contig->Windows().HasDocument());
}

TEST_F(ItemWindows, WindowsShowTheItemAndFollowIt)
{
    Item item = ChromatogramItem("ACGTTGCA");
    item->Rename("Clone7", false);
    const char notes[] = "first read";
    item->SetNotes(notes, std::int32_t(sizeof notes - 1), false, nullptr);
    CDataToUIInterface& windows = item->Windows();

    windows.ShowInfoWindow();
    auto* info = static_cast<CGetInfoDoc*>(windows.GetInfoWindow());
    ASSERT_FALSE(info->GetLines().empty());
    EXPECT_EQ(info->GetLines().front(), "Clone7");
    const std::vector<std::string> infoLines = info->GetLines();
    EXPECT_NE(std::find(infoLines.begin(), infoLines.end(), "Contents: 8 BPs"), infoLines.end());
    item->Rename("Clone8", false);
    windows.RefreshInfoWindow();
    EXPECT_EQ(info->GetLines().front(), "Clone8") << "reloaded on request";

    windows.ShowTraceInfo();
    auto* traceInfo = static_cast<CGetAbiInfoDoc*>(windows.GetTraceInfoWindow());
    ASSERT_EQ(traceInfo->GetLines().size(), std::size_t(CGetAbiInfoDoc::kLineCount));
    EXPECT_EQ(traceInfo->GetLines().front(), "Chromatogram");
    EXPECT_EQ(traceInfo->GetLines()[6], "Bases called: 8");
    EXPECT_EQ(traceInfo->GetLines()[4], "Lane:   (not available)");

    // Notes: the comment window, placed by the position asked, and edited text goes back into the
    // item when the window closes.
    windows.ShowNotes(Point{120, 140});
    auto* notesWindow = dynamic_cast<CItemCommentDoc*>(windows.GetNotesWindow());
    ASSERT_NE(notesWindow, nullptr);
    EXPECT_EQ(notesWindow->GetText()->GetTextAsString(), "first read");
    Rect frame;
    GetWindowBounds(notesWindow->GetWindow()->GetMacWindow(), kWindowContentRgn, &frame);
    EXPECT_EQ(frame.left, 148) << "a point is (v, h); the window goes 8 pixels beyond it";
    EXPECT_EQ(frame.top, 128);
    notesWindow->GetText()->SetTextCString("second read");
    notesWindow->CloseWindow(notesWindow->GetWindow());
    EXPECT_EQ(windows.GetNotesWindow(), nullptr);
    EXPECT_EQ(item->GetData()->GetNotes(), "second read");

    // Closed by the item (its windows closing) rather than by the user: the text is kept too.
    windows.ShowNotes(Point{});
    notesWindow = dynamic_cast<CItemCommentDoc*>(windows.GetNotesWindow());
    ASSERT_NE(notesWindow, nullptr);
    notesWindow->GetText()->SetTextCString("third read");
    windows.CloseAllWindows();
    EXPECT_EQ(windows.GetNotesWindow(), nullptr);
    EXPECT_EQ(item->GetData()->GetNotes(), "third read");

    // The sequence editor shows the kept bases and follows an edit; its mark.
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->OpenEditor(nullptr, true, &editor));
    auto* molecule = dynamic_cast<CMoleculeDoc*>(editor);
    ASSERT_NE(molecule, nullptr);
    EXPECT_EQ(molecule->GetSequencePane()->GetLetters(), "ACGTTGCA");
    item->DeleteBases(0, 1); // bases 0 to 1
    EXPECT_EQ(molecule->GetSequencePane()->GetLetters(), "GTTGCA") << "redrawn on the change notice";
    EXPECT_FALSE(molecule->GetMark());
    windows.SetEditorMark(true, true);
    EXPECT_TRUE(molecule->GetMark());
    EXPECT_EQ(molecule->GetSequencePane()->GetPaneFlags() & CMoleculeDoc::kMarkedPane, CMoleculeDoc::kMarkedPane);

    // A fragment of a contig opens marked.
    Item contig = EmptyContig();
    Item member = ItemOf("ACGT");
    contig->AppendChild(member.Get(), false, false);
    ASSERT_EQ(member->GetParent(), contig.Get());
    ASSERT_TRUE(contig->IsContig());
    ASSERT_TRUE(member->OpenEditor(nullptr, true, &editor));
    EXPECT_TRUE(static_cast<CMoleculeDoc*>(editor)->GetMark());
}

// Where a new editor goes: the item's remembered frame when it lies on the screen, else staggered
// from the frame passed in; the item is marked opened and its icon change announced.
// The chromatogram information lines show what the chromatogram readers stored, and say so where
// a value is missing.
TEST_F(ItemWindows, ChromatogramInformationLinesAndTheirTextForm)
{
    Item item = ChromatogramItem("ACGT");
    CDBOriginalData& record = *item->GetData()->GetOriginalData()->GetDBRecord();
    item->Windows().ShowTraceInfo();
    auto* info = static_cast<CGetAbiInfoDoc*>(item->Windows().GetTraceInfoWindow());
    ASSERT_NE(info, nullptr);
    const auto value = [&](int line) {
        std::string text;
        const bool missing = info->GetValueText(line, text);
        return (missing ? "missing " : "") + text;
    };
    const std::string missing = std::string("missing ") + CGetAbiInfoDoc::kNotAvailable;

    EXPECT_EQ(value(22), missing) << "no peak spacing";
    EXPECT_EQ(value(10), missing) << "neither mobility file nor dye";
    EXPECT_EQ(value(18), missing) << "no signal strengths";
    EXPECT_EQ(value(3), "") << "an empty comment shows nothing";
    EXPECT_EQ(value(5), missing) << "no trace point count";

    record.SetPeakSpacing(12.5f);
    EXPECT_EQ(value(22), " 12.5000");
    record.SetDye("Dye1");
    EXPECT_EQ(value(10), "Dye1{}");
    record.SetPrimer("BigDye");
    EXPECT_EQ(value(10), "Dye1{BigDye}");
    for (std::int32_t channel = 0; channel < 4; ++channel)
        record.SetSignalStrength(channel, std::int16_t(10 * (channel + 1)));
    EXPECT_EQ(value(18), "G:10  A:20  T:30  C:40  ");
    record.SetLastDataPoint(8999);
    EXPECT_EQ(value(5), "8999");
    record.SetComment("run 4");
    EXPECT_EQ(value(3), "run 4");
    EXPECT_EQ(value(6), "4");

    // Text form: headings padded to w + 5, labels without their colon to w + 4 and a colon, then a
    // tab, the value and a carriage return.
    std::size_t widest = 0, values = 0;
    for (int line = 0; line < CGetAbiInfoDoc::kLineCount; ++line) {
        widest = std::max(widest, CGetAbiInfoDoc::GetLabelText(line).size());
        std::string text;
        (void)info->GetValueText(line, text);
        values += text.size();
    }
    ASSERT_GT(widest, 0u) << "the labels come from 'STR#' 2012";
    const std::string text = info->WriteText();
    EXPECT_EQ(text.substr(0, widest + 6), "Chromatogram" + std::string(widest + 5 - 12, ' ') + "\t");
    const std::string lane = "Lane" + std::string(widest, ' ') + ":\t" + CGetAbiInfoDoc::kNotAvailable + "\r";
    EXPECT_NE(text.find("\r" + lane), std::string::npos) << text;
    EXPECT_EQ(info->MeasureText(), std::int32_t(23 * (widest + 6) + values + 23));
    EXPECT_EQ(std::int32_t(text.size()), info->MeasureText());
}

// The chromatogram information window draws its lines in its own pane: the item's name beside
// its icon, each label right-aligned against x 90 and its value from x 96, headings centred, and
// lines moved 3 pixels down for each heading above them; a double click on the icon opens the
// item's editor, a single one does nothing.
TEST_F(ItemWindows, TheChromatogramInformationPaneDrawsItsLines)
{
    Item item = ChromatogramItem("ACGTACGT");
    item->Rename("read-12", false);
    item->Windows().ShowTraceInfo();
    auto* info = static_cast<CGetAbiInfoDoc*>(item->Windows().GetTraceInfoWindow());
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->GetInfoPane(), nullptr);
    Str255 title{};
    info->GetWindow()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "{Chromatogram Info} read-12");
    const struct {
        int line;
        SInt16 bottom;
    } bottoms[] = {{0, 50}, {1, 64}, {13, 196}, {14, 207}, {15, 221}, {22, 298}};
    for (const auto& c : bottoms)
        EXPECT_EQ(CGetAbiInfoPane::LineBottom(c.line), c.bottom) << c.line;
    EXPECT_EQ(CGetAbiInfoPane::WidthFor(71), 177);
    EXPECT_EQ(CGetAbiInfoPane::WidthFor(100), 205);

    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    screen.clear();
    CWindow* window = info->GetWindow();
    window->Select();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"read-12", "Chromatogram", "Lane:", "8", CGetAbiInfoDoc::kNotAvailable})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/chromatogram-info.png"));
    }

    CGetAbiInfoPane& pane = *info->GetInfoPane();
    const Rect icon = pane.IconRect();
    const Point inIcon{SInt16((icon.top + icon.bottom) / 2), SInt16((icon.left + icon.right) / 2)};
    gClickCount = 1;
    pane.HandleClick(inIcon, 0, 0);
    EXPECT_EQ(item->Windows().GetDocument(), nullptr) << "one click opens nothing";
    gClickCount = 2;
    pane.HandleClick(inIcon, 0, 0);
    gClickCount = 0;
    EXPECT_NE(dynamic_cast<CMoleculeDoc*>(item->Windows().GetDocument()), nullptr);
}

TEST_F(ItemWindows, TheEditorOpensAtTheRememberedFrameOrStaggered)
{
    struct Case {
        const char* name;
        Rect remembered;
        const Rect* passed;
        Rect expected; // content bounds; empty: the platform's own place
        SInt16 width;  // the content's width: the remembered one, or wide enough for the strip
    };
    const Rect passed{100, 120, 300, 520};
    const Case cases[] = {
        {"remembered on screen", Rect{80, 90, 280, 490}, &passed, Rect{80, 90, 280, 490}, 400},
        {"remembered off screen, staggered", Rect{-900, -900, -700, -500}, &passed, Rect{120, 140, 320, 540},
         CMoleculeDoc::kNewWindowWidth},
        {"nothing remembered, staggered", Rect{}, &passed, Rect{120, 140, 320, 540}, CMoleculeDoc::kNewWindowWidth},
    };
    for (const Case& c : cases) {
        Item item = ItemOf("ACGT");
        item->SetWindowFrame(c.remembered);
        std::vector<std::int32_t> codes;
        int listener = 0;
        item->Windows().Subscribe(&listener, [&](std::int32_t code, const ChangeNotice&) { codes.push_back(code); });
        CDirector* editor = nullptr;
        ASSERT_TRUE(item->OpenEditor(c.passed, true, &editor)) << c.name;
        ASSERT_NE(editor, nullptr) << c.name;
        Rect frame;
        GetWindowBounds(editor->GetWindow()->GetMacWindow(), kWindowContentRgn, &frame);
        EXPECT_EQ(frame.top, c.expected.top) << c.name;
        EXPECT_EQ(frame.left, c.expected.left) << c.name;
        EXPECT_EQ(frame.right - frame.left, c.width) << c.name;
        EXPECT_TRUE(item->WasWindowOpened()) << c.name;
        EXPECT_NE(std::find(codes.begin(), codes.end(), ChangeCode::kIcon), codes.end()) << c.name << ": change 8";
        editor->GetWindow()->MoveTo(60, 70);
        editor->CloseWindow(editor->GetWindow());
        EXPECT_EQ(item->GetWindowFrame().left, 60) << c.name << ": the frame it closed with is remembered";
        EXPECT_EQ(item->GetWindowFrame().top, 70) << c.name;
    }
}

// A closing editor tells its item, then the item's parent, with change 5 tagged 'OKdK' naming the
// item; those who hear it find the item without an editor already.
TEST_F(ItemWindows, AClosingEditorTellsItsItemAndTheItemsParent)
{
    Item contig = EmptyContig();
    Item member = ItemOf("ACGT");
    contig->AppendChild(member.Get(), false, false);
    struct Heard {
        const char* who;
        std::int32_t code;
        std::uint32_t tag;
        CPersistentAlignment* item;
        bool editorOpen;
    };
    std::vector<Heard> heard;
    int listener = 0;
    const auto listen = [&](CPersistentAlignment& on, const char* who) {
        return on.Windows().Subscribe(&listener, [&heard, who, &member](std::int32_t code, const ChangeNotice& notice) {
            if (code == CMoleculeDoc::kEditorClosedReason)
                heard.push_back({who, code, notice.tag, notice.item, member->Windows().HasDocument()});
        });
    };
    const std::int32_t onItem = listen(*member, "item"), onParent = listen(*contig, "parent");
    CDirector* editor = nullptr;
    ASSERT_TRUE(member->OpenEditor(nullptr, true, &editor));
    ASSERT_TRUE(heard.empty());
    editor->CloseWindow(editor->GetWindow());
    ASSERT_EQ(heard.size(), 2u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(heard[i].who);
        EXPECT_STREQ(heard[i].who, i == 0 ? "item" : "parent");
        EXPECT_EQ(heard[i].tag, FOUR_CHAR_CODE("OKdK"));
        EXPECT_EQ(heard[i].item, member.Get());
        EXPECT_FALSE(heard[i].editorOpen);
    }
    member->Windows().Unsubscribe(onItem);
    contig->Windows().Unsubscribe(onParent);
}

// The size a sequence window closes with is kept in the preferences, and the next sequence
// window, of any item, opens that large at its own place.
TEST_F(ItemWindows, TheNextEditorOpensAsLargeAsTheLastOneClosed)
{
    auto store = ExtendedAttributeStore::FromText("<HXExtendedAttributes></HXExtendedAttributes>");
    ThePreferenceTable().SetUserStore(store.get());
    const Rect passed{100, 120, 300, 520};
    // The items outlive their editors: an item that goes closes its windows.
    std::vector<Item> items;
    auto open = [&](const char* bases) {
        items.push_back(ItemOf(bases));
        CDirector* editor = nullptr;
        EXPECT_TRUE(items.back()->OpenEditor(&passed, true, &editor));
        Rect frame{};
        if (editor)
            GetWindowBounds(editor->GetWindow()->GetMacWindow(), kWindowContentRgn, &frame);
        return std::make_pair(editor, frame);
    };
    auto [first, ownFrame] = open("ACGT");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(ownFrame.right - ownFrame.left, 600) << "a size of its own to begin with";
    EXPECT_FALSE(store->Has("SequenceEditorSize")) << "nothing kept until a window closes";
    first->GetWindow()->ChangeSize(600, 350);
    Rect closedWith{};
    GetWindowBounds(first->GetWindow()->GetMacWindow(), kWindowContentRgn, &closedWith);
    first->CloseWindow(first->GetWindow());
    const Rect kept = ThePreferenceTable().GetSequenceEditorSize();
    EXPECT_EQ((std::array<SInt16, 4>{kept.top, kept.left, kept.bottom, kept.right}),
              (std::array<SInt16, 4>{closedWith.top, closedWith.left, closedWith.bottom, closedWith.right}));

    auto [second, frame] = open("GGCCAA");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame.right - frame.left, 600) << "another item's editor";
    EXPECT_EQ(frame.bottom - frame.top, 350);
    second->CloseWindow(second->GetWindow());

    ThePreferenceTable().SetUserStore(nullptr);
}

TEST_F(ItemWindows, TheFeatureListShowsTheItemsFeaturesAndRefreshes)
{
    auto data = Fragment(ScratchProjectDatabase(), "ACGTACGTACGT");
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    HXCounted<CFeature> feature = item->GetFeatureList()->NewFeature();
    feature->SetName("exon 1");
    feature->SetStart(2, false);
    feature->SetEnd(6, false);

    item->Windows().ShowFeatureListAt(Point{200, 150});
    CFeatureListDocument* list = item->Windows().GetFeatureList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItem(), item.Get());
    Str255 title{};
    list->GetWindow()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Feature Listing - " + item->GetName());
    ASSERT_EQ(list->GetRows().size(), 1u);
    EXPECT_EQ(list->GetRows()[0].substr(0, 7), "exon 1\t");
    Rect frame;
    GetWindowBounds(list->GetWindow()->GetMacWindow(), kWindowContentRgn, &frame);
    EXPECT_EQ(frame.left, 150);
    EXPECT_EQ(frame.top, 200);

    HXCounted<CFeature> second = item->GetFeatureList()->NewFeature();
    second->SetName("exon 2");
    EXPECT_EQ(list->GetRows().size(), 1u) << "not until refreshed";
    item->RefreshFeatureWindow();
    EXPECT_EQ(list->GetRows().size(), 2u);

    // Asked again at another point: the open window only comes forward.
    item->Windows().ShowFeatureListAt(Point{300, 300});
    GetWindowBounds(list->GetWindow()->GetMacWindow(), kWindowContentRgn, &frame);
    EXPECT_EQ(frame.left, 150);
    EXPECT_EQ(item->Windows().GetFeatureList(), list);
}

// Show Chromatogram from the sequence editor: the trace window opens once, at the item's
// selection, and comes forward the second time; an item that was never read from a file says so
// (alert 2156), and Show Experimental Data on it beeps.
TEST_F(ItemWindows, TheEditorShowsTheItemsChromatogram)
{
    std::string letters;
    for (int i = 0; i < 2000; ++i)
        letters += "ACGT"[i % 4];
    Item item = ChromatogramItem(letters);
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->OpenEditor(nullptr, true, &editor));
    auto* molecule = dynamic_cast<CMoleculeDoc*>(editor);
    ASSERT_NE(molecule, nullptr);
    item->SetSelection(1800, 1801);
    molecule->HandleCommand(CMoleculeDoc::cmdShowChromatogram);
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    // Base 1800's peak is at sample 7202, rows below the window's first two: its row is in view.
    auto* plot = dynamic_cast<CPanorama*>(trace->GetMainPane());
    ASSERT_NE(plot, nullptr);
    std::int32_t h = 0, v = 0;
    plot->GetPosition(&h, &v);
    EXPECT_GT(v, 0) << "scrolled down to the selected base's row";
    const int windows = PlatformWindows();
    molecule->HandleCommand(CMoleculeDoc::cmdShowExperimentalData);
    EXPECT_EQ(item->Windows().GetTraceWindow(), trace) << "the same window comes forward";
    EXPECT_EQ(PlatformWindows(), windows);

    Item plain = ItemOf("ACGTACGT");
    CDirector* plainEditor = nullptr;
    ASSERT_TRUE(plain->OpenEditor(nullptr, true, &plainEditor));
    Platform::SetResponderScript("alert 2156 -> item 1\n");
    plainEditor->HandleCommand(CMoleculeDoc::cmdShowChromatogram);
    EXPECT_TRUE(Logged("alert 2156"));
    const int beeps = Platform::BeepCount();
    plainEditor->HandleCommand(CMoleculeDoc::cmdShowExperimentalData);
    EXPECT_EQ(Platform::BeepCount(), beeps + 1);
    EXPECT_EQ(plain->Windows().GetTraceWindow(), nullptr);
}

// Go to Bases in the sequence editor: the dialog opens on the selection's first and last
// positions (both selected for typing over); the typed range is selected from the smaller position
// to the larger, one field alone selects that position, and Escape changes nothing.
TEST_F(ItemWindows, GoToBasesSelectsTheTypedRange)
{
    Item item = ItemOf(std::string(50, 'A'));
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->OpenEditor(nullptr, true, &editor));
    auto* molecule = dynamic_cast<CMoleculeDoc*>(editor);
    ASSERT_NE(molecule, nullptr);
    const std::string tab(1, '\t'), erase(1, '\b');
    const struct {
        const char* name;
        std::string keys;
        std::int32_t start, end;
    } cases[] = {
        {"both fields, the larger first", "30" + tab + "20\r", 19, 30},
        {"only the end field", erase + tab + "7\r", 6, 7},
        {"only the start field", "12" + tab + erase + "\r", 11, 12},
        {"cancelled", "40\x1b", 11, 12},
    };
    item->SetSelection(2, 5);
    for (const auto& c : cases) {
        for (const char key : c.keys) {
            EventRecord event{};
            event.what = keyDown;
            event.message = UInt32(static_cast<unsigned char>(key)) | (key == '\x1b' ? UInt32(53) << 8 : 0);
            ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        }
        molecule->HandleCommand(CMoleculeDoc::cmdGoToBases);
        EXPECT_EQ(item->GetSelectionStart(), c.start) << c.name;
        EXPECT_EQ(item->GetSelectionEnd(), c.end) << c.name;
        FlushEvents(everyEvent, 0);
    }
}

// The find amino acids dialog's search in a sequence window: MKF stands at bases 0-8 and 12-20 of
// frame 1; Find takes the first, Find Next the one after the selection's first base, and past the
// last one nothing is found and the selection stays. Six frames also read the reverse strand.
TEST_F(ItemWindows, FindAminoAcidsSelectsTheNextMatch)
{
    Item item = ItemOf("ATGAAATTTCCCATGAAATTT");
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->OpenEditor(nullptr, true, &editor));
    auto* molecule = dynamic_cast<CMoleculeDoc*>(editor);
    ASSERT_NE(molecule, nullptr);
    const struct {
        const char* name;
        long mode, kind;
        const char* query;
        bool found;
        std::int32_t start, end;
    } steps[] = {
        {"find from the start", AminoAcidSearchTarget::kFromStart, AminoAcidSearchTarget::kThreeFrames, "MKF", true, 0, 9},
        {"find next", AminoAcidSearchTarget::kAfterSelection, AminoAcidSearchTarget::kThreeFrames, "MKF", true, 12, 21},
        {"nothing after the last", AminoAcidSearchTarget::kAfterSelection, AminoAcidSearchTarget::kThreeFrames, "MKF", false, 12, 21},
        {"the reverse strand in six frames", AminoAcidSearchTarget::kFromStart, AminoAcidSearchTarget::kSixFrames, "KFH", true, 0, 9},
        {"not in three frames", AminoAcidSearchTarget::kFromStart, AminoAcidSearchTarget::kThreeFrames, "KFH", false, 0, 9},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(molecule->FindItem(step.mode, step.kind, step.query), step.found) << step.name;
        EXPECT_EQ(item->GetSelectionStart(), step.start) << step.name;
        EXPECT_EQ(item->GetSelectionEnd(), step.end) << step.name;
    }
}

// The map tab: the strip's map button shows the item's restriction map in place of the bases, the
// map's Control-Option keys reach it through the event loop, the enzymes chosen there are stored
// with the item and mapped, and the bases come back as they were, with the keys theirs again.
TEST_F(ItemWindows, TheMapTabShowsTheRestrictionMapInPlaceOfTheBases)
{
    // EcoRI (G^AATTC) cuts twice, BamHI (G^GATCC) once.
    Item item = ItemOf("AAAAAGAATTCAAAAAAAAAAAAAAGAATTCAAAAGGATCCAAAA");
    item->GetRecord()->SetEnzymeSelection(EnzymeSelection{{"EcoRI"}, true});
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->OpenEditor(nullptr, true, &editor));
    auto* molecule = dynamic_cast<CMoleculeDoc*>(editor);
    ASSERT_NE(molecule, nullptr);
    RestrictionMapView* view = molecule->GetMapView();
    ASSERT_NE(view, nullptr);
    std::int32_t h = 0, v = 0;
    molecule->GetHeaderPane()->GetPosition(&h, &v);
    EXPECT_EQ(v, RestrictionMapView::kStripHeight) << "the header sits under the strip";
    EXPECT_EQ(view->GetMapPane(), nullptr) << "nothing is mapped before the tab is chosen";

    const auto post = [&](const EventRecord& e) {
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        app->ProcessOneEvent();
    };
    const auto key = [&](char character, std::uint8_t keyCode, EventModifiers modifiers) {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(character)) | (UInt32(keyCode) << 8);
        e.modifiers = modifiers;
        post(e);
    };
    // A drawing request, then the refresh chore it posts, run after the event.
    const auto draw = [&] {
        view->GetMapPane()->InvalidateFrame();
        molecule->GetWindow()->Update();
        app->ProcessOneEvent();
    };

    // A real click on a button of the strip: the view changes while the button's own click runs.
    const auto clickButton = [&](bool mapView, short id) {
        CButton* button = view->GetButtons(mapView)->FindButtonById(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsShown());
        LongRect frame{};
        button->GetFrame(&frame);
        Rect drawing{};
        button->FrameToDrawingRect(&frame, &drawing);
        Point at{SInt16((drawing.top + drawing.bottom) / 2), SInt16((drawing.left + drawing.right) / 2)};
        button->Prepare();
        LocalToGlobal(&at);
        for (const EventKind what : {mouseDown, mouseUp}) {
            EventRecord e{};
            e.what = what;
            e.where = at;
            post(e);
        }
    };
    clickButton(false, RestrictionMapView::kMapButton);
    ASSERT_TRUE(view->IsMapShown());
    CLinearRPane* map = view->GetMapPane();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsShown());
    EXPECT_FALSE(molecule->GetSequencePane()->IsShown());
    EXPECT_FALSE(molecule->GetHeaderPane()->IsShown());
    EXPECT_EQ(gTarget, map) << "typing reaches the map, not the hidden bases";
    draw();
    ASSERT_EQ(map->Labels().size(), 2u);
    for (const MapLabel& label : map->Labels())
        EXPECT_EQ(label.name, "ECORI");

    // Control-Option-T: the text list, through the window's key handling.
    key('t', 17, controlKey | optionKey);
    EXPECT_EQ(map->Style(), 2);
    // Control-Option-M as the screen gives letters: without the virtual key code, by the character.
    key('m', 0, controlKey | optionKey);
    EXPECT_EQ(map->Style(), 1);

    // The Map Options button's command reaches the map: its dialog runs and takes the queued Escape.
    EventRecord escape{};
    escape.what = keyDown;
    escape.message = 27 | (53u << 8);
    ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
    molecule->HandleCommand(cmdRestrictionMapOptions);
    EventRecord left{};
    EXPECT_FALSE(EventAvail(keyDownMask, &left)) << "the options dialog ran";
    EXPECT_EQ(map->Style(), 1) << "Cancel changes nothing";

    // The enzymes button: the dialog starts from the item's set (BamHI added to it meanwhile) and
    // OK (Return) stores the set and maps it at once: one row per enzyme.
    item->GetRecord()->SetEnzymeSelection(EnzymeSelection{{"EcoRI", "BamHI"}, true});
    ASSERT_EQ(map->Labels().size(), 1u) << "still the map of before";
    EventRecord ok{};
    ok.what = keyDown;
    ok.message = 13 | (36u << 8);
    // The first Return continues past the message about the DNA font, which no test activates.
    ASSERT_EQ(Platform::PostEventRecord(ok), noErr);
    ASSERT_EQ(Platform::PostEventRecord(ok), noErr);
    molecule->HandleCommand(RestrictionMapView::cmdChooseEnzymes);
    EXPECT_EQ(map->Labels().size(), 2u);
    EXPECT_TRUE(item->GetRecord()->GetEnzymeSelection().present);

    clickButton(true, RestrictionMapView::kBasesButton);
    EXPECT_FALSE(view->IsMapShown());
    EXPECT_FALSE(map->IsShown());
    EXPECT_TRUE(molecule->GetSequencePane()->IsShown());
    EXPECT_TRUE(molecule->GetHeaderPane()->IsShown());
    EXPECT_NE(gTarget, map);
    key('t', 17, controlKey | optionKey);
    EXPECT_EQ(map->Style(), 1) << "the keys are the map's only while it is shown";
}

} // namespace
