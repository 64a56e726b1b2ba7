// The variance window: a comparison of sequences with a reference shown as a variance table. A
// tool strip carries the table's buttons (Review, Refresh, Reports, Options, Comparison Range,
// Translated Table), a description band says what was compared and over which range, and the
// table pane fills the rest.
//
// VarianceDoc builds, places and describes the window and answers the commands every variance
// window shares; CMultiDifferenceDoc is the bases table and TranslationComparisonDoc (its own
// file) the translated one, each making the controller of its comparison kind (0 consensus, 1
// reference sequence, 2 top sequence, all within one contig; 3 consensus sequences of several
// contigs against their references).
//
// The comparison range (the Comparison Range or Translation Range dialog) is kept as the chosen
// feature ranges and is looked up again among the references' current features at every refresh:
// a range whose features are gone no longer filters.
//
// The Review box turns the review in the contig editor on and off (CVarianceReviewMgr); a double
// click in the table starts it. A review begins by comparing the table again; Show Chromatogram
// (11400) starts one, or during one shows the reviewed cell's chromatograms again. The Options
// button opens the preferences at their variance table page.
//
// A Control-click in the window pops up its context menu: 5018 when sequences are selected (their
// commands: information windows, reports, shuffled copies, web search, removal), 5017 otherwise;
// its command goes to the document. A click in the description band clears the table's selection
// (not a Control-click, which is the menu's).
//
// The window closes when the project window announces that the project closes (notice 10072),
// and announces its own closing to its observers (change 5) before it goes. The table and its
// grids are destroyed before the controller whose comparison they show.
#pragma once

#include "Main/Documents/CDocumentExt.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Variance/FeatureRange.h"
#include "Main/Variance/TranslationComparison.h"
#include "Main/Variance/VarianceController.h"

#include <cstdint>
#include <memory>
#include <string>

class CApplication;
class CButtonGroupPane;
class CScrollPane;
class CToolPane;
class SimpleStaticText;
class VarianceTableBase;

inline constexpr long cmdFrequencyHistogram = 11177, cmdBaseFrequencyReport = 11178, cmdInformationWindows = 11201;
inline constexpr long cmdVarianceReview = 18996, cmdVarianceRefresh = 18995, cmdVarianceReports = 18997,
                      cmdVarianceOptions = 18993, cmdVarianceRange = 18994, cmdVarianceTranslated = 18988,
                      cmdVarianceRemoveColumns = 18987, cmdVarianceStep = 11400, cmdVarianceRefreshAfterChange = 12004,
                      cmdShuffledCopiesToProject = 11179, cmdSearchSequenceOnWeb = 6080;
inline constexpr SInt16 kVarianceTableMenu = 5017, kVarianceSequencesMenu = 5018;
// The question before opening information windows for four or more sequences.
inline constexpr SInt16 kManyInfoWindowsQuestion = 5002;
inline constexpr SInt16 kVarianceReviewCheckBox = 2074;
inline constexpr SInt16 kVarianceWindow = 2507;
// Sent to the document's observers just before it closes.
inline constexpr long kVarianceDocClosing = 5;

using BasesVarianceController = VarianceControllerBase<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;

class VarianceDoc : public CDocumentExt {
public:
    VarianceDoc(std::int32_t comparisonKind, std::int32_t reviewFamily, const ComparisonOptions& options);
    ~VarianceDoc() override;

    // Builds and shows the window; the project document (may be null) is watched for its closing.
    void OpenWindow(CApplication* application, CCollaborator* project);

    void HandleCommand(long command) override;
    void EnableCommands() override;
    bool RequestClose(bool quitting) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    // The table's selection copied into the adapter first.
    VarianceAdapterBase* GetAdapterBase();
    // The same for a bases table; null for a translated one.
    CVarianceAdapter* GetAdapter();
    VarianceTableBase* GetTable() const { return table_; }
    AbstractVarianceController* GetController() const { return controller_.get(); }
    std::int32_t GetComparisonKind() const { return comparisonKind_; }
    std::int32_t GetReviewFamily() const { return reviewFamily_; }
    // Same kind, and the same compared items by identity in the same order.
    bool MatchesComparison(std::int32_t kind, const CAlignmentList& items) const;
    // "Consensus", "Top Sequence" or "Reference" by kind.
    std::string GetComparisonRoleName() const;
    std::string GetDescriptionHtml();
    // 0 the bases table, 1 the translated one.
    virtual std::int32_t GetTableKind() const = 0;
    const std::string& GetShownDescription() const { return description_; }
    CButtonGroupPane* GetButtons() const { return buttons_; }

    virtual std::string GetTitle() const = 0;
    virtual std::int32_t GetMinimumWidth() = 0;
    virtual void RecomputeComparison() = 0;
    virtual SInt16 GetDescriptionHeight() const = 0;
    virtual void AppendDescriptionExtras(std::string& html) { (void)html; }
    // Whether the comparison is restricted to a feature range.
    virtual bool IsComparisonFiltered() const = 0;
    // The status line's and the reports' "Comparison Range:" text.
    virtual std::string ComparisonFilterDescription() const = 0;
    // Runs the comparison again under a wait notice; a failure's text is shown.
    virtual void Refresh();
    // The selected sequences, in the table's order: 11177 the frequency histogram and 11178 the
    // base frequency report of them in the report viewer, 11201 their information windows, and a
    // label menu item gives them that label.
    void ShowFrequencyReport(bool histogram);
    // For four or more sequences it asks first (dialog 5002), unless the question was switched off.
    void OpenInfoWindows();
    // 11179: a shuffled copy of every selected sequence at the project's top level, as many as its
    // item limit leaves room for (saying so when some did not fit).
    void CopySequencesToProject();
    // 6080: the first selected sequence as a web BLAST search in the user's browser.
    void SearchSequenceOnWeb();
    // The context menu for the table's selection now: 5018 with sequences selected, else 5017.
    SInt16 ContextMenuID();
    // A Control-click at a global point: the context menu there, its command to this document.
    void ShowContextMenuAt(Point global);
    // The table's (first) selected cell lies in its sequence's compared range; false while
    // whole rows or columns are selected.
    bool CurrentCellIsCompared();
    void ApplyLabel(const std::string& text, std::int16_t color);
    std::vector<CPersistentAlignment*> SelectedSequences();
    // Where the table's kind was last left: the window's content rectangle, kept under
    // "VarianceBasesSolo" or "TranslationSolo"; empty when none was kept. A window is placed there
    // when it opens, and keeps its rectangle when it closes somewhere else than it was placed.
    Rect GetSavedWindowRect() const;
    void SaveWindowRect(const Rect& content);
    void SaveWindowRectIfMoved();
    // Whether the last refresh failed (its message was shown).
    bool LastRefreshFailed() const { return refreshFailed_; }
    virtual void ShowReports() = 0;

    void UpdateDescription();
    // The range dialog over the table; a confirmed choice refreshes the table.
    void OpenRangeDialog();
    const FeatureRangeSet& GetChosenRanges() const { return chosenRanges_; }
    FeatureRangeSet& ChosenRanges() { return chosenRanges_; }
    TranslationComparisonOptions& RangeOptions() { return rangeOptions_; }
    const TranslationComparisonOptions& GetRangeOptions() const { return rangeOptions_; }
    void UpdateReviewButton();
    void StartReview();
    // The review not started: the box unticked, the table drawn as compared, and `why` (none for
    // a cancel) said in a message.
    void RefuseReview(const std::string& why);
    void RemoveSelectedSequences();

protected:
    virtual void BuildButtons() = 0;
    virtual VarianceTableBase* CreateTablePane(CView* enclosure, SInt16 width, SInt16 height, std::int32_t top) = 0;
    void BuildButtonBar(const std::vector<struct ButtonDescriptor>& buttons);
    // After either table's comparison ran again: a comparison that went invalid throws its reason,
    // and one that found no differences beeps.
    void CheckRecomputedComparison();
    // The chosen ranges found among the references' features now, joined; empty when none is.
    FeatureRange ResolveChosenRange(std::int32_t flankingBases) const;

    std::int32_t comparisonKind_;
    std::int32_t reviewFamily_;
    ComparisonOptions options_;
    std::unique_ptr<AbstractVarianceController> controller_;
    CToolPane* toolPane_ = nullptr;
    CButtonGroupPane* buttons_ = nullptr;
    CScrollPane* descriptionBand_ = nullptr;
    SimpleStaticText* descriptionText_ = nullptr;
    VarianceTableBase* table_ = nullptr;
    CCollaborator* project_ = nullptr;
    std::string description_;
    FeatureRangeSet chosenRanges_;
    TranslationComparisonOptions rangeOptions_;
    bool refreshing_ = false;
    bool refreshFailed_ = false;
    // The content rectangle the window was opened at.
    Rect placed_{0, 0, 0, 0};
    bool closing_ = false;
};

class CMultiDifferenceDoc : public VarianceDoc {
public:
    // Makes the controller of the kind over the items; a failure of the comparison passes on.
    CMultiDifferenceDoc(std::int32_t comparisonKind, const CAlignmentList& items);

    void HandleCommand(long command) override;
    std::string GetTitle() const override;
    std::int32_t GetMinimumWidth() override;
    void RecomputeComparison() override;
    SInt16 GetDescriptionHeight() const override { return 70; }
    std::int32_t GetTableKind() const override { return 0; }
    void AppendDescriptionExtras(std::string& html) override;
    bool IsComparisonFiltered() const override;
    // The range settings of the comparison the table shows.
    std::string ComparisonFilterDescription() const override;
    void ShowReports() override;
    // The reports dialog, run modally over the table's selection.
    void OpenReportsDialog();

protected:
    void BuildButtons() override;
    VarianceTableBase* CreateTablePane(CView* enclosure, SInt16 width, SInt16 height, std::int32_t top) override;

private:
    BasesVarianceController& Controller() const;

    // The comparison preferences the table was last built under: a change of the preferences
    // (11602) rebuilds it only when one of them changed, else it is redrawn.
    ComparisonOptions builtWith_;
};

// What the windows say of the parts not built yet.
void SayNotAvailable(const std::string& what);
// "Compare Bases to Consensus" and the others, by kind; empty for an unknown kind.
std::string BasesVarianceTitle(std::int32_t comparisonKind);
// The description's escaping of a Mac OS Roman text for its markup.
std::string EscapeDescriptionText(const std::string& text);
