// Page layouts and print layout sets (which page uses which layout, how placements follow the
// page, how many pages a pane needs, clearing a layout shared by both pages once) and the notice
// window printed through its 'ALRT' set: its text reaches the printed pages, the set prints even
// while another job runs, and a set with another tag does not start a second job.
// A printable document places its panes on the page where its layout says, not where its window
// shows them.
#include "Main/Reports/LayoutPrinting.h"

#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/Reports/ReportProjectName.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Reports/tests/NoticePrinting.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Main/UIExtensions/Path.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// A pane of a given size in pixels, measured in whole units of 1.
class SizedPane : public CPane {
public:
    SizedPane(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
    // Hands back the two numbers given at construction, so the page counts in the tests below
    // follow from the table values alone and need no window or text.
    void GetPixelExtent(std::int32_t* width, std::int32_t* height) override
    {
        *width = width_;
        *height = height_;
    }

private:
    std::int32_t width_, height_;
};

// Builds a layout of 200 by 200 whose one element fills it. Sizing code 5 on both axes ties the
// edges of the placement to the edges of the page, so it stretches with it. The caller receives a
// raw pointer and must pass it to a CPrintLayoutSet, which deletes it.
CPageLayout* OneElementLayout(CPane* pane, bool splitAcross, bool splitDown)
{
    auto* layout = new CPageLayout;
    layout->Init(200, 200);
    layout->AddPaneElement(pane, Rect{0, 0, 200, 200}, 5, splitAcross, 5, splitDown);
    return layout;
}

TEST(PrintLayoutSet, WhichPagesUseTheOtherLayoutAndTheAlternateRectangle)
{
    // Column and row count from 1, and across is the number of pages side by side. The kind 3 rows
    // show that the position in the whole run decides: the third page gives the same answer
    // whether it is reached downwards (column 1, row 3 of 1 across) or sideways (column 3, row 1
    // of 3 across). Kinds 0, -1 and 7 stay with the first layout and the primary rectangle in the
    // pages tried.
    struct Case {
        std::int32_t kind;
        SInt16 column, row, across;
        bool other, alternate;
    } const cases[] = {
        {1, 1, 1, 2, false, false}, {1, 2, 1, 2, true, true},   {2, 4, 3, 4, true, true},
        {3, 1, 1, 1, false, true},  {3, 1, 2, 1, false, false}, {3, 1, 3, 1, true, true},
        {3, 3, 1, 3, true, true},   {3, 2, 1, 3, false, false}, {4, 1, 1, 3, false, false},
        {4, 2, 1, 3, true, false},  {0, 2, 1, 2, false, false}, {-1, 2, 2, 2, false, false},
        {7, 2, 1, 2, false, false},
    };
    for (const Case& c : cases) {
        CPrintLayoutSet set;
        set.Init(c.kind);
        // Starts as the opposite of the expected answer, so a call that left the out parameter
        // untouched would fail. For kind 0 it starts true and has to come back false.
        bool alternate = !c.alternate;
        EXPECT_EQ(set.UsesOtherLayout(c.column, c.row, c.across, &alternate), c.other)
            << "kind " << c.kind << " column " << c.column << " row " << c.row;
        EXPECT_EQ(alternate, c.alternate) << "kind " << c.kind << " column " << c.column << " row " << c.row;
    }
}

TEST(PrintLayoutSet, PlacementsFollowThePageBySizingCodes)
{
    // The layouts below only point to this pane. It sits on the stack and is declared before them,
    // so it outlives each one and must not be deleted by them.
    SizedPane pane(10, 10);
    struct Case {
        std::int32_t hSizing, vSizing;
        Rect after;
    } const cases[] = {
        // Page grows from (0, 0, 200, 200) to (10, 20, 300, 400): deltas 10, 20, 100, 200.
        {0, 2, Rect{30, 40, 60, 80}}, {1, 3, Rect{120, 220, 150, 260}}, {5, 5, Rect{30, 40, 150, 260}},
        {9, 9, Rect{20, 20, 50, 60}},
    };
    for (const Case& c : cases) {
        CPageLayout layout;
        layout.Init(200, 200);
        // The element has to be added before SetRect, because its placement is moved by the change
        // in the page. Rect lists top, left, bottom, right. Horizontal code 0 adds the left delta
        // to both sides (20, 60 become 40, 80) and code 1 adds the right delta (220, 260).
        // Vertical codes 2 and 3 do the same with the top and bottom deltas. Code 5 moves each
        // edge by its own delta, and 9 leaves the edges where they were.
        layout.AddPaneElement(&pane, Rect{20, 20, 50, 60}, c.hSizing, true, c.vSizing, true);
        layout.SetRect(Rect{10, 20, 300, 400});
        const Rect& got = layout.Elements().at(0)->placement;
        EXPECT_TRUE(EqualRect(&got, &c.after)) << "sizing " << c.hSizing << ", " << c.vSizing << ": " << got.top << ","
                                                << got.left << "," << got.bottom << "," << got.right;
    }
}

TEST(PrintLayoutSet, PagesAPaneNeedsAcrossAndDown)
{
    // The placement is 200 by 200, and the expected counts match whole placements plus one: 450 /
    // 200 + 1 = 3 across, 50 / 200 + 1 = 1 down. An exact multiple therefore counts a further
    // page, 600 / 200 + 1 = 4, unlike the single-pane way tested further down, where exactly three
    // steps are three pages. An axis that may not split stays at one page whatever the extent.
    struct Case {
        const char* name;
        std::int32_t width, height;
        bool splitAcross, splitDown;
        SInt16 across, down;
    } const cases[] = {
        {"exactly three placements tall", 100, 600, true, true, 1, 4},
        {"may not split down", 100, 600, true, false, 1, 1},
        {"wider than two placements", 450, 50, true, true, 3, 1},
        {"may not split across", 450, 50, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SizedPane pane(c.width, c.height);
        CPrintLayoutSet set;
        set.Init(0);
        CPageLayout* layout = OneElementLayout(&pane, c.splitAcross, c.splitDown);
        set.SetLayout(0, layout);
        set.SetLayout(1, layout);
        SInt16 across = 0, down = 0;
        // The page passed in has the size the layout was made with, so the placement keeps its
        // full 200 by 200 and the counts can be worked out from that. The result is the product of
        // the two counts.
        EXPECT_EQ(set.CountPages(Rect{0, 0, 200, 200}, &across, &down), long(c.across) * c.down) << c.name;
        EXPECT_EQ(across, c.across) << c.name;
        EXPECT_EQ(down, c.down) << c.name;
    }
}

TEST(PrintLayoutSet, ALayoutSharedByBothPagesIsDeletedOnce)
{
    SizedPane pane(10, 10);
    CPrintLayoutSet set;
    set.Init(1);
    CPageLayout* layout = OneElementLayout(&pane, false, true);
    set.SetLayout(0, layout);
    set.SetLayout(1, layout);
    set.SetLayout(7, nullptr); // ignored
    EXPECT_EQ(set.GetOther(), layout);
    // Both slots hold the same pointer, so Clear has to notice that and delete it a single time,
    // then empty both slots. The set stays usable afterwards, as the second half of the test fills
    // it again.
    set.Clear();
    EXPECT_EQ(set.GetFirst(), nullptr);
    EXPECT_EQ(set.GetOther(), nullptr);
    // Replacing one side of a shared layout keeps it alive for the other; the destructor deletes
    // each once (the sanitizer run reports a double deletion or a leak).
    CPageLayout* shared = OneElementLayout(&pane, false, true);
    set.SetLayout(0, shared);
    set.SetLayout(1, shared);
    set.SetLayout(1, OneElementLayout(&pane, false, true));
    // This compares pointers without reading the layout, so a layout deleted too early would not
    // show here but when the set is destroyed at the end of the test.
    EXPECT_EQ(set.GetFirst(), shared);
}

TEST(PrintLayoutSet, ShrinkingToWholeUnitsGivesTheOddPixelToTheRightAndBottom)
{
    const Rect r = ShrinkToScaleUnits(Rect{0, 0, 23, 17}, 5, 10);
    // 17 wide: 2 over, 1 each side; 23 high: 3 over, 1 on top, 2 at the bottom.
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.right, 16);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.bottom, 21);
    // A side of 3 holds no whole unit of 5, and cutting it down to whole units would leave
    // nothing, so the rectangle comes back as it was.
    const Rect small = ShrinkToScaleUnits(Rect{0, 0, 3, 3}, 5, 5);
    EXPECT_EQ(small.right, 3) << "narrower than one unit: unchanged";
}

TEST(LayoutPrinting, MarginsAreMeasuredFromThePapersEdge)
{
    // Margins count 144 to the inch and rectangles 72, so a margin of 72 is 36 pixels of paper.
    // The page area already begins inside the paper, which leaves insets of 0 at the top, 32 at
    // the bottom and 16 at each side. A binding of 144 is 72 pixels: kind 1 takes it from the
    // right of the primary rectangle (624 to 552) and from the left of the alternate one (16 to
    // 88), while kinds 0 and 4 ignore it.
    struct Case {
        const char* name;
        SInt16 top, left, bottom, right, binding;
        std::int32_t kind;
        Rect primary, alternate;
        bool fit;
    } const cases[] = {
        {"half an inch all round", 72, 72, 72, 72, 0, -1, Rect{0, 16, 720, 624}, Rect{0, 16, 720, 624}, true},
        {"binding margin, kind 1", 72, 72, 72, 72, 144, 1, Rect{0, 16, 720, 552}, Rect{0, 88, 720, 624}, true},
        {"binding margin, kind 4", 72, 72, 72, 72, 144, 4, Rect{0, 16, 720, 624}, Rect{0, 16, 720, 624}, true},
        {"binding margin, kind 0", 72, 72, 72, 72, 144, 0, Rect{0, 16, 720, 624}, Rect{0, 16, 720, 624}, true},
        // 640 wide: insets 16 + 552 leave exactly 72, which is not enough.
        {"sides leave one inch", 72, 72, 72, 1176, 0, 0, Rect{0, 0, 720, 640}, Rect{0, 0, 720, 640}, false},
        // 752 high: insets 648 + 32 leave exactly 72.
        {"top and bottom leave exactly one inch", 1368, 72, 72, 72, 0, 0, Rect{0, 16, 752, 624}, Rect{0, 16, 752, 624}, false},
    };
    for (const Case& c : cases) {
        // No document is needed, since the rectangles come from the margins, the kind and the
        // page. Margins and kind must be set before ComputePageRects, which also settles what
        // MarginsFit answers. When one direction leaves too little room, that direction falls back
        // to the whole page (0 to 640, or 0 to 752) and the other keeps its insets.
        CLayoutPrinting printing(nullptr);
        printing.SetMargins(c.top, c.left, c.bottom, c.right, c.binding);
        printing.SetLayoutKind(c.kind);
        printing.ComputePageRects();
        const Rect& p = printing.GetPrimaryRect();
        const Rect& a = printing.GetAlternateRect();
        EXPECT_TRUE(EqualRect(&p, &c.primary))
            << c.name << ": primary " << p.top << "," << p.left << "," << p.bottom << "," << p.right;
        EXPECT_TRUE(EqualRect(&a, &c.alternate))
            << c.name << ": alternate " << a.top << "," << a.left << "," << a.bottom << "," << a.right;
        EXPECT_EQ(printing.MarginsFit(), c.fit) << c.name;
    }
}

// Runs each test inside a started application with the notice layout installed and a folder of its
// own for the PDFs.
class PrintedPages : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallNoticePrintLayout();
        folder = (TemporaryFolderPath() / ("notice-print-" + Path::uniqueName().utf8())).ensureDirectory().utf8();
    }
    void TearDown() override
    {
        // The notice document is reached through a global, so one left open would carry over into
        // the next test. It is closed while the application is still running.
        if (gUserNoticeDoc)
            gUserNoticeDoc->RequestClose(false);
        std::filesystem::remove_all(folder);
        stopApplication();
    }
    // Needs a notice to have been shown first, because the global document is used without a
    // check. The result is null when the document's print layout is of another class.
    CLayoutPrinting* layoutPrinting() { return dynamic_cast<CLayoutPrinting*>(gUserNoticeDoc->GetPrintLayout()); }
    // Prints the notice window through the print dialog into a PDF; the pages' texts, one string
    // per page, or nothing when no job ran.
    std::vector<std::string> printNotices(const std::string& name)
    {
        return PrintNoticePages(*this, folder + "/" + name + ".pdf");
    }

    std::string folder;
};

TEST_F(PrintedPages, TheWindowPrintsItsTextThroughOneLayoutForEveryPage)
{
    ShowUserNoticeString("Import of reads.fasta: 2 sequences skipped");
    ShowUserNoticeString("Assembly finished with 3 contigs");
    ASSERT_NE(gUserNoticeDoc, nullptr);
    CLayoutPrinting* printing = layoutPrinting();
    ASSERT_NE(printing, nullptr) << "the reports library installs the notice window's layout";
    CPrintLayoutSet& set = printing->GetLayoutSet();
    EXPECT_EQ(set.GetTag(), kAlertPrintTag);
    ASSERT_NE(set.GetFirst(), nullptr);
    EXPECT_EQ(set.GetFirst(), set.GetOther()) << "one layout for the first and the other pages";
    ASSERT_EQ(set.GetFirst()->Elements().size(), 1u);
    // The element stores a plain CPane pointer, so the text pane is converted to that base before
    // the two addresses are compared.
    EXPECT_EQ(set.GetFirst()->Elements()[0]->pane, static_cast<CPane*>(gUserNoticeDoc->GetTextPane()));

    const std::vector<std::string> pages = printNotices("short");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("User Notification\n"), std::string::npos) << "the print title heads the page";
    EXPECT_NE(pages[0].find("Page 1 of 1\n"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Import of reads.fasta: 2 sequences skipped"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Assembly finished with 3 contigs"), std::string::npos) << pages[0];
    EXPECT_FALSE(gUserNoticeDoc->GetTextPane()->IsPrinting()) << "the text pane left its printing state";
}

// Each spelling is replaced once by itself: "^#" and "<page>" in the same text both become 2, but
// a second "<page>" stays as written. Page 2 of 5 is used so that swapped numbers would show.
TEST_F(PrintedPages, PlaceholdersAreReplacedOnceEachInAnyCase)
{
    // The text does not matter; showing a notice is what creates the document whose layout is
    // used.
    ShowUserNoticeString("x");
    CLayoutPrinting* printing = layoutPrinting();
    struct Case {
        const char* text;
        const char* expanded;
    } const cases[] = {
        {"Page <PAGE> of <pages>", "Page 2 of 5"},
        {"^#/^t and <page>", "2/5 and 2"},
        {"<page> <page>", "2 <page>"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printing->ExpandPlaceholders(c.text, 2, 5), c.expanded) << c.text;
}

// A document starts from the Report preferences: the margins and the header and footer texts the
// preference record holds, a new user's (the print vocabulary's page number and date, by the
// virtual clock) expanded like the others.
TEST_F(PrintedPages, ADocumentPrintsWithTheMarginsAndTextsOfThePreferences)
{
    CreatePreferenceManager(folder);
    ASSERT_NE(ThePreferenceManager(), nullptr);
    // The destructors of this guard and the next run on every way out of the test, including an
    // ASSERT that returns early, so neither the preference manager nor the project name reaches
    // the next test.
    struct Release {
        ~Release() { ReleasePreferenceManager(); }
    } release;
    SetReportProjectNameSource([] { return std::string("Mito 2026"); });
    struct ClearName {
        ~ClearName() { SetReportProjectNameSource({}); }
    } clearName;
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    const struct {
        const char* name;
        std::array<SInt16, 5> margins;
        const char* header;
        const char* footer;
        const char* headerLine;
        const char* footerLine;
    } cases[] = {
        {"the record's defaults", {72, 72, 72, 72, 72}, nullptr, nullptr, "Page 1 of 1\n", "Jan 1, 1904"},
        {"the user's", {36, 50, 144, 80, 20}, "Samples of ^P", "p. ^# of ^T, <project>", "Samples of Mito 2026\n",
         "p. 1 of 1, Mito 2026\n"},
    };
    for (const auto& c : cases) {
        // A null header marks the row that tests the record as it was created. That row has to
        // come first, since the later one overwrites the same fields.
        if (c.header) {
            // The five margins lie one after another as 16-bit values from marginTop, so index 4,
            // the binding margin, is 8 bytes further on. GetMargins returns them in the same
            // order.
            for (std::size_t i = 0; i < 5; ++i)
                record.SetInt16(LegacyOffset::marginTop + 2 * i, c.margins[i]);
            record.SetText(LegacyOffset::pageHeaderText, 255, c.header);
            record.SetText(LegacyOffset::pageFooterText, 255, c.footer);
        }
        // A document takes its margins and texts from the preferences when it starts, so the one
        // left by the previous row is closed and the next notice opens a new one that sees the
        // changed record.
        if (gUserNoticeDoc)
            gUserNoticeDoc->RequestClose(false);
        ShowUserNoticeString("Assembly finished with 3 contigs");
        CLayoutPrinting* printing = layoutPrinting();
        ASSERT_NE(printing, nullptr) << c.name;
        // The outer parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        EXPECT_EQ((std::array<SInt16, 5>{printing->GetMargins()[0], printing->GetMargins()[1], printing->GetMargins()[2],
                                         printing->GetMargins()[3], printing->GetMargins()[4]}),
                  c.margins)
            << c.name;
        const std::vector<std::string> pages = printNotices(std::string("preferences-") + (c.header ? "user" : "default"));
        ASSERT_EQ(pages.size(), 1u) << c.name;
        EXPECT_NE(pages[0].find(c.headerLine), std::string::npos) << c.name << ": " << pages[0];
        EXPECT_NE(pages[0].find(c.footerLine), std::string::npos) << c.name << ": " << pages[0];
    }
}

TEST_F(PrintedPages, ALongTextContinuesDownOnFurtherPages)
{
    for (int i = 1; i <= 150; ++i)
        ShowUserNoticeString("notice line " + std::to_string(i));
    const std::vector<std::string> pages = printNotices("long");
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(long(pages.size()), long(layoutPrinting()->GetPagesDown())) << "one column of pages";
    EXPECT_NE(pages.front().find("notice line 1\n"), std::string::npos);
    EXPECT_EQ(pages.back().find("notice line 1\n"), std::string::npos) << "a later page starts further down";
    EXPECT_NE(pages.back().find("notice line 150"), std::string::npos) << pages.back();
    const std::string lastHeader = "Page " + std::to_string(pages.size()) + " of " + std::to_string(pages.size());
    EXPECT_NE(pages.back().find(lastHeader), std::string::npos) << pages.back();
}

// One notice document is printed four times and only its set's tag changes. An empty page list
// means that the job was refused, which is expected just where the tag is not the alert tag and
// another job is running.
TEST_F(PrintedPages, OnlyAnAlertSetPrintsWhileAnotherJobRuns)
{
    ShowUserNoticeString("Trace file unreadable");
    CPrintLayoutSet& set = layoutPrinting()->GetLayoutSet();
    struct Case {
        const char* name;
        std::uint32_t tag;
        bool otherJobRunning, prints;
    } const cases[] = {
        {"alert set, idle", kAlertPrintTag, false, true},
        {"alert set, another job running", kAlertPrintTag, true, true},
        {"other set, idle", 0x54455854 /* 'TEXT' */, false, true},
        {"other set, another job running", 0x54455854, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        set.SetTag(c.tag);
        // Another document's layout job between its start and its end.
        SizedPane pane(10, 10);
        // Plays the other document: between StartPrinting and FinishPrinting it is the job in
        // progress. The pane is declared before it, so it is still there when this set deletes its
        // layout.
        CPrintLayoutSet other;
        other.Init(0);
        other.SetLayout(0, OneElementLayout(&pane, false, true));
        SInt16 first = 1, last = 1;
        if (c.otherJobRunning)
            other.StartPrinting(&first, &last);
        // Confirms the condition the row is about before printing. The checks up to FinishPrinting
        // are EXPECTs, so a failure does not leave the loop with the other job still open.
        EXPECT_EQ(PrintingInProgress(), c.otherJobRunning) << c.name;
        const std::vector<std::string> pages = printNotices("case" + std::to_string(++n));
        if (c.otherJobRunning)
            other.FinishPrinting();
        EXPECT_EQ(!pages.empty(), c.prints) << c.name;
        if (c.prints && !pages.empty()) {
            EXPECT_NE(pages[0].find("Trace file unreadable"), std::string::npos) << c.name;
        }
        // Holds for each row, so neither the job that ran nor the refused one leaves a state
        // behind that would change the result of the next row.
        EXPECT_FALSE(PrintingInProgress()) << c.name;
    }
}

// A printable document whose window holds two texts side by side; its layout set places the
// right one above the left one on every page, which the window never shows that way.
class TwoTextDocument : public CPrintableDocument {
public:
    TwoTextDocument()
    {
        PrepareForPrinting(true);
        window_ = new CWindow(2505, false, this);
        left = new CStaticText(window_, this, 100, 100, 0, 0, kSizeFixed, kSizeFixed, -1);
        right = new CStaticText(window_, this, 100, 100, 110, 0, kSizeFixed, kSizeFixed, -1);
        left->SetTextCString("left text");
        right->SetTextCString("right text");
        // Only the single-pane way depends on this choice. With a layout set both texts are
        // printed; once the set is cleared, the left text alone is.
        SetMainPane(left);
        CPrintLayoutSet& set = GetLayoutPrinting().GetLayoutSet();
        set.Init(0);
        auto* layout = new CPageLayout;
        layout->Init(200, 200);
        // The right text gets the top strip, 0 to 20, and the left one the strip from 40 to 60,
        // both starting at the left edge. Codes 0 and 2 shift them with the page's left and top
        // edges without stretching them.
        layout->AddPaneElement(right, Rect{0, 0, 20, 100}, 0, false, 2, false);
        layout->AddPaneElement(left, Rect{40, 0, 60, 100}, 0, false, 2, false);
        set.SetLayout(0, layout);
        set.SetLayout(1, layout);
    }
    CStaticText* left = nullptr;
    CStaticText* right = nullptr;
};

TEST_F(PrintedPages, APrintableDocumentPlacesItsPanesByItsLayout)
{
    auto* document = new TwoTextDocument;
    document->GetLayoutPrinting().GetLayoutSet().SetTag(0x54455854); // 'TEXT'
    // The list of printed documents may already hold earlier jobs, so both prints are checked
    // against this count: one more after the first, two more after the second.
    const std::size_t before = Platform::PrintedDocuments().size();
    // The answer to the print dialog has to be in place before the command is handled, because the
    // command brings the dialog up.
    Platform::SetResponderScript("print dialog -> " + folder + "/two.pdf\n");
    document->HandleCommand(cmdPrint);
    const auto printed = Platform::PrintedDocuments();
    ASSERT_EQ(printed.size(), before + 1);
    ASSERT_EQ(printed.back().size(), 1u);
    // The loop below reads the operations recorded on the screen, so earlier drawing is removed
    // before textsOf goes through the page.
    screen.clear();
    const std::vector<std::string> texts = textsOf(printed.back()[0]);
    // Gives the position of a text, or the size of the list when it is missing, so "less than the
    // size" below means that the text was found.
    const auto at = [&](const char* text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    ASSERT_LT(at("right text"), long(texts.size()));
    ASSERT_LT(at("left text"), long(texts.size()));
    // Where each text landed on the page: the right one above the left one.
    SInt16 rightTop = -1, leftTop = -1;
    for (const Platform::DrawOp& op : screen.ops) {
        if (op.text == "right text")
            rightTop = op.local.top;
        if (op.text == "left text")
            leftTop = op.local.top;
    }
    // The comparison is strict, so two tops still at -1 would fail it.
    EXPECT_LT(rightTop, leftTop);

    // Without a layout the main pane prints the single-pane way.
    document->GetLayoutPrinting().GetLayoutSet().Clear();
    Platform::SetResponderScript("print dialog -> " + folder + "/plain.pdf\n");
    document->HandleCommand(cmdPrint);
    const auto plain = Platform::PrintedDocuments();
    ASSERT_EQ(plain.size(), before + 2);
    ASSERT_FALSE(plain.back().empty());
    const std::vector<std::string> plainTexts = textsOf(plain.back()[0]);
    EXPECT_NE(std::find(plainTexts.begin(), plainTexts.end(), "left text"), plainTexts.end());
    EXPECT_EQ(std::find(plainTexts.begin(), plainTexts.end(), "right text"), plainTexts.end()) << "only the main pane";
    document->RequestClose(false);
}

} // namespace

namespace {

// A printable document whose main pane is a pane of a given size and which has no layout: the
// single-pane way.
class OnePaneDocument : public CPrintableDocument {
public:
    OnePaneDocument(std::int32_t width, std::int32_t height) : pane(width, height) { SetMainPane(&pane); }
    // The pane is a member and is destroyed before the base class part, so the pointer to it is
    // taken back first. Otherwise the base destructor would run with a main pane that no longer
    // exists.
    ~OnePaneDocument() override { SetMainPane(nullptr); }
    SizedPane pane;
};

// The single-pane way cuts the pane into steps of the content area (the default page less the
// default margins and bands: 608 wide, 653 high): an extent of exactly three steps is three pages
// down, one pixel more a fourth.
TEST(SinglePanePrinting, PagesAcrossAndDownFromTheContentSteps)
{
    // The counts round up: 653 * 3 = 1959 gives 3 pages, 1960 gives 4, and 609 by 654 is one pixel
    // over in both directions and gives 2 by 2. An extent of 0 gives no pages at all.
    struct Case {
        const char* name;
        std::int32_t width, height;
        SInt16 across, down;
    } const cases[] = {
        {"one page", 100, 100, 1, 1},
        {"exactly three steps down", 608, 653 * 3, 1, 3},
        {"one pixel past three steps", 608, 653 * 3 + 1, 1, 4},
        {"two across two down", 609, 654, 2, 2},
        {"empty pane", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        OnePaneDocument document(c.width, c.height);
        CLayoutPrinting& printing = document.GetLayoutPrinting();
        // The texts are set before the pages are counted, as the step of 653 is the height left
        // once the header and footer bands are taken off.
        printing.SetHeaderText("Page <page> of <pages>");
        printing.SetFooterText("<date>");
        EXPECT_FALSE(printing.HasLayouts());
        EXPECT_EQ(document.CountPages(), long(c.across) * c.down) << c.name;
        EXPECT_EQ(printing.GetPagesAcross(), c.across) << c.name;
        EXPECT_EQ(printing.GetPagesDown(), c.down) << c.name;
        // With no pages to print the steps are left unchecked.
        if (c.across > 0) {
            EXPECT_EQ(printing.GetPageWidthStep(), 608) << c.name;
            EXPECT_EQ(printing.GetPageHeightStep(), 653) << c.name;
        }
    }
}

} // namespace

TEST_F(PrintedPages, TheProjectNamePlaceholderTakesTheCurrentProject)
{
    ShowUserNoticeString("x");
    CLayoutPrinting* printing = layoutPrinting();
    // The layout object was fetched before the source is set, so the name must be asked for at
    // each expansion and not kept from the time the document started. Removing the source below
    // takes effect in the same way.
    SetReportProjectNameSource([] { return std::string("Mito 2026"); });
    EXPECT_EQ(printing->ExpandPlaceholders("<project>: <page>/<pages> ^P", 2, 5), "Mito 2026: 2/5 Mito 2026");
    SetReportProjectNameSource({});
    EXPECT_EQ(printing->ExpandPlaceholders("[<project>]", 1, 1), "[]") << "no project, an empty name";
}
