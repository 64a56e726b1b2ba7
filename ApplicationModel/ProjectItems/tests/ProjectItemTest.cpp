/*
 * Pins down what the base project item answers when no derived class overrides it, and how it is
 * tied to its parent. The items are made with boost::make_shared because the parent link and
 * shared_from_this() work through shared ownership.
 */
#include "ApplicationModel/ProjectItems/ProjectItem.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <stdexcept>

namespace {

TEST(ProjectItemTest, FreshItemAnswersTheDefaults)
{
    const auto item = boost::make_shared<ProjectItem>();
    EXPECT_EQ(item->childCount(), 0);
    // An index without a child gives a null pointer, not an exception.
    EXPECT_FALSE(item->child(0));
    EXPECT_EQ(item->locationText(), "In Project Window");
    EXPECT_TRUE(item->windowGeometry().isNull());
    EXPECT_FALSE(item->parent());
    EXPECT_TRUE(item->modifiedDate().is_not_a_date_time());
    EXPECT_EQ(item->quality(), 0.0f);
    EXPECT_EQ(item->size(), 0u);
    EXPECT_TRUE(item->name().isNull());
    EXPECT_TRUE(item->comment().isNull());
    EXPECT_EQ(item->labelColor().id(), 0);
    EXPECT_EQ(item->kind().id(), 5);
    EXPECT_TRUE(item->kind().asString().empty());
    EXPECT_FALSE(item->represents(nullptr));
    EXPECT_TRUE(item->htmlDescription().empty());
}

TEST(ProjectItemTest, ParentLinkIsWeakAndReplaceable)
{
    const auto child = boost::make_shared<ProjectItem>(QRect(1, 2, 3, 4));
    EXPECT_EQ(child->windowGeometry(), QRect(1, 2, 3, 4));
    {
        const auto parent = boost::make_shared<ProjectItem>();
        child->setParent(parent);
        // Setting the same parent twice must be harmless.
        child->setParent(parent);
        EXPECT_EQ(child->parent(), parent);
        // The local pointer is the sole owner, so leaving this block destroys the parent while the
        // child lives on.
        EXPECT_EQ(parent.use_count(), 1) << "a child never owns its parent";
    }
    EXPECT_FALSE(child->parent()) << "a destroyed parent reads as none";

    const auto parent = boost::make_shared<ProjectItem>();
    const auto linked = boost::make_shared<ProjectItem>(parent, QRect());
    EXPECT_EQ(linked->parent(), parent);
    // A null pointer is the way to unlink an item.
    linked->setParent(ProjectItemPtr());
    EXPECT_FALSE(linked->parent());
}

TEST(ProjectItemTest, ChildIndexOfTheBaseIsReportedAndZero)
{
    const auto item = boost::make_shared<ProjectItem>();
    // The default reporter raises the report; with the GUI reporter the call goes on and answers 0.
    EXPECT_THROW(item->childIndex(item), std::runtime_error);
}

TEST(ProjectItemTest, SharedFromThisNeedsAnOwner)
{
    // An object on the stack has no shared_ptr to share from.
    ProjectItem unowned;
    EXPECT_THROW(unowned.shared_from_this(), boost::bad_weak_ptr);
}

} // namespace
