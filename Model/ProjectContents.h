// What one project holds: its contigs and loose fragments (owned), its name and file path, dates,
// comment and settings. Adding, dissolving and removing sequences mark the contents modified and
// stamp the modification date; edits inside a sequence count through its dirty flags. There is no
// other change notification.
#pragma once

#include "Model/ProjectSettings.h"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/function.hpp>

#include <set>
#include <string>
#include <vector>

namespace HXModel {

class ABNHandle;
class Contig;
class Fragment;
class PropertyMap;
class Sequence;

// Decides whether an adding operation keeps a fragment; a refused fragment is deleted.
using FragmentPredicate = boost::function<bool(Fragment*)>;
bool acceptAnyFragment(Fragment* fragment);

class ProjectContents {
public:
    using Contigs = std::set<Contig*>;
    using Fragments = std::set<Fragment*>;

    // Sets the process-wide contig consensus method to plurality, through the default settings.
    ProjectContents();
    // With a copy of the settings, sharing their Sticky record.
    explicit ProjectContents(ProjectSettings const& settings);
    ProjectContents(ProjectContents const&) = delete;
    ProjectContents& operator=(ProjectContents const&) = delete;
    // Deletes every contig, then every loose fragment.
    virtual ~ProjectContents();

    static std::string defaultName() { return "Untitled Project"; }

    std::string const& name() const noexcept { return m_name; }
    std::string const& filePath() const noexcept { return m_filePath; }
    // Also true while a contig or fragment holds an edit made through it since the last
    // resetDirty: base edits go to the sequences, never through this object.
    bool modified() const noexcept;
    boost::posix_time::ptime createdDate() const noexcept { return m_createdDate; }
    boost::posix_time::ptime modifiedDate() const noexcept { return m_modifiedDate; }
    bool saveAsRequired() const noexcept { return m_saveAsRequired; }
    std::string const& comment() const noexcept { return m_comment; }
    ProjectSettings const& settings() const noexcept { return m_settings; }
    ProjectSettings& settings() noexcept { return m_settings; }
    std::size_t contigCount() const noexcept { return m_contigs.size(); }
    Contigs const& contigs() const noexcept { return m_contigs; }
    Fragments const& fragments() const noexcept { return m_fragments; }

    // The path completed against the working directory; the name becomes its stem. Not a
    // modification.
    void setFilePath(std::string const& path);
    void setComment(std::string const& comment);
    void setModified(bool modified);
    void resetDirty();
    // False, changing nothing, for the current method; the contigs are not recomputed here.
    bool setConsensusMethod(int method);
    void calculateConsensus();
    void clearIds();
    void forceLoadLazydata();

    void addContig(Contig* contig);
    void addFragment(Fragment* fragment);
    void addFragmentNoDuplicateReference(Fragment* fragment);
    // A fragment the predicate refuses is deleted; contigs are added without asking it. A null
    // or unknown sequence is reported as "invalid sequence pointer" and skipped.
    void addSequence(Sequence* sequence, FragmentPredicate const& predicate);
    void addSequence(Sequence* sequence);
    void addSequences(std::vector<Sequence*> const& sequences, FragmentPredicate const& predicate);
    void addSequences(std::vector<Sequence*> const& sequences);
    void addSequenceNoDuplicateReference(Sequence* sequence);
    void addSequencesNoDuplicateReferences(std::vector<Sequence*> const& sequences);
    // An empty loose fragment with that name (not user-specified), entered at the keyboard.
    Fragment* newSequence(std::string const& name);
    // Takes over the other's contigs and loose fragments; the other is left empty, so the two
    // never both delete them.
    void addContents(ProjectContents& other);

    // The caller owns what was removed; fragments inside contigs are not searched.
    void removeSequences(std::vector<Sequence*> const& sequences);
    // Returns the contigs' fragments to the loose fragments (dropping duplicate references) and
    // deletes the contigs.
    void dissolveContigs(std::vector<Contig*> const& contigs);

    // Loose fragments in set order, then contigs in set order.
    std::vector<Sequence*> sequences() const;
    // Loose fragments plus the fragments of every contig.
    unsigned long fragmentCount() const;
    Fragment* findFragmentNamed(std::string const& name) const;
    Contig* findContigNamed(std::string const& name) const;
    bool hasContigWithAbnHandle(ABNHandle const& handle) const;
    std::string pathOrName() const { return m_filePath.empty() ? m_name : m_filePath; }
    AssemblyParameters assemblyParameters() const { return m_settings.assemblyParameters(); }

    void getProperties(PropertyMap& properties) const;
    PropertyMap properties() const;
    // Reads back each property present; absent ones leave the current values. Not a modification.
    void setProperties(PropertyMap const& properties);

private:
    void markModified();

    Contigs m_contigs;
    Fragments m_fragments;
    std::string m_name = defaultName();
    std::string m_filePath;
    bool m_modified = false;
    boost::posix_time::ptime m_createdDate;
    boost::posix_time::ptime m_modifiedDate;
    bool m_saveAsRequired = false;
    std::string m_comment;
    ProjectSettings m_settings;
};

} // namespace HXModel
