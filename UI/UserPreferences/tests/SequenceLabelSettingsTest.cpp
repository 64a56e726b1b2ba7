/*
 * Checks the eight sequence labels, each a name with a colour, along three paths: out to the label
 * actions attached to them, into and out of a SettingsMap, and through the combo box that picks a
 * colour. Label numbers run from 1 to 8, and the eighth is stored under a key of its own. A change
 * is announced by valuesChanged, which the tests count to tell accepted edits from ignored ones.
 */
#include "UI/UserPreferences/SequenceLabelSettings.h"

#include "UI/Application/ProjectItemIcons.h"
#include "UI/Application/RwQActions.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QSignalSpy>

namespace {

using HXModel::Color;

// QIcon has no equality operator, so icons are compared by their pixels, drawn at one fixed size
// on both sides.
QImage swatchOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

TEST(SequenceLabelSettingsTest, LabelActionsFollowTheLabels)
{
    RwQActions actions;
    SequenceLabelSettings settings;
    settings.attachLabelActions(actions);
    EXPECT_EQ(actions.Label5.text(), "Label 5");
    EXPECT_EQ(swatchOf(actions.Label5.icon()), swatchOf(ProjectItemIcons::instance().labelColorIcon(Color(Color::Red))));
    EXPECT_EQ(swatchOf(actions.Label7.icon()),
              swatchOf(ProjectItemIcons::instance().labelColorIcon(Color(Color::NoColor))));

    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    // 400 wide letters can't fit in 500 pixels, so the action's text must be cut and end in an
    // ellipsis (U+2026). Only the shown text is shortened.
    const QString longName(400, QLatin1Char('W'));
    settings.setLabel(2, SequenceLabel(longName, Color(Color::Green)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.label(2).name, longName) << "the stored name is whole";
    EXPECT_TRUE(actions.Label2.text().endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(QApplication::font()).horizontalAdvance(actions.Label2.text()), 500);

    // 0 and 9 lie just outside the range 1 to 8. They are dropped without a signal, so the count
    // stays at 1.
    settings.setLabel(0, SequenceLabel("ignored", Color(Color::Red)));
    settings.setLabel(9, SequenceLabel("ignored", Color(Color::Red)));
    EXPECT_EQ(changed.count(), 1);

    settings.detachLabelActions();
    settings.setLabel(3, SequenceLabel("After", Color(Color::Red)));
    EXPECT_EQ(actions.Label3.text(), "Label 3") << "detached actions keep what they showed";
}

TEST(SequenceLabelSettingsTest, StoreLoadAndDefaults)
{
    SequenceLabelSettings settings;
    settings.setLabel(8, SequenceLabel("Other", Color(Color::Yellow)));
    SettingsMap stored;
    settings.storeValues(stored);
    EXPECT_EQ(stored.size(), 8);
    EXPECT_EQ(stored.value("Label1").toStringList(), (QStringList {"Label 1", "Blue"}));
    EXPECT_EQ(stored.value("OtherLabel").toStringList(), (QStringList {"Other", "Yellow"}));

    SequenceLabelSettings loaded;
    QSignalSpy changed(&loaded, &SettingsGroup::valuesChanged);
    // The map names one label only. Label 4 keeps its default, and the whole load sends one
    // signal.
    loaded.loadValues({{"Label3", QStringList {"Mine", "Magenta"}}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(loaded.label(3), SequenceLabel("Mine", Color(Color::Magenta)));
    EXPECT_EQ(loaded.label(4), SequenceLabel("Label 4", Color(Color::Magenta)));
    loaded.loadValues({{"Label6", QStringList {"Odd", "Purple"}}});
    EXPECT_EQ(loaded.label(6).color, Color(Color::NoColor)) << "an unknown colour name";
    loaded.setDefaults();
    EXPECT_EQ(loaded.label(3), SequenceLabel("Label 3", Color(Color::Green)));
}

TEST(SequenceLabelSettingsTest, WrongFieldCountIsReported)
{
    // The reporter is shared by the whole process, so it is taken out again at the end of the
    // test. With three strings the first two are used, with one the result is a default label, and
    // each case reports once.
    RecordingAssertReporter::install();
    EXPECT_EQ(SequenceLabel::fromStringList({"a", "Red", "extra"}), SequenceLabel("a", Color(Color::Red)));
    EXPECT_EQ(SequenceLabel::fromStringList({"alone"}), SequenceLabel());
    EXPECT_EQ(RecordingAssertReporter::messages(),
              (std::vector<std::string> {"Wrong number of strings", "Wrong number of strings"}));
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
}

TEST(StandardColorComboBoxTest, ItemIndexIsTheColour)
{
    StandardColorComboBox box(nullptr);
    ASSERT_EQ(box.count(), 7);
    EXPECT_EQ(box.itemText(0), "None");
    EXPECT_EQ(box.itemText(6), "Yellow");
    box.setCurrentColor(Color(Color::Magenta));
    EXPECT_EQ(box.currentColor(), Color(Color::Magenta));
    // White isn't among the seven entries. The box then has no current item (index -1), which
    // reads back as NoColor.
    box.setCurrentColor(Color(Color::White));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentColor(), Color(Color::NoColor));
}

} // namespace
