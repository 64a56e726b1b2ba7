// Base containers: logical order over trace-ordered storage, edits with undo, gap and peak-index
// queries, and a long random edit sequence checked against a plain reference model at every step.
#include "Model/BaseContainer.h"

#include "Utilities/Assert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace HXModel {
namespace {

using HXUtilities::Intervals::Interval;

// Checks BaseContainer, whose callers count in logical order while the bases are stored in trace
// order, so on the reverse strand the two run in opposite directions. The helpers letters and
// peaks read a container in logical order, and withPeaks builds one whose peak indices are known.
// Small worked cases cover edits, undo, gap queries, peak searches and bad indices. The last test
// then applies the same random edits to a container and to a ReferenceModel, compares them after
// each step, and keeps undo functions paired with model snapshots.
std::string letters(BaseContainer const& container)
{
    std::string text;
    for (Base const& base : container)
        text += base.code().letter();
    return text;
}

// Reads the peak indices in logical order, so for a reversed container whose stored peaks rise,
// the result falls.
std::vector<unsigned> peaks(BaseContainer const& container)
{
    std::vector<unsigned> result;
    for (Base const& base : container)
        result.push_back(base.peakIndex);
    return result;
}

// A container of the given letters (logical order) whose stored peak indices are 10, 20, 30 ...
BaseContainer withPeaks(std::string const& text, bool sequencedStrand)
{
    std::vector<Base> logical;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // A container of one letter serves to translate that letter into its code; its own peak
        // index and confidence are not used.
        BaseContainer const one(text.substr(index, 1), true);
        // On the reverse strand the first logical base is stored last: with four letters, logical
        // index 0 has stored index 3 and gets peak 40. The stored peaks thus rise on either
        // strand.
        std::size_t const storedIndex = sequencedStrand ? index : text.size() - 1 - index;
        logical.push_back(Base(static_cast<std::uint16_t>(10 * (storedIndex + 1)), 30, one.at(0).bitsByte()));
    }
    return BaseContainer(logical, sequencedStrand);
}

TEST(BaseContainerTest, ReversedContainerStoresInTraceOrder)
{
    BaseContainer const container("AC-T", false);
    // Storage is reversed but not complemented: AC-T is held as T-CA.
    EXPECT_EQ(container.storedBases()[0].code(), code_t);
    EXPECT_EQ(container.storedBases()[1].code(), code_gap);
    EXPECT_EQ(container.storedBases()[3].code(), code_a);
    EXPECT_EQ(container.at(0).code(), code_a);
    EXPECT_EQ(letters(container), "AC-T");
    auto const& blocks = container.blockSet().blocks();
    // Unlike the stored bases, the blocks run in logical order: two bases AC, one gap, one base T.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].type, BlockSet::Block::Bases);
    EXPECT_EQ(blocks[0].length, 2u);
    EXPECT_EQ(blocks[1].type, BlockSet::Block::Gaps);
    EXPECT_EQ(blocks[2].length, 1u);

    BaseContainer flipped = container;
    flipped.reverseComplement();
    EXPECT_TRUE(flipped.isSequencedStrand());
    // AC-T reversed is T-CA, and its complement is A-GT; the gap stays a gap.
    EXPECT_EQ(letters(flipped), "A-GT");
    EXPECT_NE(flipped, container);
}

TEST(BaseContainerTest, ReverseIteratorsWalkFromTheLogicalEnd)
{
    BaseContainer const container = withPeaks("ACGT", false);
    std::string backwards;
    for (auto base = container.rbegin(); base != container.rend(); ++base)
        backwards += base->code().letter();
    EXPECT_EQ(backwards, "TGCA");
    // Distances and steps on iterators follow logical order, although this container is stored
    // backwards.
    EXPECT_EQ(container.end() - container.begin(), 4);
    EXPECT_EQ((container.begin() + 2)->code(), code_g);
}

TEST(BaseContainerTest, TextConstructorReadsUnknownCharactersAsGaps)
{
    // Here x becomes a gap, code 0, whereas AmbiguitySet::getBaseCode reads the same character as
    // 15.
    EXPECT_EQ(letters(BaseContainer("acgtn:-x", true)), "ACGTN---");
}

TEST(BaseContainerTest, InsertedBasesGetInterpolatedPeakIndices)
{
    // One insertion: the stored peaks before it, where and how many bases go in, the highest peak
    // index allowed, and the peaks expected afterwards.
    struct Row {
        const char* name;
        std::vector<unsigned> storedPeaks;
        std::size_t index;
        std::size_t count;
        // With 0 there is no trace to bound the new peaks, and bases added at the end repeat the
        // last one.
        unsigned maxPeak;
        std::vector<unsigned> expected;
    };
    // A base put between peaks 100 and 110 gets 105, halfway. One put in front of peak 4 gets 0,
    // and one after 500 with a limit of 505 gets 505.
    Row const rows[] = {
        {"empty container", {}, 0, 2, 1000, {0, 0}},
        {"front", {4, 50}, 0, 1, 1000, {0, 4, 50}},
        {"between", {100, 110}, 1, 1, 1000, {100, 105, 110}},
        {"end bounded by the trace", {400, 500}, 2, 1, 505, {400, 500, 505}},
        {"end without a trace", {400, 500}, 2, 2, 0, {400, 500, 500, 500}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Base> stored;
        for (unsigned peak : row.storedPeaks)
            stored.push_back(Base(static_cast<std::uint16_t>(peak), 20, code_a));
        BaseContainer container(stored, true);
        container.insertAt(row.index, std::vector<Base>(row.count, Base(code_c)), row.maxPeak);
        EXPECT_EQ(peaks(container), row.expected);
        EXPECT_TRUE(container.checkInvariant());
    }
}

TEST(BaseContainerTest, InsertGapsUndoRestoresExactly)
{
    for (bool strand : {true, false}) {
        BaseContainer container = withPeaks("ACGTACGT", strand);
        BaseContainer const before = container;
        // The interval gives both place and count: 3 to 6 puts three gaps before logical index 3.
        auto undo = container.insertGaps(Interval(3, 6), 0);
        EXPECT_EQ(letters(container), "ACG---TACGT");
        // Inserted gaps carry the edited flag, which sets them apart from gaps that came with the
        // data.
        EXPECT_TRUE(container.at(4).edited());
        undo();
        EXPECT_EQ(container, before);
        // Undo has to put the block set back as well as the bases, since it describes where the
        // gaps lie.
        EXPECT_EQ(container.blockSet(), before.blockSet());
    }
}

TEST(BaseContainerTest, MatchBasesUndoAndNoOp)
{
    BaseContainer container = withPeaks("AAAA", true);
    BaseContainer const source("AAAA", true);
    // The letters already agree, so nothing changes and the returned function is empty. Callers
    // must test it before calling it.
    EXPECT_FALSE(container.matchBases(Interval(0, 4), source, Interval(0, 4)));
    BaseContainer const other("C-CC", true);
    BaseContainer const before = container;
    // Positions 1 and 2 take C and a gap from the start of the other container, which turns AAAA
    // into AC-A.
    auto undo = container.matchBases(Interval(1, 3), other, Interval(0, 2));
    ASSERT_TRUE(undo);
    EXPECT_EQ(letters(container), "AC-A");
    EXPECT_EQ(container.at(1).peakIndex, 20); // keeps its own peak index
    // The confidence of 30 from withPeaks belonged to the old base and does not carry over to the
    // new code.
    EXPECT_EQ(container.at(1).confidence, Base::NoConfidence);
    undo();
    EXPECT_EQ(container, before);
    // Intervals of different length are refused, two against three, and so is the next target,
    // which ends at 5 in a container of four.
    EXPECT_THROW(container.matchBases(Interval(0, 2), other, Interval(0, 3)), std::runtime_error);
    EXPECT_THROW(container.matchBases(Interval(3, 5), other, Interval(0, 2)), std::runtime_error);
}

TEST(BaseContainerTest, EraseCutsTheCountAtTheEnd)
{
    BaseContainer container = withPeaks("ACGTACGT", false);
    // Only three bases follow index 5, so a count of 100 removes those three.
    container.erase(5, 100);
    EXPECT_EQ(letters(container), "ACGTA");
    container.erase(9, 1); // nothing, no report
    EXPECT_EQ(container.size(), 5u);
}

TEST(BaseContainerTest, TrimAndStripGaps)
{
    BaseContainer container("--AC-G--", true);
    // The result is the kept stretch in positions from before the trim, end excluded: two leading
    // gaps go and the bases end at 5. The gap inside stays.
    EXPECT_EQ(container.trimGaps(), Interval(2, 6));
    EXPECT_EQ(letters(container), "AC-G");
    BaseContainer allGaps("---", false);
    // With no base to keep, the interval is empty and so is the container.
    EXPECT_EQ(allGaps.trimGaps(), Interval(0, 0));
    EXPECT_TRUE(allGaps.empty());

    BaseContainer stripped("A-C--G-T", false);
    // The four positions from index 1 are a gap, C and two gaps; only C remains of them. The gap
    // before T lies outside the stretch and stays.
    stripped.stripGaps(1, 4);
    EXPECT_EQ(letters(stripped), "ACG-T");
    EXPECT_TRUE(stripped.checkInvariant());
}

TEST(BaseContainerTest, GapQueries)
{
    BaseContainer const container("-AC--GT", true);
    // The arguments count bases, not gaps: skipping A and C from the front and T from the back
    // leaves positions 3 to 5, two gaps and G.
    EXPECT_EQ(container.innerInterval(2, 1), Interval(3, 6));
    EXPECT_EQ(container.coverageInterval(), Interval(1, 7));
    // The position itself counts: up to and including index 4 there are gaps at 0, 3 and 4.
    EXPECT_EQ(container.numPreceedingGaps(4), 3);
    // Within the block of gaps at 3 and 4, both ends are included, so index 4 gives 2 here and
    // index 3 gives 2 towards the end.
    EXPECT_EQ(container.gapsToBeginningOfBlock(4), 2);
    EXPECT_EQ(container.gapsToEndOfBlock(3), 2);
    BaseContainer const reversed("-AC--GT", false);
    // The 5' end of the sequenced strand is the logical end here.
    EXPECT_EQ(reversed.innerInterval(1, 2), Interval(3, 6));
}

TEST(BaseContainerTest, PeakIndexSearches)
{
    BaseContainer const forward = withPeaks("AC", true); // peaks 10, 20
    EXPECT_EQ(forward.closestBaseIndexToPeakIndex(15), 1u); // a tie goes to the later base
    EXPECT_EQ(forward.closestBaseIndexToPeakIndex(14), 0u);
    EXPECT_EQ(forward.closestBaseIndexToPeakIndex(99), 1u);
    BaseContainer const reversed = withPeaks("ACGT", false); // logical peaks 40, 30, 20, 10
    // Peak 25 lies as far from 30 as from 20, and the tie goes to the later logical index, 2. One
    // step further, 26 is nearer to 30 at index 1.
    EXPECT_EQ(reversed.closestBaseIndexToPeakIndex(25), 2u);
    EXPECT_EQ(reversed.closestBaseIndexToPeakIndex(26), 1u);
    // Peaks fall along the logical order here, so "after" means lower: the first base at or past
    // 25 is the one with peak 20.
    EXPECT_EQ(reversed.firstBaseIndexAtOrAfterPeakIndex(25), 2u);
    EXPECT_EQ(forward.firstBaseIndexAtOrAfterPeakIndex(11), 1u);

    // Peaks 30 and 20 lie within 15 to 35, and the iterators give them in logical order, C before
    // G.
    auto const range = reversed.rangeBoundingPeakIndices(Interval(15, 35));
    std::string inside;
    for (auto base = range.first; base != range.second; ++base)
        inside += base->code().letter();
    EXPECT_EQ(inside, "CG");
    auto const none = forward.rangeBoundingPeakIndices(Interval(12, 12));
    EXPECT_EQ(none.first, none.second);
    // Bases 1 and 2 have peaks 30 and 20. The interval runs from the lower to one past the higher,
    // so it ends at 31.
    EXPECT_EQ(reversed.peakIndexIntervalFromBaseIndexInterval(Interval(1, 3)), Interval(20, 31));
}

TEST(BaseContainerTest, OutOfRangeAccessIsReportedAndNeverTouchesMemory)
{
    BaseContainer container("ACGT", true);
    EXPECT_THROW(container.at(4), std::runtime_error);
    EXPECT_THROW(container.setBaseCode(4, code_a), std::runtime_error);
    EXPECT_THROW(container.iteratorAt(5), std::runtime_error);
    // Without any bases there are no peaks to tell the strand from, so the empty list is reported.
    EXPECT_THROW(BaseContainer::isSequencedStrandData({}), std::runtime_error);

    // With a reporter that returns, the operations stop or clamp instead of going outside.
    struct Counting : HXUtilities::AssertFailureReporter {
        int* count;
        explicit Counting(int* count) : count(count) {}
        // Returning instead of throwing lets the container run on after a failed check, so its
        // fallback behaviour can be seen.
        void assertFailure(const char*, const char*, int) override { ++*count; }
    };
    int reports = 0;
    HXUtilities::AssertFailureReporter::instance().setReporter(new Counting(&reports));
    // A bad index yields a gap base; the two edits that follow change nothing, and the iterator is
    // held at the end.
    EXPECT_EQ(container.at(100).code(), code_gap);
    container.setBaseCode(100, code_c);
    container.insertAt(100, {Base(code_c)}, 0);
    EXPECT_EQ(container.iteratorAt(100), container.end());
    EXPECT_EQ(letters(container), "ACGT");
    // The reporter points at the local counter, so it has to be taken out before the counter goes
    // out of scope.
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
    EXPECT_EQ(reports, 4);
}

// The reference model: the logical bases as (code, flags) plus the strand, with every operation
// written the obvious way.
struct ReferenceModel {
    // Kept in logical order, so a strand change has to reverse this vector itself.
    std::vector<Base> logical;
    bool sequencedStrand = true;

    std::string text() const
    {
        std::string result;
        for (Base const& base : logical)
            result += base.code().letter();
        return result;
    }
};

TEST(BaseContainerTest, RandomEditSequencesMatchAReferenceModel)
{
    // The fixed seed gives the same edits on each run, so the round and step in a failure message
    // lead back to the same state.
    std::mt19937 random(20261216);
    for (int round = 0; round < 20; ++round) {
        BaseContainer container;
        ReferenceModel model;
        // Pairs an undo function with the model as it was before that edit, so that both sides can
        // step back together.
        std::vector<std::pair<boost::function<void()>, ReferenceModel>> undoStack;
        for (int step = 0; step < 400; ++step) {
            int const size = static_cast<int>(model.logical.size());
            // The bound is included, so pick(size) can name the position after the last base. A
            // bound of -1 would divide by zero, which is why the cases that use size - 1 first
            // check that size is above 0.
            auto pick = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound + 1)); };
            BaseCode const code = BaseCode(random() % 16);
            int const operation = static_cast<int>(random() % 9);
            std::string what;
            switch (operation) {
            case 0: { // insert bases
                int const index = pick(size);
                int const count = 1 + pick(4);
                std::vector<Base> inserted(static_cast<std::size_t>(count), Base(code));
                container.insertAt(static_cast<std::size_t>(index), inserted, 60000);
                model.logical.insert(model.logical.begin() + index, inserted.begin(), inserted.end());
                what = "insert";
                break;
            }
            case 1: { // delete
                int const index = pick(size);
                int const count = pick(5);
                // The index may equal the size and the count may run past the end. The container
                // copes with both itself, while the model needs the check and std::min below.
                container.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
                if (index < size)
                    model.logical.erase(model.logical.begin() + index,
                                        model.logical.begin() + std::min(size, index + count));
                what = "erase";
                break;
            }
            case 2: { // gaps with undo
                int const index = pick(size);
                int const count = 1 + pick(12);
                // The model is copied into the pair before its own insertion in the next
                // statement, so the snapshot is the state that undo must bring back.
                undoStack.emplace_back(container.insertGaps(Interval::makeSized(index, count), 60000), model);
                model.logical.insert(model.logical.begin() + index, static_cast<std::size_t>(count),
                                     Base(0, 255, Base::EditedBit));
                what = "gaps";
                break;
            }
            case 3: // reverse-complement
                container.reverseComplement();
                model.sequencedStrand = !model.sequencedStrand;
                // Complementing and reversing do not affect each other, so either order gives the
                // same result.
                for (Base& base : model.logical)
                    base.complement();
                std::reverse(model.logical.begin(), model.logical.end());
                what = "reverse-complement";
                break;
            case 4: // match one base, with undo
                if (size > 0) {
                    int const index = pick(size - 1);
                    // Matching a code that is already there returns an empty function; the entry
                    // is then popped again, since undo could not call it.
                    undoStack.emplace_back(container.matchBase(static_cast<std::size_t>(index), code), model);
                    // The flag is set only when the code really changes, because the edited flags
                    // are compared after each step.
                    if (model.logical[static_cast<std::size_t>(index)].code() != code)
                        model.logical[static_cast<std::size_t>(index)] =
                            Base(0, 255, static_cast<std::uint8_t>(code.value() | Base::EditedBit));
                    if (!undoStack.back().first)
                        undoStack.pop_back();
                }
                what = "match";
                break;
            case 5: // strip the gaps of a stretch
                if (size > 0) {
                    int const first = pick(size - 1);
                    int const count = pick(size - first);
                    container.stripGaps(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
                    auto const stretch = model.logical.begin() + first;
                    // The partition moves the bases to the front of the stretch in their old
                    // order, and what is left behind it is gaps to be erased.
                    auto const kept = std::stable_partition(stretch, stretch + count, [](Base const& b) { return !b.isGap(); });
                    model.logical.erase(kept, stretch + count);
                    undoStack.clear(); // earlier undo steps address stored positions that moved
                }
                what = "strip";
                break;
            case 6: // undo the latest undoable edit
                if (!undoStack.empty()) {
                    // The newest edit is undone first, because an older undo expects the container
                    // as it was just after its own edit.
                    undoStack.back().first();
                    model = undoStack.back().second;
                    undoStack.pop_back();
                }
                what = "undo";
                break;
            case 7: // trim end gaps
                container.trimGaps();
                while (!model.logical.empty() && model.logical.back().isGap())
                    model.logical.pop_back();
                while (!model.logical.empty() && model.logical.front().isGap())
                    model.logical.erase(model.logical.begin());
                undoStack.clear();
                what = "trim";
                break;
            default: // append
                // The logical end is stored last on the sequenced strand and first on the other.
                // The new base copies the peak index of the neighbour at that end, or 0 when there
                // is none, so the stored peaks stay in order.
                container.push_back(container.isSequencedStrand() || container.empty()
                                        ? Base(container.empty() ? 0 : container.storedBases().back().peakIndex, 255, code)
                                        : Base(container.storedBases().front().peakIndex, 255, code));
                model.logical.push_back(Base(code));
                what = "push_back";
            }
            // Undo steps are run in reverse order of their edits, as the callers do: an edit
            // without undo invalidates the older ones.
            if (operation == 0 || operation == 1 || operation == 3 || operation == 7 || operation == 8)
                undoStack.clear();
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) + " " + what);
            // The model's peak indices and confidences are not compared, which is why its new
            // bases can carry placeholder values.
            ASSERT_EQ(letters(container), model.text());
            ASSERT_EQ(container.isSequencedStrand(), model.sequencedStrand);
            ASSERT_TRUE(container.checkInvariant());
            // Gap queries against a plain scan of the model.
            int gapsSoFar = 0;
            for (std::size_t index = 0; index < model.logical.size(); ++index) {
                // The base at the index is counted before the comparison, as numPreceedingGaps
                // includes it.
                gapsSoFar += model.logical[index].isGap();
                ASSERT_EQ(container.numPreceedingGaps(static_cast<int>(index)), gapsSoFar);
                ASSERT_EQ(container.at(index).edited(), model.logical[index].edited());
            }
            // The first base found sets both variables and later ones move only lastBase. For -AC-
            // they end as 1 and 2, giving the interval 1 to 3. With no base at all firstBase stays
            // -1, and a default interval is expected.
            int firstBase = -1, lastBase = -1;
            for (std::size_t index = 0; index < model.logical.size(); ++index)
                if (!model.logical[index].isGap())
                    (firstBase < 0 ? firstBase : lastBase) = static_cast<int>(index), lastBase = static_cast<int>(index);
            ASSERT_EQ(container.coverageInterval(), firstBase < 0 ? Interval() : Interval(firstBase, lastBase + 1));
        }
    }
}

} // namespace
} // namespace HXModel
