// The "Labels" page of the preferences: one row per user label (1 to 7), a colour choice and a
// name, each change stored at once (and shown at once in the label menu items).
#pragma once

#include "UI/UserPreferences/SequenceLabelSettings.h"
#include "UI/UserPreferences/UserPreferencesDialog.h"

#include <QLineEdit>

class ColorAndLabelWidget : public QWidget {
    Q_OBJECT

public:
    ColorAndLabelWidget(LabelID id, QWidget* parent);

    // Shows the stored label; the copy taken first keeps it as stored while the two controls
    // each write the row back.
    void updateFromSettings();

    StandardColorComboBox colorBox;
    QLineEdit nameEdit;

private slots:
    void dataChanged();

private:
    LabelID id;
};

class LabelsPreferencePanelWidget : public ResetableWidget {
public:
    explicit LabelsPreferencePanelWidget(QWidget* parent = nullptr);
    void resetToDefaults() override;

    std::vector<ColorAndLabelWidget*> rows;
};

class LabelsPreferencePanel : public UserPreferencesPanel {
public:
    ResetableWidget* createWidget() override { return new LabelsPreferencePanelWidget; }
    QString iconPath() const override { return QStringLiteral("images/preference_icons/Label and Name.png"); }
    QString title() const override { return QObject::tr("Labels"); }
};
