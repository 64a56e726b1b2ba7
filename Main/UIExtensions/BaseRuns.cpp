/*
 * Draws a run of letters from parallel arrays, one cell each, starting at the port's pen. The
 * preferences and colours are fetched before the loop, each letter's bytes are gathered into an
 * attribute record, and the cell routine paints it through the caller's device or a plain one.
 * Preferences come from an installed reader, or from one shared stored set when there is none.
 */
#include "Main/UIExtensions/BaseRuns.h"

#include "Platform/UI/Quickdraw.h"

namespace {

constexpr unsigned char kSpace = 32, kNonBreakingSpace = 0xCA;

// Puts the port's mode, face and colour back however the drawing ends.
class PortTextState {
public:
    PortTextState()
    {
        GrafPtr port = nullptr;
        ::GetPort(&port);
        mode_ = port ? port->txMode : SInt16(srcOr);
        GetForeColor(&fore_);
    }
    ~PortTextState()
    {
        TextMode(mode_);
        // The face becomes normal whatever it was on entry; only the mode and the colour were
        // saved.
        TextFace(normal);
        RGBForeColor(&fore_);
    }
    PortTextState(const PortTextState&) = delete;
    PortTextState& operator=(const PortTextState&) = delete;

private:
    SInt16 mode_ = srcOr;
    RGBColor fore_{0, 0, 0};
};

// A null array reads as zeros, so a caller can leave out attributes it does not have.
std::uint8_t At(const std::uint8_t* bytes, std::int16_t index) { return bytes ? bytes[index] : 0; }

} // namespace

// The reference gives access to the stored set itself, so a change shows in the next run unless a
// reader is installed.
BaseDrawPreferences& BaseDrawPreferenceValues()
{
    static BaseDrawPreferences values;
    return values;
}

namespace {
BaseDrawPreferenceReader gBaseDrawReader = nullptr;
}

void SetBaseDrawPreferenceReader(BaseDrawPreferenceReader reader) { gBaseDrawReader = reader; }

BaseDrawPreferences CurrentBaseDrawPreferences()
{
    return gBaseDrawReader ? gBaseDrawReader() : BaseDrawPreferenceValues();
}

void GetBaseDrawColors(BaseDrawColors* colors)
{
    if (!colors)
        return;
    const BaseDrawPreferences p = CurrentBaseDrawPreferences();
    colors->low = p.lowConfidence;
    colors->medium = p.mediumConfidence;
    colors->high = p.highConfidence;
    colors->yellow = RGBColor{0xFF00, 0xFF00, 0x3300};
    colors->highlight = p.highlight;
}

void DrawBaseCharacters(const unsigned char* letters, const std::uint8_t* baseAttributes, const std::uint8_t* styles,
                        const std::uint8_t* colorIndexes, std::int16_t count, std::int16_t cellWidth,
                        const std::uint8_t* highlights, GraphicDevice* device)
{
    if (!letters || count <= 0)
        return;
    // This must stand before the mode change below, or it would save the new mode instead of the
    // caller's.
    PortTextState restore;
    TextMode(srcOr);
    const bool displayColors = CurrentBaseDrawPreferences().colorIndexBackgrounds;
    GraphicDevice plain;
    GraphicDevice& drawer = device ? *device : plain;
    GrafPtr port = nullptr;
    ::GetPort(&port);
    GlyphCell cell;
    // The pen is read before any letter is drawn, since drawing moves it; from here on the cell
    // alone tracks the position.
    InitGlyphCell(cell, port ? port->pnLoc : Point{0, 0}, cellWidth);
    BaseDrawColors colors;
    GetBaseDrawColors(&colors);
    for (std::int16_t i = 0; i < count; ++i) {
        const unsigned char letter = letters[i];
        // Zero and both kinds of space paint nothing, not even a highlight, yet the cell still
        // advances so that later letters keep their columns.
        if (letter != 0 && letter != kSpace && letter != kNonBreakingSpace) {
            BaseCellAttributes attributes;
            attributes.letter = letter;
            attributes.style = At(styles, i);
            // The index byte is signed: 0xFF gives -1, not 255.
            attributes.colorIndex = static_cast<std::int8_t>(At(colorIndexes, i));
            attributes.attributes = At(baseAttributes, i);
            attributes.highlight = At(highlights, i);
            attributes.displayColors = displayColors;
            DrawBaseCell(attributes, cell, colors, drawer);
        }
        NextGlyphCell(cell);
    }
}
