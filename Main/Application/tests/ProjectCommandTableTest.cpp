// The project window's menu enabling as a table over selections (nothing selected, one fragment
// that is or is not a reference, one contig with and without a reference, several items, every
// item, each binning mode), the item commands as the real menu bar offers them, the facts read
// from a real project's selection, and the command table: its own commands, commands other
// libraries register, and unknown numbers going on along the chain of command to the application.
#include "Main/Application/tests/ApplicationFixture.h"
#include "Main/Application/ProjectCommandTable.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using ApplicationTest::Answer;

using Item = HXCounted<CPersistentAlignment>;
using Facts = ProjectSelectionFacts;

// Fills in just the counts and the assembly mode; every other fact stays at the default that
// ProjectSelectionFacts gives it. A row built from this alone, such as Selection(2, 3), says how
// many items are selected but nothing about their kind.
Facts Selection(std::int32_t selected, std::int32_t total, std::int32_t mode = 0)
{
    Facts facts;
    facts.selected = selected;
    facts.total = total;
    facts.assemblyMode = mode;
    return facts;
}

// One of three items is selected, so the rows built from this stay clear of both the
// nothing-selected and the every-item cases.
Facts OneFragment(bool reference, bool canRevert)
{
    Facts facts = Selection(1, 3);
    // The combined flag is a stored field that nothing here works out from the fragment flag, so
    // both have to be set together.
    facts.selectionHasFragment = facts.selectionHasFragmentOrContig = true;
    facts.single.isReference = reference;
    facts.single.canRevert = canRevert;
    return facts;
}

// The reference goes into two facts, one about the whole selection and one about the single item.
// With false the table expects 11165 and 11625 to be disabled, with true enabled.
Facts OneContig(bool withReference)
{
    Facts facts = Selection(1, 3);
    facts.selectionHasContig = facts.selectionHasFragmentOrContig = true;
    facts.selectionHasContigWithReference = withReference;
    facts.single.hasChildren = true;
    facts.single.isContig = true;
    facts.single.contigHasReference = withReference;
    return facts;
}

// Describes a refrigerator that holds something: it has children, yet neither the fragment nor the
// contig flag is set. The table therefore expects 11411 to be enabled, as for a contig, but 6080
// and 10300 to be disabled.
Facts OneRefrigerator()
{
    Facts facts = Selection(1, 3);
    facts.single.hasChildren = true;
    facts.single.isRefrigerator = true;
    return facts;
}

// The two command lists are partial: a number in neither list is not checked by the row. In checks
// the bool is the expected mark, and the command must have an entry in the result, so false means
// a mark explicitly cleared and not one left unmentioned.
struct EnablingCase {
    const char* name;
    Facts facts;
    std::vector<long> enabled;
    std::vector<long> disabled;
    std::vector<std::pair<long, bool>> checks;
};

class Enabling : public testing::TestWithParam<EnablingCase> {};

TEST_P(Enabling, FollowsTheSelection)
{
    const EnablingCase& c = GetParam();
    // The rules are a function of the facts alone, so these cases need no application, project or
    // window.
    const ProjectMenuState state = ProjectMenuEnabling(c.facts);
    for (long command : c.enabled)
        EXPECT_TRUE(state.enabled.count(command)) << command << " should be enabled";
    for (long command : c.disabled)
        EXPECT_FALSE(state.enabled.count(command)) << command << " should be disabled";
    for (const auto& [command, checked] : c.checks) {
        // The assertion has to come before at(), which would throw for a missing command instead
        // of reporting which one it was.
        ASSERT_TRUE(state.checks.count(command)) << command << " should have its mark set or cleared";
        EXPECT_EQ(state.checks.at(command), checked) << command;
    }
    // Whatever the selection, the always-enabled commands and the tools are there, and Close is
    // never among the enabled.
    for (std::size_t index = 0; index < kAlwaysEnabledProjectCommandCount; ++index)
        EXPECT_TRUE(state.enabled.count(kAlwaysEnabledProjectCommands[index])) << kAlwaysEnabledProjectCommands[index];
    // These must be enabled in every row, even with 0 of 0 items, so none of them can go into a
    // row's disabled list.
    for (long command : {10041L, 15542L, 10040L, 11269L, 11270L, 11148L, 11900L, 11262L, 100363L})
        EXPECT_TRUE(state.enabled.count(command)) << command;
    EXPECT_FALSE(state.enabled.count(4));
}

// Neighbouring rows differ in one fact to pin down one rule. With 2 of 3 items selected 11152 is
// enabled, with 3 of 3 it is disabled and 11150 is enabled. One item of three in mode 0 leaves
// 11152 enabled, while modes 1 and 2 disable it; 11901 is disabled in mode 1 only.
const EnablingCase kEnablingCases[] = {
    {"NothingSelected", Selection(0, 3), {11901}, {10090, 11405, 19000, 11152, 9975, 11410, 11180, 19694, 10051},
     {{11180, false}}},
    {"NoProject", Selection(0, 0), {}, {10090, 11152, 19193}, {{11180, false}}},
    {"OneFragment", OneFragment(false, false), {10090, 11405, 9975, 11410, 11180, 3600, 6080, 11555, 19191, 11152, 11177},
     {11183, 1053, 11411, 10300, 11162, 19015}, {{11180, false}}},
    {"OneReferenceFragment", OneFragment(true, true), {11180, 11183, 1053}, {11411}, {{11180, true}}},
    {"OneContig", OneContig(false), {11411, 10300, 11160, 11162, 11164, 11161, 11172, 11174, 10310, 10200, 19015, 6080, 11177},
     {11410, 3600, 11165, 11625, 11175, 11623, 11555, 19191}, {{11180, false}}},
    {"OneContigWithReference", OneContig(true), {11165, 11625, 11175, 11623, 11624}, {}, {{11180, false}}},
    {"OneRefrigerator", OneRefrigerator(), {11411, 9975}, {6080, 10300, 11160, 11177}, {{11180, false}}},
    {"TwoItems", Selection(2, 3), {9975, 11152, 19694}, {11410, 11411, 11180, 3600, 6080}, {{11180, false}}},
    {"EveryItem", Selection(3, 3), {11150}, {11152}, {}},
    {"BinningByName", Selection(1, 3, 1), {}, {11152, 11901}, {}},
    {"BinningByMID", Selection(1, 3, 2), {11901}, {11152}, {}},
    // Screen for Vectors waits for a usable vector, whether or not the window is active.
    {"ActiveWindowWithoutVector", [] { Facts f = Selection(2, 2); f.documentActive = true; return f; }(), {}, {10051}, {}},
    {"VectorCriteria", [] { Facts f = Selection(1, 2); f.vectorCriteriaSet = true; return f; }(), {10051}, {}, {}},
};

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ProjectWindow, Enabling, testing::ValuesIn(kEnablingCases),
                         [](const testing::TestParamInfo<EnablingCase>& info) { return std::string(info.param.name); });

// The application of the command table's tests: it notes the commands that reach it.
class CommandNotingGelApp : public CGelApp {
public:
    // Notes the number first and then lets the real application handle it, so behaviour is
    // unchanged. An empty list after a command was sent to the document means that the document
    // did not pass it on.
    void HandleCommand(long command) override
    {
        commands.push_back(command);
        CGelApp::HandleCommand(command);
    }
    // Numbers in order of arrival; they pile up until a test clears them.
    std::vector<long> commands;
};

class ProjectCommandTable : public ApplicationTest::ApplicationFixture<CommandNotingGelApp> {
protected:
    // Builds three top-level items: a contig with one read inside, a fragment and an empty
    // refrigerator. The items are appended straight to the model, so the list is refreshed last,
    // when all of them are in place.
    void SetUp() override
    {
        StartApplication("", "always alert * -> item 1");
        CreateUntitledProject(*app);
        root = app->GetProject()->GetRootFolder();
        contig = Add(app->GetProject()->NewContigHandle(), *root, "Contig[0001]");
        // This read sits below the contig, so it does not count towards the total of 3, but it is
        // what gives the contig children.
        Add(app->GetProject()->NewFragmentHandle(), *contig, "in-contig");
        fragment = Add(app->GetProject()->NewFragmentHandle(), *root, "Beta");
        fridge = Add(Item::Adopt(app->GetProject()->NewRefrigerator()), *root, "Cold");
        TheProjectGelsDoc()->RefreshItemList();
    }
    // The handle ends with this call, so the returned pointer relies on the parent keeping the
    // item.
    static CPersistentAlignment* Add(Item item, CPersistentAlignment& parent, const std::string& name)
    {
        if (!item->GetData()->IsContig() && !item->GetData()->IsFreezer()) {
            const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTAC");
            // Both lengths come from the encoded sequence, so the trimmed length equals the full
            // one and the letters can be changed without another edit.
            item->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
            item->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        }
        item->Rename(name, false);
        parent.AppendChild(item.Get(), true, true);
        return item.Get();
    }
    // Asks the current document each time, so no test depends on a view it fetched earlier.
    CFinderView* View() { return TheProjectGelsDoc()->GetItemPane()->GetCurrentView(); }

    // Borrowed pointers into the project made in SetUp; they are not to be used once a test has
    // replaced that project.
    CPersistentAlignment* root = nullptr;
    CPersistentAlignment* contig = nullptr;
    CPersistentAlignment* fragment = nullptr;
    CPersistentAlignment* fridge = nullptr;
};

TEST_F(ProjectCommandTable, FactsAreReadFromTheProjectsSelection)
{
    struct Case {
        const char* name;
        // Holds the fixture's pointers, which are null until SetUp has run, so the table is built
        // inside the test body.
        std::vector<CPersistentAlignment*> select; // in this order
        std::int32_t selected;
        bool hasFragment, hasContig, singleHasChildren, singleIsContig, singleIsRefrigerator;
    };
    // In the last row the single-item facts follow the item selected first: the selection has a
    // contig, yet singleIsContig and singleHasChildren are false because the fragment came before
    // it.
    const Case cases[] = {
        {"none", {}, 0, false, false, false, false, false},
        {"the fragment", {fragment}, 1, true, false, false, false, false},
        {"the contig", {contig}, 1, false, true, true, true, false},
        {"the refrigerator", {fridge}, 1, false, false, false, false, true},
        {"fragment then contig: the fragment is first", {fragment, contig}, 2, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Selecting adds to what is already selected, as the row with two items shows, so each row
        // has to start from nothing.
        View()->DeselectAll();
        for (CPersistentAlignment* item : c.select)
            View()->SelectItem(item, true);
        const Facts facts = SelectionFactsOf(root, 0, false);
        EXPECT_EQ(facts.total, 3) << c.name;
        EXPECT_EQ(facts.selected, c.selected) << c.name;
        EXPECT_EQ(facts.selectionHasFragment, c.hasFragment) << c.name;
        EXPECT_EQ(facts.selectionHasContig, c.hasContig) << c.name;
        // With nothing selected there is no item for the single-item facts to describe, so they
        // are left unchecked.
        if (c.selected > 0) {
            EXPECT_EQ(facts.single.hasChildren, c.singleHasChildren) << c.name;
            EXPECT_EQ(facts.single.isContig, c.singleIsContig) << c.name;
            EXPECT_EQ(facts.single.isRefrigerator, c.singleIsRefrigerator) << c.name;
        }
    }
}

TEST_F(ProjectCommandTable, SelectionCommandsActOnTheListAndTheMenusFollow)
{
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    // Reads the selection from the project's items at every call, so each check sees what the
    // command did to the model.
    auto selectedCount = [&] { return SelectionFactsOf(root, 0, false).selected; };
    doc->HandleCommand(::ProjectCommands::kSelectAll);
    EXPECT_EQ(selectedCount(), 3);
    doc->HandleCommand(::ProjectCommands::kInvertSelection);
    EXPECT_EQ(selectedCount(), 0);
    View()->SelectItem(fragment, true);
    // Of three items only the fragment was selected, so inverting leaves the contig and the
    // refrigerator, which makes 2.
    doc->HandleCommand(::ProjectCommands::kInvertSelection);
    EXPECT_EQ(selectedCount(), 2);
    EXPECT_EQ(fragment->GetSelectionStamp(), 0);
    doc->HandleCommand(::ProjectCommands::kSelectNone);
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_TRUE(app->commands.empty()) << "the document took them all";

    // The menu bar hears what the rules say for the real selection.
    class RecordingBartender : public CBartender {
    public:
        RecordingBartender() : CBartender(1) {}
        // Enabling inserts and disabling erases, so the set holds the commands whose last call was
        // an enable.
        void EnableCommand(long command) override { enabled.insert(command); }
        void DisableCommand(long command) override { enabled.erase(command); }
        std::set<long> enabled;
    } recording;
    // The global is swapped only around the enabling pass and put back before any check, because
    // the recorder is a local object and must not stay installed after the test ends. No assertion
    // that could return early belongs between the two assignments.
    CBartender* real = gBartender;
    gBartender = &recording;
    View()->SelectItem(fragment, true);
    // Putting 4 in beforehand makes the later check meaningful: it passes only if the pass
    // actively disables the command, not merely if it never enables it.
    recording.enabled.insert(4); // the close command as the bases leave it
    doc->EnableCommands();
    gBartender = real;
    EXPECT_TRUE(recording.enabled.count(11410)) << "rename: one item without children";
    EXPECT_TRUE(recording.enabled.count(::ProjectCommands::kSelectAll));
    EXPECT_FALSE(recording.enabled.count(4)) << "Close stays disabled in the project window";
    EXPECT_FALSE(recording.enabled.count(10300)) << "no contig selected";
}

// The same number is sent twice, first unregistered and then registered, so the only difference
// between the two outcomes is the table entry.
TEST_F(ProjectCommandTable, RegisteredCommandsRunAndUnknownOnesGoOnToTheApplication)
{
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    constexpr long kPluggedIn = 19999; // a command number no library of this program registers
    std::vector<std::string> ran;
    ASSERT_FALSE(HasProjectCommand(kPluggedIn));
    doc->HandleCommand(kPluggedIn);
    EXPECT_EQ(app->commands, (std::vector<long>{kPluggedIn})) << "not in the table: up the chain";

    RegisterProjectCommand(kPluggedIn, [&](CProjectGelsDoc& document, long command) {
        // Comparing addresses shows that the handler is given the very document the command was
        // sent to.
        ran.push_back(std::to_string(command) + (&document == doc ? " on the document" : " elsewhere"));
    });
    // Drops the 19999 noted in the first half; otherwise the later check for an empty list would
    // fail.
    app->commands.clear();
    doc->HandleCommand(kPluggedIn);
    EXPECT_EQ(ran, (std::vector<std::string>{"19999 on the document"}));
    EXPECT_TRUE(app->commands.empty());
    // Registering a null handler removes the entry. This is needed because the handler refers to
    // locals of this test, and the table would otherwise keep it after they are gone.
    RegisterProjectCommand(kPluggedIn, nullptr);
    EXPECT_FALSE(HasProjectCommand(kPluggedIn));
}

// The item commands of the project window as the real menu bar shows them after the enabling pass
// a click in the bar runs: Get Info is always offered (with nothing selected it is the project's
// own information), the label menu only with a selection.
struct ItemCommandCase {
    const char* name;
    // "Beta" stands for the fragment; any other name is taken as the contig.
    std::vector<const char*> selected;
    bool labelMenu;
    // The complete list: an item not named here must have no information window after the command.
    std::vector<const char*> informationFor; // "" the project's root
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ItemCommandEnabling : public ProjectCommandTable, public testing::WithParamInterface<ItemCommandCase> {
protected:
    // Item 0 stands for the menu as a whole, and an enabled item in a disabled menu cannot be
    // chosen, so both are asked. A command found in no menu leaves the handle null and counts as
    // not offered.
    bool MenuOffers(long command)
    {
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(command, &menuID, &menu, &item);
        return menu && IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, item);
    }
    // A press on the menu's title, the pointer moved to the item and released there.
    void ChooseFromMenuBar(long command)
    {
        ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(command));
        // The posted events are handled one at a time here. The fixed number of steps lets the
        // test end whatever the queue holds.
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }
};

TEST_P(ItemCommandEnabling, GetInfoIsAlwaysOfferedAndTheLabelsOnlyForASelection)
{
    const ItemCommandCase& c = GetParam();
    ASSERT_EQ(gDesktop->GetTopWindow(), TheProjectGelsDoc()->GetWindow());
    View()->DeselectAll();
    for (const char* name : c.selected)
        View()->SelectItem(std::string(name) == "Beta" ? fragment : contig, true);
    // The checks below read the state of the menu items, which would still be that from before the
    // selection without this pass.
    gBartender->PrepareMenusForUpdate();
    EXPECT_TRUE(MenuOffers(11201));
    MenuHandle labels = GetMenuHandle(120);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(MenuOffers(10140), c.labelMenu) << "the Project menu's Label item";
    EXPECT_EQ(IsMenuItemEnabled(labels, 1), c.labelMenu) << "the label menu's first label";

    ChooseFromMenuBar(11201);
    // Goes through all three possible items, not just the expected ones, so a window opened for
    // the wrong item is caught too.
    for (const char* name : {"", "Beta", "Contig[0001]"}) {
        CPersistentAlignment* item = std::string(name).empty() ? root : std::string(name) == "Beta" ? fragment : contig;
        const bool wanted = std::find_if(c.informationFor.begin(), c.informationFor.end(), [&](const char* w) {
                                // Converted to a string because comparing two char pointers would
                                // compare addresses, not text.
                                return std::string(w) == name;
                            }) != c.informationFor.end();
        EXPECT_EQ(item->Windows().GetInfoWindow() != nullptr, wanted) << "information window of '" << name << "'";
    }
}

// With both items selected one command opens two windows, and with nothing selected it opens only
// the one of the root.
INSTANTIATE_TEST_SUITE_P(ProjectWindow, ItemCommandEnabling,
                         testing::Values(ItemCommandCase{"NothingSelected", {}, false, {""}},
                                         ItemCommandCase{"OneFragment", {"Beta"}, true, {"Beta"}},
                                         ItemCommandCase{"FragmentAndContig", {"Beta", "Contig[0001]"}, true,
                                                         {"Beta", "Contig[0001]"}}),
                         [](const testing::TestParamInfo<ItemCommandCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectCommandTable, TheTopLevelListingNamesKindsAndRecords)
{
    const std::string listing = TopLevelItemListing(*root);
    auto id = [](CPersistentAlignment* item) { return std::to_string(item->GetData()->GetDBRecord()->GetRecordID()); };
    // One line per top-level item in the list's order.
    std::string expected;
    // Children are numbered from 1, so the last index is the count itself.
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index) {
        CPersistentAlignment* item = root->GetChild(index);
        const char* kind = item == contig ? "Contig:" : item == fridge ? "Refrigerator:" : "Fragment:";
        // The kind runs straight into the name, two spaces come before the ID, and each line, the
        // last included, ends in a carriage return. A fragment Beta with record 7 would give
        // "Fragment:Beta  ID(7)\r".
        expected += kind + item->GetName() + "  ID(" + id(item) + ")\r";
    }
    EXPECT_EQ(listing, expected);
    // The loop above would expect an empty text from an empty root, so these three checks make
    // sure that the items really are listed.
    EXPECT_NE(listing.find("Contig:Contig[0001]  ID(" + id(contig) + ")\r"), std::string::npos);
    EXPECT_NE(listing.find("Fragment:Beta  ID(" + id(fragment) + ")\r"), std::string::npos);
    EXPECT_NE(listing.find("Refrigerator:Cold  ID(" + id(fridge) + ")\r"), std::string::npos);
    // The new project has its own root, so it is fetched from the application again instead of
    // using the fixture's pointer.
    CreateUntitledProject(*app);
    EXPECT_EQ(TopLevelItemListing(*app->GetProject()->GetRootFolder()), "") << "an empty project lists nothing";
}

} // namespace
