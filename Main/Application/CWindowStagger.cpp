/*
 * Chooses where the next window opens: at a remembered frame if one is set, otherwise at the next
 * step of a diagonal cascade below the menu bar. One shared record holds both, and Create must run
 * before Get yields anything but null. GetNextRect only looks at the coming frame, while placing a
 * window uses it up.
 */
#include "Main/Application/CWindowStagger.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/ApplicationResources.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <memory>

namespace {

std::unique_ptr<CWindowStagger>& Record()
{
    static std::unique_ptr<CWindowStagger> record;
    return record;
}

constexpr SInt16 kFirstH = 5;
constexpr SInt16 kFirstBelowMenuBar = 74;

} // namespace

void CWindowStagger::Create()
{
    // An existing record is kept, so repeated calls do not restart the cascade.
    if (Record())
        return;
    Record() = std::make_unique<CWindowStagger>();
    Record()->Reset();
}

void CWindowStagger::Destroy() { Record().reset(); }

CWindowStagger* CWindowStagger::Get() { return Record().get(); }

// Restarts the cascade and reloads the default size; a remembered frame stays pending.
void CWindowStagger::Reset()
{
    step_ = 1;
    nextH_ = kFirstH;
    nextV_ = SInt16(Platform::kMenuBarHeight + kFirstBelowMenuBar);
    defaultWidth_ = kDefaultWidth;
    defaultHeight_ = kDefaultHeight;
    // The template is read from the file again: a copy in memory may have been changed.
    if (Handle loaded = Get1ApplicationResource(FOUR_CHAR_CODE("WIND"), 2009)) {
        ReleaseResource(loaded);
        if (Handle fresh = Get1ApplicationResource(FOUR_CHAR_CODE("WIND"), 2009)) {
            // The template starts with its bounds as four big-endian words: top, left, bottom,
            // right. Bounds of 40, 10, 340, 510 give a width of 500 and a height of 300. A short
            // or empty template leaves the constants in force.
            if (GetHandleSize(fresh) >= 8) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(*fresh);
                auto word = [bytes](int at) { return SInt16((bytes[at] << 8) | bytes[at + 1]); };
                const SInt16 width = SInt16(word(6) - word(2)), height = SInt16(word(4) - word(0));
                if (width > 0 && height > 0) {
                    defaultWidth_ = width;
                    defaultHeight_ = height;
                }
            }
            ReleaseResource(fresh);
        }
    }
}

void CWindowStagger::SetNextRect(const Rect& rect) { remembered_ = rect; }

Rect CWindowStagger::GetNextRect() const
{
    if (!EmptyRect(&remembered_))
        return remembered_;
    return Rect{nextV_, nextH_, SInt16(nextV_ + defaultHeight_), SInt16(nextH_ + defaultWidth_)};
}

void CWindowStagger::Advance()
{
    // The step counts from 1, so kCycle windows get distinct positions before the first one comes
    // round again.
    if (step_ >= kCycle) {
        step_ = 1;
        nextH_ = kFirstH;
        nextV_ = SInt16(Platform::kMenuBarHeight + kFirstBelowMenuBar);
    } else {
        ++step_;
        nextH_ = SInt16(nextH_ + 8);
        nextV_ = SInt16(nextV_ + 16);
    }
}

void CWindowStagger::Place(CWindow& window, bool resizeInCascade)
{
    if (EmptyRect(&remembered_)) {
        window.MoveTo(nextH_, nextV_);
        if (resizeInCascade)
            window.ChangeSize(defaultWidth_, defaultHeight_);
        Advance();
        return;
    }
    // A remembered frame serves one window only: it sets the size even when resizeInCascade is
    // false, and the cascade does not advance.
    const Rect rect = remembered_;
    remembered_ = Rect{0, 0, 0, 0};
    window.MoveTo(rect.left, rect.top);
    window.ChangeSize(SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top));
}

void CWindowStagger::PlaceAndSizeWindow(CWindow& window) { Place(window, true); }
void CWindowStagger::PlaceWindow(CWindow& window) { Place(window, false); }

// The item's own frame counts only when it is non-empty and on screen. It then stays pending until
// a window is placed.
Rect EditorFrameFor(CPersistentAlignment& item)
{
    CWindowStagger::Create();
    CWindowStagger& stagger = *CWindowStagger::Get();
    const Rect remembered = item.GetWindowFrame();
    if (!EmptyRect(&remembered) && IsRectOnScreen(remembered))
        stagger.SetNextRect(remembered);
    return stagger.GetNextRect();
}
