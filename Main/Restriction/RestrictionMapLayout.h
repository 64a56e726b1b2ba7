// The geometry and texts of a linear restriction map, from a site list: the cut labels of a bar,
// their stacking so that none overlaps, the name label of an enzyme's row, the list of its cut
// positions or fragment sizes, and the summary text under the map. The map pane draws them; the
// texts are also what its Copy puts on the clipboard.
//
// Text is measured through TextMeasure, so the same layout serves the screen (the pane's font) and
// the tests (fixed widths). Positions are shown through PositionText, which the item gives (its
// numbering, circular numbering included, with or without thousands separators).
//
// The pane that draws them is CLinearRPane, which also lays out and draws the feature track under
// the map itself.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A coordinate held to the 16 bits a rectangle keeps.
std::int16_t Clamp16(std::int64_t value);

class CRestEnzMgr;
class CRestSiteList;

enum : std::int32_t { kCutLabel = 0, kNameLabel = 3 };
enum : std::uint8_t { kLabelSelected = 1, kLabelNotClickable = 2 };

struct MapLabel {
    std::string text; // at most 23 characters
    Rect rect{};
    std::int32_t kind = kCutLabel;
    std::uint8_t flags = 0;
    std::string name; // the enzyme's upper-cased name; "xxxx" for the start marker
    std::int32_t position = 0;
    std::int32_t fragmentLength = 0;
    Point anchor{};
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual std::int16_t Width(const std::string& text) const = 0;
    virtual std::int16_t LineHeight() const = 0; // ascent + descent + leading
};

// The text of the base whose 0-based index is given (the last base before a cut).
using PositionText = std::function<std::string(std::int32_t baseIndex, bool withSeparators)>;
// Plain 1-based numbers, with commas from 1,000 on when asked.
std::string PlainPositionText(std::int32_t baseIndex, bool withSeparators);

struct MapLabelOptions {
    bool withNames = true;     // "EcoRI (500)" rather than "(500)"
    bool fragmentMode = false; // fragment sizes instead of positions
    bool textListStyle = false; // style 2: fragments ordered by size
    std::int32_t sequenceLength = 0;
};

// The labels of the entries (all of the site list's entries, or the one given by index) over a
// bar: in position order when all are made. Labels stand 15 pixels above the row; a list that
// would hold 32768 labels or more is emptied and tooLarge set. Returns the rightmost label edge
// (at least the row's right).
std::int16_t MakeMapLabels(const CRestSiteList& sites, const CRestEnzMgr& manager, std::int32_t entryIndex,
                           std::vector<MapLabel>& labels, const Rect& row, const MapLabelOptions& options,
                           const TextMeasure& measure, const PositionText& positionText, bool& tooLarge);

// Stacks the labels (from the last to the first) in up to 800 rows above the row so that labels
// in a row keep 5 pixels apart; row 799 takes whatever does not fit. Returns the topmost top;
// labelBounds becomes the union of the labels.
std::int16_t StackMapLabels(std::vector<MapLabel>& labels, const Rect& row, Rect& labelBounds);

// "EcoRI (3)": the enzyme's name and its number of cuts, at the baseline; none for an unknown name.
bool MakeNameLabel(const std::string& enzymeName, std::int32_t cutCount, const CRestEnzMgr& manager,
                   std::int16_t baseline, const TextMeasure& measure, MapLabel& label);

// The cut positions of a row's labels joined by ", " (or, in fragment mode, the fragment sizes
// joined by " + ", zero-length fragments left out), as Copy writes them.
std::string PositionListText(const std::vector<MapLabel>& rowLabels, bool fragmentMode, const PositionText& positionText);

// The summary under the map as Copy writes it (lines end in a carriage return): what is mapped,
// the fragment note, and the lists of cutters not mapped, cutters (style 0) and non-cutters, each
// name in the table's letter case, at most 32 characters, joined by ", " and " & ".
std::string SummaryText(const CRestSiteList& sites, const CRestEnzMgr& manager, bool fragmentMode, std::int32_t style);
