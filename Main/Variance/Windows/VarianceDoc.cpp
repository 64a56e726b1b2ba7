// The variance window and the bases table's document.
#include "Main/Variance/Windows/VarianceDoc.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/BaseComposition.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Reports/FrequencyReports.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/UIExtensions/ModelBound/LabelMenu.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceTable.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"
#include "Main/Variance/Windows/VarianceTableExportDialog.h"
#include "Main/Variance/Windows/VarianceTableFilterDialog.h"
#include "Main/UIExtensions/ApplicationResources.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/ProjectRecords/ItemLimit.h"
#include "Main/ToolFrontEnds/Services/BlastSearch.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>

namespace {

// The first number goes to the tool pane as the command that shows the strip, the second to the
// Hide button at the end of the row.
constexpr long cmdShowToolStrip = 10031, cmdHideToolStrip = 10030;
// The Hide button every tool strip of the program ends with.
constexpr std::int16_t kHideStripButton = 5000;
constexpr SInt16 kToolStripHeight = 30;
// RefuseReview puts the reason straight after this text, so the spaces at its end are part of the
// message.
const std::string kCannotReview = "The table cannot be reviewed, because:  ";
using VarianceDialogItems::kButtonRowLayout;
using VarianceDialogItems::kHelpCommand;
constexpr int kVarianceTablePreferences = 16;
// The translated table's document takes 11602 as a plain repaint; here it may lead to a new
// comparison.
constexpr long kPrintCommand = 9, kSelectAllCommand = 10000, kSelectNoneCommand = 10001,
               kCopyCommand = 19, kPreferencesChanged = 11602;

// The variance window: a Control-click pops up the document's context menu.
class VarianceWindowFrame : public InterceptRightClickWindow {
public:
    explicit VarianceWindowFrame(VarianceDoc* document)
        : InterceptRightClickWindow(kVarianceWindow, false, document), document_(document)
    {
    }
    void HandleRightClick(Point global) override { document_->ShowContextMenuAt(global); }

private:
    VarianceDoc* document_;
};

// The description band: a click there leaves no cell of the table selected.
class DescriptionBand : public CScrollPane {
public:
    // The band is elastic in width but fixed at the top, so when the window grows in height the
    // table gains the room and the band does not.
    DescriptionBand(CView* enclosure, VarianceDoc* document, SInt16 width, SInt16 height)
        : CScrollPane(enclosure, document, width, height, 0, 0, kSizeElastic, kSizeFixedTop, false, true, false),
          document_(document)
    {
    }
    void DispatchClick(EventRecord* event) override
    {
        // A Control-click keeps the selection, because it opens the context menu and ContextMenuID
        // chooses that menu by what is selected.
        const bool control = (event->modifiers & controlKey) != 0;
        CScrollPane::DispatchClick(event);
        if (!control && document_->GetTable())
            document_->GetTable()->ClearSelection();
    }

private:
    VarianceDoc* document_;
};

// Where new top-level items go: the project's top-level folder, else the top of the item's folders.
CPersistentAlignment& TopLevelOf(CPersistentAlignment& item)
{
    if (HasAssemblyProjectRoot())
        return GetAssemblyProjectRoot();
    // Climbs until an item has no parent; an item that stands alone is its own top.
    CPersistentAlignment* top = &item;
    while (CPersistentAlignment* parent = top->GetParent())
        top = parent;
    return *top;
}

} // namespace

void SayNotAvailable(const std::string& what)
{
    ShowMessageAlertString(what + " is not available yet in this version of Readweaver.");
}

// Works byte by byte on Mac Roman text, where 0xD5 is the curly apostrophe and 0xA5 the bullet.
// Each source character is looked at once, so an ampersand written by an escape is not escaped
// again: "A&B<1" becomes "A&amp;B&lt;1".
std::string EscapeDescriptionText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Without the cast, a signed char would hold 0xD5 as -43 and the two cases above 0x7F
        // would not match.
        switch (static_cast<unsigned char>(c)) {
        case '"':
            escaped += "&quot;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '\'':
        case 0xD5:
            escaped += "&#039;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case 0xA5:
            escaped += "&bull;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Kinds 3 and 4 share a title, as they share a role name and a description. An unknown kind gives
// an empty title.
std::string BasesVarianceTitle(std::int32_t comparisonKind)
{
    switch (comparisonKind) {
    case 0:
        return "Compare Bases to Consensus";
    case 1:
        return "Compare Bases to Reference Sequence";
    case 2:
        return "Compare Bases to Top Sequence";
    case 3:
    case 4:
        return "Compare Consensus to Reference";
    default:
        return {};
    }
}

// ---- VarianceDoc

VarianceDoc::VarianceDoc(std::int32_t comparisonKind, std::int32_t reviewFamily, const ComparisonOptions& options)
    : comparisonKind_(comparisonKind), reviewFamily_(reviewFamily), options_(options)
{
    PrepareForPrinting(true);
}

VarianceDoc::~VarianceDoc()
{
    // Ends the watch that OpenWindow began, so the project does not go on notifying a document
    // that is gone.
    if (project_)
        UnwatchSource(project_);
    // The window (and with it the table and its grids) goes before the controller, whose adapter
    // the grids read and leave as they go.
    if (window_ && window_->GetNextHandler() == this) {
        // Both members are cleared before the delete, so anything that calls back into the
        // document while the panes go down finds no window and no table. A window that no longer
        // has this document as its next handler is not deleted here.
        CWindow* window = window_;
        window_ = nullptr;
        table_ = nullptr;
        delete window;
    }
    controller_.reset();
}

// Expects controller_ to be set by the derived constructor, since the table pane is built on its
// adapter. The derived classes take part through CreateTablePane, BuildButtons,
// GetDescriptionHeight and GetMinimumWidth. The window is laid out, sized and moved first and
// shown only near the end.
void VarianceDoc::OpenWindow(CApplication* application, CCollaborator* project)
{
    // A document that already has a next handler is in the chain of command and is not set up a
    // second time.
    if (application && !GetNextHandler())
        InitDirector(application);
    PositionDialogResource(FOUR_CHAR_CODE("WIND"), kVarianceWindow, nullptr, 2);
    window_ = new VarianceWindowFrame(this);
    // A working size that gives the panes a real frame to be laid out in; the final size is set
    // further down.
    window_->ChangeSize(640, 400);
    toolPane_ = new CToolPane;
    toolPane_->InitToolPane(window_, this, this, cmdShowToolStrip, kToolStripHeight, true, true, true);
    // The document's tool pane: the window commands show and hide it (its grow icon sends 10031).
    SetToolPane(toolPane_);

    CPane* content = toolPane_->GetCornerPane();
    LongRect frame{};
    content->GetFrame(&frame);
    const SInt16 width = SInt16(frame.right - frame.left);
    const SInt16 height = SInt16(frame.bottom - frame.top);
    const SInt16 band = GetDescriptionHeight();

    // The table gets what the band leaves, but at least 60. A content pane 120 high with a band of
    // 88 leaves 32, so the table is made 60 high.
    table_ = CreateTablePane(content, width, SInt16(std::max<std::int32_t>(height - band, 60)), band);
    // StartReview also serves a table already under review, where it only follows the selection.
    // Both handlers capture this document, which is sound because the destructor deletes the table
    // before the document is gone.
    table_->mouseEvent.Add([this](TableMouseEvent) {
        StartReview();
    });
    // While this table drives a review, the editor follows its selection.
    table_->selectionEvent.Add([this](CSelectTable*) {
        CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
        if (manager.IsReviewing(GetTableKind()) && manager.GetActiveTable() == this)
            manager.FollowSelection();
    });
    descriptionBand_ = new DescriptionBand(content, this, width, band);
    descriptionBand_->SetBorder(new CPaneBorder(kBorderFrame));
    descriptionText_ = new SimpleStaticText(descriptionBand_, this, SInt16(width - 16), 500, 0, 0, kSizeElastic, kSizeFixedTop);
    descriptionText_->SetStyle(0, 10, 0);
    descriptionText_->FitToEnclosureFrame(true, true);
    descriptionBand_->SetPanorama(descriptionText_);
    // Comes after descriptionText_ is made, since the text is shown only in a pane that exists.
    UpdateDescription();
    SetMainPane(table_);
    SetRememberedTarget(table_);
    SetAskBeforeClosing(false);

    // Cut to 255 characters, the most a Pascal string can hold.
    const std::string title = GetTitle().substr(0, 255);
    window_->SetTitleFromCString(title.c_str());
    // The project is optional; with one, OnSourceChanged closes this window on the project's
    // notice 10072.
    if (project) {
        project_ = project;
        WatchSource(project_);
    }
    // Has to come before the width is worked out below, because GetMinimumWidth asks the buttons
    // for their size, and before UpdateReviewButton, which does nothing without buttons.
    BuildButtons();
    UpdateReviewButton();

    // Where the kind was last left; else as wide as the table prefers and 400 high, beside the
    // table under review when that stands at the screen's left, moved onto the screen.
    const std::int32_t wanted = std::clamp<std::int32_t>(table_->GetPreferredWidth(GetMinimumWidth()), 360, 1000);
    // The remembered bounds count only when they are not empty and lie on a present screen;
    // otherwise the window is sized and placed afresh.
    Rect saved = GetSavedWindowRect();
    if (saved.right > saved.left && saved.bottom > saved.top && IsRectOnScreen(saved)) {
        window_->MoveTo(saved.left, saved.top);
        window_->ChangeSize(SInt16(saved.right - saved.left), SInt16(saved.bottom - saved.top));
    } else {
        // The width was held between 360 and 1000: a table that prefers 300 gets 360, and one that
        // prefers 1500 gets 1000.
        window_->ChangeSize(SInt16(wanted), 400);
        Rect other{0, 0, 0, 0};
        const Rect screen = Platform::ScreenBounds();
        // With the screen's left edge at 0, a reviewed table spanning 10 to 410 puts this window
        // at 413, level with its top. When its left edge is 100 or more from the screen's, this
        // window stays where it was positioned.
        if (CVarianceReviewMgr::Instance().IsReviewing(2) && CVarianceReviewMgr::Instance().GetActiveTableFrame(&other) &&
            other.right > other.left && other.left - screen.left <= 99)
            window_->MoveTo(SInt16(other.right + 3), other.top);
    }
    window_->MoveOntoScreen();
    window_->Select();
    window_->Show();
    // Taken after the last move, as the mark against which SaveWindowRectIfMoved later tells
    // whether the window was moved or resized.
    GetDocumentContentRect(this, &placed_);
    table_->InvalidateFrame();
    // Takes down the notice the derived class's constructor put up.
    CloseWaitNotice();
}

void VarianceDoc::BuildButtonBar(const std::vector<ButtonDescriptor>& buttons)
{
    // The row ends with Hide, which folds the strip to its grow icon (10031 brings it back): the
    // table then takes the strip's height. Last, so that the other buttons keep their places.
    std::vector<ButtonDescriptor> row = buttons;
    row.push_back({0, kHideStripButton, std::int16_t(cmdHideToolStrip), 0, "Hides the tool bar."});
    // Needs toolPane_, whose content area holds the row, so BuildButtons must not run before
    // OpenWindow has made the tool pane.
    buttons_ = new CButtonGroupPane;
    buttons_->InitButtonGroup(toolPane_->GetContentArea(), this, kButtonRowLayout, false, false, -1, row);
}

// Reading the adapter through here has a side effect: the table's selection is copied into it
// first. Methods that only describe the comparison use controller_ directly and leave the
// adapter's selection alone. Null without a controller.
VarianceAdapterBase* VarianceDoc::GetAdapterBase()
{
    if (table_)
        table_->SyncSelectionToAdapter();
    return controller_ ? controller_->GetAdapterBase() : nullptr;
}

// Null when the adapter is of another type, so callers must check even when a controller exists.
CVarianceAdapter* VarianceDoc::GetAdapter()
{
    return dynamic_cast<CVarianceAdapter*>(GetAdapterBase());
}

// The order of the items counts: a table over A, B does not match a request for B, A.
bool VarianceDoc::MatchesComparison(std::int32_t kind, const CAlignmentList& items) const
{
    if (kind != comparisonKind_ || !controller_)
        return false;
    const CAlignmentList& compared = controller_->GetComparisonList();
    if (compared.GetCount() != items.GetCount())
        return false;
    // The list counts from 1, so the last index equals the count.
    for (std::int32_t i = 1; i <= items.GetCount(); ++i)
        if (compared.GetAt(i) != items.GetAt(i))
            return false;
    return true;
}

// Goes to the table pane as the name of what the sequences are compared with.
std::string VarianceDoc::GetComparisonRoleName() const
{
    switch (comparisonKind_) {
    case 0:
        return "Consensus";
    case 2:
        return "Top Sequence";
    case 1:
    case 3:
    case 4:
        return "Reference";
    default:
        return {};
    }
}

// Builds a chain of divs in which each step closes the one before. AppendDescriptionExtras is
// called with the Base Positions div open and must leave exactly one div open for the closing tags
// at the end. Empty without an adapter.
std::string VarianceDoc::GetDescriptionHtml()
{
    VarianceAdapterBase* adapter = controller_ ? controller_->GetAdapterBase() : nullptr;
    if (!adapter)
        return {};
    const std::int32_t count = adapter->GetSequenceCount();
    // One item reads "1 sequence compared to", three read "3 sequences compared to". In kinds 3
    // and 4 the word consensus goes between, as in "2 consensus sequences".
    const std::string sequences = std::string(" sequence") + (count == 1 ? "" : "s");
    const CSequenceInfo& reference = adapter->GetReferenceInfo();
    // Names can hold characters that mean something in HTML, so they are escaped before they join
    // the markup.
    const std::string name = EscapeDescriptionText(reference.name);
    const std::string contig = EscapeDescriptionText(reference.containerName);
    std::string html = "<html><div><b>Description:</b> ";
    switch (comparisonKind_) {
    case 0:
        html += std::to_string(count) + sequences + " compared to consensus of contig " + name + ".";
        break;
    case 1:
        html += std::to_string(count) + sequences + " compared to Reference " + name + " of contig " + contig + ".";
        break;
    case 2:
        html += std::to_string(count) + sequences + " compared to sequence " + name + " of contig " + contig + ".";
        break;
    case 3:
    case 4:
        html += std::to_string(count) + " consensus" + sequences + " compared to Reference " + name + ".";
        break;
    default:
        break;
    }
    html += "</div><div><b>Comparison Range:</b> ";
    html += EscapeDescriptionText(ComparisonFilterDescription());
    html += "</div><div><b>Base Positions:</b> ";
    html += FormatRangeListText(adapter->GetCollectionBase().GetComparisonRanges(), 1, true);
    AppendDescriptionExtras(html);
    html += "</div></html>";
    return html;
}

// Must follow the controller's refresh. An invalid comparison leaves by exception for Refresh or
// StartReview to handle, while a valid one without differences only beeps and counts as a success.
void VarianceDoc::CheckRecomputedComparison()
{
    if (!controller_->IsValid())
        throw controller_->GetInvalidReason();
    VarianceAdapterBase* adapter = controller_->GetAdapterBase();
    if (adapter && adapter->GetPositionCount() == 0)
        SysBeep(3);
}

void VarianceDoc::UpdateDescription()
{
    // Kept even when there is no text pane to show it in.
    description_ = GetDescriptionHtml();
    if (descriptionText_) {
        descriptionText_->SetText(description_);
        descriptionText_->InvalidateFrame();
    }
}

// Review is offered only while the table has at least one row, so this has to run again after each
// change of the comparison.
void VarianceDoc::UpdateReviewButton()
{
    if (!buttons_)
        return;
    VarianceAdapterBase* adapter = controller_ ? controller_->GetAdapterBase() : nullptr;
    if (adapter && adapter->GetPositionCount() > 0)
        buttons_->ActivateButton(kVarianceReviewCheckBox);
    else
        buttons_->DeactivateButton(kVarianceReviewCheckBox);
}

// The common way out of a review that cannot start. It puts the Review box back to off, since the
// click that led here may have ticked it. An empty reason refuses without a message.
void VarianceDoc::RefuseReview(const std::string& why)
{
    // StartReview comes here from its handlers with the notice still up, and it must be gone
    // before the alert opens.
    CloseWaitNotice();
    if (buttons_) {
        buttons_->SetCheckBoxValue(kVarianceReviewCheckBox, false);
        buttons_->InvalidateFrame();
    }
    UpdateReviewButton();
    if (table_)
        table_->InvalidateFrame();
    if (why.empty())
        return;
    ShowMessageAlertString(kCannotReview + why);
}

// Three cases. If this table already drives the review, the editor just follows the selection. If
// no review is on, the table is compared again first. If a review is already running otherwise,
// that comparison is skipped and this table takes over as it stands.
void VarianceDoc::StartReview()
{
    if (!GetAdapterBase())
        return;
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    if (manager.IsReviewing(GetTableKind()) && manager.GetActiveTable() == this) {
        manager.FollowSelection();
        return;
    }
    if (!manager.IsReviewing(2)) {
        // A new review starts from the contig as it is now: the table is compared again, on the
        // first selected cell.
        ShowWaitNotice("Refreshing Table", GetTitle());
        try {
            // The selection is narrowed before RecomputeComparison, which hands the table's
            // selection to the adapter at its start.
            if (table_)
                (void)table_->GetDataTable()->CollapseToFirstSelected();
            RecomputeComparison();
            UpdateDescription();
        } catch (const std::string& text) {
            // Only a failure that comes as text has a reason to show; other exceptions end the
            // start without a message.
            RefuseReview(text);
            return;
        } catch (const std::exception&) {
            RefuseReview({});
            return;
        } catch (const UserAbortedException&) {
            // The person cancelled the comparison: no review, and nothing to tell them.
            RefuseReview({});
            return;
        }
        CloseWaitNotice();
    }
    // Fetched again because the new comparison may have left no rows, in which case there is no
    // cell to review.
    VarianceAdapterBase* adapter = GetAdapterBase();
    if (!adapter || adapter->GetPositionCount() == 0) {
        RefuseReview("The table is empty.");
        return;
    }
    if (table_)
        table_->InvalidateFrame();
    // Either table drives the review; the other keeps it on.
    (void)manager.StartReview(GetTableKind());
}

// Compares again and then brings the description, button and table up to date. Failures do not
// leave this method as exceptions if they are of the three kinds caught; refreshFailed_ records
// them.
void VarianceDoc::Refresh()
{
    // A refresh asked for while one is running, for instance by an event handled during the
    // comparison, is dropped and not queued.
    if (refreshing_)
        return;
    refreshing_ = true;
    // The flag is cleared by a destructor, so it does not stay set when something leaves this
    // method early and block later refreshes.
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clear{refreshing_};
    refreshFailed_ = false;
    ShowWaitNotice("Refreshing Table", GetTitle());
    try {
        RecomputeComparison();
    } catch (const std::string& text) {
        refreshFailed_ = true;
        // Closed before the alert, so that the notice does not stand beside the message.
        CloseWaitNotice();
        ShowMessageAlertString("The table cannot be refreshed.  " + text);
    } catch (const std::exception&) {
        // Marked as failed without a message of its own.
        refreshFailed_ = true;
    } catch (const UserAbortedException&) {
        // Escape on the notice stops the comparison; the table keeps what it showed, marked as not
        // refreshed, rather than the exception leaving the event handler.
        refreshFailed_ = true;
    }
    CloseWaitNotice();
    // Runs after a failure too, so the window shows what the controller holds now, whichever way
    // the comparison ended.
    UpdateDescription();
    UpdateReviewButton();
    if (buttons_)
        buttons_->InvalidateFrame();
    if (table_)
        table_->InvalidateFrame();
}

// Looks the chosen features up among the reference items as they are at this moment, so a feature
// changed since the choice is used with its present range. An empty result means no filter to both
// tables' RecomputeComparison.
FeatureRange VarianceDoc::ResolveChosenRange(std::int32_t flankingBases) const
{
    VarianceAdapterBase* adapter = controller_ ? controller_->GetAdapterBase() : nullptr;
    if (!adapter || chosenRanges_.GetEntries().empty())
        return {};
    return ResolveChosenRanges(chosenRanges_, FilterReferenceItems(*adapter, comparisonKind_), flankingBases);
}

// Works for both tables, with the table kind deciding the form of the dialog. The choice takes
// effect through Refresh, whose RecomputeComparison reads the chosen ranges.
void VarianceDoc::OpenRangeDialog()
{
    VarianceAdapterBase* adapter = GetAdapterBase();
    if (!adapter)
        return;
    const bool translation = GetTableKind() == 1;
    VarianceTableFilterDoc filter(gApplication, window_ ? window_->GetMacWindow() : nullptr, *adapter, chosenRanges_, rangeOptions_,
                                  comparisonKind_, translation ? 1 : 0);
    // Without features to choose from, a message takes the place of a dialog that would be empty.
    if (!filter.HasFeatureKeys()) {
        ShowMessageAlertString(NoFeaturesToFilterMessage(translation));
        return;
    }
    // Only command 100 compares again; leaving the dialog by another command keeps the table as it
    // is.
    if (filter.RunModal(100) == 100)
        Refresh();
}

void VarianceDoc::RemoveSelectedSequences()
{
    if (!table_ || !controller_)
        return;
    // The controller removes the columns the adapter holds as selected, so the table's selection
    // has to reach it first.
    table_->SyncSelectionToAdapter();
    try {
        controller_->RemoveColumns();
        // After the removal the old column numbers would point at other sequences, so the
        // selection is dropped. When the removal throws, this is skipped and the selection stays.
        table_->ClearSelection();
        UpdateDescription();
    } catch (const std::string& text) {
        ShowMessageAlertString(text);
    }
}

// The selected columns as items, taken after the selection is synchronised. Empty without a table,
// an adapter or a selected column, which the callers treat as nothing to do.
std::vector<CPersistentAlignment*> VarianceDoc::SelectedSequences()
{
    VarianceAdapterBase* adapter = GetAdapterBase();
    if (!table_ || !adapter)
        return {};
    table_->SyncSelectionToAdapter();
    return adapter->GetSelectedSequences();
}

void VarianceDoc::ShowFrequencyReport(bool histogram)
{
    const std::vector<CPersistentAlignment*> selected = SelectedSequences();
    if (selected.empty())
        return;
    CAlignmentList items;
    for (CPersistentAlignment* item : selected)
        items.Append(item);
    // The writer is given the path, and the viewer then opens the report at it.
    Path report;
    (void)(histogram ? WriteFrequencyHistogramReport(report, items) : WriteBaseFrequencyReport(report, items));
    ShowReportInViewer(report);
}

void VarianceDoc::OpenInfoWindows()
{
    const std::vector<CPersistentAlignment*> selected = SelectedSequences();
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    // Three items open at once, while four or more ask first unless that question was switched
    // off.
    if (selected.size() >= 4 && !preferences.GetDontShowAgainOpenMultipleWindows()) {
        bool dontAskAgain = false;
        const std::string question =
            "Do you want to open an info window for each of the " + std::to_string(selected.size()) + " selected items?";
        if (!AskQuestionWithCheckbox(kManyInfoWindowsQuestion, window_ ? window_->GetMacWindow() : nullptr, &dontAskAgain, true,
                                     question))
            return;
        // Stored only after the person agreed to go on; refusing returns above, so a ticked box is
        // then not remembered.
        if (dontAskAgain)
            preferences.SetDontShowAgainOpenMultipleWindows();
    }
    for (CPersistentAlignment* item : selected)
        item->Windows().ShowInfoWindow();
}

// Makes shuffled copies of the selected sequences and adds as many as the project has room for.
// The top-level item is found from the first selected sequence and takes the copies of all of
// them.
void VarianceDoc::CopySequencesToProject()
{
    ItemList sources;
    // The shared references hold the source items while the copies are made.
    for (CPersistentAlignment* item : SelectedSequences())
        sources.push_back(HXCounted<CPersistentAlignment>::Share(item));
    if (sources.empty())
        return;
    CursorAnimator::Spin();
    ItemList copies = MakeShuffledCopies(sources);
    CPersistentAlignment& top = TopLevelOf(*sources.front());
    const auto count = std::int32_t(copies.size());
    // Starts as the full count, so without a database record there is no limit to apply.
    std::int32_t room = count;
    // Held at 0 or more, because the number is used as a size below. Five copies with room for
    // three give the message "3 of 5", and the list is cut to three.
    if (CDBAlignment* record = top.GetRecord())
        room = std::max(0, RemainingItemCapacity(*record));
    if (room < count) {
        // The cursor goes back to the arrow before the alert waits for an answer.
        CursorAnimator::ShowArrow();
        ShowMessageAlertString("Exceeded the project limit of 32,700 items.  " + std::to_string(room) + " of " +
                               std::to_string(count) + " sequences were added to the project.");
        copies.resize(std::size_t(room));
    }
    // Copies that already have a parent are left where they are.
    for (const HXCounted<CPersistentAlignment>& copy : copies)
        if (copy && !copy->GetParent())
            top.AppendChild(copy.Get(), false, true);
    // Announced once after the last copy, not once for each.
    top.AnnounceChildrenChanged();
    CursorAnimator::ShowArrow();
}

// Searches with the first selected sequence only; EnableCommands offers the command when exactly
// one is selected.
void VarianceDoc::SearchSequenceOnWeb()
{
    const std::vector<CPersistentAlignment*> selected = SelectedSequences();
    if (selected.empty() || !selected.front())
        return;
    // The address goes to the desktop's opener as one argument, never through a shell; a search
    // no browser shows is said, not left to look as if it had gone.
    (void)OpenWebPageOrSay(BlastSearch(*selected.front()).QueryUrl());
}

// With columns selected the menu is the one for sequences, otherwise the one for the table.
// GetAdapterBase brings the selection up to date before it is asked.
SInt16 VarianceDoc::ContextMenuID()
{
    VarianceAdapterBase* adapter = GetAdapterBase();
    return adapter && adapter->HasSequenceSelection() ? kVarianceSequencesMenu : kVarianceTableMenu;
}

void VarianceDoc::ShowContextMenuAt(Point global)
{
    if (!window_ || !window_->GetMacWindow())
        return;
    const SInt16 menu = ContextMenuID();
    Point local = global;
    GrafPtr saved = nullptr;
    ::GetPort(&saved);
    // GlobalToLocal converts by the current port, so the window's port is set for the call and the
    // earlier one put back before the menu opens.
    SetPort(GetWindowPort(window_->GetMacWindow()));
    GlobalToLocal(&local);
    SetPort(saved);
    (void)ShowContextMenu(menu, local, this, window_);
}

bool VarianceDoc::CurrentCellIsCompared()
{
    // A selected column or row is no single cell, so the answer is no.
    if (!table_ || table_->AnySequenceSelected() || table_->AnyPositionSelected())
        return false;
    VarianceAdapterBase* adapter = GetAdapterBase();
    // The first selected cell stands for the selection (review keeps it to one cell).
    Cell cell{0, 0};
    if (!adapter || !table_->GetDataTable()->FindSelectedCell(true, &cell))
        return false;
    // v is the row, a position, and h the column, a sequence.
    return adapter->IsPositionInSequenceRange(cell.v, cell.h);
}

void VarianceDoc::ApplyLabel(const std::string& text, std::int16_t color)
{
    for (CPersistentAlignment* item : SelectedSequences())
        item->SetLabel(text, color, true);
    // Goes through the manager so that the tables of this kind show the new label, not only this
    // window.
    CVarianceReviewMgr::Instance().RefreshTables(GetTableKind());
}

void VarianceDoc::HandleCommand(long command)
{
    // A menu choice can arrive as a negative command that holds the menu number times 65536 plus
    // the item. Item 3 of a menu numbered 128 comes as -8388611; negated and divided by 65536 it
    // gives 128, with remainder 3.
    if (command < 0 && -command / 65536 == kLabelMenuID) {
        const auto item = SInt16(-command % 65536);
        Str255 text{};
        std::int16_t color = 0;
        // Item 0 is no choice, and without a selected column there is nothing to label. text is a
        // Pascal string: its first byte is the length and the characters start at the second.
        if (item >= 1 && table_ && table_->AnySequenceSelected() && HandleLabelMenuItem(window_, item, text, &color))
            ApplyLabel(std::string(reinterpret_cast<const char*>(text + 1), text[0]), color);
        return;
    }
    switch (command) {
    case cmdFrequencyHistogram:
    case cmdBaseFrequencyReport:
        ShowFrequencyReport(command == cmdFrequencyHistogram);
        return;
    case cmdInformationWindows:
        OpenInfoWindows();
        return;
    case cmdShuffledCopiesToProject:
        CopySequencesToProject();
        return;
    case cmdSearchSequenceOnWeb:
        SearchSequenceOnWeb();
        return;
    case kPrintCommand:
        // The table is not printed from here; each document explains its own way and opens its
        // reports dialog.
        ShowReports();
        return;
    case kSelectAllCommand:
        if (table_)
            table_->SelectAllSequences();
        return;
    case kSelectNoneCommand:
        if (table_)
            table_->ClearSelection();
        return;
    case cmdVarianceStep:
        // Show Chromatogram: during a review the chromatograms of the reviewed cell come up again
        // (a closed chromatogram window reopens); otherwise the review begins.
        if (CVarianceReviewMgr::Instance().IsReviewing(2))
            CVarianceReviewMgr::Instance().FollowSelection(true);
        else
            StartReview();
        return;
    case CVarianceReviewMgr::cmdFeatureAtReviewedPosition:
        (void)CVarianceReviewMgr::Instance().CreateReviewFeature();
        return;
    case cmdVarianceReview:
        // The Review box: on starts the review, off ends it.
        if (CVarianceReviewMgr::Instance().IsReviewing(GetTableKind()))
            CVarianceReviewMgr::Instance().StopReview();
        else
            StartReview();
        return;
    case cmdVarianceRefresh:
    case cmdVarianceRefreshAfterChange:
        // The Refresh button goes through the manager with this table's kind and does not call
        // Refresh directly.
        CVarianceReviewMgr::Instance().RefreshTables(GetTableKind());
        return;
    case cmdVarianceRemoveColumns:
        RemoveSelectedSequences();
        return;
    default:
        // These seven commands belong to the table. Without a table they are dropped and not
        // passed to the base class.
        if (command >= 40000 && command <= 40006) {
            if (table_)
                table_->HandleCommand(command);
            return;
        }
        CDocumentExt::HandleCommand(command);
    }
}

// The base class goes first, so that the choices made here stand over its own. Without a bartender
// there are no commands to set.
void VarianceDoc::EnableCommands()
{
    CDocumentExt::EnableCommands();
    if (!gBartender)
        return;
    for (long command : {kSelectNoneCommand, kSelectAllCommand, cmdVarianceStep, kPrintCommand})
        gBartender->EnableCommand(command);
    gBartender->DisableCommand(kCopyCommand);
    if (table_ && table_->AnySequenceSelected())
        gBartender->EnableCommand(cmdVarianceRemoveColumns);
    const bool anySelected = table_ && table_->AnySequenceSelected();
    // This call also synchronises the selection, so the questions put to the adapter below are
    // answered for what is selected now.
    VarianceAdapterBase* adapter = GetAdapterBase();
    if (adapter && adapter->HasSequenceSelection())
        for (long command : {cmdFrequencyHistogram, cmdBaseFrequencyReport, cmdInformationWindows, cmdShuffledCopiesToProject})
            gBartender->EnableCommand(command);
    if (adapter && adapter->HasSingleSequenceSelected())
        gBartender->EnableCommand(cmdSearchSequenceOnWeb);
    EnableLabelMenu(anySelected);
    // The commands of other windows that mean nothing here, and those that always do.
    for (long command : {1029L, 15030L, 10154L, 10160L, 10161L})
        gBartender->DisableCommand(command);
    for (long command : {10151L, 10153L, 99999L, 10155L})
        gBartender->EnableCommand(command);
    // A feature can be made only while a review editor is open and the selected cell lies within
    // its sequence's compared range.
    if (CVarianceReviewMgr::Instance().GetReviewEditor() && CurrentCellIsCompared())
        gBartender->EnableCommand(CVarianceReviewMgr::cmdFeatureAtReviewedPosition);
}

Rect VarianceDoc::GetSavedWindowRect() const
{
    // The two tables remember separate bounds: kind 1 is the translated table, and any other kind
    // uses those of the bases table.
    return GetTableKind() == 1 ? ThePreferenceTable().GetTranslationSolo() : ThePreferenceTable().GetVarianceBasesSolo();
}

void VarianceDoc::SaveWindowRect(const Rect& content)
{
    if (GetTableKind() == 1)
        ThePreferenceTable().SetTranslationSolo(content);
    else
        ThePreferenceTable().SetVarianceBasesSolo(content);
}

// Saves only when the bounds differ from those at opening, so a window placed by OpenWindow and
// left alone does not overwrite what was remembered. An empty placed_ means the window was never
// placed.
void VarianceDoc::SaveWindowRectIfMoved()
{
    if (!window_ || !window_->GetMacWindow() || placed_.right <= placed_.left)
        return;
    Rect now{0, 0, 0, 0};
    GetDocumentContentRect(this, &now);
    if (now.right > now.left && (now.top != placed_.top || now.left != placed_.left || now.bottom != placed_.bottom ||
                                 now.right != placed_.right))
        SaveWindowRect(now);
}

// May be called more than once for one window. closing_ makes sure the bounds are saved and the
// observers told on the first call only; the base class is asked each time.
bool VarianceDoc::RequestClose(bool quitting)
{
    if (!closing_) {
        // Under review the window stands where the review put it: that is not where it was left.
        if (!CVarianceReviewMgr::Instance().IsReviewing(GetTableKind()))
            SaveWindowRectIfMoved();
        closing_ = true;
        NotifyObservers(kVarianceDocClosing, this);
    }
    return CDocumentExt::RequestClose(quitting);
}

void VarianceDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // The project's notice closes the window, and the method then returns without touching the
    // document again.
    if (source == project_ && project_ && reason == 10072) {
        RequestClose(false);
        return;
    }
    CDocumentExt::OnSourceChanged(source, reason, info);
}

// ---- CMultiDifferenceDoc

CMultiDifferenceDoc::CMultiDifferenceDoc(std::int32_t comparisonKind, const CAlignmentList& items)
    : VarianceDoc(comparisonKind, 0, ComparisonOptions::FromPreferences()), builtWith_(options_)
{
    // GetTitle runs in this class's own version here and needs only comparisonKind_, which the
    // base class has already set. The notice stays up until OpenWindow ends, or comes down below
    // on failure.
    ShowWaitNotice("Building Variance Table", GetTitle());
    try {
        if (comparisonKind == 3)
            controller_ = std::make_unique<VarianceControllerBaseMultiContig>(comparisonKind, items, options_);
        else
            controller_ = std::make_unique<VarianceControllerBaseSingleContig>(comparisonKind, items, options_);
    } catch (...) {
        CloseWaitNotice();
        throw;
    }
}

std::string CMultiDifferenceDoc::GetTitle() const
{
    return BasesVarianceTitle(comparisonKind_);
}

// Has no floor of its own, unlike the translated table's; OpenWindow still makes a newly placed
// window at least 360 wide.
std::int32_t CMultiDifferenceDoc::GetMinimumWidth()
{
    SInt16 width = 0, height = 0;
    if (buttons_)
        buttons_->GetSize(&width, &height);
    return width + 10;
}

// Unchecked cast, which relies on controller_ being set and holding one of the two bases
// controllers the constructor makes.
BasesVarianceController& CMultiDifferenceDoc::Controller() const
{
    return static_cast<BasesVarianceController&>(*controller_);
}

VarianceTableBase* CMultiDifferenceDoc::CreateTablePane(CView* enclosure, SInt16 width, SInt16 height, std::int32_t top)
{
    return new CVarianceTable(enclosure, this, width, height, 0, top, kSizeElastic, kSizeElastic, *Controller().GetAdapter(),
                              GetComparisonRoleName());
}

bool CMultiDifferenceDoc::IsComparisonFiltered() const
{
    // Asks the options the adapter was compared with, not those waiting for the next refresh, so
    // the answer fits the rows on show.
    return controller_ && Controller().GetAdapter() && Controller().GetAdapter()->GetComparisonOptions().IsFiltered();
}

std::string CMultiDifferenceDoc::ComparisonFilterDescription() const
{
    const CVarianceAdapter* adapter = controller_ ? Controller().GetAdapter() : nullptr;
    return adapter ? adapter->GetComparisonOptions().FilterDescription() : "Unfiltered";
}

void CMultiDifferenceDoc::RecomputeComparison()
{
    // Has to come before the controller's refresh, while the table's cells still match the
    // adapter's rows and columns.
    if (table_)
        table_->SyncSelectionToAdapter();
    // The chosen feature ranges with their flanking bases, as the references' features are now.
    // The range settings the dialog left, their range looked up among the references' features now.
    TranslationComparisonOptions settings = rangeOptions_;
    // Works on a copy, so rangeOptions_ stays as the dialog left it and the range can be looked up
    // again at the next refresh.
    settings.range = ResolveChosenRange(rangeOptions_.flankingBases);
    // An empty range, from no choice or from features that are no longer found, compares without a
    // filter.
    settings.filtered = !settings.range.IsEmpty();
    options_ = ComparisonOptions::FromPreferences(settings);
    Controller().Refresh(options_);
    // Set only once the refresh has returned. If it throws, builtWith_ still names the options of
    // the last comparison that went through, which a change of preferences is measured against.
    builtWith_ = options_;
    CheckRecomputedComparison();
}

// Follows the same rule as the translated table's version: close the open div first and leave the
// last one open. The preferences are read afresh here, so HandleCommand can update this text
// without a new comparison.
void CMultiDifferenceDoc::AppendDescriptionExtras(std::string& html)
{
    const ComparisonOptions now = ComparisonOptions::FromPreferences();
    html += "</div><div><b>Display Options:</b> Large gap insertions (10 or more bases) ";
    html += now.hideLargeGaps ? "excluded" : "included";
    html += ".  Matches to ambiguous reference positions ";
    html += now.includeAmbiguousMatches ? "included" : "excluded";
    html += ".";
}

void CMultiDifferenceDoc::ShowReports()
{
    ShowMessageAlertString("The Open Report button on the Variance Table Reports dialog opens a printable version.");
    OpenReportsDialog();
}

void CMultiDifferenceDoc::OpenReportsDialog()
{
    // GetAdapter synchronises the selection on its way, so the dialog can offer the selected rows
    // and columns.
    CVarianceAdapter* adapter = GetAdapter();
    if (!adapter)
        return;
    // Save panels of the reports start in the reports folder while the dialog runs.
    OpenPanelPurpose = kPanelReport;
    struct ResetPurpose {
        // Runs on each way out, after the dialog declared below it has been destroyed.
        ~ResetPurpose() { OpenPanelPurpose = kPanelPurposeNone; }
    } reset;
    CVarianceTableExportDoc reports(gApplication, window_ ? window_->GetMacWindow() : nullptr, GetTitle(), comparisonKind_, *adapter);
    // Return takes the text action, as in the translated table's dialog.
    reports.RunModal(cmdSaveReportText);
}

void CMultiDifferenceDoc::BuildButtons()
{
    // Review stands first, as in the translated table's strip; the base class reaches it in both
    // through kVarianceReviewCheckBox.
    BuildButtonBar({{1, 2074, std::int16_t(cmdVarianceReview), 0, ""},
                    {0, 2075, std::int16_t(cmdVarianceRefresh), 0, ""},
                    {0, 2072, std::int16_t(cmdVarianceReports), 0, ""},
                    {0, 2077, std::int16_t(cmdVarianceOptions), 0, "Variance Table Options"},
                    {0, 2076, std::int16_t(cmdVarianceRange), 0, ""},
                    {0, 12080, std::int16_t(cmdVarianceTranslated), 0, "Open Translated Variance Table using the same data"}});
}

void CMultiDifferenceDoc::HandleCommand(long command)
{
    switch (command) {
    case 10099:
        OpenHelpTopic("x_eccs_prod_var_table");
        return;
    case cmdVarianceReports:
        OpenReportsDialog();
        return;
    case cmdVarianceOptions:
        // The options live in the preferences; an open preferences window only comes forward.
        ShowPreferences(kVarianceTablePreferences);
        return;
    case cmdVarianceRange:
        OpenRangeDialog();
        return;
    case cmdVarianceTranslated: {
        // A copy: opening may close this window and its controller with it.
        const CAlignmentList items = controller_->GetComparisonList();
        // The true asks for the translated table over the same items.
        CVarianceReviewMgr::Instance().OpenTableWithSameData(comparisonKind_, items, true, *this);
        return;
    }
    case kPreferencesChanged: {
        const ComparisonOptions now = ComparisonOptions::FromPreferences();
        // Only these four settings call for a new comparison, measured against the options the
        // table was last built with. Switching hideLargeGaps rebuilds the table; switching it back
        // before another notice arrives leaves nothing to rebuild. The range filter is not part of
        // this test.
        if (now.includeAmbiguousMatches != builtWith_.includeAmbiguousMatches || now.hideLargeGaps != builtWith_.hideLargeGaps ||
            now.gatherDisplayInfo != builtWith_.gatherDisplayInfo || now.populateAllCells != builtWith_.populateAllCells) {
            Refresh();
            return;
        }
        // The description's display options follow the preferences as they are now.
        UpdateDescription();
        if (table_)
            table_->InvalidateFrame();
        return;
    }
    default:
        VarianceDoc::HandleCommand(command);
    }
}
