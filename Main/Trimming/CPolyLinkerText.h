// A polylinker field of the vector window: at most 250 characters of bases, with the bullet
// (Mac Roman 0xA5, typed as option-8) standing for an insertion site and kept as code 0. Typing or
// pasting past the limit shows caution alert 30600 and leaves the field as it was: a polylinker
// cut short without a word would screen for a different vector than the one the user meant.
#pragma once

#include "Main/SequenceEditor/CDnaText.h"

#include <cstdint>
#include <string>

inline constexpr std::uint8_t kInsertionSiteBullet = 0xA5;
inline constexpr SInt16 kPolylinkerTooLongAlert = 30600;

class CPolyLinkerText : public CDnaText {
public:
    static constexpr std::int32_t kLimit = 250;

    CPolyLinkerText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                    std::int32_t v);

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    std::string GetHelpText(Point drawingPoint) override;
    void PerformClipboardCommand(long command) override;
};
