/*
 * Tallies bases, pairs and triples in one array of counters, turns those counters into
 * percentages, and makes copies of items with their bases in random order. Slots 0 to 3 hold
 * single bases, 4 the other non-empty codes, 5 to 20 pairs and 21 to 84 triples. Counting a triple
 * also counts its leading pair and first base, so one call per position is enough. All shuffles
 * draw from one generator.
 */
#include "Main/Assembly/BaseComposition.h"

#include "Main/Assembly/OverlapScoring.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <chrono>
#include <random>

namespace {
std::mt19937& Generator()
{
    // Seeded from the clock at first use, so runs differ unless SetShuffleSeed is called before
    // shuffling.
    static std::mt19937 generator(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

std::int32_t IndexOf(std::uint8_t code)
{
    return SingleBaseIndex(code);
}

std::int32_t LetterIndex(char letter)
{
    // The order must match SingleBaseIndex, or lookups read other slots than the counting filled.
    // Any other character, lower case included, counts as A.
    return letter == 'T' ? 3 : letter == 'G' ? 2 : letter == 'C' ? 1 : 0;
}

// The counter at `first + index` against the sum of the `count` counters from `first`.
NamedFrequency Frequency(const BaseComposition& composition, const std::string& text, std::size_t first, std::size_t count,
                         std::int32_t index)
{
    NamedFrequency result{text};
    result.count = composition.counts[first + std::size_t(index)];
    std::int64_t total = 0;
    for (std::size_t i = first; i < first + count; ++i)
        total += composition.counts[i];
    // The share is within the group, so pairs are measured against pairs; an empty group gives 0
    // instead of a division by zero.
    result.percentage = total == 0 ? 0 : double(result.count) * 100.0 / double(total);
    return result;
}
} // namespace

void SetShuffleSeed(std::uint32_t seed)
{
    Generator().seed(seed);
}

std::string ShuffledName(const std::string& name, std::size_t maximum)
{
    // The name is cut, not the suffix: a maximum of 31 leaves 19 characters for the name. The
    // maximum must be at least the suffix's 12.
    const std::string suffix = " - Shuffle 1";
    return name.substr(0, maximum - suffix.size()) + suffix;
}

std::vector<std::uint8_t> ShuffledBasesOf(CPersistentAlignment& source)
{
    std::vector<std::uint8_t> bases;
    for (std::uint8_t code : source.GetData()->GetKeptBases())
        if ((code & 0x0F) != 0)
            bases.push_back(code & 0x0F);
    // For each position from the second on, swap it with one chosen from the first to itself.
    for (std::size_t i = 1; i < bases.size(); ++i) {
        // The range includes i itself; without it a base could never stay in place and the orders
        // would not be equally likely.
        std::uniform_int_distribution<std::size_t> pick(0, i);
        std::swap(bases[i], bases[pick(Generator())]);
    }
    return bases;
}

HXCounted<CPersistentAlignment> MakeShuffledCopy(CPersistentAlignment& source)
{
    auto copy = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(source.GetData()->GetDatabase(), 3, false));
    if (!copy)
        throw CException(-108);
    copy->Rename(ShuffledName(source.GetName()), false);
    const std::string notes = "Shuffle of " + source.GetName();
    copy->SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);
    copy->GetData()->SetOffset(0);
    const std::vector<std::uint8_t> bases = ShuffledBasesOf(source);
    if (!bases.empty()) {
        copy->GetData()->SetLength(std::int32_t(bases.size()), false);
        (void)copy->WriteBases(bases.data(), 0, std::int32_t(bases.size()), false);
        // Must follow WriteBases, so that the shuffled bases are there to be saved.
        copy->GetData()->SaveOriginalData(DataKind::kBases, *CAmbiguityMgr::Instance());
    }
    copy->ComputeIconID();
    const std::uint64_t position = source.GetData()->GetIconPosition();
    // Left is in the upper 32 bits and top in the lower: 0x0000006400000032 (100, 50) becomes 110,
    // 60.
    copy->GetRecord()->SetIconLeft(std::int16_t(std::int32_t(std::uint32_t(position >> 32)) + 10));
    copy->GetRecord()->SetIconTop(std::int16_t(std::int32_t(std::uint32_t(position)) + 10));
    return copy;
}

ItemList MakeShuffledCopies(const ItemList& sources)
{
    ItemList copies;
    for (const auto& source : sources)
        copies.push_back(MakeShuffledCopy(*source));
    return copies;
}

void BaseComposition::CountBase(std::uint8_t code)
{
    const std::uint8_t low = code & 0x0F;
    if (low == 0)
        return;
    const std::int32_t index = IndexOf(low);
    ++counts[std::size_t(index >= 0 ? index : 4)];
}

void BaseComposition::CountPair(std::uint8_t first, std::uint8_t second)
{
    CountBase(first);
    const std::int32_t a = IndexOf(first);
    const std::int32_t b = IndexOf(second);
    // Indices 1 and 2 go to slot 5 + 4 + 2 = 11; a pair with an ambiguous member is left out.
    if (a >= 0 && b >= 0)
        ++counts[std::size_t(5 + 4 * a + b)];
}

void BaseComposition::CountTriple(std::uint8_t first, std::uint8_t second, std::uint8_t third)
{
    CountPair(first, second);
    const std::int32_t a = IndexOf(first);
    const std::int32_t b = IndexOf(second);
    const std::int32_t c = IndexOf(third);
    if (a >= 0 && b >= 0 && c >= 0)
        ++counts[std::size_t(21 + 16 * a + 4 * b + c)];
}

NamedFrequency BaseComposition::PairFrequency(const BaseComposition& composition, const std::string& text)
{
    // Missing letters read as A, so "C" is looked up as "CA", index 4.
    const std::int32_t index = 4 * LetterIndex(text.size() > 0 ? text[0] : 'A') + LetterIndex(text.size() > 1 ? text[1] : 'A');
    return Frequency(composition, text, 5, 16, index);
}

NamedFrequency BaseComposition::TripleFrequency(const BaseComposition& composition, const std::string& text)
{
    auto letter = [&](std::size_t i) { return LetterIndex(text.size() > i ? text[i] : 'A'); };
    return Frequency(composition, text, 21, 64, 16 * letter(0) + 4 * letter(1) + letter(2));
}
