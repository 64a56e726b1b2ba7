/*
 * Sorts the selected items into groups as the chunker is built, then answers counts and report
 * texts by walking those groups. In by-name mode an item's handle value is the map key; otherwise
 * fragments and contigs share the key of AllHandle(). Whatever fits neither goes to the unmatched
 * group, which exists from the start. The settings and preview classes at the end only hold or
 * pass on values for the dialogs.
 */
#include "Main/Assembly/CChunker.h"

#include "Main/ContigModel/CParameterMgr.h"

CChunker::CChunker(bool byName, std::int32_t handleNumber, const ItemList& selection, bool referenceMode)
    : fActiveHandle(handleNumber), fItemCount(std::int32_t(selection.size())), fReferenceMode(referenceMode), fByName(byName)
{
    // Added before any item so that the map is never empty: GetGroupCount() subtracts this group,
    // and GetPreviewText() takes a size of 1 to mean that nothing else was formed.
    fGroups.emplace(" ", NewUnmatchedChunk(byName, referenceMode));
    if (byName)
        GroupByName(selection);
    else
        GroupAll(selection);
}

HXCounted<CChunker> NewChunker(bool byName, std::int32_t handleNumber, const ItemList& selection, bool referenceMode)
{
    return HXCounted<CChunker>::Adopt(new CChunker(byName, handleNumber, selection, referenceMode));
}

void CChunker::GroupByName(const ItemList& selection)
{
    for (const auto& item : selection) {
        if (!item)
            continue;
        if (item->GetKind() == 3)
            AddItem(*item, GetAssemblyHandle(*item, fActiveHandle));
        else if (item->IsContig())
            AddContig(*item);
        else
            AddToUnmatched(*item);
    }
}

void CChunker::GroupAll(const ItemList& selection)
{
    for (const auto& item : selection) {
        if (!item)
            continue;
        // Handle numbers are not compared here, so a contig made under another handle number still
        // joins the common group, unlike in AddContig().
        if (item->GetKind() == 3 || item->IsContig())
            AddItem(*item, AllHandle());
        else
            AddToUnmatched(*item);
    }
}

void CChunker::AddItem(CPersistentAlignment& item, const CAssemblyHandle& handle)
{
    const std::string& key = handle.GetValue();
    auto found = fGroups.find(key);
    // The first item with a value creates its group and later ones join it, so three items with
    // the values A, B, A make two groups besides the unmatched one.
    if (found == fGroups.end())
        found = fGroups.emplace(key, NewChunk(fByName, fActiveHandle, key, fReferenceMode)).first;
    found->second->AddItem(item);
}

void CChunker::AddContig(CPersistentAlignment& contig)
{
    const CAssemblyHandle handle = GetAssemblyHandle(contig, fActiveHandle);
    // A contig made under another handle number is never reassembled by name.
    if (handle.GetNumber() != fActiveHandle)
        AddToUnmatched(contig);
    else
        AddItem(contig, handle);
}

void CChunker::AddToUnmatched(CPersistentAlignment& item)
{
    AddItem(item, UnmatchedHandle());
}

std::int32_t CChunker::CountContigs() const
{
    std::int32_t count = 0;
    for (const auto& [key, group] : fGroups)
        count += group->CountContigs();
    return count;
}

std::int32_t CChunker::CountFragments() const
{
    std::int32_t count = 0;
    for (const auto& [key, group] : fGroups)
        count += group->CountFragments();
    return count;
}

void CChunker::CollectPartial(std::map<std::string, HXCounted<CChunk>>& out) const
{
    for (const auto& [key, group] : fGroups)
        if (group->IsPartial())
            out.emplace(key, group);
}

std::string CChunker::GetPreviewText() const
{
    if (fGroups.size() == 1)
        return "The selected items did not parse into different groups.";
    std::string text;
    for (const auto& [key, group] : fGroups)
        if (!group->IsUnmatched())
            text += group->GetPreviewText() + "\r";
    return text;
}

std::string CChunker::GetCompleteText() const
{
    std::string text;
    for (const auto& [key, group] : fGroups)
        if (!group->IsUnmatched() && group->IsComplete())
            text += group->GetCompleteText() + "\r";
    return text;
}

std::string CChunker::GetIncompleteText() const
{
    std::string text;
    for (const auto& [key, group] : fGroups)
        if (group->IsPartial())
            text += group->GetIncompleteText();
    return text;
}

void AssemblyByNameSettings::Reset()
{
    fHandleNames.clear();
    fHandleNames.reserve(8);
    fActiveHandle = 0;
    fRules = "_";
    // Names are numbered from 1 but indexed from 0: index 0 holds "Handle1" and index 7 "Handle8".
    // The accessors do not check the index, so it must stay within 0 to 7.
    for (int i = 1; i <= 8; ++i)
        fHandleNames.push_back("Handle" + std::to_string(i));
    fRuleIsComplex = false;
    fExprIsDelimiter = false;
}

std::string AssemblyPreviewFromChunker::GetHandleName() const
{
    return GetEffectiveHandleName(fChunker->GetActiveHandle());
}
