#include "Main/Variance/Windows/CVarianceReviewMgr.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/Alerts.h"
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
    if (translated) {
        ShowMessageAlertString("The translation variance table is not available yet in this version of Readweaver.");
        return false;
    }
    if (basesTable_ && !basesTable_->MatchesComparison(kind, items)) {
        if (CWindow* window = basesTable_->GetWindow())
            window->Select();
        const std::string question = ReplaceTableQuestion(translated, dataWording);
        const bool replace = askToReplace ? askToReplace(question) : StandardAlertFromString(kAlertCautionAlert, false, true, question);
        if (!replace)
            return false;
    }
    VarianceDoc* document = nullptr;
    try {
        document = new CMultiDifferenceDoc(kind, items);
    } catch (const std::string& text) {
        ShowMessageAlertString(text);
        return false;
    } catch (const std::exception& failure) {
        ShowMessageAlertString(failure.what());
        return false;
    }
    if (VarianceDoc* previous = basesTable_) {
        basesTable_ = nullptr;
        UnwatchSource(previous);
        previous->RequestClose(false);
    }
    basesTable_ = document;
    WatchSource(document);
    try {
        document->OpenWindow(application_ ? application_ : gApplication, project_);
    } catch (const std::string& text) {
        basesTable_ = nullptr;
        UnwatchSource(document);
        document->RequestClose(false);
        ShowMessageAlertString(text);
        return false;
    }
    return true;
}

void CVarianceReviewMgr::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kVarianceDocClosing && source == basesTable_) {
        basesTable_ = nullptr;
        return;
    }
    CCollaborator::OnSourceChanged(source, reason, info);
}
