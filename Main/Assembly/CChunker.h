// Splits a selection into groups: one per handle value in assemble-by-name mode, one "All" group
// otherwise, and always the unmatched group (key " ") for items without a value. Groups are kept
// in the byte order of their values, which is the order the assembler runs them in.
#pragma once

#include "Main/Assembly/CChunk.h"

#include <map>
#include <string>

class CChunker : public HXSwizzlerObject {
public:
    CChunker(bool byName, std::int32_t handleNumber, const ItemList& selection, bool referenceMode);

    std::int32_t GetActiveHandle() const { return fActiveHandle; }
    std::int32_t GetItemCount() const { return fItemCount; }
    // Unique handle values: the groups without the unmatched one.
    std::int32_t GetGroupCount() const { return std::int32_t(fGroups.size()) - 1; }
    std::int32_t CountContigs() const;
    std::int32_t CountFragments() const;
    void CollectPartial(std::map<std::string, HXCounted<CChunk>>& out) const;
    std::string GetPreviewText() const;
    std::string GetCompleteText() const;
    std::string GetIncompleteText() const;
    const std::map<std::string, HXCounted<CChunk>>& Groups() const { return fGroups; }

    void AddItem(CPersistentAlignment& item, const CAssemblyHandle& handle);
    void AddContig(CPersistentAlignment& contig);
    void AddToUnmatched(CPersistentAlignment& item);

private:
    void GroupByName(const ItemList& selection);
    void GroupAll(const ItemList& selection);

    std::map<std::string, HXCounted<CChunk>> fGroups;
    std::int32_t fActiveHandle = 0;
    std::int32_t fItemCount = 0;
    bool fReferenceMode = false;
    bool fByName = false;
};

HXCounted<CChunker> NewChunker(bool byName, std::int32_t handleNumber, const ItemList& selection, bool referenceMode);

// The working copy of the assemble-by-name settings that the parameter dialog hands to the
// settings dialog and reads back.
class AssemblyByNameSettings {
public:
    AssemblyByNameSettings() { Reset(); }
    void Reset();
    std::int32_t GetActiveHandle() const { return fActiveHandle; }
    void SetActiveHandle(std::int32_t value) { fActiveHandle = value; }
    const std::string& GetRules() const { return fRules; }
    void SetRules(const std::string& rules) { fRules = rules; }
    const std::string& GetHandleName(std::int32_t index) const { return fHandleNames[std::size_t(index)]; }
    void SetHandleName(std::int32_t index, const std::string& name) { fHandleNames[std::size_t(index)] = name; }
    bool GetRuleIsComplex() const { return fRuleIsComplex; }
    void SetRuleIsComplex(bool value) { fRuleIsComplex = value; }
    bool GetExprIsDelimiter() const { return fExprIsDelimiter; }
    void SetExprIsDelimiter(bool value) { fExprIsDelimiter = value; }

private:
    std::int32_t fActiveHandle = 0;
    std::string fRules;
    std::vector<std::string> fHandleNames;
    bool fRuleIsComplex = false;
    bool fExprIsDelimiter = false;
};

// What the preview dialog shows of a grouping.
class AssemblyPreviewDataSource {
public:
    virtual ~AssemblyPreviewDataSource() = default;
    virtual std::string GetHandleName() const = 0;
    virtual std::string GetPreviewText() const = 0;
    virtual std::string GetReferenceName() const = 0;
    virtual std::int32_t GetItemCount() const = 0;
    virtual std::int32_t GetGroupCount() const = 0;
    virtual bool HasReference() const = 0;
};

class AssemblyPreviewFromChunker : public AssemblyPreviewDataSource {
public:
    AssemblyPreviewFromChunker(HXCounted<CChunker> chunker, CPersistentAlignment* reference)
        : fChunker(std::move(chunker)), fReference(reference)
    {}
    std::string GetHandleName() const override;
    std::string GetPreviewText() const override { return fChunker->GetPreviewText(); }
    std::string GetReferenceName() const override { return fReference ? fReference->GetName() : std::string(); }
    std::int32_t GetItemCount() const override { return fChunker->GetItemCount(); }
    std::int32_t GetGroupCount() const override { return fChunker->GetGroupCount(); }
    bool HasReference() const override { return fReference != nullptr; }

private:
    HXCounted<CChunker> fChunker;
    CPersistentAlignment* fReference;
};
