/*
 * Checks the chromatogram page against the shared ChromatogramSettings in both directions: clicks
 * must reach the settings, and changes to the settings must reach the controls. The tests build
 * their own panel and click its real buttons without showing a window. Expected numbers are the
 * stored enum values, such as 2 for the Standard height.
 */
#include "UI/UserPreferences/ChromatogramPreferencesPanel.h"

#include "ApplicationModel/Settings/ChromatogramSettings.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QSignalSpy>

namespace {

// The settings object outlives the single test, so it is reset before and after each one. Without
// that, a test's clicks would change the starting point of the next.
class ChromatogramPreferencesPanelTest : public ::testing::Test {
protected:
    ChromatogramPreferencesPanelTest() { settings.setDefaults(); }
    ~ChromatogramPreferencesPanelTest() override { settings.setDefaults(); }

    ChromatogramSettings& settings = ChromatogramSettings::instance();
};

TEST_F(ChromatogramPreferencesPanelTest, ResetShowsTheBuiltInValues)
{
    ChromatogramPreferencesWidget panel;
    panel.tiny.click();
    panel.pattern.click();
    panel.hideOriginalBaseCalls.click();
    // This option is on by default, so the click turns it off and the reset has to turn it on
    // again.
    panel.colorMatchCurrentBases.click();
    panel.resetToDefaults();
    EXPECT_TRUE(panel.standard.isChecked());
    EXPECT_TRUE(panel.color.isChecked());
    const std::pair<QCheckBox*, bool> options[] = {
        {&panel.colorMatchCurrentBases, true}, {&panel.printScaleFactor, false},
        {&panel.compressSCF, false},           {&panel.revAndCompLowerCase, false},
        {&panel.hideOriginalBaseCalls, false}, {&panel.alwaysScrollToSelected, true},
    };
    for (const auto& [box, checked] : options)
        EXPECT_EQ(box->isChecked(), checked) << box->text().toStdString();
    // A doubled ampersand displays as one; a single one would mark a keyboard shortcut.
    EXPECT_EQ(panel.revAndCompLowerCase.text(), "Rev && Comp Displayed as Lower Case");
}

TEST_F(ChromatogramPreferencesPanelTest, EachClickStoresItsSetting)
{
    ChromatogramPreferencesWidget panel;
    // The order matters: Standard and Color are the defaults, so they follow rows that select
    // something else and their clicks are real changes. The negated rows belong to options that
    // start switched on, where one click stores false.
    const struct {
        const char* name;
        QAbstractButton& button;
        std::function<bool()> stored;
    } rows[] = {
        {"Tiny", panel.tiny, [this] { return settings.chromatogramHeight == 0; }},
        {"Short", panel.shortHeight, [this] { return settings.chromatogramHeight == 1; }},
        {"Tall", panel.tall, [this] { return settings.chromatogramHeight == 3; }},
        {"Standard", panel.standard, [this] { return settings.chromatogramHeight == 2; }},
        {"Pattern", panel.pattern, [this] { return settings.laneIdentification == 1; }},
        {"Color", panel.color, [this] { return settings.laneIdentification == 0; }},
        {"Colors Match", panel.colorMatchCurrentBases, [this] { return !settings.colorMatchCurrentBases; }},
        {"Print Scale", panel.printScaleFactor, [this] { return settings.printScaleFactor; }},
        {"Compress SCF", panel.compressSCF, [this] { return settings.compressSCF; }},
        {"Lower Case", panel.revAndCompLowerCase, [this] { return settings.revAndCompDisplayedAsLowerCase; }},
        {"Hide Original", panel.hideOriginalBaseCalls, [this] { return settings.hideOriginalBaseCalls; }},
        {"Center Selection", panel.alwaysScrollToSelected, [this] { return !settings.alwaysScrollToSelected; }},
    };
    for (const auto& row : rows) {
        row.button.click();
        EXPECT_TRUE(row.stored()) << row.name;
    }
}

TEST_F(ChromatogramPreferencesPanelTest, FollowsChangesMadeElsewhere)
{
    // The panel is built before the setters run, so the checks pass only if an open panel picks up
    // later changes.
    ChromatogramPreferencesWidget panel;
    settings.setChromatogramHeight(ChromatogramSettings::Short);
    settings.setLaneIdentification(ChromatogramSettings::Pattern);
    settings.setCompressSCF(true);
    EXPECT_TRUE(panel.shortHeight.isChecked());
    EXPECT_TRUE(panel.pattern.isChecked());
    EXPECT_TRUE(panel.compressSCF.isChecked());
}

TEST_F(ChromatogramPreferencesPanelTest, AnUnknownHeightShowsStandardAndTheNextClickKeepsItsOwnChange)
{
    settings.loadValues({{"ChromatogramHeight", "Enormous"}});
    ASSERT_EQ(settings.chromatogramHeight, -1);
    ChromatogramPreferencesWidget panel;
    EXPECT_TRUE(panel.standard.isChecked());
    // The loaded height is -1 while the panel shows Standard, so this click stores two things:
    // height 2 and the new tick. A refresh set off by storing the height must not put the box back
    // to its old state.
    panel.printScaleFactor.click();
    EXPECT_EQ(settings.chromatogramHeight, 2);
    EXPECT_TRUE(settings.printScaleFactor) << "the click is not undone by the height it stored first";
    EXPECT_TRUE(panel.printScaleFactor.isChecked());
}

TEST_F(ChromatogramPreferencesPanelTest, ClickingTheCheckedHeightStoresNothing)
{
    ChromatogramPreferencesWidget panel;
    panel.tall.click();
    // The spy starts after the first click, whose change is thus not counted. The second click
    // leaves Tall checked, and no signal may follow.
    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    panel.tall.click();
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
