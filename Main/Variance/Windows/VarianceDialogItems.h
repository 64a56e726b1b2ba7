// What the variance windows' dialogs share: their items found and set by number, the placement
// and button layout codes they open with, and the reports dialog window that both tables' reports
// dialogs are (a 'DLOG' whose item 7 is the report format pop-up).
#pragma once

#include "Main/Framework/CDialog.h"

#include <cstdint>
#include <string>

class CPane;
class CPopUpMenuExt;
class VarianceAdapterBase;

namespace VarianceDialogItems {

// Dialogs open placed over their parent window.
inline constexpr std::int16_t kPlaceByParent = 6;
// The tool strips' buttons stand in one row.
inline constexpr short kButtonRowLayout = 8;
inline constexpr long kHelpCommand = 10099;
// The report kind the reports dialogs used last (saved reports start in the preference table's
// MRUforReports folder).
inline constexpr const char* kFormatPreference = "VarianceTableExportFormat";

// Null without a dialog or such an item.
CView* Item(CDialog* dialog, SInt16 item);
void SetItemValue(CDialog* dialog, SInt16 item, short value);
short ItemValue(CDialog* dialog, SInt16 item);
void SetItemActive(CDialog* dialog, SInt16 item, bool active);
// A text item's text or a control's title.
void SetItemText(CDialog* dialog, SInt16 item, const std::string& text);
// Moves a pane to (h, v) of its enclosure and sizes it (negative sizes as 0).
void PlacePane(CPane* pane, std::int32_t h, std::int32_t v, std::int32_t width, std::int32_t height);

} // namespace VarianceDialogItems

// The reports dialog window of either table: items 4, 5 and 8 the scope radio buttons (whole
// table, selected columns, selected rows), 7 the format pop-up that the table's dialog fills.
class VarianceReportsDialog : public CDLOGDialog {
public:
    static constexpr SInt16 kWholeTableItem = 4, kSelectedColumnsItem = 5, kFormatItem = 7, kSelectedRowsItem = 8;
    static constexpr SInt16 kFormatMenu = 4002;

    VarianceReportsDialog(SInt16 dlogID, CDirector* supervisor, void (*fillFormatMenu)(MenuHandle));
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CPopUpMenuExt* GetFormatMenu() const { return formatMenu_; }

    // The scope as the table's selection suggests: the whole table, or the selected rows or
    // columns (each told to the director as its mode command, columns after rows); a scope
    // without a selection is dimmed. Throws CException -108 when the format pop-up is missing.
    void SetUpScope(CDialogDirector& director, const VarianceAdapterBase& adapter);

private:
    void (*fillFormatMenu_)(MenuHandle);
    CPopUpMenuExt* formatMenu_ = nullptr;
};
