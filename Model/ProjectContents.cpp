// A project's contigs, loose fragments and own fields, and the operations by which sequences
// enter and leave it.
#include "Model/ProjectContents.h"

#include "Model/ABNHandle.h"
#include "Model/Contig.h"
#include "Model/Exception.h"
#include "Model/Fragment.h"
#include "Model/NoDuplicateReferenceFragmentsFilter.h"
#include "Model/PropertyMap.h"
#include "Model/SequenceVisitor.h"
#include "Utilities/Assert.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <optional>

namespace HXModel {

namespace {

// Owns a project's contigs and loose fragments, moves sequences in and out, and tracks whether
// anything has changed. The addSequence family sorts each sequence by kind and ends in addContig
// or addFragment, with a predicate that may refuse a fragment, which is then deleted. A sequence
// held directly by the project has no parent contig, so the code that takes one in clears that
// link. The modified state joins the project's own flag with the dirty marks of its sequences. The
// project's own fields are saved and loaded through a property map under one shared set of keys.
struct ProjectKeys {
    PropertyAttributeName consensusMethod{"consensusMethod"};
    PropertyAttributeName nextContigNumber{"nextContigNumber"};
    PropertyAttributeName nextFragmentNumber{"nextFragmentNumber"};
    PropertyAttributeName assemblyParams{"assemblyParams"};
    PropertyAttributeName displayBaseAmbiguitiesAs{"displayBaseAmbiguitiesAs"};
    PropertyAttributeName displayBaseEditsAs{"displayBaseEditsAs"};
    PropertyAttributeName createdDate{"createdDate"};
    PropertyAttributeName modifiedDate{"modifiedDate"};
    PropertyAttributeName comment{"comment"};
};

// Built on the first call and shared afterwards, so saving and loading use the same names and no
// other static object's construction order matters.
ProjectKeys const& keys()
{
    static ProjectKeys const projectKeys;
    return projectKeys;
}

// Erases each visited sequence from the set of its kind; absent pointers change nothing.
class SequenceRemover : public SequenceVisitor {
public:
    SequenceRemover(ProjectContents::Contigs& contigs, ProjectContents::Fragments& fragments)
        : m_contigs(contigs), m_fragments(fragments)
    {
    }
    // Takes the pointer out of the set without deleting the contig.
    void visit(Contig& contig) const override { m_contigs.erase(&contig); }
    void visit(Fragment& fragment) const override { m_fragments.erase(&fragment); }

private:
    // Held by reference, which lets the const visit methods change the project's own sets.
    ProjectContents::Contigs& m_contigs;
    ProjectContents::Fragments& m_fragments;
};

// The model's clock: local time to the second, as the project window shows its dates.
boost::posix_time::ptime currentLocalTime()
{
    return boost::posix_time::second_clock::local_time();
}

} // namespace

bool acceptAnyFragment(Fragment* /*fragment*/)
{
    return true;
}

ProjectContents::ProjectContents() : ProjectContents(ProjectSettings()) {}

// The modified date copies the created date instead of reading the clock again, so a new project
// shows two equal dates. This relies on m_createdDate being declared before m_modifiedDate.
ProjectContents::ProjectContents(ProjectSettings const& settings)
    : m_createdDate(currentLocalTime()), m_modifiedDate(m_createdDate), m_settings(settings)
{
}

// Deletes what the sets still hold. Sequences handed out by removeSequences or moved away by
// addContents are no longer in them and are left alone.
ProjectContents::~ProjectContents()
{
    for (Contig* contig : m_contigs)
        delete contig;
    for (Fragment* fragment : m_fragments)
        delete fragment;
}

void ProjectContents::markModified()
{
    m_modified = true;
    m_modifiedDate = currentLocalTime();
}

// A relative path is completed against the current directory, but an empty one stays empty. The
// name comes from the path as given, without its last extension: with /data as the current
// directory, "runs/plate.1.txt" is stored as /data/runs/plate.1.txt and named "plate.1". The
// modified flag is not touched.
void ProjectContents::setFilePath(std::string const& path)
{
    namespace fs = boost::filesystem;
    fs::path completed(path);
    if (!completed.empty() && !completed.is_absolute())
        completed = fs::current_path() / completed;
    m_filePath = completed.string();
    fs::path const last = fs::path(path).filename();
    m_name = last == "." || last == ".." ? last.string() : last.stem().string();
}

void ProjectContents::setComment(std::string const& comment)
{
    // Setting the same text again must not mark the project as modified or move its date.
    if (comment == m_comment)
        return;
    m_comment = comment;
    markModified();
}

namespace {

bool sequenceDirty(Sequence const& sequence) { return sequence.dataDirty() || sequence.scalarsDirty(); }

} // namespace

// Asks the sequences each time, so an edit to a sequence shows up without the project being told.
// Fragments inside contigs are checked as well as the contigs themselves, and the project's own
// flag comes first because it can save the whole walk.
bool ProjectContents::modified() const noexcept
{
    if (m_modified)
        return true;
    for (Contig const* contig : m_contigs) {
        if (sequenceDirty(*contig))
            return true;
        for (Fragment const* fragment : contig->fragments())
            if (sequenceDirty(*fragment))
                return true;
    }
    for (Fragment const* fragment : m_fragments)
        if (sequenceDirty(*fragment))
            return true;
    return false;
}

void ProjectContents::setModified(bool modified)
{
    // False must read back as false, so the sequences' own marks go too.
    if (!modified) {
        resetDirty();
        return;
    }
    m_modified = true;
    m_modifiedDate = currentLocalTime();
}

// Fragments inside contigs are not visited here, although modified() reads their marks, so this
// relies on Contig::resetDirty to reach them. The modified date keeps its value.
void ProjectContents::resetDirty()
{
    for (Contig* contig : m_contigs)
        contig->resetDirty();
    for (Fragment* fragment : m_fragments)
        fragment->resetDirty();
    m_modified = false;
}

bool ProjectContents::setConsensusMethod(int method)
{
    if (method == m_settings.consensusMethod())
        return false;
    // A refused method leaves the settings, the process-wide method and the modified flag alone.
    if (!isConsensusMethod(method)) {
        HXASSERT(false, "Unexpected Consensus Method");
        return false;
    }
    // No consensus is recalculated here; that takes a separate call to calculateConsensus.
    m_settings.setConsensusMethod(method);
    markModified();
    return true;
}

void ProjectContents::calculateConsensus()
{
    auto const method = static_cast<ConsensusMethod>(m_settings.consensusMethod());
    for (Contig* contig : m_contigs)
        contig->calculateConsensus(method);
}

void ProjectContents::clearIds()
{
    for (Contig* contig : m_contigs)
        contig->clearIds();
    for (Fragment* fragment : m_fragments)
        fragment->clearIds();
}

void ProjectContents::forceLoadLazydata()
{
    for (Contig* contig : m_contigs)
        contig->forceLoadLazydata();
    for (Fragment* fragment : m_fragments)
        fragment->forceLoadLazydata();
}

// The consensus is calculated before the insertion, so if that throws, the contig is not in the
// set and still belongs to the caller.
void ProjectContents::addContig(Contig* contig)
{
    auto const method = static_cast<ConsensusMethod>(m_settings.consensusMethod());
    contig->setContig(nullptr);
    contig->calculateConsensus(method);
    m_contigs.insert(contig);
    markModified();
}

void ProjectContents::addFragment(Fragment* fragment)
{
    fragment->setContig(nullptr);
    m_fragments.insert(fragment);
    markModified();
}

// The project takes over the fragment in either case: a refused one is deleted, so the caller must
// not use the pointer afterwards.
void ProjectContents::addFragmentNoDuplicateReference(Fragment* fragment)
{
    NoDuplicateReferenceFragmentsFilter filter(m_fragments);
    if (NoDuplicateReferenceFragmentsFilter::Predicate(&filter)(fragment))
        addFragment(fragment);
    else
        delete fragment;
}

void ProjectContents::addSequence(Sequence* sequence, FragmentPredicate const& predicate)
{
    // A null sequence fails both kind tests and ends in the assertion. The predicate is asked
    // about fragments only, so contigs enter unfiltered.
    if (Fragment* fragment = sequence ? sequence->asFragment() : nullptr) {
        if (!predicate(fragment)) {
            delete fragment;
            return;
        }
        addFragment(fragment);
    } else if (Contig* contig = sequence ? sequence->asContig() : nullptr) {
        addContig(contig);
    } else {
        HXASSERT(false, "invalid sequence pointer");
    }
}

void ProjectContents::addSequence(Sequence* sequence)
{
    addSequence(sequence, acceptAnyFragment);
}

// Sequences are handled in order, and those already added stay in the project if a later one
// throws.
void ProjectContents::addSequences(std::vector<Sequence*> const& sequences, FragmentPredicate const& predicate)
{
    for (Sequence* sequence : sequences)
        addSequence(sequence, predicate);
}

void ProjectContents::addSequences(std::vector<Sequence*> const& sequences)
{
    addSequences(sequences, acceptAnyFragment);
}

void ProjectContents::addSequenceNoDuplicateReference(Sequence* sequence)
{
    NoDuplicateReferenceFragmentsFilter filter(m_fragments);
    addSequence(sequence, NoDuplicateReferenceFragmentsFilter::Predicate(&filter));
}

void ProjectContents::addSequencesNoDuplicateReferences(std::vector<Sequence*> const& sequences)
{
    // One filter serves the whole batch, so a reference accepted early also counts against later
    // ones in the same list. Separate calls to addSequenceNoDuplicateReference build a new filter
    // each time from the current fragments.
    NoDuplicateReferenceFragmentsFilter filter(m_fragments);
    addSequences(sequences, NoDuplicateReferenceFragmentsFilter::Predicate(&filter));
}

Fragment* ProjectContents::newSequence(std::string const& name)
{
    auto* fragment = new Fragment();
    auto const [position, inserted] = m_fragments.insert(fragment);
    // If the set already holds an equal entry, the new fragment is dropped, and when the assertion
    // returns, the caller gets the existing entry with its name unchanged.
    if (!inserted) {
        delete fragment;
        HXASSERT(false, "ProjectContents::newSequence failed");
        return *position;
    }
    markModified();
    fragment->setName(name, false);
    fragment->setHowEntered(3);
    return fragment;
}

// Empties `other` into this project, which must be a different object, since the loops run until
// the other's sets are empty. Only this project is marked as modified.
void ProjectContents::addContents(ProjectContents& other)
{
    // The moved contigs are recalculated with this project's method, whatever method the other
    // project used.
    auto const method = static_cast<ConsensusMethod>(m_settings.consensusMethod());
    // Each sequence leaves the other's set as it enters ours, so an exception part-way leaves
    // every sequence owned by exactly one of the two.
    while (!other.m_contigs.empty()) {
        Contig* contig = *other.m_contigs.begin();
        other.m_contigs.erase(other.m_contigs.begin());
        m_contigs.insert(contig);
        contig->setContig(nullptr);
        contig->calculateConsensus(method);
    }
    while (!other.m_fragments.empty()) {
        Fragment* fragment = *other.m_fragments.begin();
        other.m_fragments.erase(other.m_fragments.begin());
        m_fragments.insert(fragment);
        fragment->setContig(nullptr);
    }
    markModified();
}

// Hands the sequences back without deleting them, so the caller has to take care of them from here
// on. The visitor picks the right set for each kind, and null entries are skipped. The project is
// marked as modified even if none of the sequences was in it.
void ProjectContents::removeSequences(std::vector<Sequence*> const& sequences)
{
    SequenceRemover remover(m_contigs, m_fragments);
    for (Sequence* sequence : sequences)
        if (sequence != nullptr)
            sequence->accept(remover);
    markModified();
}

// Turns the fragments of each contig into loose ones and deletes the contig. A fragment that the
// duplicate filter refuses is deleted, so pointers to children taken before the call may be
// invalid afterwards.
void ProjectContents::dissolveContigs(std::vector<Contig*> const& contigs)
{
    // Taken before any contig is dissolved, so it knows just the fragments that were loose at the
    // start.
    NoDuplicateReferenceFragmentsFilter const before(m_fragments);
    for (Contig* contig : contigs) {
        // The children have to be released before the contig is deleted below, because they live
        // on as loose fragments.
        std::vector<Fragment*> const fragments = contig->abandonChildren();
        // A fresh copy per contig: equal references of two different contigs are both kept.
        NoDuplicateReferenceFragmentsFilter filter = before;
        // The predicate works through a pointer to the filter, so the filter has to stay in scope
        // for the whole inner loop.
        NoDuplicateReferenceFragmentsFilter::Predicate const accepts(&filter);
        for (Fragment* fragment : fragments) {
            if (accepts(fragment)) {
                // Cuts the link to the contig, which would dangle once the contig is deleted.
                fragment->setContig(nullptr);
                m_fragments.insert(fragment);
            } else {
                delete fragment;
            }
        }
        // Erased before the deletion, so the set does not hold a pointer to a destroyed contig.
        m_contigs.erase(contig);
        delete contig;
    }
    markModified();
}

// Lists loose fragments first, then contigs; fragments inside contigs are not listed on their own.
// The project keeps ownership of what the pointers refer to.
std::vector<Sequence*> ProjectContents::sequences() const
{
    std::vector<Sequence*> result(m_fragments.begin(), m_fragments.end());
    result.insert(result.end(), m_contigs.begin(), m_contigs.end());
    return result;
}

// Unlike sequences(), this includes fragments inside contigs: 3 loose ones plus contigs of 4 and 2
// give 9.
unsigned long ProjectContents::fragmentCount() const
{
    unsigned long count = m_fragments.size();
    for (Contig const* contig : m_contigs)
        count += contig->fragmentCount();
    return count;
}

// Searches loose fragments only, not those inside contigs. When several share the name, the first
// in the set's order is returned.
Fragment* ProjectContents::findFragmentNamed(std::string const& name) const
{
    for (Fragment* fragment : m_fragments)
        if (fragment->name() == name)
            return fragment;
    return nullptr;
}

Contig* ProjectContents::findContigNamed(std::string const& name) const
{
    for (Contig* contig : m_contigs)
        if (contig->name() == name)
            return contig;
    return nullptr;
}

bool ProjectContents::hasContigWithAbnHandle(ABNHandle const& handle) const
{
    for (Contig const* contig : m_contigs)
        if (contig->hasAbnHandle(handle))
            return true;
    return false;
}

// The file path and the name derived from it are not written, nor is the modified flag.
void ProjectContents::getProperties(PropertyMap& properties) const
{
    ProjectKeys const& key = keys();
    properties.setProperty(key.createdDate, m_createdDate);
    properties.setProperty(key.modifiedDate, m_modifiedDate);
    properties.setProperty(key.comment, m_comment);
    properties.setProperty(key.consensusMethod, m_settings.consensusMethod());
    properties.setProperty(key.nextContigNumber, m_settings.nextContigNumber());
    properties.setProperty(key.nextFragmentNumber, m_settings.nextFragmentNumber());
    // The parameters travel as one string, from which setProperties builds them again.
    properties.setProperty(key.assemblyParams, m_settings.assemblyParameters().toArchiveString());
    properties.setProperty(key.displayBaseAmbiguitiesAs, m_settings.displayBaseAmbiguitiesAs());
    properties.setProperty(key.displayBaseEditsAs, m_settings.displayBaseEditsAs());
}

PropertyMap ProjectContents::properties() const
{
    PropertyMap map;
    getProperties(map);
    return map;
}

// A key that is absent leaves the current value in place, so a partial map changes just what it
// names. Values are assigned directly, without markModified, so loading neither sets the modified
// flag nor replaces the stored date with the current time.
void ProjectContents::setProperties(PropertyMap const& properties)
{
    ProjectKeys const& key = keys();
    if (properties.hasProperty(key.createdDate))
        m_createdDate = properties.getPropertyValueAsPosixTime(key.createdDate);
    if (properties.hasProperty(key.comment))
        m_comment = properties.getPropertyValue(key.comment);
    // A stored method we do not know is reported only once every other property is loaded: the
    // report may throw, and a bad method must not cost the project its counters and settings
    // (a next fragment number of 41 must not come back as 0). It never reaches the process-wide
    // method.
    std::optional<int> unknownMethod;
    if (properties.hasProperty(key.consensusMethod)) {
        int const method = properties.getPropertyValueAsInt(key.consensusMethod);
        if (isConsensusMethod(method))
            m_settings.setConsensusMethod(method);
        else
            unknownMethod = method;
    }
    if (properties.hasProperty(key.nextContigNumber))
        m_settings.setNextContigNumber(properties.getPropertyValueAsInt(key.nextContigNumber));
    if (properties.hasProperty(key.nextFragmentNumber))
        m_settings.setNextFragmentNumber(properties.getPropertyValueAsInt(key.nextFragmentNumber));
    if (properties.hasProperty(key.assemblyParams))
        m_settings.setAssemblyParameters(AssemblyParameters(properties.getPropertyValue(key.assemblyParams)));
    if (properties.hasProperty(key.displayBaseAmbiguitiesAs))
        m_settings.setDisplayBaseAmbiguitiesAs(properties.getPropertyValueAsBool(key.displayBaseAmbiguitiesAs));
    if (properties.hasProperty(key.displayBaseEditsAs))
        m_settings.setDisplayBaseEditsAs(properties.getPropertyValueAsInt(key.displayBaseEditsAs));
    if (properties.hasProperty(key.modifiedDate))
        m_modifiedDate = properties.getPropertyValueAsPosixTime(key.modifiedDate);
    if (unknownMethod)
        m_settings.setConsensusMethod(*unknownMethod); // reports "Unexpected Consensus Method"
}

} // namespace HXModel
