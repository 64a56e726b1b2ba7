/*
 * Finds dialog items by number and reads, sets, dims or places them, and builds the reports dialog
 * window on top of those helpers. The helpers go through Item and quietly do nothing when the item
 * is absent or of another type, so callers need no checks of their own. The reports dialog creates
 * its format pop-up while its items are being built and lets a function given by the table's
 * dialog fill it. Once the window exists, SetUpScope turns the table's selection into radio button
 * values and mode commands for the director.
 */
#include "Main/Variance/Windows/VarianceDialogItems.h"

#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CPane.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/Variance/VarianceAdapter.h"
#include "Main/Variance/Windows/VarianceTableExportDialog.h"
#include "Platform/UI/Menus.h"

#include <algorithm>

namespace VarianceDialogItems {

CView* Item(CDialog* dialog, SInt16 item)
{
    return dialog ? dialog->FindSubviewByID(item) : nullptr;
}

void SetItemValue(CDialog* dialog, SInt16 item, short value)
{
    if (auto* control = dynamic_cast<CControl*>(Item(dialog, item)))
        control->SetValue(value);
}

// A result of 0 can mean a control that is off, a missing item or an item that is no control.
short ItemValue(CDialog* dialog, SInt16 item)
{
    auto* control = dynamic_cast<CControl*>(Item(dialog, item));
    return control ? control->GetValue() : 0;
}

void SetItemActive(CDialog* dialog, SInt16 item, bool active)
{
    if (CView* view = Item(dialog, item))
        active ? view->Activate() : view->Deactivate();
}

// Text panes are tried first, and a control gets the text as its title. Any other item is left
// alone.
void SetItemText(CDialog* dialog, SInt16 item, const std::string& text)
{
    if (auto* pane = dynamic_cast<CAbstractText*>(Item(dialog, item)))
        pane->SetTextCString(text.c_str());
    else if (auto* control = dynamic_cast<CControl*>(Item(dialog, item)))
        control->SetTitleFromCString(text.c_str());
}

// Resizing works by difference, with bottom carrying the change in height and right the change in
// width. A pane 100 wide and 20 high placed with width 150 and height -5 gets right 50 and bottom
// -20, ending 150 by 0.
void PlacePane(CPane* pane, std::int32_t h, std::int32_t v, std::int32_t width, std::int32_t height)
{
    pane->PlaceInEnclosure(SInt16(h), SInt16(v), false);
    SInt16 oldWidth = 0, oldHeight = 0;
    pane->GetSize(&oldWidth, &oldHeight);
    Rect delta{0, 0, SInt16(std::max<std::int32_t>(height, 0) - oldHeight), SInt16(std::max<std::int32_t>(width, 0) - oldWidth)};
    if (delta.bottom != 0 || delta.right != 0)
        pane->ResizeByDelta(&delta, false);
}

} // namespace VarianceDialogItems

// The fill function is stored before InitDLOGDialog runs, because building the items calls
// CreateUserItem, which needs it. formatMenu_ has its null by then too, so the pop-up stored
// during that call is kept.
VarianceReportsDialog::VarianceReportsDialog(SInt16 dlogID, CDirector* supervisor, void (*fillFormatMenu)(MenuHandle))
    : fillFormatMenu_(fillFormatMenu)
{
    InitDLOGDialog(dlogID, supervisor);
}

CPane* VarianceReportsDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    if (GetCurrentItem() != kFormatItem)
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    const Str255 noTitle = {0};
    MenuHandle menu = NewMenu(kFormatMenu, noTitle);
    // Filled before the pop-up is built over the menu, so the control starts with its entries in
    // place.
    fillFormatMenu_(menu);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    formatMenu_ = new CPopUpMenuExt(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, menu,
                                    kFormatMenu);
    return formatMenu_;
}

// The director gets no command for the whole table, so it must start in that mode by itself. When
// all rows or all columns are selected, the whole table stays chosen and neither of the other two
// scopes is dimmed.
void VarianceReportsDialog::SetUpScope(CDialogDirector& director, const VarianceAdapterBase& adapter)
{
    using namespace VarianceDialogItems;
    SetItemValue(this, kWholeTableItem, 1);
    if (adapter.AllPositionsSelected() || adapter.AllSequencesSelected())
        return;
    if (!adapter.selectedPositions().empty()) {
        SetItemValue(this, kSelectedRowsItem, 1);
        director.HandleCommand(cmdSelectedRowsMode);
    } else {
        SetItemActive(this, kSelectedRowsItem, false);
    }
    // Comes after the rows so that columns win. With both selected, the translated dialog's mode
    // goes from 0 to 1 and then to 2.
    if (!adapter.GetSelectedSequences().empty()) {
        SetItemValue(this, kSelectedColumnsItem, 1);
        director.HandleCommand(cmdSelectedColumnsMode);
    } else {
        SetItemActive(this, kSelectedColumnsItem, false);
    }
}
