/*
 * Draws one key of a code and takes a new one from the keyboard. A click makes the field the
 * target; HandleKeyDown then filters the key by mode_, asks the ambiguity set which code owns it,
 * and either reports a conflict, hands a key or command on, beeps, or stores the key and
 * invalidates the frame. ownCode_ is the code the field edits, so that code's own key is not a
 * conflict. SetKey replaces the key and the owning code together and redraws at once.
 */
#include "Main/SequenceEditor/CEditChar.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Framework/CCollaborator.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include <cctype>
#include <string>

namespace {

constexpr long kColours[8] = {blackColor, whiteColor, redColor, greenColor, blueColor, cyanColor, magentaColor, yellowColor};
constexpr std::uint8_t kFirstFunctionKeyCode = 96, kLastFunctionKeyCode = 122;

} // namespace

void CEditChar::InitEditChar(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v, CAmbiguityMgr* set, std::uint8_t character, std::int32_t mode)
{
    InitPane(enclosure, supervisor, width, height, h, v, kSizeFixedLeft, kSizeFixedTop);
    SetAcceptsClicks(true);
    set_ = set;
    character_ = character;
    mode_ = mode;
}

void CEditChar::DrawNowErasing()
{
    if (!IsShown())
        return;
    Prepare();
    const Rect whole{0, 0, SInt16(height_), SInt16(width_)};
    Draw(&whole);
}

void CEditChar::SetKey(std::uint8_t character, std::uint8_t keyCode, std::int16_t ownCode)
{
    character_ = character;
    keyCode_ = keyCode;
    ownCode_ = ownCode;
    DrawNowErasing();
}

void CEditChar::GetKey(std::uint8_t* character, std::uint8_t* keyCode) const
{
    if (character)
        *character = character_;
    if (keyCode)
        *keyCode = keyCode_;
}

bool CEditChar::BecomeTarget(bool become)
{
    const bool done = CPane::BecomeTarget(become);
    // The highlight follows the target at once.
    if (done)
        DrawNowErasing();
    return done;
}

// Measured from the bottom right corner, so the cap keeps its size of 24 by 15 whatever the
// pane's: a pane 60 wide and 24 high gives left 33, top 5, right 57 and bottom 20.
Rect CEditChar::KeyCapRect() const
{
    return Rect{SInt16(height_ - 19), SInt16(width_ - 27), SInt16(height_ - 4), SInt16(width_ - 3)};
}

void CEditChar::Draw(const Rect* area)
{
    (void)area;
    const Rect frame{0, 0, SInt16(height_), SInt16(width_)};
    if (mode_ == kLetterMode) {
        TextFont(4);
        TextSize(kLetterSize);
        TextFace(normal);
        EraseRoundRect(&frame, kCorner, kCorner);
        // Masked to stay inside the eight colours: an index of 9 draws with entry 1.
        ForeColor(kColours[colourIndex_ & 7]);
        // A square field starts its letter at a fixed 8, any other centres it: 40 wide with a
        // letter 14 wide starts at 13.
        const SInt16 left = height_ == width_ ? SInt16(8) : SInt16((width_ - CharWidth(character_)) / 2);
        MoveTo(left, SInt16(height_ - 4));
        DrawChar(character_);
        ForeColor(blackColor);
        FrameRoundRect(&frame, kCorner, kCorner);
    } else {
        TextSize(kKeySize);
        const Rect cap = KeyCapRect();
        Rect inside = cap;
        InsetRect(&inside, 1, 1);
        EraseRect(&inside);
        FrameRoundRect(&cap, kCorner, kCorner);
        // A short shadow right and below gives the cap an edge.
        MoveTo(SInt16(cap.left + 2), cap.bottom);
        LineTo(SInt16(cap.right - 2), cap.bottom);
        MoveTo(cap.right, SInt16(cap.top + 2));
        LineTo(cap.right, SInt16(cap.bottom - 2));
        if (character_ != 0 || keyCode_ != 0) {
            const std::string name = CAmbiguityMgr::KeyDisplayName(character_, keyCode_);
            Str255 text;
            text[0] = std::uint8_t(name.size());
            std::copy(name.begin(), name.end(), text + 1);
            MoveTo(SInt16(cap.left + 3), SInt16(cap.bottom - 3));
            DrawString(text);
        }
    }
    if (gTarget == this) {
        Rect highlight = frame;
        InsetRect(&highlight, 1, 1);
        InvertRoundRect(&highlight, kCorner, kCorner);
    }
}

void CEditChar::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)drawingPoint, (void)modifiers, (void)when;
    (void)BecomeTarget(true);
}

void CEditChar::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    auto typed = static_cast<unsigned char>(character);
    if (typed == kDeleteCharCode || typed == kBackspaceCharCode) {
        // Clearing keys turn into a blank, which the conflict test below lets through.
        typed = ' ';
    } else if (typed == kTabCharCode || typed == kReturnCharCode || typed == kEscapeCharCode ||
               (typed >= kLeftArrowCharCode && typed <= kDownArrowCharCode)) {
        if (nextHandler_)
            nextHandler_->HandleKeyDown(character, keyCode, event);
        return;
    }
    if (mode_ == kKeyMode) {
        // Function keys are known by key code and may carry a character outside the accepted
        // range, so they skip the character test.
        const bool functionKey = keyCode >= kFirstFunctionKeyCode && keyCode <= kLastFunctionKeyCode &&
                                 CAmbiguityMgr::FunctionKeyNumber(keyCode) != 0;
        if (!functionKey && !(typed >= ' ' && typed <= 'z')) {
            SysBeep(1);
            return;
        }
    }
    // kUncheckedKeyMode passes this block by: the key is stored in the case typed and no owner is
    // looked for.
    if ((mode_ == kLetterMode || mode_ == kKeyMode) && set_) {
        typed = static_cast<unsigned char>(std::toupper(typed));
        std::uint8_t owner = 0;
        if (mode_ == kKeyMode) {
            owner = set_->CodeForKey(typed, keyCode);
        } else {
            const unsigned char current = static_cast<unsigned char>(std::toupper(character_));
            // The letter now in the field decides, not the one typed, so nothing replaces A, C, G
            // or T, not even a blank.
            if (current == 'A' || current == 'C' || current == 'G' || current == 'T') {
                if (nextHandler_)
                    nextHandler_->HandleCommand(cmdBaseLetterFixed);
                return;
            }
            owner = set_->CodeForLetter(typed);
        }
        // An owner of 0 counts as a free key. If the field edits code 3 and the set answers 3, the
        // key is accepted; an answer of 5 sends the notice and leaves the field as it was.
        if (owner != 0 && owner != ownCode_ && typed != ' ') {
            KeyConflict conflict{typed, keyCode, owner};
            NotifyObservers(kKeyConflictNotice, &conflict);
            return;
        }
    }
    character_ = typed;
    keyCode_ = keyCode;
    modifiers_ = event ? event->modifiers : 0;
    InvalidateFrame();
}
