// The busy cursor: long operations call Spin (or LoadAnimation) as often as they like and
// ShowArrow when they end; the picture changes only when enough ticks have passed, so the calls
// cost nothing inside tight loops. One process-wide animator, made at start-up and disposed at
// quit; every call before Create or after Dispose does nothing (LoadAnimation answers 0).
//
// Kinds: 0 no animation (the arrow), 500-507 the frame of the spinning cursor shown.
#pragma once

#include <cstdint>

namespace CursorAnimator {

void Create();
void Dispose();
// 0 the arrow, 1 the kept I-beam; 4 and 500 change nothing on screen; any other kind shows the
// 'CURS' of that id, or the arrow when there is none. The kind becomes 0 either way.
void SetCursorKind(std::int16_t kind);
void ShowArrow();
// Shows frame 500 when no spin is running, else the next frame once more than 60 ticks passed.
void Spin();
// Steps through the frames of the 'acur' resource `id`, one frame per `intervalTicks`. Answers
// the tick count, or 0 when the resource is missing, malformed or holds no frames (nothing
// changes then).
std::uint32_t LoadAnimation(std::int16_t id, std::uint32_t intervalTicks);
std::int16_t CurrentKind();

} // namespace CursorAnimator
