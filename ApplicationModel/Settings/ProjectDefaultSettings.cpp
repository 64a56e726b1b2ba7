/*
 * Holds the values new projects start from and carries them to and from a settings map under four
 * fixed keys. The consensus method and the two display choices live in one heap record whose
 * pointer makeProjectSettings hands on, so loading and resetting write through the pointer and
 * never replace it. The assembly parameters are a plain member, stored as one archive text.
 */
#include "ApplicationModel/Settings/ProjectDefaultSettings.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(projectDefaults, "corvant.settings", QtInfoMsg)

const char* const consensusMethodKey = "consensusMethod";
const char* const ambiguitiesKey = "displayBaseAmbiguitiesAs";
const char* const editsKey = "displayBaseEditsAs";
const char* const parametersKey = "assemblyParams";

} // namespace

ProjectDefaultSettings& ProjectDefaultSettings::instance()
{
    static ProjectDefaultSettings settings;
    return settings;
}

ProjectDefaultSettings::ProjectDefaultSettings()
    : sticky(std::make_shared<HXModel::ProjectSettings::Sticky>(HXModel::ProjectSettings::Sticky {2, false, 2}))
{
}

void ProjectDefaultSettings::loadValues(const SettingsMap& values)
{
    if (values.contains(consensusMethodKey))
        sticky->consensusMethod = values.value(consensusMethodKey).toInt();
    if (values.contains(ambiguitiesKey))
        sticky->displayBaseAmbiguitiesAs = values.value(ambiguitiesKey).toBool();
    if (values.contains(editsKey))
        sticky->displayBaseEditsAs = values.value(editsKey).toInt();
    if (values.contains(parametersKey)) {
        // Resetting before the parse matters: if the constructor below throws, the assignment
        // never happens and the defaults remain, not the parameters held before this load.
        parameters = HXModel::AssemblyParameters();
        const std::string text = values.value(parametersKey).toString().toUtf8().toStdString();
        try {
            parameters = HXModel::AssemblyParameters(text);
        } catch (const std::exception& error) {
            // A damaged preference file must not cost the program its start; the defaults stay.
            qCWarning(projectDefaults, "assemblyParams not readable (%s); defaults kept", error.what());
        }
    }
    emit valuesChanged();
}

void ProjectDefaultSettings::storeValues(SettingsMap& values) const
{
    values[consensusMethodKey] = sticky->consensusMethod;
    values[ambiguitiesKey] = sticky->displayBaseAmbiguitiesAs;
    values[editsKey] = sticky->displayBaseEditsAs;
    values[parametersKey] = QString::fromUtf8(parameters.toArchiveString().c_str());
}

void ProjectDefaultSettings::setDefaults()
{
    // Reads the defaults from a newly built ProjectSettings. The assignment through the pointer
    // below changes the existing record in place, so projects already holding it see the reset as
    // well.
    const HXModel::ProjectSettings fresh;
    *sticky = *fresh.sticky();
    parameters = fresh.assemblyParameters();
    emit valuesChanged();
}

HXModel::ProjectSettings ProjectDefaultSettings::makeProjectSettings() const
{
    // Passes the shared pointer itself, so a later load or reset here also reaches this project's
    // sticky choices.
    HXModel::ProjectSettings settings(sticky);
    settings.setAssemblyParameters(parameters);
    return settings;
}

void registerProjectDefaultSettings(SettingsRegistry& registry)
{
    registry.registerGroup(&ProjectDefaultSettings::instance());
}
