// The assembly parameters dialog driven through its own controls on a real X server: what each
// algorithm shows, what the controls write into the working copy, and that only OK reaches the
// caller and only "Set as Defaults" reaches the project defaults.
#include "UI/HelperDialogs/AssemblyParametersDialog.h"

#include "ApplicationModel/Settings/ProjectDefaultSettings.h"
#include "Model/ProjectContents.h"
#include "UI/HelperDialogs/ABNParametersDialog.h"
#include "UI/Widgets/SliderTracker.h"
#include "UI_Common/tests/ModalAnswer.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks through the whole tree of children, not just the direct ones. A missing name or a wrong
// class is reported with the name and gives null. EXPECT is used because the ASSERT macros cannot
// be used in a function that returns a value.
template <class Widget>
Widget* child(QWidget& parent, const char* objectName)
{
    auto* found = parent.findChild<Widget*>(QString::fromLatin1(objectName));
    EXPECT_NE(found, nullptr) << objectName;
    return found;
}

// Finds a button by its visible text, which has to match exactly. When there is none the failure
// names the text and null is returned.
QRadioButton* radio(QWidget& parent, const QString& text)
{
    for (QRadioButton* button : parent.findChildren<QRadioButton*>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no radio button " << text.toStdString();
    return nullptr;
}

// Clicks where the box's indicator is: a box stretched by its layout does not take clicks in its
// empty right part, as on screen.
void clickBox(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// The project defaults live in one instance shared by the whole test program, so the fixture saves
// them on construction and puts them back on destruction. The destructor runs even when an ASSERT
// ends a test early.
class AssemblyParametersDialogTest : public ::testing::Test {
protected:
    AssemblyParametersDialogTest() : savedDefaults(ProjectDefaultSettings::instance().assemblyParameters()) { }
    ~AssemblyParametersDialogTest() override
    {
        ProjectDefaultSettings::instance().setAssemblyParameters(savedDefaults);
    }

    // The dialog works on a copy of parameters and writes back to the fixture's member on OK, so
    // each test can compare workingCopy() with parameters to tell the two stages apart.
    AssemblyParametersDialog& open()
    {
        dialog = std::make_unique<AssemblyParametersDialog>(parameters, &project);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    // A pixmap does not tell which file it came from, so the path is read from the property that
    // the label carries. It needs an open dialog.
    QString picture() { return child<QLabel>(*dialog, "prefer3PrimeGapLabel")->property("picturePath").toString(); }

    HXModel::AssemblyParameters savedDefaults;
    // Parameters and project are both used by the dialog and stand before it, so they are
    // destroyed after it.
    HXModel::AssemblyParameters parameters;
    HXModel::ProjectContents project;
    std::unique_ptr<AssemblyParametersDialog> dialog;
};

TEST_F(AssemblyParametersDialogTest, DefaultsOpenWithDirtyDataBothReAlignerBoxesAndTheThreePrimePicture)
{
    AssemblyParametersDialog& d = open();
    EXPECT_EQ(d.windowTitle(), "Assembly Parameters");
    EXPECT_FALSE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed size";
    EXPECT_TRUE(radio(d, "Dirty Data")->isChecked());
    EXPECT_FALSE(radio(d, "Clean Data")->isChecked());
    EXPECT_EQ(child<QLabel>(d, "assemblyDescriptionLabel")->text(), AssemblyParametersDialog::dirtyDataDescription());
    // The loop limit belongs to Clean Data alone, so with Dirty Data both its label and its box
    // are hidden, although the box already holds its value, checked further down.
    EXPECT_FALSE(child<QSpinBox>(d, "maxLoopOutSpinBox")->isVisible());
    EXPECT_FALSE(child<QLabel>(d, "maxLoopOutLabel")->isVisible());
    for (const char* name : {"useRealignerCheckBox", "3PrimeGapCheckBox"}) {
        EXPECT_TRUE(child<QCheckBox>(d, name)->isChecked()) << name;
        EXPECT_TRUE(child<QCheckBox>(d, name)->isEnabled()) << name;
    }
    EXPECT_EQ(picture(), ":/images/3PrimeGapPlacement.PNG");
    // The path alone would match even if the picture were missing from the resources; a pixmap
    // that is not null shows that it was loaded.
    EXPECT_FALSE(child<QLabel>(d, "prefer3PrimeGapLabel")->pixmap(Qt::ReturnByValue).isNull())
        << "the picture is a program resource";
    EXPECT_TRUE(child<QLabel>(d, "realignerLabel")->text().endsWith(
        "to optimize gaps for small\ninserts and double-called bases.\nMay remove hand-entered gaps."));
    EXPECT_EQ(child<QSlider>(d, "matchPercentSlider")->value(), 85);
    EXPECT_EQ(child<QSlider>(d, "overlapSlider")->value(), 20);
    EXPECT_EQ(child<QSpinBox>(d, "maxLoopOutSpinBox")->value(), 2);
    auto* group = child<AssembleByNameWidgets>(d, "assembleByNameGroup");
    EXPECT_EQ(group->title(), "Assemble by Name");
    EXPECT_FALSE(child<QCheckBox>(*group, "enableCheckBox")->isChecked());
    // Asserted because the last entry, index 7, is read next.
    ASSERT_EQ(group->handleBox().count(), 8);
    EXPECT_EQ(group->handleBox().itemText(7), "Handle8");
    EXPECT_EQ(group->handleBox().currentIndex(), 0);
    // Filling the controls sends their change signals; this checks that doing so wrote nothing
    // different into the copy.
    EXPECT_EQ(d.workingCopy(), parameters) << "opening changes nothing";
}

TEST_F(AssemblyParametersDialogTest, EachAlgorithmShowsItsDescriptionLoopRowAndReAlignerStateWithoutResizing)
{
    // Any value other than the default 2 shows that the hidden box keeps the stored number and
    // does not fall back to a default.
    parameters.maxLoopOut = 4;
    AssemblyParametersDialog& d = open();
    const QSize size = d.size();
    // Starting from Dirty Data, the order goes to Clean, Large, Dirty, Large and Clean, so Large
    // Gap is entered from both of the others and left for both of them. The last column is the
    // number stored for the algorithm.
    const struct {
        const char* button;
        QString description;
        bool loopShown;
        bool reAlignerEnabled;
        int algorithm;
    } rows[] = {
        {"Clean Data", AssemblyParametersDialog::cleanDataDescription(), true, true, 1},
        {"Large Gap", AssemblyParametersDialog::largeGapDescription(), false, false, 2},
        {"Dirty Data", AssemblyParametersDialog::dirtyDataDescription(), false, true, 0},
        {"Large Gap", AssemblyParametersDialog::largeGapDescription(), false, false, 2},
        {"Clean Data", AssemblyParametersDialog::cleanDataDescription(), true, true, 1},
    };
    for (const auto& row : rows) {
        QTest::mouseClick(radio(d, row.button), Qt::LeftButton);
        // Layout changes are handled later by the event loop. Without this wait a resize caused by
        // showing or hiding the loop row could come after the size check.
        QTest::qWait(20);
        EXPECT_EQ(child<QLabel>(d, "assemblyDescriptionLabel")->text(), row.description) << row.button;
        EXPECT_EQ(child<QSpinBox>(d, "maxLoopOutSpinBox")->isVisible(), row.loopShown) << row.button;
        EXPECT_EQ(child<QSpinBox>(d, "maxLoopOutSpinBox")->value(), 4) << row.button;
        EXPECT_EQ(child<QCheckBox>(d, "useRealignerCheckBox")->isEnabled(), row.reAlignerEnabled) << row.button;
        EXPECT_EQ(child<QCheckBox>(d, "3PrimeGapCheckBox")->isEnabled(), row.reAlignerEnabled) << row.button;
        // The boxes are greyed out for Large Gap but keep their check marks, so the user's choice
        // is back when another algorithm is chosen.
        EXPECT_TRUE(child<QCheckBox>(d, "useRealignerCheckBox")->isChecked()) << "disabling never unchecks";
        EXPECT_EQ(d.workingCopy().algorithm, row.algorithm) << row.button;
        EXPECT_EQ(d.workingCopy().maxLoopOut, 4) << row.button;
        EXPECT_EQ(d.size(), size) << "switching to " << row.button << " resized the dialog";
    }
}

TEST_F(AssemblyParametersDialogTest, ReAlignerSwitchGovernsTheThreePrimeBoxWithoutTouchingItsState)
{
    AssemblyParametersDialog& d = open();
    auto* reAligner = child<QCheckBox>(d, "useRealignerCheckBox");
    auto* threePrime = child<QCheckBox>(d, "3PrimeGapCheckBox");
    // The box starts checked, so this click turns the ReAligner off.
    clickBox(reAligner);
    EXPECT_FALSE(d.workingCopy().useReAligner);
    EXPECT_FALSE(threePrime->isEnabled());
    // Turning the ReAligner off disables the 3' box without clearing it or the stored preference.
    // The picture follows the preference, so it stays the same too.
    EXPECT_TRUE(threePrime->isChecked());
    EXPECT_TRUE(d.workingCopy().prefer3PrimeGaps);
    EXPECT_EQ(picture(), ":/images/3PrimeGapPlacement.PNG");

    // Large Gap and back to Dirty Data: the 3' box follows "Use ReAligner", which is off.
    QTest::mouseClick(radio(d, "Large Gap"), Qt::LeftButton);
    QTest::mouseClick(radio(d, "Dirty Data"), Qt::LeftButton);
    // Dirty Data enables the ReAligner box again, but the 3' box needs two things: an algorithm
    // that allows the ReAligner and the ReAligner being checked.
    EXPECT_TRUE(reAligner->isEnabled());
    EXPECT_FALSE(threePrime->isEnabled());

    clickBox(reAligner);
    EXPECT_TRUE(threePrime->isEnabled());
    // Possible only now, since a disabled box takes no clicks. This one clears the preference, and
    // the picture changes with it.
    clickBox(threePrime);
    EXPECT_FALSE(d.workingCopy().prefer3PrimeGaps);
    EXPECT_EQ(picture(), ":/images/No3PrimeGapPlacement.PNG");
    EXPECT_FALSE(child<QLabel>(d, "prefer3PrimeGapLabel")->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(AssemblyParametersDialogTest, StoredParametersAreShownAsTheyAre)
{
    // Every field set here differs from its default, so a control that was not filled from the
    // stored parameters shows up in one of the checks. The values 6 and 1 are also the ends of
    // their ranges.
    parameters.algorithm = HXModel::LargeGap;
    parameters.useReAligner = false;
    parameters.prefer3PrimeGaps = false;
    parameters.maxLoopOut = 6;
    parameters.minMatchPercentage = 97;
    parameters.minOverlap = 1;
    parameters.assembleByName = true;
    parameters.abnParams.setHandleName(4, "Clone");
    parameters.abnParams.setActiveHandle(4);
    AssemblyParametersDialog& d = open();
    EXPECT_TRUE(radio(d, "Large Gap")->isChecked());
    EXPECT_EQ(child<QLabel>(d, "assemblyDescriptionLabel")->text(), AssemblyParametersDialog::largeGapDescription());
    // Disabled because of Large Gap, and unchecked because that is what was stored; the two states
    // are independent.
    EXPECT_FALSE(child<QCheckBox>(d, "useRealignerCheckBox")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(d, "useRealignerCheckBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "3PrimeGapCheckBox")->isChecked());
    EXPECT_EQ(picture(), ":/images/No3PrimeGapPlacement.PNG");
    EXPECT_EQ(child<QSpinBox>(d, "maxLoopOutSpinBox")->value(), 6);
    EXPECT_EQ(child<QSlider>(d, "matchPercentSlider")->value(), 97);
    EXPECT_EQ(child<QSlider>(d, "overlapSlider")->value(), 1);
    auto* group = child<AssembleByNameWidgets>(d, "assembleByNameGroup");
    EXPECT_TRUE(group->enabledBox().isChecked());
    EXPECT_EQ(group->handleBox().currentText(), "Clone");
    // Showing the stored values must not alter them, for example through the change signal of a
    // slider being filled.
    EXPECT_EQ(d.workingCopy(), parameters);

    QTest::mouseClick(radio(d, "Clean Data"), Qt::LeftButton);
    EXPECT_TRUE(child<QSpinBox>(d, "maxLoopOutSpinBox")->isVisible()) << "the loop row shows the stored value";
    EXPECT_EQ(child<QSpinBox>(d, "maxLoopOutSpinBox")->value(), 6);
}

TEST_F(AssemblyParametersDialogTest, ControlsAreBoundedAndWriteTheirFieldsAtOnce)
{
    AssemblyParametersDialog& d = open();
    auto* loop = child<QSpinBox>(d, "maxLoopOutSpinBox");
    auto* match = child<KeyboardAwareSlider>(d, "matchPercentSlider");
    auto* overlap = child<KeyboardAwareSlider>(d, "overlapSlider");
    // Each row has either a slider or a spin box, and the other pointer is null; the loop chooses
    // its checks by that. The zeros for the loop row are fillers that are not compared.
    const struct {
        const char* name;
        QAbstractSlider* slider;
        QSpinBox* spin;
        int minimum, maximum, pageStep, tickInterval;
    } rows[] = {
        {"match", match, nullptr, 60, 100, 10, 10},
        {"overlap", overlap, nullptr, 1, 100, 9, 9},
        {"loop", nullptr, loop, 0, 6, 0, 0},
    };
    for (const auto& row : rows) {
        if (row.slider) {
            EXPECT_EQ(row.slider->minimum(), row.minimum) << row.name;
            EXPECT_EQ(row.slider->maximum(), row.maximum) << row.name;
            EXPECT_EQ(row.slider->pageStep(), row.pageStep) << row.name;
            // Ticks belong to QSlider, not to QAbstractSlider. The cast holds because both sliders
            // in the table are QSlider objects.
            EXPECT_EQ(static_cast<QSlider*>(row.slider)->tickInterval(), row.tickInterval) << row.name;
            EXPECT_EQ(static_cast<QSlider*>(row.slider)->tickPosition(), QSlider::TicksBelow) << row.name;
        } else {
            EXPECT_EQ(row.spin->minimum(), row.minimum);
            EXPECT_EQ(row.spin->maximum(), row.maximum);
        }
    }
    // The loop box is hidden under Dirty Data and a hidden widget cannot take the focus, so Clean
    // Data is chosen first.
    QTest::mouseClick(radio(d, "Clean Data"), Qt::LeftButton);
    loop->setFocus();
    loop->selectAll();
    // The limit is 6, so the box refuses the 9 as it is typed, and the stored value stays at 2.
    // The Up key then steps from 2 to 3.
    QTest::keyClicks(loop, "9");
    EXPECT_EQ(d.workingCopy().maxLoopOut, 2) << "a value past the range is not taken";
    QTest::keyClick(loop, Qt::Key_Up);
    EXPECT_EQ(d.workingCopy().maxLoopOut, 3);

    overlap->setFocus();
    // Press and release are sent one after the other, as a real key would send them; the value is
    // read after the release.
    QTest::keyPress(overlap, Qt::Key_Right);
    QTest::keyRelease(overlap, Qt::Key_Right);
    EXPECT_EQ(d.workingCopy().minOverlap, 21) << "an arrow key steps by one";
    // The page step is 9, so 21 becomes 30.
    QTest::keyClick(overlap, Qt::Key_PageUp);
    EXPECT_EQ(d.workingCopy().minOverlap, 30);
    match->setFocus();
    // End and Home go to the ends of the range, 100 and 60, which shows that the copy follows the
    // slider up to its limits.
    QTest::keyClick(match, Qt::Key_End);
    EXPECT_EQ(d.workingCopy().minMatchPercentage, 100);
    QTest::keyClick(match, Qt::Key_Home);
    EXPECT_EQ(d.workingCopy().minMatchPercentage, 60);
    EXPECT_EQ(parameters, HXModel::AssemblyParameters()) << "only OK writes the caller's parameters";
}

TEST_F(AssemblyParametersDialogTest, OkWritesTheCopyCancelDropsItSetAsDefaultsStaysOpen)
{
    // The middle row sets the defaults and then cancels, which separates the two targets: the
    // defaults must change while the caller's parameters must not.
    const struct {
        const char* name;
        bool setDefaults;
        bool accept;
    } rows[] = {{"cancel", false, false}, {"defaults then cancel", true, false}, {"ok", false, true}};
    for (const auto& row : rows) {
        parameters = HXModel::AssemblyParameters();
        // The defaults are reset too, because the row before may have changed the shared instance.
        ProjectDefaultSettings::instance().setAssemblyParameters(HXModel::AssemblyParameters());
        AssemblyParametersDialog& d = open();
        QTest::mouseClick(radio(d, "Clean Data"), Qt::LeftButton);
        clickBox(child<QCheckBox>(d, "useRealignerCheckBox"));
        // Set directly through the slider; the change signal carries the value into the copy just
        // as a key or a drag would.
        child<QSlider>(d, "matchPercentSlider")->setValue(70);
        child<QSlider>(d, "overlapSlider")->setValue(44);
        clickBox(&child<AssembleByNameWidgets>(d, "assembleByNameGroup")->enabledBox());
        // The expected result is built separately from default parameters plus the five edits, so
        // a field changed by accident, such as the loop limit, is noticed as well.
        HXModel::AssemblyParameters edited;
        edited.algorithm = HXModel::CleanData;
        edited.useReAligner = false;
        edited.minMatchPercentage = 70;
        edited.minOverlap = 44;
        edited.assembleByName = true;
        // Asserted, because everything below compares against edited and would mean nothing if the
        // copy were already different.
        ASSERT_EQ(d.workingCopy(), edited) << row.name;
        if (row.setDefaults) {
            QTest::mouseClick(child<QPushButton>(d, "setAsDefaultsButton"), Qt::LeftButton);
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            EXPECT_EQ(d.focusWidget(), d.okButton()) << "the focus goes to OK";
            EXPECT_EQ(parameters, HXModel::AssemblyParameters()) << "the caller's parameters are untouched";
        }
        // Escape closes the dialog as Cancel does.
        if (row.accept)
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
        else
            QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), row.accept ? QDialog::Accepted : QDialog::Rejected) << row.name;
        EXPECT_EQ(parameters, row.accept ? edited : HXModel::AssemblyParameters()) << row.name;
        // Checked in each row: OK by itself must leave the defaults alone, and Cancel must not
        // undo "Set as Defaults".
        EXPECT_EQ(ProjectDefaultSettings::instance().assemblyParameters(),
                  row.setDefaults ? edited : HXModel::AssemblyParameters())
            << row.name;
        dialog.reset();
    }
}

TEST_F(AssemblyParametersDialogTest, HandleChoiceAndNameSettingsEditTheWorkingCopy)
{
    AssemblyParametersDialog& d = open();
    auto* group = child<AssembleByNameWidgets>(d, "assembleByNameGroup");
    // Choosing a handle in the list makes it the active one in the copy at once, without opening
    // the name settings.
    group->handleBox().setCurrentIndex(3);
    EXPECT_EQ(d.workingCopy().abnParams.activeHandle(), 3);

    // Cancelled name settings leave the list as it was, whatever was typed there.
    auto cancelled = answerNextModal([](QWidget& modal) {
        // This function runs while the click on the settings button is still waiting for the modal
        // window, and it has to close that window for the test to go on.
        auto* settings = qobject_cast<ABNParametersDialog*>(&modal);
        ASSERT_NE(settings, nullptr);
        settings->handleRows()[1]->nameField().setText("Plate");
        settings->handleRows()[5]->activate();
        settings->reject();
    });
    QTest::mouseClick(&group->nameSettingsButton(), Qt::LeftButton);
    EXPECT_TRUE(cancelled->seen);
    EXPECT_EQ(cancelled->title, "Assemble by Name Settings");
    EXPECT_EQ(group->handleBox().itemText(1), "Handle2");
    // The inner dialog had made handle 5 active, so an index of 3 shows that its changes were
    // dropped.
    EXPECT_EQ(group->handleBox().currentIndex(), 3);
    EXPECT_EQ(d.workingCopy().abnParams.activeHandle(), 3);
    EXPECT_EQ(d.focusWidget(), d.okButton());

    // The same edits as before, now closed with OK, so the different outcome comes from the way of
    // closing alone.
    auto accepted = answerNextModal([](QWidget& modal) {
        auto* settings = qobject_cast<ABNParametersDialog*>(&modal);
        ASSERT_NE(settings, nullptr);
        settings->handleRows()[1]->nameField().setText("Plate");
        settings->handleRows()[5]->activate();
        settings->okButton()->click();
    });
    QTest::mouseClick(&group->nameSettingsButton(), Qt::LeftButton);
    EXPECT_TRUE(accepted->seen);
    // After OK the list is refilled with the new names and the index moves to the handle made
    // active inside, 5.
    EXPECT_EQ(group->handleBox().itemText(1), "Plate");
    EXPECT_EQ(group->handleBox().currentIndex(), 5);
    EXPECT_EQ(d.workingCopy().abnParams.activeHandle(), 5);
    EXPECT_EQ(d.workingCopy().abnParams.handleNames()[1], "Plate");
    EXPECT_EQ(d.focusWidget(), d.okButton());
    // Two dialogs are involved, and OK in the inner one reaches no further than the outer one's
    // copy.
    EXPECT_EQ(parameters.abnParams, HXModel::ABNParams()) << "still only the working copy";
}

TEST_F(AssemblyParametersDialogTest, EditAssemblyParametersStoresAnAcceptedChangeInTheProject)
{
    // The project counts as modified only when something was changed and accepted; pressing OK on
    // unchanged parameters leaves the flag alone.
    const struct {
        const char* name;
        bool change;
        bool accept;
        bool modified;
    } rows[] = {
        {"cancelled change", true, false, false},
        {"accepted without change", false, true, false},
        {"accepted change", true, true, true},
    };
    for (const auto& row : rows) {
        HXModel::ProjectContents contents;
        // Clears the flag first, so that a true value at the end can only come from the edit.
        contents.setModified(false);
        // A copy of the project's parameters. The function edits this copy, and the check on
        // contents shows whether the result was stored in the project.
        HXModel::AssemblyParameters edited = contents.assemblyParameters();
        auto seen = answerNextModal([&row](QWidget& modal) {
            if (row.change)
                radio(modal, "Large Gap")->click();
            // The function receives a plain QWidget, so the button box is looked up as a child and
            // the button chosen by its standard role.
            auto* box = modal.findChild<QDialogButtonBox*>();
            box->button(row.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        // Opens the dialog itself and returns after the function above has closed it; the result
        // tells whether it was accepted, not whether anything changed.
        EXPECT_EQ(editAssemblyParameters(edited, contents), row.accept) << row.name;
        EXPECT_TRUE(seen->seen) << row.name;
        EXPECT_EQ(seen->title, "Assembly Parameters");
        // 2 is Large Gap and 0 is Dirty Data, the default, which must remain unless the change was
        // both made and accepted.
        EXPECT_EQ(contents.assemblyParameters().algorithm, row.change && row.accept ? 2 : 0) << row.name;
        EXPECT_EQ(contents.modified(), row.modified) << row.name;
    }
}

} // namespace
