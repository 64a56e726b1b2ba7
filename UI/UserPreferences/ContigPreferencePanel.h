// How new contigs are sorted and the sort type last chosen for a sort operation, with the
// "Contig" page of the preferences that chooses the first. The page's font section is shown but
// cannot be used: contig views take their font from the display settings.
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"
#include "UI/UserPreferences/UserPreferencesDialog.h"

#include <QButtonGroup>

class ContigSettings : public SettingsGroup {
    Q_OBJECT

public:
    enum ContigSortType {
        DontSort = 0,
        ByDate = 1,
        ByName = 4,
        ByPosition = 5,
        BySize = 6,
        ByStrand = 7
    };
    Q_ENUM(ContigSortType)

    static ContigSettings& instance();
    ContigSettings();

    QString groupName() const override { return tr("Contig Settings"); }
    // Silent; a name that names no sort type reads as -1.
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    // Both back to by position, then one signal.
    void setDefaults() override;

    // The setters emit only for a changed value.
    int contigSortType() const { return sortType; }
    void setContigSortType(int type);
    int sortTypeSelectedForSortOperation() const { return sortOperationType; }
    void setSortTypeSelectedForSortOperation(int type);

private:
    int sortType = ByPosition;
    int sortOperationType = ByPosition;
};

void registerContigSettings(SettingsRegistry& registry);

class ContigPreferencePanelWidget : public ResetableWidget {
    Q_OBJECT

public:
    explicit ContigPreferencePanelWidget(QWidget* parent = nullptr);
    void resetToDefaults() override;

    QButtonGroup sortButtons;
    QWidget* fontSection;

public slots:
    void updateWidgetsFromSettings();
    void updateSettingsFromWidgets(int id);
};

class ContigPreferencePanel : public UserPreferencesPanel {
public:
    ResetableWidget* createWidget() override { return new ContigPreferencePanelWidget; }
    QString iconPath() const override { return QStringLiteral("images/preference_icons/Contig.png"); }
    QString title() const override { return QObject::tr("Contig"); }
};
