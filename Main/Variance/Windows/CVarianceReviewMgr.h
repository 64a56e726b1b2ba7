// The one object that keeps the variance tables: at most one bases table and one translated table
// are open, each in its slot. Opening a table for the comparison already shown replaces that
// window without a question; for another comparison the user is asked first, and No keeps the open
// table. A window that closes empties its slot.
//
// Not supported yet: reviewing (stepping through the differences in the contig editor).
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Main/Variance/CDifference.h"

#include <cstdint>
#include <functional>

class CAlignmentList;
class CApplication;
class VarianceDoc;

class CVarianceReviewMgr : public CCollaborator {
public:
    static CVarianceReviewMgr& Instance();

    // Opens a table of the kind over the items; true when one was opened. A failure of the
    // comparison is shown as a message, and the slot is left empty.
    bool OpenTable(std::int32_t kind, const CAlignmentList& items, bool translated, bool dataWording);
    // The other table's button: a table of the other family over the same comparison, asking
    // with the "data" wording before it replaces one.
    bool OpenTableWithSameData(std::int32_t kind, const CAlignmentList& items, bool translated)
    {
        return OpenTable(kind, items, translated, true);
    }

    VarianceDoc* GetBasesTable() const { return basesTable_; }
    VarianceDoc* GetTranslatedTable() const { return translatedTable_; }
    bool HasBasesTable() const { return basesTable_ != nullptr; }
    bool IsReviewing(std::int32_t) const { return false; }

    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    // Where new windows belong: the application (their supervisor) and the project document
    // whose closing closes them. Set by the application at start.
    void SetOwners(CApplication* application, CCollaborator* project)
    {
        application_ = application;
        project_ = project;
    }
    // The replace question; a caution alert unless replaced (tests answer it).
    std::function<bool(const std::string&)> askToReplace;

private:
    CVarianceReviewMgr() = default;

    VarianceDoc* basesTable_ = nullptr;
    VarianceDoc* translatedTable_ = nullptr;
    CApplication* application_ = nullptr;
    CCollaborator* project_ = nullptr;
};

// "You already have a variance table open. Do you wish to close it and create a new one based on
// the current selection?" and its translated and "data" forms.
std::string ReplaceTableQuestion(bool translated, bool dataWording);
