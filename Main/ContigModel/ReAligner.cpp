#include "Main/ContigModel/ReAligner.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t kBand = 8;
constexpr std::int32_t kLongGapRun = 2 * kBand + 1;
constexpr std::uint8_t kAmbiguity = 5;

enum Move : std::uint8_t { kNone, kDiagonal, kAcross, kDown };

} // namespace

std::uint8_t ReAlignerProfile::SymbolOf(std::uint8_t code)
{
    static constexpr std::uint8_t kByLowBits[16] = {0, 1, 2, 5, 3, 5, 5, 5, 4, 5, 5, 5, 5, 5, 5, 5};
    return kByLowBits[code & 0x0F];
}

ReAlignerProfile::ReAlignerProfile(CPersistentAlignment& contig, std::int32_t band) : fContig(&contig), fBand(band)
{
    fColumns.resize(std::size_t(std::max(contig.GetData()->GetStoredLength(false), 0)) + 3);
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignment* child = contig.GetChild(index);
        if (!child)
            throw CException(-108);
        const std::vector<std::uint8_t> bases = child->GetData()->GetKeptBases();
        if (bases.empty())
            continue;
        Fragment fragment;
        fragment.childIndex = index;
        fragment.first = child->GetData()->GetOffset();
        std::int32_t run = 0;
        for (const std::uint8_t code : bases) {
            const std::uint8_t symbol = SymbolOf(code);
            fragment.nodes.push_back(symbol);
            if (symbol == 0) {
                ++fGapTotal;
                if (++run >= kLongGapRun)
                    fLongGap = true;
            } else {
                run = 0;
            }
        }
        const std::int64_t end = std::int64_t(fragment.first) + std::int64_t(fragment.nodes.size());
        if (fragment.first < 0 || end > std::int64_t(fColumns.size()))
            fColumns.resize(std::size_t(std::max<std::int64_t>(end, std::int64_t(fColumns.size()))));
        AddFragment(fragment, 1);
        fFragments.push_back(std::move(fragment));
    }
}

void ReAlignerProfile::AddFragment(const Fragment& fragment, std::int32_t sign)
{
    for (std::size_t i = 0; i < fragment.nodes.size(); ++i) {
        Column& column = fColumns[std::size_t(fragment.first) + i];
        column.count += sign;
        column.symbols[fragment.nodes[i]] += sign;
    }
}

std::int64_t ReAlignerProfile::Score() const
{
    std::int64_t score = 0;
    for (const Column& column : fColumns) {
        if (column.count <= 0)
            continue;
        const std::int32_t best = *std::max_element(column.symbols.begin(), column.symbols.begin() + 5);
        score += column.count - best;
    }
    return score;
}

void ReAlignerProfile::ComputeColumnCosts(Column& column) const
{
    column.costs.fill(0);
    const std::int32_t n = column.count - column.symbols[kAmbiguity];
    if (n <= 0)
        return;
    const std::int32_t most = *std::max_element(column.symbols.begin(), column.symbols.begin() + 5);
    for (int symbol = 0; symbol < 5; ++symbol)
        column.costs[std::size_t(symbol)] =
            0.5 * (1.0 - double(column.symbols[std::size_t(symbol)]) / n) + (column.symbols[std::size_t(symbol)] == most ? 0.0 : 0.5);
}

std::int32_t ReAlignerProfile::CountColumnsBefore(const Fragment& fragment) const
{
    std::int32_t count = 0;
    for (std::int32_t index = 0; index < fragment.first; ++index)
        count += fColumns[std::size_t(index)].count > 0 ? 1 : 0;
    return count;
}

void ReAlignerProfile::InsertColumns(std::int32_t at, std::int32_t count, std::size_t except)
{
    fColumns.insert(fColumns.begin() + at, std::size_t(count), Column());
    for (std::size_t index = 0; index < fFragments.size(); ++index) {
        if (index == except)
            continue;
        Fragment& other = fFragments[index];
        const std::int32_t last = other.first + std::int32_t(other.nodes.size()) - 1;
        if (other.first >= at) {
            other.first += count;
        } else if (last >= at) {
            // A fragment spanning the place takes a gap in each new column.
            other.nodes.insert(other.nodes.begin() + (at - other.first), std::size_t(count), 0);
            for (std::int32_t c = at; c < at + count; ++c) {
                ++fColumns[std::size_t(c)].count;
                ++fColumns[std::size_t(c)].symbols[0];
            }
        }
    }
}

void ReAlignerProfile::RealignFragment(std::size_t which, const std::function<void()>& progress)
{
    // Rows between two calls of `progress`: a few milliseconds of the band's work.
    constexpr std::int32_t kRowsBetweenCalls = 4096;
    AddFragment(fFragments[which], -1);
    // Room for the band before the fragment.
    if (fFragments[which].first < fBand) {
        const std::int32_t missing = fBand - fFragments[which].first;
        InsertColumns(0, missing, which);
        fFragments[which].first += missing;
    }
    Fragment& fragment = fFragments[which];
    const std::int32_t span = std::int32_t(fragment.nodes.size());
    const std::int32_t last = fragment.first + span - 1;
    const std::int32_t windowStart = fragment.first - fBand;
    const std::int32_t windowEnd = std::min<std::int32_t>(last + fBand, std::int32_t(fColumns.size()) - 1);
    for (std::int32_t c = windowStart; c <= windowEnd; ++c)
        ComputeColumnCosts(fColumns[std::size_t(c)]);

    std::vector<std::uint8_t> symbols;
    std::vector<std::int32_t> at;
    for (std::int32_t i = 0; i < span; ++i) {
        if (fragment.nodes[std::size_t(i)] != 0) {
            symbols.push_back(fragment.nodes[std::size_t(i)]);
            at.push_back(fragment.first + i);
        }
    }
    const std::int32_t n = std::int32_t(symbols.size());
    if (n == 0) {
        AddFragment(fragment, 1);
        return;
    }
    const double infinity = double((n / 512 + 1) * 512);
    auto bandLow = [&](std::int32_t t) { return std::max(at[std::size_t(t)] - fBand, windowStart); };
    auto bandHigh = [&](std::int32_t t) {
        const std::int32_t ahead = t + fBand;
        const std::int32_t column = ahead < n ? at[std::size_t(ahead)] : last + (ahead - (n - 1));
        return std::min(column, windowEnd);
    };
    // Only the band of each row is stored: a whole row across the window would make every realigned
    // read cost its length squared in memory to fill, which took most of an assembly's time.
    std::vector<std::int32_t> low(static_cast<std::size_t>(n));
    std::vector<std::int32_t> high(static_cast<std::size_t>(n));
    std::int32_t stride = 1;
    for (std::int32_t t = 0; t < n; ++t) {
        low[std::size_t(t)] = bandLow(t);
        high[std::size_t(t)] = bandHigh(t);
        stride = std::max(stride, high[std::size_t(t)] - low[std::size_t(t)] + 1);
    }
    auto inBand = [&](std::int32_t t, std::int32_t c) { return c >= low[std::size_t(t)] && c <= high[std::size_t(t)]; };
    // value[t][c] for rows 0..n-1 over each row's band; the row before the first symbol is 0 anywhere.
    std::vector<double>& value = fBandValues;
    value.assign(std::size_t(n) * std::size_t(stride), infinity);
    std::vector<std::uint8_t>& move = fBandMoves;
    move.assign(std::size_t(n) * std::size_t(stride), kNone);
    auto cell = [&](std::int32_t t, std::int32_t c) -> std::size_t {
        return std::size_t(t) * std::size_t(stride) + std::size_t(c - low[std::size_t(t)]);
    };
    auto previous = [&](std::int32_t t, std::int32_t c) -> double {
        if (t < 0)
            return 0.0;
        if (c < windowStart || !inBand(t, c))
            return infinity;
        return value[cell(t, c)];
    };
    for (std::int32_t t = 0; t < n; ++t) {
        if (progress && t % kRowsBetweenCalls == kRowsBetweenCalls - 1)
            progress();
        const std::uint8_t x = symbols[std::size_t(t)];
        for (std::int32_t c = low[std::size_t(t)]; c <= high[std::size_t(t)]; ++c) {
            const Column& column = fColumns[std::size_t(c)];
            const double diagonal = previous(t - 1, c - 1) + column.costs[x];
            const double across = (c - 1 >= low[std::size_t(t)]) ? value[cell(t, c - 1)] + column.costs[0] : infinity;
            const double down = previous(t - 1, c) + (x == kAmbiguity ? 0.0 : 1.0);
            std::uint8_t how = kDiagonal;
            double best = diagonal;
            if (diagonal > across || diagonal > down) {
                if (across <= down) {
                    how = kAcross;
                    best = across;
                } else {
                    how = kDown;
                    best = down;
                }
            }
            value[cell(t, c)] = best;
            move[cell(t, c)] = how;
        }
    }
    std::int32_t endColumn = low[std::size_t(n - 1)];
    for (std::int32_t c = low[std::size_t(n - 1)]; c <= high[std::size_t(n - 1)]; ++c)
        if (value[cell(n - 1, c)] < value[cell(n - 1, endColumn)])
            endColumn = c;

    // The path back: each symbol lands in an existing column or in a new column after one.
    struct Placement {
        std::int32_t column;
        std::int32_t inserted; // 0: in the column itself; k: the k-th new column after it
    };
    std::vector<Placement> placements(static_cast<std::size_t>(n));
    std::int32_t t = n - 1;
    std::int32_t c = endColumn;
    std::vector<std::int32_t> pendingDown; // rows placed by down moves at the current column
    const Fragment before = fragment;
    for (std::int64_t steps = 1; t >= 0; ++steps) {
        if (progress && steps % (16 * kRowsBetweenCalls) == 0)
            progress();
        if (c < windowStart || c > windowEnd || !inBand(t, c) || move[cell(t, c)] == kNone) {
            // No path inside the band (every cell of a row was infinite): leave the fragment.
            AddFragment(before, 1);
            return;
        }
        const std::uint8_t how = move[cell(t, c)];
        if (how == kAcross) {
            --c;
        } else if (how == kDown) {
            pendingDown.push_back(t);
            --t;
        } else {
            // Symbol t sits in column c; the down-placed symbols after it follow in new columns.
            placements[std::size_t(t)] = {c, 0};
            std::int32_t k = 0;
            for (auto row = pendingDown.rbegin(); row != pendingDown.rend(); ++row)
                placements[std::size_t(*row)] = {c, ++k};
            pendingDown.clear();
            --t;
            --c;
        }
    }
    // Rows placed by down moves before any symbol sat in a column go after column c.
    {
        std::int32_t k = 0;
        for (auto row = pendingDown.rbegin(); row != pendingDown.rend(); ++row)
            placements[std::size_t(*row)] = {c, ++k};
    }

    // New columns, right to left so that earlier column numbers stay valid.
    std::vector<std::pair<std::int32_t, std::int32_t>> newColumns; // (after column, how many)
    for (const Placement& p : placements) {
        if (p.inserted == 0)
            continue;
        if (!newColumns.empty() && newColumns.back().first == p.column)
            newColumns.back().second = std::max(newColumns.back().second, p.inserted);
        else
            newColumns.emplace_back(p.column, p.inserted);
    }
    fragment.nodes.clear();
    for (auto it = newColumns.rbegin(); it != newColumns.rend(); ++it) {
        // Each insertion moves every column after it and visits every fragment.
        if (progress)
            progress();
        InsertColumns(it->first + 1, it->second, which);
    }
    auto absolute = [&](const Placement& p) {
        std::int32_t column = p.column + p.inserted;
        for (const auto& [after, count] : newColumns)
            if (after < p.column)
                column += count;
        return column;
    };
    const std::int32_t newFirst = absolute(placements.front());
    const std::int32_t newLast = absolute(placements.back());
    Fragment& placed = fFragments[which];
    placed.first = newFirst;
    placed.nodes.assign(std::size_t(newLast - newFirst + 1), 0);
    for (std::int32_t row = 0; row < n; ++row)
        placed.nodes[std::size_t(absolute(placements[std::size_t(row)]) - newFirst)] = symbols[std::size_t(row)];
    AddFragment(placed, 1);
}

void ReAlignerProfile::RemoveGapColumns()
{
    // The columns that hold only gaps go all at once: removed one at a time (from the right), each
    // moved every column after it and visited every fragment, which at a reference of hundreds of
    // kilobases held the main thread for a few hundred milliseconds a pass. A fragment loses its
    // nodes in those columns and moves left by the ones before its first column, as it did then.
    std::vector<std::int32_t> removed; // ascending
    for (std::int32_t c = 0; c < std::int32_t(fColumns.size()); ++c) {
        const Column& column = fColumns[std::size_t(c)];
        if (column.count > 0 && column.count == column.symbols[0])
            removed.push_back(c);
    }
    if (removed.empty())
        return;
    std::size_t kept = 0;
    for (std::size_t c = 0, next = 0; c < fColumns.size(); ++c) {
        if (next < removed.size() && removed[next] == std::int32_t(c)) {
            ++next;
            continue;
        }
        fColumns[kept++] = fColumns[c];
    }
    fColumns.resize(kept);
    for (Fragment& fragment : fFragments) {
        const std::int32_t first = fragment.first;
        auto inside = std::lower_bound(removed.begin(), removed.end(), first);
        const std::int32_t before = std::int32_t(inside - removed.begin());
        std::size_t keptNodes = 0;
        for (std::int32_t node = 0; node < std::int32_t(fragment.nodes.size()); ++node) {
            if (inside != removed.end() && *inside == first + node) {
                ++inside;
                continue;
            }
            fragment.nodes[keptNodes++] = fragment.nodes[std::size_t(node)];
        }
        fragment.nodes.resize(keptNodes);
        fragment.first = first - before;
    }
}

bool ReAlignerProfile::IsUnanimousFor(std::int32_t column, std::uint8_t symbol) const
{
    const Column& at = fColumns[std::size_t(column)];
    const std::int32_t bases = at.count - at.symbols[0];
    return bases > 0 && at.symbols[symbol] == bases;
}

void ReAlignerProfile::MoveNode(Fragment& fragment, std::int32_t from, std::int32_t to)
{
    const std::uint8_t symbol = fragment.nodes[std::size_t(from)];
    Column& source = fColumns[std::size_t(fragment.first + from)];
    Column& target = fColumns[std::size_t(fragment.first + to)];
    --source.symbols[symbol];
    ++source.symbols[0];
    --target.symbols[0];
    ++target.symbols[symbol];
    fragment.nodes[std::size_t(to)] = symbol;
    fragment.nodes[std::size_t(from)] = 0;
}

bool ReAlignerProfile::PreferThreePrimeGaps()
{
    bool changed = false;
    auto definite = [](std::uint8_t symbol) { return symbol >= 1 && symbol <= 4; };
    for (Fragment& fragment : fFragments) {
        auto& nodes = fragment.nodes;
        const auto size = std::int32_t(nodes.size());
        std::int32_t runStart = 0;
        while (runStart < size) {
            if (nodes[std::size_t(runStart)] != 0) {
                ++runStart;
                continue;
            }
            std::int32_t next = runStart;
            while (next < size && nodes[std::size_t(next)] == 0)
                ++next;
            if (next >= size || !definite(nodes[std::size_t(next)])) {
                runStart = next + 1;
                continue;
            }
            const std::uint8_t base = nodes[std::size_t(next)];
            const std::int32_t runLength = next - runStart;
            auto unanimous = [&](std::int32_t node) { return IsUnanimousFor(fragment.first + node, base); };
            if (unanimous(runStart)) {
                // The base takes the run's first column; the run, one column on, is looked at again.
                MoveNode(fragment, next, runStart);
                changed = true;
                ++runStart;
                continue;
            }
            // The bases that may follow into the run: the same base, repeated, after it.
            std::int32_t following = 0;
            while (next + following < size && nodes[std::size_t(next + following)] == base)
                ++following;
            std::int32_t bestStart = -1;
            std::int32_t bestLength = 0;
            for (std::int32_t node = runStart; node < next;) {
                if (!unanimous(node)) {
                    ++node;
                    continue;
                }
                std::int32_t length = 0;
                while (node + length < next && unanimous(node + length))
                    ++length;
                const std::int32_t usable = std::min({length, runLength, following});
                if (usable >= 2 && usable > bestLength) {
                    bestStart = node;
                    bestLength = usable;
                }
                node += length;
            }
            if (bestStart < 0 && unanimous(next - 1)) {
                bestStart = next - 1;
                bestLength = 1;
            }
            if (bestStart < 0) {
                runStart = next + 1;
                continue;
            }
            for (std::int32_t moved = 0; moved < bestLength; ++moved)
                MoveNode(fragment, next + moved, bestStart + moved);
            changed = true;
            runStart = bestStart + bestLength;
        }
    }
    if (changed)
        RemoveGapColumns();
    return changed;
}

void ReAlignerProfile::ApplyToContig(const std::function<void()>& progress)
{
    for (const Fragment& fragment : fFragments) {
        if (progress)
            progress();
        CPersistentAlignment& child = *fContig->GetChild(fragment.childIndex);
        child.GetData()->StripGaps();
        const std::int32_t offset = CountColumnsBefore(fragment);
        if (offset != child.GetData()->GetOffset())
            child.GetData()->SetOffset(offset);
        std::int32_t index = 0;
        while (index < std::int32_t(fragment.nodes.size())) {
            if (fragment.nodes[std::size_t(index)] != 0) {
                ++index;
                continue;
            }
            std::int32_t run = 0;
            while (index + run < std::int32_t(fragment.nodes.size()) && fragment.nodes[std::size_t(index + run)] == 0)
                ++run;
            const std::vector<std::uint8_t> gaps(static_cast<std::size_t>(run), BaseCode::kGap);
            const std::int32_t result = child.InsertBases(-1, gaps.data(), index, run, false, nullptr, false);
            if (result != 0)
                throw CException(result);
            index += run;
            // A reference of hundreds of kilobases takes thousands of these insertions, each
            // complete in itself: the caller may answer between two as between two fragments.
            if (progress)
                progress();
        }
        child.GetData()->SetModified(2);
    }
    (void)fContig->GetChildExtent();
    fContig->GetData()->RemoveGaps(false, false);
}

ContigRealignment::ContigRealignment(CPersistentAlignment& contig)
{
    if (contig.CountChildren() < 2 || contig.GetData()->GetStoredLength(false) == 0)
        return;
    fProfile.emplace(contig, kBand);
    fDeclined = fProfile->HasLongGap();
    if (fDeclined || fProfile->GetGapTotal() == 0)
        fProfile.reset();
}

void ContigRealignment::Optimise(bool preferThreePrimeGaps, const std::function<void()>& progress)
{
    if (!fProfile)
        return;
    ReAlignerProfile& profile = *fProfile;
    std::int64_t score = profile.Score();
    for (;;) {
        if (progress)
            progress();
        // A pass that does not improve the score is taken back: written as it stood, its changes
        // could leave the contig worse than the best pass (the score must never fall).
        const ReAlignerProfile best = profile;
        // A pass over a contig of thousands of reads keeps the main thread for seconds: the caller
        // answers the scripts and paints between two fragments (it throttles itself).
        for (std::size_t which = 0; which < profile.Fragments().size(); ++which) {
            if (progress)
                progress();
            profile.RealignFragment(which, progress);
        }
        profile.RemoveGapColumns();
        const std::int64_t next = profile.Score();
        if (next >= score) {
            profile = best;
            break;
        }
        score = next;
        fChanged = true;
    }
    if (progress)
        progress();
    if (preferThreePrimeGaps && profile.PreferThreePrimeGaps())
        fChanged = true;
}

void ContigRealignment::WriteBack(const std::function<void()>& progress)
{
    if (!fProfile || !fChanged)
        return;
    if (progress)
        progress();
    fProfile->ApplyToContig(progress);
    if (progress)
        progress();
    // Written once: the profile is the contig's no longer.
    fProfile.reset();
}

bool RealignContig(CPersistentAlignment& contig, bool preferThreePrimeGaps, const std::function<void()>& progress)
{
    ContigRealignment realignment(contig);
    if (realignment.Declined())
        return false;
    realignment.Optimise(preferThreePrimeGaps, progress);
    realignment.WriteBack(progress);
    return true;
}
