// The 71 built-in feature keys, in display order, with their display styles: the rows of the
// preference table's default feature-key list, and (each display name replaced by its key name)
// the default text of the older "CurrentFeatureKeys" list.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct DefaultFeatureKeyRow {
    const char* name;
    std::uint16_t level;
    const char* displayName;
    std::int32_t color = 0;
    std::int32_t alsoShow = 0;
    bool underline = false;
    bool invertCase = false;
    bool display = false;
};

std::span<const DefaultFeatureKeyRow> DefaultFeatureKeyRows();

// The rows in the older text form: per key its name, level, colour, alsoShow, underline,
// invertCase, display and display name (here the name again), each followed by one blank, with
// the blanks inside names written as 0x07.
std::string DefaultCurrentFeatureKeysText();
