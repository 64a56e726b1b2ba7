// The site list of a restriction map over one item.
#include "Main/Restriction/CRestSiteList.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Restriction/RestrictionSiteIndex.h"
#include "Main/UIExtensions/TextUtilities.h"

namespace {

// Sorts the enzymes of an item's set by how they cut its bases: mapped entries, non-cutters, and
// cutters whose number of cuts the class mask leaves out. Recompute works in two stages: one index
// answers for the whole set in a single pass, then the answers are dealt out to the lists in set
// order. FindCutSites is the route for a single enzyme and makes the same choice between a linear
// and a circular search.
constexpr std::int16_t kBusyCursor = 600;
constexpr std::uint32_t kBusyCursorTicks = 6;
constexpr std::int32_t kShortestMappedItem = 4;

} // namespace

EnzymeSet GetEnzymeSetForAlignment(CPersistentAlignment* item, const CRestEnzMgr& manager)
{
    EnzymeSet stored = item->GetRecord()->GetEnzymeSelection();
    if (stored.present)
        return stored;
    return manager.GetSelectedNames();
}

// A negative circular length marks a remembered size on an item that is not circular. It can never
// equal a positive length, so such an item is searched as linear. The test for length > 0 keeps an
// empty item with circular length 0 from matching.
bool IsWholeCircularGenome(CPersistentAlignment* item, std::int32_t length)
{
    return length > 0 && item->GetData()->GetCircularLength() == length;
}

bool FindCutSites(CPersistentAlignment* item, const RestEnzEntry& enzyme, std::int32_t cutterClasses,
                  RestSiteEntry* out, std::int32_t* count)
{
    // The view keeps the bytes alive while it is held.
    const RecordView view = item->GetRecord()->ViewTrimmedBases();
    // Without bytes the pointer is null and the length 0, so start and end are used only together
    // with a real buffer.
    const std::uint8_t* bases = view.bytes ? view.bytes + view.start : nullptr;
    const std::int32_t length = view.bytes ? view.end - view.start : 0;
    if (IsWholeCircularGenome(item, length))
        return FindCutSitesInCircularBases(bases, length, enzyme, cutterClasses, out, count);
    return FindCutSitesInBases(bases, length, enzyme, cutterClasses, out, count);
}

CRestSiteList::CRestSiteList(CPersistentAlignment* item, std::int32_t cutterClasses, const CRestEnzMgr& manager)
    : item(HXCounted<CPersistentAlignment>::Share(item)), manager(manager), cutterClasses(cutterClasses)
{
}

CRestSiteList::~CRestSiteList() = default;

void CRestSiteList::Clear()
{
    entries.clear();
    nonCutters = EnzymeSet{};
    notMapped = EnzymeSet{};
    aborted = 0;
}

std::int16_t CRestSiteList::Recompute()
{
    // Clearing first means that the early return for short items and a cancelled pass both leave
    // empty lists, and that an abort from an earlier run is forgotten.
    Clear();
    if (item->GetData()->GetLength(false) < kShortestMappedItem)
        return 0;
    const EnzymeSet set = GetEnzymeSetForAlignment(item.Get(), manager);
    // One index of the bases and one pass over them serve every enzyme of the set (the answers
    // are the plain scan's). A cancel during the pass leaves the lists empty.
    const RecordView view = item->GetRecord()->ViewTrimmedBases();
    const std::uint8_t* bases = view.bytes ? view.bytes + view.start : nullptr;
    const std::int32_t length = view.bytes ? view.end - view.start : 0;
    const RestrictionSiteIndex index(bases, length, IsWholeCircularGenome(item.Get(), length));
    std::vector<RestEnzEntry> enzymes;
    std::vector<std::string> names;
    for (const std::string& name : set.names) {
        RestEnzEntry enzyme;
        if (manager.FindEnzyme(name.c_str(), &enzyme) < 0)
            continue; // an unknown name lands in no list
        enzymes.push_back(enzyme);
        // Grows in step with enzymes, because skipped names shift the positions: if the second
        // name of the set is unknown, answers[1] belongs to the third name.
        names.push_back(name);
    }
    std::vector<RestrictionSiteIndex::Answer> answers;
    if (!index.FindCutSitesForEnzymes(enzymes, cutterClasses, answers, [] { return UserRequestedCancel(); })) {
        aborted = 1;
        return 0;
    }
    for (std::size_t k = 0; k < answers.size(); ++k) {
        (void)CursorAnimator::LoadAnimation(kBusyCursor, kBusyCursorTicks);
        RestrictionSiteIndex::Answer& answer = answers[k];
        if (answer.mapped)
            entries.push_back(std::move(answer.entry));
        else if (answer.count == 0)
            nonCutters.names.push_back(names[k]);
        else
            notMapped.names.push_back(names[k]);
        // Tested after the answer is filed, so a cancel at k leaves the results of enzymes 0 to k
        // in the lists.
        if (UserRequestedCancel()) {
            aborted = 1;
            break;
        }
    }
    return 0;
}
