// The horizontal wheel, which the classic event record has no kind for: the screen posts each
// movement over a window as an operating-system event of its own (top byte of the message
// horizontalWheelMessage), the signed number of notches in the message's low 16 bits, positive
// when the wheel turned left (the view moves towards its start). The vertical wheel is not posted
// this way: it arrives as the arrow keys of the scroll bars.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>

constexpr UInt32 horizontalWheelMessage = 0xFB;

constexpr UInt32 HorizontalWheelEventMessage(int notches)
{
    return (horizontalWheelMessage << 24) | UInt32(std::uint16_t(std::int16_t(notches)));
}

constexpr int HorizontalWheelNotches(UInt32 message) { return std::int16_t(std::uint16_t(message & 0xFFFF)); }
