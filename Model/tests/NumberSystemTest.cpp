// The numbering value of a sequence: defaults, change reporting and the property form.
#include "Model/NumberSystem.h"

#include "ConsensusTestSupport.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

namespace {

using HXModel::NumberSystem;
using HXModel::PropertyMap;

TEST(NumberSystem, DefaultFollowsTheSequencedStrand)
{
    NumberSystem const numbering;
    EXPECT_EQ(numbering, NumberSystem(true));
    // The strand is part of the comparison, even when all numbers are equal.
    EXPECT_NE(numbering, NumberSystem(false));
    // By default the first base, index 0, carries the number 1.
    EXPECT_EQ(numbering.fixedNumberIndex(), 0);
    EXPECT_EQ(numbering.fixedNumberValue(), 1);
    EXPECT_EQ(numbering.circularGenomeSize(), 0);
    EXPECT_FALSE(numbering.circularNumbering());
    EXPECT_FALSE(numbering.originHasBeenSet());
}

TEST(NumberSystem, EmptyPropertiesGiveZerosAndTheGivenStrand)
{
    // Missing properties read as zero or false, so the fixed value is 0 here and not the 1 of a
    // default object. The strand falls back to the constructor's argument.
    NumberSystem const numbering(false, PropertyMap());
    EXPECT_EQ(numbering.fixedNumberIndex(), 0);
    EXPECT_EQ(numbering.fixedNumberValue(), 0);
    EXPECT_EQ(numbering.circularGenomeSize(), 0);
    EXPECT_FALSE(numbering.circularNumbering());
    EXPECT_FALSE(numbering.originHasBeenSet());
    EXPECT_FALSE(numbering.sequencedStrandNumbering());
}

TEST(NumberSystem, SettingTheDefaultOriginExplicitlyIsAChange)
{
    NumberSystem numbering;
    // The arguments are the value and then the index. They equal the defaults, yet the call
    // reports a change because the origin now counts as set; repeating it changes nothing.
    EXPECT_TRUE(numbering.setFixedNumbering(1, 0));
    EXPECT_TRUE(numbering.originHasBeenSet());
    EXPECT_FALSE(numbering.setFixedNumbering(1, 0));
    EXPECT_TRUE(numbering.setFixedNumbering(1, 4));
}

TEST(NumberSystem, SettersReportWhetherTheyChangedSomething)
{
    // The result tells whether the stored value differs from before, so each setter is called once
    // with a new value and once with the current one.
    NumberSystem numbering;
    EXPECT_FALSE(numbering.setIsSequencedStrand(true));
    EXPECT_TRUE(numbering.setIsSequencedStrand(false));
    EXPECT_TRUE(numbering.setCircularGenomeSize(5386));
    EXPECT_FALSE(numbering.setCircularGenomeSize(5386));
    EXPECT_TRUE(numbering.setIsCircular(true));
    EXPECT_FALSE(numbering.setIsCircular(true));
}

TEST(NumberSystem, NumberingPropertiesKeepTheGenomeSizeWhenGivenZero)
{
    NumberSystem numbering;
    numbering.setCircularGenomeSize(16569);
    // The third argument works against the strand flag: true switches numbering by the sequenced
    // strand off, false switches it on. A genome size of 0 means keep the present one, so 16569
    // stays until the later call gives 200.
    EXPECT_TRUE(numbering.setNumberingProperties(100, 3, true, true, 0));
    EXPECT_EQ(numbering.circularGenomeSize(), 16569);
    EXPECT_FALSE(numbering.sequencedStrandNumbering());
    EXPECT_TRUE(numbering.circularNumbering());
    EXPECT_EQ(numbering.fixedNumberValue(), 100);
    EXPECT_EQ(numbering.fixedNumberIndex(), 3);
    EXPECT_TRUE(numbering.originHasBeenSet());
    EXPECT_TRUE(numbering.setNumberingProperties(100, 3, false, false, 200));
    EXPECT_EQ(numbering.circularGenomeSize(), 200);
}

TEST(NumberSystem, PropertiesReadBackEqual)
{
    NumberSystem numbering(false);
    numbering.setNumberingProperties(-7, 12, false, true, 300);
    PropertyMap properties;
    // The numbers and flags are stored as text, and a negative value has to keep its sign.
    numbering.getProperties(properties);
    EXPECT_EQ(properties.getPropertyValue(HXModel::FixedNumberValue), "-7");
    EXPECT_EQ(properties.getPropertyValue(HXModel::SequencedStrandNumbering), "true");
    EXPECT_EQ(NumberSystem(false, properties), numbering);
    // The stored strand wins over the constructor's.
    EXPECT_TRUE(NumberSystem(false, properties).sequencedStrandNumbering());
}

TEST(NumberSystem, ANonNumberInTheIntegerPropertiesThrows)
{
    PropertyMap properties;
    // The text is stored without complaint; the conversion happens in the constructor, which
    // passes the exception of the failed cast on to its caller.
    properties.setProperty(HXModel::FixedNumberIndex, std::string("twelve"));
    EXPECT_THROW(NumberSystem(true, properties), boost::bad_lexical_cast);
}

} // namespace

namespace {

using HXModelTest::Fragments;
using HXModelTest::Read;
using HXUtilities::Intervals::Interval;

// A 30-base fragment whose base 10 carries the number 100.
class NumberSystemEdits : public testing::Test {
protected:
    // The members are initialised before this body runs, so the reference can be used here.
    NumberSystemEdits() { fragment.setFixedNumbering(100, 10); }

    std::pair<int, int> originAfterDeleting(Interval const& deleted)
    {
        // The call is made on a copy, but the result is read from the fragment, because that is
        // where the edit stores the new numbering. Several calls in one test therefore build on
        // each other.
        NumberSystem numbering = fragment.numberSystem();
        numbering.deleteBases(nullptr, fragment, deleted);
        return {fragment.numberSystem().fixedNumberValue(), fragment.numberSystem().fixedNumberIndex()};
    }
    std::pair<int, int> originAfterInserting(Interval const& inserted)
    {
        NumberSystem numbering = fragment.numberSystem();
        numbering.insertBases(fragment, inserted);
        return {fragment.numberSystem().fixedNumberValue(), fragment.numberSystem().fixedNumberIndex()};
    }

    Fragments fragments{{Read{0, std::string(30, 'A')}}};
    // Must stay declared after the fragments, since it is initialised from their first element.
    HXModel::Fragment& fragment = fragments[0];
};

TEST_F(NumberSystemEdits, InsertionAtOrBeforeTheOriginMovesIt)
{
    // Inserting exactly at index 10 pushes the origin by the three new bases to 13. The next
    // insertion starts at 14, behind it, and has no effect; two bases at the start then move it to
    // 15. The number remains 100 throughout.
    EXPECT_EQ(originAfterInserting(Interval(10, 13)), std::make_pair(100, 13));
    EXPECT_EQ(originAfterInserting(Interval(14, 15)), std::make_pair(100, 13));
    EXPECT_EQ(originAfterInserting(Interval(0, 2)), std::make_pair(100, 15));
}

TEST_F(NumberSystemEdits, DeletionBeforeTheOriginMovesItAfterItLeavesIt)
{
    EXPECT_EQ(originAfterDeleting(Interval(11, 20)), std::make_pair(100, 10));
    // Three bases vanish in front of index 10, so the same base is now at 7 and keeps its number.
    EXPECT_EQ(originAfterDeleting(Interval(2, 5)), std::make_pair(100, 7));
}

TEST_F(NumberSystemEdits, DeletingTheOriginHandsItToTheBaseBefore)
{
    // Index 10 is among the deleted bases 8 to 11. The base before the gap, index 7, is three
    // places in front of the origin and so carries 100 - 3 = 97.
    EXPECT_EQ(originAfterDeleting(Interval(8, 12)), std::make_pair(97, 7));
}

TEST_F(NumberSystemEdits, DeletingFromTheStartHandsItToTheFirstBaseAfter)
{
    // No base is left in front, so the one at old index 12 takes over. Its number is 100 + 2 = 102
    // and its new index is 0.
    EXPECT_EQ(originAfterDeleting(Interval(0, 12)), std::make_pair(102, 0));
}

TEST_F(NumberSystemEdits, DeletingEverythingClearsTheOrigin)
{
    // With no base left to take over the number, the numbering returns to its defaults and keeps
    // only the strand.
    originAfterDeleting(Interval(0, 30));
    EXPECT_FALSE(fragment.numberSystem().originHasBeenSet());
    EXPECT_EQ(fragment.numberSystem(), NumberSystem(fragment.numberSystem().sequencedStrandNumbering()));
}

TEST(NumberSystemEditsWithoutOrigin, AreIgnoredUnlessTheSequenceIsAReference)
{
    // The two sequences are equal and neither has an origin set; they differ only in the reference
    // flag of the second.
    Fragments fragments({Read{0, "ACGTACGT"}, Read{0, "ACGTACGT", {}, true, true}});
    NumberSystem numbering = fragments[0].numberSystem();
    numbering.insertBases(fragments[0], Interval(0, 3));
    EXPECT_EQ(fragments[0].numberSystem(), NumberSystem());
    NumberSystem referenceNumbering = fragments[1].numberSystem();
    referenceNumbering.insertBases(fragments[1], Interval(0, 3));
    // For the reference the default origin at index 0 is treated as a real one: three inserted
    // bases move it to 3, and from then on it counts as set.
    EXPECT_EQ(fragments[1].numberSystem().fixedNumberIndex(), 3);
    EXPECT_TRUE(fragments[1].numberSystem().originHasBeenSet());
}

TEST(NumberSystemEditsOnGaps, OnlyGapsAfterADeletionFromTheStartKeepTheNumber)
{
    Fragments fragments({Read{0, "AAAA----"}});
    fragments[0].setFixedNumbering(5, 1);
    NumberSystem numbering = fragments[0].numberSystem();
    // Index 1 carries 5, so a base at old index 4 would take over with 8 by the rule for deletions
    // from the start. Only gaps remain, so the number stays 5 and just the index goes to 0.
    numbering.deleteBases(nullptr, fragments[0], Interval(0, 4));
    EXPECT_EQ(fragments[0].numberSystem().fixedNumberIndex(), 0);
    EXPECT_EQ(fragments[0].numberSystem().fixedNumberValue(), 5);
}

} // namespace
