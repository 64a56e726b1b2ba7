/*
 * Tallies confidence-weighted votes for a fixed run of contig columns and turns each tally into
 * one consensus code. AddFragment adds to the column totals and notes whether votes disagreed;
 * AddReference only records fallback codes, which matter in Write for columns without a vote. The
 * two may therefore come in any order, with Write after them; Write changes nothing and can be
 * repeated.
 */
#include "Main/ContigEditor/Consensus/ConfidenceConsensusAccumulator.h"

#include <algorithm>
#include <new>

ConfidenceConsensusAccumulator::ConfidenceConsensusAccumulator(std::int32_t start, std::int32_t count)
    : fStart(start)
{
    // A negative count cast to size_t would ask for a huge block, so zero and negative counts are
    // refused alike before any allocation.
    if (count <= 0)
        throw std::bad_alloc();
    fColumns.resize(std::size_t(count));
    fReferenceCodes.assign(std::size_t(count), 0);
}

void ConfidenceConsensusAccumulator::AddFragment(const ConfidenceChildColumns& child)
{
    const ConsensusChildColumns& columns = child.columns;
    if (!columns.bases || columns.length <= 0)
        return;
    auto confidenceAt = [&](std::int64_t index) -> std::uint32_t {
        if (index < 0 || index >= columns.length)
            return 0;
        return child.confidences ? child.confidences[index] : 1u;
    };
    const std::int64_t end = std::int64_t(fStart) + std::int64_t(fColumns.size());
    const std::int64_t from = std::max<std::int64_t>(fStart, columns.offset);
    const std::int64_t to = std::min<std::int64_t>(end, std::int64_t(columns.offset) + columns.length);
    for (std::int64_t column = from; column < to; ++column) {
        const std::int64_t index = column - columns.offset;
        const std::uint8_t code = columns.bases[index];
        if ((code & 0x1F) == 0 || (code & 0x30) == 0x30)
            continue;
        Column& cell = fColumns[std::size_t(column - fStart)];
        const std::uint8_t low = code & 0x0F;
        const std::uint8_t vote = low ? low : 0x10;
        if (low == 0) {
            // A gap is as sure as the weaker of its neighbouring bases.
            std::int64_t left = index - 1;
            while (left >= 0 && (columns.bases[left] & 0x0F) == 0)
                --left;
            std::int64_t right = index + 1;
            while (right < columns.length && (columns.bases[right] & 0x0F) == 0)
                ++right;
            const std::uint32_t a = confidenceAt(left);
            const std::uint32_t b = confidenceAt(right);
            // With neighbours at 30 and 12 the gap adds 12. With one side missing it adds the
            // other side's value, and a fragment of gaps alone still adds 1.
            cell.totals[4] += std::max<std::uint32_t>(1, (left < 0) ? b : (right >= columns.length ? a : std::min(a, b)));
        } else {
            const std::uint32_t confidence = std::max<std::uint32_t>(1, confidenceAt(index));
            // Each base named by an ambiguity code gets the full confidence: code 5 at 20 adds 20
            // to A and 20 to G.
            for (int base = 0; base < 4; ++base)
                if (low & (1 << base))
                    cell.totals[base] += confidence;
        }
        // firstVote is overwritten below, so this compares with the previous vote; the flag is
        // never cleared, so A, C, C still ends as differing.
        if (cell.voted && cell.firstVote != vote)
            cell.differs = true;
        cell.firstVote = vote;
        cell.voted = true;
    }
}

void ConfidenceConsensusAccumulator::AddReference(const ConsensusChildColumns& reference)
{
    if (!reference.bases)
        return;
    for (std::size_t column = 0; column < fColumns.size(); ++column) {
        const std::int64_t index = std::int64_t(fStart) + std::int64_t(column) - reference.offset;
        if (index >= 0 && index < reference.length)
            fReferenceCodes[column] = std::uint8_t(reference.bases[index] & 0x3F);
    }
}

std::vector<std::uint8_t> ConfidenceConsensusAccumulator::Write() const
{
    std::vector<std::uint8_t> codes(fColumns.size(), 0x10);
    for (std::size_t column = 0; column < fColumns.size(); ++column) {
        const Column& cell = fColumns[column];
        if (!cell.voted) {
            if (fReferenceCodes[column] != 0)
                codes[column] = fReferenceCodes[column];
            continue;
        }
        std::uint32_t best = 0;
        std::uint8_t code = 0;
        for (int base = 0; base < 4; ++base) {
            // Totals of A 30, C 10, G 30 give code 1 first, then 1 | 4 = 5.
            if (cell.totals[base] > best) {
                best = cell.totals[base];
                code = std::uint8_t(1 << base);
            } else if (cell.totals[base] == best && best != 0) {
                code |= std::uint8_t(1 << base);
            }
        }
        if (cell.totals[4] > best || code == 0)
            code = 0x10;
        if (cell.differs)
            code |= 0xC0;
        codes[column] = code;
    }
    return codes;
}
