// The Comparison Range and Translation Range dialog.
#include "Main/Variance/Windows/VarianceTableFilterDialog.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"

#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace VarianceDialogItems;
// Item numbers within the dialog resource. CreateUserItem and the item helpers both go by these
// numbers, so they have to follow the resource's item order.
constexpr SInt16 kMessageItem = 2, kUnfilteredItem = 5, kFilterItem = 6, kChooserItem = 8, kTableItem = 9, kFlankLabelItem = 10,
                 kFlankingItem = 11, kFlankUnitItem = 12, kSelectAllItem = 13;
// Upper end of the range the flanking field is given; the lower end is 0.
constexpr std::int32_t kMostFlankingBases = 1000000;

std::string Upper(std::string text)
{
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 127 can be. Used only as a sort key, so the names shown keep their own case.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string NoFeaturesToFilterMessage(bool translation)
{
    return translation ? "The ability to filter the Translation Range depends on the presence of Features in the sequence you selected "
                         "for your comparison. See Translation Range section of *Help* for more information."
                       : "The ability to filter the Comparison Range depends on the presence of Features in the sequence you selected "
                         "for your comparison. See Comparison Range section of *Help* for more information.";
}

// Yields the references in column order without duplicates or nulls, so features shared by several
// columns are gathered once. The result may be empty, and then CollectFeatureKeyNames finds no
// names either.
std::vector<CPersistentAlignment*> FilterReferenceItems(const VarianceAdapterBase& adapter, std::int32_t tableKind)
{
    std::vector<CPersistentAlignment*> items;
    // Filters out null and repeated items, so callers may pass whatever a lookup returns.
    auto add = [&items](CPersistentAlignment* item) {
        if (item && std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    };
    // Columns that are not contigs contribute null, which add drops. With three columns whose
    // contigs refer to A, A and B, the result is A, B.
    if (tableKind == 3) {
        for (std::int32_t column = 0; column < adapter.GetSequenceCount(); ++column)
            if (CPersistentAlignment* item = adapter.GetSequence(column))
                add(item->IsContig() ? item->GetReferenceItem() : nullptr);
    } else {
        add(adapter.GetCollectionBase().GetReference());
    }
    return items;
}

// Walks each item's feature list and gathers distinct key names. The comparison of names is exact,
// so "CDS" and "cds" would both be kept and end up side by side after sorting.
std::vector<std::string> CollectFeatureKeyNames(const std::vector<CPersistentAlignment*>& items)
{
    std::vector<std::string> names;
    for (CPersistentAlignment* item : items) {
        CFeatureList* list = item ? item->GetFeatureList() : nullptr;
        if (!list)
            continue;
        // The list is read by index until GetNth returns null; that null is the only end test.
        for (std::int32_t n = 0;; ++n) {
            CFeature* feature = list->GetNth(n, false);
            if (!feature)
                break;
            const std::string name = feature->GetKeyName();
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    // The order ignores case. Names that differ only in case keep the order in which they were
    // found, because the sort is stable.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    return names;
}

// The chosen set serves only as a list of what to look for. The positions come from a set rebuilt
// from the items' present features, so edits made since the choice are taken into account, and
// entries that no longer exist are skipped.
FeatureRange ResolveChosenRanges(const FeatureRangeSet& chosen, const std::vector<CPersistentAlignment*>& items,
                                 std::int32_t flankingBases)
{
    // A set without entries, or whose first entry has no key, gives an empty range. The key is
    // read from the first entry alone and used to rebuild the whole set.
    if (chosen.GetEntries().empty() || !chosen.GetEntries().front()->key)
        return {};
    FeatureRangeSet current;
    current.Clear(chosen.GetEntries().front()->key);
    for (CPersistentAlignment* item : items)
        current.AddFeaturesOf(*item);
    // Each found entry is merged into an empty range, so every one of them gets its flanking
    // bases, the first included.
    FeatureRange resolved;
    for (const auto& entry : chosen.GetEntries())
        if (const FeatureRange* now = current.Find(*entry))
            resolved.Merge(*now, flankingBases);
    return resolved;
}

// ---- the list of ranges

ComparisonRangeTable::ComparisonRangeTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                           std::int32_t v, std::int32_t translationMode)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeElastic, kSizeElastic), translationMode_(translationMode)
{
    // The table has exactly one column, inserted after index -1 because there is none yet.
    // ResizeByDelta relies on that single column.
    InsertColumns(1, -1);
    SetColumnWidth(0, width);
    SetDefaultCellSize(width, 18);
    SetBorder(new CPaneBorder(kBorderFrame));
}

// The table keeps the pointer and does not copy the set, so the set must outlive its use here.
// Call this again whenever the number of entries changes, since the row count is adjusted only
// here; null empties the table.
void ComparisonRangeTable::ShowEntries(const FeatureRangeSet* entries)
{
    entries_ = entries;
    DeselectAll(false);
    const long wanted = entries_ ? long(entries_->GetEntries().size()) : 0;
    if (wanted > 0) {
        const LongPoint origin{0, 0};
        ScrollTo(&origin, false);
    }
    const long rows = GetRowCount();
    // Only the difference is inserted or deleted, at the end. Going from 3 rows to 5 inserts 2
    // after row 2; going from 5 to 3 deletes 2 starting at row 3.
    if (rows < wanted)
        InsertRows(wanted - rows, rows - 1);
    else if (rows > wanted)
        DeleteRows(rows - wanted, wanted);
    InvalidateFrame();
}

std::string ComparisonRangeTable::CellText(long row) const
{
    // Rows outside the set give an empty string, which GetCellText uses as its sign that there is
    // no entry to read.
    if (!entries_ || row < 0 || row >= long(entries_->GetEntries().size()))
        return {};
    const FeatureRange& entry = *entries_->GetEntries()[std::size_t(row)];
    // Cut to 255 bytes, the most a Str255 can hold.
    return (entry.name + ", " + entry.Description()).substr(0, 255);
}

void ComparisonRangeTable::GetCellText(Cell cell, SInt16 width, Str255 text)
{
    std::string whole = CellText(cell.v);
    // A non-empty text proves that entries_ is set and the row is in range, so the entry can be
    // read below without another test.
    if (!whole.empty() && TextWidth(whole.data(), 0, SInt16(whole.size())) > width) {
        // The name gives way in its middle, so the description stays whole.
        const FeatureRange& entry = *entries_->GetEntries()[std::size_t(cell.v)];
        const std::string tail = ", " + entry.Description();
        std::string name = entry.name;
        // Width left for the name once the description is drawn. It can be negative when the
        // description alone is too wide; the loop then shortens the name as far as it may.
        const SInt16 room = SInt16(width - TextWidth(tail.data(), 0, SInt16(tail.size())));
        // Each pass replaces two bytes around the middle with one ellipsis (0xC9 in Mac Roman), so
        // the name loses one byte per pass and an earlier ellipsis is absorbed. "ABCDEF" becomes
        // "AB…EF", then "A…EF", then "A…F", then "…F", where the loop stops at two bytes even if
        // it is still too wide.
        while (name.size() > 1 && TextWidth(name.data(), 0, SInt16(name.size())) > room) {
            const std::size_t middle = name.size() / 2;
            name.erase(middle - 1, 2);
            name.insert(middle - 1, "\xC9");
            if (name.size() <= 2)
                break;
        }
        whole = (name + tail).substr(0, 255);
    }
    StringToPascal(whole, text);
}

std::string ComparisonRangeTable::HelpTextOfRow(long row) const
{
    if (!enabled_ || !entries_ || row < 0 || row >= long(entries_->GetEntries().size()))
        return {};
    const FeatureRange& entry = *entries_->GetEntries()[std::size_t(row)];
    // The overlap warning applies to translation only; in a comparison an overlapping entry gets
    // its ranges listed like the others.
    if (translationMode_ && entry.overlap)
        return entry.name + ": This feature's ranges overlap. They cannot be translated. Please select a different feature to define "
                            "your translation.";
    return entry.name + ": " + FormatRangeListText(entry.ranges, 0, false);
}

std::string ComparisonRangeTable::GetHelpText(Point drawingPoint)
{
    // RowAt works in frame coordinates, so the point is converted first. A point that hits no
    // entry gives an empty text through HelpTextOfRow's range test.
    LongPoint frame{};
    DrawingToFramePoint(drawingPoint, &frame);
    return HelpTextOfRow(RowAt(frame.v));
}

void ComparisonRangeTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    // Calls CPane's version directly, passing over CTable's, and then sets the single column to
    // the new width of the pane.
    CPane::ResizeByDelta(delta, redraw);
    if (GetColumnCount() == 1) {
        SInt16 width = 0, height = 0;
        GetSize(&width, &height);
        SetColumnWidth(0, width);
    }
}

// While the table is disabled, selection requests are dropped, whether from the user or from code.
// Rows to be preselected must therefore be selected before SetEnabled(false).
void ComparisonRangeTable::SelectCell(Cell cell, bool extend, bool redraw)
{
    if (enabled_)
        CTable::SelectCell(cell, extend, redraw);
}

// Rows come back in ascending order, so Apply copies the entries in the order in which they are
// listed.
std::vector<long> ComparisonRangeTable::SelectedRows()
{
    std::vector<long> rows;
    for (long row = 0; row < GetRowCount(); ++row)
        if (IsCellSelected(Cell{0, short(row)}))
            rows.push_back(row);
    return rows;
}

// ---- the dialog window

VarianceTableFilterDialog::VarianceTableFilterDialog(CDirector* supervisor, std::vector<std::string> keyNames,
                                                     std::int32_t translationMode)
    : keyNames_(std::move(keyNames)), translationMode_(translationMode)
{
    // The user items are created during this call, and CreateUserItem reads keyNames_ and
    // translationMode_. Both are therefore set in the initializer list.
    InitDLOGDialog(kVarianceFilterDialog, supervisor);
}

CPane* VarianceTableFilterDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case kChooserItem: {
        std::vector<const CFeatureKey*> keys;
        for (const std::string& name : keyNames_) {
            // Keys are compared by address, so two names that resolve to the same key object give
            // one chooser entry.
            const CFeatureKey* key = &CFeatureManager::Instance().FindKey(name);
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        }
        placeIn(enclosure, rect, &h, &v);
        chooser_ = new CFeatureKeyChooser(enclosure, this, width, height, h, v, std::move(keys), false);
        return chooser_;
    }
    case kTableItem: {
        placeIn(enclosure, rect, &h, &v);
        auto* scroller = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
        scroller->SetBorder(new CPaneBorder(kBorderFrame));
        // The table is enclosed by the scroller and becomes its panorama. The scroller is what is
        // returned as the dialog item, while table_ keeps direct access to the list.
        table_ = new ComparisonRangeTable(scroller, this, SInt16(width - 16), height, 0, 0, translationMode_);
        scroller->SetPanorama(table_);
        return scroller;
    }
    default:
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

// ---- the director

VarianceTableFilterDoc::VarianceTableFilterDoc(CDirectorOwner* supervisor, WindowPtr parent, VarianceAdapterBase& adapter,
                                               FeatureRangeSet& chosen, TranslationComparisonOptions& options, std::int32_t tableKind,
                                               std::int32_t translationMode)
    : CDialogDirector(supervisor), items_(FilterReferenceItems(adapter, tableKind)), keyNames_(CollectFeatureKeyNames(items_)),
      chosen_(chosen), options_(options), translationMode_(translationMode)
{
    // Placement works on the dialog resource, so it has to come before the dialog is built from
    // it.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kVarianceFilterDialog, parent, kPlaceByParent);
    dialog_ = new VarianceTableFilterDialog(this, keyNames_, translationMode_);
    window_ = dialog_;
    try {
        if (!dialog_->GetKeyChooser() || !dialog_->GetRangeTable())
            throw CException(-108);
        // Must run before the test of chosen_ below, because it empties chosen_ when none of its
        // entries is found, and before the controls are disabled, because a disabled table ignores
        // SelectCell.
        SelectCurrent();
        if (auto* message = dynamic_cast<CAbstractText*>(Item(dialog_, kMessageItem)))
            message->SetFontSize(12);
        if (translationMode_) {
            dialog_->SetTitleFromCString("Translation Range");
            SetItemText(dialog_, kUnfilteredItem, "Translate Entire Sequence");
            SetItemText(dialog_, kFilterItem, "Filter Translation by:");
            SetItemText(dialog_, kMessageItem, "");
        } else {
            dialog_->SetTitleFromCString("Comparison Range");
            SetItemText(dialog_, kUnfilteredItem, "Unfiltered");
            SetItemText(dialog_, kFilterItem, "Filter Comparison by:");
            SetItemText(dialog_, kMessageItem, "Multiple feature selections are joined to form a single comparison range.");
        }
        auto* flanking = dynamic_cast<CIntegerText*>(Item(dialog_, kFlankingItem));
        if (flanking)
            flanking->SetRange(0, kMostFlankingBases);
        // An empty chosen set means no filter. The filter button itself is disabled only when
        // there are no key names to filter by.
        if (chosen_.GetEntries().empty()) {
            SetItemValue(dialog_, kUnfilteredItem, 1);
            SetFilterControlsEnabled(false);
            if (keyNames_.empty())
                SetItemActive(dialog_, kFilterItem, false);
        } else {
            SetItemValue(dialog_, kFilterItem, 1);
            SetFilterControlsEnabled(true);
        }
        if (translationMode_) {
            if (flanking)
                flanking->SetValue(0);
            for (SInt16 item : {kFlankLabelItem, kFlankingItem, kFlankUnitItem})
                if (CView* view = Item(dialog_, item))
                    view->Hide();
        } else if (flanking) {
            flanking->SetValue(options_.flankingBases);
        }
    } catch (...) {
        // When a constructor throws, its own destructor does not run but the base class's does.
        // The window is deleted here and the pointers cleared so that nothing is left pointing at
        // it.
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw;
    }
}

// Clear drops the previous key's entries before the features of each item are added. ShowEntries
// comes last, because it takes its row count from the filled set.
void VarianceTableFilterDoc::LoadKey(const std::string& keyName)
{
    working_.Clear(keyName);
    for (CPersistentAlignment* item : items_)
        working_.AddFeaturesOf(*item);
    dialog_->GetRangeTable()->ShowEntries(&working_);
}

void VarianceTableFilterDoc::SelectCurrent()
{
    CFeatureKeyChooser* chooser = dialog_->GetKeyChooser();
    ComparisonRangeTable* table = dialog_->GetRangeTable();
    if (!chosen_.GetEntries().empty()) {
        table->DeselectAll(false);
        // Choosing the key is what fills working_: the chooser's change arrives in
        // OnSourceChanged, which calls LoadKey. The loop below depends on that having happened.
        chooser->SelectKey(&CFeatureManager::Instance().FindKey(chosen_.GetEntries().front()->KeyName()));
        bool matched = false;
        // Each row is extended onto the selection, so several earlier choices are restored
        // together.
        for (std::size_t row = 0; row < working_.GetEntries().size(); ++row)
            if (chosen_.Find(*working_.GetEntries()[row])) {
                table->SelectCell(Cell{0, short(row)}, true, true);
                matched = true;
            }
        if (matched)
            return;
        // Nothing chosen before is there any more (renamed or removed features): start afresh.
        chosen_.Clear(std::nullopt);
        table->SelectCell(Cell{0, 0}, false, true);
        return;
    }
    // The first key is the default, replaced by "CDS" when present. Chooser values count from 1,
    // so index 2 in keyNames_ becomes value 3.
    chooser->SetValue(1);
    for (std::size_t index = 0; index < keyNames_.size(); ++index)
        if (keyNames_[index] == "CDS") {
            chooser->SetValue(short(index + 1));
            break;
        }
    table->SelectCell(Cell{0, 0}, false, true);
}

void VarianceTableFilterDoc::SetFilterControlsEnabled(bool enabled)
{
    ComparisonRangeTable* table = dialog_->GetRangeTable();
    table->SetEnabled(enabled);
    enabled ? table->Activate() : table->Deactivate();
    table->InvalidateFrame();
    SetItemActive(dialog_, kChooserItem, enabled);
    // A translation takes no flanking bases: its field stays hidden, and an activated field draws
    // itself (its "0" stood alone under the list once "Filter Translation by:" was clicked).
    if (!translationMode_)
        SetItemActive(dialog_, kFlankingItem, enabled);
    SetItemActive(dialog_, kSelectAllItem, enabled);
}

// Builds the new choice in a local set and copies it to chosen_ only once it is accepted, so a
// refusal leaves the earlier choice and options intact. With no row selected the choice becomes
// empty, which the constructor reads as unfiltered.
bool VarianceTableFilterDoc::Apply()
{
    FeatureRangeSet selected;
    selected.Clear(working_.GetEntries().empty() ? std::nullopt : working_.GetEntries().front()->key);
    for (const long row : dialog_->GetRangeTable()->SelectedRows())
        if (row >= 0 && std::size_t(row) < working_.GetEntries().size())
            selected.AddCopy(*working_.GetEntries()[std::size_t(row)]);
    // Entries are tested joined, not singly: two features that are each fine alone are still
    // refused if their combined ranges overlap.
    if (translationMode_ && !selected.GetEntries().empty() && selected.Combine(0).overlap)
        return false;
    chosen_.CopyFrom(selected);
    // In translation mode the field is hidden and holds 0, so it is not read and the stored
    // flanking bases of the comparison survive.
    if (auto* flanking = dynamic_cast<CIntegerText*>(Item(dialog_, kFlankingItem)); flanking && !translationMode_)
        options_.flankingBases = flanking->GetValue();
    return true;
}

void VarianceTableFilterDoc::HandleCommand(long command)
{
    switch (command) {
    case 100:
        // With the filter off, OK only empties the choice; the flanking bases stay as they were.
        if (ItemValue(dialog_, kFilterItem) != 1) {
            chosen_.Clear(std::nullopt);
        } else if (!Apply()) {
            ShowMessageAlertString("Your chosen feature's ranges overlap. They cannot be translated. Please select a different feature to "
                                   "define your translation.");
            // Returning without passing the command on keeps the dialog open for another choice.
            return;
        }
        CDialogDirector::HandleCommand(command);
        return;
    // The two buttons only switch the controls; chosen_ is not written until OK.
    case cmdFilterUnfiltered:
        SetFilterControlsEnabled(false);
        return;
    case cmdFilterByFeature:
        SetFilterControlsEnabled(true);
        dialog_->GetRangeTable()->BecomeTarget(true);
        return;
    case 10000: {
        ComparisonRangeTable* table = dialog_->GetRangeTable();
        // The first row replaces the present selection and each later one extends it, which leaves
        // all rows selected.
        for (long row = 0; row < table->GetRowCount(); ++row)
            table->SelectCell(Cell{0, short(row)}, row > 0, true);
        table->BecomeTarget(true);
        return;
    }
    case 10099:
        OpenHelpTopic(translationMode_ ? "x_vtsc_restricting_trans_range" : "x_vtsc_setting_conditions");
        return;
    default:
        CDialogDirector::HandleCommand(command);
    }
}

void VarianceTableFilterDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // The test of dialog_ covers notices that arrive while the dialog is still being constructed,
    // when the member is not yet set.
    if (dialog_ && source == dialog_->GetKeyChooser() && reason == kControlValueChanged) {
        const auto* key = static_cast<const CFeatureKey*>(info);
        // A null key loads an empty name. The first row is selected afterwards, because
        // ShowEntries has just removed the selection.
        LoadKey(key ? key->GetName() : std::string());
        dialog_->GetKeyChooser()->InvalidateFrame();
        dialog_->GetRangeTable()->SelectCell(Cell{0, 0}, false, true);
        return;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}
