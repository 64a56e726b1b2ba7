// The circular genome size dialog (see the header).
#include "Main/Restriction/CircularGenomeSizeDialog.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/RecentGenomeSizeList.h"
#include "Main/UIExtensions/WindowPlacement.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Lets the user switch an item between circular and linear and set its genome size, by typing it
// or by picking a recent one from a table. The dialog window builds the table as a user item; the
// director finds the controls, fills them from the item and observes the table. A picked size only
// goes into the field. The item changes when command 100 arrives with a valid number, and its
// dependents are told afterwards. The sign of the stored length carries the state of the box.
constexpr std::int16_t kPlaceByParent = 6;

} // namespace

// The list lives with the preferences, so that the sizes outlast the run.
std::vector<std::int32_t>& RecentGenomeSizes() { return RecentGenomeSizeList::Instance().Sizes(); }

void AddRecentGenomeSize(std::int32_t size) { RecentGenomeSizeList::Instance().Add(size); }

CRecentGenomeSizeTable::CRecentGenomeSizeTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                               std::int32_t h, std::int32_t v)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeElastic, kSizeElastic)
{
    InsertColumns(1, 0);
    SetColumnWidth(0, width);
    SetSelectionFlags(kTableOneCellOnly);
}

void CRecentGenomeSizeTable::SetSizes(const std::vector<std::int32_t>& sizes)
{
    // The sizes are replaced before the row count is adjusted, so the cells have their new text
    // whenever they are drawn. Going from 3 rows to 4 calls InsertRows(1, 2); going from 4 to 2
    // calls DeleteRows(2, 2).
    fSizes = sizes;
    const long rows = GetRowCount();
    const long wanted = long(fSizes.size());
    if (wanted > rows)
        InsertRows(wanted - rows, rows - 1);
    else if (wanted < rows)
        DeleteRows(rows - wanted, wanted);
    InvalidateFrame();
}

void CRecentGenomeSizeTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    text[0] = 0;
    if (cell.v < 0 || std::size_t(cell.v) >= fSizes.size())
        return;
    // Builds a Pascal string, with the length in byte 0. A 32-bit number needs at most 11
    // characters, so the limit of 31 cuts nothing off.
    const std::string number = std::to_string(fSizes[std::size_t(cell.v)]).substr(0, 31);
    text[0] = static_cast<unsigned char>(number.size());
    std::memcpy(text + 1, number.data(), number.size());
}

void CRecentGenomeSizeTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    // The base resizes first, so that GetFrame below reports the new width.
    CTable::ResizeByDelta(delta, redraw);
    if (GetColumnCount() == 1) {
        LongRect frame{};
        GetFrame(&frame);
        SetColumnWidth(0, SInt16(frame.right - frame.left));
    }
}

CircularGenomeSizeDialog::CircularGenomeSizeDialog(SInt16 id, CDirector* supervisor)
{
    // Called in the body, when fTable has already had its null initialiser and this class's
    // overrides are in force. A CreateUserItem call made from here reaches the version below, and
    // the table it stores is kept.
    InitDLOGDialog(id, supervisor);
}

CPane* CircularGenomeSizeDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    if (GetCurrentItem() != 6)
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    auto* scroller = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
    // The table is 16 pixels narrower than its scroll pane: an item 200 wide gets a column of 184.
    fTable = new CRecentGenomeSizeTable(scroller, this, SInt16(width - 16), height, 0, 0);
    scroller->SetPanorama(fTable);
    return scroller;
}

CircularGenomeSizeDirector::CircularGenomeSizeDirector(CDirectorOwner* supervisor, WindowPtr parent,
                                                       CPersistentAlignment* item)
    : CDialogDirector(supervisor), fItem(HXCounted<CPersistentAlignment>::Share(item))
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kCircularGenomeSizeDialogID, parent, kPlaceByParent);
    auto* dialog = new CircularGenomeSizeDialog(kCircularGenomeSizeDialogID, this);
    window_ = dialog;
    fCircularBox = dynamic_cast<CCheckBox*>(dialog->FindSubviewByID(3));
    fSizeField = dynamic_cast<CIntegerText*>(dialog->FindSubviewByID(4));
    fTable = dialog->GetTable();
    // All three controls are needed from here on. Since the constructor throws, this class's
    // destructor does not run but the base's does, so window_ is cleared after the delete and no
    // dangling pointer is left for it.
    if (!fCircularBox || !fSizeField || !fTable) {
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    fSizeField->SetRange(kSmallestGenomeSize, kLargestGenomeSize);
    if (RecentGenomeSizes().empty())
        AddRecentGenomeSize(kMitochondrialGenomeSize);
    fTable->SetSizes(RecentGenomeSizes());
    fTable->AddObserver(this);
    const std::int32_t stored = fItem ? fItem->GetData()->GetCircularLength() : 0;
    // The sign is the box and the magnitude is the size: -16569 shows 16569 with the box off,
    // 16569 shows the same number with it on. Zero means that no size was ever stored, and the
    // most recent one is offered.
    if (stored != 0) {
        fSizeField->SetValue(stored < 0 ? -stored : stored);
        fCircularBox->SetValue(stored > 0 ? 1 : 0);
    } else {
        fSizeField->SetValue(!RecentGenomeSizes().empty() ? RecentGenomeSizes().front()
                                                          : (fItem ? fItem->GetData()->GetLength(false) : 0));
        fCircularBox->SetValue(0);
    }
    fBoxWas = fCircularBox->GetValue() != 0;
    EnableSizeControls(fBoxWas);
    SetRememberedTarget(fSizeField);
}

CircularGenomeSizeDirector::~CircularGenomeSizeDirector()
{
    if (fTable)
        fTable->RemoveObserver(this);
}

// True only for a number that parses and lies in the allowed range, both ends included: 9 fails,
// 10 passes. Callers use the value only after true.
bool CircularGenomeSizeDirector::FieldValue(std::int32_t& value)
{
    bool valid = false;
    fSizeField->ParseValue(&value, &valid);
    return valid && value >= kSmallestGenomeSize && value <= kLargestGenomeSize;
}

void CircularGenomeSizeDirector::EnableSizeControls(bool on)
{
    fSizeField->SetEnabled(on);
    fTable->SetEnabled(on);
    if (on) {
        fSizeField->SelectAll(true);
        SetRememberedTarget(fSizeField);
        // Remembering alone left the target where the click put it: a size typed after checking
        // the box went nowhere. While the dialog is the active window the field takes the keys now.
        if (CWindow* window = GetWindow(); window && window->IsActive())
            (void)fSizeField->BecomeTarget(true);
    }
    fSizeField->InvalidateFrame();
    fTable->InvalidateFrame();
}

void CircularGenomeSizeDirector::HandleCommand(long command)
{
    std::int32_t value = 0;
    switch (command) {
    case kCircularGenomeBoxCommand: {
        const bool on = fCircularBox->GetValue() != 0;
        // The box already shows its new state when the command arrives. With an unusable number in
        // the field the click is undone from fBoxWas, which therefore holds the last accepted
        // state.
        if (FieldValue(value)) {
            EnableSizeControls(on);
            fBoxWas = on;
        } else {
            fCircularBox->SetValue(fBoxWas ? 1 : 0);
        }
        return;
    }
    case 100: {
        if (!FieldValue(value))
            return; // the dialog stays open
        const bool circular = fCircularBox->GetValue() != 0;
        // Only a size confirmed as circular joins the recent ones; one stored with the box off
        // does not.
        if (circular)
            AddRecentGenomeSize(value);
        if (fItem) {
            fItem->GetData()->SetCircularLength(circular ? value : -value);
            // Sent after the new length is stored, so that dependents that read the item see the
            // new value.
            fItem->BroadcastChange(1, fItem.Get());
        }
        CDialogDirector::HandleCommand(command);
        return;
    }
    default:
        CDialogDirector::HandleCommand(command);
    }
}

void CircularGenomeSizeDirector::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (source == fTable && reason == kTableSelectionChanged) {
        Cell cell{0, 0};
        // The selection may be empty or its row may lie beyond the sizes; the field then keeps its
        // number.
        if (fTable->FindSelectedCell(true, &cell) && cell.v >= 0 && std::size_t(cell.v) < fTable->GetSizes().size())
            fSizeField->SetValue(fTable->GetSizes()[std::size_t(cell.v)]);
        fTable->InvalidateFrame();
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}
