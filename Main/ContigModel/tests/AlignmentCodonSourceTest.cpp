// Codon containers over project items: a container keeps the item it translates alive after every
// other holder has let it go, reads the item's bases through it, and lets it go when it goes.
#include "Main/ContigModel/AlignmentCodonSource.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDeleteSubject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ContigTest;

namespace {

class ItemDeletionCount : public CDeleteWatcher {
public:
    void SubjectDeleted() override { ++deletions; }
    int deletions = 0;
};

std::vector<std::string> CodonTexts(const CCodonContainer& container)
{
    std::vector<std::string> texts;
    for (const CCodon& codon : container)
        texts.push_back(codon.GetText());
    return texts;
}

TEST(ItemCodonContainers, AContainerKeepsItsItemUntilItGoes)
{
    struct Row {
        const char* name;
        bool frame; // built for a frame, else from a start
    };
    const Row rows[] = {{"frame container", true}, {"start container", false}};
    for (const Row& row : rows) {
        ItemDeletionCount watcher;
        std::optional<CCodonContainer> codons;
        {
            HXCounted<CPersistentAlignment> item = ItemOf("ATGAAACCCTAG");
            item->AddWatcher(&watcher);
            const CodonSourceRef source = AlignmentCodonSource(*item);
            codons.emplace(row.frame ? CCodonContainer::ForFrame(0, source, false)
                                     : CCodonContainer::FromStart(source, 0, 12, {}, false));
        }
        // The item's own holder is gone: only the container holds it now.
        EXPECT_EQ(watcher.deletions, 0) << row.name;
        EXPECT_EQ(CodonTexts(*codons), (std::vector<std::string>{"ATG", "AAA", "CCC", "TAG"})) << row.name;
        ASSERT_TRUE(codons->GetItem()) << row.name;
        EXPECT_EQ(codons->GetItem()->Length(), 12) << row.name;
        EXPECT_EQ(codons->GetItem()->ReadCodes().size(), 12u) << row.name;
        // A copy holds the item too.
        std::optional<CCodonContainer> copy(*codons);
        codons.reset();
        EXPECT_EQ(watcher.deletions, 0) << row.name;
        EXPECT_EQ(copy->FindFrameStartFrom(1), 3) << row.name;
        copy.reset();
        EXPECT_EQ(watcher.deletions, 1) << row.name << ": released when the last container went";
    }
}

TEST(ItemCodonContainers, TheItemsBasesAreReadThroughTheSource)
{
    HXCounted<CPersistentAlignment> item = ItemOf("CCATGGGG");
    const CodonSourceRef padded = AlignmentCodonSource(*item);
    const CodonSourceRef trimmed = AlignmentCodonSource(*item, AlignmentCodes::Trimmed);
    EXPECT_EQ(padded->Length(), item->GetData()->GetStoredLength(false));
    EXPECT_EQ(trimmed->Length(), item->GetData()->GetLength(false));
    ASSERT_EQ(padded->OwnPairs().size(), 1u);
    EXPECT_EQ(padded->OwnPairs().front().first, 0);
    EXPECT_EQ(padded->OwnPairs().front().last, 7);
    // Frames counted from the item's first base: frame 1 starts at the second C, frame 2 at the A.
    EXPECT_EQ(CodonTexts(CCodonContainer::ForFrame(2, trimmed, false)), (std::vector<std::string>{"ATG", "GGG"}));
    EXPECT_EQ(CodonTexts(CCodonContainer::ForFrame(1, padded, false)), (std::vector<std::string>{"CAT", "GGG"}));
}

} // namespace
