/*
 * Works out one style byte and one colour byte for each base of a run, from switches gathered out
 * of the preferences and the open project's modes. The project's modes and colour set come through
 * two readers kept in file-wide pointers, with defaults standing in while none is set. The
 * computation paints in layers over a window wider than the run: colour set, features, motifs,
 * then edited and ambiguous marks. Later layers override the colours of earlier ones, so their
 * order matters, and the run itself is cut out only at the end.
 */
#include "Main/ContigEditor/BaseRunAttributes.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"

#include <algorithm>

namespace {

BaseDisplayModesReader gModes = nullptr;
BaseColourSetReader gColourSet = nullptr;

// A feature's or motif's style colour paints its bases over the ambiguity set's colours.
void TakeStyleColours(const std::vector<std::uint8_t>& styles, std::vector<std::uint8_t>& colours)
{
    // Colour bits of 0 mean the style has no colour, so what was painted before stays: style 0x85
    // sets colour 5, while 0x80, a bare underline, changes nothing.
    for (std::size_t k = 0; k < styles.size(); ++k)
        if (styles[k] & FeatureStyle::kColorMask)
            colours[k] = styles[k] & FeatureStyle::kColorMask;
}

} // namespace

// The reader is called afresh at each query and its answer is not kept; passing null brings the
// defaults back.
void SetBaseDisplayModesReader(BaseDisplayModesReader reader) { gModes = reader; }
void SetBaseColourSetReader(BaseColourSetReader reader) { gColourSet = reader; }

HeaderDisplayModes CurrentBaseDisplayModes() { return gModes ? gModes() : ApplicationDefaultDisplayModes(); }

const CAmbiguityMgr& CurrentBaseColourSet()
{
    const CAmbiguityMgr* project = gColourSet ? gColourSet() : nullptr;
    return project ? *project : *CAmbiguityMgr::Instance();
}

bool BaseFeaturesShown()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    // Without a preference manager features count as shown, whereas the other preference switches
    // stay off.
    return !preferences || preferences->Record().Byte(LegacyOffset::showOptionC) != 0;
}

BaseDisplaySwitches PreferredBaseDisplaySwitches()
{
    BaseDisplaySwitches on;
    const HeaderDisplayModes modes = CurrentBaseDisplayModes();
    on.editedLowerCase = modes.modeB == 2;
    if (CPreferenceMgr* preferences = ThePreferenceManager()) {
        const LegacyPreferenceFileRecord& record = preferences->Record();
        on.colourBases = record.Byte(LegacyOffset::showOptionA) != 0;
        on.motifs = record.Byte(LegacyOffset::showOptionB) != 0;
        on.colouredBackgrounds = record.Byte(LegacyOffset::showOptionD) != 0;
    }
    on.features = BaseFeaturesShown();
    on.ambiguityUnderline = modes.modeA != 0;
    // modeB 1 turns the marks off, 2 marks with lower case, and other values mark by colour alone.
    on.editedMarks = modes.modeB != 1;
    return on;
}

BaseRunAttributes ComputeBaseRunAttributes(CPersistentAlignment& item, std::int32_t first, std::int32_t count,
                                           const BaseDisplaySwitches& on)
{
    BaseRunAttributes out;
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    // The result is then empty, and a run past the end comes back shorter than asked, so callers
    // must go by the vectors' size, not by count.
    if (first < 0 || first >= length || count <= 0)
        return out;
    // Cutting count first keeps the sums below from overflowing on a huge count.
    count = std::min(count, length - first);
    // With length 1000, first 20 and count 100, the window is 0 to 170 and the run starts at its
    // index 20.
    const std::int32_t from = std::max(0, first - kBaseMotifContext), to = std::min(length, first + count + kBaseMotifContext);
    const auto window = std::size_t(to - from);
    std::vector<std::uint8_t> codes(window), styles(window, 0), colours(window, 0);
    (void)item.GetData()->ReadBases(codes.data(), from, to - from, false);
    if (on.colourBases) {
        const CAmbiguityMgr& set = CurrentBaseColourSet();
        // The set's 8 (black text) and 9 (none) paint no cell: only the eight named colours do.
        for (std::size_t k = 0; k < window; ++k)
            if (const std::uint8_t colour = set.GetColourIndex(codes[k]); colour <= 7)
                colours[k] = colour;
    }
    if (on.features && item.GetData()->IsFragment())
        if (CFeatureList* list = item.GetFeatureList(); list && list->CountFeatures() > 0) {
            bool anyTranslation = false;
            list->ApplyFeatureStyles(styles.data(), anyTranslation, from, to - from);
            TakeStyleColours(styles, colours);
        }
    if (on.motifs && TheMotifManager && ::AnyMotifDefined(TheMotifManager->GetRecord())) {
        // The editor's own layout: a motif's colour replaces the style's (a base no motif covers
        // keeps kNoMotif), its underline and lower case join the style's.
        constexpr std::uint8_t kNoMotif = 0xFF;
        // Cases start at 1 because 0 is what asks for lower case below; a base no motif touches
        // must keep its letter.
        std::vector<std::uint8_t> motifColours(window, kNoMotif), faces(window, 0), cases(window, 1);
        TheMotifManager->MarkMotifs(codes.data(), motifColours.data(), faces.data(), cases.data(), to - from);
        for (std::size_t k = 0; k < window; ++k) {
            if (motifColours[k] != kNoMotif)
                styles[k] = std::uint8_t((styles[k] & ~FeatureStyle::kColorMask) | motifColours[k]);
            if (faces[k] & 4)
                styles[k] |= FeatureStyle::kUnderline;
            if (cases[k] == 0)
                styles[k] |= FeatureStyle::kInvertCase;
        }
        // Taken a second time, since the motifs have just changed the colour bits in the styles.
        TakeStyleColours(styles, colours);
    }
    for (std::size_t k = 0; k < window; ++k) {
        const std::uint8_t code = codes[k];
        // An edited base carries the upper flag bit without the lower one.
        if (on.editedMarks && (code & 0xC0) == 0x80) {
            // The two arrays differ on purpose: the style gets 1 for bold, the colour 6 for
            // magenta. This must follow the last TakeStyleColours, which would turn the 6 into 1.
            // Style 0x85 becomes 0x81, or 0x89 with lower case.
            styles[k] = std::uint8_t((styles[k] & ~FeatureStyle::kColorMask) | 1 | (on.editedLowerCase ? 0x08 : 0));
            colours[k] = 6;
        }
        // Anything but a plain A, C, G or T is underlined, gaps and N among them, and so is a
        // base that carries the stored flag bit.
        const std::uint8_t base = code & 0x3F;
        // Code 0x84 holds plain base 4 and gets no underline here; 0x05 mixes two bases and 0x41
        // carries the flag, so both do.
        if (on.ambiguityUnderline && ((code & 0x40) || (base != 1 && base != 2 && base != 4 && base != 8)))
            styles[k] |= FeatureStyle::kUnderline;
    }
    const auto begin = std::size_t(first - from);
    out.styles.assign(styles.begin() + std::ptrdiff_t(begin), styles.begin() + std::ptrdiff_t(begin + std::size_t(count)));
    out.colours.assign(colours.begin() + std::ptrdiff_t(begin), colours.begin() + std::ptrdiff_t(begin + std::size_t(count)));
    return out;
}
