/*
 * Opens and replaces the two variance table documents and, while review is on, steers a contig
 * editor and the chromatogram window from the selected cell of the active table. Control converges
 * on FollowSelection: starting a review, refreshing, opening a table during review and a selection
 * notice from an ambassador lead there. It asks CurrentCell for a contig and column, opens or
 * swaps the editor, and has the windows arranged. The manager watches its tables, ambassadors and
 * editor, so code that closes a table or editor on purpose first clears the pointer and calls
 * UnwatchSource; otherwise the closing would be taken for the end of the review.
 */
#include "Main/Variance/Windows/CVarianceReviewMgr.h"

#include "Main/Chromatograms/CMultiTraceDoc.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/Variance/Windows/TranslationComparisonDoc.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/Variance/Windows/VarianceTable.h"

#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <memory>

// With translated true and dataWording false the text reads "You already have a translation
// variance table open. ... based on the current selection?"; with both false the word "translation
// " drops out.
std::string ReplaceTableQuestion(bool translated, bool dataWording)
{
    return std::string("You already have a ") + (translated ? "translation " : "") +
           "variance table open. Do you wish to close it and create a new one based on the current " +
           (dataWording ? "data" : "selection") + "?";
}

CVarianceReviewMgr& CVarianceReviewMgr::Instance()
{
    // Kept for the life of the program, as the windows it watches may outlive any owner.
    static CVarianceReviewMgr* manager = new CVarianceReviewMgr;
    return *manager;
}

// Example: a bases table with 30 flanking bases opens the translated table with 0, while
// storedRange_ keeps the 30. Opening a bases table from that translated one then takes the range
// and filter the translated table has now, but 30 flanking bases again.
bool CVarianceReviewMgr::OpenTableWithSameData(std::int32_t kind, const CAlignmentList& items, bool translated,
                                               const VarianceDoc& from)
{
    const TranslationComparisonOptions& theirs = from.GetRangeOptions();
    TranslationComparisonOptions passed = theirs;
    // Kind 0 means `from` is the bases table: its settings are stored whole. From the other table
    // the range and filter are copied one by one, because copying the whole structure would
    // overwrite the stored flanking bases.
    if (from.GetTableKind() == 0) {
        storedRange_ = theirs;
        passed.flankingBases = 0;
    } else {
        storedRange_.range = theirs.range;
        storedRange_.filtered = theirs.filtered;
        passed.flankingBases = storedRange_.flankingBases;
    }
    // Copies: opening may close `from`.
    const FeatureRangeSet chosen = from.GetChosenRanges();
    return OpenTable(kind, items, translated, true, &passed, &chosen);
}

// The new document is built completely before the old one is closed, so a comparison that fails or
// is aborted returns with the slot still holding the table it had. A table that already shows the
// same comparison skips the question and is replaced further down without ending a running review.
bool CVarianceReviewMgr::OpenTable(std::int32_t kind, const CAlignmentList& items, bool translated, bool dataWording,
                                   const TranslationComparisonOptions* range, const FeatureRangeSet* chosen)
{
    VarianceDoc*& slot = translated ? translatedTable_ : basesTable_;
    if (slot && !slot->MatchesComparison(kind, items)) {
        // The table there is comes forward (expanded when collapsed) while the question is asked.
        slot->HandleCommand(CDocumentExt::cmdBringWindowForward);
        const std::string question = ReplaceTableQuestion(translated, dataWording);
        const bool replace = askToReplace ? askToReplace(question) : StandardAlertFromString(kAlertCautionAlert, false, true, question);
        if (!replace)
            return false;
        // The review belonged to the table that goes: it ends with its editor and chromatograms.
        StopReview(2);
    }
    // Stays null when the constructor itself throws, so the handlers below close a document only
    // when a later step, such as the recompute, failed.
    VarianceDoc* document = nullptr;
    try {
        if (translated)
            document = new TranslationComparisonDoc(kind, items);
        else
            document = new CMultiDifferenceDoc(kind, items);
        // A controller whose contig is split or gone, or whose refresh failed, ends the review.
        if (AbstractVarianceController* controller = document->GetController())
            controller->stopReview = [this](std::int32_t mode) { StopReview(mode); };
        // Range settings go in before the chosen ranges, so that the one recompute below sees
        // both. Without at least one chosen range no recompute runs here.
        if (range)
            document->RangeOptions() = *range;
        if (chosen && !chosen->GetEntries().empty()) {
            document->ChosenRanges() = *chosen;
            document->RecomputeComparison();
        }
    } catch (const std::string& text) {
        if (document)
            document->RequestClose(false);
        ShowMessageAlertString(text);
        return false;
    } catch (const UserAbortedException&) {
        // The user stopped the comparison: nothing to tell them.
        CloseWaitNotice();
        if (document)
            document->RequestClose(false);
        return false;
    } catch (const std::exception& failure) {
        if (document)
            document->RequestClose(false);
        ShowMessageAlertString(failure.what());
        return false;
    }
    // The old table is taken out of its slot and unwatched before it is asked to close. Its
    // closing notice would otherwise reach OnSourceChanged, which ends the review when the active
    // table closes.
    if (VarianceDoc* previous = slot) {
        DropAmbassador(previous);
        slot = nullptr;
        UnwatchSource(previous);
        previous->RequestClose(false);
    }
    // The slot must be filled before GiveAmbassador is called below, since that method ignores a
    // table that is in neither slot.
    slot = document;
    WatchSource(document);
    try {
        document->OpenWindow(application_ ? application_ : gApplication, project_);
    } catch (const std::string& text) {
        slot = nullptr;
        UnwatchSource(document);
        document->RequestClose(false);
        ShowMessageAlertString(text);
        return false;
    }
    // A table just opened becomes the one that drives the review, even when the other table drove
    // it until now.
    active_ = document;
    // A table opened while review runs joins it.
    if (reviewing_) {
        GiveAmbassador(document);
        SetReviewBoxes(true);
        FollowSelection(true);
    }
    // The other table is brought up to the data the new one was computed from.
    if (VarianceDoc* other = translated ? basesTable_ : translatedTable_) {
        other->Refresh();
        if (CWindow* window = document->GetWindow())
            window->Update();
    }
    return true;
}

// Two notices are handled here, a table closing and an ambassador's selection moving; others go on
// to the base class. Both are matched against the pointers held now, so a late notice from a
// replaced table or ambassador has no effect on the slots.
void CVarianceReviewMgr::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kVarianceDocClosing && source && (source == basesTable_ || source == translatedTable_)) {
        // The window goes as it is: its frame is not restored.
        DropAmbassador(static_cast<VarianceDoc*>(source));
        (source == basesTable_ ? basesTable_ : translatedTable_) = nullptr;
        // Closing the table that is not active leaves the review running. Closing the active one
        // ends it, and the remaining table, if there is one, becomes active: with both open and
        // the bases table active, closing that one stops the review and makes the translated table
        // active.
        if (source == active_) {
            active_ = nullptr;
            // The table that drove the review is gone: so is the review.
            if (reviewing_)
                StopReview();
            active_ = basesTable_ ? basesTable_ : translatedTable_;
        }
        return;
    }
    if (reason == CVarianceAmbassador::kSelectionMoved && source && (source == basesAmbassador_.get() || source == translatedAmbassador_.get())) {
        // The other table's selection moved: the review goes over to it. The active table's own
        // document follows its selection already.
        VarianceDoc* table = &static_cast<CVarianceAmbassador*>(source)->GetDocument();
        if (table != active_) {
            active_ = table;
            FollowSelection(false);
        }
        return;
    }
    CCollaborator::OnSourceChanged(source, reason, info);
}

// Whatever is not the translated table, null included, yields the bases slot. AmbassadorOf and
// GiveAmbassador therefore check that the table is in a slot before they call this.
std::unique_ptr<CVarianceAmbassador>& CVarianceReviewMgr::AmbassadorSlot(const VarianceDoc* table)
{
    return table && table == translatedTable_ ? translatedAmbassador_ : basesAmbassador_;
}

CVarianceAmbassador* CVarianceReviewMgr::AmbassadorOf(const VarianceDoc* table)
{
    if (!table || (table != basesTable_ && table != translatedTable_))
        return nullptr;
    return AmbassadorSlot(table).get();
}

void CVarianceReviewMgr::GiveAmbassador(VarianceDoc* table)
{
    if (!table || (table != basesTable_ && table != translatedTable_))
        return;
    std::unique_ptr<CVarianceAmbassador>& slot = AmbassadorSlot(table);
    // The old ambassador is destroyed before the new one is made, so that a table never has two of
    // them announcing its selection.
    slot.reset();
    slot = std::make_unique<CVarianceAmbassador>(*table);
    WatchSource(slot.get());
}

// A null table drops both ambassadors. Matching goes by the document the ambassador refers to and
// not by the table slots, so the call works whether or not the slot has been cleared already.
void CVarianceReviewMgr::DropAmbassador(VarianceDoc* table)
{
    for (std::unique_ptr<CVarianceAmbassador>* slot : {&basesAmbassador_, &translatedAmbassador_})
        if (*slot && (!table || &(*slot)->GetDocument() == table)) {
            UnwatchSource(slot->get());
            slot->reset();
        }
}

// This is the path taken when the editor goes away by itself. Places that close the editor
// deliberately set reviewEditor_ to null first, so the test below fails for them and the review
// state is left to the caller. Unlike StopReview, no window is moved or closed from here.
void CVarianceReviewMgr::RemoveSource(CCollaborator* source)
{
    // Called while the editor is being destroyed: only forget it.
    if (source && source == reviewEditor_) {
        reviewEditor_ = nullptr;
        reviewing_ = false;
        SetReviewBoxes(false);
        DropAmbassador(nullptr);
    }
    CCollaborator::RemoveSource(source);
}

// Kind 2 asks about the review alone; the other kinds also need their table to be open, with
// values other than 1 and 2 read as the bases table.
bool CVarianceReviewMgr::IsReviewing(std::int32_t kind) const
{
    if (!reviewing_)
        return false;
    if (kind == 2)
        return true;
    return (kind == 1 ? translatedTable_ : basesTable_) != nullptr;
}

void CVarianceReviewMgr::SetReviewBoxes(bool on)
{
    for (VarianceDoc* document : {basesTable_, translatedTable_})
        if (document && document->GetButtons())
            document->GetButtons()->SetCheckBoxValue(kVarianceReviewCheckBox, on);
}

// Turns the selected cell into a contig and a column in it: the cell's row picks the position, its
// column picks the sequence, and the contig is that sequence itself or its parent. The contig,
// item and column are written only on success, but `selected` may be set before a false return.
bool CVarianceReviewMgr::CurrentCell(CPersistentAlignment** contig, std::int32_t* column, CPersistentAlignment** cellItem,
                                     bool* selected) const
{
    if (!active_ || !active_->GetTable() || !active_->GetController())
        return false;
    VarianceAdapterBase* adapter = active_->GetController()->GetAdapterBase();
    // Beyond having nothing to show, an empty adapter would make the upper bounds of the clamps
    // below -1, lower than their lower bound of 0, which std::clamp does not allow.
    if (!adapter || adapter->GetPositionCount() == 0 || adapter->GetSequenceCount() == 0)
        return false;
    Cell cell{0, 0};
    const bool any = active_->GetTable()->GetDataTable()->FindSelectedCell(true, &cell);
    if (!any)
        cell = Cell{0, 0};
    if (selected)
        *selected = any;
    // A whole row or column selected also selects its marker cell beyond the data.
    const std::int32_t row = std::clamp<std::int32_t>(cell.v, 0, adapter->GetPositionCount() - 1);
    const std::int32_t sequence = std::clamp<std::int32_t>(cell.h, 0, adapter->GetSequenceCount() - 1);
    CPersistentAlignment* item = adapter->GetSequence(sequence);
    CPersistentAlignment* owner = item && item->IsContig() ? item : item ? item->GetParent() : nullptr;
    if (!owner || !owner->IsContig())
        return false;
    *contig = owner;
    if (cellItem)
        *cellItem = item;
    // A translated table's rows are amino acids: the editor goes to the first base of the codon.
    *column = owner->GetData()->IndexOfPosition(adapter->GetDisplayPosition(row), false);
    // True does not promise a usable column: callers that navigate by it must still test for a
    // negative value, as FollowSelection does.
    return true;
}

// The saved frame counts only when it has a width. Otherwise, or with no review running, the
// content rectangle the window has now is returned.
bool CVarianceReviewMgr::GetActiveTableFrame(Rect* frame) const
{
    if (!active_ || !frame)
        return false;
    const CVarianceAmbassador* ambassador = active_ == translatedTable_ ? translatedAmbassador_.get() : basesAmbassador_.get();
    if (reviewing_ && ambassador && ambassador->SavedFrame().right > ambassador->SavedFrame().left)
        *frame = ambassador->SavedFrame();
    else
        GetDocumentContentRect(active_, frame);
    return true;
}

bool CVarianceReviewMgr::ActiveTableRefersTo(CPersistentAlignment* item) const
{
    const AbstractVarianceController* controller = active_ ? active_->GetController() : nullptr;
    return controller && controller->RefersToItem(item);
}

bool CVarianceReviewMgr::ActiveTableContainsOfSeveral(CPersistentAlignment* item) const
{
    const AbstractVarianceController* controller = active_ ? active_->GetController() : nullptr;
    return controller && controller->ContainsItemOfSeveral(item);
}

bool CVarianceReviewMgr::IsReviewedContig(CPersistentAlignment* item) const
{
    const AbstractVarianceController* controller = active_ ? active_->GetController() : nullptr;
    return reviewing_ && controller && controller->IsSingleContig() && controller->RefersToItem(item);
}

// reviewing_ is left on, so the next move of the selection can open an editor again. That is why
// the editor is forgotten and unwatched before it closes: RemoveSource would otherwise recognise
// it and switch the review off.
void CVarianceReviewMgr::LoseReviewedContig()
{
    if (CDirector* editor = reviewEditor_) {
        reviewEditor_ = nullptr;
        UnwatchSource(editor);
        editor->RequestClose(false);
    }
    if (CMultiTraceDoc* traces = CMultiTraceDoc::Current())
        traces->RequestClose(false);
    if (active_)
        if (CWindow* window = active_->GetWindow())
            window->Select();
}

void CVarianceReviewMgr::RefreshTables(std::int32_t kind)
{
    // The active table changes only if a table of that kind is open; otherwise the present one
    // keeps driving the review.
    if (VarianceDoc* table = kind == 1 ? translatedTable_ : basesTable_)
        active_ = table;
    // Slots are read again after each refresh: a refresh can end the review or close a table.
    bool failed = false;
    try {
        for (const bool translated : {false, true}) {
            VarianceDoc* table = translated ? translatedTable_ : basesTable_;
            if (!table)
                continue;
            table->Refresh();
            // A failure is remembered rather than acted on at once, so the second table still gets
            // its refresh before the review is stopped.
            failed = failed || table->LastRefreshFailed();
            if (VarianceDoc* other = translated ? basesTable_ : translatedTable_) {
                if (VarianceTableBase* pane = other->GetTable())
                    pane->InvalidateFrame();
                if (CWindow* window = other->GetWindow())
                    window->Update();
            }
        }
    } catch (const UserAbortedException&) {
        // Escape during the comparison: the tables keep what they showed (a collection is replaced
        // only once the new one is complete) and the review goes on where it was. The cancel used
        // to pass every handler and end the program.
        CloseWaitNotice();
        for (VarianceDoc* table : {basesTable_, translatedTable_})
            if (table && table->GetTable())
                table->GetTable()->InvalidateFrame();
        return;
    }
    if (failed) {
        if (reviewing_)
            StopReview(2);
        return;
    }
    // Tested afresh, because a refresh may already have ended the review through the controller's
    // stopReview callback.
    if (reviewing_)
        FollowSelection(true);
}

namespace {

Rect ContentRectOf(CDocument* document)
{
    Rect rect{0, 0, 0, 0};
    GetDocumentContentRect(document, &rect);
    return rect;
}

// A document that is null or has no window counts as collapsed, which lets CanSaveReviewLayout
// refuse it with the same test.
bool Collapsed(CDocument* document)
{
    CWindow* window = document ? document->GetWindow() : nullptr;
    return !window || !window->GetMacWindow() || IsWindowCollapsed(window->GetMacWindow());
}

// Moves and sizes the window so that its content fills the rectangle.
void PlaceContent(CDocument* document, const Rect& content)
{
    // A null document or an empty rectangle is ignored. The layout code relies on this: it passes
    // closed tables, failed casts and unset rectangles without checking them first.
    CWindow* window = document ? document->GetWindow() : nullptr;
    if (!window || !window->GetMacWindow() || content.right <= content.left || content.bottom <= content.top)
        return;
    // Through the window, so that its panes follow the new size.
    window->MoveTo(content.left, content.top);
    window->ChangeSize(SInt16(content.right - content.left), SInt16(content.bottom - content.top));
}

// Content and structure differ by the title bar and frame: the content that makes the structure
// start at the rectangle's top-left and end at its bottom-right.
Rect ContentForStructure(CDocument* document, const Rect& structure)
{
    // Example: if the content now starts at 122 and the structure at 100, the inset is 22, and a
    // structure wanted at 40 gives content at 62. When either set of bounds cannot be read the
    // rectangle comes back unchanged.
    Rect content = structure;
    CWindow* window = document ? document->GetWindow() : nullptr;
    Rect inner{}, outer{};
    if (window && window->GetMacWindow() && GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &inner) == noErr &&
        GetWindowBounds(window->GetMacWindow(), kWindowStructureRgn, &outer) == noErr) {
        content.top = SInt16(content.top + (inner.top - outer.top));
        content.left = SInt16(content.left + (inner.left - outer.left));
        content.bottom = SInt16(content.bottom - (outer.bottom - inner.bottom));
        content.right = SInt16(content.right - (outer.right - inner.right));
    }
    return content;
}

Rect StructureOf(CDocument* document)
{
    Rect rect{0, 0, 0, 0};
    CWindow* window = document ? document->GetWindow() : nullptr;
    if (window && window->GetMacWindow())
        (void)GetWindowBounds(window->GetMacWindow(), kWindowStructureRgn, &rect);
    return rect;
}

void BringToFront(CDocument* document)
{
    if (CWindow* window = document ? document->GetWindow() : nullptr)
        window->Select();
}

// A rectangle left at zero has no width and fails here, and so does one that no longer lies on a
// screen, for instance after a monitor was removed.
bool Usable(const Rect& rect)
{
    return rect.right > rect.left && IsRectOnScreen(rect);
}

} // namespace

bool CVarianceReviewMgr::StartReview(std::int32_t kind)
{
    active_ = kind == 1 ? translatedTable_ : basesTable_;
    if (!active_)
        return false;
    // A review already running keeps its ambassadors. New ones would record the arranged frames,
    // and the positions from before the review would be lost.
    if (!reviewing_) {
        GiveAmbassador(basesTable_);
        GiveAmbassador(translatedTable_);
    }
    reviewing_ = true;
    SetReviewBoxes(true);
    FollowSelection(true);
    // Returns the flag and not plain true, because FollowSelection stops the review when the
    // contig's editor cannot be opened.
    return reviewing_;
}

CDocument* CVarianceReviewMgr::GetChromatogramWindow() const
{
    CMultiTraceDoc* window = CMultiTraceDoc::Current();
    return window && window->IsShown() ? window : nullptr;
}

// The order matters. reviewing_ goes off first, so that calls arriving while windows move and
// close find no review; the frames are restored next, since the ambassadors hold them; then the
// ambassadors are dropped and the windows closed. The editor closes in modes 0 and 2 even if no
// review was running, the chromatogram window only if one was.
void CVarianceReviewMgr::StopReview(std::int32_t mode)
{
    const bool wasReviewing = reviewing_;
    reviewing_ = false;
    SetReviewBoxes(false);
    if (wasReviewing) {
        // The tables go back to where they were before the review arranged them.
        if (basesAmbassador_)
            PlaceContent(basesTable_, basesAmbassador_->SavedFrame());
        if (translatedAmbassador_)
            PlaceContent(translatedTable_, translatedAmbassador_->SavedFrame());
    }
    DropAmbassador(nullptr);
    if (mode == 0 || mode == 2)
        if (CDirector* editor = reviewEditor_) {
            reviewEditor_ = nullptr;
            UnwatchSource(editor);
            editor->RequestClose(false);
        }
    if ((mode == 1 || mode == 2) && wasReviewing)
        if (CMultiTraceDoc* traces = CMultiTraceDoc::Current())
            traces->RequestClose(false);
}

// Does nothing when review is off, no table is active or a call is already under way. Otherwise it
// ends in one of three ways: the editor shows the cell, the editor is given up while review stays
// on (stale data), or the whole review stops (the editor would not open).
void CVarianceReviewMgr::FollowSelection(bool showChromatograms)
{
    if (!reviewing_ || !active_ || following_)
        return;
    // Selecting the first cell for a table without a selection announces it again: that
    // announcement is this same move.
    struct Following {
        // The destructor clears the flag on each return and on an exception. A flag left set would
        // block every later call.
        bool& flag;
        explicit Following(bool& f) : flag(f) { flag = true; }
        ~Following() { flag = false; }
    } following{following_};
    // CurrentItem is called for its effect and for its failure; the cell itself is read by
    // CurrentCell afterwards, once a table without a selection has had its first cell selected.
    if (CVarianceAmbassador* ambassador = AmbassadorOf(active_)) {
        try {
            (void)ambassador->CurrentItem();
        } catch (const std::string& text) {
            ShowMessageAlertString(text);
            LoseReviewedContig();
            return;
        }
    }
    CPersistentAlignment* contig = nullptr;
    CPersistentAlignment* cellItem = nullptr;
    std::int32_t column = -1;
    bool selected = false;
    if (!CurrentCell(&contig, &column, &cellItem, &selected))
        return;
    // The table was computed before the contig changed: it can no longer say where to go.
    const char* stale = nullptr;
    AbstractVarianceController* controller = active_->GetController();
    // The tests run from the broadest cause to the narrowest: contig gone, numbering changed,
    // position missing. The first that holds supplies the one message shown.
    if (controller && !controller->RefersToItem(contig))
        stale = "The selected contig has been dissolved or removed from the project.  Click the Refresh button to update the table.";
    else if (controller && controller->HasNumberingChanged(contig))
        stale = "Base numbering has changed on the selected contig.  Click the Refresh button to update the table.";
    else if (column < 0 && selected)
        stale = "The selected position does not exist in the contig.  Click the Refresh button to update the table.";
    // A missing position is reported only when a cell was really selected. If the first cell
    // merely stood in, column is -1 with no message, and the editor is closed silently.
    if (stale || column < 0) {
        if (stale)
            ShowMessageAlertString(stale);
        LoseReviewedContig();
        return;
    }
    CDirector* editor = nullptr;
    if (!contig->OpenEditor(nullptr, true, &editor) || !editor) {
        StopReview();
        ShowMessageAlertString("Unable to navigate to the selected Contig.  The Contig may have been dissolved or removed from the project.  "
                               "Click the Refresh button to update the table.");
        return;
    }
    // Taken before reviewEditor_ changes: the windows are arranged when the review gets its first
    // editor, but not on each later move, so windows the user has shifted stay where they are.
    const bool hadEditor = reviewEditor_ != nullptr;
    if (editor != reviewEditor_) {
        // Another contig: its editor takes the place of the one the review had open.
        if (CDirector* previous = reviewEditor_) {
            // The new editor takes over the old one's rectangle, which has to be read while the
            // old window still exists. Clearing and unwatching come before the close so that
            // changing contigs does not end the review.
            reviewEditor_ = nullptr;
            UnwatchSource(previous);
            PlaceContent(dynamic_cast<CDocument*>(editor), ContentRectOf(dynamic_cast<CDocument*>(previous)));
            previous->RequestClose(false);
        }
        reviewEditor_ = editor;
        WatchSource(editor);
    }
    if (auto* contigEditor = dynamic_cast<CConcensusDoc*>(editor)) {
        // The cell's own sequence: its base in its row, brought into sight (the consensus column,
        // with the reference's row, where the sequence does not reach or is the contig).
        contigEditor->GoToColumnInItem(column, cellItem);
        // A plain move of the selection updates traces that are on show but does not open the
        // chromatogram window by itself.
        if (showChromatograms || GetChromatogramWindow())
            if (MultiTraceWindowHook* traces = TheMultiTraceWindowHook())
                traces->ShowSelectionTraces(*contigEditor);
    }
    if (showChromatograms || !hadEditor)
        ArrangeWindows();
    BringToFront(active_);
}

void CVarianceReviewMgr::ArrangeWindows()
{
    if (!reviewing_ || !active_)
        return;
    if (!SavedLayout())
        DefaultLayout();
}

// Every rectangle is checked before the first window moves, so a false return leaves the windows
// untouched for DefaultLayout. The chromatogram rectangle must be usable even when that window is
// not open.
bool CVarianceReviewMgr::SavedLayout()
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    if (!table.GetUserStore())
        return false;
    Rect editor{}, chromatogram{}, bases{}, translated{};
    const bool two = basesTable_ && translatedTable_;
    if (two) {
        table.GetVarianceReviewTwoTableLayout(editor, chromatogram, bases, translated);
        if (!Usable(bases) || !Usable(translated))
            return false;
    } else {
        table.GetVarianceReviewLayout(editor, chromatogram, bases);
        if (!Usable(bases))
            return false;
        // The one-table layout has a single table rectangle, whichever table is open. It is read
        // into `bases`; with only the translated table open the swap hands it over and leaves
        // `bases` empty, which PlaceContent skips.
        if (translatedTable_)
            std::swap(bases, translated);
    }
    if (!Usable(editor) || !Usable(chromatogram))
        return false;
    auto* editorDocument = dynamic_cast<CDocument*>(reviewEditor_);
    PlaceContent(editorDocument, editor);
    BringToFront(editorDocument);
    if (CDocument* traces = GetChromatogramWindow()) {
        PlaceContent(traces, chromatogram);
        BringToFront(traces);
    }
    PlaceContent(basesTable_, bases);
    PlaceContent(translatedTable_, translated);
    BringToFront(active_);
    return true;
}

// Tables go in a column at the left, with the editor to their right and the chromatograms below
// the editor. With a free area from 20 to 1020, two tables take 20 to 520 and 526 to 1020, the
// editor 20 to 353, and the chromatograms start at 359.
void CVarianceReviewMgr::DefaultLayout()
{
    Rect screen = Platform::ScreenBounds();
    screen.top = SInt16(screen.top + Platform::kMenuBarHeight);
    const std::int32_t height = screen.bottom - screen.top;
    std::int32_t column = 0;
    for (VarianceDoc* document : {basesTable_, translatedTable_})
        if (document)
            column = std::max(column, document->GetMinimumWidth());
    // The column is as wide as the larger of the open tables' minimum widths, cut off at the
    // screen's right edge.
    const SInt16 right = SInt16(std::min<std::int32_t>(screen.left + column, screen.right));
    VarianceDoc* first = basesTable_ ? basesTable_ : translatedTable_;
    if (basesTable_ && translatedTable_) {
        PlaceContent(basesTable_, ContentForStructure(basesTable_, Rect{screen.top, screen.left, SInt16(screen.top + height / 2), right}));
        BringToFront(basesTable_);
        // Measured after placing: the next window starts 6 pixels from where this one really
        // ended, which may differ from what was asked for. The editor and chromatogram windows are
        // positioned the same way.
        const Rect above = StructureOf(basesTable_);
        PlaceContent(translatedTable_, ContentForStructure(translatedTable_, Rect{SInt16(above.bottom + 6), screen.left, screen.bottom, right}));
        BringToFront(translatedTable_);
    } else if (first) {
        PlaceContent(first, ContentForStructure(first, Rect{screen.top, screen.left, screen.bottom, right}));
        BringToFront(first);
    }
    const Rect beside = StructureOf(active_);
    auto* editorDocument = dynamic_cast<CDocument*>(reviewEditor_);
    const Rect editorStructure{screen.top, SInt16(beside.right + 6), SInt16(screen.top + height / 3), screen.right};
    PlaceContent(editorDocument, ContentForStructure(editorDocument, editorStructure));
    BringToFront(editorDocument);
    if (CDocument* traces = GetChromatogramWindow()) {
        const Rect editorNow = StructureOf(editorDocument);
        PlaceContent(traces, ContentForStructure(traces, Rect{SInt16(editorNow.bottom + 6), editorNow.left, screen.bottom, screen.right}));
        BringToFront(traces);
    }
    BringToFront(active_);
}

bool CVarianceReviewMgr::CanSaveReviewLayout(long command) const
{
    // `one` is true when exactly one table is open, so at most one of the two save commands is
    // allowed at a time.
    const bool two = basesTable_ && translatedTable_, one = (basesTable_ != nullptr) != (translatedTable_ != nullptr);
    if (!((command == cmdSaveOneTableLayout && one) || (command == cmdSaveTwoTableLayout && two)))
        return false;
    auto* editor = dynamic_cast<CDocument*>(reviewEditor_);
    CDocument* traces = GetChromatogramWindow();
    return reviewing_ && active_ && !Collapsed(active_) && traces && !Collapsed(traces) && editor && !Collapsed(editor);
}

// Permission is tested again here and not left to the menu state. Content rectangles are stored
// because SavedLayout hands them back to PlaceContent, which works in content coordinates.
bool CVarianceReviewMgr::SaveReviewLayout(long command)
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    if (!CanSaveReviewLayout(command) || !table.GetUserStore())
        return false;
    const Rect editor = ContentRectOf(dynamic_cast<CDocument*>(reviewEditor_));
    const Rect traces = ContentRectOf(GetChromatogramWindow());
    if (command == cmdSaveTwoTableLayout)
        table.SetVarianceReviewTwoTableLayout(editor, traces, ContentRectOf(basesTable_), ContentRectOf(translatedTable_));
    else
        table.SetVarianceReviewLayout(editor, traces, ContentRectOf(basesTable_ ? basesTable_ : translatedTable_));
    return true;
}

namespace {

// The feature made in review: after doing and undoing, the table shows its reviewed cell again.
class VarianceFeatureTask : public CInstantFeatureTask {
public:
    explicit VarianceFeatureTask(VarianceDoc* table) : table_(table) {}
    void Do() override
    {
        CInstantFeatureTask::Do();
        UpdateSelectedCell();
    }
    void Undo() override
    {
        CInstantFeatureTask::Undo();
        UpdateSelectedCell();
    }
    // Goes through the overriding Do, so a redo also redraws the table.
    void Redo() override { Do(); }

private:
    void UpdateSelectedCell()
    {
        // Marks the table's pane for redrawing; the selection itself is not changed.
        if (table_ && table_->GetTable())
            table_->GetTable()->InvalidateFrame();
    }
    VarianceDoc* table_;
};

} // namespace

// CurrentCell supplies the contig and item, but the extent of the feature comes from the selection
// in the review editor. A selection the user has widened there therefore gives a longer feature.
bool CVarianceReviewMgr::CreateReviewFeature(const CInstantFeatureTask::Ask& ask)
{
    auto* editor = dynamic_cast<CConcensusDoc*>(reviewEditor_);
    if (!editor || !active_ || !editor->GetContigSelection())
        return false;
    CPersistentAlignment* contig = nullptr;
    CPersistentAlignment* item = nullptr;
    std::int32_t column = -1;
    if (!CurrentCell(&contig, &column, &item))
        return false;
    CContigSelection& selection = *editor->GetContigSelection();
    auto task = std::make_unique<VarianceFeatureTask>(active_);
    const auto rangeIn = [&selection](CPersistentAlignment& target, std::int32_t& first, std::int32_t& last, bool& clipped) {
        std::int32_t left = 0, right = 0;
        const bool found = selection.GetRangeInItem(&target, &first, &last, &left, &right);
        // Any part of the selection reported as lying outside the target, on either side, counts
        // as clipped: left 0 and right 3 sets it, 0 and 0 does not.
        clipped = left != 0 || right != 0;
        return found;
    };
    // The item is offered as a second target only when it differs from the contig, so the same
    // object is not listed twice. On false the task is destroyed and the table's undo task stays
    // as it was.
    if (!task->Init(InstantFeatureTargets(editor->GetItem(), item && item != contig ? item : nullptr, rangeIn), editor, ask))
        return false;
    task->Do();
    // release gives up this function's hold on the task, so that it outlives the call as the
    // table's undo step. It is handed over only after Do has run.
    active_->SetUndoTask(task.release());
    return true;
}
