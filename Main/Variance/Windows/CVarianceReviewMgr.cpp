#include "Main/Variance/Windows/CVarianceReviewMgr.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/Variance/Windows/TranslationComparisonDoc.h"
#include "Main/Variance/Windows/VarianceDoc.h"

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

bool CVarianceReviewMgr::OpenTable(std::int32_t kind, const CAlignmentList& items, bool translated, bool dataWording)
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
    } catch (const std::string& text) {
        ShowMessageAlertString(text);
        return false;
    } catch (const std::exception& failure) {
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
        return;
    }
    CCollaborator::OnSourceChanged(source, reason, info);
}
