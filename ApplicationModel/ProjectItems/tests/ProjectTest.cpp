#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/Project.h"
#include "ApplicationModel/ProjectItems/ProjectFile.h"
#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/BaseContainer.h"
#include "Model/Color.h"
#include "Model/Contig.h"
#include "Model/Exception.h"
#include "Model/ExperimentalData.h"
#include "Model/Fragment.h"
#include "Model/OriginalData.h"
#include "Model/ProjectContents.h"
#include "Model/ProjectSettings.h"
#include "Model/PropertyMap.h"
#include "UI_Common/LeakSuppressions.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(ProjectTest, NewProjectIsUntitledEmptyAndUnmodified)
{
    Project project {HXModel::ProjectSettings()};
    EXPECT_EQ(project.name(), "Untitled Project");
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
    project.rebuildItems();
    ASSERT_EQ(project.itemCount(), 5u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<ContigProjectItem>(project.items()[0]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ContigProjectItem>(project.items()[1]));
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_FALSE(boost::dynamic_pointer_cast<ContigProjectItem>(project.items()[i])) << i;
    EXPECT_EQ(project.fragmentCount(), 6u);
}

TEST(ProjectTest, SettingTheCurrentConsensusMethodChangesNothing)
{
    Project project {HXModel::ProjectSettings()};
    const int current = project.settings().consensusMethod();
    EXPECT_FALSE(project.setConsensusMethod(current));
    EXPECT_FALSE(project.isModified());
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
    EXPECT_FALSE(item->child(-1));
    EXPECT_FALSE(item->child(3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(item->child(i)->parent(), item);
        EXPECT_EQ(item->childIndex(item->child(i)), i);
        EXPECT_EQ(item->itemFor(contig->fragments()[std::size_t(i)]), item->child(i));
        EXPECT_EQ(item->child(i)->locationText(), "In Contig c");
    }
    QSignalSpy removed(item.get(), &ContigProjectItem::sequencesRemoved);
    const AlignedProjectItems gone = {item->items()[1]};
    HXModel::Fragment* leaving = gone[0]->fragment();
    item->removeSequences(gone);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(item->childCount(), 2);
    EXPECT_FALSE(gone[0]->parent());
    EXPECT_EQ(contig->fragments().size(), 2u);
    EXPECT_THROW(item->childIndex(gone[0]), std::runtime_error);
    delete leaving;
}

TEST(ContigProjectItemTest, EmptyContigDescribesZeroFragments)
{
    HXModel::ProjectContents contents;
    auto* contig = new HXModel::Contig();
    contents.addContig(contig);
    const auto item = ContigProjectItem::create(contig, &contents);
    EXPECT_EQ(item->childCount(), 0);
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
        const auto item = makeFragmentProjectItem(&fragment, {}, ContigProjectItem(nullptr, &contents).displayProperties());
        EXPECT_STREQ(item->iconResource(), row.icon) << row.name;
        EXPECT_EQ(item->isReferenceSequence(), row.reference) << row.name;
    }
}

TEST(FragmentProjectItemTest, QualitySummaryCountsLowAndAmbiguousBases)
{
    // Ten bases: one low-confidence A (10), two ambiguous (R, N), the rest confident.
    HXModel::BaseContainer::Bases bases;
    const std::uint8_t codes[10] = {1, 2, 4, 8, 5, 15, 1, 2, 4, 8};
    for (int i = 0; i < 10; ++i)
        bases.emplace_back(std::uint16_t(10 * i + 1), std::uint8_t(i == 0 ? 10 : 50), codes[i]);
    HXModel::BaseContainer container(bases, true);
    HXModel::Fragment fragment(container);
    HXModel::ProjectContents contents;
    const auto item = makeFragmentProjectItem(&fragment, {}, ContigProjectItem(nullptr, &contents).displayProperties());
    EXPECT_EQ(item->qualitySummary({}, ", "), "1 Low Confidence, 2 Ambiguous");
    EXPECT_EQ(item->qualitySummary(HXUtilities::Intervals::Interval(0, 10), " / "),
              "1 Low Confidence (10.0%) / 2 Ambiguous (20.0%)");
    EXPECT_EQ(item->qualitySummary(HXUtilities::Intervals::Interval(6, 10), " "),
              "0 Low Confidence (0.0%) 0 Ambiguous (0.0%)");
    EXPECT_FALSE(item->hasExperimentalData()) << "no trace data";
}

class ProjectFileTest : public ::testing::Test {
protected:
    std::string pathOf(const char* name) const { return folder.filePath(name).toStdString(); }

    std::string savedProject()
    {
        Project project {HXModel::ProjectSettings()};
        project.addContig(makeTestContig("alpha", {"ACGTAC", "GTACGT"}));
        project.newSequence("loose");
        project.setComments("two lines\nof comment");
        const std::string path = pathOf("saved.rwp3");
        project.saveAs(path);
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
    EXPECT_EQ(contig->items()[1]->fragment()->contigOffset(), 1);
    EXPECT_EQ(reopened.items()[1]->name(), "loose");

    reopened.newSequence("more");
    reopened.saveToFile();
    EXPECT_EQ(Project(path).itemCount(), 3u);
}

// A project saved with its items' labels, comments, colours and edit dates gave them back empty,
// and dated every item at the moment it was opened: the sections held only the archives, which
// carry a sequence's name, offset and bases. The selection by label, comment or edit date then found
// nothing in a reopened project.
TEST_F(ProjectFileTest, ItemsKeepTheirLabelsCommentsColoursAndDates)
{
    const boost::posix_time::ptime created(boost::gregorian::date(2015, 3, 2), boost::posix_time::hours(9));
    const boost::posix_time::ptime edited(boost::gregorian::date(2015, 3, 3), boost::posix_time::hours(14));
    const std::string path = pathOf("scalars.rwp3");
    {
        Project project {HXModel::ProjectSettings()};
        HXModel::Contig* contig = makeTestContig("alpha", {"ACGTAC", "GTACGT"});
        contig->setLabel("contig label");
        contig->fragments()[1]->setComments("second read\nchecked twice");
        project.addContig(contig);
        HXModel::PropertyMap properties;
        properties.setProperty(HXModel::NameProperty, "old read");
        properties.setProperty(HXModel::LabelProperty, "keeper");
        properties.setProperty(HXModel::ColorProperty, HXModel::Color(HXModel::Color::Red));
        properties.setProperty(HXModel::SourceProperty, "plate 7");
        properties.setProperty(HXModel::CreatedDateProperty, created);
        properties.setProperty(HXModel::ModifiedDateProperty, edited);
        HXModel::BaseContainer bases("ACGTAC", true);
        HXModel::OriginalData original(bases);
        project.contents()->addFragment(new HXModel::Fragment(bases, original, nullptr, properties));
        project.saveAs(path);
    }

    Project reopened(path);
    EXPECT_FALSE(reopened.isModified());
    ASSERT_EQ(reopened.contents()->contigs().size(), 1u);
    const HXModel::Contig& contig = **reopened.contents()->contigs().begin();
    EXPECT_EQ(contig.label(), "contig label");
    ASSERT_EQ(contig.fragments().size(), 2u);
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

TEST_F(ProjectFileTest, BadFilesAreToldApart)
{
    const std::string good = readAll(savedProject());
    const std::string newer = std::string(ProjectFile::magicLine) + "\nformat 99\nend\n";
    struct Row {
        const char* name;
        std::string text;
        enum { NotProject, Damaged } kind;
    };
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
    };
    for (const Row& row : rows) {
        const std::string path = pathOf("bad.rwp3");
        writeAll(path, row.text);
        HXModel::ProjectContents contents;
        if (row.kind == Row::NotProject)
            EXPECT_THROW(ProjectFile(path).load(contents), HXModel::IOException) << row.name;
        else
            EXPECT_THROW(ProjectFile(path).load(contents), std::runtime_error) << row.name;
    }
    HXModel::ProjectContents contents;
    EXPECT_THROW(ProjectFile(pathOf("missing.rwp3")).load(contents), HXModel::FileSharingException);
}

TEST_F(ProjectFileTest, TruncationAtEveryByteFailsCleanly)
{
    const std::string good = readAll(savedProject());
    const std::string path = pathOf("cut.rwp3");
    for (std::size_t length = 0; length < good.size(); ++length) {
        writeAll(path, good.substr(0, length));
        HXModel::ProjectContents contents;
        try {
            ProjectFile(path).load(contents);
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
    EXPECT_EQ(project.itemCount(), 3u);
    EXPECT_EQ(project.contigCount(), 1u);
    EXPECT_TRUE(project.isModified());
    EXPECT_TRUE(project.hasNoFile()) << "importing does not give the project a file";

    EXPECT_THROW(project.importProject(pathOf("missing.rwp3")), HXModel::FileSharingException);
    EXPECT_EQ(project.itemCount(), 3u);
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheOldFileAndTheModifiedMark)
{
    const std::string path = savedProject();
    const std::string before = readAll(path);
    Project project(path);
    project.newSequence("unsaved");
    Project unwritable {HXModel::ProjectSettings()};
    EXPECT_THROW(unwritable.saveAs(pathOf("no/such/folder/x.rwp3")), std::runtime_error);
    EXPECT_TRUE(unwritable.hasNoFile());
    EXPECT_EQ(readAll(path), before);
    EXPECT_TRUE(project.isModified());
}

} // namespace
