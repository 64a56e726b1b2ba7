#include "Main/Variance/Windows/CVarianceReviewMgr.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/Variance/Windows/TranslationComparisonDoc.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/Variance/Windows/VarianceTable.h"

#include <algorithm>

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

bool CVarianceReviewMgr::OpenTableWithSameData(std::int32_t kind, const CAlignmentList& items, bool translated,
                                               const VarianceDoc& from)
{
    const TranslationComparisonOptions& theirs = from.GetRangeOptions();
    TranslationComparisonOptions passed = theirs;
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

bool CVarianceReviewMgr::OpenTable(std::int32_t kind, const CAlignmentList& items, bool translated, bool dataWording,
                                   const TranslationComparisonOptions* range, const FeatureRangeSet* chosen)
{
    VarianceDoc*& slot = translated ? translatedTable_ : basesTable_;
    if (slot && !slot->MatchesComparison(kind, items)) {
        if (CWindow* window = slot->GetWindow())
            window->Select();
        const std::string question = ReplaceTableQuestion(translated, dataWording);
        const bool replace = askToReplace ? askToReplace(question) : StandardAlertFromString(kAlertCautionAlert, false, true, question);
        if (!replace)
            return false;
    }
    VarianceDoc* document = nullptr;
    try {
        if (translated)
            document = new TranslationComparisonDoc(kind, items);
        else
            document = new CMultiDifferenceDoc(kind, items);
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
    } catch (const std::exception& failure) {
        if (document)
            document->RequestClose(false);
        ShowMessageAlertString(failure.what());
        return false;
    }
    if (VarianceDoc* previous = slot) {
        slot = nullptr;
        UnwatchSource(previous);
        previous->RequestClose(false);
    }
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
    return true;
}

void CVarianceReviewMgr::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kVarianceDocClosing && source && (source == basesTable_ || source == translatedTable_)) {
        (source == basesTable_ ? basesTable_ : translatedTable_) = nullptr;
        if (source == active_) {
            active_ = nullptr;
            // The table that drove the review is gone: so is the review.
            if (reviewing_)
                StopReview();
        }
        return;
    }
    CCollaborator::OnSourceChanged(source, reason, info);
}

void CVarianceReviewMgr::RemoveSource(CCollaborator* source)
{
    // Called while the editor is being destroyed: only forget it.
    if (source && source == reviewEditor_) {
        reviewEditor_ = nullptr;
        reviewing_ = false;
        SetReviewBoxes(false);
    }
    CCollaborator::RemoveSource(source);
}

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

bool CVarianceReviewMgr::CurrentCell(CPersistentAlignment** contig, std::int32_t* column) const
{
    if (!active_ || !active_->GetTable() || !active_->GetController())
        return false;
    VarianceAdapterBase* adapter = active_->GetController()->GetAdapterBase();
    if (!adapter || adapter->GetPositionCount() == 0 || adapter->GetSequenceCount() == 0)
        return false;
    Cell cell{0, 0};
    if (!active_->GetTable()->GetDataTable()->FindSelectedCell(true, &cell))
        cell = Cell{0, 0};
    // A whole row or column selected also selects its marker cell beyond the data.
    const std::int32_t row = std::clamp<std::int32_t>(cell.v, 0, adapter->GetPositionCount() - 1);
    const std::int32_t sequence = std::clamp<std::int32_t>(cell.h, 0, adapter->GetSequenceCount() - 1);
    CPersistentAlignment* item = adapter->GetSequence(sequence);
    CPersistentAlignment* owner = item && item->IsContig() ? item : item ? item->GetParent() : nullptr;
    if (!owner || !owner->IsContig())
        return false;
    *contig = owner;
    *column = owner->GetData()->IndexOfPosition(adapter->GetPosition(row), false);
    return *column >= 0;
}

bool CVarianceReviewMgr::StartReview(std::int32_t kind)
{
    active_ = kind == 1 ? translatedTable_ : basesTable_;
    if (!active_)
        return false;
    reviewing_ = true;
    SetReviewBoxes(true);
    FollowSelection();
    return reviewing_;
}

void CVarianceReviewMgr::StopReview()
{
    reviewing_ = false;
    SetReviewBoxes(false);
    if (CDirector* editor = reviewEditor_) {
        reviewEditor_ = nullptr;
        UnwatchSource(editor);
        editor->RequestClose(false);
    }
}

void CVarianceReviewMgr::FollowSelection()
{
    if (!reviewing_ || !active_)
        return;
    CPersistentAlignment* contig = nullptr;
    std::int32_t column = -1;
    if (!CurrentCell(&contig, &column))
        return;
    CDirector* editor = nullptr;
    if (!contig->OpenEditor(nullptr, true, &editor) || !editor) {
        StopReview();
        ShowMessageAlertString("Unable to navigate to the selected Contig.  The Contig may have been dissolved or removed from the project.  "
                               "Click the Refresh button to update the table.");
        return;
    }
    if (editor != reviewEditor_) {
        // Another contig: its editor takes the place of the one the review had open.
        if (CDirector* previous = reviewEditor_) {
            reviewEditor_ = nullptr;
            UnwatchSource(previous);
            previous->RequestClose(false);
        }
        reviewEditor_ = editor;
        WatchSource(editor);
    }
    if (auto* contigEditor = dynamic_cast<CConcensusDoc*>(editor))
        contigEditor->SelectBase(contig, column);
    if (CWindow* window = active_->GetWindow())
        window->Select();
}
