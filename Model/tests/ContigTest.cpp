// Contigs: ownership of fragments, the reference fragment, consensus recalculation by method and
// over a range, and the column edits with their undo functions.
#include "Model/Contig.h"

#include "Model/ContigInsertionInterval.h"
#include "Model/TrimContext.h"
#include "Utilities/Assert.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace HXModel {
namespace {

using HXUtilities::Intervals::Interval;

std::string letters(Sequence const& sequence)
{
    std::string text;
    for (Base const& base : sequence.bases())
        text += base.code().letter();
    return text;
}

// Shows the top three bits of each base as one digit. 4 is the disagreement flag, 2 the ambiguity
// flag and 1 the edited bit 0x20, and digits add up when flags combine.
std::string flags(Sequence const& sequence)
{
    std::string text;
    for (Base const& base : sequence.bases())
        text += char('0' + (base.bitsByte() >> 5));
    return text;
}

// A contig of fragments given as (letters, offset), owned by the contig.
struct ContigOf {
    Contig contig;
    // Plain pointers for the tests to work with. The contig owns the fragments, so an entry must
    // not be deleted here, and a test that removes a fragment takes over its ownership.
    std::vector<Fragment*> fragments;

    ContigOf(std::initializer_list<std::pair<char const*, int>> rows, bool calculate = true)
    {
        for (auto const& [text, offset] : rows) {
            fragments.push_back(new Fragment(text, true, 0, false));
            contig.push_back(*fragments.back(), offset);
        }
        if (calculate)
            contig.calculateConsensus(ConsensusByPluralityMethod);
    }
};

// The consensus method is one static value shared by all contigs, and calculateConsensus with a
// method stores it there. Resetting it before and after each test keeps the results independent of
// the order in which the tests run.
class ContigTest : public ::testing::Test {
protected:
    void SetUp() override { Contig::setConsensusMethod(ConsensusByPluralityMethod); }
    void TearDown() override { Contig::setConsensusMethod(ConsensusByPluralityMethod); }
};

TEST_F(ContigTest, NewContig)
{
    Contig const contig;
    EXPECT_TRUE(contig.scalarsDirty());
    EXPECT_TRUE(contig.dataDirty());
    EXPECT_EQ(contig.fragmentCount(), 0u);
    EXPECT_TRUE(contig.isSequencedStrand());
    EXPECT_EQ(contig.size(), 0u);
    EXPECT_EQ(contig.kind().id(), 3);
    EXPECT_EQ(contig.kind().asString(), "Contig of 0");
}

TEST_F(ContigTest, AdoptingTwiceIsRefused)
{
    ContigOf built {{"ACGT", 0}};
    // The refusal must come before the list is touched: the count stays 1 even though the call
    // named a new offset.
    EXPECT_THROW(built.contig.push_back(*built.fragments[0], 3), std::runtime_error);
    EXPECT_EQ(built.contig.fragmentCount(), 1u);
    Fragment stranger("AC", true, 0, false);
    EXPECT_THROW(built.contig.removeFragment(stranger), std::runtime_error);
}

// Membership is kept beside the list: every way in or out of the list must keep it in step, or a
// fragment would be adopted twice or refused after it left.
TEST_F(ContigTest, MembershipFollowsEveryChangeOfTheList)
{
    ContigOf built {{"ACGTAC", 0}, {"ACGT", 1}, {"CGTA", 2}};
    // Removed, then adopted again.
    built.contig.removeFragment(*built.fragments[1]);
    // The second removal is refused because the first one also cleared the membership. If only the
    // list had changed, the fragment could not be adopted again two lines later.
    EXPECT_THROW(built.contig.removeFragment(*built.fragments[1]), std::runtime_error);
    built.contig.push_back(*built.fragments[1], 1);
    EXPECT_EQ(built.contig.fragmentCount(), 3u);
    // A split's new fragment is a member: it can be removed (and is then the caller's).
    Contig::SplitResult const split = built.contig.splitSequences(*built.fragments[0], 3);
    ASSERT_EQ(split.size(), 1u);
    // A removed fragment belongs to the caller, so the new right-hand part is given an owner that
    // deletes it at the end of the test.
    std::unique_ptr<Fragment> right(split[0].second);
    built.contig.removeFragment(*right);
    // Collapsed fragments leave: splitting one of them is refused, the others stay members.
    Contig::CollapsedItems collapsed = built.contig.collapse({built.fragments[2], built.fragments[2]});
    ASSERT_TRUE(collapsed.contig);
    // The same fragment was named twice in the collapse, yet it enters the new contig once.
    EXPECT_EQ(collapsed.contig->fragmentCount(), 1u);
    EXPECT_THROW(built.contig.splitSequences(*built.fragments[2], 3), std::runtime_error);
    EXPECT_THROW(built.contig.push_back(*built.fragments[0], 0), std::runtime_error);
    // Abandoned children can be adopted again.
    Contig::Fragments const abandoned = built.contig.abandonChildren();
    EXPECT_EQ(built.contig.fragmentCount(), 0u);
    // Abandoned fragments have no owner until they are pushed back. Adopting them again also lets
    // the contig release them at the end.
    for (Fragment* fragment : abandoned)
        built.contig.push_back(*fragment, 0);
    EXPECT_EQ(built.contig.fragmentCount(), abandoned.size());
}

TEST_F(ContigTest, PluralityConsensusWithFlags)
{
    // Columns: A A C | A C - | A A - | - - A | A A R
    ContigOf columns {{"AAA-A", 0}, {"ACA-A", 0}, {"C--AR", 0}};
    // Column by column: A, A, C gives A by two to one; A, C and a gap tie and give M; A, A and a
    // gap give A; two gaps beat one A. In the last column R adds a vote to A and one to G, so A
    // leads 3 to 1.
    EXPECT_EQ(letters(columns.contig), "AMA-A");
    // The first four columns have no base common to every read, hence 4. In the last one A, A and
    // R share A but the union names two bases, hence 2.
    EXPECT_EQ(flags(columns.contig), "44442");
}

TEST_F(ContigTest, UncoveredColumnsAndMethodChoice)
{
    ContigOf built {{"AAAAAAAAAA", 5}, {"CCCCCCCCCC", 20}};
    // The length is the furthest end, 20 + 10. Columns 0 to 4 and 15 to 19 lie under no read and
    // come out as gaps without confidence.
    EXPECT_EQ(built.contig.size(), 30u);
    EXPECT_EQ(letters(built.contig).substr(0, 5), "-----");
    EXPECT_EQ(letters(built.contig).substr(15, 5), "-----");
    EXPECT_EQ(built.contig.bases().at(0).confidence, Base::NoConfidence);

    ContigOf mixed {{"A", 0}, {"C", 0}};
    mixed.contig.calculateConsensus(ConsensusByInclusivityMethod);
    EXPECT_EQ(letters(mixed.contig), "M");
    // The choice outlives the call and the contig it was made on: a later calculateConsensus
    // without an argument, on any contig, would use it.
    EXPECT_EQ(Contig::s_consensusMethod, ConsensusByInclusivityMethod);
}

// A method chosen while recalculation is held back is stored at once and used by the
// recalculation at the end of the batch; a refused value changes nothing.
TEST_F(ContigTest, SuppressedCallsStoreTheMethodRefusedOnesKeepIt)
{
    ContigOf built {{"ACGT", 0}, {"ACGA", 0}};
    std::string const before = letters(built.contig);
    // undo runs the given function with recalculation held back, and it does not recalculate when
    // the function returns. That differs from doSuppressingConsensusTilEnd, used further down,
    // which catches up at the end.
    built.contig.undo([&] { built.contig.calculateConsensus(ConsensusByInclusivityMethod); });
    EXPECT_EQ(Contig::s_consensusMethod, ConsensusByInclusivityMethod);
    EXPECT_EQ(letters(built.contig), before); // held back: the bases stay
    // An unknown method has to be refused before it is stored, otherwise later recalculations
    // would inherit the bad value.
    EXPECT_THROW(built.contig.calculateConsensus(7), std::runtime_error);
    EXPECT_EQ(Contig::s_consensusMethod, ConsensusByInclusivityMethod);
    EXPECT_EQ(letters(built.contig), before);

    Contig::setConsensusMethod(ConsensusByPluralityMethod);
    // Two A against one C tell the methods apart: plurality gives A, while inclusivity joins both
    // bases to M. The change of letter therefore shows which method the end of the batch used.
    ContigOf votes {{"A", 0}, {"A", 0}, {"C", 0}};
    EXPECT_EQ(letters(votes.contig), "A");
    votes.contig.doSuppressingConsensusTilEnd([&] {
        votes.contig.calculateConsensus(ConsensusByInclusivityMethod);
        EXPECT_EQ(letters(votes.contig), "A");
    });
    EXPECT_EQ(letters(votes.contig), "M"); // the end of the batch used inclusivity
}

TEST_F(ContigTest, ReferenceFlagsButNeverVotes)
{
    // The last constructor argument marks the fragment as a reference. The contig owns it once it
    // has been pushed back.
    auto* reference = new Fragment("CCCC", true, 0, true);
    ContigOf built {{"AAA", 0}};
    built.contig.push_back(*reference, 0);
    // Called without a method, this uses the stored one, which the fixture set to plurality.
    built.contig.calculateConsensus();
    EXPECT_TRUE(built.contig.hasReferenceSequence());
    EXPECT_EQ(built.contig.kind().asString(), "Ref: Contig of 2");
    // The reference is one base longer than the read, so it adds a fourth column, but its C is not
    // a vote and that column stays a gap.
    EXPECT_EQ(letters(built.contig), "AAA-");
    EXPECT_TRUE(built.contig.bases().at(0).consensusDisagreement());
    EXPECT_FALSE(built.contig.bases().at(3).consensusDisagreement()); // only the reference covers it
}

TEST_F(ContigTest, HeldBackRecalculationRunsOnceAtTheEnd)
{
    ContigOf built {{"AAAA", 0}, {"AAAA", 0}};
    Fragment* first = built.fragments[0];
    Fragment* second = built.fragments[1];
    built.contig.doSuppressingConsensusTilEnd([&] {
        first->setBaseCode(1, code_c);
        second->setBaseCode(1, code_c);
        built.contig.calculateConsensus(); // held back
        EXPECT_EQ(letters(built.contig), "AAAA");
    });
    EXPECT_EQ(letters(built.contig), "ACAA");
    EXPECT_FALSE(built.contig.isSuppressingConsensus());
    // The hold must be released when the function throws as well. If it stayed on, later
    // recalculations of this contig would be held back and its consensus would go stale.
    EXPECT_THROW(built.contig.doSuppressingConsensusTilEnd([] { throw std::runtime_error("edit failed"); }),
                 std::runtime_error);
    EXPECT_FALSE(built.contig.isSuppressingConsensus());
}

TEST_F(ContigTest, ConfidenceConsensusUsesScoresPerStrand)
{
    // The constructor takes the peak position, the confidence and the code. The second read is
    // given as A with 40 and G with 10, so that reversing and complementing it yields C with 10
    // and then T with 40.
    std::vector<Base> forwardBases {Base(1, 30, code_a), Base(2, 40, code_c)};
    std::vector<Base> reverseBases {Base(1, 40, code_a), Base(2, 10, code_g)};
    BaseContainer forward(forwardBases, true);
    BaseContainer reverse(reverseBases, true);
    Contig contig;
    contig.push_back(*new Fragment(forward), 0);
    auto* other = new Fragment(reverse);
    other->reverseComplement(); // now on the other strand, reading C (score 10), T (score 40)
    contig.push_back(*other, 0);
    contig.calculateConsensus(ConsensusByConfidenceMethod);
    EXPECT_EQ(Contig::s_consensusMethod, ConsensusByConfidenceMethod);
    ASSERT_EQ(contig.size(), 2u);
    // Column 0: A (forward 30) against C (reverse 10) keeps A with 30 - 10; column 1: C and T
    // tie at 40 and give Y with no confidence.
    EXPECT_EQ(letters(contig), "AY");
    EXPECT_EQ(contig.bases().at(0).confidence, 20);
    EXPECT_EQ(contig.bases().at(1).confidence, 0);
    EXPECT_TRUE(contig.bases().at(1).consensusDisagreement());
}

TEST_F(ContigTest, RangeRecalculationKeepsTheOtherColumns)
{
    ContigOf built {{"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 0}};
    Fragment* only = built.fragments[0];
    std::string const before = letters(built.contig);
    // The edit changes thirty columns while recalculation is held back, which leaves the consensus
    // stale on purpose. The range call then has to refresh columns 10 to 19 and leave the others
    // showing the old letters.
    built.contig.undo([&] {
        for (int index = 0; index < 30; ++index)
            only->setBaseCode(index, code_c);
    });
    built.contig.calculateConsensusOverRange(Interval(10, 20), ConsensusByPluralityMethod);
    EXPECT_EQ(letters(built.contig), before.substr(0, 10) + std::string(10, 'C') + before.substr(20));
}

// A range recalculation computes only the range's columns and writes them into the consensus in
// place (rebuilding the whole contig would make a keystroke cost its length). Random edits of
// random contigs, each followed by the range recalculation an editor runs, must leave inside the
// range exactly the consensus a full recalculation gives, and outside it the consensus as it was: codes, confidences, flag bits, gap blocks and strand, by
// every method, with and without a reference, on both consensus strands, and when an edit
// changes the contig's length. (The columns outside the range stay as they were even where the
// edit reached them, as a confidence gap run's average does: the caller names the range.)
TEST_F(ContigTest, RangeRecalculationMatchesAFullRecalculationAfterRandomEdits)
{
    std::mt19937 random(38);
    // Gives a number from 0 to limit - 1. The limit must be positive, since 0 would divide by
    // zero; the guards on the fragment size further down exist for that reason.
    auto below = [&random](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    // Writes the strand and, for each base, its code with flags, its confidence and its peak
    // position into one string, so that a failed comparison prints both states in full.
    auto describe = [](BaseContainer const& bases) {
        std::string text = bases.isSequencedStrand() ? "+" : "-";
        for (Base const& base : bases)
            text += ' ' + std::to_string(base.bitsByte()) + '/' + std::to_string(base.confidence) + '/'
                    + std::to_string(base.peakIndex);
        return text;
    };
    for (int round = 0; round < 30; ++round) {
        Contig contig;
        int const span = 60 + below(140);
        std::vector<Fragment*> rows;
        int const rowCount = 2 + below(25);
        for (int row = 0; row < rowCount; ++row) {
            int const length = 5 + below(60);
            std::vector<Base> bases;
            for (int position = 0; position < length; ++position) {
                int const roll = below(100);
                // Gap runs long and short, ambiguity codes, unscored bases.
                std::uint8_t const code = roll < 8 ? 0 : roll < 12 ? std::uint8_t(1 + below(15)) : std::uint8_t(1u << below(4));
                // The same roll picks code and score: gaps (below 8) and mixed codes (8 to 11)
                // come out unscored, as do the plain bases for rolls 12 to 19. The rest get a
                // score from 0 to 69.
                bases.emplace_back(std::uint16_t(3 * position), roll < 20 ? Base::NoConfidence : std::uint8_t(below(70)),
                                   code);
            }
            // About a quarter of the reads also get a run of 10 to 13 scored gaps, cut short where
            // the read ends.
            if (below(4) == 0) {
                int const start = below(length);
                for (int position = start; position < std::min(length, start + 10 + below(4)); ++position)
                    bases[std::size_t(position)] = Base(std::uint16_t(3 * position), 20, code_gap);
            }
            BaseContainer container(bases, true);
            auto* fragment = new Fragment(container);
            if (below(2) == 0)
                fragment->reverseComplement();
            contig.push_back(*fragment, below(span));
            rows.push_back(fragment);
        }
        if (below(3) == 0)
            contig.setReferenceSequence(*rows[std::size_t(below(rowCount))]);
        int method = 1 + below(3);
        contig.calculateConsensus(method);
        // Half of the contigs are turned around after the first calculation, so the range update
        // also has to write its columns correctly into a consensus stored on the other strand.
        if (below(2) == 0)
            contig.reverseComplement(); // the consensus is then stored reversed

        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(step));
            // The columns outside the range keep the method they were computed by.
            if (below(4) == 0) {
                // A new method is followed by a full recalculation. Otherwise the columns outside
                // the next range would still hold the previous method's result, and the comparison
                // at the end of the step would mix two methods.
                method = 1 + below(3);
                contig.calculateConsensus(method);
            }
            Fragment& fragment = *rows[std::size_t(below(rowCount))];
            int const size = static_cast<int>(fragment.size());
            Interval range;
            int const edit = below(4);
            switch (edit) {
            case 0: { // one key: one base replaced, its column recomputed
                // Earlier deletions can have emptied the read, and a random index needs at least
                // one base.
                if (size == 0)
                    continue;
                int const index = below(size);
                // The edit runs inside undo so that setBaseCode does not refresh the consensus by
                // itself. What changes afterwards is then the work of the range call under test.
                contig.undo([&] { fragment.setBaseCode(index, BaseCode(std::uint8_t(below(16)))); });
                // A fragment index becomes a contig column by adding the fragment's offset.
                range = Interval::makeSized(fragment.contigOffset() + index, 1);
                break;
            }
            case 1: { // a block of bases in several reads, with a range that may overrun the contig
                // The start lies between -3 and three columns before the contig's end, and the
                // width between 1 and 30, so the range can begin before column 0 or run past the
                // last column.
                int const first = below(int(contig.size()) + 1) - 3;
                range = Interval(first, first + 1 + below(30));
                contig.undo([&] {
                    for (Fragment* row : rows)
                        for (int column = range.beginIndex(); column < range.endIndex(); ++column) {
                            int const index = column - row->contigOffset();
                            // The bounds are tested before the random draw, so a number is used up
                            // just for columns the row covers. About one in three of those bases
                            // is replaced.
                            if (index >= 0 && index < int(row->size()) && below(3) == 0)
                                row->setBaseCode(index, BaseCode(std::uint8_t(below(16))));
                        }
                });
                break;
            }
            case 2: { // bases deleted: the read's later columns move, and the contig may shorten
                // The index is drawn below size - 1, so a read of one base would divide by zero.
                if (size < 2)
                    continue;
                int const index = below(size - 1);
                // The range runs to the read's old end, because each base after the deletion moves
                // to another column. It has to be worked out before the deletion changes the size.
                range = Interval(fragment.contigOffset() + index, fragment.contigOffset() + size);
                // The count is at most 3 and at most what remains after the index, so the interval
                // ends inside the read.
                contig.undo([&] { fragment.deleteBases(Interval::makeSized(index, 1 + below(std::min(3, size - index)))); });
                break;
            }
            default: // nothing changed: the range must come out as it was
                // The width may be 0 and the start may equal the contig's size, so empty ranges
                // and ranges past the end are covered too.
                range = Interval::makeSized(below(int(contig.size()) + 1), below(8));
                break;
            }
            // A copy is needed, since the next call rewrites the consensus in place. The result of
            // the range call is copied for the same reason before the full recalculation replaces
            // it.
            BaseContainer const before = contig.bases();
            contig.calculateConsensusOverRange(range, method);
            BaseContainer const inPlace = contig.bases();
            EXPECT_TRUE(inPlace.checkInvariant());
            // What the range recalculation promises: the range's columns as a full recalculation
            // gives them, every other column as it was; all of it anew when the length changed.
            contig.calculateConsensus(method);
            // The full recalculation supplies the values to compare with and also leaves the
            // contig up to date, so columns left stale in one step do not carry over into the
            // next.
            BaseContainer const& full = contig.bases();
            std::vector<Base> expected;
            // With an unchanged length, a column inside the range is expected from the full result
            // and one outside from the earlier state. With a changed length the whole consensus is
            // expected anew.
            for (std::size_t column = 0; column < full.size(); ++column)
                expected.push_back(full.size() != before.size() || range.contains(Interval::makeSized(int(column), 1)) ? full.at(column)
                                                                                               : before.at(column));
            BaseContainer const expectedBases(expected, full.isSequencedStrand());
            ASSERT_EQ(describe(inPlace), describe(expectedBases))
                << "method " << method << ", edit " << edit << ", range " << range.beginIndex() << "-" << range.endIndex();
            // The description above covers single bases. The gap blocks kept beside them are
            // compared separately, since an in-place write could leave them out of step with the
            // letters.
            ASSERT_EQ(inPlace.blockSet(), expectedBases.blockSet());
        }
    }
}

TEST_F(ContigTest, AssemblyConsensusSkipsLargeGaps)
{
    ContigOf built {{"AAAAAAAAAAAAAAAAAAAAAAAAA", 0}, {"A------------A", 0}, {"A---------A", 0}};
    // In column 1 one A stands against two gaps, which by plurality would give a gap. It stays A
    // because the run of 12 gaps is left out of the count, while the run of 9 still counts and
    // ties.
    built.contig.calculateConsensusForAssembly();
    EXPECT_EQ(letters(built.contig).substr(0, 14), "AAAAAAAAAAAAAA");
    // The 9-gap run counts: two bases against one gap keep A but flag the disagreement.
    EXPECT_EQ(built.contig.bases().at(1).bitsByte() >> 5, 4);
    EXPECT_EQ(built.contig.bases().at(11).bitsByte() >> 5, 0); // only the 12-gap run is there
}

TEST_F(ContigTest, NormalizeOffsetsAndUndo)
{
    ContigOf built {{"ACGT", 5}, {"ACGT", 9}};
    // Subtracts the smallest offset, here 5, from the offsets: 5 and 9 become 0 and 4. The
    // returned function puts the old values back.
    auto undo = built.contig.normalizeContigOffsets();
    EXPECT_EQ(built.fragments[0]->contigOffset(), 0);
    EXPECT_EQ(built.fragments[1]->contigOffset(), 4);
    undo();
    EXPECT_EQ(built.fragments[0]->contigOffset(), 5);
    EXPECT_EQ(built.fragments[1]->contigOffset(), 9);
    ContigOf normal {{"ACGT", 0}, {"ACGT", 4}};
    // When the smallest offset is already 0 there is nothing to move, and the returned function is
    // empty. A caller has to test it before calling it.
    EXPECT_FALSE(normal.contig.normalizeContigOffsets());
}

TEST_F(ContigTest, RemoveTheOnlyFragment)
{
    ContigOf built {{"ACGT", 0}};
    // A new contig starts dirty, so the flag is cleared first. The check at the end then shows
    // that the removal set it.
    built.contig.resetDirty();
    auto removed = built.contig.removeFragments({built.fragments[0]});
    EXPECT_EQ(built.contig.fragmentCount(), 0u);
    EXPECT_EQ(built.contig.contigReferenceSequence(), nullptr);
    EXPECT_EQ(built.contig.size(), 0u);
    EXPECT_TRUE(built.contig.dataDirty());
    // Removed fragments are handed over to the caller, who has to delete them.
    delete removed[0];
}

TEST_F(ContigTest, ReverseComplementMirrorsFragments)
{
    ContigOf built {{"AAAAAAAAAA", 0}, {"CCCCC", 2}};
    built.contig.reverseComplement();
    // An offset is mirrored within the contig's length: 10 columns less the old offset 2 less the
    // read's 5 bases leaves 3.
    EXPECT_EQ(built.fragments[1]->contigOffset(), 3);
    EXPECT_FALSE(built.contig.isSequencedStrand());
    EXPECT_TRUE(built.contig.dataDirty());
}

TEST_F(ContigTest, SortByOffsetSizeName)
{
    ContigOf built {{"ACGTACGT", 0}, {"ACGTA", 0}, {"ACGTA", 0}};
    built.fragments[1]->setName("b", false);
    built.fragments[2]->setName("a", false);
    built.contig.sortChildrenByContigOffset();
    // The three offsets are equal, so the size decides next and puts the read of 8 bases last. The
    // two reads of 5 bases are then ordered by name.
    EXPECT_EQ(built.contig.fragments()[0]->name(), "a");
    EXPECT_EQ(built.contig.fragments()[1]->name(), "b");
    EXPECT_EQ(built.contig.fragments()[2]->size(), 8u);
}

TEST_F(ContigTest, HandlesAndEquality)
{
    PropertyMap properties;
    properties.setProperty(NameProperty, "clone7");
    properties.setProperty(AbnHandleTextProperty, "clone7");
    properties.setProperty(AbnHandleIndexProperty, 2);
    Contig const contig({}, true, properties);
    EXPECT_TRUE(contig.hasAbnHandle(ABNHandle("clone7", 2)));
    EXPECT_FALSE(contig.hasAbnHandle(ABNHandle("clone7", 3)));
    PropertyMap other = properties;
    other.setProperty(NameProperty, "clone8");
    // The handle text is still "clone7" here and just the name was changed. The handle no longer
    // matches, so it depends on the current name as well as on the stored text and index.
    EXPECT_FALSE(Contig({}, true, other).hasAbnHandle(ABNHandle("clone7", 2)));
    PropertyMap written;
    contig.getProperties(written);
    // The index was set as a number and comes back as text.
    EXPECT_EQ(written.getPropertyValue(AbnHandleIndexProperty), "2");

    Contig a, b;
    b.resetDirty();
    // One contig is dirty and the other is not, so equality must ignore that state.
    EXPECT_TRUE(a == b);
    PropertyMap index3 = properties;
    index3.setProperty(AbnHandleIndexProperty, 3);
    // Two contigs without fragments still differ when their handle index does.
    EXPECT_FALSE(Contig({}, true, properties) == Contig({}, true, index3));
}

TEST_F(ContigTest, PositionalGapColumns)
{
    ContigOf built {{"ACGTACGTAC", 0}};
    // Gap columns go in strictly between existing columns. Position 0 and position 10, the end of
    // a contig of ten, are ignored without an error, so the size stays 10.
    built.contig.CPAinsertPositionalGaps(0, 2);
    built.contig.CPAinsertPositionalGaps(10, 2);
    EXPECT_EQ(built.contig.size(), 10u);
    built.contig.CPAinsertPositionalGaps(1, 2);
    EXPECT_EQ(letters(built.contig), "A--CGTACGTAC");
    EXPECT_EQ(letters(*built.fragments[0]), "A--CGTACGTAC");
    built.contig.resetDirty();
    // The arguments are the first column and a count: the twelve columns lose C and G at 3 and 4,
    // which leaves ten.
    built.contig.CPAdeleteBases(3, 2);
    EXPECT_EQ(built.contig.size(), 10u);
    EXPECT_TRUE(built.contig.dataDirty());
    // Column 9 and a count of 5 would reach column 14 of 10. The call is refused as a whole and
    // does not delete the one column that exists.
    EXPECT_THROW(built.contig.CPAdeleteBases(9, 5), std::runtime_error);
    EXPECT_EQ(built.contig.size(), 10u);
}

TEST_F(ContigTest, InsertGapsIntoOneFragmentAndUndo)
{
    ContigOf built {{"ACGTACGT", 0}, {"ACGTACGT", 0}};
    std::string const before = letters(built.contig);
    // The interval gives the place and the width: two gaps before column 2, in the named fragment
    // alone. The other read keeps its letters and offset, and the contig grows to fit the longer
    // one.
    auto undo = built.contig.insertGaps(*built.fragments[0], ContigInsertionInterval(Interval(2, 4)));
    EXPECT_EQ(letters(*built.fragments[0]), "AC--GTACGT");
    EXPECT_EQ(built.fragments[1]->contigOffset(), 0);
    EXPECT_EQ(built.contig.size(), 10u);
    // The undo has to restore the consensus as well as the fragment, and to leave recalculation
    // switched on afterwards.
    undo();
    EXPECT_EQ(letters(*built.fragments[0]), "ACGTACGT");
    EXPECT_EQ(letters(built.contig), before);
    EXPECT_FALSE(built.contig.isSuppressingConsensus());
}

TEST_F(ContigTest, MatchBasesOfTheOnlyReferenceChangesNothing)
{
    auto* reference = new Fragment("ACGT", true, 0, true);
    Contig contig;
    contig.push_back(*reference, 0);
    contig.calculateConsensus();
    // With no other fragment there is nothing to match, so the returned undo function is empty.
    EXPECT_FALSE(contig.matchBases(*reference, Interval(0, 4)));
    ContigOf built {{"ACGT", 0}, {"AGGT", 0}};
    // The bases of the other fragments in columns 0 to 3 are set to those of the named one, so
    // "AGGT" becomes "ACGT" and the named fragment stays as it is.
    auto undo = built.contig.matchBases(*built.fragments[0], Interval(0, 4));
    ASSERT_TRUE(undo);
    EXPECT_EQ(letters(*built.fragments[1]), "ACGT");
    undo();
    EXPECT_EQ(letters(*built.fragments[1]), "AGGT");
}

TEST_F(ContigTest, SplitAtAColumn)
{
    ContigOf built {{"ACGTACGT", 10}, {"ACG", 0}};
    // Column 14 is index 4 of the read that starts at 10. The read on columns 0 to 2 does not
    // reach it and is left whole. The result pairs the shortened original with the new right-hand
    // part.
    auto split = built.contig.splitSequences(14);
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0].first, built.fragments[0]);
    EXPECT_EQ(split[0].second->contigOffset(), 14);
    EXPECT_EQ(letters(*split[0].second), "ACGT");
    // The ending is appended to the name of the original, which is empty here; hence the leading
    // space.
    EXPECT_EQ(split[0].second->name(), " 3' end");
    EXPECT_EQ(built.contig.fragmentCount(), 3u);
    // A cut at a fragment's first column would leave an empty left part, so no split is made and
    // the result is empty.
    EXPECT_TRUE(built.contig.splitSequences(*built.fragments[0], 10).empty()); // its first column
}

TEST_F(ContigTest, CollapseNamesAndCounts)
{
    ContigOf built {{"ACGT", 0}, {"CGTA", 1}, {"TTTT", 6}};
    auto first = built.contig.collapse({built.fragments[0], built.fragments[1]});
    EXPECT_EQ(first.fragment->name().substr(0, 7), "contig[");
    EXPECT_EQ(first.contig->fragmentCount(), 2u);
    // Two of three fragments moved into the new contig and one fragment stands for them, so 3 - 2
    // + 1 = 2 remain.
    EXPECT_EQ(built.contig.fragmentCount(), 2u);
    EXPECT_EQ(first.fragment->contigOffset(), 0);
    auto second = built.contig.collapse({built.fragments[2]});
    // The number comes from a counter that other collapses may already have advanced, so the test
    // reads the first number and expects the next one instead of fixed values. The digits start
    // after the seven characters of "contig[".
    int const firstNumber = std::stoi(first.fragment->name().substr(7));
    EXPECT_EQ(second.fragment->name(), "contig[" + std::to_string(firstNumber + 1) + "]");
    EXPECT_THROW(built.contig.collapse({}), std::runtime_error);
}

TEST_F(ContigTest, CompactRemovesGapOnlyColumns)
{
    ContigOf built {{"ACGT-ACGT", 0}, {"ACGT-AC", 0}};
    built.contig.resetDirty();
    // Column 4 is a gap in both reads and is removed; the return value is the number of columns
    // taken out.
    EXPECT_EQ(built.contig.compact(), 1);
    EXPECT_EQ(letters(built.contig), "ACGTACGT");
    ContigOf tight {{"ACGT", 0}};
    tight.contig.resetDirty();
    EXPECT_EQ(tight.contig.compact(), 0);
    // A call that finds nothing to remove must not mark the contig as changed.
    EXPECT_FALSE(tight.contig.dataDirty());
}

TEST_F(ContigTest, EvidenceTrimCallsBackForEveryFragment)
{
    auto* reference = new Fragment("ACGTACGTAC", true, 0, true);
    ContigOf built {{"ACGTACGTAC", 0}, {"ACGTACGTAC", 0}};
    built.contig.push_back(*reference, 0);
    std::vector<Interval> kept;
    // The function is called once per fragment in list order, the reference included. It was
    // pushed last, so its interval is the third one, and it is kept at its full length.
    built.contig.evidenceBasedEndsTrim([&](Interval const& interval) { kept.push_back(interval); }, TrimContext(2, 2),
                                       false);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2], Interval(0, 10));
}

// With a reporter that returns (as the companion's does), a refused request goes no further and
// touches nothing outside the contig.
TEST_F(ContigTest, RefusedRequestsStopWithAReturningReporter)
{
    // In the other tests a failed check throws std::runtime_error. This reporter records the
    // message and returns, so the code after a failed check goes on running and each method has to
    // stop by itself.
    struct Counting : HXUtilities::AssertFailureReporter {
        // The list belongs to the test and not to the reporter, so it can still be read after the
        // reporter has been replaced.
        std::vector<std::string>* messages;
        explicit Counting(std::vector<std::string>* messages) : messages(messages) {}
        void assertFailure(const char* message, const char* file, int line) override
        {
            messages->push_back(std::string(message) + " - " + file + "(" + std::to_string(line) + ")");
        }
    };
    std::vector<std::string> messages;
    HXUtilities::AssertFailureReporter::instance().setReporter(new Counting(&messages));
    {
        ContigOf built {{"ACGT", 0}, {"CGTA", 1}};
        std::string const before = letters(built.contig);
        EXPECT_FALSE(built.contig.isGap(-1));
        // The second read ends at 1 + 4 = 5, so 5 is one past the last column and has to be
        // refused just like -1.
        EXPECT_FALSE(built.contig.isGap(5));
        built.contig.deleteBases(Interval(3, 9));
        built.contig.push_back(*built.fragments[0], 2);
        built.contig.calculateConsensus(0);
        Fragment stranger("AC", true, 0, false);
        EXPECT_FALSE(built.contig.matchBases(stranger, Interval(0, 2)));
        EXPECT_TRUE(built.contig.splitSequences(stranger, 1).empty());
        EXPECT_FALSE(built.fragments[0]->isGap(4));
        built.fragments[0]->deleteBases(Interval(2, 6));
        // The fragment has 4 bases, so index 4, an interval ending at 6 and an insertion at 7 are
        // three separate refusals by the fragment itself.
        built.fragments[0]->insertBases(7, {Base(code_a)});
        EXPECT_EQ(letters(built.contig), before);
        EXPECT_EQ(built.contig.fragmentCount(), 2u);
        EXPECT_EQ(letters(*built.fragments[0]), "ACGT");
        EXPECT_EQ(built.fragments[0]->contigOffset(), 0);
    }
    // The reporter is global. It has to be taken out before the test ends, or later tests that
    // expect an exception would not get one.
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
    // One message per refused call: seven from the contig and three from the fragment. A second
    // message from one call would show that it went on after its first failed check.
    ASSERT_EQ(messages.size(), 10u);
    // The expected text joins message, file and number as the reporter above does, so these checks
    // also pin the place that each refusal reports.
    EXPECT_EQ(messages[0], "index out of range - Model/Contig(495)");
    EXPECT_EQ(messages[2], "deleteBases Interval out of range - Model/Contig(571)");
    EXPECT_EQ(messages[3], "Illegal to adopt already owned sequence - Model/Contig(191)");
    EXPECT_EQ(messages[4], "Unexpected Consensus Method - Model/Contig(267)");
    EXPECT_EQ(messages[5], "Can only matchBases between a contig's fragments - Model/Contig(587)");
    EXPECT_EQ(messages[6], "Fragment to split is not a child of this contig - Model/Contig(463)");
    EXPECT_EQ(messages[7].substr(0, 33), "index out of range - Model/Fragme");
}

// A read whose current bases lost one base against its original trace-called bases.
TEST_F(ContigTest, RevertToExperimentalRestoresBasesAndUndoes)
{
    std::vector<Base> called;
    std::string const originalLetters = "ACGTACGTAC";
    // The peak positions rise by 10 per base and the score is 30. The code of a letter is obtained
    // by building a container of that one letter.
    for (std::size_t index = 0; index < originalLetters.size(); ++index)
        called.push_back(Base(static_cast<std::uint16_t>(10 * (index + 1)), 30,
                              BaseContainer(originalLetters.substr(index, 1), true).at(0).bitsByte()));
    BaseContainer bases(called, true);
    auto* read = new Fragment(bases);
    // The original has to be saved before the edits below, since it is what the revert brings
    // back. The read then goes from "ACGTACGTAC" to "ACGTCGTAC" and, with the edit, to
    // "ACGTTGTAC".
    read->saveCurrentDataAsOriginal();
    read->deleteBases(Interval(4, 5)); // the current read misses the A at original index 4
    read->setBaseCode(4, code_t);      // and has an edit next to it
    auto* other = new Fragment("ACGTACGTACGT", true, 0, false);
    Contig contig;
    contig.push_back(*other, 0);
    contig.push_back(*read, 0);
    contig.calculateConsensus();
    std::string const before = letters(*read);
    std::string const consensusBefore = letters(contig);

    // Original indices [3, 6) (T, A, C) stand for the current stretch [3, 5).
    auto undo = contig.revertChildsBasesToExperimental(*read, Interval(3, 6));
    EXPECT_EQ(letters(*read).substr(3, 3), "TAC");
    // Three original bases replace two current ones, so the read grows from 9 to 10.
    EXPECT_EQ(read->size(), 10u);
    ASSERT_TRUE(undo);
    undo();
    EXPECT_EQ(letters(*read), before);
    EXPECT_EQ(letters(contig), consensusBefore);
    EXPECT_FALSE(contig.isSuppressingConsensus());

    // The interval counts in original indices. The original has 10 bases, so an end of 11 is
    // refused although the other tests allow larger columns.
    EXPECT_THROW(contig.revertChildsBasesToExperimental(*read, Interval(0, 11)), std::runtime_error);
}

TEST_F(ContigTest, SplitKeepsTheNumberOfTheFirstBase)
{
    auto* read = new Fragment("ACGTACGT", true, 0, false);
    read->setName("A1", false);
    // Index 0 carries number 101. The right-hand part begins at index 3 of the old read, so its
    // first base has to be numbered 104 rather than start over.
    read->setFixedNumbering(101, 0);
    Contig contig;
    contig.push_back(*read, 0);
    auto split = contig.splitSequences(3);
    ASSERT_EQ(split.size(), 1u);
    Fragment const& right = *split[0].second;
    EXPECT_EQ(right.name(), "A1 3' end");
    EXPECT_EQ(read->name(), "A1 5' end");
    EXPECT_EQ(right.position(0).toString(), "104");
    EXPECT_EQ(read->size(), 3u);
    EXPECT_EQ(right.size(), 5u);
    EXPECT_FALSE(contig.isSuppressingConsensus());
}

TEST_F(ContigTest, DeleteColumnsKeepsFragmentsAligned)
{
    ContigOf built {{"ACGTACGT", 0}, {"GTAC", 4}, {"AC", 9}};
    // Columns 2 to 5 go. The first read loses four letters. The second, on columns 4 to 7, loses
    // its first two and moves left by the two deleted columns before it, from 4 to 2. The third
    // lies behind the cut and moves by 4, from 9 to 5.
    built.contig.deleteBases(Interval(2, 6));
    EXPECT_EQ(letters(*built.fragments[0]), "ACGT");
    EXPECT_EQ(letters(*built.fragments[1]), "AC");
    EXPECT_EQ(built.fragments[1]->contigOffset(), 2);
    EXPECT_EQ(built.fragments[2]->contigOffset(), 5);
    EXPECT_EQ(built.contig.size(), 7u);
}

// Long random sequences of column edits (gap columns with undo, positional gaps, deleted
// columns) against a plain model of each fragment as letters and an offset.
TEST_F(ContigTest, RandomColumnEditsMatchAReferenceModel)
{
    struct Row {
        std::string letters;
        int offset;
        bool operator==(Row const&) const = default;
    };
    std::mt19937 random(1216);
    for (int round = 0; round < 10; ++round) {
        std::vector<Row> model;
        Contig contig;
        std::vector<Fragment*> fragments;
        for (int index = 0; index < 6; ++index) {
            std::string letters;
            int const length = 5 + static_cast<int>(random() % 20);
            for (int position = 0; position < length; ++position)
                letters += "ACGT-"[random() % 5];
            // The end letters are set to bases, so a row starts and ends on a base. Gaps can still
            // be anywhere in between.
            letters.front() = 'A';
            letters.back() = 'T';
            int const offset = static_cast<int>(random() % 15);
            model.push_back({letters, offset});
            if (index % 2 == 0) {
                fragments.push_back(new Fragment(letters, true, 0, false));
            } else { // read from the other strand: stored reversed, shown as `letters`
                // The letters are reversed and complemented before the fragment is built, and
                // reverseComplement then turns them back. The fragment reads like its row but is
                // stored on the other strand, so edits also have to translate their indices.
                std::string complement(letters.rbegin(), letters.rend());
                for (char& letter : complement)
                    letter = letter == '-' ? '-' : "TGCA"[std::string("ACGT").find(letter)];
                fragments.push_back(new Fragment(complement, true, 0, false));
                fragments.back()->reverseComplement();
            }
            contig.push_back(*fragments.back(), offset);
        }
        contig.calculateConsensus();
        // Each entry pairs an undo function with the rows as they were before its edit, so the
        // model can be set back together with the contig.
        std::vector<std::pair<boost::function<void()>, std::vector<Row>>> undoStack;
        auto state = [&] {
            std::vector<Row> rows;
            for (Fragment* fragment : fragments)
                rows.push_back({letters(*fragment), fragment->contigOffset()});
            return rows;
        };
        for (int step = 0; step < 150; ++step) {
            int const size = static_cast<int>(contig.size());
            // Three values choose an edit and the fourth an undo. An edit whose size condition
            // fails falls through to the undo branch as well.
            int const operation = static_cast<int>(random() % 4);
            std::string what;
            if (operation == 0 && size > 0) { // gap columns through every fragment, with undo
                int const column = static_cast<int>(random() % static_cast<unsigned>(size));
                int const count = 1 + static_cast<int>(random() % 3);
                // The rows are copied into the stack here, before the loop below applies the edit
                // to the model.
                undoStack.emplace_back(contig.insertGaps(ContigInsertionInterval(Interval::makeSized(column, count))), model);
                for (Row& row : model) {
                    int const end = row.offset + static_cast<int>(row.letters.size());
                    // Three cases by position: a row that ends at or before the column is
                    // untouched, a row that starts at or after it moves right, and one that spans
                    // it gets gaps. For a row at 3 with 5 letters, column 3 moves it to 3 + count,
                    // while column 4 inserts the gaps at index 1.
                    if (column >= end)
                        continue;
                    if (column <= row.offset)
                        row.offset += count;
                    else
                        row.letters.insert(static_cast<std::size_t>(column - row.offset), static_cast<std::size_t>(count), '-');
                }
                what = "gap columns";
            } else if (operation == 1 && size > 1) { // positional gap columns, no undo
                int const column = 1 + static_cast<int>(random() % static_cast<unsigned>(size - 1));
                int const count = 1 + static_cast<int>(random() % 3);
                contig.CPAinsertPositionalGaps(column, count);
                for (Row& row : model) {
                    int const end = row.offset + static_cast<int>(row.letters.size());
                    // The column has to lie strictly inside the row. A row that starts exactly
                    // there is shifted instead, so it does not begin with gaps.
                    if (row.offset < column && column < end)
                        row.letters.insert(static_cast<std::size_t>(column - row.offset), static_cast<std::size_t>(count), '-');
                    else if (row.offset >= column)
                        row.offset += count;
                }
                // The stored undo functions belong to the columns as they were after their own
                // edit. Once columns have changed with no way back, neither those functions nor
                // the saved rows fit any more.
                undoStack.clear();
                what = "positional gaps";
            } else if (operation == 2 && size > 2) { // delete columns, no undo
                int const first = static_cast<int>(random() % static_cast<unsigned>(size - 1));
                int const last = std::min(size, first + 1 + static_cast<int>(random() % 4));
                contig.deleteBases(Interval(first, last));
                for (Row& row : model) {
                    int const end = row.offset + static_cast<int>(row.letters.size());
                    if (first >= end)
                        continue;
                    // Clips the deleted columns to the part the row covers. The letters are erased
                    // while the row still has its old offset, because the index is counted from
                    // it.
                    int const from = std::max(first, row.offset), to = std::min(last, end);
                    if (from < to)
                        row.letters.erase(static_cast<std::size_t>(from - row.offset), static_cast<std::size_t>(to - from));
                    // The row moves left by the deleted columns that lay before its start. A row
                    // at 4 with columns 2 to 5 deleted moves by min(6, 4) - 2 = 2.
                    if (first < row.offset)
                        row.offset -= std::min(last, row.offset) - first;
                }
                undoStack.clear();
                what = "delete columns";
            } else if (!undoStack.empty()) { // undo the latest gap columns
                // The newest edit is undone first, which is the state its undo function was made
                // for. The model takes over the rows saved with it.
                undoStack.back().first();
                model = undoStack.back().second;
                undoStack.pop_back();
                what = "undo";
            }
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) + " " + what);
            std::vector<Row> const actual = state();
            for (std::size_t index = 0; index < model.size(); ++index) {
                // The whole model is compared after each step, so the first wrong edit is reported
                // with its step and kind and not some later effect of it.
                ASSERT_EQ(actual[index].letters, model[index].letters) << "fragment " << index;
                ASSERT_EQ(actual[index].offset, model[index].offset) << "fragment " << index;
                ASSERT_TRUE(fragments[index]->bases().checkInvariant());
            }
            ASSERT_TRUE(contig.bases().checkInvariant());
            if (operation != 3) { // the consensus keeps the length of the columns
                contig.calculateConsensus();
                // The length stored in the consensus must equal the one worked out from the
                // fragments. The next step draws its columns from that size.
                ASSERT_EQ(contig.size(), contig.unCalculatedConsensusLength());
            }
        }
    }
}

} // namespace
} // namespace HXModel
