// The "Settings" page of the preferences: how many entries the two recent menus show, how many
// processors the tools may use, and saving every registered settings group to a preference file
// and loading it back. Each box stores its value at once; the boxes are the panel's only state.
#pragma once

#include "UI/UserPreferences/UserPreferencesDialog.h"

#include <QSpinBox>

class QPushButton;
class ToggleContentsWidget;

class SettingsPreferencePanelWidget : public ResetableWidget {
    Q_OBJECT

public:
    explicit SettingsPreferencePanelWidget(QWidget* parent = nullptr);

    void resetToDefaults() override;

    QSpinBox& recentProjectsBox() { return *recentProjects; }
    QSpinBox& recentImportsBox() { return *recentImports; }
    QSpinBox& processorCountBox() { return *processorCount; }
    ToggleContentsWidget& advancedOptions() { return *advanced; }
    QPushButton& loadButton() { return *load; }
    QPushButton& saveButton() { return *save; }

public slots:
    void loadFromFile();
    void saveToFile();
    void recentProjectsChanged(int value);
    void recentImportsChanged(int value);
    void processorCountChanged(int value);

private:
    void updateWidgets();

    QSpinBox* recentProjects;
    QSpinBox* recentImports;
    QSpinBox* processorCount;
    ToggleContentsWidget* advanced;
    QPushButton* load;
    QPushButton* save;
};

class SettingsPreferencePanel : public UserPreferencesPanel {
public:
    ResetableWidget* createWidget() override { return new SettingsPreferencePanelWidget; }
    QString iconPath() const override { return QStringLiteral("images/preference_icons/General.png"); }
    QString title() const override;
};
