// The translated variance table's document.
#include "Main/Variance/Windows/TranslationComparisonDoc.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/TranslationComparisonExportDialog.h"
#include "Main/Variance/Windows/VarianceTable.h"
#include "Main/Variance/Windows/VarianceTableExportDialog.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

using VarianceDialogItems::kHelpCommand;
// Command 11602 is also the number the bases table's document takes as a change of preferences.
// Here it only repaints, while 11601 compares again.
constexpr long kFeatureAtReviewedPosition = 11550, kRedrawAll = 11602, kRebuildAll = 11601;

} // namespace

// The base class keeps kind 3 in comparisonKind_, so the title and description follow it, although
// the controller is built with 4. The wait notice stays up when construction succeeds, and
// OpenWindow takes it down at its end.
TranslationComparisonDoc::TranslationComparisonDoc(std::int32_t comparisonKind, const CAlignmentList& items,
                                                   const TranslationComparisonOptions& options)
    : VarianceDoc(comparisonKind, 1, ComparisonOptions::FromPreferences()), translationOptions_(options)
{
    ShowWaitNotice("Building Translated Variance Table", GetTitle());
    try {
        if (comparisonKind == 3)
            controller_ = std::make_unique<TranslationControllerMultiContig>(4, items, translationOptions_);
        else
            controller_ = std::make_unique<TranslationControllerSingleContig>(comparisonKind, items, translationOptions_);
    } catch (...) {
        // A constructor that throws never reaches OpenWindow, so the notice has to come down here
        // before the failure passes on.
        CloseWaitNotice();
        throw;
    }
}

// The cast is unchecked. It relies on controller_ being set and holding one of the two translation
// controllers the constructor makes.
TranslationVarianceController& TranslationComparisonDoc::Controller() const
{
    return static_cast<TranslationVarianceController&>(*controller_);
}

// Goes through GetAdapterBase, so the table's selection is copied to the adapter before the caller
// sees it. Returns null without a controller.
TranslationComparisonAdapter* TranslationComparisonDoc::GetTranslationAdapter()
{
    return static_cast<TranslationComparisonAdapter*>(GetAdapterBase());
}

std::string TranslationComparisonDoc::GetTitle() const
{
    return TranslationComparisonTitle(comparisonKind_);
}

// Buttons 380 wide give 390 and so 400, while buttons 420 wide give 430. Before the buttons exist
// the answer is 400.
std::int32_t TranslationComparisonDoc::GetMinimumWidth()
{
    SInt16 width = 0, height = 0;
    if (buttons_)
        buttons_->GetSize(&width, &height);
    return std::max<std::int32_t>(400, width + 10);
}

// Called from OpenWindow with top equal to the description's height, so the table starts right
// under the band. The adapter is dereferenced, so the controller must already have one.
VarianceTableBase* TranslationComparisonDoc::CreateTablePane(CView* enclosure, SInt16 width, SInt16 height, std::int32_t top)
{
    return new TranslationComparisonTable(enclosure, this, width, height, 0, top, kSizeElastic, kSizeElastic, *Controller().GetAdapter(),
                                          GetComparisonRoleName());
}

// GetDescriptionHtml calls this with the Base Positions div still open. The text must therefore
// begin by closing that div and leave its own last div open, which the caller closes.
void TranslationComparisonDoc::AppendDescriptionExtras(std::string& html)
{
    VarianceAdapterBase* adapter = controller_ ? controller_->GetAdapterBase() : nullptr;
    if (!adapter)
        return;
    html += " </div><div><b>Amino Acid Positions:</b> ";
    html += FormatRangeListText(adapter->GetCollectionBase().GetBaseRanges(), 0, false);
}

// Called by Refresh and StartReview, which catch what it throws. The chosen range is looked up
// again each time, without flanking bases.
void TranslationComparisonDoc::RecomputeComparison()
{
    // A range whose features overlap is never translated.
    const FeatureRange range = ResolveChosenRange(0);
    // With an empty or overlapping range the comparison runs unfiltered. The range member then
    // keeps its earlier value, so it means something only while filtered is true.
    translationOptions_.filtered = !range.IsEmpty() && !range.overlap;
    if (translationOptions_.filtered)
        translationOptions_.range = range;
    // Every translated table remembers the options of the latest refresh; removing columns later
    // compares again with them.
    SharedTranslationTableOptions() = translationOptions_;
    // The selection is handed over before the comparison, while the table's cells still match the
    // adapter's rows and columns.
    if (table_)
        table_->SyncSelectionToAdapter();
    Controller().Refresh(translationOptions_);
    CheckRecomputedComparison();
}

// Reached from the Print command in VarianceDoc::HandleCommand.
void TranslationComparisonDoc::ShowReports()
{
    ShowMessageAlertString("The Save as Text button on the Translated Variance Table Reports dialog exports a tab-delimited version of "
                           "the table that may be printed.");
    OpenReportsDialog();
}

void TranslationComparisonDoc::OpenReportsDialog()
{
    TranslationComparisonAdapter* adapter = GetTranslationAdapter();
    if (!adapter)
        return;
    // OpenPanelPurpose is shared state. The local struct puts it back however this method is left,
    // and because it is declared before the dialog it is destroyed after it, so the purpose holds
    // for the dialog's whole life.
    OpenPanelPurpose = kPanelReport;
    struct ResetPurpose {
        ~ResetPurpose() { OpenPanelPurpose = kPanelPurposeNone; }
    } reset;
    TranslationComparisonExportDoc reports(gApplication, window_ ? window_->GetMacWindow() : nullptr, GetTitle(), comparisonKind_,
                                           *adapter);
    reports.RunModal(cmdSaveReportText);
}

void TranslationComparisonDoc::BuildButtons()
{
    // The command numbers are narrowed to 16 bits, so each must stay at or below 32767;
    // cmdTranslationRange, 18986, fits.
    BuildButtonBar({{1, 2074, std::int16_t(cmdVarianceReview), 0, ""},
                    {0, 2075, std::int16_t(cmdVarianceRefresh), 0, ""},
                    {0, 2072, std::int16_t(cmdVarianceReports), 0, ""},
                    {0, 2092, std::int16_t(cmdTranslationRange), 0, ""},
                    {0, 12081, std::int16_t(cmdVarianceTranslated), 0, "Open Variance Table using the same data"}});
}

// Takes the commands that differ for this table and leaves the rest, such as review and refresh,
// to VarianceDoc.
void TranslationComparisonDoc::HandleCommand(long command)
{
    switch (command) {
    case kHelpCommand:
        OpenHelpTopic("x_translated_variance_table");
        return;
    case kRebuildAll:
        Refresh();
        return;
    case kRedrawAll:
        if (table_)
            table_->InvalidateFrame();
        return;
    case cmdTranslationRange:
        OpenRangeDialog();
        return;
    case cmdVarianceTranslated: {
        // A copy: opening may close this window and its controller with it.
        const CAlignmentList items = controller_->GetComparisonList();
        // The false asks for the bases table; the bases table's document passes true to get this
        // one.
        CVarianceReviewMgr::Instance().OpenTableWithSameData(comparisonKind_, items, false, *this);
        return;
    }
    case cmdVarianceReports:
        OpenReportsDialog();
        return;
    default:
        VarianceDoc::HandleCommand(command);
    }
}

void TranslationComparisonDoc::EnableCommands()
{
    // The base class runs first because it enables commands; a command disabled before that call
    // could be switched on again by it.
    VarianceDoc::EnableCommands();
    if (gBartender)
        gBartender->DisableCommand(kFeatureAtReviewedPosition);
}
