// One assembly run over a selection: the selection is grouped at construction (by handle value or
// into "All"), each group but the unmatched one runs through the engine, its contigs are named
// after its handle, and how each group ended is counted for the completion dialog and the report.
// The caller's selection list receives the result items. An assembler is made for one run.
#pragma once

#include "Main/Assembly/CAssemblyStatistic.h"
#include "Main/Assembly/CChunker.h"

class CAssembler : public HXSwizzlerObject {
public:
    CAssembler(bool byName, ItemList* selection, ItemList* others, std::int32_t handleNumber, CPersistentAlignment* reference);

    // Runs every group; exceptions of the engine (10010 cancel, -128 refusal) end the run at that
    // group and pass on, the groups already run keeping their results.
    void Assemble(CHXObserver* observer);
    void BuildContigsWithoutComparison();

    bool IsByName() const { return fByName; }
    bool IsReferenceMode() const { return fReferenceMode; }
    CPersistentAlignment* GetReferenceFragment() const;
    HXCounted<CChunker> GetChunker() const { return fChunker; }
    std::int32_t GetCompleteCount() const { return fCompleteCount; }
    std::int32_t GetPartialCount() const { return fPartialCount; }
    std::int32_t GetNotAssembledCount() const { return fNotAssembledCount; }
    std::int32_t GetComparisonCount() const { return fComparisonCount; }
    std::uint32_t GetElapsedSeconds() const { return fStatistic->GetElapsedSeconds(); }
    std::int32_t GetItemCount() const { return fChunker->GetItemCount(); }
    std::int32_t GetGroupCount() const { return fChunker->GetGroupCount(); }
    std::int32_t GetContigCount() const { return fChunker->CountContigs(); }
    std::int32_t GetFragmentCount() const { return fChunker->CountFragments(); }
    std::string GetHandleName() const;
    std::string GetCompleteText() const { return fChunker->GetCompleteText(); }
    std::string GetIncompleteText() const { return fChunker->GetIncompleteText(); }
    CAssemblyStatistic& Statistic() const { return *fStatistic; }

private:
    void ClassifyGroup(CChunk& group);
    static void BuildContigFromItems(ItemList& items);

    bool fReferenceMode = false;
    HXCounted<CChunker> fChunker;
    ItemList* fSelection = nullptr;
    ItemList* fOthers = nullptr;
    std::int32_t fCompleteCount = 0;
    std::int32_t fPartialCount = 0;
    std::int32_t fNotAssembledCount = 0;
    HXCounted<CPersistentAlignment> fReference;
    HXCounted<CAssemblyStatistic> fStatistic;
    std::int32_t fComparisonCount = 0;
    bool fByName = false;
};

HXCounted<CAssembler> NewAssembler(bool byName, ItemList* selection);
HXCounted<CAssembler> NewAssemblerWithOthers(bool byName, ItemList* selection, ItemList* others);
HXCounted<CAssembler> NewAssemblerForHandle(bool byName, ItemList* selection, std::int32_t handleNumber);
HXCounted<CAssembler> NewReferenceAssembler(bool byName, ItemList* selection, CPersistentAlignment& reference);

// A new contig item of the current project's database (the database of the assembly's top-level
// folder) into `out`; CException -108 when there is no such database or nothing was made.
void NewContigItem(HXCounted<CPersistentAlignment>& out);

// Placement of the children of a contig built without comparison: 0 left-aligned, 2
// right-aligned, anything else end to end.
void SetContigPlacement(std::int16_t placement);
std::int16_t GetContigPlacement();
