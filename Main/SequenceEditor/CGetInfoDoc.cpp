// The item information window (see the header).
#include "Main/SequenceEditor/CGetInfoDoc.h"

#include "Main/Documents/ItemPathMenu.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/ModelBound/LabelMenu.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

constexpr std::int16_t kItemErrorContexts = 4003, kOpeningChromatogramInfo = 21, kStoringNotes = 24;
constexpr short kItemKindStrings = 2080;
constexpr std::uint8_t kSourceFormatABI = 2;
// Draw masks the label colour with 7 before indexing this table, so it must keep all eight
// entries; a shorter table would be read past its end.
constexpr long kLabelColours[8] = {blackColor, whiteColor, redColor, greenColor, blueColor, cyanColor, magentaColor, yellowColor};

// Turns a string list entry into a std::string: byte 0 of a Pascal string is its length and the
// characters follow it. The buffer starts zeroed, which reads as an empty string.
std::string InfoIndexedText(short list, short index)
{
    Str255 text = {};
    GetIndString(text, list, index);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The length of a Pascal string is a single byte, so longer text is cut: 300 bytes give a length
// of 255 and the first 255 bytes.
void InfoToPascal(const std::string& text, Str255 out)
{
    out[0] = std::uint8_t(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), out[0], out + 1);
}

// Measures in the port's current font, so UseInfoFont must have run first. Text over 255 bytes is
// cut just as DrawInfoAt cuts it, so the width matches what gets drawn.
SInt16 InfoWidthOf(const std::string& text)
{
    Str255 pascal;
    InfoToPascal(text, pascal);
    return StringWidth(pascal);
}

void DrawInfoAt(const std::string& text, SInt16 h, SInt16 v)
{
    Str255 pascal;
    InfoToPascal(text, pascal);
    MoveTo(h, v);
    DrawString(pascal);
}

// The text ends at the given edge: with right at 80 and a width of 50, drawing starts at 30. The
// face must be set before the call, as bold and plain text differ in width.
void DrawInfoRightAligned(const std::string& text, SInt16 right, SInt16 v)
{
    DrawInfoAt(text, SInt16(right - InfoWidthOf(text)), v);
}

// The settings stay in the port until changed, so callers set the face again before each switch
// between bold labels and plain values.
void UseInfoFont(Style face)
{
    TextFont(3);
    TextSize(9);
    TextFace(face);
}

std::string InfoThousands(std::int32_t n)
{
    // Widened to 64 bits before negating, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    std::string digits = std::to_string(n < 0 ? -std::int64_t(n) : std::int64_t(n));
    // Works from the right: 1234567 has 7 digits, so commas go in at 4 and then at 1, giving
    // 1,234,567. The index is signed so that a number of three digits or fewer starts at zero or
    // below and skips the loop.
    for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return n < 0 ? "-" + digits : digits;
}

std::string InfoDateAndTime(std::uint32_t seconds)
{
    DateTimeRec when{};
    SecondsToDate(seconds, &when);
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%d/%d/%d", when.month, when.day, when.year);
    // Converts to a 12-hour clock, where 0 and 12 both read as 12: 0:05 becomes 12:05 AM, 12:05
    // becomes 12:05 PM and 13:05 becomes 1:05 PM.
    const int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
    std::snprintf(time, sizeof time, "%d:%02d %s", hour, when.minute, when.hour < 12 ? "AM" : "PM");
    return date + CGetInfoDoc::GetLabelText(8) + time;
}

bool IsInfoFolder(CPersistentAlignment& item) { return item.GetKind() == 1; }
// A reference-only item is recognised before its data is asked for, so GetData() is reached only
// for the others.
bool IsInfoReference(CPersistentAlignment& item) { return item.IsReferenceOnly() || item.GetData()->IsFreezer(); }

} // namespace

// ---- placement

bool LabelInfoItemFromMenu(CWindow* window, long command, CPersistentAlignment& item)
{
    // A menu choice arrives as a negative number: item i of menu m is -(m * 65536 + i). Negating
    // and dividing gives the menu back, and the remainder below gives the item.
    if (command >= 0 || -command / 65536 != kLabelMenuID)
        return false;
    Str255 text{};
    std::int16_t colour = 0;
    if (HandleLabelMenuItem(window, SInt16(-command % 65536), text, &colour))
        item.SetLabel(std::string(reinterpret_cast<const char*>(text + 1), text[0]), colour, true);
    // True even when no label was set: the command belonged to the label menu, so the caller must
    // not pass it on.
    return true;
}

// Returned by reference so that its callers advance and reset one and the same counter.
int& InfoWindowStaggerCount()
{
    static int count = 0;
    return count;
}

void ResetInfoWindowStagger()
{
    InfoWindowStaggerCount() = 0;
}

Point NextInfoWindowPlace(SInt16 availableLeft)
{
    int& count = InfoWindowStaggerCount();
    // Integer division makes two windows share a step. With availableLeft 7, the first four open
    // at (left 7, top 50), (282, 50), (15, 58) and (290, 58).
    const int step = 8 * (count / 2);
    const Point place{SInt16(step + 50), SInt16(availableLeft + (count % 2 ? 275 : 0) + step)};
    ++count;
    return place;
}

// ---- composition

ItemComposition CountItemComposition(CPersistentAlignment& item, std::uint8_t lowThreshold, std::uint8_t highThreshold)
{
    ItemComposition counts;
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t length = data.GetStoredLength(false);
    // Leaves all counts at zero for an empty item, and keeps a negative length from becoming a
    // huge vector size below.
    if (length <= 0)
        return counts;
    std::vector<std::uint8_t> bases(std::size_t(length), 0);
    (void)data.ReadBases(bases.data(), 0, length, false);
    const bool contig = item.CountChildren() > 0;
    for (const std::uint8_t byte : bases) {
        // The low five bits hold one bit for each base and one for a gap. A byte with several of
        // them set, such as 5 for A or G, or with none, falls to the default and counts as
        // ambiguous.
        switch (byte & 0x1F) {
        case 1: ++counts.a; break;
        case 2: ++counts.c; break;
        case 4: ++counts.g; break;
        case 8: ++counts.t; break;
        case 16: ++counts.gaps; break;
        default: ++counts.ambiguous; break;
        }
        // The top two bits are flags, tested apart from the base itself. 0x81 counts as a marked A
        // in a fragment but not in a contig, while 0xC1 is marked only in a contig.
        if (contig ? (byte & 0xC0) == 0xC0 : (byte & 0xC0) == 0x80)
            ++counts.marked;
    }
    // The confidence classes stay at zero for contigs and for data without confidences.
    if (contig || !data.HasConfidences())
        return counts;
    // Prefilled with 255, the value skipped below as unrated, so an entry the read does not fill
    // falls into no class.
    std::vector<std::uint8_t> confidences(std::size_t(length), 255);
    data.ReadConfidences(0, length, confidences.data(), false);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const std::uint8_t confidence = confidences[i];
        // Unrated and edited bases say nothing about the trace's quality.
        if (confidence == 255 || (bases[i] & 0xC0) == 0x80)
            continue;
        // Both thresholds belong to the outer classes: with 20 and 30, a confidence of 20 is low,
        // 21 to 29 medium and 30 high.
        if (confidence <= lowThreshold)
            ++counts.low;
        else if (confidence < highThreshold)
            ++counts.medium;
        else
            ++counts.high;
    }
    return counts;
}

// ---- the dialog

CDLOGGetInfo::CDLOGGetInfo(CGetInfoDoc* document, CPersistentAlignment& item) : document_(document), item_(&item)
{
    // IGetInfoDoc asks for the information pane right after construction, so MakeContents has to
    // have set pane_ by the time this returns.
    InitDLOGDialog(kGetInfoDialogID, document);
}

void CDLOGGetInfo::MakeContents(bool hBar, bool vBar, bool sizeBox)
{
    (void)hBar, (void)vBar, (void)sizeBox;
    scrolls_ = false;
    LongRect frame{};
    GetFrame(&frame);
    pane_ = new CGetInfoPane(this, document_, *item_, SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top));
    pane_->FitToEnclosureInterior(true, true);
    pane_->SetAcceptsClicks(true);
    LongRect interior{};
    GetInterior(&interior);
    // Moves the interior to the origin while keeping its size, so the pane's bounds start at 0, 0:
    // edges 10 to 110 become 0 to 100.
    OffsetLongRect(&interior, -interior.left, -interior.top);
    pane_->SetBounds(&interior);
    pane_->SetID(FOUR_CHAR_CODE("pano"));
    contents_ = pane_;
}

// ---- the director

namespace {
// Every living CGetInfoDoc, entered by its constructor and removed by its destructor. The list
// does not own the windows.
std::vector<CGetInfoDoc*>& OpenInfoWindows()
{
    static std::vector<CGetInfoDoc*> windows;
    return windows;
}
} // namespace

void CommitOpenInfoComments()
{
    // A commit may report an error and let other windows go: walk a copy, skipping the gone.
    const std::vector<CGetInfoDoc*> windows = OpenInfoWindows();
    for (CGetInfoDoc* window : windows)
        if (std::find(OpenInfoWindows().begin(), OpenInfoWindows().end(), window) != OpenInfoWindows().end())
            (void)window->CommitComment();
}

// Builds no window yet; IGetInfoDoc does that. Until then the pane pointers are null, which is why
// the methods here test them before use.
CGetInfoDoc::CGetInfoDoc(CPersistentAlignment& item)
    : item_(&item), windows_(&item.Windows())
{
    InitDialogDirector(gApplication);
    OpenInfoWindows().push_back(this);
}

CGetInfoDoc::~CGetInfoDoc()
{
    // Leaves the list before anything else, so that a commit of all open comments started during
    // the teardown cannot reach this window.
    auto& open = OpenInfoWindows();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    // Must come before the window is deleted, as the text is read from the comment field inside
    // it.
    if (IsItemAttached())
        (void)CommitComment();
    windows_->ForgetWindow(this);
    watchItem(false);
    // The window goes while the item is still held: its panes read it.
    if (window_) {
        CWindow* window = window_;
        // Cleared before the deletion so that code run during it, such as setTitle, finds no
        // window instead of a half-destroyed one.
        window_ = nullptr;
        delete window;
    }
}

void CGetInfoDoc::watchItem(bool watch)
{
    // A subscription of 0 means none, so watching twice does not subscribe twice and unwatching
    // twice does nothing. The callback captures this, so the destructor has to unsubscribe.
    if (watch && !subscription_) {
        subscription_ = windows_->Subscribe(this, [this](std::int32_t code, const ChangeNotice&) {
            if (code == ChangeCode::kSelection)
                return;
            // A rename goes on to the redraw below, because the pane draws the name too.
            if (code == ChangeCode::kRenamed)
                setTitle();
            if (code == ChangeCode::kContents || code == ChangeCode::kNotes)
                ReloadItem();
            else if (pane_)
                pane_->InvalidateFrame();
        });
    } else if (!watch && subscription_) {
        windows_->Unsubscribe(subscription_);
        subscription_ = 0;
    }
}

void CGetInfoDoc::setTitle()
{
    // The prefix takes 11 of the 255 bytes, leaving 244 for the name.
    if (window_)
        window_->SetTitleFromCString(("Get Info - " + GetItem().GetName()).substr(0, 255).c_str());
}

bool CGetInfoDoc::HasAbiChromatogram(CPersistentAlignment& item)
{
    // Folders, contigs and references are ruled out first; only what remains has its data examined
    // for a chromatogram.
    if (IsInfoFolder(item) || item.CountChildren() > 0 || IsInfoReference(item))
        return false;
    CPersistentAlignmentData& data = *item.GetData();
    if (!data.HasChromatogram())
        return false;
    COriginalData* original = data.GetOriginalData();
    return original && original->GetDataKind() == DataKind::kChromatogram &&
           original->GetDBRecord()->GetSourceFormat() == kSourceFormatABI;
}

void CGetInfoDoc::IGetInfoDoc()
{
    CPersistentAlignment& item = GetItem();
    dialog_ = new CDLOGGetInfo(this, item);
    window_ = dialog_;
    pane_ = dialog_->GetInfoPane();
    setTitle();

    Rect available = Platform::ScreenBounds();
    // An empty screen rectangle gives no usable left edge, so the margin of 7 is then counted from
    // 0.
    const SInt16 left = EmptyRect(&available) ? SInt16(7) : SInt16(available.left + 7);
    const Point place = NextInfoWindowPlace(left);
    dialog_->MoveTo(place.h, place.v);

    LongRect frame{};
    pane_->GetFrame(&frame);
    const SInt16 width = SInt16(frame.right - frame.left);
    pane_->MeasureSource();

    // The window takes its size before the panes go in: the composition pane keeps its distance
    // from the bottom, so a later change of height would move it onto the comment.
    const std::int32_t next = kCommentTop + CCommentPane::kHeight + 4;
    // Contigs pass the first test and get the composition pane, but HasAbiChromatogram turns down
    // an item with children, so they get no button.
    const bool hasExtra = !IsInfoFolder(item) && !IsInfoReference(item), hasButton = HasAbiChromatogram(item);
    const SInt16 extraHeight = hasExtra ? CGetExtraInfoPane::kHeight : SInt16(0);
    const SInt16 buttonHeight = hasButton ? SInt16(28) : SInt16(0);
    // With next at 149 + 80 + 4 = 233, a folder's window is 245 high, one with the composition
    // 305, and one with the button as well 333.
    const SInt16 height = SInt16(next + extraHeight + buttonHeight + 12);
    // The opening size is also the smallest one allowed, so the stacked panes cannot be squeezed
    // into each other.
    dialog_->SetSizeLimits(Rect{height, width, 640, 600});
    dialog_->ChangeSize(width, height);

    comment_ = new CCommentPane(pane_, this, item, width, kCommentTop);
    if (hasExtra)
        extra_ = new CGetExtraInfoPane(pane_, this, item, next);
    if (hasButton) {
        // A missing template raises the framework's exception: the link deletes the window and
        // reports it.
        button_ = new CButton(kChromatogramInfoButtonID, pane_, this);
        button_->SetClickCommand(cmdChromatogramInfoButton);
        button_->PlaceInEnclosure(4, SInt16(next + extraHeight + 2), false);
    }
    // Makes the comment field the target, so that typing goes there.
    SetRememberedTarget(comment_->GetField());
    // Comes last, when the panes exist, so that a change notice never meets a half-built window.
    watchItem(true);
}

std::string CGetInfoDoc::GetLabelText(int line)
{
    return InfoIndexedText(kInfoLabelStrings, short(line + 1));
}

std::string CGetInfoDoc::GetValueText(int line) const
{
    CPersistentAlignment& item = GetItem();
    switch (line) {
    case 0: return item.DescribeKind();
    case 1: return item.DescribeContents();
    case 2: return item.DescribeLocation();
    case 3: {
        const ExternalDataKey key = item.GetExternalDataKey();
        if (key.isValid())
            return (GetExternalDataHome() / key.location() / key.id()).utf8();
        return item.GetSourceText();
    }
    case 4: return InfoDateAndTime(item.GetRecord()->GetCreationDate());
    case 5: return InfoDateAndTime(item.GetRecord()->GetModificationDate());
    case 6: {
        CPersistentAlignmentData& data = *item.GetData();
        // The tests are ordered: 15 if the data is itself the original data view, 16 if it merely
        // has one, 17 if neither holds.
        const short status = data.IsOriginalDataView() ? 15 : data.GetOriginalDataViewData() ? 16 : 17;
        return InfoIndexedText(kItemKindStrings, status);
    }
    default: return {};
    }
}

std::vector<std::string> CGetInfoDoc::GetLines() const
{
    std::vector<std::string> lines{GetItem().GetName()};
    for (int line = 0; line < 7; ++line) {
        const std::string value = GetValueText(line);
        // The contents line is kept even when its value is empty.
        if (line == 1 || !value.empty())
            lines.push_back(GetLabelText(line) + " " + value);
    }
    return lines;
}

bool CGetInfoDoc::CommitComment()
{
    if (!comment_ || !IsItemAttached())
        return false;
    CPersistentAlignment& item = GetItem();
    try {
        const std::string text = comment_->GetField()->GetTextAsString();
        // Unchanged text causes no broadcast and no new modification time. It also makes repeated
        // calls harmless: once stored, the text equals the notes.
        if (text == item.GetData()->GetNotes())
            return false;
        item.SetNotes(text.data(), std::int32_t(text.size()), true, this);
        item.Touch(this);
        return true;
    } catch (const std::exception& failure) {
        // The destructor calls this method, and an exception leaving a destructor ends the
        // program, so the failure is reported here and goes no further.
        ReportException(&failure, kItemErrorContexts, kStoringNotes);
        return false;
    }
}

void CGetInfoDoc::ReloadItem()
{
    if (!IsItemAttached())
        return;
    if (comment_) {
        const std::string notes = GetItem().GetData()->GetNotes();
        // When the window's own CommitComment broadcasts the change, the two texts are already
        // equal and the field is left alone.
        if (notes != comment_->GetField()->GetTextAsString())
            comment_->GetField()->SetTextPtr(notes.data(), long(notes.size()));
    }
    if (pane_) {
        // The new source may be shorter or longer than the old one, so the triangle is decided
        // again before the redraw.
        pane_->MeasureSource();
        pane_->InvalidateFrame();
    }
}

void CGetInfoDoc::HandleCommand(long command)
{
    // Without an attached item the cases below have nothing to act on, so the command goes
    // straight to the base class.
    if (!IsItemAttached()) {
        CDialogDirector::HandleCommand(command);
        return;
    }
    CPersistentAlignment& item = GetItem();
    switch (command) {
    case cmdOpenItemEditor: {
        CDirector* editor = nullptr;
        (void)item.OpenEditor(nullptr, true, &editor);
        break;
    }
    case cmdShowChromatogramInfo:
    // The menu command and the button's own command lead to the same window.
    case cmdChromatogramInfoButton:
        try {
            windows_->ShowTraceInfo();
        } catch (const std::exception& failure) {
            ReportException(&failure, kItemErrorContexts, kOpeningChromatogramInfo);
        }
        break;
    case cmdShowItemComment: {
        // The comment window opens beside the icon that stands for the item here.
        Point corner{0, 0};
        if (pane_ && window_) {
            // LocalToGlobal works on the current port, so the window's port is made current first.
            // Without a pane or window the corner stays at 0, 0.
            window_->Prepare();
            corner = Point{pane_->IconRect().top, pane_->IconRect().left};
            LocalToGlobal(&corner);
        }
        windows_->ShowNotes(corner);
        break;
    }
    default:
        // Label menu commands are negative numbers built from menu and item, so they match no case
        // above and are recognised here.
        if (LabelInfoItemFromMenu(window_, command, item)) {
            if (pane_)
                pane_->InvalidateFrame();
            return;
        }
        CDialogDirector::HandleCommand(command);
        break;
    }
}

void CGetInfoDoc::EnableCommands()
{
    CDialogDirector::EnableCommands();
    if (!gBartender || !IsItemAttached())
        return;
    EnableLabelMenu(true);
    gBartender->EnableCommand(cmdOpenItemEditor);
    gBartender->EnableCommand(cmdShowItemComment);
    // The button exists only if the item had an ABI chromatogram when the window opened, and the
    // menu command follows it.
    if (button_)
        gBartender->EnableCommand(cmdShowChromatogramInfo);
}

bool CGetInfoDoc::TitleClick(EventRecord* event, Point where)
{
    (void)event;
    if (!IsItemAttached())
        return false;
    // "Info" heads the list and carries no item; the item's path is appended after it.
    std::vector<ItemPathEntry> entries{{"Info", 6, nullptr}};
    for (ItemPathEntry& entry : ItemPathChain(&GetItem()))
        entries.push_back(std::move(entry));
    (void)PopUpItemPath(entries, where);
    // Reports the click as handled whether or not an entry was picked. The event is not used, and
    // HandleClick relies on that by passing null.
    return true;
}

// ---- the information area

CGetInfoPane::CGetInfoPane(CView* enclosure, CGetInfoDoc* document, CPersistentAlignment& item, SInt16 width, SInt16 height)
    : CPanorama(enclosure, document, width, height, 0, 0, kSizeElastic, kSizeElastic), document_(document),
      item_(&item)
{
    SetAcceptsClicks(true);
}

Rect CGetInfoPane::TriangleRect() const
{
    // In pane coordinates, 12 high and 16 wide: just under the source label's baseline at 86 and
    // left of the value column at 85.
    return Rect{91, 56, 103, 72};
}

void CGetInfoPane::MeasureSource()
{
    LongRect frame{};
    GetFrame(&frame);
    // Has to precede the measurement, which uses the font the value is drawn in.
    UseInfoFont(normal);
    const std::string source = document_ ? document_->GetValueText(3) : std::string();
    // The room runs from the value column to 5 short of the right edge: a pane 300 wide leaves
    // 210, so a source 210 wide fits and one of 211 is long.
    hasLongSource_ = InfoWidthOf(source) > SInt16(frame.right - frame.left - kValueLeft - 5);
    // Without a triangle there would be no way to collapse the pane again and bring the dates
    // back.
    if (!hasLongSource_)
        expanded_ = false;
}

void CGetInfoPane::SetExpanded(bool expanded)
{
    // A request to expand is ignored when the source fits on its line.
    expanded_ = expanded && hasLongSource_;
    InvalidateFrame();
}

void CGetInfoPane::Draw(const Rect* area)
{
    (void)area;
    if (!document_ || !document_->IsItemAttached())
        return;
    CPersistentAlignment& item = *item_;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    const SInt16 left = drawing.left, top = drawing.top, right = drawing.right;

    std::string label;
    std::int16_t colour = 0;
    item.GetLabel(&label, &colour);
    // Kept in a member because HandleClick tests clicks against it and the comment window opens
    // beside it. It is 32 by 32 and stays empty until the first draw.
    icon_ = Rect{SInt16(top + 5), SInt16(left + 30), SInt16(top + 37), SInt16(left + 62)};
    // The mask keeps any colour number within the table's eight entries: 9 becomes 1.
    ForeColor(kLabelColours[colour & 7]);
    // An icon ID of 0 means none is stored, so one is computed.
    const std::int16_t iconId = item.GetIconID() != 0 ? item.GetIconID() : item.ComputeIconID();
    DrawResourceIconPlain(FOUR_CHAR_CODE("ICN#"), iconId, icon_);
    // Back to black, or the text below would take on the label's colour.
    ForeColor(blackColor);

    UseInfoFont(normal);
    DrawInfoAt(item.GetName(), SInt16(left + kValueLeft), SInt16(top + 20));
    if (!label.empty())
        DrawInfoAt(label, SInt16(left + kValueLeft), SInt16(top + 32));

    std::string values[7];
    for (int line = 0; line < 7; ++line)
        values[line] = document_->GetValueText(line);
    // Expanded, the source box reaches down to 161 and covers the baselines at 125, 137 and 149,
    // so the last three lines are left out.
    const int lines = expanded_ ? 4 : 7;
    for (int line = 0; line < lines; ++line) {
        // An empty kind, place or source is dropped together with its label; the contents, the
        // dates and the status always show theirs.
        if (line < 4 && line != 1 && values[line].empty())
            continue;
        const SInt16 baseline = SInt16(top + kBaselines[line]);
        UseInfoFont(bold);
        DrawInfoRightAligned(CGetInfoDoc::GetLabelText(line), SInt16(left + kLabelRight), baseline);
        UseInfoFont(normal);
        // The source is drawn in its box below.
        if (line != 3)
            DrawInfoAt(values[line], SInt16(left + kValueLeft), baseline);
    }

    UseInfoFont(normal);
    std::string secondContents;
    (void)item.DescribeContents(&secondContents);
    // This box, from 64 to 115, covers the rows of the place and the source, so it is used only
    // when both are empty.
    if (values[2].empty() && values[3].empty() && !secondContents.empty()) {
        const Rect box{SInt16(top + 64), SInt16(left + kValueLeft), SInt16(top + 115), SInt16(right - 5)};
        TETextBox(secondContents.data(), long(secondContents.size()), &box, 0);
    }
    if (!values[3].empty()) {
        // Three lines from the source's baseline row, or all the room the dates leave.
        const Rect box{SInt16(top + 78), SInt16(left + kValueLeft), SInt16(top + (expanded_ ? 161 : 114)), SInt16(right - 5)};
        TETextBox(values[3].data(), long(values[3].size()), &box, 0);
    }
    if (hasLongSource_) {
        const Rect triangle = TriangleRect();
        // Filled row by row: pointing right when collapsed, down when expanded.
        const SInt16 h0 = SInt16(left + triangle.left), v0 = SInt16(top + triangle.top);
        // Six shrinking strokes: collapsed, they start at 1 to 11 down and narrow to a single
        // point at 6, moving right; expanded, they start at 3 to 13 across and narrow to a point
        // at 8, moving down.
        for (SInt16 step = 0; step < 6; ++step) {
            if (expanded_) {
                MoveTo(SInt16(h0 + 3 + step), SInt16(v0 + 3 + step));
                LineTo(SInt16(h0 + 13 - step), SInt16(v0 + 3 + step));
            } else {
                MoveTo(SInt16(h0 + 5 + step), SInt16(v0 + 1 + step));
                LineTo(SInt16(h0 + 5 + step), SInt16(v0 + 11 - step));
            }
        }
    }
}

void CGetInfoPane::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)when;
    if (!document_ || !document_->IsItemAttached())
        return;
    // The band of the icon and the name stands for the window's title, whose clicks the window
    // manager keeps: a Command-click there pops up the title's menu under the point.
    if ((modifiers & cmdKey) && drawingPoint.v < icon_.bottom + 2 && !PtInRect(drawingPoint, &icon_)) {
        // Makes this pane's port current, as LocalToGlobal converts from whichever port is set.
        Prepare();
        Point global = drawingPoint;
        LocalToGlobal(&global);
        (void)document_->TitleClick(nullptr, global);
        return;
    }
    if (gClickCount == 2 && PtInRect(drawingPoint, &icon_)) {
        document_->HandleCommand(cmdOpenItemEditor);
        return;
    }
    const Rect triangle = TriangleRect();
    if (!hasLongSource_ || !PtInRect(drawingPoint, &triangle))
        return;
    // Toggled only when the button comes up over the triangle (the click's own point when the
    // release was not seen).
    LongPoint frameStart{};
    // Tracking works in window coordinates while the triangle is in drawing coordinates, so the
    // point is converted here and converted back before the final test.
    DrawingToFramePoint(drawingPoint, &frameStart);
    Point where{};
    FrameToWindowPoint(&frameStart, &where);
    // Tracking writes to this copy, so that the click's own point survives for the case without a
    // recorded release.
    Point step = where;
    while (Platform::StillDownStep(&step)) {
    }
    EventRecord up{};
    if (Platform::TakeTrackedMouseUp(&up)) {
        Prepare();
        where = up.where;
        // A mouse-up event carries a global point; this brings it into the same coordinates as the
        // click.
        GlobalToLocal(&where);
    }
    LongPoint frameEnd{};
    WindowToFramePoint(where, &frameEnd);
    Point released{};
    FrameToDrawingPoint(&frameEnd, &released);
    if (PtInRect(released, &triangle))
        SetExpanded(!expanded_);
}

// ---- the comment

namespace {

CommentKeyAction& TheCommentKeyAction()
{
    // Empty until SetCommentKeyAction installs something; an empty function tests false, so keys
    // then run nothing.
    static CommentKeyAction action;
    return action;
}

// The comment's field: a key it takes (menu keys are commands, not typing) runs the key action.
class CCommentField : public CDialogText {
public:
    explicit CCommentField(CPersistentAlignment& item) : item_(&item) {}
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override
    {
        // The field takes the key first, so the action runs after the typing has been handled.
        CDialogText::HandleKeyDown(character, keyCode, event);
        if (event && (event->modifiers & cmdKey))
            return;
        if (const CommentKeyAction& action = TheCommentKeyAction())
            action(*item_);
    }

private:
    CPersistentAlignment* item_;
};

} // namespace

void SetCommentKeyAction(CommentKeyAction action)
{
    // Fields look the action up at every key, so a change here also reaches comment windows that
    // are already open.
    TheCommentKeyAction() = std::move(action);
}

CCommentPane::CCommentPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment& item, SInt16 width, std::int32_t v)
    : CPane(enclosure, supervisor, width, kHeight, 0, v, kSizeElastic, kSizeFixedTop), item_(&item)
{
    field_ = new CCommentField(item);
    // The margins are 20 on the left and right. The height is 80 - 40 + 16 = 56, so the field runs
    // from 20 to 76 inside the pane's 80.
    field_->InitDialogText(this, supervisor, SInt16(width - 40), SInt16(kHeight - 40 + 16), 20, 20, kSizeElastic, kSizeFixedTop, -1);
    field_->SetConstraints(false, INT32_MAX);
    // The same font and size as UseInfoFont sets, so the comment matches the values above it.
    field_->SetFontNumber(3);
    field_->SetFontSize(9);
    const std::string notes = item.GetData()->GetNotes();
    if (!notes.empty())
        field_->SetTextPtr(notes.data(), long(notes.size()));
}

void CCommentPane::Draw(const Rect* area)
{
    (void)area;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    UseInfoFont(bold);
    // Shares the label column of the information pane, so the labels of all panes end on one line.
    DrawInfoRightAligned(CGetInfoDoc::GetLabelText(7), SInt16(drawing.left + CGetInfoPane::kLabelRight), SInt16(drawing.top + 12));
    UseInfoFont(normal);
}

// ---- the composition

CGetExtraInfoPane::CGetExtraInfoPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment& item, std::int32_t v)
    : CPane(enclosure, supervisor, kWidth, kHeight, 0, v, kSizeElastic, kSizeFixedBottom), item_(&item)
{
}

std::vector<std::string> CGetExtraInfoPane::GetLines() const
{
    CPersistentAlignment& item = *item_;
    auto text = [](short index) { return InfoIndexedText(kCompositionStrings, index); };
    // Thresholds and counts are taken afresh on each call, and Draw calls this, so a redraw
    // follows changed preferences at the cost of reading all the bases again.
    const std::uint8_t low = GetDefaultLowConfidence(), high = GetDefaultHighConfidence();
    const ItemComposition n = CountItemComposition(item, low, high);
    const bool contig = item.CountChildren() > 0;
    // The tab splits the bold label from the values. Lines that continue a group begin with the
    // tab, so their label is empty. The marked count gets a different text for contigs and
    // fragments.
    std::vector<std::string> lines{
        text(1) + "\t" + InfoThousands(n.a) + text(2) + ", " + InfoThousands(n.t) + text(5),
        "\t" + InfoThousands(n.c) + text(3) + ", " + InfoThousands(n.g) + text(4),
        "\t" + InfoThousands(n.ambiguous) + text(6) + ", " + InfoThousands(n.marked) + text(contig ? 19 : 8) + ", " +
            InfoThousands(n.gaps) + text(7)};
    if (!contig)
        lines.push_back(text(25) + "\t" + InfoThousands(n.low) + " " + text(26) + ", " + InfoThousands(n.medium) + " " +
                        text(27) + ", " + InfoThousands(n.high) + " " + text(28));
    return lines;
}

void CGetExtraInfoPane::Draw(const Rect* area)
{
    (void)area;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    SInt16 baseline = SInt16(drawing.top + 15);
    for (const std::string& line : GetLines()) {
        // Relies on GetLines putting a tab in every line; without one, the whole line would be
        // drawn both as label and as value.
        const std::size_t tab = line.find('\t');
        UseInfoFont(bold);
        DrawInfoRightAligned(line.substr(0, tab), SInt16(drawing.left + CGetInfoPane::kLabelRight), baseline);
        UseInfoFont(normal);
        DrawInfoAt(line.substr(tab + 1), SInt16(drawing.left + CGetInfoPane::kValueLeft), baseline);
        // A fragment's four lines sit at 15, 27, 39 and 51, within the pane's height of 60; a
        // fifth at 63 would fall outside.
        baseline = SInt16(baseline + 12);
    }
}
