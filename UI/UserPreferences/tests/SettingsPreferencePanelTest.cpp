/*
 * Runs the settings panel against the process-wide settings objects and real preference files in a
 * temporary folder. An edit in a box goes straight to its settings object, and Save and Load carry
 * the registered groups through a file picked in a dialog. After a load or a reset the boxes must
 * show what the settings hold. Since the settings outlive each test, the fixture puts them back to
 * defaults around every one. The file dialogs are modal, so their answer is set up before the
 * button is clicked.
 */
#include "UI/UserPreferences/SettingsPreferencePanel.h"

#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/ChromatogramSettings.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "UI/Application/PathSettings.h"
#include "UI/UserPreferences/StartStopCodonPreferencePanel.h"
#include "UI/Widgets/ToggleContentsWidget.h"
#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"
#include "Utilities/ProcessorCount.h"

#include <QFileDialog>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The groups a preference file carries, registered once for the whole executable, as the
// application object does.
void registerPreferenceGroups()
{
    SettingsRegistry& registry = SettingsRegistry::instance();
    const auto has = [&registry](SettingsGroup* group) {
        return std::find(registry.groups().begin(), registry.groups().end(), group) != registry.groups().end();
    };
    // One group stands for the whole set that its register function adds. The check keeps a second
    // test in the same process from registering the set twice.
    if (!has(&ConfidenceSettings::instance()))
        registerDisplaySettings(registry);
    if (!has(&PathSettings::instance()))
        registerPathSettings(registry);
    if (!has(&StartStopCodonSettings::instance()))
        registerStartStopCodonSettings(registry);
}

// Answers the next file dialog with a path, or cancels it with an empty one.
std::shared_ptr<ModalSeen> chooseFileOnNextModal(const QString& path)
{
    return answerNextFileDialog(path);
}

class SettingsPreferencePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first because restoreDefaults works on the groups the registry knows.
        // A fatal failure here, such as a folder that couldn't be created, keeps the test body
        // from running.
        registerPreferenceGroups();
        SettingsRegistry::instance().restoreDefaults();
        PathSettings::instance().setDefaults();
        ProcessorSettings::instance().setDefaults();
        ASSERT_TRUE(folder.isValid());
    }
    // Values changed by a test would otherwise still be there for the next test in the same
    // executable.
    void TearDown() override { SettingsRegistry::instance().restoreDefaults(); }

    QString filePath(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Each test gets its own folder, which is removed with its contents when the fixture is
    // destroyed.
    QTemporaryDir folder;
};

TEST_F(SettingsPreferencePanelTest, ShowsTheStoredNumbersAndTheDetectedProcessors)
{
    SettingsPreferencePanelWidget panel;
    EXPECT_EQ(panel.recentProjectsBox().value(), 5);
    EXPECT_EQ(panel.recentImportsBox().value(), 5);
    const int detected = int(HXUtilities::physicalProcessorCount());
    // Detection may give 0. The label shows the number as detected, while the box shows at least
    // 1.
    EXPECT_EQ(panel.processorCountBox().value(), std::max(1, detected));
    const QString expected = QString("processors (%1 detected).").arg(detected);
    bool found = false;
    for (const QLabel* label : panel.findChildren<QLabel*>())
        found = found || label->text() == expected;
    EXPECT_TRUE(found) << expected.toStdString();
}

TEST_F(SettingsPreferencePanelTest, BoxesStoreAtOnceWithinTheirRanges)
{
    SettingsPreferencePanelWidget panel;
    const struct {
        const char* name;
        // The rows refer to the panel's own boxes, so the panel must outlive the table. The result
        // is read from the settings object and not from the box, which proves the value was
        // stored.
        QSpinBox& box;
        int typed;
        int stored;
        std::function<int()> read;
    } rows[] = {
        {"recent projects may be 0", panel.recentProjectsBox(), 0, 0,
         [] { return int(PathSettings::instance().openMruSize()); }},
        {"recent imports stop at 99", panel.recentImportsBox(), 500, 99,
         [] { return int(PathSettings::instance().importMruSize()); }},
        {"processors never go below 1", panel.processorCountBox(), 0, 1,
         [] { return ProcessorSettings::instance().processorCount; }},
        {"processors stop at 99", panel.processorCountBox(), 1000, 99,
         [] { return ProcessorSettings::instance().processorCount; }},
    };
    for (const auto& row : rows) {
        // A spin box signals only when its value changes, so it is first moved to 7, which differs
        // from every result below. Then 500, for example, is cut to 99 by the box, and 99 is what
        // gets stored.
        row.box.setValue(7);
        row.box.setValue(row.typed);
        EXPECT_EQ(row.read(), row.stored) << row.name;
    }
}

TEST_F(SettingsPreferencePanelTest, AdvancedOptionsStartHiddenAndToggle)
{
    SettingsPreferencePanelWidget panel;
    ToggleContentsWidget& advanced = panel.advancedOptions();
    EXPECT_FALSE(advanced.contentsVisible());
    EXPECT_EQ(advanced.toggleButton().text(), "Show advanced options >>");
    advanced.toggleButton().click();
    EXPECT_TRUE(advanced.contentsVisible());
    EXPECT_EQ(advanced.toggleButton().text(), "<< Hide advanced options");
    // The button's own text and currentToggleText must agree after each click, as both describe
    // what the next click will do.
    EXPECT_EQ(advanced.currentToggleText(), "<< Hide advanced options");
    advanced.toggleButton().click();
    EXPECT_FALSE(advanced.contentsVisible());
    EXPECT_EQ(advanced.currentToggleText(), "Show advanced options >>");
}

TEST_F(SettingsPreferencePanelTest, SavedFileBringsBackEveryGroupAndTheBoxesShowIt)
{
    SettingsPreferencePanelWidget panel;
    // Three groups are changed directly and two numbers through the boxes, so the file has to
    // collect values from both sides.
    ConfidenceSettings::instance().setBoundaries(11, 33);
    ChromatogramSettings::instance().setChromatogramHeight(ChromatogramSettings::Tall);
    StartStopCodonSettings::instance().setSelectNextMetToStopMinBases(77);
    panel.recentProjectsBox().setValue(9);
    panel.processorCountBox().setValue(3);
    const QString path = filePath("saved.ini");
    // Clicking Save opens the file dialog, so the path has to be waiting before the click.
    chooseFileOnNextModal(path);
    panel.saveButton().click();
    ASSERT_TRUE(QFile::exists(path));

    // Everything is moved away from the saved values first. Without this the checks below would
    // pass even if the load did nothing: the processor count goes from 3 to 2 and must come back
    // as 3.
    SettingsRegistry::instance().restoreDefaults();
    PathSettings::instance().setDefaults();
    panel.processorCountBox().setValue(2);
    chooseFileOnNextModal(path);
    panel.loadButton().click();
    EXPECT_EQ(ConfidenceSettings::instance().lowConfidenceBoundary, 11);
    EXPECT_EQ(ConfidenceSettings::instance().highConfidenceBoundary, 33);
    EXPECT_EQ(ChromatogramSettings::instance().chromatogramHeight, ChromatogramSettings::Tall);
    EXPECT_EQ(StartStopCodonSettings::instance().selectNextMetToStopMinBases(), 77);
    EXPECT_EQ(PathSettings::instance().openMruSize(), 9u);
    EXPECT_EQ(panel.recentProjectsBox().value(), 9);
    EXPECT_EQ(panel.processorCountBox().value(), 3);
    EXPECT_EQ(ProcessorSettings::instance().processorCount, 3);
}

TEST_F(SettingsPreferencePanelTest, AFileWithOneSectionChangesOnlyThatGroup)
{
    const QString path = filePath("confidence-only.ini");
    {
        // The inner block matters: QSettings writes its pending changes to disk when it is
        // destroyed, so the file is complete before the panel loads it.
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup("ConfidenceColors");
        file.setValue("lowConfidenceBoundary", 15);
        file.setValue("highConfidenceBoundary", 45);
        file.endGroup();
    }
    SettingsPreferencePanelWidget panel;
    // This value differs from the default and has no entry in the file. It must survive the load,
    // which shows that groups missing from the file aren't reset.
    ChromatogramSettings::instance().setLaneIdentification(ChromatogramSettings::Pattern);
    chooseFileOnNextModal(path);
    panel.loadButton().click();
    EXPECT_EQ(ConfidenceSettings::instance().lowConfidenceBoundary, 15);
    EXPECT_EQ(ConfidenceSettings::instance().highConfidenceBoundary, 45);
    EXPECT_EQ(ChromatogramSettings::instance().laneIdentification, ChromatogramSettings::Pattern);
    EXPECT_EQ(panel.recentProjectsBox().value(), 5);
}

TEST_F(SettingsPreferencePanelTest, NumbersOutsideTheRangesLoadAsTheBoxesShowThem)
{
    const QString path = filePath("out-of-range.ini");
    {
        QSettings file(path, QSettings::IniFormat);
        // A slash in a key separates group and name, so this gives the same layout as beginGroup
        // with a plain key.
        file.setValue("Processor/ProcessorCount", 0);
        file.setValue("ImportExport/openMruSize", 4000);
    }
    SettingsPreferencePanelWidget panel;
    // The box already stands at 1, so showing a loaded 0 in it would change nothing and send no
    // signal. A correction that relied on that signal would leave 0 in the settings. The other
    // number goes from 4000 to 99.
    panel.processorCountBox().setValue(1);
    chooseFileOnNextModal(path);
    panel.loadButton().click();
    EXPECT_EQ(panel.processorCountBox().value(), 1);
    EXPECT_EQ(ProcessorSettings::instance().processorCount, 1) << "no tool is offered 0 processors";
    EXPECT_EQ(PathSettings::instance().openMruSize(), 99u);
}

TEST_F(SettingsPreferencePanelTest, CancelledFileDialogsDoNothing)
{
    SettingsPreferencePanelWidget panel;
    ConfidenceSettings::instance().setBoundaries(12, 34);
    // An empty path stands for Cancel. Saving must then create no file, and loading must leave the
    // boundary at 12. The seen flags prove that the dialogs did open.
    const auto save = chooseFileOnNextModal(QString());
    panel.saveButton().click();
    EXPECT_TRUE(save->seen);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    const auto load = chooseFileOnNextModal(QString());
    panel.loadButton().click();
    EXPECT_TRUE(load->seen);
    EXPECT_EQ(ConfidenceSettings::instance().lowConfidenceBoundary, 12);
}

TEST_F(SettingsPreferencePanelTest, SetToDefaultsAlsoRestoresTheApplicationGroup)
{
    SettingsPreferencePanelWidget panel;
    ApplicationSettings::instance().setEnzymeFileName("enzymes.txt");
    panel.recentImportsBox().setValue(20);
    panel.processorCountBox().setValue(50);
    panel.resetToDefaults();
    // A freshly built ApplicationSettings supplies the default name to compare with, so the test
    // doesn't repeat it.
    EXPECT_EQ(ApplicationSettings::instance().enzymeFileName(), ApplicationSettings().enzymeFileName());
    EXPECT_EQ(panel.recentImportsBox().value(), 5);
    EXPECT_EQ(PathSettings::instance().importMruSize(), 5u);
    EXPECT_EQ(ProcessorSettings::instance().processorCount,
              std::max(1, int(HXUtilities::physicalProcessorCount())));
}

} // namespace
