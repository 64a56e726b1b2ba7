/*
 * Binds a window to one project item and serves the commands that act on it: reports, shuffled
 * copies, moving up to a parent, the title menu and searching. The item pointer and the window
 * link are the shared state. They are set together in the constructor and cleared together in
 * ForgetItem, so code that needs the item tests IsItemAttached before it calls GetItem. Commands
 * on the document's own item wrap it in a list and pass it to the form that takes many items.
 */
#include "Main/Documents/CAlignmentDocument.h"

#include "Main/Documents/ItemPathMenu.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/BaseComposition.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/CItemDocument.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/ProjectRecords/ItemLimit.h"
#include "Main/Reports/FrequencyReports.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Translation/AminoAcidQuery.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

CAlignmentDocument::CAlignmentDocument(CPersistentAlignment& item, bool counted)
    : item_(&item), windows_(&item.Windows()), counted_(counted)
{
    // A counted document pairs this Retain with exactly one Release, made by ForgetItem or by the
    // destructor, whichever comes first.
    if (counted_)
        item_->Retain();
    InitDocumentExt();
    // Nothing to save: the document writes into the item as it goes.
    SetAskBeforeClosing(false);
}

CAlignmentDocument::~CAlignmentDocument()
{
    // After ForgetItem both pointers are null, so the link is not left twice and the reference is
    // not dropped twice.
    if (windows_)
        windows_->ForgetWindow(this);
    DeleteItemWindow(this, window_);
    // The reference goes last, so a counted item is still held while its window is being deleted.
    if (counted_ && item_)
        item_->Release();
}

void CAlignmentDocument::ForgetItem()
{
    if (!windows_)
        return;
    windows_->ForgetWindow(this);
    // Both members are cleared before Release, which may destroy the item: from here on
    // IsItemAttached answers false and nothing can reach the item through this document.
    windows_ = nullptr;
    CPersistentAlignment* item = std::exchange(item_, nullptr);
    if (counted_ && item)
        item->Release();
}

void CAlignmentDocument::ShowItemFrequencyReport(bool histogram)
{
    if (!IsItemAttached())
        return;
    CAlignmentList items;
    items.Append(&GetItem());
    ShowFrequencyReport(items, histogram);
}

void CAlignmentDocument::ShowFrequencyReport(CAlignmentList& items, bool histogram)
{
    if (items.GetCount() == 0)
        return;
    // The chosen writer receives the path by name, and the viewer then opens that same path.
    Path report;
    (void)(histogram ? WriteFrequencyHistogramReport(report, items) : WriteBaseFrequencyReport(report, items));
    ShowReportInViewer(report);
}

void CAlignmentDocument::AddShuffledCopyOfItem()
{
    if (IsItemAttached())
        AddShuffledCopies({HXCounted<CPersistentAlignment>::Share(&GetItem())});
}

void CAlignmentDocument::AddShuffledCopies(const ItemList& sources)
{
    if (!IsItemAttached() || sources.empty())
        return;
    // New items go to the project's top level, else to the top of the item's folders.
    CPersistentAlignment* top = HasAssemblyProjectRoot() ? &GetAssemblyProjectRoot() : &GetItem();
    // Climbs only when there is no project root. An item in folder B inside folder A ends at A; an
    // item without a parent is its own top and receives the copies itself.
    while (!HasAssemblyProjectRoot() && top->GetParent())
        top = top->GetParent();
    // Checked before any copy is made, so the batch goes in whole or not at all: room for 5 and 6
    // sources adds none. A top item without a record skips the check.
    if (CDBAlignment* record = top->GetRecord(); record && RemainingItemCapacity(*record) < std::int64_t(sources.size())) {
        ShowMessageAlertString("Exceeded the project limit of 32,700 items.  0 of " + std::to_string(sources.size()) +
                               " sequences were added to the project.");
        return;
    }
    CursorAnimator::Spin();
    const ItemList copies = MakeShuffledCopies(sources);
    // Empty results are passed over, and so is a copy that already has a parent, which would
    // otherwise be appended a second time.
    for (const HXCounted<CPersistentAlignment>& copy : copies)
        if (copy && !copy->GetParent())
            top->AppendChild(copy.Get(), false, true);
    // Announced once, after the loop, for the whole batch.
    top->AnnounceChildrenChanged();
    CursorAnimator::ShowArrow();
}

void CAlignmentDocument::MakeItemWindow(SInt16 width, SInt16 height, const Rect& frame, const std::string& title)
{
    window_ = NewItemWindow(this, width, height, frame, title);
}

void CAlignmentDocument::ItemChanged(CPersistentAlignment& item)
{
    (void)item;
    // The whole frame is redrawn whichever item changed; without a main pane there is nothing to
    // do.
    if (CPane* pane = GetMainPane())
        pane->InvalidateFrame();
}

void CAlignmentDocument::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Up Arrow without Command, or without an event to read the modifiers from, goes on to the
    // base class like other keys.
    if (character == kUpArrowCharacter && event && (event->modifiers & cmdKey)) {
        if (IsItemAttached())
            if (CPersistentAlignment* parent = GetItem().GetParent()) {
                CDirector* editor = nullptr;
                (void)parent->OpenEditor(nullptr, true, &editor);
            }
        // The key counts as handled even when the item is detached or has no parent.
        return;
    }
    CDocumentExt::HandleKeyDown(character, keyCode, event);
}

bool CAlignmentDocument::TitleClick(EventRecord* event, Point where)
{
    (void)event;
    if (!IsItemAttached())
        return false;
    // The menu's table holds nine: a deeper chain lists its nearest nine.
    std::vector<ItemPathEntry> entries;
    // Walks from the item upwards, so the first entry is the item itself and the last is the
    // furthest ancestor listed.
    for (CPersistentAlignment* at = &GetItem(); at && entries.size() < 9; at = at->GetParent()) {
        CPersistentAlignmentData& data = *at->GetData();
        // The tests run in order and the first that holds wins: a freezer gets icon 1 even if its
        // kind is 1 or it is a contig.
        const std::int16_t icon = data.IsFreezer() ? 1 : at->GetKind() == 1 ? 4 : at->IsContig() ? 2 : 3;
        std::function<void()> open;
        // The item itself opens nothing: its window is this one.
        if (at != &GetItem()) {
            // The closure keeps its own counted reference, so the ancestor stays valid for as long
            // as the entry can be chosen.
            auto held = HXCounted<CPersistentAlignment>::Share(at);
            open = [held] { (void)held->OpenEditor(nullptr, true, nullptr); };
        }
        entries.push_back({at->GetName(), icon, std::move(open)});
    }
    (void)PopUpItemPath(entries, where);
    // The click is reported as handled whether or not something was chosen from the menu.
    return true;
}

// The outputs are written only on success, as a half-open range; on false they keep the caller's
// values. A 'Next' search does not wrap round to the start of the item.
bool CAlignmentDocument::FindInItem(long mode, long kind, const std::string& pattern, std::int32_t* first, std::int32_t* end) const
{
    if (!IsItemAttached() || pattern.empty())
        return false;
    CPersistentAlignment& item = GetItem();
    const std::int32_t start = item.GetSelectionStart(), stop = item.GetSelectionEnd();
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    // With bases 10 to 14 selected the search starts at 11, so the same match is not found again;
    // with a caret at 10 it starts at 10. A negative start becomes 0.
    const std::int32_t from = mode == ItemSearch::kFindNext ? std::max(start + (start != stop ? 1 : 0), 0) : 0;
    if (kind == long(kKindAminoAcids3) || kind == long(kKindAminoAcids6)) {
        const std::vector<std::uint8_t> codes = item.GetData()->GetKeptBases();
        const std::vector<AminoAcidMatch> matches = FindAminoAcids(codes.data(), codes.size(), pattern, kind == long(kKindAminoAcids6));
        const AminoAcidMatch* best = nullptr;
        // The whole item is searched and the matches are not assumed to be sorted, so the lowest
        // start not before `from` is picked: with from 11 and starts 30, 4 and 18, the answer is
        // 18.
        for (const AminoAcidMatch& match : matches)
            if (match.firstBase >= from && (!best || match.firstBase < best->firstBase))
                best = &match;
        if (!best)
            return false;
        *first = best->firstBase;
        *end = best->lastBase + 1;
        return true;
    }
    if (kind != ItemSearch::kBasesTyped && kind != ItemSearch::kBasesByPattern && kind != ItemSearch::kBasesSharingAny)
        return false;
    // The dialog's fields hold at most 50 letters, Find Again at most 255.
    std::vector<std::uint8_t> codes(pattern.begin(), pattern.begin() + std::ptrdiff_t(std::min<std::size_t>(pattern.size(), 255)));
    // Counted after the cut, so the reported end covers just the letters searched for: 255 for a
    // pattern of 300.
    const std::int32_t count = std::int32_t(codes.size());
    // The first test also keeps the remaining length positive for the calls below. In an item of
    // 100 bases with from 96, 4 are left and a pattern of 5 cannot fit.
    if (from >= length || count > length - from)
        return false;
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), count);
    std::int32_t found = -1;
    if (kind == ItemSearch::kBasesSharingAny)
        found = item.FindPatternInRange(codes.data(), count, from, length - from);
    else if (kind == ItemSearch::kBasesByPattern)
        found = item.FindPattern(codes.data(), count, from, length - from);
    else
        found = item.FindMotif(codes.data(), count, from, length - from, 63);
    // The result is handed on without adding `from`, so the three searches must answer with a
    // position in the item, not an offset into the range; a negative one means no match.
    if (found < 0)
        return false;
    *first = found;
    *end = found + count;
    return true;
}

