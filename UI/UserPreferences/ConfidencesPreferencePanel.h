// The "Confidence" page of the preferences: the two boundaries that split base confidences into
// Low, Medium and High, edited in two boxes placed on a rising three-band ramp. Each change is
// stored at once; neither boundary is checked against the other.
#pragma once

#include "UI/UserPreferences/UserPreferencesDialog.h"

#include <QLabel>
#include <QSpinBox>

class ConfidenceWidget : public QWidget {
    Q_OBJECT

public:
    ConfidenceWidget(int low, int high, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QSpinBox lowBox;
    QSpinBox highBox;

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float boxHeight = 15.0f;
};

class ConfidencesPreferencePanelWidget : public ResetableWidget {
    Q_OBJECT

public:
    explicit ConfidencesPreferencePanelWidget(QWidget* parent = nullptr);
    ~ConfidencesPreferencePanelWidget() override;

    void resetToDefaults() override;
    ConfidenceWidget& confidenceWidget() { return *ramp; }

public slots:
    void updateWidgetsFromSettings();
    void updateSettingsFromWidgets();

private:
    ConfidenceWidget* ramp;
    QLabel* explanation;
};

class ConfidencesPreferencePanel : public UserPreferencesPanel {
public:
    ResetableWidget* createWidget() override { return new ConfidencesPreferencePanelWidget; }
    QString iconPath() const override { return QStringLiteral("images/preference_icons/Confidence.png"); }
    QString title() const override;
};
