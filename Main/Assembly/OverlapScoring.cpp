#include "Main/Assembly/OverlapScoring.h"

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/Assembly/CParameterMgr.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace {
constexpr std::int32_t kTrieNodes = 5463;
constexpr std::int32_t kWord = 6;
} // namespace

std::int64_t OverlapCost::Cost(std::uint8_t s2Code, std::uint8_t s1Code)
{
    const std::uint8_t a = s2Code & 0x0F;
    const std::uint8_t b = s1Code & 0x0F;
    if (a == b && a != 15)
        return 0;
    if ((a & b) != 0)
        return kAmbiguous;
    return kMismatch;
}

std::int32_t SingleBaseIndex(std::uint8_t code)
{
    switch (code & 0x0F) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

WordIndex::WordIndex() = default;

void WordIndex::Release()
{
    fNodes.clear();
    fNodes.shrink_to_fit();
    fPrevious.clear();
    fPrevious.shrink_to_fit();
    fBuilt = false;
    fOwner = nullptr;
    fLength = 0;
}

bool WordIndex::IsIndexOf(const void* owner, bool complemented, std::int32_t length) const
{
    return fBuilt && fOwner == owner && fComplemented == complemented && fLength == length;
}

std::int32_t WordIndex::Build(const std::uint8_t* s1, std::int32_t length, const void* owner, bool complemented)
{
    fBuilt = false;
    // The block is reused between builds; only its contents are cleared.
    fNodes.assign(kTrieNodes, Node{{0, 0, 0, 0}, -1});
    fPrevious.assign(std::size_t(std::max(length, 0)), -1);
    fNextNode = 1;
    fLength = length;
    fOwner = owner;
    fComplemented = complemented;

    std::int32_t previousLeaf = -1; // leaf of the word that started at p - 1, if indexed
    std::int32_t p = 0;
    while (p < length - kWord) {
        if (p % 1000 == 0) {
            if (AssemblyCancelRequested()) {
                Release();
                return kComparisonCancelled;
            }
            SpinAssemblyCursor();
        }
        std::int32_t node = 0;
        std::int32_t broken = -1;
        for (std::int32_t i = 0; i < kWord; ++i) {
            const std::int32_t base = SingleBaseIndex(s1[p + i]);
            if (base < 0) {
                broken = i;
                break;
            }
            std::uint16_t& child = fNodes[std::size_t(node)].child[base];
            if (child == 0)
                child = std::uint16_t(fNextNode++);
            node = child;
        }
        if (broken >= 0) {
            p += broken + 1;
            previousLeaf = -1;
            continue;
        }
        Node& leaf = fNodes[std::size_t(node)];
        if (previousLeaf >= 0) {
            const std::int32_t last = SingleBaseIndex(s1[p + kWord - 1]);
            std::uint16_t& link = fNodes[std::size_t(previousLeaf)].child[last];
            if (link == 0)
                link = std::uint16_t(node);
        }
        if (leaf.latest >= 0)
            fPrevious[std::size_t(p)] = leaf.latest;
        leaf.latest = p;
        previousLeaf = node;
        ++p;
    }
    fBuilt = true;
    return 0;
}

std::int32_t WordIndex::FindDiagonal(const std::uint8_t* s2, std::int32_t length2, std::int32_t& diagonal,
                                     std::int32_t& density, std::vector<std::int32_t>& histogram) const
{
    diagonal = -1;
    density = 0;
    if (!fBuilt)
        return -108;
    const std::int32_t length1 = fLength;
    const std::int64_t count = std::int64_t(length1) + length2 - 1;
    histogram.assign(std::size_t(std::max<std::int64_t>(count, 0)), 0);

    std::int32_t node = 0;
    std::int32_t steps = 0;
    for (std::int32_t position = 0; position < length2; ++position) {
        if (position % 1000 == 0 && AssemblyCancelRequested())
            return kComparisonCancelled;
        const std::int32_t base = SingleBaseIndex(s2[position]);
        const std::uint16_t next = base >= 0 ? fNodes[std::size_t(node)].child[base] : 0;
        if (next == 0) {
            position -= std::min(steps, kWord);
            node = 0;
            steps = 0;
            continue;
        }
        node = next;
        ++steps;
        const std::int32_t latest = fNodes[std::size_t(node)].latest;
        if (steps >= kWord && latest >= 0) {
            const std::int32_t wordStart = position - (kWord - 1);
            for (std::int32_t start = latest; start >= 0; start = fPrevious[std::size_t(start)])
                ++histogram[std::size_t(start - wordStart + length2 - 1)];
        }
    }
    if (std::int64_t(length1) + length2 <= 10)
        return 0;

    double best = 0;
    std::int32_t bestDiagonal = -1;
    // The window's running sum over diagonals c - 3 .. c + 3.
    auto counter = [&](std::int32_t d) -> std::int64_t {
        const std::int64_t index = std::int64_t(d) + length2 - 1;
        return index >= 0 && index < count ? histogram[std::size_t(index)] : 0;
    };
    std::int64_t sum = 0;
    const std::int32_t first = 4 - length2;
    for (std::int32_t d = first - 3; d <= first + 3; ++d)
        sum += counter(d);
    for (std::int32_t centre = first; centre <= length1 - 7; ++centre) {
        if (centre > first)
            sum += counter(centre + 3) - counter(centre - 4);
        std::int64_t overlap = centre + 3 < 0 ? std::min<std::int64_t>(std::int64_t(length2) + centre, length1)
                                              : std::min<std::int64_t>(std::int64_t(length1) - centre, length2);
        if (overlap == 0)
            overlap = 1;
        const std::int64_t hits = overlap < 15 ? counter(centre - 3) : sum;
        const double value = 1000.0 * double(hits) / double(overlap);
        if (value > best) {
            best = value;
            bestDiagonal = centre;
        }
    }
    diagonal = bestDiagonal;
    density = std::int32_t(best);
    return 0;
}

AssemblyPhaseTimes& PhaseTimes()
{
    static AssemblyPhaseTimes times;
    return times;
}

PhaseTimer::PhaseTimer(double AssemblyPhaseTimes::*phase) : fPhase(PhaseTimes().enabled ? phase : nullptr)
{
    if (fPhase)
        fStart = std::chrono::steady_clock::now();
}

PhaseTimer::~PhaseTimer()
{
    if (fPhase)
        PhaseTimes().*fPhase += std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count();
}

WordIndex& TheWordIndex()
{
    static WordIndex index;
    return index;
}

void ReleaseWordIndex()
{
    TheWordIndex().Release();
}

namespace {
struct Cell {
    std::int64_t cost = 0;
    std::uint16_t s1Gaps = 0; // S2 bases set against a gap in S1
    std::uint16_t s2Gaps = 0; // S1 bases set against a gap in S2
};

// One row of the band, by diagonal - g + 1: one always-empty cell pads each side, and cells
// outside the row's valid diagonals read as empty (cost 0, no gaps), as predecessors outside the
// band count.
struct Row {
    std::int32_t first = 1;
    std::int32_t last = 0;
    std::vector<Cell> cells;
    // Starts a new row over diagonals first..last, emptying what the old row held outside them.
    void Reset(std::int32_t newFirst, std::int32_t newLast, std::int32_t g)
    {
        for (std::int32_t d = first; d <= last; ++d)
            if (d < newFirst || d > newLast)
                cells[std::size_t(d - g + 1)] = Cell{};
        first = newFirst;
        last = newLast;
    }
};

inline void TakeGapStep(Cell& chosen, const Cell& from, bool inS1)
{
    if (from.cost + OverlapCost::kGapUnits < chosen.cost) {
        chosen = from;
        chosen.cost += OverlapCost::kGapStep;
        if (inS1)
            ++chosen.s1Gaps;
        else
            ++chosen.s2Gaps;
    }
}
} // namespace

BandAlignment AlignOverlapInBand(std::int32_t centre, std::int32_t halfWidth, const std::uint8_t* s1, std::int32_t length1,
                                 const std::uint8_t* s2, std::int32_t length2, std::int32_t minimumOverlap)
{
    BandAlignment result;
    minimumOverlap = std::max(minimumOverlap, 1);
    if (length1 <= 0 || length2 <= 0)
        return result;
    const std::int32_t g = std::max(centre - halfWidth, 1 - length2);
    const std::int32_t h = std::min(length1 - 1, centre + halfWidth);
    if (g > h)
        return result;
    const std::int32_t width = h - g + 1;
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);

    // The cost of every pair of codes, looked up by (S2 code << 4) | S1 code.
    static const auto costs = [] {
        std::array<std::int64_t, 256> table{};
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b)
                table[std::size_t(a << 4 | b)] = OverlapCost::Cost(std::uint8_t(a), std::uint8_t(b));
        return table;
    }();

    std::vector<Cell> results(static_cast<std::size_t>(width));
    std::vector<bool> finished(std::size_t(width), false);
    Row rows[3];
    for (Row& row : rows)
        row.cells.assign(std::size_t(width) + 2, Cell{});

    for (std::int32_t j = firstRow; j <= lastRow; ++j) {
        const std::int32_t rowIndex = j - firstRow;
        Row& current = rows[rowIndex % 3];
        // Cells are found by diagonal + base.
        const std::int32_t base = 1 - g;
        const Cell* back1 = rows[(rowIndex + 2) % 3].cells.data();
        const Cell* back2 = rows[(rowIndex + 1) % 3].cells.data();
        current.Reset(std::max(g, -j), std::min(h, length1 - 1 - j), g);
        Cell* out = current.cells.data();
        const std::uint8_t s2Code = std::uint8_t((s2[j] & 0x0F) << 4);
        const std::uint8_t* s1Row = s1 + j;
        // Which predecessors a cell looks at depends on the row and on its place in the row.
        auto compute = [&](std::int32_t d, bool useDiagonal, bool useSkipS2, bool useSkipS1) {
            Cell chosen{};
            if (useDiagonal)
                chosen = back1[d + base];
            if (useSkipS2)
                TakeGapStep(chosen, back2[d + 1 + base], true);
            if (useSkipS1)
                TakeGapStep(chosen, back1[d - 1 + base], false);
            chosen.cost += costs[std::size_t(s2Code | (s1Row[d] & 0x0F))];
            out[d + base] = chosen;
        };
        const std::int32_t first = current.first;
        const std::int32_t last = current.last;
        if (rowIndex == 0) {
            for (std::int32_t d = first; d <= last; ++d)
                compute(d, false, false, false);
        } else if (rowIndex == 1) {
            compute(first, true, false, false);
            for (std::int32_t d = first + 1; d <= last; ++d)
                compute(d, true, false, true);
        } else if (first == last) {
            compute(first, true, false, false);
        } else {
            compute(first, true, true, false);
            for (std::int32_t d = first + 1; d < last; ++d)
                compute(d, true, true, true);
            compute(last, true, false, true);
        }
        // A diagonal ends where S2 or S1 runs out: on S2's last row every diagonal still inside
        // S1, on any other row the one diagonal whose S1 ends here.
        auto finish = [&](std::int32_t d) {
            results[std::size_t(d - g)] = out[d + base];
            finished[std::size_t(d - g)] = true;
        };
        if (j == length2 - 1) {
            for (std::int32_t d = first; d <= last; ++d)
                finish(d);
        } else if (const std::int32_t d = length1 - 1 - j; d >= first && d <= last) {
            finish(d);
        }
    }

    double best = 0;
    std::int32_t bestDiagonal = 0;
    bool found = false;
    const std::int32_t shorter = std::min(length1, length2);
    for (std::int32_t d = g; d <= h; ++d) {
        if (!finished[std::size_t(d - g)])
            continue;
        const std::int32_t overlap = std::min(d <= 0 ? length2 + d : length1 - d, shorter);
        if (overlap < minimumOverlap)
            continue;
        const double score = 10000.0 - 100.0 * double(results[std::size_t(d - g)].cost >> 13) / double(overlap);
        if (score > best) {
            best = score;
            bestDiagonal = d;
            found = true;
        }
    }
    if (!found)
        return result;
    const Cell& cell = results[std::size_t(bestDiagonal - g)];
    result.offset = bestDiagonal + cell.s1Gaps - cell.s2Gaps;
    result.overlap = std::min(bestDiagonal <= 0 ? length2 + bestDiagonal : length1 - bestDiagonal, shorter);
    result.gaps = cell.s1Gaps + cell.s2Gaps;
    result.mismatches = std::int32_t(std::uint64_t(cell.cost - std::int64_t(result.gaps) * OverlapCost::kGapUnits) /
                                     std::uint64_t(OverlapCost::kMismatch));
    result.score = std::int32_t(best);
    return result;
}

bool MeetsMinMatchPercentage(std::int32_t mismatches, std::int32_t total)
{
    if (total == 0)
        return false;
    return std::int64_t(100) * (std::int64_t(total) - mismatches) / total >= GetProjectMinMatchPercentage();
}

bool CompareDirtyData(const std::uint8_t* s1, std::int32_t length1, const void* owner, bool complemented,
                      const std::uint8_t* s2, std::int32_t length2, std::int32_t& bestScore, PairOverlap& result)
{
    const std::int32_t minimumOverlap = GetProjectMinOverlap();
    if (length1 < minimumOverlap || length2 < minimumOverlap)
        return false;
    WordIndex& index = TheWordIndex();
    if (!index.IsIndexOf(owner, complemented, length1)) {
        PhaseTimer timer(&AssemblyPhaseTimes::index);
        const std::int32_t code = index.Build(s1, length1, owner, complemented);
        if (code != 0)
            throw CException(code);
    }
    static std::vector<std::int32_t> histogram; // reused between comparisons
    std::int32_t diagonal = -1;
    std::int32_t density = 0;
    std::int32_t code = 0;
    {
        PhaseTimer timer(&AssemblyPhaseTimes::diagonals);
        code = index.FindDiagonal(s2, length2, diagonal, density, histogram);
    }
    if (code != 0)
        throw CException(code);
    // The density (hits per 1000 overlapping positions) is compared with the minimum overlap
    // itself, as the setting has always been read.
    if (density < minimumOverlap)
        return false;
    BandAlignment band;
    {
        PhaseTimer timer(&AssemblyPhaseTimes::band);
        band = AlignOverlapInBand(diagonal, 100, s1, length1, s2, length2, minimumOverlap);
    }
    if (!MeetsMinMatchPercentage(band.gaps + band.mismatches, band.gaps + band.overlap))
        return false;
    if (band.score < 1 || band.score <= bestScore)
        return false;
    bestScore = band.score;
    result.score = band.score;
    result.offset1 = band.offset < 0 ? -band.offset : 0;
    result.offset2 = band.offset < 0 ? 0 : band.offset;
    result.alignedLength = band.overlap + band.gaps;
    result.combinedLength = length1 + length2 - band.overlap;
    result.gaps = band.gaps;
    result.mismatches = band.mismatches;
    return true;
}
