// A codon container holds the source of its item for its whole life (copies and moves included)
// and reads the item's codes and own ranges through it; without a source it has no codons.
#include "Main/Translation/Codons.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Codes A C G T as the model stores them (bits 1, 2, 4, 8), the gap 16.
constexpr std::uint8_t kA = 1, kC = 2, kG = 4, kT = 8, kGap = 16;

// Test source that counts how often its codes are read. The counter belongs to the test, which
// declares it before the containers so that it outlives the item.
class CountedItem : public CodonSource {
public:
    CountedItem(std::vector<std::uint8_t> codes, std::vector<CodonIndexPair> own, int* reads)
        : codes_(std::move(codes)), own_(std::move(own)), reads_(reads)
    {
    }
    std::int32_t Length() const override { return std::int32_t(codes_.size()); }
    std::vector<std::uint8_t> ReadCodes() const override
    {
        ++*reads_;
        return codes_;
    }
    std::vector<CodonIndexPair> OwnPairs() const override { return own_; }

private:
    std::vector<std::uint8_t> codes_;
    std::vector<CodonIndexPair> own_;
    int* reads_;
};

// Position 0 of a codon is the index of its first base in the item's codes, with gap columns
// counted.
std::vector<std::int32_t> FirstPositions(const CCodonContainer& container)
{
    std::vector<std::int32_t> positions;
    for (const CCodon& codon : container)
        positions.push_back(codon.GetPosition(0));
    return positions;
}

TEST(CodonContainerItem, TheContainerHoldsItsItemAndReadsThroughIt)
{
    int reads = 0;
    std::weak_ptr<const CodonSource> watched;
    std::optional<CCodonContainer> moved;
    {
        // Two own ranges with a gap column between them: the codon at 3 continues over it.
        auto item = std::make_shared<const CountedItem>(
            std::vector<std::uint8_t>{kA, kT, kG, kC, kGap, kC, kC, kT, kA, kG, kA, kA},
            std::vector<CodonIndexPair>{{5, 11}, {0, 4}}, &reads);
        // A weak pointer watches the item without owning it; a shared one would keep it alive and
        // the last check would fail.
        watched = item;
        CCodonContainer frame = CCodonContainer::ForFrame(0, item, false);
        EXPECT_EQ(reads, 1);
        // Bases 0 to 2 give ATG. The next codon takes 3, steps over the gap at 4 and ends with 5
        // and 6, so the third starts at 7; 10 and 11 are too few for a fourth. The ranges include
        // both ends, and listing the later one first does not change the order of the codons.
        EXPECT_EQ(FirstPositions(frame), (std::vector<std::int32_t>{0, 3, 7}));
        EXPECT_EQ(frame.GetItem(), item);
        moved.emplace(std::move(frame));
    }
    EXPECT_FALSE(watched.expired()) << "the container lets its item go too early";
    EXPECT_EQ(FirstPositions(*moved), (std::vector<std::int32_t>{0, 3, 7}));
    moved.reset();
    EXPECT_TRUE(watched.expired()) << "the container keeps its item after it went";
}

TEST(CodonContainerItem, EachKindOfContainerReadsTheItemsOwnRangesWhenGivenNone)
{
    int reads = 0;
    const CodonSourceRef item = std::make_shared<const CountedItem>(
        std::vector<std::uint8_t>{kA, kT, kG, kA, kA, kA, kC, kC, kC}, std::vector<CodonIndexPair>{{3, 8}}, &reads);
    // The own range 3 to 8 leaves out ATG at 0, so codons start at 3 and 6. A window from 4 also
    // drops the codon at 3. Pairs passed in replace the own range, which brings 0 back.
    const struct {
        const char* name;
        CCodonContainer container;
        std::vector<std::int32_t> firsts;
    } rows[] = {
        {"frame", CCodonContainer::ForFrame(0, item, false), {3, 6}},
        {"frame window", CCodonContainer::ForFrameWindow(0, item, 4, 9, false), {6}},
        {"from start", CCodonContainer::FromStart(item, 3, 9, {}, false), {3, 6}},
        {"from start, given pairs", CCodonContainer::FromStart(item, 0, 9, {{0, 8}}, false), {0, 3, 6}},
        {"from start window", CCodonContainer::FromStartWindow(item, 3, 8, 4, 9, {}, false), {6}},
        {"no item", CCodonContainer::ForFrame(0, CodonSourceRef(), false), {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FirstPositions(row.container), row.firsts) << row.name;
        EXPECT_EQ(row.container.GetItem() != nullptr, std::string(row.name) != "no item") << row.name;
    }
    // Five rows hold the item and the local pointer makes six; the row without an item adds
    // nothing.
    EXPECT_EQ(item.use_count(), 6) << "each container with an item holds it";
}

} // namespace
