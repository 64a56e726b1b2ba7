/*
 * Edits the seven user labels, one row each, writing a whole label back whenever its colour or
 * name changes. Rows do not listen to the settings, so a reset refreshes them by hand.
 */
#include "UI/UserPreferences/LabelsPreferencePanel.h"

#include "UI_Common/QtConnector.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Both controls are members and also children of the row; they are destroyed before the QWidget
// base, so it does not delete them again.
ColorAndLabelWidget::ColorAndLabelWidget(LabelID id, QWidget* parent)
    : QWidget(parent)
    , colorBox(this)
    , nameEdit(this)
    , id(id)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&colorBox);
    layout->addWidget(&nameEdit);
    checked_connect(&colorBox, SIGNAL(currentIndexChanged(int)), this, SLOT(dataChanged()));
    checked_connect(&nameEdit, SIGNAL(textChanged(QString)), this, SLOT(dataChanged()));
    updateFromSettings();
}

void ColorAndLabelWidget::updateFromSettings()
{
    const SequenceLabel stored = SequenceLabelSettings::instance().label(id);
    // After a reset of label 1 from a red "Foo", this line stores "Foo" with blue, and the next
    // one restores "Label 1" with blue.
    colorBox.setCurrentColor(stored.color);
    nameEdit.setText(stored.name);
}

void ColorAndLabelWidget::dataChanged()
{
    SequenceLabelSettings::instance().setLabel(id, SequenceLabel(nameEdit.text(), colorBox.currentColor()));
}

LabelsPreferencePanelWidget::LabelsPreferencePanelWidget(QWidget* parent) : ResetableWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    for (LabelID id = 1; id <= 7; ++id) {
        rows.push_back(new ColorAndLabelWidget(id, this));
        layout->addWidget(rows.back());
    }
    for (ColorAndLabelWidget* row : rows)
        row->updateFromSettings();
}

void LabelsPreferencePanelWidget::resetToDefaults()
{
    // The label menu items stay attached, so they follow the reset too.
    SequenceLabelSettings::instance().setDefaults();
    for (ColorAndLabelWidget* row : rows)
        row->updateFromSettings();
}
