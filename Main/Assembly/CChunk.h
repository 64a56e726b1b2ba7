// One group of a selection that the assembler runs through the engine as a unit: the items that
// share a handle value (assemble by name), all fragments and contigs (plain assembly), or the
// items without a value (the unmatched group, never run). It settles the group's anchor (a
// reference sequence or a contig holding one) before the run, judges the outcome afterwards, names
// the contigs it produced after its handle, and writes the lines the preview and report show.
#pragma once

#include "Main/Assembly/AssemblyEngine.h"
#include "Main/ContigModel/AssemblyHandles.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <string>

class CChunk : public HXSwizzlerObject {
public:
    CChunk(bool byName, const CAssemblyHandle& handle, bool referenceMode);
    ~CChunk() override;

    void AddItem(CPersistentAlignment& item);
    // Items, plus one for an anchor not yet moved into them.
    std::int32_t GetItemCount() const;
    bool IsSingleReference() const;
    bool IsUnmatched() const { return fHandle.Equals(UnmatchedHandle()); }
    bool IsComplete() const;
    bool IsPartial() const;
    // std::out_of_range past the items.
    CPersistentAlignment& GetItem(std::size_t index) const;
    // Moves a pending anchor into the items first.
    ItemList& GetItems();
    void CopyContigs(ItemList& out);
    const CAssemblyHandle& GetHandle() const { return fHandle; }
    void AppendResults(ItemList* out);
    std::int32_t CountContigs() const;
    std::int32_t CountFragments() const;
    std::int32_t FirstContigIndex() const;
    std::int32_t FirstFragmentIndex() const;
    std::string GetItemsHandleText();
    void ExtractAnchors(ItemList& displaced, CPersistentAlignment* referenceFragment);
    void ApplyHandles();
    std::string GetTooFewText() const;
    std::string GetPreviewText() const;
    std::string GetCompleteText() const;
    std::string GetIncompleteText();
    CPersistentAlignment* GetAnchor() const { return fAnchor.Get(); }

private:
    HXCounted<CPersistentAlignment> OfferAnchor(CPersistentAlignment& candidate);
    HXCounted<CPersistentAlignment> DissolveContig(CPersistentAlignment& contig);
    void MakeReferenceCopy(CPersistentAlignment& reference);
    void RemoveUnusedReferenceCopy();

    ItemList fItems;
    CAssemblyHandle fHandle;
    HXCounted<CPersistentAlignment> fAnchor;
    std::uint32_t fContigCount = 0;
    std::uint32_t fFragmentCount = 0;
    bool fSingleReference = false;
    bool fHadSeveral = false;
    bool fReferenceMode = false;
    bool fAnchorIsCopy = false;
    bool fAnchorAdded = false;
    bool fByName = false;
};

HXCounted<CChunk> NewChunk(bool byName, std::int32_t handleNumber, const std::string& value, bool referenceMode);
HXCounted<CChunk> NewUnmatchedChunk(bool byName, bool referenceMode);

std::string DescribeKind(CPersistentAlignment& item);

// "1 fragment", "2 fragments, 1 contig", "3 contigs"; both 0 give the empty text.
std::string DescribeItemCounts(std::int32_t fragments, std::int32_t contigs);

// Names the contigs of a group after its handle value V: one contig becomes V (or
// V[nnnn] when another contig of the folder already carries the handle and the name V); several
// each take V[nnnn] with a new contig number. Contigs the user named keep their names.
namespace ContigNamer {
std::string StripNumberSuffix(std::string name);
bool HasNumberedHandleName(CPersistentAlignment& contig);
bool HasHandleName(CPersistentAlignment& contig);
bool HandleNameInUse(const CAssemblyHandle& handle, CPersistentAlignment* except);
std::string MakeNumberedName(const std::string& value);
void NameContigs(CChunk& group);
} // namespace ContigNamer
