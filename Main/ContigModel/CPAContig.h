// The contig item of an assembly project: edits made at a contig column reach the fragments that
// cover it (reference fragments keep their bases), the consensus follows, and the contig keeps the
// assemble-by-name handle of the run that made it in three record attributes.
//
// Every operation the model declares virtual is overridden here with the model's own signature,
// so a caller holding any item pointer (a window, the joiner, the tree loader) reaches the
// contig's form. Columns are contig columns; a child's index is the column minus its offset.
//
// Evidence-based end trimming rebuilds the contig inside the bridge library, which judges each
// fragment's ends by what the other fragments say about their columns and answers the part each
// keeps; the contig then trims its own fragments to those parts (the trimmed-away bases stay in
// the untrimmed data, so a revert brings them back).
//
// Not here: a per-child form of GetBaseRange (the model's answer is one pair; GetBaseIntervals
// gives the per-child list).
#pragma once

#include "Main/ContigModel/AssemblyHandles.h"
#include "Main/ContigModel/CPersistentAlignment.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CAlignmentList;

class CPAContig : public CPersistentAlignment {
public:
    CPAContig(CHXNeoDatabase* database, std::int32_t kind, bool addNow);
    CPAContig(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);
    explicit CPAContig(CPersistentAlignmentData* data);

    // ---- edits forwarded to the children ----
    // A base typed at the column: every covering non-reference child changes (each keeps its own
    // undo pair), then the column's consensus.
    void SetBase(std::int32_t column, std::uint8_t code) override;
    void ToggleBaseChange(std::int32_t column) override;
    // Written straight into the covering non-reference children and the consensus, no undo pair.
    void SetBaseAtContigPosition(const CPosition& position, std::uint8_t code) override;
    // Columns first..last removed from every child (references too), then the length and consensus.
    void DeleteBases(std::int32_t first, std::int32_t last) override;
    void UndoDeleteBases() override;
    // A run inserted at the column into every child; a reference gets edited gaps instead of bases.
    void InsertGapRun(const std::uint8_t* codes, std::int32_t column, std::int32_t count) override;
    void UndoInsertGapRun() override;
    // Gathers the gaps of columns first..last in every child (bounds moved by each child's offset).
    void MoveGapsToRangeEnd(std::int32_t first, std::int32_t last, bool toTheRight) override;
    void UndoMoveGapsToRangeEnd() override;

    // ---- ranges and features ----
    // One range of contig positions per non-reference child, sorted by first position; reversed
    // when the contig is shown reversed.
    RangeList GetRangeList() override;
    // The children's features, in child order.
    std::vector<HXCounted<CFeature>> CollectFeatures() override;
    // Of the non-reference children's features at the column, the latest-starting, among those the
    // shortest, among those the last by name; none when no child has one there.
    CFeature* FeatureAt(std::int32_t column) const override;

    // ---- layout ----
    // Notes whether some child holds confidences, then lets the model recompute the length and
    // consensus from the children; answers the length (0 without children).
    std::int32_t GetChildExtent() override;
    // The smallest offset among children with bases (0 when none).
    std::int32_t GetFirstChildOffset() override;
    // Moves the children so that the leading offset becomes 0; a negative one is left alone.
    void CloseLeadingGap() override;
    // True when there are children and every one is a reference.
    bool IsReferenceOnly() override;
    // Turns the whole contig when its reference child is complemented, so the reference reads
    // forward (no notices).
    void OrientToReference() override;
    // Reverse-complements the contig with its children; change 1 from the contig, then each child.
    void ReverseComplement(const CAmbiguityMgr& complements) override;
    // Gap columns of the children's extent removed, then the children's gap ends trimmed.
    void NormalizeEnds() override;
    void TrimEmptyEnds() override;
    // Splits every child at the column; the pieces stay in this contig. No item is returned.
    HXCounted<CPersistentAlignment> QueryAtPosition(std::int32_t column) override;

    // ---- the bridge library's copy of the contig ----
    // The contig's name, then each child (its own SendToCompanion) added at its offset. A bridge
    // failure raises its exception (VXRException.h) and ends the operation.
    void SendToCompanion() override;
    // Sends the contig, lets the bridge trim it by evidence, and trims each child to the part the
    // bridge keeps, reporting every child that changed (name, bases off its 5' end, off its 3'
    // end). When any child changed, the contig then closes its leading gap, loses its empty
    // columns and gap ends, recomputes its length, and is stamped, marked modified and announced
    // (change 1). One trim runs at a time in the process (the bridge calls back through a plain
    // function): a trim started from inside a report raises std::logic_error.
    // Failures (the bridge's, an empty report function, which raises std::bad_function_call)
    // end the trim; children trimmed before it stay trimmed, and the contig is tidied as above.
    void TrimEndsByEvidence(const TrimReport& report) override;
    // One child's share of the trim: [start, end) is the part it keeps, in its kept indices.
    // When that differs from the child's extent, the child moves to offset + start, the pieces
    // outside are trimmed off its ends and it is stamped; the answer is then the bases trimmed
    // off its 5' and 3' ends: (left, right) in contig orientation, swapped for a complemented
    // child. Nothing when the child keeps its extent. An interval outside the child raises
    // std::out_of_range and changes nothing.
    static std::optional<std::pair<std::int32_t, std::int32_t>> ApplyEvidenceTrim(CPersistentAlignment& child,
                                                                                  std::int32_t start, std::int32_t end);

    // [offset, offset + length) of every child but the reference.
    std::vector<std::pair<std::int32_t, std::int32_t>> GetChildSpans();
    // The spans as closed (first, last) pairs sorted by first.
    std::vector<std::pair<std::int32_t, std::int32_t>> GetBaseIntervals();
    // CException -108 when a child cannot be loaded.
    std::int32_t GetLongestChildLength();
    bool HasCustomName() const;
    // The other reference children, in child order.
    std::unique_ptr<CAlignmentList> GetOtherReferences(CPersistentAlignment* except);
    // Readies a contig made by an importer or a tool: named (no notice), origin 6 (made in the
    // program), no source file, icon at (0, 0); answers the icon number. The caller adds it to
    // the folder.
    std::int16_t InitFromName(const std::string& name);

    // ---- confidence and edits at a column ----
    bool IsLowConfidenceColumn(std::int32_t column, std::int32_t threshold);
    bool HasEditedBaseAt(std::int32_t column);

    // ---- handle ----
    // The stored handle (the index is not used: a contig has one), or the unmatched handle when
    // any of the three attributes is missing. CException -108 for a contig whose data is not a
    // contig's.
    CAssemblyHandle GetAssemblyHandle(std::int32_t index) override;
    void SetAssemblyHandle(const CAssemblyHandle& handle);

private:
    // The children covering the column, with the column in each child's index; references only
    // when `withReferences`.
    std::vector<std::pair<CPersistentAlignment*, std::int32_t>> Covering(std::int32_t column, bool withReferences) const;
    std::vector<CPersistentAlignment*> Children() const;
    void CheckContigData() const;

    bool fHasConfidenceChildren = false;
    std::optional<CAssemblyHandle> fAssemblyHandle;
};
