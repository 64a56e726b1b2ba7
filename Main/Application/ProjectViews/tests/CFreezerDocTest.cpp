// The refrigerator window, opened the way the project opens it (the item's window link and the
// maker this library installs): one window per refrigerator, titled with its name, listing its
// children; the selection commands; taking items out into the project; the list following the
// refrigerator's changes; closing telling the project; no context menus; exporting the selection.
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFreezerDoc.h"
#include "Main/Application/ProjectViews/CIconPanorama.h"
#include "Main/Application/ProjectViews/CNamesHeader.h"
#include "Main/Application/ProjectViews/CNamesPanorama.h"
#include "Main/Application/ProjectViews/ProjectViewWindows.h"

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ContigModel/CItemDocument.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CView.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/ModelBound/LabelMenu.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Drives a refrigerator window on a recorded screen with queued events. The fixture builds a
// project holding a refrigerator with three fragments, and the tests open its window through the
// item's link, act by commands, clicks, keys or posted events, and compare four things: the stored
// selection, the stored child order, the list's rows and the texts drawn. Mouse tracking runs
// inside the click call, so the moves and the release are queued before it. Globals that a test
// swaps, such as the menu bar, clock or preference store, are put back before the locals behind
// them die.
void ResetFileFormatsForTests();

namespace {

namespace fs = std::filesystem;
using Item = HXCounted<CPersistentAlignment>;

// Wraps fresh data of the given kind in a new item and names it. Kind 1 serves as the project, 2
// as a contig and 4 as a refrigerator in these tests. The handle on the data is a temporary that
// ends with the statement, so from then on the item has to keep the data alive by itself.
Item NewItem(std::int32_t kind, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, kind, false)).Get()));
    item->Rename(name, false);
    return item;
}

// The default of eight bases matters to the size sort: fragments made without letters tie in
// length, so that their order falls back to the name.
Item NewFragment(const std::string& name, const std::string& letters = "ACGTACGT")
{
    Item item = ContigTest::ItemOf(letters);
    item->Rename(name, false);
    return item;
}

// A contig holding fragments of the given names, in that order.
Item NewContig(const std::string& name, std::initializer_list<const char*> members)
{
    Item contig = NewItem(2, name);
    // Each fragment's handle is a temporary that dies at the end of its statement; afterwards only
    // the contig keeps the fragment alive.
    for (const char* member : members)
        contig->AppendChild(NewFragment(member).Get(), false, true);
    return contig;
}

// Queues a move of the mouse to the global point, as the desktop reports it while a button is down.
void PostMouseMoved(Point global)
{
    // An operating system event carries its kind in the top byte of the message, hence the shift
    // by 24. The assertion leaves just this helper when posting fails; the calling test runs on.
    EventRecord moved{};
    moved.what = osEvt;
    moved.message = mouseMovedMessage << 24;
    moved.where = global;
    ASSERT_EQ(Platform::PostEventRecord(moved), noErr);
}

// Turns items into names so that a failed comparison prints readable text. A null entry becomes
// "(null)" instead of crashing the test.
std::vector<std::string> Names(const std::vector<CPersistentAlignment*>& items)
{
    std::vector<std::string> names;
    for (CPersistentAlignment* item : items)
        names.push_back(item ? item->GetName() : "(null)");
    return names;
}

// Reads the children in their stored order, which a sort of the list changes too. Child indexes
// run from 1 to the count, inclusive.
std::vector<std::string> ChildNames(CPersistentAlignment& container)
{
    std::vector<CPersistentAlignment*> children;
    for (std::int32_t index = 1; index <= container.CountChildren(); ++index)
        children.push_back(container.GetChild(index));
    return Names(children);
}

// The selected children, in the order they were selected.
std::vector<std::string> SelectedNames(CPersistentAlignment& container)
{
    std::vector<CPersistentAlignment*> selected;
    // Selected children are numbered from 1 in the order of their selection, not of their
    // position. The span's start and end are required outputs that nothing here uses.
    for (std::int32_t n = 1; n <= container.CountSelectedChildren(); ++n) {
        std::int32_t start = 0, end = 0;
        selected.push_back(container.GetChildSpan(true, n, start, end));
    }
    return Names(selected);
}

// Counts the windows in the platform's window list. The tests compare it with the count taken in
// SetUp, so windows that were there before do not disturb them.
int PlatformWindows()
{
    int count = 0;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        ++count;
    return count;
}

// The title comes back as a Pascal string: byte 0 holds the length and the text starts at byte 1.
// "Cold Room" gives a length byte of 9, and no terminating zero is relied on.
std::string TitleOf(CWindow* window)
{
    Str255 title{};
    window->GetTitle(title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

// Notes what a document enables and checks while the menus are updated.
class RecordingBartender : public CBartender {
public:
    RecordingBartender() : CBartender(1) {}
    void EnableCommand(long command) override
    {
        // Noted first, then passed to the real menu bar class, so the recorder changes nothing in
        // how the command is enabled.
        enabled.insert(command);
        CBartender::EnableCommand(command);
    }
    void CheckCommand(long command, bool checked) override
    {
        checks.emplace_back(command, checked);
        CBartender::CheckCommand(command, checked);
    }
    // A set, since the order and repetition of enabling do not matter to the tests. The checks
    // below are kept in a vector instead, so that an extra or repeated check mark shows up in a
    // comparison.
    std::set<long> enabled;
    std::vector<std::pair<long, bool>> checks;
};

// A stand-in for the project window: an item pane on the project's root.
class ProjectPaneWindow : public CDirector {
public:
    ProjectPaneWindow(CDirectorOwner* application, CPersistentAlignment& root)
    {
        // The director is tied to the application before the window is made, because the window
        // takes this object as its supervisor. Tests create it with new and do not delete it
        // themselves.
        InitDirector(application);
        Rect bounds{40, 40, 340, 540};
        window_ = new CWindow(&bounds, true, documentProc, false, true, this);
        pane = new CFinderPane;
        pane->InitFinderPane(window_, this, &root);
    }
    CFinderPane* pane = nullptr;
};

// An item's editor that shows nothing: what opening an item from the list asks for.
class CItemDocumentStandIn : public CItemDocument {
public:
    explicit CItemDocumentStandIn(CPersistentAlignment& item) : CItemDocument(item, false)
    {
        MakeItemWindow(200, 100, Rect{}, item.GetName());
    }
};

// Sets up a running application, a project and one refrigerator for each test. TearDown undoes
// this in reverse: windows first, then the installed makers, the item tree and last the
// application. One test calls both methods itself to start afresh between its cases, so they must
// stay repeatable as a pair.
class RefrigeratorWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // Needed before the first Open: without an installed maker the refrigerator's link has
        // nothing to build its window with.
        InstallRefrigeratorWindows();
        // Any alert is answered with its first item, so that none waits for a user during a test.
        Platform::SetResponderScript("always alert * -> item 1");
        project = NewItem(1, "Project");
        fridge = NewItem(4, "Cold Room");
        project->AppendChild(fridge.Get(), false, true);
        // Appended out of alphabetical order on purpose: a list that shows Alpha, Beta, Gamma must
        // then have sorted them.
        for (const char* name : {"Beta", "Alpha", "Gamma"}) {
            Item fragment = NewFragment(name);
            fridge->AppendChild(fragment.Get(), false, true);
        }
        // Taken before any refrigerator window is open, so that baseline + 1 means exactly one
        // window was added.
        baseline = PlatformWindows();
    }
    void TearDown() override
    {
        // The qualified name calls CDirectorOwner's own version directly and passes over any
        // override in the application's class. The windows close here, while the items they show
        // still exist.
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        // A maker a test installed goes with it.
        CDataToUIInterface::InstallWindowMaker(ItemWindowKind::SequenceEditor, {});
        // The makers installed by tests capture local counters and lists by reference. One left in
        // place would write to variables that are gone as soon as a later test opened such a
        // window.
        CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Info, {});
        project->ReleaseTree();
        stopApplication();
    }

    // Opens the refrigerator by its window link, as the project does, and returns the document.
    // The cast gives null when the link holds no document or one of another class, so callers
    // assert on the result before using it.
    CFreezerDoc* Open()
    {
        CDirector* editor = nullptr;
        EXPECT_TRUE(fridge->OpenEditor(nullptr, true, &editor));
        return dynamic_cast<CFreezerDoc*>(editor);
    }
    // Finds a child by its exact name and returns a borrowed pointer, or null when there is none.
    // Looking it up anew each time matters, because sorting and clicking change the indexes.
    CPersistentAlignment* Child(CPersistentAlignment& container, const std::string& name)
    {
        for (std::int32_t index = 1; index <= container.CountChildren(); ++index)
            if (container.GetChild(index)->GetName() == name)
                return container.GetChild(index);
        return nullptr;
    }
    static CNamesPanorama* List(CFreezerDoc* doc) { return doc->GetItemPane()->GetListView(); }
    // The texts the window draws when all of it is drawn again.
    std::vector<std::string> Drawn(CFreezerDoc* doc)
    {
        // The whole port is marked for redrawing and the record is emptied before the update.
        // Without the clearing, texts of an earlier drawing would be found too, and a row that is
        // no longer drawn would seem to be there still.
        doc->GetWindow()->InvalidateRect(&GetWindowPort(doc->GetWindow()->GetMacWindow())->portRect);
        screen.clear();
        doc->GetWindow()->Update();
        return screen.texts();
    }
    // Where each name was drawn first in the texts, -1 when it was not.
    static std::vector<long> PlacesOf(const std::vector<std::string>& texts, const std::vector<std::string>& names)
    {
        // A text matches when it begins with the name, so "Beta" would also match "Betamax". Texts
        // are recorded in drawing order, so a smaller place means drawn earlier, which for rows
        // means higher up.
        std::vector<long> places;
        for (const std::string& name : names) {
            const auto found = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) { return text.rfind(name, 0) == 0; });
            places.push_back(found == texts.end() ? -1 : long(found - texts.begin()));
        }
        return places;
    }

    // These handles keep the two items alive for the whole test, also after a test has released
    // the tree or taken a child out.
    Item project;
    Item fridge;
    int baseline = 0;
};

TEST_F(RefrigeratorWindow, OpensOnceTitledWithTheNameAndListsTheChildrenByName)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TitleOf(doc->GetWindow()), "Cold Room");
    EXPECT_EQ(PlatformWindows(), baseline + 1);
    EXPECT_EQ(FrontWindow(), doc->GetWindow()->GetMacWindow());
    EXPECT_TRUE(fridge->WasWindowOpened());
    EXPECT_EQ(Names(List(doc)->GetRows()), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(ChildNames(*fridge), (std::vector<std::string>{"Alpha", "Beta", "Gamma"})) << "the order is stored";

    const std::vector<std::string> texts = Drawn(doc);
    const std::vector<long> places = PlacesOf(texts, {"Alpha", "Beta", "Gamma"});
    // Checking that the first place is not -1 is enough: as the places must then rise strictly,
    // the other two names cannot be missing either.
    EXPECT_GE(places[0], 0);
    EXPECT_LT(places[0], places[1]);
    EXPECT_LT(places[1], places[2]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Take Out"), texts.end());

    // Asked again from behind another window: the same window comes forward.
    auto* other = new ProjectPaneWindow(app, *project);
    // The project window is brought forward first; otherwise the refrigerator's window would be in
    // front already and the second Open would prove nothing.
    other->GetWindow()->Select();
    ASSERT_NE(FrontWindow(), doc->GetWindow()->GetMacWindow());
    EXPECT_EQ(Open(), doc);
    EXPECT_EQ(FrontWindow(), doc->GetWindow()->GetMacWindow());
    // Two windows beyond the baseline: the refrigerator's and the project's. A second refrigerator
    // window would make it three.
    EXPECT_EQ(PlatformWindows(), baseline + 2);
}

TEST_F(RefrigeratorWindow, SelectionCommandsActOnTheList)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    struct Step {
        const char* what;
        long command;
        std::vector<std::string> selected; // in the order of selecting
    };
    // Each step starts from the selection the previous one left, so the order of the table
    // matters. Inverting an empty selection gives Gamma, Beta, Alpha, because the children are
    // gone through from the last to the first.
    const Step steps[] = {
        {"select all", FreezerCommands::kSelectAll, {"Alpha", "Beta", "Gamma"}},
        {"invert all", FreezerCommands::kInvertSelection, {}},
        {"invert none", FreezerCommands::kInvertSelection, {"Gamma", "Beta", "Alpha"}},
        {"select none", FreezerCommands::kSelectNone, {}},
    };
    for (const Step& step : steps) {
        doc->HandleCommand(step.command);
        EXPECT_EQ(SelectedNames(*fridge), step.selected) << step.what;
        for (std::int32_t index = 1; index <= fridge->CountChildren(); ++index) {
            CPersistentAlignment* child = fridge->GetChild(index);
            // The stamp is checked on each child as well as the selection list, since the two must
            // agree: a positive stamp means selected, 0 means not selected.
            const bool listed = std::count(step.selected.begin(), step.selected.end(), child->GetName()) > 0;
            EXPECT_EQ(child->GetSelectionStamp() > 0, listed) << step.what << ": " << child->GetName();
        }
    }

    // Inverting one selected item selects the others, the last child first.
    List(doc)->SelectItem(Child(*fridge, "Beta"), true);
    doc->HandleCommand(FreezerCommands::kInvertSelection);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Gamma", "Alpha"}));
    EXPECT_EQ(Child(*fridge, "Beta")->GetSelectionStamp(), 0);
}

TEST_F(RefrigeratorWindow, RowsShowTheModificationTimeAndTheComments)
{
    CPersistentAlignment* beta = Child(*fridge, "Beta");
    const std::string notes = "Primer check";
    beta->SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);
    // 14:07:09 has to appear as 2:07:09 PM. The last field, the day of the week, is left at 0
    // although the row must say "Tue", so the weekday has to be worked out from the date.
    DateTimeRec when{2024, 3, 5, 14, 7, 9, 0};
    UInt32 seconds = 0;
    DateToSeconds(&when, &seconds);
    beta->GetRecord()->SetModificationDate(seconds);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    // The columns lie right of the window's width: the list is scrolled to them.
    LongPoint right{0, 400};
    List(doc)->ScrollTo(&right, false);
    const std::vector<std::string> texts = Drawn(doc);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Tue, Mar 5, 2024 2:07:09 PM"), texts.end());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), notes), 1) << "only Beta has comments";
}

TEST_F(RefrigeratorWindow, FragmentsReadFromTracesShowTheirSample)
{
    Item traced = ContigTest::ChromatogramItem("ACGTTGCA");
    traced->Rename("Traced", false);
    // The sample name is set on the database record of the original trace data, not on the item,
    // because the column takes it from there. It is done before the window opens, so no notice of
    // the change is needed.
    traced->GetData()->GetOriginalData()->GetDBRecord()->SetSampleName("Well B7");
    fridge->AppendChild(traced.Get(), false, true);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    const std::vector<std::string> hidden = Drawn(doc);
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "Well B7"), 0) << "the Sample column starts hidden";
    // Column commands are the base plus the column number: 310000 + 3 = 310003 shows the Sample
    // column, which was hidden.
    ASSERT_TRUE(List(doc)->DoViewCommand(CNamesPanorama::kToggleColumnBase + 3));
    const std::vector<std::string> texts = Drawn(doc);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Well B7"), 1);
}

TEST_F(RefrigeratorWindow, QualityIsTheShareOfBasesAboveTheLowConfidenceLimit)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> confidences; // the limit is 20: 20 and below are low
        const char* shown;                     // nullptr: nothing drawn
    };
    const Case cases[] = {
        {"Quarter low", {10, 40, 40, 40}, "75.0%"},
        {"All high", {30, 40, 50, 60}, "100%"},
        {"Two thirds low", {20, 5, 60}, "33.3%"},
    };
    // The share counts bases strictly above 20. In {10, 40, 40, 40} three of four pass, giving
    // 75.0%; in {20, 5, 60} the 20 itself is low, so one of three passes, giving 33.3%. A full
    // share is written "100%", without a decimal.
    for (const Case& c : cases) {
        Item item = ContigTest::ItemOf(std::string(c.confidences.size(), 'A'), 0, c.confidences);
        item->Rename(c.name, false);
        fridge->AppendChild(item.Get(), false, true);
    }
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    const std::vector<std::string> texts = Drawn(doc);
    for (const Case& c : cases)
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end()) << c.name;
    // Exactly three percentages for six items: Alpha, Beta and Gamma were made without confidences
    // and must leave the column blank.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& text) { return text.back() == '%'; }), 3)
        << "items without confidences show none";
}

TEST_F(RefrigeratorWindow, SortCommandsReorderTheListAndTheStoredChildren)
{
    // Twenty bases against the eight of the other fragments, so Delta leads by size while its name
    // puts it third.
    Item longest = NewFragment("Delta", "ACGTACGTACGTACGTACGT");
    fridge->AppendChild(longest.Get(), false, true);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    struct Sort {
        long command;
        std::vector<std::string> rows;
    };
    const Sort sorts[] = {
        {10115, {"Delta", "Alpha", "Beta", "Gamma"}}, // largest first, ties by name
        {10113, {"Alpha", "Beta", "Delta", "Gamma"}},
    };
    for (const Sort& sort : sorts) {
        // The sort command goes to the item pane, which hands it to the view shown. Afterwards
        // both the rows and the refrigerator's stored children must have the new order.
        doc->GetItemPane()->HandleCommand(sort.command);
        EXPECT_EQ(List(doc)->GetSortCommand(), sort.command);
        EXPECT_EQ(Names(List(doc)->GetRows()), sort.rows) << sort.command;
        EXPECT_EQ(ChildNames(*fridge), sort.rows) << sort.command << ": stored";
        // A reload sorts again by the same command.
        fridge->AddChild(NewFragment("Epsilon", "A").Get(), 1, true);
        EXPECT_EQ(List(doc)->GetRows().back()->GetName(), sort.command == 10115 ? "Epsilon" : "Gamma") << sort.command;
        fridge->RemoveChild(Child(*fridge, "Epsilon"), true, false);
    }
}

TEST_F(RefrigeratorWindow, SelectingTheRevertibleItemsReplacesTheSelection)
{
    Item traced = ContigTest::ChromatogramItem("ACGTTGCA");
    traced->Rename("Traced", false);
    fridge->AppendChild(traced.Get(), false, true);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    // Beta is selected beforehand to show that the command replaces the selection: adding to it
    // would leave Beta beside Traced.
    List(doc)->SelectItem(Child(*fridge, "Beta"), true);
    doc->HandleCommand(FreezerCommands::kSelectRevertible);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Traced"}));
}

TEST_F(RefrigeratorWindow, MenuEnablingFollowsTheSelection)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    // Marks Alpha as the numbering reference, which the check mark on the reference command
    // reflects when Alpha is the only item selected.
    Child(*fridge, "Alpha")->GetRecord()->SetNumberingReference(true);
    struct Case {
        const char* what;
        std::vector<std::string> select;
        bool exportEnabled;
        bool referenceChecked;
    };
    const Case cases[] = {
        {"nothing selected", {}, false, false},
        {"one reference sequence", {"Alpha"}, true, true},
        {"one other item", {"Beta"}, true, false},
        {"several with a reference", {"Alpha", "Beta"}, true, false},
    };
    for (const Case& c : cases) {
        // Cleared in each round, because selecting an item here adds to what the previous case
        // left selected.
        doc->HandleCommand(FreezerCommands::kSelectNone);
        for (const std::string& name : c.select)
            List(doc)->SelectItem(Child(*fridge, name), true);
        RecordingBartender recording;
        // The global menu bar is swapped only around the one call under test and put back at once:
        // the recorder is a local of this round and must not stay reachable after it.
        CBartender* saved = gBartender;
        gBartender = &recording;
        doc->EnableCommands();
        gBartender = saved;
        for (long command : {FreezerCommands::kSelectAll, FreezerCommands::kSelectNone, FreezerCommands::kInvertSelection,
                             FreezerCommands::kSelectRevertible, FreezerCommands::kHideToolBar})
            EXPECT_TRUE(recording.enabled.count(command)) << c.what << ": " << command;
        EXPECT_EQ(recording.enabled.count(FreezerCommands::kExportSequences) > 0, c.exportEnabled) << c.what;
        // The whole list is compared, so exactly one check call must come in each case, also when
        // the mark is taken off. With two items selected it is off, although one of them is the
        // reference.
        EXPECT_EQ(recording.checks, (std::vector<std::pair<long, bool>>{{FreezerCommands::kReferenceSequence, c.referenceChecked}}))
            << c.what;
    }
}

TEST_F(RefrigeratorWindow, TakingOutMovesTheItemsBesideTheRefrigerator)
{
    struct Case {
        const char* what;
        std::vector<std::string> select; // in the order of selecting
        bool projectPane;
        std::vector<std::string> projectOrder;
        std::vector<std::pair<std::string, Point>> positions; // (v, h) of each moved item
    };
    // The refrigerator's icon lies at h 100, v 200: the last selected item goes 5 x (b / 10 + b mod
    // 10) right and 5 x (b mod 10) down of it, b = 100 - (n - 1) for the n-th selected item.
    const Case cases[] = {
        // Without a window on the project the items go to the front of its children.
        {"one item, no project window", {"Beta"}, false, {"Beta", "Cold Room"}, {{"Beta", {200, 150}}}},
        // The project window's list sorts the project again (by name) as it is refreshed.
        {"two items into the project window", {"Gamma", "Alpha"}, true, {"Alpha", "Cold Room", "Gamma"},
         {{"Gamma", {200, 150}}, {"Alpha", {245, 190}}}},
    };
    // The fixture's own SetUp has run before this loop and its TearDown follows it. Each round
    // therefore tears down first and sets up afterwards, which keeps the calls paired and gives
    // each case an untouched refrigerator.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Placed before the window opens, since the new positions of the items taken out are
        // reckoned from the refrigerator's own icon.
        fridge->GetRecord()->SetIconLeft(100);
        fridge->GetRecord()->SetIconTop(200);
        CFreezerDoc* doc = Open();
        ASSERT_NE(doc, nullptr);
        ProjectPaneWindow* projectWindow = c.projectPane ? new ProjectPaneWindow(app, *project) : nullptr;
        for (const std::string& name : c.select)
            List(doc)->SelectItem(Child(*fridge, name), true);

        doc->HandleCommand(FreezerCommands::kTakeOut);

        EXPECT_EQ(ChildNames(*project), c.projectOrder);
        // What should remain is worked out from the names in alphabetical order, the order in
        // which the refrigerator's list has stored its children.
        std::vector<std::string> left;
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            if (std::count(c.select.begin(), c.select.end(), name) == 0)
                left.push_back(name);
        EXPECT_EQ(ChildNames(*fridge), left);
        EXPECT_EQ(Names(List(doc)->GetRows()), left) << "the refrigerator's list is rebuilt";
        EXPECT_EQ(fridge->CountSelectedChildren(), 0);
        // For the first item selected b is 100, so it goes 5 x (10 + 0) = 50 right and 0 down: h
        // 150, v 200. For the second b is 99, which gives 5 x (9 + 9) = 90 right and 5 x 9 = 45
        // down: h 190, v 245.
        for (const auto& [name, position] : c.positions) {
            CPersistentAlignment* moved = Child(*project, name);
            ASSERT_NE(moved, nullptr) << name;
            EXPECT_EQ(moved->GetRecord()->GetIconTop(), position.v) << moved->GetName();
            EXPECT_EQ(moved->GetRecord()->GetIconLeft(), position.h) << moved->GetName();
            EXPECT_EQ(moved->GetParent(), project.Get());
            // The moved items end up selected only when a project window is there to take them;
            // without one their selection stamps must be 0.
            EXPECT_EQ(moved->GetSelectionStamp() > 0, c.projectPane) << moved->GetName() << ": selected in the project window";
        }
        const std::vector<std::string> texts = Drawn(doc);
        for (const std::string& name : c.select)
            EXPECT_EQ(PlacesOf(texts, {name})[0], -1) << name << " is no longer listed";
        if (projectWindow) {
            EXPECT_EQ(project->CountSelectedChildren(), std::int32_t(c.select.size()));
            EXPECT_EQ(Names(projectWindow->pane->GetListView()->GetRows()).size(), c.projectOrder.size());
        }
    }
}

TEST_F(RefrigeratorWindow, TheToolBarButtonsHideTheBarAndTakeItemsOut)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetButtons()->FindButtonById(CFreezerDoc::kHideButtonControl), nullptr);
    ASSERT_NE(doc->GetButtons()->FindButtonById(CFreezerDoc::kTakeOutButtonControl), nullptr);

    // The button is pressed by its control number, without a mouse event. The menu must then offer
    // to show the bar and no longer to hide it.
    doc->GetButtons()->PressButton(CFreezerDoc::kHideButtonControl);
    EXPECT_TRUE(doc->GetToolPane()->IsCollapsed());
    RecordingBartender recording;
    CBartender* saved = gBartender;
    gBartender = &recording;
    doc->EnableCommands();
    gBartender = saved;
    EXPECT_TRUE(recording.enabled.count(FreezerCommands::kShowToolBar));
    EXPECT_FALSE(recording.enabled.count(FreezerCommands::kHideToolBar));
    doc->HandleCommand(FreezerCommands::kShowToolBar);
    EXPECT_FALSE(doc->GetToolPane()->IsCollapsed());

    List(doc)->SelectItem(Child(*fridge, "Gamma"), true);
    doc->GetButtons()->PressButton(CFreezerDoc::kTakeOutButtonControl);
    // No project window is open in this test, so Gamma is put before the refrigerator among the
    // project's children.
    EXPECT_EQ(ChildNames(*project), (std::vector<std::string>{"Gamma", "Cold Room"}));
    EXPECT_EQ(ChildNames(*fridge), (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST_F(RefrigeratorWindow, ClicksOnNamesSelect)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CNamesPanorama* list = List(doc);
    // A point on the name of row r (Alpha, Beta, Gamma), or right of every name.
    const auto onName = [list](int row) { return Point{SInt16((row - 1) * list->GetRowHeight() + 6), 42}; };
    // In the height of row 1, but far to the right of its short name: a click counts as on an item
    // only when it hits the name or icon, not anywhere in the row.
    const Point onNothing{SInt16(list->GetRowHeight() / 2), 400};
    const Point belowTheRows{SInt16(10 * list->GetRowHeight()), 42};
    struct Click {
        const char* what;
        Point where;
        EventModifiers modifiers;
        std::vector<std::string> selected; // afterwards, in the order of selecting
    };
    // Each click works on the selection left by the one before it. After the Shift click on row 1
    // the order is Alpha, Beta, Gamma although Gamma was selected first: the range is selected
    // afresh from its top row down.
    const Click clicks[] = {
        {"a name", onName(2), 0, {"Beta"}},
        {"another name", onName(1), 0, {"Alpha"}},
        {"command adds", onName(3), cmdKey, {"Alpha", "Gamma"}},
        {"command removes", onName(1), cmdKey, {"Gamma"}},
        {"shift from the first selected up", onName(1), shiftKey, {"Alpha", "Beta", "Gamma"}},
        {"plain click on a selected name keeps the others", onName(2), 0, {"Alpha", "Beta", "Gamma"}},
        {"beside the names", onNothing, 0, {}},
        {"again a name", onName(1), 0, {"Alpha"}},
        {"shift down from the first selected", onName(3), shiftKey, {"Alpha", "Beta", "Gamma"}},
        {"below the rows", belowTheRows, 0, {}},
    };
    for (const Click& click : clicks) {
        // Set before each click, because the clicks are made in code and do not pass through the
        // event handling that counts them. With a count of 2 a click would open the item.
        gClickCount = 1;
        list->HandleClick(click.where, click.modifiers, 0);
        EXPECT_EQ(SelectedNames(*fridge), click.selected) << click.what;
    }
}

TEST_F(RefrigeratorWindow, AMarqueeSelectsTheNamesItTouches)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CNamesPanorama* list = List(doc);
    const SInt16 row = list->GetRowHeight();
    // A drag in the list from beside the first name to the middle of the names of the rows given.
    const auto drag = [list](Point from, Point to, EventModifiers modifiers) {
        // Makes the list's drawing coordinates current. LocalToGlobal below converts from whatever
        // coordinates are current, so without this the queued points could land somewhere else.
        list->Prepare();
        // Two moves are queued, one halfway and one at the end, so the marquee grows in steps as
        // in a real drag.
        for (Point point : {Point{SInt16((from.v + to.v) / 2), SInt16((from.h + to.h) / 2)}, to}) {
            LocalToGlobal(&point);
            PostMouseMoved(point);
        }
        Point last = to;
        LocalToGlobal(&last);
        // The release has to be in the queue before HandleClick starts, since the tracking inside
        // that call runs until the button goes up.
        EventRecord up{};
        up.what = mouseUp;
        up.where = last;
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        list->HandleClick(from, modifiers, 0);
    };
    const Point besideFirst{SInt16(row / 2), 300};
    // With rows 18 pixels high the drag runs from v 9 to v 42, that is from the middle of row 1
    // into the name of row 3, so it crosses all three names.
    drag(besideFirst, Point{SInt16(2 * row + 6), 45}, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Alpha", "Beta", "Gamma"})) << "rows 1 to 3, as reached";
    drag(besideFirst, Point{SInt16(row + 6), 45}, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Alpha", "Beta"})) << "a new marquee starts afresh";
    // Alpha and Beta are selected at this point. The marquee covers rows 2 and 3 with Command
    // held, so Beta goes off, Gamma comes on, and Alpha, outside the marquee, stays.
    drag(Point{SInt16(row + row / 2), 300}, Point{SInt16(2 * row + 6), 45}, cmdKey);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Alpha", "Gamma"})) << "Command flips rows 2 and 3";
    // The drag stays between h 300 and 290, right of the names. Touching none, it still empties
    // the selection, because no key is held.
    drag(besideFirst, Point{SInt16(row / 2 + 2), 290}, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{})) << "touching no name";
}

// A refrigerator of 20,000 reads, its list over 300,000 pixels deep: wherever it is scrolled, every row
// it shows is drawn with its name, a click on a name selects that row's read and a marquee the rows
// it touches. The rows were once placed and hit in 16-bit drawing coordinates: past 32,767 pixels
// down the list drew nothing and clicks found no row.
TEST_F(RefrigeratorWindow, ALongListDrawsAndTakesClicksFarDown)
{
    constexpr int kReads = 20000;
    // The number is padded to five digits so that sorting by name gives the numeric order:
    // "read-00002" comes before "read-00010", while "read-10" would come before "read-2".
    const auto readName = [](int index) {
        char name[16];
        std::snprintf(name, sizeof name, "read-%05d", index);
        return std::string(name);
    };
    // So many reads stay resident under the budget the program runs with, not the store's default.
    const std::size_t savedBudget = NeoGetMemoryBudget();
    NeoSetMemoryBudget(NeoStartupMemoryBudget());
    // Gives the old budget back when the test ends, also when a failed assertion leaves it early;
    // later tests then run with the budget they expect.
    struct BudgetBack {
        std::size_t bytes;
        ~BudgetBack() { NeoSetMemoryBudget(bytes); }
    } budgetBack{savedBudget};
    for (int index = 0; index < kReads; ++index)
        fridge->AppendChild(NewFragment(readName(index)).Get(), false, true);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CNamesPanorama* list = List(doc);
    const std::vector<CPersistentAlignment*> rows = list->GetRows();
    // The three fragments of the fixture are still there and sort before the names starting with
    // "read-". Rows 0 to 2 are therefore Alpha, Beta and Gamma, and the last row has the index
    // 20,002.
    ASSERT_EQ(rows.size(), std::size_t(kReads + 3));
    const std::int32_t rowHeight = list->GetRowHeight();
    // A point on the name of the row (from 0), in the drawing coordinates of the list as it is now.
    const auto onName = [&](std::int32_t row) {
        list->Prepare();
        const LongPoint frame{row * rowHeight + 6, 45};
        Point drawing{};
        list->FrameToDrawingPoint(&frame, &drawing);
        return drawing;
    };

    struct Place {
        const char* what;
        std::int32_t depth; // pixels; scrolled to put the first row below it at the top; -1: the End
                            // key, then back left
    };
    const Place places[] = {
        {"still within 16 bits", 16000},
        {"just past 32,767 pixels", 32768},
        {"the middle", 10000 * rowHeight},
        {"just past 131,072 pixels", 131073},
        {"the End key", -1},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // Rounds up to the first row starting at or below the depth. With rows of 18 pixels, a
        // depth of 16,000 gives (16,000 + 17) / 18 = 889, whose top lies at 16,002. -1 marks the
        // End key case.
        const std::int32_t topRow = place.depth < 0 ? -1 : (place.depth + rowHeight - 1) / rowHeight;
        if (topRow >= 0) {
            const LongPoint position{topRow * rowHeight, 0};
            list->ScrollTo(&position, true);
        } else {
            EventRecord key{};
            key.what = keyDown;
            // 119 is the key code of End. The character is passed as 0, so the view has to go by
            // the key code.
            list->HandleKeyDown(0, 119, &key);
            // End goes to the right edge too, past the names: back to the left, staying down.
            std::int32_t h = 0, v = 0;
            list->GetPosition(&h, &v);
            const LongPoint left{v, 0};
            list->ScrollTo(&left, true);
        }
        LongRect aperture{};
        list->GetAperture(&aperture);
        // Only rows entirely inside the aperture are judged: the top is rounded up and the bottom
        // down. For an aperture from 16,002 to 16,302 with 18-pixel rows, these are rows 889 to
        // 904, counted from 0.
        const std::int32_t firstWhole = (aperture.top + rowHeight - 1) / rowHeight;
        const std::int32_t lastWhole = aperture.bottom / rowHeight - 1;
        // The steps below use the first whole row, the one two rows on and the last one, and these
        // must be different rows for the clicks to tell them apart.
        ASSERT_GT(lastWhole, firstWhole + 4) << "too few rows shown to judge";
        if (topRow < 0)
            EXPECT_EQ(lastWhole, kReads + 2) << "End shows the last row";
        else
            EXPECT_EQ(firstWhole, topRow);

        const std::vector<std::string> texts = Drawn(doc);
        for (std::int32_t row = firstWhole; row <= lastWhole; ++row) {
            const std::string name = rows[std::size_t(row)]->GetName();
            EXPECT_NE(std::find_if(texts.begin(), texts.end(), [&](const std::string& text) { return text.rfind(name, 0) == 0; }),
                      texts.end())
                << "row " << row << " (" << name << ") is not drawn";
        }
        // Row 0 must not appear at any of these depths. A row position cut to 16 bits could wrap
        // round and bring rows from the top back into view.
        EXPECT_EQ(std::find_if(texts.begin(), texts.end(), [](const std::string& text) { return text.rfind("Alpha", 0) == 0; }),
                  texts.end())
            << "the first row is far above";

        // Starts with the last row, so that each of the three clicks has to change the selection;
        // a click that did nothing would leave the earlier name and fail.
        for (const std::int32_t row : {lastWhole, firstWhole, firstWhole + 2}) {
            gClickCount = 1;
            list->HandleClick(onName(row), 0, 0);
            EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{rows[std::size_t(row)]->GetName()})) << "a click on row " << row;
        }

        // A marquee from beside the first whole row to the name two rows down.
        list->Prepare();
        Point to = onName(firstWhole + 2);
        LocalToGlobal(&to);
        PostMouseMoved(to);
        EventRecord up{};
        up.what = mouseUp;
        up.where = to;
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        Point from = onName(firstWhole);
        // Only the horizontal position is moved, out to the right of the names, so that the press
        // starts a marquee and does not grab the name.
        from.h = 300;
        list->HandleClick(from, 0, 0);
        EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{rows[std::size_t(firstWhole)]->GetName(),
                                                                    rows[std::size_t(firstWhole + 1)]->GetName(),
                                                                    rows[std::size_t(firstWhole + 2)]->GetName()}))
            << "the marquee's rows";
    }
}

// The region where the cursor holds, with one item selected, always holds the pointer: over the
// selected name it is that name, elsewhere in the list it leaves the name out. A region without the
// pointer had the event loop report a mouse move after every answer, so that the program never
// slept while the pointer rested on the selected name.
TEST_F(RefrigeratorWindow, TheCursorRegionHoldsThePointer)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CNamesPanorama* list = List(doc);
    const std::int32_t rowHeight = list->GetRowHeight();
    gClickCount = 1;
    // Selects Beta: one row height plus 6 pixels down lies on the name in row 2. The cursor region
    // depends on this one selected name.
    list->HandleClick(Point{SInt16(rowHeight + 6), 45}, 0, 0);
    ASSERT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Beta"}));
    // A point of the list (frame coordinates) on the screen.
    const auto globalOf = [list](LongPoint frame) {
        const LongRect dot{frame.v, frame.h, frame.v + 1, frame.h + 1};
        Rect global{};
        list->FrameToGlobalRect(&dot, &global);
        return Point{global.top, global.left};
    };
    const LongPoint onSelectedName{rowHeight + 6, 45}, besideTheNames{rowHeight / 2, 300}, onAnotherName{2 * rowHeight + 6, 45};
    struct Case {
        const char* what;
        LongPoint pointer;
        bool nameInside;
    };
    const Case cases[] = {
        {"on the selected name", onSelectedName, true},
        {"beside the names", besideTheNames, false},
        {"on another name", onAnotherName, false},
    };
    for (const Case& c : cases) {
        RgnHandle region = NewRgn();
        // The region starts out holding practically the whole coordinate plane, and SetViewCursor
        // cuts it down to the part where its cursor stays valid. A view that left it untouched
        // would pass the first check but fail the second when the pointer is off the name.
        const Rect everywhere{-30000, -30000, 30000, 30000};
        RectRgn(region, &everywhere);
        Point window{};
        list->FrameToWindowPoint(&c.pointer, &window);
        list->SetViewCursor(window, region);
        EXPECT_TRUE(PtInRgn(globalOf(c.pointer), region)) << c.what << ": the region leaves the pointer out";
        // The region must hold the selected name only while the pointer is on it. From anywhere
        // else the name has to be cut out, so that moving onto it leaves the region and the cursor
        // is chosen again.
        EXPECT_EQ(PtInRgn(globalOf(onSelectedName), region), c.nameInside) << c.what;
        DisposeRgn(region);
    }
}

TEST_F(RefrigeratorWindow, LabelMenuItemsLabelTheSelectedItems)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    gBartender->AddMenuByID(kLabelMenuID, true, -1);
    // A menu item without a command number of its own is named by a negative number: the menu's ID
    // in the upper 16 bits and the item's place in the lower 16. Place 4 is the item that sets
    // "Label 1".
    const long firstLabel = -(long(kLabelMenuID) * 65536 + 4);
    doc->GetItemPane()->HandleCommand(firstLabel);
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        std::string label;
        Child(*fridge, name)->GetLabel(&label, nullptr);
        EXPECT_EQ(label, "") << name << ": nothing was selected";
    }
    // The same command is sent a second time with two items selected; the first round, with none
    // selected, must not have fallen back to labelling all of them.
    List(doc)->SelectItem(Child(*fridge, "Beta"), true);
    List(doc)->SelectItem(Child(*fridge, "Gamma"), true);
    doc->GetItemPane()->HandleCommand(firstLabel);
    for (const auto& [name, expected] : {std::pair{"Alpha", ""}, std::pair{"Beta", "Label 1"}, std::pair{"Gamma", "Label 1"}}) {
        std::string label;
        Child(*fridge, name)->GetLabel(&label, nullptr);
        EXPECT_EQ(label, expected) << name;
    }
    LongPoint right{0, 400}; // to the label column
    List(doc)->ScrollTo(&right, false);
    const std::vector<std::string> texts = Drawn(doc);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Label 1"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "-"), 1) << "Alpha has none";
}

TEST_F(RefrigeratorWindow, DoubleClickOpensTheItemOnce)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    int opened = 0;
    // The maker counts how often an editor is really built. It stores the window in the item's
    // slot, and through that slot the second double click finds the existing window instead of
    // asking for another.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::SequenceEditor,
                                           [&opened](CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest&) {
                                               ++opened;
                                               auto* window = new CItemDocumentStandIn(item);
                                               slot = window;
                                           });
    CNamesPanorama* list = List(doc);
    const Point onBeta{SInt16(list->GetRowHeight() + 6), 42};
    // A double click reaches the list as two calls, the first with a click count of 1, which
    // selects, and the second with 2, which opens. The whole gesture is made twice.
    for (int time = 0; time < 2; ++time) {
        gClickCount = 1;
        list->HandleClick(onBeta, 0, 0);
        gClickCount = 2;
        list->HandleClick(onBeta, 0, 0);
    }
    CPersistentAlignment* beta = Child(*fridge, "Beta");
    EXPECT_EQ(opened, 1) << "the second double click brings the same window forward";
    EXPECT_NE(beta->Windows().GetDocument(), nullptr);
    EXPECT_TRUE(beta->WasWindowOpened()) << "the row shows the open look";
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Beta"}));
}

TEST_F(RefrigeratorWindow, InformationOpensForTheSelectionOrTheProject)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> opened;
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Info,
                                           [&opened](CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest&) {
                                               opened.push_back(item.GetName());
                                               slot = new CItemDocumentStandIn(item);
                                           });
    // With nothing selected the command falls back to the project, not to the refrigerator whose
    // window it is given in.
    doc->GetItemPane()->HandleCommand(11201);
    EXPECT_EQ(opened, (std::vector<std::string>{"Project"})) << "nothing selected";
    List(doc)->SelectItem(Child(*fridge, "Gamma"), true);
    List(doc)->SelectItem(Child(*fridge, "Alpha"), true);
    // Emptied so that the project's entry from the first round does not mix with the two expected
    // now. Gamma is selected first, yet Alpha opens first.
    opened.clear();
    doc->GetItemPane()->HandleCommand(11201);
    EXPECT_EQ(opened, (std::vector<std::string>{"Alpha", "Gamma"})) << "the last selected first";
    for (const char* name : {"Alpha", "Gamma"})
        EXPECT_NE(Child(*fridge, name)->Windows().GetInfoWindow(), nullptr) << name;
}

TEST_F(RefrigeratorWindow, TheListFollowsTheRefrigeratorsChanges)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    Item delta = NewFragment("Delta");
    // The index 1000 lies far past the three children, so the fragment is simply added at the end.
    // Its third place among the rows then comes from the sort that follows the notice.
    fridge->AddChild(delta.Get(), 1000, true);
    EXPECT_EQ(Names(List(doc)->GetRows()), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    const std::vector<std::string> texts = Drawn(doc);
    EXPECT_GE(PlacesOf(texts, {"Delta"})[0], 0);

    // A selected child that leaves also leaves the selection.
    List(doc)->SelectItem(Child(*fridge, "Alpha"), true);
    fridge->RemoveChild(Child(*fridge, "Alpha"), true, false);
    EXPECT_EQ(Names(List(doc)->GetRows()), (std::vector<std::string>{"Beta", "Delta", "Gamma"}));
    EXPECT_EQ(fridge->CountSelectedChildren(), 0);
}

// A child taken out of the refrigerator without a notice must not be drawn from freed memory before
// the list is next rebuilt.
TEST_F(RefrigeratorWindow, AChildLeavingSilentlyIsNotDrawn)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    // The second argument is false, so no notice goes out and the list still has a row for Alpha.
    // The drawing has to notice by itself that the item has left the refrigerator, and skip the
    // row.
    fridge->RemoveChild(Child(*fridge, "Alpha"), false, false);
    const std::vector<std::string> texts = Drawn(doc);
    EXPECT_EQ(PlacesOf(texts, {"Alpha"})[0], -1);
    EXPECT_GE(PlacesOf(texts, {"Beta"})[0], 0);
    // The rebuild is asked for by hand, standing in for the notice that was held back; only now
    // does the row itself disappear.
    doc->ReloadItem();
    EXPECT_EQ(Names(List(doc)->GetRows()), (std::vector<std::string>{"Beta", "Gamma"}));
}

TEST_F(RefrigeratorWindow, ClosingTellsTheProjectTheRefrigeratorIsNoLongerOpen)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    struct Heard {
        std::int32_t code;
        std::uint32_t tag;
        CPersistentAlignment* item;
    };
    std::vector<Heard> heard;
    int token = 0;
    // Subscribed after the window has opened, so that only notices sent by the closing are heard.
    // The callback writes to a local list and is therefore unsubscribed before that list goes
    // away.
    const std::int32_t handle = project->Windows().Subscribe(&token, [&](std::int32_t code, const ChangeNotice& notice) {
        heard.push_back({code, notice.tag, notice.item});
    });

    doc->GetWindow()->DoCloseBox();
    project->Windows().Unsubscribe(handle);

    EXPECT_EQ(fridge->Windows().GetDocument(), nullptr);
    EXPECT_FALSE(fridge->WasWindowOpened());
    EXPECT_EQ(PlatformWindows(), baseline);
    // Exactly one notice: a second one would make the project handle the same closing twice. The
    // code, the tag and the item together tell it which refrigerator was closed.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, CFreezerDoc::kWindowClosedReason);
    EXPECT_EQ(heard[0].tag, CFreezerDoc::kWindowClosedTag);
    EXPECT_EQ(heard[0].item, fridge.Get());

    // Opened again: a new window.
    CFreezerDoc* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(fridge->WasWindowOpened());
}

TEST_F(RefrigeratorWindow, ClosingTheProjectClosesTheWindow)
{
    ASSERT_NE(Open(), nullptr);
    // TearDown releases the same tree once more, so releasing has to work on a tree that has
    // already been released.
    project->ReleaseTree();
    EXPECT_EQ(fridge->Windows().GetDocument(), nullptr);
    EXPECT_EQ(PlatformWindows(), baseline);
}

// An opened contig lists its fragments right under it, in their own order, in italics and 12
// pixels in; they select the contig; opening and closing come from the commands, the arrow keys
// and the disclosure triangle.
TEST_F(RefrigeratorWindow, OpenedContigsListTheirFragmentsUnderThem)
{
    // Zed comes before Ant on purpose: sorted by name they would change places, which would show
    // that the sort had reached the fragments.
    Item contig = NewContig("Delta Contig", {"Zed", "Ant"});
    fridge->AppendChild(contig.Get(), false, true);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CNamesPanorama* list = List(doc);
    const std::vector<std::string> closed{"Alpha", "Beta", "Delta Contig", "Gamma"};
    const std::vector<std::string> opened{"Alpha", "Beta", "Delta Contig", "Zed", "Ant", "Gamma"};
    ASSERT_EQ(Names(list->GetRows()), closed);

    // Redraws the window and returns the first text operation beginning with the name, with its
    // style and place on the screen. When the name is not drawn, the test is marked as failed and
    // an empty operation is returned, so the checks after it still run.
    const auto nameOp = [this, doc](const std::string& name) {
        (void)Drawn(doc);
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && op.text.rfind(name, 0) == 0)
                return op;
        ADD_FAILURE() << name << " not drawn";
        return Platform::DrawOp{};
    };
    EXPECT_EQ(nameOp("Delta Contig").face, 0);

    ASSERT_TRUE(list->DoViewCommand(CNamesPanorama::kOpenAll));
    EXPECT_TRUE(contig->IsOpenInList());
    EXPECT_EQ(Names(list->GetRows()), opened);
    const Platform::DrawOp member = nameOp("Zed");
    const Platform::DrawOp parent = nameOp("Delta Contig");
    EXPECT_EQ(member.face, italic);
    // Only the difference of the left edges is compared, so the result does not depend on where
    // the window lies or how wide the icons are.
    EXPECT_EQ(member.global.left - parent.global.left, 12);
    // Sorting reorders the refrigerator's children, never the fragments under the contig.
    ASSERT_TRUE(list->DoViewCommand(10115));
    const std::vector<std::string> bySize = Names(list->GetRows());
    // The contig's place in the size order is looked up, not assumed; what counts is that its two
    // fragments directly follow it. The check on the next line makes sure that two more rows exist
    // before they are read.
    const auto at = std::find(bySize.begin(), bySize.end(), "Delta Contig");
    ASSERT_LE(at + 3, bySize.end());
    EXPECT_EQ((std::vector<std::string>(at + 1, at + 3)), (std::vector<std::string>{"Zed", "Ant"}));
    EXPECT_EQ(ChildNames(*contig), (std::vector<std::string>{"Zed", "Ant"}));
    ASSERT_TRUE(list->DoViewCommand(CNamesPanorama::kSortByName));
    ASSERT_EQ(Names(list->GetRows()), opened);

    // A click on a fragment's row selects its contig; a disabled item is not selected.
    const auto onName = [list](int row) { return Point{SInt16((row - 1) * list->GetRowHeight() + 6), 42}; };
    gClickCount = 1;
    // Row 5 is Ant: Alpha, Beta, Delta Contig and Zed come before it. Fragments under a contig are
    // rows only and not children of the refrigerator, so the click falls to the contig.
    list->HandleClick(onName(5), 0, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Delta Contig"}));
    Child(*fridge, "Beta")->SetDisplayFlag(CPersistentAlignment::kItemEnabled, false);
    list->HandleClick(onName(2), 0, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{})) << "the old selection went, nothing came";
    // The contig fills three rows here but must be selected once, and the disabled Beta is passed
    // over. Inverting afterwards must not pick Beta up either, so nothing remains selected.
    list->SelectAll();
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Alpha", "Delta Contig", "Gamma"}));
    list->InvertSelection();
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{}));
    Child(*fridge, "Beta")->SetDisplayFlag(CPersistentAlignment::kItemEnabled, true);

    // Command-left arrow closes the selected contig, Command-right opens it.
    list->SelectItem(contig.Get(), true);
    // 28 and 29 are the characters of the left and the right arrow key. They act on the selected
    // contig, which has to be selected before.
    EXPECT_TRUE(list->HandleCommandKey(28));
    EXPECT_EQ(Names(list->GetRows()), closed);
    EXPECT_TRUE(list->HandleCommandKey(29));
    EXPECT_EQ(Names(list->GetRows()), opened);
    ASSERT_TRUE(list->DoViewCommand(CNamesPanorama::kCloseAll));
    EXPECT_EQ(Names(list->GetRows()), closed);

    // A press on the triangle released inside it opens the contig; released outside, nothing.
    const Rect triangle = list->TriangleRect(contig.Get());
    ASSERT_FALSE(EmptyRect(&triangle));
    // The middle of the triangle's rectangle, as far as possible from its edges.
    const Point inside{SInt16((triangle.top + triangle.bottom) / 2), SInt16((triangle.left + triangle.right) / 2)};
    // The press always starts inside the triangle and only the place of the release varies. The
    // release is queued first, as the tracking in HandleClick waits for it.
    const auto press = [list, inside](Point release) {
        list->Prepare();
        LocalToGlobal(&release);
        EventRecord up{};
        up.what = mouseUp;
        up.where = release;
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        list->HandleClick(inside, 0, 0);
    };
    press(Point{inside.v, 300});
    EXPECT_EQ(Names(list->GetRows()), closed);
    press(inside);
    EXPECT_EQ(Names(list->GetRows()), opened);
    // A second press on the same point closes the contig again: the triangle stays where it is, as
    // the rows above the contig have not changed.
    press(inside);
    EXPECT_EQ(Names(list->GetRows()), closed);
}

// The title strip, clicked and dragged with real mouse events through the desktop: a title sorts
// and becomes the sorted column; a press on a title's edge resizes the list's column instead;
// Option switches to the icons; hiding the sorted column sorts by name.
TEST_F(RefrigeratorWindow, TheTitleStripSortsAndSizesTheColumns)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CNamesPanorama* list = List(doc);
    CNamesHeader* header = list->GetHeader();
    ASSERT_NE(header, nullptr);
    // Wide enough to show the titles up to "Modified".
    doc->GetWindow()->ChangeSize(900, 300);
    const std::vector<std::string> texts = Drawn(doc);
    for (const char* title : {"Name", "Size", "Quality", "Kind", "Label", "Modified"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end()) << title;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "MID"), texts.end()) << "no binning: no MID column";
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Sample"), texts.end()) << "hidden until asked for";

    // A point of the header, `fromRight` pixels left of the column's right edge, in global
    // coordinates.
    const auto titlePoint = [doc, header](long column, std::int32_t fromRight) {
        LongPoint frame{5, header->GetColumnLeft(column) + header->GetColumnWidth(column) - fromRight};
        Point window{};
        header->FrameToWindowPoint(&frame, &window);
        Rect content{};
        EXPECT_EQ(GetWindowBounds(doc->GetWindow()->GetMacWindow(), kWindowContentRgn, &content), noErr);
        return Point{SInt16(window.v + content.top), SInt16(window.h + content.left)};
    };
    // Pressed at `from`, moved to and released at `to`, through the desktop.
    const auto press = [](Point from, Point to, EventModifiers modifiers) {
        EventRecord down{};
        down.what = mouseDown;
        down.where = from;
        down.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(down), noErr);
        // A press and release at one point gets no move in between, which keeps a plain click
        // apart from a drag.
        if (to.h != from.h || to.v != from.v) {
            PostMouseMoved(to);
        }
        EventRecord up{};
        up.what = mouseUp;
        up.where = to;
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        EventRecord taken{};
        // Takes events until the press arrives and serves the window updates queued before it; 20
        // rounds bound the loop. The move and the release stay in the queue, where the tracking
        // started by DispatchClick finds them.
        for (int i = 0; i < 20 && taken.what != mouseDown; ++i)
            if (WaitNextEvent(everyEvent, &taken, 0, nullptr) && taken.what == updateEvt)
                if (CWindow* w = FindWindowObject(GetWindowFromEventMessage(taken.message)))
                    w->Update();
        ASSERT_EQ(taken.what, mouseDown);
        gClickCount = 1;
        gDesktop->DispatchClick(&taken);
        EventRecord rest{};
        // Removes any release that the click did not use up. Left in the queue, it would end the
        // next press before its drag began.
        while (WaitNextEvent(mUpMask, &rest, 0, nullptr)) {
        }
    };
    const auto click = [&press](Point at, EventModifiers modifiers = 0) { press(at, at, modifiers); };

    struct Case {
        const char* what;
        long column;
        std::int32_t fromRight;
        long sortCommand; // afterwards
        long sortedColumn;
    };
    // A press 3 pixels from a title's right edge takes hold of the edge, one 4 pixels away counts
    // as the title. The third case must therefore leave the sort of the case before it, 10123 on
    // column 5, as it was.
    const Case cases[] = {
        {"the size title", 4, 40, 10115, 4},
        {"the quality title", 5, 30, 10123, 5},
        {"on the kind title's edge: no sort", 6, 3, 10123, 5},
        {"4 pixels from the label title's edge sorts", 7, 4, 10117, 7},
        {"the name title", 0, 100, 10113, 0},
    };
    for (const Case& c : cases) {
        const std::int32_t kindWidth = header->GetColumnWidth(6);
        click(titlePoint(c.column, c.fromRight));
        EXPECT_EQ(list->GetSortCommand(), c.sortCommand) << c.what;
        EXPECT_EQ(header->GetSortedColumn(), c.sortedColumn) << c.what;
        EXPECT_EQ(header->GetColumnWidth(6), kindWidth) << c.what << ": a press without a move resizes nothing";
    }

    // Dragging the name title's edge 40 pixels right widens the list's name column.
    const std::int32_t nameWidth = header->GetColumnWidth(0);
    // Column 3 is hidden but still has a left edge in the list, directly after the name column, so
    // it moves by just as much as the name column grows.
    const SInt16 sampleLeft = list->ColumnLeft(3);
    const Point edge = titlePoint(0, 1);
    press(edge, Point{edge.v, SInt16(edge.h + 40)}, 0);
    EXPECT_EQ(header->GetColumnWidth(0), nameWidth + 40);
    EXPECT_EQ(list->ColumnLeft(3), sampleLeft + 40);
    EXPECT_EQ(header->GetSortedColumn(), 0) << "a resize does not sort";
    // Never narrower than its title beside the icons.
    press(titlePoint(0, 1), Point{edge.v, SInt16(edge.h - nameWidth)}, 0);
    EXPECT_GT(header->GetColumnWidth(0), 38 + 15);

    // Hiding a column from the menu: the list closes the gap; hiding the sorted one sorts by name.
    click(titlePoint(7, 30));
    ASSERT_EQ(list->GetSortCommand(), 10117);
    // Hiding column 7 moves column 8 left by the whole width of 7. The width is read from the
    // stored value, since a hidden column counts as 0 wide, and it is this stored value that
    // brings column 8 back to the same place when 7 is shown again.
    const SInt16 modifiedLeft = list->ColumnLeft(8);
    ASSERT_TRUE(list->DoViewCommand(CNamesPanorama::kToggleColumnBase + 7));
    EXPECT_FALSE(header->IsColumnShown(7));
    EXPECT_EQ(list->ColumnLeft(8), modifiedLeft - header->GetStoredWidth(7));
    EXPECT_EQ(list->GetSortCommand(), 10113);
    EXPECT_EQ(header->GetSortedColumn(), 0);
    ASSERT_TRUE(list->DoViewCommand(CNamesPanorama::kToggleColumnBase + 7));
    EXPECT_EQ(list->ColumnLeft(8), modifiedLeft);
    // Command 310001 names a column the menu may not switch; false means the list has not handled
    // it.
    EXPECT_FALSE(list->DoViewCommand(CNamesPanorama::kToggleColumnBase + 1)) << "MID follows the binning mode";

    // Option-click: the pane shows the icons, without the titles.
    click(titlePoint(4, 40), optionKey);
    EXPECT_EQ(doc->GetItemPane()->GetCurrentView(), static_cast<CFinderView*>(doc->GetItemPane()->GetIconView()));
    EXPECT_FALSE(header->IsVisible());
}

// The columns come from the preferences when the list is built and go back when its window
// closes: a stored list gives its widths and hidden columns, one shorter than the columns leaves
// the rest built-in, and a damaged one (a count no text can hold) gives the built-in columns.
TEST_F(RefrigeratorWindow, TheColumnsComeFromThePreferencesAndGoBackWhenTheWindowCloses)
{
    auto store = ExtendedAttributeStore::FromText("<HXExtendedAttributes></HXExtendedAttributes>");
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    // The table gets a bare pointer to the store, which the test owns; it is taken back on the
    // last line, before the store is destroyed.
    preferences.SetUserStore(store.get());
    const std::vector<ColumnSizeInfo> builtIn = preferences.DefaultProjectWindowColumnSettings();
    auto widthsOf = [](CNamesHeader* header) {
        std::vector<std::int32_t> widths;
        for (long column = 0; column < CNamesHeader::kSizedColumns; ++column)
            widths.push_back(header->GetColumnWidth(column));
        return widths;
    };
    // Brings stored settings into the form the header reports: a hidden column counts as 0,
    // whatever width it keeps. Both sides of the comparisons then use the same rule.
    auto shownWidths = [](const std::vector<ColumnSizeInfo>& columns) {
        std::vector<std::int32_t> widths;
        for (const ColumnSizeInfo& column : columns)
            widths.push_back(column.visible ? column.width : 0);
        return widths;
    };
    // Changes two columns and adds an eleventh entry, for which there is no column. The expected
    // result is the first ten entries alone.
    std::vector<ColumnSizeInfo> longer = builtIn;
    longer[3] = {75, true};
    longer[8] = {140, false};
    longer.push_back({500, true});
    std::vector<ColumnSizeInfo> shorter = {{300, true}, {90, false}, {90, false}, {69, true}};
    // Starts from the built-in columns and puts the four stored ones over the front, so columns 4
    // to 9 keep their built-in values.
    std::vector<ColumnSizeInfo> shorterFilled = builtIn;
    std::copy(shorter.begin(), shorter.end(), shorterFilled.begin());
    const struct {
        const char* name;
        std::vector<ColumnSizeInfo> stored; // empty: the damaged text below
        std::vector<ColumnSizeInfo> expected;
    } cases[] = {
        {"LongerThanTheColumns", longer, std::vector<ColumnSizeInfo>(longer.begin(), longer.begin() + 10)},
        {"ShorterThanTheColumns", shorter, shorterFilled},
        {"Damaged", {}, builtIn},
    };
    // Each round overwrites the setting that the closing windows of the round before have stored,
    // so the cases do not depend on one another.
    for (const auto& c : cases) {
        if (c.stored.empty())
            store->SetString("ProjectWindowColumnSettings", "22 serialization::archive 18 0 0 4000000000 0 0 0 166 1");
        else
            preferences.SetProjectWindowColumnSettings(c.stored);
        CFreezerDoc* doc = Open();
        ASSERT_NE(doc, nullptr) << c.name;
        CNamesHeader* header = List(doc)->GetHeader();
        EXPECT_EQ(widthsOf(header), shownWidths(c.expected)) << c.name;
        EXPECT_EQ(header->GetStoredWidth(8), c.expected[8].width) << c.name << ": a hidden column keeps its width";

        // The window closes with the Sample column shown 10 wider: the next list starts so.
        header->SetColumnWidth(3, SInt16(header->GetStoredWidth(3) + 10));
        const std::vector<std::int32_t> closedWith = widthsOf(header);
        doc->CloseWindow(doc->GetWindow());
        const std::vector<ColumnSizeInfo> kept = preferences.GetProjectWindowColumnSettings();
        // A full set of columns is written back whatever was read: eleven entries, four entries or
        // damaged text all end as one entry per column.
        EXPECT_EQ(kept.size(), std::size_t(CNamesHeader::kSizedColumns)) << c.name;
        EXPECT_EQ(shownWidths(kept), closedWith) << c.name;
        CFreezerDoc* again = Open();
        ASSERT_NE(again, nullptr) << c.name;
        EXPECT_EQ(widthsOf(List(again)->GetHeader()), closedWith) << c.name;
        again->CloseWindow(again->GetWindow());
    }
    preferences.SetUserStore(nullptr);
}

TEST_F(RefrigeratorWindow, ViewsShowNoContextMenus)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->SuppressesContextMenu());
    // Starts the responder afresh, so the empty log checked further down covers just the two
    // attempts made here.
    Platform::ResetResponder();
    EXPECT_FALSE(List(doc)->DoContextMenu(Point{5, 40}));
    List(doc)->SelectItem(Child(*fridge, "Beta"), true);
    // A control-click on the selected name: still no menu, and the selection stays.
    List(doc)->HandleClick(Point{SInt16(List(doc)->GetRowHeight() + 4), 40}, controlKey, 0);
    EXPECT_TRUE(Platform::ResponderLog().empty());
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Beta"}));

    // The same views under any other supervisor do pop their menus up.
    auto* other = new ProjectPaneWindow(app, *project);
    EXPECT_FALSE(other->SuppressesContextMenu());
    EXPECT_TRUE(other->pane->GetListView()->DoContextMenu(Point{5, 40}));
}

// The icon view of the same window: items without a place get the first free places in layout
// order; arranging lays everything out afresh; overlapping icons are spread; clicks select.
class RefrigeratorIcons : public RefrigeratorWindow {
protected:
    using Position = CIconPanorama::Position;
    // Switches the pane by command, large icons unless told otherwise, and returns its icon view
    // after checking that this is the view shown.
    CIconPanorama* ShowIcons(CFreezerDoc* doc, long command = CIconPanorama::kLargeIcons)
    {
        doc->GetItemPane()->HandleCommand(command);
        EXPECT_EQ(doc->GetItemPane()->GetCurrentView(), doc->GetItemPane()->GetIconView());
        return doc->GetItemPane()->GetIconView();
    }
    // Reads the place stored with the item, not one the view remembers, vertical value first. The
    // child must exist, as it is dereferenced unchecked.
    Position At(const std::string& name) { return CIconPanorama::StoredPosition(*Child(*fridge, name)); }
};

TEST_F(RefrigeratorIcons, LayoutOrderStaggersColumnsAndWrapsRows)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CIconPanorama* icons = ShowIcons(doc);
    LongRect frame{};
    icons->GetFrame(&frame);
    const std::int32_t width = frame.right - frame.left;
    ASSERT_GT(width, 139) << "the window is wider than the smallest row";

    // Large icons: 55 apart, odd columns 16 lower; a new row 71 below the upper positions.
    Position position = CIconPanorama::StartPosition(false);
    EXPECT_EQ(position, (Position{10, 26}));
    EXPECT_EQ(position = icons->AdvancePosition(position, 3), (Position{26, 81}));
    EXPECT_EQ(position = icons->AdvancePosition(position, 3), (Position{10, 136}));
    // Walks along the first row for as long as another column fits, which is while h + 113 is
    // within the width. The loop ends on the last column of the row, whose number depends on the
    // window's width.
    while (position.h + 113 <= width) {
        const Position next = icons->AdvancePosition(position, 3);
        ASSERT_EQ(next.h, position.h + 55);
        position = next;
    }
    // Columns start at h 26 and lie 55 apart, so h alternates between even (26, 136) and odd (81,
    // 191), and even means one of the upper positions.
    const bool upper = position.h % 2 == 0;
    // The new row starts at the same height from either kind of column: an upper position at 10
    // goes down 71 and a lower one at 26 goes down 55, both reaching 81.
    EXPECT_EQ(icons->AdvancePosition(position, 3), (Position{position.v + (upper ? 71 : 55), 26}));
    EXPECT_EQ(icons->AdvancePosition(position, 3).v, 81) << "the second row's upper positions";

    // Small icons: columns 16 apart downwards, 150 wide.
    doc->GetItemPane()->HandleCommand(CIconPanorama::kSmallIcons);
    position = CIconPanorama::StartPosition(true);
    EXPECT_EQ(position, (Position{5, 5}));
    EXPECT_EQ(icons->AdvancePosition(position, 3), (Position{21, 5}));
    const std::int32_t height = frame.bottom - frame.top;
    // The limit to the pixel: from height - 32 the next place is height - 16, where an icon 16
    // high just fits. One pixel further down it would stick out, so the layout goes to the top of
    // the next column at 5 + 150 = 155.
    EXPECT_EQ(icons->AdvancePosition(Position{height - 32, 5}, 3), (Position{height - 16, 5}));
    EXPECT_EQ(icons->AdvancePosition(Position{height - 31, 5}, 3), (Position{5, 155})) << "past the window's height";
}

TEST_F(RefrigeratorIcons, UnplacedItemsTakeTheFirstFreePlacesWhenDrawn)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    // One item already lies where the second place would be.
    CIconPanorama::StorePosition(*Child(*fridge, "Gamma"), Position{26, 81});
    ShowIcons(doc);
    // Drawing is what assigns the places, so it has to come before the positions are read. Gamma
    // holds the second place, {26, 81}, so Beta goes on to the third, {10, 136}.
    const std::vector<std::string> texts = Drawn(doc);
    EXPECT_EQ(At("Alpha"), (Position{10, 26}));
    EXPECT_EQ(At("Beta"), (Position{10, 136})) << "the occupied place is skipped";
    EXPECT_EQ(At("Gamma"), (Position{26, 81})) << "a placed item stays";
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
}

TEST_F(RefrigeratorIcons, ArrangingAndTidyingPlaceTheIcons)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CIconPanorama* icons = ShowIcons(doc);
    // Scattered in the reverse of the name order, so that the arrangement cannot come out right by
    // leaving the icons where they were.
    CIconPanorama::StorePosition(*Child(*fridge, "Alpha"), Position{300, 300});
    CIconPanorama::StorePosition(*Child(*fridge, "Beta"), Position{200, 200});
    CIconPanorama::StorePosition(*Child(*fridge, "Gamma"), Position{100, 100});

    doc->GetItemPane()->HandleCommand(10113); // arrange by name
    EXPECT_EQ(At("Alpha"), (Position{10, 26}));
    EXPECT_EQ(At("Beta"), (Position{26, 81}));
    EXPECT_EQ(At("Gamma"), (Position{10, 136}));

    // By selection order: Gamma, then Beta, first; the first selected ends at the back.
    icons->SelectItem(Child(*fridge, "Gamma"), true);
    icons->SelectItem(Child(*fridge, "Beta"), true);
    // Arranges by selection: the selected items take the first places in the order they were
    // selected, and the unselected Alpha follows them.
    doc->GetItemPane()->HandleCommand(11209);
    EXPECT_EQ(At("Gamma"), (Position{10, 26}));
    EXPECT_EQ(At("Beta"), (Position{26, 81}));
    EXPECT_EQ(At("Alpha"), (Position{10, 136}));
    EXPECT_EQ(ChildNames(*fridge), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

    // Tidying: an icon within 3 pixels of a later one moves 4 pixels off it.
    CIconPanorama::StorePosition(*Child(*fridge, "Alpha"), Position{50, 50});
    CIconPanorama::StorePosition(*Child(*fridge, "Beta"), Position{52, 47});
    CIconPanorama::StorePosition(*Child(*fridge, "Gamma"), Position{200, 200});
    // Alpha and Beta differ by 2 down and 3 across, which counts as overlapping. Alpha moves to 4
    // pixels past Beta both ways, 52 + 4 = 56 and 47 + 4 = 51, while Beta, the later of the two,
    // stays put.
    icons->Reload(true);
    EXPECT_EQ(At("Alpha"), (Position{56, 51}));
    EXPECT_EQ(At("Beta"), (Position{52, 47}));
    EXPECT_EQ(At("Gamma"), (Position{200, 200}));
}

TEST_F(RefrigeratorIcons, ClicksSelectAndBringToTheFront)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CIconPanorama* icons = ShowIcons(doc);
    doc->GetItemPane()->HandleCommand(10113);
    ASSERT_EQ(ChildNames(*fridge), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // The place is read at the moment of each click, because icons may have been laid out again;
    // 10 pixels in from the corner is inside a large icon.
    const auto onIcon = [this](const std::string& name) {
        const Position at = At(name);
        return Point{SInt16(at.v + 10), SInt16(at.h + 10)};
    };
    gClickCount = 1;
    icons->HandleClick(onIcon("Gamma"), 0, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Gamma"}));
    // The first child is the one drawn on top, so bringing an icon to the front changes the stored
    // order of the children.
    EXPECT_EQ(ChildNames(*fridge), (std::vector<std::string>{"Gamma", "Alpha", "Beta"})) << "on top";
    // Among icons Shift adds the one clicked; there is no range of rows as in the list.
    icons->HandleClick(onIcon("Alpha"), shiftKey, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Gamma", "Alpha"}));
    icons->HandleClick(onIcon("Gamma"), cmdKey, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Alpha"}));
    icons->HandleClick(Point{400, 400}, 0, 0);
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{})) << "empty space";

    // The selection is the items', so the list shows it too.
    icons->HandleClick(onIcon("Beta"), 0, 0);
    doc->GetItemPane()->HandleCommand(CFinderPane::kListView);
    EXPECT_EQ(doc->GetItemPane()->GetCurrentView(), doc->GetItemPane()->GetListView());
    CPersistentAlignment* single = nullptr;
    EXPECT_EQ(List(doc)->CountSelected(&single), 1);
    EXPECT_EQ(single, Child(*fridge, "Beta"));
}

TEST_F(RefrigeratorIcons, ThePaneChecksTheViewShown)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    struct Step {
        long command;
        long checked; // of 10109, 10111 and 10112
        long enabledViewCommand; // a command only the view shown enables
    };
    // 10114 is enabled by the list only and 10119 by the icon view only, so each shows which view
    // was asked. The steps return to the list at the end to catch a view that stays active after
    // it was left.
    const Step steps[] = {
        {CFinderPane::kListView, CFinderPane::kListView, 10114},
        {CIconPanorama::kSmallIcons, CIconPanorama::kSmallIcons, 10119},
        {CIconPanorama::kLargeIcons, CIconPanorama::kLargeIcons, 10119},
        {CFinderPane::kListView, CFinderPane::kListView, 10114},
    };
    for (const Step& step : steps) {
        doc->GetItemPane()->HandleCommand(step.command);
        RecordingBartender recording;
        CBartender* saved = gBartender;
        gBartender = &recording;
        doc->GetItemPane()->EnableCommands();
        gBartender = saved;
        for (long command : {CFinderPane::kListView, CIconPanorama::kSmallIcons, CIconPanorama::kLargeIcons}) {
            EXPECT_TRUE(recording.enabled.count(command)) << step.command << ": " << command;
            // Only check marks that are set count here; the pane may also report the other two
            // styles as unchecked.
            const bool checked = std::count(recording.checks.begin(), recording.checks.end(), std::pair{command, true}) > 0;
            EXPECT_EQ(checked, command == step.checked) << step.command << ": " << command;
        }
        EXPECT_TRUE(recording.enabled.count(step.enabledViewCommand)) << step.command;
        // The pane's call passes on to its supervisor, so the document's commands are enabled
        // along with those of the view.
        EXPECT_TRUE(recording.enabled.count(FreezerCommands::kSelectAll)) << "the document's commands come too";
    }
}

TEST_F(RefrigeratorIcons, DraggingAnIconMovesTheWholeSelection)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CIconPanorama* icons = ShowIcons(doc);
    doc->GetItemPane()->HandleCommand(10113);
    icons->SelectItem(Child(*fridge, "Alpha"), true);
    icons->SelectItem(Child(*fridge, "Gamma"), true);
    const Position alpha = At("Alpha"), beta = At("Beta"), gamma = At("Gamma");
    const Point grab{SInt16(gamma.v + 10), SInt16(gamma.h + 10)};
    icons->Prepare();
    // The moves are queued in screen coordinates, one at half the way. The places at the end must
    // come from the whole distance, 20 down and 30 right, and not from the sum of the steps.
    for (Point point : {Point{SInt16(grab.v + 10), SInt16(grab.h + 15)}, Point{SInt16(grab.v + 20), SInt16(grab.h + 30)}}) {
        LocalToGlobal(&point);
        PostMouseMoved(point);
    }
    Point released{SInt16(grab.v + 20), SInt16(grab.h + 30)};
    LocalToGlobal(&released);
    EventRecord up{};
    up.what = mouseUp;
    up.where = released;
    ASSERT_EQ(Platform::PostEventRecord(up), noErr);
    gClickCount = 1;
    // The press lies on Gamma, which is already selected, so the selection stays whole and both
    // icons move by the same distance.
    icons->HandleClick(grab, 0, 0);

    EXPECT_EQ(At("Gamma"), (Position{gamma.v + 20, gamma.h + 30}));
    EXPECT_EQ(At("Alpha"), (Position{alpha.v + 20, alpha.h + 30})) << "selected too";
    EXPECT_EQ(At("Beta"), beta) << "not selected";
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Alpha", "Gamma"}));
    EXPECT_EQ(ChildNames(*fridge).front(), "Gamma") << "the clicked icon is on top";
}

// Exporting needs a home with preferences and the formats registered.
class RefrigeratorExport : public RefrigeratorWindow {
protected:
    void SetUp() override
    {
        // A private folder stands in for the home folder. The variables are set before the base
        // class starts the application, so that anything it looks up in the home folder finds this
        // one.
        std::string pattern = (fs::temp_directory_path() / "fridge-export-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        fs::create_directories(scratch / "home" / "Documents");
        fs::create_directories(scratch / "out");
        ::setenv("HOME", (scratch / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (scratch / "home" / ".config").c_str(), 1);
        RefrigeratorWindow::SetUp();
        // Done once the application is running, so that the formats are registered anew before the
        // export looks for them.
        ResetFileFormatsForTests();
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        // One FASTA file per item, named by default.
        ThePreferenceTable().SetFlag("ExportSequencesUseDefaultNames", true);
        ThePreferenceTable().SetInteger("ExportSequencesFormat", 19054);
        ThePreferenceTable().SetPath("MRUforExportSequences", Path((scratch / "out").string()));
    }
    void TearDown() override
    {
        // The windows close first, while the preference store is still connected, since a closing
        // list writes its columns there. Only then is the table detached, and the folder goes
        // last.
        RefrigeratorWindow::TearDown();
        ThePreferenceTable().SetUserStore(nullptr);
        fs::remove_all(scratch);
    }
    std::set<std::string> Written() const
    {
        // Names are relative to the output folder and kept in a set, as a directory is listed in
        // no fixed order. Files in folders below it are found too, so an unexpected one makes the
        // comparison fail.
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(scratch / "out"))
            names.insert(fs::relative(entry.path(), scratch / "out").string());
        return names;
    }
    static void PressReturn()
    {
        // Character 13 is Return. The key is queued before the command is given, because the
        // command runs its dialog to the end before it comes back.
        EventRecord e{};
        e.what = keyDown;
        e.message = 13;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }

    fs::path scratch;
    std::unique_ptr<ExtendedAttributeStore> store;
};

TEST_F(RefrigeratorExport, AContigIsExportedAsItsFragments)
{
    Item contig = NewContig("Contig One", {"Left", "Right"});
    fridge->AppendChild(contig.Get(), false, true);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    List(doc)->SelectItem(contig.Get(), true);
    List(doc)->SelectItem(Child(*fridge, "Beta"), true);

    PressReturn(); // confirms the export options
    doc->HandleCommand(FreezerCommands::kExportSequences);

    // Three files for two selected items: the contig gives one for each of its fragments and none
    // for itself.
    EXPECT_EQ(Written(), (std::set<std::string>{"Beta.TXT", "Left.TXT", "Right.TXT"}));
    EXPECT_EQ(SelectedNames(*fridge), (std::vector<std::string>{"Contig One", "Beta"})) << "the selection stays";
    // The three fragments of the fixture and the contig are all still there: the export opens the
    // contig up for the files only and moves nothing.
    EXPECT_EQ(fridge->CountChildren(), 4);
}

} // namespace

// Keys typed into the window select by the beginning of a name: letters typed in quick succession
// make one prefix, a pause starts a new one, case counts, and Return or a prefix no name has
// leaves the selection alone.
TEST_F(RefrigeratorWindow, TypedLettersSelectTheItemWhoseNameBeginsWithThem)
{
    Item extra = NewFragment("Betamax");
    fridge->AppendChild(extra.Get(), false, true);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    // The clock moves only when the test moves it, so a slow machine cannot put a pause between
    // two letters by accident.
    Platform::UseVirtualClock(1000, 0);
    // Each step starts after a pause; its keys follow one another at once.
    const auto type = [this](const std::string& keys) {
        // Three double-click times without a key are long enough to end the prefix typed in the
        // step before.
        Platform::AdvanceVirtualClock(3 * GetDblTime());
        for (char key : keys) {
            EventRecord down{};
            down.what = keyDown;
            // The character sits in the low byte of the message and the key code in the one above
            // it. Only Return gets its key code, 36; for letters the character alone is used.
            down.message = static_cast<unsigned char>(key) | (key == '\r' ? (36u << 8) : 0u);
            ASSERT_EQ(Platform::PostEventRecord(down), noErr);
            EventRecord next{};
            // EventAvail looks at the queue without taking anything out, so the application
            // handles each event itself. At most 20 rounds keep a queue that refills from holding
            // the test up.
            for (int round = 0; round < 20 && EventAvail(everyEvent, &next); ++round)
                app->ProcessOneEvent();
            // One tick between letters, well within the time in which they still count as one
            // prefix.
            Platform::AdvanceVirtualClock(1);
        }
    };
    const struct {
        const char* keys;
        std::vector<std::string> selected;
    } steps[] = {
        {"G", {"Gamma"}},
        {"Betam", {"Betamax"}}, // B alone would choose Beta: the letters made one prefix
        {"Be", {"Beta"}},       // after the pause a new prefix
        {"al", {"Beta"}},       // case counts: no name begins with "al"
        {"\r", {"Beta"}},
        {"Alp", {"Alpha"}},
    };
    for (const auto& step : steps) {
        type(step.keys);
        EXPECT_EQ(SelectedNames(*fridge), step.selected) << step.keys;
    }
    Platform::UseRealClock();
}

// The view style is kept in the preferences between windows: a stored value that is no view
// style opens the list and stays stored; Option-clicks step list -> large icons -> small icons ->
// list, and each step is stored for the next window.
TEST_F(RefrigeratorWindow, TheViewStyleIsKeptAndOptionClicksStepThroughTheStyles)
{
    std::string folder = (fs::temp_directory_path() / "rwfinderstyle.XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // The test makes its own preference manager and gives it up again, so none may exist
    // beforehand.
    ASSERT_EQ(ThePreferenceManager(), nullptr);
    CreatePreferenceManager(folder);
    // Runs when the test body ends, also after a failed assertion. The manager is released before
    // its folder is deleted, so that it does not outlive its files.
    struct Release {
        std::string folder;
        ~Release()
        {
            ReleasePreferenceManager();
            fs::remove_all(folder);
        }
    } release{folder};
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    // Stored before the window opens, as the pane reads the style while it is being built.
    record.SetInt32(LegacyOffset::finderModeCommand, 12345);
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CFinderPane& pane = *doc->GetItemPane();
    EXPECT_EQ(pane.GetCurrentView(), pane.GetListView());
    EXPECT_EQ(record.Int32(LegacyOffset::finderModeCommand), 12345) << "an unknown style stays stored as it was";

    struct Step {
        long command;
        bool icons;
    };
    for (const Step& step : {Step{CIconPanorama::kLargeIcons, true}, Step{CIconPanorama::kSmallIcons, true},
                             Step{CFinderPane::kListView, false}}) {
        // The clicks go to the pane itself and each one moves on from the style the previous one
        // left, so the three steps form a full round back to the list.
        pane.HandleClick(Point{5, 5}, optionKey, 0);
        EXPECT_EQ(pane.GetViewCommand(), step.command);
        EXPECT_EQ(pane.GetCurrentView() == pane.GetIconView(), step.icons) << step.command;
        EXPECT_EQ(record.Int32(LegacyOffset::finderModeCommand), step.command);
    }
    // The next window opens in the style stored last.
    pane.HandleCommand(CIconPanorama::kSmallIcons);
    doc->GetWindow()->DoCloseBox();
    CFreezerDoc* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetItemPane()->GetCurrentView(), again->GetItemPane()->GetIconView());
    EXPECT_TRUE(again->GetItemPane()->GetIconView()->HasSmallIcons());
    again->GetItemPane()->HandleCommand(CFinderPane::kListView);
}

// Over the icon view the strip counts the items ("item." for one), the selected ones from two on,
// with thousands separators, and the free memory.
TEST_F(RefrigeratorWindow, TheIconViewsStripCountsTheItemsAndTheSelection)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CFinderPane& pane = *doc->GetItemPane();
    pane.HandleCommand(CIconPanorama::kLargeIcons);
    EXPECT_EQ(pane.CountText(), "3 items.");
    EXPECT_EQ(pane.SelectedText(), "");
    CAlignmentList one{HXCounted<CPersistentAlignment>::Share(Child(*fridge, "Alpha"))};
    // With false the earlier selection is kept: this call and the next together leave two items
    // selected.
    pane.SelectItems(one, false);
    EXPECT_EQ(pane.SelectedText(), "") << "one selected item is not counted";
    CAlignmentList two{HXCounted<CPersistentAlignment>::Share(Child(*fridge, "Beta"))};
    pane.SelectItems(two, false);
    EXPECT_EQ(pane.SelectedText(), "(2 items selected)");
    std::vector<std::string> texts = Drawn(doc);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3 items."), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "(2 items selected)"), texts.end());
    // The amount of free memory changes from run to run, so only the fixed ending of 16 characters
    // is compared, and something must stand before it.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.size() > 16 && text.substr(text.size() - 16) == " bytes RAM free.";
    }));
    // The strip leaves the icons below it.
    const auto inWindow = [](CPane& view) {
        LongRect frame{};
        view.GetFrame(&frame);
        Rect rect{};
        view.FrameToWindowRect(&frame, &rect);
        return rect;
    };
    EXPECT_EQ(inWindow(*pane.GetIconView()->GetScrollPane()).top - inWindow(pane).top, CFinderPane::kHeaderHeight);
    // Writes a picture only when the variable names a folder. Drawing then goes to the recording
    // screen and to the image at once, and the screen is put back before the image is gone.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 900});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        (void)Drawn(doc);
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/refrigerator-icon-counts.png"));
    }

    Item lone = NewItem(4, "Lone");
    fridge->AppendChild(lone.Get(), false, true);
    // 1,231 children are just enough to need a thousands separator in the count.
    for (int k = 0; k < 1231; ++k)
        lone->AppendChild(NewFragment("f" + std::to_string(k)).Get(), false, true);
    pane.SetRoot(lone.Get());
    EXPECT_EQ(pane.CountText(), "1,231 items.");
    Item single = NewItem(4, "Single");
    single->AppendChild(NewFragment("only").Get(), false, true);
    pane.SetRoot(single.Get());
    EXPECT_EQ(pane.CountText(), "1 item.");
    Item none = NewItem(4, "None");
    pane.SetRoot(none.Get());
    EXPECT_EQ(pane.CountText(), "0 items.");
    // The pane goes back to the fixture's refrigerator before the other trees are released, so it
    // does not show items of a released tree.
    pane.SetRoot(fridge.Get());
    pane.HandleCommand(CFinderPane::kListView);
    lone->ReleaseTree();
    single->ReleaseTree();
}

// In the list the arrows move the selection: down with nothing selected takes the first row, on
// the last row it stays there, with Shift it extends; up mirrors it. The delete keys ask the
// project window to remove the selected items.
TEST_F(RefrigeratorWindow, ArrowsMoveTheListsSelectionAndDeleteAsksTheProjectWindow)
{
    CFreezerDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CFinderPane& pane = *doc->GetItemPane();
    // The key is given by its code alone, with character 0: 125 is the down arrow, 126 the up
    // arrow, 51 and 117 the two delete keys.
    const auto key = [&pane](std::uint8_t keyCode, EventModifiers modifiers = 0) {
        EventRecord event{};
        event.what = keyDown;
        event.message = UInt32(keyCode) << 8;
        event.modifiers = modifiers;
        pane.HandleKeyDown(0, keyCode, &event);
    };
    List(doc)->DeselectAll();
    // The rows by name: Alpha, Beta, Gamma.
    struct Step {
        std::uint8_t keyCode;
        EventModifiers modifiers;
        std::vector<std::string> selected;
    };
    // The steps build on one another. After Shift has extended Beta to Gamma, a plain down arrow
    // goes on from the lower end and stays on Gamma, the last row; the way up does the same
    // towards Alpha.
    const Step steps[] = {
        {125, 0, {"Alpha"}}, {125, 0, {"Beta"}}, {125, shiftKey, {"Beta", "Gamma"}}, {125, 0, {"Gamma"}},
        {125, 0, {"Gamma"}}, {126, 0, {"Beta"}}, {126, shiftKey, {"Beta", "Alpha"}}, {126, 0, {"Alpha"}},
        {126, 0, {"Alpha"}},
    };
    for (const Step& step : steps) {
        key(step.keyCode, step.modifiers);
        std::vector<std::string> selected = SelectedNames(*fridge);
        std::vector<std::string> expected = step.selected;
        // Both lists are sorted, because this test is about which rows are selected and not in
        // what order they were taken.
        std::sort(selected.begin(), selected.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(selected, expected) << int(step.keyCode) << (step.modifiers ? " with Shift" : "");
    }
    List(doc)->DeselectAll();
    key(126);
    EXPECT_EQ(SelectedNames(*fridge), std::vector<std::string>{"Gamma"}) << "up with nothing selected takes the last row";

    // Takes the project document's place and merely notes the commands it is sent. Inside this
    // test its variable hides the fixture's project item of the same name.
    class ProjectStandIn : public CBureaucrat, public ProjectSaveDocument {
    public:
        void HandleCommand(long command) override { commands.push_back(command); }
        bool HasWindow() const override { return false; }
        std::string WindowTitle() const override { return {}; }
        bool GetDatabaseFile(FSSpec*) const override { return false; }
        void SetSaveName(const std::string&) override {}
        std::vector<long> commands;
    } project;
    SetTheProjectDoc(&project);
    key(51);
    key(117);
    SetTheProjectDoc(nullptr);
    EXPECT_EQ(project.commands, (std::vector<long>{CFinderPane::kRemoveItemsCommand, CFinderPane::kRemoveItemsCommand}));
    EXPECT_EQ(ChildNames(*fridge).size(), 3u) << "the pane itself removes nothing";
}
