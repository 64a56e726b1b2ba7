// The channel parameter panes and the channel options dialogs: edits stay in the working copy until
// the dialog is accepted, every control writes the field it names, and filling writes nothing back.
// The dialogs and panes are on the screen, their controls clicked and typed into as a person does.
#include "WidgetTestEnvironment.h"

#include "../../ResultViews/tests/ScreenInput.h"

#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Interface/BlastParameterPanes.h"
#include "DeroraraduvGUI/Interface/ChannelParameterEditorDialog.h"
#include "DeroraraduvGUI/Interface/MuscleParameterEditorPane.h"
#include "DeroraraduvGUI/Interface/ParameterWidgets.h"
#include "DeroraraduvGUI/ResultViews/StyledTabWidget.h"
#include "DeroraraduvGUI/Interface/PrimerBlastParameterEditorPane.h"
#include "DeroraraduvGUI/Interface/SessionViews.h"
#include "DeroraraduvGUI/Searches/BlastService.h"
#include "DeroraraduvGUI/Searches/MuscleService.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHeaderView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Types every character as a key event carrying its text, for the letters outside the X server's
// keyboard map: xdotool types those by mapping a spare key for a moment, and the toolkit reads the
// event after the map is back, so they are lost.
void typeText(QWidget* widget, const QString& text)
{
    // Each character becomes one press and release with its own text and no real key code. The
    // events go straight to the widget and skip the X server, so keys still on their way through
    // the server can arrive after them. Callers that mix both kinds of typing wait for the first
    // text to show before they call this.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// The widget as a window on the screen with the input focus.
testing::AssertionResult showWithFocus(QWidget& window)
{
    // Input comes from outside the process and lands on whatever the screen shows, so the window
    // has to be exposed before it is given the focus and before anything is clicked.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return testing::AssertionFailure() << "the window is not shown";
    return ScreenInput::focus(&window);
}

// A click into the box's text, its text selected with Ctrl+A and typed over.
testing::AssertionResult typeInto(QWidget* box, const QString& text)
{
    // A third of the way in keeps the click on the text and off the arrow buttons that spin boxes
    // carry at their end: in a box 90 pixels wide the click lands at x = 30.
    if (auto clicked = ScreenInput::click(box, QPoint(box->width() / 3, box->height() / 2)); !clicked)
        return clicked;
    // Key presses go to the widget with the focus, so this has to follow the click. With the old
    // text selected, the first typed character replaces it.
    if (auto selected = ScreenInput::keys({ "ctrl+a" }); !selected)
        return selected;
    // Success means that the typing was sent. Callers that read the resulting value wait for it
    // with waitUntil first.
    return ScreenInput::type(text);
}

// The item of the combo box chosen from its list: a click opens it, the arrow keys walk to the
// item, Return takes it.
testing::AssertionResult chooseItem(QComboBox* box, const QString& text)
{
    // An exact, case-sensitive match; -1 means that no item has this text, and the walk below
    // could then never reach its end.
    const int wanted = box->findText(text);
    if (wanted < 0)
        return testing::AssertionFailure() << text.toStdString() << " is not among the box's items";
    // A box that shows none of its items has index -1; the walk then counts from row 0. Whether it
    // ended on the right item is settled by the check of the box's text at the end.
    const int from = std::max(box->currentIndex(), 0);
    if (auto clicked = ScreenInput::clickMiddle(box); !clicked)
        return clicked;
    // The list is a popup window of its own. Arrow keys sent before it is open would go to the
    // closed box instead of walking the list.
    if (!ScreenInput::waitUntil([] { return ScreenInput::shown(QApplication::activePopupWidget()); }))
        return testing::AssertionFailure() << "the box's list did not open";
    QStringList walk;
    // One arrow key per row between the two: from 1 to 3 gives Down, Down; from 4 to 1 gives Up,
    // Up, Up. When the item is already the current one the loop adds nothing and Return alone
    // takes it.
    for (int step = from; step != wanted; step += wanted > from ? 1 : -1)
        walk << (wanted > from ? "Down" : "Up");
    walk << "Return";
    if (auto walked = ScreenInput::keys(walk); !walked)
        return walked;
    // The box changes its text only after the list has handled Return, so the text is waited for,
    // not read at once.
    if (!ScreenInput::waitUntil([&] { return box->currentText() == text; }))
        return testing::AssertionFailure() << "the box shows " << box->currentText().toStdString();
    return testing::AssertionSuccess();
}

// A click on the dialog's tab.
testing::AssertionResult clickTab(QTabWidget* tabs, int index)
{
    // tabRect gives coordinates within the tab bar, so the click has to be aimed at the bar and
    // not at the whole tab widget.
    return ScreenInput::click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
}

// A pane as a person meets it: in the "Channel Options" dialog of a stored session, on the tab of a
// channel made from the test's parameters, the dialog left with a click on OK or Cancel. The pane
// edits the channel's own parameters object, which `channel` hands out.
class OptionsDialogOnScreen {
public:
    // The parameters must suit the kind of session: MUSCLE parameters with grouped true, one of
    // the three BLAST kinds with false. The flag also picks the dialog class in open().
    OptionsDialogOnScreen(bool grouped, const ServiceParameters& parameters)
        : grouped(grouped)
        , session(makeStoredSession(root.path(), grouped ? "5555555555555555" : "4444444444444444", "Panes", grouped, 1))
    {
        // Index 0 puts the new channel in front of those the stored session already has. channel()
        // and open() both rely on finding it there.
        session->channels()->addChannel(0, 1, &parameters);
    }

    template <class Parameters>
    Parameters* channel() const
    {
        // The cast gives null when the type is not that of the parameters passed to the
        // constructor. The tests dereference the result directly, so the type they name has to
        // match.
        return dynamic_cast<Parameters*>(session->channels()->channel(0).parameters());
    }

    // A new dialog on the channel, at the place and size the session views give it, on the screen
    // with the input focus; the pane on its current tab when it is of the type.
    template <class Pane>
    Pane* open()
    {
        // This destroys the previous dialog together with its panes, so a pane pointer from an
        // earlier open() must not be used after the next one. press() leaves the dialog alive and
        // merely hidden, which is why tests may still read a pane's working copy after OK.
        dialog.reset();
        // The 0 passed to either dialog is the channel whose tab comes up in front, the one added
        // by the constructor.
        if (grouped)
            dialog = std::make_unique<GroupedChannelParameterEditorDialog>(0, session->channels(), QRect(120, 120, 520, 320), nullptr);
        else
            dialog = std::make_unique<ChannelParameterEditorDialog>(0, session->channels(), QRect(120, 120, 520, 320), nullptr);
        if (!showWithFocus(*dialog))
            return nullptr;
        // Null also when the front tab holds a pane of another type, so one null check in the test
        // covers both a dialog that did not show and a wrong pane.
        return qobject_cast<Pane*>(dialog->tabs()->currentWidget());
    }

    // A click on the dialog's button; true once the dialog has closed with the matching result.
    testing::AssertionResult press(QDialogButtonBox::StandardButton which)
    {
        // Guards against a call before the first open(), when there is no button box to ask for a
        // button.
        if (!dialog)
            return testing::AssertionFailure() << "no dialog is open";
        if (auto clicked = ScreenInput::clickMiddle(dialog->buttonBox()->button(which)); !clicked)
            return clicked;
        // The dialog closes when its event loop gets round to the click, so the closing is waited
        // for before the result is read.
        if (!ScreenInput::waitUntil([this] { return !dialog->isVisible(); }))
            return testing::AssertionFailure() << "the dialog is still open";
        // Being closed does not tell OK from Cancel; the result code does. Ok must give Accepted,
        // and any other button passed here is expected to give Rejected.
        const int wanted = which == QDialogButtonBox::Ok ? QDialog::Accepted : QDialog::Rejected;
        if (dialog->result() != wanted)
            return testing::AssertionFailure() << "the dialog ended with " << dialog->result();
        return testing::AssertionSuccess();
    }

private:
    // The order of the members matters: the session is built from root's path, so root has to come
    // first. Destruction runs the other way, the dialog before the session and the session before
    // its folder.
    TemporaryFolder root;
    bool grouped;
    SharedDeroraraduvSession session;
    // Holds either dialog class, as the grouped one derives from this type. Empty until the first
    // open().
    std::unique_ptr<ChannelParameterEditorDialog> dialog;
};

// ---- E values ----

struct ENotationCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters, digits and underscores.
    const char* name;
    double value;
    // The digit expected in the mantissa box; with the exponent it reads as mantissa times ten to
    // the exponent, so 5 and -7 stand for 5e-7.
    int mantissa;
    int exponent;
};

class ScientificNotation : public ::testing::TestWithParam<ENotationCase> {};

TEST_P(ScientificNotation, ShowsTheDecimalMantissaAndExponent)
{
    const auto& c = GetParam();
    // The limits are 1 to 9 for the mantissa and -10 to 3 for the exponent, which makes 1e-10 the
    // smallest value the widget can show.
    ScientificNotationWidget widget(c.value, 1, 9, -10, 3);
    EXPECT_EQ(widget.mantissaBox()->value(), c.mantissa);
    EXPECT_EQ(widget.exponentBox()->value(), c.exponent);
}

// The edge cases: 9.6 rounds to a mantissa of 10, one above the limit, so it carries over into 1
// and exponent 1. 1e-20 lies below the lowest exponent and is shown as 1 and -10. Zero and -3 have
// no power of ten at all and are shown at the same lowest value.
INSTANTIATE_TEST_SUITE_P(Values, ScientificNotation,
    ::testing::Values(ENotationCase { "Ten", 10.0, 1, 1 }, ENotationCase { "OneThousandth", 0.001, 1, -3 },
        ENotationCase { "SmallestShown", 1e-10, 1, -10 }, ENotationCase { "FiveE7", 5e-7, 5, -7 },
        ENotationCase { "RoundsUpToNextPower", 9.6, 1, 1 }, ENotationCase { "BelowRangeClamped", 1e-20, 1, -10 },
        ENotationCase { "ZeroShownAtLowest", 0.0, 1, -10 }, ENotationCase { "NegativeShownAtLowest", -3.0, 1, -10 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScientificNotationValue, HandsOutTheDoubleOfTheDecimalText)
{
    // Starts at 10, shown as 1 and exponent 1, so both edits below are real changes that make the
    // widget signal.
    ScientificNotationWidget widget(10.0, 1, 9, -10, 3);
    ASSERT_TRUE(showWithFocus(widget));
    std::vector<double> seen;
    // Collects the values on the way as well as the final one; the checks look only at the latest.
    QObject::connect(&widget, &ScientificNotationWidget::valueChanged, [&](double value) { seen.push_back(value); });
    // Typed as a person types: "-1" passes on the way to "-10".
    ASSERT_TRUE(typeInto(widget.exponentBox(), "-10"));
    // An exact comparison on purpose: the widget has to hand out the very double that the text
    // 1e-10 stands for, not a neighbour from repeated multiplication. The check for emptiness
    // comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return !seen.empty() && seen.back() == 1e-10; })) << (seen.empty() ? 0.0 : seen.back());
    // Seventeen significant digits tell any two doubles apart, so a value one step away from 1e-10
    // would print with extra digits at its end.
    EXPECT_EQ(seventeenDigits(seen.back()), "1e-10");
    ASSERT_TRUE(typeInto(widget.mantissaBox(), "3"));
    // The exponent stays at -10 from the step before, so a mantissa of 3 makes 3e-10.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return seen.back() == 3e-10; })) << seen.back();
}

TEST(StyledTabs, CarryTheFixedStyleSheet)
{
    StyledTabWidget tabs;
    // The length pins the sheet as a whole and the next check pins its first rule. A deliberate
    // change to the style sheet that alters its length has to change this number too.
    EXPECT_EQ(tabs.styleSheet().size(), 664);
    EXPECT_TRUE(tabs.styleSheet().startsWith("QTabWidget::pane { border: 1px solid #C2C7CB; }"));
    ColorfidePushButton button(QColor(1, 2, 3, 4));
    EXPECT_EQ(button.objectName(), "ColorfiedPushButton");
    // The button is sized from its icon, with 10 pixels added to the icon's width.
    EXPECT_EQ(button.width(), button.iconSize().width() + 10);
    button.setColor(QColor(9, 8, 7));
    EXPECT_EQ(button.color(), QColor(9, 8, 7));
}

// ---- web BLAST ----

TEST(BlastPane, FillingWritesNothingAndShowsTheStoredValues)
{
    BlastServiceParameters channel;
    channel.setDescriptions(250);
    // A value that the alignments box does not offer. If filling the pane wrote the box's state
    // back, this 20 would be lost, and the comparison of the search items below would show it.
    channel.setAlignments(20);
    channel.setDatabase(3);
    BlastParameterEditorPane pane(&channel);
    // Lets queued events run first, so that a warning opened by way of the event loop would be up
    // by the time of the next check.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "filling the optimise box must not warn";
    EXPECT_EQ(pane.workingCopy().searchItems, channel.searchItems);
    // No name was set, so the field shows a computed one, made from the kind of search and the
    // database: number 3 is listed as "est".
    EXPECT_EQ(pane.nameField()->text(), "BLAST-est");
    EXPECT_EQ(pane.nameField()->objectName(), "BlastChannelNameEditor");
    EXPECT_EQ(pane.databaseBox()->currentText(), "est");
    EXPECT_EQ(pane.descriptionsBox()->currentText(), "250");
    EXPECT_EQ(pane.alignmentsBox()->currentIndex(), -1) << "20 is not among the items";
    EXPECT_EQ(pane.wordSizeBox()->value(), 28);
    EXPECT_TRUE(pane.maskingBox()->isChecked());
    EXPECT_TRUE(pane.lowComplexityBox()->isChecked());
    EXPECT_FALSE(pane.humanRepeatsBox()->isChecked());
    EXPECT_TRUE(pane.addressField()->isReadOnly());
    EXPECT_TRUE(pane.addressField()->text().endsWith("Blast.cgi"));
    EXPECT_TRUE(pane.databaseBox()->isEnabled());
}

TEST(BlastPane, EveryControlWritesItsItemIntoTheWorkingCopyOnly)
{
    OptionsDialogOnScreen options(false, BlastServiceParameters());
    BlastServiceParameters& channel = *options.channel<BlastServiceParameters>();
    // A copy taken before any input; comparing the channel with it later shows that the edits went
    // to the pane's working copy alone.
    const BlastServiceParameters before = channel;
    BlastParameterEditorPane* shown = options.open<BlastParameterEditorPane>();
    ASSERT_NE(shown, nullptr);
    BlastParameterEditorPane& pane = *shown;
    ASSERT_TRUE(chooseItem(pane.alignmentsBox(), "250"));
    ASSERT_TRUE(chooseItem(pane.descriptionsBox(), "50"));
    ASSERT_TRUE(chooseItem(pane.databaseBox(), "env_nt"));
    ASSERT_TRUE(typeInto(pane.wordSizeBox(), "11"));
    ASSERT_TRUE(ScreenInput::clickMiddle(pane.lowComplexityBox()));
    ASSERT_TRUE(ScreenInput::clickMiddle(pane.humanRepeatsBox()));
    ASSERT_TRUE(ScreenInput::clickMiddle(pane.maskingBox()));
    ASSERT_TRUE(typeInto(pane.eValueWidget()->exponentBox(), "-3"));
    const auto& copy = pane.workingCopy();
    // The exponent was the last thing typed. Input is handled in the order in which it was sent,
    // so once this value is there the earlier edits are in as well. A mantissa of 1 with exponent
    // -3 gives 0.001.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return copy.searchItems.expect.value == 0.001; })) << copy.searchItems.expect.value;
    EXPECT_EQ(copy.searchItems.alignments.value, 250);
    // None of the controls used here sets the hit list size by itself. It ends at 250 along with
    // the 250 alignments, and the 50 descriptions chosen afterwards do not lower it.
    EXPECT_EQ(copy.searchItems.hitListSize.value, 250);
    EXPECT_EQ(copy.searchItems.descriptions.value, 50);
    // The database is kept as its position in the list, not as its text: "env_nt" is item 14,
    // counted from 0.
    EXPECT_EQ(copy.searchItems.database.value, 14);
    EXPECT_EQ(copy.searchItems.wordSize.value, 11);
    EXPECT_EQ(copy.searchItems.filterLowComplexity.value, "");
    EXPECT_EQ(copy.searchItems.filterHumanRepeats.value, "R");
    EXPECT_EQ(copy.searchItems.mask.value, "");
    // The second click ticks the box again, which shows that it writes its value in both
    // directions.
    ASSERT_TRUE(ScreenInput::clickMiddle(pane.lowComplexityBox()));
    EXPECT_EQ(pane.workingCopy().searchItems.filterLowComplexity.value, "D");
    EXPECT_EQ(channel.searchItems, before.searchItems) << "nothing reaches the channel before OK";
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    // The dialog is closed but still held by the options object, so its pane can be compared with
    // the channel.
    EXPECT_EQ(channel.searchItems, pane.workingCopy().searchItems);
}

TEST(BlastPane, EachServiceChoiceWarnsAndLeavesTheWordSize)
{
    BlastServiceParameters channel;
    BlastParameterEditorPane pane(&channel);
    ASSERT_TRUE(showWithFocus(pane));
    QStringList texts;
    ScreenInput::ScreenSteps steps;
    // Notes the title and the text in one string, then sends Return to close the box. The choice
    // that opened the box cannot finish until the box is gone.
    auto answer = [&](QMessageBox* box) {
        texts << box->windowTitle() + "|" + box->text();
        ScreenInput::xdotool({ "key", "Return" });
    };
    // Both answers are lined up before the first choice, because each choice opens a modal box
    // while chooseItem is still running and nothing after that call would get the chance to close
    // it.
    steps.modal<QMessageBox>(answer).modal<QMessageBox>(answer);
    ASSERT_TRUE(chooseItem(pane.optimizeBox(), pane.optimizeBox()->itemText(1)));
    EXPECT_EQ(pane.workingCopy().service(), 1);
    // Back to the first item, so that the second choice is a real change as well and has to warn
    // again.
    ASSERT_TRUE(chooseItem(pane.optimizeBox(), pane.optimizeBox()->itemText(0)));
    EXPECT_EQ(pane.workingCopy().service(), 0);
    ASSERT_TRUE(steps.finish());
    // An assertion, not an expectation, since the next line reads an element of the list.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QString("Adjust Word Size|") + BlastSearchPane::adjustWordSizeText());
    // The warning only advises: after two changes of the service the word size is still the 28 it
    // began with.
    EXPECT_EQ(pane.workingCopy().wordSize(), 28);
}

TEST(BlastPane, NameFollowsEveryKeystrokeAndAnUntouchedComputedNameStaysUnstored)
{
    OptionsDialogOnScreen options(false, BlastServiceParameters());
    BlastServiceParameters& channel = *options.channel<BlastServiceParameters>();
    // First round: the dialog is opened and accepted without touching the name, although its field
    // shows a computed one.
    ASSERT_NE(options.open<BlastParameterEditorPane>(), nullptr);
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    EXPECT_EQ(channel.storedName(), L"") << "the shown computed name is not stored";
    BlastParameterEditorPane* shown = options.open<BlastParameterEditorPane>();
    ASSERT_NE(shown, nullptr);
    BlastParameterEditorPane& pane = *shown;
    ASSERT_TRUE(typeInto(pane.nameField(), "Nt"));
    // typeText bypasses the X server, so without this wait its letter could get in ahead of the
    // "Nt" still on its way.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return pane.nameField()->text() == "Nt"; }));
    // The two bytes are the UTF-8 form of one accented letter, so a single character is sent.
    typeText(pane.nameField(), QString::fromUtf8("\xc3\xa9"));
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return pane.workingCopy().storedName() == QString::fromUtf8("Nt\xc3\xa9").toStdWString(); }))
        << pane.nameField()->text().toStdString();
    ASSERT_TRUE(ScreenInput::keys({ "ctrl+a", "Delete" }));
    EXPECT_EQ(pane.workingCopy().storedName(), L"");
    ASSERT_TRUE(ScreenInput::type("Mine"));
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return pane.workingCopy().storedName() == L"Mine"; }));
    EXPECT_EQ(channel.storedName(), L"") << "nothing reaches the channel before OK";
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    EXPECT_EQ(channel.storedName(), L"Mine");
    // A stored name takes the place of the computed one wherever the channel's name is shown.
    EXPECT_EQ(channel.displayName(), L"Mine");
}

TEST(BlastPane, CancelledColourDialogChangesNothingAndAnAcceptedOneStoresTheColour)
{
    OptionsDialogOnScreen options(false, BlastServiceParameters());
    BlastServiceParameters& channel = *options.channel<BlastServiceParameters>();
    BlastParameterEditorPane* shown = options.open<BlastParameterEditorPane>();
    ASSERT_NE(shown, nullptr);
    BlastParameterEditorPane& pane = *shown;
    {
        // Escape closes the colour dialog.
        ScreenInput::ScreenSteps steps;
        // Registered before the click, because the click opens a modal dialog and the test goes on
        // only once that is closed.
        steps.modal<QColorDialog>([](QColorDialog*) { ScreenInput::xdotool({ "key", "Escape" }); });
        ASSERT_TRUE(ScreenInput::clickMiddle(pane.colorButton()));
        ASSERT_TRUE(steps.finish());
    }
    EXPECT_EQ(pane.workingCopy().color(), ServiceItemColor(145, 46, 142, 255));
    EXPECT_EQ(pane.colorButton()->color(), QColor(145, 46, 142, 255));
    {
        // The colour typed into the dialog's HTML field, Return for OK.
        ScreenInput::ScreenSteps steps;
        // The colour dialog's fields are found by what they show: the visible one whose text
        // starts with '#' is the HTML field.
        steps.modal<QColorDialog>([](QColorDialog* dialog) {
            for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                if (field->isVisible() && field->text().startsWith('#')) {
                    ScreenInput::sendClickMiddle(field);
                    ScreenInput::xdotool({ "key", "ctrl+a" });
                    // Hexadecimal 0a, 14 and 1e are 10, 20 and 30, the colour expected below.
                    ScreenInput::xdotool({ "type", "#0a141e" });
                    ScreenInput::xdotool({ "key", "Return" });
                    return;
                }
            // Reached when no field matched. The failure is recorded and Escape still closes the
            // dialog, as an open modal dialog would keep the test from going on.
            ADD_FAILURE() << "the colour dialog has no HTML field";
            ScreenInput::xdotool({ "key", "Escape" });
        });
        ASSERT_TRUE(ScreenInput::clickMiddle(pane.colorButton()));
        ASSERT_TRUE(steps.finish());
    }
    // The HTML notation has no alpha part, so the alpha stays at 255.
    EXPECT_EQ(pane.workingCopy().color(), ServiceItemColor(10, 20, 30, 255));
    EXPECT_EQ(pane.colorButton()->color(), QColor(10, 20, 30));
    EXPECT_EQ(channel.color(), ServiceItemColor(145, 46, 142, 255));
    // The options dialog's Cancel drops the chosen colour, its OK stores it.
    ASSERT_TRUE(options.press(QDialogButtonBox::Cancel));
    EXPECT_EQ(channel.color(), ServiceItemColor(145, 46, 142, 255));
    // The first dialog and its pane are destroyed here, so `pane` must not be used from this point
    // on. The new pane is filled from the channel, which still has the first colour.
    BlastParameterEditorPane* again = options.open<BlastParameterEditorPane>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->colorButton()->color(), QColor(145, 46, 142, 255));
    {
        ScreenInput::ScreenSteps steps;
        steps.modal<QColorDialog>([](QColorDialog* dialog) {
            for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                if (field->isVisible() && field->text().startsWith('#')) {
                    ScreenInput::sendClickMiddle(field);
                    ScreenInput::xdotool({ "key", "ctrl+a" });
                    ScreenInput::xdotool({ "type", "#0a141e" });
                    ScreenInput::xdotool({ "key", "Return" });
                    return;
                }
            ADD_FAILURE() << "the colour dialog has no HTML field";
            ScreenInput::xdotool({ "key", "Escape" });
        });
        ASSERT_TRUE(ScreenInput::clickMiddle(again->colorButton()));
        ASSERT_TRUE(steps.finish());
    }
    // The same colour as before the Cancel, this time accepted, so the different outcome comes
    // from the button alone.
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    EXPECT_EQ(channel.color(), ServiceItemColor(10, 20, 30, 255));
}

// ---- local BLAST+ ----

TEST(LocalBlastPane, InstallationCheckRunsBlastnWithItsArgumentAsOneVectorEntry)
{
    // Needs BLAST+ installed on the machine with its programs in /usr/bin. An installation folder
    // is the one above "bin", hence "/usr".
    EXPECT_TRUE(LocalBlastParameterEditorPane::installationText("/usr").startsWith("blastn: ")) << "Debian's ncbi-blast+";
    TemporaryFolder root;
    EXPECT_TRUE(LocalBlastParameterEditorPane::installationText(root.path()).startsWith("No BLAST+ installation was found"));
    // A folder whose name a shell would split and expand still finds its blastn.
    const std::string odd = root.path() + "/my blast \"$(touch hacked)\";x";
    // The name holds a space, a quote, a command substitution and a semicolon. Passed as one
    // argument it is just a path; a shell would cut it up and run the touch in it.
    boost::filesystem::create_directories(odd + "/bin");
    // A link to the real program, so that the oddly named folder counts as a working installation
    // and the text again begins with the program's own answer.
    boost::filesystem::create_symlink("/usr/bin/blastn", odd + "/bin/blastn");
    EXPECT_TRUE(LocalBlastParameterEditorPane::installationText(odd).startsWith("blastn: "));
    // A relative path, so this looks in the test's working folder, which is where a shell's touch
    // would have left its file.
    EXPECT_FALSE(boost::filesystem::exists("hacked"));
    // A program that does not answer -version is reported, not shown as an installation.
    boost::filesystem::create_directories(root.path() + "/broken/bin");
    // /bin/false starts, prints nothing and ends with a failure code: the program is there but
    // gives no version. That needs another text than the one for a folder without any program.
    boost::filesystem::create_symlink("/bin/false", root.path() + "/broken/bin/blastn");
    EXPECT_TRUE(LocalBlastParameterEditorPane::installationText(root.path() + "/broken").endsWith("did not answer \"-version\"."));
}

TEST(LocalBlastPane, DatabasesComeFromTheInstallationAndTheChoiceIsAcceptedWithTheFolder)
{
    TemporaryFolder databases;
    const std::string fasta = databases.path() + "/references.fa";
    {
        // The inner block closes the stream, so the sequence is completely on disk before
        // makeblastdb reads the file.
        std::ofstream out(fasta);
        out << ">one\nACGTACGTACGTACGTACGTTTGACCA\n";
    }
    QProcess makeDatabase;
    // The last part of the -out path, "references", is the name under which the database is later
    // listed and chosen.
    makeDatabase.start("/usr/bin/makeblastdb",
        { "-in", QString::fromStdString(fasta), "-dbtype", "nucl", "-out", QString::fromStdString(databases.path() + "/references") });
    ASSERT_TRUE(makeDatabase.waitForFinished(60000));
    ASSERT_EQ(makeDatabase.exitCode(), 0) << makeDatabase.readAllStandardError().toStdString();
    // BLAST+ looks for databases in the folder named by this variable. It has to be set before the
    // dialog opens, since the pane lists the databases while it is being filled.
    qputenv("BLASTDB", QByteArray::fromStdString(databases.path()));

    LocalBlastServiceParameters stored;
    stored.setBlastFolder("/usr");
    stored.setDatabaseName("references");
    OptionsDialogOnScreen options(false, stored);
    LocalBlastServiceParameters& channel = *options.channel<LocalBlastServiceParameters>();
    LocalBlastParameterEditorPane* shown = options.open<LocalBlastParameterEditorPane>();
    // Taken back before the assertion on the pane, so that a failure there does not leave the
    // variable set for the tests that follow in this process.
    qunsetenv("BLASTDB");
    ASSERT_NE(shown, nullptr);
    LocalBlastParameterEditorPane& pane = *shown;
    EXPECT_EQ(pane.databaseBox()->currentText(), "references");
    EXPECT_EQ(pane.folderField()->text(), "/usr");
    EXPECT_TRUE(pane.installationLabel()->text().startsWith("blastn: "));
    // The computed name of a local channel ends in the name of its database.
    EXPECT_EQ(pane.nameField()->text(), "Local-BLAST-references");

    // The folder need not exist: whatever is typed is taken on OK, and the database chosen before
    // stays the channel's database.
    ASSERT_TRUE(typeInto(pane.folderField(), "/opt/elsewhere"));
    ASSERT_TRUE(typeInto(pane.wordSizeBox(), "15"));
    ASSERT_TRUE(chooseItem(pane.alignmentsBox(), "100"));
    // Covers the two typed values. chooseItem has already made sure of the alignments itself.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return pane.folderField()->text() == "/opt/elsewhere" && pane.wordSizeBox()->value() == 15; }));
    EXPECT_EQ(channel.blastFolder(), "/usr");
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    EXPECT_EQ(channel.blastFolder(), "/opt/elsewhere");
    EXPECT_EQ(channel.databaseName(), "references");
    EXPECT_EQ(channel.wordSize(), 15);
    EXPECT_EQ(channel.alignments(), 100);
    // Unlike in the web BLAST pane, 100 alignments do not raise the hit list size, which stays at
    // 10.
    EXPECT_EQ(channel.searchItems.hitListSize.value, 10) << "a local channel keeps its hit list size";
}

// A new channel, with no database chosen yet, takes the one the installation lists: a box that
// showed it without selecting it would leave the channel searching no database.
TEST(LocalBlastPane, ANewChannelTakesTheOnlyListedDatabase)
{
    TemporaryFolder databases;
    const std::string fasta = databases.path() + "/only.fa";
    // The unnamed stream is destroyed at the end of the statement, and that writes and closes the
    // file before makeblastdb is started.
    std::ofstream(fasta) << ">one\nACGTACGTACGTACGTACGTTTGACCA\n";
    QProcess makeDatabase;
    makeDatabase.start("/usr/bin/makeblastdb",
        { "-in", QString::fromStdString(fasta), "-dbtype", "nucl", "-out", QString::fromStdString(databases.path() + "/only") });
    ASSERT_TRUE(makeDatabase.waitForFinished(60000));
    ASSERT_EQ(makeDatabase.exitCode(), 0) << makeDatabase.readAllStandardError().toStdString();
    qputenv("BLASTDB", QByteArray::fromStdString(databases.path()));
    LocalBlastServiceParameters stored;
    // Only the folder is set. The missing database name is the point of the test.
    stored.setBlastFolder("/usr");
    OptionsDialogOnScreen options(false, stored);
    LocalBlastParameterEditorPane* pane = options.open<LocalBlastParameterEditorPane>();
    qunsetenv("BLASTDB");
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->databaseBox()->count(), 1);
    // Index 0 and not -1: the entry is selected, not just present in the list.
    EXPECT_EQ(pane->databaseBox()->currentIndex(), 0);
    // Nothing in the pane has been touched, so the name checked next can only come from the pane's
    // own selection.
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    EXPECT_EQ(options.channel<LocalBlastServiceParameters>()->databaseName(), "only");
}

// ---- MUSCLE ----

TEST(MusclePane, IterationsAndDiagonalsReachTheNextCommandLineOnlyAfterAccepting)
{
    MuscleServiceParameters fresh;
    // Both start values differ from what is entered below, 5 against 3 and off against on, so each
    // change can be told from the value it replaces.
    fresh.maxIterations = 5;
    fresh.useDiagonals = false;
    OptionsDialogOnScreen options(true, fresh);
    MuscleServiceParameters& channel = *options.channel<MuscleServiceParameters>();
    MuscleParameterEditorPane* shown = options.open<MuscleParameterEditorPane>();
    ASSERT_NE(shown, nullptr);
    MuscleParameterEditorPane& pane = *shown;
    // The box offers 1 to 5, though the parameters themselves can hold more, as the next test
    // shows.
    EXPECT_EQ(pane.iterationsBox()->minimum(), 1);
    EXPECT_EQ(pane.iterationsBox()->maximum(), 5);
    EXPECT_TRUE(pane.locationField()->isReadOnly());
    EXPECT_EQ(pane.locationField()->text().toStdString(), MusclePaths::exe());
    EXPECT_TRUE(pane.diagonalsGroup()->noButton()->isChecked());
    ASSERT_TRUE(typeInto(pane.iterationsBox(), "3"));
    ASSERT_TRUE(ScreenInput::clickMiddle(pane.diagonalsGroup()->yesButton()));
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return pane.iterationsBox()->value() == 3; }));
    // The pane already shows 3, while the channel keeps its 5 until OK.
    EXPECT_EQ(channel.maxIterations, 5);
    EXPECT_FALSE(channel.useDiagonals);
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    EXPECT_EQ(channel.maxIterations, 3);
    EXPECT_TRUE(channel.useDiagonals);

    MuscleJobPaths paths;
    paths.jobName = "job";
    // Builds the command line without running anything, from the channel's parameters as they are
    // at this moment. The count follows "-maxiters" as an argument of its own.
    const auto arguments = MuscleService::arguments(paths, &channel).arguments();
    const auto maxiters = std::find(arguments.begin(), arguments.end(), "-maxiters");
    // Has to stop the test on failure, since the next line steps past the found argument and reads
    // the one after it.
    ASSERT_NE(maxiters, arguments.end());
    EXPECT_EQ(*std::next(maxiters), "3");
    // "-diags" is a switch without a value: it is either in the list or left out, which the second
    // half of the test checks by turning it off.
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "-diags"), arguments.end());

    MuscleParameterEditorPane* again = options.open<MuscleParameterEditorPane>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->diagonalsGroup()->yesButton()->isChecked());
    ASSERT_TRUE(ScreenInput::clickMiddle(again->diagonalsGroup()->noButton()));
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    const auto without = MuscleService::arguments(paths, &channel).arguments();
    EXPECT_EQ(std::find(without.begin(), without.end(), "-diags"), without.end());
}

TEST(MusclePane, AStoredCountOutsideTheBoxSurvivesAnUnchangedAccept)
{
    MuscleServiceParameters stored;
    // Above the box's maximum of 5. The box can show no more than 5, so a pane that copied its
    // boxes back on OK would turn 9 into 5; the pane has to write the count only when someone
    // changes it.
    stored.maxIterations = 9;
    stored.setName(L"kept");
    OptionsDialogOnScreen options(true, stored);
    MuscleParameterEditorPane* pane = options.open<MuscleParameterEditorPane>();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->iterationsBox()->value(), 5);
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    EXPECT_EQ(options.channel<MuscleServiceParameters>()->maxIterations, 9);
    EXPECT_EQ(options.channel<MuscleServiceParameters>()->storedName(), L"kept");
}

// ---- Primer-BLAST ----

TEST(PrimerBlastPane, PrimerValuesGoIntoTheWorkingCopyAndReachTheChannelOnAccept)
{
    OptionsDialogOnScreen options(false, PrimerBlastServiceParameters::defaults());
    PrimerBlastServiceParameters& channel = *options.channel<PrimerBlastServiceParameters>();
    // A full copy, used further down to show that typing into the pane has left the channel alone.
    const auto before = channel;
    PrimerBlastParameterEditorPane* shown = options.open<PrimerBlastParameterEditorPane>();
    ASSERT_NE(shown, nullptr);
    PrimerBlastParameterEditorPane& pane = *shown;
    EXPECT_EQ(pane.nameField()->objectName(), "PrimerBlastChannelNameEditor");
    EXPECT_EQ(pane.nameField()->text(), "Primer-BLAST");
    PrimerParameters* primers = pane.primerParameters();
    EXPECT_TRUE(primers->serverField()->isReadOnly());
    EXPECT_TRUE(primers->serverField()->text().endsWith("primertool.cgi"));
    ASSERT_TRUE(typeInto(primers->productSize()->minimumBox(), "120"));
    // Less than the minimum of 120 typed just before: the pane takes each field as it is typed and
    // does not compare the two.
    ASSERT_TRUE(typeInto(primers->productSize()->maximumBox(), "80"));
    ASSERT_TRUE(typeInto(primers->numberToReturnBox(), "25"));
    ASSERT_TRUE(typeInto(primers->meltingTemperatures()->optimumBox(), "61.5"));
    ASSERT_TRUE(typeInto(primers->meltingTemperatures()->maximumDifferenceBox(), "4"));
    ASSERT_TRUE(typeInto(primers->gcContent()->minimumBox(), "57.3"));
    ASSERT_TRUE(typeInto(primers->gcContent()->clampBox(), "2"));
    const auto& copy = pane.workingCopy();
    // The clamp is the last field typed, so once it has arrived the values before it have arrived
    // too and can be read without waiting.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return copy.gcClamp() == 2; })) << copy.gcClamp();
    EXPECT_EQ(copy.primerProductMin(), 120);
    EXPECT_EQ(copy.primerProductMax(), 80) << "no cross-field check";
    EXPECT_EQ(copy.primerNumReturn(), 25);
    EXPECT_EQ(copy.primerOptTm(), 61.5);
    EXPECT_EQ(copy.primerMaxDiffTm(), 4);
    // The percentage passes through a float on its way. 57.3f is about 57.29999924, which as a
    // double is not equal to 57.3, so the expected value has to be built from the float as well.
    EXPECT_EQ(copy.gcContentMinPercent(), double(57.3f));
    EXPECT_NE(copy.gcContentMinPercent(), 57.3);
    EXPECT_EQ(copy.gcClamp(), 2);
    EXPECT_EQ(channel.searchItems(), before.searchItems());
    ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    EXPECT_EQ(channel.searchItems(), copy.searchItems());
    EXPECT_EQ(channel.specificityCheckingItems(), copy.specificityCheckingItems());
}

TEST(PrimerBlastPane, SpecificityDialogChangesTheWorkingCopyOnlyOnOk)
{
    auto channel = PrimerBlastServiceParameters::defaults();
    PrimerBlastParameterEditorPane pane(&channel);
    // A copy, since the working copy is changed further down and both rounds are compared with
    // this state.
    const auto original = pane.workingCopy().specificityCheckingItems();
    ASSERT_TRUE(showWithFocus(pane));
    // The check box clicked, the second database and 9 mismatches chosen from their lists with the
    // keys; then Cancel, and the second time OK.
    // The lists are dimmed while the check is off, as it is for a new channel: a person ticks the
    // box first.
    auto edit = [&](SpecificityCheckingParameters* dialog) {
        // Checks in here use EXPECT so that the function runs on after a failure and its callers
        // still reach the click that closes the modal dialog.
        EXPECT_TRUE(ScreenInput::clickMiddle(dialog->enableBox()));
        QComboBox* database = dialog->databaseWidget()->databaseBox();
        EXPECT_TRUE(chooseItem(database, database->itemText(1)));
        EXPECT_TRUE(chooseItem(dialog->ignoreWidget()->mismatchBox(), "9"));
    };
    // Looked up by type, which finds the right box because the dialog is expected to hold one
    // button box.
    const auto button = [](SpecificityCheckingParameters* dialog, QDialogButtonBox::StandardButton which) {
        return dialog->findChild<QDialogButtonBox*>()->button(which);
    };
    {
        ScreenInput::ScreenSteps steps;
        steps.modal<SpecificityCheckingParameters>([&](SpecificityCheckingParameters* dialog) {
            edit(dialog);
            ScreenInput::sendClickMiddle(button(dialog, QDialogButtonBox::Cancel));
        });
        ASSERT_TRUE(ScreenInput::clickMiddle(pane.specificityButton()));
        ASSERT_TRUE(steps.finish());
    }
    // The dialog was changed in three places, and after Cancel none of them may show in the
    // working copy.
    EXPECT_EQ(pane.workingCopy().specificityCheckingItems(), original);
    {
        ScreenInput::ScreenSteps steps;
        steps.modal<SpecificityCheckingParameters>([&](SpecificityCheckingParameters* dialog) {
            edit(dialog);
            ScreenInput::sendClickMiddle(button(dialog, QDialogButtonBox::Ok));
        });
        ASSERT_TRUE(ScreenInput::clickMiddle(pane.specificityButton()));
        ASSERT_TRUE(steps.finish());
    }
    const auto& copy = pane.workingCopy();
    // The stored number is the position in the list, so the second entry is 1.
    EXPECT_EQ(copy.primerSpecificityDatabase(), 1);
    // Choosing a database sets these two values along with it: they are 1 for database 1, and the
    // next test shows them at 0 for database 4.
    EXPECT_EQ(copy.specificityCheckingItems().organismDictionary.value, 1);
    EXPECT_EQ(copy.specificityCheckingItems().organismDatabaseSystem.value, 1);
    // Here the number itself is stored and not its position: the list starts at 1, so "9" is item
    // 8.
    EXPECT_EQ(copy.totalMismatchIgnore(), 9);
    // One click turns the check over. The round that was cancelled does not count, so the result
    // is the opposite of the original and not the original again.
    EXPECT_EQ(copy.searchSpecificPrimer(), !original.searchSpecificPrimer.value);
}

TEST(PrimerBlastPane, SpecificityWidgetsShowAndStoreTheirValues)
{
    auto parameters = PrimerBlastServiceParameters::defaults();
    parameters.setTotalMismatchIgnore(6);
    parameters.setSearchSpecificPrimer(true);
    parameters.setPrimerSpecificityDatabase(1);
    // The organism is kept as UTF-8. A hexadecimal escape takes in all hexadecimal digits that
    // follow it; here it ends at the "s", but a letter from a to f after it would need the literal
    // to be split.
    parameters.setOrganism("Gall\xc3\xbas gallus");
    // The dialog works directly on this object, so the checks below read the parameters right
    // after each step, with no OK in between.
    SpecificityCheckingParameters dialog(&parameters);
    EXPECT_EQ(dialog.windowTitle(), "Primer Pair Specificity-Checking Parameters");
    EXPECT_EQ(dialog.enableBox()->objectName(), "PrimerBlastEnableSpecificityCheckBox");
    // The list begins at 1, so the stored 6 is found at index 5.
    EXPECT_EQ(dialog.ignoreWidget()->mismatchBox()->currentIndex(), 5);
    EXPECT_EQ(dialog.ignoreWidget()->mismatchBox()->currentText(), "6");
    EXPECT_EQ(dialog.threePrimeWidget()->mismatchBox()->count(), 6);
    EXPECT_EQ(dialog.threePrimeWidget()->regionLengthBox()->count(), 22);
    // Lengths run from 1 to 22, so the last item, at index 21, is "22".
    EXPECT_EQ(dialog.threePrimeWidget()->regionLengthBox()->itemText(21), "22");
    EXPECT_EQ(dialog.totalMismatchWidget()->mismatchBox()->count(), 6);
    EXPECT_EQ(dialog.databaseWidget()->organismField()->text(), QString::fromUtf8("Gall\xc3\xbas gallus"));

    ASSERT_TRUE(showWithFocus(dialog));
    ASSERT_TRUE(chooseItem(dialog.databaseWidget()->databaseBox(), dialog.databaseWidget()->databaseBox()->itemText(4)));
    EXPECT_EQ(parameters.primerSpecificityDatabase(), 4);
    // Database 4 resets the two organism values that go with the chosen database.
    EXPECT_EQ(parameters.specificityCheckingItems().organismDictionary.value, 0);
    EXPECT_EQ(parameters.specificityCheckingItems().organismDatabaseSystem.value, 0);
    ASSERT_TRUE(chooseItem(dialog.threePrimeWidget()->regionLengthBox(), "17"));
    EXPECT_EQ(parameters.mismatchRegionLength(), 17);
    ASSERT_TRUE(typeInto(dialog.databaseWidget()->organismField(), "Mus m"));
    // Needed before the direct key events below, which could otherwise overtake the letters sent
    // through the X server.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return dialog.databaseWidget()->organismField()->text() == "Mus m"; }));
    typeText(dialog.databaseWidget()->organismField(), QString::fromUtf8("\xc3\xbcsculus"));
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return parameters.organism() == "Mus m\xc3\xbcsculus"; })) << parameters.organism();

    QLineEdit* deviation = dialog.deviationWidget()->deviationField();
    ASSERT_TRUE(ScreenInput::clickMiddle(deviation));
    ASSERT_TRUE(ScreenInput::keys({ "ctrl+a", "Delete" }));
    // A field left empty counts as a deviation of 0.
    EXPECT_EQ(parameters.productSizeDeviation(), 0);
    ASSERT_TRUE(ScreenInput::type("1234567"));
    // Seven digits are sent and five fit. Five are waited for here, and the End key after this is
    // handled behind the two surplus digits, so they too have been dealt with by the time of the
    // check.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return deviation->text().size() >= 5; }));
    ASSERT_TRUE(ScreenInput::keys({ "End" }));
    EXPECT_EQ(parameters.productSizeDeviation(), 12345) << "five digits at most";

    ASSERT_TRUE(ScreenInput::clickMiddle(dialog.enableBox()));
    EXPECT_FALSE(parameters.searchSpecificPrimer());
    // The list's type is written out because the widgets are of different classes, from which the
    // loop could not deduce a common one.
    for (QWidget* widget : std::initializer_list<QWidget*> { dialog.databaseWidget(), dialog.totalMismatchWidget(),
             dialog.threePrimeWidget(), dialog.ignoreWidget(), dialog.deviationWidget() })
        EXPECT_FALSE(widget->isEnabled());
    // The check box has to stay usable while the rest is dimmed, or the check could not be turned
    // on again.
    EXPECT_TRUE(dialog.enableBox()->isEnabled());
    ASSERT_TRUE(ScreenInput::clickMiddle(dialog.enableBox()));
    EXPECT_TRUE(parameters.searchSpecificPrimer());
    EXPECT_TRUE(dialog.ignoreWidget()->isEnabled());
}

TEST(PrimerBlastPane, NonAsciiOrganismSurvivesAcceptAndANewPane)
{
    auto stored = PrimerBlastServiceParameters::defaults();
    // With the check off the organism field would be dimmed and would take neither the click nor
    // the typing.
    stored.setSearchSpecificPrimer(true);
    OptionsDialogOnScreen options(false, stored);
    PrimerBlastServiceParameters& channel = *options.channel<PrimerBlastServiceParameters>();
    {
        PrimerBlastParameterEditorPane* shown = options.open<PrimerBlastParameterEditorPane>();
        ASSERT_NE(shown, nullptr);
        PrimerBlastParameterEditorPane& pane = *shown;
        ScreenInput::ScreenSteps steps;
        steps.modal<SpecificityCheckingParameters>([](SpecificityCheckingParameters* dialog) {
            QLineEdit* organism = dialog->databaseWidget()->organismField();
            EXPECT_TRUE(ScreenInput::clickMiddle(organism));
            EXPECT_TRUE(ScreenInput::keys({ "ctrl+a", "Delete" }));
            typeText(organism, QString::fromUtf8("\xc3\x89l\xc3\xa9phant"));
            // The inner OK moves the organism only as far as the pane's working copy; the options
            // dialog's own OK takes it to the channel.
            ScreenInput::sendClickMiddle(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        ASSERT_TRUE(ScreenInput::clickMiddle(pane.specificityButton()));
        ASSERT_TRUE(steps.finish());
        EXPECT_NE(channel.organism(), "\xc3\x89l\xc3\xa9phant") << "nothing reaches the channel before OK";
        ASSERT_TRUE(options.press(QDialogButtonBox::Ok));
    }
    EXPECT_EQ(channel.organism(), "\xc3\x89l\xc3\xa9phant");
    // A second dialog, filled from the channel itself, shows that the bytes turn back into the
    // same text.
    SpecificityCheckingParameters dialog(&channel);
    EXPECT_EQ(dialog.databaseWidget()->organismField()->text(), QString::fromUtf8("\xc3\x89l\xc3\xa9phant"));
}

// ---- the dialogs and the views' "Options..." ----

class ChannelOptions : public ::testing::Test {
protected:
    // Each test gets a fixture object of its own and with it a fresh folder, so the stored
    // sessions of one test are not seen by another.
    TemporaryFolder root;
};

TEST_F(ChannelOptions, IndividualDialogHasATabPerChannelAndWritesOnlyOnOk)
{
    auto session = makeStoredSession(root.path(), "6666666666666666", "Options", false, 1);
    auto channels = session->channels();
    LocalBlastServiceParameters local;
    local.setBlastFolder("/usr");
    // Index 2 is the end: the stored session brings a web BLAST and a Primer-BLAST channel, so the
    // local one makes three, one of each kind.
    channels->addChannel(2, 1, &local);
    ASSERT_EQ(channels->channelCount(), 3u);
    // Copied now, to be compared after the cancelled dialog.
    const std::wstring firstName = channels->channel(0).displayName();

    {
        ChannelParameterEditorDialog dialog(1, channels, QRect(120, 120, 520, 320), nullptr);
        EXPECT_EQ(dialog.tabs()->objectName(), "DeroraraduvParameterEditorTabs");
        EXPECT_EQ(dialog.buttonBox()->objectName(), "DeroraraduvParameterEditorOKCancelBox");
        ASSERT_EQ(dialog.tabs()->count(), 3);
        EXPECT_EQ(dialog.tabs()->tabText(0), QString::fromStdWString(firstName));
        EXPECT_EQ(dialog.tabs()->tabText(1), "Primer-BLAST");
        EXPECT_EQ(dialog.tabs()->tabText(2), "Local-BLAST");
        EXPECT_EQ(dialog.tabs()->currentIndex(), 1);
        EXPECT_NE(qobject_cast<BlastParameterEditorPane*>(dialog.tabs()->widget(0)), nullptr);
        EXPECT_NE(qobject_cast<PrimerBlastParameterEditorPane*>(dialog.tabs()->widget(1)), nullptr);
        EXPECT_NE(qobject_cast<LocalBlastParameterEditorPane*>(dialog.tabs()->widget(2)), nullptr);
        // A name typed into the first tab, then Cancel.
        ASSERT_TRUE(showWithFocus(dialog));
        auto* blast = qobject_cast<BlastParameterEditorPane*>(dialog.tabs()->widget(0));
        // The dialog opened on tab 1, so the first tab has to be brought to the front before its
        // name field can be clicked.
        ASSERT_TRUE(clickTab(dialog.tabs(), 0));
        ASSERT_TRUE(typeInto(blast->nameField(), "Cancelled"));
        ASSERT_TRUE(ScreenInput::waitUntil([&] { return blast->nameField()->text() == "Cancelled"; }));
        ASSERT_TRUE(ScreenInput::clickMiddle(dialog.buttonBox()->button(QDialogButtonBox::Cancel)));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(channels->channel(0).displayName(), firstName);

    // A name typed into the first tab and a count into the second, then OK.
    ChannelParameterEditorDialog dialog(0, channels, QRect(120, 120, 520, 320), nullptr);
    // Opened on channel 0 this time, so the first tab is in front already and needs no click.
    ASSERT_TRUE(showWithFocus(dialog));
    auto* blast = qobject_cast<BlastParameterEditorPane*>(dialog.tabs()->widget(0));
    ASSERT_TRUE(typeInto(blast->nameField(), "Taken"));
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return blast->nameField()->text() == "Taken"; }));
    ASSERT_TRUE(clickTab(dialog.tabs(), 1));
    auto* count = qobject_cast<PrimerBlastParameterEditorPane*>(dialog.tabs()->widget(1))->primerParameters()->numberToReturnBox();
    ASSERT_TRUE(typeInto(count, "42"));
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return count->value() == 42; }));
    // The second tab is in front at this point. OK has to take over the panes of all tabs, so the
    // name typed into the first one must arrive as well.
    ASSERT_TRUE(ScreenInput::clickMiddle(dialog.buttonBox()->button(QDialogButtonBox::Ok)));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(channels->channel(0).displayName(), L"Taken");
    EXPECT_EQ(dynamic_cast<PrimerBlastServiceParameters*>(channels->channel(1).parameters())->primerNumReturn(), 42);
}

TEST_F(ChannelOptions, GroupedDialogShowsMuscleChannelsOnly)
{
    auto session = makeStoredSession(root.path(), "7777777777777777", "Groups", true, 1);
    auto channels = session->channels();
    ASSERT_EQ(channels->channelCount(), 2u);
    GroupedChannelParameterEditorDialog grouped(1, channels, QRect(120, 120, 520, 320), nullptr);
    ASSERT_EQ(grouped.tabs()->count(), 2);
    EXPECT_EQ(grouped.tabs()->currentIndex(), 1);
    EXPECT_NE(qobject_cast<MuscleParameterEditorPane*>(grouped.tabs()->widget(0)), nullptr);
    // The dialog takes the rectangle it is given, both place and size, without fitting it to its
    // contents.
    EXPECT_EQ(grouped.geometry(), QRect(120, 120, 520, 320));

    // A session without MUSCLE channels handed to the grouped dialog: each channel is passed over,
    // which leaves a dialog with no tabs and no failure.
    auto individual = makeStoredSession(root.path(), "8888888888888888", "Individual", false, 0);
    GroupedChannelParameterEditorDialog none(0, individual->channels(), QRect(120, 120, 520, 320), nullptr);
    EXPECT_EQ(none.tabs()->count(), 0) << "only MUSCLE channels get a tab in a grouped session";
}

TEST_F(ChannelOptions, ViewsOpenTheDialogAndStoreAcceptedChanges)
{
    auto session = makeStoredSession(root.path(), "9999999999999999", "Stored", true, 1);
    GroupedDeroraraduvView view(session);
    view.resize(900, 500);
    ASSERT_TRUE(showWithFocus(view));
    // The second channel's column menu, its third entry "Options..."; in the dialog 2 typed over the
    // iterations and Return for OK.
    QStringList entries;
    ScreenInput::ScreenSteps steps;
    // The first Down marks the first entry, so three of them reach the third and Return opens it.
    // The texts of the entries are gathered on the way for the check below.
    steps.menu({ "Down", "Down", "Down", "Return" }, &entries);
    // The second step, for the dialog that the menu entry opens. Both steps are set up before the
    // right click, since the menu and the dialog are handled while that click is still being
    // worked off.
    steps.modal<GroupedChannelParameterEditorDialog>([](GroupedChannelParameterEditorDialog* dialog) {
        auto* box = qobject_cast<MuscleParameterEditorPane*>(dialog->tabs()->currentWidget())->iterationsBox();
        ScreenInput::sendClick(box, QPoint(box->width() / 3, box->height() / 2));
        ScreenInput::xdotool({ "key", "ctrl+a" });
        ScreenInput::xdotool({ "type", "2" });
        ScreenInput::xdotool({ "key", "Return" });
    });
    QHeaderView* header = view.grid()->horizontalHeader();
    // Two columns come before the channels, so channel 1 is in column 3.
    const int column = 1 + 2;
    // The section's position is measured in the header's viewport, so the click goes there. The
    // last argument, 3, is the right mouse button, which brings up the context menu.
    ASSERT_TRUE(ScreenInput::click(header->viewport(),
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2), 3));
    ASSERT_TRUE(steps.finish());
    // value() gives an empty string when the menu had fewer entries, so a short menu fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(entries.value(2), "Options...");
    auto* muscle = dynamic_cast<MuscleServiceParameters*>(session->channels()->channel(1).parameters());
    // The view must pass the accepted dialog's values to the session's own channel object, from
    // which this is read.
    EXPECT_EQ(muscle->maxIterations, 2);

    // The stored channels carry the change: a new collection read from the session folder has it.
    auto reopened = std::make_shared<ChannelCollection>(
        SessionLocations::forSession(root.path(), "9999999999999999"), 1, std::make_shared<GroupedChannelFactory>(
            SessionLocations::forSession(root.path(), "9999999999999999")));
    auto* stored = dynamic_cast<MuscleServiceParameters*>(reopened->channel(1).parameters());
    // Stops the test if the reopened channel is missing its MUSCLE parameters, before the pointer
    // is used.
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->maxIterations, 2);
}

} // namespace
