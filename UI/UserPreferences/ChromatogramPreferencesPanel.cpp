/*
 * Builds the page for the trace display and keeps its controls and the shared ChromatogramSettings
 * object in step, in both directions. A click copies the whole page into the settings; the
 * valuesChanged() signal of the settings copies them back to the controls. The loop ends there
 * because setting a control from code does not emit clicked().
 */
#include "UI/UserPreferences/ChromatogramPreferencesPanel.h"

#include "ApplicationModel/Settings/ChromatogramSettings.h"
#include "UI_Common/QtConnector.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

ChromatogramPreferencesWidget::ChromatogramPreferencesWidget(QWidget* parent) : ResetableWidget(parent)
{
    // The buttons are members, destroyed before the base class deletes the group boxes that
    // hold them; each takes itself out of its box on the way.
    auto* heightBox = new QGroupBox(tr("Height of Chromatograms"));
    auto* heightGrid = new QGridLayout(heightBox);
    heightGrid->addWidget(&tiny, 0, 0);
    heightGrid->addWidget(&shortHeight, 0, 1);
    heightGrid->addWidget(&standard, 1, 0);
    heightGrid->addWidget(&tall, 1, 1);

    // The lane buttons need a parent of their own. Radio buttons under one parent exclude each
    // other, so in a common box choosing a lane style would clear the chosen height.
    auto* laneBox = new QGroupBox(tr("Lane Identification by"));
    auto* laneColumn = new QVBoxLayout(laneBox);
    laneColumn->addWidget(&color);
    laneColumn->addWidget(&pattern);

    auto* optionsBox = new QGroupBox(tr("Options"));
    auto* options = new QVBoxLayout(optionsBox);
    options->addWidget(&colorMatchCurrentBases);
    options->addWidget(&printScaleFactor);
    options->addWidget(&compressSCF);
    options->addSpacing(fontMetrics().lineSpacing());
    options->addWidget(&revAndCompLowerCase);
    options->addWidget(&hideOriginalBaseCalls);
    options->addWidget(&alwaysScrollToSelected);

    auto* grid = new QGridLayout(this);
    grid->addWidget(heightBox, 0, 0);
    grid->addWidget(laneBox, 1, 0);
    // Spans both rows, so the options stand beside the height box and the lane box together.
    grid->addWidget(optionsBox, 0, 1, 2, 1);
    // Spare height is shared 3 to 2 between the rows and spare width 2 to 3 between the columns,
    // as far as the minimum sizes permit.
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);

    // Fills the controls once at the start, since the signal connected next reports only later
    // changes.
    updateWidgetsFromSettings();
    checked_connect(&ChromatogramSettings::instance(), SIGNAL(valuesChanged()), this,
                    SLOT(updateWidgetsFromSettings()));
    // clicked() comes from the user or from click(), not from setChecked(). With toggled()
    // instead, showing the settings would write them back while the page is half updated.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {
             &tiny, &shortHeight, &standard, &tall, &color, &pattern, &colorMatchCurrentBases, &printScaleFactor,
             &compressSCF, &revAndCompLowerCase, &hideOriginalBaseCalls, &alwaysScrollToSelected})
        checked_connect(button, SIGNAL(clicked(bool)), this, SLOT(updateSettingsFromWidgets()));
}

// Checking one radio button clears the others in its box, so the code sets only the chosen one.
void ChromatogramPreferencesWidget::updateWidgetsFromSettings()
{
    const ChromatogramSettings& settings = ChromatogramSettings::instance();
    // The default branch covers Standard and also a stored number that matches no height, so one
    // button ends up checked in any case.
    switch (settings.chromatogramHeight) {
    case ChromatogramSettings::Tall: tall.setChecked(true); break;
    case ChromatogramSettings::Short: shortHeight.setChecked(true); break;
    case ChromatogramSettings::Tiny: tiny.setChecked(true); break;
    default: standard.setChecked(true); break;
    }
    (settings.laneIdentification == ChromatogramSettings::Pattern ? pattern : color).setChecked(true);
    colorMatchCurrentBases.setChecked(settings.colorMatchCurrentBases);
    printScaleFactor.setChecked(settings.printScaleFactor);
    compressSCF.setChecked(settings.compressSCF);
    revAndCompLowerCase.setChecked(settings.revAndCompDisplayedAsLowerCase);
    hideOriginalBaseCalls.setChecked(settings.hideOriginalBaseCalls);
    alwaysScrollToSelected.setChecked(settings.alwaysScrollToSelected);
}

// Stores the whole page whichever control was clicked; values that did not change are simply
// passed again.
void ChromatogramPreferencesWidget::updateSettingsFromWidgets()
{
    // Every control is read before anything is stored: each setter that changes a value makes
    // this page show the settings again, which would undo the clicks not yet stored.
    const int height = tiny.isChecked()          ? ChromatogramSettings::Tiny
                       : shortHeight.isChecked() ? ChromatogramSettings::Short
                       : tall.isChecked()        ? ChromatogramSettings::Tall
                                                 : ChromatogramSettings::Standard;
    const int lanes = pattern.isChecked() ? ChromatogramSettings::Pattern : ChromatogramSettings::Color;
    // The positions here must match the indexes used below: options[1], for instance, is the
    // original base calls box. This order differs from the order on the page.
    const bool options[] = {colorMatchCurrentBases.isChecked(), hideOriginalBaseCalls.isChecked(),
                            printScaleFactor.isChecked(),       revAndCompLowerCase.isChecked(),
                            compressSCF.isChecked(),            alwaysScrollToSelected.isChecked()};
    ChromatogramSettings& settings = ChromatogramSettings::instance();
    settings.setChromatogramHeight(height);
    settings.setLaneIdentification(lanes);
    settings.setColorMatchCurrentBases(options[0]);
    settings.setHideOriginalBaseCalls(options[1]);
    settings.setPrintScaleFactor(options[2]);
    settings.setRevAndCompDisplayedAsLowerCase(options[3]);
    settings.setCompressSCF(options[4]);
    settings.setAlwaysScrollToSelected(options[5]);
}

// Changes only the settings. The controls follow through valuesChanged(), the same way as for a
// change made elsewhere.
void ChromatogramPreferencesWidget::resetToDefaults() { ChromatogramSettings::instance().setDefaults(); }
