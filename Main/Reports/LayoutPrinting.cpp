/*
 * Turns a document into printed pages with margins, a header band and a footer band, and runs the
 * print and print options commands. Margins and printer metrics give a primary and an alternate
 * page rectangle, and what the bands leave of the rectangle holds the content. The content comes
 * from the layout set when it has layouts, otherwise from the document's main pane cut into
 * page-sized pieces. Counting pages stores the grid and step sizes that drawing a page relies on,
 * so rectangles come first, then the count, then the pages. The last part builds the layout for
 * the notice window.
 */
#include "Main/Reports/LayoutPrinting.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Reports/PrintOptionsDialog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/Framework/CPane.h"
#include "Main/Reports/ReportProjectName.h"
#include "Main/UIExtensions/DateUtilities.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace {

std::string VocabularyString(short index)
{
    // Starts as a zero-length Pascal string, so an entry that is not filled in comes back as an
    // empty string, which ExpandPlaceholders tests for.
    Str255 text{};
    GetIndString(text, kPrintVocabularyList, index);
    return PascalToString(text);
}

// Gives the first match or npos. An empty find matches at 0, so callers must rule it out
// beforehand.
std::size_t FindIgnoringCase(const std::string& text, const std::string& find)
{
    auto it = std::search(text.begin(), text.end(), find.begin(), find.end(), [](char a, char b) {
        // The casts matter: tolower is undefined for negative values, which a plain char above 127
        // can be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it == text.end() ? std::string::npos : std::size_t(it - text.begin());
}

void DrawCentred(const std::string& line, SInt16 centre, SInt16 baseline)
{
    Str255 text{};
    StringToPascal(line, text);
    MoveTo(SInt16(centre - StringWidth(text) / 2), baseline);
    DrawString(text);
}

// The port's origin at (h, v) and its clip to the band, in the band's own coordinates.
void EnterBand(const Rect& band, Rect* local)
{
    // The origin has to move before the clip is set, because ClipRect takes coordinates in the new
    // origin. A band of top 10, left 16, bottom 55, right 620 becomes 0, 0, 45, 604.
    SetOrigin(SInt16(-band.left), SInt16(-band.top));
    *local = Rect{0, 0, SInt16(band.bottom - band.top), SInt16(band.right - band.left)};
    ClipRect(local);
}

// Undoes the clip EnterBand sets; without it, later drawing on the page would stay cut to the last
// band. It leaves the origin alone, so callers reset that too.
void OpenClip()
{
    Rect wide{-32767, -32767, 32767, 32767};
    ClipRect(&wide);
}

} // namespace

CLayoutPrinting::CLayoutPrinting(CDocument* document) : document_(document)
{
    printTitle_ = VocabularyString(1);
    // The margins and page texts the user set (the Report preferences), else the vocabulary's.
    if (CPreferenceMgr* preferences = ThePreferenceManager()) {
        // Once there is a preference manager its texts win even when they are empty, which means
        // no band; the vocabulary's entries 2 and 3 serve only without one.
        const LegacyPreferenceFileRecord& record = preferences->Record();
        // Five consecutive 16-bit values, in the order SetMargins stores them: top, left, bottom,
        // right, binding.
        for (std::size_t margin = 0; margin < 5; ++margin)
            margins_[margin] = record.Int16(LegacyOffset::marginTop + 2 * margin);
        SetHeaderText(record.Text(LegacyOffset::pageHeaderText, 255));
        SetFooterText(record.Text(LegacyOffset::pageFooterText, 255));
        return;
    }
    SetHeaderText(VocabularyString(2));
    SetFooterText(VocabularyString(3));
}

// Text and height change together: an empty text gives height 0 and so no band. Heights are kept
// doubled and halved where they are used, so 90 means a band of 45 units. The print title is drawn
// inside this band, so an empty header text drops the title as well.
void CLayoutPrinting::SetHeaderText(const std::string& text)
{
    headerText_ = text.substr(0, 255);
    headerHeight_ = headerText_.empty() ? 0 : 90;
}

void CLayoutPrinting::SetFooterText(const std::string& text)
{
    // 255 is the most a Pascal string can hold, and the text is drawn as one.
    footerText_ = text.substr(0, 255);
    footerHeight_ = footerText_.empty() ? 0 : 45;
}

void CLayoutPrinting::SetMargins(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 binding)
{
    margins_[0] = top;
    margins_[1] = left;
    margins_[2] = bottom;
    margins_[3] = right;
    margins_[4] = binding;
}

// Returns true only when both directions fit. A direction that does not fit keeps the page's own
// edges, yet the other may already be inset, so result is usable even after false.
bool InsetPageForMargins(const SInt16 margins[5], std::int32_t layoutKind, const Rect& paper, const Rect& page,
                         SInt16 hRes, SInt16 vRes, bool alternate, Rect* result)
{
    *result = page;
    const bool bound = layoutKind == 1 || layoutKind == 2 || layoutKind == 3;
    // Margins are in 1/144 inch, so 72 at 72 dots per inch gives 36 dots. Only kinds 1 to 3 have a
    // binding gutter.
    const int gutter = bound ? margins[4] * hRes / 144 : 0;
    // Margins count from the paper's edge while page is the printable part, so the strip between
    // them is taken off. With paper.left -20, page.left 0 and a 36-dot margin, the inset is 36 -
    // 20 = 16. The gutter goes left on alternate pages and right on primary ones.
    int left = margins[1] * hRes / 144 + (paper.left - page.left) + (alternate ? gutter : 0);
    int right = margins[3] * hRes / 144 + (page.right - paper.right) + (alternate ? 0 : gutter);
    // A margin narrower than the unprintable strip would come out negative and push the edge
    // outside the printable page.
    left = std::max(left, 0);
    right = std::max(right, 0);
    bool horizontal = false;
    // More than 72 dots must remain between the margins: on a page 640 wide, left and right
    // together must stay below 568.
    if (left + right + 72 < page.right - page.left) {
        result->left = SInt16(page.left + left);
        result->right = SInt16(page.right - right);
        horizontal = true;
    }
    int top = std::max(margins[0] * vRes / 144 + (paper.top - page.top), 0);
    int bottom = std::max(margins[2] * vRes / 144 + (page.bottom - paper.bottom), 0);
    if (top + bottom + 72 >= page.bottom - page.top)
        return false;
    result->top = SInt16(page.top + top);
    result->bottom = SInt16(page.bottom - bottom);
    return horizontal;
}

bool CLayoutPrinting::InsetForMargins(const Rect& paper, const Rect& page, SInt16 hRes, SInt16 vRes, bool alternate,
                                      Rect* result) const
{
    return InsetPageForMargins(margins_, layoutKind_, paper, page, hRes, vRes, alternate, result);
}

// Must run again whenever margins, layout kind or paper change, since primary_ and alternate_ are
// stored results. The rectangles set here serve when there is no document or printer to ask.
void CLayoutPrinting::ComputePageRects()
{
    SInt16 hRes = 72, vRes = 72;
    Rect paper{-36, -20, 756, 660}, page{0, 0, 752, 640};
    if (CPrinter* printer = document_ ? document_->GetPrinter() : nullptr)
        printer->GetPageInfo(&paper, &page, &hRes, &vRes);
    // Replaces a page that is empty in both directions, which would leave no room for content.
    if (page.right - page.left <= 0 && page.bottom - page.top <= 0)
        page = Rect{0, 0, 756, 576};
    (void)InsetForMargins(paper, page, hRes, vRes, false, &primary_);
    marginsFit_ = InsetForMargins(paper, page, hRes, vRes, true, &alternate_);
}

Rect CLayoutPrinting::contentRect(const Rect& printable) const
{
    // With both bands on and a printable height from 0 to 752, the content runs from 45 to 730, as
    // 45 / 2 rounds down to 22.
    return Rect{SInt16(printable.top + headerHeight_ / 2), printable.left, SInt16(printable.bottom - footerHeight_ / 2),
                printable.right};
}

void CLayoutPrinting::GetPrintableArea(Rect* area)
{
    ComputePageRects();
    *area = contentRect(primary_);
    // Only the size is of use to the caller: the area is moved so that its top left corner is 0,
    // 0.
    OffsetRect(area, SInt16(-area->left), SInt16(-area->top));
}

std::string CLayoutPrinting::ExpandPlaceholders(const std::string& text, long page, long count) const
{
    UInt32 now = 0;
    GetDateTime(&now);
    // The longest text is "23:59", five characters and the terminator, so eight bytes are enough.
    char time[8];
    std::snprintf(time, sizeof time, "%u:%02u", unsigned(now / 3600 % 24), unsigned(now / 60 % 60));
    Str255 date{};
    FormatAbbreviatedDate(now, date);
    // Each step replaces one occurrence, and each value has two vocabulary entries. Steps run in
    // this order on the text so far, so a value put in earlier can itself be searched by later
    // steps; the project name goes in last.
    const std::pair<short, std::string> steps[] = {
        {4, std::to_string(page)},  {9, std::to_string(page)}, {5, std::to_string(count)},
        {10, std::to_string(count)}, {8, time},                 {7, PascalToString(date)},
        {6, ReportProjectName()},    {11, ReportProjectName()},
    };
    std::string result = text;
    for (const auto& [index, value] : steps) {
        const std::string placeholder = VocabularyString(index);
        // An empty placeholder would match at 0 and put the value in front of the text.
        if (placeholder.empty())
            continue;
        const std::size_t at = FindIgnoringCase(result, placeholder);
        if (at == std::string::npos)
            continue;
        std::string replaced = result.substr(0, at) + value + result.substr(at + placeholder.size());
        // A Pascal string's length: a replacement that would pass it is left out.
        if (replaced.size() <= 255)
            result = std::move(replaced);
    }
    return result;
}

void CLayoutPrinting::DoPrintCommand()
{
    // The kind is held here for the gutter and in the set for its layouts; this brings the set in
    // line before a job starts.
    GetLayoutSet().SetKind(layoutKind_);
    // Alerts print at once; other sets never start a job inside another one.
    if (GetLayoutSet().GetTag() != kAlertPrintTag && PrintingInProgress()) {
        SysBeep(3);
        return;
    }
    if (CPrinter* printer = document_->GetPrinter())
        printer->DoPrint();
}

bool CLayoutPrinting::HasLayouts() const { return GetLayoutSet().GetFirst() || GetLayoutSet().GetOther(); }

// Besides returning the count it stores across_ and down_, and for a pane the step sizes, which
// PrintPage uses. Only the primary rectangle is measured.
long CLayoutPrinting::CountPages()
{
    ComputePageRects();
    const Rect content = contentRect(primary_);
    if (HasLayouts())
        return GetLayoutSet().CountPages(content, &across_, &down_);
    // Cleared first so that an early return leaves a grid PrintPage refuses to draw, not that of
    // an earlier count.
    across_ = down_ = 0;
    widthStep_ = heightStep_ = 0;
    CPane* pane = document_->GetMainPane();
    if (!pane)
        return 0;
    std::int32_t width = 0, height = 0;
    if (auto* paged = dynamic_cast<CPageRegionPane*>(pane))
        paged->GetPageExtent(content, &width, &height);
    else
        pane->GetPixelExtent(&width, &height);
    SInt16 hUnit = 1, vUnit = 1;
    PaneScales(pane, &hUnit, &vUnit);
    const std::int32_t contentWidth = content.right - content.left, contentHeight = content.bottom - content.top;
    // Steps are whole scale units, so no unit is split between pages: a content width of 640 with
    // a unit of 7 gives 640 - 3 = 637.
    widthStep_ = SInt16(contentWidth - contentWidth % hUnit);
    heightStep_ = SInt16(contentHeight - contentHeight % vUnit);
    // A content area smaller than one scale unit holds nothing of the pane: no pages, rather than a
    // division by zero.
    if (widthStep_ <= 0 || heightStep_ <= 0 || width <= 0 || height <= 0)
        return 0;
    // Rounds up so that a partly filled page counts: a pane 1000 wide in steps of 637 needs (1000
    // + 636) / 637 = 2 pages across.
    across_ = SInt16((width + widthStep_ - 1) / widthStep_);
    down_ = SInt16((height + heightStep_ - 1) / heightStep_);
    return long(across_) * down_;
}

void CLayoutPrinting::StartPrinting(SInt16* first, SInt16* last)
{
    ComputePageRects();
    // A reversed range is put in order before it is passed on. At the end only the last page is
    // cut to the count, so a document without pages gives a last page of 0.
    if (*last < *first)
        std::swap(*first, *last);
    if (HasLayouts())
        GetLayoutSet().StartPrinting(first, last);
    else if (CPane* pane = document_->GetMainPane())
        pane->PreparePrinting(first, last);
    *last = SInt16(std::min<long>(*last, CountPages()));
}

void CLayoutPrinting::PrintPage(SInt16 page)
{
    // Covers a page drawn with no count made yet, as the grid is needed to place it.
    if (across_ <= 0)
        CountPages();
    if (across_ <= 0 || page < 1 || !document_->GetMainPane())
        return;
    // Layouts number pages across first, from 1: with three across, page 5 is column 2, row 2. The
    // pane branch below works out its own position.
    const SInt16 column = SInt16((page - 1) % across_ + 1), row = SInt16((page - 1) / across_ + 1);
    bool alternate = false;
    if (HasLayouts())
        (void)GetLayoutSet().UsesOtherLayout(column, row, across_, &alternate);
    else if (down_ <= 0 || page > long(across_) * down_)
        return;
    const Rect printable = alternate ? alternate_ : primary_;
    Rect local;
    if (headerHeight_ >= 2) {
        EnterBand(Rect{printable.top, printable.left, SInt16(printable.top + headerHeight_ / 2), printable.right}, &local);
        drawHeader(page, long(across_) * down_, local);
    }
    // The header band left its own origin and clip behind; the content rectangle is in page
    // coordinates and needs both undone.
    SetOrigin(0, 0);
    OpenClip();
    if (HasLayouts()) {
        GetLayoutSet().PrintPage(column, row, across_, contentRect(printable));
    } else {
        // One pane cut into page-sized pieces, down the columns first.
        CPane* pane = document_->GetMainPane();
        // These count from 0: with three pages down, page 5 has column index 1 and row index 1, so
        // its piece starts one width step and one height step into the pane.
        const std::int32_t columnIndex = (page - 1) / down_, rowIndex = (page - 1) % down_;
        SInt16 hUnit = 1, vUnit = 1;
        PaneScales(pane, &hUnit, &vUnit);
        const Rect area = ShrinkToScaleUnits(contentRect(printable), hUnit, vUnit);
        PrintPaneArea(pane, std::int32_t(widthStep_) * columnIndex, std::int32_t(heightStep_) * rowIndex, area);
        SetOrigin(0, 0);
        OpenClip();
    }
    if (footerHeight_ >= 2) {
        EnterBand(Rect{SInt16(printable.bottom - footerHeight_ / 2), printable.left, printable.bottom, printable.right},
                  &local);
        drawFooter(page, long(across_) * down_, local);
    }
    SetOrigin(0, 0);
    OpenClip();
}

void CLayoutPrinting::drawHeader(SInt16 page, long count, const Rect& band)
{
    TextFont(4);
    TextSize(12);
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    const SInt16 centre = SInt16((band.left + band.right) / 2);
    if (!printTitle_.empty())
        DrawCentred(printTitle_, centre, SInt16(band.top + info.ascent));
    // The second line's baseline, one line height below the title's: with ascent 12, descent 3 and
    // leading 1 the baselines are at 12 and 28. It keeps this place when there is no title.
    DrawCentred(ExpandPlaceholders(headerText_, page, count), centre,
                SInt16(band.top + 2 * info.ascent + info.descent + info.leading));
}

void CLayoutPrinting::drawFooter(SInt16 page, long count, const Rect& band)
{
    TextFont(4);
    TextSize(12);
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    // The baseline sits a descent above the band's bottom, so the tails of letters are not
    // clipped.
    DrawCentred(ExpandPlaceholders(footerText_, page, count), SInt16((band.left + band.right) / 2),
                SInt16(band.bottom - info.descent));
}

// Draws only the header and footer, in an area and with a page count the caller supplies, without
// touching the stored grid. Origin and clip are back to the page's on return.
void CLayoutPrinting::PrintBands(SInt16 page, long count, const Rect& area)
{
    Rect local;
    if (headerHeight_ >= 2) {
        EnterBand(Rect{area.top, area.left, SInt16(area.top + headerHeight_ / 2), area.right}, &local);
        drawHeader(page, count, local);
    }
    if (footerHeight_ >= 2) {
        EnterBand(Rect{SInt16(area.bottom - footerHeight_ / 2), area.left, area.bottom, area.right}, &local);
        drawFooter(page, count, local);
    }
    SetOrigin(0, 0);
    OpenClip();
}

void CLayoutPrinting::FinishPrinting()
{
    if (HasLayouts())
        GetLayoutSet().FinishPrinting();
    else if (CPane* pane = document_->GetMainPane())
        pane->FinishPrinting();
}

// ---- printable document

void CPrintableDocument::HandleCommand(long command)
{
    // A standard exception from printing ends here as a report and does not reach the command
    // dispatcher.
    if (command == cmdPrint) {
        try {
            printing_.DoPrintCommand();
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4003, 15);
        }
        return;
    }
    if (command == cmdPrintOptions) {
        DoPrintOptions();
        return;
    }
    CDocument::HandleCommand(command);
}

void CPrintableDocument::EnableCommands()
{
    CDocument::EnableCommands();
    if (!gBartender)
        return;
    if (GetPrinter())
        gBartender->EnableCommand(cmdPrintOptions);
    gBartender->EnableCommand(cmdPrintPreparedPages);
}

// Fills the dialog from the current settings and writes back only when it ends with 100; any other
// result changes nothing. Without a printer it does nothing.
void EditPrintOptions(CLayoutPrinting& printing, CPrinter* printer)
{
    if (!printer)
        return;
    std::unique_ptr<CPrintOptionsDialog> dialog;
    try {
        dialog = std::make_unique<CPrintOptionsDialog>();
        dialog->InitPrintOptionsDialog(gApplication, printer);
        const SInt16* margins = printing.GetMargins();
        dialog->SetMargins(margins[0], margins[1], margins[2], margins[3], margins[4]);
        dialog->SetTexts(printing.GetHeaderText(), printing.GetFooterText());
        if (printing.HasLayouts()) {
            const std::int32_t kind = printing.GetLayoutSet().GetKind();
            // The dialog offers three choices, so kinds 1, 2 and 3 all show as facing pages, 4 as
            // a different first page, and the rest as one page alike.
            dialog->HandleCommand(kind >= 1 && kind <= 3 ? cmdFacingPages : kind == 4 ? cmdFirstPageDifferent : cmdOnePageAlike);
        }
        if (dialog->RunModal(100) != 100)
            return;
        std::string header, footer;
        SInt16 headerHeight = 0, footerHeight = 0;
        dialog->GetTexts(&header, &headerHeight, &footer, &footerHeight);
        printing.SetHeaderText(header);
        printing.SetFooterText(footer);
        SInt16 top = 0, left = 0, bottom = 0, right = 0, binding = 0;
        // Margins that do not all parse leave the document's margins as they were.
        if (dialog->GetMargins(&top, &left, &bottom, &right, &binding))
            printing.SetMargins(top, left, bottom, right, binding);
        std::int32_t kind = 0;
        dialog->GetLayoutKind(&kind);
        printing.SetLayoutKind(kind);
        // Both copies of the kind must agree, and the rectangles are worked out after them because
        // the kind decides whether the gutter counts.
        printing.GetLayoutSet().SetKind(kind);
        printing.ComputePageRects();
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4001, 12);
    }
}

void CPrintableDocument::DoPrintOptions() { EditPrintOptions(printing_, GetPrinter()); }

long CPrintableDocument::CountPages() { return printing_.CountPages(); }

void CPrintableDocument::CheckPageRange(SInt16* first, SInt16* last)
{
    printing_.StartPrinting(first, last);
    // StartPrinting ends in a page count, which has just recomputed this rectangle, so the size
    // matches the current paper and margins.
    const Rect& page = printing_.GetPrimaryRect();
    pageWidth_ = SInt16(page.right - page.left);
    pageHeight_ = SInt16(page.bottom - page.top);
}

void CPrintableDocument::PrintPage(SInt16 page) { printing_.PrintPage(page); }

void CPrintableDocument::FinishPrinting() { printing_.FinishPrinting(); }

namespace {

// The printer of a printable document: when the user confirms the page setup, the document's page
// rectangles follow the new paper at once and its window is redrawn.
class CPrintableDocumentPrinter : public CSmarterPrinter {
public:
    explicit CPrintableDocumentPrinter(CDocument* document) : CSmarterPrinter(document) {}
    void PageSetupDone(PMPrintSession session, CDocument* document, bool accepted) override
    {
        // The base class finishes the setup first; ComputePageRects then asks the printer for its
        // page information.
        CSmarterPrinter::PageSetupDone(session, document, accepted);
        if (!accepted)
            return;
        if (auto* printable = dynamic_cast<CPrintableDocument*>(document)) {
            printable->GetLayoutPrinting().ComputePageRects();
            if (CWindow* window = printable->GetWindow())
                window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        }
    }
};

} // namespace

void CPrintableDocument::MakePrinter() { printer_ = new CPrintableDocumentPrinter(this); }

// ---- the notice window

CDocumentPrintLayout* MakeNoticePrintLayout(CDocument* document, CPane* textPane)
{
    auto* printing = new CLayoutPrinting(document);
    printing->SetPrintTitle("User Notification");
    CPrintLayoutSet& set = printing->GetLayoutSet();
    set.Init(0);
    // This tag is what lets DoPrintCommand start the notice's job while another is in progress.
    set.SetTag(kAlertPrintTag);
    auto* layout = new CPageLayout;
    layout->Init(200, 200);
    layout->AddPaneElement(textPane, Rect{0, 0, 200, 200}, 5, false, 5, true);
    set.SetLayout(0, layout);
    set.SetLayout(1, layout);
    return printing;
}

void InstallNoticePrintLayout()
{
    SetDocumentPrintLayoutMaker(&MakeNoticePrintLayout);
}
