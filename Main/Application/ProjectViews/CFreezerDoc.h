// CFreezerDoc: the window of a refrigerator, a container item that keeps items apart from the
// project's top level (they stay in the project file). Its window (resource 2025, titled with the
// refrigerator's name) holds a tool bar with two buttons (hide the tool bar; take the selected
// items out) above an item pane (CFinderPane) on the refrigerator's children. From it the user
// selects, exports and takes items back out into the refrigerator's parent.
//
// The document holds the refrigerator (counted) and watches its change notices: children added or
// removed rebuild the list; a child's window closing redraws that child. While the window exists
// the refrigerator's open-in-window flag is set; closing clears it and tells the refrigerator and
// its parent (reason 5, 'KdKO'), so that a project window draws its icon without the open look.
// One window per refrigerator: the item's window link (CDataToUIInterface) brings an open one
// forward instead of making another.
//
// Views in refrigerator windows show no context menus.
//
// Printing is the project window's: File > Print prints the view the window shows, page after page
// below its header strip, titled with the refrigerator's name; Page Setup and Print Options are
// the window's too.
//
// The find dialogs (Find, Find Sequence, the select items dialogs) search the refrigerator's items.
#pragma once

#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CItemDocument.h"

#include <cstdint>
#include <memory>

class CApplication;
class CButtonGroupPane;
class CFinderPane;
class CLayoutPrinting;
class CSizeBox;
class CToolPane;

namespace FreezerCommands {
constexpr long kSelectAll = 10000;
constexpr long kSelectNone = 10001;
constexpr long kInvertSelection = 10002;
constexpr long kTakeOut = 10007;
constexpr long kHideToolBar = 10030;
constexpr long kShowToolBar = 10031;
constexpr long kReferenceSequence = 11180;
constexpr long kSelectRevertible = 15550;
constexpr long kExportSequences = 19000;
} // namespace FreezerCommands

class CFreezerDoc : public CItemDocument {
public:
    static constexpr SInt16 kWindowId = 2025;
    static constexpr SInt16 kHideButtonControl = 5000;
    static constexpr SInt16 kTakeOutButtonControl = 4032;
    // 'KdKO': an item's window closed (the information of change reason 5).
    static constexpr std::uint32_t kWindowClosedTag = 0x4B644B4F;
    static constexpr std::int32_t kWindowClosedReason = 5;

    explicit CFreezerDoc(CPersistentAlignment& refrigerator);
    ~CFreezerDoc() override;

    // Initialises the document under the application, builds the window (placed at `frame` when it
    // is not empty) and starts watching the refrigerator. A window that cannot be built leaves
    // nothing of it behind and the failure is passed on.
    void OpenRefrigerator(CApplication* application, const Rect& frame);

    CPersistentAlignment& GetRefrigerator() const { return GetItem(); }
    CFinderPane* GetItemPane() const { return itemPane_; }
    CToolPane* GetToolPane() const { return toolPane_; }
    CButtonGroupPane* GetButtons() const { return buttons_; }
    CLayoutPrinting& GetLayoutPrinting() const { return *printing_; }

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    bool SuppressesContextMenu() const override { return true; }
    void ReloadItem() override;
    long CountPages() override;
    void CheckPageRange(SInt16* first, SInt16* last) override;
    void PrintPage(SInt16 page) override;
    void FinishPrinting() override;
    void MakePrinter() override;

    // Command 10007: the selected items leave the refrigerator for its parent, placed in a cluster
    // next to the refrigerator's icon and unselected, then selected in the pane that shows the
    // parent, when there is one.
    void TakeOutSelectedItems();
    // Command 19000: the selected items (a contig as its fragments) through the sequence export.
    void ExportSelectedSequences();

private:
    void BuildWindow(const Rect& frame);
    void ItemChanged(CPersistentAlignment* item, long reason, const ChangeNotice* notice);
    void ReleaseRefrigerator();

    CToolPane* toolPane_ = nullptr;
    CFinderPane* itemPane_ = nullptr;
    bool watching_ = false;
    CButtonGroupPane* buttons_ = nullptr;
    CSizeBox* sizeBox_ = nullptr;
    // Made before the window, so that the item pane prints through it from the start.
    std::unique_ptr<CLayoutPrinting> printing_;
};
