/*
 * Holds the start-stop settings in one shared object and edits them on a page that works on a
 * copy. The page reads the settings into its widgets when built and writes them back when
 * destroyed, so an edit reaches the settings object only through updateSettingsFromWidgets. Code
 * that changes the settings while the page is open must call updateWidgetsFromSettings afterwards,
 * or the page overwrites the change on closing. Loading fills the fields directly and signals
 * once, while the setters signal one by one.
 */
#include "UI/UserPreferences/StartStopCodonPreferencePanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const startToStopKey = "HighlightStartToStopMinBases";
const char* const unstoppedRunKey = "HighlightUnStoppedRunMinBases";
const char* const nextMetKey = "SelectNextMetToStopMinBases";
const char* const modeKey = "HighlightMode";

// Upper limit of the three boxes. A larger stored length, say 20000000, shows as 10000000 and is
// stored as that when the page closes.
constexpr int maximumBases = 10000000;

} // namespace

StartStopCodonSettings& StartStopCodonSettings::instance()
{
    static StartStopCodonSettings settings;
    return settings;
}

void StartStopCodonSettings::loadValues(const SettingsMap& values)
{
    readSetting(values, startToStopKey, startToStop);
    readSetting(values, unstoppedRunKey, unstoppedRun);
    readSetting(values, nextMetKey, nextMetToStop);
    // The enum is looked up by name through the meta-object, which needs the Q_ENUM declaration.
    // The field is an int so that it can also hold the -1 of an unknown name.
    readEnumSetting(values, staticMetaObject, "HighlightMode", modeKey, mode);
    // Listeners hear of the load after the four fields are read, so none of them sees a mix of old
    // and new values.
    emit valuesChanged();
}

void StartStopCodonSettings::storeValues(SettingsMap& values) const
{
    values[startToStopKey] = startToStop;
    values[unstoppedRunKey] = unstoppedRun;
    values[nextMetKey] = nextMetToStop;
    writeEnumSetting(values, staticMetaObject, "HighlightMode", modeKey, mode);
}

void StartStopCodonSettings::setDefaults()
{
    startToStop = unstoppedRun = nextMetToStop = 0;
    mode = HighlightNothing;
}

void StartStopCodonSettings::setHighlightStartToStopMinBases(int bases)
{
    startToStop = bases;
    emit valuesChanged();
}

void StartStopCodonSettings::setHighlightUnStoppedRunMinBases(int bases)
{
    unstoppedRun = bases;
    emit valuesChanged();
}

void StartStopCodonSettings::setSelectNextMetToStopMinBases(int bases)
{
    nextMetToStop = bases;
    emit valuesChanged();
}

void StartStopCodonSettings::setHighlightMode(int highlightMode)
{
    mode = highlightMode;
    emit valuesChanged();
}

void registerStartStopCodonSettings(SettingsRegistry& registry)
{
    // The registry gets a pointer to a function-local static, which stays valid until the program
    // exits.
    registry.registerGroup(&StartStopCodonSettings::instance());
}

StartStopCodonPreferencePanelWidget::StartStopCodonPreferencePanelWidget(QWidget* parent)
    : ResetableWidget(parent)
    , none(new QRadioButton(tr("None")))
    , startToStop(new QRadioButton(tr("Any Start to Stop >=")))
    , unstoppedRun(new QRadioButton(tr("Any Unstopped Run >=")))
    , startToStopBases(new QSpinBox)
    , unstoppedRunBases(new QSpinBox)
    , nextMetBases(new QSpinBox)
{
    for (QSpinBox* box : {startToStopBases, unstoppedRunBases, nextMetBases})
        box->setRange(0, maximumBases);

    // The codon maps that would draw these highlights are not part of the companion, so the
    // choice is shown but cannot be changed.
    auto* highlight = new QGroupBox(tr("On Codon Maps Highlight"));
    // Code can still set the disabled buttons and boxes, so they carry the stored highlight values
    // through to the write-back.
    highlight->setEnabled(false);
    auto* grid = new QGridLayout(highlight);
    // The three radio buttons become children of the same group box, which makes them exclusive:
    // checking one unchecks the others.
    grid->addWidget(none, 0, 0, 1, 3);
    grid->addWidget(startToStop, 1, 0);
    grid->addWidget(startToStopBases, 1, 1);
    grid->addWidget(new QLabel(tr("Bases")), 1, 2);
    grid->addWidget(unstoppedRun, 2, 0);
    grid->addWidget(unstoppedRunBases, 2, 1);
    grid->addWidget(new QLabel(tr("Bases")), 2, 2);
    grid->addWidget(new QLabel(tr("* Length not including start and stop codons")), 3, 0, 1, 3, Qt::AlignHCenter);

    auto* select = new QGroupBox(tr("Select - Next MET to Stop"));
    auto* column = new QVBoxLayout(select);
    auto* explanation
        = new QLabel(tr("The Next MET to Stop command should only make selections that are longer than:"));
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(nextMetBases);
    row->addWidget(new QLabel(tr("Bases")));
    column->addLayout(row);
    column->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(highlight);
    layout->addWidget(select);
    updateWidgetsFromSettings();
}

StartStopCodonPreferencePanelWidget::~StartStopCodonPreferencePanelWidget()
{
    // The child widgets still exist here, because the QWidget destructor deletes them after this
    // body has run. Their values can therefore still be read.
    updateSettingsFromWidgets();
}

void StartStopCodonPreferencePanelWidget::updateWidgetsFromSettings()
{
    const StartStopCodonSettings& settings = StartStopCodonSettings::instance();
    startToStopBases->setValue(settings.highlightStartToStopMinBases());
    unstoppedRunBases->setValue(settings.highlightUnStoppedRunMinBases());
    nextMetBases->setValue(settings.selectNextMetToStopMinBases());
    switch (settings.highlightMode()) {
    case StartStopCodonSettings::HighlightUnstoppedRun:
        unstoppedRun->setChecked(true);
        break;
    case StartStopCodonSettings::HighlightStartToStop:
        startToStop->setChecked(true);
        break;
    // Also takes a mode of -1, which then shows as None and is stored as HighlightNothing when the
    // page closes.
    default:
        none->setChecked(true);
    }
}

void StartStopCodonPreferencePanelWidget::updateSettingsFromWidgets()
{
    StartStopCodonSettings& settings = StartStopCodonSettings::instance();
    settings.setHighlightStartToStopMinBases(startToStopBases->value());
    settings.setHighlightUnStoppedRunMinBases(unstoppedRunBases->value());
    settings.setSelectNextMetToStopMinBases(nextMetBases->value());
    settings.setHighlightMode(startToStop->isChecked()    ? StartStopCodonSettings::HighlightStartToStop
                              : unstoppedRun->isChecked() ? StartStopCodonSettings::HighlightUnstoppedRun
                                                          : StartStopCodonSettings::HighlightNothing);
}

void StartStopCodonPreferencePanelWidget::resetToDefaults()
{
    StartStopCodonSettings::instance().setDefaults();
    // setDefaults sends no signal, so the boxes must be refreshed here. A box left at 300 would
    // put 300 back over the default 0 when the page is destroyed.
    updateWidgetsFromSettings();
}
