// Consensus by confidence: per-strand best scores per code, ranked into one consensus base.
#include "Model/ConsensusByConfidence.h"

#include "Model/detail/ConsensusColumns.h"
#include "Utilities/Assert.h"

#include <algorithm>
#include <bit>

namespace HXModel {

namespace {

using Score = ConsensusByConfidence::Item::Score;
using HXUtilities::Intervals::Interval;

// Keeps the best confidence per code and strand for each contig column and turns these scores into
// one consensus base. A fragment is first reduced to a span of positions that have items, then
// walked once to raise the scores in m_items. The output side only reads those items: a column
// with one code sums its strands, one with several ranks its codes through the structs here.
// Scores are maxima and the seen codes a bit set, so the order of the fragments does not matter.
struct IndexedScore {
    Score score;
    std::uint8_t code = 0;
    bool tied = false;
    bool filled = false;
};

// The two best scores of a column. Codes are offered in increasing order; a code whose score
// equals the top joins the top, which then counts as tied.
struct TopTwoIndexedScores {
    IndexedScore top;
    IndexedScore second;

    void push_front(IndexedScore const& offered)
    {
        // A new leader pushes the old one down to second. Offering codes 1, 2 and 4 with scores
        // 30, 40 and 40 leaves top at code 2 | 4 = 6, tied, and second at code 1.
        if (offered.score > top.score) {
            second = top;
            top = offered;
        } else if (top.filled && offered.score == top.score) {
            top.code |= offered.code;
            top.tied = true;
        } else if (offered.score > second.score) {
            second = offered;
        }
    }
};

} // namespace

void ConsensusByConfidence::Item::accumulate(BaseCode code, unsigned char value, bool forward) noexcept
{
    Score& score = scores[code.value()];
    forward ? score.accumulateFwd(value) : score.accumulateRev(value);
    // Presence is recorded apart from the score, because a base of confidence 0 leaves the score
    // at 0 and must still count for the flags.
    seen = static_cast<std::uint16_t>(seen | (1u << code.value()));
}

int ConsensusByConfidence::Item::count() const noexcept
{
    return std::popcount(seen);
}

unsigned ConsensusByConfidence::Item::firstIndex() const
{
    HXASSERT(seen != 0, "must have at-least one item");
    // Codes 1 and 4 give seen = 0x12, bit width 5, result 4. An empty set would give -1, so 0
    // stands in to keep the index inside scores.
    return seen == 0 ? 0 : static_cast<unsigned>(std::bit_width(seen) - 1);
}

NibbleInterUnion ConsensusByConfidence::Item::nibbleInterUnion() const noexcept
{
    NibbleInterUnion summary;
    for (unsigned code = 0; code < 16; ++code)
        if (seen & (1u << code))
            summary.add(static_cast<std::uint8_t>(code));
    return summary;
}

Base ConsensusByConfidence::Item::singleBaseWoutFlags() const
{
    unsigned const code = firstIndex();
    Score const& best = scores[code];
    // Support from both strands adds up: 40 and 30 give 70, while 60 and 55 give 115 and are held
    // at 90.
    std::uint8_t const confidence = std::min<std::uint8_t>(MaximumConfidence, best.sum());
    return consensusBase(static_cast<std::uint8_t>(code), confidence, 0);
}

Base ConsensusByConfidence::Item::mixedBaseWoutFlags() const
{
    HXASSERT(count() >= 2, "must have more than one score");
    TopTwoIndexedScores ranking;
    for (unsigned code = 0; code < 16; ++code)
        if (seen & (1u << code))
            ranking.push_front(IndexedScore{scores[code], static_cast<std::uint8_t>(code), false, true});

    IndexedScore const& top = ranking.top;
    std::uint8_t confidence = 0;
    // A tie keeps confidence 0 and the combined code: codes 1 and 2, both at 40, give code 3. A
    // gap tied with a base adds no bits, so the base's code remains.
    if (!top.tied) {
        // The winner counts with both strands, the runner-up only with its better one: 40 + 35
        // against 30 leaves 45.
        int const margin = int(top.score.sum()) - int(ranking.second.score.max());
        confidence = static_cast<std::uint8_t>(std::clamp<int>(margin, 0, MaximumConfidence));
    }
    return consensusBase(top.code, confidence, 0);
}

Base ConsensusByConfidence::Item::base() const
{
    int const codes = count();
    // Both helpers below need at least one seen code, so an empty column is answered here.
    if (codes == 0)
        return consensusBase(0, Base::NoConfidence, 0);
    Base consensus = codes == 1 ? singleBaseWoutFlags() : mixedBaseWoutFlags();
    return consensusBase(consensus.code().value(), consensus.confidence, flags());
}

Base ConsensusByConfidence::Item::baseWrt(Base const& reference) const
{
    int const codes = count();
    if (codes == 0)
        return consensusBase(0, Base::NoConfidence, 0);
    Base consensus = codes == 1 ? singleBaseWoutFlags() : mixedBaseWoutFlags();
    return consensusBase(consensus.code().value(), consensus.confidence,
        Consensus::flagsWrt(nibbleInterUnion(), consensus, reference));
}

bool ConsensusByConfidence::Item::operator==(Item const& other) const noexcept
{
    if (seen != other.seen)
        return false;
    // Scores are equal when their larger strands are, so 40 forward / 10 reverse matches 10
    // forward / 40 reverse.
    for (unsigned code = 0; code < 16; ++code)
        if (!(scores[code] == other.scores[code]))
            return false;
    return true;
}

unsigned char ConsensusByConfidence::averageConfidence(Interval const& gapRun, BaseContainer const& bases)
{
    long const size = static_cast<long>(bases.size());
    // The end index is exclusive, so the flanks are begin - 1 and end. For a run [3, 5) between
    // confidences 30 and 41 the result is 35; a run at the fragment's start followed by 40 scores
    // 20.
    unsigned const left = gapRun.beginIndex() > 0 && gapRun.beginIndex() <= size
        ? Score::noConfidenceFiltered(bases.at(gapRun.beginIndex() - 1).confidence)
        : 0;
    unsigned const right = gapRun.endIndex() >= 0 && gapRun.endIndex() < size
        ? Score::noConfidenceFiltered(bases.at(gapRun.endIndex()).confidence)
        : 0;
    return static_cast<unsigned char>((left + right) / 2);
}

std::pair<BaseContainer::const_iterator, unsigned char> ConsensusByConfidence::gapItr(Interval const& gapRun,
    BaseContainer const& bases)
{
    // A run starting before the fragment is clamped to position 0, one starting past it to the
    // size.
    std::size_t const start = std::min<std::size_t>(static_cast<std::size_t>(std::max(gapRun.beginIndex(), 0)),
        bases.size());
    return {bases.iteratorAt(start), averageConfidence(gapRun, bases)};
}

void ConsensusByConfidence::Accumulate(Fragment const& fragment)
{
    detail::PositionLimit const limit = detail::wholeFragment(fragment, m_items, m_firstColumn);
    accumulatePositions(fragment, limit.first, limit.last);
}

void ConsensusByConfidence::AccumulateWithinInterval(Fragment const& fragment, Interval const& range)
{
    detail::PositionLimit const limit = detail::withinRange(fragment, range, m_items, m_firstColumn);
    accumulatePositions(fragment, limit.first, limit.last);
}

// Walks [first, last) of the fragment run by run: bases score by their own confidence, the gaps
// of a run by the run's average, so each fragment is read once and without per-base lookups of
// its neighbours.
void ConsensusByConfidence::accumulatePositions(Fragment const& fragment, long first, long last)
{
    // Leaves before any item pointer is formed from a span that has no items.
    if (first >= last)
        return;
    BaseContainer const& bases = fragment.bases();
    bool const forward = fragment.isSequencedStrand();
    // Item index of the fragment's position 0.
    long const offset = fragment.contigOffset() - m_firstColumn;

    auto addBases = [&](long begin, long end) {
        if (begin >= end)
            return;
        // With the fragment at column 100 and the first item at column 105, offset is -5 and
        // position 5 lands on item 0. This is why the span must be limited before the walk.
        Item* item = m_items.data() + (offset + begin);
        bases.visitInterval(Interval(static_cast<int>(begin), static_cast<int>(end)), [&](Base const& base) {
            forward ? item->accumulateFwd(base) : item->accumulateRev(base);
            ++item;
        });
    };

    long position = first;
    // Relies on the runs coming in ascending order. For the span [0, 10) and runs [3, 5) and [8,
    // 12), it scores bases 0 to 2, gaps 3 and 4, bases 5 to 7, then gaps 8 and 9.
    for (Interval const& run : bases.gapIntervals()) {
        long const runBegin = std::max<long>(run.beginIndex(), first);
        long const runEnd = std::min<long>(run.endIndex(), last);
        if (runBegin >= runEnd)
            continue;
        addBases(position, runBegin);
        // Takes the uncut run, so a column's gap score is the same whether a window or the whole
        // contig is calculated.
        unsigned char const average = averageConfidence(run, bases);
        Item* item = m_items.data() + (offset + runBegin);
        bases.visitInterval(Interval(static_cast<int>(runBegin), static_cast<int>(runEnd)), [&](Base const& gap) {
            (item++)->accumulate(BaseCode(0), gap.edited() ? 99 : average, forward);
        });
        position = runEnd;
    }
    // Adds the bases after the last run, or the whole span when no run touches it.
    addBases(position, last);
}

std::vector<Base> ConsensusByConfidence::bases() const
{
    return detail::basesOf(m_items);
}

std::vector<Base> ConsensusByConfidence::basesWrt(Sequence const& reference) const
{
    return detail::basesWrtOf(m_items, reference, m_firstColumn);
}

} // namespace HXModel
