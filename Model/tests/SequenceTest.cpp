// Sequences and fragments: scalars and their dirty marking, copies, properties, numbering and
// positions, and the fragment edits.
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/NonReferencePositionProvider.h"
#include "Model/PositionProvider.h"
#include "Model/ReferencePositionProvider.h"
#include "Model/TrimContext.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace HXModel {
namespace {

using HXUtilities::Intervals::Interval;

std::string sequenceLetters(Sequence const& sequence)
{
    std::string text;
    for (Base const& base : sequence.bases())
        text += base.code().letter();
    return text;
}

std::vector<std::string> positionTexts(Sequence const& sequence)
{
    std::vector<std::string> texts;
    for (int index = 0; index < static_cast<int>(sequence.size()); ++index)
        texts.push_back(sequence.position(index).toString());
    return texts;
}

TEST(SequenceTest, SetNameWithTheSameNameOnlyStoresTheFlag)
{
    Fragment fragment("ACGT", true, 0, false);
    fragment.setName("A123", false);
    fragment.resetDirty();
    fragment.setName("A123", true);
    EXPECT_TRUE(fragment.nameIsUserSpecified());
    EXPECT_FALSE(fragment.scalarsDirty());
    fragment.setContigOffset(0);
    EXPECT_FALSE(fragment.scalarsDirty());
    fragment.setContigOffset(3);
    EXPECT_TRUE(fragment.scalarsDirty());
    EXPECT_FALSE(fragment.dataDirty());
}

TEST(SequenceTest, CopiesWithAndWithoutKeeping)
{
    PropertyMap properties;
    properties.setProperty(NameProperty, "A123");
    properties.setProperty(SourceProperty, "/data/A123.ab1");
    properties.setProperty(HowEnteredProperty, 4);
    properties.setProperty(ContigOffsetProperty, 40);
    properties.setProperty(CreatedDateProperty, boost::posix_time::time_from_string("2012-03-05 14:15:00"));
    BaseContainer bases("ACGT", true);
    OriginalData original {BaseContainer()};
    Fragment const source(bases, original, nullptr, properties);
    EXPECT_EQ(source.contigOffset(), 40);
    EXPECT_EQ(source.originalString(), "/data/A123.ab1");

    Fragment const appended(source, false, true); // keeps dates, source, offset
    EXPECT_EQ(appended.name(), "A123a");
    EXPECT_EQ(appended.contigOffset(), 40);

    Fragment const fresh(static_cast<Sequence const&>(source));
    EXPECT_EQ(fresh.name(), "A123");
    EXPECT_EQ(fresh.contigOffset(), 0);
    EXPECT_EQ(fresh.howEntered(), 1);
    EXPECT_EQ(fresh.source(), "");
    EXPECT_NE(fresh.createdDate(), source.createdDate());
    EXPECT_EQ(sequenceLetters(fresh), "ACGT");
    EXPECT_EQ(fresh.originalData().size(), 4u);
}

TEST(SequenceTest, AbsentDatesReadAsTheEpoch)
{
    BaseContainer bases;
    OriginalData original {BaseContainer()};
    Fragment const fragment(bases, original, nullptr, PropertyMap());
    EXPECT_EQ(fragment.createdDate(), boost::posix_time::time_from_string("1970-01-01 00:00:00"));
}

TEST(SequenceTest, PropertiesRoundTrip)
{
    Fragment fragment("ACGT", false, 12, true);
    fragment.setName("read 1", true);
    fragment.setComments("a & b");
    fragment.setColor(Color(Color::Cyan));
    fragment.setFixedNumbering(100, 2);
    PropertyMap properties;
    fragment.getProperties(properties);
    EXPECT_EQ(properties.getPropertyValue(ReferenceSequenceProperty), "true");
    BaseContainer bases("ACGT", false);
    OriginalData original {BaseContainer()};
    Fragment const read(bases, original, nullptr, PropertyMap(properties.toXml()));
    EXPECT_TRUE(static_cast<Sequence const&>(read) == fragment);
    EXPECT_EQ(read.contigOffset(), 12);
    EXPECT_TRUE(read.isReferenceSequence());
}

TEST(SequenceTest, IntervalsAndIndexConversion)
{
    Fragment const a("ACGTACGTAC", true, -3, false);
    EXPECT_EQ(a.contigInterval(), Interval(-3, 7));
    Fragment const at10("ACGTACG", true, 10, false);
    Fragment const at12("ACGTACG", true, 12, false);
    EXPECT_EQ(at12.convertOtherSequenceIndexToLocal(at10, 5), 3);
}

TEST(SequenceTest, InvertNumbering)
{
    Fragment plain("ACGTACGTAC", true, 0, false);
    bool const strand = plain.numberSystem().sequencedStrandNumbering();
    plain.invertNumbering();
    EXPECT_NE(plain.numberSystem().sequencedStrandNumbering(), strand);
    EXPECT_FALSE(plain.numberSystem().originHasBeenSet());

    Fragment fixed("ACGTACGTAC", true, 0, false);
    fixed.setFixedNumbering(50, 2);
    fixed.invertNumbering();
    EXPECT_EQ(fixed.numberSystem().fixedNumberIndex(), 7);
    EXPECT_EQ(fixed.numberSystem().fixedNumberValue(), 50);
}

TEST(PositionTest, NumberingForwardsBackwardsAndAcrossGaps)
{
    Fragment forward("ACGTA", true, 0, false);
    forward.setFixedNumbering(1, 3);
    EXPECT_EQ(positionTexts(forward), (std::vector<std::string> {"-3", "-2", "-1", "1", "2"}));

    Fragment backward("ACGT", true, 0, false);
    backward.setReverseNumbering(true);
    backward.setFixedNumbering(-2, 3);
    EXPECT_EQ(positionTexts(backward), (std::vector<std::string> {"2", "1", "-1", "-2"}));

    Fragment reference("A--C", true, 0, true);
    EXPECT_EQ(positionTexts(reference), (std::vector<std::string> {"1", "1.1", "1.2", "2"}));
    Fragment leading("--AC", true, 0, true);
    leading.setFixedNumbering(1, 2);
    EXPECT_EQ(positionTexts(leading), (std::vector<std::string> {"0.1", "0.2", "1", "2"}));
    Fragment negative("A--C", true, 0, true);
    negative.setFixedNumbering(-2, 0);
    EXPECT_EQ(positionTexts(negative), (std::vector<std::string> {"-2", "-1.2", "-1.1", "-1"}));
    EXPECT_EQ(negative.getOldStyleOriginOffsetProperty(), 2);
}

TEST(PositionTest, OrderCircularFoldingAndText)
{
    std::vector<Position> positions {Position(1), Position(-1), Position(-1, 1), Position(-1, 2),
                                     Position(0, 1), Position(1, 1), Position(2)};
    std::sort(positions.begin(), positions.end());
    std::vector<std::string> texts;
    for (Position const& position : positions)
        texts.push_back(position.toString());
    EXPECT_EQ(texts, (std::vector<std::string> {"-1.2", "-1.1", "-1", "0.1", "1", "1.1", "2"}));
    EXPECT_EQ(Position::circularOffset(0, 10), 10);
    EXPECT_EQ(Position::circularOffset(11, 10), 1);
    EXPECT_EQ(Position::circularOffset(-1, 10), 10);
    EXPECT_EQ(Position::circularOffset(-10, 10), 1);
    EXPECT_EQ(Position(105, 0, 100).toString(), "5");
    EXPECT_EQ(Position(7, 2).toString(), "7.2");
    EXPECT_FALSE(Position(0, 0).isValid());
    EXPECT_THROW(Position::circularOffset(3, 0), std::runtime_error);
    EXPECT_THROW(Position(1, -1), std::runtime_error);
}

TEST(PositionTest, IndexOfAPosition)
{
    Fragment reference("A--CGT", true, 0, true);
    EXPECT_EQ(reference.index(Position(1, 2), 0), 2);
    EXPECT_EQ(reference.index(Position(3), 0), 4);
    EXPECT_EQ(reference.index(Position(1), 2), -1); // before the hint
    EXPECT_EQ(reference.index(Position(0, 0), 0), -1);
    EXPECT_EQ(reference.index(Position(9), 0), -1);
}

TEST(PositionTest, ContigMembersAreNumberedByTheReference)
{
    auto* reference = new Fragment("AC--GT", true, 0, true);
    reference->setFixedNumbering(100, 0);
    auto* read = new Fragment("CAAGT", true, 1, false);
    Contig contig;
    contig.push_back(*reference, 0);
    contig.push_back(*read, 1);
    EXPECT_EQ(read->position(0).toString(), "101");
    EXPECT_EQ(read->position(2).toString(), "101.2");
    EXPECT_EQ(read->position(3).toString(), "102");
    // A contig still pointing at a fragment whose flag was cleared numbers it by itself.
    reference->setIsReferenceSequence(false);
    EXPECT_EQ(reference->position(0).toString(), "100");
}

// The two stand-alone providers step a base's number one further than PositionProvider does.
TEST(PositionTest, StandAloneProviders)
{
    Fragment reference("A--CG", true, 0, true);
    NonReferencePositionProvider const own(reference);
    EXPECT_EQ(own.position(0).toString(), "2");
    EXPECT_EQ(own.position(3).toString(), "5"); // gaps are not counted
    EXPECT_EQ(own.index(Position(5), 0), 3);
    ReferencePositionProvider const styled(nullptr, reference);
    EXPECT_EQ(styled.position(0).toString(), "2");
    EXPECT_EQ(styled.position(1).toString(), "1.1");
    EXPECT_EQ(styled.position(3).toString(), "3");
}

TEST(FragmentTest, FragmentRangesSkipContigsAndNulls)
{
    Fragment first("AC", true, 0, false);
    Fragment second("GT", true, 0, false);
    Contig contig;
    std::vector<Sequence*> const sequences {&first, nullptr, &contig, &second};
    std::vector<Fragment*> fragments;
    for (Fragment* fragment : fragmentPtrRange(sequences))
        fragments.push_back(fragment);
    EXPECT_EQ(fragments, (std::vector<Fragment*> {&first, &second}));
    int count = 0;
    for (Fragment const* fragment : fragmentConstPtrRange(sequences))
        count += fragment != nullptr;
    EXPECT_EQ(count, 2);
}

TEST(FragmentTest, EditBases)
{
    Fragment fragment("ACGTACGT", true, 0, false);
    fragment.resetDirty();
    fragment.editBases(5, 1, {Base(code_c)});
    EXPECT_FALSE(fragment.dataDirty()); // base 5 is already C
    fragment.editBases(5, 1, {Base(code_t)});
    EXPECT_EQ(sequenceLetters(fragment), "ACGTATGT");
    EXPECT_TRUE(fragment.bases().at(5).edited());
    fragment.editBases(0, 2, {});
    EXPECT_EQ(sequenceLetters(fragment), "GTATGT");
    fragment.editBases(1, 0, {Base(7, 30, code_a), Base(8, 30, code_a)});
    EXPECT_EQ(sequenceLetters(fragment), "GAATATGT");
    EXPECT_EQ(fragment.bases().at(1).confidence, Base::NoConfidence);
}

TEST(FragmentTest, InsertBasesBoundsAndEditedFlag)
{
    Fragment fragment("ACGT", true, 0, false);
    fragment.insertBases(4, {Base(code_g)});
    EXPECT_EQ(sequenceLetters(fragment), "ACGTG");
    EXPECT_FALSE(fragment.bases().at(4).edited()); // no original data stored
    EXPECT_THROW(fragment.insertBases(6, {Base(code_g)}), std::runtime_error);
    fragment.saveCurrentDataAsOriginal();
    fragment.insertBases(0, {Base(code_t)});
    EXPECT_TRUE(fragment.bases().at(0).edited());
    EXPECT_EQ(fragment.versionString(), "Modifiable, original stored");
}

TEST(FragmentTest, CollectGaps)
{
    Fragment right("XA-C-X", true, 0, false);
    right.collectGapsRight(Interval(1, 5));
    EXPECT_EQ(sequenceLetters(right), "-AC---");
    Fragment left("TA-C-T", true, 0, false);
    left.collectGapsLeft(Interval(1, 5));
    EXPECT_EQ(sequenceLetters(left), "T--ACT");
    Fragment single("A-C", true, 0, false);
    single.collectGapsRight(Interval(1, 2));
    EXPECT_EQ(sequenceLetters(single), "A-C");
}

TEST(FragmentTest, DeleteColumnsBeforeAndIntoAFragment)
{
    Fragment before("ACGT", true, 10, false);
    before.deleteBasesFromContig(Interval(2, 5));
    EXPECT_EQ(before.contigOffset(), 7);
    EXPECT_EQ(sequenceLetters(before), "ACGT");
    Fragment into("ACGT", true, 10, false);
    into.deleteBasesFromContig(Interval(8, 12));
    EXPECT_EQ(into.contigOffset(), 8); // the first remaining base takes the first deleted column
    EXPECT_EQ(sequenceLetters(into), "GT");
}

TEST(FragmentTest, MatchBasesWithoutChange)
{
    Fragment a("ACGT", true, 0, false);
    Fragment b("ACGT", true, 2, false);
    a.resetDirty();
    EXPECT_FALSE(a.matchBases(Interval(0, 10), a));
    EXPECT_FALSE(a.matchBases(Interval(5, 5), b));
    EXPECT_FALSE(a.matchBases(Interval(0, 10), Fragment("ACGT", true, 20, false)));
    Fragment same("GT", true, 2, false);
    EXPECT_FALSE(a.matchBases(Interval(0, 10), same));
    EXPECT_FALSE(a.dataDirty());
    auto undo = a.matchBases(Interval(0, 10), b); // columns 2, 3 become A, C
    ASSERT_TRUE(undo);
    EXPECT_EQ(sequenceLetters(a), "ACAC");
    undo();
    EXPECT_EQ(sequenceLetters(a), "ACGT");
}

TEST(FragmentTest, KindAndQuality)
{
    Fragment reference("ACGT", true, 0, true);
    EXPECT_EQ(reference.kind().id(), 2);
    EXPECT_EQ(reference.kind().asString(), "Ref: Text");
    PropertyMap properties;
    BaseContainer bases("ACGT", true);
    OriginalData original {BaseContainer()};
    Fragment const traced(bases, original, std::make_unique<ExperimentalData>(), properties);
    EXPECT_EQ(traced.kind().id(), 4);
    EXPECT_EQ(traced.kind().asString(), "SCF");
    EXPECT_EQ(Fragment().qualityScore(20), 0.0f);
    EXPECT_EQ(reference.qualityScore(20), 0.0f); // no confidences

    std::vector<Base> scored {Base(1, 10, code_a), Base(2, 40, code_c), Base(3, 20, code_g), Base(4, 50, code_t)};
    BaseContainer scoredBases(scored, true);
    Fragment const quality(scoredBases);
    EXPECT_FLOAT_EQ(quality.qualityScore(20), 50.0f);
}

TEST(FragmentTest, ContextTrimLeavesReferencesAlone)
{
    Fragment reference("ACGTACGT", true, 3, true);
    TrimContext const context(2, 2);
    EXPECT_EQ(reference.contextTrim(context), Interval(0, 8));
    EXPECT_EQ(sequenceLetters(reference), "ACGTACGT");
    Fragment read("ACGTACGT", true, 3, false);
    EXPECT_EQ(read.contextTrim(context), Interval(2, 6));
    EXPECT_EQ(sequenceLetters(read), "GTAC");
    EXPECT_EQ(read.contigOffset(), 5);
}

} // namespace
} // namespace HXModel
