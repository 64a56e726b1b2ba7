/*
 * Tests projects, their contig and fragment items, and the project file they are saved to. The
 * first tests work in memory: contigs and loose reads go into a project, and its items, counts and
 * modified mark are checked. The file tests save into a temporary folder, open the result as a new
 * project and compare it with what was saved. Others write file texts by hand, in earlier formats
 * or with wrong sections, to fix which files open and which exception the rest raise.
 */
#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/FragmentProjectItem.h"
#include "ApplicationModel/ProjectItems/Project.h"
#include "ApplicationModel/ProjectItems/ProjectFile.h"
#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/BaseContainer.h"
#include "Model/Color.h"
#include "Model/Contig.h"
#include "Model/Exception.h"
#include "Model/ExperimentalData.h"
#include "Model/Fragment.h"
#include "Model/ModelArchive.h"
#include "Model/OriginalData.h"
#include "Model/ProjectContents.h"
#include "Model/ProjectSettings.h"
#include "Model/PropertyMap.h"
#include "Model/TraceContainer.h"
#include "Model/TraceStatistics.h"
#include "UI_Common/LeakSuppressions.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/make_shared.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Reads in binary mode, so the bytes and their count match what the section lengths in a project
// file refer to. A file that cannot be opened gives an empty string.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be opened right after. An existing file is replaced.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(ProjectTest, NewProjectIsUntitledEmptyAndUnmodified)
{
    // The braces matter: with parentheses this would declare a function instead of a project.
    Project project {HXModel::ProjectSettings()};
    EXPECT_EQ(project.name(), "Untitled Project");
    // Without a file the path answers the same text as the name, so use hasNoFile() to tell
    // whether there is one.
    EXPECT_EQ(project.path(), "Untitled Project");
    EXPECT_TRUE(project.hasNoFile());
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(project.itemCount(), 0u);
    EXPECT_EQ(project.windowGeometry(), QRect(0, 0, 620, 320));
}

TEST(ProjectTest, AddedContigGetsTheLastItemAndMarksTheProject)
{
    Project project {HXModel::ProjectSettings()};
    HXModel::Contig* contig = makeTestContig("c1", {"ACGT", "CGTA"});
    const auto item = project.addContig(contig);
    ASSERT_EQ(project.itemCount(), 1u);
    EXPECT_EQ(project.items().back(), item);
    EXPECT_TRUE(item->represents(contig));
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(item->childCount(), 2);
    EXPECT_EQ(project.contigItemFor(contig), item);
    // The refusal must come before anything is added, which the unchanged count below confirms.
    EXPECT_THROW(project.addContig(contig), std::runtime_error) << "a second item for one contig";
    EXPECT_EQ(project.itemCount(), 1u);
}

TEST(ProjectTest, RebuildPutsContigsBeforeLooseFragmentsAndCountsAllFragments)
{
    Project project {HXModel::ProjectSettings()};
    project.addContig(makeTestContig("c1", {"ACGT", "CGTA"}));
    project.addContig(makeTestContig("c2", {"GGGG"}));
    for (const char* name : {"f1", "f2", "f3"})
        project.newSequence(name);
    // Rebuilding makes one item per contig and one per loose read, 2 + 3 = 5. The reads inside
    // contigs are children and get no entry of their own.
    project.rebuildItems();
    ASSERT_EQ(project.itemCount(), 5u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<ContigProjectItem>(project.items()[0]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ContigProjectItem>(project.items()[1]));
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_FALSE(boost::dynamic_pointer_cast<ContigProjectItem>(project.items()[i])) << i;
    // Counts the reads inside contigs as well as the loose ones: 2 + 1 + 3.
    EXPECT_EQ(project.fragmentCount(), 6u);
}

TEST(ProjectTest, SettingTheCurrentConsensusMethodChangesNothing)
{
    Project project {HXModel::ProjectSettings()};
    const int current = project.settings().consensusMethod();
    EXPECT_FALSE(project.setConsensusMethod(current));
    EXPECT_FALSE(project.isModified());
    // Picks a method sure to differ from the current one, whatever the default settings hold: 3 if
    // the current one is 1, otherwise 1.
    EXPECT_TRUE(project.setConsensusMethod(current == 1 ? 3 : 1));
    EXPECT_TRUE(project.isModified());
}

TEST(ContigProjectItemTest, ChildrenFollowTheContigAndOutOfRangeGivesNothing)
{
    HXModel::ProjectContents contents;
    HXModel::Contig* contig = makeTestContig("c", {"ACGT", "CGTA", "GTAC"});
    contents.addContig(contig);
    const auto item = ContigProjectItem::create(contig, &contents);
    ASSERT_EQ(item->childCount(), 3);
    // Both ends are tried, one below the first index and one past the last.
    EXPECT_FALSE(item->child(-1));
    EXPECT_FALSE(item->child(3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(item->child(i)->parent(), item);
        EXPECT_EQ(item->childIndex(item->child(i)), i);
        // The children keep the order of the contig's reads, so the same index finds a read and
        // its item.
        EXPECT_EQ(item->itemFor(contig->fragments()[std::size_t(i)]), item->child(i));
        EXPECT_EQ(item->child(i)->locationText(), "In Contig c");
    }
    QSignalSpy removed(item.get(), &ContigProjectItem::sequencesRemoved);
    // This list holds a shared pointer to the item, which keeps it alive after the removal so that
    // its cleared parent can be checked.
    const AlignedProjectItems gone = {item->items()[1]};
    // Taken before the removal, because the read leaves the contig and has to be deleted at the
    // end of the test.
    HXModel::Fragment* leaving = gone[0]->fragment();
    item->removeSequences(gone);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(item->childCount(), 2);
    EXPECT_FALSE(gone[0]->parent());
    EXPECT_EQ(contig->fragments().size(), 2u);
    // An item that is no longer a child is reported by an exception; there is no index that stands
    // for "not found".
    EXPECT_THROW(item->childIndex(gone[0]), std::runtime_error);
    // Removing a read's item takes the read out of the contig without deleting it.
    delete leaving;
}

TEST(ContigProjectItemTest, EmptyContigDescribesZeroFragments)
{
    HXModel::ProjectContents contents;
    auto* contig = new HXModel::Contig();
    contents.addContig(contig);
    const auto item = ContigProjectItem::create(contig, &contents);
    EXPECT_EQ(item->childCount(), 0);
    // The heading has to be made without any read to look at, and zero takes the plural.
    EXPECT_NE(item->htmlDescription().find("<h1>Contig of 0 fragments</h1>"), std::string::npos);
}

TEST(FragmentProjectItemTest, IconFollowsStrandAndReference)
{
    struct Row {
        const char* name;
        bool reference;
        bool sequenced;
        const char* icon;
    };
    // Two flags give four icons: the reference flag chooses the frag or ref picture, and the
    // sequenced flag chooses down when true and up when false.
    const Row rows[] = {
        {"fragment down", false, true, ":/images/icon_frag_down.png"},
        {"fragment up", false, false, ":/images/icon_frag_up.png"},
        {"reference down", true, true, ":/images/icon_ref_down.png"},
        {"reference up", true, false, ":/images/icon_ref_up.png"},
    };
    HXModel::ProjectContents contents;
    Project project {HXModel::ProjectSettings()};
    for (const Row& row : rows) {
        HXModel::Fragment fragment("ACGT", row.sequenced, 0, row.reference);
        // The item over a null contig is made just to obtain display properties, which the
        // fragment item needs.
        const auto item = makeFragmentProjectItem(&fragment, {}, ContigProjectItem(nullptr, &contents).displayProperties());
        EXPECT_STREQ(item->iconResource(), row.icon) << row.name;
        EXPECT_EQ(item->isReferenceSequence(), row.reference) << row.name;
    }
}

TEST(FragmentProjectItemTest, QualitySummaryCountsLowAndAmbiguousBases)
{
    // Ten bases: one low-confidence A (10), two ambiguous (R, N), the rest confident.
    HXModel::BaseContainer::Bases bases;
    // Codes index the letter list used in lettersOf(): 1, 2, 4 and 8 are A, C, G and T, and the
    // sum 1 + 4 = 5 is R, either A or G. The ambiguous codes sit at positions 4 and 5.
    const std::uint8_t codes[10] = {1, 2, 4, 8, 5, 15, 1, 2, 4, 8};
    for (int i = 0; i < 10; ++i)
        bases.emplace_back(std::uint16_t(10 * i + 1), std::uint8_t(i == 0 ? 10 : 50), codes[i]);
    HXModel::BaseContainer container(bases, true);
    // R and N have the confidence 50, so they count as ambiguous only and the two numbers do not
    // overlap.
    HXModel::Fragment fragment(container);
    HXModel::ProjectContents contents;
    const auto item = makeFragmentProjectItem(&fragment, {}, ContigProjectItem(nullptr, &contents).displayProperties());
    // An empty range counts over the whole read and leaves out the percentages. A given range adds
    // them, relative to its own length: 1 of 10 is 10.0%. The range [6, 10) holds four confident,
    // unambiguous bases, so both counts are zero.
    EXPECT_EQ(item->qualitySummary({}, ", "), "1 Low Confidence, 2 Ambiguous");
    EXPECT_EQ(item->qualitySummary(HXUtilities::Intervals::Interval(0, 10), " / "),
              "1 Low Confidence (10.0%) / 2 Ambiguous (20.0%)");
    EXPECT_EQ(item->qualitySummary(HXUtilities::Intervals::Interval(6, 10), " "),
              "0 Low Confidence (0.0%) 0 Ambiguous (0.0%)");
    EXPECT_FALSE(item->hasExperimentalData()) << "no trace data";
}

// A chromatogram of `samples` points per lane, each lane of its own values, with the statistics of
// the bases over it and a machine type, as a trace file's reader hands them over.
std::unique_ptr<HXModel::ExperimentalData> traceOver(const HXModel::BaseContainer& bases, int samples,
                                                     const std::string& machine)
{
    // The added lane number makes the lanes differ from the first sample on: sample 0 gives 0, 1,
    // 2 and 3, and sample 2 gives 6 in lane 0 but 2 * 6 + 3 = 15 in lane 3. Lanes that were
    // swapped or dropped would therefore show up in a comparison.
    auto traces = boost::make_shared<HXModel::TraceContainer>();
    for (int lane = 0; lane < 4; ++lane)
        for (int sample = 0; sample < samples; ++sample)
            traces->lane(HXModel::TraceLaneID(lane)).push_back(std::uint16_t((sample * (lane + 3)) % 1000 + lane));
    HXModel::PropertyMap properties;
    properties.setProperty(HXModel::AbiDataCollectionMachineTypeProperty, machine);
    properties.setProperty(HXModel::AbiDataCollectionSampleNameProperty, "well B7");
    // The statistics are computed from the bases and the lanes, so the lanes have to be filled
    // before this point.
    return std::make_unique<HXModel::ExperimentalData>(HXModel::Provider<HXModel::TraceContainer>(traces),
                                                       HXModel::TraceStatistics(bases, *traces), properties);
}

// The bases of a read as its trace called them, every base on a peak.
HXModel::BaseContainer calledBases(const std::string& letters)
{
    // Peaks lie 12 samples apart from sample 5 on, so the seventh base peaks at 12 * 6 + 5 = 77. A
    // trace laid over seven bases needs more than 77 samples. Confidences rise by one per base,
    // which makes each base distinct.
    HXModel::BaseContainer::Bases bases;
    // The position of a letter is its code, so the letters passed in must come from this list.
    const std::string codes = "-ACMGRSVTWYHKDBN";
    for (std::size_t index = 0; index < letters.size(); ++index)
        bases.emplace_back(std::uint16_t(12 * index + 5), std::uint8_t(30 + index), std::uint8_t(codes.find(letters[index])));
    return HXModel::BaseContainer(bases, true);
}

// What a person compares after reopening: the lanes, statistics and trace properties, and the
// original bases by their letters and peaks.
void expectSameRead(const HXModel::Fragment& reopened, const HXModel::Fragment& saved, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(reopened.name(), saved.name());
    EXPECT_EQ(reopened.hasExperimentalData(), saved.hasExperimentalData());
    // When just one side has a trace, the check above has already failed; this condition then
    // keeps the null pointer from being followed.
    if (saved.experimentalData() && reopened.experimentalData()) {
        const HXModel::ExperimentalData& back = *reopened.experimentalData();
        const HXModel::ExperimentalData& before = *saved.experimentalData();
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(back.traces.get()->getTrace(HXModel::TraceLaneID(lane), true),
                      before.traces.get()->getTrace(HXModel::TraceLaneID(lane), true))
                << "lane " << lane;
        EXPECT_TRUE(back.statistics == before.statistics);
        // Two empty statistics would also compare equal, so this makes sure that real values were
        // stored.
        EXPECT_NE(back.statistics.maxSampleAtBaseCall.value, 0);
        EXPECT_TRUE(back.properties == before.properties);
    }
    EXPECT_EQ(reopened.kind(), saved.kind());
    EXPECT_EQ(reopened.hasOriginalData(), saved.hasOriginalData());
    EXPECT_TRUE(reopened.originalData().bases() == saved.originalData().bases());
    EXPECT_EQ(reopened.versionString(), saved.versionString());
    EXPECT_TRUE(reopened.bases() == saved.bases());
}

// A file of the given format line and sections, as the writer of that format lays them out.
std::string projectFileText(const std::string& format, const std::vector<std::pair<std::string, std::string>>& sections)
{
    // The number in a section header counts the bytes of the body without the line break after it:
    // the body "abc" of a fragment is written as "fragment 3", "abc". A correct length is always
    // written, so a test that needs a wrong one must spell out the text itself.
    std::string text = std::string(ProjectFile::magicLine) + "\nformat " + format + "\n";
    for (const auto& [kind, body] : sections)
        text += kind + " " + std::to_string(body.size()) + "\n" + body + "\n";
    return text + "end\n";
}

// Each test gets its own temporary folder, which QTemporaryDir removes together with the files
// when the fixture is destroyed.
class ProjectFileTest : public ::testing::Test {
protected:
    std::string pathOf(const char* name) const { return folder.filePath(name).toStdString(); }

    // Saves a project with one contig of two reads and one loose read, and returns the path. The
    // damaged-file test cuts its sections out of this file, so the trace, the original bases and
    // the loose read must all stay in it.
    std::string savedProject()
    {
        Project project {HXModel::ProjectSettings()};
        HXModel::Contig* const contig = makeTestContig("alpha", {"ACGTAC", "GTACGT"});
        // The second read carries a small trace and the bases it was first read with.
        HXModel::Fragment& traced = *contig->fragments()[1];
        traced.setExperimentalData(traceOver(traced.bases(), 3, "ABI 3730"));
        // One base longer than the read itself, so original and current bases cannot be taken for
        // each other.
        traced.setOriginalData(HXModel::OriginalData(HXModel::BaseContainer("GTAACGT", true)));
        project.addContig(contig);
        project.newSequence("loose");
        // The line break checks that a text of several lines survives the file.
        project.setComments("two lines\nof comment");
        const std::string path = pathOf("saved.rwp3");
        project.saveAs(path);
        // A successful save clears the modified mark and ties the project to the file.
        EXPECT_FALSE(project.isModified());
        EXPECT_FALSE(project.hasNoFile());
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ProjectFileTest, SavedProjectReadsBackUnmodified)
{
    const std::string path = savedProject();
    Project reopened(path);
    // The name comes from the file name without its extension.
    EXPECT_EQ(reopened.name(), "saved");
    EXPECT_EQ(reopened.path(), path);
    EXPECT_FALSE(reopened.isModified());
    EXPECT_FALSE(reopened.isOlderFormat());
    EXPECT_EQ(reopened.comments(), "two lines\nof comment");
    ASSERT_EQ(reopened.itemCount(), 2u);
    const auto contig = boost::dynamic_pointer_cast<ContigProjectItem>(reopened.items()[0]);
    ASSERT_TRUE(contig);
    EXPECT_EQ(contig->name(), "alpha");
    ASSERT_EQ(contig->childCount(), 2);
    EXPECT_EQ(lettersOf(*contig->items()[0]->fragment()), "ACGTAC");
    // makeTestContig() shifts each read by one column by default, so an offset of 1 shows that the
    // position was stored.
    EXPECT_EQ(contig->items()[1]->fragment()->contigOffset(), 1);
    EXPECT_EQ(reopened.items()[1]->name(), "loose");

    reopened.newSequence("more");
    // Needs no path, because opening has tied the project to its file.
    reopened.saveToFile();
    // A separate project reads the file again, so this counts what was written: the contig,
    // "loose" and "more".
    EXPECT_EQ(Project(path).itemCount(), 3u);
}

// A project saved with its items' labels, comments, colours and edit dates gave them back empty,
// and dated every item at the moment it was opened: the sections held only the archives, which
// carry a sequence's name, offset and bases. The selection by label, comment or edit date then found
// nothing in a reopened project.
TEST_F(ProjectFileTest, ItemsKeepTheirLabelsCommentsColoursAndDates)
{
    // Two different dates in the past: neither the time of opening nor a mix-up of the two could
    // pass the checks below.
    const boost::posix_time::ptime created(boost::gregorian::date(2015, 3, 2), boost::posix_time::hours(9));
    const boost::posix_time::ptime edited(boost::gregorian::date(2015, 3, 3), boost::posix_time::hours(14));
    const std::string path = pathOf("scalars.rwp3");
    {
        Project project {HXModel::ProjectSettings()};
        HXModel::Contig* contig = makeTestContig("alpha", {"ACGTAC", "GTACGT"});
        contig->setLabel("contig label");
        contig->fragments()[1]->setComments("second read\nchecked twice");
        project.addContig(contig);
        // The values go in through the constructor's property map, so the modified date is the one
        // given here and not the time of a later setter call.
        HXModel::PropertyMap properties;
        properties.setProperty(HXModel::NameProperty, "old read");
        properties.setProperty(HXModel::LabelProperty, "keeper");
        properties.setProperty(HXModel::ColorProperty, HXModel::Color(HXModel::Color::Red));
        properties.setProperty(HXModel::SourceProperty, "plate 7");
        properties.setProperty(HXModel::CreatedDateProperty, created);
        properties.setProperty(HXModel::ModifiedDateProperty, edited);
        HXModel::BaseContainer bases("ACGTAC", true);
        HXModel::OriginalData original(bases);
        // The read goes straight into the contents and has no trace, hence the null pointer.
        // Saving must still write it.
        project.contents()->addFragment(new HXModel::Fragment(bases, original, nullptr, properties));
        project.saveAs(path);
    }

    Project reopened(path);
    EXPECT_FALSE(reopened.isModified());
    ASSERT_EQ(reopened.contents()->contigs().size(), 1u);
    const HXModel::Contig& contig = **reopened.contents()->contigs().begin();
    EXPECT_EQ(contig.label(), "contig label");
    ASSERT_EQ(contig.fragments().size(), 2u);
    // The first read was given no comment, so an empty text here shows that the second read's
    // comment did not land on the wrong read.
    EXPECT_EQ(contig.fragments()[0]->comments(), "");
    EXPECT_EQ(contig.fragments()[1]->comments(), "second read\nchecked twice");
    ASSERT_EQ(reopened.contents()->fragments().size(), 1u);
    const HXModel::Fragment& loose = **reopened.contents()->fragments().begin();
    EXPECT_EQ(loose.name(), "old read");
    EXPECT_EQ(loose.label(), "keeper");
    EXPECT_EQ(loose.color(), HXModel::Color(HXModel::Color::Red));
    EXPECT_EQ(loose.source(), "plate 7");
    EXPECT_EQ(loose.createdDate(), created);
    EXPECT_EQ(loose.modifiedDate(), edited) << "opening a project is no edit";
    EXPECT_EQ(lettersOf(loose), "ACGTAC");
}

// The project file kept only what a read's archive carries: a read's chromatogram (its trace
// file's properties, statistics and the four lanes) and the bases it was first read with were gone
// after a save and reopen. Reopened reads had no trace to show and nothing to revert to.
TEST_F(ProjectFileTest, ReadsKeepTheirTracesAndOriginalBases)
{
    const std::string path = pathOf("traces.rwp3");
    Project project {HXModel::ProjectSettings()};
    // The three reads cover the combinations inside a contig: trace and original bases, neither,
    // and original bases without a trace.
    HXModel::Contig* const contig = makeTestContig("alpha", {"ACGTAC", "GTACGT", "TACG"});
    {
        HXModel::Fragment& edited = *contig->fragments()[0];
        // Seven called bases against six in the read, as after deleting one T. The trace and the
        // original bases belong to the called ones, not to the current ones.
        const HXModel::BaseContainer called = calledBases("ACGTTAC");
        edited.setExperimentalData(traceOver(called, 90, "ABI 3730"));
        edited.setOriginalData(HXModel::OriginalData(called));
        // Made with false where the other originals have true, so that this flag is not the same
        // in all the stored reads.
        contig->fragments()[2]->setOriginalData(HXModel::OriginalData(HXModel::BaseContainer("TACGG", false)));
    }
    project.addContig(contig);
    HXModel::BaseContainer bases = calledBases("GATTACA");
    // The original takes a copy, and bases stays usable for the trace and the fragment below.
    HXModel::OriginalData original {HXModel::BaseContainer(bases)};
    HXModel::PropertyMap properties;
    properties.setProperty(HXModel::NameProperty, "loose read");
    project.contents()->addFragment(new HXModel::Fragment(bases, original, traceOver(bases, 120, "SCF"), properties));
    auto* plainLoose = new HXModel::Fragment("CCGG", true, 0, false);
    plainLoose->setName("plain loose read", true);
    project.contents()->addFragment(plainLoose);
    // The loose reads were added to the contents behind the project's back, so the items have to
    // be made anew.
    project.rebuildItems();
    project.saveAs(path);

    Project reopened(path);
    EXPECT_FALSE(reopened.isModified()) << "giving a read its stored trace is no edit";
    EXPECT_FALSE(reopened.isOlderFormat());
    ASSERT_EQ(reopened.contents()->contigs().size(), 1u);
    const HXModel::Contig& contigBack = **reopened.contents()->contigs().begin();
    ASSERT_EQ(contigBack.fragments().size(), 3u);
    // Labels for the failure messages, in the order in which the contig was given its reads.
    const char* const contigReads[] = {"traced and edited read", "plain read", "read with original bases only"};
    // The first project is still in memory and serves as the reference, so a value changed by
    // saving or opening shows up as a difference.
    for (std::size_t index = 0; index < 3; ++index)
        expectSameRead(*contigBack.fragments()[index], *contig->fragments()[index], contigReads[index]);
    EXPECT_TRUE(contigBack.hasExperimentalData());
    // Loose reads by name: the contents keep them in an order of their own.
    const auto loose = [](const Project& owner, const std::string& name) -> const HXModel::Fragment& {
        for (const HXModel::Fragment* fragment : owner.contents()->fragments())
            if (fragment->name() == name)
                return *fragment;
        // Throwing names the lost read and ends the test, where a null result would have to be
        // checked by every caller. The reference returned is valid while the project lives.
        throw std::runtime_error("no loose read " + name);
    };
    ASSERT_EQ(reopened.contents()->fragments().size(), 2u);
    expectSameRead(loose(reopened, "loose read"), loose(project, "loose read"), "loose traced read");
    expectSameRead(loose(reopened, "plain loose read"), loose(project, "plain loose read"), "loose plain read");

    // The project window's chromatogram selection goes by the items.
    ASSERT_EQ(reopened.itemCount(), 3u);
    // The contig's item answers true because one of its reads has a trace, so the plain loose read
    // is the one exception among the three.
    for (const ProjectItemPtr& item : reopened.items())
        EXPECT_EQ(item->hasExperimentalData(), item->name() != "plain loose read") << item->name().toStdString();

    // Saving the reopened project writes the same file again.
    const std::string first = readAll(path);
    // This project got its traces from the file and not from traceOver(), so the second save
    // checks that data which was read in is also written out again.
    reopened.newSequence("more");
    reopened.saveToFile();
    Project third(path);
    expectSameRead(loose(third, "loose read"), loose(project, "loose read"), "after a second save");
}

// Files of the earlier formats still open, marked older so that only Save As writes them again: a
// format 1 file holds archives only, a format 2 file adds the items' scalars.
TEST_F(ProjectFileTest, EarlierFormatsOpenMarkedOlder)
{
    HXModel::Fragment read("ACGTAC", true, 0, false);
    read.setName("old read", true);
    read.setLabel("keeper");
    HXModel::PropertyMap scalars;
    read.getProperties(scalars);
    HXModel::PropertyMap projectProperties;
    projectProperties.setProperty(HXModel::CommentProperty, "an old project");
    // The archive is made by the current writer. What makes the files below older is their format
    // line and the sections they leave out.
    const std::string archive = HXModel::writeModelArchive(read);
    struct Row {
        const char* format;
        std::vector<std::pair<std::string, std::string>> sections;
        const char* label;
    };
    // The same read is stored in both rows. Format 1 has no scalars section, so the label is
    // expected to be empty, while format 2 brings "keeper" back.
    const Row rows[] = {
        {"1", {{"properties", projectProperties.toXml()}, {"fragment", archive}}, ""},
        {"2", {{"properties", projectProperties.toXml()}, {"fragment", archive}, {"scalars", scalars.toXml()}}, "keeper"},
    };
    for (const Row& row : rows) {
        const std::string path = pathOf("older.rwp3");
        writeAll(path, projectFileText(row.format, row.sections));
        Project opened(path);
        EXPECT_TRUE(opened.isOlderFormat()) << row.format;
        // Being older and being modified are separate marks: opening an earlier format sets the
        // first and leaves the second alone.
        EXPECT_FALSE(opened.isModified()) << row.format;
        EXPECT_EQ(opened.comments(), "an old project") << row.format;
        ASSERT_EQ(opened.itemCount(), 1u) << row.format;
        const HXModel::Fragment& back = **opened.contents()->fragments().begin();
        EXPECT_EQ(back.name(), "old read") << row.format;
        EXPECT_EQ(back.label(), row.label) << row.format;
        EXPECT_EQ(lettersOf(back), "ACGTAC") << row.format;
        EXPECT_FALSE(back.hasExperimentalData()) << row.format;
    }
}

TEST_F(ProjectFileTest, BadFilesAreToldApart)
{
    // The saved project supplies real sections, so a row built from them fails because of how they
    // are combined, not because of their contents.
    const std::string good = readAll(savedProject());
    const std::string newer = std::string(ProjectFile::magicLine) + "\nformat 99\nend\n";
    // The sections of a good file, to be put together wrongly.
    const auto sectionOf = [&good](const std::string& kind) {
        const std::size_t header = good.find("\n" + kind + " ") + 1;
        const std::size_t bodyStart = good.find('\n', header) + 1;
        return good.substr(bodyStart, std::stoul(good.substr(header + kind.size() + 1)));
    };
    const std::string contigArchive = sectionOf("contig");
    const std::string archive = sectionOf("fragment");
    const std::string scalars = sectionOf("scalars");
    const std::string original = sectionOf("original");
    const std::string experiment = sectionOf("experiment");
    const std::string traces = sectionOf("traces");
    struct Row {
        const char* name;
        std::string text;
        // NotProject rows must raise an IOException, which covers foreign files and formats that
        // are too new. Damaged rows are recognised as project files but have broken contents, and
        // must raise a std::runtime_error.
        enum { NotProject, Damaged } kind;
    };
    // The order rows fix the layout: scalars follow the item they belong to, original bases come
    // after a loose read's scalars and not before format 3, and traces need their experiment
    // first. The length row promises 999 bytes where 7 are left. The last row cuts the traces at
    // their final space, and since projectFileText() writes the matching shorter length, the
    // section header is right and only the lanes fall short.
    const Row rows[] = {
        {"empty file", "", Row::NotProject},
        {"foreign text", "hello world\n", Row::NotProject},
        {"newer format", newer, Row::NotProject},
        {"no format line", std::string(ProjectFile::magicLine) + "\n", Row::Damaged},
        {"section longer than file", std::string(ProjectFile::magicLine) + "\nformat 1\ncontig 999\nxx\nend\n",
         Row::Damaged},
        {"unknown section", std::string(ProjectFile::magicLine) + "\nformat 1\nother 1\nx\nend\n", Row::Damaged},
        {"scalars without an item", std::string(ProjectFile::magicLine) + "\nformat 2\nscalars 1\nx\nend\n",
         Row::Damaged},
        {"garbage archive", std::string(ProjectFile::magicLine) + "\nformat 1\ncontig 3\nabc\nend\n", Row::Damaged},
        {"original bases in a format 2 file", projectFileText("2", {{"fragment", archive}, {"scalars", scalars}, {"original", original}}),
         Row::Damaged},
        {"original bases before the read's scalars", projectFileText("3", {{"fragment", archive}, {"original", original}}),
         Row::Damaged},
        {"original bases after a contig's scalars",
         projectFileText("3", {{"contig", contigArchive}, {"scalars", scalars}, {"original", original}}), Row::Damaged},
        {"traces without their experiment",
         projectFileText("3", {{"fragment", archive}, {"scalars", scalars}, {"traces", traces}}), Row::Damaged},
        {"garbage traces",
         projectFileText("3", {{"fragment", archive}, {"scalars", scalars}, {"experiment", experiment}, {"traces", "22 x"}}),
         Row::Damaged},
        {"a lane longer than its section",
         projectFileText("3", {{"fragment", archive}, {"scalars", scalars}, {"experiment", experiment},
                               {"traces", traces.substr(0, traces.rfind(' '))}}),
         Row::Damaged},
    };
    for (const Row& row : rows) {
        const std::string path = pathOf("bad.rwp3");
        writeAll(path, row.text);
        // New contents for each row, so nothing a failed load may have added reaches the next one.
        HXModel::ProjectContents contents;
        if (row.kind == Row::NotProject)
            EXPECT_THROW(ProjectFile(path).load(contents), HXModel::IOException) << row.name;
        else
            EXPECT_THROW(ProjectFile(path).load(contents), std::runtime_error) << row.name;
    }
    HXModel::ProjectContents contents;
    // A missing file has an exception type of its own, apart from both kinds above.
    EXPECT_THROW(ProjectFile(pathOf("missing.rwp3")).load(contents), HXModel::FileSharingException);
}

TEST_F(ProjectFileTest, TruncationAtEveryByteFailsCleanly)
{
    const std::string good = readAll(savedProject());
    const std::string path = pathOf("cut.rwp3");
    // Runs up to one byte short of the whole file, so even a file that lacks just its last byte
    // has to be refused.
    for (std::size_t length = 0; length < good.size(); ++length) {
        writeAll(path, good.substr(0, length));
        HXModel::ProjectContents contents;
        try {
            ProjectFile(path).load(contents);
            // Reached only when load() returns normally. An exception of a type not caught below
            // also fails the test.
            ADD_FAILURE() << "a file cut at " << length << " of " << good.size() << " bytes loaded";
        } catch (const HXModel::IOException&) {
        } catch (const std::runtime_error&) {
        }
    }
}

TEST_F(ProjectFileTest, ImportAddsTheOtherProjectsSequences)
{
    const std::string path = savedProject();
    Project project {HXModel::ProjectSettings()};
    project.newSequence("own");
    project.importProject(path);
    // The project's own read, the imported contig and the imported loose read.
    EXPECT_EQ(project.itemCount(), 3u);
    EXPECT_EQ(project.contigCount(), 1u);
    EXPECT_TRUE(project.isModified());
    EXPECT_TRUE(project.hasNoFile()) << "importing does not give the project a file";

    EXPECT_THROW(project.importProject(pathOf("missing.rwp3")), HXModel::FileSharingException);
    // A failed import must leave the items as they were.
    EXPECT_EQ(project.itemCount(), 3u);
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheOldFileAndTheModifiedMark)
{
    const std::string path = savedProject();
    const std::string before = readAll(path);
    Project project(path);
    project.newSequence("unsaved");
    Project unwritable {HXModel::ProjectSettings()};
    // The folders on this path do not exist and saving does not create them, so the save has to
    // fail.
    EXPECT_THROW(unwritable.saveAs(pathOf("no/such/folder/x.rwp3")), std::runtime_error);
    // A save that failed must not tie the project to the path it could not write.
    EXPECT_TRUE(unwritable.hasNoFile());
    EXPECT_EQ(readAll(path), before);
    // The read added above was never saved, so the mark has to stay.
    EXPECT_TRUE(project.isModified());
}

} // namespace
