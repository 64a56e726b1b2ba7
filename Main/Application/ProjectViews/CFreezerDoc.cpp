/*
 * Runs the window on one container item, from opening it to handing its frame back when the
 * document goes. OpenRefrigerator builds the panes and then subscribes to the item's change
 * notices, which arrive in OnSourceChanged and which ItemChanged turns into a full refresh or the
 * redraw of one child. Menu and button commands come in through HandleCommand and act on the
 * pane's current view, on the printing object or on the selected children. The pane pointers stay
 * null until the window is built, and again after a failed build, so the methods that use them
 * test them first.
 */
#include "Main/Application/ProjectViews/CFreezerDoc.h"

#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CNamesPanorama.h"
#include "Main/Application/ProjectViews/ItemPaneFinds.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/FileFormats/Export/CExport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/Reports/PrintOptionsDialog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr SInt16 kToolBarHeight = 30;
constexpr SInt16 kMinimumHeight = 140, kMinimumWidth = 100;
// A row of buttons at the tool bar's left, centred vertically.
constexpr short kButtonRowAtLeft = 8;
// The longest text a Pascal string can hold, since its length is a single byte.
constexpr std::size_t kMaximumTitle = 255;

} // namespace

CFreezerDoc::CFreezerDoc(CPersistentAlignment& refrigerator)
    : CItemDocument(refrigerator, true), printing_(std::make_unique<CLayoutPrinting>(this))
{
}

CFreezerDoc::~CFreezerDoc()
{
    // Comes first, while the window still exists, because the window's bounds are read there to be
    // stored with the item.
    ReleaseRefrigerator();
    // The window and its pane go after this document's printing (with the base): the pane must
    // not reach for it then.
    if (itemPane_)
        itemPane_->DetachPrinting();
}

void CFreezerDoc::OpenRefrigerator(CApplication* application, const Rect& frame)
{
    // A document that already has a next handler is linked into the chain of command and is not
    // initialised a second time.
    if (application && !GetNextHandler())
        InitDirector(application);
    PrepareForPrinting(true);
    BuildWindow(frame);
    // Subscribing waits until the window stands. If BuildWindow throws, watching_ is still false,
    // so ReleaseRefrigerator will not unsubscribe something that was never subscribed.
    GetItemWindows().Subscribe(static_cast<CCollaborator*>(this));
    watching_ = true;
    GetRefrigerator().SetWindowOpened(true);
}

void CFreezerDoc::BuildWindow(const Rect& frame)
{
    window_ = new CWindow(kWindowId, false, this);
    std::string title = GetRefrigerator().GetName();
    if (title.size() > kMaximumTitle)
        title.resize(kMaximumTitle);
    window_->SetTitleFromCString(title.c_str());
    // An empty frame leaves the new window where and as large as it was created. Otherwise a frame
    // with left 40, top 50, right 640, bottom 450 puts it at (40, 50) with a size of 600 by 400.
    if (!EmptyRect(&frame)) {
        window_->MoveTo(frame.left, frame.top);
        window_->ChangeSize(SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top));
    }
    // Zooming may widen the window to three times its largest width, for long names and columns.
    Rect limits = window_->GetSizeLimits();
    // In this rectangle top and left hold the smallest height and width, bottom and right the
    // largest. The largest ones are kept as the window came with them.
    limits.top = kMinimumHeight;
    limits.left = kMinimumWidth;
    window_->SetSizeLimits(limits);
    // The product is formed in 32 bits and capped, because three times a width of 16000 is 48000,
    // more than a 16-bit coordinate holds.
    const Rect standard{0, 0, limits.bottom, SInt16(std::min<std::int32_t>(3 * std::int32_t(limits.right), 32767))};
    window_->SetStandardStateFrom(&standard);

    try {
        // Each pane is stored in its member before it is initialised, so that the handler below
        // can delete it even when its own initialisation throws. The tool pane comes first because
        // the item pane and the buttons are placed inside it.
        toolPane_ = new CToolPane;
        toolPane_->InitToolPane(window_, this, this, FreezerCommands::kShowToolBar, kToolBarHeight, true, true, true);

        itemPane_ = new CFinderPane;
        itemPane_->InitFinderPane(toolPane_->GetCornerPane(), this, &GetRefrigerator(), printing_.get());
        SetMainPane(itemPane_);
        SetRememberedTarget(itemPane_);

        buttons_ = new CButtonGroupPane;
        buttons_->InitButtonGroup(toolPane_->GetContentArea(), this, kButtonRowAtLeft, false, false, -1,
                                  {{0, kHideButtonControl, std::int16_t(FreezerCommands::kHideToolBar), 0, ""},
                                   {0, kTakeOutButtonControl, std::int16_t(FreezerCommands::kTakeOut), 0, ""}});

        sizeBox_ = new CSizeBox;
        sizeBox_->InitSizeBox(window_, this);
    } catch (...) {
        // What was made goes, innermost first; the window itself goes with the document.
        delete sizeBox_;
        sizeBox_ = nullptr;
        delete buttons_;
        buttons_ = nullptr;
        // The main pane and the remembered target both point to the item pane, so they are reset
        // before it is deleted. The members are set to null as well, which keeps the destructor
        // and the command methods away from deleted panes.
        SetMainPane(nullptr);
        SetRememberedTarget(nullptr);
        delete itemPane_;
        itemPane_ = nullptr;
        delete toolPane_;
        toolPane_ = nullptr;
        throw;
    }
}

// Undoes what OpenRefrigerator did to the item: stops watching, clears the opened flag, stores the
// frame and announces the closing. The flag is cleared before the broadcasts, so that a listener
// redrawing the icon in answer to them finds it already cleared.
void CFreezerDoc::ReleaseRefrigerator()
{
    if (watching_) {
        GetItemWindows().Unsubscribe(static_cast<CCollaborator*>(this));
        watching_ = false;
    }
    // An item that is going away has closed its windows already and hears nothing more.
    if (!IsItemAttached())
        return;
    CPersistentAlignment& refrigerator = GetRefrigerator();
    refrigerator.SetWindowOpened(false);
    // Opened again, the window comes back where and as large as it was.
    if (window_ && window_->GetMacWindow()) {
        Rect frame{};
        // If the bounds cannot be read or are empty, the frame stored earlier stays as it was.
        if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame) == noErr && !EmptyRect(&frame))
            refrigerator.SetWindowFrame(frame);
    }
    // The notice lives on the stack and serves both broadcasts, so a listener may use it only
    // during the call. Its item is the refrigerator even when the parent sends it, which lets the
    // parent's window tell which child has closed.
    ChangeNotice closed;
    closed.tag = kWindowClosedTag;
    closed.item = &refrigerator;
    refrigerator.BroadcastChange(kWindowClosedReason, this, &closed);
    if (CPersistentAlignment* parent = refrigerator.GetParent())
        parent->BroadcastChange(kWindowClosedReason, this, &closed);
}

void CFreezerDoc::ReloadItem()
{
    if (itemPane_)
        itemPane_->RefreshItemView();
}

void CFreezerDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // The cast tells an item's window link from other sources, which go to the base class. The
    // info pointer may be null, and ItemChanged allows for that.
    if (auto* windows = dynamic_cast<CDataToUIInterface*>(source)) {
        // Item links send a ChangeNotice with every broadcast.
        ItemChanged(windows->GetAlignment(), reason, static_cast<const ChangeNotice*>(info));
        return;
    }
    CItemDocument::OnSourceChanged(source, reason, info);
}

// Chooses the smallest update that fits the notice. Changes of selection alone are ignored, and a
// missing item leads to a full refresh.
void CFreezerDoc::ItemChanged(CPersistentAlignment* item, long reason, const ChangeNotice* notice)
{
    if (!itemPane_ || reason == ChangeCode::kSelection)
        return;
    if (!item) {
        itemPane_->RefreshItemView();
        return;
    }
    CPersistentAlignment* subject = notice ? notice->item : nullptr;
    if (reason == kWindowClosedReason) {
        // The subject must be a direct child, as other items have no icon of their own in this
        // pane. The early return keeps this reason out of the range test below.
        if (subject && subject->GetParent() == &GetRefrigerator()) {
            itemPane_->RefreshMovedItem(subject);
            itemPane_->RedrawItem(subject);
        }
        return;
    }
    // Takes the change codes from kContents to kChildren as one unbroken range. With no subject,
    // or with the refrigerator itself as subject, the whole list may differ; for another subject
    // redrawing that item is enough.
    if (reason >= ChangeCode::kContents && reason <= ChangeCode::kChildren) {
        if (!subject || subject == &GetRefrigerator())
            itemPane_->RefreshItemView();
        else
            itemPane_->RedrawItem(subject);
    }
}

void CFreezerDoc::HandleCommand(long command)
{
    // Null when there is no item pane; the selection commands then do nothing but still count as
    // handled.
    CFinderView* view = itemPane_ ? itemPane_->GetCurrentView() : nullptr;
    switch (command) {
    case FreezerCommands::kSelectAll:
        if (view)
            view->SelectAll();
        return;
    case FreezerCommands::kSelectNone:
        if (view)
            view->DeselectAll();
        return;
    case FreezerCommands::kInvertSelection:
        if (view)
            view->InvertSelection();
        return;
    case FreezerCommands::kSelectRevertible:
        if (itemPane_)
            itemPane_->SelectRevertibleItems();
        return;
    case FreezerCommands::kTakeOut: TakeOutSelectedItems(); return;
    case cmdPrint:
        // The window's title is the print title, as it is for the project window.
        try {
            // The title is set again at each print, so a refrigerator renamed since the last one
            // prints under its present name. A failure is reported here and does not travel up the
            // chain of command.
            printing_->SetPrintTitle(GetRefrigerator().GetName().substr(0, kMaximumTitle));
            printing_->DoPrintCommand();
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4003, 15);
        }
        return;
    case cmdPrintOptions: EditPrintOptions(*printing_, GetPrinter()); return;
    case FreezerCommands::kExportSequences: ExportSelectedSequences(); return;
    case FreezerCommands::kHideToolBar:
        if (toolPane_)
            toolPane_->ToggleCollapsed(false);
        return;
    case FreezerCommands::kShowToolBar:
        if (toolPane_)
            toolPane_->ToggleCollapsed(true);
        return;
    default:
        // The find commands get the first chance at whatever is not listed above. When they return
        // false the command goes on to the base class.
        if (!RunItemPaneFind(gApplication, itemPane_, command, window_ ? window_->GetMacWindow() : nullptr))
            CItemDocument::HandleCommand(command);
    }
}

void CFreezerDoc::EnableCommands()
{
    CItemDocument::EnableCommands();
    if (!gBartender)
        return;
    // The printable document's own enabling: Print Options with a printer, prepared pages always.
    if (GetPrinter())
        gBartender->EnableCommand(cmdPrintOptions);
    gBartender->EnableCommand(cmdPrintPreparedPages);
    for (long command : {FreezerCommands::kSelectAll, FreezerCommands::kSelectNone, FreezerCommands::kInvertSelection,
                         FreezerCommands::kSelectRevertible, kFindItemCommand, kFindSequenceCommand, 15540L, 15541L,
                         15542L, 15545L})
        gBartender->EnableCommand(command);
    // One of the pair is enabled, depending on whether the tool bar is collapsed at the moment.
    if (toolPane_)
        gBartender->EnableCommand(toolPane_->IsCollapsed() ? FreezerCommands::kShowToolBar : FreezerCommands::kHideToolBar);
    CFinderView* view = itemPane_ ? itemPane_->GetCurrentView() : nullptr;
    CPersistentAlignment* single = nullptr;
    const std::int32_t selected = view ? view->CountSelected(&single) : 0;
    if (selected > 0)
        gBartender->EnableCommand(FreezerCommands::kExportSequences);
    // Called whatever is selected, so that a mark left from an earlier selection is taken off
    // again. The count is tested first, because `single` matters only when exactly one item is
    // selected.
    gBartender->CheckCommand(FreezerCommands::kReferenceSequence,
                             selected == 1 && single && single->GetData()->IsReferenceSequence());
}

long CFreezerDoc::CountPages() { return printing_->CountPages(); }

void CFreezerDoc::CheckPageRange(SInt16* first, SInt16* last)
{
    // Printing is started before the page rectangle is read, and the page size kept in this
    // document comes from that rectangle.
    printing_->StartPrinting(first, last);
    const Rect& page = printing_->GetPrimaryRect();
    pageWidth_ = SInt16(page.right - page.left);
    pageHeight_ = SInt16(page.bottom - page.top);
}

void CFreezerDoc::PrintPage(SInt16 page) { printing_->PrintPage(page); }

void CFreezerDoc::FinishPrinting() { printing_->FinishPrinting(); }

void CFreezerDoc::MakePrinter() { printer_ = new CSmarterPrinter(this); }

// Works in two passes: it collects the selected items and then moves them one by one from the last
// to the first. A refrigerator without a parent has nowhere to put them, so nothing happens.
void CFreezerDoc::TakeOutSelectedItems()
{
    CPersistentAlignment& refrigerator = GetRefrigerator();
    CPersistentAlignment* parent = refrigerator.GetParent();
    if (!itemPane_ || !parent)
        return;
    CursorAnimator::Spin();
    // The selection in the order it was made, held while the items change containers.
    std::vector<HXCounted<CPersistentAlignment>> selected;
    // Selected children are numbered from 1. The loop ends before the first removal, so removals
    // cannot shift the numbering it walks.
    for (std::int32_t n = 1; n <= refrigerator.CountSelectedChildren(); ++n) {
        if (CPersistentAlignment* item = refrigerator.GetSelectedChild(n))
            selected.push_back(HXCounted<CPersistentAlignment>::Share(item));
    }
    const std::int32_t h = refrigerator.GetRecord()->GetIconLeft();
    const std::int32_t v = refrigerator.GetRecord()->GetIconTop();
    CAlignmentList moved;
    for (auto n = std::int32_t(selected.size()); n >= 1; --n) {
        CPersistentAlignment* item = selected[std::size_t(n - 1)].Get();
        refrigerator.RemoveChild(item, false, false);
        // Clustered beside the refrigerator in the parent's icon view: up to 100 places, 5 pixels
        // apart.
        const std::int32_t b = 100 - ((n - 1) % 100);
        // b runs from 100 down to 1. For n = 1 it is 100, giving 50 pixels right and 0 down; for n
        // = 2 it is 99, giving 90 right and 45 down; for n = 100 it is 1, giving 5 and 5. Item 101
        // gets the same place as item 1.
        item->GetRecord()->SetIconLeft(std::int16_t(h + 5 * (b / 10 + b % 10)));
        item->GetRecord()->SetIconTop(std::int16_t(v + 5 * (b % 10)));
        item->SetSelectionStamp(0);
        parent->AddChild(item, 1, false);
        // Both containers' stored children lists change: the project must be saved with them.
        item->GetData()->SetModified(2);
        moved.Append(item);
    }
    itemPane_->InvalidateLayout();
    itemPane_->RefreshItemView();
    // Null when no pane shows the parent. Otherwise that pane is refreshed first, so that it knows
    // the new children before they are selected in it.
    if (CFinderPane* parentPane = CFinderPane::PaneShowing(parent)) {
        parentPane->RefreshItemView();
        parentPane->SelectItems(moved, false);
    }
    CursorAnimator::ShowArrow();
}

// Containers are expanded before contigs, so that a contig coming out of a container is broken
// into its fragments too. An empty selection ends the command before the options dialog appears.
void CFreezerDoc::ExportSelectedSequences()
{
    if (!itemPane_)
        return;
    CAlignmentList items;
    itemPane_->GetSelectedItems(items);
    if (items.GetCount() == 0)
        return;
    // A container among them is written as its members, a contig as its fragments.
    (void)items.ExpandContainers();
    (void)items.ExpandContigs();
    try {
        CExportSequences exporter(items);
        // When the options are declined nothing is written and no message appears. Failures while
        // the exporter is being made, asks or runs all end in the same alert.
        if (exporter.AskForOptions())
            exporter.Run();
    } catch (const std::exception& error) {
        Str255 message;
        (void)GetErrorMessageText(ErrorCodeFromException(&error), message);
        ShowMessageAlertPString(message);
    }
}
