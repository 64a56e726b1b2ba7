// Ties one open variance table to the review while review is on: it keeps the window's frame from
// before the review arranged it, answers which item and position the table's selected cell stands
// for, and tells its observers (the review manager) with reason 4 each time the table's selection
// moves to a valid cell. It watches the table pane, which outlives it: the manager drops the
// ambassador when the table's document says it is closing.
#pragma once

#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/UIExtensions/MulticastEvent.h"
#include "Platform/UI/Quickdraw.h"

class CPersistentAlignment;
class CSelectTable;
class VarianceAdapterBase;
class VarianceDoc;
class VarianceTableBase;

class CVarianceAmbassador : public CCollaborator {
public:
    static constexpr long kSelectionMoved = 4;

    // Saves the window's content rectangle and reduces the table's selection to one cell.
    explicit CVarianceAmbassador(VarianceDoc& document);
    ~CVarianceAmbassador() override;
    CVarianceAmbassador(const CVarianceAmbassador&) = delete;
    CVarianceAmbassador& operator=(const CVarianceAmbassador&) = delete;

    VarianceDoc& GetDocument() const { return document_; }
    // The item of the selected cell's column (column 0 without rows; with no valid cell the first
    // cell is selected first, quietly).
    CPersistentAlignment* SelectedItem();
    // The contig the selected item stands in (the item itself when it is a contig). Throws the
    // message text when the item is in no contig any more.
    CPersistentAlignment* CurrentItem();
    // The selected row's position in bases (a translated row's codon starts there); an empty
    // position when no row is selected.
    CPosition SelectedPosition();
    const Rect& SavedFrame() const { return savedFrame_; }
    // The first selected cell alone stays selected; without one, the selection is announced again.
    void EnsureSingleSelection();
    void ScrollToSelection();
    // The selected cell compared again and redrawn.
    void UpdateSelectedCell();

private:
    bool SelectedCell(std::int32_t* row, std::int32_t* column);
    // The document's adapter, asked afresh: a refresh rebinds it.
    VarianceAdapterBase* Adapter() const;
    void SelectionMoved();

    VarianceDoc& document_;
    VarianceTableBase* table_;
    Rect savedFrame_{0, 0, 0, 0};
    MulticastEvent<CSelectTable*>::Handle callback_{};
    bool quiet_ = false;
};
