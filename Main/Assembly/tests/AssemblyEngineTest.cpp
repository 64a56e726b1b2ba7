// The comparison and joining passes on reads cut from the sample reference: contigs, placement
// and orientation of every read, consensus identity, determinism, cancel and the edge cases of
// the engine.
#include "Main/Assembly/AssemblyEngine.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/CAssemblyStatistic.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/OverlapScoring.h"
#include "Main/Assembly/SharedWordPairs.h"
#include "Main/ContigModel/ReAligner.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/SharedRunFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace AssemblyTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Identity of the contig's ungapped consensus against the genome, aligned in a band.
double ConsensusIdentity(CPersistentAlignment& contig, const std::string& genome, std::int32_t expectedStart)
{
    std::vector<std::uint8_t> consensus;
    for (std::uint8_t code : contig.GetData()->GetKeptBases())
        if ((code & 0x0F) != 0)
            consensus.push_back(code);
    const auto forward = Codes(genome);
    const auto reverse = Codes(ReverseComplement(genome));
    double best = 0;
    for (const auto* target : {&forward, &reverse}) {
        const std::int32_t centre = target == &forward ? expectedStart
                                                       : std::int32_t(genome.size() - consensus.size()) - expectedStart;
        const BandAlignment band = AlignOverlapInBand(centre, 150, target->data(), std::int32_t(target->size()),
                                                      consensus.data(), std::int32_t(consensus.size()), 100);
        if (band.overlap > 0)
            best = std::max(best, 1.0 - double(band.mismatches + band.gaps) / double(band.overlap));
    }
    return best;
}

// Read name -> (contig name, offset, complemented) for every read of the folder's contigs.
std::map<std::string, std::tuple<std::string, std::int32_t, bool>> Layout(CPersistentAlignment& root)
{
    std::map<std::string, std::tuple<std::string, std::int32_t, bool>> layout;
    for (std::int32_t i = 1; i <= root.CountChildren(); ++i) {
        CPersistentAlignment& top = *root.GetChild(i);
        if (!top.IsContig()) {
            layout[top.GetName()] = {"", 0, top.GetData()->IsComplemented()};
            continue;
        }
        for (std::int32_t c = 1; c <= top.CountChildren(); ++c) {
            CPersistentAlignment& child = *top.GetChild(c);
            layout[child.GetName()] = {top.GetName(), child.GetData()->GetOffset(), child.GetData()->IsComplemented()};
        }
    }
    return layout;
}

class EngineOnSimulatedReads : public testing::TestWithParam<std::int16_t> {};

// Also a regression for the record child lists: with more than 32 reads in the folder and in the
// contig, removing one used to leave the list holding a root the tree had freed.
TEST_P(EngineOnSimulatedReads, OneContigWithEveryReadPlacedAndOrientedTruly)
{
    const std::string genome = SampleReference();
    ASSERT_EQ(genome.size(), 5000u);
    const std::vector<SimulatedRead> reads = SimulateReads(genome, 5.0, GetParam() == 1 ? 0.2 : 1.0, 20261217);
    ScratchProject project;
    EngineParameters parameters(GetParam());
    ItemList group = project.Add(reads);
    auto counted = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
    AssembleItems(group, nullptr, *counted);
    EXPECT_EQ(SharedRunFlags().referencesAsReads, 0);

    ASSERT_GT(reads.size(), 32u);
    ASSERT_EQ(group.size(), 1u) << "one contig";
    CPersistentAlignment& contig = *group[0];
    ASSERT_TRUE(contig.IsContig());
    EXPECT_EQ(contig.CountChildren(), std::int32_t(reads.size()));
    EXPECT_GT(counted->GetGroupComparisons(), 0u);

    // Placement: in a forward contig every read lies at its true start plus one shift (gaps
    // move it a little); in a reversed one, at its true end counted from the other side.
    const auto layout = Layout(*project.root);
    const SimulatedRead& first = reads[0];
    const bool contigReversed = std::get<2>(layout.at(first.name)) != first.reverse;
    std::int32_t shift = 0;
    bool shiftKnown = false;
    for (const SimulatedRead& read : reads) {
        const auto& [contigName, offset, complemented] = layout.at(read.name);
        EXPECT_EQ(complemented != read.reverse, contigReversed) << read.name << " orientation";
        const std::int32_t truth = contigReversed ? std::int32_t(genome.size()) - (read.start + read.length) : read.start;
        if (!shiftKnown) {
            shift = offset - truth;
            shiftKnown = true;
        }
        EXPECT_NEAR(offset - truth - shift, 0, 25) << read.name << " placement";
    }
    std::int32_t firstStart = std::int32_t(genome.size());
    for (const SimulatedRead& read : reads)
        firstStart = std::min(firstStart, read.start);
    EXPECT_GE(ConsensusIdentity(contig, genome, contigReversed ? 0 : firstStart), 0.995);
}

INSTANTIATE_TEST_SUITE_P(Algorithms, EngineOnSimulatedReads, testing::Values(std::int16_t(0), std::int16_t(1)),
                         [](const auto& info) { return info.param == 0 ? "DirtyData" : "CleanData"; });

TEST(AssembleItems, SameInputGivesTheSameContigs)
{
    const std::string genome = SampleReference().substr(1000, 2500);
    const std::vector<SimulatedRead> reads = SimulateReads(genome, 4.0, 1.0, 99);
    // The pairs are compared on one thread, then on several: the contigs must not change.
    const unsigned threadsBefore = GetAssemblyThreads();
    std::vector<std::string> runs;
    for (unsigned threads : {1u, 4u, 3u}) {
        SetAssemblyThreads(threads);
        ScratchProject project;
        EngineParameters parameters(0);
        ItemList group = project.Add(reads);
        auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
        AssembleItems(group, nullptr, *statistic);
        std::string text;
        for (const auto& [name, place] : Layout(*project.root))
            text += name + " " + std::to_string(std::get<1>(place)) + " " + std::to_string(std::get<2>(place)) + "\n";
        for (auto& item : group)
            text += Letters(item->GetData()->GetKeptBases()) + "\n";
        runs.push_back(text);
    }
    SetAssemblyThreads(threadsBefore);
    EXPECT_EQ(runs[0], runs[1]) << "4 threads";
    EXPECT_EQ(runs[0], runs[2]) << "3 threads";
}

// The shared-word filter changes nothing but the pairs compared: under a minimum match where it is
// used, the same reads give the same contigs, laid out the same, with it and without it, on one
// thread and on several (the passes after the first compare contigs, with their gap columns).
TEST(AssembleItems, TheWordFilterChangesNoContig)
{
    const std::string genome = SampleReference().substr(0, 3000);
    // The same with a 40-base repeat at six places: the reads that hold it share its words, and
    // the staged joins leave most of those pairs for later, when one of the two has joined.
    std::string repeated = genome;
    for (const std::size_t at : {2500, 2050, 1600, 1150, 700, 250})
        repeated.insert(at, RandomBases(40, 77));
    const unsigned threadsBefore = GetAssemblyThreads();
    struct Case {
        const char* name;
        std::int16_t minimumOverlap;
        std::int16_t minMatch;
        const std::string* genome;
    } cases[] = {{"95 %, 40 bases", 40, 95, &genome}, {"97 %, 20 bases", 20, 97, &genome},
                 // Here the minimum match leaves no word sure: the pass joins the best scores
                 // first, found by their words, and compares every pair of the items left after.
                 {"the built-in 85 %, 20 bases: joined best first", 20, 85, &genome},
                 {"the built-in 85 %, a short repeat", 20, 85, &repeated}};
    for (const Case& c : cases) {
        const std::vector<SimulatedRead> reads = SimulateReads(*c.genome, 4.0, 1.0, 4242);
        std::map<std::string, std::string> runs;
        for (const auto& [filter, threads] : {std::pair{false, 1u}, std::pair{true, 1u}, std::pair{true, 3u}}) {
                SetAssemblyThreads(threads);
                SetSharedWordFilter(filter);
                ScratchProject project;
                EngineParameters parameters(0);
                SetProjectMinOverlap(c.minimumOverlap);
                SetProjectMinMatchPercentage(c.minMatch);
                ItemList group = project.Add(reads);
                auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
                AssembleItems(group, nullptr, *statistic);
                // A contig is named by its first read: contig numbers run on from one assembly to the next.
                const auto layout = Layout(*project.root);
                std::map<std::string, std::string> firstRead;
                for (const auto& [name, place] : layout)
                    firstRead.emplace(std::get<0>(place), name);
                std::string text;
                for (const auto& [name, place] : layout)
                    text += name + " " + firstRead.at(std::get<0>(place)) + " " + std::to_string(std::get<1>(place)) +
                            " " + std::to_string(std::get<2>(place)) + "\n";
                for (auto& item : group)
                    text += Letters(item->GetData()->GetKeptBases()) + "\n";
                runs[std::string(filter ? "filtered" : "every pair") + ", " + std::to_string(threads) + " threads"] = text;
            }
        SetProjectMinOverlap(20);
        SetProjectMinMatchPercentage(85);
        for (const auto& [name, text] : runs)
            EXPECT_EQ(text, runs.at("every pair, 1 threads")) << c.name << ": " << name;
    }
    SetSharedWordFilter(true);
    SetAssemblyThreads(threadsBefore);
}

TEST(AssembleItems, EdgeCases)
{
    ScratchProject project;
    EngineParameters parameters(0);
    const std::string genome = SampleReference().substr(0, 1200);
    auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
    {
        // A group of one item with no others: nothing happens.
        ItemList group = project.Add({{"lone", genome.substr(0, 600)}});
        AssembleItems(group, nullptr, *statistic);
        ASSERT_EQ(group.size(), 1u);
        EXPECT_FALSE(group[0]->IsContig());
    }
    {
        // Algorithm 3: no pair ever overlaps; every item comes back unjoined.
        SetProjectAssemblyAlgorithm(3);
        ItemList group = project.Add({{"x1", genome.substr(0, 700)}, {"x2", genome.substr(300, 700)}});
        AssembleItems(group, nullptr, *statistic);
        EXPECT_EQ(group.size(), 2u);
        for (auto& item : group)
            EXPECT_FALSE(item->IsContig());
        SetProjectAssemblyAlgorithm(0);
    }
    {
        // A partner that only fits reverse-complemented is turned before the join.
        ItemList group = project.Add({{"y1", genome.substr(0, 700)}, {"y2", ReverseComplement(genome.substr(400, 700))}});
        AssembleItems(group, nullptr, *statistic);
        ASSERT_EQ(group.size(), 1u);
        ASSERT_TRUE(group[0]->IsContig());
        EXPECT_EQ(group[0]->CountChildren(), 2);
    }
}

// Two overlaps of one read that exclude each other: "a" ends in 300 bases that "b" starts with,
// and in 200 of them that "c" starts with before going its own way. The overlap that scores
// higher is joined first, and of equal scores the one found last (with "c"); the read left out
// no longer fits the contig.
TEST(AssembleItems, AnItemsBestOverlapIsJoinedFirst)
{
    const std::string shared = RandomBases(300, 11);
    std::string inexact = shared.substr(100);
    for (std::size_t at : {20u, 60u, 100u, 140u, 180u})
        inexact[at] = inexact[at] == 'A' ? 'C' : 'A';
    struct Case {
        const char* name;
        std::string cStart;
        const char* joinsA;
        const char* leftOut;
    };
    for (const Case& one : {Case{"c's overlap has five mismatches", inexact, "b", "c"},
                            Case{"both overlaps exact", shared.substr(100), "c", "b"}}) {
        ScratchProject project;
        EngineParameters parameters(0);
        const std::string a = RandomBases(300, 12) + shared;
        const std::string b = shared + RandomBases(300, 13);
        const std::string c = one.cStart + RandomBases(300, 14);
        ItemList group = project.Add({{"a", a}, {"b", b}, {"c", c}});
        auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
        AssembleItems(group, nullptr, *statistic);

        const auto layout = Layout(*project.root);
        ASSERT_EQ(layout.size(), 3u) << one.name;
        EXPECT_NE(std::get<0>(layout.at("a")), "") << one.name;
        EXPECT_EQ(std::get<0>(layout.at("a")), std::get<0>(layout.at(one.joinsA))) << one.name;
        EXPECT_EQ(std::get<0>(layout.at(one.leftOut)), "") << one.name;
    }
}

// Regression: a cancel between two pairs ended quietly while one inside a comparison left with
// the items moved aside by the pass missing from the group. Both now end alike.
TEST(AssembleItems, CancelEndsOneWayWithNothingLost)
{
    const std::string genome = SampleReference().substr(0, 2000);
    const std::vector<SimulatedRead> reads = SimulateReads(genome, 3.0, 0.5, 5);
    const unsigned threadsBefore = GetAssemblyThreads();
    // On one thread the second check is inside the first comparison; with workers the checks are
    // made between rows of pairs, so both cancels come between them.
    for (unsigned threads : {1u, 4u})
    for (bool insideComparison : {false, true}) {
        SetAssemblyThreads(threads);
        ScratchProject project;
        EngineParameters parameters(0);
        ItemList group = project.Add(reads);
        auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
        int checks = 0;
        // Between pairs the engine checks once per pair; inside, the word index checks at 0.
        const int allowed = insideComparison ? 2 : 1;
        SetAssemblyCancelCheck([&] { return ++checks > allowed; });
        try {
            AssembleItems(group, nullptr, *statistic);
            ADD_FAILURE() << "no cancel";
        } catch (const CException& error) {
            EXPECT_EQ(error.code, 10010);
        }
        SetAssemblyCancelCheck(nullptr);
        EXPECT_EQ(SharedRunFlags().referencesAsReads, 0);
        std::int32_t readsBack = 0;
        for (auto& item : group)
            readsBack += item->IsContig() ? item->CountChildren() : 1;
        EXPECT_EQ(readsBack, std::int32_t(reads.size())) << (insideComparison ? "inside" : "between") << threads;
    }
    SetAssemblyThreads(threadsBefore);
}

// Regression: a join that threw left both items out of every list, so whole reads vanished from
// the result. A failing join now ends the join loop with the two items back in the group, turned
// back to how they were, and a notice naming them.
namespace FailingJoin {
int gJoinsLeft = 0;
enum class Failure { kFrameworkError, kNoMemory, kNothingMade };
Failure gFailure = Failure::kFrameworkError;

CPersistentAlignment* JoinUntilFailure(CPersistentAlignment& a, std::int32_t aOffset, CPersistentAlignment& b,
                                       std::int32_t bOffset)
{
    if (gJoinsLeft-- > 0)
        return GetAssemblyProjectRoot().JoinContigs(a, aOffset, b, bOffset);
    switch (gFailure) {
    case Failure::kFrameworkError: throw CException(10011);
    case Failure::kNoMemory: throw std::bad_alloc();
    case Failure::kNothingMade: return nullptr;
    }
    return nullptr;
}
} // namespace FailingJoin

// Regression: the comparing workers serve every pass of a run, and each kept the word index of
// the last item it compared first, known by that item's address, length and strand. A contig the
// joins made at the address of an item they had freed, as long as it, was then compared by the
// freed item's bases (runs of 28,000 reads named their contigs differently from run to run). Here
// the join hands back its second item itself, given other bases of the same length, which is what
// the worker sees when the memory of a freed item is reused: the next pass compares it by its new
// bases and joins it with the read they overlap.
namespace ReusedItem {
int gJoins = 0;
std::string gNewBases;

CPersistentAlignment* JoinIntoSecond(CPersistentAlignment&, std::int32_t, CPersistentAlignment& b, std::int32_t)
{
    if (++gJoins == 1) {
        const std::vector<std::uint8_t> codes = Codes(gNewBases);
        b.GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        b.GetRecord()->SetTrimStart(0);
        b.GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    }
    b.Retain();
    return &b;
}
} // namespace ReusedItem

TEST(AssembleItems, NextPassComparesAnItemByItsOwnBasesAtAReusedAddress)
{
    const std::string genome = RandomBases(2400, 4107);
    const unsigned threadsBefore = GetAssemblyThreads();
    // One worker, which compares every first item; without the shared-word filter it indexes each
    // one (a pair or two a block are counted one by one).
    SetAssemblyThreads(1);
    SetSharedWordFilter(false);
    ScratchProject project;
    EngineParameters parameters(0);
    ItemList group;
    for (const auto& [name, at] : {std::pair<const char*, std::size_t>{"r1", 0}, {"r2", 350}, {"r3", 1500}}) {
        Item item = FragmentItem(name, genome.substr(at, 600));
        project.root->AddChild(item.Get(), 100000, false);
        group.push_back(item);
    }
    // r2 joins r1 and comes back as long as before, now overlapping r3 by 300 bases (the old r2
    // shares nothing with r3).
    ReusedItem::gJoins = 0;
    ReusedItem::gNewBases = genome.substr(1200, 600);
    SetContigJoiner(ReusedItem::JoinIntoSecond);
    auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
    AssembleItems(group, nullptr, *statistic);
    SetContigJoiner(nullptr);
    SetSharedWordFilter(true);
    SetAssemblyThreads(threadsBefore);
    EXPECT_EQ(ReusedItem::gJoins, 2) << "r1 with r2, then the new r2 with r3";
}

TEST(AssembleItems, FailingJoinLosesNoRead)
{
    using FailingJoin::Failure;
    const std::string genome = SampleReference().substr(0, 2500);
    const std::vector<SimulatedRead> reads = SimulateReads(genome, 4.0, 0.5, 11);
    const unsigned threadsBefore = GetAssemblyThreads();
    SetAssemblyThreads(1);
    struct Case {
        const char* name;
        int joinsBefore;
        Failure failure;
    };
    for (const Case& c : {Case{"first join throws a framework error", 0, Failure::kFrameworkError},
                          Case{"third join runs out of memory", 2, Failure::kNoMemory},
                          Case{"fifth join makes nothing", 4, Failure::kNothingMade}}) {
        SCOPED_TRACE(c.name);
        ScratchProject project;
        EngineParameters parameters(0, true);
        ItemList group = project.Add(reads);
        AssemblyNotices().clear();
        FailingJoin::gJoinsLeft = c.joinsBefore;
        FailingJoin::gFailure = c.failure;
        SetContigJoiner(FailingJoin::JoinUntilFailure);
        auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
        EXPECT_NO_THROW(AssembleItems(group, nullptr, *statistic));
        SetContigJoiner(nullptr);
        EXPECT_EQ(SharedRunFlags().referencesAsReads, 0);

        // Every read comes back exactly once, in a contig or on its own, and none keeps the
        // overlaps the stopped pass had found (they hold their partners).
        std::map<std::string, int> seen;
        for (auto& item : group) {
            EXPECT_EQ(item->GetOverlapCandidates(), nullptr) << item->GetName();
            if (!item->IsContig()) {
                ++seen[item->GetName()];
                continue;
            }
            for (std::int32_t k = 1; k <= item->CountChildren(); ++k)
                ++seen[item->GetChild(k)->GetName()];
        }
        EXPECT_EQ(seen.size(), reads.size());
        for (const SimulatedRead& read : reads)
            EXPECT_EQ(seen[read.name], 1) << read.name;
        std::int32_t contigs = 0;
        for (auto& item : group)
            contigs += item->IsContig() ? 1 : 0;
        // The joins made before the failure stay.
        EXPECT_LE(contigs, c.joinsBefore);
        EXPECT_EQ(contigs > 0, c.joinsBefore > 0);

        ASSERT_FALSE(AssemblyNotices().empty());
        const std::string& notice = AssemblyNotices().front();
        EXPECT_NE(notice.find("could not be joined"), std::string::npos) << notice;
        if (c.joinsBefore == 0) {
            // The first join's two reads: back unjoined in their own orientation.
            std::int32_t unjoinedNamed = 0;
            for (auto& item : group)
                if (!item->IsContig() && notice.find("\"" + item->GetName() + "\"") != std::string::npos) {
                    ++unjoinedNamed;
                    EXPECT_FALSE(item->GetData()->IsComplemented()) << item->GetName();
                }
            EXPECT_EQ(unjoinedNamed, 2);
        }
    }
    SetAssemblyThreads(threadsBefore);
    AssemblyNotices().clear();
}

// The joins take the joined items out of the group, the others and the joined list and keep the
// rest of each list in its order, each new contig after them in the order of the joins: the next
// pass compares, and ties are broken, in that order (the joins take the items out by their places
// instead of a search of every list at each join).
TEST(JoinBestOverlaps, KeepsTheListsInTheirOrder)
{
    const std::string genome = RandomBases(4000, 6101);
    ScratchProject project;
    EngineParameters parameters(0);
    const auto add = [&](const char* name, std::size_t at) {
        Item item = FragmentItem(name, genome.substr(at, 600));
        project.root->AddChild(item.Get(), 100000, false);
        return item;
    };
    Item r1 = add("r1", 0), r2 = add("r2", 300), r4 = add("r4", 2000), r5 = add("r5", 2300);
    Item r0 = FragmentItem("r0", RandomBases(500, 1)), r3 = FragmentItem("r3", RandomBases(500, 3));
    Item r6 = FragmentItem("r6", RandomBases(500, 6)), r7 = FragmentItem("r7", RandomBases(500, 7));
    for (Item* item : {&r0, &r3, &r6, &r7})
        project.root->AddChild(item->Get(), 100000, false);
    // The joined items first and between the others, and one joined from each list.
    ItemList group{r1, r0, r2, r7};
    ItemList others{r4, r3, r5, r6};
    Item earlier = add("earlier", 3300);
    ItemList joined{earlier};
    StoredOverlaps overlaps;
    OverlapRecord first;
    first.offset = 300;
    first.score = 500;
    first.partner = r1;
    overlaps.Add(r2.Get(), first);
    OverlapRecord second;
    second.offset = 300;
    second.score = 400;
    second.partner = r4;
    overlaps.Add(r5.Get(), second);
    std::int32_t joins = 0;
    ASSERT_TRUE(JoinBestOverlaps(overlaps, group, others, joined, joins));
    ASSERT_EQ(joins, 2);

    const auto names = [](const ItemList& list) {
        std::vector<std::string> out;
        for (const auto& item : list) {
            if (!item->IsContig()) {
                out.push_back(item->GetName());
                continue;
            }
            std::vector<std::string> reads;
            for (std::int32_t k = 1; k <= item->CountChildren(); ++k)
                reads.push_back(item->GetChild(k)->GetName());
            std::sort(reads.begin(), reads.end());
            std::string name = "contig of";
            for (const std::string& read : reads)
                name += " " + read;
            out.push_back(name);
        }
        return out;
    };
    EXPECT_EQ(names(group), (std::vector<std::string>{"r0", "r7", "contig of r1 r2", "contig of r4 r5"}));
    EXPECT_EQ(names(others), (std::vector<std::string>{"r3", "r6"}));
    EXPECT_EQ(names(joined), (std::vector<std::string>{"earlier", "contig of r1 r2", "contig of r4 r5"}));
    overlaps.ClearAll();
}

} // namespace

namespace {

// Assemble to Reference: the project's own parameter set carries the flag.
struct ReferenceMode {
    CParameterMgr manager{nullptr, true};
    ReferenceMode()
    {
        SetCurrentParameterMgr(&manager);
        manager.SetAssembleToReference(true);
        manager.SetAlgorithm(0);
    }
    ~ReferenceMode() { SetCurrentParameterMgr(nullptr); }
};

TEST(AssembleToReference, ReadsLandAtTheirOffsetsOnTheReference)
{
    const std::string genome = SampleReference().substr(0, 2400);
    ScratchProject project;
    ReferenceMode mode;
    ItemList group = project.Add({{"reference", genome}});
    group[0]->SetAsReference(true);
    const std::vector<std::int32_t> starts{100, 700, 1500};
    for (std::size_t r = 0; r < starts.size(); ++r) {
        std::string bases = genome.substr(std::size_t(starts[r]), 600);
        if (r == 1)
            bases = ReverseComplement(bases);
        ItemList read = project.Add({{"read" + std::to_string(r), bases}});
        group.push_back(read[0]);
    }
    auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
    AssembleItems(group, nullptr, *statistic);
    ASSERT_EQ(group.size(), 1u);
    CPersistentAlignment& contig = *group[0];
    ASSERT_TRUE(contig.IsContig());
    EXPECT_EQ(contig.CountChildren(), 4);
    EXPECT_FALSE(contig.GetReferenceItem()->GetData()->IsComplemented()) << "the reference reads forward";
    std::int32_t referenceOffset = 0;
    std::map<std::string, std::int32_t> offsets;
    for (std::int32_t c = 1; c <= contig.CountChildren(); ++c) {
        CPersistentAlignment& child = *contig.GetChild(c);
        offsets[child.GetName()] = child.GetData()->GetOffset();
        if (child.GetName() == "reference")
            referenceOffset = child.GetData()->GetOffset();
    }
    for (std::size_t r = 0; r < starts.size(); ++r)
        EXPECT_EQ(offsets.at("read" + std::to_string(r)) - referenceOffset, starts[r]) << r;
}

TEST(AssembleToReference, OnlyReferencesAreRefused)
{
    ScratchProject project;
    ReferenceMode mode;
    ItemList group = project.Add({{"r1", SampleReference().substr(0, 500)}, {"r2", SampleReference().substr(200, 500)}});
    for (auto& item : group)
        item->SetAsReference(true);
    AssemblyNotices().clear();
    auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
    try {
        AssembleItems(group, nullptr, *statistic);
        FAIL() << "no refusal";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -128);
    }
    ASSERT_FALSE(AssemblyNotices().empty());
    EXPECT_EQ(AssemblyNotices().back(),
              "All of the selected items are or contain reference sequences.  No comparisions can be made.");
    EXPECT_EQ(group.size(), 2u) << "nothing lost";
}

// On several processors the ReAligner's passes run beside the assembly's thread, contig by contig:
// every contig, and every read's place, strand and gaps in it, must be those of realigning the
// contigs one after the other (one thread).
TEST(AssembleItems, ContigsRealignedSideBySideAreThoseRealignedInTurn)
{
    // Five unrelated stretches, a contig each; a base dropped or doubled in every third read gives
    // the joins gaps for the ReAligner to move.
    std::mt19937 random(5);
    std::vector<SimulatedRead> reads;
    for (int region = 0; region < 5; ++region) {
        std::string genome;
        for (int i = 0; i < 1800; ++i)
            genome.push_back("ACGT"[random() % 4]);
        std::vector<SimulatedRead> some = SimulateReads(genome, 5.0, 1.0, 300u + unsigned(region));
        for (std::size_t r = 0; r < some.size(); ++r) {
            SimulatedRead read = some[r];
            read.name = "region" + std::to_string(region) + "_" + std::to_string(1000 + r);
            if (r % 3 == 0) {
                const std::size_t at = 100 + (r * 37) % (read.bases.size() - 200);
                if (r % 2 == 1)
                    read.bases.erase(at, 1);
                else
                    read.bases.insert(at, 1, read.bases[at]);
            }
            reads.push_back(read);
        }
    }
    const auto assemble = [&](unsigned threads, bool realign) {
        SetAssemblyThreads(threads);
        ScratchProject project;
        EngineParameters parameters(0, realign);
        ItemList group = project.Add(reads);
        auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
        AssembleItems(group, nullptr, *statistic);
        std::string text;
        for (std::int32_t i = 1; i <= project.root->CountChildren(); ++i) {
            CPersistentAlignment& top = *project.root->GetChild(i);
            // Contig names go on counting from run to run.
            text += (top.IsContig() ? std::string("contig") : top.GetName()) + " " +
                    Letters(top.GetData()->GetKeptBases()) + "\n";
            for (std::int32_t c = 1; top.IsContig() && c <= top.CountChildren(); ++c) {
                CPersistentAlignmentData& child = *top.GetChild(c)->GetData();
                text += "  " + top.GetChild(c)->GetName() + " " + std::to_string(child.GetOffset()) + " " +
                        std::to_string(child.IsComplemented()) + " " + Letters(child.GetKeptBases()) + "\n";
            }
        }
        return std::make_pair(text, group.size());
    };
    const unsigned threadsBefore = GetAssemblyThreads();
    const auto inTurn = assemble(1, true);
    const auto sideBySide = assemble(4, true);
    const auto sideBySideOnThree = assemble(3, true);
    const auto unaligned = assemble(4, false);
    SetAssemblyThreads(threadsBefore);
    EXPECT_EQ(inTurn.second, 5u) << inTurn.first;
    EXPECT_NE(inTurn.first, unaligned.first) << "the ReAligner moved no gap: the comparison below shows nothing";
    EXPECT_EQ(sideBySide.first, inTurn.first);
    EXPECT_EQ(sideBySideOnThree.first, inTurn.first);
}

// Contigs of every kind the ReAligner meets, realigned side by side and one after the other: the
// same answers, contig by contig (a declined contig's notice names it), and the same reads.
TEST(RealignContigs, SideBySideEveryContigEndsAsRealignedInTurn)
{
    std::mt19937 random(11);
    const auto contigOf = [](const std::vector<std::pair<std::string, std::int32_t>>& reads) {
        auto contig = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(nullptr, 2, false));
        for (std::size_t r = 0; r < reads.size(); ++r) {
            HXCounted<CPersistentAlignment> read = FragmentItem("read" + std::to_string(r), reads[r].first);
            read->GetData()->SetOffset(reads[r].second);
            contig->AddChild(read.Get(), 100000, false);
        }
        (void)contig->GetChildExtent();
        return contig;
    };
    // Reads of one stretch with gaps put in at random: work for the ReAligner.
    const auto misplaced = [&] {
        std::string genome;
        for (int i = 0; i < 400; ++i)
            genome.push_back("ACGT"[random() % 4]);
        std::vector<std::pair<std::string, std::int32_t>> reads;
        for (int r = 0; r < 14; ++r) {
            const int offset = int(random() % 300);
            std::string read = genome.substr(std::size_t(offset), 90);
            for (int g = 0; g < 3; ++g)
                read.insert(std::size_t(1 + random() % (read.size() - 2)), 1, '-');
            reads.emplace_back(read, offset);
        }
        return reads;
    };
    const std::string flank = "ACGTTGCAACGTTGCA";
    std::vector<std::vector<std::pair<std::string, std::int32_t>>> kinds;
    for (int k = 0; k < 9; ++k) {
        switch (k % 4) {
        case 0:
        case 2:
            kinds.push_back(misplaced());
            break;
        case 1: // a run of 17 gaps: declined
            kinds.push_back({{flank + std::string(17, '-') + flank, 0}, {flank, 0}});
            break;
        default: // nothing to move, or a single read
            kinds.push_back(k % 8 == 3 ? std::vector<std::pair<std::string, std::int32_t>>{{"ACGTACGT", 0}, {"GTACGTTT", 2}}
                                       : std::vector<std::pair<std::string, std::int32_t>>{{"AC-GT", 0}});
        }
    }
    const auto readsOf = [](const ItemList& contigs) {
        std::vector<std::string> texts;
        for (const auto& contig : contigs) {
            std::string text;
            for (std::int32_t c = 1; c <= contig->CountChildren(); ++c)
                text += std::to_string(contig->GetChild(c)->GetData()->GetOffset()) + " " +
                        Letters(contig->GetChild(c)->GetData()->GetKeptBases()) + "\n";
            texts.push_back(text);
        }
        return texts;
    };
    for (const bool threePrime : {false, true}) {
        ItemList inTurn;
        for (const auto& reads : kinds)
            inTurn.push_back(contigOf(reads));
        const std::vector<std::string> before = readsOf(inTurn);
        std::vector<bool> expected;
        for (const auto& contig : inTurn)
            expected.push_back(RealignContig(*contig, threePrime, {}));
        const std::vector<std::string> after = readsOf(inTurn);
        EXPECT_NE(after, before) << "the ReAligner moved no gap: the comparison below shows nothing";
        for (const unsigned threads : {4u, 2u}) {
            ItemList contigs;
            for (const auto& reads : kinds)
                contigs.push_back(contigOf(reads));
            EXPECT_EQ(RealignContigs(contigs, threePrime, threads), expected) << threads << " threads";
            EXPECT_EQ(readsOf(contigs), after) << threads << " threads";
            for (auto& contig : contigs)
                contig->ReleaseTree();
        }
        for (auto& contig : inTurn)
            contig->ReleaseTree();
    }
}

TEST(AssembleItems, ReAlignerTidiesEveryBuiltContig)
{
    const std::string genome = SampleReference().substr(500, 2500);
    const std::vector<SimulatedRead> reads = SimulateReads(genome, 4.0, 1.5, 77);
    ScratchProject project;
    EngineParameters parameters(0, true);
    ItemList group = project.Add(reads);
    auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
    AssembleItems(group, nullptr, *statistic);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_FALSE(statistic->IsComparing()) << "the last phase adjusted gaps";
    EXPECT_GE(ConsensusIdentity(*group[0], genome, 0), 0.995);
}

} // namespace
