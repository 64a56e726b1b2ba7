// Sequence signatures and the list queries about reference sequences.
#include "Model/SequenceSignature.h"

#include "Model/ABNHandleGroups.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"

#include <optional>

namespace HXModel {

namespace {

// Reduces a sequence to a digest so that reference sequences can be compared by content instead of
// by address. The constructor feeds name, numbering and called bases into one MD5 in a fixed
// order, and the comparisons finish it on demand. To find differing references, one predicate
// object is carried through the whole list and holds the first reference's signature as the
// yardstick. The remaining queries build on isOrHoldsReferenceSequence or on the count of contigs
// with a reference.
void addLittleEndian(HXUtilities::MD5& digest, std::int32_t value)
{
    std::uint32_t const bits = static_cast<std::uint32_t>(value);
    // Bytes are picked by shifting, so the digest does not depend on the machine's byte order: 258
    // gives 2, 1, 0, 0. The unsigned form gives negative numbers a defined pattern, -1 being four
    // bytes of 0xFF.
    char const bytes[4] = {char(bits & 0xFF), char((bits >> 8) & 0xFF), char((bits >> 16) & 0xFF),
        char((bits >> 24) & 0xFF)};
    digest.update(bytes, 4);
}

void addFlag(HXUtilities::MD5& digest, bool flag)
{
    char const byte = flag ? 1 : 0;
    digest.update(&byte, 1);
}

// True for every reference sequence after the first whose signature differs from the first's.
class NonUniqueSequenceSignature {
public:
    bool operator()(Sequence const& sequence)
    {
        if (!sequence.isReferenceSequence())
            return false;
        SequenceSignature signature(sequence);
        // Comparing with the first alone is enough: if every later reference equals it, they all
        // equal one another.
        if (!m_first) {
            m_first = signature;
            return false;
        }
        return !(signature == *m_first);
    }

private:
    std::optional<SequenceSignature> m_first;
};

// A fragment goes to the predicate itself, a contig through its fragments (a copy of its list).
bool anyDiffers(NonUniqueSequenceSignature& differs, Sequence const& sequence)
{
    // The predicate comes by reference because its stored first signature must last from one list
    // element to the next.
    if (Fragment const* fragment = sequence.asConstFragment())
        return differs(*fragment);
    if (Contig const* contig = sequence.asConstContig()) {
        auto const fragments = contig->fragments();
        for (Fragment const* fragment : fragments)
            if (differs(*fragment))
                return true;
    }
    return false;
}

} // namespace

SequenceSignature::SequenceSignature(Sequence const& sequence) : m_signature(std::make_shared<Signature>())
{
    // The order of the updates is part of the result; moving, adding or dropping one changes the
    // digest of the sequences concerned.
    Signature& digest = *m_signature;
    digest.update(sequence.name());
    NumberSystem const& numbering = sequence.numberSystem();
    addFlag(digest, numbering.circularNumbering());
    addLittleEndian(digest, numbering.circularGenomeSize());
    addFlag(digest, sequence.numberingGoesBackwards());
    std::size_t const size = sequence.size();
    // With no bases there is no first or last number, and size - 1 would wrap around in the
    // unsigned type.
    if (size > 0) {
        addLittleEndian(digest, sequence.position(0).offset());
        addLittleEndian(digest, sequence.position(static_cast<int>(size - 1)).offset());
    }
    // The called bases in the container's own order; gaps add nothing.
    std::string codes;
    codes.reserve(size);
    // Bases A, gap, C, G add three codes, those of A, C and G.
    for (Base const& base : sequence.bases())
        if (!base.isGap())
            codes.push_back(static_cast<char>(base.code().value()));
    digest.update(codes);
}

SequenceSignature::Signature::Digest SequenceSignature::digest() const
{
    // MD5::digest finishes once and afterwards returns the stored bytes.
    return m_signature->digest();
}

bool SequenceSignature::operator==(SequenceSignature const& other) const
{
    return digest() == other.digest();
}

// Orders by digest bytes, which suits sorted containers but says nothing about names or numbering.
bool SequenceSignature::operator<(SequenceSignature const& other) const
{
    return digest() < other.digest();
}

bool referenceSequencesDiffer(std::vector<Sequence*> const& sequences)
{
    // Shared by all elements, so references in different contigs are compared too. Fewer than two
    // references give false. Elements are dereferenced and must not be null.
    NonUniqueSequenceSignature differs;
    for (Sequence const* sequence : sequences)
        if (anyDiffers(differs, *sequence))
            return true;
    return false;
}

bool referenceSequencesDiffer(std::vector<Contig*> const& contigs)
{
    NonUniqueSequenceSignature differs;
    for (Contig const* contig : contigs)
        if (anyDiffers(differs, *contig))
            return true;
    return false;
}

bool isOrHoldsReferenceSequence(Sequence const* sequence)
{
    // Checking null here lets the list queries below accept null elements.
    if (sequence == nullptr)
        return false;
    if (Contig const* contig = sequence->asConstContig())
        return contig->hasReferenceSequence();
    if (Fragment const* fragment = sequence->asConstFragment())
        return fragment->isReferenceSequence();
    return false;
}

bool containsReferenceSequence(std::vector<Sequence*> const& sequences)
{
    return std::any_of(sequences.begin(), sequences.end(), isOrHoldsReferenceSequence);
}

Fragment const* firstReferenceSequence(std::vector<Sequence*> const& sequences)
{
    for (Sequence const* sequence : sequences) {
        if (!isOrHoldsReferenceSequence(sequence))
            continue;
        // The test above has ruled out null, and whatever is not a contig here is a reference
        // fragment itself.
        if (Contig const* contig = sequence->asConstContig())
            return contig->contigReferenceSequence();
        return sequence->asConstFragment();
    }
    return nullptr;
}

std::vector<Sequence*> referenceSequences(std::vector<Sequence*> const& sequences)
{
    std::vector<Sequence*> references;
    // Keeps the list's order and hands back the elements themselves, so a contig stays a contig
    // and is not replaced by its reference fragment.
    std::copy_if(sequences.begin(), sequences.end(), std::back_inserter(references), isOrHoldsReferenceSequence);
    return references;
}

int countContigsWithReferenceSequence(std::vector<Sequence*> const& sequences)
{
    int count = 0;
    for (Sequence const* sequence : sequences) {
        Contig const* contig = sequence ? sequence->asConstContig() : nullptr;
        // Counts list entries, so a contig listed twice counts twice, while a reference fragment
        // listed by itself adds nothing.
        if (contig && contig->hasReferenceSequence())
            ++count;
    }
    return count;
}

bool containsContigWithReferenceSequence(std::vector<Sequence*> const& sequences)
{
    return countContigsWithReferenceSequence(sequences) != 0;
}

bool containsSeveralContigsWithReferenceSequence(std::vector<Sequence*> const& sequences)
{
    return countContigsWithReferenceSequence(sequences) > 1;
}

bool handleGroupHasSeveralReferenceContigs(std::vector<Sequence*> const& sequences,
    ABNHandleExtractor const& extractor)
{
    // Contigs are counted within each group: two reference contigs in different groups give false.
    // Groups of one are passed over, as they cannot hold two.
    ABNHandleGroups const groups(extractor, sequences);
    for (auto const& group : groups.groupsWithSeveralMembers())
        if (containsSeveralContigsWithReferenceSequence(group.members))
            return true;
    return false;
}

} // namespace HXModel
