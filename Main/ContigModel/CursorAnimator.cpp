/*
 * Copies cursor images out of resources and then switches between the copies as ticks pass. Spin
 * and LoadAnimation share the time of the last change, so a picture set by Spin also holds back
 * the next step of LoadAnimation. SetCursorKind and ShowArrow put the kind back to 0, which makes
 * the next Spin start over at its first frame. LoadAnimation keeps its frames and its place in
 * them until another id is loaded.
 */
#include "Main/ContigModel/CursorAnimator.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr std::int16_t kFirstSpinFrame = 500;
constexpr std::int16_t kLastSpinFrame = 507;
constexpr std::uint32_t kSpinInterval = 60;

// A frame whose 'CURS' is missing stays an empty image, which shows as the arrow.
Cursor CopyCursor(SInt16 id)
{
    Cursor image{};
    if (CursHandle handle = GetCursor(id); handle && *handle)
        image = **handle;
    return image;
}

struct Animator {
    // System cursors 1 and 4, then the spinning frames 500-507.
    std::array<Cursor, 10> kept{};
    std::vector<Cursor> frames;
    std::int16_t animationId = 0;
    std::int16_t frameIndex = 0;
    std::int16_t kind = 0;
    std::uint32_t lastChange = 0;

    Animator()
    {
        kept[0] = CopyCursor(iBeamCursor);
        kept[1] = CopyCursor(watchCursor);
        // Frame 500 goes to slot 2 and frame 507 to slot 9, the last of the ten; Spin finds them
        // again by the same offset.
        for (std::int16_t frame = kFirstSpinFrame; frame <= kLastSpinFrame; ++frame)
            kept[std::size_t(2 + frame - kFirstSpinFrame)] = CopyCursor(frame);
    }
    void Changed(std::int16_t newKind)
    {
        kind = newKind;
        lastChange = TickCount();
    }
};

std::unique_ptr<Animator> gAnimator;

// The frame ids of an 'acur': a 16-bit count, a spare word, then an id and a spare word a frame.
// Empty when the resource is missing or shorter than its count says.
std::vector<SInt16> ReadAnimation(std::int16_t id)
{
    Handle resource = GetResource(FOUR_CHAR_CODE("acur"), id);
    if (!resource || !*resource)
        return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(*resource);
    const std::int64_t size = GetHandleSize(resource);
    if (size < 4)
        return {};
    // The count is signed, so a stored value with its top bit set turns negative and is refused
    // below. A count of 8 needs 4 + 4 * 8 = 36 bytes.
    const std::int64_t count = std::int16_t((bytes[0] << 8) | bytes[1]);
    if (count <= 0 || 4 + 4 * count > size)
        return {};
    std::vector<SInt16> ids;
    for (std::int64_t frame = 0; frame < count; ++frame) {
        // Entries are big-endian and follow the 4-byte head: the id of frame 1 is in bytes 8 and
        // 9.
        const std::uint8_t* entry = bytes + 4 + 4 * frame;
        ids.push_back(SInt16((entry[0] << 8) | entry[1]));
    }
    return ids;
}

} // namespace

namespace CursorAnimator {

void Create()
{
    if (!gAnimator)
        gAnimator = std::make_unique<Animator>();
}

void Dispose()
{
    gAnimator.reset();
}

std::int16_t CurrentKind()
{
    return gAnimator ? gAnimator->kind : 0;
}

void SetCursorKind(std::int16_t kind)
{
    if (!gAnimator)
        return;
    if (kind == 0) {
        InitCursor();
    } else if (kind == 1) {
        SetCursor(&gAnimator->kept[0]);
    } else if (kind != watchCursor && kind != kFirstSpinFrame) {
        CursHandle handle = GetCursor(kind);
        if (handle && *handle)
            SetCursor(*handle);
        else
            InitCursor();
    }
    gAnimator->Changed(0);
}

void ShowArrow()
{
    if (!gAnimator)
        return;
    InitCursor();
    gAnimator->Changed(0);
}

void Spin()
{
    if (!gAnimator)
        return;
    Animator& animator = *gAnimator;
    if (animator.kind < kFirstSpinFrame || animator.kind > kLastSpinFrame) {
        // Called once as a spin starts, not for each frame: ShowCursor is counted and undoes one
        // HideCursor.
        ShowCursor();
        SetCursor(&animator.kept[2]);
        animator.Changed(kFirstSpinFrame);
        return;
    }
    // The unsigned subtraction stays right when the tick count wraps past zero. With the last
    // change at tick 1000, tick 1060 still returns and tick 1061 moves on.
    if (TickCount() - animator.lastChange <= kSpinInterval)
        return;
    const std::int16_t next = animator.kind == kLastSpinFrame ? kFirstSpinFrame : std::int16_t(animator.kind + 1);
    SetCursor(&animator.kept[std::size_t(2 + next - kFirstSpinFrame)]);
    animator.Changed(next);
}

std::uint32_t LoadAnimation(std::int16_t id, std::uint32_t intervalTicks)
{
    if (!gAnimator)
        return 0;
    Animator& animator = *gAnimator;
    if (id != animator.animationId || animator.frames.empty()) {
        // The new frames are built aside and replace the old ones only when complete, so a missing
        // or malformed resource leaves the loaded animation as it was.
        const std::vector<SInt16> ids = ReadAnimation(id);
        if (ids.empty())
            return 0;
        std::vector<Cursor> frames;
        for (const SInt16 frame : ids)
            frames.push_back(CopyCursor(frame));
        animator.frames = std::move(frames);
        animator.kind = ids.front();
        animator.animationId = id;
        animator.frameIndex = 0;
    }
    const auto count = std::int16_t(animator.frames.size());
    if (animator.frameIndex >= 0 && animator.frameIndex < count) {
        if (TickCount() - animator.lastChange <= intervalTicks)
            return TickCount();
        animator.frameIndex = std::int16_t((animator.frameIndex + 1) % count);
    } else {
        animator.frameIndex = 0;
    }
    SetCursor(&animator.frames[std::size_t(animator.frameIndex)]);
    animator.lastChange = TickCount();
    return animator.lastChange;
}

} // namespace CursorAnimator
