// A project's contents: ownership of contigs and loose fragments, the modified flag and date,
// duplicate references, and the project properties.
#include "Model/ProjectContents.h"

#include "Model/ABNHandle.h"
#include "Model/AmbiguitySet.h"
#include "Model/Contig.h"
#include "Model/Exception.h"
#include "Model/Fragment.h"
#include "Model/PropertyMap.h"
#include "Utilities/Assert.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using HXModel::Contig;
using HXModel::Fragment;
using HXModel::ProjectContents;
using HXModel::Sequence;

// Hands back a raw owning pointer, so each caller must give the fragment to a contig or a project,
// or wrap it in a unique_ptr. Name and letters both matter for references: two of them count as
// duplicates only when both agree, which is why the tests below pass "R" explicitly.
Fragment* fragmentOf(std::string const& letters, bool reference = false, std::string const& name = "f")
{
    auto* fragment = new Fragment(letters, true, 0, reference);
    fragment->setName(name, true);
    return fragment;
}

// The contig takes over the heap fragments, so a caller frees or hands on only the contig. Every
// read goes in with the same second argument, 0, so reads of one contig line up column by column.
// No consensus is asked for here; that is left to the project that receives the contig.
Contig* contigOf(std::vector<Fragment*> const& fragments, std::string const& name = "c")
{
    auto* contig = new Contig();
    for (Fragment* fragment : fragments)
        contig->push_back(*fragment, 0);
    contig->setName(name, true);
    return contig;
}

TEST(ProjectContents, StartsUntitledUnmodifiedAndEmpty)
{
    ProjectContents const contents;
    EXPECT_EQ(contents.name(), "Untitled Project");
    EXPECT_EQ(contents.pathOrName(), "Untitled Project");
    EXPECT_FALSE(contents.modified());
    // Compares the two dates with each other and not with the clock, so the result does not depend
    // on when the test runs.
    EXPECT_EQ(contents.createdDate(), contents.modifiedDate());
    EXPECT_TRUE(contents.sequences().empty());
    EXPECT_EQ(contents.fragmentCount(), 0u);
    EXPECT_FALSE(contents.saveAsRequired());
}

// Only the last extension is cut off, so "clone12.final.txt" gives "clone12.final" and the inner
// dot survives. Choosing a path is not an edit of the contents, hence the flag stays false.
TEST(ProjectContents, FilePathGivesTheNameWithoutMarkingModified)
{
    ProjectContents contents;
    contents.setFilePath("/data/run1/clone12.final.txt");
    EXPECT_EQ(contents.name(), "clone12.final");
    EXPECT_EQ(contents.pathOrName(), "/data/run1/clone12.final.txt");
    EXPECT_FALSE(contents.modified());
    contents.setFilePath("relative/project.rwp");
    // A relative path is completed with the working directory. The expected text is built from
    // current_path() as well, so the check holds wherever the tests are started.
    EXPECT_EQ(contents.filePath(), (boost::filesystem::current_path() / "relative/project.rwp").string());
    EXPECT_EQ(contents.name(), "project");
}

TEST(ProjectContents, CommentAndConsensusMethodChangesMarkModified)
{
    ProjectContents contents;
    // A new project accepts the empty comment without counting it as a change; only a different
    // text, as further down, raises the flag.
    contents.setComment("");
    EXPECT_FALSE(contents.modified());
    // The return value tells whether the method changed. Plurality is already in force in a new
    // project, so this call gives false and leaves the flag alone, while the confidence method
    // below gives true and raises it.
    EXPECT_FALSE(contents.setConsensusMethod(HXModel::ConsensusByPluralityMethod));
    EXPECT_FALSE(contents.modified());
    EXPECT_TRUE(contents.setConsensusMethod(HXModel::ConsensusByConfidenceMethod));
    EXPECT_TRUE(contents.modified());
    // The static member of Contig is read directly to show that the project's choice reaches the
    // process-wide method and does not stay in the settings.
    EXPECT_EQ(Contig::s_consensusMethod, 3);
    // Clears the flag raised by the method change, so that the next expectation can be met only by
    // the comment.
    contents.resetDirty();
    contents.setComment("sequenced twice");
    EXPECT_TRUE(contents.modified());
    EXPECT_EQ(contents.comment(), "sequenced twice");
}

// A refused method must leave the process-wide method and the project alone.
// Edits reach the sequences directly, never through the contents, yet must count as changes
// until the next save resets them (a base typed in the editor was once lost on Close).
TEST(ProjectContents, EditsInsideSequencesMarkModifiedUntilResetDirty)
{
    // The edits are captureless lambdas, which convert to a plain function pointer. They cannot
    // hold on to a sequence, so each one looks up its target in the project it is given, and the
    // table can be run against a new project per row.
    struct Case {
        const char* name;
        void (*edit)(ProjectContents&);
    };
    // The rows cover the three places a change can start: a read inside a contig, the contig
    // itself and a loose fragment. Each edit goes through the sequence's own setter, so the
    // project has to notice it without being called.
    const Case cases[] = {
        {"base of a read in a contig",
         [](ProjectContents& contents) { (*contents.contigs().begin())->fragments().front()->setBaseCode(1, HXModel::BaseCode(4)); }},
        {"name of a contig", [](ProjectContents& contents) { (*contents.contigs().begin())->setName("renamed", true); }},
        {"base of a loose fragment",
         [](ProjectContents& contents) { (*contents.fragments().begin())->setBaseCode(0, HXModel::BaseCode(2)); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ProjectContents contents;
        contents.addContig(contigOf({fragmentOf("ACGT", false, "read")}));
        contents.addFragment(fragmentOf("TTGA", false, "loose"));
        // Filling the project counts as a change too. Without this reset the flag would already be
        // up and the check after the edit would pass even if the edit went unnoticed; the ASSERT
        // below stops the case if that happens.
        contents.resetDirty();
        ASSERT_FALSE(contents.modified());
        test.edit(contents);
        EXPECT_TRUE(contents.modified());
        contents.resetDirty();
        EXPECT_FALSE(contents.modified());
        // The edit is made again so that setModified(false) is called on a project whose sequences
        // have been touched since the last reset. Clearing a flag of the project alone would not
        // be enough if a sequence still reported its own change.
        test.edit(contents);
        contents.setModified(false);
        EXPECT_FALSE(contents.modified()) << "setModified(false) reads back as false";
    }
}

TEST(ProjectContents, RefusedConsensusMethodChangesNothing)
{
    ProjectContents contents;
    // With no reporter installed, a failed check throws, and the value must be refused before
    // anything is stored. The static member, the settings and the modified flag are therefore each
    // compared with their starting state, 2 being the method a new project begins with.
    EXPECT_THROW(contents.setConsensusMethod(9), std::runtime_error);
    EXPECT_EQ(Contig::s_consensusMethod, 2);
    EXPECT_EQ(contents.settings().consensusMethod(), 2);
    EXPECT_FALSE(contents.modified());
}

// Returns from assertFailure instead of throwing, so the code that failed a check carries on
// behind it. This is what lets the test follow the path on which a report is not the end of the
// call.
class RecordingReporter : public HXUtilities::AssertFailureReporter {
public:
    explicit RecordingReporter(std::vector<std::string>& messages) : messages(messages) {}
    void assertFailure(const char* message, const char* /*file*/, int /*line*/) override
    {
        messages.push_back(message);
    }
    // A reference, not a copy: the vector has to outlive the time the reporter is installed,
    // otherwise a later report would write into a dead object.
    std::vector<std::string>& messages;
};

// An unknown stored consensus method is reported, and every other property is still loaded
// (a next fragment number of 41 must not come back as 0), whether the report returns or throws.
TEST(ProjectContents, UnknownStoredConsensusMethodIsReportedAndTheRestLoaded)
{
    // The map comes from a real project and only one value is then overwritten, so all other keys
    // and texts are exactly those that properties() writes.
    ProjectContents written;
    written.setComment("kept");
    written.settings().setNextFragmentNumber(41);
    written.settings().setNextContigNumber(7);
    written.settings().setDisplayBaseEditsAs(HXModel::EditedBasesBoldMagentaInvertedCase);
    HXModel::PropertyMap stored = written.properties();
    stored.setProperty(HXModel::PropertyAttributeName("consensusMethod"), 0);

    for (bool const reporterReturns : {true, false}) {
        SCOPED_TRACE(reporterReturns ? "returning reporter" : "throwing reporter");
        std::vector<std::string> messages;
        // Installed only for the pass in which reports return; the other pass relies on the
        // default behaviour, which is to throw.
        if (reporterReturns)
            HXUtilities::AssertFailureReporter::instance().setReporter(new RecordingReporter(messages));
        ProjectContents read;
        if (reporterReturns) {
            read.setProperties(stored);
            // Taken off before the expectations, because messages ends with this pass and the next
            // pass needs the throwing behaviour back.
            HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
            EXPECT_EQ(messages, std::vector<std::string> {"Unexpected Consensus Method"});
        } else {
            // The exception leaves setProperties, yet the checks below still expect every other
            // value to be loaded. That holds only if the unknown method is reported after the rest
            // has been stored, so the order of steps inside setProperties matters.
            EXPECT_THROW(read.setProperties(stored), std::runtime_error);
        }
        EXPECT_EQ(read.settings().nextFragmentNumber(), 41);
        EXPECT_EQ(read.settings().nextContigNumber(), 7);
        EXPECT_EQ(read.settings().displayBaseEditsAs(), HXModel::EditedBasesBoldMagentaInvertedCase);
        EXPECT_EQ(read.comment(), "kept");
        // Loading must bring back the stored date and not stamp the current time, just as it must
        // not raise the modified flag.
        EXPECT_EQ(read.modifiedDate(), written.modifiedDate());
        // The unknown value is dropped, not stored: the settings and the process-wide method both
        // stay at the starting value 2.
        EXPECT_EQ(read.settings().consensusMethod(), 2);
        EXPECT_EQ(Contig::s_consensusMethod, 2);
        EXPECT_FALSE(read.modified());
    }
}

// The returned pointer is for use only, since the project already holds the fragment in its set of
// loose ones. The name counts as given by the program and not by the user, although the caller
// passed it, and the lookup by name distinguishes upper and lower case.
TEST(ProjectContents, NewSequenceIsALooseEmptyFragmentEnteredAtTheKeyboard)
{
    ProjectContents contents;
    Fragment* fragment = contents.newSequence("typed");
    EXPECT_EQ(fragment->name(), "typed");
    EXPECT_FALSE(fragment->nameIsUserSpecified());
    EXPECT_EQ(fragment->howEntered(), 3);
    EXPECT_TRUE(fragment->isEmpty());
    EXPECT_EQ(contents.fragments().count(fragment), 1u);
    EXPECT_TRUE(contents.modified());
    EXPECT_EQ(contents.findFragmentNamed("typed"), fragment);
    EXPECT_EQ(contents.findFragmentNamed("Typed"), nullptr);
}

TEST(ProjectContents, AddingANullSequenceIsReportedAndChangesNothing)
{
    ProjectContents contents;
    EXPECT_THROW(contents.addSequence(nullptr), std::runtime_error);
    EXPECT_FALSE(contents.modified());
    EXPECT_TRUE(contents.sequences().empty());
}

// The two reads differ only at index 1, A against C. The inclusivity method merges them into M,
// the IUPAC code for "A or C". The method is chosen before the contig is added because adding is
// the step that computes the consensus.
TEST(ProjectContents, AddingContigsComputesTheirConsensus)
{
    ProjectContents contents;
    contents.setConsensusMethod(HXModel::ConsensusByInclusivityMethod);
    Contig* contig = contigOf({fragmentOf("AAAA"), fragmentOf("ACAA")});
    contents.addContig(contig);
    EXPECT_EQ(HXModel::AmbiguitySet::getDisplayCharFrom(contig->bases().at(1)), 'M');
    // A contig in a project has no enclosing contig, so the accessor inherited for reads gives
    // null.
    EXPECT_EQ(contig->contig(), nullptr);
    EXPECT_EQ(contents.findContigNamed("c"), contig);
    EXPECT_EQ(contents.contigCount(), 1u);
}

// Of the two equal references in the list one is kept, which makes 2 with the plain fragment. A
// third equal one changes nothing, while "ACGA" under the same name is a different reference and
// gives 3. Only the plain fragment is kept in a variable, since a reference may be the one that is
// dropped.
TEST(ProjectContents, DuplicateReferencesAreDroppedWhenAdding)
{
    ProjectContents contents;
    Fragment* plain = fragmentOf("TTTT");
    contents.addSequencesNoDuplicateReferences(
        {fragmentOf("ACGT", true, "R"), fragmentOf("ACGT", true, "R"), plain});
    EXPECT_EQ(contents.fragments().size(), 2u);
    EXPECT_EQ(contents.fragments().count(plain), 1u);
    contents.addFragmentNoDuplicateReference(fragmentOf("ACGT", true, "R"));
    EXPECT_EQ(contents.fragments().size(), 2u);
    contents.addFragmentNoDuplicateReference(fragmentOf("ACGA", true, "R"));
    EXPECT_EQ(contents.fragments().size(), 3u);
}

// The sequences go in mixed but are listed by kind, fragments first. The order among the two loose
// ones is not checked. The fragment count looks inside contigs: 2 loose + 3 + 4 = 9.
TEST(ProjectContents, SequencesListsLooseFragmentsThenContigsAndCountsFragments)
{
    ProjectContents contents;
    Fragment* first = fragmentOf("A");
    Fragment* second = fragmentOf("C");
    Contig* three = contigOf({fragmentOf("A"), fragmentOf("A"), fragmentOf("A")});
    Contig* four = contigOf({fragmentOf("A"), fragmentOf("A"), fragmentOf("A"), fragmentOf("A")});
    contents.addSequences({first, three, second, four});
    std::vector<Sequence*> const listed = contents.sequences();
    // An ASSERT, since the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_NE(listed[0]->asConstFragment(), nullptr);
    EXPECT_NE(listed[1]->asConstFragment(), nullptr);
    EXPECT_NE(listed[2]->asConstContig(), nullptr);
    EXPECT_EQ(contents.fragmentCount(), 9u);
}

TEST(ProjectContents, RemovedSequencesLeaveTheSetsAndBelongToTheCaller)
{
    ProjectContents contents;
    std::unique_ptr<Fragment> loose(fragmentOf("A"));
    Fragment* inside = fragmentOf("C");
    std::unique_ptr<Contig> contig(contigOf({inside}));
    contents.addSequences({loose.get(), contig.get()});
    contents.resetDirty();
    // This fragment lies inside a contig and is not in the project's own sets. Removing it marks
    // the project modified but leaves the contig in place.
    contents.removeSequences({inside});
    EXPECT_TRUE(contents.modified());
    EXPECT_EQ(contents.contigCount(), 1u);
    // Both must be out of the project before the scope ends, because the unique_ptrs delete them
    // then; a sequence still held by the project would have two owners.
    contents.removeSequences({loose.get(), contig.get()});
    EXPECT_TRUE(contents.sequences().empty());
}

// Equal references are compared with those that were loose before the call, not across the contigs
// being dissolved. Here nothing is loose, so both copies of R survive: 2 fragments from each
// contig make 4.
TEST(ProjectContents, DissolvingKeepsOneOfEqualReferencesPerContig)
{
    ProjectContents contents;
    Contig* a = contigOf({fragmentOf("ACGT", true, "R"), fragmentOf("ACGT")});
    Contig* b = contigOf({fragmentOf("ACGT", true, "R"), fragmentOf("ACGA")});
    contents.addSequences({a, b});
    contents.dissolveContigs({a, b});
    EXPECT_EQ(contents.contigCount(), 0u);
    EXPECT_EQ(contents.fragments().size(), 4u);

    // Now an equal R is already loose, so the ones from both contigs are dropped and only the
    // plain read of the first joins it: 1 + 1 = 2.
    ProjectContents withLooseReference;
    withLooseReference.addFragment(fragmentOf("ACGT", true, "R"));
    Contig* c = contigOf({fragmentOf("ACGT", true, "R"), fragmentOf("ACGT")});
    Contig* d = contigOf({fragmentOf("ACGT", true, "R")});
    withLooseReference.addSequences({c, d});
    withLooseReference.dissolveContigs({c, d});
    EXPECT_EQ(withLooseReference.fragments().size(), 2u);
}

// The inner scope destroys the source before the target is examined. The sequences must have
// changed owner by then, or the target would be counting deleted ones. The count of 2 is the loose
// fragment plus the one read in the contig.
TEST(ProjectContents, AddContentsTakesEverythingOver)
{
    ProjectContents target;
    {
        ProjectContents source;
        source.addSequences({fragmentOf("A"), contigOf({fragmentOf("C")})});
        target.addContents(source);
        EXPECT_TRUE(source.sequences().empty());
    }
    EXPECT_EQ(target.fragmentCount(), 2u);
    EXPECT_TRUE(target.modified());
}

TEST(ProjectContents, HasContigWithAbnHandle)
{
    ProjectContents contents;
    HXModel::PropertyMap properties;
    properties.setProperty(HXModel::AbnHandleTextProperty, std::string("clone7"));
    properties.setProperty(HXModel::AbnHandleIndexProperty, 2);
    // The handle is read from the contig's properties, so a contig without any fragments is
    // enough. Text and index must both agree: "clone7" with 3 does not match the stored 2.
    auto* contig = new Contig(Contig::Fragments{}, true, properties);
    contig->setName("clone7", true);
    contents.addContig(contig);
    EXPECT_TRUE(contents.hasContigWithAbnHandle(HXModel::ABNHandle("clone7", 2)));
    EXPECT_FALSE(contents.hasContigWithAbnHandle(HXModel::ABNHandle("clone7", 3)));
}

TEST(ProjectContents, PropertiesReadBack)
{
    ProjectContents written;
    written.setComment("two runs");
    written.setConsensusMethod(HXModel::ConsensusByConfidenceMethod);
    // Called for its side effect: it raises the contig counter from 0 to 1, the value expected
    // after reading.
    written.settings().newContigName();
    // The counter holds the last number used, so 41 makes the next name "Frag[0042]" in the
    // project that reads it.
    written.settings().setNextFragmentNumber(41);
    written.settings().setDisplayBaseAmbiguitiesAs(true);
    written.settings().setDisplayBaseEditsAs(HXModel::EditedBasesAsNormalText);
    HXModel::AssemblyParameters parameters;
    parameters.minOverlap = 33;
    written.settings().setAssemblyParameters(parameters);
    HXModel::PropertyMap const stored = written.properties();
    EXPECT_EQ(stored.getPropertyValue(HXModel::PropertyAttributeName("displayBaseAmbiguitiesAs")), "true");

    // Settings with a display record of their own. Display choices are shared between settings
    // built on one record, so without this the values checked below could come from the writer and
    // not from the map.
    ProjectContents read(HXModel::ProjectSettings(std::make_shared<HXModel::ProjectSettings::Sticky>()));
    read.setProperties(stored);
    EXPECT_FALSE(read.modified());
    EXPECT_EQ(read.comment(), "two runs");
    EXPECT_EQ(read.createdDate(), written.createdDate());
    EXPECT_EQ(read.modifiedDate(), written.modifiedDate());
    EXPECT_EQ(read.settings().consensusMethod(), 3);
    EXPECT_EQ(read.settings().nextContigNumber(), 1);
    EXPECT_EQ(read.settings().newFragmentName(), "Frag[0042]");
    EXPECT_TRUE(read.settings().displayBaseAmbiguitiesAs());
    EXPECT_EQ(read.settings().displayBaseEditsAs(), 1);
    EXPECT_EQ(read.assemblyParameters(), parameters);
}

} // namespace
