// The entries of the project window: the invisible root, contig items and fragment items. An item
// wraps one object of the shared data model and answers the window's per-column queries from it;
// it never owns that object. Items live in boost::shared_ptr (they hand out shared pointers to
// themselves); a parent owns its children, a child points back weakly.
#pragma once

#include "Model/ABNHandle.h"
#include "Model/Color.h"
#include "Model/Kind.h"

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <string>

namespace HXModel {
class Sequence;
}
class ProjectItemVisitor;
class ProjectItem;
using ProjectItemPtr = boost::shared_ptr<ProjectItem>;

class ProjectItem : public boost::enable_shared_from_this<ProjectItem> {
public:
    ProjectItem() = default;
    explicit ProjectItem(const QRect& geometry) : geometry(geometry) { }
    ProjectItem(const ProjectItemPtr& parent, const QRect& geometry) : geometry(geometry), parentItem(parent) { }
    virtual ~ProjectItem();

    virtual void accept(ProjectItemVisitor& visitor);
    virtual ProjectItemPtr child(int index) const;
    virtual int childCount() const;
    // Only items with children answer; the base reports the call as a programming error and gives 0.
    virtual int childIndex(const ProjectItemPtr& child) const;
    // Pointer identity with the data-model object.
    virtual bool represents(const HXModel::Sequence* sequence) const;
    virtual bool hasExperimentalData() const;
    virtual HXModel::Color labelColor() const;
    virtual QString comment() const;
    virtual HXModel::ABNHandle handle() const;
    virtual QFont font() const;
    virtual QIcon icon() const;
    virtual int spareFlag() const;
    virtual QString spareText1() const;
    virtual QString spareText2() const;
    virtual HXModel::Kind kind() const;
    virtual QString label() const;
    virtual boost::posix_time::ptime modifiedDate() const;
    virtual QString name() const;
    virtual float quality() const;
    virtual QString sample() const;
    virtual std::uint64_t size() const;
    virtual QString locationText() const;
    virtual std::string htmlDescription() const;
    virtual void recalculateConsensus();

    // Empty when none was set or the parent is gone.
    ProjectItemPtr parent() const { return parentItem.lock(); }
    void setParent(const ProjectItemPtr& parent) { parentItem = parent; }
    QRect windowGeometry() const { return geometry; }
    void setWindowGeometry(const QRect& rectangle) { geometry = rectangle; }

private:
    QRect geometry;
    boost::weak_ptr<ProjectItem> parentItem;
};

class ContigProjectItem;
class AlignedFragmentProjectItem;

// Finds an item's concrete kind: contig items and aligned fragment items call their operation;
// root and plain fragment items call none.
class ProjectItemVisitor {
public:
    virtual ~ProjectItemVisitor() = default;
    virtual void visitContig(const boost::shared_ptr<ContigProjectItem>&) { }
    virtual void visitAlignedFragment(const boost::shared_ptr<AlignedFragmentProjectItem>&) { }
};
