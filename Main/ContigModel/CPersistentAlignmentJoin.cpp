// Joining two items into a new contig, splitting a contig at its coverage breaks, splitting a
// fragment after a base, trimming a contig to its reference sequence, and the small measures of a
// contig's layout.
//
// A join prepares everything that can fail (the new contig and the gap placement) before it
// changes either source, so a failed join leaves both sources as they were.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/CountedBuffer.h"
#include "Main/UIExtensions/PairwiseGapAligner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace {

// Size of a gap list in 32-bit entries. Entry 0 holds the number of gaps and the columns follow
// from entry 1.
constexpr std::int32_t kGapListEntries = 4010;

// The end is exclusive: an item at offset 10 with 5 bases ends at 15, its last base being in
// column 14.
std::int32_t EndOf(CPersistentAlignment& item)
{
    return item.GetData()->GetOffset() + item.GetData()->GetStoredLength(false);
}

// The project's contig counter, raised by one; projects without a header record (the scratch
// database) count in memory.
std::int32_t NextContigNumber(CHXNeoDatabase* database)
{
    // Static, so the count is shared by the databases without a stored header and lasts as long as
    // the process; the first number given out is 1.
    static std::int32_t unsavedCounter = 0;
    if (database && database->HasDatabase()) {
        auto header = database->FindProjectHeaderRecord();
        if (header && header->IsStored()) {
            header->IncrementContigCounter();
            // The raised counter is stored at once, before the number is used for a name.
            header->Store(*database);
            return header->GetContigCounter();
        }
    }
    return ++unsavedCounter;
}

// Owns one counted buffer and frees it on every way out, also when the aligner's result is thrown
// as an exception. Copying is disabled because two owners would free the same buffer.
struct CountedList {
    std::int32_t* entries = nullptr;
    CountedList() : entries(static_cast<std::int32_t*>(AllocCountedBuffer(kGapListEntries * 4, true))) {}
    ~CountedList() { FreeCountedBuffer(entries); }
    CountedList(const CountedList&) = delete;
    CountedList& operator=(const CountedList&) = delete;
};

// The bases that stand for an item in the gap placement: a contig with a reference sequence is
// its consensus with the reference's bases written over it at the reference's offset.
std::vector<std::uint8_t> StandInBases(CPersistentAlignment& item)
{
    std::vector<std::uint8_t> bases = item.GetData()->GetKeptBases();
    if (item.IsContig()) {
        if (CPersistentAlignmentData* reference = item.GetData()->GetNumberingReference()) {
            const std::vector<std::uint8_t> referenceBases = reference->GetKeptBases();
            for (std::size_t i = 0; i < referenceBases.size(); ++i) {
                const std::int64_t column = std::int64_t(reference->GetOffset()) + std::int64_t(i);
                // Reference bases outside the consensus are skipped. With a reference at offset
                // -2, its bases 0 and 1 are dropped and base 2 lands in column 0.
                if (column >= 0 && column < std::int64_t(bases.size()))
                    bases[std::size_t(column)] = referenceBases[i];
            }
        }
    }
    return bases;
}

// One gap column into an item: a contig takes it into its children too.
void InsertOneGapColumn(CPersistentAlignment& item, std::int32_t column)
{
    CPersistentAlignmentData& data = *item.GetData();
    if (item.CountChildren() > 0) {
        data.InsertGapColumns(column, 1);
        return;
    }
    const std::uint8_t gap = BaseCode::kGap;
    bool featuresChanged = false;
    // A nonzero result means the base was not inserted, so it is raised as an exception instead of
    // letting the caller count a gap that is not there.
    if (data.InsertBases(255, &gap, column, 1, featuresChanged, false, nullptr, true) != 0)
        throw CException(10011);
    data.SetModified(2);
}

} // namespace

// Returns true when the text departs from the counter pattern and false while it fits, so callers
// read true as a name given by a person. "Contig[0012]" gives false; "Contig[12]" gives true,
// because the bracket arrives where the third digit is due. A text that ends partway through the
// pattern also counts as fitting.
bool IsDefaultContigName(const char* text)
{
    // The counter is padded to four digits and keeps counting past them, so a project past its
    // 9,999th contig names Contig[10000]: that is the program's own name too, not one a person gave.
    static const char kPattern[] = "Contig[****]";
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* t = text;
    for (const char* p = kPattern; *t != 0 && *p != 0; ++p) {
        if (*p == '*') {
            if (!isDigit(*t))
                return true;
            ++t;
            // At the last asterisk any further digits are consumed too, so for Contig[10000] the
            // fifth digit is gone before the closing bracket is compared.
            if (p[1] != '*')
                while (isDigit(*t))
                    ++t;
        } else if (*t++ != *p) {
            return true;
        }
    }
    return false;
}

// Orders items by their exclusive right ends. Equal ends compare as 0, which lets a stable sort
// keep their earlier order.
std::int32_t CompareChildEnds(CPersistentAlignment& item, CPersistentAlignment& other)
{
    const std::int32_t mine = EndOf(item);
    const std::int32_t theirs = EndOf(other);
    return mine > theirs ? 1 : mine < theirs ? -1 : 0;
}

// Stores the contig's complement flag as its preferred strand; 2 means no preference and is what a
// non-contig gets. JoinContigs and AutoOrientContig rely on this meaning.
void CPersistentAlignment::RememberOrientation()
{
    fRememberedStrand = IsContig() ? GetRecord()->GetComplemented() : 2;
}

// Gives the merged contig the name and creation date of one source, or a new counter name when
// neither has children. It counts the sources' children, so it must run before they are absorbed.
void CPersistentAlignment::NameMergedContig(CPersistentAlignment& merged, CPersistentAlignment* a, CPersistentAlignment* b)
{
    const std::int32_t countA = a ? a->CountChildren() : 0;
    const std::int32_t countB = b ? b->CountChildren() : 0;
    std::string name;
    if (countA == 0 && countB == 0) {
        char text[32];
        std::snprintf(text, sizeof text, "Contig[%04d]", NextContigNumber(merged.GetData()->GetDatabase()));
        name = text;
    } else {
        CPersistentAlignment* winner = nullptr;
        if (countA > 0 && countB == 0) {
            winner = a;
        } else if (countB > 0 && countA == 0) {
            winner = b;
        } else {
            const std::string nameA = a->GetName();
            const std::string nameB = b->GetName();
            const bool userA = IsDefaultContigName(nameA.c_str());
            const bool userB = IsDefaultContigName(nameB.c_str());
            const std::uint32_t dateA = a->GetRecord()->GetCreationDate();
            const std::uint32_t dateB = b->GetRecord()->GetCreationDate();
            // A name given by a person beats a counter name. Between two given names the source
            // with more children wins, then the older one. Between two counter names the lower
            // text wins, so Contig[0003] is kept over Contig[0007] whatever their sizes, and
            // identical names fall back to the older date.
            if (userA != userB)
                winner = userA ? a : b;
            else if (userA)
                winner = countA != countB ? (countA > countB ? a : b) : (dateA <= dateB ? a : b);
            else if (nameA != nameB)
                winner = nameA < nameB ? a : b;
            else
                winner = dateA <= dateB ? a : b;
        }
        name = winner->GetName();
        // Taking over the date as well lets the merged contig keep its age when a later join
        // compares dates.
        merged.GetRecord()->SetCreationDate(winner->GetRecord()->GetCreationDate());
        merged.Touch(nullptr);
    }
    if (name.size() > 31)
        name.resize(31);
    merged.Rename(name, true);
}

// Moves the children of a contig that is itself a child of this one up into this contig, then
// removes the emptied source. A source without children is a fragment and stays where it is as a
// direct child.
void CPersistentAlignment::AbsorbContig(CPersistentAlignment& source)
{
    if (source.CountChildren() == 0)
        return;
    // The copied list holds the children by counted handles, so they survive leaving the source
    // before this contig takes them in.
    std::vector<HXCounted<CPersistentAlignment>> children = source.CopyChildList();
    const std::int32_t shift = source.GetData()->GetOffset();
    // Child offsets are relative to their contig. A child at 5 in a source placed at 30 becomes 35
    // here.
    for (auto& child : children)
        child->GetData()->SetOffset(child->GetData()->GetOffset() + shift);
    // All of them leave the source at once (see RemoveAllChildren), then come in in their order.
    if (!source.fSelectedChildren.empty()) {
        std::unordered_set<const CPersistentAlignment*> leaving;
        for (const auto& child : children)
            leaving.insert(child.Get());
        source.fSelectedChildren.EraseIf([&](const CPersistentAlignment* selected) { return leaving.count(selected) > 0; });
    }
    // The selection had to be cleared of the leaving children first, since it holds plain pointers
    // to them.
    source.GetData()->RemoveAllChildren();
    for (auto& child : children)
        UpdatePlacement(*child);
    for (auto& child : children)
        AppendChild(child.Get(), false, true);
    const std::string notes = source.GetData()->GetNotes();
    if (!notes.empty())
        AppendNotes(notes.data(), std::int32_t(notes.size()));
    // Keeps the source alive while RemoveChild takes it out of this contig.
    HXCounted<CPersistentAlignment> hold = HXCounted<CPersistentAlignment>::Share(&source);
    RemoveChild(&source, false, true);
}

// Places both sources by their offsets in one shared coordinate system, puts matching gaps into
// them and merges them into a new contig. Contig sources give up their children to it; fragment
// sources become its children themselves. The order matters: gaps and starts are settled first,
// then the name, then the parents change, and the consensus is written last.
CPersistentAlignment* CPersistentAlignment::JoinContigs(CPersistentAlignment& a, std::int32_t aOffset, CPersistentAlignment& b,
                                                        std::int32_t bOffset)
{
    // Both sources are taken out of their parents further down before the new contig accepts them;
    // these handles keep them alive in between.
    HXCounted<CPersistentAlignment> holdA = HXCounted<CPersistentAlignment>::Share(&a);
    HXCounted<CPersistentAlignment> holdB = HXCounted<CPersistentAlignment>::Share(&b);
    const std::int32_t countA = a.CountChildren();
    const std::int32_t countB = b.CountChildren();

    // Everything that can fail comes first: the new contig and the gap lists.
    HXCounted<CPersistentAlignment> merged =
        HXCounted<CPersistentAlignment>::Adopt(NewContig(a.GetData()->GetDatabase()));
    const bool bLater = bOffset >= aOffset;
    CPersistentAlignment& later = bLater ? b : a;
    CPersistentAlignment& earlier = bLater ? a : b;
    const std::int32_t laterStart = bLater ? bOffset : aOffset;
    const std::int32_t earlierStart = bLater ? aOffset : bOffset;
    // Never positive. Adding it to a column of the earlier item gives the column in the later
    // item's coordinates: for starts 0 and 120 it is -120, so column 150 of the earlier item is
    // column 30 of the later one.
    const std::int32_t d = earlierStart - laterStart;
    CountedList laterList;
    CountedList earlierList;
    {
        const std::vector<std::uint8_t> x = StandInBases(later);
        const std::vector<std::uint8_t> y = StandInBases(earlier);
        const std::int16_t result = PairwiseGapAligner(x.data(), std::int32_t(x.size()), laterList.entries, y.data(),
                                                       std::int32_t(y.size()), d, earlierList.entries);
        if (result != 0)
            throw CException(result);
    }

    // A fragment without experimental data keeps its bases as such before they take gaps.
    for (CPersistentAlignment* source : {&a, &b})
        if (source->CountChildren() == 0)
            source->GetData()->SaveOriginalData(DataKind::kBases, *CAmbiguityMgr::Instance());

    // From here the two offsets count the leading shifts made by the gap loop. They are added to
    // the given offsets afterwards, so an old offset left in them would displace the item.
    a.GetData()->SetOffset(0);
    b.GetData()->SetOffset(0);
    // Apply the lists from their last (smallest) entries, each later entry moved by the gaps
    // already inserted into the same item; the smaller column goes first, Y first on ties.
    {
        std::int32_t xLeft = laterList.entries[0];
        std::int32_t yLeft = earlierList.entries[0];
        std::int32_t xInserted = 0;
        std::int32_t yInserted = 0;
        while (xLeft > 0 || yLeft > 0) {
            // Both columns are expressed in the later item's coordinates so they can be compared.
            // The inserted counts move each entry by the gaps already put in front of it.
            const std::int32_t m = xLeft > 0 ? laterList.entries[xLeft] + xInserted : 0;
            const std::int32_t t = yLeft > 0 ? earlierList.entries[yLeft] + yInserted + d : 0;
            const bool applyY = yLeft > 0 && (xLeft == 0 || m >= t);
            if (applyY) {
                // A gap inside the shared range is inserted at the item's own column, t - d. With
                // d = -120, entry 150 gives t = 30 and goes in at 150; entry 100 gives t = -20,
                // lies before the later item's start, and moves the whole earlier item right by
                // one instead. Such a shift inserts no base, so it does not raise the inserted
                // count.
                if (t > 0) {
                    InsertOneGapColumn(earlier, t - d);
                    ++yInserted;
                } else {
                    earlier.GetData()->SetOffset(earlier.GetData()->GetOffset() + 1);
                }
                --yLeft;
            } else {
                // The same rule for the later item: an entry at column 0 or below moves the item,
                // a higher one puts a gap into it.
                if (m > 0) {
                    InsertOneGapColumn(later, m);
                    ++xInserted;
                } else {
                    later.GetData()->SetOffset(later.GetData()->GetOffset() + 1);
                }
                --xLeft;
            }
        }
    }

    std::int32_t startA = aOffset + a.GetData()->GetOffset();
    std::int32_t startB = bOffset + b.GetData()->GetOffset();
    // Makes the leftmost source start at column 0. Starts of 7 and 3 become 4 and 0.
    const std::int32_t lowest = std::min(startA, startB);
    startA -= lowest;
    startB -= lowest;
    // The sources' consensus bases, read before the contig sources are absorbed.
    const std::vector<std::uint8_t> basesA = a.GetData()->GetKeptBases();
    const std::vector<std::uint8_t> basesB = b.GetData()->GetKeptBases();

    // Has to come before the absorption below, which empties the contig sources and would make
    // both look like fragments to the naming rule.
    NameMergedContig(*merged, &a, &b);
    AddChild(merged.Get(), 1, false);

    // Swaps the remembered strand, 0 for 1 and 1 for 0, of a source that is complemented now, so
    // that the two can be compared below. The value 2 has no opposite and is left alone.
    for (CPersistentAlignment* source : {&a, &b})
        if (source->fRememberedStrand != 2 && source->GetRecord()->GetComplemented() == 1)
            source->fRememberedStrand = 1 - source->fRememberedStrand;
    // A lone contig source passes its strand on. Of two contigs, one without a preference yields
    // to the other, and equal preferences are kept; if they contradict each other, nothing is
    // assigned here.
    if (countA > 0 && countB == 0)
        merged->fRememberedStrand = a.fRememberedStrand;
    else if (countB > 0 && countA == 0)
        merged->fRememberedStrand = b.fRememberedStrand;
    else if (countA > 0 && countB > 0) {
        if (a.fRememberedStrand == 2)
            merged->fRememberedStrand = b.fRememberedStrand;
        else if (b.fRememberedStrand == 2 || a.fRememberedStrand == b.fRememberedStrand)
            merged->fRememberedStrand = a.fRememberedStrand;
    }

    for (CPersistentAlignment* source : {&a, &b})
        if (CPersistentAlignment* parent = source->GetParent())
            parent->RemoveChild(source, parent->GetData()->IsFreezer(), false);
    merged->AppendChild(&a, false, true);
    merged->AppendChild(&b, false, true);
    a.fSelectionStamp = 0;
    b.fSelectionStamp = 0;
    // Set before the absorption, because AbsorbContig adds these offsets to the children as it
    // moves them up.
    a.GetData()->SetOffset(startA);
    b.GetData()->SetOffset(startB);

    CDBAlignment& recordA = *a.GetRecord();
    CDBAlignment& recordB = *b.GetRecord();
    const std::int32_t sumA = recordA.GetIconTop() + recordA.GetIconLeft();
    const std::int32_t sumB = recordB.GetIconTop() + recordB.GetIconLeft();
    // The new icon takes the place of the source with the smaller sum of top and left; on equal
    // sums the one further left wins, and after that the first source. With top 40, left 60
    // against top 50, left 50 both sums are 100, and the second source is chosen.
    CDBAlignment& placed = (sumB < sumA || (sumB == sumA && recordB.GetIconLeft() < recordA.GetIconLeft())) ? recordB : recordA;
    merged->GetRecord()->SetIconTop(placed.GetIconTop());
    merged->GetRecord()->SetIconLeft(placed.GetIconLeft());

    if (countA > 0 || countB > 0) {
        unsigned char labelB[256] = {};
        recordB.GetLabelText(255, labelB);
        // The second source's label is used only when it has more children and its label is not
        // empty; otherwise the first source's label is taken, even if that one is empty.
        CDBAlignment& labelled = (countB > countA && labelB[0] != 0) ? recordB : recordA;
        unsigned char label[256] = {};
        labelled.GetLabelText(255, label);
        merged->GetData()->SetLabel(label, labelled.GetLabelColor());
    }

    // Both note lengths are read before the absorption, which takes the contig sources out.
    const bool notesA = recordA.GetNotesLength() > 0;
    const bool notesB = recordB.GetNotesLength() > 0;
    merged->AbsorbContig(a);
    // The separator must be added between the two absorptions, since each of them appends its own
    // source's notes.
    if (countA > 0 && countB > 0 && notesA && notesB)
        merged->AppendNotes("\r-----\r", 7);
    merged->AbsorbContig(b);
    merged->GetData()->SetSourceFileName(nullptr);
    merged->GetRecord()->SetSourceKind(2);

    // The new contig's consensus: copied where only one source covers, recomputed over the overlap.
    {
        // Example: sources at 0 with 500 bases and at 300 with 400. Columns 0 to 299 are copied
        // from the first, 300 to 499 are recomputed, and 500 to 699 are copied from the second,
        // starting at its base 200.
        CPersistentAlignmentData& data = *merged->GetData();
        const std::int32_t endA = startA + std::int32_t(basesA.size());
        const std::int32_t endB = startB + std::int32_t(basesB.size());
        data.SetLength(std::max(endA, endB), false);
        std::int32_t head = 0;
        if (startA < startB) {
            // The copied head is limited to the bases the source has, because it may end before
            // the other one starts.
            head = startB;
            (void)data.WriteBases(basesA.data(), 0, std::min(head, std::int32_t(basesA.size())), false);
        } else if (startB < startA) {
            head = startA;
            (void)data.WriteBases(basesB.data(), 0, std::min(head, std::int32_t(basesB.size())), false);
        }
        // With sources that do not overlap this lies at or before head, so nothing is recomputed.
        const std::int32_t overlapEnd = std::min(endA, endB);
        if (overlapEnd > head)
            data.RecomputeConsensus(head, overlapEnd - head);
        // The tail of the longer source. Sources that do not overlap leave columns between them:
        // its bases start at its own first column, never before it (which read before its bases).
        auto writeTail = [&](const std::vector<std::uint8_t>& bases, std::int32_t start, std::int32_t end) {
            const std::int32_t from = std::max(overlapEnd, start);
            if (end > from && !bases.empty())
                (void)data.WriteBases(bases.data() + (from - start), from, end - from, false);
        };
        if (endB < endA)
            writeTail(basesA, startA, endA);
        else if (endA < endB)
            writeTail(basesB, startB, endB);
        merged->fCacheStale = true;
    }
    merged->GetData()->RemoveGaps(false, false);
    AutoOrientContig(*merged);
    // The new contig's rows in the order the contig preferences ask for (by position unless the
    // user chose otherwise), so that an assembled contig opens with its reads in that order; 0
    // keeps the order in which the joins took them. Equal keys keep that order too.
    const std::uint8_t childOrder = GetContigFragmentOrder();
    // Order 5 sorts by lengths that have to be cached on the children beforehand.
    if (childOrder == 5)
        merged->CacheChildDisplayLengths();
    if (childOrder >= 1 && childOrder <= 7)
        merged->SortChildrenBy(childOrder, true);
    merged->ComputeIconID();
    // The local handle releases its reference on return. This extra one goes to the caller, who
    // has to release it.
    merged->Retain();
    return merged.Get();
}

// Turns a contig round when its direction does not suit it. A contig with a numbering reference is
// left as it is. A remembered strand of 0 or 1 decides if there is one, otherwise the majority of
// the children does.
void CPersistentAlignment::AutoOrientContig(CPersistentAlignment& contig)
{
    if (contig.GetData()->GetNumberingReference())
        return;
    contig.GetData()->SettleAllChildren();
    const bool complemented = contig.GetRecord()->GetComplemented() == 1;
    bool reverse = false;
    if (contig.fRememberedStrand == 0 || contig.fRememberedStrand == 1) {
        reverse = (contig.fRememberedStrand == 1) != complemented;
    } else {
        std::int32_t reversed = 0;
        std::int32_t forward = 0;
        for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
            (contig.GetChild(index)->GetRecord()->GetComplemented() == 1 ? reversed : forward) += 1;
        // Aims at a contig that is complemented only if more children are reversed than forward.
        // Three reversed and two forward turn an uncomplemented contig; two of each turn a
        // complemented one back, as a tie counts as forward.
        reverse = (reversed > forward && !complemented) || (reversed <= forward && complemented);
    }
    if (!reverse)
        return;
    contig.ReverseComplementData(*CAmbiguityMgr::Instance());
    contig.Touch(nullptr);
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        contig.GetChild(index)->Touch(nullptr);
}

// Moves all children by the smallest offset so that the leftmost starts at column 0, while their
// distances stay the same. Offsets 12 and 20 become 0 and 8; a negative smallest offset moves them
// right, so -3 and 4 become 0 and 7.
void CPersistentAlignment::CloseLeadingGap()
{
    if (CountChildren() == 0)
        return;
    std::int32_t first = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t index = 1; index <= CountChildren(); ++index)
        first = std::min(first, GetChild(index)->GetData()->GetOffset());
    if (first == 0)
        return;
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignmentData& child = *GetChild(index)->GetData();
        child.SetOffset(child.GetOffset() - first);
    }
}

// Walks the children from the rightmost end to the left and cuts wherever a column range has no
// child. Groups to the right of a cut become new contigs under the project root, and single
// children move there by themselves. Returns true when this contig has no children left and the
// caller can no longer use it as a contig; changed is set only when a new contig was made.
bool CPersistentAlignment::SplitAtCoverageBreaks(CPersistentAlignment& projectRoot, bool& changed)
{
    changed = false;
    std::vector<HXCounted<CPersistentAlignment>> list = CopyChildList();
    std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return CompareChildEnds(*x, *y) < 0; });
    std::vector<HXCounted<CPersistentAlignment>> madeOrMoved;
    // Takes the handle by value, so the child stays alive between leaving this contig and joining
    // the project root.
    auto moveOutAlone = [&](HXCounted<CPersistentAlignment> item) {
        RemoveChild(item.Get(), false, false);
        UpdatePlacement(*item);
        madeOrMoved.push_back(item);
        projectRoot.AddChild(item.Get(), 1, false);
    };
    std::int32_t smallestStart = -1000000;
    bool haveStart = false;
    std::int32_t piece = 0;
    bool loneMove = false;
    for (std::int32_t p = std::int32_t(list.size()) - 1; p >= 0; --p) {
        HXCounted<CPersistentAlignment> item = list[std::size_t(p)];
        const std::int32_t start = item->GetData()->GetOffset();
        // A break needs at least one empty column: a child ending at 200 is cut off from one
        // starting at 210, but one that ends exactly where the next starts stays with it.
        if (haveStart && EndOf(*item) < smallestStart) {
            const std::int32_t after = std::int32_t(list.size()) - 1 - p;
            // Just one child lies to the right of this break, so it leaves alone and no contig is
            // made for it.
            if (after < 2) {
                HXCounted<CPersistentAlignment> last = list.back();
                list.pop_back();
                moveOutAlone(last);
            } else if (loneMove) {
                list.erase(list.begin() + p);
                moveOutAlone(item);
            } else {
                // Looks whether any neighbours below this child overlap. If none do, this child
                // and those further left are single ones; they move out one by one and the group
                // on the right keeps this contig. Otherwise the right group gets a new contig and
                // the walk goes on in this one.
                bool overlapBelow = false;
                for (std::int32_t q = p - 1; q >= 0 && !overlapBelow; --q)
                    overlapBelow = EndOf(*list[std::size_t(q)]) > list[std::size_t(q + 1)]->GetData()->GetOffset();
                if (!overlapBelow) {
                    list.erase(list.begin() + p);
                    moveOutAlone(item);
                    loneMove = true;
                } else {
                    HXCounted<CPersistentAlignment> made =
                        HXCounted<CPersistentAlignment>::Adopt(NewContig(fData->GetDatabase()));
                    (void)made->GetData()->CopyFrom(*fData, true);
                    made->GetData()->SetOffset(0);
                    projectRoot.AddChild(made.Get(), 1, false);
                    // Each further piece is placed 15 units lower and further right than the one
                    // before, so that the icons do not cover each other.
                    made->GetRecord()->SetIconTop(std::int16_t(GetRecord()->GetIconTop() + 15 * (piece + 1)));
                    made->GetRecord()->SetIconLeft(std::int16_t(GetRecord()->GetIconLeft() + 15 * (piece + 1)));
                    made->Touch(nullptr);
                    // Pieces are lettered a to z in the order they are cut, from right to left;
                    // after 26 the letters start again.
                    std::string name = GetName() + " " + char('a' + piece % 26);
                    if (name.size() > 255)
                        name.resize(255);
                    made->Rename(name, false);
                    // Empties the list down to the child at p, so that the next break again counts
                    // only the children still in this contig.
                    while (std::int32_t(list.size()) - 1 > p) {
                        HXCounted<CPersistentAlignment> moved = list.back();
                        list.pop_back();
                        RemoveChild(moved.Get(), false, false);
                        made->AddChild(moved.Get(), 1, false);
                    }
                    // The moved children still have their offsets from the old contig, so the
                    // piece has to be shifted to column 0 before its extent is worked out.
                    made->CloseLeadingGap();
                    (void)made->GetChildExtent();
                    made->GetData()->RemoveGaps(false, false);
                    madeOrMoved.push_back(made);
                    changed = true;
                    loneMove = false;
                    ++piece;
                }
            }
        }
        // The lowest start seen so far, not that of the last child: a long child that reaches far
        // left bridges gaps between shorter ones and prevents a break there.
        smallestStart = haveStart ? std::min(smallestStart, start) : start;
        haveStart = true;
    }
    // A single remaining child does not keep the contig; it moves out as well, which leaves this
    // contig empty.
    if (CountChildren() == 1) {
        HXCounted<CPersistentAlignment> last = HXCounted<CPersistentAlignment>::Share(GetChild(1));
        last->GetData()->RemoveGaps(false, false);
        moveOutAlone(last);
    }
    if (CountChildren() > 0) {
        CloseLeadingGap();
        (void)GetChildExtent();
        fData->RemoveGaps(false, false);
    }
    for (auto it = madeOrMoved.rbegin(); it != madeOrMoved.rend(); ++it)
        (*it)->ComputeIconID();
    ChangeNotice notice;
    notice.tag = NoticeTag::kAddedChildren;
    notice.item = &projectRoot;
    projectRoot.BroadcastChange(ChangeCode::kChildren, nullptr, &notice);
    if (changed && CountChildren() > 0)
        BroadcastChange(ChangeCode::kSplit, nullptr);
    return CountChildren() == 0;
}

namespace {

// Deletes the hidden bases at one end of a fragment (left or right in the trimmed view), the
// trimmed bases and their numbers left as they are.
void DropHiddenEndAfterSplit(CPersistentAlignment& item, bool left)
{
    CPersistentAlignmentData& data = *item.GetData();
    CDBAlignment& record = *data.GetDBRecord();
    const std::int32_t length = record.GetBaseCount();
    const std::int32_t hiddenLeft = data.GetTrimOffset();
    // The left count is the trim offset, the right one what is left over. For 100 stored bases, a
    // trim offset of 10 and 70 visible bases, that is 10 on the left and 20 on the right.
    const std::int32_t hidden = left ? hiddenLeft : length - hiddenLeft - record.GetTrimmedLength();
    if (hidden <= 0)
        return;
    const std::int32_t origin = record.GetNumberingOrigin();
    bool featuresChanged = false;
    item.RemoveBasesAt(left ? 0 : length - hidden, hidden, featuresChanged, true);
    // Removing leading bases can move the origin, but the visible bases must keep their numbers,
    // so the old value is put back.
    record.SetNumberingOrigin(origin);
}

} // namespace

// Turns this fragment into the 5' piece and returns the 3' piece as a new item. For 10 bases and
// index 3, this one keeps bases 0 to 3 and the copy gets 4 to 9. The handle is empty when nothing
// was split: for an item that is not a fragment, a contig's reference sequence, or an index that
// would leave a piece without bases.
HXCounted<CPersistentAlignment> CPersistentAlignment::SplitAfter(std::int32_t baseIndex)
{
    if (!fData->IsFragment())
        return {};
    CPersistentAlignment* parent = GetParent();
    if (fData->IsReferenceSequence() && parent && parent->IsContig())
        return {};
    const std::int32_t length = fData->GetStoredLength(false);
    if (baseIndex < 0 || baseIndex >= length - 1)
        return {};
    // A complemented fragment numbers backwards once its numbering is first asked for; settle
    // that now, so that the copy made from it numbers the same way.
    fData->EnsureNumberingDefaults();
    auto copy = HXCounted<CPersistentAlignment>::Adopt(NewPersistentAlignmentFrom(fData->GetDatabase(), this, true));
    if (!copy)
        throw std::runtime_error("the fragment could not be copied for the split");
    // Both values are read before the cuts, which can change the origin.
    const bool numbered = fData->HasNumbering();
    const std::int32_t storedOrigin = fData->GetDBRecord()->GetNumberingOrigin();
    // Finds this fragment's place so that the copy can come directly after it. A fragment without
    // a parent is split all the same, and the copy is then left to the caller to place.
    if (parent) {
        std::int32_t place = 1;
        while (place <= parent->CountChildren() && parent->GetChild(place) != this)
            ++place;
        parent->AddChild(copy.Get(), place + 1, true);
    }
    const std::int32_t kept = baseIndex + 1;
    bool featuresChanged = false;
    copy->RemoveBasesAt(0, kept, featuresChanged, false);
    // Cutting the leading bases moves a numbered item's origin with them; an item numbered from
    // its first base gets the origin that keeps its bases' numbers.
    if (!numbered) {
        copy->GetRecord()->SetNumberingOrigin(storedOrigin - kept);
        copy->GetRecord()->SetNumberingOriginSet(true);
    }
    // Keeps the 3' bases in their contig columns: a fragment at offset 50 that keeps 4 bases puts
    // the copy at 54.
    if (parent && parent->IsContig())
        copy->GetData()->SetOffset(fData->GetOffset() + kept);
    RemoveBasesAt(kept, length - kept, featuresChanged, false);
    // The hidden (clipped) bases stay with the end they belong to: the 5' piece's right ones and
    // the 3' piece's left ones followed other bases, and showing them again would set them beside
    // bases they never touched.
    DropHiddenEndAfterSplit(*this, false);
    DropHiddenEndAfterSplit(*copy, true);
    Touch(nullptr);
    copy->Touch(nullptr);
    // The name is read once before the first rename, or the copy's name would carry both endings.
    const std::string name = GetName();
    Rename(name + " 5' end", true);
    copy->Rename(name + " 3' end", true);
    return copy;
}

// Cuts the contig down to the columns its numbering reference covers and makes the reference start
// at column 0. Children wholly outside move to the project root and their names are returned;
// overhanging ones have their ends hidden through the trim values, with no bases deleted. Without
// a reference nothing changes and the list is empty.
std::vector<std::string> CPersistentAlignment::TrimToReference(CPersistentAlignment& projectRoot)
{
    std::vector<std::string> removedNames;
    if (!IsContig())
        return removedNames;
    CPersistentAlignmentData* reference = fData->GetNumberingReference();
    if (!reference)
        return removedNames;
    // Both limits are taken in the old coordinates and must be read before the reference is moved
    // to 0, because the other children are still compared in them.
    const std::int32_t referenceStart = reference->GetOffset();
    const std::int32_t referenceEnd = referenceStart + reference->GetStoredLength(false);
    reference->SetOffset(0);
    // Children to be removed are collected first; taking them out during the loop would shift the
    // indexes it runs over.
    std::vector<CPersistentAlignment*> removal;
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignment* child = GetChild(index);
        CPersistentAlignmentData& data = *child->GetData();
        if (&data == reference)
            continue;
        const std::int32_t start = data.GetOffset();
        const std::int32_t end = start + data.GetStoredLength(false);
        if (start > referenceEnd - 1 || end <= referenceStart) {
            removal.push_back(child);
            removedNames.push_back(child->GetName());
            continue;
        }
        CDBAlignment& record = *data.GetDBRecord();
        // With a reference over columns 100 to 299, a child from 80 to 349 first loses 50 visible
        // bases on the right and then 20 on the left. Its visible length goes from 270 to 200, its
        // trim offset rises by 20 and its offset becomes 0.
        if (end - 1 >= referenceEnd) {
            const std::int32_t trimOffset = data.GetTrimOffset();
            record.SetTrimmedLength(record.GetTrimmedLength() - (end - referenceEnd));
            // The trim offset is written back after the length change, so that shortening the
            // right end leaves the left end where it was.
            data.SetTrimOffset(trimOffset);
        }
        if (start < referenceStart) {
            const std::int32_t trimOffset = data.GetTrimOffset();
            record.SetTrimmedLength(record.GetTrimmedLength() - (referenceStart - start));
            data.SetTrimOffset(trimOffset + (referenceStart - start));
            data.SetOffset(0);
        } else {
            // A child that starts inside the reference just moves along with it: offset 150
            // becomes 50 when the reference began at 100.
            data.SetOffset(start - referenceStart);
        }
        data.SetModified(2);
    }
    AdoptChildren(removal, projectRoot, true);
    (void)GetChildExtent();
    BroadcastChange(ChangeCode::kChildren, nullptr);
    return removedNames;
}

// Adds up the children's lengths and divides by the contig's length: children of 500, 400 and 300
// bases on 600 columns give 2.0. A non-contig or a contig of length zero gives 0, which also
// avoids the division by zero.
double CPersistentAlignment::AverageCoverage()
{
    if (!IsContig())
        return 0;
    const std::int32_t length = fData->GetStoredLength(false);
    if (length == 0)
        return 0;
    double sum = 0;
    for (std::int32_t index = 1; index <= CountChildren(); ++index)
        sum += GetChild(index)->GetData()->GetStoredLength(false);
    return sum / length;
}

// Gives the smallest child offset when the item starts at column 0 and no child of this contig
// does. When it returns false, columns keeps the caller's value.
bool CPersistentAlignment::LeadingClearance(CPersistentAlignment& item, std::int32_t& columns)
{
    if (CountChildren() == 0 || item.GetData()->GetOffset() != 0)
        return false;
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        const std::int32_t offset = GetChild(index)->GetData()->GetOffset();
        if (offset == 0)
            return false;
        smallest = std::min(smallest, offset);
    }
    columns = smallest;
    return true;
}

// Tells how many columns the item reaches past the other children on the right. An item ending at
// 340 beside children ending at 300 and 280 gives 40. If another child ends at the same column or
// further right the answer is false, and columns is left alone.
bool CPersistentAlignment::TrailingOverhang(CPersistentAlignment& item, std::int32_t& columns)
{
    if (CountChildren() == 0)
        return false;
    const std::int32_t itemEnd = EndOf(item);
    std::int32_t nextLargest = std::numeric_limits<std::int32_t>::min();
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignment* child = GetChild(index);
        const std::int32_t end = EndOf(*child);
        if (end > itemEnd)
            return false;
        // The item itself is left out; its own end would otherwise always cancel the overhang.
        if (child != &item)
            nextLargest = std::max(nextLargest, end);
    }
    if (nextLargest >= itemEnd)
        return false;
    columns = itemEnd - nextLargest;
    return true;
}

// Returns the column of the child's first or last base that lies closest to the given column. For
// a child in columns 10 to 19 and column 12, the distances are 2 and 7 and the result is 10. When
// a start and a last base are equally near, the last base wins.
std::int32_t CPersistentAlignment::NearestFragmentEnd(std::int32_t column)
{
    if (!IsContig())
        return 0;
    std::int64_t startDistance = 100000000;
    std::int64_t endDistance = 100000000;
    std::int32_t nearestStart = 0;
    std::int32_t nearestEnd = 0;
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignmentData& child = *GetChild(index)->GetData();
        const std::int32_t start = child.GetOffset();
        const std::int32_t last = start + child.GetStoredLength(false) - 1;
        // Computed in 64 bits, since the difference of two 32-bit columns may not fit in 32.
        if (std::llabs(std::int64_t(start) - column) < startDistance) {
            startDistance = std::llabs(std::int64_t(start) - column);
            nearestStart = start;
        }
        if (std::llabs(std::int64_t(last) - column) < endDistance) {
            endDistance = std::llabs(std::int64_t(last) - column);
            nearestEnd = last;
        }
    }
    return startDistance < endDistance ? nearestStart : nearestEnd;
}

// Keeps the item's candidates in ascending order of key and creates the list on first use. A new
// record goes after those with the same key, so among equals the latest stands last.
void CPersistentAlignment::AddOverlapCandidate(CPersistentAlignment& item, const AlignFitRec& record)
{
    if (!item.fOverlapCandidates)
        item.fOverlapCandidates = std::make_unique<std::vector<AlignFitRec>>();
    std::vector<AlignFitRec>& candidates = *item.fOverlapCandidates;
    const auto at = std::upper_bound(candidates.begin(), candidates.end(), record.key,
                                     [](std::int32_t key, const AlignFitRec& other) { return key < other.key; });
    candidates.insert(at, record);
}

// The last record has the highest key because the list is sorted. It is copied out and stays in
// the list; without candidates the caller's record is left unchanged.
bool CPersistentAlignment::GetBestOverlapCandidate(CPersistentAlignment& item, AlignFitRec& record)
{
    if (!item.fOverlapCandidates || item.fOverlapCandidates->empty())
        return false;
    record = item.fOverlapCandidates->back();
    return true;
}

// Removes every candidate that names this partner. The partner is compared by address and never
// read, and the remaining records keep their order, which the sorted insertion depends on.
void CPersistentAlignment::DropOverlapCandidatesWith(CPersistentAlignment& item, const CPersistentAlignment* partner)
{
    if (item.fOverlapCandidates)
        std::erase_if(*item.fOverlapCandidates, [partner](const AlignFitRec& record) { return record.partner == partner; });
}
