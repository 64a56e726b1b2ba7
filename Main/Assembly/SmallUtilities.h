// Small helpers of the windows: type-ahead selection in item lists, byte moves, fitting a
// rectangle into another keeping its proportions, separators in sequence text, and packing flags.
//
// Justified text lines are drawn by TextWidth.h.
#pragma once

#include "Platform/Processes.h"

#include <cstdint>

// A length byte followed by the characters. Answers true when the buffer changed.
bool TypeSelectKey(std::uint8_t maximum, std::uint8_t* buffer, std::uint32_t& lastKeyTicks, char character,
                   std::uint32_t nowTicks, std::uint32_t doubleClickTicks);

void ZeroBytes(void* buffer, std::int32_t length);
void CopyBytes(const void* source, void* destination, std::int32_t length);

struct UtilityRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    bool operator==(const UtilityRect&) const = default;
};
// The rectangle becomes the target, inset to keep its own proportions, centred.
void FitRectKeepingAspect(UtilityRect& rectangle, const UtilityRect& target);

// One separator after every `group` characters (none at the end), in place; the buffer must hold
// n + (n - 1) / group bytes. Without a buffer only the new length is computed.
std::int32_t InsertSeparators(char* buffer, std::int32_t length, std::int32_t group, char separator);

// Bit 31 for the first flag, down to bit 20 for the twelfth.
std::uint32_t PackFlags(const bool (&flags)[12]);
// Set bits among bits 8, 9, 11 and 12 of an option word.
std::int32_t CountOptionBits(std::uint16_t options);

// Launches the application file (the application menu's tool items): continue, no file flags,
// minimum memory, no switch, no background daemon. The serial number is zeroed first and filled
// on success; otherwise the launch call's result code is answered.
OSErr LaunchApplicationFile(const FSSpec& application, ProcessSerialNumber& process);
