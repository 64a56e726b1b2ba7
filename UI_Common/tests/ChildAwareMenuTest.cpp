#include "UI_Common/ChildAwareMenu.h"

#include "UI_Common/tests/QtTestEnvironment.h"

#include <QAction>

namespace {

TEST(ChildAwareMenuTest, FollowsItsActions)
{
    ChildAwareMenu menu(QStringLiteral("Sub"));
    EXPECT_TRUE(menu.menuAction()->isEnabled()) << "nothing added yet";

    QAction only(QStringLiteral("Only"), nullptr);
    only.setEnabled(false);
    menu.addAction(&only);
    EXPECT_FALSE(menu.menuAction()->isEnabled());
    only.setEnabled(true);
    EXPECT_TRUE(menu.menuAction()->isEnabled());
    only.setVisible(false);
    EXPECT_FALSE(menu.menuAction()->isEnabled()) << "hidden does not count";
    only.setVisible(true);

    // Removing does not re-evaluate: the entry keeps its state until something else changes.
    menu.removeAction(&only);
    EXPECT_TRUE(menu.menuAction()->isEnabled());
    menu.addSeparator();
    EXPECT_FALSE(menu.menuAction()->isEnabled()) << "a separator does not count";
}

TEST(ChildAwareMenuTest, StateClimbsThroughNestedMenus)
{
    ChildAwareMenu outer(QStringLiteral("Outer"));
    ChildAwareMenu inner(QStringLiteral("Inner"));
    QAction action(QStringLiteral("Deep"), nullptr);
    inner.addAction(&action);
    outer.addMenu(&inner);
    EXPECT_TRUE(outer.menuAction()->isEnabled());
    action.setEnabled(false);
    EXPECT_FALSE(inner.menuAction()->isEnabled());
    EXPECT_FALSE(outer.menuAction()->isEnabled());

    QAction sibling(QStringLiteral("Sibling"), nullptr);
    outer.addAction(&sibling);
    EXPECT_TRUE(outer.menuAction()->isEnabled()) << "another usable entry keeps the outer menu";
    EXPECT_FALSE(inner.menuAction()->isEnabled());
}

} // namespace
