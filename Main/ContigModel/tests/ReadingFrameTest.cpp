// Reading frames and amino acid searches of items: the edge cases as rows, and the open
// reading frames of random sequences against EMBOSS getorf under two genetic codes.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"
#include "ToolRunner.h"
#include "Main/Translation/GeneticCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <unistd.h>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

TEST(ReadingFrames, NextAndPreviousFrames)
{
    struct Row {
        const char* name;
        const char* bases;
        std::int32_t from, minimum;
        bool found;
        std::int32_t start, end;
    };
    const Row rows[] = {
        {"start to stop", "CCATGAAATAGCCCCCCC", 0, 0, true, 2, 11},
        {"stop out of frame is passed", "ATGATAAGGTGACCCCCCCC", 0, 0, true, 0, 12},
        {"no stop runs to the end", "CCATGAAACCCCCC", 0, 0, true, 2, 14},
        {"start codon in the last six bases", "CCCCCCCCATGCCC", 0, 0, false, -1, -1},
        {"from after the start", "CCATGAAATAGCCCCCCC", 3, 0, false, -1, -1},
        {"ambiguous hit that is no start", "CCRTGAAATGCCCTAACCCCCC", 0, 0, true, 7, 16},
        {"too short for the minimum", "ATGAAATAGCCCCCCC", 0, 9, false, -1, -1},
        {"just long enough", "ATGAAATAGCCCCCCC", 0, 8, true, 0, 9},
    };
    for (const Row& row : rows) {
        Item item = ItemOf(row.bases);
        std::int32_t start = 0;
        std::int32_t end = 0;
        EXPECT_EQ(item->FindNextOrf(row.from, row.minimum, start, end), row.found) << row.name;
        EXPECT_EQ(start, row.start) << row.name;
        EXPECT_EQ(end, row.end) << row.name;
    }
    // With m = 100 a frame of 99 bases is skipped; one of 102 is taken.
    const std::string frame99 = "ATG" + std::string(93, 'C') + "TAA" + std::string(10, 'C');
    std::int32_t start = 0;
    std::int32_t end = 0;
    EXPECT_FALSE(ItemOf(frame99)->FindNextOrf(0, 100, start, end));
    const std::string frame102 = "ATG" + std::string(96, 'C') + "TAA" + std::string(10, 'C');
    EXPECT_TRUE(ItemOf(frame102)->FindNextOrf(0, 100, start, end));
    EXPECT_EQ(end, 102);

    Item item = ItemOf("ATGCCCTGACCATGGGGGGGTAGCCCCCC");
    EXPECT_TRUE(item->FindPreviousOrf(20, start, end));
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 23);
    EXPECT_TRUE(item->FindPreviousOrf(11, start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 9);
    EXPECT_FALSE(item->FindPreviousOrf(0, start, end));
    {
        // TGA is tryptophan in vertebrate mitochondria: the first frame runs to the end.
        CodeScope mitochondrial(1610);
        EXPECT_TRUE(item->FindPreviousOrf(5, start, end));
        EXPECT_EQ(end, 29);
    }
}

TEST(ReadingFrames, CollectedCodonsAndAminoAcidText)
{
    Item item = ItemOf("ATGAAATAGCATGTAAC");
    EXPECT_EQ(item->CollectCodons(1), (std::vector<std::uint32_t>{0x80000000u, 8}));
    EXPECT_EQ(item->CollectCodons(2), (std::vector<std::uint32_t>{3, 0x8000000Au, 15}));
    EXPECT_TRUE(item->CollectCodons(3).empty());
    EXPECT_TRUE(item->CollectCodons(4).empty());

    // Gap columns inside codons are stepped over; the range ends after the last base.
    Item gapped = ItemOf("CCAT:GAA:A:TGG");
    EXPECT_EQ(gapped->FindAminoAcidsForward("mk", 0), std::make_pair(2, 10));
    EXPECT_EQ(gapped->FindAminoAcidsForward("MKW", 0), std::make_pair(2, 14));
    EXPECT_EQ(gapped->FindAminoAcidsForward("MKF", 0).first, gapped->FindAminoAcidsForward("MKF", 0).second);
    EXPECT_EQ(gapped->FindAminoAcidsForward("KM", 0).first, gapped->FindAminoAcidsForward("KM", 0).second);
    EXPECT_EQ(gapped->FindAminoAcidsEitherWay("KM", 0), std::make_pair(2, 10));
    EXPECT_EQ(gapped->FindAminoAcidsForward("MK", 3).first, 3); // nothing after 3
    EXPECT_EQ(ItemOf("ATGTAA")->FindAminoAcidsForward("M.", 0), std::make_pair(0, 6));
}

TEST(ReadingFrames, OpenFramesAgreeWithGetorf)
{
    std::mt19937 random(20261217);
    std::string letters;
    for (int i = 0; i < 4000; ++i)
        letters.push_back("ACGT"[random() % 4]);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("rw-orf-" + std::to_string(::getpid()) + ".fa");
    std::ofstream(file) << ">s\n" << letters << "\n";
    Item item = ItemOf(letters);
    const std::int32_t length = std::int32_t(letters.size());
    for (const auto& [id, table] : std::vector<std::pair<std::int16_t, int>>{{1604, 1}, {1610, 2}}) {
        CodeScope scope(id);
        const std::string output = RunTool({"getorf", "-sequence", file.string(), "-outseq", "stdout", "-find", "3", "-minsize", "6",
                                            "-table", std::to_string(table == 1 ? 0 : table), "-reverse", "N", "-auto"});
        const std::regex header(R"(>s_\d+ \[(\d+) - (\d+)\])");
        std::size_t compared = 0;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), header); it != std::sregex_iterator(); ++it) {
            const std::int32_t first = std::stoi((*it)[1]) - 1;
            const std::int32_t stop = std::stoi((*it)[2]); // 0-based start of the stop codon
            // Frames without a stop, and stops in the last six bases (a codon pattern needs seven),
            // are outside what the pattern search can see.
            // getorf also opens frames at the tables' other initiation codons; ours open at
            // methionine codons only.
            if (stop + 7 > length || !IsCodonFor(item->GetData()->GetKeptBases().data() + first, kMethionine))
                continue;
            std::int32_t start = 0;
            std::int32_t end = 0;
            ASSERT_TRUE(item->FindNextOrf(first, 0, start, end)) << "table " << table << " at " << first;
            EXPECT_EQ(start, first) << "table " << table;
            EXPECT_EQ(end, stop + 3) << "table " << table << " from " << first;
            ++compared;
        }
        EXPECT_GT(compared, 20u) << "table " << table;
    }
    std::filesystem::remove(file);
}

} // namespace
