// The manual alignment window (see the header).
#include "Main/SequenceEditor/CManualAlignDoc.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/ParameterDialogs.h"
#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigEditor/CBaseMapPane.h"
#include "Main/ContigEditor/CBaseNumPane.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/Dialogs/CNamingDialog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/CScrollControl32.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

constexpr std::int16_t kMonaco = 4;
// "An error occurred while aligning manually."
constexpr std::int16_t kProjectContexts = 4001, kJoiningPair = 6;

std::string ManualText(short index)
{
    // Byte 0 of a Pascal string is its length and the characters start at byte 1. The zeroed
    // buffer reads as an empty string if nothing is put into it.
    Str255 text = {};
    GetIndString(text, kManualAlignStrings, index);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Measures in the port's current font, so UseManualFont has to run first. The text is cut to 255
// characters because a Pascal string's length is a single byte.
SInt16 ManualTextWidth(const std::string& text)
{
    Str255 pascal;
    StringToPascal(text.substr(0, 255).c_str(), pascal);
    return StringWidth(pascal);
}

void DrawManualText(const std::string& text, SInt16 h, SInt16 v)
{
    Str255 pascal;
    StringToPascal(text.substr(0, 255).c_str(), pascal);
    MoveTo(h, v);
    DrawString(pascal);
}

void UseManualFont()
{
    TextFont(kMonaco);
    TextSize(9);
    TextFace(normal);
}

// The text cut from its end until it fits the width.
std::string CutManualText(std::string text, SInt16 width)
{
    // Measures again after each dropped character. When not even one character fits, or the width
    // is zero or negative, the result is empty.
    while (!text.empty() && ManualTextWidth(text) > width)
        text.pop_back();
    return text;
}

// Replaces just the first occurrence of the mark, and returns a text without the mark unchanged.
std::string ReplaceManualMark(std::string text, const std::string& mark, const std::string& value)
{
    const std::size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

// The base rows, the number pane and the map all take their cell width from here, which is what
// keeps a column at the same place in each of them. It also leaves the port set to the manual
// font.
SInt16 ManualCellWidth()
{
    UseManualFont();
    return SInt16(CharWidth('m') + 1);
}

} // namespace

// ---- the tables

void CCandidateTable::GetCellText(Cell cell, SInt16 width, Str255 text)
{
    // The empty string is set first, so that the early return below still hands back a valid text.
    // Table rows count from 0 and list positions from 1, so row 0 shows item 1.
    text[0] = 0;
    CAlignmentList* list = GetList();
    CPersistentAlignment* item = list ? list->GetAt(cell.v + 1) : nullptr;
    if (!item)
        return;
    UseManualFont();
    StringToPascal(CutManualText(item->GetName(), SInt16(width - 6)).c_str(), text);
}

void CMatchTable::DrawCell(Cell cell, const Rect* rect)
{
    CAlignmentList* list = GetList();
    CPersistentAlignment* item = list ? list->GetAt(cell.v + 1) : nullptr;
    if (!item || !rect)
        return;
    UseManualFont();
    const MatchRowTexts texts = MatchRowTextsFor(*list, cell.v + 1);
    const SInt16 left = SInt16(rect->left + 3), baseline = SInt16(rect->bottom - 3);
    // `end` is the column's right edge, measured from `left`. A 20 pixel wide overlap text ending
    // at 194 therefore starts 174 pixels from `left`.
    const auto right = [&](const std::string& text, SInt16 end) { DrawManualText(text, SInt16(left + end - ManualTextWidth(text)), baseline); };
    right(texts.identity, kIdentityRight);
    // The name shares its column with the identity, which ends at 140. An identity 24 pixels wide
    // starts at 116 and the name is cut to 136 - 24 = 112, so at least 4 pixels stay free between
    // them.
    DrawManualText(CutManualText(item->GetName(), SInt16(136 - ManualTextWidth(texts.identity))), left, baseline);
    right(texts.overlap, kOverlapRight);
    right(texts.mismatches, kMismatchesRight);
    right(texts.gaps, kGapsRight);
    right(texts.length, kLengthRight);
}

CMatchHeaderPane::CMatchHeaderPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                   std::int32_t v)
    : CPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
}

void CMatchHeaderPane::Draw(const Rect* area)
{
    (void)area;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    UseManualFont();
    const SInt16 left = SInt16(drawing.left + 3), baseline = SInt16(drawing.bottom - 3), character = CharWidth('0');
    const auto centred = [&](short index, SInt16 centre) {
        const std::string text = ManualText(index);
        DrawManualText(text, SInt16(left + centre - ManualTextWidth(text) / 2), baseline);
    };
    // The values beneath are right-aligned, so a title is centred one or two digit widths to the
    // left of its column's right edge rather than on the edge itself.
    centred(6, SInt16(CMatchTable::kIdentityRight - 2 * character));
    centred(7, SInt16(CMatchTable::kOverlapRight - 2 * character));
    centred(8, SInt16(CMatchTable::kMismatchesRight - character));
    centred(9, SInt16(CMatchTable::kGapsRight - character));
    // The last title is set flush with the pane's right edge, not centred like the others.
    const std::string last = ManualText(10);
    DrawManualText(last, SInt16(drawing.right - ManualTextWidth(last)), baseline);
}

// ---- the base rows

CManAlignBaseList::CManAlignBaseList(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                     std::int32_t v)
    : CScrollingCells(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    SetCellFont(kMonaco, 9);
    SetCellSize(ManualCellWidth(), 15);
    SetCellBounds(LongRect{0, 0, 1, 1});
}

// Shares ownership of the item, so the row can go on drawing it after the caller lets go. A null
// item leaves the row blank.
void CManAlignBaseList::ShowItem(CPersistentAlignment* item, std::int32_t offset, std::int32_t columns)
{
    item_ = HXCounted<CPersistentAlignment>::Share(item);
    offset_ = offset;
    // The rows scrolled together share their columns: setting them here sets them for all.
    if (columns > 0) {
        // The width covers the shifted item even when the caller asks for less: offset 30 and
        // length 500 with 510 columns give 530. A call with 0 columns skips this, so a row can be
        // cleared without disturbing the columns it shares with the others.
        const std::int32_t length = item ? item->GetData()->GetStoredLength(false) : 0;
        SetCellBounds(LongRect{0, 0, 1, std::max(columns, offset + length)});
    }
    InvalidateFrame();
}

std::string CManAlignBaseList::GetLetters() const
{
    if (!item_)
        return {};
    static const char letters[] = "?ACMGRSVTWYHKDBN";
    // A negative offset adds no blanks, so such a row starts at column 0.
    std::string row(std::size_t(std::max(offset_, 0)), ' ');
    // Only the low five bits count: the value 16 is a gap, drawn as ':', and otherwise the low
    // four bits pick the letter. Those bits stand for A (1), C (2), G (4) and T (8), so 3, A or C,
    // gives 'M' and 15 gives 'N'.
    for (const std::uint8_t code : item_->GetData()->GetKeptBases())
        row += (code & 0x1F) == 16 ? ':' : letters[code & 0x0F];
    return row;
}

void CManAlignBaseList::DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area)
{
    if (!item_)
        return;
    const std::string row = GetLetters();
    SInt16 cellWidth = 0, cellHeight = 0;
    GetCellSize(&cellWidth, &cellHeight);
    UseManualFont();
    // `last` is inclusive and may lie beyond the item's end, since the bounds can be wider than
    // this row's letters. The size test stops the loop there.
    for (std::int32_t column = first.h; column <= last.h && column < std::int32_t(row.size()); ++column) {
        if (column < 0 || row[std::size_t(column)] == ' ')
            continue;
        // Positions count from the first column of the run, not of the row: with first.h at 40,
        // column 42 is drawn two cells to the right of area.left.
        const SInt16 h = SInt16(area.left + (column - first.h) * cellWidth + 1);
        MoveTo(h, SInt16(area.bottom - 2));
        DrawChar(row[std::size_t(column)]);
    }
}

CSICNPane::CSICNPane(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v)
    : CPane(enclosure, supervisor, 16, 16, h, v, kSizeFixed, kSizeFixed)
{
}

void CSICNPane::SetIcon(SInt16 id)
{
    if (id != icon_) {
        icon_ = id;
        InvalidateFrame();
    }
}

void CSICNPane::Draw(const Rect* area)
{
    (void)area;
    if (icon_ == 0)
        return;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    DrawResourceIconPlain(FOUR_CHAR_CODE("SICN"), icon_, drawing);
}

// ---- the dialog

CDLOGManualAlign::CDLOGManualAlign(CDirector* supervisor)
{
    // The director's constructor looks at the pane pointers as soon as this object exists, so
    // CreateUserItem must have filled them by the time this call returns.
    InitDLOGDialog(kManualAlignDialogID, supervisor);
}

// Makes the pane for each item number known here, keeps a pointer to it in the matching member and
// returns it for the dialog. Other items go to the base class. A member left null makes the
// director's constructor give up.
CPane* CDLOGManualAlign::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    using namespace ManualAlignItem;
    switch (item) {
    case kCandidates:
    case kMatches: {
        auto* scroller = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
        CAlignmentListPane* table = nullptr;
        if (item == kCandidates)
            table = candidates = new CCandidateTable;
        else
            table = matches = new CMatchTable;
        // The table is 16 pixels narrower than its scroll pane, which leaves room for the scroll
        // bar.
        table->InitAlignmentListPane(scroller, this, SInt16(width - 16), height, 0, 0, kSizeFixed, kSizeFixed);
        // With one cell selectable at most, the first selected cell that ManualSelectedRow finds
        // is the whole selection.
        table->SetSelectionFlags(kTableOneCellOnly);
        scroller->SetPanorama(table);
        scroller->SetBorder(new CPaneBorder(15));
        return scroller;
    }
    case kHeader: return header = new CMatchHeaderPane(enclosure, this, width, height, h, v);
    case kMessage:
        message = new CAgentPane;
        message->InitAgentPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, 0, false, false, false);
        return message;
    case kCandidateBases:
    case kMatchBases:
    case kPreview: {
        auto* list = new CManAlignBaseList(enclosure, this, width, height, h, v);
        list->SetBorder(new CPaneBorder(15));
        (item == kCandidateBases ? candidateBases : item == kMatchBases ? matchBases : preview) = list;
        return list;
    }
    case kCandidateIcon:
    case kMatchIcon: return (item == kCandidateIcon ? candidateIcon : matchIcon) = new CSICNPane(enclosure, this, h, v);
    case kNumbers:
        numbers = new CBaseNumPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        numbers->SetCellSize(ManualCellWidth(), height);
        // There is no contig to number yet. SelectMatch supplies one with each preview, and
        // discardPreview goes back to null.
        numbers->InitBaseNumPane(nullptr);
        return numbers;
    case kMap:
        map = new CBaseMapPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        map->SetCellFont(kMonaco, 9);
        map->SetCellSize(ManualCellWidth(), height);
        map->SetCellBounds(LongRect{0, 0, 1, 1});
        map->InitBaseMapPane(nullptr);
        map->SetBorder(new CPaneBorder(15));
        return map;
    case kMapSwitch:
        // The map comes before its switch in the item list, the message line before both.
        if (!map)
            return CDLOGDialog::CreateUserItem(rect, enclosure);
        mapSwitch = new CBaseMapSwitch;
        mapSwitch->InitBaseMapSwitch(enclosure, this, map, message, width, height, h, v, kSizeFixed, kSizeFixed);
        return mapSwitch;
    case kScrollBar:
        scrollBar = new CScrollControl32(enclosure, this, 0, width, h, v);
        return scrollBar;
    default: return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

// ---- the director

CManualAlignDoc::CManualAlignDoc(CDirectorOwner* supervisor, CAlignmentList& candidates)
    : CDialogDirector(supervisor), candidates_(candidates)
{
    // Adjusts the dialog resource, so it has to run before the dialog is built from it on the next
    // line.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kManualAlignDialogID, nullptr, 2);
    dialog_ = new CDLOGManualAlign(this);
    window_ = dialog_;
    join_ = dialog_->FindButton(cmdJoinManualPair);
    CDLOGManualAlign& d = *dialog_;
    if (!d.candidates || !d.matches || !d.header || !d.message || !d.candidateBases || !d.matchBases || !d.preview ||
        !d.candidateIcon || !d.matchIcon || !d.numbers || !d.map || !d.mapSwitch || !d.scrollBar || !join_) {
        // The destructor does not run for an object whose constructor throws, so the window is
        // deleted here. Clearing window_ keeps the base class, which is still destroyed, from
        // finding a dangling pointer.
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(-192);
    }
    // The candidate row alone is bound with true: it is the lead row from which the bar takes its
    // value, and the other four follow.
    d.scrollBar->BindCells(d.candidateBases, true);
    d.scrollBar->BindCells(d.matchBases, false);
    d.scrollBar->BindCells(d.preview, false);
    d.scrollBar->BindCells(d.numbers, false);
    d.scrollBar->BindCells(d.map, false);
    // The switch's button shows the mode; its text in the message line waits for a mode change.
    d.mapSwitch->Update();
    d.message->SetText("", 0);
    d.candidates->SetList(&candidates_, false);
    d.matches->SetList(&matches_, false);
    // Observing starts only after both tables have their lists, so no selection change caused by
    // filling them reaches the director while it is being built.
    d.candidates->AddObserver(this);
    d.matches->AddObserver(this);
    setJoinActive(false);
}

CManualAlignDoc::~CManualAlignDoc()
{
    if (dialog_) {
        // Stop observing before the lists are taken away, or a selection change caused by that
        // could call SelectCandidate or SelectMatch during destruction. The lists must go too:
        // matches_ is a member and is destroyed before the base class destructor runs.
        dialog_->candidates->RemoveObserver(this);
        dialog_->matches->RemoveObserver(this);
        dialog_->candidates->SetList(nullptr, false);
        dialog_->matches->SetList(nullptr, false);
    }
    // The window is going: its panes are not drawn again.
    dialog_ = nullptr;
    // With dialog_ null this releases the preview's items and touches no pane.
    discardPreview();
}

std::string CManualAlignDoc::GetMessage() const
{
    return dialog_ ? dialog_->message->Text() : std::string();
}

void CManualAlignDoc::showMessage(const std::string& text)
{
    // The line's own text: an agent message would be drawn a second time under it.
    dialog_->message->SetText(text.data(), long(text.size()));
    dialog_->message->InvalidateFrame();
}

// Drops the preview's data, after which GetPreview returns null, then dims Join and clears the
// panes that showed the joined pair. The candidate and match rows are not touched here.
void CManualAlignDoc::discardPreview()
{
    preview_ = ManualPreview{};
    if (!dialog_)
        return;
    setJoinActive(false);
    // Zero columns blank the row but keep its bounds, which the rows on the same bar share.
    dialog_->preview->ShowItem(nullptr, 0, 0);
    dialog_->numbers->InitBaseNumPane(nullptr);
    dialog_->numbers->InvalidateFrame();
    showMap(nullptr, 0);
}

void CManualAlignDoc::showMap(CPersistentAlignment* contig, std::int32_t columns)
{
    CBaseMapPane& map = *dialog_->map;
    // The mode is read before the pane is initialised again and put back afterwards, so that the
    // user's choice lasts from one preview to the next. Zero columns leave the map's bounds as
    // they are.
    const std::int16_t mode = map.GetMode();
    map.InitBaseMapPane(contig);
    map.SetMode(mode, false);
    if (columns > 0)
        map.SetCellBounds(LongRect{0, 0, 1, columns});
    map.InvalidateFrame();
}

void CManualAlignDoc::showColumns(std::int32_t first)
{
    // Each row goes to the column itself: rows shown anew keep no scroll of their own, and the
    // bar takes its value from the lead row afterwards.
    CScrollingCells* rows[] = {dialog_->candidateBases, dialog_->matchBases, dialog_->preview, dialog_->numbers, dialog_->map};
    for (CScrollingCells* row : rows) {
        LongPoint position{};
        position.h = first;
        position.v = 0;
        row->SetCellPosition(position);
        row->InvalidateFrame();
    }
    dialog_->scrollBar->Calibrate();
    dialog_->scrollBar->ComputeValue();
}

void CManualAlignDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // busy_ is set while FindMatches and JoinSelectedPair take lists off the tables and put them
    // back. Without the test, selection changes caused by that would start SelectCandidate or
    // SelectMatch on half-changed lists. The base class is told of every change, busy or not.
    if (!busy_ && reason == kTableSelectionChanged && dialog_) {
        if (source == dialog_->candidates)
            SelectCandidate();
        else if (source == dialog_->matches)
            SelectMatch();
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

namespace {
// Returns the selected row as a list position counted from 1, or 0 when nothing is selected, which
// is the form candidate_ and match_ use.
std::int32_t ManualSelectedRow(CTable& table)
{
    Cell cell{0, 0};
    return table.FindSelectedCell(true, &cell) ? cell.v + 1 : 0;
}
} // namespace

void CManualAlignDoc::SelectCandidate()
{
    candidate_ = ManualSelectedRow(*dialog_->candidates);
    discardPreview();
    dialog_->matchIcon->SetIcon(0);
    if (candidate_ == 0)
        return;
    CPersistentAlignment& item = *candidates_.GetAt(candidate_);
    // An item's own icon is used when it has one; an ID of 0 means it has to be computed.
    dialog_->candidateIcon->SetIcon(item.GetIconID() != 0 ? item.GetIconID() : item.ComputeIconID());
    dialog_->candidateBases->ShowItem(&item, 0, item.GetData()->GetStoredLength(false));
    // Zero columns here keep the width that the line above has just set from the candidate.
    dialog_->matchBases->ShowItem(nullptr, 0, 0);
    showColumns(0);
    // The search comes last, so that the window is already set to the new candidate while the
    // search runs.
    FindMatches();
}

void CManualAlignDoc::FindMatches()
{
    // The old match position means nothing once the list is rebuilt, and JoinSelectedPair refuses
    // to run while it is 0.
    match_ = 0;
    if (candidate_ == 0)
        return;
    showMessage(ManualText(1));
    busy_ = true;
    ManualSearch search;
    search.candidates = &candidates_;
    search.candidate = candidate_;
    search.algorithm = GetProjectAssemblyAlgorithm();
    // Lets the search ask whether the user wants to stop. A search that is stopped comes back as
    // not complete.
    search.cancelled = [] { return UserRequestedCancel(); };
    search.compare = comparer_;
    // The table is detached while the search rewrites matches_, so it cannot draw rows from a list
    // that is still changing.
    dialog_->matches->SetList(nullptr, false);
    bool complete = false;
    try {
        // An exception counts as an incomplete search, so the code below still runs: the table
        // gets its list back, busy_ is cleared and message 4 is shown. A complete search shows
        // message 3 if it found nothing, and otherwise clears the searching text.
        complete = FindManualMatches(search, matches_, results_);
    } catch (const std::exception&) {
        complete = false;
    }
    dialog_->matches->SetList(&matches_, false);
    busy_ = false;
    if (!complete)
        showMessage(ManualText(4));
    else
        showMessage(matches_.GetCount() > 0 ? std::string() : ManualText(3));
}

void CManualAlignDoc::SelectMatch()
{
    const std::int32_t row = ManualSelectedRow(*dialog_->matches);
    discardPreview();
    CDLOGManualAlign& d = *dialog_;
    if (row == 0 || candidate_ == 0) {
        CPersistentAlignment* item = candidate_ ? candidates_.GetAt(candidate_) : nullptr;
        // Without a match the candidate stands alone, unshifted. With no candidate either, 1
        // column is passed rather than 0, because 0 would leave the old width in place.
        d.candidateBases->ShowItem(item, 0, item ? item->GetData()->GetStoredLength(false) : 1);
        d.matchBases->ShowItem(nullptr, 0, 0);
        showColumns(0);
        match_ = 0;
        showMessage(std::string());
        return;
    }
    match_ = row;
    CPersistentAlignment& candidate = *candidates_.GetAt(candidate_);
    // Each row carries the index of its own result, because rows and results need not be in the
    // same order. A negative index turns into a huge unsigned number, fails the size test and
    // gives a null result.
    const std::size_t result = std::size_t(matches_.GetItemValue(row, MatchValue::kResultIndex));
    try {
        // If this throws, Join stays dim, since discardPreview has already switched it off and
        // only the end of this method switches it on.
        preview_ = BuildManualPreview(candidate, matches_, row, result < results_.size() ? results_[result].get() : nullptr);
    } catch (const std::exception& failure) {
        ReportException(&failure, kProjectContexts, kJoiningPair);
        return;
    }
    const JoinCounts& n = preview_.counts;
    std::string text = ManualText(5);
    const std::int32_t identity = MatchIdentity(n.overlap, n.ShownMismatches(), n.gaps);
    // Each mark is replaced once. The counts are plain digits, so an inserted value can never be
    // mistaken for a later mark.
    text = ReplaceManualMark(text, "^0", std::to_string(n.overlap));
    text = ReplaceManualMark(text, "^1", std::to_string(n.length));
    text = ReplaceManualMark(text, "^2", std::to_string(n.gaps));
    text = ReplaceManualMark(text, "^3", std::to_string(n.ShownMismatches()));
    text = ReplaceManualMark(text, "^4", IdentityPercentText(identity));
    showMessage(text);
    d.matches->InvalidateFrame();

    d.matchIcon->SetIcon(preview_.matchCopy->ComputeIconID());
    d.candidateIcon->SetIcon(preview_.candidateCopy->ComputeIconID());
    const std::int32_t length = preview_.contig->GetData()->GetLength(false);
    // From here the rows show the preview's own copies, not the listed items. All three rows get
    // the contig's length as their width, and the two starts shift the copies to their places
    // above it.
    d.candidateBases->ShowItem(preview_.candidateCopy.Get(), preview_.candidateStart, length);
    d.matchBases->ShowItem(preview_.matchCopy.Get(), preview_.matchStart, length);
    d.preview->ShowItem(preview_.contig.Get(), 0, length);
    d.numbers->InitBaseNumPane(preview_.contig.Get());
    showMap(preview_.contig.Get(), length);
    // From a little before the later start to a little past the earlier end.
    const std::int32_t d0 = preview_.candidateStart > 0 ? preview_.candidateStart : -preview_.matchStart;
    // Starts 25 columns before the point where the later of the two begins, but never before
    // column 0. A candidate start of 120 gives column 95; a candidate start of 0 with a match
    // start of 40 gives 15; a start of 10 gives 0.
    showColumns(std::max(std::abs(d0) - 25, 0));
    setJoinActive(true);
}

void CManualAlignDoc::setJoinActive(bool active)
{
    join_->SetEnabled(active);
    // Join is drawn dim while nothing is previewed; a control deactivated by itself stays so
    // when its window comes to the front again.
    if (active)
        join_->Activate();
    else
        join_->Deactivate();
}

void CManualAlignDoc::DoMouseWheel(long amount)
{
    CTable* table = nullptr;
    // The wheel is ignored unless one of the two tables is the current target.
    if (dialog_ && gTarget == dialog_->candidates)
        table = dialog_->candidates;
    else if (dialog_ && gTarget == dialog_->matches)
        table = dialog_->matches;
    if (!table || amount == 0)
        return;
    std::int32_t h = 0, v = 0, columns = 0, rows = 0;
    table->GetPosition(&h, &v);
    table->GetExtent(&columns, &rows);
    SInt16 spanH = 0, spanV = 0;
    table->GetFrameSpan(&spanH, &spanV);
    LongPoint position{};
    position.h = h;
    // The top row stays between 0 and the last position that still fills the frame: 30 rows with
    // 10 visible stop at 20. When all rows fit, the upper limit is 0 and nothing scrolls.
    position.v = std::clamp<std::int32_t>(v + (amount > 0 ? -1 : 1), 0, std::max<std::int32_t>(rows - spanV, 0));
    if (position.v != v)
        table->ScrollTo(&position, true);
}

std::string CManualAlignDoc::ProposeJoinName() const
{
    if (candidate_ == 0 || match_ == 0)
        return {};
    CPersistentAlignment& a = *candidates_.GetAt(candidate_);
    CPersistentAlignment& b = *matches_.GetAt(match_);
    // When neither has children, the join gets a numbered name: a stored counter of 7 proposes
    // "Contig[0008]". Without a database or a stored header the number is 1.
    if (a.CountChildren() == 0 && b.CountChildren() == 0) {
        // The number the join would take, without taking it: a cancelled name leaves the counter.
        std::int32_t next = 1;
        CHXNeoDatabase* database = a.GetData()->GetDatabase();
        if (database && database->HasDatabase())
            if (auto header = database->FindProjectHeaderRecord(); header && header->IsStored())
                next = header->GetContigCounter() + 1;
        char text[32];
        std::snprintf(text, sizeof text, "Contig[%04d]", next);
        return text;
    }
    // Otherwise the one with more children keeps its name, and the candidate wins a tie.
    return (a.CountChildren() >= b.CountChildren() ? a : b).GetName();
}

bool CManualAlignDoc::JoinSelectedPair(const std::string* chosen)
{
    if (candidate_ == 0 || match_ == 0)
        return false;
    std::string name;
    if (chosen) {
        name = *chosen;
    } else {
        Str255 proposed;
        StringToPascal(ProposeJoinName().c_str(), proposed);
        auto* naming = new CNamingDialog;
        long answer = 0;
        // The naming dialog is deleted on both paths, and the entered name is copied out before
        // that happens.
        try {
            naming->InitNamingDialog(gApplication, window_, "Name New Contig :", proposed, 255, 0);
            answer = naming->RunModal(100);
            name = naming->GetEnteredString();
        } catch (...) {
            delete naming;
            throw;
        }
        delete naming;
        // Any answer but 100 counts as cancelled, and at this point neither the lists nor the
        // items have been changed.
        if (answer != 100)
            return false;
    }
    try {
        CPersistentAlignment* candidate = candidates_.GetAt(candidate_);
        CPersistentAlignment* match = matches_.GetAt(match_);
        const std::size_t result = std::size_t(matches_.GetItemValue(match_, MatchValue::kResultIndex));
        // The join is made before the lists are touched, so a failure in it leaves both tables and
        // their selections as they were.
        HXCounted<CPersistentAlignment> joined =
            JoinManualPair(*candidate, matches_, match_, result < results_.size() ? results_[result].get() : nullptr, name);
        // Keeps the list changes below from coming back through OnSourceChanged as selections.
        busy_ = true;
        dialog_->candidates->SetList(nullptr, false);
        dialog_->matches->SetList(nullptr, false);
        // Putting the contig first moves every other item down by one, so candidate_ no longer
        // points at the candidate. That is why the pair is removed by pointer, using the pointers
        // fetched earlier.
        candidates_.Prepend(joined.Get());
        discardPreview();
        candidates_.Remove(match);
        candidates_.Remove(candidate);
        dialog_->candidateIcon->SetIcon(0);
        // Matches and results are emptied together, because the rows hold indexes into results_.
        matches_.RemoveAll();
        results_.clear();
        dialog_->candidates->SetList(&candidates_, false);
        dialog_->matches->SetList(&matches_, false);
        // Selects the new contig in the top row. busy_ still holds back the notification, so
        // SelectCandidate is called directly below, once, after busy_ is cleared; it also searches
        // for matches to the new contig.
        dialog_->candidates->SelectCell(Cell{0, 0}, false, true);
        dialog_->candidates->ScrollToSelection();
        busy_ = false;
        SelectCandidate();
        if (joined_)
            joined_();
        return true;
    } catch (const std::exception& failure) {
        // Without this reset, later clicks in either table would be ignored.
        busy_ = false;
        ReportException(&failure, kProjectContexts, kJoiningPair);
        return false;
    }
}

void CManualAlignDoc::HandleCommand(long command)
{
    switch (command) {
    case cmdManualAlignHelp:
        if (PreferenceHooks().openHelpTopic)
            PreferenceHooks().openHelpTopic(kManualAlignHelpTopic);
        return;
    // The result can be dropped: JoinSelectedPair has already reported a join that failed, and a
    // cancelled one needs no message.
    case cmdJoinManualPair: (void)JoinSelectedPair(); return;
    case cmdManualAlignParameters: (void)OpenAssemblyParameters(); return;
    case CBaseMapPane::kCommandNextMode:
        if (dialog_) {
            // The map changes first, because the switch is then updated to show the map's new
            // mode.
            dialog_->map->NextMode();
            dialog_->mapSwitch->Update();
        }
        return;
    default: CDialogDirector::HandleCommand(command); return;
    }
}

void RunManualAlignment(CDirectorOwner* supervisor, CAlignmentList& items, std::function<void()> joined)
{
    auto* director = new CManualAlignDoc(supervisor, items);
    director->SetJoinedHook(std::move(joined));
    // The director is deleted whether the dialog returns or throws. The dialog's answer is not
    // needed, since each join has already changed `items` while the window was up.
    try {
        (void)director->RunModal(100);
    } catch (...) {
        delete director;
        throw;
    }
    delete director;
}
