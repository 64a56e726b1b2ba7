// FASTA records of items for the alignment tools' input files: one unwrapped line of letters,
// flag bits ignored, gaps written with the gap letter, the caller's line ending.
#include "Main/Assembly/ItemFastaRecord.h"

#include "AssemblyTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace AssemblyTest;

namespace {

TEST(ItemFastaRecord, OneUnwrappedLineOfLetters)
{
    const ItemFastaRecord::LetterTable letters = ItemFastaRecord::MakeLetterTable(*CAmbiguityMgr::Instance());
    EXPECT_EQ(letters[BaseCode::kGap], '-');
    const std::string long70(70, 'A');
    // Seven letters and 70 more make a 77-letter sequence, which must still come out on one line.
    HXCounted<CPersistentAlignment> item = FragmentItem("read 1", "AC-GNRY" + long70);
    // The mark is set on top of the code, so a lookup with the whole byte would miss the letter;
    // the table is indexed by the low bits only.
    item->WriteBaseCode(0, std::uint8_t(Codes("T")[0] | BaseCode::kEditedMark));
    item->WriteBaseCode(2, std::uint8_t(BaseCode::kGap | BaseCode::kEditedMark));
    std::ostringstream text;
    // The given line ending closes both the name line and the sequence line.
    text << ItemFastaRecord::ForItem(*item, "\r", letters);
    EXPECT_EQ(text.str(), ">read 1\rTC-GNRY" + long70 + "\r") << "an edited base and an edited gap by their low five bits";
}

TEST(ItemFastaRecord, WindowOfASharedBuffer)
{
    const ItemFastaRecord::LetterTable letters = ItemFastaRecord::MakeLetterTable(*CAmbiguityMgr::Instance(), '.');
    auto bases = std::make_shared<const std::vector<std::uint8_t>>(Codes("ACGT-A"));
    // The window counts from 0 and leaves its end out: 1 to 5 of "ACGT-A" is "CGT-", written with
    // '.' as the gap letter chosen above. An end of 99 is cut to the buffer's 6. An empty or
    // reversed window still writes the name line and an empty sequence line.
    struct Case {
        const char* name;
        std::size_t start;
        std::size_t end;
        const char* written;
    } cases[] = {
        {"the middle", 1, 5, ">x\nCGT.\n"},
        {"an end past the buffer", 3, 99, ">x\nT.A\n"},
        {"empty", 2, 2, ">x\n\n"},
        {"start after end", 5, 2, ">x\n\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream text;
        ItemFastaRecord("x", bases, c.start, c.end, "\n", letters).Write(text);
        EXPECT_EQ(text.str(), c.written) << c.name;
    }
}

} // namespace
