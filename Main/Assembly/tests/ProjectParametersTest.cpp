// A project's own assembly parameters: a new project's set comes from the preferences and is saved
// with it, an opened project reads its stored set back, and making a project current makes its
// set the one the assembly reads.
#include "Main/ContigModel/CProject.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(ProjectParameters, SavedWithTheProjectAndCurrentWhenItIs)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-assembly-project-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "parameters.rwp").string(), &spec);
    CProjectFactory factory;
    const std::int16_t preferred = AssemblyPreferences().minOverlap;
    {
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        ASSERT_TRUE(project);
        CParameterMgr* parameters = project->GetParameterManager();
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(parameters->GetMinOverlap(), preferred) << "a new project's set holds the preferences";
        parameters->SetMinOverlap(33);
        parameters->SetAlgorithm(2);
        ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    }
    HXCounted<CProject> opened;
    bool readOnly = true;
    OpenProject(factory, opened, -1, spec, readOnly, false);
    ASSERT_TRUE(opened);
    ASSERT_NE(opened->GetParameterManager(), nullptr);
    EXPECT_EQ(opened->GetParameterManager()->GetMinOverlap(), 33);
    EXPECT_EQ(opened->GetParameterManager()->GetAlgorithm(), 2);
    opened->MakeCurrent();
    EXPECT_EQ(GetProjectMinOverlap(), 33) << "the current project's set is the one read";
    opened = HXCounted<CProject>();
    EXPECT_EQ(GetCurrentParameterMgr(), nullptr) << "a closed project's set is no longer current";
    std::filesystem::remove_all(folder);
}

// The settings the record has no field for (handle names, parse rules, binning) live in its
// attributes, and they reached the file only when something saved the attributes first: a project
// saved with its own assemble-by-name settings reopened with the preferences' instead.
TEST(ProjectParameters, AssembleByNameSettingsSurviveSaveAndReopen)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-assembly-names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "names.rwp").string(), &spec);
    CProjectFactory factory;
    const AssemblyPreferenceValues preferences = AssemblyPreferences();
    const std::string rules = "^(.*)_[FR]$";
    {
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        ASSERT_TRUE(project);
        CParameterMgr* parameters = project->GetParameterManager();
        ASSERT_NE(parameters, nullptr);
        parameters->SetHandleName(0, "Clone");
        parameters->SetHandleName(3, "Well");
        parameters->SetUserParseRules(rules);
        parameters->SetRuleComplex(true);
        parameters->SetExprIsDelimiter(true);
        parameters->SetActiveAssemblyHandle(3);
        parameters->SetPrefer3PrimeGap(true);
        parameters->SetBinningMode(2);
        parameters->SetMinOverlap(41);
        ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    }
    // Setting the binning mode also sets the preference; put it back so only the file can answer.
    AssemblyPreferences() = preferences;

    HXCounted<CProject> opened;
    bool readOnly = true;
    OpenProject(factory, opened, -1, spec, readOnly, false);
    ASSERT_TRUE(opened);
    const CParameterMgr* parameters = opened->GetParameterManager();
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->GetMinOverlap(), 41);
    EXPECT_EQ(parameters->GetHandleName(0), "Clone");
    EXPECT_EQ(parameters->GetHandleName(3), "Well");
    EXPECT_EQ(parameters->GetHandleName(1), "");
    EXPECT_EQ(parameters->GetUserParseRules(), rules);
    EXPECT_TRUE(parameters->GetRuleComplex());
    EXPECT_TRUE(parameters->GetExprIsDelimiter());
    EXPECT_EQ(parameters->GetActiveAssemblyHandle(), 3);
    EXPECT_TRUE(parameters->GetPrefer3PrimeGap());
    EXPECT_EQ(parameters->GetBinningMode(), 2);
    opened = HXCounted<CProject>();
    AssemblyPreferences() = preferences;
    std::filesystem::remove_all(folder);
}

// The batch revert settings start at both ends on, 10 bases, and are read only when stored; they
// are saved with the project, and a set copied from another database's stored one brings them
// along with the record's fields.
TEST(ProjectParameters, BatchRevertSettingsAndACopyOfAnotherProjectsSet)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-assembly-revert-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "revert.rwp").string(), &spec);
    CProjectFactory factory;
    const BatchRevertEndsSettings changed{0, 25, 1, 4};
    {
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        ASSERT_TRUE(project);
        CParameterMgr* parameters = project->GetParameterManager();
        EXPECT_EQ(parameters->GetBatchRevertEnds(), BatchRevertEndsSettings{}) << "none stored: the defaults";
        parameters->SetBatchRevertEnds(changed);
        parameters->SetMinOverlap(37);
        parameters->Write();
        ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    }
    HXCounted<CProject> opened;
    bool readOnly = true;
    OpenProject(factory, opened, -1, spec, readOnly, false);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetParameterManager()->GetBatchRevertEnds(), changed);

    HXCounted<CProject> other;
    NewProject(factory, other, -1);
    ASSERT_TRUE(other);
    CParameterMgr* target = other->GetParameterManager();
    target->CopyStoredFrom(*opened->GetDatabase());
    EXPECT_EQ(target->GetBatchRevertEnds(), changed);
    EXPECT_EQ(target->GetMinOverlap(), 37);
    opened = HXCounted<CProject>();
    other = HXCounted<CProject>();
    std::filesystem::remove_all(folder);
}

TEST(ProjectParameters, ADatabaseWithoutAStoredSetRaises10015)
{
    CProjectFactory factory;
    HXCounted<CHXDatabase> slot;
    factory.MakeDatabase(slot, -1);
    auto* database = dynamic_cast<CHXNeoDatabase*>(slot.Get());
    ASSERT_NE(database, nullptr);
    database->Create();
    database->MakeCurrent();
    CParameterMgr parameters(database, true);
    try {
        parameters.LoadStored(*database);
        ADD_FAILURE() << "a database without a stored set loaded one";
    } catch (const CException& missing) {
        EXPECT_EQ(missing.code, 10015);
    }
    EXPECT_EQ(parameters.GetMinOverlap(), AssemblyPreferences().minOverlap) << "the set is left as it was";
    try {
        parameters.CopyStoredFrom(*database);
        ADD_FAILURE() << "a database without a stored set gave a copy";
    } catch (const CException& missing) {
        EXPECT_EQ(missing.code, 10015);
    }
    database->DropDatabase();
}

} // namespace
