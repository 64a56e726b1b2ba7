// The controller behind one group of companion windows (an open project, one contig editor).
// Clusters live in boost::shared_ptr; each holds its creator weakly, and change notifications
// travel up that link: an edit in a contig editor also refreshes its project window.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class Cluster : public boost::enable_shared_from_this<Cluster> {
public:
    Cluster() = default;
    explicit Cluster(const boost::shared_ptr<Cluster>& parent) : parentLink(parent) { }
    virtual ~Cluster() = default;

    // Empty when there is no parent or it has gone.
    boost::shared_ptr<Cluster> parent() const { return parentLink.lock(); }
    void setParent(const boost::shared_ptr<Cluster>& parent) { parentLink = parent; }

    // Passes the notification to the parent, if it still exists. Overrides refresh their own
    // windows first and then decide whether to go on.
    virtual void refresh()
    {
        if (const auto parentCluster = parent())
            parentCluster->refresh();
    }

private:
    boost::weak_ptr<Cluster> parentLink;
};
