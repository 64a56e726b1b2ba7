// End trimming from the project window: the selected fragments go into the
// ends-trimming window with the trims the stored phases propose, marked on each fragment as pending
// trims; the user's checks decide which ends the Trim button cuts; the history file gets one block
// per apply. Also the trim at once (11421), the window's list operations, the parameters dialog,
// and a look at both windows (written where RW_SCREENSHOT_DIR says).
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/ProjectCommandTable.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectImports.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/Trimming/CTrimBasesDialog.h"
#include "Main/Trimming/CTrimDocument.h"
#include "Main/Trimming/CTrimListPane.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/ImportTrimming.h"
#include "Main/Trimming/MultiPhaseTrim.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/BatchRevertEndsDialog.h"
#include "Platform/Files.h"
#include "TestSupport/ProgramRun.h"
#include "Platform/Events.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Dialogs.h"

#include "Platform/UI/tests/PostedEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ApplicationTest::Answer;
using Item = HXCounted<CPersistentAlignment>;

std::string Repeat(const std::string& unit, int times)
{
    // A count of zero or less gives the empty string, since the test comes before the first
    // append.
    std::string text;
    while (times-- > 0)
        text += unit;
    return text;
}

// 400 good bases with N's at 0, 5, 10 and 15 (the default phases trim 6 at the 5' end) and, with
// `badEnd`, N's at 5, 10, 15 and 20 bases from the 3' end (they trim 30 there).
std::string ReadWithNs(bool badEnd)
{
    // The read is "ACGT" a hundred times, so before the N's go in the letter at index i is
    // "ACGT"[i % 4]. The expected letters in the drawing test can be worked out from that.
    std::string letters = Repeat("ACGT", 100);
    for (int i : {0, 5, 10, 15})
        letters[std::size_t(i)] = 'N';
    // The index comes to size - i. For 400 letters and i = 5 it is 395, the fifth base counted
    // from the end, and the four N's land at 395, 390, 385 and 380. All four lie inside the last
    // 30 bases (370 to 399), which is why the 3' trim is reported with 4 ambiguities.
    if (badEnd)
        for (int i : {5, 10, 15, 20})
            letters[letters.size() - 1 - std::size_t(i) + 1] = 'N';
    return letters;
}

using UiTest::Key;

using UiTest::Asked;

// Counts the pending trim marks over both feature lists of the item, since a mark may lie in
// either: the vector test finds its annotations in the secondary list. An item without one of the
// lists just adds nothing for it.
std::int32_t CountPendingMarks(CPersistentAlignment& item)
{
    std::int32_t count = 0;
    for (CFeatureList* list : {item.GetFeatureList(), item.GetSecondaryFeatureList()})
        if (list)
            for (const auto& feature : list->GetAllFeatures())
                if (feature && IsPendingTrim(*feature))
                    ++count;
    return count;
}

// Gives each test a running application with an untitled project, empty user preferences and a
// data folder of its own, so that stored trim phases, "don't show again" flags and the trim
// history of one test do not reach the next. The helpers below add reads, select them and run
// commands as the project window would.
class TrimWindowTest : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-trimwin", "always alert * -> item 1");
        // An empty store stands in for the user's preferences, so the trim phases start from their
        // defaults, and the expected trims of 6 and 30 depend on those. It is put in place before
        // the data home preference is written below.
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        const char* before = std::getenv("XDG_DATA_HOME");
        // The optional keeps "not set" apart from "set to an empty text", and TearDown needs the
        // difference to choose between unsetenv and setenv. The value is copied because the
        // pointer from getenv may not outlast the setenv that follows.
        savedDataHome = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        // The trim history lies in the external data home's product folder: the test's own.
        std::filesystem::create_directories(folder / "data");
        ThePreferenceTable().SetMRUforExternalDataHome(Path((folder / "data").string()));
        CreateUntitledProject(*app);
    }
    void TearDown() override
    {
        // The application stops first: the check after it expects the project's closing to have
        // taken the trim window along, and the preferences stay attached to the store until
        // nothing of the application runs any more.
        StopApplication();
        EXPECT_EQ(GetTrimDocument(kEndsTrimmingDocument), nullptr) << "the window closes with the project";
        // The table holds a bare pointer to the store, which is destroyed with the fixture, so it
        // has to be detached here.
        ThePreferenceTable().SetUserStore(nullptr);
        if (savedDataHome)
            ::setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    // These helpers look their object up again at each call and dereference it unchecked. They can
    // be used between SetUp and StopApplication, while the application has a project and its
    // window.
    CProject& Project() { return *app->GetProject(); }
    CPersistentAlignment& Root() { return *Project().GetRootFolder(); }
    CProjectGelsDoc& Doc() { return *TheProjectGelsDoc(); }
    CFinderView& View() { return *Doc().GetItemPane()->GetCurrentView(); }
    void Run(long command) { Doc().HandleCommand(command); }

    // Makes a read of the given letters, hangs it under the parent and returns a plain pointer.
    // The local counted handle is gone on return, so the caller owns nothing and relies on the
    // parent's hold on its child.
    CPersistentAlignment* AddRead(CPersistentAlignment& parent, const std::string& name, const std::string& letters)
    {
        Item fragment = Project().NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        // Start 0 and a trimmed length equal to the number of bases mean that nothing is hidden: a
        // read of 400 letters keeps all 400 until a test or a command trims it.
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        parent.AppendChild(fragment.Get(), true, true);
        MarkProjectModified(fragment.Get(), 1);
        return fragment.Get();
    }
    // Makes the given items the whole selection. The item list is refreshed first so that reads
    // added since the last refresh are in the view when they are selected, and the old selection
    // is dropped before the new one is built.
    void Select(const std::vector<CPersistentAlignment*>& items)
    {
        Doc().RefreshItemList();
        View().DeselectAll();
        for (CPersistentAlignment* item : items)
            View().SelectItem(item, true);
    }
    // Finds the trim history by its file name anywhere below the test's data folder and returns
    // its text. A missing folder and a missing file both give the empty string, which is how the
    // cancel test sees that nothing was logged.
    std::string History()
    {
        if (!std::filesystem::exists(folder / "data"))
            return {};
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data"))
            if (entry.path().filename() == "ReadweaverTrimEndsHistory.txt") {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
        return {};
    }
    // The names in row order, so one comparison checks both which items are listed and how they
    // are sorted.
    static std::vector<std::string> RowNames(const CTrimDocument& window)
    {
        std::vector<std::string> names;
        for (const TrimRow& row : window.Rows())
            names.push_back(row.item->GetName());
        return names;
    }
    // Draws the window onto a picture of the screen; the texts drawn.
    std::vector<std::string> Look(CWindow* window, const std::string& png)
    {
        // The window is shown and brought to the front before the recording starts. Whatever that
        // draws is thrown away by the clear below, and the texts returned come from one complete
        // redraw.
        window->Show();
        window->Select();
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
        // Drawing goes to two places at once: the recording screen, which collects the texts, and
        // the image for the picture file.
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        // The whole port is marked as needing a redraw. Without this, Update might draw just the
        // parts that had changed, and texts elsewhere in the window would be missing from the
        // result.
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        // The plain recording canvas goes back before the method returns, because the doubled
        // canvas and the image are locals and the screen must not keep pointing at them.
        Platform::SetScreenCanvas(&screen);
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + png));
        }
        return screen.texts();
    }
    // Compares whole texts, so spaces count: " 3'" and "3'" are different entries.
    static bool Has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::unique_ptr<ExtendedAttributeStore> store;
    std::optional<std::string> savedDataHome;
};

} // namespace

TEST_F(TrimWindowTest, TrimWithPreviewListsTheFragmentsByNameAndLeavesContigsOut)
{
    // The reads are added and later selected out of name order, so the row order alpha, beta shows
    // that the window sorts and does not just follow the selection.
    CPersistentAlignment* beta = AddRead(Root(), "beta", ReadWithNs(true));
    CPersistentAlignment* alpha = AddRead(Root(), "alpha", ReadWithNs(false));
    Item contig = Item::Adopt(Project().NewContig());
    contig->Rename("contig", false);
    Root().AppendChild(contig.Get(), true, true);
    AddRead(*contig, "member", ReadWithNs(false));
    // The contig's member is not selected itself. It gets no row, which shows that the command
    // does not reach into a contig it leaves out.
    Select({beta, contig.Get(), alpha});
    Run(11420);
    EXPECT_TRUE(Asked("alert 1410")) << "contigs are left out, and the user is told";
    CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RowNames(*window), (std::vector<std::string>{"alpha", "beta"}));
    // These references point into the window's own row list. They are read before the command runs
    // a second time; after that the test asks the window for its rows again.
    const TrimRow& alphaRow = window->Rows()[0];
    const TrimRow& betaRow = window->Rows()[1];
    EXPECT_EQ(alphaRow.trimStart, 6);
    EXPECT_EQ(alphaRow.trimEnd, 0);
    EXPECT_EQ(betaRow.trimStart, 6);
    EXPECT_EQ(betaRow.trimEnd, 30);
    EXPECT_EQ(ContigTest::Kept(*beta->GetData()), ReadWithNs(true)) << "the preview trims nothing";
    // One mark stands for each end with a proposed trim: beta has 6 and 30 and so two marks, while
    // alpha has 6 and 0 and so one.
    EXPECT_EQ(CountPendingMarks(*beta), 2);
    EXPECT_EQ(CountPendingMarks(*alpha), 1);
    EXPECT_EQ(window->RowCountText(), "2 items in list");
    EXPECT_EQ(window->CheckedCountText(), "2 items have at least 1 check");

    // Choosing the command again keeps one row per fragment.
    Select({alpha});
    Run(11420);
    EXPECT_EQ(window->Rows().size(), 2u);
    EXPECT_EQ(CountPendingMarks(*alpha), 1) << "the old marks are replaced, not doubled";
}

TEST_F(TrimWindowTest, TheCheckedEndsAreTrimmedOnceAndLogged)
{
    CPersistentAlignment* both = AddRead(Root(), "both", ReadWithNs(true));
    CPersistentAlignment* start = AddRead(Root(), "start", ReadWithNs(false));
    Select({both, start});
    Run(11420);
    CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument);
    ASSERT_NE(window, nullptr);
    // The user unchecks the 5' end of "both" with a click on its box.
    CTrimListPane* list = window->GetListPane();
    // Cells are counted from 1 and rows from 0, so cell 1 shows Rows()[0]. The click lands three
    // pixels inside the top left corner of the box, and the Point takes the vertical coordinate
    // first.
    const Rect cell = list->CellRect(1);
    const Rect box = CTrimListPane::StartBox(cell);
    list->HandleClick(Point{SInt16(box.top + 3), SInt16(box.left + 3)}, 0, 0);
    EXPECT_FALSE(window->Rows()[0].StartChecked());
    EXPECT_TRUE(window->Rows()[0].EndChecked());

    Answer("always alert * -> item 1");
    // Keys are queued before the command runs, because HandleCommand returns only after its
    // question has been answered. A key posted afterwards would come too late.
    Key(13); // the question before trimming: Trim
    window->HandleCommand(cmdApplyTrims);
    const std::string whole = ReadWithNs(true);
    // The read keeps its first 370 of 400 bases: the 3' trim of 30 is made, and the unchecked 5'
    // trim of 6 is not.
    EXPECT_EQ(ContigTest::Kept(*both->GetData()), whole.substr(0, whole.size() - 30)) << "only the checked end";
    EXPECT_EQ(ContigTest::Kept(*start->GetData()), ReadWithNs(false).substr(6));
    EXPECT_EQ(CountPendingMarks(*both), 1) << "the unchecked end keeps its mark until the window closes";
    EXPECT_EQ(CountPendingMarks(*start), 0);
    for (const TrimRow& row : window->Rows())
        EXPECT_FALSE(row.StartChecked() || row.EndChecked()) << "every check is off after an apply";
    const std::string history = History();
    // A history line holds the quoted name, the bases cut at the 5' end and those cut at the 3'
    // end. An end the user unchecked is written as 0, although the row still proposes 6 there.
    EXPECT_NE(history.find("\"both\", 0, 30\n"), std::string::npos) << history;
    EXPECT_NE(history.find("\"start\", 6, 0\n"), std::string::npos) << history;

    // A second apply logs only the ends switched on again.
    ThePreferenceTable().SetFlag("DontShowAgainTrimEnds", true);
    window->HandleCommand(cmdCheckAllTrims);
    EXPECT_TRUE(window->Rows()[0].StartChecked());
    EXPECT_FALSE(window->Rows()[1].StartChecked()) << "check all leaves ends without a trim alone";
    window->HandleCommand(cmdApplyTrims);
    // Both cuts together leave 400 - 6 - 30 = 364 bases, starting at index 6.
    EXPECT_EQ(ContigTest::Kept(*both->GetData()), whole.substr(6, whole.size() - 36));
    EXPECT_EQ(CountPendingMarks(*both), 0);
    const std::string after = History();
    EXPECT_NE(after.find("\"both\", 6, 0\n"), std::string::npos) << after;
    // The first and the last occurrence being the same means that the line stands there once. It
    // was already found after the first apply, so the second one added none.
    EXPECT_EQ(after.find("\"start\", 6, 0\n"), after.rfind("\"start\", 6, 0\n")) << "nothing more for start: " << after;
}

TEST_F(TrimWindowTest, CancellingTheQuestionTrimsNothing)
{
    CPersistentAlignment* read = AddRead(Root(), "read", ReadWithNs(false));
    Select({read});
    Run(11420);
    CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument);
    ASSERT_NE(window, nullptr);
    // Escape, as character 27 with key code 53, cancels the question. The check stays on as well,
    // so the user can apply again without setting it anew.
    Key(27, 53);
    window->HandleCommand(cmdApplyTrims);
    EXPECT_EQ(ContigTest::Kept(*read->GetData()), ReadWithNs(false));
    EXPECT_TRUE(window->Rows()[0].StartChecked());
    EXPECT_EQ(History(), "");
}

TEST_F(TrimWindowTest, RowsFollowTheItemAndItsOrientation)
{
    CPersistentAlignment* read = AddRead(Root(), "turned", ReadWithNs(false));
    read->ReverseComplement(*CAmbiguityMgr::Instance());
    ASSERT_TRUE(read->GetData()->IsComplemented());
    CTrimDocument* window = GetOrCreateTrimDocument(app, kEndsTrimmingDocument);
    // The item is added directly and not through the command. The row still comes out with a start
    // trim of 6, although the numbers passed here are zeros.
    window->AddItem(read, 0, 0, 0, 0, true);
    EXPECT_FALSE(read->GetData()->IsComplemented()) << "listed in its own orientation";
    ASSERT_EQ(window->Rows().size(), 1u);
    EXPECT_EQ(window->Rows()[0].trimStart, 6);

    // Turned while listed: the start is now the read's 3' end; the checks follow the read's ends.
    window->Rows()[0].SetStartChecked(false);
    EXPECT_EQ(window->Rows()[0].reject5, 1);
    read->ReverseComplement(*CAmbiguityMgr::Instance());
    EXPECT_TRUE(window->Rows()[0].IsComplemented());
    EXPECT_FALSE(window->Rows()[0].EndChecked()) << "the 5' end's check went with it to the end";
    const TrimRowTexts texts = DescribeTrimRow(window->Rows()[0], kEndsTrimmingDocument);
    EXPECT_EQ(texts.startLabel, "3'");
    EXPECT_NE(texts.notes.find("<- Rev & Comp -<"), std::string::npos);
    // Turned back, so that the 5' end is at the start again for the checks of trimStart that
    // follow.
    read->ReverseComplement(*CAmbiguityMgr::Instance());

    // The user deletes the pending mark in the editor: the row follows.
    CFeatureList* marks = read->GetFeatureList();
    for (const auto& feature : marks->GetAllFeatures())
        if (IsPendingTrim(*feature))
            marks->RemoveFeature(feature.Get());
    // The change is announced to whoever listens to the item before the row is looked at. With its
    // mark gone, the proposed 5' trim falls from 6 to 0.
    read->BroadcastChange(1, nullptr);
    EXPECT_EQ(window->Rows()[0].trimStart, 0);

    // The item goes away: so does its row.
    Select({read});
    // From here on the test looks at the window alone and no longer uses the pointer to the read.
    Run(11170);
    EXPECT_TRUE(window->Rows().empty());
    EXPECT_EQ(window->RowCountText(), "0 items in list");
}

TEST_F(TrimWindowTest, AMemberOfAContigIsListedAndLoggedButNotTrimmed)
{
    Item contig = Item::Adopt(Project().NewContig());
    Root().AppendChild(contig.Get(), true, true);
    CPersistentAlignment* member = AddRead(*contig, "member", ReadWithNs(false));
    CTrimDocument* window = GetOrCreateTrimDocument(app, kEndsTrimmingDocument);
    window->AddItem(member, 0, 0, 0, 0, true);
    ASSERT_EQ(window->Rows().size(), 1u);
    // The row is marked as belonging to a contig and does not count as checked. Applying therefore
    // leaves the bases alone, yet the history gets the proposed 6 and 0, unlike an unchecked end
    // of a loose read, which is logged as 0.
    EXPECT_EQ(window->Rows()[0].inContig, 1);
    EXPECT_EQ(window->CountCheckedRows(), 0);
    window->ApplyTrims(false);
    EXPECT_EQ(ContigTest::Kept(*member->GetData()), ReadWithNs(false));
    EXPECT_NE(History().find("\"member\", 6, 0\n"), std::string::npos) << History();
}

TEST_F(TrimWindowTest, TrimAtOnceTrimsAndLogsOnlyWhatWasTrimmed)
{
    // Three cases in one selection: a read with trims at both ends, one without any N, and one of
    // N's alone, where the ambiguity criteria find no good stretch to stop at.
    CPersistentAlignment* bad = AddRead(Root(), "bad", ReadWithNs(true));
    CPersistentAlignment* clean = AddRead(Root(), "clean", Repeat("ACGT", 50));
    CPersistentAlignment* empty = AddRead(Root(), "allN", Repeat("N", 40));
    Select({bad, clean, empty});
    Run(11421);
    const std::string whole = ReadWithNs(true);
    // Without a window or a question both proposed ends are cut at once, leaving the 364 bases
    // from index 6 on.
    EXPECT_EQ(ContigTest::Kept(*bad->GetData()), whole.substr(6, whole.size() - 36));
    EXPECT_EQ(ContigTest::Kept(*clean->GetData()), Repeat("ACGT", 50));
    EXPECT_EQ(ContigTest::Kept(*empty->GetData()), Repeat("N", 40)) << "never trimmed to nothing";
    const std::string history = History();
    EXPECT_NE(history.find("\"bad\", 6, 30\n"), std::string::npos) << history;
    EXPECT_EQ(history.find("clean"), std::string::npos) << history;
    EXPECT_EQ(GetTrimDocument(kEndsTrimmingDocument), nullptr) << "no window for the trim at once";
}

TEST_F(TrimWindowTest, SortingAndNewParametersRecomputeTheRows)
{
    // The numbers behind the sort orders: a has 400 bases and a trim of 6, so 394 remain; b has
    // 400 and trims of 6 and 30, so 364 remain; c has 120 and no trim.
    CPersistentAlignment* a = AddRead(Root(), "a", ReadWithNs(false));
    CPersistentAlignment* b = AddRead(Root(), "b", ReadWithNs(true));
    CPersistentAlignment* c = AddRead(Root(), "c", Repeat("ACGT", 30));
    Select({a, b, c});
    Run(11420);
    CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument);
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        std::int32_t choice;
        std::vector<std::string> order;
    };
    // Total trim puts the largest first (36, 6, 0), and so does remaining length (394, 364, 120).
    // By checked ends, b with both comes before a with its start and c with none.
    for (const Case& sort : std::vector<Case>{{"by total trim", 6, {"b", "a", "c"}},
                                              {"by remaining length", 7, {"a", "b", "c"}},
                                              {"by name", 3, {"a", "b", "c"}},
                                              {"by which ends are checked", 4, {"b", "a", "c"}}}) {
        window->SortRows(sort.choice);
        EXPECT_EQ(RowNames(*window), sort.order) << sort.name;
    }

    // New parameters that propose nothing at the 3' end leave every end unchecked there.
    TrimPhaseSet phases;
    phases.phases[0].trim3Ambiguous = false;
    phases.phases[0].trim3AmbiguousAfter5 = false;
    // The phases have to be stored before the rows are recomputed: RecomputeAllRows is given no
    // parameters and picks up the stored set.
    SaveTrimPhaseSet(phases);
    window->RecomputeAllRows();
    for (const TrimRow& row : window->Rows()) {
        EXPECT_EQ(row.trimEnd, 0) << row.item->GetName();
        EXPECT_FALSE(row.EndChecked()) << row.item->GetName();
    }
    EXPECT_TRUE(window->Rows()[1].StartChecked()) << "an end with a trim is checked";
    // Read b had two marks. Its 3' trim is no longer proposed, so recomputing took that mark away
    // and left the one for the 5' end.
    EXPECT_EQ(CountPendingMarks(*b), 1);
}

TEST_F(TrimWindowTest, TheWindowDrawsItsRowsInBothViews)
{
    CPersistentAlignment* read = AddRead(Root(), "sample read", ReadWithNs(true));
    CPersistentAlignment* another = AddRead(Root(), "another read", ReadWithNs(false));
    Select({read, another});
    Run(11420);
    CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Rows().size(), 2u);
    // The expected counts for "sample read": the 5' trim covers the N's at 0 and 5, the 3' trim
    // those at 380, 385, 390 and 395, and the 364 bases between keep the N's at 10 and 15.
    std::vector<std::string> texts = Look(window->GetWindow(), "trim-window-overview.png");
    for (const char* text : {"2 items in list", "2 items have at least 1 check", "sample read",
                             "Trim 6 five prime bases, (2 Ambigs)", "Trim 30 three prime bases, (4 Ambigs)",
                             "364 good bases, (2 Ambigs)", "5' ", " 3'"})
        EXPECT_TRUE(Has(texts, text)) << text;
    window->HandleCommand(cmdToggleTrimView);
    EXPECT_FALSE(window->IsOverview());
    texts = Look(window->GetWindow(), "trim-window-bases.png");
    // Room for 7 letters a third: the kept bases cut in the middle, the trims cut at their outer ends.
    const TrimRowBases narrow = TrimRowBasesText(window->Rows()[1], 7);
    // Trims are shown in small letters, kept bases in capitals. The 5' trim ends with the N at
    // index 5; the kept part runs from index 6 (GTACN) to 369 (CGTAC); the 3' trim begins at index
    // 370, and 370 % 4 = 2 gives g.
    EXPECT_EQ(narrow.start, "...n");
    EXPECT_EQ(narrow.kept, "GTACN...CGTAC");
    EXPECT_EQ(narrow.end, "g...");
    const TrimRowBases wide = TrimRowBasesText(window->Rows()[1], 40);
    EXPECT_EQ(wide.start, "ncgtan") << "all of a short trim";
    EXPECT_TRUE(Has(texts, "Show Overview")) << "the toggle button names the other view";
}

// Printed, the list comes out as the window shows it: every row's name and its proposed trims, on
// as many pages as the rows need, each page ending between rows.
TEST_F(TrimWindowTest, TheListPrintsItsRows)
{
    std::vector<CPersistentAlignment*> reads;
    // Numbers from 100 to 129 all have three digits, so sorting by name keeps the order of
    // creation. The even reads have trims at both ends, the odd ones at the 5' end alone.
    for (int k = 0; k < 30; ++k)
        reads.push_back(AddRead(Root(), "read " + std::to_string(100 + k), ReadWithNs(k % 2 == 0)));
    Select(reads);
    Run(11420);
    CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Rows().size(), 30u);
    // The process id in the name keeps test programs running at the same time from writing to the
    // same file.
    const std::string pdf =
        (std::filesystem::temp_directory_path() / ("rw-trim-" + std::to_string(::getpid()) + ".pdf")).string();
    window->PrepareForPrinting(true);
    // The print dialog's answer, with the path to print to, is set before the command, which runs
    // the dialog before it returns.
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    window->HandleCommand(9);
    const auto printed = Platform::PrintedDocuments();
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_GE(printed[0].size(), 2u) << "thirty rows of 60 pixels need two pages";
    // Each page played back into a port of its own, its texts collected.
    std::vector<std::string> texts, pageStarts;
    for (PicHandle page : printed[0]) {
        // OpenPort makes the new port the current one, so the port in use is remembered and set
        // again at the end of each turn. The new port is a local, and the current port must not be
        // left pointing at it.
        GrafPtr saved;
        GetPort(&saved);
        GrafPort port;
        OpenPort(&port);
        port.canvas = &screen;
        Rect frame = (**page).picFrame;
        PortSize(frame.right, frame.bottom);
        // The visible region and the clip are both opened to the page's full frame, so that no
        // text of the page is cut away before the recording canvas sees it.
        RectRgn(port.visRgn, &frame);
        ClipRect(&frame);
        screen.clear();
        DrawPicture(page, &frame);
        ClosePort(&port);
        SetPort(saved);
        for (const std::string& text : screen.texts())
            texts.push_back(text);
        // A page without text gets an empty entry and then fails the check below, so a blank page
        // is noticed too.
        pageStarts.push_back(screen.texts().empty() ? std::string() : screen.texts().front());
    }
    // No row is cut at a page's bottom: every page starts with a row's name.
    for (std::size_t page = 0; page < pageStarts.size(); ++page)
        EXPECT_EQ(pageStarts[page].rfind("read ", 0), 0u) << "page " << page + 1 << " starts with " << pageStarts[page];
    for (int k = 0; k < 30; ++k)
        EXPECT_TRUE(Has(texts, "read " + std::to_string(100 + k))) << k;
    EXPECT_TRUE(Has(texts, "Trim 6 five prime bases, (2 Ambigs)"));
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
        std::filesystem::copy_file(pdf, std::string(where) + "/trim-window-printed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(pdf);
}

TEST_F(TrimWindowTest, TheParametersDialogEditsEveryPhaseAndStoresOnOK)
{
    CTrimBasesDialog dialog(app);
    // The dialog is built here. The number items and the shown phase are available only after this
    // call, so the test stops if a field cannot be found.
    dialog.InitTrimBasesDialog(nullptr);
    ASSERT_NE(dialog.NumberItem(13), nullptr);
    EXPECT_EQ(dialog.GetShownPhase(), 0);
    const std::vector<std::string> texts = Look(dialog.GetWindow(), "trim-parameters.png");
    for (const char* text : {"Phase 1 On", "Phase 2 Off", " Enable phase 1 trim criteria.", "Both ends", "5' end", "3' end"})
        EXPECT_TRUE(Has(texts, text)) << text;

    // Phase 1's window edited, then phase 3 shown and back: the edit is kept.
    dialog.NumberItem(15)->SetValue(40);
    // Phases are counted from 0 in the code and from 1 in the texts, so adding 2 to the command
    // shows phase 3. Leaving a phase takes its fields over into the dialog's working copy, which
    // is why the 40 is there on return.
    dialog.HandleCommand(cmdShowTrimPhase1 + 2);
    EXPECT_EQ(dialog.GetShownPhase(), 2);
    EXPECT_EQ(dialog.GetEnableText()->GetTextAsString(), " Enable phase 3 trim criteria.");
    dialog.HandleCommand(cmdShowTrimPhase1);
    EXPECT_EQ(dialog.NumberItem(15)->GetValue(), 40);
    EXPECT_EQ(LoadTrimPhaseSet().phases[0].window5Ambiguous, 25) << "only OK stores";

    // Phase 2 switched on: its button is re-titled at once.
    dialog.HandleCommand(cmdShowTrimPhase1 + 1);
    // Setting the box changes the control; the command sent after it is what carries the new state
    // into the working copy.
    dialog.GetEnableBox()->SetValue(1);
    dialog.HandleCommand(cmdTrimPhaseEnable);
    EXPECT_TRUE(dialog.GetWorkingCopy().phases[1].enabled);

    struct Range {
        SInt16 item;
        std::int32_t maximum;
    };
    // The fields refuse what lies beyond their range and keep what they had.
    for (const Range& range : {Range{13, 20}, Range{11, 999}, Range{27, 999}, Range{16, 99}}) {
        CIntegerText* field = dialog.NumberItem(range.item);
        field->SetValue(range.maximum);
        field->SetValue(range.maximum + 1);
        EXPECT_EQ(field->GetValue(), range.maximum) << range.item;
    }
    dialog.NumberItem(16)->SetValue(3);
    dialog.HandleCommand(cmdShowTrimPhase1);
    // Command 100 is the dialog's OK. The whole working copy is stored, not just the phase shown:
    // phase 1's window goes from 25 to 40, and phase 2's switch goes along with it.
    dialog.HandleCommand(100);
    const TrimPhaseSet stored = LoadTrimPhaseSet();
    EXPECT_EQ(stored.phases[0].window5Ambiguous, 40);
    EXPECT_TRUE(stored.phases[1].enabled);
}

TEST_F(TrimWindowTest, ImportWithThePreviewFillsTheTrimWindow)
{
    // The conditions are returned by reference and shared by the whole program, so a copy is kept.
    // It is put back right after the import, ahead of the ASSERT lines, because a failing ASSERT
    // leaves the test at once and would skip a later restore.
    const ImportTrimConditions saved = CurrentImportTrimConditions();
    CurrentImportTrimConditions() = {true, false, false, false};
    ThePreferenceTable().SetFlag("AutoTrimWithPreview", true);
    const std::filesystem::path file = folder / "reads.fasta";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when the import reads it.
    std::ofstream(file) << ">imported\n" << ReadWithNs(false) << "\n";
    ImportSequenceFilePaths(Doc(), {file.string()}, 0);
    CurrentImportTrimConditions() = saved;
    CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument);
    ASSERT_NE(window, nullptr) << "the imported fragment waits in the trim window";
    ASSERT_EQ(window->Rows().size(), 1u);
    EXPECT_EQ(window->Rows()[0].item->GetName(), "imported");
    EXPECT_EQ(window->Rows()[0].trimStart, 6);
    // The row proposes 6, but with the preview on, the import itself has cut nothing.
    EXPECT_EQ(ContigTest::Kept(*window->Rows()[0].item->GetData()), ReadWithNs(false));
}

// Vector sites file opened like any document, then the vector screen from the project window: the
// read that starts in the vector is listed in the vector window with its trim and vector; applying
// it leaves the insert. A selection without vector gets alert 2610.
TEST_F(TrimWindowTest, TheVectorScreenFillsTheVectorWindowFromAnOpenedSitesFile)
{
    // Deterministic bases from a small generator: the vector's two flanks and two inserts.
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed gives the same letters on every run; the
    // unsigned arithmetic wraps at 32 bits by definition. Bits 16 and 17 pick the letter, since
    // the lowest bits of such a generator repeat after a few steps. The first step gives
    // 3554416254; shifted by 16 that is 54236, and 54236 & 3 = 0 picks A.
    auto bases = [&seed](std::size_t count) {
        std::string letters;
        for (std::size_t i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            letters += "ACGT"[(seed >> 16) & 3];
        }
        return letters;
    };
    // The four strings are drawn from one running seed, from left to right. Changing their order
    // or a length changes every string after that point.
    const std::string before = bases(60), after = bases(60), insert = bases(300), clean = bases(300);
    {
        std::vector<std::uint8_t> codes = ContigTest::Encode(before);
        codes.push_back(0); // the insertion site
        const std::vector<std::uint8_t> tail = ContigTest::Encode(after);
        codes.insert(codes.end(), tail.begin(), tail.end());
        // This manager is a local used just to write the file. It is separate from the one
        // TheVectorMgr returns, so the vector found there below must have come through
        // OpenDocuments.
        CVectorMgr writer;
        writer.SetVector(0, "pTest@lab", codes.data(), std::int32_t(codes.size()));
        const std::string saved = writer.SaveSitesFile((folder / "vectors").string());
        FSSpec spec{};
        ASSERT_EQ(FSSpecFromPOSIXPath(saved, &spec), noErr);
        EXPECT_EQ(OpenDocuments(*app, {spec}), 0);
    }
    ASSERT_TRUE(VectorMgrExists());
    std::string name;
    EXPECT_TRUE(TheVectorMgr().GetVectorName(1, name));
    EXPECT_EQ(name, "pTest@lab") << "the opened file went to the vector manager, not into the project";
    EXPECT_EQ(Root().CountChildren(), 0);

    // The read starts with the last 40 bases of the first flank (60 - 20), right up to the
    // insertion site, followed by the 300 bases of the insert.
    CPersistentAlignment* vectored = AddRead(Root(), "vectored", before.substr(20) + insert);
    CPersistentAlignment* plain = AddRead(Root(), "plain", clean);
    Select({vectored, plain});
    EXPECT_TRUE(ProjectMenuEnabling(SelectionFactsOf(&Root(), 0, false)).enabled.count(10051)) << "a usable vector enables the screen";
    Run(10051);
    CTrimDocument* window = GetTrimDocument(kVectorTrimDocument);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(RowNames(*window), std::vector<std::string>{"vectored"});
    const TrimRow& row = window->Rows()[0];
    // The expected trim is the 40 vector bases. A difference of 2 is allowed because bases next to
    // the site can match by chance and shift the boundary a little.
    EXPECT_NEAR(row.trimStart, 40, 2);
    EXPECT_EQ(row.vectorStart, 1);
    bool annotated = false;
    for (const auto& feature : vectored->GetSecondaryFeatureList()->GetAllFeatures())
        annotated |= IsPendingTrim(*feature) && feature->GetName() == "pTest";
    EXPECT_TRUE(annotated) << "the pending vector annotation names the vector without its source";

    ThePreferenceTable().SetFlag("DontShowAgainTrimEnds", true);
    // Copied before the apply, because row refers into the window's list and the apply changes the
    // rows. The comparison below needs the trim as it was proposed.
    const std::int32_t trimmed = row.trimStart;
    window->HandleCommand(cmdApplyTrims);
    EXPECT_EQ(ContigTest::Kept(*vectored->GetData()), (before.substr(20) + insert).substr(std::size_t(trimmed)));
    bool recorded = false;
    // The same annotation is looked for again, now no longer pending: applying turned the proposal
    // into a lasting feature.
    for (const auto& feature : vectored->GetSecondaryFeatureList()->GetAllFeatures())
        recorded |= !IsPendingTrim(*feature) && feature->GetName() == "pTest";
    EXPECT_TRUE(recorded) << "the annotation stays as the record of the trim";

    Select({plain});
    Run(10051);
    EXPECT_TRUE(Asked("alert 2610"));
    // The vector manager does not belong to the fixture and would outlive this test, so its vector
    // would still be there for the ones that follow.
    DeleteVectorMgr();
}

// The Sort button's dialog: the choice answered by the responder sorts the rows and is offered
// first the next time; Cancel keeps the order.
TEST_F(TrimWindowTest, TheSortDialogSortsByTheChosenKey)
{
    CPersistentAlignment* a = AddRead(Root(), "a", ReadWithNs(false));
    CPersistentAlignment* b = AddRead(Root(), "b", ReadWithNs(true));
    Select({a, b});
    Run(11420);
    CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument);
    ASSERT_NE(window, nullptr);
    // The dialog's choice items carry the same numbers as the sort choices, 6 for total trim and 3
    // for name; item 1 confirms and item 2 cancels. Read b trims 36 bases and a 6, so b comes
    // first.
    Answer("dialog 3102 -> item 6\ndialog 3102 -> item 1\nalways alert * -> item 1");
    window->HandleCommand(cmdSortTrimList);
    EXPECT_EQ(RowNames(*window), (std::vector<std::string>{"b", "a"})) << "by total trim, most first";
    Answer("dialog 3102 -> item 3\ndialog 3102 -> item 2\nalways alert * -> item 1");
    window->HandleCommand(cmdSortTrimList);
    EXPECT_EQ(RowNames(*window), (std::vector<std::string>{"b", "a"})) << "Cancel keeps the order";

    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        // This is a plain Toolbox dialog without a CWindow, so Look cannot draw it and the same
        // doubled canvas is set up by hand. The -1 opens the dialog in front of all other windows.
        DialogPtr dialog = GetNewDialog(kTrimSortDialogID, nullptr, WindowPtr(-1));
        ASSERT_NE(dialog, nullptr);
        ShowWindow(GetDialogWindow(dialog));
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        DrawDialog(dialog);
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/trim-sort.png"));
        DisposeDialog(dialog);
    }
}

using ProjectWindowCommands::NotRevertedQuestion;

// Batch revert of trimmed ends (11422) on a real trace: its trimmed ends come back by the amounts
// stored with the project; a read whose hidden bases were edited is offered the whole revert.
TEST_F(TrimWindowTest, BatchRevertBringsTrimmedEndsBack)
{
    const TestSupport::ProgramRun unpacked =
        TestSupport::RunProgram({"gzip", "-dc", "/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz"});
    ASSERT_EQ(unpacked.status, 0);
    const std::filesystem::path tracePath = folder / "3730.ab1";
    std::ofstream(tracePath, std::ios::binary) << unpacked.output;
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(tracePath.string(), &spec), noErr);

    // Nothing but a contig selected: the command says what it needs.
    Item contig = Item::Adopt(Project().NewContig());
    contig->Rename("contig", false);
    Root().AppendChild(contig.Get(), true, true);
    Select({contig.Get()});
    Run(11422);
    EXPECT_TRUE(Asked("You must first select at least one sequence in the Project Window on which to Batch Revert"));

    ASSERT_EQ(ImportFileInto(spec, Root()), 0);
    CPersistentAlignment* trace = nullptr;
    // Children are counted from 1. The root holds the contig and what was just imported, so the
    // child that is not the contig is the trace.
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        if (Root().GetChild(index) != contig.Get())
            trace = Root().GetChild(index);
    ASSERT_NE(trace, nullptr);
    ASSERT_TRUE(trace->GetData()->CanRevert()) << trace->GetName();
    // All the bases are noted before any trimming, as the measure for what the revert brings back.
    const std::string whole = ContigTest::Kept(*trace->GetData());
    const auto length = std::int32_t(whole.size());
    // The trims below hide 100 bases and assume that a good stretch remains between them.
    ASSERT_GT(length, 200);
    // Hides 40 bases at the 5' end and 60 at the 3' end, more than the revert amounts set below,
    // so that the amounts and not the read's own ends limit what comes back.
    trace->GetRecord()->SetTrimStart(40);
    trace->GetRecord()->SetTrimmedLength(length - 100);

    // Bases only, its hidden 5' bases edited: it cannot come back within the amounts.
    CPersistentAlignment* edited = AddRead(Root(), "edited", Repeat("ACGT", 30));
    // The original bases are set aside before the edit. Only then do the current bases differ from
    // the experimental data, which is what the question about this read depends on.
    edited->KeepBasesAsExperimentalData(DataKind::kBases);
    const std::uint8_t mark = std::uint8_t(ContigTest::Encode("T")[0] | 0x80);
    (void)edited->GetData()->WriteBases(&mark, 3, 1, true);
    // Hides the first 5 bases, the edited one among them, and the last 15 of the 120.
    edited->GetRecord()->SetTrimStart(5);
    edited->GetRecord()->SetTrimmedLength(100);

    CParameterMgr& parameters = *Project().GetParameterManager();
    // The amounts are 15 bases at the 5' end and 25 at the 3' end.
    parameters.SetBatchRevertEnds({1, 15, 1, 25});
    Select({contig.Get(), trace, edited});

    // Cancel in the dialog: nothing changes.
    Key(27, 53);
    Run(11422);
    EXPECT_EQ(trace->GetRecord()->GetTrimStart(), 40);
    EXPECT_EQ(trace->GetRecord()->GetTrimmedLength(), length - 100);

    // Revert, and Cancel in the question about the edited read.
    Answer("always alert * -> item 1");
    // Two keys for two questions in a row: Return accepts the dialog, and Escape cancels the
    // question about the edited read.
    Key(13);
    Key(27, 53);
    Run(11422);
    // The start moves from 40 back by 15 to 25. The kept length grows by 15 + 25 = 40, so the end
    // moves from length - 60 to length - 35.
    EXPECT_EQ(ContigTest::Kept(*trace->GetData()), whole.substr(25, std::size_t(length - 100 + 15 + 25)));
    EventRecord pending{};
    // EventAvail looks at the queue without taking anything out. No key left means that both were
    // used, the second by the question.
    EXPECT_FALSE(EventAvail(keyDownMask, &pending)) << "the question about the edited read took the Escape";
    EXPECT_EQ(edited->GetRecord()->GetTrimStart(), 5) << "Cancel left it untouched";
    EXPECT_EQ(parameters.GetBatchRevertEnds(), (BatchRevertEndsSettings{1, 15, 1, 25}));
    EXPECT_EQ(NotRevertedQuestion(1).substr(0, 13), "1 sequence wa");

    // Only the trace selected: Revert, and no question is asked (the second key stays queued).
    trace->GetRecord()->SetTrimStart(30);
    trace->GetRecord()->SetTrimmedLength(length - 60);
    Select({trace});
    Key(13);
    Key(27, 53);
    Run(11422);
    EXPECT_TRUE(EventAvail(keyDownMask, &pending)) << "nothing asked about the trace";
    // The Escape that nobody took is thrown away, or the next dialog to read the queue would be
    // cancelled by it.
    FlushEvents(everyEvent, 0);
    EXPECT_EQ(trace->GetRecord()->GetTrimStart(), 15);

    if (std::getenv("RW_SCREENSHOT_DIR")) {
        BatchRevertEndsSettings settings;
        BatchRevertEndsDialog dialog(app, settings);
        const std::vector<std::string> texts = Look(&dialog.dlg, "batch-revert-ends.png");
        EXPECT_TRUE(Has(texts, "Restore Defaults"));
    }
}

// Checks the wording on its own, without an application: the full text for one sequence, and for
// several the plural in both the opening and the advice on the Cancel button.
TEST(BatchRevertQuestion, NamesOneOrMany)
{
    EXPECT_EQ(NotRevertedQuestion(1), "1 sequence was not reverted using selected criteria.\r\rSelect the Cancel "
                                      "button to leave the sequence untouched.\r\rSelect the Revert button to Revert "
                                      "to Experimental Data. Any edits or features are removed and sequences are "
                                      "replaced with originals.");
    EXPECT_EQ(NotRevertedQuestion(3).substr(0, 19), "3 sequences were no");
    EXPECT_NE(NotRevertedQuestion(3).find("leave the sequences untouched"), std::string::npos);
}
