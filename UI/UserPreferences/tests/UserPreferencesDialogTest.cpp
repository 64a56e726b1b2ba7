/*
 * Works the preferences dialog as a user would, with mouse clicks and typed text. The overview
 * page has one button per panel; a click swaps the page in, and Show All brings the overview back.
 * Set to Defaults acts on the shown panel, or on every registered group from the overview, and
 * asks before it does. The panel tests further down open one page each and check when its edits
 * reach the shared settings: at once for some pages, only on leaving for Start-Stop. A panel
 * pointer is good only while its page is shown.
 */
#include "UI/UserPreferences/UserPreferencesDialog.h"

#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "ApplicationModel/Settings/SettingsGroup.h"
#include "UI/Application/RwQActions.h"
#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Adds nothing to ActivePathRoot; it exists so that the fixture has a root to hand to the dialog.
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
        // The title must match the button's text exactly, line break included, as in
        // "Format\nRuler". Without a match the result is null, which openPanel turns into a
        // failure.
        for (QToolButton* button : panelButtons())
            if (button->text() == title)
                return button;
        return nullptr;
    }

    // The dialog's own controls are pressed with the mouse and typed into, as a person does: the
    // window is shown so that every control has its place and size.
    void SetUp() override
    {
        dialog.show();
        // Clicks are aimed at positions inside the window, so the test waits until it is really on
        // screen. If it never appears, the fatal failure skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // A click on the tool bar's button of the action ("Show All", "Set to Defaults").
    void clickToolBarButton(QAction& action)
    {
        // Only buttons that are currently part of the dialog are found. A missing button is
        // recorded as a failure, but the test goes on.
        for (QToolButton* button : dialog.findChildren<QToolButton*>())
            if (button->defaultAction() == &action) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no tool bar button for " << action.text().toStdString();
    }
    // The overview's button of the panel clicked.
    void openPanel(const QString& title)
    {
        // The assertions here leave only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well. The window title is the button's text with line
        // breaks turned into spaces: "Format\nRuler" opens a page titled "Format Ruler". The title
        // is copied because replace changes the string it is called on.
        QToolButton* button = buttonTitled(title);
        ASSERT_TRUE(button) << title.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(dialog.windowTitle(), QString(title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    // A click on a radio button's indicator, at its left edge: a button that its grid cell makes
    // wider than its text takes no click in its middle.
    static void clickRadio(QAbstractButton& button)
    {
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button.height() / 2));
    }
    // The whole text of the control replaced by what is typed.
    static void typeInto(QWidget& control, const QString& text)
    {
        // Ctrl+A selects the old text, so the first typed character replaces it. The control sees
        // one key at a time: typing "70" passes through 7 before it reaches 70.
        QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&control, text);
    }

    // The dialog is given both objects above it, so it is declared last and destroyed first.
    RwQActions actions;
    Root root;
    UserPreferencesDialog dialog {actions, &root};
};

TEST_F(UserPreferencesDialogTest, OverviewListsThePanelsByCategoryWithEqualButtons)
{
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    ASSERT_EQ(dialog.categories().size(), 3u);
    // The three counts add up to the 14 buttons expected below: 7 + 5 + 2.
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
    ASSERT_NO_FATAL_FAILURE(openPanel("Format\nRuler"));
    ASSERT_TRUE(dialog.currentWidget());
    const QLabel* text = dialog.currentWidget()->findChild<QLabel*>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Format\nRuler User Preferences have not been implemented yet.");
    EXPECT_FALSE(dialog.overviewPage().parent()) << "the overview leaves the window while a panel shows";

    clickToolBarButton(dialog.showAllAction());
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    // On the overview there is no current panel, so callers of currentWidget must be ready for
    // null.
    EXPECT_FALSE(dialog.currentWidget());
    EXPECT_TRUE(dialog.overviewPage().parent());
}

TEST_F(UserPreferencesDialogTest, SetToDefaultsOnThePlaceholderTellsAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openPanel("Sound"));
    // Two modal windows follow one another here, the question and then a notice. Both answers are
    // armed before the click, and the second waits for the first, so that Return goes to the
    // notice and not to the question.
    const auto question = clickOnNextModal("Set to Defaults");
    pressOnModalAfter(question, Qt::Key_Return, "the notice after Set to Defaults");
    clickToolBarButton(dialog.setToDefaultsAction());
    EXPECT_EQ(question->text, "Set Sound preferences to the default settings?");
}

TEST_F(UserPreferencesDialogTest, SetToDefaultsOnTheOverviewResetsEveryGroupOnlyWhenConfirmed)
{
    ConfidenceSettings& confidence = ConfidenceSettings::instance();
    // 5 and 6 differ from the defaults 20 and 40, so a reset would be visible after either answer.
    confidence.setBoundaries(5, 6);
    auto seen = pressOnNextModal(Qt::Key_Escape);
    clickToolBarButton(dialog.setToDefaultsAction());
    EXPECT_EQ(seen->text, "Set ALL preferences to the default settings?");
    EXPECT_EQ(confidence.lowConfidenceBoundary, 5) << "cancelled: nothing reset";

    // The reset from the overview covers the groups in the registry, so the registry must hold the
    // confidence group. It is shared by the whole executable and may have been filled by an
    // earlier test; only an empty one is filled here.
    if (SettingsRegistry::instance().groups().empty())
        registerDisplaySettings(SettingsRegistry::instance());
    seen = pressOnNextModal(Qt::Key_Return);
    clickToolBarButton(dialog.setToDefaultsAction());
    EXPECT_EQ(confidence.lowConfidenceBoundary, 20);
    EXPECT_EQ(confidence.highConfidenceBoundary, 40);
}

TEST_F(UserPreferencesDialogTest, HeightHalvesTowardsTheShownPage)
{
    const int width = dialog.width();
    ASSERT_NO_FATAL_FAILURE(openPanel("Report"));
    const int start = dialog.height();
    // The steps are made by hand so the result doesn't depend on a timer. A gap halved twelve
    // times shrinks by a factor of 4096, less than a pixel for ordinary window heights. One more
    // step must then leave the height alone.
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
    // The settings object is shared with the other tests, so the starting values are set before
    // the page is opened and reads them.
    settings.setDefaults();
    ASSERT_NO_FATAL_FAILURE(openPanel("Confidence"));
    // The cast also checks that the button opened the right kind of page; any other page gives
    // null.
    auto* panel = dynamic_cast<ConfidencesPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(panel);
    ConfidenceWidget& ramp = panel->confidenceWidget();
    EXPECT_EQ(ramp.lowBox.value(), 20);
    EXPECT_EQ(ramp.highBox.value(), 40);
    EXPECT_EQ(ramp.width(), 300);
    // The widget is as high as the taller of its two boxes plus 85 pixels, whatever the font makes
    // of the boxes.
    EXPECT_EQ(ramp.height(), std::max(ramp.lowBox.height(), ramp.highBox.height()) + 85);

    // The low boundary may pass the high one: 70 is stored beside 40, and neither value is swapped
    // or adjusted.
    typeInto(ramp.lowBox, "70");
    EXPECT_EQ(settings.lowConfidenceBoundary, 70) << "stored at once, not reordered";
    EXPECT_EQ(settings.highConfidenceBoundary, 40);
    // Typed key by key, this gives 1, then 15. The last 0 would make 150 and is refused, so 15
    // stays stored.
    typeInto(ramp.highBox, "150");
    EXPECT_EQ(settings.highConfidenceBoundary, 15) << "a third digit past 100 is refused";
    typeInto(ramp.highBox, "100");
    QTest::keyClick(&ramp.highBox, Qt::Key_Up);
    EXPECT_EQ(settings.highConfidenceBoundary, 100) << "the box stops at 100";
    typeInto(ramp.lowBox, "0");
    EXPECT_EQ(settings.lowConfidenceBoundary, 0) << "0 can be entered";

    // The other direction: the settings are changed directly, and the open page has to follow
    // without being reopened.
    settings.setBoundaries(10, 30);
    EXPECT_EQ(ramp.lowBox.value(), 10) << "a change from elsewhere shows at once";
    EXPECT_EQ(ramp.highBox.value(), 30);

    // The page is left here, so panel and ramp aren't used from this point on. The page is looked
    // up again after it is reopened.
    clickToolBarButton(dialog.showAllAction());
    EXPECT_EQ(settings.lowConfidenceBoundary, 10) << "leaving the page keeps the values";
    ASSERT_NO_FATAL_FAILURE(openPanel("Confidence"));
    // One answer is enough on this page. The placeholder page needs a second one for its notice.
    const auto seen = clickOnNextModal("Set to Defaults");
    clickToolBarButton(dialog.setToDefaultsAction());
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
        // The mode is moved to a value outside the tested three, so it can only come back through
        // the load.
        settings.setHighlightMode(-5);
        settings.loadValues(stored);
        EXPECT_EQ(settings.highlightMode(), mode);
    }
    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    // A name that isn't known gives -1 and doesn't stop the load: the number beside it is still
    // read as 12.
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
    // Mode 3 has no button on the page, so None is checked. Leaving the page then writes 0 over
    // the 3, even though no button was clicked.
    settings.setHighlightMode(3);
    ASSERT_NO_FATAL_FAILURE(openPanel("Start-Stop"));
    auto* panel = dynamic_cast<StartStopCodonPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->none->isChecked()) << "an unknown mode shows None";
    EXPECT_EQ(panel->nextMetBases->maximum(), 10000000);
    // The typed number is the box's maximum, so the Up key has nowhere to go and 10000000 is the
    // value stored later.
    typeInto(*panel->nextMetBases, "10000000");
    QTest::keyClick(panel->nextMetBases, Qt::Key_Up);
    EXPECT_EQ(settings.selectNextMetToStopMinBases(), 0) << "not stored while shown";
    // Going back to the overview is what stores the page. From here on only the settings are read,
    // since the page is gone from the dialog.
    clickToolBarButton(dialog.showAllAction());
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
        // The stored map must be what brings the type back, so the current one is made different
        // first: 1 when testing type 0, and 0 for all the others. The defaults alone wouldn't do,
        // as they already give 5.
        settings.setContigSortType(type == 0 ? 1 : 0);
        settings.loadValues(stored);
        EXPECT_EQ(settings.contigSortType(), type);
        EXPECT_EQ(settings.sortTypeSelectedForSortOperation(), type);
    }
    // An unknown name reads as -1, the same rule as for the highlight mode. The defaults are then
    // restored for the tests that follow.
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
    ASSERT_NO_FATAL_FAILURE(openPanel("Contig"));
    auto* panel = dynamic_cast<ContigPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(panel);
    // The button group uses the sort types as button ids, so button(5) is the default type's
    // button.
    EXPECT_TRUE(panel->sortButtons.button(5)->isChecked());
    EXPECT_FALSE(panel->fontSection->isEnabled());
    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    // The second click lands on a button that is already checked. It must not store again, so only
    // one signal is counted.
    clickRadio(*panel->sortButtons.button(7));
    clickRadio(*panel->sortButtons.button(7));
    EXPECT_EQ(settings.contigSortType(), 7);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.sortTypeSelectedForSortOperation(), 5) << "the page never changes it";

    // Type 3 has no button. The open page reports it once and must still accept the click on type
    // 4 that follows.
    settings.setContigSortType(3);
    ASSERT_EQ(RecordingAssertReporter::messages().size(), 1u);
    EXPECT_EQ(RecordingAssertReporter::messages()[0], "Invalid ContigSortType");
    clickRadio(*panel->sortButtons.button(4));
    EXPECT_EQ(settings.contigSortType(), 4) << "still usable";
    // The recording reporter is process-wide and would otherwise stay in place for later tests.
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
}

} // namespace

#include "UI/UserPreferences/LabelsPreferencePanel.h"

namespace {

TEST_F(UserPreferencesDialogTest, LabelsPageStoresEachRowAndResets)
{
    SequenceLabelSettings& labels = SequenceLabelSettings::instance();
    labels.setDefaults();
    // A copy of the built-in label is kept before any edit, to compare with after the reset.
    const SequenceLabel builtIn = labels.label(3);
    ASSERT_NO_FATAL_FAILURE(openPanel("Labels"));
    auto* panel = dynamic_cast<LabelsPreferencePanelWidget*>(dialog.currentWidget());
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->rows.size(), 7u);
    // Rows count from 0 and labels from 1, so the third row, rows[2], edits label 3.
    ColorAndLabelWidget& third = *panel->rows[2];
    EXPECT_EQ(third.nameEdit.text(), builtIn.name) << "rows show the stored labels";
    EXPECT_EQ(third.colorBox.currentColor(), builtIn.color);

    typeInto(third.nameEdit, "Checked twice");
    // The colour chosen with the arrow keys, one entry a press, to the sixth.
    for (int press = 0; press < 10 && third.colorBox.currentIndex() != 5; ++press)
        QTest::keyClick(&third.colorBox, third.colorBox.currentIndex() < 5 ? Qt::Key_Down : Qt::Key_Up);
    // From any of the seven entries, six presses at most reach index 5. The limit of ten ends the
    // loop if a key press doesn't move the selection, and this check then stops the test.
    ASSERT_EQ(third.colorBox.currentIndex(), 5);
    EXPECT_EQ(labels.label(3).name, "Checked twice");
    EXPECT_EQ(labels.label(3).color, third.colorBox.currentColor());
    // A newly built settings object holds the defaults, so this shows that label 2 wasn't touched
    // by the edits in the row below it.
    EXPECT_EQ(labels.label(2), SequenceLabelSettings().label(2)) << "other rows untouched";

    const auto question = clickOnNextModal("Set to Defaults");
    clickToolBarButton(dialog.setToDefaultsAction());
    EXPECT_EQ(question->text, "Set Labels preferences to the default settings?");
    EXPECT_EQ(labels.label(3), builtIn);
    // The page stays open during the reset, so its row must go back to the built-in name along
    // with the stored label.
    EXPECT_EQ(third.nameEdit.text(), builtIn.name);
}

} // namespace
