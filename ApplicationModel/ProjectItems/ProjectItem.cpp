/*
 * Gives the base answers of a project item: no children, empty or zero column values, a fixed
 * location text, and operations that do nothing. A derived item overrides those it has something
 * to say about.
 */
#include "ApplicationModel/ProjectItems/ProjectItem.h"

#include "Utilities/Assert.h"

ProjectItem::~ProjectItem() = default;

void ProjectItem::accept(ProjectItemVisitor&) { }
ProjectItemPtr ProjectItem::child(int) const { return {}; }
int ProjectItem::childCount() const { return 0; }

// The base has no children, so the 0 returned after the assertion is a placeholder and not a valid
// index.
int ProjectItem::childIndex(const ProjectItemPtr&) const
{
    HXASSERT(false, "ProjectItem has no children");
    return 0;
}

bool ProjectItem::represents(const HXModel::Sequence*) const { return false; }
bool ProjectItem::hasExperimentalData() const { return false; }
HXModel::Color ProjectItem::labelColor() const { return HXModel::Color(); }
QString ProjectItem::comment() const { return {}; }
HXModel::ABNHandle ProjectItem::handle() const { return {}; }
QFont ProjectItem::font() const { return {}; }
QIcon ProjectItem::icon() const { return {}; }
int ProjectItem::spareFlag() const { return 0; }
QString ProjectItem::spareText1() const { return {}; }
QString ProjectItem::spareText2() const { return {}; }
HXModel::Kind ProjectItem::kind() const { return {}; }
QString ProjectItem::label() const { return {}; }
// Code that compares dates must handle this value apart, as it orders neither before nor after a
// real date.
boost::posix_time::ptime ProjectItem::modifiedDate() const { return boost::posix_time::not_a_date_time; }
QString ProjectItem::name() const { return {}; }
float ProjectItem::quality() const { return 0.0f; }
QString ProjectItem::sample() const { return {}; }
std::uint64_t ProjectItem::size() const { return 0; }
QString ProjectItem::locationText() const { return QStringLiteral("In Project Window"); }
std::string ProjectItem::htmlDescription() const { return {}; }
void ProjectItem::recalculateConsensus() { }
