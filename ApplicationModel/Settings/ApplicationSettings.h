// The base display switches of the View menu, the restriction-enzyme file and the edit mode
// (0 replace, 1 overstrike, 2 insert; not stored).
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"

class ApplicationSettings : public SettingsGroup {
    Q_OBJECT

public:
    static ApplicationSettings& instance();
    ApplicationSettings();
    // Copies every value; no signal.
    ApplicationSettings(const ApplicationSettings& other);

    QString groupName() const override;
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    void setDefaults() override;

    // Each emits baseDisplayPropertiesChanged, then valuesChanged, changed or not.
    void setDisplayFeatures(bool on);
    void setDisplayMotifs(bool on);
    void setDisplayColorBases(bool on);
    void setDisplayConfidenceColors(bool on);
    void setDisplayColorsAsBackgrounds(bool on);
    // Each emits valuesChanged only.
    void setEnzymeFileName(const QString& name);
    void setEditMode(const int& mode);

    virtual bool displayColorBases() const { return displayColorBasesFlag; }
    virtual bool displayFeatures() const { return displayFeaturesFlag; }
    virtual bool displayMotifs() const { return displayMotifsFlag; }
    virtual bool displayColorsAsBackgrounds() const { return displayColorsAsBackgroundsFlag; }
    virtual bool displayConfidenceColors() const { return displayConfidenceColorsFlag; }
    virtual QString enzymeFileName() const { return enzymeFile; }
    int editMode() const { return edit; }

signals:
    void baseDisplayPropertiesChanged();

private:
    void setDisplayFlag(bool& flag, bool on);

    bool displayFeaturesFlag = true;
    bool displayMotifsFlag = false;
    bool displayColorBasesFlag = false;
    bool displayConfidenceColorsFlag = true;
    bool displayColorsAsBackgroundsFlag = false;
    QString enzymeFile;
    int edit = 0;
};
