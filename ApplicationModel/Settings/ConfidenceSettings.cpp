/*
 * Stores the confidence boundaries and the processor count as two separate settings groups, and
 * registers all the display groups with a registry. Boundary changes emit valuesChanged, and
 * classifier() builds its result from the boundaries held at that moment, so a classifier obtained
 * earlier has to be requested again. The processor count starts from what the machine reports and
 * is replaced by a stored value on load.
 */
#include "ApplicationModel/Settings/ConfidenceSettings.h"

#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/ChromatogramSettings.h"
#include "ApplicationModel/Settings/HighliterSettings.h"
#include "ApplicationModel/Settings/HistogramSettings.h"
#include "Utilities/ProcessorCount.h"

#include <algorithm>

ConfidenceSettings& ConfidenceSettings::instance()
{
    static ConfidenceSettings settings;
    return settings;
}

ConfidenceSettings::ConfidenceSettings()
{
    emit valuesChanged();
}

// Each boundary is taken on its own: a map with only a low value of 30 over the defaults gives 30
// and 40. The signal is sent even when neither key is present.
void ConfidenceSettings::loadValues(const SettingsMap& values)
{
    if (values.contains("lowConfidenceBoundary"))
        lowConfidenceBoundary = values["lowConfidenceBoundary"].toInt();
    if (values.contains("highConfidenceBoundary"))
        highConfidenceBoundary = values["highConfidenceBoundary"].toInt();
    emit valuesChanged();
}

void ConfidenceSettings::storeValues(SettingsMap& values) const
{
    values["lowConfidenceBoundary"] = lowConfidenceBoundary;
    values["highConfidenceBoundary"] = highConfidenceBoundary;
}

void ConfidenceSettings::setDefaults()
{
    setBoundaries(20, 40);
}

void ConfidenceSettings::setBoundaries(int low, int high)
{
    lowConfidenceBoundary = low;
    highConfidenceBoundary = high;
    emit valuesChanged();
}

namespace {

// The lower limit keeps the count usable when detection yields 0: 0 becomes 1, while 8 stays 8.
int processorsOfThisMachine()
{
    return std::max(1, int(HXUtilities::physicalProcessorCount()));
}

} // namespace

ProcessorSettings& ProcessorSettings::instance()
{
    static ProcessorSettings settings;
    return settings;
}

ProcessorSettings::ProcessorSettings()
    : processorCount(processorsOfThisMachine())
{
}

void ProcessorSettings::loadValues(const SettingsMap& values)
{
    readSetting(values, "ProcessorCount", processorCount);
}

void ProcessorSettings::storeValues(SettingsMap& values) const
{
    values["ProcessorCount"] = processorCount;
}

// Asks the machine again rather than restoring a saved number, so a count loaded from another
// computer's preferences is replaced by the local one.
void ProcessorSettings::setDefaults()
{
    processorCount = processorsOfThisMachine();
}

// Calling instance() here also constructs any group not yet used. The registry can hold the
// addresses because function-local statics live until program exit.
void registerDisplaySettings(SettingsRegistry& registry)
{
    registry.registerGroup(&HighliterSettings::instance());
    registry.registerGroup(&ChromatogramSettings::instance());
    registry.registerGroup(&HistogramSettings::instance());
    registry.registerGroup(&ApplicationSettings::instance());
    registry.registerGroup(&ConfidenceSettings::instance());
    registry.registerGroup(&ProcessorSettings::instance());
}
