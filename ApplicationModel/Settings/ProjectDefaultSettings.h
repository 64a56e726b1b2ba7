// What every new project starts with: the sticky choices (consensus method and the two base
// display choices, one record shared with every project made from these defaults) and the
// assembly parameters (copied into each project).
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"
#include "Model/AssemblyParameters.h"
#include "Model/ProjectSettings.h"

#include <memory>

class ProjectDefaultSettings : public SettingsGroup {
    Q_OBJECT

public:
    static ProjectDefaultSettings& instance();
    ProjectDefaultSettings();

    QString groupName() const override { return QStringLiteral("ProjectDefaults"); }
    // Absent keys leave their value; emits once. An unreadable "assemblyParams" text leaves the
    // default parameters.
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    // The values of fresh project settings, written into the shared record; emits once.
    void setDefaults() override;

    HXModel::AssemblyParameters assemblyParameters() const { return parameters; }
    // Silent; projects that exist already keep theirs.
    void setAssemblyParameters(const HXModel::AssemblyParameters& replacement) { parameters = replacement; }
    // Settings for a new project, sharing the sticky record.
    HXModel::ProjectSettings makeProjectSettings() const;
    const std::shared_ptr<HXModel::ProjectSettings::Sticky>& stickyRecord() const { return sticky; }

private:
    std::shared_ptr<HXModel::ProjectSettings::Sticky> sticky;
    HXModel::AssemblyParameters parameters;
};

void registerProjectDefaultSettings(SettingsRegistry& registry);
