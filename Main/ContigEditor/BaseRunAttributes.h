// The attributes bases are drawn with in the contig editor's rows and the sequence window: the
// ambiguity set's colours while Colour Bases is on, the shown features' and the motif manager's
// styles (whose colours win), edited bases bold magenta (and lower case) and ambiguous ones
// underlined as the open project's display modes say. Both windows read the switches the same
// way, so a base looks alike in either.
#pragma once

#include <cstdint>
#include <vector>

class CAmbiguityMgr;
class CPersistentAlignment;
struct HeaderDisplayModes;

struct BaseDisplaySwitches {
    bool colourBases = false, features = false, motifs = false, ambiguityUnderline = false, editedMarks = false;
    bool editedLowerCase = false;
    // Display > Alternative Base Drawing: a base with a colour is drawn white (or black) on a cell
    // of its colour rather than as a letter of its colour on white.
    bool colouredBackgrounds = false;
};

// The project's display modes (ambiguity underlining A, edited-base marking B) as the application
// reads them from the open project's header; without a reader, the application's defaults for new
// projects. The ambiguity set whose colours Colour Bases paints: the open project's, or without a
// reader (or an answer) the default set.
using BaseDisplayModesReader = HeaderDisplayModes (*)();
using BaseColourSetReader = const CAmbiguityMgr* (*)();
void SetBaseDisplayModesReader(BaseDisplayModesReader reader);
void SetBaseColourSetReader(BaseColourSetReader reader);
HeaderDisplayModes CurrentBaseDisplayModes();
const CAmbiguityMgr& CurrentBaseColourSet();

// Whether the features are shown (Display > Show Features).
bool BaseFeaturesShown();
// The switches the preferences and the open project give.
BaseDisplaySwitches PreferredBaseDisplaySwitches();

// Styles: the low three bits a colour (1 also bold), 0x08 a lower-case letter, 0x80 underlined;
// colours are colour indexes (0 black ... 7 yellow). One byte each per base of [first, first +
// count), the range cut to the item's bases. Motifs are matched in a window of kMotifContext bases
// either side, so that a match cut by the run's ends still marks both of its parts.
struct BaseRunAttributes {
    std::vector<std::uint8_t> styles, colours;
};
inline constexpr std::int32_t kBaseMotifContext = 50;
BaseRunAttributes ComputeBaseRunAttributes(CPersistentAlignment& item, std::int32_t first, std::int32_t count,
                                           const BaseDisplaySwitches& on);
