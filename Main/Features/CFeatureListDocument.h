// CFeatureListDocument: the feature list window of one item: a table with a row per feature of
// the item's feature list (name, key, location), rebuilt on Refresh.
//
// It is made empty and then set up with the item's list; the item itself is only remembered (the
// features library sits below the items and does not know their class). Whoever keeps the window
// in a slot passes a closing notice, which the window sends from its destructor so that the slot
// never names a window that is gone.
//
// A Command-click on the title pops up the item's path: the window's title, then the item and
// each item above it, as the opener describes them; choosing one opens its editor.
//
// Printed, the rows take the page's width (their qualifiers wrap at it), each page starts with the
// count line, and a page ends between rows.
#pragma once

#include "Main/Features/CFeatureList.h"
#include "Main/Features/FeatureListing.h"
#include "Main/Framework/CDocument.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CApplication;
class CPane;
class CTable;

// One entry of the title's pop-up: an item of the path with its small icon and what choosing it
// does.
struct ListingPathEntry {
    std::string name;
    std::int16_t icon = 0;
    std::function<void()> open;
};

class CFeatureListDocument : public CDocument {
public:
    using ClosingNotice = std::function<void(CFeatureListDocument*)>;
    // The item first, then each item above it.
    using PathProvider = std::function<std::vector<ListingPathEntry>()>;
    static constexpr SInt16 kPathMenuID = 30000;

    // No window, no item, no rows.
    CFeatureListDocument() = default;
    ~CFeatureListDocument() override;

    // Makes the window (hidden until brought forward) titled by `title`, over the list (counted),
    // for the item. A null list shows no rows.
    void IFeatureListDocument(CApplication* application, CFeatureList* list, const void* item, const std::string& title,
                              ClosingNotice closing);
    void BringForward();
    void MoveWindowTo(Point where);
    // Gives the window a new title (the item was renamed).
    void SetListingTitle(const std::string& title);
    // Re-reads the rows from the list.
    void Refresh();

    const void* GetItem() const { return item_; }
    CFeatureList* GetList() const { return list_.Get(); }
    // The rows as shown, "name\tkey\tlocation".
    const std::vector<std::string>& GetRows() const { return rows_; }
    // The listing's rows: the features that pass the list's filter, in list order.
    const std::vector<FeatureListingRow>& GetListingRows() const { return listing_; }
    // "1,204 features".
    std::string GetCountText() const { return FeatureCountText(listing_.size()); }

    // 19 copies the selected rows, 10000-10002 select all, none or the others, 10113 and 10118
    // sort by name or by position; everything else goes to the document.
    void HandleCommand(long command) override;
    void EnableCommands() override;
    void SetPathProvider(PathProvider provider) { path_ = std::move(provider); }
    // The title's pop-up, centred on the point (global): true, the click is taken.
    bool TitleClick(EventRecord* event, Point where) override;
    // The listing as a table, its rows' heights laid out for the screen or the page.
    CTable* GetTable() const { return table_; }
    // The selected rows, in row order.
    std::vector<std::size_t> SelectedRows();

private:
    HXCounted<CFeatureList> list_;
    const void* item_ = nullptr;
    CTable* table_ = nullptr;
    CPane* header_ = nullptr;
    std::string countText_;
    std::vector<std::string> rows_;
    std::vector<FeatureListingRow> listing_;
    ClosingNotice closing_;
    PathProvider path_;
};
