// The site list of one restriction map: for every enzyme of an item's enzyme set, in the set's
// order, either a mapped entry with its cut positions, or the enzyme's name among the cutters
// that are not mapped (their class of cut count is not in the mask) or the non-cutters.
//
// After Recompute the lists describe the item as it was then; later edits of the item do not
// touch them until the next Recompute. Names of the set that the enzyme table lacks land in no
// list. Items shorter than 4 bases get three empty lists. A whole circular genome is searched
// across its origin (see IsWholeCircularGenome).
//
// The enzyme manager is passed in rather than fetched from the application object, so that the
// search stands on the manager alone; the application hands over the one it holds.
#pragma once

#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/RestrictionSites.h"

#include <cstdint>
#include <vector>

class CPersistentAlignment;

// The set stored with the item when it has one, else the manager's current selection.
EnzymeSet GetEnzymeSetForAlignment(CPersistentAlignment* item, const CRestEnzMgr& manager);

// Whether the item is a whole circular genome: its circular size equals its length. Its sites are
// then also found across its end into its start, and cut positions are counted modulo the length
// (otherwise a circular plasmid's map would lack the sites that span its origin).
bool IsWholeCircularGenome(CPersistentAlignment* item, std::int32_t length);

// FindCutSitesInBases over the item's stored bases in current coordinates (the circular form for a
// whole circular genome).
bool FindCutSites(CPersistentAlignment* item, const RestEnzEntry& enzyme, std::int32_t cutterClasses,
                  RestSiteEntry* out, std::int32_t* count);

class CRestSiteList {
public:
    // Takes a reference to the item; the lists start empty.
    CRestSiteList(CPersistentAlignment* item, std::int32_t cutterClasses, const CRestEnzMgr& manager);
    CRestSiteList(const CRestSiteList&) = delete;
    CRestSiteList& operator=(const CRestSiteList&) = delete;
    ~CRestSiteList();

    // Rebuilds the three lists; always 0. A user cancel (checked after each enzyme) ends it with
    // aborted set and the enzymes handled so far in the lists; a cancel during the one search
    // pass that serves every enzyme (polled every million bases) leaves the lists empty. An exception from the scan goes on
    // to the caller.
    std::int16_t Recompute();

    const std::vector<RestSiteEntry>& Entries() const { return entries; }
    const EnzymeSet& NonCutters() const { return nonCutters; }
    const EnzymeSet& NotMapped() const { return notMapped; }
    std::int32_t CutterClasses() const { return cutterClasses; }
    void SetCutterClasses(std::int32_t classes) { cutterClasses = classes; }
    bool Aborted() const { return aborted != 0; }
    CPersistentAlignment* Item() const { return item.Get(); }

private:
    void Clear();

    HXCounted<CPersistentAlignment> item;
    const CRestEnzMgr& manager;
    std::vector<RestSiteEntry> entries;
    EnzymeSet nonCutters;
    EnzymeSet notMapped;
    std::int32_t cutterClasses;
    std::uint8_t aborted = 0;
};
