// Signatures of reference sequences, the list queries built on them and the two duplicate
// filters.
#include "Model/SequenceSignature.h"

#include "Model/ABNHandleExtractor.h"
#include "Model/Contig.h"
#include "Model/DuplicateReferenceSequenceFilter.h"
#include "Model/NoDuplicateReferenceFragmentsFilter.h"

#include "ConsensusTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using HXModel::Contig;
using HXModel::Fragment;
using HXModel::Sequence;
using HXModel::SequenceSignature;

// Turns the digest into text, so that a mismatch can be read in the test output and compared with
// the fixed values below.
std::string hex(SequenceSignature const& signature)
{
    std::string text;
    // The bytes are taken as unsigned; a negative char would be widened with its sign and print as
    // ffffffd5 instead of d5.
    for (unsigned char byte : signature.digest()) {
        // Two hexadecimal digits and the terminating null.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Builds a fragment flagged as reference. The name is a parameter because it goes into the digest
// along with the letters, so both decide whether two references are equal.
std::unique_ptr<Fragment> reference(std::string const& name, std::string const& letters)
{
    auto fragment = std::make_unique<Fragment>(letters, true, 0, true);
    fragment->setName(name, true);
    return fragment;
}

// A contig owning its fragments, built from (letters, reference) rows.
Contig* contigOf(std::vector<std::pair<std::string, bool>> const& rows)
{
    auto* contig = new Contig();
    for (auto const& [letters, isReference] : rows) {
        auto* fragment = new Fragment(letters, true, 0, isReference);
        // The same name for each fragment, so references from this helper differ through their
        // letters alone. They also never equal a reference called "R", even with the same letters.
        fragment->setName("ref", true);
        contig->push_back(*fragment, 0);
    }
    return contig;
}

// The expected values are fixed, so a change in the order, width or choice of the fields fed to
// the digest fails here even when equal sequences would still compare equal. The temporary
// fragment lives until the end of the full expression, long enough for the signature to be
// computed and printed.
TEST(SequenceSignature, DigestsNameNumberingEndsAndCalledBases)
{
    // 61 62 | 00 | 00 00 00 00 | 00 | 01 00 00 00 | 03 00 00 00 | 01 02 04
    EXPECT_EQ(hex(SequenceSignature(*reference("ab", "ACG"))), "5106b226b14328a17206034ea2f1e150");
    // An empty sequence feeds only the name and six bytes of numbering.
    EXPECT_EQ(hex(SequenceSignature(*reference("ab", ""))), "f41dd69d4ef8dc3684ae447d8f3c0f04");
}

// The names are set equal because they count. The confidences run in opposite directions and only
// one fragment has a comment and a label, so the signatures can agree only if none of these is fed
// in.
TEST(SequenceSignature, IgnoresConfidencesAndOtherProperties)
{
    HXModelTest::Fragments fragments({{0, "ACGT", {10, 20, 30, 40}}, {0, "ACGT", {40, 30, 20, 10}}});
    fragments[0].setName("same", true);
    fragments[1].setName("same", true);
    fragments[1].setComments("a comment");
    fragments[1].setLabel("a label");
    EXPECT_TRUE(SequenceSignature(fragments[0]) == SequenceSignature(fragments[1]));
}

// Each variant departs from the plain one in a single respect: the circular flag, the genome size
// or the last base. A mismatch therefore points to exactly one input of the digest.
TEST(SequenceSignature, NumberingAndBasesCount)
{
    auto const plain = reference("chrM", "ACGTAC");
    auto circular = reference("chrM", "ACGTAC");
    circular->setCircularNumbering(true);
    auto sized = reference("chrM", "ACGTAC");
    sized->setCircularGenomeSize(16569);
    auto const otherBase = reference("chrM", "ACGTAG");
    SequenceSignature const base(*plain);
    EXPECT_FALSE(base == SequenceSignature(*circular));
    EXPECT_FALSE(base == SequenceSignature(*sized));
    EXPECT_FALSE(base == SequenceSignature(*otherBase));
    EXPECT_TRUE(base == SequenceSignature(*reference("chrM", "ACGTAC")));
    // The order is a strict order on the digests.
    EXPECT_NE(base < SequenceSignature(*otherBase), SequenceSignature(*otherBase) < base);
}

// Plain fragments are passed over, and a single reference has nothing to differ from. A contig
// takes part through the reference it holds: its "TTTT" is compared with the loose "ACGT", while
// its plain read is ignored.
TEST(ReferenceSequencesDiffer, ComparesEveryReferenceWithTheFirst)
{
    auto const plain = std::make_unique<Fragment>("ACGT", true, 0, false);
    auto const r = reference("R", "ACGT");
    auto const rSame = reference("R", "ACGT");
    auto const r2 = reference("R2", "ACGA");
    EXPECT_FALSE(HXModel::referenceSequencesDiffer(std::vector<Sequence*>{plain.get(), r.get(), rSame.get()}));
    EXPECT_FALSE(HXModel::referenceSequencesDiffer(std::vector<Sequence*>{r.get()}));
    std::unique_ptr<Contig> const contig(contigOf({{"ACGA", false}, {"TTTT", true}}));
    EXPECT_TRUE(HXModel::referenceSequencesDiffer(std::vector<Sequence*>{r.get(), contig.get()}));
    EXPECT_TRUE(HXModel::referenceSequencesDiffer(std::vector<Sequence*>{r.get(), r2.get()}));
}

TEST(ReferenceQueries, CountContigsWithReferencesAndSkipNulls)
{
    std::unique_ptr<Contig> const withReference(contigOf({{"ACGT", true}, {"ACGT", false}}));
    std::unique_ptr<Contig> const another(contigOf({{"ACGT", true}}));
    std::unique_ptr<Contig> const without(contigOf({{"ACGT", false}}));
    auto const loose = std::make_unique<Fragment>("ACGT", true, 0, false);
    auto const looseReference = reference("R", "ACGT");

    std::vector<Sequence*> const list{withReference.get(), nullptr, loose.get(), another.get()};
    EXPECT_TRUE(HXModel::containsSeveralContigsWithReferenceSequence(list));
    EXPECT_EQ(HXModel::countContigsWithReferenceSequence(list), 2);
    // One contig with a reference among others: not several, yet enough for the "contains" query.
    // The null entry is skipped, as in the list above.
    std::vector<Sequence*> const one{withReference.get(), nullptr, loose.get(), without.get()};
    EXPECT_FALSE(HXModel::containsSeveralContigsWithReferenceSequence(one));
    EXPECT_TRUE(HXModel::containsContigWithReferenceSequence(one));

    std::vector<Sequence*> const mixed{loose.get(), without.get(), looseReference.get(), withReference.get()};
    EXPECT_TRUE(HXModel::containsReferenceSequence(mixed));
    EXPECT_EQ(HXModel::firstReferenceSequence(mixed), looseReference.get());
    // A contig that holds a reference is listed as the contig itself, not as the fragment inside
    // it.
    EXPECT_EQ(HXModel::referenceSequences(mixed), (std::vector<Sequence*>{looseReference.get(), withReference.get()}));
    // Here the answer is the fragment inside the contig, so the two queries give different objects
    // for the same entry.
    EXPECT_EQ(HXModel::firstReferenceSequence({withReference.get()}), withReference->contigReferenceSequence());
    EXPECT_FALSE(HXModel::isOrHoldsReferenceSequence(nullptr));
    EXPECT_FALSE(HXModel::containsReferenceSequence({loose.get(), without.get()}));
}

// The extractor cuts the names at the underscore and uses the first part, so "clone1_f" and
// "clone1_r" form the group "clone1" with two reference contigs. Without the second of them each
// group has only one, and the answer is false although the list still holds two references.
TEST(ReferenceQueries, HandleGroupWithSeveralReferenceContigs)
{
    std::unique_ptr<Contig> const a(contigOf({{"ACGT", true}}));
    std::unique_ptr<Contig> const b(contigOf({{"ACGA", true}}));
    std::unique_ptr<Contig> const c(contigOf({{"ACGA", true}}));
    a->setName("clone1_f", true);
    b->setName("clone1_r", true);
    c->setName("clone2_r", true);
    HXModel::ABNHandleExtractor const underscore('_', 0);
    EXPECT_TRUE(HXModel::handleGroupHasSeveralReferenceContigs({a.get(), b.get(), c.get()}, underscore));
    EXPECT_FALSE(HXModel::handleGroupHasSeveralReferenceContigs({a.get(), c.get()}, underscore));
}

TEST(DuplicateReferenceSequenceFilter, HoldsEachSignatureOnce)
{
    auto const r = reference("R", "ACGT");
    auto const rPrime = reference("R", "ACGT");
    auto const third = reference("R", "ACGT");
    auto const plain = std::make_unique<Fragment>("ACGT", true, 0, false);
    HXModel::DuplicateReferenceSequenceFilter filter;
    // Asking does not record anything: the same fragment is accepted until an equal one has been
    // announced through sequenceAdded.
    EXPECT_TRUE(filter.accepts(*third));
    filter.sequenceAdded(*r);
    filter.sequenceAdded(*rPrime);
    EXPECT_FALSE(filter.accepts(*third));
    EXPECT_TRUE(filter.accepts(*plain));
    // The signature was added twice but is held once, without a count. Removing one of the two
    // fragments therefore frees it, even though the other was never removed.
    filter.sequenceRemoved(*r);
    EXPECT_TRUE(filter.accepts(*third));
    // Replaces what was held and does not add to it; plain fragments in the list leave no trace.
    // An empty list, as below, clears the filter.
    filter.reset({r.get(), plain.get()});
    EXPECT_FALSE(filter.accepts(*third));
    filter.reset({});
    EXPECT_TRUE(filter.accepts(*third));
}

TEST(NoDuplicateReferenceFragmentsFilter, DropsReferencesAlreadyPresentOrSeen)
{
    auto const loose = reference("R", "ACGT");
    auto const plainLoose = std::make_unique<Fragment>("TTTT", true, 0, false);
    HXModel::NoDuplicateReferenceFragmentsFilter filter({loose.get(), plainLoose.get()});
    // Holds only a pointer, so the filter must outlive the predicate and its copies. It also means
    // that a const predicate can still change what the filter remembers.
    HXModel::NoDuplicateReferenceFragmentsFilter::Predicate const accepts(&filter);
    auto const equalToLoose = reference("R", "ACGT");
    auto const firstNew = reference("S", "ACGT");
    auto const secondNew = reference("S", "ACGT");
    auto const plain = std::make_unique<Fragment>("TTTT", true, 0, false);
    EXPECT_FALSE(accepts(equalToLoose.get()));
    // Accepting a new reference records it, so the call has an effect and the equal one that
    // follows is refused. Each candidate should be asked about once only. Plain fragments are not
    // recorded and pass every time, even when an equal one was in the starting list.
    EXPECT_TRUE(accepts(firstNew.get()));
    EXPECT_FALSE(accepts(secondNew.get()));
    EXPECT_TRUE(accepts(plain.get()));
    EXPECT_TRUE(accepts(plain.get()));
    // Copies of the predicate share the filter.
    HXModel::NoDuplicateReferenceFragmentsFilter::Predicate const copy = accepts;
    // The fragment accepted earlier is refused now, because its own signature was recorded then.
    // Sharing matters since standard algorithms take predicates by value and may copy them;
    // separate memories would let duplicates through.
    EXPECT_FALSE(copy(firstNew.get()));
}

} // namespace
