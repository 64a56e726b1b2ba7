// Base codes under the default and other built-in ambiguity sets: letters, complements, typing
// keys and validation; complements checked against EMBOSS revseq and Biopython.
#include "Main/ContigModel/CAmbiguityMgr.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/FileFormats/AmbiguitySets/BuiltInAmbiguitySets.h"

#include "ContigTestSupport.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace ContigTest;

namespace {

struct EncodeCase {
    const char* name;
    std::string letters;
    std::vector<std::uint8_t> codes;
    bool recognised;
};

class EncodeLetters : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeLetters, GivesTheCodesOfTheDefaultSet)
{
    const EncodeCase& c = GetParam();
    std::vector<std::uint8_t> buffer(c.letters.begin(), c.letters.end());
    EXPECT_EQ(Codes().EncodeLetters(buffer.data(), std::int32_t(buffer.size())), c.recognised);
    EXPECT_EQ(buffer, c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeLetters,
    testing::Values(EncodeCase{"TwelveCharacters", "ACGTU acgtn-", {1, 2, 4, 8, 8, 0, 1, 2, 4, 8, 15, 15}, false},
                    EncodeCase{"GapLetter", ":", {16}, true},
                    EncodeCase{"AllIupac", "MRSVWYHKDBN", {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}, true},
                    EncodeCase{"OptionSpaceIsBlank", "\xCA", {0}, true},
                    EncodeCase{"UnknownLetter", "X", {15}, false}),
    [](const auto& info) { return info.param.name; });

TEST(CAmbiguityMgr, ComplementsKeepTheMarkBits)
{
    const struct {
        std::uint8_t code, complement;
    } rows[] = {{0xC3, 0xCC}, {19, 15}, {16, 16}, {0, 0}, {17, 24}, {0x92, 0x94}, {33, 40}, {34, 36}, {7, 14}, {11, 13}, {6, 6}};
    for (const auto& row : rows)
        EXPECT_EQ(Codes().ComplementOf(row.code), row.complement) << int(row.code);
}

// A buffer is complemented through a table of all 256 byte values made from the set at the
// call: each byte must come out as its code alone does, mark bits and codes past the set's
// included, in every built-in set.
TEST(CAmbiguityMgr, ABufferComplementsEachByteAsItsCodeAlone)
{
    for (std::int32_t id = kUnnamedAmbiguitySet; id <= kLastBuiltInAmbiguitySet; ++id) {
        const CAmbiguityMgr set(nullptr, id);
        std::vector<std::uint8_t> every(512);
        for (std::size_t i = 0; i < every.size(); ++i)
            every[i] = std::uint8_t(i * 7 % 256);
        std::vector<std::uint8_t> complemented = every;
        set.ComplementCodes(complemented.data(), std::int32_t(complemented.size()));
        for (std::size_t i = 0; i < every.size(); ++i)
            ASSERT_EQ(complemented[i], set.ComplementOf(every[i])) << "set " << id << " code " << int(every[i]);
    }
}

TEST(CAmbiguityMgr, DecodingAndNames)
{
    std::vector<std::uint8_t> codes = {8, 16, 1 | 0x80};
    Codes().DecodeToLetters(codes.data(), 3, false, true);
    EXPECT_EQ(std::string(codes.begin(), codes.end()), "u:a");
    EXPECT_EQ(CAmbiguityMgr::NameForCode(36), "Maybe G");
    EXPECT_EQ(CAmbiguityMgr::CodeForRow(19), 20);
    EXPECT_EQ(CAmbiguityMgr::CodeForRow(25), 41);
    EXPECT_EQ(CAmbiguityMgr::NameForRow(0), "");
    EXPECT_EQ(Codes().GetColourIndex(4), 8);  // G's stored colour 0 reads as 8
    EXPECT_EQ(Codes().GetColourIndex(1), 3);
    for (const std::uint8_t code : {0, 15, 16, 17}) {
        EXPECT_TRUE(CAmbiguityMgr::IsAmbiguous(code));
        EXPECT_FALSE(CAmbiguityMgr::IsDefiniteBase(code));
    }
    EXPECT_TRUE(CAmbiguityMgr::IsDefiniteBase(0x81));
}

TEST(CAmbiguityMgr, TypingKeysAndFunctionKeys)
{
    EXPECT_EQ(Codes().CodeForTypedChar(' ', 0), 0);
    EXPECT_EQ(Codes().CodeForTypedChar('a', 0), 1);
    EXPECT_EQ(Codes().CodeForTypedChar('4', 0), 1);
    EXPECT_EQ(Codes().CodeForTypedChar('5', 0), 2);  // iupacOnly: never Probably A
    EXPECT_EQ(Codes().CodeForTypedChar(';', 0), 16);
    EXPECT_EQ(Codes().LetterForTypedChar('g', 0, false), 'g');
    EXPECT_EQ(CAmbiguityMgr::KeyDisplayName('Q', 0x20), "Q");
    EXPECT_EQ(CAmbiguityMgr::KeyDisplayName(0, 0x6D), "F10");
    EXPECT_EQ(CAmbiguityMgr::FunctionKeyNumber(0x71), 15);
    EXPECT_EQ(Codes().MapGapChar('-', '-'), ':');

    CAmbiguityMgr extended(nullptr, 1009);
    EXPECT_TRUE(extended.AllowsExtendedCodes());
    EXPECT_EQ(extended.CodeForTypedChar('4', 0), 1);  // the lower code wins
    EXPECT_EQ(extended.CodeForTypedChar('9', 0), 33);
    extended.SetKeyAssignment(33, 1, 'Z', 0x6D);
    EXPECT_EQ(extended.GetKeyAssignment(33, 1).character, 0);
    EXPECT_EQ(extended.GetKeyAssignment(33, 1).keyCode, 0x6D);
    EXPECT_EQ(extended.CodeForTypedChar(0, 0x6D), 33);
}

TEST(CAmbiguityMgr, SetsOfOtherFormatsAndValidation)
{
    CAmbiguityMgr hyphens(nullptr, 1009);
    std::vector<std::uint8_t> gap = {16};
    hyphens.DecodeToLetters(gap.data(), 1, true, false);
    EXPECT_EQ(gap[0], '-');

    CAmbiguityMgr edited(nullptr, 1001);
    EXPECT_TRUE(edited.ValidateSet());
    edited.SetKeyAssignment(5, 0, ' ', 0);
    edited.SetKeyAssignment(5, 1, 0, 0);
    EXPECT_FALSE(edited.ValidateSet());  // R has no key left
    edited.SetKeyAssignment(5, 0, 'R', 0);
    edited.SetLetterForCode(5, ' ');
    EXPECT_FALSE(edited.ValidateSet());
    edited.SetLetterForCode(5, 'R');
    EXPECT_TRUE(edited.ValidateSet());
    // Codes 17-40 are not in use in an iupacOnly set, so their keys do not matter.
    edited.SetKeyAssignment(17, 0, 0, 0);
    EXPECT_TRUE(edited.ValidateSet());

    CAmbiguityMgr copy(edited);
    unsigned char name[256];
    copy.GetSetName(name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "IUPAC-IUB Ambiguity Set");
    EXPECT_FALSE(copy.AllCodesSameColour());
    for (std::uint8_t code = 1; code <= 16; ++code)
        copy.SetColourIndex(code, 2);
    EXPECT_TRUE(copy.AllCodesSameColour());
}

// Every built-in set validates as the table defines it, and validating leaves it as it was. The
// Staden set (1004) has codes enabled in its mode that it writes as blanks, and the ABI set (1005)
// has no gap letter: the set editor refused them unchanged. A code the set leaves out has no
// letter and no key (the Staden set keeps a blank as its typing character).
TEST(CAmbiguityMgr, EveryBuiltInSetValidatesUnchanged)
{
    using namespace AmbiguityEntry;
    for (std::int32_t id = kUnnamedAmbiguitySet; id <= kLastBuiltInAmbiguitySet; ++id) {
        CAmbiguityMgr set(nullptr, id);
        EXPECT_TRUE(set.ValidateSet()) << "set " << id;
        const BuiltInAmbiguitySet& table = BuiltInAmbiguitySets(id);
        for (std::int32_t code = 1; code < BaseCode::kCodeCount; ++code)
            for (int slot = kLetter; slot <= kSecondKey; ++slot)
                EXPECT_EQ(set.GetSet().ReadEntry(code)[std::size_t(slot)], table.entries[std::size_t(code)][std::size_t(slot)])
                    << "set " << id << " code " << code << " slot " << slot;
    }
}

// Sets a user could leave in the set editor, each from a built-in set with one change.
TEST(CAmbiguityMgr, ValidationRefusesCodesHalfLeftOut)
{
    const struct {
        const char* name;
        std::int32_t setId;
        std::uint8_t code;
        int letter;              // -1 keeps the letter
        bool clearKeys;
        std::uint8_t key = 0;    // typed into the first key slot after clearing, when not 0
        bool valid;
    } rows[] = {
        {"R letter a blank", 1001, 5, ' ', false, 0, false},
        {"R letter removed, its keys kept", 1001, 5, 0, false, 0, false},
        {"R keys removed, its letter kept", 1001, 5, -1, true, 0, false},
        {"R left out entirely, as format sets leave codes out", 1001, 5, 0, true, 0, true},
        {"A left out entirely", 1001, 1, 0, true, 0, false},
        {"T left out entirely", 1004, 8, 0, true, 0, false},
        {"N left out entirely", 1009, 15, 0, true, 0, false},
        {"Staden code 7 given a key but no letter", 1004, 7, -1, true, '7', false},
        {"Staden code 7 given a letter but no key", 1004, 7, 'V', true, 0, false},
        {"Staden code 7 given a letter and a key", 1004, 7, 'V', true, 'V', true},
        {"Maybe A without its letter", 1009, 33, 0, false, 0, false},
        {"Maybe A in an iupacOnly set", 1001, 33, 0, false, 0, true},
    };
    for (const auto& row : rows) {
        CAmbiguityMgr set(nullptr, row.setId);
        if (row.letter >= 0)
            set.SetLetterForCode(row.code, std::uint8_t(row.letter));
        if (row.clearKeys) {
            set.SetKeyAssignment(row.code, 0, 0, 0);
            set.SetKeyAssignment(row.code, 1, 0, 0);
        }
        if (row.key)
            set.SetKeyAssignment(row.code, 0, row.key, 0);
        EXPECT_EQ(set.ValidateSet(), row.valid) << row.name;
    }
}

// The reverse complement of every IUPAC letter, in both cases, against EMBOSS revseq and
// Biopython.
TEST(CAmbiguityMgr, ReverseComplementMatchesEmbossAndBiopython)
{
    const std::string letters = "ACGTMRSVWYHKDBNacgtmrsvwyhkdbnAAGGCTTN";
    std::vector<std::uint8_t> codes = Encode(letters);
    for (std::size_t i = 0; i < codes.size(); i += 3)
        codes[i] |= 0x80; // edited marks survive complementing
    Codes().ComplementCodes(codes.data(), std::int32_t(codes.size()));
    for (std::size_t i = 0; i < codes.size(); i += 3)
        EXPECT_EQ(codes[i] & 0xC0, 0x80);
    std::reverse(codes.begin(), codes.end());
    const std::string ours = Decode(codes);

    const std::string input = TempPath("revseq-in.fa");
    const std::string output = TempPath("revseq-out.fa");
    std::ofstream(input) << ">s\n" << letters << "\n";
    int status = -1;
    RunTool({"revseq", "-sequence", input, "-outseq", output, "-auto"}, &status);
    ASSERT_EQ(status, 0) << "revseq is missing: scripts/install-deps.sh installs emboss";
    std::ifstream read(output);
    std::string text((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    std::string emboss = FastaLetters(text);
    for (char& c : emboss)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ours, emboss);

    const std::string biopython = RunTool({"/usr/bin/python3", "-c",
                                           "import sys; from Bio.Seq import Seq; print(str(Seq(sys.argv[1]).reverse_complement()).upper(), end='')",
                                           letters});
    EXPECT_EQ(ours, biopython);
    std::remove(input.c_str());
    std::remove(output.c_str());
}

} // namespace
