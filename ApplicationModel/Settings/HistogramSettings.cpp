/*
 * Keeps one histogram mode as a plain int, moves it to and from a settings map by enumerator name,
 * and turns it into the top of the confidence scale. Setting and resetting stay silent when the
 * mode would not change.
 */
#include "ApplicationModel/Settings/HistogramSettings.h"

HistogramSettings& HistogramSettings::instance()
{
    static HistogramSettings settings;
    return settings;
}

QString HistogramSettings::groupName() const
{
    return tr("Histogram Settings");
}

void HistogramSettings::loadValues(const SettingsMap& values)
{
    // Writes the member directly, so a load emits no valuesChanged; the -1 left by an unknown name
    // falls into the default case of histogramMaximum and gives 0.
    readEnumSetting(values, staticMetaObject, "HistogramMode", "HistogramMode", histogramMode);
}

void HistogramSettings::storeValues(SettingsMap& values) const
{
    writeEnumSetting(values, staticMetaObject, "HistogramMode", "HistogramMode", histogramMode);
}

void HistogramSettings::setDefaults()
{
    if (histogramMode != None)
        setHistogramMode(None);
}

void HistogramSettings::setHistogramMode(HistogramMode mode)
{
    if (histogramMode == mode)
        return;
    histogramMode = mode;
    emit valuesChanged();
}

void HistogramSettings::toggleHistogramMode(HistogramMode mode)
{
    histogramMode = histogramMode == mode ? None : mode;
    emit valuesChanged();
}

int HistogramSettings::histogramMaximum() const
{
    switch (histogramMode) {
    case Confidence60: return 60;
    case Confidence100: return 100;
    default: return 0;
    }
}
