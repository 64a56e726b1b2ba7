/*
 * Checks how a refresh climbs from a cluster through its parents until an override keeps it, and
 * that a parent link neither keeps the parent alive nor fails once the parent is gone.
 */
#include "UI/Cluster/Cluster.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace {

class CountingCluster : public Cluster {
public:
    using Cluster::Cluster;
    void refresh() override
    {
        ++refreshes;
        if (passOn)
            Cluster::refresh();
    }
    int refreshes = 0;
    // When false, the override skips the base call, and that call is what carries the refresh to
    // the parent.
    bool passOn = true;
};

TEST(ClusterTest, RefreshTravelsUpUntilAClusterStops)
{
    const auto project = boost::make_shared<CountingCluster>();
    project->passOn = false;
    const auto editor = boost::make_shared<CountingCluster>(project);
    const auto inspector = boost::make_shared<CountingCluster>();
    inspector->setParent(editor);
    inspector->refresh();
    EXPECT_EQ(inspector->refreshes, 1);
    EXPECT_EQ(editor->refreshes, 1);
    EXPECT_EQ(project->refreshes, 1);
    EXPECT_EQ(project.use_count(), 1) << "children hold their parent weakly";
}

TEST(ClusterTest, GoneOrMissingParentIsQuiet)
{
    const auto child = boost::make_shared<CountingCluster>();
    EXPECT_NO_THROW(child->refresh());
    {
        const auto parent = boost::make_shared<CountingCluster>();
        child->setParent(parent);
    }
    EXPECT_FALSE(child->parent());
    EXPECT_NO_THROW(child->refresh());
    EXPECT_EQ(child->refreshes, 2);

    // A stack object has no shared pointer owning it, so asking for one throws.
    CountingCluster unowned;
    EXPECT_THROW(unowned.shared_from_this(), boost::bad_weak_ptr);
}

} // namespace
