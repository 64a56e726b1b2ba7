// The restriction site search: where one enzyme cuts a run of base codes, on both strands.
//
// A cut position is the number of top-strand bases left of the cut, counted from the first base
// of the run (a cut between bases 1 and 2 is 1). Positions are kept in the order the scan finds
// them, without duplicates, so a bottom-strand hit at a later offset may add a smaller position
// after a larger one.
//
// Every run is linear: a site that would wrap from the end into the start is not found, whatever
// the item's circular setting.
#pragma once

#include "Main/Restriction/RestEnzEntry.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// Class masks of cutters by number of cut positions: bit 1 unique, 2 two, 4 three, 8 four or more.
enum : std::int32_t {
    kUniqueCutters = 1,
    kTwoCutters = 2,
    kThreeCutters = 4,
    kManyCutters = 8,
    kAllCutterClasses = 15,
};

// One mapped enzyme of a restriction map. The rectangles are the layout's; positions is never
// empty for a mapped enzyme.
struct RestSiteEntry {
    char name[12] = {}; // the enzyme's upper-cased name
    Rect textRect{};
    Rect rowRect{};
    Rect barRect{};
    std::unique_ptr<std::vector<std::int32_t>> positions;
};

// One site against the bases at one offset (the caller keeps offset + length within the run).
// The complement of a four-bit site code: its bits reversed (A 1 <-> T 8, C 2 <-> G 4).
std::uint8_t ComplementSiteCode(std::uint8_t code);
// Whether an enzyme cutting at that many positions belongs to the chosen cutter classes.
bool InClasses(std::size_t positionCount, std::int32_t cutterClasses);

// A definite site base (A, C, G or T) matches only the same base in the low four bits; an
// ambiguous site code matches any base code sharing a bit with it. So N in the bases never
// matches a definite site base, a gap (code 16) matches nothing, and the bits above the four base
// bits never take part. A length of 0 or less matches.
bool SiteMatchesAt(const std::uint8_t* bases, std::int32_t offset, const std::uint8_t* siteCodes,
                   std::int32_t siteLength);

// The scan of one enzyme over one run. True when the number of distinct cut positions lies in a
// class of the mask: *out then holds the enzyme's upper-cased name and its positions, which the
// caller takes over. Otherwise (always for no cut) the positions are freed and out->positions is
// null. *count, when given, receives the number of distinct positions either way; on an
// exception it is 0 and the positions are freed before the exception goes on.
//
// A site equal to its own reverse complement whose cuts are mirror images (topCut equals n minus
// bottomCut) is scanned on the top strand only; otherwise a top-strand match at an offset
// suppresses the bottom-strand test at that offset.
bool FindCutSitesInBases(const std::uint8_t* bases, std::int32_t length, const RestEnzEntry& enzyme,
                         std::int32_t cutterClasses, RestSiteEntry* out, std::int32_t* count);
