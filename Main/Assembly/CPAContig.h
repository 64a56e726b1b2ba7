// The contig item of an assembly project: edits made at a contig column reach the fragments that
// cover it (reference fragments keep their bases), the consensus follows, and the contig keeps the
// assemble-by-name handle of the run that made it in three record attributes.
//
// The model's item operations are not virtual, so these forms are reached through a CPAContig.
#pragma once

#include "Main/Assembly/AssemblyHandles.h"
#include "Main/ContigModel/CPersistentAlignment.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CPAContig : public CPersistentAlignment {
public:
    CPAContig(CHXNeoDatabase* database, std::int32_t kind, bool addNow);
    CPAContig(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);
    explicit CPAContig(CPersistentAlignmentData* data);

    // ---- edits forwarded to the children ----
    // A base typed at the column: every covering non-reference child changes (each keeps its own
    // undo pair), then the column's consensus.
    void SetBase(std::int32_t column, std::uint8_t code);
    void ToggleBaseChange(std::int32_t column);
    // Columns from..to removed from every child (references too), then the length and consensus.
    void DeleteBases(std::int32_t first, std::int32_t last);
    void UndoDeleteBases();
    // A run inserted at the column into every child; a reference gets edited gaps instead of bases.
    void InsertGapRun(const std::uint8_t* codes, std::int32_t column, std::int32_t count);
    void UndoInsertGapRun();

    // ---- layout ----
    // Sets whether some child holds confidences, then the length and consensus from the children.
    std::int32_t RecomputeLength();
    // The smallest offset among children with bases (0 when none).
    std::int32_t GetLeadingOffset();
    void RemoveLeadingOffset();
    // True when there are children and every one is a reference.
    bool IsReference();
    // [offset, offset + length) of every child but the reference.
    std::vector<std::pair<std::int32_t, std::int32_t>> GetChildSpans();
    // The spans as closed (first, last) pairs sorted by first.
    std::vector<std::pair<std::int32_t, std::int32_t>> GetBaseIntervals();
    std::int32_t GetLongestChildLength();
    bool HasCustomName() const;
    void TrimGapEnds();
    // Splits every child at the column; the pieces stay in this contig. No item is returned.
    void SplitAt(std::int32_t column);

    // ---- confidence and edits at a column ----
    bool IsLowConfidenceColumn(std::int32_t column, std::int32_t threshold);
    bool HasEditedBaseAt(std::int32_t column);

    // ---- handle ----
    // The stored handle, or the unmatched handle when any of the three attributes is missing.
    const CAssemblyHandle& GetAssemblyHandle();
    void SetAssemblyHandle(const CAssemblyHandle& handle);

private:
    // The children covering the column, with the column in each child's index; references only
    // when `withReferences`.
    std::vector<std::pair<CPersistentAlignment*, std::int32_t>> Covering(std::int32_t column, bool withReferences);
    std::vector<CPersistentAlignment*> Children();

    bool fHasConfidenceChildren = false;
    std::optional<CAssemblyHandle> fAssemblyHandle;
};
