#include "Main/Features/CFeatureListDocument.h"

#include "Main/Features/ClipboardText.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CTable.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Features/CDisplayStyle.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

constexpr SInt16 kListingFont = 3, kListingSize = 9, kLineStep = 16, kHeaderHeight = 20;

void DrawLine(const std::string& text, std::int32_t h, std::int32_t v)
{
    MoveTo(SInt16(h), SInt16(v));
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 32767)));
}

// The words of a qualifier's text in lines that fit the width (a word longer than the width gets
// a line of its own).
std::vector<std::string> WrapToWidth(const std::string& text, std::int32_t width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = text.find(' ', at);
        if (next == std::string::npos)
            next = text.size();
        const std::string word = text.substr(at, next - at);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() &&
            TextWidth(candidate.data(), 0, SInt16(std::min<std::size_t>(candidate.size(), 32767))) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        at = next + 1;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::string> LocationLines(const std::string& location)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= location.size()) {
        std::size_t end = location.find('\n', at);
        if (end == std::string::npos)
            end = location.size();
        if (end > at)
            lines.push_back(location.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// One column whose rows show a feature each: name, key, range, strand, colour and markings, the
// location lines and the wrapped qualifiers, rows as high as their lines need.
class ListingPane : public CTable {
public:
    ListingPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                const std::vector<FeatureListingRow>& rows)
        : CTable(enclosure, supervisor, width, height, 0, kHeaderHeight, kSizeElastic, kSizeElastic), rows_(rows)
    {
    }

    // Lays the rows out again: their heights follow their lines at the column's width.
    void Relayout()
    {
        Prepare();
        TextFont(kListingFont);
        TextSize(kListingSize);
        SetColumnWidth(0, SInt16(width_));
        for (long row = 0; row < GetRowCount() && std::size_t(row) < rows_.size(); ++row) {
            const std::int32_t height = Layout(rows_[std::size_t(row)], nullptr);
            if (GetRowHeight(row) != height)
                SetRowHeight(row, SInt16(std::min<std::int32_t>(height, 32000)));
        }
    }

    void DrawCell(Cell cell, const Rect* rect) override
    {
        if (cell.v < 0 || std::size_t(cell.v) >= rows_.size())
            return;
        TextFont(kListingFont);
        TextSize(kListingSize);
        // A dotted grey line along the row's top.
        Pattern grey;
        GetQDGlobalsGray(&grey);
        PenPat(&grey);
        MoveTo(rect->left, rect->top);
        LineTo(SInt16(rect->right - 1), rect->top);
        PenNormal();
        Layout(rows_[std::size_t(cell.v)], rect);
    }

private:
    // The row's lines drawn at the corner of the rectangle (none: only measured); the height.
    std::int32_t Layout(const FeatureListingRow& row, const Rect* rect)
    {
        const std::int32_t left = rect ? rect->left : 0;
        const std::int32_t top = rect ? rect->top : 0;
        auto line = [&](const std::string& text, std::int32_t h, std::int32_t v) {
            if (rect)
                DrawLine(text, left + h, top + v);
        };
        line("Name: " + row.name, 20, 14);
        line("Key: " + row.key, 35, 30);
        std::string range = "From: " + row.from;
        std::int32_t h = 35;
        auto part = [&](const std::string& text) {
            line(text, h, 46);
            h += TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 32767))) + 15;
        };
        part("From: " + row.from);
        part("To: " + row.to);
        if (row.complement)
            part("  Strand: Complement");
        part(std::string("Color: ") + ColorName(row.style & FeatureStyle::kColorMask));
        if (row.style > 7)
            part("Style: " + ListingStyleText(row.style));
        std::int32_t v = 62;
        for (const std::string& text : LocationLines(row.location)) {
            line(text, 40, v);
            v += kLineStep;
        }
        const std::int32_t wrapWidth = std::max<std::int32_t>(GetColumnWidth(0) - 50, 50);
        for (const auto& [name, value] : row.qualifiers)
            for (const std::string& text : WrapToWidth("/" + name + "=\"" + value + "\"", wrapWidth)) {
                line(text, 40, v);
                v += kLineStep;
            }
        return v;
    }

    const std::vector<FeatureListingRow>& rows_;
};

// The count of listed features, centred above the rows.
class ListingHeader : public CPane {
public:
    ListingHeader(CView* enclosure, CBureaucrat* supervisor, SInt16 width, const std::string& text)
        : CPane(enclosure, supervisor, width, kHeaderHeight, 0, 0, kSizeElastic, kSizeFixedTop), text_(text)
    {
    }
    void Draw(const Rect*) override
    {
        Prepare();
        TextFont(kListingFont);
        TextSize(kListingSize);
        const SInt16 width = TextWidth(text_.data(), 0, SInt16(text_.size()));
        DrawLine(text_, frame_.left + (frame_.right - frame_.left - width) / 2, frame_.top + 14);
    }

private:
    const std::string& text_;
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
    header_ = new ListingHeader(window_, this, 480, countText_);
    table_ = new ListingPane(window_, this, 480, 240, listing_);
    table_->SetDefaultCellSize(480, 62);
    table_->InsertColumns(1, -1);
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
    countText_ = FeatureCountText(listing_.size());
    if (header_)
        header_->InvalidateFrame();
    if (!table_)
        return;
    if (const long shown = table_->GetRowCount(); shown > 0)
        table_->DeleteRows(shown, 0);
    if (!rows_.empty())
        table_->InsertRows(long(rows_.size()), -1);
    static_cast<ListingPane*>(table_)->Relayout();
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
    case 10099:
        if (PreferenceHooks().openHelpTopic)
            PreferenceHooks().openHelpTopic("x_mf_listing_features");
        return;
    default:
        CDocument::HandleCommand(command);
    }
}
