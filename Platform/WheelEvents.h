// The wheel, which the classic event record has no kind for: the screen posts each movement over a
// window as an operating-system event of its own (top byte of the message horizontalWheelMessage
// or verticalWheelMessage), the signed number of notches in the message's low 16 bits, positive
// when the wheel turned left or away from the person (the view moves towards its start). The
// switchboard hands the movement to the application's event target (Platform/UI/EventTargets.h),
// and what no handler takes scrolls as before: the vertical wheel as the arrow keys of the scroll
// bars, one a notch.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>

constexpr UInt32 horizontalWheelMessage = 0xFB;
constexpr UInt32 verticalWheelMessage = 0xFC;

constexpr UInt32 HorizontalWheelEventMessage(int notches)
{
    return (horizontalWheelMessage << 24) | UInt32(std::uint16_t(std::int16_t(notches)));
}

constexpr UInt32 VerticalWheelEventMessage(int notches)
{
    return (verticalWheelMessage << 24) | UInt32(std::uint16_t(std::int16_t(notches)));
}

// Either axis' notches.
constexpr int WheelNotches(UInt32 message) { return std::int16_t(std::uint16_t(message & 0xFFFF)); }
constexpr int HorizontalWheelNotches(UInt32 message) { return std::int16_t(std::uint16_t(message & 0xFFFF)); }
