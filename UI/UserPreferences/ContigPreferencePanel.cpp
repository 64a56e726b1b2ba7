/*
 * Keeps two contig sort choices in one shared settings object and shows the first of them as a
 * group of radio buttons. A click hands the button's id to the settings, whose valuesChanged
 * signal leads back to updateWidgetsFromSettings; a reset takes the same way back. The circle ends
 * there, because checking a button from code does not emit buttonClicked. loadValues itself emits
 * nothing.
 */
#include "UI/UserPreferences/ContigPreferencePanel.h"

#include "UI_Common/QtConnector.h"
#include "Utilities/Assert.h"

#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

const char* const sortTypeKey = "ContigSortType";
const char* const sortOperationKey = "SortTypeSelectedForSortOperation";

} // namespace

ContigSettings& ContigSettings::instance()
{
    static ContigSettings settings;
    return settings;
}

ContigSettings::ContigSettings()
{
    emit valuesChanged();
}

void ContigSettings::loadValues(const SettingsMap& values)
{
    readEnumSetting(values, staticMetaObject, "ContigSortType", sortTypeKey, sortType);
    readEnumSetting(values, staticMetaObject, "ContigSortType", sortOperationKey, sortOperationType);
}

void ContigSettings::storeValues(SettingsMap& values) const
{
    writeEnumSetting(values, staticMetaObject, "ContigSortType", sortTypeKey, sortType);
    writeEnumSetting(values, staticMetaObject, "ContigSortType", sortOperationKey, sortOperationType);
}

void ContigSettings::setDefaults()
{
    sortType = ByPosition;
    sortOperationType = ByPosition;
    emit valuesChanged();
}

// The early return keeps a click on the button already selected from signalling. The value is not
// compared with the enum here; updateWidgetsFromSettings handles one that has no button.
void ContigSettings::setContigSortType(int type)
{
    if (type == sortType)
        return;
    sortType = type;
    emit valuesChanged();
}

void ContigSettings::setSortTypeSelectedForSortOperation(int type)
{
    if (type == sortOperationType)
        return;
    sortOperationType = type;
    emit valuesChanged();
}

void registerContigSettings(SettingsRegistry& registry)
{
    registry.registerGroup(&ContigSettings::instance());
}

ContigPreferencePanelWidget::ContigPreferencePanelWidget(QWidget* parent) : ResetableWidget(parent)
{
    auto* sorting = new QGroupBox(tr("Sort New Contigs"));
    auto* grid = new QGridLayout(sorting);
    const struct {
        const char* text;
        int type;
        int row;
        int column;
    } choices[] = {
        {"Don't Sort", ContigSettings::DontSort, 0, 0},  {"By Date", ContigSettings::ByDate, 1, 0},
        {"By Name", ContigSettings::ByName, 2, 0},       {"By Position", ContigSettings::ByPosition, 0, 1},
        {"By Size", ContigSettings::BySize, 1, 1},       {"By Strand", ContigSettings::ByStrand, 2, 1},
    };
    for (const auto& choice : choices) {
        auto* button = new QRadioButton(tr(choice.text));
        // The button id is the enum value itself: "By Size" has id 6, a click passes 6 to
        // setContigSortType, and button(6) finds it again. The values jump from 1 to 4, so a
        // position in the table cannot replace them.
        sortButtons.addButton(button, choice.type);
        grid->addWidget(button, choice.row, choice.column);
    }

    auto* font = new QGroupBox(tr("Contig Font"));
    auto* fontGrid = new QGridLayout(font);
    fontGrid->addWidget(new QLabel(tr("Font:")), 0, 0);
    fontGrid->addWidget(new QFontComboBox, 0, 1);
    fontGrid->addWidget(new QLabel(tr("Size:")), 1, 0);
    auto* size = new QSpinBox;
    size->setRange(8, 64);
    fontGrid->addWidget(size, 1, 1);
    fontGrid->addWidget(new QLabel(tr("Sample:")), 2, 0);
    fontGrid->addWidget(new QLabel(QStringLiteral("ACGTN")), 2, 1);
    fontSection = font;

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sorting);
    layout->addWidget(font);
    checked_connect(&ContigSettings::instance(), SIGNAL(valuesChanged()), this, SLOT(updateWidgetsFromSettings()));
    checked_connect(&sortButtons, SIGNAL(buttonClicked(int)), this, SLOT(updateSettingsFromWidgets(int)));
    // The connection reports later changes only, so the current value has to be shown once here.
    updateWidgetsFromSettings();
    font->setEnabled(false);
}

void ContigPreferencePanelWidget::updateWidgetsFromSettings()
{
    // A value without a button, such as the -1 of an unknown stored name, gives null, and the
    // selection stays as it was.
    QAbstractButton* button = sortButtons.button(ContigSettings::instance().contigSortType());
    if (!button) {
        HXASSERT(false, "Invalid ContigSortType");
        return;
    }
    button->setChecked(true);
}

void ContigPreferencePanelWidget::updateSettingsFromWidgets(int id)
{
    ContigSettings::instance().setContigSortType(id);
}

void ContigPreferencePanelWidget::resetToDefaults()
{
    // No widget is touched here: setDefaults emits even when nothing changed, and that signal
    // updates the buttons.
    ContigSettings::instance().setDefaults();
}
