/*
 * Wraps the platform's stepper and slider controls, and a pop-up menu drawn as a colour swatch, so
 * that changes made by the user reach the supervisor as commands. While the mouse is held the
 * platform calls a plain function with its control handle; ArrowsAction and SliderAction find the
 * C++ object for it and go on to Step or LiveAction. Those set or read the value, send the command
 * through nextHandler_, and call Prepare again because a handler is free to draw elsewhere.
 * CSlider also keeps its value in cachedValue_, which its labels and key steps work from, so
 * clicks, live tracking and SetValue each refresh it.
 */
#include "Main/UIExtensions/ValueControls.h"

#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/detail/WindowPort.h"
#include "Main/UIExtensions/detail/Ticks.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A field's number as the arrows' 16-bit value, kept at the nearer end when outside.
short ShortFromLong(std::int32_t value)
{
    // A plain cast would wrap: 40000 would turn into -25536, whereas the clamp gives 32767.
    return short(std::clamp<std::int32_t>(value, SHRT_MIN, SHRT_MAX));
}

// Pixels added below a CSlider for its labels. The constructor enlarges the frame by this much and
// DrawLabels erases the same strip, so both must use the one constant.
constexpr SInt16 kLabelBand = 15;

void ArrowsAction(ControlHandle control, ControlPartCode part)
{
    // The cast gives null when the handle belongs to no CLittleArrows, and the call is then
    // ignored.
    if (auto* arrows = dynamic_cast<CLittleArrows*>(CControl::FromMacControl(control)))
        arrows->Step(part);
}

void SliderAction(ControlHandle control, ControlPartCode)
{
    // LiveAction is virtual, so a CSlider redraws its labels on each of these calls as well.
    if (auto* slider = dynamic_cast<CSlidder*>(CControl::FromMacControl(control)))
        slider->LiveAction();
}

void WindowPointOf(CPane* pane, Point drawingPoint, Point* windowPoint)
{
    // TestControl and TrackControl take points in window coordinates, and the way there from
    // drawing coordinates leads through the frame.
    LongPoint framePoint;
    pane->DrawingToFramePoint(drawingPoint, &framePoint);
    pane->FrameToWindowPoint(&framePoint, windowPoint);
}

} // namespace

// ---- little arrows -------------------------------------------------------------------------

CLittleArrows::CLittleArrows(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v, std::int32_t, std::int32_t)
    : CControl(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    visible_ = true;
    active_ = true;
    SetAcceptsClicks(true);
    Prepare();
    InvalidateFrame();
}

void CLittleArrows::InitLittleArrows(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char*,
                                     short value, short minimum, short maximum)
{
    Rect bounds{SInt16(v), SInt16(h), SInt16(v + height), SInt16(h + width)};
    LongRect frame;
    frame = frame_;
    FrameToWindowRect(&frame, &bounds);
    ControlRef control = nullptr;
    WindowPtr window = PrepareWindowPort(port_);
    // No window, an error code and a null control all end in the same exception, so control can be
    // used without a test from here on.
    if (!window || CreateLittleArrowsControl(window, &bounds, value, minimum, maximum, 1, &control) != noErr || !control)
        throw CException(-108);
    AdoptControl(control, 0);
    SetActionProc(ArrowsAction);
    visible_ = true;
    active_ = true;
    SetAcceptsClicks(true);
    FollowFrame(true);
    InvalidateFrame();
}

void CLittleArrows::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    if (!macControl_)
        return;
    Point windowPoint;
    WindowPointOf(this, drawingPoint, &windowPoint);
    PrepareWindowPort(port_);
    // TrackControl returns when the button is released and calls ArrowsAction repeatedly until
    // then. Its result is not needed, because Step has already reported each change.
    TrackControl(macControl_, windowPoint, ArrowsAction);
}

void CLittleArrows::Step(ControlPartCode part)
{
    // A linked field may have been edited since the last step, so its number wins: with 12 in the
    // field and 5 in the arrows, one step up gives 13.
    short value = linked_ ? ShortFromLong(linked_->GetValue()) : GetValue();
    if (part == kControlDownButtonPart)
        value = short(value - 1);
    else if (part == kControlUpButtonPart)
        value = short(value + 1);
    // The value is in place before the command goes out, so a handler that asks for it gets the
    // new one.
    SetValue(value);
    if (nextHandler_) {
        nextHandler_->HandleCommand(kLittleArrowsStepped);
        Prepare();
        ForgetPreparedView();
    }
    // A tick is a sixtieth of a second, so holding the button gives at most about seven steps a
    // second.
    WaitTicks(8);
}

void CLittleArrows::SetLinkedIntegerText(CIntegerText* field)
{
    // Null undoes the link and leaves the arrows' value alone.
    linked_ = field;
    if (!field)
        return;
    const std::int32_t fieldValue = field->GetValue();
    // The base version is named outright because the override would also write to the field and
    // draw it at once. With a range of 0 to 10 and 25 in the field, the arrows settle at 10, which
    // differs from 25, so 10 is written back.
    CControl::SetValue(ShortFromLong(fieldValue));
    if (GetValue() != fieldValue)
        field->SetValue(GetValue());
}

void CLittleArrows::SetValue(short value)
{
    // The old value comes from the field when there is one, so a number typed there counts as a
    // difference even if the arrows already hold the new value.
    const std::int32_t old = linked_ ? linked_->GetValue() : GetValue();
    CControl::SetValue(value);
    // Read back because the control keeps to its range. At a maximum of 10, a step to 11 reads
    // back as 10, equal to the old value, and the field is neither written nor redrawn.
    const short now = GetValue();
    if (!linked_ || now == old)
        return;
    linked_->SetValue(now);
    // Drawn at once, so the number follows the arrows while the mouse is held on them.
    LongRect frame;
    linked_->GetFrame(&frame);
    Rect area;
    LongRectToQDRect(&frame, &area);
    linked_->DrawNow(&area);
    // The field has just drawn itself, so the arrows prepare their own drawing state again before
    // tracking goes on.
    Prepare();
}

void CLittleArrows::Show()
{
    // Taken before the base call changes it. The field follows a real change from hidden to shown,
    // so showing visible arrows again does not bring back a field that was hidden by itself.
    const bool was = IsVisible();
    CControl::Show();
    if (linked_ && !was)
        linked_->Show();
}

void CLittleArrows::Hide()
{
    // The mirror of Show: hiding arrows that are already hidden leaves the field as it is.
    const bool was = IsVisible();
    CControl::Hide();
    if (linked_ && was)
        linked_->Hide();
}

void CLittleArrows::Activate()
{
    // Unlike Show and Hide, this is passed to the field each time, whatever state the arrows were
    // in.
    CControl::Activate();
    if (linked_)
        linked_->Activate();
}

void CLittleArrows::Deactivate()
{
    CControl::Deactivate();
    if (linked_)
        linked_->Deactivate();
}

// ---- sliders -------------------------------------------------------------------------------

CSlidder::CSlidder(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                   std::int32_t v, const unsigned char*, short value, short minimum, short maximum, bool live,
                   std::uint16_t flags)
    : CControl(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), live_(live)
{
    bounds_ = Rect{SInt16(v), SInt16(h), SInt16(v + height), SInt16(h + width)};
    if ((flags & 0x30) != 0x30)
        throw CException(-108);
    // CSlider's 0x33, for example, has both required bits, neither 0x08 nor 0x04, and 0x02, which
    // gives a thumb pointing down or right with value tick marks. A negative value means no ticks,
    // since as an unsigned number -1 would ask for 65535.
    UInt16 orientation = kControlSliderPointsDownOrRight;
    UInt16 ticks = 0;
    if (flags & 0x08) {
        orientation = kControlSliderDoesNotPoint;
    } else {
        orientation = (flags & 0x04) ? kControlSliderPointsUpOrLeft : kControlSliderPointsDownOrRight;
        if (flags & 0x02)
            ticks = UInt16(std::max<short>(value, 0));
    }
    Rect bounds;
    FrameToWindowRect(&frame_, &bounds);
    ControlRef control = nullptr;
    WindowPtr window = PrepareWindowPort(port_);
    // No action procedure is passed here; Finish installs SliderAction once the control has been
    // adopted.
    if (!window ||
        CreateSliderControl(window, &bounds, value, minimum, maximum, orientation, ticks, live, nullptr, &control) != noErr ||
        !control)
        throw CException(-108);
    AdoptControl(control, 0);
    // When the enclosure is a platform control too, the slider is embedded in it so that the
    // platform treats it as part of that control.
    if (auto* container = dynamic_cast<CControl*>(enclosure); container && container->GetMacControl())
        EmbedControl(control, container->GetMacControl());
    Finish();
}

CSlidder::CSlidder(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                   std::int32_t v, short cntlID, bool live)
    : CControl(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), live_(live)
{
    bounds_ = Rect{SInt16(v), SInt16(h), SInt16(v + height), SInt16(h + width)};
    // Checked first so that an absent template is reported with its resource error; the -108 below
    // then stands for a failure to make the control.
    GetResourceOrThrow(FOUR_CHAR_CODE("CNTL"), cntlID, 22);
    WindowPtr window = PrepareWindowPort(port_);
    ControlHandle control = window ? GetNewControl(cntlID, window) : nullptr;
    if (!control)
        throw CException(-108);
    AdoptControl(control, 0);
    Finish();
}

void CSlidder::Finish()
{
    // Cleared first so that Activate starts from the inactive state.
    active_ = false;
    CControl::Activate();
    visible_ = true;
    SetAcceptsClicks(true);
    // With 0, LiveAction falls back to kSliderMoved and DoGoodClick sends nothing, until
    // SetClickCommand gives another number.
    clickCommand_ = 0;
    printClipMode_ = 1;
    FollowFrame(true);
    if (macControl_)
        ShowControl(macControl_);
    InvalidateFrame();
    SetActionProc(SliderAction);
}

void CSlidder::LiveAction()
{
    if (!nextHandler_)
        return;
    changedWhileTracking_ = true;
    nextHandler_->HandleCommand(clickCommand_ != 0 ? clickCommand_ : kSliderMoved);
    Prepare();
    ForgetPreparedView();
}

void CSlidder::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    // Stored before tracking starts, so that handlers called while the thumb moves can already ask
    // for ClickModifiers.
    clickModifiers_ = modifiers;
    if (!nextHandler_ || !live_ || !macControl_) {
        CControl::HandleClick(drawingPoint, modifiers, when);
        return;
    }
    Point windowPoint;
    WindowPointOf(this, drawingPoint, &windowPoint);
    PrepareWindowPort(port_);
    const ControlPartCode part = TestControl(macControl_, windowPoint);
    // The thumb is judged by whether the value changed, the other parts by whether the mouse was
    // released where it was pressed.
    if (part >= 130 || part == kControlIndicatorPart) {
        const short before = GetValue();
        // An action of -1 tells TrackControl to use the procedure installed in the control itself,
        // which leads to LiveAction while the mouse is down.
        TrackControl(macControl_, windowPoint, reinterpret_cast<ControlActionUPP>(-1));
        const short after = GetValue();
        // A drag from 40 to 55 reports a difference of 15 and then kSliderMoved, even when a click
        // command is set. A thumb brought back to 40 gets no closing command.
        if (after != before) {
            DoThumbDragged(short(after - before));
            nextHandler_->HandleCommand(kSliderMoved);
        }
    } else if (part > 0) {
        // TrackControl answers 0 when the mouse is released outside the part, so an abandoned
        // click sends no closing command.
        if (TrackControl(macControl_, windowPoint, reinterpret_cast<ControlActionUPP>(-1)) == part)
            DoGoodClick(part);
    }
}

void CSlidder::DoGoodClick(short)
{
    if (clickCommand_ != 0 && nextHandler_)
        nextHandler_->HandleCommand(clickCommand_);
}

// The tick count goes in as the slider's value, which the 0x02 bit in 0x33 turns into the number
// of marks. The frame is made taller by the label band.
CSlider::CSlider(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                 std::int32_t v, const unsigned char* title, short tickCount, short minimum, short maximum)
    : CSlidder(enclosure, supervisor, width, SInt16(height + kLabelBand), h, v, title, tickCount, minimum, maximum,
               true, 0x33)
{
    SetActionProc(SliderAction);
    cachedValue_ = GetValue();
    // Pixels per unit of value, used to put the value's label under the thumb: a width of 224 and
    // a range of 0 to 100 give 200 / 100 = 2.0. An empty range gives 0 and avoids dividing by
    // zero.
    scale_ = maximum != minimum ? double(width - 24) / double(maximum - minimum) : 0.0;
}

void CSlider::SetValue(short value)
{
    CSlidder::SetValue(value);
    // The value is stored as given, not read back, so callers should pass one within the range, as
    // HandleKeyDown does.
    cachedValue_ = value;
    DrawLabels(false);
}

void CSlider::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    CSlidder::HandleClick(drawingPoint, modifiers, when);
    cachedValue_ = GetValue();
}

void CSlider::HandleKeyDown(char character, std::uint8_t, EventRecord*)
{
    int step = 0;
    // 28 to 31 are the character codes of the left, right, up and down arrow keys.
    if (character == 28 || character == 31)
        step = -1;
    else if (character == 29 || character == 30)
        step = 1;
    if (step == 0)
        return;
    // The sum is made in int, so a step past 32767 is clamped before it is narrowed to short.
    SetValue(short(std::clamp(cachedValue_ + step, int(GetMinValue()), int(GetMaxValue()))));
}

void CSlider::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    HandleKeyDown(character, keyCode, event);
}

void CSlider::LiveAction()
{
    // The command goes first and the value is read afterwards, so the label shows what the handler
    // left in the slider.
    CSlidder::LiveAction();
    cachedValue_ = GetValue();
    DrawLabels(false);
}

void CSlider::Draw(const Rect*) { DrawLabels(true); }

void CSlider::DrawLabels(bool drawControl)
{
    if (drawControl)
        CControl::Draw(nullptr);
    GrafPtr saved = nullptr;
    ::GetPort(&saved);
    ::SetPort(port_);
    SetOrigin(0, 0);
    std::int32_t h = 0, v = 0;
    GetOrigin(&h, &v);
    const SInt16 left = SInt16(frame_.left - h + 1), right = SInt16(frame_.right - h - 1);
    const SInt16 bottom = SInt16(frame_.bottom - v);
    // The old number must be wiped before a new one is drawn. With the frame's bottom at 50, the
    // strip runs from 35 to 48.
    const Rect band{SInt16(bottom - kLabelBand), left, SInt16(bottom - 2), right};
    EraseRect(&band);
    // The font is set before TextWidth is called, or the measured widths would belong to another
    // font.
    TextFont(0);
    const short minimum = GetMinValue(), maximum = GetMaxValue(), value = cachedValue_;
    Str255 minimumText, maximumText, valueText;
    NumToString(minimum, minimumText);
    NumToString(maximum, maximumText);
    NumToString(value, valueText);
    const SInt16 baseline = SInt16(bottom - 5);
    const SInt16 minimumWidth = TextWidth(minimumText + 1, 0, minimumText[0]);
    const SInt16 maximumWidth = TextWidth(maximumText + 1, 0, maximumText[0]);
    MoveTo(left, baseline);
    DrawText(minimumText + 1, 0, minimumText[0]);
    const SInt16 minimumEnd = SInt16(left + minimumWidth + 2);
    const SInt16 maximumX = SInt16(right - 1 - maximumWidth);
    MoveTo(maximumX, baseline);
    DrawText(maximumText + 1, 0, maximumText[0]);
    SInt16 underlineFrom = left, underlineTo = SInt16(left + minimumWidth);
    // A value at either end gets no label of its own: the minimum or maximum label is underlined
    // in its place.
    if (value > minimum && value < maximum) {
        const SInt16 width = TextWidth(valueText + 1, 0, valueText[0]);
        // Centres the number under the thumb. With left 1, scale 2.0, minimum 0, value 50 and a
        // label 14 wide, x is 100 + 1 + 11 - 7 = 105.
        std::int32_t x = std::int32_t(std::trunc(double(value - minimum) * scale_ + left + 11 - width / 2));
        // Keeps two pixels clear of the minimum label, then of the maximum label. The second limit
        // wins when there is no room for both.
        x = std::max<std::int32_t>(x, minimumEnd);
        x = std::min<std::int32_t>(x, right - 1 - maximumWidth - 2 - width);
        MoveTo(SInt16(x), baseline);
        DrawText(valueText + 1, 0, valueText[0]);
        underlineFrom = SInt16(x);
        underlineTo = SInt16(x + width);
    } else if (value >= maximum) {
        underlineFrom = maximumX;
        underlineTo = SInt16(maximumX + maximumWidth);
    }
    MoveTo(underlineFrom, SInt16(bottom - 4));
    LineTo(underlineTo, SInt16(bottom - 4));
    ::SetPort(saved);
}

// ---- colour clicker ------------------------------------------------------------------------

void CColorClicker::InitColorClicker(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                     std::int32_t h, std::int32_t v)
{
    InitPopupMenu(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed, kNoLabel, kColorMenuID, nullptr);
    SetAcceptsClicks(true);
    colorIndex_ = 0;
    colorCommand_ = 1030;
}

void CColorClicker::SetColorIndex(std::int32_t index)
{
    if (index < 0 || index > 7)
        index = 0;
    colorIndex_ = index;
    // The command is looked up from the index so that the pair agrees, and the menu's selection
    // follows it.
    colorCommand_ = ColorIndexInfo(index).command;
    SelectItemByCommand(colorCommand_);
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    DrawNow(&frame);
}

void CColorClicker::HandleClick(Point where, EventModifiers, UInt32)
{
    if (!menu_)
        return;
    // The marks of all the colour commands are cleared before the current one is checked, so an
    // earlier choice does not stay marked.
    if (gBetterBartender) {
        gBetterBartender->EnableCommands(ColorCommandList());
        gBetterBartender->UncheckCommands(ColorCommandList());
    }
    if (gBartender)
        gBartender->CheckCommand(colorCommand_, true);
    (void)where;
    long command = 0;
    // When the menu is closed without a choice, the old colour and command stay.
    if (PopUpManagedMenu(&command) && command != 0) {
        colorCommand_ = command;
        colorIndex_ = ColorIndexFromCommand(command);
    }
    Prepare();
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    Draw(&frame);
}

void CColorClicker::Draw(const Rect*)
{
    PenNormal();
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    FrameRect(&frame);
    Rect swatch = frame;
    // The right 11 pixels are left for the icon: a frame from 0 to 40 gets a swatch from 3 to 26.
    swatch.right = SInt16(swatch.right - 11);
    InsetRect(&swatch, 3, 3);
    ForeColor(ColorIndexInfo(colorIndex_).quickDrawColor);
    PaintRect(&swatch);
    // Back to black before the icon and the frame, which would otherwise be drawn in the swatch's
    // colour.
    ForeColor(blackColor);
    DrawSmallIcon(198, 2, Point{3, SInt16(frame.right - 11)});
    FrameRect(&frame);
}
