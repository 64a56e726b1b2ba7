// A reference contig turned with its reads' own turning deferred, joined with a read and turned
// back, must come out exactly as when every read is turned at once (what a reference assembly
// did for each reverse read): the reads' bases, confidences, trace positions, trims, strands,
// numbering and places, the reference's numbering and the consensus, join after join.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"
#include "Main/Preferences/CPreferenceMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>

using namespace ContigTest;

// Named, not anonymous: the unity build puts this file beside others with helpers of the same names.
namespace deferred_reversal {

using Item = HXCounted<CPersistentAlignment>;

std::string ReverseComplement(const std::string& letters)
{
    std::string out(letters.rbegin(), letters.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return out;
}

template <typename Value, typename Read>
std::string Values(std::int32_t count, Read read)
{
    std::vector<Value> values(std::size_t(std::max(count, 0)));
    if (!values.empty())
        read(values.data(), count);
    std::ostringstream out;
    for (const Value value : values)
        out << int(value) << ',';
    return out.str();
}

// Everything a read and the contig hold that a turning or a join changes.
std::string Describe(CPersistentAlignment& contig)
{
    std::ostringstream out;
    out << "contig " << contig.GetRecord()->GetComplemented() << ' ' << Kept(*contig.GetData()) << '\n';
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignment& child = *contig.GetChild(index);
        CPersistentAlignmentData& data = *child.GetData();
        CDBAlignment& record = *data.GetDBRecord();
        const std::int32_t stored = data.GetStoredLength(true);
        out << child.GetName() << " at " << data.GetOffset() << " strand " << record.GetComplemented() << " waits "
            << data.IsReversalPending() << " trim " << data.GetTrimOffset() << '+' << data.GetStoredLength(false)
            << " numbering " << record.GetNumberingOrigin() << '/' << record.GetNumberingOriginSet() << '/'
            << record.GetNumberingReversed() << '\n'
            << "  " << AllBases(data) << '\n'
            << "  " << Values<std::uint8_t>(stored, [&](std::uint8_t* buffer, std::int32_t count) {
                   data.ReadConfidences(0, count, buffer, true);
               }) << '\n'
            << "  " << Values<std::uint16_t>(stored, [&](std::uint16_t* buffer, std::int32_t count) {
                   data.ReadTracePositions(buffer, 0, count, true);
               }) << '\n';
    }
    return out.str();
}

struct Read {
    std::string name;
    std::int32_t genomeStart = 0;
    std::int32_t length = 0;
    bool reverse = false;
};

// The column of the contig that holds the reference's base `baseIndex` (counted on the
// reference's present strand).
std::int32_t ColumnOfReferenceBase(CPersistentAlignment& contig, std::int32_t baseIndex)
{
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignmentData& data = *contig.GetChild(index)->GetData();
        if (!data.IsReferenceSequence())
            continue;
        const std::string kept = Kept(data);
        std::int32_t seen = 0;
        for (std::size_t column = 0; column < kept.size(); ++column)
            if (kept[column] != ':' && seen++ == baseIndex)
                return data.GetOffset() + std::int32_t(column);
        return data.GetOffset() + std::int32_t(kept.size());
    }
    return 0;
}

// One reference assembly's joins: the reads in order, each joined with the contig that holds
// the reference; a reverse read turns the contig for its join and the new contig is turned back.
class ReferenceJoins {
public:
    ReferenceJoins(unsigned seed, bool deferred) : fDeferred(deferred)
    {
        std::mt19937 random(seed);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        for (int i = 0; i < 900; ++i)
            fGenome.push_back("ACGT"[pick(0, 3)]);
        fRoot = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
        Item reference = ItemOf(fGenome);
        reference->Rename("reference", false);
        reference->GetData()->SetReferenceSequence(true);
        fRoot->AddChild(reference.Get(), 1, false);
        fContig = reference;
        for (int r = 0; r < 24; ++r) {
            Read read;
            read.name = "read" + std::to_string(r);
            read.length = pick(70, 130);
            read.genomeStart = pick(0, int(fGenome.size()) - read.length);
            // Every second read at least comes from the other strand, as half of them do.
            read.reverse = r % 2 == 1 || pick(0, 3) == 0;
            std::string letters = fGenome.substr(std::size_t(read.genomeStart), std::size_t(read.length));
            // A mismatch and an inserted base, so that the joins place gaps in the read and in the contig.
            letters[std::size_t(pick(5, read.length - 6))] = "ACGT"[pick(0, 3)];
            if (pick(0, 1))
                letters.insert(std::size_t(pick(10, read.length - 10)), 1, "ACGT"[pick(0, 3)]);
            // Hidden ends on some reads: bases kept out of the alignment.
            const std::int32_t hiddenLeft = pick(0, 1) ? pick(1, 6) : 0;
            const std::int32_t hiddenRight = pick(0, 1) ? pick(1, 6) : 0;
            std::string stored = std::string(std::size_t(hiddenLeft), 'A') + letters + std::string(std::size_t(hiddenRight), 'C');
            if (read.reverse)
                stored = ReverseComplement(stored);
            std::vector<std::uint8_t> confidences(stored.size());
            for (auto& value : confidences)
                value = std::uint8_t(pick(5, 60));
            Item item = ItemOf(stored, 0, confidences);
            std::vector<std::uint16_t> traces(stored.size());
            for (std::size_t t = 0; t < traces.size(); ++t)
                traces[t] = std::uint16_t(8 + 11 * t);
            item->GetData()->SetTracePositions(traces.data(), std::int32_t(traces.size()), true);
            CDBAlignment& record = *item->GetRecord();
            record.SetTrimStart(read.reverse ? hiddenRight : hiddenLeft);
            record.SetTrimmedLength(std::int32_t(letters.size()));
            if (pick(0, 2) == 0) {
                record.SetNumberingOrigin(pick(-20, 20));
                record.SetNumberingOriginSet(true);
            }
            item->Rename(read.name, false);
            fRoot->AddChild(item.Get(), 100000, false);
            fReads.push_back({read, item});
        }
    }

    std::size_t Count() const { return fReads.size(); }
    CPersistentAlignment& Contig() { return *fContig; }

    // Joins the next read; the contig's description afterwards.
    std::string JoinNext()
    {
        auto& [read, item] = fReads[fNext++];
        if (read.reverse) {
            if (fDeferred)
                fContig->ReverseComplementDataDeferred(Codes());
            else
                fContig->ReverseComplementData(Codes());
        }
        const std::int32_t genomeLength = std::int32_t(fGenome.size());
        const std::int32_t baseIndex = read.reverse ? genomeLength - read.genomeStart - read.length : read.genomeStart;
        const std::int32_t column = ColumnOfReferenceBase(*fContig, baseIndex);
        Item joined = Item::Adopt(fRoot->JoinContigs(*item, column, *fContig, 0));
        if (read.reverse) {
            joined->ReverseComplementData(Codes());
            joined->ComputeIconID();
        }
        fContig = joined;
        return Describe(*fContig);
    }

private:
    bool fDeferred;
    std::string fGenome;
    Item fRoot;
    Item fContig;
    std::vector<std::pair<Read, Item>> fReads;
    std::size_t fNext = 0;
};

// A preference manager of its own in a fresh folder, with the contig fragment order given.
class FragmentOrderScope {
public:
    explicit FragmentOrderScope(std::uint8_t order)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rwdeferred.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no folder for the preferences");
        fFolder = pattern;
        CreatePreferenceManager(fFolder.string());
        ThePreferenceManager()->Record().SetByte(LegacyOffset::contigFragmentOrder, order);
    }
    ~FragmentOrderScope()
    {
        ReleasePreferenceManager();
        std::error_code ignored;
        std::filesystem::remove_all(fFolder, ignored);
    }
    FragmentOrderScope(const FragmentOrderScope&) = delete;
    FragmentOrderScope& operator=(const FragmentOrderScope&) = delete;

private:
    std::filesystem::path fFolder;
};

struct DeferredCase {
    const char* name;
    std::int16_t consensusMethod;
    std::uint8_t childOrder; // the contig preferences' fragment order (0 keeps the joins' order)
};

class DeferredReversal : public testing::TestWithParam<std::tuple<DeferredCase, unsigned>> {};

TEST_P(DeferredReversal, JoinsComeOutAsWhenEveryReadIsTurnedAtOnce)
{
    const auto& [setting, seed] = GetParam();
    ConsensusMethodScope method(setting.consensusMethod);
    FragmentOrderScope order(setting.childOrder);
    ASSERT_EQ(GetContigFragmentOrder(), setting.childOrder);
    ReferenceJoins turnedAtOnce(seed, false);
    ReferenceJoins deferred(seed, true);
    for (std::size_t join = 0; join < turnedAtOnce.Count(); ++join) {
        const std::string expected = turnedAtOnce.JoinNext();
        const std::string actual = deferred.JoinNext();
        ASSERT_EQ(actual, expected) << "join " << join;
        ASSERT_EQ(actual.find("waits 1"), std::string::npos) << "join " << join;
    }
}

// Gap columns put into a turned contig and taken out again with the all-gap columns (as a join's
// gap placement and clean-up do), also one the contig had before it turned, then the contig turned
// back: the same as with every read turned.
TEST_P(DeferredReversal, GapColumnsInsertedAndRemovedWhileTurned)
{
    const auto& [setting, seed] = GetParam();
    ConsensusMethodScope method(setting.consensusMethod);
    ReferenceJoins turnedAtOnce(seed, false);
    ReferenceJoins deferred(seed, true);
    for (std::size_t join = 0; join < turnedAtOnce.Count() / 2; ++join) {
        (void)turnedAtOnce.JoinNext();
        (void)deferred.JoinNext();
    }
    std::mt19937 random(seed);
    for (int round = 0; round < 6; ++round) {
        const std::int32_t length = turnedAtOnce.Contig().GetData()->GetStoredLength(false);
        const std::int32_t column = std::uniform_int_distribution<std::int32_t>(1, length - 1)(random);
        const std::int32_t count = std::uniform_int_distribution<std::int32_t>(1, 3)(random);
        const std::int32_t before = std::uniform_int_distribution<std::int32_t>(1, length - 1)(random);
        for (ReferenceJoins* joins : {&turnedAtOnce, &deferred}) {
            CPersistentAlignment& contig = joins->Contig();
            // One all-gap column before the turning, so that the removal also cuts reads the
            // turned contig has not touched yet.
            contig.GetData()->InsertGapColumns(before, 1);
            if (joins == &deferred)
                contig.ReverseComplementDataDeferred(Codes());
            else
                contig.ReverseComplementData(Codes());
            contig.GetData()->InsertGapColumns(column, count);
            contig.GetData()->RemoveGapColumns(false, false);
            contig.GetData()->RecomputeConsensus(std::max(column - 5, 0), 10);
            contig.ReverseComplementData(Codes());
        }
        const std::string expected = Describe(turnedAtOnce.Contig());
        ASSERT_EQ(Describe(deferred.Contig()), expected) << "round " << round << ", columns " << before << " and " << column;
        ASSERT_EQ(expected.find("waits 1"), std::string::npos);
    }
}

const DeferredCase kCases[] = {
    {"InclusionByPosition", ConsensusMethod::kInclusion, 3},
    {"PluralityInJoinOrder", ConsensusMethod::kPlurality, 0},
    {"ConfidenceByPosition", ConsensusMethod::kConfidence, 3},
    {"StrictByStrand", ConsensusMethod::kStrict, 6},
};

INSTANTIATE_TEST_SUITE_P(Settings, DeferredReversal, testing::Combine(testing::ValuesIn(kCases), testing::Values(71u, 72u, 73u)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
                         });

} // namespace deferred_reversal
