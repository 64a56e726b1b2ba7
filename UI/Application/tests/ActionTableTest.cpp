/*
 * Checks the action table from outside: a fresh table's attributes, its texts and mnemonics, the
 * category runs, the default shortcuts and the hot-key map. Each test builds its own RwQActions,
 * so nothing carries over from one to the next. Many expectations are table positions, so
 * inserting or moving an action shifts numbers in several tests at once. An action is enabled
 * exactly while it has an execute function, which is how the clearing test finds out what was
 * kept.
 */
#include "UI/Application/RwQActions.h"

#include "UI_Common/tests/QtTestEnvironment.h"

#include <QRegularExpression>

#include <set>

namespace {

// Goes from pointer to table index to id, so a failed comparison prints names instead of
// addresses. Every action passed must belong to the table, because the index is cast to unsigned
// without a look at its sign.
std::vector<std::string> ids(const std::vector<QAction*>& actions, const RwQActions& table)
{
    std::vector<std::string> result;
    for (QAction* action : actions)
        result.push_back(RwQActions::idAt(std::size_t(table.indexOf(action))));
    return result;
}

// Walks the table once, collecting positions as it goes, and compares the collected lists
// afterwards, so one failure shows the whole difference.
TEST(ActionTableTest, FreshTableHoldsTheCommandsUnboundWithTheirFixedAttributes)
{
    RwQActions table;
    std::set<std::string> seenIds;
    std::vector<int> checkable;
    std::vector<int> withIcon;
    for (std::size_t i = 0; i < RwQActions::count; ++i) {
        const RwQAction& action = table.at(i);
        EXPECT_FALSE(action.isEnabled()) << i;
        EXPECT_FALSE(action.isChecked()) << i;
        EXPECT_TRUE(action.shortcut().isEmpty()) << i;
        // The insertion reports false for an id already seen, which names the repeated one; the
        // size check below could only tell that there was one.
        EXPECT_TRUE(seenIds.insert(RwQActions::idAt(i)).second) << "repeated id " << RwQActions::idAt(i);
        if (action.isCheckable())
            checkable.push_back(int(i));
        // A pixmap is requested because an icon whose picture cannot be loaded yields a null one,
        // so this covers the image as well as its assignment.
        if (!action.icon().pixmap(16, 16).isNull())
            withIcon.push_back(int(i));
    }
    // With no id repeated, this also fixes the table's size: 203 actions at positions 0 to 202.
    EXPECT_EQ(seenIds.size(), 203u);
    // Nineteen positions in three runs: 48 to 50, 92 to 95 and 164 to 175.
    EXPECT_EQ(checkable, (std::vector<int> {48, 49, 50, 92, 93, 94, 95, 164, 165, 166, 167, 168, 169, 170, 171, 172,
                                            173, 174, 175}));
    EXPECT_EQ(withIcon, (std::vector<int> {1, 14, 15, 189}));
    EXPECT_EQ(RwQActions::idAt(0), std::string("NewProject"));
    EXPECT_EQ(RwQActions::idAt(202), std::string("RepeatSelectRev"));
    // One past the last position gives null rather than a failure.
    EXPECT_EQ(RwQActions::idAt(203), nullptr);
    EXPECT_EQ(table.find("Open"), &table.Open);
    // Ids are matched with their case, and an unknown one gives null.
    EXPECT_EQ(table.find("open"), nullptr);
}

// One action's id and the texts expected of it. In menuText a single & marks the mnemonic letter
// and && stands for a literal ampersand, so "Set &Header && Footer..." is shown as "Set Header &
// Footer...".
struct TextCase {
    const char* id;
    const char* menuText;
    const char* shown;       // without mnemonic marks
    // Can say more than the shown text: "&Left" has the name "Repeat Select Left", which is clear
    // without its menu around it.
    const char* name;
    const char* description; // null: not checked
};

class ActionTextTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(ActionTextTest, TextsAsTheTableGivesThem)
{
    RwQActions table;
    const RwQAction* action = table.find(GetParam().id);
    // Stops this case here, since the lines below dereference the pointer.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(GetParam().menuText));
    EXPECT_EQ(action->displayText(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(action->name(), QString::fromUtf8(GetParam().name));
    // Null skips the check, while an empty string demands an empty description, as the
    // TraceDerivative row does.
    if (GetParam().description) {
        EXPECT_EQ(action->description(), QString::fromUtf8(GetParam().description));
    }
}

// The rows cover literal ampersands, names that differ from the menu text, and an empty
// description. The double blank in "a  Motif" and the blank after "Window." are part of the
// expected texts. The id becomes the test's name, so each row needs a different one.
INSTANTIATE_TEST_SUITE_P(
    Rows, ActionTextTest,
    ::testing::Values(
        TextCase {"SetHeaderAndFooter", "Set &Header && Footer...", "Set Header & Footer...", "Set Header & Footer...",
                  nullptr},
        TextCase {"ReverseAndComplement", "Re&verse && Comp", "Reverse & Comp", "Reverse & Comp", nullptr},
        TextCase {"ImportSequences", "&Sequences...", "Sequences...", "Import Sequences...", "Imports sequence files."},
        TextCase {"CompareTranslationToReference", "Compare &Translation to Reference",
                  "Compare Translation to Reference", "Compare Translation to Reference", nullptr},
        TextCase {"CompareTranslationToReferenceSequence", "&Reference Sequence", "Reference Sequence",
                  "Compare Translation to Reference", nullptr},
        TextCase {"TraceDerivative", "Trace Derivative", "Trace Derivative", "Trace Derivative", ""},
        TextCase {"EnterSelectionAsMotif", "Enter &Selection as Motif", "Enter Selection as Motif",
                  "Enter Selection as Motif", "Enters the current selection as a  Motif."},
        TextCase {"CollapseAll", "Coll&apse All", "Collapse All", "Collapse All",
                  "Collapses all items in the Project Window. "},
        TextCase {"RepeatSelectRev", "&Left", "Left", "Repeat Select Left", "Repeats the last selection to the left."}),
    [](const auto& info) { return std::string(info.param.id); });

// Lists the actions that have no mnemonic by position, then counts the direction entries that
// share one text.
TEST(ActionTableTest, MnemonicsWhereTheTableHasThem)
{
    RwQActions table;
    std::vector<int> withoutMnemonic;
    int left = 0;
    int right = 0;
    for (std::size_t i = 0; i < RwQActions::count; ++i) {
        const QString text = table.at(i).text();
        // An ampersand followed by something other than another ampersand counts as a mnemonic
        // mark.
        if (!text.contains(QRegularExpression(QStringLiteral("&[^&]"))))
            withoutMnemonic.push_back(int(i));
        // The comparison adds 0 or 1. Only the exact text counts, so a longer text that merely
        // contains the word does not.
        left += text == QLatin1String("&Left");
        right += text == QLatin1String("&Right");
    }
    EXPECT_EQ(withoutMnemonic, (std::vector<int> {115, 116, 117, 165, 175, 190, 191, 192, 193}));
    // As many leftward as rightward entries, so the two directions stay paired.
    EXPECT_EQ(left, 8);
    EXPECT_EQ(right, 8);
}

// Two levels of clearing: the first leaves the commands that work without a project, the second
// leaves none.
TEST(ActionTableTest, ClearingKeepsTheApplicationCommandsOnly)
{
    RwQActions table;
    // Every action gets a function first, so whatever is disabled afterwards was disabled by the
    // clearing.
    for (std::size_t i = 0; i < RwQActions::count; ++i)
        table.at(i).setExecuteFunction([] {});
    table.clearProjectExecuteFunctions();
    std::vector<std::string> enabled;
    for (std::size_t i = 0; i < RwQActions::count; ++i)
        if (table.at(i).isEnabled())
            enabled.push_back(RwQActions::idAt(i));
    // These 25 of the 203 survive. The order is the table's, because the loop collects by rising
    // index.
    EXPECT_EQ(enabled,
              (std::vector<std::string> {"NewProject", "Open", "Exit", "ReplaceMode", "OverstrikeMode", "InsertMode",
                                         "DisplayBaseAmbiguitiesNotHighlighted", "DisplayBaseAmbiguitiesUnderlined",
                                         "DisplayBaseEditsNotHighlighted", "DisplayBaseEditsBoldMagenta",
                                         "DisplayBaseEditsBoldCaseChange", "DisplayColorBases", "DisplayFeatures",
                                         "DisplayMotifs", "DisplayColorsAsBackgrounds", "ViewConfidenceHistogram60",
                                         "ViewConfidenceHistogram100", "DisplayConfidenceColors", "GeneticCodeEditor",
                                         "MotifDefinitionEditor", "SpecifyRestrictionEnzymes", "UserPreferences",
                                         "Help", "AboutQt", "About"}));
    // Takes the functions of the 25 kept actions as well.
    table.clearAllExecuteFunctions();
    for (std::size_t i = 0; i < RwQActions::count; ++i)
        EXPECT_FALSE(table.at(i).isEnabled()) << i;
}

// Each category must be one unbroken stretch of the table, and no action may stand in two
// categories.
TEST(ActionTableTest, CategoriesAreTheEditorsRunsInTableOrder)
{
    RwQActions table;
    // In the order of the Category values, 190 actions in all, which leaves 13 of the 203 in no
    // category.
    const std::vector<std::size_t> sizes {24, 27, 30, 23, 21, 51, 11, 3};
    std::set<QAction*> listed;
    for (int category = 0; category < RwQActions::categoryCount; ++category) {
        const auto actions = table.categoryActions(RwQActions::Category(category));
        EXPECT_EQ(actions.size(), sizes[std::size_t(category)]) << category;
        // Starts at 1 to compare each action with the one before it; a gap or a swap within the
        // category breaks the step of one.
        for (std::size_t i = 1; i < actions.size(); ++i)
            EXPECT_EQ(table.indexOf(actions[i]), table.indexOf(actions[i - 1]) + 1);
        listed.insert(actions.begin(), actions.end());
    }
    // The set drops duplicates, so reaching the full sum of the sizes proves that the categories
    // do not overlap.
    EXPECT_EQ(listed.size(), 190u);
    EXPECT_EQ(ids(table.helpActions(), table), (std::vector<std::string> {"Help", "AboutQt", "About"}));
    EXPECT_EQ(ids(table.fileActions(), table).back(), "Exit");
    EXPECT_EQ(RwQActions::categoryName(RwQActions::ViewCategory), "View");
    // categoryCount is one past the last category and gives an empty list.
    EXPECT_TRUE(table.categoryActions(RwQActions::categoryCount).empty());
    const auto all = table.allActions();
    ASSERT_EQ(all.size(), 203u);
    EXPECT_EQ(all.front(), &table.NewProject);
    EXPECT_EQ(all.back(), &table.RepeatSelectRev);
}

// Restoring must replace the whole assignment: it sets the defaults, removes shortcuts from
// actions that have none by default, and touches nothing else.
TEST(ActionTableTest, DefaultShortcuts)
{
    RwQActions table;
    // Exit and NextInadequateCoverage have no default, so these shortcuts must be gone after the
    // restore.
    table.Exit.setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    table.NextInadequateCoverage.setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    table.Open.setShortcutContext(Qt::WidgetShortcut);
    table.restoreDefaultShortcuts();
    // A second restore must change nothing.
    table.restoreDefaultShortcuts();

    int withShortcut = 0;
    std::set<QKeySequence> distinct;
    for (std::size_t i = 0; i < RwQActions::count; ++i)
        if (!table.at(i).shortcut().isEmpty()) {
            ++withShortcut;
            distinct.insert(table.at(i).shortcut());
        }
    EXPECT_EQ(withShortcut, 38);
    // 38 different sequences on 38 actions: no two defaults clash.
    EXPECT_EQ(distinct.size(), 38u);
    // Plain Ctrl+O belongs to OpenWindow, so Open takes the one with Shift.
    EXPECT_EQ(table.Open.shortcut(), QKeySequence(Qt::CTRL + Qt::SHIFT + int(Qt::Key_O)));
    EXPECT_EQ(table.OpenWindow.shortcut(), QKeySequence(Qt::CTRL + int(Qt::Key_O)));
    EXPECT_EQ(table.SelectNone.shortcut(), QKeySequence(Qt::CTRL + int(Qt::Key_Backslash)));
    EXPECT_EQ(table.MarkSelectionAsFeature.shortcut(), QKeySequence(Qt::CTRL + int(Qt::Key_Apostrophe)));
    EXPECT_EQ(table.DisplaySingleStranded.shortcut(), QKeySequence(Qt::CTRL + int(Qt::Key_Minus)));
    EXPECT_EQ(table.RepeatSelect.shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(table.RepeatSelectRev.shortcut(), QKeySequence(Qt::SHIFT + int(Qt::Key_Space)));
    // Save and Paste follow the platform's standard keys, so the expectation asks Qt for them
    // instead of spelling them out.
    EXPECT_EQ(table.Save.shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(table.ClipboardPaste.shortcut(), QKeySequence(QKeySequence::Paste));
    EXPECT_TRUE(table.Exit.shortcut().isEmpty());
    EXPECT_TRUE(table.NewProject.shortcut().isEmpty());
    EXPECT_TRUE(table.NextInadequateCoverage.shortcut().isEmpty());
    EXPECT_EQ(table.Open.shortcutContext(), Qt::WidgetShortcut) << "the context is left alone";
}

// Collecting adds to a map that may already hold other entries, while applying treats the map as
// complete: an action without a usable entry loses its shortcut.
TEST(ActionTableTest, HotKeyMapRoundTripAndItsEdges)
{
    RwQActions table;
    table.restoreDefaultShortcuts();
    // One key that is no action id, and one whose action has no default shortcut; neither may be
    // overwritten or removed.
    QVariantMap collected {{"Unrelated", 5}, {"NewProject", QStringLiteral("kept")}};
    table.collectHotKeys(collected);
    // 38 shortcuts plus the two entries put in beforehand, whose keys are not among the 38.
    EXPECT_EQ(collected.size(), 38 + 2);
    // Shortcuts are stored as text, not as QKeySequence values.
    EXPECT_EQ(collected.value("Open").userType(), QMetaType::QString);
    EXPECT_EQ(collected.value("Open").toString(), "Ctrl+Shift+O");
    EXPECT_EQ(collected.value("SelectNone").toString(), "Ctrl+\\");
    EXPECT_EQ(collected.value("NewProject").toString(), "kept") << "no shortcut: the entry is left alone";
    EXPECT_EQ(collected.value("Unrelated").toInt(), 5);

    RwQActions other;
    const QVariantMap copy = collected;
    other.applyHotKeys(collected);
    EXPECT_EQ(collected, copy) << "applying never changes the map";
    for (std::size_t i = 1; i < RwQActions::count; ++i) // 0: the kept entry's text is no real key
        EXPECT_EQ(other.at(i).shortcut(), table.at(i).shortcut()) << RwQActions::idAt(i);
    // Applying makes the context application-wide even for actions left without a shortcut, unlike
    // restoring the defaults.
    for (std::size_t i = 0; i < RwQActions::count; ++i)
        EXPECT_EQ(other.at(i).shortcutContext(), Qt::ApplicationShortcut);

    // Only "Open", a wrongly cased key and values without text: everything else loses its shortcut.
    other.applyHotKeys({{"Open", QStringLiteral("Ctrl+J")}, {"selectnone", QStringLiteral("Ctrl+K")},
                        {"Save", QString()}, {"Print", QVariant()}, {"FindBases", QStringLiteral("Ctrl+J")}});
    EXPECT_EQ(other.Open.shortcut(), QKeySequence(Qt::CTRL + int(Qt::Key_J)));
    EXPECT_EQ(other.FindBases.shortcut(), QKeySequence(Qt::CTRL + int(Qt::Key_J))) << "no clash check";
    // The first map had given this action Ctrl+\, so being empty now shows that applying removed
    // it; the key "selectnone" did not match.
    EXPECT_TRUE(other.SelectNone.shortcut().isEmpty());
    EXPECT_TRUE(other.Save.shortcut().isEmpty());
    EXPECT_TRUE(other.Print.shortcut().isEmpty());
    // Open and FindBases both hold Ctrl+J at this point.
    EXPECT_EQ(other.actionForShortcut(QKeySequence(Qt::CTRL + int(Qt::Key_J))), &other.Open) << "lower index wins";

    QVariantMap none;
    // A fresh table has no shortcuts, so it adds no entries at all.
    RwQActions().collectHotKeys(none);
    EXPECT_TRUE(none.isEmpty());
}

// The lookup compares whole sequences and goes through the entire table, not just the categories.
TEST(ActionTableTest, ShortcutLookupIsExact)
{
    RwQActions table;
    table.restoreDefaultShortcuts();
    EXPECT_EQ(table.actionForShortcut(QKeySequence(Qt::Key_Space)), &table.RepeatSelect)
        << "found although no category lists it";
    // One shortcut of two strokes, Ctrl+K and then Ctrl+L; the first stroke alone must not find
    // it.
    table.ContigColumn.setShortcut(QKeySequence(Qt::CTRL + int(Qt::Key_K), Qt::CTRL + int(Qt::Key_L)));
    EXPECT_EQ(table.actionForShortcut(QKeySequence(Qt::CTRL + int(Qt::Key_K))), nullptr);
    EXPECT_EQ(table.actionForShortcut(QKeySequence(Qt::CTRL + int(Qt::Key_K), Qt::CTRL + int(Qt::Key_L))), &table.ContigColumn);
    // An empty sequence equals an unset shortcut, so the search stops at position 0, which has no
    // default. Callers must rule out an empty sequence themselves if they want no match.
    EXPECT_EQ(table.actionForShortcut(QKeySequence()), &table.NewProject) << "the first action without one";
}

} // namespace
