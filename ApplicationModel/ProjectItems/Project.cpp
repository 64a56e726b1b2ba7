/*
 * Keeps the list of top-level items in step with the project contents. Operations that add a
 * sequence change the contents first and then append the matching item, while loading and
 * importing rebuild the whole list. Items are found again by asking each one whether it represents
 * a given sequence. Saving writes the contents through ProjectFile and clears the modified state
 * only once the write has succeeded.
 */
#include "ApplicationModel/ProjectItems/Project.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/FragmentProjectItem.h"
#include "ApplicationModel/ProjectItems/ProjectFile.h"
#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "ApplicationModel/Settings/HighliterSettings.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectContents.h"
#include "Utilities/Assert.h"

#include <boost/make_shared.hpp>

namespace {

// Reads the settings out of the contents, so the contents must exist first; the constructors rely
// on projectContents being declared before displayProperties in the class.
RealBaseDisplayProperties displayPropertiesFor(const HXModel::ProjectContents& contents)
{
    return RealBaseDisplayProperties(ApplicationSettings::instance(), contents.settings(),
                                     HighliterSettings::instance(), ConfidenceSettings::instance(), QFont(), 0);
}

// A container of Fragment pointers does not convert to a vector of Sequence pointers, so the
// pointers are converted one by one; the sequences themselves are not copied.
std::vector<HXModel::Sequence*> asSequences(const HXModel::ProjectContents::Fragments& fragments)
{
    return std::vector<HXModel::Sequence*>(fragments.begin(), fragments.end());
}

std::vector<HXModel::Sequence*> asSequences(const HXModel::ProjectContents::Contigs& contigs)
{
    return std::vector<HXModel::Sequence*>(contigs.begin(), contigs.end());
}

} // namespace

Project::Project(const HXModel::ProjectSettings& settings)
    : projectContents(boost::make_shared<HXModel::ProjectContents>(settings))
    , displayProperties(displayPropertiesFor(*projectContents))
{
}

Project::Project(const std::string& path)
    : projectContents(boost::make_shared<HXModel::ProjectContents>())
    , displayProperties(displayPropertiesFor(*projectContents))
{
    auto file = boost::make_shared<ProjectFile>(path);
    file->load(*projectContents);
    // Set after load has returned. When load throws, the constructor is left and no Project comes
    // into being.
    projectFile = file;
    rebuildItems();
}

Project::~Project() = default;

HXModel::ProjectSettings& Project::settings() const { return projectContents->settings(); }
HXModel::AssemblyParameters Project::assemblyParameters() const { return projectContents->assemblyParameters(); }
QString Project::name() const { return QString::fromLatin1(projectContents->name().c_str()); }
std::string Project::path() const { return projectContents->pathOrName(); }
boost::posix_time::ptime Project::modifiedDate() const { return projectContents->modifiedDate(); }
boost::posix_time::ptime Project::createdDate() const { return projectContents->createdDate(); }
QString Project::comments() const { return QString::fromUtf8(projectContents->comment().c_str()); }
std::size_t Project::contigCount() const { return projectContents->contigCount(); }
unsigned long Project::fragmentCount() const { return projectContents->fragmentCount(); }
bool Project::isModified() const { return projectContents->modified(); }
bool Project::isReadOnly() const { return projectFile && projectFile->isReadOnly(); }
bool Project::isOlderFormat() const { return projectFile && projectFile->isOlderFormat(); }

void Project::setComments(const QString& text)
{
    projectContents->setComment(text.toUtf8().toStdString());
}

// False means the contents did not take the method, and the costly recalculation is skipped.
bool Project::setConsensusMethod(int method)
{
    if (!projectContents->setConsensusMethod(method))
        return false;
    for (const ProjectItemPtr& item : projectItems)
        item->recalculateConsensus();
    return true;
}

ProjectItemPtr Project::itemRepresenting(const HXModel::Sequence* sequence) const
{
    for (const ProjectItemPtr& item : projectItems)
        if (item->represents(sequence))
            return item;
    return {};
}

boost::shared_ptr<ContigProjectItem> Project::addContig(HXModel::Contig* contig)
{
    if (itemRepresenting(contig)) {
        HXASSERT(false, "contig already in Project");
        return contigItemFor(contig);
    }
    projectContents->addContig(contig);
    // The new item goes to the end of the list, behind any loose fragments, until rebuildItems
    // next puts contigs first.
    auto item = ContigProjectItem::create(contig, projectContents.get());
    projectItems.push_back(item);
    return item;
}

boost::shared_ptr<FragmentProjectItem> Project::newSequence(const QString& name)
{
    HXModel::Fragment* fragment = projectContents->newSequence(name.toUtf8().toStdString());
    auto item = makeFragmentProjectItem(fragment, ProjectItemPtr(), displayProperties);
    projectItems.push_back(item);
    return item;
}

// The cast gives null both when no item represents the contig and when the item found is of
// another class, so the assertion covers both cases.
boost::shared_ptr<ContigProjectItem> Project::contigItemFor(const HXModel::Contig* contig) const
{
    auto item = boost::dynamic_pointer_cast<ContigProjectItem>(itemRepresenting(contig));
    HXASSERT(item, "Unable to find contig item in project list");
    return item;
}

boost::shared_ptr<FragmentProjectItem> Project::fragmentItemFor(const HXModel::Fragment* fragment) const
{
    auto item = boost::dynamic_pointer_cast<FragmentProjectItem>(itemRepresenting(fragment));
    HXASSERT(item, "Unable to find fragment item in project list");
    return item;
}

// Makes new item objects. Pointers taken earlier may still be alive but are no longer in the list,
// so callers must look their items up again.
void Project::rebuildItems()
{
    projectItems.clear();
    appendProjectItems(projectItems, projectContents.get(), asSequences(projectContents->contigs()), {},
                       displayProperties);
    appendProjectItems(projectItems, projectContents.get(), asSequences(projectContents->fragments()), {},
                       displayProperties);
}

void Project::saveToFile()
{
    HXASSERT(projectFile, "Project has no file to save to");
    if (!projectFile)
        return;
    projectFile->save(*projectContents);
    projectContents->resetDirty();
}

void Project::saveAs(const std::string& path)
{
    auto file = boost::make_shared<ProjectFile>(path);
    file->save(*projectContents);
    // Replaced only after the write: if save throws, the project keeps its former file, path and
    // modified state.
    projectFile = file;
    projectContents->setFilePath(path);
    projectContents->resetDirty();
}

void Project::importProject(const std::string& path)
{
    // Loading goes into separate contents, so a file that fails halfway leaves this project
    // untouched. The rebuild comes last because it lists what addContents has added.
    HXModel::ProjectContents imported;
    ProjectFile(path).load(imported);
    projectContents->addContents(imported);
    projectContents->setModified(true);
    rebuildItems();
}
