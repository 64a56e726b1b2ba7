/*
 * Locates enzyme cuts in a vector sequence treated as circular and builds the polylinker from the
 * cuts that are selected. PrepareVector runs LocateSites twice, first over the whole sequence to
 * find a centre, then over the shown part of the window taken around it. The cut positions it
 * returns therefore count from the first shown base, which is also how MakePolylinker uses them.
 * MakePolylinker walks the sites in list order, so they should first be sorted with SortSites for
 * the same direction.
 */
#include "Main/Trimming/VectorInsertionSites.h"

#include <algorithm>
#include <numeric>

// The sort is stable, so sites with equal cuts keep their previous order.
void SortSites(std::vector<VectorSite>& sites, bool forward)
{
    std::stable_sort(sites.begin(), sites.end(),
                     [forward](const VectorSite& a, const VectorSite& b) { return a.CutIn(forward) < b.CutIn(forward); });
}

// Replaces the list: one entry per enzyme goes in, one per cut comes out, and enzymes that are
// unknown or do not cut disappear.
LocatedSites LocateSites(const std::uint8_t* bases, std::int32_t length, std::vector<VectorSite>& sites,
                         const EnzymeCutFinder& finder)
{
    LocatedSites located;
    if (sites.empty())
        located.message = VectorSiteTexts::kNoPolylinkerEnzymes;
    std::vector<std::int32_t> singleCuts;
    std::vector<VectorSite> found;
    std::string unknown;
    for (VectorSite& site : sites) {
        const std::string name = site.enzyme.substr(0, 11);
        const std::optional<EnzymeCuts> cuts = finder ? finder(name, bases, length) : std::nullopt;
        // No value means the finder does not know the enzyme, which is reported. A known enzyme
        // with no positions is dropped without a message.
        if (!cuts) {
            unknown += (unknown.empty() ? "" : ", ") + site.enzyme;
            continue;
        }
        // Only enzymes that cut exactly once count toward the centre.
        if (cuts->positions.size() == 1)
            singleCuts.push_back(cuts->positions.front());
        for (const std::int32_t at : cuts->positions) {
            VectorSite cut = site;
            cut.selected = false;
            cut.forwardCut = at;
            // The bottom strand's cut, counted from the other end. With length 210, topCut 1,
            // bottomCut 5 and a cut at 50, the bottom cut is at 54 and the result is 156.
            cut.reverseCut = length + cuts->topCut - at - cuts->bottomCut;
            found.push_back(cut);
        }
    }
    if (!unknown.empty())
        located.message += (located.message.empty() ? "" : " ") + std::string(VectorSiteTexts::kUnknownEnzymes) + unknown;
    // The mean is rounded down, so 400 and 431 give 415. Without a single cutter the centre keeps
    // its default.
    if (!singleCuts.empty())
        located.centre = std::int32_t(std::accumulate(singleCuts.begin(), singleCuts.end(), std::int64_t(0))
                                      / std::int64_t(singleCuts.size()));
    sites = std::move(found);
    return located;
}

std::vector<std::uint8_t> VectorWindow(const std::vector<std::uint8_t>& sequence, std::int32_t centre)
{
    std::vector<std::uint8_t> window;
    if (sequence.empty())
        return window;
    const auto length = std::int64_t(sequence.size());
    window.reserve(kVectorWindowLength);
    // Puts the centre at index 205 of the window. The start may be negative, and the double modulo
    // below wraps it: centre 100 in 3000 bases starts at -105, which becomes 2895.
    const std::int64_t start = std::int64_t(centre) - 205;
    for (std::int64_t i = 0; i < kVectorWindowLength; ++i)
        window.push_back(sequence[std::size_t((((start + i) % length) + length) % length)]);
    return window;
}

PreparedVector PrepareVector(const std::optional<std::vector<std::uint8_t>>& sequence,
                             const std::optional<std::vector<std::string>>& polylinker,
                             const EnzymeCutFinder& finder)
{
    PreparedVector prepared;
    // Tested first, so error 4 wins when the sequence is missing too. After either error the
    // window and sites stay empty.
    if (!polylinker) {
        prepared.error = 4;
        return prepared;
    }
    if (!sequence || std::int32_t(sequence->size()) < kVectorMinimumLength) {
        prepared.error = 3;
        return prepared;
    }
    std::vector<VectorSite> sites;
    for (const std::string& name : *polylinker)
        sites.push_back(VectorSite{name.substr(0, 12)});
    // A copy, because LocateSites overwrites its list and the second search needs the plain enzyme
    // names again.
    std::vector<VectorSite> whole = sites;
    const LocatedSites around = LocateSites(sequence->data(), std::int32_t(sequence->size()), whole, finder);
    prepared.window = VectorWindow(*sequence, around.centre);
    const LocatedSites shown =
        LocateSites(prepared.window.data() + kVectorShownStart, kVectorShownLength, sites, finder);
    prepared.message = shown.message;
    SortSites(sites, true);
    prepared.sites = std::move(sites);
    return prepared;
}

// Makes the reverse complement in place, keeping the high four bits of each code. A code for
// several bases works too: 5 (A or G) becomes 10 (C or T). Flipping twice restores the window.
void FlipVectorWindow(std::vector<std::uint8_t>& window)
{
    for (std::uint8_t& code : window) {
        const std::uint8_t bits = code & 0x0F;
        // A<->T (1<->8) and C<->G (2<->4): the four base bits in reverse order.
        const std::uint8_t complement = std::uint8_t(((bits & 1) << 3) | ((bits & 2) << 1) | ((bits & 4) >> 1) | ((bits & 8) >> 3));
        code = std::uint8_t((code & 0xF0) | complement);
    }
    std::reverse(window.begin(), window.end());
}

VectorPolylinker MakePolylinker(const std::uint8_t* shown, const std::vector<VectorSite>& sites, bool forward,
                                const std::string& vectorName)
{
    VectorPolylinker result;
    const std::size_t reserved = sites.size() + std::size_t(kVectorShownLength);
    std::int32_t done = 0;
    std::vector<std::string> chosen;
    for (const VectorSite& site : sites) {
        if (!site.selected)
            continue;
        // Cuts lie inside the shown bases; anything else is clamped rather than read outside them.
        const std::int32_t at = std::clamp(site.CutIn(forward) & 0xFFFF, 0, kVectorShownLength);
        // Bases are copied only past the last cut, so two sites at 40 add two zero codes in a row
        // and no base twice.
        if (at > done)
            result.codes.insert(result.codes.end(), shown + done, shown + at);
        result.codes.push_back(0);
        done = std::max(done, at);
        chosen.push_back(site.enzyme);
    }
    const std::size_t left = reserved > result.codes.size() ? reserved - result.codes.size() : 0;
    const std::size_t tail = std::min<std::size_t>(70, left);
    result.codes.insert(result.codes.end(), shown + done, shown + done + tail);

    std::string names;
    // Three names read "A, B & C." and an enzyme selected at two cuts is named twice.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0)
            names += i + 1 == chosen.size() ? " & " : ", ";
        names += chosen[i];
    }
    names += ".";
    if (names.size() > 255)
        names.resize(255);
    // Compares cuts, not enzymes: leaving out one of an enzyme's two cuts gives the list of names.
    const bool all = !chosen.empty() && chosen.size() == sites.size();
    result.name = vectorName + " - " + (all ? std::string(VectorSiteTexts::kAllSites) : names);
    return result;
}
