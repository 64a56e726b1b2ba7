// The base highlighter's settings: the user's rule for marking bases (ambiguous, unambiguous,
// confidence in a range, any or all of them) with one highlight colour, over or under the
// displays' other colourings, and its one-line text form, which the preference table keeps under
// "HighlighterSettings". The highlighter that applies it to bases is the features' (Highlighter).
//
// Text form: "ApplyHighlighter=False ColorRed=35328 ColorGreen=11008 ColorBlue=57856
// MatchModifier=All IncludeAmbiguousBases=False IncludeUnAmbiguousBases=False
// IncludeConfidenceThreshold=False ConfidenceLowerBound=1 ConfidenceUpperBound=20
// OverridesOtherDisplays=True" on one line. Reading stops quietly at the first key or value that
// does not match; what was read before it stays, the rest keeps its prior values.
#pragma once

#include "Platform/QuickdrawTypes.h"

#include <cstdint>
#include <string>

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
