// The Comparison Range dialog ('DLOG' 4007) and, in translation mode, the Translation Range
// dialog: the user picks a feature key of the compared references, sees every comparison range
// the features of that key define (one per feature, one per indexed group), selects some and,
// for the bases table, a number of flanking bases. OK writes the choice into the document's chosen
// set and options; in translation mode a choice whose joined ranges overlap is refused and the
// dialog stays open. Cancel changes nothing.
//
// The compared references: for a table over several contigs (table kind 3) the reference of every
// column's contig, otherwise the comparison's own reference.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"
#include "Main/Variance/FeatureRange.h"
#include "Main/Variance/TranslationComparison.h"
#include "Main/Variance/VarianceAdapter.h"

#include <cstdint>
#include <string>
#include <vector>

class CFeatureKeyChooser;

inline constexpr SInt16 kVarianceFilterDialog = 4007;
inline constexpr long cmdFilterUnfiltered = 2570, cmdFilterByFeature = 2571;

// The references whose features define the ranges, each once.
std::vector<CPersistentAlignment*> FilterReferenceItems(const VarianceAdapterBase& adapter, std::int32_t tableKind);
// The feature key names of the items' features, each once, ordered by name in upper case.
std::vector<std::string> CollectFeatureKeyNames(const std::vector<CPersistentAlignment*>& items);
// The chosen entries looked up among the items' current features and joined: empty when none is
// found any more.
FeatureRange ResolveChosenRanges(const FeatureRangeSet& chosen, const std::vector<CPersistentAlignment*>& items,
                                 std::int32_t flankingBases);

// One row per range of the working set: its name, ", " and its description.
class ComparisonRangeTable : public CTable {
public:
    ComparisonRangeTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                         std::int32_t translationMode);

    // Deselects, scrolls to the top and makes one row per entry.
    void ShowEntries(const FeatureRangeSet* entries);
    std::string CellText(long row) const;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    // The entry's name and its ranges (or, in translation mode, why an overlapping entry cannot
    // be used); nothing while the table is disabled.
    std::string HelpTextOfRow(long row) const;
    std::string GetHelpText(Point drawingPoint) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    void SelectCell(Cell cell, bool extend, bool redraw) override;
    std::vector<long> SelectedRows();
    // A disabled table also draws dimmed, as every disabled pane does; the pane answers IsEnabled,
    // the copy kept here serves the help text, which is asked of a const table.
    void SetEnabled(bool enabled) override
    {
        enabled_ = enabled;
        CTable::SetEnabled(enabled);
    }

private:
    std::int32_t translationMode_;
    const FeatureRangeSet* entries_ = nullptr;
    bool enabled_ = true;
};

class VarianceTableFilterDialog : public CDLOGDialog {
public:
    VarianceTableFilterDialog(CDirector* supervisor, std::vector<std::string> keyNames, std::int32_t translationMode);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

    CFeatureKeyChooser* GetKeyChooser() const { return chooser_; }
    ComparisonRangeTable* GetRangeTable() const { return table_; }
    const std::vector<std::string>& GetKeyNames() const { return keyNames_; }

private:
    std::vector<std::string> keyNames_;
    std::int32_t translationMode_;
    CFeatureKeyChooser* chooser_ = nullptr;
    ComparisonRangeTable* table_ = nullptr;
};

class VarianceTableFilterDoc : public CDialogDirector {
public:
    // The chosen set and the options are the document's, changed only by OK.
    VarianceTableFilterDoc(CDirectorOwner* supervisor, WindowPtr parent, VarianceAdapterBase& adapter, FeatureRangeSet& chosen,
                           TranslationComparisonOptions& options, std::int32_t tableKind, std::int32_t translationMode);

    bool HasFeatureKeys() const { return !keyNames_.empty(); }
    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    VarianceTableFilterDialog* GetFilterDialog() const { return dialog_; }
    const FeatureRangeSet& GetWorkingSet() const { return working_; }
    // Lists the ranges of the key's features.
    void LoadKey(const std::string& keyName);

private:
    void SelectCurrent();
    void SetFilterControlsEnabled(bool enabled);
    // False when the joined translation ranges overlap.
    bool Apply();

    std::vector<CPersistentAlignment*> items_;
    std::vector<std::string> keyNames_;
    FeatureRangeSet& chosen_;
    TranslationComparisonOptions& options_;
    std::int32_t translationMode_;
    FeatureRangeSet working_;
    VarianceTableFilterDialog* dialog_ = nullptr;
};

// The messages of the two dialogs when the compared references carry no features.
std::string NoFeaturesToFilterMessage(bool translation);
