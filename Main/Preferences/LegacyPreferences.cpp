/*
 * Holds the single process-wide set of preference values, created on first use, and looks up label
 * colours in a set by menu item.
 */
#include "Main/Preferences/LegacyPreferences.h"

LegacyPreferenceValues& LegacyPreferenceRecord()
{
    static LegacyPreferenceValues values;
    return values;
}

std::int32_t LabelColorTableEntry(const LegacyPreferenceValues& record, int menuItem)
{
    constexpr int kLastLabelItem = 3, kFirstNamedLabelItem = 4;
    if (menuItem == kLastLabelItem)
        return record.lastLabelColor;
    // Item 10 reads index 6, the last; item 11 falls through to 0.
    if (menuItem >= kFirstNamedLabelItem && menuItem < kFirstNamedLabelItem + int(record.labelColors.size()))
        return record.labelColors[std::size_t(menuItem - kFirstNamedLabelItem)];
    return 0;
}
