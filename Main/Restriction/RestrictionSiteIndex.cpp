// The indexed cut-site search (see the header).
#include "Main/Restriction/RestrictionSiteIndex.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int32_t kWord = 4;
// A window whose site letters expand to more words than this is found by a plain scan instead.
constexpr std::int32_t kMostWords = 64;

std::int32_t BaseIndex(std::uint8_t code)
{
    switch (code & 0x0F) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

bool IsDefiniteSiteCode(std::uint8_t code)
{
    return code == 1 || code == 2 || code == 4 || code == 8;
}

// The bases a site letter accepts among A, C, G, T (a definite letter itself, an ambiguous one
// every base it shares a bit with).
int AcceptedBases(std::uint8_t siteCode)
{
    return IsDefiniteSiteCode(siteCode) ? 1 : __builtin_popcount(siteCode & 0x0F);
}

// SiteMatchesAt, inlined for the index's inner loop: the same rule letter by letter.
inline bool MatchesAt(const std::uint8_t* bases, std::int32_t offset, const std::uint8_t* site, std::int32_t n)
{
    const std::uint8_t* at = bases + offset;
    for (std::int32_t j = 0; j < n; ++j) {
        const std::uint8_t code = site[j];
        const bool matches = IsDefiniteSiteCode(code) ? (at[j] & 0x0F) == code : (at[j] & code) != 0;
        if (!matches)
            return false;
    }
    return true;
}

// The scan's first and last offsets of a linear run, where the site's n letters hang over an
// end: before 0, and after the last offset where the whole site fits. Each cut inside the run goes
// to `add`, in the scan's order.
template <typename Add>
void ScanOverhangs(const EnzymeSites& s, const std::uint8_t* run, std::int32_t length, bool low, Add&& add)
{
    const std::int32_t last = length - s.n + s.overhang;
    const std::int32_t from = low ? -s.overhang : std::max(0, length - s.n + 1);
    const std::int32_t to = low ? std::min(-1, last) : last;
    for (std::int32_t i = from; i <= to; ++i) {
        std::int64_t cuts[2];
        const int found = CutsAtOffset(s, run, length, i, cuts);
        for (int k = 0; k < found; ++k)
            if (CutsLinearRun(cuts[k], length))
                add(cuts[k]);
    }
}

void CopyName(const RestEnzEntry& enzyme, RestSiteEntry* out)
{
    std::memset(out->name, 0, sizeof out->name);
    std::memcpy(out->name, enzyme.upperName, strnlen(enzyme.upperName, sizeof enzyme.upperName - 1));
}

// Positions in scan order without duplicates. With both cuts inside the site (at most 15 bases), a
// duplicate of a new cut can only come from the 15 offsets before it, at most two entries each, or,
// in a circular run once a cut wraps past the end, from the first 30 offsets: 64 entries at either
// end cover both.
class PositionList {
public:
    PositionList(std::vector<std::int32_t>& positions, bool circular) : fPositions(positions), fCircular(circular) {}
    void Add(std::int32_t position, bool wrapped)
    {
        const std::size_t size = fPositions.size();
        // Entries come in offset order and each lies at most 15 after its offset: once one lies
        // more than 30 below the new cut, it and all before it come from offsets too early to
        // give the same cut. In a circular run a cut that wrapped lies below 15 whatever its
        // offset, so only entries of 32 or more end the look-back there.
        for (std::size_t k = size; k > 0 && k + 64 > size; --k) {
            const std::int32_t earlier = fPositions[k - 1];
            if (earlier == position)
                return;
            if (std::int64_t(earlier) < std::int64_t(position) - 30 && (!fCircular || earlier >= 32))
                break;
        }
        if (fCircular && wrapped)
            for (std::size_t k = 0; k < std::min<std::size_t>(size, 64); ++k)
                if (fPositions[k] == position)
                    return;
        fPositions.push_back(position);
    }

    // A cut of a scan over a run of `length` bases: counted round a circular run, kept only
    // between two bases of a linear one.
    void AddCut(std::int64_t cut, std::int32_t length)
    {
        if (fCircular)
            Add(static_cast<std::int32_t>(((cut % length) + length) % length), cut >= length);
        else if (CutsLinearRun(cut, length))
            Add(static_cast<std::int32_t>(cut), false);
    }

private:
    std::vector<std::int32_t>& fPositions;
    bool fCircular;
};

} // namespace

bool FindCutSitesInCircularBases(const std::uint8_t* bases, std::int32_t length, const RestEnzEntry& enzyme,
                                 std::int32_t cutterClasses, RestSiteEntry* out, std::int32_t* count)
{
    CopyName(enzyme, out);
    try {
        out->positions = std::make_unique<std::vector<std::int32_t>>();
        std::vector<std::int32_t>& positions = *out->positions;
        const EnzymeSites s = SitesOfEnzyme(enzyme);
        if (length >= s.n && length > 0) {
            std::vector<std::uint8_t> run(bases, bases + length);
            run.insert(run.end(), bases, bases + std::min(length, s.n));
            auto add = [&](std::int64_t position) {
                const auto p = static_cast<std::int32_t>(((position % length) + length) % length);
                if (std::find(positions.begin(), positions.end(), p) == positions.end())
                    positions.push_back(p);
            };
            for (std::int32_t i = 0; i < length; ++i) {
                if (SiteMatchesAt(run.data(), i, s.site, s.n))
                    add(std::int64_t(i) + s.topCut);
                if (!s.topStrandOnly && SiteMatchesAt(run.data(), i, s.reverse, s.n))
                    add(std::int64_t(i) + s.bottomCut);
            }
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

RestrictionSiteIndex::RestrictionSiteIndex(const std::uint8_t* bases, std::int32_t length, bool circular)
    : fLength(std::max(0, length)), fCircular(circular && length > 0)
{
    fRun.assign(bases, bases + fLength);
    if (fCircular)
        fRun.insert(fRun.end(), bases, bases + std::min<std::int32_t>(fLength, kMaxRecognitionSiteLength));
}

void RestrictionSiteIndex::EnsureWordIndex() const
{
    if (fIndexed)
        return;
    fIndexed = true;
    const auto runLength = static_cast<std::int32_t>(fRun.size());
    // Windows start at every offset a scan can test: 0 to length - 1 (in a linear run the last
    // three, where four bases do not fit, are irregular). Two passes over the rolling word: count
    // each word's offsets, then place them.
    const std::int32_t offsets = fLength;
    auto forEachWindow = [&](auto&& visit) {
        std::int32_t word = 0;
        std::int32_t definite = 0; // definite bases ending at the current position
        for (std::int32_t i = 0; i < runLength; ++i) {
            const std::int32_t base = BaseIndex(fRun[std::size_t(i)]);
            definite = base < 0 ? 0 : definite + 1;
            word = ((word << 2) | std::max(base, 0)) & 0xFF;
            const std::int32_t start = i - (kWord - 1);
            if (start >= 0 && start < offsets)
                visit(start, definite >= kWord ? word : -1);
        }
        // Starts whose window runs past the run (a linear run's last three).
        for (std::int32_t start = std::max(0, runLength - (kWord - 1)); start < offsets; ++start)
            visit(start, -1);
    };
    fWordStart.assign(257, 0);
    std::int32_t irregular = 0;
    forEachWindow([&](std::int32_t, std::int32_t word) {
        if (word < 0)
            ++irregular;
        else
            ++fWordStart[std::size_t(word) + 1];
    });
    for (std::size_t w = 1; w < fWordStart.size(); ++w)
        fWordStart[w] += fWordStart[w - 1];
    fWordOffsets.resize(std::size_t(fWordStart[256]));
    fIrregular.reserve(std::size_t(irregular));
    std::vector<std::int32_t> fill(fWordStart.begin(), fWordStart.end() - 1);
    forEachWindow([&](std::int32_t start, std::int32_t word) {
        if (word < 0)
            fIrregular.push_back(start);
        else
            fWordOffsets[std::size_t(fill[std::size_t(word)]++)] = start;
    });
}

void RestrictionSiteIndex::CandidateOffsets(const std::uint8_t* site, std::int32_t n, std::int32_t lastOffset,
                                            std::vector<std::uint64_t>& marks) const
{
    // The window of four site letters that accepts the fewest words.
    std::int32_t bestWindow = 0;
    std::int32_t bestWords = INT32_MAX;
    for (std::int32_t d = 0; d + kWord <= n; ++d) {
        std::int32_t words = 1;
        for (std::int32_t j = 0; j < kWord; ++j)
            words *= AcceptedBases(site[d + j]);
        if (words < bestWords) {
            bestWords = words;
            bestWindow = d;
        }
    }
    // Every word the window accepts.
    std::vector<std::int32_t> accepted = {0};
    for (std::int32_t j = 0; j < kWord; ++j) {
        const std::uint8_t code = site[bestWindow + j];
        std::vector<std::int32_t> next;
        for (std::int32_t base = 0; base < 4; ++base) {
            const std::uint8_t bit = std::uint8_t(1 << base);
            if (IsDefiniteSiteCode(code) ? code == bit : (code & bit) != 0)
                for (std::int32_t prefix : accepted)
                    next.push_back((prefix << 2) | base);
        }
        accepted = std::move(next);
    }
    // Windows are indexed at starts 0 to length - 1; in a circular run the window of a site near
    // the end starts past the end, where the bases repeat those at the start, so its start is
    // found one length earlier.
    auto mark = [&](std::int32_t offset) {
        if (fCircular && offset < 0)
            offset += fLength;
        if (offset >= 0 && offset <= lastOffset)
            marks[std::size_t(offset) >> 6] |= std::uint64_t(1) << (offset & 63);
    };
    for (std::int32_t w : accepted)
        for (std::int32_t k = fWordStart[std::size_t(w)]; k < fWordStart[std::size_t(w) + 1]; ++k)
            mark(fWordOffsets[std::size_t(k)] - bestWindow);
    for (std::int32_t start : fIrregular)
        mark(start - bestWindow);
}

bool RestrictionSiteIndex::FindCutSites(const RestEnzEntry& enzyme, std::int32_t cutterClasses, RestSiteEntry* out,
                                        std::int32_t* count) const
{
    const EnzymeSites s = SitesOfEnzyme(enzyme);
    // Short sites, and windows that accept too many words, gain nothing from the index.
    std::int32_t fewest = INT32_MAX;
    for (std::int32_t d = 0; d + kWord <= s.n; ++d) {
        std::int32_t words = 1;
        for (std::int32_t j = 0; j < kWord; ++j)
            words *= AcceptedBases(s.site[d + j]);
        fewest = std::min(fewest, words);
    }
    // Cuts outside the site (possible in an enzyme file from outside) break the short look-back
    // for duplicates that PositionList relies on.
    const bool cutsInside = enzyme.topCut >= 0 && enzyme.topCut <= s.n && enzyme.bottomCut >= 0 && enzyme.bottomCut <= s.n;
    if (s.n < kWord || fewest > kMostWords || !cutsInside) {
        return fCircular ? FindCutSitesInCircularBases(fRun.data(), fLength, enzyme, cutterClasses, out, count)
                         : FindCutSitesInBases(fRun.data(), fLength, enzyme, cutterClasses, out, count);
    }
    EnsureWordIndex();
    CopyName(enzyme, out);
    try {
        out->positions = std::make_unique<std::vector<std::int32_t>>();
        std::vector<std::int32_t>& positions = *out->positions;
        const std::int32_t lastOffset = fCircular ? (fLength >= s.n ? fLength - 1 : -1) : fLength - s.n;
        PositionList list(positions, fCircular);
        auto add = [&](std::int64_t cut) { list.AddCut(cut, fLength); };
        if (!fCircular)
            ScanOverhangs(s, fRun.data(), fLength, true, add);
        if (lastOffset >= 0) {
            // Candidate offsets as bits, read back in ascending order: the scan's order.
            // Kept zero between calls: every word is cleared as it is read.
            thread_local std::vector<std::uint64_t> marks;
            if (marks.size() < std::size_t(lastOffset) / 64 + 1)
                marks.assign(std::size_t(lastOffset) / 64 + 1, 0);
            CandidateOffsets(s.site, s.n, lastOffset, marks);
            if (!s.topStrandOnly)
                CandidateOffsets(s.reverse, s.n, lastOffset, marks);
            for (std::size_t w = 0; w <= std::size_t(lastOffset) / 64; ++w) {
                const std::uint64_t word = marks[w];
                marks[w] = 0;
                for (std::uint64_t bits = word; bits != 0; bits &= bits - 1) {
                    const auto i = static_cast<std::int32_t>(w * 64 + std::size_t(__builtin_ctzll(bits)));
                    if (MatchesAt(fRun.data(), i, s.site, s.n))
                        add(std::int64_t(i) + s.topCut);
                    if (!s.topStrandOnly && MatchesAt(fRun.data(), i, s.reverse, s.n))
                        add(std::int64_t(i) + s.bottomCut);
                }
            }
        }
        if (!fCircular)
            ScanOverhangs(s, fRun.data(), fLength, false, add);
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

namespace {

// The window of `width` site letters that accepts the fewest words, and those words.
struct Window {
    std::int32_t offset = 0;
    std::vector<std::int32_t> words;
};

Window BestWindow(const std::uint8_t* site, std::int32_t n, std::int32_t width)
{
    Window window;
    std::int64_t fewest = INT64_MAX;
    for (std::int32_t d = 0; d + width <= n; ++d) {
        std::int64_t words = 1;
        for (std::int32_t j = 0; j < width; ++j)
            words *= AcceptedBases(site[d + j]);
        if (words < fewest) {
            fewest = words;
            window.offset = d;
        }
    }
    if (fewest > kMostWords * 4)
        return window; // no words: the caller leaves the enzyme to the plain scan
    window.words = {0};
    for (std::int32_t j = 0; j < width; ++j) {
        const std::uint8_t code = site[window.offset + j];
        std::vector<std::int32_t> next;
        for (std::int32_t base = 0; base < 4; ++base) {
            const std::uint8_t bit = std::uint8_t(1 << base);
            if (IsDefiniteSiteCode(code) ? code == bit : (code & bit) != 0)
                for (std::int32_t prefix : window.words)
                    next.push_back((prefix << 2) | base);
        }
        window.words = std::move(next);
    }
    return window;
}

// One strand's site of one enzyme, woken by the words of its window.
struct Probe {
    std::uint32_t enzyme;
    std::int32_t windowOffset;
    bool bottom;
};

// The probes of one window width: sites of four letters wait for words of four, longer ones for
// words of five, which wake a quarter as many probes in vain.
struct ProbeTable {
    std::int32_t width = 4;
    std::vector<std::vector<Probe>> byWord;
    std::vector<Probe> all;
};

} // namespace

bool RestrictionSiteIndex::FindCutSitesForEnzymes(const std::vector<RestEnzEntry>& enzymes, std::int32_t cutterClasses,
                                                  std::vector<Answer>& answers, const std::function<bool()>& cancel) const
{
    answers.clear();
    answers.resize(enzymes.size());
    std::vector<EnzymeSites> sites(enzymes.size());
    std::vector<bool> batched(enzymes.size(), false);
    ProbeTable tables[2];
    tables[0].width = 4;
    tables[0].byWord.resize(256);
    tables[1].width = 5;
    tables[1].byWord.resize(1024);
    for (std::size_t k = 0; k < enzymes.size(); ++k) {
        const RestEnzEntry& enzyme = enzymes[k];
        const EnzymeSites& s = sites[k] = SitesOfEnzyme(enzyme);
        const bool cutsInside = enzyme.topCut >= 0 && enzyme.topCut <= s.n && enzyme.bottomCut >= 0 && enzyme.bottomCut <= s.n;
        if (s.n < kWord || !cutsInside)
            continue;
        ProbeTable& table = tables[s.n >= 5 ? 1 : 0];
        const Window top = BestWindow(s.site, s.n, table.width);
        const Window bottom = s.topStrandOnly ? Window{} : BestWindow(s.reverse, s.n, table.width);
        if (top.words.empty() || (!s.topStrandOnly && bottom.words.empty()))
            continue;
        batched[k] = true;
        for (std::int32_t w : top.words)
            table.byWord[std::size_t(w)].push_back({std::uint32_t(k), top.offset, false});
        table.all.push_back({std::uint32_t(k), top.offset, false});
        if (!s.topStrandOnly) {
            for (std::int32_t w : bottom.words)
                table.byWord[std::size_t(w)].push_back({std::uint32_t(k), bottom.offset, true});
            table.all.push_back({std::uint32_t(k), bottom.offset, true});
        }
    }

    // Matching offsets per enzyme and strand; each list ascends, as the pass does.
    std::vector<std::vector<std::int32_t>> topHits(enzymes.size()), bottomHits(enzymes.size());
    const auto runLength = static_cast<std::int32_t>(fRun.size());
    const std::uint8_t* run = fRun.data();
    auto lastOffset = [&](const EnzymeSites& s) { return fCircular ? (fLength >= s.n ? fLength - 1 : -1) : fLength - s.n; };
    std::vector<std::int32_t> last(enzymes.size());
    for (std::size_t k = 0; k < enzymes.size(); ++k)
        last[k] = lastOffset(sites[k]);
    auto test = [&](const Probe& probe, std::int32_t start) {
        const std::int32_t offset = start - probe.windowOffset;
        if (offset < 0 || offset > last[probe.enzyme])
            return;
        const EnzymeSites& s = sites[probe.enzyme];
        if (MatchesAt(run, offset, probe.bottom ? s.reverse : s.site, s.n))
            (probe.bottom ? bottomHits : topHits)[probe.enzyme].push_back(offset);
    };
    // A window start tests a probe whose site then begins up to 11 bases before it; the starts
    // run to the last offset plus the largest window offset, so every site is reached. Each
    // window is a regular word of its width when all its bases are A, C, G or T; otherwise every
    // probe of that width tests it, as the scan would.
    std::int32_t word = 0;
    std::int32_t definite = 0;
    const std::int32_t lastStart = fLength - 1 + kMaxRecognitionSiteLength;
    for (std::int32_t i = 0; i - (kWord - 1) <= lastStart; ++i) {
        const std::int32_t base = i < runLength ? BaseIndex(run[i]) : -1;
        definite = base < 0 ? 0 : definite + 1;
        word = ((word << 2) | std::max(base, 0)) & 0x3FF;
        if ((i & 0xFFFFF) == 0 && i > 0 && cancel && cancel()) {
            answers.clear();
            return false;
        }
        for (const ProbeTable& table : tables) {
            const std::int32_t start = i - (table.width - 1);
            if (start < 0)
                continue;
            if (definite >= table.width) {
                for (const Probe& probe : table.byWord[std::size_t(word & ((1 << (2 * table.width)) - 1))])
                    test(probe, start);
            } else if (start < fLength || (fCircular && start < runLength)) {
                for (const Probe& probe : table.all)
                    test(probe, start);
            }
        }
    }

    for (std::size_t k = 0; k < enzymes.size(); ++k) {
        Answer& answer = answers[k];
        if (!batched[k]) {
            answer.mapped = FindCutSites(enzymes[k], cutterClasses, &answer.entry, &answer.count);
            continue;
        }
        const EnzymeSites& s = sites[k];
        CopyName(enzymes[k], &answer.entry);
        answer.entry.positions = std::make_unique<std::vector<std::int32_t>>();
        std::vector<std::int32_t>& positions = *answer.entry.positions;
        PositionList list(positions, fCircular);
        auto add = [&](std::int64_t cut) { list.AddCut(cut, fLength); };
        if (!fCircular)
            ScanOverhangs(s, run, fLength, true, add);
        // The scan's order: ascending offsets, at one offset the top strand's match first.
        // Window starts beyond the run reach a site's offset once only, so no offset repeats.
        const std::vector<std::int32_t>& tops = topHits[k];
        const std::vector<std::int32_t>& bottoms = bottomHits[k];
        std::size_t t = 0, b = 0;
        while (t < tops.size() || b < bottoms.size()) {
            if (b == bottoms.size() || (t < tops.size() && tops[t] <= bottoms[b])) {
                const std::int32_t offset = tops[t++];
                add(std::int64_t(offset) + s.topCut);
                if (b < bottoms.size() && bottoms[b] == offset)
                    add(std::int64_t(bottoms[b++]) + s.bottomCut);
            } else {
                add(std::int64_t(bottoms[b++]) + s.bottomCut);
            }
        }
        if (!fCircular)
            ScanOverhangs(s, run, fLength, false, add);
        answer.count = static_cast<std::int32_t>(positions.size());
        answer.mapped = InClasses(positions.size(), cutterClasses);
        if (!answer.mapped)
            answer.entry.positions.reset();
    }
    return true;
}
