#include "Main/Features/CFeatureListDocument.h"

#include "Main/Features/ClipboardText.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CTable.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"

namespace {

constexpr SInt16 kNameWidth = 160, kKeyWidth = 100, kLocationWidth = 200, kRowHeight = 16;

// Cells show the document's rows: column 0 the name, 1 the key, 2 the location.
class FeatureTable : public CTable {
public:
    FeatureTable(CView* enclosure, CBureaucrat* supervisor, const std::vector<std::string>& rows)
        : CTable(enclosure, supervisor, kNameWidth + kKeyWidth + kLocationWidth, 240, 0, 0, kSizeElastic, kSizeElastic),
          rows_(rows)
    {
    }
    void GetCellText(Cell cell, SInt16, Str255 text) override
    {
        text[0] = 0;
        if (cell.v < 0 || std::size_t(cell.v) >= rows_.size())
            return;
        const std::string& row = rows_[std::size_t(cell.v)];
        std::size_t begin = 0;
        for (int column = 0; column < cell.h && begin != std::string::npos; ++column)
            begin = row.find('\t', begin) == std::string::npos ? std::string::npos : row.find('\t', begin) + 1;
        if (begin == std::string::npos)
            return;
        const std::size_t end = row.find('\t', begin);
        CStringToPString(text, row.substr(begin, end == std::string::npos ? std::string::npos : end - begin).c_str());
    }

private:
    const std::vector<std::string>& rows_;
};

} // namespace

CFeatureListDocument::~CFeatureListDocument()
{
    // Told first: whoever keeps the window must not reach it while it comes apart.
    if (ClosingNotice closing = std::move(closing_))
        closing(this);
}

void CFeatureListDocument::IFeatureListDocument(CApplication* application, CFeatureList* list, const void* item,
                                                const std::string& title, ClosingNotice closing)
{
    if (application && !GetNextHandler())
        InitDirector(application);
    closing_ = std::move(closing);
    item_ = item;
    list_ = HXCounted<CFeatureList>::Share(list);
    Rect bounds{80, 80, 340, 560};
    window_ = new CWindow(&bounds, false, documentProc, false, true, this);
    window_->SetTitleFromCString(title.c_str());
    table_ = new FeatureTable(window_, this, rows_);
    table_->SetDefaultCellSize(kNameWidth, kRowHeight);
    table_->InsertColumns(3, -1);
    SetMainPane(table_);
    SetAskBeforeClosing(false);
    Refresh();
}

void CFeatureListDocument::BringForward()
{
    if (window_) {
        window_->Show();
        window_->Select();
    }
}

void CFeatureListDocument::MoveWindowTo(Point where)
{
    if (window_)
        window_->MoveTo(where.h, where.v);
}

void CFeatureListDocument::Refresh()
{
    rows_.clear();
    listing_.clear();
    if (CFeatureList* list = list_.Get()) {
        // Only the features that pass the filter: those lying wholly in trimmed ends are not listed.
        listing_ = BuildFeatureListingRows(*list);
        for (const FeatureListingRow& row : listing_)
            rows_.push_back(row.name + "\t" + row.key + "\t" + row.location);
    }
    if (!table_)
        return;
    if (const long shown = table_->GetRowCount(); shown > 0)
        table_->DeleteRows(shown, 0);
    if (!rows_.empty())
        table_->InsertRows(long(rows_.size()), -1);
    table_->InvalidateFrame();
}

std::vector<std::size_t> CFeatureListDocument::SelectedRows()
{
    std::vector<std::size_t> selected;
    if (!table_)
        return selected;
    for (long row = 0; row < table_->GetRowCount(); ++row)
        if (table_->IsCellSelected(Cell{SInt16(row), 0}))
            selected.push_back(std::size_t(row));
    return selected;
}

void CFeatureListDocument::HandleCommand(long command)
{
    switch (command) {
    case 19:
        CopyStringToClipboard(FeatureListingCopyText(listing_, SelectedRows()));
        return;
    case 10000:
    case 10001:
    case 10002:
        if (table_) {
            for (long row = 0; row < table_->GetRowCount(); ++row) {
                const Cell cell{SInt16(row), 0};
                const bool on = command == 10000 || (command == 10002 && !table_->IsCellSelected(cell));
                if (on)
                    table_->SelectCell(cell, true, true);
                else
                    table_->DeselectCell(cell, true);
            }
        }
        return;
    case 10113:
    case 10118:
        if (CFeatureList* list = list_.Get()) {
            if (command == 10113)
                list->SortByName();
            else
                list->SortByPosition();
        }
        Refresh();
        return;
    default:
        CDocument::HandleCommand(command);
    }
}
