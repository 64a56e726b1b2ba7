// CODATA libraries: the index of entries, their bases and their polylinker sites.
#include "Main/FileFormats/Formats/CodataFile.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

TEST(CodataFile, IndexesEntriesAfterTheMark)
{
    ScratchFolder folder;
    // The three backslashes on a line of their own are the mark; the header line before it yields
    // no entry. The second entry uses a lower-case keyword and is still counted.
    const std::string library = "Library header\n\\\\\\\nENTRY     PUC18     \nTITLE pUC18\n"
                                "POLYLINKER EcoRI - BamHI-ecori - (SmaI)\n"
                                "SEQUENCE\n  1 acgtnu rykm\nentry     PBR322    \nSEQUENCE\n  1 GGCC\n";
    WriteFile(folder / "lib", library);
    CCodataFile file(folder / "lib");
    ASSERT_TRUE(file.BuildIndex());
    ASSERT_EQ(file.GetEntryCount(), 2);
    std::string name;
    ASSERT_TRUE(file.GetEntryName(1, name));
    // The blanks between the keyword and the name stay, while the trailing ones are cut.
    EXPECT_EQ(name, "     PUC18");
    // Entry numbers run from 1 to the count, so 3 and 0 both fail.
    EXPECT_FALSE(file.GetEntryName(3, name));
    EXPECT_FALSE(file.LoadEntry(0));
    const std::optional<std::string> entry = file.LoadEntry(1);
    ASSERT_TRUE(entry);
    // Codes are bit sets with A=1, C=2, G=4 and T=8: r is A or G, 1+4=5, and n is 15. Digits and
    // blanks are skipped, and u reads as t.
    EXPECT_EQ(file.ExtractSequence(*entry), (std::vector<std::uint8_t>{1, 2, 4, 8, 15, 8, 5, 10, 12, 3}));
    // "ecori" repeats EcoRI in another case and is dropped; SmaI loses its parentheses.
    EXPECT_EQ(file.ExtractPolylinker(*entry), (std::vector<std::string>{"EcoRI", "BamHI", "SmaI"}));
    EXPECT_EQ(file.ExtractSequence(*file.LoadEntry(2)), (std::vector<std::uint8_t>{4, 4, 2, 2}));
    EXPECT_FALSE(file.ExtractPolylinker(*file.LoadEntry(2)));
}

TEST(CodataFile, NoMarkNoIndex)
{
    ScratchFolder folder;
    // A well-formed entry without the mark line is not indexed.
    WriteFile(folder / "plain", "ENTRY     X\nSEQUENCE\nACGT\n");
    CCodataFile file(folder / "plain");
    EXPECT_FALSE(file.BuildIndex());
    EXPECT_EQ(file.GetEntryCount(), 0);
    CCodataFile missing(folder / "missing");
    EXPECT_FALSE(missing.BuildIndex());
}

} // namespace
