// What the project and the item factory take from the application through the services it
// installs: the default display modes a new project's header starts from, the default mode C that
// a change of the project's mode also writes, and the enzyme selection of new fragments and
// contigs; and the item's external data key kept in its record attributes across a save.
#include "Main/ContigModel/ProjectApplicationServices.h"

#include "Main/ContigModel/CProjectParamMgr.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <optional>
#include <unistd.h>

// Failures show keys in their text form.
void PrintTo(const ExternalDataKey& key, std::ostream* out)
{
    *out << '"' << key.text() << '"';
}

namespace {

using Item = HXCounted<CPersistentAlignment>;

// The names a record's selection holds; the stored form pads the list with unused slots, which
// read back as empty names. Absent when the record has no selection.
std::optional<std::vector<std::string>> SelectedNames(CDBAlignment& record)
{
    const EnzymeSelection selection = record.GetEnzymeSelection();
    if (!selection.present)
        return std::nullopt;
    std::vector<std::string> names;
    for (const std::string& name : selection.names)
        if (!name.empty())
            names.push_back(name);
    return names;
}

class FakeApplication : public ProjectApplicationServices {
public:
    HeaderDisplayModes DefaultDisplayModes() override { return modes; }
    void SetDefaultDisplayModeC(std::int16_t mode) override { modes.modeC = mode; }
    EnzymeSelection SelectedEnzymes() override { return enzymes; }

    HeaderDisplayModes modes;
    EnzymeSelection enzymes;
};

class ProjectApplicationServicesTest : public testing::Test {
protected:
    ProjectApplicationServicesTest()
    {
        fPrevious = InstallProjectApplicationServices(&fApplication);
        fFolder = std::filesystem::temp_directory_path() / ("rw-appservices-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
    }
    ~ProjectApplicationServicesTest() override
    {
        InstallProjectApplicationServices(fPrevious);
        std::filesystem::remove_all(fFolder);
    }

    HXCounted<CProject> MakeProject()
    {
        HXCounted<CProject> project;
        NewProject(fFactory, project, -1);
        return project;
    }

    FSSpec Spec(const std::string& name) const
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((fFolder / name).string(), &spec); // the file may not exist yet
        return spec;
    }

    FakeApplication fApplication;
    ProjectApplicationServices* fPrevious = nullptr;
    std::filesystem::path fFolder;
    CProjectFactory fFactory;
};

struct ModesCase {
    const char* name;
    HeaderDisplayModes defaults;
    HeaderDisplayModes header;
};

class NewProjectModes : public ProjectApplicationServicesTest, public testing::WithParamInterface<ModesCase> {};

TEST_P(NewProjectModes, HeaderTakesTheApplicationDefaults)
{
    fApplication.modes = GetParam().defaults;
    HXCounted<CProject> project = MakeProject();
    CDBProjectHeader* header = project->GetProjectHeader();
    ASSERT_NE(header, nullptr);
    const HeaderDisplayModes got{header->GetDisplayModeA(), header->GetDisplayModeB(), header->GetDisplayModeC()};
    EXPECT_EQ(got, GetParam().header);
    EXPECT_EQ(project->GetProjectParamData()->GetHeaderModeC(), GetParam().header.modeC);
    // Making the project reads the defaults; it never writes them.
    EXPECT_EQ(fApplication.modes, GetParam().defaults);
}

INSTANTIATE_TEST_SUITE_P(Defaults, NewProjectModes,
                         testing::Values(ModesCase{"RecordDefaults", {0, 0, 2}, {0, 0, 2}},
                                         ModesCase{"ModesAAndBAsTheyAre", {1, 2, 3}, {1, 2, 3}},
                                         ModesCase{"ModeCOfZeroMeansPlurality", {1, 1, 0}, {1, 1, 2}},
                                         ModesCase{"ConfidenceMethod", {0, 1, 4}, {0, 1, 4}}),
                         [](const testing::TestParamInfo<ModesCase>& info) { return std::string(info.param.name); });

// The modes are stored with the header: a saved and reopened project keeps them whatever the
// defaults have become since, and a project made after a reset takes the defaults again.
TEST_F(ProjectApplicationServicesTest, ModesAreStoredWithTheProjectAndResetTakesTheDefaultsAgain)
{
    fApplication.modes = {1, 2, 4};
    HXCounted<CProject> project = MakeProject();
    const FSSpec spec = Spec("modes.rwp");
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    project = HXCounted<CProject>();

    fApplication.modes = {0, 0, 2};
    bool readOnly = true;
    HXCounted<CProject> opened;
    OpenProject(fFactory, opened, -1, spec, readOnly, false);
    ASSERT_TRUE(opened);
    CProjectParamMgr* paramData = opened->GetProjectParamData();
    EXPECT_EQ(paramData->GetHeaderModeA(), 1);
    EXPECT_EQ(paramData->GetHeaderModeB(), 2);
    EXPECT_EQ(paramData->GetHeaderModeC(), 4);

    fApplication.modes = {1, 0, 3};
    opened->Reset();
    EXPECT_EQ(opened->GetProjectParamData()->GetHeaderModeA(), 1);
    EXPECT_EQ(opened->GetProjectParamData()->GetHeaderModeC(), 3);
}

TEST_F(ProjectApplicationServicesTest, SetHeaderModeCWritesTheHeaderAndTheApplicationDefault)
{
    fApplication.modes = {0, 0, 0};
    HXCounted<CProject> project = MakeProject();
    // The header holds 2 (from a default of 0): setting 2 changes nothing, the default included.
    EXPECT_FALSE(project->SetHeaderModeC(2));
    EXPECT_EQ(fApplication.modes.modeC, 0);

    EXPECT_TRUE(project->SetHeaderModeC(4));
    EXPECT_EQ(project->GetProjectHeader()->GetDisplayModeC(), 4);
    EXPECT_EQ(fApplication.modes.modeC, 4);
    // The next new project starts from the mode just chosen.
    EXPECT_EQ(MakeProject()->GetProjectParamData()->GetHeaderModeC(), 4);

    EXPECT_FALSE(project->SetHeaderModeC(4));
}

TEST_F(ProjectApplicationServicesTest, NewFragmentsAndContigsTakeTheSelectedEnzymes)
{
    HXCounted<CProject> project = MakeProject();
    CHXNeoDatabase* database = project->GetDatabase();
    fApplication.enzymes = EnzymeSelection{{"ECORI", "HINDIII"}, true};

    Item fragment = project->NewFragmentHandle();
    Item contig = project->NewContigHandle();
    Item plain = Item::Adopt(project->NewFragment());
    Item bare = Item::Adopt(NewBareFragment(database));
    HXCounted<CPersistentAlignmentData> fragmentData = HXCounted<CPersistentAlignmentData>::Adopt(NewSequenceAlignmentData(database));
    HXCounted<CPersistentAlignmentData> contigData = HXCounted<CPersistentAlignmentData>::Adopt(NewContigData(database));

    using Names = std::vector<std::string>;
    const Names chosen{"ECORI", "HINDIII"};
    EXPECT_EQ(SelectedNames(*fragment->GetRecord()), chosen);
    EXPECT_EQ(SelectedNames(*contig->GetRecord()), chosen);
    EXPECT_EQ(SelectedNames(*plain->GetRecord()), chosen);
    EXPECT_EQ(SelectedNames(*fragmentData->GetDBRecord()), chosen);
    EXPECT_EQ(SelectedNames(*contigData->GetDBRecord()), chosen);
    EXPECT_EQ(SelectedNames(*bare->GetRecord()), std::nullopt) << "a bare fragment takes no selection";

    // The selection at the moment of making counts: a later change leaves made items alone.
    fApplication.enzymes = EnzymeSelection{{"BAMHI"}, true};
    EXPECT_EQ(SelectedNames(*project->NewFragmentHandle()->GetRecord()), Names{"BAMHI"});
    EXPECT_EQ(SelectedNames(*fragment->GetRecord()), chosen);
    // A manager with nothing selected still gives new items a selection of their own, an empty one.
    fApplication.enzymes = EnzymeSelection{{}, true};
    EXPECT_EQ(SelectedNames(*project->NewContigHandle()->GetRecord()), Names{});
}

TEST_F(ProjectApplicationServicesTest, WithoutAnApplicationTheDefaultsAnswer)
{
    InstallProjectApplicationServices(nullptr);
    HXCounted<CProject> project = MakeProject();
    CDBProjectHeader* header = project->GetProjectHeader();
    EXPECT_EQ((HeaderDisplayModes{header->GetDisplayModeA(), header->GetDisplayModeB(), header->GetDisplayModeC()}),
              HeaderDisplayModes{});
    EXPECT_TRUE(project->SetHeaderModeC(1)) << "with nowhere to write the default, the header still changes";
    EXPECT_EQ(project->GetProjectHeader()->GetDisplayModeC(), 1);
    EXPECT_EQ(SelectedNames(*project->NewFragmentHandle()->GetRecord()), std::nullopt);
}

TEST_F(ProjectApplicationServicesTest, ExternalDataKeySurvivesSaveAndReopen)
{
    HXCounted<CProject> project = MakeProject();
    CPersistentAlignment* root = project->GetRootFolder();
    Item withKey = project->NewContigHandle();
    withKey->Rename("mapped", false);
    root->AppendChild(withKey.Get(), false, true);
    Item withoutKey = project->NewFragmentHandle();
    withoutKey->Rename("plain", false);
    root->AppendChild(withoutKey.Get(), false, true);

    EXPECT_TRUE(withoutKey->GetExternalDataKey().isEmpty()) << "an absent attribute is an empty key";
    const ExternalDataKey key("GSNAP", "Run0123456789ABCDEF");
    withKey->SetExternalDataKey(key);
    EXPECT_EQ(withKey->GetAttribute("ExternalDataKey"), "GSNAP/Run0123456789ABCDEF");
    EXPECT_EQ(withKey->GetExternalDataKey(), key);

    const FSSpec spec = Spec("keys.rwp");
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    withKey = Item();
    withoutKey = Item();
    project = HXCounted<CProject>();

    bool readOnly = true;
    HXCounted<CProject> opened;
    OpenProject(fFactory, opened, -1, spec, readOnly, false);
    ASSERT_TRUE(opened);
    CPersistentAlignment* reopenedRoot = opened->GetRootFolder();
    ASSERT_EQ(reopenedRoot->CountChildren(), 2);
    EXPECT_EQ(reopenedRoot->GetChild(1)->GetName(), "mapped");
    EXPECT_EQ(reopenedRoot->GetChild(1)->GetExternalDataKey(), key);
    EXPECT_TRUE(reopenedRoot->GetChild(1)->GetExternalDataKey().isValid());
    EXPECT_TRUE(reopenedRoot->GetChild(2)->GetExternalDataKey().isEmpty());

    // A key changed after opening is saved over the stored one.
    reopenedRoot->GetChild(1)->SetExternalDataKey(ExternalDataKey("BWA", "RunFEDCBA9876543210"));
    ASSERT_TRUE(opened->GetDatabase()->Save(nullptr));
    opened = HXCounted<CProject>();
    OpenProject(fFactory, opened, -1, spec, readOnly, false);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetRootFolder()->GetChild(1)->GetExternalDataKey().text(), "BWA/RunFEDCBA9876543210");
}

} // namespace
