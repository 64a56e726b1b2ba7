/*
 * Builds the real menu bar over a fresh action table and checks its structure and its live
 * behaviour. The helpers find menus by their raw titles, mnemonic marks included, and collect()
 * counts where each table action stands. Since the bar holds the table's own actions, giving one
 * an execute function or clearing it shows at once in the enabled state of the submenu around it.
 * The last test drives the Window menu through its aboutToShow signal without opening it.
 */
#include "UI/Application/MenuBar.h"

#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <map>
#include <memory>
#include <set>

namespace {

class MenuBarTest : public ::testing::Test {
protected:
    // The Help menu reads the application name when it is built.
    void SetUp() override
    {
        QCoreApplication::setApplicationName("CorvantServer");
        // Built here and not as a plain member, because the name must be set first. Declared after
        // actions and paths, it is destroyed before them.
        built = std::make_unique<ReadweaverMenuBar>(actions, paths);
    }
    RwQActions actions;
    PathSettings paths;
    std::unique_ptr<ReadweaverMenuBar> built;

    // The title must match exactly, with its & marks; without a match the result is null, and
    // callers use it unchecked.
    QMenu* menu(const QString& title) const
    {
        for (QAction* entry : built->actions())
            if (entry->text() == title)
                return entry->menu();
        return nullptr;
    }
    static QMenu* submenu(const QMenu* parent, const QString& title)
    {
        for (QAction* entry : parent->actions())
            if (entry->menu() && entry->text() == title)
                return entry->menu();
        return nullptr;
    }
    // Every table action with where it stands, walking the whole bar.
    void collect(const QMenu* from, std::map<QAction*, int>& places) const
    {
        // Submenus are entered and not counted themselves. Entries that are not in the table, such
        // as separators, have a negative index and are passed over.
        for (QAction* entry : from->actions()) {
            if (entry->menu())
                collect(entry->menu(), places);
            else if (actions.indexOf(entry) >= 0)
                ++places[entry];
        }
    }
};

TEST_F(MenuBarTest, NineMenusInOrder)
{
    QStringList titles;
    for (QAction* entry : built->actions())
        titles << entry->text();
    EXPECT_EQ(titles, (QStringList {"&File", "&Edit", "&Select", "&Contig", "Se&quence", "&View", "&Window", "&Devel",
                                    "&Help"}));
    EXPECT_EQ(built->objectName(), "MainMenuBar");
    // The application name set in SetUp ends up in this text.
    EXPECT_EQ(actions.About.text(), "&About CorvantServer");
    EXPECT_TRUE(menu("&Devel")->menuAction()->isEnabled());
}

// Catches an action that was added to the table but forgotten in the menus, and one placed twice
// by mistake.
TEST_F(MenuBarTest, EveryActionStandsOnceExceptTheListedOnes)
{
    std::map<QAction*, int> places;
    for (QAction* entry : built->actions())
        collect(entry->menu(), places);
    const std::set<std::string> absent {"AssembleAutomaticallyByName", "AssembleToReferenceByName",
                                        "AssembleByMindlesslyJoinByName", "AlignUsingClustalByName",
                                        "TrimCheckedItems", "ChangeTrimCriteria", "TrimToggleOverviewBases",
                                        "SortByLabel", "Help", "RepeatSelect", "RepeatSelectRev"};
    for (std::size_t i = 0; i < RwQActions::count; ++i) {
        const std::string id = RwQActions::idAt(i);
        const int expected = absent.count(id) ? 0 : id == "UserPreferences" ? 2 : 1;
        // Looking up an action that was never met creates a zero, which is what the absent ones
        // expect.
        EXPECT_EQ(places[&actions.at(i)], expected) << id;
    }
}

// A submenu is enabled while at least one action in it, at any depth, is enabled.
TEST_F(MenuBarTest, SubmenusGreyOutWithTheirActions)
{
    QMenu* nextEdited = submenu(menu("&Select"), "Next Edited Base");
    ASSERT_NE(nextEdited, nullptr);
    EXPECT_EQ(nextEdited->actions(), (QList<QAction*> {&actions.NextEditedBase, &actions.NextEditedBaseRev}))
        << "rightward on top";
    EXPECT_FALSE(nextEdited->menuAction()->isEnabled());
    // One of the two actions is enough to enable the submenu.
    actions.NextEditedBaseRev.setExecuteFunction([] {});
    EXPECT_TRUE(nextEdited->menuAction()->isEnabled());
    actions.NextEditedBaseRev.clearExecuteFunction();
    EXPECT_FALSE(nextEdited->menuAction()->isEnabled());

    QMenu* copyAs = submenu(menu("&Edit"), "Copy &as");
    ASSERT_NE(copyAs, nullptr);
    EXPECT_FALSE(copyAs->menuAction()->isEnabled());
    actions.ClipboardCopyAsPicture.setExecuteFunction([] {});
    EXPECT_TRUE(copyAs->menuAction()->isEnabled());
    // Set before the picture action is cleared, so the submenu has an enabled action throughout.
    actions.ClipboardCopyAsProteinTranslationEntireSequence.setExecuteFunction([] {});
    actions.ClipboardCopyAsPicture.clearExecuteFunction();
    EXPECT_TRUE(copyAs->menuAction()->isEnabled()) << "through the nested submenu";

    QMenu* fromTemplate = submenu(menu("&File"), "New Project &from Template");
    ASSERT_NE(fromTemplate, nullptr);
    // Enabled although it is empty, so the rule for the other submenus does not apply to this one.
    EXPECT_TRUE(fromTemplate->menuAction()->isEnabled());
    EXPECT_TRUE(fromTemplate->actions().isEmpty());
    EXPECT_NE(submenu(menu("&Edit"), "I&nsert Gaps && Move Bases"), nullptr);
}

TEST_F(MenuBarTest, WindowMenuListsTitledWindowsOnce)
{
    QMainWindow titled;
    titled.setWindowTitle("Report one");
    QMainWindow untitled;
    QMenu* windows = menu("&Window");
    // Emitted by hand in place of opening the menu. The second time shows that the window list is
    // renewed and not added to.
    emit windows->aboutToShow();
    emit windows->aboutToShow();
    int listed = 0;
    QAction* entry = nullptr;
    for (QAction* action : windows->actions())
        if (action->text() == "Report one") {
            ++listed;
            entry = action;
        }
    EXPECT_EQ(listed, 1);
    // Being last also shows that the untitled window got no entry after it.
    EXPECT_EQ(windows->actions().last(), entry) << "right after the preferences entry";
    titled.showMinimized();
    // Choosing the entry must restore the minimized window.
    entry->trigger();
    EXPECT_FALSE(titled.isMinimized());
}

} // namespace
