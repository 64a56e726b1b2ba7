/*
 * Three spin boxes edit the path and processor settings through slots that write straight to the
 * shared settings objects, so a save has nothing to gather first. A user's change runs from box to
 * signal to slot to setting; updateWidgets runs the other way after construction, a reset or a
 * load, and then calls the same slots directly. The constructor sets the ranges, then connects,
 * then fills the boxes, so that their starting values are not stored. Opening the page can
 * therefore itself bring an out-of-range setting into range.
 */
#include "UI/UserPreferences/SettingsPreferencePanel.h"

#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "UI/Application/PathSettings.h"
#include "UI/Widgets/ToggleContentsWidget.h"
#include "UI_Common/QtConnector.h"
#include "Utilities/ProcessorCount.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A recent menu may show nothing, but never more than the lists keep. A tool needs at least one
// processor: 0 would be stored and handed to the tools as an impossible thread count.
constexpr int largestRecentSize = int(PathSettings::maximumListSize);
constexpr int largestProcessorCount = 99;

// The returned layout, its labels and the box have no parent yet. The caller must add the row to a
// layout or widget, which then takes them over; the stretch keeps the row packed to the left.
QHBoxLayout* settingsRow(const QString& before, QSpinBox* box, const QString& after)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(before));
    row->addWidget(box);
    row->addWidget(new QLabel(after));
    row->addStretch();
    return row;
}

} // namespace

// The panel class is no QObject and has no tr() bound to its own name, so it borrows the widget's
// translation context.
QString SettingsPreferencePanel::title() const { return SettingsPreferencePanelWidget::tr("Settings"); }

SettingsPreferencePanelWidget::SettingsPreferencePanelWidget(QWidget* parent)
    : ResetableWidget(parent)
    , recentProjects(new QSpinBox)
    , recentImports(new QSpinBox)
    , processorCount(new QSpinBox)
    , advanced(new ToggleContentsWidget(tr("Show advanced options >>"), tr("<< Hide advanced options")))
    , load(new QPushButton(tr("Load preferences from file...")))
    , save(new QPushButton(tr("Save preferences to file...")))
{
    recentProjects->setRange(0, largestRecentSize);
    recentImports->setRange(0, largestRecentSize);
    // A new spin box holds 0, so this range moves it to 1 and emits valueChanged. The slots are
    // connected further down, which keeps that 1 from overwriting the stored processor count.
    processorCount->setRange(1, largestProcessorCount);

    auto* outer = new QVBoxLayout(this);
    auto* recentBox = new QGroupBox(tr("Open Recent Menu"));
    auto* recentRows = new QVBoxLayout(recentBox);
    recentRows->addLayout(settingsRow(tr("Remember the"), recentProjects, tr("most recent projects.")));
    recentRows->addLayout(settingsRow(tr("Remember the"), recentImports, tr("most recently imported files.")));
    outer->addWidget(recentBox);
    advanced->setContentsLayout(settingsRow(
        tr("Use"), processorCount,
        tr("processors (%0 detected).").arg(HXUtilities::physicalProcessorCount())));
    outer->addWidget(advanced);
    outer->addStretch();
    outer->addWidget(load);
    outer->addWidget(save);

    checked_connect(load, SIGNAL(clicked()), this, SLOT(loadFromFile()));
    checked_connect(save, SIGNAL(clicked()), this, SLOT(saveToFile()));
    checked_connect(recentProjects, SIGNAL(valueChanged(int)), this, SLOT(recentProjectsChanged(int)));
    checked_connect(recentImports, SIGNAL(valueChanged(int)), this, SLOT(recentImportsChanged(int)));
    checked_connect(processorCount, SIGNAL(valueChanged(int)), this, SLOT(processorCountChanged(int)));
    updateWidgets();
}

void SettingsPreferencePanelWidget::updateWidgets()
{
    // The limit is applied in 64 bits, before the cast: 4294967301 cast straight to a 32-bit int
    // would come out as 5.
    recentProjects->setValue(int(std::min<std::uint64_t>(PathSettings::instance().openMruSize(), largestRecentSize)));
    recentImports->setValue(int(std::min<std::uint64_t>(PathSettings::instance().importMruSize(), largestRecentSize)));
    // With a stored 0 and a new panel, the box already shows 1, setValue(0) is clamped to 1 and no
    // signal comes; the direct call below then stores the 1.
    processorCount->setValue(ProcessorSettings::instance().processorCount);
    // A value a file brought in beyond a box's range shows clamped, and the box signals no change
    // when it already showed the clamped value; storing the shown values again keeps what the
    // panel shows and what the program uses the same.
    recentProjectsChanged(recentProjects->value());
    recentImportsChanged(recentImports->value());
    processorCountChanged(processorCount->value());
}

void SettingsPreferencePanelWidget::recentProjectsChanged(int value)
{
    PathSettings::instance().setOpenMruSize(std::uint64_t(value));
}

void SettingsPreferencePanelWidget::recentImportsChanged(int value)
{
    PathSettings::instance().setImportMruSize(std::uint64_t(value));
}

void SettingsPreferencePanelWidget::processorCountChanged(int value) { ProcessorSettings::instance().processorCount = value; }

void SettingsPreferencePanelWidget::resetToDefaults()
{
    // ApplicationSettings has no box on this page but is reset together with the two groups that
    // do.
    ApplicationSettings::instance().setDefaults();
    PathSettings::instance().setDefaults();
    ProcessorSettings::instance().setDefaults();
    updateWidgets();
}

void SettingsPreferencePanelWidget::loadFromFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select preferences file to load"));
    if (path.isEmpty())
        return;
    SettingsRegistry::instance().loadFromFile(path);
    updateWidgets();
}

void SettingsPreferencePanelWidget::saveToFile()
{
    const QString path = QFileDialog::getSaveFileName(this);
    if (path.isEmpty())
        return;
    SettingsRegistry::instance().saveToFile(path);
}
