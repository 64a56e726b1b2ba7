/*
 * Checks how the default settings for new projects load, store and reset, through the one shared
 * settings instance. The first test feeds maps in and watches the values and the change signal.
 * The second follows edits made through a project back to what the settings store.
 */
#include "ApplicationModel/Settings/ProjectDefaultSettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ProjectDefaultSettingsTest : public ::testing::Test {
protected:
    // The instance outlives each test, so its values are reset first; the reference declared below
    // is already bound when this body runs.
    ProjectDefaultSettingsTest() { settings.setDefaults(); }
    ProjectDefaultSettings& settings = ProjectDefaultSettings::instance();
};

TEST_F(ProjectDefaultSettingsTest, LoadTakesOnlyThePresentKeysAndAlwaysSignals)
{
    // Created after the fixture's reset, so that reset's signal is not counted.
    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    settings.loadValues({});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.stickyRecord()->consensusMethod, 2);

    HXModel::AssemblyParameters changedParameters;
    // Flipped away from the default, so the later comparison fails unless the archive text was
    // really read.
    changedParameters.useReAligner = !changedParameters.useReAligner;
    settings.loadValues({{"consensusMethod", 3}, {"displayBaseEditsAs", 1}});
    settings.loadValues({{"assemblyParams", QString::fromUtf8(changedParameters.toArchiveString().c_str())}});
    EXPECT_EQ(settings.stickyRecord()->consensusMethod, 3) << "a parameters-only map leaves the sticky values";
    EXPECT_EQ(settings.stickyRecord()->displayBaseEditsAs, 1);
    EXPECT_EQ(settings.assemblyParameters(), changedParameters);

    // Unreadable text replaces the flipped parameters loaded above with defaults; it does not
    // leave them standing.
    settings.loadValues({{"assemblyParams", "not an archive"}});
    EXPECT_EQ(settings.assemblyParameters(), HXModel::AssemblyParameters()) << "defaults kept";
}

TEST_F(ProjectDefaultSettingsTest, NewProjectsShareTheStickyRecordButCopyTheParameters)
{
    HXModel::ProjectSettings project = settings.makeProjectSettings();
    project.setConsensusMethod(3);
    SettingsMap stored;
    settings.storeValues(stored);
    EXPECT_EQ(stored["consensusMethod"].toInt(), 3);

    HXModel::AssemblyParameters own = project.assemblyParameters();
    own.prefer3PrimeGaps = !own.prefer3PrimeGaps;
    // Changes only the project's copy, so the settings still store default parameters.
    project.setAssemblyParameters(own);
    settings.storeValues(stored);
    EXPECT_EQ(stored["assemblyParams"].toString().toStdString(), HXModel::AssemblyParameters().toArchiveString());

    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    settings.setAssemblyParameters(own);
    EXPECT_EQ(changed.count(), 0);
    settings.storeValues(stored);
    EXPECT_EQ(stored["assemblyParams"].toString().toStdString(), own.toArchiveString());

    settings.setDefaults();
    // The count is still cumulative: 0 from setAssemblyParameters plus 1 from setDefaults.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(project.consensusMethod(), 2) << "the shared record was reset in place";
    EXPECT_EQ(settings.stickyRecord()->displayBaseEditsAs, 2);
    EXPECT_FALSE(settings.stickyRecord()->displayBaseAmbiguitiesAs);
    EXPECT_EQ(settings.assemblyParameters(), HXModel::AssemblyParameters());
}

} // namespace
