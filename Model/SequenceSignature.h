// Recognises a reference sequence that is already present: the signature is an MD5 digest over
// the sequence's name, the numbering fields that decide how its positions read, the numbers of
// its first and last bases and its called bases (gaps, confidences and other properties left
// out). Also the list queries about which members of a selection are, or hold, references.
#pragma once

#include "Utilities/MD5.h"

#include <memory>
#include <vector>

namespace HXModel {

class ABNHandleExtractor;
class Contig;
class Fragment;
class Sequence;

class SequenceSignature {
public:
    // The digest of one sequence; it does not follow later edits of the sequence.
    using Signature = HXUtilities::MD5;

    explicit SequenceSignature(Sequence const& sequence);

    // Both compare the 16 digest bytes, finishing each digest once; copies share the digest.
    bool operator==(SequenceSignature const& other) const;
    bool operator<(SequenceSignature const& other) const;

    Signature::Digest digest() const;

private:
    std::shared_ptr<Signature> m_signature;
};

// Whether the reference sequences among the elements (fragments, and the fragments of contigs)
// are not all the same. Every element must be a fragment or a contig.
bool referenceSequencesDiffer(std::vector<Sequence*> const& sequences);
bool referenceSequencesDiffer(std::vector<Contig*> const& contigs);

// A reference fragment, or a contig with a reference fragment; false for null.
bool isOrHoldsReferenceSequence(Sequence const* sequence);
bool containsReferenceSequence(std::vector<Sequence*> const& sequences);
// For a contig its reference fragment; null when no element qualifies.
Fragment const* firstReferenceSequence(std::vector<Sequence*> const& sequences);
std::vector<Sequence*> referenceSequences(std::vector<Sequence*> const& sequences);
// Contigs with a reference sequence; null elements and fragments are skipped.
int countContigsWithReferenceSequence(std::vector<Sequence*> const& sequences);
bool containsContigWithReferenceSequence(std::vector<Sequence*> const& sequences);
bool containsSeveralContigsWithReferenceSequence(std::vector<Sequence*> const& sequences);
// True when some assemble-by-name group of two or more members holds several reference contigs.
bool handleGroupHasSeveralReferenceContigs(std::vector<Sequence*> const& sequences,
    ABNHandleExtractor const& extractor);

} // namespace HXModel
