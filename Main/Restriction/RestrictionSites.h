// The restriction site search: where one enzyme cuts a run of base codes, on both strands.
//
// A cut position is the number of top-strand bases left of the cut, counted from the first base
// of the run (a cut between bases 1 and 2 is 1). Positions are kept in the order the scan finds
// them, without duplicates, so a bottom-strand hit at a later offset may add a smaller position
// after a larger one.
//
// A linear run is cut only between two of its bases: a cut at 0 or at the length cuts nothing and is
// not listed. An enzyme that cuts outside its recognition sequence carries the gap as n letters;
// those may reach past an end of a linear run, as long as the recognition letters lie inside and
// the cut falls between two bases. A site that would wrap from the end into the start is found
// only by the circular search.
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

// The two strands' sites of one enzyme as the scan tests them: the recognition codes, their
// reverse complement, and the top-strand cut each gives from the offset where it stands.
struct EnzymeSites {
    std::uint8_t site[16] = {};
    std::uint8_t reverse[16] = {};
    std::int32_t n = 0;
    // A site that is its own reverse complement matches both strands at the same offsets, so the
    // bottom strand tells nothing the top does not.
    bool topStrandOnly = false;
    std::int32_t topCut = 0;    // from a top-strand match
    std::int32_t bottomCut = 0; // from a bottom-strand match: n minus the entry's bottom cut
    // How far the n letters at either end of the site may reach past an end of a linear run.
    std::int32_t overhang = 0;
};
EnzymeSites SitesOfEnzyme(const RestEnzEntry& enzyme);

// The cuts the enzyme makes at one offset of a linear run of `length` bases, the top strand's
// first: 0, 1 or 2 of them, each the top-strand position, not yet checked against the run's ends.
// Site letters beyond an end match only when they are n.
int CutsAtOffset(const EnzymeSites& sites, const std::uint8_t* bases, std::int32_t length, std::int32_t offset,
                 std::int64_t cuts[2]);
// Whether a cut at that position cuts a linear run of `length` bases.
inline bool CutsLinearRun(std::int64_t position, std::int32_t length)
{
    return position > 0 && position < length;
}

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
// A site equal to its own reverse complement is scanned on the top strand only; any other site is
// tested on both strands at every offset, the top strand's cut listed first, since a padded site
// can stand on both strands at the same offset and cut twice.
bool FindCutSitesInBases(const std::uint8_t* bases, std::int32_t length, const RestEnzEntry& enzyme,
                         std::int32_t cutterClasses, RestSiteEntry* out, std::int32_t* count);
