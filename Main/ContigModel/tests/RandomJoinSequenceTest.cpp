// Random sequences of joins, splits, deletions with undo and reverse-complements on project items
// made from reads of one genome, checked after every step: every read keeps its bases, every
// per-base array stays one value per base, a contig spans exactly its children.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// What a read looked like when it entered the project: the answer that the state after each step
// is measured against.
struct Read {
    std::string bases;
    std::int32_t genomeStart = 0;
};

std::string ReverseComplement(const std::string& letters)
{
    // The reverse iterators turn the order round, then each letter is swapped for its partner:
    // AACG becomes GCAA, then CGTT. Letters other than A, C, G and T stay as they are.
    std::string out(letters.rbegin(), letters.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return out;
}

// Every fragment below `item`, by name.
void CollectFragments(CPersistentAlignment& item, std::map<std::string, CPersistentAlignment*>& out)
{
    // Children are numbered from 1. A contig without children is also descended into and adds
    // nothing, so it cannot pass for a read.
    for (std::int32_t index = 1; index <= item.CountChildren(); ++index) {
        CPersistentAlignment* child = item.GetChild(index);
        if (child->CountChildren() > 0 || child->IsContig())
            CollectFragments(*child, out);
        else
            out[child->GetName()] = child;
    }
}

void ExpectConsistent(CPersistentAlignment& root, const std::map<std::string, Read>& reads, const std::string& step)
{
    std::map<std::string, CPersistentAlignment*> fragments;
    CollectFragments(root, fragments);
    // A failed ASSERT only leaves this function, not the test, which is why the step loop asks
    // HasFatalFailure. A read lost by a step shows as a smaller map.
    ASSERT_EQ(fragments.size(), reads.size()) << step;
    for (const auto& [name, item] : fragments) {
        CPersistentAlignmentData& data = *item->GetData();
        // Gaps are dropped before comparing, and either orientation counts as kept, because the
        // check also runs while a contig is reverse-complemented.
        const std::string kept = Ungapped(Kept(data));
        const std::string& original = reads.at(name).bases;
        ASSERT_TRUE(kept == original || kept == ReverseComplement(original)) << step << ": " << name;
        const std::int32_t stored = data.GetStoredLength(true);
        ASSERT_EQ(data.GetDBRecord()->GetConfidenceCount(), stored) << step << ": " << name;
        ASSERT_EQ(data.GetDBRecord()->GetTracePositionCount(), stored) << step << ": " << name;
        ASSERT_GE(data.GetOffset(), 0) << step << ": " << name;
    }
    for (std::int32_t index = 1; index <= root.CountChildren(); ++index) {
        CPersistentAlignment& top = *root.GetChild(index);
        if (!top.IsContig())
            continue;
        // The furthest column reached by a child: children at offsets 0 and 60 with lengths 100
        // and 120 give 180, which must be the contig's own length.
        std::int32_t end = 0;
        for (std::int32_t child = 1; child <= top.CountChildren(); ++child) {
            CPersistentAlignmentData& data = *top.GetChild(child)->GetData();
            end = std::max(end, data.GetOffset() + data.GetStoredLength(false));
        }
        ASSERT_EQ(top.GetData()->GetStoredLength(false), end) << step << ": " << top.GetName();
    }
}

// The genome position of an item's column 0: its own start for a read, its first read's for a contig.
std::int32_t FrameStart(CPersistentAlignment& item, const std::map<std::string, Read>& reads)
{
    if (!item.IsContig())
        return reads.at(item.GetName()).genomeStart;
    // Only children at offset 0 are candidates, and the smallest start among them wins. At least
    // one must sit there, or this limit is returned and the caller's start plus length overflows.
    std::int32_t start = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t index = 1; index <= item.CountChildren(); ++index) {
        CPersistentAlignment& child = *item.GetChild(index);
        if (child.GetData()->GetOffset() == 0)
            start = std::min(start, reads.at(child.GetName()).genomeStart);
    }
    return start;
}

class RandomJoinSequence : public testing::TestWithParam<unsigned> {};

TEST_P(RandomJoinSequence, ReadsKeepTheirBasesThroughJoinsSplitsAndUndo)
{
    // The seed alone decides the genome, the reads and the steps, so a failing seed can be run
    // again with the same standard library.
    std::mt19937 random(GetParam());
    // Both bounds are included, so pick(1, count) fits the child numbering from 1.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::string genome;
    for (int i = 0; i < 700; ++i)
        genome.push_back("ACGT"[pick(0, 3)]);

    Item root = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    std::map<std::string, Read> reads;
    for (int r = 0; r < 10; ++r) {
        Read read;
        // The latest start, 560, plus the longest read, 140, is exactly the genome's 700 bases, so
        // substr never cuts a read short.
        read.genomeStart = pick(0, 560);
        read.bases = genome.substr(std::size_t(read.genomeStart), std::size_t(pick(90, 140)));
        // About half the reads get a substitution, which may happen to draw the letter already
        // there.
        if (pick(0, 1))
            read.bases[std::size_t(pick(0, int(read.bases.size()) - 1))] = "ACGT"[pick(0, 3)];
        const std::string name = "read" + std::to_string(r);
        std::vector<std::uint8_t> confidences(read.bases.size());
        for (auto& value : confidences)
            value = std::uint8_t(pick(5, 60));
        Item item = ItemOf(read.bases, 0, confidences);
        std::vector<std::uint16_t> traces(read.bases.size());
        for (std::size_t t = 0; t < traces.size(); ++t)
            traces[t] = std::uint16_t(8 + 11 * t);
        // The check wants one trace position per stored base from the start on. The values rise by
        // 11 and fit 16 bits: the last of 140 is 1537.
        item->GetData()->SetTracePositions(traces.data(), std::int32_t(traces.size()), true);
        // The name is the key that ties an item to its entry in reads, both in the check and in
        // FrameStart.
        item->Rename(name, false);
        root->AddChild(item.Get(), 100000, false);
        reads[name] = read;
    }
    ExpectConsistent(*root, reads, "start");

    int joins = 0;
    int splits = 0;
    for (int step = 0; step < 60 && !HasFatalFailure(); ++step) {
        const int kind = pick(0, 9);
        const std::int32_t count = root->CountChildren();
        // With a single top-level item a draw of 0 to 4 falls through to the split branch.
        if (kind <= 4 && count >= 2) {
            // Join two top-level items whose genome spans overlap, both in forward orientation.
            CPersistentAlignment* a = root->GetChild(pick(1, count));
            CPersistentAlignment* b = root->GetChild(pick(1, count));
            // Start positions are genome coordinates read left to right, so a complemented item
            // has no usable place in them. The skipped draw still uses up a step.
            if (a == b || a->GetRecord()->GetComplemented() || b->GetRecord()->GetComplemented())
                continue;
            const std::int32_t startA = FrameStart(*a, reads);
            const std::int32_t startB = FrameStart(*b, reads);
            const std::int32_t endA = startA + a->GetData()->GetStoredLength(false);
            const std::int32_t endB = startB + b->GetData()->GetStoredLength(false);
            // Spans 100 to 220 and 170 to 300 share 50 columns and are joined; a second start of
            // 185 leaves 35 and is skipped. Disjoint spans give a negative number.
            if (std::min(endA, endB) - std::max(startA, startB) < 40)
                continue;
            Item joined = Item::Adopt(root->JoinContigs(*a, startA, *b, startB));
            ++joins;
            ExpectConsistent(*root, reads, "step " + std::to_string(step) + " (join)");
        } else if (kind <= 6 && count >= 1) {
            CPersistentAlignment* item = nullptr;
            for (std::int32_t index = 1; index <= count && !item; ++index)
                if (root->GetChild(index)->IsContig())
                    item = root->GetChild(index);
            if (!item)
                continue;
            bool changed = false;
            // A reference of its own keeps the contig alive while root lets go of it.
            Item hold = Item::Share(item);
            if (item->SplitAtCoverageBreaks(*root, changed))
                root->RemoveChild(item, false, true);
            ++splits;
            ExpectConsistent(*root, reads, "step " + std::to_string(step) + " (split)");
        } else if (kind == 7) {
            CPersistentAlignment* item = root->GetChild(pick(1, count));
            if (!item->IsContig())
                continue;
            // Turned round, checked, then turned back, because later joins need the contig in
            // forward orientation.
            item->ReverseComplementData(Codes());
            ExpectConsistent(*root, reads, "step " + std::to_string(step) + " (reverse-complement)");
            item->ReverseComplementData(Codes());
        } else {
            // Delete a run of bases from a read and take it back.
            std::map<std::string, CPersistentAlignment*> fragments;
            CollectFragments(*root, fragments);
            auto it = fragments.begin();
            std::advance(it, pick(0, int(fragments.size()) - 1));
            CPersistentAlignment& fragment = *it->second;
            const std::string before = Kept(*fragment.GetData());
            std::vector<std::uint8_t> confidences(before.size());
            fragment.GetData()->ReadConfidences(0, std::int32_t(before.size()), confidences.data(), false);
            // The range ends at size - 2 at the latest, inside the read, and reads of 90 bases or
            // more keep the upper bound positive.
            const std::int32_t first = pick(0, int(before.size()) - 6);
            fragment.DeleteBases(first, first + pick(0, 4));
            fragment.UndoDeleteBases();
            // Stricter than the general check: gaps must be back in their places too, and below
            // that each confidence.
            ASSERT_EQ(Kept(*fragment.GetData()), before) << "step " << step;
            std::vector<std::uint8_t> after(before.size());
            fragment.GetData()->ReadConfidences(0, std::int32_t(before.size()), after.data(), false);
            ASSERT_EQ(after, confidences) << "step " << step;
            ExpectConsistent(*root, reads, "step " + std::to_string(step) + " (delete and undo)");
        }
    }
    // Without these two a seed whose draws were all skipped would pass having tested nothing.
    EXPECT_GT(joins, 0);
    EXPECT_GT(splits, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomJoinSequence, testing::Values(31u, 32u, 33u, 34u));

} // namespace
