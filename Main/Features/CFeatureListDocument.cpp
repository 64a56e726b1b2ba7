#include "Main/Features/CFeatureListDocument.h"

#include "Main/Features/ClipboardText.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Features/CDisplayStyle.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

constexpr SInt16 kListingFont = 3, kListingSize = 9, kLineStep = 16, kHeaderHeight = 20, kScrollBarWidth = 16;
// A row never starts this close to a page's bottom.
constexpr std::int32_t kLastRowStart = 46;

void DrawLine(const std::string& text, std::int32_t h, std::int32_t v)
{
    MoveTo(SInt16(h), SInt16(v));
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 32767)));
}

SInt16 ListingTextWidth(const std::string& text)
{
    return TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 32767)));
}

// The words of a qualifier's text in lines that fit the width. A word longer than the width (a
// protein's translation) is cut into lines of the width: on paper it ran past the page's edge.
std::vector<std::string> WrapToWidth(const std::string& text, std::int32_t width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = text.find(' ', at);
        if (next == std::string::npos)
            next = text.size();
        std::string word = text.substr(at, next - at);
        while (word.size() > 1 && ListingTextWidth(word) > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            std::size_t fits = 1;
            while (fits < word.size() && ListingTextWidth(word.substr(0, fits + 1)) <= width)
                ++fits;
            lines.push_back(word.substr(0, fits));
            word.erase(0, fits);
        }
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
                const std::vector<FeatureListingRow>& rows, const std::string& countText)
        : CTable(enclosure, supervisor, width, height, 0, 0, kSizeElastic, kSizeElastic), rows_(rows),
          countText_(countText)
    {
    }

    // Lays the rows out again: their heights follow their lines at the column's width, which is
    // the pane's, or the page's while printing; printed, each page starts with the count line
    // and ends between rows.
    void Relayout()
    {
        Prepare();
        TextFont(kListingFont);
        TextSize(kListingSize);
        const bool paged = pageHeight_ > 0;
        SetColumnWidth(0, SInt16(paged ? pageWidth_ : width_));
        bands_.assign(rows_.size(), 0);
        std::vector<std::int32_t> heights(rows_.size(), 0);
        std::int32_t onPage = 0; // how far down the current page the next row starts
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            heights[row] = Layout(rows_[row], nullptr);
            if (!paged)
                continue;
            // A row that would start in the page's last 46 pixels, or would not fit below the
            // rows already there, goes to the next page: the page's rest is added to the row
            // before it.
            if (onPage > 0 && (pageHeight_ - onPage < kLastRowStart || onPage + heights[row] > pageHeight_)) {
                heights[row - 1] += pageHeight_ - onPage;
                onPage = 0;
            }
            if (onPage == 0) {
                bands_[row] = kHeaderHeight;
                heights[row] += kHeaderHeight;
            }
            onPage = (onPage + heights[row]) % pageHeight_;
        }
        for (long row = 0; row < GetRowCount() && std::size_t(row) < rows_.size(); ++row) {
            const std::int32_t height = std::min<std::int32_t>(heights[std::size_t(row)], 32000);
            if (GetRowHeight(row) != height)
                SetRowHeight(row, SInt16(height));
        }
    }

    void DrawCell(Cell cell, const Rect* rect) override
    {
        if (cell.v < 0 || std::size_t(cell.v) >= rows_.size())
            return;
        TextFont(kListingFont);
        TextSize(kListingSize);
        Rect row = *rect;
        if (const std::int32_t band = std::size_t(cell.v) < bands_.size() ? bands_[std::size_t(cell.v)] : 0; band > 0) {
            // The page's count line, centred over the page's width.
            const SInt16 width = TextWidth(countText_.data(), 0, SInt16(std::min<std::size_t>(countText_.size(), 255)));
            DrawLine(countText_, rect->left + (pageWidth_ - width) / 2, rect->top + 14);
            row.top = SInt16(row.top + band);
        }
        // A dotted grey line along the row's top.
        Pattern grey;
        GetQDGlobalsGray(&grey);
        PenPat(&grey);
        MoveTo(row.left, row.top);
        LineTo(SInt16(row.right - 1), row.top);
        PenNormal();
        Layout(rows_[std::size_t(cell.v)], &row);
    }

    // The page breaks come from the rows laid out for the page; the screen keeps its own layout
    // until the job starts.
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override
    {
        printPageWidth_ = pageWidth;
        printPageHeight_ = std::max<SInt16>(SInt16(pageHeight), SInt16(kHeaderHeight + kLastRowStart));
        UsePageLayout(true);
        CTable::DoPrint(printer, pageWidth, printPageHeight_);
        if (!IsPrinting())
            UsePageLayout(false);
    }
    void PreparePrinting(SInt16* firstPage, SInt16* lastPage) override
    {
        CTable::PreparePrinting(firstPage, lastPage);
        if (printPageHeight_ > 0)
            UsePageLayout(true);
    }
    void FinishPrinting() override
    {
        CTable::FinishPrinting();
        UsePageLayout(false);
    }
    std::int32_t Band(std::size_t row) const { return row < bands_.size() ? bands_[row] : 0; }

    // The wheel comes as the Up and Down arrows: with no row selected they scroll the listing a
    // step, with one they move the selection (and the listing with it).
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override
    {
        const bool up = keyCode == 126 || character == 30, down = keyCode == 125 || character == 31;
        if ((up || down) && scrollPane_ && EmptyRgn(selection_)) {
            scrollPane_->DoVerticalPart(up ? kControlUpButtonPart : kControlDownButtonPart);
            return;
        }
        CTable::HandleKeyDown(character, keyCode, event);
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

    void UsePageLayout(bool page)
    {
        pageWidth_ = page ? printPageWidth_ : 0;
        pageHeight_ = page ? printPageHeight_ : 0;
        Relayout();
    }

    const std::vector<FeatureListingRow>& rows_;
    const std::string& countText_;
    // The page the rows are laid out for (0: the screen) and the one the last job asked for.
    std::int32_t pageWidth_ = 0, pageHeight_ = 0;
    SInt16 printPageWidth_ = 0, printPageHeight_ = 0;
    // The count line's band above each row that starts a page (0 on screen).
    std::vector<std::int32_t> bands_;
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
    // Rows are as high as their features need, so a handful fill the window: the rest are
    // reached by scrolling.
    auto* scroller = new CScrollPane(window_, this, 480, SInt16(260 - kHeaderHeight), 0, kHeaderHeight, kSizeElastic,
                                     kSizeElastic, false, true, true);
    table_ = new ListingPane(scroller, this, SInt16(480 - kScrollBarWidth), SInt16(260 - kHeaderHeight), listing_, countText_);
    scroller->SetPanorama(table_);
    table_->SetDefaultCellSize(SInt16(480 - kScrollBarWidth), 62);
    table_->InsertColumns(1, -1);
    // The listing reads from the start of the item down.
    if (CFeatureList* sorted = list_.Get())
        sorted->SortByPosition();
    SetMainPane(table_);
    SetRememberedTarget(table_);
    SetAskBeforeClosing(false);
    // A report of the item's features is printed: the window has its printer from the start, so
    // that File > Page Setup… and Print… are offered.
    SetUpPrinting();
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

void CFeatureListDocument::SetListingTitle(const std::string& title)
{
    if (window_)
        window_->SetTitleFromCString(title.c_str());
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
    // Rows are added or taken away at the end only, so that the rows a person selected stay
    // selected through a sort or an edit of the item (all rows deleted would drop the selection,
    // and Copy after Sort would copy nothing).
    const long shown = table_->GetRowCount(), wanted = long(rows_.size());
    if (shown > wanted)
        table_->DeleteRows(shown - wanted, wanted);
    else if (wanted > shown)
        table_->InsertRows(wanted - shown, shown - 1);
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

void CFeatureListDocument::EnableCommands()
{
    CDocument::EnableCommands();
    if (gBartender)
        for (long command : {19L, 10000L, 10001L, 10002L, 10113L, 10118L})
            gBartender->EnableCommand(command);
}

bool CFeatureListDocument::TitleClick(EventRecord*, Point where)
{
    MenuHandle menu = NewMenu(kPathMenuID, reinterpret_cast<ConstStr255Param>("\x05PopUp"));
    if (!menu) {
        SysBeep(1);
        return true;
    }
    std::vector<ListingPathEntry> entries = path_ ? path_() : std::vector<ListingPathEntry>{};
    const auto append = [menu](const std::string& text, std::int16_t icon) {
        Str255 item;
        StringToPascal(text.substr(0, 255).c_str(), item);
        (void)AppendMenuItemText(menu, item);
        const SInt16 index = SInt16(CountMenuItems(menu));
        if (icon != 0) {
            // The item's small icon: command character 0x1E marks an icon of that kind.
            SetItemCmd(menu, index, 0x1E);
            SetItemIcon(menu, index, icon);
        }
    };
    Str255 title{};
    if (window_)
        window_->GetTitle(title);
    append(PascalToString(title), 4);
    for (const ListingPathEntry& entry : entries)
        append(entry.name, entry.icon);
    InsertMenu(menu, hierMenu);
    CalcMenuSize(menu);
    const SInt16 left = SInt16(where.h - (*menu)->menuWidth / 2);
    const long choice = PopUpMenuSelect(menu, where.v, left, 1);
    DeleteMenu(kPathMenuID);
    DisposeMenu(menu);
    const auto item = SInt16(choice & 0xFFFF);
    // Item 1 is the window itself; the others are the path's items, the listing's own first.
    if ((choice >> 16) == kPathMenuID && item >= 2 && std::size_t(item - 2) < entries.size() && entries[std::size_t(item - 2)].open)
        entries[std::size_t(item - 2)].open();
    return true;
}
