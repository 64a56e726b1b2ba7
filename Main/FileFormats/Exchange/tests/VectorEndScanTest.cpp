// The vector end scan over base codes: the format's worked cases.
#include "Main/FileFormats/Exchange/VectorEndScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes;
    for (char c : letters)
        codes.push_back(c == 'A' ? 1 : c == 'C' ? 2 : c == 'G' ? 4 : c == 'T' ? 8 : 15);
    return codes;
}

const std::string kVector = "GATCCTCTAGAGTCGACCTGCAGGCATGCA"; // 30 bases
const std::string kInsert = "TTTAAACCCGGGTATATACGCGATATCCGGAAATTTCCCAAAGGGTTT";

} // namespace

TEST(VectorEndScan, VectorTailAtTheReadStart)
{
    // The read begins with the vector's last 12 bases: cost 0 at position 11.
    const auto read = Codes(kVector.substr(18) + kInsert);
    EXPECT_EQ(LocateVectorEndInCodes(read, Codes(kVector), 1, 5, 90), 11);
    EXPECT_EQ(LocateVectorEndInCodes(Codes(kInsert), Codes(kVector), 1, 5, 90), -1);
}

TEST(VectorEndScan, ThresholdAllowsTwoMismatchesButNotAGapAndAMismatch)
{
    const std::string vector = kVector.substr(0, 20);
    std::string twoMismatches = vector;
    twoMismatches[4] = twoMismatches[4] == 'A' ? 'C' : 'A';
    twoMismatches[12] = twoMismatches[12] == 'A' ? 'C' : 'A';
    EXPECT_EQ(LocateVectorEndInCodes(Codes("ACGTACGTAC" + twoMismatches + kInsert), Codes(vector), 1, 5, 90), 29);
    std::string gapAndMismatch = vector.substr(0, 8) + vector.substr(9);
    gapAndMismatch[14] = gapAndMismatch[14] == 'A' ? 'C' : 'A';
    EXPECT_EQ(LocateVectorEndInCodes(Codes("ACGTACGTAC" + gapAndMismatch + kInsert), Codes(vector), 1, 5, 90), -1);
}

TEST(VectorEndScan, PercentagesAmbiguitiesAndExactOnlyPositions)
{
    const std::string vector = kVector.substr(0, 20);
    std::string oneN = vector;
    oneN[7] = 'N'; // costs 2
    const auto read = Codes(oneN + kInsert);
    // At 100 the N (cost 2) fails; what is left is the read's first base, a G like the vector's
    // last, which ends the vector at position 0 at no cost since the vector may begin before the read.
    EXPECT_EQ(LocateVectorEndInCodes(read, Codes(vector), 1, 5, 100), 0);
    EXPECT_EQ(LocateVectorEndInCodes(read, Codes(vector), 1, 5, 150), 0); // counts as 100
    EXPECT_EQ(LocateVectorEndInCodes(read, Codes(vector), 2, 5, 100), -1);
    EXPECT_EQ(LocateVectorEndInCodes(read, Codes(vector), 1, 5, 95), 19);
    EXPECT_EQ(LocateVectorEndInCodes(read, Codes(vector), 1, 5, -20), 19); // counts as 0

    // Only a perfect match may end at or below the exact-only limit.
    const std::string shortTail = vector.substr(16); // 4 bases, ends at position 3
    EXPECT_EQ(LocateVectorEndInCodes(Codes(shortTail + kInsert), Codes(vector), 1, 5, 90), 3);
    std::string imperfect = shortTail;
    imperfect[1] = imperfect[1] == 'A' ? 'C' : 'A';
    EXPECT_EQ(LocateVectorEndInCodes(Codes(imperfect + kInsert), Codes(vector), 1, 5, 90), -1);
}
