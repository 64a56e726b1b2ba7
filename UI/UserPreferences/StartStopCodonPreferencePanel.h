// Open reading frames: which runs the codon maps highlight, the minimum lengths of the two
// highlighted kinds, and the length a Next MET to Stop selection must exceed; with the
// "Start-Stop" page of the preferences that edits them. Lengths leave out the start and stop
// codons.
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"
#include "UI/UserPreferences/UserPreferencesDialog.h"

#include <QRadioButton>
#include <QSpinBox>

class StartStopCodonSettings : public SettingsGroup {
    Q_OBJECT

public:
    enum HighlightMode { HighlightNothing = 0, HighlightStartToStop = 1, HighlightUnstoppedRun = 2 };
    Q_ENUM(HighlightMode)

    static StartStopCodonSettings& instance();

    QString groupName() const override { return QStringLiteral("StartStopCodonSettings"); }
    // Emits once, whatever the map holds; a mode name that names no mode reads as -1.
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    // All four back to 0, without a signal.
    void setDefaults() override;

    // Each setter emits, also for an unchanged value.
    int highlightStartToStopMinBases() const { return startToStop; }
    void setHighlightStartToStopMinBases(int bases);
    int highlightUnStoppedRunMinBases() const { return unstoppedRun; }
    void setHighlightUnStoppedRunMinBases(int bases);
    int selectNextMetToStopMinBases() const { return nextMetToStop; }
    void setSelectNextMetToStopMinBases(int bases);
    int highlightMode() const { return mode; }
    void setHighlightMode(int highlightMode);

private:
    int startToStop = 0;
    int unstoppedRun = 0;
    int nextMetToStop = 0;
    int mode = HighlightNothing;
};

void registerStartStopCodonSettings(SettingsRegistry& registry);

// Stores its values when it goes (the preferences window deletes it on leaving the page).
class StartStopCodonPreferencePanelWidget : public ResetableWidget {
    Q_OBJECT

public:
    explicit StartStopCodonPreferencePanelWidget(QWidget* parent = nullptr);
    ~StartStopCodonPreferencePanelWidget() override;
    void resetToDefaults() override;

    QRadioButton* none;
    QRadioButton* startToStop;
    QRadioButton* unstoppedRun;
    QSpinBox* startToStopBases;
    QSpinBox* unstoppedRunBases;
    QSpinBox* nextMetBases;

public slots:
    void updateWidgetsFromSettings();
    void updateSettingsFromWidgets();
};

class StartStopCodonPreferencePanel : public UserPreferencesPanel {
public:
    ResetableWidget* createWidget() override { return new StartStopCodonPreferencePanelWidget; }
    QString iconPath() const override { return QStringLiteral("images/preference_icons/Start - Stop.png"); }
    QString title() const override { return QObject::tr("Start-Stop"); }
};
