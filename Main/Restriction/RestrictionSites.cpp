// The restriction site search over a run of base codes.
#include "Main/Restriction/RestrictionSites.h"

#include <algorithm>
#include <cstring>

namespace {

// All four base bits are set, so n accepts any base with a low bit set but still not a gap, since
// 16 & 15 is 0.
constexpr std::uint8_t kAnyBase = 15; // n

bool IsDefiniteBase(std::uint8_t code)
{
    return code == 1 || code == 2 || code == 4 || code == 8;
}

} // namespace

// The complement of a four-bit base set reverses its bits (A 1 <-> T 8, C 2 <-> G 4), which is
// what the ambiguity manager's complement table gives for every site code 0 to 15.
std::uint8_t ComplementSiteCode(std::uint8_t code)
{
    // Bit 0 goes to bit 3 and bit 1 to bit 2, so code 3 becomes 12. Bits above the low four are
    // dropped.
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (code & (1 << bit))
            reversed |= static_cast<std::uint8_t>(1 << (3 - bit));
    return reversed;
}

bool InClasses(std::size_t positionCount, std::int32_t cutterClasses)
{
    // No cuts belongs to no class, so an enzyme that never cuts is refused even with every mask
    // bit set.
    switch (positionCount) {
    case 0: return false;
    case 1: return (cutterClasses & kUniqueCutters) != 0;
    case 2: return (cutterClasses & kTwoCutters) != 0;
    case 3: return (cutterClasses & kThreeCutters) != 0;
    default: return (cutterClasses & kManyCutters) != 0;
    }
}

bool SiteMatchesAt(const std::uint8_t* bases, std::int32_t offset, const std::uint8_t* siteCodes,
                   std::int32_t siteLength)
{
    for (std::int32_t j = 0; j < siteLength; ++j) {
        const std::uint8_t siteCode = siteCodes[j];
        const std::uint8_t base = bases[offset + j];
        // A shared bit is not enough for a definite site base: base 3 fails against site 1, while
        // base 1 matches site 3.
        const bool matches = IsDefiniteBase(siteCode) ? (base & 0x0F) == siteCode : (base & siteCode) != 0;
        if (!matches)
            return false;
    }
    return true;
}

EnzymeSites SitesOfEnzyme(const RestEnzEntry& enzyme)
{
    EnzymeSites s;
    UnpackRecognitionSite(enzyme.site, s.site);
    s.n = RecognitionSiteLength(enzyme.site);
    for (std::int32_t j = 0; j < s.n; ++j)
        s.reverse[j] = ComplementSiteCode(s.site[s.n - 1 - j]);
    s.topStrandOnly = std::equal(s.site, s.site + s.n, s.reverse);
    s.topCut = enzyme.topCut;
    // Turned over, the site counts its bottom cut from the right end: with n = 7 and a bottom cut
    // of 2, the top strand is cut 5 bases from the offset.
    s.bottomCut = s.n - enzyme.bottomCut;
    std::int32_t lead = 0;
    while (lead < s.n && s.site[lead] == kAnyBase)
        ++lead;
    std::int32_t trail = 0;
    while (trail < s.n && s.site[s.n - 1 - trail] == kAnyBase)
        ++trail;
    // A site of n letters only has no recognition letters to keep inside the run.
    s.overhang = lead == s.n ? 0 : std::max(lead, trail);
    return s;
}

namespace {

bool SiteMatchesInRun(const std::uint8_t* bases, std::int32_t length, std::int32_t offset, const std::uint8_t* site,
                      std::int32_t n)
{
    if (offset >= 0 && offset + n <= length)
        return SiteMatchesAt(bases, offset, site, n);
    for (std::int32_t j = 0; j < n; ++j) {
        const std::int32_t at = offset + j;
        // There is no base to read beyond an end, so this test must come before any access to
        // bases.
        if (at < 0 || at >= length) {
            if (site[j] != kAnyBase)
                return false;
        } else if (!SiteMatchesAt(bases, at, site + j, 1)) {
            return false;
        }
    }
    return true;
}

} // namespace

int CutsAtOffset(const EnzymeSites& s, const std::uint8_t* bases, std::int32_t length, std::int32_t offset,
                 std::int64_t cuts[2])
{
    // The sums are 64-bit so that an offset plus a cut distance cannot overflow before the caller
    // checks it against the run.
    int found = 0;
    if (SiteMatchesInRun(bases, length, offset, s.site, s.n))
        cuts[found++] = std::int64_t(offset) + s.topCut;
    // The enzyme sits on the bottom strand; this is where it cuts the top strand.
    if (!s.topStrandOnly && SiteMatchesInRun(bases, length, offset, s.reverse, s.n))
        cuts[found++] = std::int64_t(offset) + s.bottomCut;
    return found;
}

bool FindCutSitesInBases(const std::uint8_t* bases, std::int32_t length, const RestEnzEntry& enzyme,
                         std::int32_t cutterClasses, RestSiteEntry* out, std::int32_t* count)
{
    std::memset(out->name, 0, sizeof out->name);
    std::memcpy(out->name, enzyme.upperName, strnlen(enzyme.upperName, sizeof enzyme.upperName - 1));
    try {
        out->positions = std::make_unique<std::vector<std::int32_t>>();
        std::vector<std::int32_t>& positions = *out->positions;
        const EnzymeSites s = SitesOfEnzyme(enzyme);
        // With length 100, n = 11 and overhang 5, offsets run from -5 to 94. Without overhang, a
        // site longer than the run gives an empty range.
        for (std::int32_t i = -s.overhang; i <= length - s.n + s.overhang; ++i) {
            std::int64_t cuts[2];
            const int found = CutsAtOffset(s, bases, length, i, cuts);
            for (int k = 0; k < found; ++k) {
                // The narrowed value is used only after CutsLinearRun has accepted the 64-bit one.
                const auto position = static_cast<std::int32_t>(cuts[k]);
                if (CutsLinearRun(cuts[k], length) &&
                    std::find(positions.begin(), positions.end(), position) == positions.end())
                    positions.push_back(position);
            }
        }

        // Written before the class test, so the caller learns the count even when the enzyme is
        // filtered out.
        if (count)
            *count = static_cast<std::int32_t>(positions.size());
        if (InClasses(positions.size(), cutterClasses))
            return true;
        out->positions.reset();
        return false;
    } catch (...) {
        // Growing the list can throw; the caller must not be left with a half-filled one.
        out->positions.reset();
        if (count)
            *count = 0;
        throw;
    }
}
