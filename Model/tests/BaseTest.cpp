// Bases and base codes: complements, subsets, flags, confidence classes and text forms.
#include "Model/Base.h"
#include "Model/Exception.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <sstream>

namespace HXModel {
namespace {

// Thresholds like the companion's confidence settings: 0..20 low, 21..39 medium, 40.. high.
struct Classifier {
    int maxLowValue = 20;
    int minHighValue = 40;
    // A negative score belongs to no class, because the lower bound here is 0 and the other two
    // tests start above it.
    bool isLow(int s) const { return s >= 0 && s <= maxLowValue; }
    bool isMedium(int s) const { return s > maxLowValue && s < minHighValue; }
    // 255 marks a base without a score. Without the extra test it would pass as high, since 255 >=
    // 40.
    bool isHigh(int s) const { return s >= minHighValue && s != 255; }
};

TEST(BaseCodeTest, ComplementIsTheBitReversalOfTheNibble)
{
    // gap, A, C, M, G, R, S, V, T, W, Y, H, K, D, B, N
    unsigned const expected[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    // The codes use one bit per base (A 1, C 2, G 4, T 8), so complementing swaps bit 0 with bit 3
    // and bit 1 with bit 2. M is 3 (0011) and becomes 12 (1100), which is K.
    for (unsigned code = 0; code < 16; ++code)
        EXPECT_EQ(BaseCode(code).complemented().value(), expected[code]) << "code " << code;
}

// The complement table against Biopython's IUPAC data (python3-biopython), letter by letter.
TEST(BaseCodeTest, ComplementsAgreeWithBiopython)
{
    const TestSupport::ProgramRun python = TestSupport::RunProgram(
        {"/usr/bin/python3", "-c",
         "from Bio.Data.IUPACData import ambiguous_dna_complement as c\n"
         "print(''.join(c[l] for l in 'ACMGRSVTWYHKDBN'))"});
    ASSERT_EQ(python.status, 0) << "Biopython (python3-biopython) must be installed";
    // Python's print ends the line, so the text is cut at the first newline before its length is
    // checked.
    const std::string complements = python.output.substr(0, python.output.find('\n'));
    // This has to be an ASSERT: the loop below indexes up to complements[14] and would read past a
    // shorter string.
    ASSERT_EQ(complements.size(), 15u);
    for (unsigned code = 1; code < 16; ++code)
        EXPECT_EQ(BaseCode(code).complemented().letter(), complements[code - 1]) << BaseCode(code).letter();
    // The letters begin at code 1, so the gap is not part of the external data and is checked here
    // on its own.
    EXPECT_EQ(code_gap.complemented(), code_gap);
}

TEST(BaseCodeTest, SubsetAndIntersection)
{
    // The gap has no bits set, so a plain mask test would make it a subset of every code. The rule
    // is stricter: against N the gap is neither a subset nor an intersection, yet it matches
    // itself in both tests.
    EXPECT_TRUE(code_gap.isSubset(code_gap));
    EXPECT_FALSE(code_gap.isSubset(code_n));
    EXPECT_FALSE(code_n.isSubset(code_a));
    EXPECT_TRUE(code_a.isSubset(code_n));
    EXPECT_TRUE(code_a.isSubset(code_r));
    // C is 2 and R is A|G, 1 + 4 = 5, so they share no bit. Y is 10 and shares none with R either.
    EXPECT_FALSE(code_c.isSubset(code_r));
    EXPECT_TRUE(code_gap.hasIntersection(code_gap));
    EXPECT_FALSE(code_gap.hasIntersection(code_n));
    EXPECT_TRUE(code_r.hasIntersection(code_k)); // share G
    EXPECT_FALSE(code_r.hasIntersection(code_y));
}

TEST(BaseCodeTest, TextForms)
{
    std::ostringstream text;
    for (unsigned code = 0; code < 16; ++code)
        text << BaseCode(code);
    EXPECT_EQ(text.str(), "-ACMGRSVTWYHKDBN");
    std::ostringstream indexed;
    indexed << IndexedBaseCode{code_w, 12};
    EXPECT_EQ(indexed.str(), "[12, W]");
}

TEST(BaseTest, IsAFourByteRecordComparedWithoutFlags)
{
    Base plain(7, 30, code_a);
    Base edited(7, 30, code_a | Base::EditedBit);
    Base marked(7, 30, code_a | Base::ConsensusMarkBit | Base::DisagreementBit);
    // Equality looks at the peak index, the confidence and the code in the low four bits. The
    // flags in the upper bits do not count, so tests about flags have to compare bitsByte().
    EXPECT_EQ(plain, edited);
    EXPECT_EQ(plain, marked);
    EXPECT_NE(plain, Base(7, 31, code_a));
    EXPECT_NE(plain, Base(8, 30, code_a));
    EXPECT_NE(plain, Base(7, 30, code_c));
    Base copy;
    copy = marked;
    EXPECT_EQ(copy.bitsByte(), marked.bitsByte()); // assignment keeps the flags
}

TEST(BaseTest, ComplementKeepsFlagsAndClearsBitFour)
{
    // R is 0101 and its reversal 1010 is Y, so the low nibble changes while the flags in bits 5 to
    // 7 must stay as they are.
    Base base(12, 40, 0x10 | Base::EditedBit | Base::DisagreementBit | code_r);
    Base complement = base.complemented();
    EXPECT_EQ(complement.code(), code_y);
    EXPECT_EQ(complement.bitsByte() & 0xF0, Base::EditedBit | Base::DisagreementBit);
    EXPECT_EQ(complement.peakIndex, 12);
    EXPECT_EQ(complement.confidence, 40);
    Base twice = complement.complemented();
    // This holds although bit 4 was lost, because equality ignores the upper bits. The raw bytes
    // are therefore compared as well.
    EXPECT_EQ(twice, base);
    EXPECT_EQ(twice.bitsByte(), base.bitsByte() & ~0x10); // bit 4 does not come back
}

TEST(BaseTest, ConsensusBullet)
{
    // Bit 7 wins over bit 6: 0xC5 has both and shows 'o', 0x45 has bit 6 without bit 7 and shows
    // '+', and 0x25 has neither and shows a blank.
    EXPECT_EQ(Base(0, 255, 0xC5).consensusBullet(), 'o');
    EXPECT_EQ(Base(0, 255, 0x85).consensusBullet(), 'o');
    EXPECT_EQ(Base(0, 255, 0x45).consensusBullet(), '+');
    EXPECT_EQ(Base(0, 255, 0x25).consensusBullet(), ' ');
    EXPECT_TRUE(Base(0, 255, 0x85).consensusDisagreement());
}

TEST(BaseTest, ConfidenceClasses)
{
    Classifier const classifier;
    struct Row {
        const char* name;
        Base base;
        bool high, medium, low, none, scored;
        int colour;
    };
    // The edited flag is decided first and gives high even for a gap or for 255, but with colour 3
    // instead of 0. Unedited gaps and unscored bases have no class and also get colour 3. The
    // scores 20, 21 and 40 sit on the edges of the classes.
    Row const rows[] = {
        {"edited unscored", Base(0, 255, code_a | Base::EditedBit), true, false, false, false, true, 3},
        {"edited low", Base(0, 5, code_a | Base::EditedBit), true, false, false, false, true, 3},
        {"edited gap", Base(0, 5, Base::EditedBit), true, false, false, false, true, 3},
        {"unscored base", Base(0, 255, code_a), false, false, false, true, false, 3},
        {"scored gap", Base(0, 50, code_gap), false, false, false, true, false, 3},
        {"low", Base(0, 20, code_c), false, false, true, false, true, 2},
        {"medium", Base(0, 21, code_c), false, true, false, false, true, 1},
        {"high", Base(0, 40, code_c), true, false, false, false, true, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.base.isConfidenceHigh(classifier), row.high);
        EXPECT_EQ(row.base.isConfidenceMedium(classifier), row.medium);
        EXPECT_EQ(row.base.isConfidenceLow(classifier), row.low);
        // No classifier is needed here, since the answer depends on the edited flag, the gap code
        // and the value 255 and not on the thresholds.
        EXPECT_EQ(row.base.isConfidenceNone(), row.none);
        EXPECT_EQ(row.base.hasConfidenceScore(), row.scored);
        EXPECT_EQ(row.base.confidenceColor(classifier), row.colour);
    }
}

TEST(BaseTest, ToStream)
{
    std::ostringstream text;
    // The text runs opposite to the constructor arguments: the bits byte in binary (0xA5 is
    // 10100101), then the confidence, then the peak index.
    Base(1234, 17, 0xA5).toStream(text);
    EXPECT_EQ(text.str(), "10100101, 17, 1234");
}

TEST(ExceptionTest, InvalidArgumentIsCaughtAsModelAndStandardException)
{
    try {
        throw InvalidArgumentException();
    } catch (Exception const& exception) {
        EXPECT_EQ(exception.code, 4);
        EXPECT_EQ(exception.error(), "");
    }
    // The throw is matched by a handler for std::exception, so this fails if the model's
    // exceptions stop deriving from it publicly.
    EXPECT_THROW(throw InvalidArgumentException(), std::exception);
}

} // namespace
} // namespace HXModel
