// The trace display settings a fragment keeps while it is loaded: the vertical scale its plots
// last used (0: never set), a shift in samples per channel (A, C, G, T) and which channels are
// hidden. Every plot of the fragment reads the same settings, so a shift made in one plot shows in
// all of them. They are not stored in the project: they go when the item goes.
#pragma once

#include <array>
#include <cstdint>

class CPersistentAlignment;

struct TraceDisplaySettings {
    std::int16_t verticalScale = 0;
    std::array<std::int16_t, 4> shifts{};
    std::array<bool, 4> hidden{};
};

// The item's settings, made with the defaults on first use; the reference stays valid until the
// item is deleted.
TraceDisplaySettings& TraceSettingsOf(CPersistentAlignment& item);
// How many items hold settings (for tests: deleted items hold none).
std::size_t CountItemsWithTraceSettings();
