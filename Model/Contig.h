// A contig: a sequence whose bases are the consensus of the fragments it owns. It places each
// fragment at a contig offset, may number itself by a reference fragment, keeps its consensus in
// step with edits (or holds recalculation back while a batch of edits runs), and offers the
// column edits, splitting, collapsing and evidence-based end trimming of the contig views.
//
// A contig position (column) counts from 0; a fragment's base at index i sits in column
// i + its contig offset. The consensus holds one base per column.
//
// Consensus method: one process-wide value, s_consensusMethod (1 inclusivity, 2 plurality,
// 3 confidence; initially 2). A recalculation that names no method uses it. calculateConsensus(m)
// stores m even while recalculation is held back, so that the recalculation at the end of the
// batch uses the method chosen during it; a value other than 1, 2, 3 is refused and leaves it
// unchanged.
#pragma once

#include "Model/ABNHandle.h"
#include "Model/BaseContainer.h"
#include "Model/ConsensusMethod.h"
#include "Model/Fragment.h"
#include "Model/Sequence.h"
#include "Utilities/CompositeIntervalSet.h"

#include <boost/function.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/vector.hpp>

#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace HXModel {

class ContigInsertionInterval;
class TrimContext;

class Contig : public Sequence {
public:
    using UndoFunction = boost::function<void()>;
    using Fragments = std::vector<Fragment*>;
    // Pairs of (the fragment that was split, the new fragment holding its right part).
    using SplitResult = std::vector<std::pair<Fragment*, Fragment*>>;

    // The result of collapse: the new fragment (owned by this contig) and the contig that now
    // holds the collapsed fragments (owned by the caller).
    struct CollapsedItems {
        Fragment* fragment = nullptr;
        std::unique_ptr<Contig> contig;
    };

    static ConsensusMethod s_consensusMethod;

    Contig();
    // Owns the listed fragments from now on (their offsets and contig links untouched); the handle
    // comes from the map; no consensus is calculated.
    Contig(Fragments const& fragments, bool sequencedStrand, PropertyMap const& properties);
    Contig(Contig const&) = delete;
    Contig& operator=(Contig const&) = delete;
    ~Contig() override;

    void forceLoadLazydata() override;
    void clearIds() override;
    void accept(SequenceVisitor& visitor) override;
    Contig* asContig() override { return this; }
    Contig const* asConstContig() const override { return this; }
    BaseContainer const& bases() const override { return m_consensus; }
    std::size_t size() const override { return m_consensus.size(); }
    Kind kind() const override;
    bool hasConfidence() const override { return false; }
    float qualityScore(int) const override { return 0; }
    bool isSequencedStrand() const override { return m_consensus.isSequencedStrand(); }
    bool hasExperimentalData() const override;
    bool isGap(int column) const override;
    void setScalarsDirty() override;
    void setDataDirty() override;
    bool scalarsDirty() const override { return m_scalarsDirty; }
    bool dataDirty() const override { return m_dataDirty; }
    void resetScalarsDirty() override { m_scalarsDirty = false; }
    void resetDataDirty() override { m_dataDirty = false; }
    void CPAinsertPositionalGaps(int column, int count) override;
    void CPAdeleteBases(int firstColumn, int count) override;
    void reverseComplement() override;
    bool numberingGoesBackwards() const override;
    Position position(int column) const override;
    void getProperties(PropertyMap& properties) const override;
    // The sequence's scalars and the assemble-by-name handle.
    void restoreScalars(PropertyMap const& properties) override;
    void setScalarsDirty(Fragment& fragment);
    void setDataDirty(Fragment& fragment);

    // Fragments.
    Fragments const& fragments() const { return m_fragments; }
    void push_back(Fragment& fragment, int offset);
    void adoptFragment(Fragment& fragment, int offset, bool recalculate);
    // The caller owns the fragment afterwards.
    void removeFragment(Fragment& fragment);
    Fragments removeFragments(Fragments const& fragments);
    void abandon(Fragment& fragment);
    Fragments abandonChildren();
    std::size_t fragmentCount() const { return m_fragments.size(); }
    Fragment* findFirstFragmentPtr(std::string const& name) const;
    void sortChildrenByContigOffset();
    UndoFunction normalizeContigOffsets();
    UndoFunction adjustChildOffsetsBy(int delta);
    void reverseComplementAlignedSequence(Fragment& fragment);
    HXUtilities::CompositeIntervalSet coverageIntervals() const;

    // Reference fragment.
    void setReferenceSequence(Fragment& fragment);
    Fragment* contigReferenceSequence() const { return m_reference; }
    bool hasReferenceSequence() const { return m_reference && m_reference->isReferenceSequence(); }
    void updateContigReferenceSequence();

    // Consensus.
    void calculateConsensus(int method);
    void calculateConsensus() { calculateConsensus(s_consensusMethod); }
    static void setConsensusMethod(int method);
    void calculateConsensusOverRange(Interval const& columns, int method);
    void calculateConsensusForAssembly();
    void setMergedConsensus(Sequence const*, int, Sequence const*, int) { calculateConsensusForAssembly(); }
    unsigned long unCalculatedConsensusLength() const;
    void doSuppressingConsensusTilEnd(boost::function<void()> const& action, std::optional<Interval> columns = {});
    void undo(boost::function<void()> const& action);
    bool isSuppressingConsensus() const { return m_suppressConsensus; }

    void resetDirty();
    ABNHandle const& abnHandle() const { return m_handle; }
    bool hasAbnHandle(ABNHandle const& handle) const;
    Fragment* createSequence(bool) const { return new Fragment(static_cast<Sequence const&>(*this)); }
    bool operator==(Contig const& other) const;

    // Column edits.
    void deleteBases(Interval const& columns);
    UndoFunction insertGaps(Fragment& fragment, ContigInsertionInterval const& insertion);
    UndoFunction insertGaps(ContigInsertionInterval const& insertion);
    UndoFunction matchBases(Fragment& fragment, Interval const& fragmentIndices);
    UndoFunction revertChildsBasesToExperimental(Fragment& fragment, Interval const& originalIndices);
    SplitResult splitSequences(std::vector<Sequence*> const& sequences, int column);
    SplitResult splitSequences(Fragment& fragment, int column);
    SplitResult splitSequences(int column);
    CollapsedItems collapse(Fragments const& fragments);
    int evidenceBasedEndsTrim(boost::function<void(Interval const&)> const& trimmed, TrimContext const& context,
                              bool strandSensitive);
    int compact();

private:
    friend class boost::serialization::access;
    // The sequence part, the fragments as polymorphic pointers, then the reference pointer (a
    // reference to one of the fragments just written, or null).
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    bool contains(Fragment const* fragment) const;
    // Every change of the list goes through these two, so the membership set stays its mirror.
    void appendFragment(Fragment* fragment);
    void eraseFragment(Fragments::iterator position);
    std::vector<Base> computeConsensus(int method, Interval const* range) const;
    // One base per column of `window`, which lies inside the effective length of the fragments;
    // `fragments` holds at least those of the contig's fragments that reach the window.
    std::vector<Base> computeConsensusWindow(int method, Interval const& window,
                                             std::vector<Fragment const*> const& fragments) const;
    void replaceConsensus(std::vector<Base>& bases, bool sequencedStrand);

    Fragments m_fragments;
    // The fragments of m_fragments as a set: membership is asked for every adopted or loaded
    // fragment, and a search of the list made reading or building a large contig quadratic.
    std::unordered_set<Fragment const*> m_members;
    Fragment* m_reference = nullptr;
    ABNHandle m_handle;
    BaseContainer m_consensus;
    bool m_suppressConsensus = false;
    bool m_scalarsDirty = true;
    bool m_dataDirty = true;
};

// The order of sortChildrenByContigOffset: offset, then size, then name.
struct ContigOffsetLess {
    bool operator()(Fragment const* a, Fragment const* b) const;
};

} // namespace HXModel

#include "Model/detail/StartedLoads.h"

#include <algorithm>

namespace HXModel {

template <class Archive>
void Contig::serialize(Archive& archive, unsigned /*version*/)
{
    if constexpr (!Archive::is_saving::value)
        detail::recordStartedLoad(this);
    archive& boost::serialization::base_object<Sequence>(*this);
    if constexpr (Archive::is_saving::value) {
        archive << m_fragments;
        // A reference set from outside the list would travel as an object nobody owns on the
        // reading side; only a listed reference is written.
        Fragment* const reference = contains(m_reference) ? m_reference : nullptr;
        archive << reference;
    } else {
        for (Fragment* fragment : m_fragments)
            delete fragment;
        m_fragments.clear();
        m_members.clear();
        m_reference = nullptr;
        // The contig takes the fragments only once everything has been read: until then a failed
        // read leaves them to the archive, which deletes the objects it created.
        Fragments loaded;
        archive >> loaded;
        Fragment* reference = nullptr;
        archive >> reference;
        // A malformed archive may name one object twice or hold null entries; the contig owns
        // each fragment once.
        for (Fragment* fragment : loaded)
            if (fragment && !contains(fragment))
                appendFragment(fragment);
        m_reference = contains(reference) ? reference : nullptr;
    }
}

} // namespace HXModel

BOOST_CLASS_EXPORT_KEY2(HXModel::Contig, "HXModelContig")
