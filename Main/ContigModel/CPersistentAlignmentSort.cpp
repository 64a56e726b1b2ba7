// Sorting an item's children by the project window's orders, the cached keys some orders need,
// the contig layout check, and the summary texts of items.
//
// Orders marked as reversed by Shift flip while the Shift key is held at the moment of comparing.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/AssemblyHandles.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// Callers subtract in 64 bits, so the difference of two 32-bit values cannot overflow, and only
// its sign is narrowed to 16 bits.
std::int16_t Sign(std::int64_t value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// The comparisons pass their main result through here but not the fallback to names, so items that
// tie keep the same name order with or without Shift.
std::int16_t ShiftReversed(std::int16_t result)
{
    return IsKeyPressed(kVK_Shift) ? std::int16_t(-result) : result;
}

// Both texts empty or both not: the text order (0 only for equal texts); else the non-empty first.
// The second member says whether the answer came from the texts at all.
std::pair<std::int16_t, bool> CompareOptionalTexts(const std::string& a, const std::string& b)
{
    // An item without a text goes behind one that has it. This counts as decided, so callers that
    // apply Shift to the answer bring the empty ones to the front.
    if (a.empty() != b.empty())
        return {std::int16_t(a.empty() ? 1 : -1), true};
    Str255 textA = {};
    Str255 textB = {};
    // The first byte of a Str255 holds its length, so at most 255 bytes of each text are compared.
    textA[0] = static_cast<unsigned char>(std::min<std::size_t>(a.size(), 255));
    textB[0] = static_cast<unsigned char>(std::min<std::size_t>(b.size(), 255));
    std::copy_n(a.begin(), textA[0], textA + 1);
    std::copy_n(b.begin(), textB[0], textB + 1);
    const std::int16_t order = CompareString(textA, textB, nullptr);
    return {order, order != 0};
}

// The label comes back as a Pascal string, with its length in byte 0 and its text from byte 1 on.
std::string LabelOf(CPersistentAlignment& item)
{
    unsigned char label[256] = {};
    item.GetData()->GetLabelText(255, label);
    return std::string(reinterpret_cast<const char*>(label + 1), label[0]);
}

} // namespace

// There is no second criterion here: items with the same sort order compare as equal, and a stable
// sort leaves them in their present order.
std::int16_t CPersistentAlignment::CompareOrderIndex(CPersistentAlignment& a, CPersistentAlignment& b)
{
    return Sign(std::int64_t(a.GetRecord()->GetSortOrder()) - b.GetRecord()->GetSortOrder());
}

std::int16_t CPersistentAlignment::CompareNames(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    unsigned char nameA[256] = {};
    unsigned char nameB[256] = {};
    a.GetRecord()->GetName(255, nameA);
    b.GetRecord()->GetName(255, nameB);
    return CompareString(nameA, nameB, nullptr);
}

// Newest first, because a's date is subtracted from b's; equal dates fall back to the names.
std::int16_t CPersistentAlignment::CompareModificationDates(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    const std::int16_t later = Sign(std::int64_t(b.GetRecord()->GetModificationDate()) - a.GetRecord()->GetModificationDate());
    return later != 0 ? later : CompareNames(a, b);
}

// Larger keys come first. The keys are the cached ones that ComputeChildSortKey writes, so they
// must be brought up to date before sorting.
std::int16_t CPersistentAlignment::CompareSortKeys(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    auto key = [](CPersistentAlignment& item) {
        std::int32_t value = item.fSortKey;
        // An item with a numbering reference is lifted by 10000: a contig with key 15 ranks as
        // 10015, ahead of one with holes and key 10005. The key 32000 that marks a freezer is left
        // as it is.
        if (value != 32000 && item.GetData()->GetNumberingReference())
            value += 10000;
        return value;
    };
    const std::int16_t larger = Sign(std::int64_t(key(b)) - key(a));
    return larger != 0 ? ShiftReversed(larger) : CompareNames(a, b);
}

std::int16_t CPersistentAlignment::CompareKindKeys(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    // Ascending keys put childless items that are not complemented first, then complemented ones,
    // then items with children.
    auto key = [](CPersistentAlignment& item) {
        return item.CountChildren() > 0 ? 10 : std::int32_t(item.GetRecord()->GetComplemented() == 1 ? 1 : 0);
    };
    const std::int16_t order = Sign(std::int64_t(key(a)) - key(b));
    return order != 0 ? order : CompareNames(a, b);
}

std::int16_t CPersistentAlignment::CompareMIDs(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    std::string midA = a.GetMID();
    std::string midB = b.GetMID();
    for (std::string* text : {&midA, &midB})
        for (char& c : *text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    const int order = midA.compare(midB);
    return order != 0 ? ShiftReversed(Sign(order)) : CompareNames(a, b);
}

std::int16_t CPersistentAlignment::CompareLabels(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    const auto [order, decided] = CompareOptionalTexts(LabelOf(a), LabelOf(b));
    return decided ? ShiftReversed(order) : CompareNames(a, b);
}

std::int16_t CPersistentAlignment::CompareNotes(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    // The cut to 255 bytes keeps the lengths within the 16-bit parameters of CompareText; notes
    // that differ only after that fall back to the names.
    const std::string notesA = a.GetData()->GetNotes().substr(0, 255);
    const std::string notesB = b.GetData()->GetNotes().substr(0, 255);
    if (notesA.empty() && notesB.empty())
        return CompareNames(a, b);
    if (notesA.empty() || notesB.empty())
        return ShiftReversed(notesA.empty() ? 1 : -1);
    const std::int16_t order = CompareText(notesA.data(), notesB.data(), std::int16_t(notesA.size()), std::int16_t(notesB.size()), nullptr);
    return order != 0 ? ShiftReversed(order) : CompareNames(a, b);
}

// Items without confidences are put first, then the refrigerator, then rated reads by falling
// share of good bases. The group tests return before Shift is asked for, so Shift turns round only
// the shares.
std::int16_t CPersistentAlignment::CompareQuality(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    const bool ratedA = a.GetData()->HasConfidences();
    const bool ratedB = b.GetData()->HasConfidences();
    if (!ratedA)
        return -1;
    if (!ratedB)
        return 1;
    if (a.GetRecord()->IsRefrigerator())
        return -1;
    if (b.GetRecord()->IsRefrigerator())
        return 1;
    // The key has three states: kNone means nothing was counted up front and the share is worked
    // out now, kShare means the cached share holds, and kNoShare means it was tried and there is
    // none. The last keeps SortChildren's failed attempts from being repeated at each comparison.
    auto goodShare = [](CPersistentAlignment& item, double& share) {
        if (item.fQualityKey == QualityKey::kNone)
            return item.ComputeQualityShare(share);
        share = item.fQualityShare;
        return item.fQualityKey == QualityKey::kShare;
    };
    double shareA = 0;
    double shareB = 0;
    // When either share is missing or both are equal, the longer item goes first, and after that
    // the names decide.
    if (goodShare(a, shareA) && goodShare(b, shareB) && shareA != shareB)
        return ShiftReversed(shareA > shareB ? -1 : 1);
    return CompareDisplayLengths(a, b);
}

// Gives the percentage of bases that are not of low confidence, or false when there is no length
// to divide by. It divides by the cached fDisplayLength, so CacheDisplayLength must have run for
// the item.
bool CPersistentAlignment::ComputeQualityShare(double& share)
{
    std::int32_t low = 0;
    std::int32_t unrated = 0;
    CountLowQuality(0, GetData()->GetStoredLength(false), GetDefaultLowConfidence(), low, unrated);
    // In a contig, columns without a confidence leave the total. With 1000 columns, 200 unrated
    // and 40 low, a contig gets 760 of 800, or 95 percent, while a read gets 960 of 1000, or 96.
    std::int32_t length = fDisplayLength;
    if (IsContig())
        length -= unrated;
    if (length == 0)
        return false;
    share = double(length - low) / double(length) * 100.0;
    return true;
}

// Leftmost first, and the shorter first among items with the same offset. Names are not consulted,
// so items equal in both keep their present order in a stable sort.
std::int16_t CPersistentAlignment::CompareOffsets(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    const std::int16_t offsets = Sign(std::int64_t(a.GetData()->GetOffset()) - b.GetData()->GetOffset());
    if (offsets != 0)
        return offsets;
    // The whole lengths: as 16-bit values a 40,000-base item would sort before a 100-base one.
    return Sign(std::int64_t(a.GetData()->GetStoredLength(false)) - b.GetData()->GetStoredLength(false));
}

// Lower stamps come first and a stamp of 0 goes behind the others; equal stamps, including two
// zeros, are ordered by offset.
std::int16_t CPersistentAlignment::CompareSelectionStamps(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    const std::int32_t stampA = a.fSelectionStamp;
    const std::int32_t stampB = b.fSelectionStamp;
    if (stampA == stampB)
        return CompareOffsets(a, b);
    if (stampA == 0)
        return 1;
    if (stampB == 0)
        return -1;
    return Sign(std::int64_t(stampA) - stampB);
}

// Longest first, by the lengths that CacheDisplayLength stored rather than the current ones.
std::int16_t CPersistentAlignment::CompareDisplayLengths(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    const std::int16_t longer = Sign(std::int64_t(b.fDisplayLength) - a.fDisplayLength);
    return longer != 0 ? longer : CompareNames(a, b);
}

std::int16_t CPersistentAlignment::CompareStrands(CPersistentAlignment& a, CPersistentAlignment& b)
{
    if (&a == &b)
        return 0;
    const std::int16_t strands = Sign(std::int64_t(a.GetRecord()->GetComplemented()) - b.GetRecord()->GetComplemented());
    return strands != 0 ? strands : CompareOffsets(a, b);
}

// With renumber set, the children are moved into the order the comparison gives; notify then
// announces the change. Fewer than two children leave nothing to do, and no notice is sent.
void CPersistentAlignment::SortChildren(Comparison comparison, bool notify, bool renumber)
{
    if (CountChildren() < 2)
        return;
    // The copy holds counted references, so the items stay alive while the container's own list is
    // rearranged.
    std::vector<HXCounted<CPersistentAlignment>> children = CopyChildList();
    // The same comparison runs on keys counted up front, so the order and its ties stay as they were.
    const bool keyed = comparison == &CPersistentAlignment::CompareQuality;
    // Clearing in a destructor covers each way out of the function, exceptions included. A key
    // left behind would make a later CompareQuality use a share from before an edit.
    struct ForgetKeys {
        std::vector<HXCounted<CPersistentAlignment>>* items;
        ~ForgetKeys()
        {
            if (items)
                for (auto& item : *items)
                    item->fQualityKey = QualityKey::kNone;
        }
    } forget{keyed ? &children : nullptr};
    // Working out a share reads the bases and confidences of the whole item, so it is done once
    // per child here instead of in each comparison.
    if (keyed)
        for (auto& child : children) {
            // Only rated reads outside the refrigerator ever reach the share in the comparison.
            if (!child->GetData()->HasConfidences() || child->GetRecord()->IsRefrigerator())
                continue;
            double share = 0;
            const bool known = child->ComputeQualityShare(share);
            child->fQualityShare = share;
            child->fQualityKey = known ? QualityKey::kShare : QualityKey::kNoShare;
        }
    // Sorting the places rather than the items gives the same comparisons in the same sequence,
    // and leaves each item's place before the sort at hand for the moves below.
    const std::vector<std::size_t> order = SortedPlaces(children, comparison);
    if (renumber) {
        // Each item moves to the front of the items not yet placed, which keep their first order
        // behind the placed ones: its place now is the target plus the unplaced items that stood
        // before it. A Fenwick tree over the first places counts those in log K, where a search of
        // the list for each item made the moves quadratic.
        const std::size_t count = order.size();
        std::vector<std::int32_t> unplaced(count + 1, 0);
        // Builds the tree in one pass: each node starts with its own 1 and hands its sum to its
        // parent. For four items, nodes 1 to 4 become 1, 2, 1 and 4. Nodes count from 1, places
        // from 0.
        for (std::size_t node = 1; node <= count; ++node) {
            unplaced[node] += 1;
            if (const std::size_t parent = node + (node & -node); parent <= count)
                unplaced[parent] += unplaced[node];
        }
        auto unplacedBefore = [&](std::size_t place) {
            std::int32_t sum = 0;
            for (std::size_t node = place; node > 0; node -= node & -node)
                sum += unplaced[node];
            return sum;
        };
        // Each move would number again every item after its place: the numbers are written once,
        // when the hold ends after the moves (a reference assembly sorts its contig of thousands of
        // reads at every join, and each move numbered all the reads behind it again).
        const ChildNumberingHold numbering(fData.Get());
        for (std::size_t target = 0; target < count; ++target) {
            const std::size_t first = order[target];
            CPersistentAlignmentData* data = children[first]->GetData();
            // For children A, B, C wanted as C, A, B, the first places are 2, 0, 1. C has two
            // unplaced items before it and moves from 3 to 1; A is then found at 2 and B at 3, and
            // neither moves.
            std::int32_t from = std::int32_t(target) + 1 + unplacedBefore(first);
            // The computed place is checked against the container's list, and the list is searched
            // when the two disagree.
            if (from > fData->Children().GetCount() || fData->Children().GetAt(from) != data)
                from = fData->Children().IndexOf(data);
            // An item already in its place is left alone: a move marks the container modified, and
            // a list sorted again in the order it shows (every switch to the list view) changes
            // nothing that is saved.
            if (from != std::int32_t(target) + 1)
                fData->MoveChild(from, std::int32_t(target) + 1);
            // The item leaves the tree even when it was not moved; otherwise later items would
            // still count it as standing before them.
            for (std::size_t node = first + 1; node <= count; node += node & -node)
                unplaced[node] -= 1;
        }
        fData->RenumberChildren();
    }
    // The numbering hold ended with the block above, so whoever receives this notice finds the new
    // numbers already written.
    if (notify) {
        ChangeNotice notice;
        notice.tag = NoticeTag::kSortedChildren;
        BroadcastChange(ChangeCode::kContents, nullptr, &notice);
    }
}

// Entry n of the result is the place in items, counted from 0, of the item that belongs at n.
// Nothing is moved here, and ties keep their order because both sorts are stable.
std::vector<std::size_t> CPersistentAlignment::SortedPlaces(const std::vector<HXCounted<CPersistentAlignment>>& items,
                                                            Comparison comparison)
{
    std::vector<std::size_t> order(items.size());
    for (std::size_t place = 0; place < order.size(); ++place)
        order[place] = place;
    if (comparison == &CPersistentAlignment::CompareNames) {
        // CompareNames on the names read up front: the same texts in the same comparison, so the
        // order and its ties stay as they were (two places never hold the same item).
        std::vector<std::array<unsigned char, 256>> names(items.size());
        for (std::size_t place = 0; place < items.size(); ++place) {
            names[place].fill(0);
            items[place]->GetRecord()->GetName(255, names[place].data());
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return CompareString(names[x].data(), names[y].data(), nullptr) < 0;
        });
        return order;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return comparison(*items[x], *items[y]) < 0; });
    return order;
}

// Hands the whole order to the container in one call, unlike SortChildren's single moves, and
// sends no notice itself. No quality keys are counted up front either, so CompareQuality would
// work out shares at each comparison.
void CPersistentAlignment::ReorderChildren(Comparison comparison)
{
    if (CountChildren() < 2)
        return;
    const std::vector<HXCounted<CPersistentAlignment>> children = CopyChildList();
    // These are bare pointers; the counted references in children keep the items alive until the
    // call below is done.
    std::vector<CPersistentAlignment*> order;
    order.reserve(children.size());
    for (const std::size_t place : SortedPlaces(children, comparison))
        order.push_back(children[place].Get());
    // The container is marked modified and its numbering reference dropped only when the call
    // reports true.
    if (fData->ReorderChildren(order)) {
        fData->SetModified(2);
        fData->ForgetNumberingReference();
    }
}

// The key is the index into the table below, so the table's order must match the numbers callers
// use. Entry 0 is a placeholder that the range check keeps from being reached. Key 5 compares
// cached lengths, which have to be fresh before the call.
void CPersistentAlignment::SortChildrenBy(std::int32_t key, bool renumber)
{
    static constexpr Comparison kByKey[] = {nullptr,         CompareModificationDates, CompareNames,
                                            CompareOffsets,  CompareSelectionStamps,   CompareDisplayLengths,
                                            CompareStrands,  CompareAssemblyHandles};
    if (key < 1 || key > 7)
        return;
    if (key == 6)
        fData->SettleAllChildren();
    SortChildren(kByKey[key], true, renumber);
}

// A freezer gets the largest integer in place of its length, which puts it first when sorting by
// length.
std::int32_t CPersistentAlignment::CacheDisplayLength(CPersistentAlignment& item)
{
    item.fDisplayLength = item.GetData()->IsFreezer() ? std::numeric_limits<std::int32_t>::max()
                                                      : item.GetData()->GetStoredLength(false);
    return item.fDisplayLength;
}

void CPersistentAlignment::CacheChildDisplayLengths()
{
    for (std::int32_t index = 1; index <= CountChildren(); ++index)
        (void)CacheDisplayLength(*GetChild(index));
}

// Fills the key that CompareSortKeys reads: 1 or 2 for an item that is no contig, 10 plus the
// number of children for a contig, 10000 plus that number for one with holes, and 32000 for a
// freezer. Five children give 15, or 10005 with holes.
std::int16_t CPersistentAlignment::ComputeChildSortKey(CPersistentAlignment& item)
{
    if (item.GetData()->IsFreezer())
        item.fSortKey = 32000;
    else if (!item.IsContig())
        item.fSortKey = item.GetData()->HasOriginalData() ? 2 : 1;
    else {
        ContigLayout layout;
        (void)item.CheckContigLayout(layout);
        // DescribeKind reads this flag to choose its text, so the contig's description is as
        // current as the last run of this method.
        item.SetDisplayFlag(0x20, layout.holes);
        item.fSortKey = std::int16_t((layout.holes ? 10000 : 10) + item.CountChildren());
    }
    return item.fSortKey;
}

// Checks whether the children cover the contig from end to end, and whether the unselected ones
// would still do so alone. Returns true when at least one of the four findings holds; a contig
// without children gives false with a default layout.
bool CPersistentAlignment::CheckContigLayout(ContigLayout& layout)
{
    layout = ContigLayout();
    if (CountChildren() == 0)
        return false;
    std::vector<CPersistentAlignment*> children;
    for (std::int32_t index = 1; index <= CountChildren(); ++index)
        children.push_back(GetChild(index));
    // The hole test compares each start with the furthest end so far, which works only when the
    // children are visited by rising offset.
    std::stable_sort(children.begin(), children.end(),
                     [](auto* x, auto* y) { return x->GetData()->GetOffset() < y->GetData()->GetOffset(); });
    const std::int64_t length = fData->GetStoredLength(false);
    std::int64_t smallestStart = std::numeric_limits<std::int64_t>::max();
    std::int64_t largestEnd = std::numeric_limits<std::int64_t>::min();
    std::int64_t unselectedStart = std::numeric_limits<std::int64_t>::max();
    std::int64_t unselectedEnd = std::numeric_limits<std::int64_t>::min();
    bool first = true;
    bool firstUnselected = true;
    bool anyUnselected = false;
    for (CPersistentAlignment* child : children) {
        const std::int64_t start = child->GetData()->GetOffset();
        const std::int64_t end = start + child->GetData()->GetStoredLength(false) - 1;
        // Ends are inclusive: after a child ending at column 99, a start at 100 still joins, while
        // 101 leaves column 100 uncovered. The first child has nothing before it to be compared
        // with.
        if (!first && start > largestEnd + 1)
            layout.holes = true;
        first = false;
        smallestStart = std::min(smallestStart, start);
        // The maximum matters when a short child lies inside a longer one; its own end would
        // otherwise report a hole that the longer child covers.
        largestEnd = std::max(largestEnd, end);
        const bool selected = fSelectedChildren.Contains(child);
        if (!selected) {
            anyUnselected = true;
            if (!firstUnselected && start > unselectedEnd + 1)
                layout.unselectedHoles = true;
            firstUnselected = false;
            unselectedStart = std::min(unselectedStart, start);
            unselectedEnd = std::max(unselectedEnd, end);
        }
    }
    layout.ends = smallestStart > 0 || largestEnd < length - 1;
    // With each child selected nothing would remain, which counts as missing ends.
    layout.unselectedEnds = !anyUnselected || unselectedStart > 0 || unselectedEnd < length - 1;
    return layout.ends || layout.holes || layout.unselectedEnds || layout.unselectedHoles;
}

// Counts bases at or below the threshold and bases without a confidence; no base is in both
// counts. A range not wholly inside the item gives zeros and is not shortened to fit.
void CPersistentAlignment::CountLowQuality(std::int32_t start, std::int32_t count, std::uint8_t threshold, std::int32_t& low,
                                           std::int32_t& unrated)
{
    low = 0;
    unrated = 0;
    if (start < 0 || count <= 0 || std::int64_t(start) + count > fData->GetStoredLength(false))
        return;
    std::vector<std::uint8_t> bases(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> confidences(static_cast<std::size_t>(count));
    (void)fData->ReadBases(bases.data(), start, count, false);
    fData->ReadConfidences(start, count, confidences.data(), false);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        // The value 255 stands for no confidence. With a threshold of 20, a confidence of 20 is
        // low and 21 is not. Codes whose top two bits are 10, which CountBaseComposition counts as
        // edited, are never low.
        if (confidences[i] == 255)
            ++unrated;
        else if (confidences[i] <= threshold && (bases[i] & 0xC0) != 0x80)
            ++low;
    }
}

namespace {

constexpr short kItemKindStrings = 2080;

// The resource text is a Pascal string whose length is in byte 0; entries of a string list are
// counted from 1.
std::string ItemKindText(short entry)
{
    Str255 text = {};
    GetIndString(text, kItemKindStrings, entry);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

} // namespace

std::string CPersistentAlignment::DescribeKind()
{
    if (fData->IsFreezer())
        return ItemKindText(10);
    std::string text;
    if (GetKind() == 1) {
        text = ItemKindText(9);
    } else if (CountChildren() == 0) {
        // Entry 13 stands unless the original data has a trace; then the source format picks the
        // entry, with formats 1 and 4 sharing one and unknown formats taking 21.
        short entry = 13;
        if (COriginalData* original = fData->HasOriginalData() ? fData->GetOriginalData() : nullptr; original && original->HasTrace()) {
            switch (original->GetDBRecord()->GetSourceFormat()) {
            case 1: entry = 24; break;
            case 2: entry = 22; break;
            case 3: entry = 23; break;
            case 4: entry = 24; break;
            default: entry = 21; break;
            }
        }
        text = ItemKindText(entry);
    } else {
        // A contig flagged as having holes gets a fixed text; otherwise the number of children is
        // appended.
        text = (fDisplayFlags & 0x20) ? ItemKindText(11) : ItemKindText(12) + std::to_string(CountChildren());
    }
    // A contig gets the prefix when it has a numbering reference, a read when it is the reference
    // sequence itself. A freezer has returned before this and never gets it.
    const bool reference = IsContig() ? fData->GetNumberingReference() != nullptr : fData->IsReferenceSequence();
    return reference ? "Ref: " + text : text;
}

std::string CPersistentAlignment::DescribeOrigin()
{
    if (fData->IsOriginalDataView())
        return ItemKindText(15);
    return ItemKindText(fData->GetOriginalDataViewData() ? 16 : 17);
}

// A stored file name takes precedence. Without one, the source kind itself serves as the entry
// number in the list of type names, and kind 0 gives an empty text.
std::string CPersistentAlignment::GetSourceText()
{
    if (fData->IsFreezer())
        return "na";
    const std::int16_t kind = GetRecord()->GetSourceKind();
    if (kind == 0)
        return {};
    unsigned char name[256] = {};
    if (fData->GetSourceFileName(name))
        return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    constexpr short kSourceTypeStrings = 1040;
    Str255 text = {};
    GetIndString(text, kSourceTypeStrings, kind);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The second text is filled only for an item of kind 1, with the number of contigs among its
// direct children; in the other cases it comes back empty, so callers need not clear it.
std::string CPersistentAlignment::DescribeContents(std::string* second)
{
    if (second)
        second->clear();
    if (GetKind() == 1) {
        const std::string text = InsertThousandsSeparators(std::to_string(fData->CountFragments())) + " DNA fragments";
        if (second) {
            std::int32_t contigs = 0;
            for (std::int32_t index = 1; index <= CountChildren(); ++index)
                contigs += GetChild(index)->IsContig() ? 1 : 0;
            *second = std::to_string(contigs) + " contigs\r";
        }
        return text;
    }
    if (fData->IsFreezer()) {
        const std::int32_t children = CountChildren();
        return "(" + std::to_string(children) + " item" + (children == 1 ? "" : "s") + ")";
    }
    // A contig that reads length 0 with reads in it has never had its length worked out; it is
    // described by the length that working it out gives, without storing it, so that drawing a
    // list or printing one never changes the project.
    std::int32_t length = fData->GetStoredLength(false);
    if (length == 0 && fData->IsContig())
        length = fData->ContigLengthOfChildren();
    return std::to_string(length) + " BPs";
}

// Looks at the direct parent alone; an item with no parent, or in one that is neither of kind 1
// nor a contig, gets an empty text.
std::string CPersistentAlignment::DescribeLocation()
{
    CPersistentAlignment* parent = GetParent();
    if (!parent || GetKind() == 1)
        return {};
    if (parent->GetKind() == 1)
        return "In project window.";
    if (parent->IsContig())
        return "In contig " + parent->GetName() + ".";
    return {};
}

// Compares the handle texts byte by byte, so case matters and "a10" comes before "a2". Items with
// the text EMPTY are put first, whether or not Shift is held.
std::int16_t CPersistentAlignment::CompareAssemblyHandles(CPersistentAlignment& a, CPersistentAlignment& b)
{
    const std::uint16_t active = GetEffectiveActiveHandle();
    const std::string textA = ::GetAssemblyHandle(a, active).GetValue();
    const std::string textB = ::GetAssemblyHandle(b, active).GetValue();
    if (textA == "EMPTY")
        return -1;
    if (textB == "EMPTY")
        return 1;
    if (const int order = textA.compare(textB); order != 0)
        return ShiftReversed(Sign(order));
    // Equal handles fall back to the layout order inside a contig and to the sort keys elsewhere.
    // Only a's parent is looked at, so both items are taken to be siblings.
    CPersistentAlignment* parent = a.GetParent();
    return parent && parent->IsContig() ? CompareOffsets(a, b) : CompareSortKeys(a, b);
}

std::string CPersistentAlignment::GetSampleName()
{
    if (GetKind() != ItemKind::kFragment || !GetData()->HasOriginalData())
        return {};
    COriginalData* original = GetData()->GetOriginalData();
    if (!original)
        return {};
    char name[256] = {};
    original->GetDBRecord()->GetSampleName(name, sizeof name);
    // The zeroed buffer and the limit of 255 bound the text even if the name fills the buffer
    // without a terminator.
    return std::string(name, ::strnlen(name, 255));
}

// Items without a sample name go last, or first with Shift; equal names, including two empty ones,
// are ordered by item name.
std::int16_t CPersistentAlignment::CompareSampleNames(CPersistentAlignment& a, CPersistentAlignment& b)
{
    const auto [order, decided] = CompareOptionalTexts(a.GetSampleName(), b.GetSampleName());
    return decided ? ShiftReversed(order) : CompareNames(a, b);
}
