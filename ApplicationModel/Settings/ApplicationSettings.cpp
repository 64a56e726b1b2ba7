/*
 * Holds the application-wide display switches, enzyme file name and edit mode, and moves all but
 * the edit mode to and from a SettingsMap. instance() gives one shared object, built on first use,
 * while the public constructors also allow separate ones. Changes are announced by signals: the
 * display setters go through setDisplayFlag, which reports a base display change and then a
 * general one, and the other changes emit valuesChanged alone. The keys in loadValues and
 * storeValues must stay in step, or a stored value is not found again.
 */
#include "ApplicationModel/Settings/ApplicationSettings.h"

ApplicationSettings& ApplicationSettings::instance()
{
    static ApplicationSettings settings;
    return settings;
}

ApplicationSettings::ApplicationSettings()
{
    setDefaults();
}

// The base is built afresh because a QObject cannot be copied, so signal connections stay with the
// original object.
ApplicationSettings::ApplicationSettings(const ApplicationSettings& other)
    : SettingsGroup()
    , displayFeaturesFlag(other.displayFeaturesFlag)
    , displayMotifsFlag(other.displayMotifsFlag)
    , displayColorBasesFlag(other.displayColorBasesFlag)
    , displayConfidenceColorsFlag(other.displayConfidenceColorsFlag)
    , displayColorsAsBackgroundsFlag(other.displayColorsAsBackgroundsFlag)
    , enzymeFile(other.enzymeFile)
    , edit(other.edit)
{
}

QString ApplicationSettings::groupName() const
{
    return QStringLiteral("Application");
}

// The signal follows the last read, so the listeners it reaches find the whole group loaded. The
// edit mode has no key here, so a load keeps the current one.
void ApplicationSettings::loadValues(const SettingsMap& values)
{
    readSetting(values, "displayFeatures", displayFeaturesFlag);
    readSetting(values, "displayMotifs", displayMotifsFlag);
    readSetting(values, "displayColorBases", displayColorBasesFlag);
    readSetting(values, "displayConfidenceColors", displayConfidenceColorsFlag);
    readSetting(values, "displayColorsAsBackgrounds", displayColorsAsBackgroundsFlag);
    readSetting(values, "enzymeFileName", enzymeFile);
    emit valuesChanged();
}

void ApplicationSettings::storeValues(SettingsMap& values) const
{
    values["displayFeatures"] = displayFeaturesFlag;
    values["displayMotifs"] = displayMotifsFlag;
    values["displayColorBases"] = displayColorBasesFlag;
    values["displayConfidenceColors"] = displayConfidenceColorsFlag;
    values["displayColorsAsBackgrounds"] = displayColorsAsBackgroundsFlag;
    values["enzymeFileName"] = enzymeFile;
}

void ApplicationSettings::setDefaults()
{
    displayFeaturesFlag = true;
    displayMotifsFlag = false;
    displayColorBasesFlag = false;
    displayConfidenceColorsFlag = true;
    displayColorsAsBackgroundsFlag = false;
    enzymeFile = QStringLiteral("rebase.type 2.802-f6.txt");
    edit = 0;
    emit valuesChanged();
}

// The flag refers to one of the members and is set before either signal, so a directly connected
// slot already reads the new value.
void ApplicationSettings::setDisplayFlag(bool& flag, bool on)
{
    flag = on;
    emit baseDisplayPropertiesChanged();
    emit valuesChanged();
}

void ApplicationSettings::setDisplayFeatures(bool on) { setDisplayFlag(displayFeaturesFlag, on); }
void ApplicationSettings::setDisplayMotifs(bool on) { setDisplayFlag(displayMotifsFlag, on); }
void ApplicationSettings::setDisplayColorBases(bool on) { setDisplayFlag(displayColorBasesFlag, on); }
void ApplicationSettings::setDisplayConfidenceColors(bool on) { setDisplayFlag(displayConfidenceColorsFlag, on); }
void ApplicationSettings::setDisplayColorsAsBackgrounds(bool on) { setDisplayFlag(displayColorsAsBackgroundsFlag, on); }

void ApplicationSettings::setEnzymeFileName(const QString& name)
{
    enzymeFile = name;
    emit valuesChanged();
}

void ApplicationSettings::setEditMode(const int& mode)
{
    edit = mode;
    emit valuesChanged();
}
