/*
 * Links the selection of one variance table to observers and answers questions about the selected
 * cell. SelectedCell is the common gate: it accepts only a cell inside the adapter's rows and
 * columns, and the item, position, update and notification methods build on it. A selection event
 * passes through SelectionMoved to the observers unless the quiet flag is set. The table pointer
 * is taken once, while the adapter is fetched from the document at each use.
 */
#include "Main/Variance/Windows/CVarianceAmbassador.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/UIExtensions/ModelBound/CSelectTable.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/Variance/Windows/VarianceTable.h"

#include <string>

CVarianceAmbassador::CVarianceAmbassador(VarianceDoc& document)
    : document_(document), table_(document.GetTable())
{
    // The frame is read first, so it holds the window as it was when review began.
    GetDocumentContentRect(&document, &savedFrame_);
    if (table_)
        callback_ = table_->selectionEvent.Add([this](CSelectTable*) { SelectionMoved(); });
    EnsureSingleSelection();
}

CVarianceAmbassador::~CVarianceAmbassador()
{
    // The handler captures this object, so it must be removed before the object goes.
    if (table_)
        table_->selectionEvent.Remove(callback_);
}

void CVarianceAmbassador::SelectionMoved()
{
    std::int32_t row = -1, column = -1;
    // Selections made by SelectedItem itself, and those on no data cell, are not reported.
    if (quiet_ || !SelectedCell(&row, &column))
        return;
    NotifyObservers(kSelectionMoved, this);
}

// The selected cell when it lies inside the data (a whole row or column also selects its marker
// cell beyond them, which stands for nothing).
bool CVarianceAmbassador::SelectedCell(std::int32_t* row, std::int32_t* column)
{
    if (!table_ || !Adapter())
        return false;
    // The cell's v is the row and h the column. The outputs are written only on success, so
    // callers keep their preset -1 otherwise.
    Cell cell{0, 0};
    if (!table_->GetDataTable()->FindSelectedCell(true, &cell))
        return false;
    if (cell.v < 0 || cell.h < 0 || cell.v >= Adapter()->GetPositionCount() || cell.h >= Adapter()->GetSequenceCount())
        return false;
    *row = cell.v;
    *column = cell.h;
    return true;
}

CPersistentAlignment* CVarianceAmbassador::SelectedItem()
{
    if (!Adapter() || Adapter()->GetSequenceCount() == 0)
        return nullptr;
    // Without rows there is no cell to select, but the first column still names an item.
    if (Adapter()->GetPositionCount() == 0)
        return Adapter()->GetSequence(0);
    std::int32_t row = -1, column = -1;
    if (!SelectedCell(&row, &column)) {
        // Selecting a cell can raise the selection event; the flag keeps this internal step from
        // reaching the observers as a move by the user.
        quiet_ = true;
        table_->GetDataTable()->SelectCell(Cell{0, 0}, false, true);
        quiet_ = false;
        column = 0;
    }
    return Adapter()->GetSequence(column);
}

// Throws a std::string, so a handler for std::exception does not catch it. An empty table, which
// yields no item, ends in the same message.
CPersistentAlignment* CVarianceAmbassador::CurrentItem()
{
    CPersistentAlignment* item = SelectedItem();
    if (item && !item->IsContig())
        item = item->GetParent();
    // A fragment taken out of its contig (or out of the project) stays in the table until it is
    // refreshed; there is nothing to review it in.
    if (!item || !item->IsContig())
        throw std::string("The selected fragment has been removed from its contig.  Click the Refresh button to update the table.");
    return item;
}

// Unlike SelectedItem, this leaves the selection alone when no valid cell is selected.
CPosition CVarianceAmbassador::SelectedPosition()
{
    std::int32_t row = -1, column = -1;
    if (!SelectedCell(&row, &column))
        return {};
    return Adapter()->GetDisplayPosition(row);
}

void CVarianceAmbassador::EnsureSingleSelection()
{
    if (!table_)
        return;
    CSelectTable* grid = table_->GetDataTable();
    // A false result means there was no selected cell to keep, so the adapter is brought into line
    // with the table and the frame is redrawn.
    if (!grid->CollapseToFirstSelected()) {
        table_->SyncSelectionToAdapter();
        table_->InvalidateFrame();
    }
}

void CVarianceAmbassador::ScrollToSelection()
{
    if (table_)
        table_->GetDataTable()->ScrollToSelection();
}

void CVarianceAmbassador::UpdateSelectedCell()
{
    std::int32_t row = -1, column = -1;
    // Does nothing when the selection lies outside the data, since there is no pair to compare.
    if (SelectedCell(&row, &column))
        Adapter()->RecompareCell(row, column);
}

VarianceAdapterBase* CVarianceAmbassador::Adapter() const
{
    return document_.GetAdapterBase();
}
