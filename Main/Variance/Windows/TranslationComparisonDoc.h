// The translated variance table's window: one row per amino-acid position at which a compared
// sequence translates differently from the reference, one column per compared sequence, a codon
// above its amino acid in each cell (grey where the codon translates alike). Kinds as the bases
// table's; kind 3 compares the consensus of several contigs (its controller runs with kind 4, so
// that the mixed-reference message names "Translation").
//
// Printing never prints the table: it explains Save as Text and opens the reports dialog. The
// window remembers its bounds under "TranslationSolo".
//
// Not supported yet: reviewing the differences.
#pragma once

#include "Main/Preferences/CentralizedPreferenceManager.h"

#include "Main/Variance/TranslationComparisonAdapter.h"
#include "Main/Variance/Windows/VarianceDoc.h"

using TranslationVarianceController =
    VarianceControllerBase<TranslationComparisonAdapter, TranslationComparisonCollection, TranslationComparisonOptions>;

inline constexpr long cmdTranslationRange = 18986;

class TranslationComparisonDoc : public VarianceDoc {
public:
    // Makes the controller of the kind over the items; a failure of the comparison passes on.
    TranslationComparisonDoc(std::int32_t comparisonKind, const CAlignmentList& items,
                             const TranslationComparisonOptions& options = TranslationComparisonOptions());

    void HandleCommand(long command) override;
    void EnableCommands() override;
    std::string GetTitle() const override;
    // 400, or wider when the tool strip's buttons need it.
    std::int32_t GetMinimumWidth() override;
    void RecomputeComparison() override;
    SInt16 GetDescriptionHeight() const override { return 88; }
    std::int32_t GetTableKind() const override { return 1; }
    void AppendDescriptionExtras(std::string& html) override;
    bool IsComparisonFiltered() const override { return translationOptions_.filtered; }
    std::string ComparisonFilterDescription() const override { return translationOptions_.FilterDescription(); }
    void ShowReports() override;
    void OpenReportsDialog();

    TranslationComparisonAdapter* GetTranslationAdapter();
    const TranslationComparisonOptions& GetTranslationOptions() const { return translationOptions_; }

protected:
    void BuildButtons() override;
    VarianceTableBase* CreateTablePane(CView* enclosure, SInt16 width, SInt16 height, std::int32_t top) override;

private:
    TranslationVarianceController& Controller() const;

    TranslationComparisonOptions translationOptions_;
};
