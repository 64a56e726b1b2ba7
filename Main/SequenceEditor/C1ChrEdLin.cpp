// The sequence editor's reading aloud (see C1ChrEdLin.h).
#include "Main/SequenceEditor/C1ChrEdLin.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CTypingTask.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/SequenceEditor/EditorSounds.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::uint8_t kUnknownCode = 15, kGapCode = 16;
constexpr SInt16 kPlacedOverWindow = 1;
// Baselines of the two text lines in the reading window. The band cleared for each runs from 10
// above its baseline to 3 below, so 12 clears 2 to 15 and 26 clears 16 to 29, and neither line
// wipes the other.
constexpr SInt16 kBoldLine = 12, kPlainLine = 26;

// One line of the reading window, centred, on a cleared band.
void DrawCentredLine(DialogPtr dialog, SInt16 baseline, Style face, ConstStr255Param text)
{
    Rect bounds{};
    GetPortBounds(GetDialogPort(dialog), &bounds);
    const Rect band{SInt16(baseline - 10), bounds.left, SInt16(baseline + 3), bounds.right};
    EraseRect(&band);
    TextFace(face);
    const SInt16 width = StringWidth(text);
    MoveTo(SInt16(bounds.left + (bounds.right - bounds.left - width) / 2), baseline);
    DrawString(text);
}

// Floor division: a point left of or above the frame lies in the cell before.
std::int32_t CellOf(std::int32_t pixels, std::int32_t size) { return size > 0 ? (pixels >= 0 ? pixels / size : -((-pixels + size - 1) / size)) : 0; }

} // namespace

C1ChrEdLin::C1ChrEdLin(CView* enclosure, CBureaucrat* supervisor, CPrintableDocument* document, CPersistentAlignment& item,
                       SInt16 width, SInt16 height, std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing,
                       std::int32_t vSizing, const CellTextFormat& format, std::uint16_t formatFlags)
    : CCellsFormatted(enclosure, supervisor, document, width, height, hPosition, vPosition, hSizing, vSizing, format, formatFlags),
      item_(&item)
{
    // The order matters: the line height is summed from the captured font metrics, and the cell
    // size needs both the character width and that height.
    CaptureMetrics();
    ComputeLineHeight();
    UpdateCellSize();
    SetAcceptsClicks(true);
    caretBlink_ = TickCount();
    // A plain assignment, so every other flag starts cleared; the initialised flag is added as the
    // last step of the constructor.
    editorFlags_ = kSetUpFlag;
    basesPerGroup_ = groupSize_;
    // One row from column 1, scrolled to its start.
    SetCellBounds(LongRect{0, 1, 0, 1});
    UpdateBounds();
    ScrollHome(false);
    firstBuffered_ = 0;
    ComputeVisibleLength();
    attributes_.assign(std::size_t(std::max(shownLength_, 0)), defaultAttribute_);
    // The item keeps the selection it has: its trace window and a search may have set it before
    // this window opened, and they show the same selection.
    editorFlags_ |= kInitialisedFlag;
}

C1ChrEdLin::~C1ChrEdLin() = default;

void C1ChrEdLin::CaptureMetrics()
{
    // When the font can't be measured, the ascent, descent and leading keep the values they had.
    if (FontInfo info{}; MeasureFont(&info, nullptr)) {
        ascent_ = info.ascent;
        descent_ = info.descent;
        leading_ = info.leading;
    }
    // At least one pixel, because the width serves as a divisor when points are turned into
    // columns.
    charWidth_ = std::max<SInt16>(cellWidth_, 1);
}

void C1ChrEdLin::ComputeLineHeight() { lineHeight_ = std::max<SInt16>(SInt16(ascent_ + descent_ + leading_), 1); }

void C1ChrEdLin::ComputeVisibleLength()
{
    const std::int32_t width = std::max<std::int32_t>(charWidth_, 1);
    // The extra one counts a column cut off by the right edge: a frame 100 pixels wide with
    // 7-pixel characters gives 14 + 1 = 15.
    shownLength_ = std::max<std::int32_t>((frame_.right - frame_.left) / width + 1, 0);
}

void C1ChrEdLin::UpdateCellSize() { SetCellSize(charWidth_, lineHeight_); }

std::int32_t C1ChrEdLin::ItemLength() const { return std::max(item_->GetData()->GetStoredLength(false), 0); }

std::int32_t C1ChrEdLin::SelectedStart() const { return std::clamp(item_->GetSelectionStart(), 0, ItemLength()); }

// The lower limit is the clamped start, so the pair is ordered and lies within the sequence. With
// 10 bases, a stored selection of 12 to 20 reads as 10 to 10, a caret after the last base.
std::int32_t C1ChrEdLin::SelectedEnd() const { return std::clamp(item_->GetSelectionEnd(), SelectedStart(), ItemLength()); }

void C1ChrEdLin::UpdateBounds()
{
    const std::int32_t n = ItemLength(), g = std::max<std::int32_t>(basesPerGroup_, 1);
    // The right bound lies one past the column BaseToCell gives for the position after the last
    // base, so the caret has a column there too.
    SetCellBounds(LongRect{0, 1, 0, std::max<std::int32_t>(leftMargin_ + n + n / g + 1, 1)});
}

// Each full group is followed by one blank column. With groups of 10 and a left margin of 1, base
// 9 stands in column 10 and base 10 in column 12, leaving column 11 blank.
LongPoint C1ChrEdLin::BaseToCell(std::int32_t index) const
{
    const std::int32_t g = basesPerGroup_;
    return LongPoint{0, index + (g > 0 ? index / g : 0) + leftMargin_};
}

std::int32_t C1ChrEdLin::CellToBase(const LongPoint& cell, bool flag) const
{
    (void)flag;
    const std::int32_t n = ItemLength(), g = std::max<std::int32_t>(basesPerGroup_, 1);
    std::int32_t c = std::max<std::int32_t>(0, cell.h - leftMargin_);
    // Columns beyond the text are pulled back to one that yields the end position: 20 bases in
    // groups of 10 stop at 20 + 1 = 21, which the next line turns into 20.
    c = std::min(c, n + (n - 1) / g);
    // Inverse of BaseToCell, counted from the margin. In groups of 10, column 9 gives 10 * 10 / 11
    // = 9, the blank column 10 gives 110 / 11 = 10, and column 11 gives 120 / 11 = 10, so a blank
    // belongs to the base after it. The product is taken in 64 bits so that long sequences don't
    // overflow it.
    return std::min(n, std::int32_t(std::int64_t(g) * (c + 1) / (g + 1)));
}

std::int32_t C1ChrEdLin::BaseAtPoint(Point drawingPoint, bool flag) const
{
    // Half a character to the right: a click picks the base boundary nearest to it.
    const LongPoint cell{firstVisible_.v + CellOf(drawingPoint.v, cellHeight_),
                         firstVisible_.h + CellOf(drawingPoint.h + charWidth_ / 2, std::max<std::int32_t>(charWidth_, 1))};
    return CellToBase(cell, flag);
}

bool C1ChrEdLin::BaseCellRect(std::int32_t index, Rect* rect) const
{
    return const_cast<C1ChrEdLin*>(this)->GetCellRect(BaseToCell(index), false, rect);
}

void C1ChrEdLin::SetCellFont(SInt16 fontNumber, SInt16 fontSize) { SetTextFont(fontNumber, fontSize); }

void C1ChrEdLin::SetTextFont(SInt16 font, SInt16 size)
{
    // A negative font or size means to keep the present one.
    CCellsFormatted::SetCellFont(font < 0 ? fontNumber_ : font, size < 0 ? fontSize_ : size);
    // The inherited cell size comes first because CaptureMetrics takes the character width from
    // it; bounds, visible length and attributes then follow from the new metrics.
    CCellsFormatted::ComputeCellSize();
    CaptureMetrics();
    ComputeLineHeight();
    UpdateCellSize();
    UpdateBounds();
    ComputeVisibleLength();
    UpdateAttributeBuffer(false);
}

void C1ChrEdLin::SetSelection(std::int32_t start, std::int32_t end)
{
    // The caret is hidden while the item still holds the old selection, because ShowCaret finds
    // the place to redraw from it. After the change it would invalidate the new place and leave
    // the old caret on screen.
    if (SelectedStart() == SelectedEnd() && IsCaretShown())
        ShowCaret(false);
    item_->SetSelection(start, end);
}

void C1ChrEdLin::ShowCaret(bool show)
{
    if (IsPrinting())
        return;
    const std::int32_t start = SelectedStart(), end = SelectedEnd();
    std::int32_t base = start;
    // With bases selected, only the hiding of a caret still shown goes on past this test, to clear
    // it at the start of the selection.
    if (start == end) {
        if (show && IsCaretShown())
            base = caretBase_;
    } else if (show || !IsCaretShown()) {
        // A selection of bases has no caret.
        editorFlags_ = std::uint16_t(editorFlags_ & ~kCaretShownFlag);
        return;
    }
    Rect cell{};
    if (BaseCellRect(base, &cell) && IsCaretShown() != show) {
        // The caret's line is drawn again, with or without the caret.
        Prepare();
        // One pixel wide, just left of the base's cell: the same strip in which DrawCaret draws
        // its line.
        const Rect line{cell.top, SInt16(cell.left - 1), cell.bottom, cell.left};
        InvalRect(&line);
        caretBase_ = base;
    }
    // The flag follows the request even when the cell has no rectangle and nothing was
    // invalidated.
    editorFlags_ = std::uint16_t(show ? editorFlags_ | kCaretShownFlag : editorFlags_ & ~kCaretShownFlag);
}

void C1ChrEdLin::DrawCaret()
{
    const std::int32_t start = SelectedStart();
    Rect cell{};
    if (IsPrinting() || !IsCaretShown() || start != SelectedEnd() || !BaseCellRect(start, &cell))
        return;
    ForeColor(blackColor);
    MoveTo(SInt16(cell.left - 1), cell.top);
    // LineTo draws its end point too, so stopping at bottom - 1 keeps the caret within the cell's
    // height.
    LineTo(SInt16(cell.left - 1), SInt16(cell.bottom - 1));
}

// Null when there is no application, no undoable task, or a last task of another kind.
CTypingTask* C1ChrEdLin::CurrentTypingTask() { return gApplication ? dynamic_cast<CTypingTask*>(gApplication->GetUndoTask()) : nullptr; }

CTypingTask* C1ChrEdLin::OpenTyping() const
{
    CTypingTask* current = CurrentTypingTask();
    // The remembered task is compared with the application's current one before it is used, so a
    // pointer to a task since replaced is not followed.
    return typing_ && current == typing_ && !typing_->IsUndone() ? typing_ : nullptr;
}

void C1ChrEdLin::SetReadOnly(bool readOnly)
{
    editorFlags_ = std::uint16_t(readOnly ? editorFlags_ | kReadOnlyFlag : editorFlags_ & ~kReadOnlyFlag);
}

void C1ChrEdLin::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    // A held Command key chord is one command, not one a repeat.
    if (event && (event->modifiers & cmdKey))
        return;
    HandleKeyDown(character, keyCode, event);
}

void C1ChrEdLin::ResizeFrame(const Rect* delta)
{
    CCellsFormatted::ResizeFrame(delta);
    // Follows the inherited resize, since the visible length is worked out from the frame.
    ComputeVisibleLength();
    UpdateAttributeBuffer(true);
}

void C1ChrEdLin::Draw(const Rect* area)
{
    // The cells come first: the caret and the selection's highlight go over what is already drawn.
    DrawCells(area);
    ForeColor(blackColor);
    // Paper shows the bases alone: no caret, no selection.
    if (IsPrinting())
        return;
    DrawCaret();
    const std::int32_t start = SelectedStart(), end = SelectedEnd();
    if (start == end)
        return;
    if (IsActive())
        InvertSelection(start, end);
    else
        ChangeSelectionHilite(start, end, kHiliteNone, kHiliteFramed);
}

void C1ChrEdLin::Activate()
{
    CCellsFormatted::Activate();
    // The selection turns from framed to inverted.
    if (SelectedStart() != SelectedEnd())
        InvalidateFrame();
}

void C1ChrEdLin::Deactivate()
{
    CCellsFormatted::Deactivate();
    if (SelectedStart() != SelectedEnd())
        InvalidateFrame();
}

std::string C1ChrEdLin::SoundNameOfCode(std::uint8_t code)
{
    // Drops the two top bits, which can carry flags: 0x81 becomes 1. The comparisons below rely on
    // the bare code.
    code &= 0x3F;
    if (code == kUnknownCode)
        return "UNKNOWN";
    if (code == kGapCode)
        return "GAP";
    const std::uint8_t letter = CAmbiguityMgr::Instance()->GetLetterForCode(code, true);
    // An empty name means there is no sound for this code; ReadSelectionAloud then passes over the
    // base in silence but still selects it.
    if (!std::isalpha(letter))
        return {};
    return std::string(1, char(std::toupper(letter)));
}

std::int16_t C1ChrEdLin::ReadingDelay()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    const std::int16_t ticks = preferences ? preferences->Record().Int16(LegacyOffset::speakTicksPerBase) : 0;
    // Zero, a negative setting and a missing preference manager all lead to the default delay.
    return ticks > 0 ? ticks : kDefaultReadingDelay;
}

bool C1ChrEdLin::EnsureAudibleVolume()
{
    if (EditorSoundVolume() != 0)
        return true;
    // Button 2 declines; any other answer turns the volume up to the middle and lets the caller go
    // on.
    if (ShowAlertWithCStringParams(kVolumeOffAlert, "") == 2)
        return false;
    SetEditorSoundVolume(kMiddleVolume);
    return true;
}

void C1ChrEdLin::ToggleReadingWhileTyping()
{
    // Only turning it on needs a volume to hear; turning it off never asks.
    if (!IsReadingWhileTyping() && !EnsureAudibleVolume())
        return;
    SetReadingWhileTyping(!IsReadingWhileTyping());
}

void C1ChrEdLin::ReadSelectionAloud()
{
    // Taken before EnsureAudibleVolume may raise it, so that the end of the reading can put back
    // even a volume of zero.
    const SInt32 volume = EditorSoundVolume();
    if (!EnsureAudibleVolume())
        return;
    GrafPtr savedPort = nullptr;
    ::GetPort(&savedPort);
    CWindow* window = GetWindow();
    // The resource is positioned before the dialog is made from it, so the window opens in its
    // place.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kReadingDialog, window ? window->GetMacWindow() : nullptr, kPlacedOverWindow);
    DialogPtr dialog = GetNewDialog(kReadingDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        SetEditorSoundVolume(volume);
        return;
    }
    WindowPtr dialogWindow = GetDialogWindow(dialog);
    ShowWindow(dialogWindow);
    SelectWindow(dialogWindow);
    SetPort(GetDialogPort(dialog));
    TextFont(kFontIDGeneva);
    TextSize(9);
    Str255 instruction{}, paused{}, reading{};
    GetIndString(instruction, kReadingTexts, 1);
    GetIndString(paused, kReadingTexts, 2);
    GetIndString(reading, kReadingTexts, 3);
    DrawCentredLine(dialog, kPlainLine, normal, instruction);
    DrawCentredLine(dialog, kBoldLine, bold, paused);
    if (CursHandle busy = GetCursor(kBusyCursor))
        SetCursor(*busy);

    // The click that chose the command is not the click that stops the reading.
    EventRecord pending{};
    while (Button()) {
        (void)EventAvail(mUpMask, &pending);
        Delay(1, nullptr);
    }
    // Both ends are fixed here because the loop selects each base as it reads it, which changes
    // the item's own selection.
    const std::int32_t start = SelectedStart(), end = SelectedEnd();
    const UInt32 delay = UInt32(ReadingDelay());
    const unsigned char empty[1] = {0};
    const unsigned char* shownLine = paused;
    bool readAny = false;
    UInt32 lastRead = 0;
    // The index moves on only after a base has been read; a turn spent waiting comes back to the
    // same base.
    for (std::int32_t index = start; index < end;) {
        // Any key (Command-period and Escape among them) or click ends the reading.
        if (EventAvail(mDownMask | keyDownMask | autoKeyMask, &pending) || Button())
            break;
        // GetMouse answers in the coordinates of the current port, so the dialog's port must be
        // set before the pointer is tested against its bounds.
        SetPort(GetDialogPort(dialog));
        Point mouse{};
        GetMouse(&mouse);
        Rect bounds{};
        GetPortBounds(GetDialogPort(dialog), &bounds);
        const bool inside = PtInRect(mouse, &bounds);
        // Reading goes on only while the pointer is inside the window; outside, the paused text
        // blinks by alternating with an empty line.
        const unsigned char* line = inside ? reading : TickCount() % kBlinkPeriod < kBlinkOff ? empty : paused;
        // Compares pointers, not text: the line is redrawn only when another of the three is
        // chosen, which avoids flicker.
        if (line != shownLine) {
            DrawCentredLine(dialog, kBoldLine, bold, line);
            shownLine = line;
        }
        // The first base is read without waiting. The unsigned difference stays right when the
        // tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ticks.
        if (!inside || (readAny && TickCount() - lastRead < delay)) {
            Delay(1, nullptr);
            continue;
        }
        std::uint8_t code = 0;
        if (!item_->GetData()->ReadBases(&code, index, 1, false))
            break;
        // Taken before the scrolling and the sound, so the delay runs from the start of one base
        // to the start of the next.
        lastRead = TickCount();
        readAny = true;
        SetSelection(index, index + 1);
        ScrollToSelection();
        // Selecting and scrolling work on the editor's view, so the dialog's port is set again
        // afterwards.
        SetPort(GetDialogPort(dialog));
        if (const std::string name = SoundNameOfCode(code); !name.empty())
            (void)PlayEditorSound(name);
        ++index;
    }
    // The key or click that stopped the reading is not the user's next edit.
    FlushEvents(mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask, 0);
    InitCursor();
    DisposeDialog(dialog);
    // Follows the disposal, so that the current port is not left pointing at the dialog that is
    // gone.
    SetPort(savedPort);
    SetEditorSoundVolume(volume);
}

void C1ChrEdLin::HandleCommand(long command)
{
    switch (command) {
    case cmdReadWhileTyping: ToggleReadingWhileTyping(); return;
    case cmdReadSelectionAloud: ReadSelectionAloud(); return;
    default: CCellsFormatted::HandleCommand(command); return;
    }
}

void C1ChrEdLin::EnableCommands()
{
    // The inherited choices come first so that the ones below, such as disabling Undo, have the
    // last word.
    CCellsFormatted::EnableCommands();
    if (!gBartender)
        return;
    if (EditorSoundsAvailable()) {
        gBartender->EnableCommand(cmdReadWhileTyping);
        gBartender->CheckCommand(cmdReadWhileTyping, IsReadingWhileTyping());
    }
    // A bare caret gives the reading loop nothing to read.
    if (SelectedStart() != SelectedEnd())
        gBartender->EnableCommand(cmdReadSelectionAloud);
    // A read-only editor, or one not yet set up, has no Undo to offer.
    if (!(editorFlags_ & kSetUpFlag) || (editorFlags_ & kReadOnlyFlag))
        gBartender->DisableCommand(cmdUndo);
}
