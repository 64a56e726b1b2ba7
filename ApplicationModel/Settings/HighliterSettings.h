// The base highlighter: which bases the contig views highlight (ambiguous, unambiguous, within a
// confidence interval; any or all of the chosen conditions) and in which colour.
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"
#include "Utilities/Intervals.h"

#include <boost/function.hpp>

namespace HXModel {
class Base;
}

class HighliterSettings : public SettingsGroup {
    Q_OBJECT

public:
    using Interval = HXUtilities::Intervals::Interval;
    enum MatchModifier { Any = 0, All = 1 };
    Q_ENUM(MatchModifier)

    static HighliterSettings& instance();

    HighliterSettings();
    HighliterSettings(bool applyHighlighter, MatchModifier matchModifier, bool includeAmbiguousBases,
                      bool includeUnAmbiguousBases, bool includeConfidenceThreshold, const Interval& confidenceInterval,
                      bool overridesOtherDisplays, int red, int green, int blue);
    // Copies every value and emits valuesChanged once.
    HighliterSettings& operator=(const HighliterSettings& other);

    QString groupName() const override;
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    void setDefaults() override;

    // Each stores its argument and emits valuesChanged once, changed or not.
    void setConfidenceInterval(const Interval& interval);
    void setColor(int red, int green, int blue);
    void setMatchModifier(MatchModifier modifier);
    void setIncludeAmbiguousBases(bool include);
    void setIncludeUnAmbiguousBases(bool include);
    void setIncludeConfidenceThreshold(bool include);
    void setOverridesOtherDisplays(bool overrides);

    bool isActive() const;
    // A predicate over the current values; later changes need a new one.
    boost::function<bool(const HXModel::Base&)> highlightTest() const;

    Interval confidenceInterval = Interval::makeInclusive(1, 20);
    int colorRed = 138;
    int colorGreen = 43;
    int colorBlue = 226;
    bool applyHighlighter = false;
    bool overridesOtherDisplays = true;
    bool includeAmbiguousBases = false;
    bool includeUnAmbiguousBases = false;
    bool includeConfidenceThreshold = false;
    int matchModifier = All; // a MatchModifier, or -1 when a file named no enumerator

private:
    void copyValues(const HighliterSettings& other);
    // Stores and emits valuesChanged once, changed or not.
    template <class T>
    void assign(T& member, const T& value);
};
