// The base highlighter: the user's rule for marking bases (ambiguous, unambiguous, confidence in
// a range, any or all of them) with one highlight colour, over or under the displays' other
// colourings. HighlighterSettings is the record and its one-line text form, which the preference
// store keeps under "HighlighterSettings"; Highlighter is the per-base test and the marking of a
// run of bases for one drawing pass.
//
// Text form: "ApplyHighlighter=False ColorRed=35328 ColorGreen=11008 ColorBlue=57856
// MatchModifier=All IncludeAmbiguousBases=False IncludeUnAmbiguousBases=False
// IncludeConfidenceThreshold=False ConfidenceLowerBound=1 ConfidenceUpperBound=20
// OverridesOtherDisplays=True" on one line. Reading stops quietly at the first key or value that
// does not match; what was read before it stays, the rest keeps its prior values.
#pragma once

#include "Platform/QuickdrawTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class HighlighterSettings {
public:
    HighlighterSettings() = default;
    virtual ~HighlighterSettings() = default;

    bool GetApplyHighlighter() const { return applyHighlighter_; }
    void SetApplyHighlighter(bool value) { applyHighlighter_ = value; }
    RGBColor GetColor() const { return color_; }
    void SetColor(const RGBColor& value) { color_ = value; }
    std::int32_t GetMatchModifier() const { return matchModifier_; }
    void SetMatchModifier(const std::int32_t& value) { matchModifier_ = value; }
    bool GetIncludeAmbiguousBases() const { return includeAmbiguous_; }
    void SetIncludeAmbiguousBases(bool value) { includeAmbiguous_ = value; }
    bool GetIncludeUnAmbiguousBases() const { return includeUnambiguous_; }
    void SetIncludeUnAmbiguousBases(bool value) { includeUnambiguous_ = value; }
    bool GetIncludeConfidenceThreshold() const { return includeConfidence_; }
    void SetIncludeConfidenceThreshold(bool value) { includeConfidence_ = value; }
    std::int32_t GetConfidenceLowerBound() const { return lowerBound_; }
    void SetConfidenceLowerBound(std::int32_t value) { lowerBound_ = value; }
    std::int32_t GetConfidenceUpperBound() const { return upperBound_; }
    void SetConfidenceUpperBound(std::int32_t value) { upperBound_ = value; }
    bool GetOverridesOtherDisplays() const { return overrides_; }
    void SetOverridesOtherDisplays(bool value) { overrides_ = value; }

    // Switched on, with at least one criterion.
    bool IsActive() const;
    std::string ToString() const;
    void FromString(const std::string& text);
    bool operator==(const HighlighterSettings& other) const;

private:
    bool applyHighlighter_ = false;
    RGBColor color_{35328, 11008, 57856};
    std::int32_t matchModifier_ = 1; // 0 Any, 1 All
    bool includeAmbiguous_ = false;
    bool includeUnambiguous_ = false;
    bool includeConfidence_ = false;
    std::int32_t lowerBound_ = 1;
    std::int32_t upperBound_ = 20;
    bool overrides_ = true;
};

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
