// The project window's command table and menu enabling. Commands travel as 32-bit numbers; while
// the project window is the target, CProjectGelsDoc hands each one to DispatchProjectCommand,
// which runs the handler registered for it (the selection and refresh commands here, the project
// commands of the other libraries once they register theirs) and answers false for a number it
// does not know, which then goes on along the chain of command.
//
// Menu enabling is worked out from facts about the selection (how many top-level items are
// selected, what the single one is, the binning mode) by ProjectMenuEnabling, a pure function, so
// that every rule can be checked over a table of selections; CProjectGelsDoc::EnableCommands only
// hands its answer to the menu bar.
//
// A negative command names a menu item directly: -(menu id x 65536 + item).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

class CPersistentAlignment;
class CProjectGelsDoc;

// What the enabling rules look at.
struct ProjectSelectionFacts {
    bool documentActive = false;
    std::int32_t selected = 0; // selected top-level items
    std::int32_t total = 0;    // top-level items
    std::int32_t assemblyMode = 0; // 0 no binning, 1 by name, 2 by MID
    bool selectionHasFragment = false;
    bool selectionHasContig = false;
    bool selectionHasContigWithReference = false;
    bool selectionHasFragmentOrContig = false;
    bool vectorCriteriaSet = false;
    // The first selected item, meaningful when exactly one is selected.
    struct Single {
        bool hasChildren = false;
        bool isReference = false;
        bool canRevert = false;
        bool isContig = false;
        bool contigHasReference = false;
        bool isRefrigerator = false;
    } single;
};

struct ProjectMenuState {
    std::set<long> enabled;
    std::map<long, bool> checks; // the commands whose check mark is set (true) or cleared
};

// The commands always enabled while the project window is the target, in the table's order.
extern const long kAlwaysEnabledProjectCommands[];
extern const std::size_t kAlwaysEnabledProjectCommandCount;

ProjectMenuState ProjectMenuEnabling(const ProjectSelectionFacts& facts);
// The facts of the root's selection (none without a root).
ProjectSelectionFacts SelectionFactsOf(CPersistentAlignment* root, std::int32_t assemblyMode, bool documentActive);

using ProjectCommandHandler = std::function<void(CProjectGelsDoc& document, long command)>;

// Registers (or replaces, with a null handler removes) the handler of a command number.
void RegisterProjectCommand(long command, ProjectCommandHandler handler);
// True when a handler ran.
bool DispatchProjectCommand(CProjectGelsDoc& document, long command);
bool HasProjectCommand(long command);

namespace ProjectCommands {
constexpr long kSelectAll = 10000;
constexpr long kSelectNone = 10001;
constexpr long kInvertSelection = 10002;
constexpr long kRefreshList = 11026;
constexpr long kRefreshListAgain = 11027;
constexpr long kRedrawItemPane = 11602;
constexpr long kSelectRevertible = 15550;
constexpr long kListSessions = 19693;
constexpr long kListTopLevelItems = 19694;
constexpr long kReferenceSequence = 11180;
constexpr long kImportFromProject = 10074;
constexpr long kImportSequenceFiles = 10079;
constexpr long kImportAlignedFasta = 10087;
constexpr long kImportFolder = 10078;
constexpr long kImportContigExpressProject = 10081;
constexpr long kImportUWProjectFiles = 10082;
constexpr long kImportCafFile = 10083;
constexpr long kImportAceFile = 10084;
} // namespace ProjectCommands

// The developer listing of command 19694: per top-level item "Contig:", "Refrigerator:" or
// "Fragment:", its name, "  ID(" its record id ")" and a return.
std::string TopLevelItemListing(CPersistentAlignment& root);
