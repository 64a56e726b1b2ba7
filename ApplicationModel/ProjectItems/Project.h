// The companion's model of one open project: the shared data model's contents, the top-level
// items the project window lists (contig items first, then loose fragments), the display
// properties the items draw with, and the project's file once it has one.
#pragma once

#include "ApplicationModel/Colors/BaseFormats.h"
#include "ApplicationModel/ProjectItems/ProjectItem.h"
#include "Model/AssemblyParameters.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace HXModel {
class Contig;
class Fragment;
class ProjectContents;
class ProjectSettings;
}
class ProjectFile;
class ContigProjectItem;
class FragmentProjectItem;

class Project : private boost::noncopyable {
public:
    // A new, untitled project.
    explicit Project(const HXModel::ProjectSettings& settings);
    // The project of the file at `path`; throws what ProjectFile::load throws.
    explicit Project(const std::string& path);
    virtual ~Project();

    HXModel::ProjectContents* contents() const { return projectContents.get(); }
    HXModel::ProjectSettings& settings() const;
    HXModel::AssemblyParameters assemblyParameters() const;
    const std::vector<ProjectItemPtr>& items() const { return projectItems; }
    std::size_t itemCount() const { return projectItems.size(); }
    QString name() const;
    // The file path, or the project's name while it has no file.
    std::string path() const;
    boost::posix_time::ptime modifiedDate() const;
    boost::posix_time::ptime createdDate() const;
    QString comments() const;
    std::size_t contigCount() const;
    unsigned long fragmentCount() const;
    bool isModified() const;
    bool isReadOnly() const;
    // The file was written in an older format and may only be saved under a new name.
    bool isOlderFormat() const;
    bool hasNoFile() const { return !projectFile; }
    QRect windowGeometry() const { return geometry; }
    void setWindowGeometry(const QRect& rectangle) { geometry = rectangle; }
    static QSize defaultWindowSize() { return QSize(620, 320); }

    void setComments(const QString& text);
    // True when the method changed; every item's consensus is then recomputed.
    bool setConsensusMethod(int method);
    // The contents adopt the contig; its item is appended and returned.
    boost::shared_ptr<ContigProjectItem> addContig(HXModel::Contig* contig);
    boost::shared_ptr<FragmentProjectItem> newSequence(const QString& name);
    boost::shared_ptr<ContigProjectItem> contigItemFor(const HXModel::Contig* contig) const;
    boost::shared_ptr<FragmentProjectItem> fragmentItemFor(const HXModel::Fragment* fragment) const;
    void rebuildItems();

    // Throws std::runtime_error when the file cannot be written; the project stays modified then.
    void saveToFile();
    // `path` already carries the project extension; the new file becomes the project's file.
    void saveAs(const std::string& path);
    // Adds the contigs and loose fragments of another project file; throws what loading throws,
    // and then adds nothing.
    void importProject(const std::string& path);

private:
    ProjectItemPtr itemRepresenting(const HXModel::Sequence* sequence) const;

    boost::shared_ptr<ProjectFile> projectFile;
    boost::shared_ptr<HXModel::ProjectContents> projectContents;
    std::vector<ProjectItemPtr> projectItems;
    QRect geometry = QRect(0, 0, 620, 320);
    RealBaseDisplayProperties displayProperties;
};
