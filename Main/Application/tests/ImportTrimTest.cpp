// Imported fragments trimmed as the trim-on-import preferences say: with "trim every
// imported fragment" on and no preview, the import command trims each fragment's ends with the
// stored trim phases; a fragment the phases would empty comes in whole and is named in the notice
// window; with the preview on, nothing is trimmed at once.
#include "Main/Application/tests/ApplicationFixture.h"
#include "Main/Application/ProjectImports.h"

#include "Main/Application/CGelApp.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommandTable.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/Framework/CText.h"
#include "Main/Trimming/ImportTrimming.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using ApplicationTest::Answer;

class ImportTrim : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-importtrim", "always alert * -> item 1");
        CreateUntitledProject(*app);
        saved = CurrentImportTrimConditions();
        // A preference store of the test's own, gone with the test.
        store = ExtendedAttributeStore::FromText("<HXExtendedAttributes></HXExtendedAttributes>");
        ThePreferenceTable().SetUserStore(store.get());
        // The trim history goes to the support folder: the test's own.
        const char* before = std::getenv("XDG_DATA_HOME");
        savedDataHome = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        // The trim history lies in the external data home's product folder: the test's own.
        std::filesystem::create_directories(folder / "data");
        ThePreferenceTable().SetMRUforExternalDataHome(Path((folder / "data").string()));
    }
    void TearDown() override
    {
        ThePreferenceTable().SetUserStore(nullptr);
        if (savedDataHome)
            ::setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        CurrentImportTrimConditions() = saved;
        ApplicationTest::ApplicationFixture<CGelApp>::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
        return (folder / name).string();
    }
    std::string BasesOf(const std::string& name)
    {
        CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
        for (std::int32_t index = 1; index <= root.CountChildren(); ++index)
            if (root.GetChild(index)->GetName() == name)
                return ContigTest::Kept(*root.GetChild(index)->GetData());
        return "(none)";
    }
    static std::string Repeat(const std::string& unit, int times)
    {
        std::string text;
        while (times-- > 0)
            text += unit;
        return text;
    }

    ImportTrimConditions saved;
    std::unique_ptr<ExtendedAttributeStore> store;
    std::optional<std::string> savedDataHome;
};

} // namespace

TEST_F(ImportTrim, TheImportCommandTrimsAtOnceWhenThePreferencesSaySo)
{
    CurrentImportTrimConditions() = {true, false, false, false};
    ThePreferenceTable().SetFlag("AutoTrimWithPreview", false);
    // N's at 0, 5, 10 and 15: the default phases trim six bases at the 5' end.
    std::string withN = Repeat("ACGT", 100);
    for (int i : {0, 5, 10, 15})
        withN[std::size_t(i)] = 'N';
    const std::string file = Write("reads.fasta", ">withN\n" + withN + "\n>allN\n" + Repeat("N", 40) + "\n");
    Answer("open dialog -> " + file + "\nalways alert * -> item 1");
    TheProjectGelsDoc()->HandleCommand(ProjectCommands::kImportSequenceFiles);
    EXPECT_EQ(BasesOf("withN"), withN.substr(6));
    EXPECT_EQ(BasesOf("allN"), Repeat("N", 40)) << "never trimmed to nothing";
    ASSERT_NE(gUserNoticeDoc, nullptr) << "the notice window tells what was not trimmed";
    const std::string notice = gUserNoticeDoc->GetTextPane()->GetTextAsString();
    EXPECT_NE(notice.find("trimming would leave no bases"), std::string::npos) << notice;
    EXPECT_NE(notice.find("allN"), std::string::npos) << notice;
    // The trims are in the history file of the support folder.
    std::string history;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data"))
        if (entry.path().filename() == "ReadweaverTrimEndsHistory.txt") {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            history = text.str();
        }
    EXPECT_NE(history.find("\"withN\", 6, 0\n"), std::string::npos) << history;
}

TEST_F(ImportTrim, TheSwitchesComeFromThePreferencesAndGoBackWithAReset)
{
    // The manager publishes itself as the process's preferences: the fixture's are put back after.
    CentralizedPreferenceManager& table = ThePreferenceTable();
    ExtendedAttributeStore* defaults = table.GetDefaultsStore();
    const LegacyPreferenceValues record = LegacyPreferenceRecord();
    {
        std::filesystem::create_directories(folder / "prefs");
        CPreferenceMgr preferences((folder / "prefs").string());
        // As read from a file that says: trim every fragment and those holding an N; not the
        // short ones nor those with original data.
        preferences.Record().SetByte(kImportTrimAllOffset, 1);
        preferences.Record().SetByte(kImportTrimAllOffset + 3, 1);
        CurrentImportTrimConditions() = {};
        FollowImportTrimPreferences(preferences);
        const ImportTrimConditions read = CurrentImportTrimConditions();
        EXPECT_TRUE(read.trimAll);
        EXPECT_FALSE(read.trimShort);
        EXPECT_FALSE(read.trimWithOriginal);
        EXPECT_TRUE(read.trimWithN);

        preferences.ResetToDefaults();
        EXPECT_FALSE(CurrentImportTrimConditions().trimAll) << "a reset takes the switches back";
        EXPECT_FALSE(CurrentImportTrimConditions().trimWithN);
    }
    table.SetUserStore(store.get());
    table.SetDefaultsStore(defaults);
    LegacyPreferenceRecord() = record;
}

TEST_F(ImportTrim, NothingIsTrimmedWithoutTheConditionsOrWithThePreview)
{
    std::string withN = Repeat("ACGT", 100);
    withN[0] = 'N';
    const std::string file = Write("one.fasta", ">one\n" + withN + "\n");
    CurrentImportTrimConditions() = {};
    ThePreferenceTable().SetFlag("AutoTrimWithPreview", false);
    ImportSequenceFilePaths(*TheProjectGelsDoc(), {file}, 0);
    EXPECT_EQ(BasesOf("one"), withN);

    CurrentImportTrimConditions() = {false, false, false, true};
    ThePreferenceTable().SetFlag("AutoTrimWithPreview", true);
    ASSERT_TRUE(ThePreferenceTable().GetFlag("AutoTrimWithPreview"));
    const std::string second = Write("two.fasta", ">two\n" + withN + "\n");
    ImportSequenceFilePaths(*TheProjectGelsDoc(), {second}, 0);
    EXPECT_EQ(BasesOf("two"), withN) << "the preview trims nothing by itself";
}

TEST_F(ImportTrim, TheAssemblyParametersAreThePreferenceFilesKeys)
{
    CentralizedPreferenceManager& table = ThePreferenceTable();
    ExtendedAttributeStore* defaults = table.GetDefaultsStore();
    const AssemblyPreferenceValues before = AssemblyPreferences();
    CParameterMgr* const projectManager = GetCurrentParameterMgr();
    {
        std::filesystem::create_directories(folder / "assembly-prefs");
        CPreferenceMgr preferences((folder / "assembly-prefs").string());
        // What stands in without a preference file is not read once one is loaded.
        AssemblyPreferences().useRealigner = false;
        AssemblyPreferences().prefer3PrimeGap = false;
        AssemblyPreferences().minOverlap = 7;
        FollowAssemblyPreferences(preferences);
        // The engine reads the preferences while the project has no set of its own.
        SetCurrentParameterMgr(nullptr);
        {
            // A new preference file holds the built-in document's values.
            const std::unique_ptr<CParameterMgr> read = table.NewParameterMgrFromPreferences();
            EXPECT_TRUE(read->GetUseRealigner());
            EXPECT_TRUE(read->GetPrefer3PrimeGap());
            EXPECT_EQ(read->GetAlgorithm(), 0);
            EXPECT_EQ(read->GetMaxLoopSize(), 2);
            EXPECT_EQ(read->GetMinOverlap(), 20);
            EXPECT_EQ(GetProjectMinOverlap(), 20);
            EXPECT_EQ(read->GetMinMatchPercentage(), 85);
            EXPECT_EQ(read->GetUserParseRules(), "_");
            EXPECT_TRUE(read->GetExprIsDelimiter());
            EXPECT_FALSE(read->GetRuleComplex());
            EXPECT_EQ(read->GetHandleName(0), "Handle1");
            EXPECT_EQ(read->GetHandleName(7), "Handle8");
        }
        // Values out of range in the file are held to the setters' ranges as they are read.
        struct Case {
            const char* key;
            std::int32_t stored;
            std::int16_t (*read)();
            std::int16_t expected;
        } cases[] = {
            {"AssemblyMinOverlap", 600, GetProjectMinOverlap, 500},
            {"AssemblyMinOverlap", 0, GetProjectMinOverlap, 1},
            {"AssemblyMinMatchPercentage", 59, GetProjectMinMatchPercentage, 60},
            {"AssemblyMinMatchPercentage", 101, GetProjectMinMatchPercentage, 100},
            {"AssemblyMaxLoopSize", -1, GetProjectMaxLoopSize, 0},
            {"AssemblyMaxLoopSize", 7, GetProjectMaxLoopSize, 6},
            {"AssemblyAlgorithm", 2, GetProjectAssemblyAlgorithm, 2},
        };
        for (const Case& c : cases) {
            table.SetInteger(c.key, c.stored);
            EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.stored;
        }
        table.SetFlag("AssemblyUseRealigner", false);
        EXPECT_FALSE(GetProjectUseRealigner());

        // What the parameter dialogs store is in the table at once, not first when quitting.
        CParameterMgr chosen(nullptr);
        chosen.SetMinOverlap(35);
        chosen.SetUseRealigner(true);
        chosen.SetHandleName(2, "Well");
        table.StoreParameterMgrAsPreferences(chosen);
        EXPECT_EQ(table.GetInteger("AssemblyMinOverlap"), 35);
        EXPECT_TRUE(table.GetFlag("AssemblyUseRealigner"));
        EXPECT_EQ(table.GetString("AssemblyUserHandleName3"), "Well");
        // The binning mode of projects without their own is the preference's.
        CParameterMgr::WithoutRecord()->SetBinningMode(2);
        EXPECT_EQ(table.GetInteger("BinningMode"), 2);
        table.SetBinningMode(0);

        // A project with a set of its own takes the reset defaults as well.
        CParameterMgr projectSet(nullptr);
        projectSet.SetMinOverlap(44);
        projectSet.SetHandleName(2, "Row");
        SetCurrentParameterMgr(&projectSet);
        preferences.ResetToDefaults();
        SetCurrentParameterMgr(nullptr);
        EXPECT_EQ(table.GetAssemblyMinOverlap(), 20) << "a reset takes the parameters back";
        EXPECT_EQ(table.GetAssemblyAlgorithm(), 0);
        EXPECT_EQ(table.GetAssemblyUserHandleName(2), "Handle3");
        EXPECT_EQ(projectSet.GetMinOverlap(), 20);
        EXPECT_EQ(projectSet.GetHandleName(2), "Handle3");
    }
    SetCurrentParameterMgr(projectManager);
    table.SetUserStore(store.get());
    table.SetDefaultsStore(defaults);
    AssemblyPreferences() = before;
}
