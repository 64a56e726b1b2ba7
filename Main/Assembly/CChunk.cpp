/*
 * Holds the items of one handle group through a run and works out how the group ended, its texts
 * and its contig names. A group has at most one anchor, the reference its items are assembled to:
 * ExtractAnchors chooses it out of the items or copies the given reference, and GetItems then puts
 * it back into the list for the engine. The engine changes that list in place, so the outcome
 * tests read whatever is left in it. ApplyHandles and the ContigNamer functions follow the engine,
 * and the destructor removes a reference copy that no contig took in.
 */
#include "Main/Assembly/CChunk.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ObjectStore/CException.h"

#include <cctype>
#include <stdexcept>

namespace {
bool IsFragment(CPersistentAlignment& item) { return item.GetKind() == 3; }

} // namespace

// The kind label of the report and detail lines; the model's own labels (its string list) are not
// built yet, so these are the plain kind names.
std::string DescribeKind(CPersistentAlignment& item)
{
    switch (item.GetKind()) {
    case 1: return "Folder";
    case 2: return "Contig";
    case 3: return "Fragment";
    default: return "Item";
    }
}

namespace {
bool HasCustomName(CPersistentAlignment& contig)
{
    return IsDefaultContigName(contig.GetName().substr(0, 255).c_str());
}
} // namespace

CChunk::CChunk(bool byName, const CAssemblyHandle& handle, bool referenceMode)
    : fHandle(handle), fReferenceMode(referenceMode), fByName(byName)
{}

CChunk::~CChunk()
{
    // Only a copy made by this group is removed; an anchor that came from the selection belongs to
    // the user's items.
    if (fAnchorIsCopy)
        RemoveUnusedReferenceCopy();
}

void CChunk::AddItem(CPersistentAlignment& item)
{
    // Set once and never cleared, so a group whose items were joined into one contig still knows
    // that it had several.
    if (GetItemCount() > 0)
        fHadSeveral = true;
    if (IsFragment(item))
        ++fFragmentCount;
    else if (item.IsContig())
        ++fContigCount;
    fItems.push_back(HXCounted<CPersistentAlignment>::Share(&item));
    // Updated on adding only, not when the engine shrinks the list. IsComplete relies on this: a
    // finished contig that holds the reference would pass IsSingleReference afterwards, yet must
    // not be taken for a lone reference.
    fSingleReference = IsSingleReference();
}

std::int32_t CChunk::GetItemCount() const
{
    // An anchor still waiting outside the list counts as an item; fAnchorAdded keeps it from being
    // counted twice once GetItems has added it.
    return std::int32_t(fItems.size()) + (fAnchor && !fAnchorAdded ? 1 : 0);
}

bool CChunk::IsSingleReference() const
{
    return fItems.size() == 1 && IsOrHoldsReference(*fItems[0]);
}

bool CChunk::IsComplete() const
{
    // Needs several items at some time and one contig now. In reference mode a group that was just
    // the reference is excluded, as nothing was joined to it.
    return !IsUnmatched() && fHadSeveral && GetItemCount() <= 1 && !fItems.empty() && fItems[0]->IsContig() &&
           !(fReferenceMode && fSingleReference);
}

bool CChunk::IsPartial() const
{
    return !IsUnmatched() && fHadSeveral && GetItemCount() > 1;
}

CPersistentAlignment& CChunk::GetItem(std::size_t index) const
{
    if (index >= fItems.size())
        throw std::out_of_range("group item index");
    return *fItems[index];
}

ItemList& CChunk::GetItems()
{
    // The first call after an anchor is chosen changes the list, so call ExtractAnchors before
    // holding on to the result.
    if (fAnchor && !fAnchorAdded) {
        AddItem(*fAnchor);
        fAnchorAdded = true;
    }
    return fItems;
}

void CChunk::CopyContigs(ItemList& out)
{
    for (auto& item : GetItems())
        if (item->IsContig())
            out.push_back(item);
}

void CChunk::AppendResults(ItemList* out)
{
    if (!out || GetItemCount() == 0)
        return;
    for (auto& item : GetItems())
        if (!(fAnchorIsCopy && item.Get() == fAnchor.Get()))
            out->push_back(item);
}

std::int32_t CChunk::CountContigs() const
{
    std::int32_t count = 0;
    for (auto& item : fItems)
        count += item->IsContig() ? 1 : 0;
    if (fAnchor && !fAnchorAdded && fAnchor->IsContig())
        ++count;
    return count;
}

std::int32_t CChunk::CountFragments() const
{
    std::int32_t count = 0;
    for (auto& item : fItems)
        count += IsFragment(*item) ? 1 : 0;
    if (fAnchor && !fAnchorAdded && IsFragment(*fAnchor))
        ++count;
    return count;
}

std::int32_t CChunk::FirstContigIndex() const
{
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i]->IsContig())
            return std::int32_t(i);
    // 0 means either the first item or no contig at all, so the caller has to check the item's
    // kind. FirstFragmentIndex answers in the same way.
    return 0;
}

std::int32_t CChunk::FirstFragmentIndex() const
{
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (IsFragment(*fItems[i]))
            return std::int32_t(i);
    return 0;
}

std::string CChunk::GetItemsHandleText()
{
    if (fItems.empty())
        return {};
    const CAssemblyHandle first = GetAssemblyHandle(*fItems[0], fHandle.GetNumber());
    // A single blank stands for no handle value here. The second item is then asked, and its
    // answer is returned even if it is blank too.
    if (first.GetValue() != " ")
        return first.GetValue();
    if (fItems.size() > 1)
        return GetAssemblyHandle(*fItems[1], fHandle.GetNumber()).GetValue();
    return {};
}

// Offers a candidate for the anchor place and returns the reference that was displaced, or
// nothing. A contig replaces a fragment, and of two contigs the one with more children wins. With
// an anchor of 5 children and a candidate of 3, the candidate is dissolved, its plain children
// join the group and its reference child is returned. A fragment offered when an anchor exists is
// handed straight back.
HXCounted<CPersistentAlignment> CChunk::OfferAnchor(CPersistentAlignment& candidate)
{
    HXCounted<CPersistentAlignment> offered = HXCounted<CPersistentAlignment>::Share(&candidate);
    if (!fAnchor) {
        fAnchor = offered;
        return {};
    }
    if (IsFragment(*fAnchor) && candidate.IsContig()) {
        HXCounted<CPersistentAlignment> old = fAnchor;
        fAnchor = offered;
        return old;
    }
    if (fAnchor->IsContig() && candidate.IsContig()) {
        // The contig with more children stays; on equal counts the current anchor.
        if (candidate.CountChildren() > fAnchor->CountChildren()) {
            // The extra count keeps the old contig alive after fAnchor lets go of it, until it has
            // been dissolved.
            HXCounted<CPersistentAlignment> old = fAnchor;
            fAnchor = offered;
            return DissolveContig(*old);
        }
        return DissolveContig(candidate);
    }
    return offered;
}

HXCounted<CPersistentAlignment> CChunk::DissolveContig(CPersistentAlignment& contig)
{
    // Keeps the contig alive to the end of the method, after the root has removed it.
    HXCounted<CPersistentAlignment> hold = HXCounted<CPersistentAlignment>::Share(&contig);
    HXCounted<CPersistentAlignment> reference;
    std::vector<CPersistentAlignment*> moving;
    // Iterates over a copy of the child list. Plain children become items of the group, while the
    // reference child goes back to the caller, because the group already has its anchor.
    for (auto& child : contig.CopyChildList()) {
        moving.push_back(child.Get());
        if (child->GetData()->IsReferenceSequence())
            reference = child;
        else
            AddItem(*child);
    }
    CPersistentAlignment& root = GetAssemblyProjectRoot();
    // The children move to the root before the contig is removed, so that the removal does not
    // take them along.
    contig.AdoptChildren(moving, root, true);
    root.RemoveChild(&contig, true, true);
    return reference;
}

void CChunk::ExtractAnchors(ItemList& displaced, CPersistentAlignment* referenceFragment)
{
    // Runs from the back because OfferAnchor may append the children of a dissolved contig. They
    // land behind index n, so the erase still hits the right item, and they need no visit since
    // none of them is the reference child.
    for (std::size_t n = fItems.size(); n-- > 0;) {
        HXCounted<CPersistentAlignment> item = fItems[n];
        if (!IsOrHoldsReference(*item))
            continue;
        if (HXCounted<CPersistentAlignment> loser = OfferAnchor(*item))
            displaced.push_back(loser);
        fItems.erase(fItems.begin() + std::ptrdiff_t(n));
    }
    // The given reference is used only when the group brought none of its own. Each such group
    // gets its own copy, as a fragment sits under one parent at a time.
    if (!fAnchor && referenceFragment)
        MakeReferenceCopy(*referenceFragment);
}

void CChunk::MakeReferenceCopy(CPersistentAlignment& reference)
{
    HXCounted<CPersistentAlignment> copy = HXCounted<CPersistentAlignment>::Adopt(reference.DuplicateAsFragment());
    if (!copy)
        throw CException(-108);
    copy->Rename(reference.GetName(), false);
    GetAssemblyProjectRoot().AddChild(copy.Get(), 100000, false);
    (void)OfferAnchor(*copy);
    // Set only after the copy is in the project and is the anchor; the call above displaces
    // nothing because there was no anchor before.
    fAnchorIsCopy = true;
}

void CChunk::RemoveUnusedReferenceCopy()
{
    if (!fAnchor)
        return;
    // A contig as parent means the copy was assembled and has to stay.
    CPersistentAlignment* parent = fAnchor->GetParent();
    if (parent && parent->IsContig())
        return;
    if (parent && HasAssemblyProjectRoot())
        parent->RemoveChild(fAnchor.Get(), true, true);
    // The list may hold the copy as well, so it is dropped there before the anchor is cleared.
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].Get() == fAnchor.Get()) {
            fItems.erase(fItems.begin() + std::ptrdiff_t(i));
            break;
        }
    fAnchor = {};
}

void CChunk::ApplyHandles()
{
    if (!fByName)
        return;
    // Handles are set before naming, because the name checks compare each contig's name with the
    // handle stored on that contig.
    for (auto& item : fItems)
        if (item->IsContig())
            SetContigAssemblyHandle(*item, fHandle);
    ContigNamer::NameContigs(*this);
}

std::string DescribeItemCounts(std::int32_t fragments, std::int32_t contigs)
{
    const std::int16_t f = std::int16_t(fragments);
    const std::int16_t c = std::int16_t(contigs);
    std::string text;
    // A part with a count of 0 is left out: 2 and 1 give "2 fragments, 1 contig", 0 and 1 give "1
    // contig", and 0 and 0 give an empty text.
    if (f != 0)
        text += std::to_string(f) + " fragment" + (f > 1 ? "s" : "");
    if (c != 0)
        text += std::string(f != 0 ? ", " : "") + std::to_string(c) + " contig" + (c > 1 ? "s" : "");
    return text;
}

std::string CChunk::GetTooFewText() const
{
    return fHandle.GetValue() + " contains " + DescribeItemCounts(std::int32_t(fFragmentCount), std::int32_t(fContigCount)) +
           "; too few to assemble";
}

std::string CChunk::GetPreviewText() const
{
    // Two items are needed to assemble. In reference mode one is enough, since the reference is
    // its partner, but the reference alone is still too few.
    std::int32_t minimum = 2;
    if (fReferenceMode) {
        if (IsSingleReference())
            return GetTooFewText();
        minimum = 1;
    }
    if (GetItemCount() < minimum)
        return GetTooFewText();
    return fHandle.GetValue() + "\t" + DescribeItemCounts(std::int32_t(fFragmentCount), std::int32_t(fContigCount));
}

std::string CChunk::GetCompleteText() const
{
    if (fReferenceMode && fSingleReference)
        return {};
    const std::string name = fItems.empty() ? std::string() : fItems[0]->GetName();
    return name + "\t" + DescribeItemCounts(std::int32_t(fFragmentCount), std::int32_t(fContigCount));
}

std::string CChunk::GetIncompleteText()
{
    if (fItems.empty())
        return {};
    std::string text;
    const std::string& value = fHandle.GetValue();
    // Contigs are listed before fragments, and each line ends in "\r", not "\n", so a reader of
    // this text must split it there.
    for (auto& item : fItems)
        if (item->IsContig())
            text += value + "\t" + item->GetName() + "\t" + std::to_string(item->CountChildren()) + " fragments\r";
    for (auto& item : fItems)
        if (IsFragment(*item))
            text += value + "\t" + item->GetName() + "\t" + DescribeKind(*item) + "\r";
    return text;
}

HXCounted<CChunk> NewChunk(bool byName, std::int32_t handleNumber, const std::string& value, bool referenceMode)
{
    return HXCounted<CChunk>::Adopt(new CChunk(byName, CAssemblyHandle(handleNumber, value, value), referenceMode));
}

HXCounted<CChunk> NewUnmatchedChunk(bool byName, bool referenceMode)
{
    return HXCounted<CChunk>::Adopt(new CChunk(byName, UnmatchedHandle(), referenceMode));
}

// ---- contig naming ----

std::string ContigNamer::StripNumberSuffix(std::string name)
{
    if (name.size() <= 5 || name.back() != ']')
        return name;
    // Takes off "]", four digits and "[", so "Gene7[0012]" gives "Gene7"; the digit limit keeps
    // digits that belong to the name before the bracket.
    name.pop_back();
    int digits = 0;
    while (digits < 4 && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
        name.pop_back();
        ++digits;
    }
    if (digits == 4 && !name.empty() && name.back() == '[')
        name.pop_back();
    return name;
}

bool ContigNamer::HasNumberedHandleName(CPersistentAlignment& contig)
{
    std::string stripped = StripNumberSuffix(contig.GetName());
    // Cut to 249 characters, the same length to which MakeNumberedName cuts the handle value. A
    // name without a suffix is compared as it stands and can match too.
    if (stripped.size() >= 250)
        stripped.resize(249);
    return stripped == GetAssemblyHandle(contig, 0).GetShortValue();
}

bool ContigNamer::HasHandleName(CPersistentAlignment& contig)
{
    return contig.GetName() == GetAssemblyHandle(contig, 0).GetValue();
}

bool ContigNamer::HandleNameInUse(const CAssemblyHandle& handle, CPersistentAlignment* except)
{
    CPersistentAlignment& root = GetAssemblyProjectRoot();
    // Children are numbered from 1, and only direct children of the root are looked at. Both the
    // handle and the full name must agree for the name to count as taken.
    for (std::int32_t i = 1; i <= root.CountChildren(); ++i) {
        CPersistentAlignment* child = root.GetChild(i);
        if (child && child != except && child->IsContig() && GetAssemblyHandle(*child, 0).Equals(handle) &&
            child->GetName() == handle.GetValue())
            return true;
    }
    return false;
}

std::string ContigNamer::MakeNumberedName(const std::string& value)
{
    // Each call uses up a number, so call it only when the rename really follows.
    const std::int32_t number = AdvanceContigCounter();
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    // 249 characters and a six-character suffix such as "[0012]" make at most 255. The zero
    // padding gives StripNumberSuffix the four digits it looks for.
    return value.substr(0, 249) + "[" + digits + "]";
}

void ContigNamer::NameContigs(CChunk& group)
{
    ItemList contigs;
    group.CopyContigs(contigs);
    const CAssemblyHandle& handle = group.GetHandle();
    const std::string& value = handle.GetValue();
    if (contigs.size() == 1) {
        CPersistentAlignment& contig = *contigs[0];
        // A contig the user named keeps its name; so does one already named after the handle.
        if ((HasNumberedHandleName(contig) || !HasCustomName(contig)) && !HasHandleName(contig)) {
            // The contig itself is in the folder too; only another one may hold the name.
            if (HandleNameInUse(handle, &contig)) {
                if (!HasNumberedHandleName(contig))
                    contig.Rename(MakeNumberedName(value), true);
            } else {
                // No other contig holds the plain name, so a lone contig called "Gene7[0012]"
                // becomes "Gene7".
                contig.Rename(value, true);
            }
        }
    } else {
        // Several contigs of one handle cannot share the plain name, so a renamed one gets its own
        // number.
        for (auto& contig : contigs)
            if (!HasNumberedHandleName(*contig) && !HasCustomName(*contig) && !HasHandleName(*contig))
                contig->Rename(MakeNumberedName(value), true);
    }
}
