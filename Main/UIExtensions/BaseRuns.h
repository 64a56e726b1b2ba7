// Runs of base letters drawn one fixed-width cell per base from the pen position, each cell with
// its own style, colour index, confidence and highlight attributes, in the colours the
// preferences give.
//
// The colours come from the preference table (Main/Preferences, above this library), which
// installs its reader when it gets a user store. Without a reader, and for the two values that
// table does not hold (the highlight colour of "HighlighterSettings" and the colour-index switch),
// the process-wide record BaseDrawPreferenceValues() is used, filled with the stores' defaults.
#pragma once

#include "Main/UIExtensions/BaseCells.h"

#include <cstdint>

struct BaseDrawPreferences {
    RGBColor lowConfidence{0x2500, 0x5C00, 0xB900};    // "LowConfidenceColor"
    RGBColor mediumConfidence{0x9998, 0xCCCB, 0xFFFE}; // "MediumConfidenceColor"
    RGBColor highConfidence{0xCCCB, 0xFFFE, 0xFFFE};   // "HighConfidenceColor"
    RGBColor highlight{0x8A00, 0x2B00, 0xE200};        // the colour of "HighlighterSettings"
    bool colorIndexBackgrounds = true; // bases may be painted in their colour index
};

BaseDrawPreferences& BaseDrawPreferenceValues();

// The reader answers the values to draw with at the moment; null goes back to the record.
using BaseDrawPreferenceReader = BaseDrawPreferences (*)();
void SetBaseDrawPreferenceReader(BaseDrawPreferenceReader reader);
// What the reader answers, or the record without one.
BaseDrawPreferences CurrentBaseDrawPreferences();

// The letter drawing takes the coloured-backgrounds switch from the process-wide record; a pane
// gives it its own for one drawing only, so that other windows keep what they draw with.
class BaseBackgroundsForDrawing {
public:
    explicit BaseBackgroundsForDrawing(bool on) : saved_(BaseDrawPreferenceValues().colorIndexBackgrounds)
    {
        BaseDrawPreferenceValues().colorIndexBackgrounds = on;
    }
    ~BaseBackgroundsForDrawing() { BaseDrawPreferenceValues().colorIndexBackgrounds = saved_; }
    BaseBackgroundsForDrawing(const BaseBackgroundsForDrawing&) = delete;
    BaseBackgroundsForDrawing& operator=(const BaseBackgroundsForDrawing&) = delete;

private:
    bool saved_;
};

void GetBaseDrawColors(BaseDrawColors* colors);

// Draws count letters from the pen position, one cell of cellWidth each; letters 0, space and
// the non-breaking space (0xCA) leave their cell untouched. Each attribute array may be null
// (0 for every base). Colour indexes are signed bytes. The port's text mode and foreground
// colour are restored and its face set to plain afterwards, also when drawing throws. A null
// device draws into the current port.
void DrawBaseCharacters(const unsigned char* letters, const std::uint8_t* baseAttributes, const std::uint8_t* styles,
                        const std::uint8_t* colorIndexes, std::int16_t count, std::int16_t cellWidth,
                        const std::uint8_t* highlights, GraphicDevice* device = nullptr);
