// The restriction site search over a run of base codes.
#include "Main/Restriction/RestrictionSites.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsDefiniteBase(std::uint8_t code)
{
    return code == 1 || code == 2 || code == 4 || code == 8;
}

} // namespace

// The complement of a four-bit base set reverses its bits (A 1 <-> T 8, C 2 <-> G 4), which is
// what the ambiguity manager's complement table gives for every site code 0 to 15.
std::uint8_t ComplementSiteCode(std::uint8_t code)
{
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (code & (1 << bit))
            reversed |= static_cast<std::uint8_t>(1 << (3 - bit));
    return reversed;
}

bool InClasses(std::size_t positionCount, std::int32_t cutterClasses)
{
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
        const bool matches = IsDefiniteBase(siteCode) ? (base & 0x0F) == siteCode : (base & siteCode) != 0;
        if (!matches)
            return false;
    }
    return true;
}

bool FindCutSitesInBases(const std::uint8_t* bases, std::int32_t length, const RestEnzEntry& enzyme,
                         std::int32_t cutterClasses, RestSiteEntry* out, std::int32_t* count)
{
    std::memset(out->name, 0, sizeof out->name);
    std::memcpy(out->name, enzyme.upperName, strnlen(enzyme.upperName, sizeof enzyme.upperName - 1));
    try {
        out->positions = std::make_unique<std::vector<std::int32_t>>();
        std::vector<std::int32_t>& positions = *out->positions;

        std::uint8_t site[16];
        UnpackRecognitionSite(enzyme.site, site);
        const std::int32_t n = RecognitionSiteLength(enzyme.site);
        std::uint8_t reverse[16] = {};
        for (std::int32_t j = 0; j < n; ++j)
            reverse[j] = ComplementSiteCode(site[n - 1 - j]);
        const bool symmetric =
            std::equal(site, site + n, reverse) && enzyme.topCut == n - enzyme.bottomCut;

        auto add = [&positions](std::int32_t position) {
            if (std::find(positions.begin(), positions.end(), position) == positions.end())
                positions.push_back(position);
        };
        for (std::int32_t i = 0; i <= length - n; ++i) {
            if (SiteMatchesAt(bases, i, site, n))
                add(i + enzyme.topCut);
            else if (!symmetric && SiteMatchesAt(bases, i, reverse, n))
                // The enzyme sits on the bottom strand; this is where it cuts the top strand.
                add(i + n - enzyme.bottomCut);
        }

        if (count)
            *count = static_cast<std::int32_t>(positions.size());
        if (InClasses(positions.size(), cutterClasses))
            return true;
        out->positions.reset();
        return false;
    } catch (...) {
        out->positions.reset();
        if (count)
            *count = 0;
        throw;
    }
}
