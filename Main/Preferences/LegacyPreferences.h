// The values of the legacy preference record that the contig model reads: the three revert
// criteria, the contig name template, and whether fragments are named after their experimental
// data. Process-wide; the preference store sets them when it loads or the user changes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct LegacyPreferenceValues {
    std::uint8_t revertAmbiguityOnly = 0; // only ambiguity codes may be written by a re-call
    std::uint8_t revertMarkedBases = 0;   // bases already marked (bit 7) may be changed
    std::uint8_t revertNBases = 0;        // N bases may be changed
    // The heterozygote dialog's threshold (a second peak at least this percentage of the highest
    // makes an ambiguity code; 1 to 100, anything else reads as 15) and its range switch (only the
    // selected bases are called again).
    std::int16_t heterozygoteThreshold = 15;
    std::uint8_t heterozygoteRangeOnly = 0;
    std::string contigNameTemplate = "Contig[*]";
    bool nameFragmentsAfterData = false;
    std::uint8_t lowConfidence = 20;
    std::uint8_t highConfidence = 40;
    bool usePrimaryConfidences = true; // quality classes from the confidences, else the secondary ones
    std::int16_t aminoAcidNameStyle = 1; // 1 and 2 one-letter codes, anything else three-letter names
    // The display modes new projects' headers start from (the application's default settings):
    // mode A, the flagged-base marking mode B and the consensus method C (0 counts as 2).
    std::int16_t headerModeA = 0;
    std::int16_t headerModeB = 0;
    std::int16_t headerModeC = 2;
    // The label menu (menu 120): the text and colour last given to a new label, and the names
    // and colours of labels 1 to 7 (items 4 to 10). Texts are Mac OS Roman, at most 19 bytes
    // (the record's Str19 fields); colours are indexes of the application's colour table, 0-7.
    std::string lastLabelText;
    std::int32_t lastLabelColor = 0;
    std::array<std::string, 7> labelNames{};
    std::array<std::int32_t, 7> labelColors{4, 5, 3, 6, 2, 7, 0};
    // The vector last taken from a vector library into the vector window's row (at most 23
    // bytes of Mac OS Roman, the record's Str23 field); empty until one is taken.
    std::string lastVectorName;
    // The open reading frames: the bars of the reading-frame maps (mode 0 none, 1 from a start
    // codon to the next stop, 2 between stop codons; each longer than its minimum in bases), and
    // the shortest frame the sequence editor's searches step to. Until a record is loaded, mode 1
    // and 100 bases.
    std::uint8_t orfMode = 1;
    std::int16_t orfMinimumStartToStop = 100;
    std::int16_t orfMinimumStopToStop = 100;
    std::int16_t minimumOrfLength = 100;
    // The trace displays: trace size 1 to 4 (plots 161, 108, 78 or 59 pixels high; anything else
    // reads as 2), channels told apart by pen pattern too, complement colours of reversed traces
    // (stored inverted in the record), called bases hidden, the zoom percentage shown, the plain
    // letter font, the horizontal scale (1 one pixel per sample, 2 two), the multi-trace window's
    // columns (1 to 4 give that many plus one, anything else one) and whether its plots follow
    // its placement hint. Until a record is loaded, the record's own defaults.
    std::int16_t traceSize = 0;
    bool tracePatternMode = false;
    bool traceComplementColours = true;
    bool traceCalledBasesHidden = false;
    bool traceZoomShown = false;
    bool tracePlainLetters = false;
    std::int16_t traceHorizontalScale = 2;
    std::int16_t multiTraceColumns = 0;
    bool multiTraceFollowHint = false;
    // The multi-trace window's content in global coordinates (top, left, bottom, right) when it
    // last moved, changed size or closed, and whether it opens there again.
    std::array<std::int16_t, 4> multiTraceFrame{};
    bool useMultiTraceFrame = false;
    // The contig overview's display options as one word: bit 31 set once it holds them, bits 30
    // down to 21 the options 0x2 up to 0x400.
    std::uint32_t overviewOptionsWord = 0;
    // The find bases dialog's switch in the contig editor: a pattern searched in a contig's
    // consensus is also searched in the contig's reference sequence.
    bool findAlsoInReference = false;
    // The select items dialog's switches: text criteria match with case, and an edit day takes
    // every later day too.
    bool selectItemsCaseSensitive = false;
    bool selectItemsAllDaysSince = false;
    // The user's amino acid abbreviations in their exchange form: per amino acid in table order
    // its three abbreviation characters, then its letter. All zeros until a set was stored.
    std::array<std::uint8_t, 88> aminoAcidCodes{};
};

constexpr std::size_t kLabelTextLimit = 19;
constexpr std::size_t kVectorNameLimit = 23;

// The record's label colour table, numbered by label menu item: entry 3 is the last new-label
// colour, entries 4 to 10 the colours of labels 1 to 7. Any other entry answers 0.
std::int32_t LabelColorTableEntry(const LegacyPreferenceValues& record, int menuItem);

LegacyPreferenceValues& LegacyPreferenceRecord();
inline std::uint8_t GetRevertAmbiguityOnly() { return LegacyPreferenceRecord().revertAmbiguityOnly; }
inline std::uint8_t GetRevertMarkedBases() { return LegacyPreferenceRecord().revertMarkedBases; }
inline std::uint8_t GetRevertNBases() { return LegacyPreferenceRecord().revertNBases; }
inline std::uint8_t GetDefaultLowConfidence() { return LegacyPreferenceRecord().lowConfidence; }
inline std::uint8_t GetDefaultHighConfidence() { return LegacyPreferenceRecord().highConfidence; }
inline std::int16_t GetAminoAcidNameStyle() { return LegacyPreferenceRecord().aminoAcidNameStyle; }
