// The variance window and the bases table's document.
#include "Main/Variance/Windows/VarianceDoc.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceTable.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"
#include "Main/Variance/Windows/VarianceTableExportDialog.h"
#include "Main/Variance/Windows/VarianceTableFilterDialog.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>

namespace {

constexpr long cmdShowToolStrip = 10031;
constexpr SInt16 kToolStripHeight = 30;
using VarianceDialogItems::kButtonRowLayout;
using VarianceDialogItems::kHelpCommand;
constexpr int kVarianceTablePreferences = 16;
constexpr long kPrintCommand = 9, kSelectAllCommand = 10000, kSelectNoneCommand = 10001,
               kCopyCommand = 19, kPreferencesChanged = 11602;

} // namespace

void SayNotAvailable(const std::string& what)
{
    ShowMessageAlertString(what + " is not available yet in this version of Readweaver.");
}

std::string EscapeDescriptionText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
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
    if (project_)
        UnwatchSource(project_);
    // The window (and with it the table and its grids) goes before the controller, whose adapter
    // the grids read and leave as they go.
    if (window_ && window_->GetNextHandler() == this) {
        CWindow* window = window_;
        window_ = nullptr;
        table_ = nullptr;
        delete window;
    }
    controller_.reset();
}

void VarianceDoc::OpenWindow(CApplication* application, CCollaborator* project)
{
    if (application && !GetNextHandler())
        InitDirector(application);
    PositionDialogResource(FOUR_CHAR_CODE("WIND"), kVarianceWindow, nullptr, 2);
    window_ = new CWindow(kVarianceWindow, false, this);
    window_->ChangeSize(640, 400);
    toolPane_ = new CToolPane;
    toolPane_->InitToolPane(window_, this, this, cmdShowToolStrip, kToolStripHeight, true, true, true);

    CPane* content = toolPane_->GetCornerPane();
    LongRect frame{};
    content->GetFrame(&frame);
    const SInt16 width = SInt16(frame.right - frame.left);
    const SInt16 height = SInt16(frame.bottom - frame.top);
    const SInt16 band = GetDescriptionHeight();

    table_ = CreateTablePane(content, width, SInt16(std::max<std::int32_t>(height - band, 60)), band);
    table_->mouseEvent.Add([this](TableMouseEvent) {
        StartReview();
    });
    // While this table drives a review, the editor follows its selection.
    table_->selectionEvent.Add([this](CSelectTable*) {
        CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
        if (manager.IsReviewing(GetTableKind()) && manager.GetActiveTable() == this)
            manager.FollowSelection();
    });
    descriptionBand_ = new CScrollPane(content, this, width, band, 0, 0, kSizeElastic, kSizeFixedTop, false, true, false);
    descriptionBand_->SetBorder(new CPaneBorder(kBorderFrame));
    descriptionText_ = new SimpleStaticText(descriptionBand_, this, SInt16(width - 16), 500, 0, 0, kSizeElastic, kSizeFixedTop);
    descriptionText_->SetStyle(0, 10, 0);
    descriptionText_->FitToEnclosureFrame(true, true);
    descriptionBand_->SetPanorama(descriptionText_);
    UpdateDescription();
    SetMainPane(table_);
    SetRememberedTarget(table_);
    SetAskBeforeClosing(false);

    const std::string title = GetTitle().substr(0, 255);
    window_->SetTitleFromCString(title.c_str());
    if (project) {
        project_ = project;
        WatchSource(project_);
    }
    BuildButtons();
    UpdateReviewButton();

    // A new window is as wide as the table prefers and 400 high, moved onto the screen.
    const std::int32_t wanted = std::clamp<std::int32_t>(table_->GetPreferredWidth(GetMinimumWidth()), 360, 1000);
    window_->ChangeSize(SInt16(wanted), 400);
    window_->MoveOntoScreen();
    window_->Select();
    window_->Show();
    table_->InvalidateFrame();
    CloseWaitNotice();
}

void VarianceDoc::BuildButtonBar(const std::vector<ButtonDescriptor>& buttons)
{
    buttons_ = new CButtonGroupPane;
    buttons_->InitButtonGroup(toolPane_->GetContentArea(), this, kButtonRowLayout, false, false, -1, buttons);
}

VarianceAdapterBase* VarianceDoc::GetAdapterBase()
{
    if (table_)
        table_->SyncSelectionToAdapter();
    return controller_ ? controller_->GetAdapterBase() : nullptr;
}

CVarianceAdapter* VarianceDoc::GetAdapter()
{
    return dynamic_cast<CVarianceAdapter*>(GetAdapterBase());
}

bool VarianceDoc::MatchesComparison(std::int32_t kind, const CAlignmentList& items) const
{
    if (kind != comparisonKind_ || !controller_)
        return false;
    const CAlignmentList& compared = controller_->GetComparisonList();
    if (compared.GetCount() != items.GetCount())
        return false;
    for (std::int32_t i = 1; i <= items.GetCount(); ++i)
        if (compared.GetAt(i) != items.GetAt(i))
            return false;
    return true;
}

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

std::string VarianceDoc::GetDescriptionHtml()
{
    VarianceAdapterBase* adapter = controller_ ? controller_->GetAdapterBase() : nullptr;
    if (!adapter)
        return {};
    const std::int32_t count = adapter->GetSequenceCount();
    const std::string sequences = std::string(" sequence") + (count == 1 ? "" : "s");
    const CSequenceInfo& reference = adapter->GetReferenceInfo();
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
    html += EscapeDescriptionText(IsComparisonFiltered() ? "Filtered by features" : "Unfiltered");
    html += "</div><div><b>Base Positions:</b> ";
    html += FormatRangeListText(adapter->GetCollectionBase().GetComparisonRanges(), 1, true);
    AppendDescriptionExtras(html);
    html += "</div></html>";
    return html;
}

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
    description_ = GetDescriptionHtml();
    if (descriptionText_) {
        descriptionText_->SetText(description_);
        descriptionText_->InvalidateFrame();
    }
}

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

void VarianceDoc::StartReview()
{
    VarianceAdapterBase* adapter = GetAdapterBase();
    if (!adapter || adapter->GetPositionCount() == 0) {
        if (buttons_)
            buttons_->SetCheckBoxValue(kVarianceReviewCheckBox, false);
        UpdateReviewButton();
        ShowMessageAlertString(std::string("The table cannot be reviewed. ") + "The table is empty.");
        return;
    }
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    if (GetTableKind() == 1) {
        if (buttons_)
            buttons_->SetCheckBoxValue(kVarianceReviewCheckBox, false);
        SayNotAvailable("Reviewing the translated table in the contig editor");
        return;
    }
    if (manager.IsReviewing(0) && manager.GetActiveTable() == this) {
        manager.FollowSelection();
        return;
    }
    (void)manager.StartReview(0);
}

void VarianceDoc::Refresh()
{
    if (refreshing_)
        return;
    refreshing_ = true;
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clear{refreshing_};
    ShowWaitNotice("Refreshing Table", GetTitle());
    try {
        RecomputeComparison();
    } catch (const std::string& text) {
        CloseWaitNotice();
        ShowMessageAlertString("The table cannot be refreshed.  " + text);
    } catch (const std::exception&) {
    }
    CloseWaitNotice();
    UpdateDescription();
    UpdateReviewButton();
    if (buttons_)
        buttons_->InvalidateFrame();
    if (table_)
        table_->InvalidateFrame();
}

FeatureRange VarianceDoc::ResolveChosenRange(std::int32_t flankingBases) const
{
    VarianceAdapterBase* adapter = controller_ ? controller_->GetAdapterBase() : nullptr;
    if (!adapter || chosenRanges_.GetEntries().empty())
        return {};
    return ResolveChosenRanges(chosenRanges_, FilterReferenceItems(*adapter, comparisonKind_), flankingBases);
}

void VarianceDoc::OpenRangeDialog()
{
    VarianceAdapterBase* adapter = GetAdapterBase();
    if (!adapter)
        return;
    const bool translation = GetTableKind() == 1;
    VarianceTableFilterDoc filter(gApplication, window_ ? window_->GetMacWindow() : nullptr, *adapter, chosenRanges_, rangeOptions_,
                                  comparisonKind_, translation ? 1 : 0);
    if (!filter.HasFeatureKeys()) {
        ShowMessageAlertString(NoFeaturesToFilterMessage(translation));
        return;
    }
    if (filter.RunModal(100) == 100)
        Refresh();
}

void VarianceDoc::RemoveSelectedSequences()
{
    if (!table_ || !controller_)
        return;
    table_->SyncSelectionToAdapter();
    try {
        controller_->RemoveColumns();
        table_->ClearSelection();
        UpdateDescription();
    } catch (const std::string& text) {
        ShowMessageAlertString(text);
    }
}

void VarianceDoc::HandleCommand(long command)
{
    switch (command) {
    case kPrintCommand:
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
        Refresh();
        return;
    case cmdVarianceRemoveColumns:
        RemoveSelectedSequences();
        return;
    default:
        if (command >= 40000 && command <= 40006) {
            if (table_)
                table_->HandleCommand(command);
            return;
        }
        CDocument::HandleCommand(command);
    }
}

void VarianceDoc::EnableCommands()
{
    CDocument::EnableCommands();
    if (!gBartender)
        return;
    for (long command : {kSelectNoneCommand, kSelectAllCommand, cmdVarianceStep, kPrintCommand})
        gBartender->EnableCommand(command);
    gBartender->DisableCommand(kCopyCommand);
    if (table_ && table_->AnySequenceSelected())
        gBartender->EnableCommand(cmdVarianceRemoveColumns);
    if (CVarianceReviewMgr::Instance().GetReviewEditor())
        gBartender->EnableCommand(CVarianceReviewMgr::cmdFeatureAtReviewedPosition);
}

bool VarianceDoc::RequestClose(bool quitting)
{
    if (!closing_) {
        closing_ = true;
        NotifyObservers(kVarianceDocClosing, this);
    }
    return CDocument::RequestClose(quitting);
}

void VarianceDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (source == project_ && project_ && reason == 10072) {
        RequestClose(false);
        return;
    }
    CDocument::OnSourceChanged(source, reason, info);
}

// ---- CMultiDifferenceDoc

CMultiDifferenceDoc::CMultiDifferenceDoc(std::int32_t comparisonKind, const CAlignmentList& items)
    : VarianceDoc(comparisonKind, 0, ComparisonOptions::FromPreferences())
{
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

std::int32_t CMultiDifferenceDoc::GetMinimumWidth()
{
    SInt16 width = 0, height = 0;
    if (buttons_)
        buttons_->GetSize(&width, &height);
    return width + 10;
}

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
    return controller_ && Controller().GetAdapter() && Controller().GetAdapter()->GetComparisonOptions().featureFilterRanges;
}

void CMultiDifferenceDoc::RecomputeComparison()
{
    if (table_)
        table_->SyncSelectionToAdapter();
    // The chosen feature ranges with their flanking bases, as the references' features are now.
    const FeatureRange range = ResolveChosenRange(rangeOptions_.flankingBases);
    options_.featureFilterRanges = range.IsEmpty() ? std::nullopt : std::optional<RangeList>(range.ranges);
    Controller().Refresh(ComparisonOptions::FromPreferences(options_.featureFilterRanges));
    CheckRecomputedComparison();
}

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
    CVarianceAdapter* adapter = GetAdapter();
    if (!adapter)
        return;
    // Save panels of the reports start in the reports folder while the dialog runs.
    OpenPanelPurpose = kPanelReport;
    struct ResetPurpose {
        ~ResetPurpose() { OpenPanelPurpose = kPanelPurposeNone; }
    } reset;
    CVarianceTableExportDoc reports(gApplication, window_ ? window_->GetMacWindow() : nullptr, GetTitle(), comparisonKind_, *adapter);
    reports.RunModal(cmdShowReport);
}

void CMultiDifferenceDoc::BuildButtons()
{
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
        CVarianceReviewMgr::Instance().OpenTableWithSameData(comparisonKind_, items, true, *this);
        return;
    }
    case kPreferencesChanged:
        Refresh();
        return;
    default:
        VarianceDoc::HandleCommand(command);
    }
}
