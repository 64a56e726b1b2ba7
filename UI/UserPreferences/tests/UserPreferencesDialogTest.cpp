#include "UI/UserPreferences/UserPreferencesDialog.h"

#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "ApplicationModel/Settings/SettingsGroup.h"
#include "UI/Application/RwQActions.h"
#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QLabel>
#include <QToolButton>

namespace {

class Root : public ActivePathRoot { };

class UserPreferencesDialogTest : public ::testing::Test {
protected:
    // The panel buttons, without the tool bars' own extension buttons.
    QList<QToolButton*> panelButtons()
    {
        QList<QToolButton*> found;
        for (QToolButton* button : dialog.overviewPage().findChildren<QToolButton*>())
            if (button->defaultAction())
                found.append(button);
        return found;
    }

    QToolButton* buttonTitled(const QString& title)
    {
        for (QToolButton* button : panelButtons())
            if (button->text() == title)
                return button;
        return nullptr;
    }

    RwQActions actions;
    Root root;
    UserPreferencesDialog dialog {actions, &root};
};

TEST_F(UserPreferencesDialogTest, OverviewListsThePanelsByCategoryWithEqualButtons)
{
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    ASSERT_EQ(dialog.categories().size(), 3u);
    const std::pair<const char*, std::size_t> expected[] = {{"General", 7}, {"Display", 5}, {"Input/Output", 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.categories()[i].name(), expected[i].first);
        EXPECT_EQ(dialog.categories()[i].panels().size(), expected[i].second) << expected[i].first;
    }
    const QList<QToolButton*> buttons = panelButtons();
    ASSERT_EQ(buttons.size(), 14);
    for (QToolButton* button : buttons) {
        EXPECT_EQ(button->size(), buttons[0]->size()) << button->text().toStdString();
        EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
    }
    EXPECT_TRUE(dialog.showAllAction().isEnabled());
    EXPECT_TRUE(dialog.setToDefaultsAction().isEnabled());
}

TEST_F(UserPreferencesDialogTest, ButtonShowsItsPanelAndShowAllReturns)
{
    QToolButton* button = buttonTitled("Format\nRuler");
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(dialog.windowTitle(), "Format Ruler");
    ASSERT_TRUE(dialog.currentWidget());
    const QLabel* text = dialog.currentWidget()->findChild<QLabel*>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Format\nRuler User Preferences have not been implemented yet.");
    EXPECT_FALSE(dialog.overviewPage().parent()) << "the overview leaves the window while a panel shows";

    dialog.showAllAction().trigger();
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    EXPECT_FALSE(dialog.currentWidget());
    EXPECT_TRUE(dialog.overviewPage().parent());
}

TEST_F(UserPreferencesDialogTest, SetToDefaultsOnThePlaceholderTellsAndChangesNothing)
{
    dialog.showPanelTitled("Sound");
    const auto question = clickOnNextModal("Set to Defaults");
    pressOnModalAfter(question, Qt::Key_Return, "the notice after Set to Defaults");
    dialog.setToDefaultsAction().trigger();
    EXPECT_EQ(question->text, "Set Sound preferences to the default settings?");
}

TEST_F(UserPreferencesDialogTest, SetToDefaultsOnTheOverviewResetsEveryGroupOnlyWhenConfirmed)
{
    ConfidenceSettings& confidence = ConfidenceSettings::instance();
    confidence.setBoundaries(5, 6);
    auto seen = pressOnNextModal(Qt::Key_Escape);
    dialog.setToDefaultsAction().trigger();
    EXPECT_EQ(seen->text, "Set ALL preferences to the default settings?");
    EXPECT_EQ(confidence.lowConfidenceBoundary, 5) << "cancelled: nothing reset";

    if (SettingsRegistry::instance().groups().empty())
        registerDisplaySettings(SettingsRegistry::instance());
    seen = pressOnNextModal(Qt::Key_Return);
    dialog.setToDefaultsAction().trigger();
    EXPECT_EQ(confidence.lowConfidenceBoundary, 20);
    EXPECT_EQ(confidence.highConfidenceBoundary, 40);
}

TEST_F(UserPreferencesDialogTest, HeightHalvesTowardsTheShownPage)
{
    const int width = dialog.width();
    dialog.showPanelTitled("Report");
    const int start = dialog.height();
    for (int step = 0; step < 12; ++step)
        dialog.stepSizingAnimation();
    EXPECT_EQ(dialog.width(), width) << "the width never changes";
    EXPECT_NE(dialog.height(), start) << "the placeholder page is lower than the overview";
    const int settled = dialog.height();
    dialog.stepSizingAnimation();
    EXPECT_EQ(dialog.height(), settled);
}

} // namespace

#include "UI/UserPreferences/ConfidencesPreferencePanel.h"

namespace {

TEST_F(UserPreferencesDialogTest, ConfidencePanelStoresEachEditAndFollowsTheGroup)
{
    ConfidenceSettings& settings = ConfidenceSettings::instance();
    settings.setDefaults();
    dialog.showPanelTitled("Confidence");
    auto* panel = dynamic_cast<ConfidencesPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(panel);
    ConfidenceWidget& ramp = panel->confidenceWidget();
    EXPECT_EQ(ramp.lowBox.value(), 20);
    EXPECT_EQ(ramp.highBox.value(), 40);
    EXPECT_EQ(ramp.width(), 300);
    EXPECT_EQ(ramp.height(), std::max(ramp.lowBox.height(), ramp.highBox.height()) + 85);

    ramp.lowBox.setValue(70);
    EXPECT_EQ(settings.lowConfidenceBoundary, 70) << "stored at once, not reordered";
    EXPECT_EQ(settings.highConfidenceBoundary, 40);
    ramp.highBox.setValue(150);
    EXPECT_EQ(settings.highConfidenceBoundary, 100) << "the box stops at 100";

    settings.setBoundaries(10, 30);
    EXPECT_EQ(ramp.lowBox.value(), 10) << "a change from elsewhere shows at once";
    EXPECT_EQ(ramp.highBox.value(), 30);

    dialog.showAllAction().trigger();
    dialog.showPanelTitled("Confidence");
    const auto seen = clickOnNextModal("Set to Defaults");
    dialog.setToDefaultsAction().trigger();
    EXPECT_EQ(seen->text, "Set Confidence preferences to the default settings?");
    EXPECT_EQ(settings.lowConfidenceBoundary, 20);
    EXPECT_EQ(settings.highConfidenceBoundary, 40);
    auto* reopened = dynamic_cast<ConfidencesPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->confidenceWidget().lowBox.value(), 20);
}

} // namespace

#include "UI/UserPreferences/StartStopCodonPreferencePanel.h"

#include <QSignalSpy>

namespace {

TEST(StartStopCodonSettingsTest, ModesRoundTripByNameAndUnknownNamesReadAsMinusOne)
{
    StartStopCodonSettings& settings = StartStopCodonSettings::instance();
    for (int mode : {0, 1, 2}) {
        settings.setHighlightMode(mode);
        SettingsMap stored;
        settings.storeValues(stored);
        EXPECT_TRUE(stored["HighlightMode"].toString().size() > 0) << mode;
        settings.setHighlightMode(-5);
        settings.loadValues(stored);
        EXPECT_EQ(settings.highlightMode(), mode);
    }
    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    settings.loadValues({{"HighlightMode", "no such mode"}, {"SelectNextMetToStopMinBases", 12}});
    EXPECT_EQ(settings.highlightMode(), -1);
    EXPECT_EQ(settings.selectNextMetToStopMinBases(), 12);
    settings.loadValues({});
    EXPECT_EQ(changed.count(), 2) << "one signal per load, also for an empty map";
    settings.setDefaults();
    EXPECT_EQ(changed.count(), 2) << "restoring the defaults is silent";
    EXPECT_EQ(settings.selectNextMetToStopMinBases(), 0);
}

TEST_F(UserPreferencesDialogTest, StartStopPageStoresWhenItGoes)
{
    StartStopCodonSettings& settings = StartStopCodonSettings::instance();
    settings.setDefaults();
    settings.setHighlightMode(3);
    dialog.showPanelTitled("Start-Stop");
    auto* panel = dynamic_cast<StartStopCodonPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->none->isChecked()) << "an unknown mode shows None";
    EXPECT_EQ(panel->nextMetBases->maximum(), 10000000);
    panel->nextMetBases->setValue(20000000);
    EXPECT_EQ(settings.selectNextMetToStopMinBases(), 0) << "not stored while shown";
    dialog.showAllAction().trigger();
    EXPECT_EQ(settings.selectNextMetToStopMinBases(), 10000000);
    EXPECT_EQ(settings.highlightMode(), 0) << "None stores 0";
}

} // namespace

#include "UI/UserPreferences/ContigPreferencePanel.h"

namespace {

TEST(ContigSettingsTest, EverySortTypeRoundTripsByNameForBothKeys)
{
    ContigSettings& settings = ContigSettings::instance();
    for (int type : {0, 1, 4, 5, 6, 7}) {
        settings.setContigSortType(type);
        settings.setSortTypeSelectedForSortOperation(type);
        SettingsMap stored;
        settings.storeValues(stored);
        settings.setDefaults();
        settings.setContigSortType(type == 0 ? 1 : 0);
        settings.loadValues(stored);
        EXPECT_EQ(settings.contigSortType(), type);
        EXPECT_EQ(settings.sortTypeSelectedForSortOperation(), type);
    }
    settings.loadValues({{"ContigSortType", "Sideways"}});
    EXPECT_EQ(settings.contigSortType(), -1);
    settings.setDefaults();
    EXPECT_EQ(settings.contigSortType(), 5);
}

TEST_F(UserPreferencesDialogTest, ContigPageStoresAClickOnceAndReportsUnknownTypes)
{
    RecordingAssertReporter::install();
    ContigSettings& settings = ContigSettings::instance();
    settings.setDefaults();
    dialog.showPanelTitled("Contig");
    auto* panel = dynamic_cast<ContigPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->sortButtons.button(5)->isChecked());
    EXPECT_FALSE(panel->fontSection->isEnabled());
    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    panel->sortButtons.button(7)->click();
    panel->sortButtons.button(7)->click();
    EXPECT_EQ(settings.contigSortType(), 7);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.sortTypeSelectedForSortOperation(), 5) << "the page never changes it";

    settings.setContigSortType(3);
    ASSERT_EQ(RecordingAssertReporter::messages().size(), 1u);
    EXPECT_EQ(RecordingAssertReporter::messages()[0], "Invalid ContigSortType");
    panel->sortButtons.button(4)->click();
    EXPECT_EQ(settings.contigSortType(), 4) << "still usable";
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
}

} // namespace

#include "UI/UserPreferences/LabelsPreferencePanel.h"

namespace {

TEST_F(UserPreferencesDialogTest, LabelsPageStoresEachRowAndResets)
{
    SequenceLabelSettings& labels = SequenceLabelSettings::instance();
    labels.setDefaults();
    const SequenceLabel builtIn = labels.label(3);
    dialog.showPanelTitled("Labels");
    auto* panel = dynamic_cast<LabelsPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->rows.size(), 7u);
    ColorAndLabelWidget& third = *panel->rows[2];
    EXPECT_EQ(third.nameEdit.text(), builtIn.name) << "rows show the stored labels";
    EXPECT_EQ(third.colorBox.currentColor(), builtIn.color);

    third.nameEdit.setText("Checked twice");
    third.colorBox.setCurrentIndex(5);
    EXPECT_EQ(labels.label(3).name, "Checked twice");
    EXPECT_EQ(labels.label(3).color, third.colorBox.currentColor());
    EXPECT_EQ(labels.label(2), SequenceLabelSettings().label(2)) << "other rows untouched";

    panel->resetToDefaults();
    EXPECT_EQ(labels.label(3), builtIn);
    EXPECT_EQ(third.nameEdit.text(), builtIn.name);
}

} // namespace
