// The cut map strip of a single sequence's window: the "Cut Map" box shows the digest view over
// the bases (the window's panes give it their top), a click on an enzyme's name in it names the
// enzyme and its site on the strip's line, and the box hides it again, giving the height back.
// A contig's window has neither the box nor the command.
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/Restriction/CInsetResMapHolder.h"
#include "Main/Restriction/tests/RestrictionTestSupport.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/RestEnzEntry.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Restriction/CLinearRPane.h"
#include "Main/Restriction/CRestSiteList.h"
#include "Main/Restriction/RestrictionSites.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A window whose contents stand for the sequence window's panes, the bases pane among them.
class SequenceWindowStandIn : public DialogController {
public:
    explicit SequenceWindowStandIn(CDirectorOwner* application)
        : DialogController(application), dlg(this)
    {
        SetWindow(&dlg);
    }
    class Dlg : public Dialog {
    public:
        explicit Dlg(CDirector* controller)
            : Dialog(controller, Rect{40, 40, 440, 740}, "Sequence"),
              bases(GetContents(), this, 700, 400, 0, 0, kSizeElastic, kSizeElastic)
        {
        }
        CPane bases;
    };
    Dlg dlg;
};

class CutMapStrip : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        host = std::make_unique<SequenceWindowStandIn>(app);
        host->GetWindow()->Show();
    }
    void TearDown() override
    {
        view.reset();
        host.reset();
        stopApplication();
    }
    // Where the pane lies in its window.
    static Rect FrameOf(CPane& pane)
    {
        LongRect frame{};
        pane.GetFrame(&frame);
        Rect inWindow{};
        pane.FrameToWindowRect(&frame, &inWindow);
        return inWindow;
    }
    // Runs the refresh chores the drawing requests post, then draws once more.
    void Settle()
    {
        host->GetWindow()->InvalidateRect(&GetWindowPort(host->GetWindow()->GetMacWindow())->portRect);
        host->GetWindow()->Update();
        for (int round = 0; round < 5; ++round)
            app->ProcessOneEvent();
        host->GetWindow()->InvalidateRect(&GetWindowPort(host->GetWindow()->GetMacWindow())->portRect);
        host->GetWindow()->Update();
    }

    std::unique_ptr<SequenceWindowStandIn> host;
    std::unique_ptr<RestrictionMapView> view;
};

} // namespace

TEST_F(CutMapStrip, TheBoxShowsTheDigestViewOverTheBasesAndItsLineNamesTheChosenEnzyme)
{
    EnzymeSet set;
    set.present = true;
    set.names = {"EcoRI", "BamHI", "HindIII"};
    // EcoRI cuts twice, BamHI once, HindIII not at all.
    const std::string letters = std::string(60, 'A') + "GAATTC" + std::string(100, 'C') + "GGATCC" +
                                std::string(80, 'T') + "GAATTC" + std::string(50, 'A');
    HXCounted<CPersistentAlignment> item = ItemOf(letters, set);
    view = std::make_unique<RestrictionMapView>(host->GetWindow(), host.get(), *item);
    const Rect before = FrameOf(host->dlg.bases);
    EXPECT_EQ(before.top, RestrictionMapView::kStripHeight);
    ASSERT_NE(view->GetButtons(false)->FindButtonById(RestrictionMapView::kCutMapBox), nullptr);

    ASSERT_TRUE(view->HandleCommand(RestrictionMapView::cmdToggleCutMap));
    ASSERT_TRUE(view->IsCutMapShown());
    CLinearRPane* digest = view->GetDigestPane();
    ASSERT_NE(digest, nullptr);
    EXPECT_EQ(digest->Style(), 1);
    EXPECT_TRUE(digest->Flags() & CLinearRPane::kSingleHighlight);
    const Rect shifted = FrameOf(host->dlg.bases);
    EXPECT_EQ(shifted.top, before.top + RestrictionMapView::kCutMapHeight);
    EXPECT_EQ(shifted.bottom, before.bottom) << "the bases give up their top, not their bottom";
    EXPECT_EQ(view->GetButtons(false)->FindButtonById(RestrictionMapView::kCutMapBox)->GetValue(), 1);

    Settle();
    ASSERT_TRUE(digest->Flags() & CLinearRPane::kLaidOut);
    const auto& entries = digest->SiteList().Entries();
    ASSERT_EQ(entries.size(), 2u) << "only the enzymes that cut have rows";
    for (const RestSiteEntry& entry : entries)
        EXPECT_EQ(entry.barRect.left, CLinearRPane::kDigestNameColumn) << entry.name;
    const MapLabel* ecoRI = nullptr;
    for (const MapLabel& label : digest->Labels())
        if (label.name == "ECORI")
            ecoRI = &label;
    ASSERT_NE(ecoRI, nullptr);
    EXPECT_EQ(ecoRI->text, "EcoRI (2)");
    digest->HandleClick(Point{SInt16(ecoRI->rect.top + 2), SInt16(ecoRI->rect.left + 2)}, 0, 0);
    EXPECT_EQ(digest->CurrentEnzyme(), "ECORI");
    EXPECT_EQ(view->GetDigestSitePane()->Text(), "EcoRI  gaattc");
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        Settle();
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 500, 800});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        CWindow* window = host->GetWindow();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/sequence-window-cut-map.png"));
    }
    // Beside every name: no enzyme, an empty line.
    digest->HandleClick(Point{SInt16(ecoRI->rect.bottom + 30), 2}, 0, 0);
    EXPECT_EQ(view->GetDigestSitePane()->Text(), "");

    // The map tab covers the strip and gives it back; meanwhile the box's command is not the view's.
    digest->HandleClick(Point{SInt16(ecoRI->rect.top + 2), SInt16(ecoRI->rect.left + 2)}, 0, 0);
    ASSERT_TRUE(view->HandleCommand(RestrictionMapView::cmdShowMapView));
    EXPECT_FALSE(view->HandleCommand(RestrictionMapView::cmdToggleCutMap));
    ASSERT_TRUE(view->HandleCommand(RestrictionMapView::cmdShowBasesView));
    EXPECT_TRUE(view->IsCutMapShown());

    ASSERT_TRUE(view->HandleCommand(RestrictionMapView::cmdToggleCutMap));
    EXPECT_FALSE(view->IsCutMapShown());
    const Rect after = FrameOf(host->dlg.bases);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(digest->CurrentEnzyme(), "") << "hiding the strip forgets the chosen enzyme";
    EXPECT_EQ(view->GetDigestSitePane()->Text(), "");
    EXPECT_EQ(view->GetButtons(false)->FindButtonById(RestrictionMapView::kCutMapBox)->GetValue(), 0);
}

TEST_F(CutMapStrip, SitesLongerThanTheStoredLimitAndUnknownNamesShowNothing)
{
    CRestEnzMgr manager;
    DigestSitePane line(host->dlg.GetContents(), host.get(), 300, 14, 0, 0, manager);
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {{"bamhi", "BamHI  ggatcc"}, {"NoSuchEnzyme", ""}, {"", ""}};
    for (const Case& c : cases) {
        line.ShowEnzyme(c.name);
        EXPECT_EQ(line.Text(), c.text) << c.name;
    }
    // A site beyond 15 bases is stored as none.
    manager.ReplaceEntry(0, MakeEnzymeEntry("LongOne", "ACGTACGTACGTACGTA", 0, 0, 0, 0, 1, 16, false));
    manager.SortAndReindex();
    line.ShowEnzyme("LongOne");
    EXPECT_EQ(line.Text(), "");
}

TEST_F(CutMapStrip, AContigsWindowHasNoCutMap)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    HXCounted<CPersistentAlignment> item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    ASSERT_TRUE(item->IsContig());
    view = std::make_unique<RestrictionMapView>(host->GetWindow(), host.get(), *item);
    EXPECT_EQ(view->GetButtons(false)->FindButtonById(RestrictionMapView::kCutMapBox), nullptr);
    EXPECT_FALSE(view->HandleCommand(RestrictionMapView::cmdToggleCutMap));
    EXPECT_FALSE(view->IsCutMapShown());
}

TEST_F(CutMapStrip, TheHoldersBarResizesTheStripWithinItsLimitsAndOnlyAHolderWithAMapHasOne)
{
    EnzymeSet set;
    set.present = true;
    set.names = {"EcoRI"};
    HXCounted<CPersistentAlignment> item = ItemOf(std::string(60, 'A') + "GAATTC" + std::string(60, 'C'), set);
    view = std::make_unique<RestrictionMapView>(host->GetWindow(), host.get(), *item);
    const Rect before = FrameOf(host->dlg.bases);
    ASSERT_TRUE(view->HandleCommand(RestrictionMapView::cmdToggleCutMap));
    CInsetResMapHolder* holder = view->GetCutMapHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetMap(), view->GetDigestPane());
    EXPECT_EQ(FrameOf(*holder).bottom - FrameOf(*holder).top, RestrictionMapView::kCutMapHeight);

    // The map's scroll pane ends where the grab bar starts.
    const auto scrollBottom = [&] {
        return FrameOf(*static_cast<CPane*>(view->GetDigestPane()->GetEnclosure())).bottom;
    };
    EXPECT_EQ(scrollBottom(), FrameOf(*holder).bottom - CInsetResMapHolder::kGrabBarHeight);

    // Over the bar the resize cursor, above it the arrow.
    const Rect frame = FrameOf(*holder);
    holder->SetViewCursor(Point{SInt16(frame.bottom - 2), SInt16(frame.left + 40)}, nullptr);
    EXPECT_EQ(Platform::CurrentCursorId(), CInsetResMapHolder::kResizeCursor);
    holder->SetViewCursor(Point{SInt16(frame.bottom - 6), SInt16(frame.left + 40)}, nullptr);
    EXPECT_EQ(Platform::CurrentCursorId(), 0);

    // Heights asked for are kept within 41 and 123; the bases follow the strip's edge.
    struct Case {
        SInt16 asked, kept;
    };
    for (const Case c : {Case{100, 100}, Case{500, 123}, Case{10, 41}, Case{-20, 41}, Case{82, 82}}) {
        view->SetCutMapHeight(c.asked);
        EXPECT_EQ(view->CutMapHeight(), c.kept) << c.asked;
        EXPECT_EQ(FrameOf(*holder).bottom - FrameOf(*holder).top, c.kept) << c.asked;
        EXPECT_EQ(scrollBottom(), FrameOf(*holder).bottom - CInsetResMapHolder::kGrabBarHeight) << c.asked;
        EXPECT_EQ(FrameOf(host->dlg.bases).top, before.top + c.kept) << c.asked;
        EXPECT_EQ(FrameOf(host->dlg.bases).bottom, before.bottom) << c.asked;
    }
    // A height given while hidden is the one the strip shows with next.
    ASSERT_TRUE(view->HandleCommand(RestrictionMapView::cmdToggleCutMap));
    EXPECT_EQ(FrameOf(host->dlg.bases).top, before.top);
    view->SetCutMapHeight(60);
    EXPECT_EQ(FrameOf(host->dlg.bases).top, before.top);
    ASSERT_TRUE(view->HandleCommand(RestrictionMapView::cmdToggleCutMap));
    EXPECT_EQ(FrameOf(host->dlg.bases).top, before.top + 60);

    // A holder without a map has no bar: the arrow over its bottom edge, and a press there asks
    // for no height.
    auto* bare = new CInsetResMapHolder;
    bare->InitInsetHolder(host->dlg.GetContents(), host.get(), nullptr, 41, 123);
    const Rect grow{0, 0, 82, 300};
    bare->ResizeByDelta(&grow, false);
    bool asked = false;
    bare->SetHeightListener([&](SInt16) { asked = true; });
    const Rect bareFrame = FrameOf(*bare);
    holder->SetViewCursor(Point{SInt16(frame.bottom - 2), SInt16(frame.left + 40)}, nullptr);
    bare->SetViewCursor(Point{SInt16(bareFrame.bottom - 2), SInt16(bareFrame.left + 40)}, nullptr);
    EXPECT_EQ(Platform::CurrentCursorId(), 0);
    bare->Prepare();
    bare->HandleClick(Point{80, 40}, 0, 0);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(bare->OnGrabBar(Point{80, 40}));
    EXPECT_EQ(bare->DraggedHeight(100), 123);
    EXPECT_EQ(bare->DraggedHeight(-60), 41);
}
