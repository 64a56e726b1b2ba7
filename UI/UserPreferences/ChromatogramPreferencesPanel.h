// The "Trace" page of the preferences: the height class of the chromatogram rows, how the four
// lanes are told apart, and six display options. Clicks are stored at once; the page follows
// changes of the chromatogram settings made anywhere else.
#pragma once

#include "UI/UserPreferences/UserPreferencesDialog.h"

#include <QCheckBox>
#include <QRadioButton>

class ChromatogramPreferencesWidget : public ResetableWidget {
    Q_OBJECT

public:
    explicit ChromatogramPreferencesWidget(QWidget* parent = nullptr);

    void resetToDefaults() override;

    QRadioButton tiny {tr("Tiny")};
    QRadioButton shortHeight {tr("Short")};
    QRadioButton standard {tr("Standard")};
    QRadioButton tall {tr("Tall")};
    QRadioButton color {tr("Color")};
    QRadioButton pattern {tr("Pattern")};
    QCheckBox colorMatchCurrentBases {tr("Colors Match Current Bases")};
    QCheckBox printScaleFactor {tr("Print Scale Factor")};
    QCheckBox compressSCF {tr("Compress SCF Chromatogram Display")};
    QCheckBox revAndCompLowerCase {tr("Rev && Comp Displayed as Lower Case")};
    QCheckBox hideOriginalBaseCalls {tr("Hide Original Base Calls")};
    QCheckBox alwaysScrollToSelected {tr("Center Selection in Contig Chromatogram")};

signals:
    void valueChanged();

public slots:
    void updateWidgetsFromSettings();
    void updateSettingsFromWidgets();
};

class ChromatogramPreferencesPanel : public UserPreferencesPanel {
public:
    ResetableWidget* createWidget() override { return new ChromatogramPreferencesWidget; }
    QString iconPath() const override { return QStringLiteral("images/preference_icons/Chromatogram.png"); }
    QString title() const override { return QObject::tr("Trace"); }
};
