// The base highlighter: the user's rule for marking bases (ambiguous, unambiguous, confidence in
// a range, any or all of them) with one highlight colour, over or under the displays' other
// colourings. HighlighterSettings (Main/Preferences/HighlighterSettings.h, kept by the preference
// table) is the record and its one-line text form; Highlighter is the per-base test and the
// marking of a run of bases for one drawing pass.
#pragma once

#include "Main/Preferences/HighlighterSettings.h"
#include "Platform/QuickdrawTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Highlighter {
public:
    explicit Highlighter(const HighlighterSettings& settings);
    virtual ~Highlighter() = default;

    bool Matches(std::uint8_t baseCode, std::uint8_t confidence) const { return predicate_(baseCode, confidence); }
    // For the count positions from testFirst: the base code at (position - basesFirst) of the
    // bases and the confidence at the position; a matching base ORs 0x20 (over other displays) or
    // 0x10 into its attribute byte. Inactive settings leave the attributes as they are (an empty
    // vector stays empty); otherwise an empty vector is first made count zeroed bytes.
    void MarkRun(const std::uint8_t* bases, std::int32_t basesFirst, std::int32_t testFirst, std::int32_t count,
                 const std::function<std::uint8_t(std::int32_t)>& confidenceAt,
                 std::vector<std::uint8_t>& attributes) const;
    const HighlighterSettings& GetSettings() const { return settings_; }

protected:
    virtual bool NeverMatches(std::uint8_t baseCode, std::uint8_t confidence) const;
    virtual bool MatchesAny(std::uint8_t baseCode, std::uint8_t confidence) const;
    virtual bool MatchesAll(std::uint8_t baseCode, std::uint8_t confidence) const;

private:
    bool InConfidenceRange(std::uint8_t baseCode, std::uint8_t confidence) const;

    HighlighterSettings settings_;
    std::function<bool(std::uint8_t, std::uint8_t)> predicate_;
};

// A base is ambiguous when its gap bit (0x10) is clear and its low six bits are not A, C, G or T.
bool IsHighlighterAmbiguous(std::uint8_t baseCode);
