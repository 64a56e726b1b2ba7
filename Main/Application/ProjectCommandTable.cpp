/*
 * Decides which project window commands the menus offer and carries out the one chosen.
 * SelectionFactsOf reduces the project's selection to a small set of facts in one walk over the
 * top-level items, and ProjectMenuEnabling turns those facts into enabled commands and check marks
 * without touching the project. Running a command is separate: DispatchProjectCommand looks it up
 * in a table of handlers that is built on first use and can be changed through
 * RegisterProjectCommand. Enabling and handling are tied only by the command number, so a new
 * command needs attention in both.
 */
#include "Main/Application/ProjectCommandTable.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectImports.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/FileDialogs.h"

#include <string>

// These are added before the early return for an empty selection, so they stay enabled whatever is
// selected.
const long kAlwaysEnabledProjectCommands[] = {11610, 10000, 10001, 10002, 10074, 10083, 10081, 10087,
                                              10084, 10108, 10082, 10078, 10079, 20231, 15555, 15554,
                                              15540, 15541, 15543, 15544, 15545, 15550, 11400};
const std::size_t kAlwaysEnabledProjectCommandCount = std::size(kAlwaysEnabledProjectCommands);

ProjectMenuState ProjectMenuEnabling(const ProjectSelectionFacts& facts)
{
    // Commands are only ever added, never taken away, so a number may appear under several
    // conditions: 10300 comes from a single contig with children and again from a selection with a
    // contig in it. To keep a command disabled, every place that adds it must be ruled out.
    ProjectMenuState state;
    auto enable = [&state](std::initializer_list<long> commands) { state.enabled.insert(commands); };
    if (facts.selected > 0)
        enable({10090});
    if (facts.selectionHasContigWithReference)
        enable({11623, 11624, 11625});
    if (facts.selectionHasFragmentOrContig)
        enable({11177, 11178, 11179});
    enable({10041, 15542, 10040});
    state.enabled.insert(std::begin(kAlwaysEnabledProjectCommands), std::end(kAlwaysEnabledProjectCommands));
    enable({11269, 11270, 11148, 11900});
    if (facts.selectionHasFragment)
        enable({19191, 19192});
    if (facts.selected > 0)
        enable({19193, 19194, 19694});
    enable({11167, 11435, 11262, 11261, 11263, 11264, 11265, 11266, 11268, 11267, 100363, 100361, 100362});
    if (facts.assemblyMode == 0 || facts.assemblyMode == 2)
        enable({11901});
    // Everything below needs at least one selected item. The check mark is set to false rather
    // than left out, so that the state has an entry for it on this path too.
    if (facts.selected == 0) {
        state.checks[ProjectCommands::kReferenceSequence] = false;
        return state;
    }
    enable({11405, 11420, 11421, 15005, 15000, 15002, 11170, 19010, 19000, 19001, 9975, 9976, 11159, 9985, 11422});
    if (facts.selectionHasFragment)
        enable({11555});
    // The facts in single describe the earliest selected item even when several are selected, so
    // they may be used only inside this branch.
    if (facts.selected == 1) {
        const ProjectSelectionFacts::Single& single = facts.single;
        if (!single.hasChildren) {
            enable({11410, 11180, 3600});
            // Only a lone item without children can show the check mark; the other paths set it to
            // false.
            state.checks[ProjectCommands::kReferenceSequence] = single.isReference;
            if (single.isReference)
                enable({11183});
            if (single.canRevert)
                enable({1053});
        } else {
            enable({11411});
            state.checks[ProjectCommands::kReferenceSequence] = false;
            if (single.isContig)
                enable({10300});
        }
        // Asked apart from the children test above, so these add to it: a lone contig with
        // children and a reference gets 11411 and 10300 as well as this list and the three
        // commands below.
        if (single.isContig) {
            enable({11160, 11162, 11164, 11161, 11172, 11174});
            if (single.contigHasReference)
                enable({11165, 11625, 11175});
        }
        if (!single.isRefrigerator)
            enable({6080});
    } else {
        state.checks[ProjectCommands::kReferenceSequence] = false;
    }
    // Without a usable vector there is nothing to screen for.
    if (facts.vectorCriteriaSet)
        enable({10051});
    // Something must be left unselected: with 4 of 5 items selected the command is on, with 5 of 5
    // it is off.
    if (facts.assemblyMode == 0 && facts.selected < facts.total)
        enable({11152});
    enable({11150, 11109, 11151, 11149, 11181});
    if (facts.selectionHasContig)
        enable({10310, 10300, 10200, 19015});
    return state;
}

ProjectSelectionFacts SelectionFactsOf(CPersistentAlignment* root, std::int32_t assemblyMode, bool documentActive)
{
    ProjectSelectionFacts facts;
    facts.documentActive = documentActive;
    facts.assemblyMode = assemblyMode;
    // The manager's existence is tested first, so it is not asked for when there is none.
    facts.vectorCriteriaSet = VectorMgrExists() && TheVectorMgr().HasUsableVector();
    // Without a root the counts stay at their defaults, but the mode and vector facts are already
    // filled in.
    if (!root)
        return facts;
    facts.total = root->CountChildren();
    // The pass runs before every menu opens, over every top-level item: it walks the loaded
    // children once and reads each item's kind once, and looks for a contig's reference only
    // until one is found.
    root->LoadItemTree();
    CPersistentAlignment* first = nullptr;
    std::int32_t firstStamp = 0;
    // Each item is read from three objects (its data, the item with its selection stamp, its record
    // with its kind), each found through the one before, so a large project's pass used to wait
    // for memory three times an item in turn. The objects of the items a little ahead are asked
    // for early: the data of the item kAhead * 2 on, the item and record of the one kAhead on
    // (its data has arrived by then), so the waits overlap.
    const std::vector<CPersistentAlignmentData*>& children = root->GetData()->Children().Items();
    constexpr std::size_t kAhead = 8;
    const std::size_t count = children.size();
    // The loop asks only for items 16 or more places ahead, so the first 16 are asked for here;
    // with 5 children just those 5 are.
    for (std::size_t at = 0; at < std::min(count, 2 * kAhead); ++at)
        __builtin_prefetch(children[at]);
    for (std::size_t at = 0; at < count; ++at) {
        // At item 0 this asks for the data of item 16, and the next step for the owner and record
        // of item 8. Both tests keep the index inside the list near its end.
        if (at + 2 * kAhead < count)
            __builtin_prefetch(children[at + 2 * kAhead]);
        if (at + kAhead < count)
            if (const CPersistentAlignmentData* ahead = children[at + kAhead]) {
                // A prefetch is only a hint, but GetOwner and GetRecord are called on the data
                // itself, hence the null test before them.
                __builtin_prefetch(ahead->GetOwner());
                __builtin_prefetch(ahead->GetRecord());
            }
        CPersistentAlignmentData* childData = children[at];
        CPersistentAlignment* item = childData ? childData->GetOwner() : nullptr;
        // A stamp of zero or less means the item is not selected.
        if (!item || item->GetSelectionStamp() <= 0)
            continue;
        ++facts.selected;
        // Kind 2 is a contig and kind 3 a fragment; an item of another kind counts only towards
        // the number selected.
        const std::int32_t kind = childData->GetKind();
        const bool contig = kind == 2;
        const bool fragment = kind == 3;
        facts.selectionHasFragment |= fragment;
        facts.selectionHasContig |= contig;
        facts.selectionHasFragmentOrContig |= contig || fragment;
        if (contig && !facts.selectionHasContigWithReference)
            facts.selectionHasContigWithReference = item->GetReferenceItem() != nullptr;
        // The first of the project's selection: the one selected earliest.
        if (!first || item->GetSelectionStamp() < firstStamp) {
            // With stamps 7, 3 and 5 in list order, the item stamped 3 wins; between equal stamps
            // the one earlier in the list stays.
            first = item;
            firstStamp = item->GetSelectionStamp();
        }
    }
    if (first) {
        CPersistentAlignmentData* data = first->GetData();
        facts.single.hasChildren = first->CountChildren() > 0;
        facts.single.isReference = data->IsReferenceSequence();
        // Whether the item can revert is asked only when it has no children.
        facts.single.canRevert = !facts.single.hasChildren && data->CanRevert();
        facts.single.isContig = data->IsContig();
        facts.single.contigHasReference = data->IsContig() && first->GetReferenceItem() != nullptr;
        facts.single.isRefrigerator = data->IsFreezer();
    }
    return facts;
}

namespace {

std::map<long, ProjectCommandHandler>& Handlers()
{
    // The table is filled through the local map. Code run from this initializer must not call
    // RegisterProjectCommand, which would enter Handlers() again before the static is ready.
    static std::map<long, ProjectCommandHandler> handlers = [] {
        std::map<long, ProjectCommandHandler> built;
        // Makes a handler from a view method. The pane and view are looked up when the command
        // runs, and without either it does nothing.
        auto onView = [](void (CFinderView::*action)()) {
            return [action](CProjectGelsDoc& doc, long) {
                if (CFinderPane* pane = doc.GetItemPane())
                    if (CFinderView* view = pane->GetCurrentView())
                        (view->*action)();
            };
        };
        built[ProjectCommands::kSelectAll] = onView(&CFinderView::SelectAll);
        built[ProjectCommands::kSelectNone] = onView(&CFinderView::DeselectAll);
        built[ProjectCommands::kInvertSelection] = onView(&CFinderView::InvertSelection);
        built[ProjectCommands::kRefreshList] = [](CProjectGelsDoc& doc, long) { doc.RefreshItemList(); };
        // A copy of the handler: replacing kRefreshList later leaves this command as it is.
        built[ProjectCommands::kRefreshListAgain] = built[ProjectCommands::kRefreshList];
        built[ProjectCommands::kRedrawItemPane] = [](CProjectGelsDoc& doc, long) {
            if (CFinderPane* pane = doc.GetItemPane())
                pane->InvalidateFrame();
        };
        built[ProjectCommands::kSelectRevertible] = [](CProjectGelsDoc& doc, long) {
            if (CFinderPane* pane = doc.GetItemPane())
                pane->SelectRevertibleItems();
        };
        built[ProjectCommands::kListTopLevelItems] = [](CProjectGelsDoc&, long) {
            ShowMessageAlertString(TopLevelItemListing(CurrentProjectRoot()));
        };

        built[ProjectCommands::kListSessions] = [](CProjectGelsDoc&, long) {
            // The ids are expected joined by semicolons; each semicolon becomes a carriage return,
            // so "12;15" is shown on two lines.
            std::string text = JoinSessionIds(CurrentProject().GetDeroraraduvSessions());
            for (char& c : text)
                if (c == ';')
                    c = '\r';
            ShowMessageAlertString(text);
        };
        // Order decides who wins: entries set here replace those above for the same number, and
        // the import loop below replaces both.
        ProjectWindowCommands::RegisterProjectWindowCommands(built);
        // The import commands go through the document's one door for imports.
        for (const long command : {ProjectCommands::kImportSequenceFiles, ProjectCommands::kImportAlignedFasta,
                                   ProjectCommands::kImportFromProject, 20231L, ProjectCommands::kImportFolder,
                                   ProjectCommands::kImportContigExpressProject, ProjectCommands::kImportUWProjectFiles,
                                   ProjectCommands::kImportCafFile, ProjectCommands::kImportAceFile})
            built[command] = [](CProjectGelsDoc& doc, long command) { (void)doc.DoImportCommand(command); };
        return built;
    }();
    return handlers;
}

} // namespace

void RegisterProjectCommand(long command, ProjectCommandHandler handler)
{
    // An empty handler removes the command, after which dispatching treats its number as unknown.
    if (handler)
        Handlers()[command] = std::move(handler);
    else
        Handlers().erase(command);
}

bool HasProjectCommand(long command)
{
    // Looks in the table alone, so a template menu command that nobody registered gives false,
    // although DispatchProjectCommand would run it.
    return Handlers().count(command) > 0;
}

bool DispatchProjectCommand(CProjectGelsDoc& document, long command)
{
    // The table is searched first, so a registered handler takes precedence over a template item
    // with the same number.
    const auto found = Handlers().find(command);
    if (found == Handlers().end()) {
        // An item of the template menu names a template to import.
        std::int32_t templateIndex = 0;
        // The call also fills in templateIndex. False tells the caller that the command was not
        // handled here.
        if (!ProjectWindowCommands::IsTemplateMenuCommand(command, templateIndex))
            return false;
        ProjectWindowCommands::ImportTemplateAt(templateIndex);
        return true;
    }
    // A copy: a handler may register or remove commands while it runs.
    const ProjectCommandHandler handler = found->second;
    handler(document, command);
    // True means that a handler was found and run, not that its work succeeded.
    return true;
}

std::string TopLevelItemListing(CPersistentAlignment& root)
{
    std::string text;
    // Children count from 1; an empty place is skipped.
    for (std::int32_t index = 1; index <= root.CountChildren(); ++index) {
        CPersistentAlignment* item = root.GetChild(index);
        if (!item)
            continue;
        CPersistentAlignmentData* data = item->GetData();
        // Whatever is neither a contig nor a freezer is listed as a fragment.
        text += data->IsContig() ? "Contig:" : data->IsFreezer() ? "Refrigerator:" : "Fragment:";
        text += item->GetName();
        // A contig named A with record ID 7 gives "Contig:A  ID(7)" and a carriage return.
        text += "  ID(" + std::to_string(data->GetDBRecord()->GetRecordID()) + ")\r";
    }
    return text;
}
