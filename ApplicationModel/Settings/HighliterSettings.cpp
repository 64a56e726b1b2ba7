/*
 * Describes which bases the highlighter marks and in which colour, and turns that description into
 * a predicate over single bases. The criteria are ambiguity, non-ambiguity and a confidence
 * interval, joined by the match modifier; highlightTest() reduces them to the simplest equivalent
 * test. That predicate holds copies of the settings, so it must be requested again after
 * valuesChanged. Assignment and reset share copyValues, and the single-value setters share assign,
 * which emits on every call, changed or not.
 */
#include "ApplicationModel/Settings/HighliterSettings.h"

#include "Model/Base.h"
#include "Utilities/Ranges.h"

namespace {

// Two or more of the four base bits: N and every other ambiguity code; not a gap, not A/C/G/T.
bool isAmbiguous(const HXModel::Base& base)
{
    // Subtracting one flips the lowest set bit and those below it, so the AND clears that bit;
    // anything left means a second bit was set. Binary 0110 & 0101 gives 0100, ambiguous; 0100 &
    // 0011 gives 0, a single base.
    const unsigned code = base.code().value();
    return code != 0 && (code & (code - 1)) != 0;
}

// The interval's own index test, so an empty interval still accepts its begin.
bool confidenceIn(const HXModel::Base& base, const HXUtilities::Intervals::Interval& interval)
{
    // Gaps and edited bases are ruled out first, so they fail the confidence criterion whatever
    // number they carry.
    return !base.isGap() && !base.edited() && interval.intersects(int(base.confidence));
}

} // namespace

HighliterSettings& HighliterSettings::instance()
{
    static HighliterSettings settings;
    return settings;
}

HighliterSettings::HighliterSettings() = default;

HighliterSettings::HighliterSettings(bool applyHighlighter, MatchModifier matchModifier, bool includeAmbiguousBases,
                                     bool includeUnAmbiguousBases, bool includeConfidenceThreshold,
                                     const Interval& confidenceInterval, bool overridesOtherDisplays, int red,
                                     int green, int blue)
    : confidenceInterval(confidenceInterval)
    , colorRed(red)
    , colorGreen(green)
    , colorBlue(blue)
    , applyHighlighter(applyHighlighter)
    , overridesOtherDisplays(overridesOtherDisplays)
    , includeAmbiguousBases(includeAmbiguousBases)
    , includeUnAmbiguousBases(includeUnAmbiguousBases)
    , includeConfidenceThreshold(includeConfidenceThreshold)
    , matchModifier(matchModifier)
{
}

// Written out because QObject has no copy assignment. Only the values move; each object keeps its
// own connections, and listeners of the assigned object get one signal.
HighliterSettings& HighliterSettings::operator=(const HighliterSettings& other)
{
    copyValues(other);
    emit valuesChanged();
    return *this;
}

// Silent on purpose of its callers, which emit once afterwards. A new setting must be added here,
// or both assignment and setDefaults will leave it untouched.
void HighliterSettings::copyValues(const HighliterSettings& other)
{
    confidenceInterval = other.confidenceInterval;
    colorRed = other.colorRed;
    colorGreen = other.colorGreen;
    colorBlue = other.colorBlue;
    applyHighlighter = other.applyHighlighter;
    overridesOtherDisplays = other.overridesOtherDisplays;
    includeAmbiguousBases = other.includeAmbiguousBases;
    includeUnAmbiguousBases = other.includeUnAmbiguousBases;
    includeConfidenceThreshold = other.includeConfidenceThreshold;
    matchModifier = other.matchModifier;
}

QString HighliterSettings::groupName() const
{
    return tr("Highliter Settings");
}

void HighliterSettings::loadValues(const SettingsMap& values)
{
    if (values.contains("ApplyHighlighter"))
        applyHighlighter = values["ApplyHighlighter"].toBool();
    readEnumSetting(values, staticMetaObject, "MatchModifier", "MatchModifier", matchModifier);
    // std::pair decays the string literals to const char*, so keys of different length still give
    // one element type for the list. The pointers let one loop write three different members.
    for (auto [key, member] : {std::pair {"IncludeAmbiguousBases", &includeAmbiguousBases},
                               std::pair {"IncludeUnAmbiguousBases", &includeUnAmbiguousBases},
                               std::pair {"IncludeConfidenceThreshold", &includeConfidenceThreshold}}) {
        if (values.contains(key)) {
            *member = values[key].toBool();
            // Sent inside the loop, so a directly connected slot can run while later values are
            // still the old ones. A map holding every key causes six such signals from here to the
            // end.
            emit valuesChanged();
        }
    }
    // Both bounds are required; one alone is ignored and the current interval stays. The upper
    // bound is inclusive, matching the indexLast() written by storeValues, so 10 and 19 come back
    // as 10 to 19.
    if (values.contains("ConfidenceLowerBound") && values.contains("ConfidenceUpperBound")) {
        confidenceInterval = Interval::makeInclusive(values["ConfidenceLowerBound"].toInt(),
                                                     values["ConfidenceUpperBound"].toInt());
        emit valuesChanged();
    }
    if (values.contains("OverridesOtherDisplays")) {
        overridesOtherDisplays = values["OverridesOtherDisplays"].toBool();
        emit valuesChanged();
    }
    // The colour is taken whole or not at all, so stored components are not mixed with those of
    // the current colour.
    if (values.contains("ColorRed") && values.contains("ColorGreen") && values.contains("ColorBlue")) {
        colorRed = values["ColorRed"].toInt();
        colorGreen = values["ColorGreen"].toInt();
        colorBlue = values["ColorBlue"].toInt();
        emit valuesChanged();
    }
}

void HighliterSettings::storeValues(SettingsMap& values) const
{
    values["ConfidenceLowerBound"] = confidenceInterval.indexFirst();
    values["ConfidenceUpperBound"] = confidenceInterval.indexLast();
    values["ColorRed"] = colorRed;
    values["ColorGreen"] = colorGreen;
    values["ColorBlue"] = colorBlue;
    values["ApplyHighlighter"] = applyHighlighter;
    values["OverridesOtherDisplays"] = overridesOtherDisplays;
    values["IncludeAmbiguousBases"] = includeAmbiguousBases;
    values["IncludeUnAmbiguousBases"] = includeUnAmbiguousBases;
    values["IncludeConfidenceThreshold"] = includeConfidenceThreshold;
    writeEnumSetting(values, staticMetaObject, "MatchModifier", "MatchModifier", matchModifier);
}

void HighliterSettings::setDefaults()
{
    // A default-constructed object supplies the values, so the defaults are not repeated here.
    // Using copyValues instead of assignment keeps the reset to one signal.
    copyValues(HighliterSettings());
    emit valuesChanged();
}

template <class T>
void HighliterSettings::assign(T& member, const T& value)
{
    member = value;
    emit valuesChanged();
}

void HighliterSettings::setConfidenceInterval(const Interval& interval) { assign(confidenceInterval, interval); }
// The member is held as int, and assign needs one type for both arguments, hence the conversion.
void HighliterSettings::setMatchModifier(MatchModifier modifier) { assign(matchModifier, int(modifier)); }
void HighliterSettings::setIncludeAmbiguousBases(bool include) { assign(includeAmbiguousBases, include); }
void HighliterSettings::setIncludeUnAmbiguousBases(bool include) { assign(includeUnAmbiguousBases, include); }
void HighliterSettings::setIncludeConfidenceThreshold(bool include) { assign(includeConfidenceThreshold, include); }
void HighliterSettings::setOverridesOtherDisplays(bool overrides) { assign(overridesOtherDisplays, overrides); }

void HighliterSettings::setColor(int red, int green, int blue)
{
    colorRed = red;
    colorGreen = green;
    colorBlue = blue;
    emit valuesChanged();
}

// The main switch alone is not enough: without at least one criterion there is nothing to match.
bool HighliterSettings::isActive() const
{
    return applyHighlighter && (includeAmbiguousBases || includeUnAmbiguousBases || includeConfidenceThreshold);
}

boost::function<bool(const HXModel::Base&)> HighliterSettings::highlightTest() const
{
    using Base = HXModel::Base;
    // The modifier is an int and may hold a value that is neither enumerator, for instance after
    // loading an unknown name; nothing is highlighted then.
    if (!isActive() || (matchModifier != Any && matchModifier != All))
        return HXUtilities::AlwaysFalse();
    const bool any = matchModifier == Any;
    const bool ambiguous = includeAmbiguousBases;
    const bool unambiguous = includeUnAmbiguousBases;
    const bool confidence = includeConfidenceThreshold;
    const Interval interval = confidenceInterval;
    // Every base is either ambiguous or not. With both chosen, Any accepts each base and All can
    // accept none, so the confidence criterion no longer matters.
    if (ambiguous && unambiguous) {
        if (any)
            return HXUtilities::AlwaysTrue();
        return HXUtilities::AlwaysFalse();
    }
    // isActive() guarantees one criterion, so with both ambiguity choices off it must be
    // confidence. Any and All mean the same for a single criterion.
    if (!ambiguous && !unambiguous)
        return [interval](const Base& base) { return confidenceIn(base, interval); };
    // Exactly one of the two choices is set from here on, so this flag alone tells which kind is
    // wanted. A code of 0 counts as not ambiguous.
    const bool wantAmbiguous = ambiguous;
    if (!confidence)
        return [wantAmbiguous](const Base& base) { return isAmbiguous(base) == wantAmbiguous; };
    // With ambiguous bases wanted and an interval of 0 to 20, Any accepts an N of confidence 50
    // through the first test and an unedited A of confidence 10 through the second.
    if (any)
        return [wantAmbiguous, interval](const Base& base) {
            return isAmbiguous(base) == wantAmbiguous || confidenceIn(base, interval);
        };
    // Under All the same settings reject both of those bases; an unedited N of confidence 10
    // passes. The lambdas capture by value, so they stay valid after this object changes or goes
    // away.
    return [wantAmbiguous, interval](const Base& base) {
        return isAmbiguous(base) == wantAmbiguous && confidenceIn(base, interval);
    };
}
