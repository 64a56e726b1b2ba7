// One read (a sequenced fragment or a reference sequence) placed in a contig: its current bases,
// the original bases it was entered with, optional trace data and the reference flag. Every edit
// of its bases goes through the operations here, which keep the number system and the dirty
// flags in step and return undo functions where the user can undo.
//
// A fragment index counts the current bases from 0; a contig position is an index plus the
// contig offset. Requests outside the fragment are reported through HXASSERT (source
// Model/Fragment) and, when the reporter returns, go no further.
#pragma once

#include "Model/BaseContainer.h"
#include "Model/ExperimentalData.h"
#include "Model/OriginalData.h"
#include "Model/Sequence.h"
#include "Model/detail/StartedLoads.h"

#include <boost/function.hpp>
#include <boost/range/adaptor/filtered.hpp>
#include <boost/range/adaptor/transformed.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>

#include <memory>
#include <vector>

namespace HXModel {

class ContigInsertionInterval;
class TrimContext;

class Fragment : public Sequence {
public:
    using UndoFunction = boost::function<void()>;

    Fragment();
    // With copyExperimentalData the trace data is copied too; with append the name gains "a".
    Fragment(Fragment const& other, bool copyExperimentalData, bool append);
    // A contig's consensus as a fragment: fresh dates, offset 0, original data = the bases.
    explicit Fragment(Sequence const& other);
    Fragment(Fragment const& other);
    // Takes the container's bases, leaving it empty.
    explicit Fragment(BaseContainer& bases);
    // How a fragment read from storage or an import is assembled.
    Fragment(BaseContainer& bases, OriginalData& originalData, std::unique_ptr<ExperimentalData> experimentalData,
             PropertyMap const& properties);
    Fragment(std::string const& letters, bool sequencedStrand, int contigOffset, bool isReference);
    Fragment& operator=(Fragment const&) = delete;
    ~Fragment() override;

    void forceLoadLazydata() override;
    void accept(SequenceVisitor& visitor) override;
    Fragment* asFragment() override { return this; }
    Fragment const* asConstFragment() const override { return this; }
    BaseContainer const& bases() const override { return m_bases; }
    std::size_t size() const override { return m_bases.size(); }
    Kind kind() const override;
    bool hasConfidence() const override;
    float qualityScore(int threshold) const override;
    bool isSequencedStrand() const override { return m_bases.isSequencedStrand(); }
    bool hasExperimentalData() const override { return m_experimentalData != nullptr; }
    bool isGap(int index) const override;
    void setScalarsDirty() override;
    void setDataDirty() override;
    bool scalarsDirty() const override { return m_scalarsDirty; }
    bool dataDirty() const override { return m_dataDirty; }
    void resetScalarsDirty() override { m_scalarsDirty = false; }
    void resetDataDirty() override { m_dataDirty = false; }
    void CPAinsertPositionalGaps(int index, int count) override;
    void CPAdeleteBases(int start, int count) override;
    std::string versionString() const override;
    void reverseComplement() override;
    void setIsReferenceSequence(bool isReference) override { m_isReferenceSequence = isReference; }
    bool isReferenceSequence() const override { return m_isReferenceSequence; }
    bool isEmpty() const override { return m_bases.empty(); }
    void getProperties(PropertyMap& properties) const override;

    bool operator==(Fragment const& other) const;
    void resetDirty();

    OriginalData const& originalData() const { return m_originalData; }
    ExperimentalData const* experimentalData() const { return m_experimentalData.get(); }
    bool hasOriginalData() const { return !m_originalData.empty(); }

    // The current bases' coverage (first to last non-gap base) in contig positions.
    Interval coverageInterval() const;
    // contigInterval without the virtual calls, for walks over every fragment of a contig.
    Interval placedInterval() const { return Interval::makeSized(contigOffset(), static_cast<int>(m_bases.size())); }
    // Asks for the words placedInterval reads, which lie on different cache lines of the object.
    void prefetchPlacement() const
    {
        prefetchContigOffset();
        __builtin_prefetch(&m_bases);
    }
    void adjustOffset(int delta) { setContigOffset(contigOffset() + delta); }
    void saveCurrentDataAsOriginal();
    void setCurrentFromOriginal(OriginalData const& original);
    void setOriginalData(OriginalData const& original) { m_originalData = original; }
    // The trace data a fragment was stored with, given back when its store is read; null takes it
    // away. Neither dates nor dirty flags change: nothing was edited.
    void setExperimentalData(std::unique_ptr<ExperimentalData> data) { m_experimentalData = std::move(data); }
    void revertToOriginalData();
    // The number of trace samples (cut to 16 bits), the bound for peak indices of inserted bases;
    // 0 without trace data.
    unsigned maxPeakIndex() const;
    BaseContainer::Range baseRangeFrom(Interval const& interval) const { return m_bases.rangeAt(interval); }

    // Edits.
    void deleteBases(Interval const& interval);
    void setBaseCode(int index, BaseCode code);
    void insertBases(int index, std::vector<Base> newBases);
    void insertBasesFromContig(int contigPosition, std::vector<Base> const& newBases);
    void editBases(int index, int count, std::vector<Base> newBases);
    void restoreBases(int index, BaseContainer const& saved);
    void insertPositionalGapsFromContig(Interval const& contigPositions);
    UndoFunction insertGaps(Interval const& interval);
    UndoFunction insertGaps(ContigInsertionInterval const& insertion);
    UndoFunction shiftRight(int delta);
    UndoFunction matchBases(Interval const& contigRegion, Fragment const& other);
    void stripGaps(bool keepLargeGaps);
    void contigTrimGaps();
    void deleteBasesFromContig(Interval const& contigPositions);
    Interval contextTrim(TrimContext const& context);
    void collectGapsRight(Interval const& interval);
    void collectGapsLeft(Interval const& interval);
    Interval currentBasesIntervalFromOriginalBasesInterval(Interval const& originalInterval) const;
    int contigOffsetChangeForRevertOver(Interval const& originalInterval) const;
    bool wouldContigOffsetsNeedUpdateOnRevertOf(Interval const& originalInterval) const;

private:
    friend class boost::serialization::access;
    // The sequence part, the current bases and the reference flag; nothing else travels.
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        if constexpr (!Archive::is_saving::value)
            detail::recordStartedLoad(this);
        archive& boost::serialization::base_object<Sequence>(*this);
        archive & m_bases;
        Property<ReferenceSequencePropertyTag> reference(m_isReferenceSequence);
        archive & reference;
        m_isReferenceSequence = reference.value;
    }

    void collectGaps(Interval const& interval, bool toTheRight);
    void insertIntoNumbering(Interval const& inserted);

    BaseContainer m_bases;
    OriginalData m_originalData;
    std::unique_ptr<ExperimentalData> m_experimentalData;
    bool m_isReferenceSequence = false;
    bool m_scalarsDirty = true;
    bool m_dataDirty = true;
};

// The entries of a sequence list that are fragments (null entries and contigs skipped), as a range
// over the list itself: the list must outlive the range.
inline auto fragmentPtrRange(std::vector<Sequence*> const& sequences)
{
    return sequences | boost::adaptors::filtered([](Sequence* sequence) { return sequence && sequence->asFragment(); })
        | boost::adaptors::transformed([](Sequence* sequence) { return sequence->asFragment(); });
}

inline auto fragmentConstPtrRange(std::vector<Sequence*> const& sequences)
{
    return sequences
        | boost::adaptors::filtered([](Sequence* sequence) { return sequence && sequence->asConstFragment(); })
        | boost::adaptors::transformed([](Sequence* sequence) { return sequence->asConstFragment(); });
}

} // namespace HXModel

BOOST_CLASS_EXPORT_KEY2(HXModel::Fragment, "HXModelFragment")
