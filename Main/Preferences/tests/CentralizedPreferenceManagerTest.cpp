// The preference table over a user store: how each kind of value is written and read back, and
// what a missing or unusable value reads as.
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/ServiceOptions.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CParameterMgr.h"
#include "Main/Preferences/SharedRunFlags.h"

#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/BaseRuns.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PreferenceTable : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rwprefs.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home = pattern;
        for (auto& [name, saved] : savedEnvironment) {
            const char* value = std::getenv(name);
            saved = value ? std::optional<std::string>(value) : std::nullopt;
        }
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    }
    void TearDown() override
    {
        table.SetUserStore(nullptr);
        // The cases after this one, and the child processes they start, get the real home back
        // rather than a folder that is gone.
        for (const auto& [name, saved] : savedEnvironment)
            saved ? (void)::setenv(name, saved->c_str(), 1) : (void)::unsetenv(name);
        fs::remove_all(home);
    }
    void Use(const char* xml)
    {
        store = ExtendedAttributeStore::FromText(xml);
        table.SetUserStore(store.get());
    }

    fs::path home;
    std::array<std::pair<const char*, std::optional<std::string>>, 2> savedEnvironment{
        {{"HOME", std::nullopt}, {"XDG_CONFIG_HOME", std::nullopt}}};
    std::unique_ptr<ExtendedAttributeStore> store;
    CentralizedPreferenceManager& table = ThePreferenceTable();
};

TEST_F(PreferenceTable, IntegersAndFlagsReadAsTheStoreHoldsThem)
{
    Use("<HXExtendedAttributes>"
        "<element key=\"ExportContigFormat\" type=\"integer\">  12x</element>"
        "<element key=\"ExportSequencesFormat\" type=\"integer\">letters</element>"
        "<element key=\"ExportContigUseDefaultNames\" type=\"integer\">2</element>"
        "</HXExtendedAttributes>");
    EXPECT_EQ(table.GetExportContigFormat(), 12);
    EXPECT_EQ(table.GetExportSequencesFormat(), 0);
    EXPECT_EQ(table.GetExportConsensusFormat(), 0) << "absent";
    EXPECT_TRUE(table.GetExportContigUseDefaultNames());
    EXPECT_FALSE(table.GetExportSubprojectUseDefaultNames());

    table.SetExportContigUseDefaultNames(true);
    EXPECT_EQ(store->GetString("ExportContigUseDefaultNames"), "1");
    table.SetExportSubprojectFormat(19050);
    EXPECT_EQ(table.GetExportSubprojectFormat(), 19050);
}

// The assembly setters clamp what the engine could not take, and only that; handle names are
// addressed 0 to 7 and cut to 31 characters.
TEST_F(PreferenceTable, AssemblyParametersAreClampedAsTheyAreStored)
{
    Use("<HXExtendedAttributes></HXExtendedAttributes>");
    struct Case {
        void (CentralizedPreferenceManager::*set)(std::int32_t);
        const char* key;
        std::int32_t given, stored;
    };
    using T = CentralizedPreferenceManager;
    for (const Case& c : {Case{&T::SetAssemblyMinOverlap, "AssemblyMinOverlap", 0, 1}, Case{&T::SetAssemblyMinOverlap, "AssemblyMinOverlap", 501, 500},
                          Case{&T::SetAssemblyMinOverlap, "AssemblyMinOverlap", 20, 20},
                          // Taken as 16 bits first: 65556 is 20.
                          Case{&T::SetAssemblyMinOverlap, "AssemblyMinOverlap", 65556, 20},
                          Case{&T::SetAssemblyMinMatchPercentage, "AssemblyMinMatchPercentage", 59, 60},
                          Case{&T::SetAssemblyMinMatchPercentage, "AssemblyMinMatchPercentage", 101, 100},
                          Case{&T::SetAssemblyMaxLoopSize, "AssemblyMaxLoopSize", 7, 6}, Case{&T::SetAssemblyMaxLoopSize, "AssemblyMaxLoopSize", -1, 0},
                          Case{&T::SetAssemblyAlgorithm, "AssemblyAlgorithm", 7, 7},
                          Case{&T::SetAssemblyActiveAssemblyHandle, "AssemblyActiveAssemblyHandle", 70000, 70000}}) {
        (table.*c.set)(c.given);
        EXPECT_EQ(store->GetString(c.key), std::to_string(c.stored)) << c.key << " given " << c.given;
    }
    EXPECT_EQ(table.GetAssemblyMinOverlap(), 20);

    table.SetAssemblyUserHandleName(0, std::string(40, 'h'));
    EXPECT_EQ(store->GetString("AssemblyUserHandleName1"), std::string(31, 'h'));
    table.SetAssemblyUserHandleName(7, "Well");
    EXPECT_EQ(table.GetAssemblyUserHandleName(7), "Well");
    EXPECT_FALSE(store->Has("AssemblyUserHandleName9"));
    table.SetAssemblyUserHandleName(8, "Nowhere");
    EXPECT_FALSE(store->Has("AssemblyUserHandleName9"));
    EXPECT_EQ(table.GetAssemblyUserHandleName(8), "");
    EXPECT_EQ(table.GetAssemblyUserHandleName(-1), "");
}

// The ClustalW addition: an empty or absent text reads as the installed default's, which reading
// does not store; Reset stores it.
// The assembly parameters as one record: what is stored out of range comes back as the setters
// would have clamped it, and storing a record writes every key through those setters.
TEST_F(PreferenceTable, TheAssemblyRecordIsReadClampedAndStoredThroughTheSetters)
{
    Use("");
    table.SetInteger("AssemblyMaxLoopSize", 9);
    table.SetInteger("AssemblyMinOverlap", 900);
    table.SetInteger("AssemblyMinMatchPercentage", 30);
    table.SetString("AssemblyUserHandleName3", std::string(40, 'h'));
    table.SetString("AssemblyUserParseRules", "[0-9]+");
    table.SetFlag("AssemblyUserParseRuleComplex", true);
    table.SetBinningMode(1);
    const AssemblyPreferenceValues read = table.GetAssemblyPreferenceValues();
    EXPECT_EQ(read.maxLoopSize, 6);
    EXPECT_EQ(read.minOverlap, 500);
    EXPECT_EQ(read.minMatchPercentage, 60);
    EXPECT_EQ(read.handleNames[2], std::string(31, 'h'));
    EXPECT_EQ(read.userParseRules, "[0-9]+");
    EXPECT_TRUE(read.ruleComplex);
    EXPECT_EQ(read.binningMode, 1);

    AssemblyPreferenceValues chosen;
    chosen.algorithm = 2;
    chosen.maxLoopSize = -3;
    chosen.minOverlap = 0;
    chosen.minMatchPercentage = 101;
    chosen.activeHandle = 4;
    chosen.useRealigner = false;
    chosen.handleNames[7] = "Well";
    chosen.binningMode = 2;
    table.SetAssemblyPreferenceValues(chosen);
    EXPECT_EQ(table.GetInteger("AssemblyAlgorithm"), 2);
    EXPECT_EQ(table.GetInteger("AssemblyMaxLoopSize"), 0);
    EXPECT_EQ(table.GetInteger("AssemblyMinOverlap"), 1);
    EXPECT_EQ(table.GetInteger("AssemblyMinMatchPercentage"), 100);
    EXPECT_EQ(table.GetInteger("AssemblyActiveAssemblyHandle"), 4);
    EXPECT_FALSE(table.GetFlag("AssemblyUseRealigner"));
    EXPECT_EQ(table.GetString("AssemblyUserHandleName8"), "Well");
    EXPECT_EQ(table.GetInteger("BinningMode"), 2);
    EXPECT_EQ(table.GetInteger("AssemblyUseAssemblyByName"), 0);
}

// The effective values go to the current project's own set when it has one, else to the stored
// preferences; the setters clamp before they choose, so both places receive the same value.
TEST_F(PreferenceTable, EffectiveAssemblyValuesChooseTheProjectsSetOrThePreferences)
{
    Use("");
    table.SetAssemblyMinOverlap(20);
    table.SetAssemblyMinMatchPercentage(85);
    CParameterMgr* const before = GetCurrentParameterMgr();
    CParameterMgr projectSet(nullptr);
    projectSet.SetMinOverlap(33);
    const std::unique_ptr<CParameterMgr> withoutSet = CParameterMgr::WithoutRecord();
    struct Case {
        const char* name;
        CParameterMgr* current;
        std::int32_t overlapSet;
        std::int16_t projectAfter, preferenceAfter;
    } cases[] = {
        {"a project with its own set", &projectSet, 600, 500, 20},
        {"a project without a set", withoutSet.get(), 600, 500, 500},
        {"no project", nullptr, 0, 500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentParameterMgr(c.current);
        table.SetEffectiveAssemblyMinOverlap(c.overlapSet);
        EXPECT_EQ(projectSet.GetMinOverlap(), c.projectAfter);
        EXPECT_EQ(table.GetAssemblyMinOverlap(), c.preferenceAfter);
        EXPECT_EQ(table.GetEffectiveAssemblyMinOverlap(), c.current == &projectSet ? c.projectAfter : c.preferenceAfter);
        EXPECT_EQ(GetProjectMinOverlap(), table.GetEffectiveAssemblyMinOverlap()) << "the engine's name for it";
    }
    SetCurrentParameterMgr(nullptr);
    EXPECT_EQ(table.GetEffectiveMinMatchTenths(), 850);
    table.SetEffectiveAssemblyUserHandleName(8, "Nowhere");
    EXPECT_FALSE(store->Has("AssemblyUserHandleName9"));
    EXPECT_EQ(table.GetEffectiveAssemblyUserHandleName(8), "");
    // The rule text and its flags go to the preferences too while no project has a set.
    table.SetEffectiveAssemblyUserParseRules("-");
    table.SetEffectiveAssemblyUserParseRuleComplex(true);
    EXPECT_EQ(table.GetAssemblyUserParseRules(), "-");
    EXPECT_TRUE(table.GetAssemblyUserParseRuleComplex());

    // A manager made from the preferences holds them; applied to a project with its own set, the
    // project takes every value, its binning mode among them, and the preferences keep theirs.
    table.SetAssemblyAlgorithm(1);
    table.SetAssemblyUserHandleName(3, "Well");
    table.SetBinningMode(0);
    const std::unique_ptr<CParameterMgr> defaults = table.NewParameterMgrFromPreferences();
    EXPECT_EQ(defaults->GetMinOverlap(), 1);
    EXPECT_EQ(defaults->GetAlgorithm(), 1);
    EXPECT_EQ(defaults->GetHandleName(3), "Well");
    projectSet.SetBinningMode(2);
    table.SetBinningMode(0);
    SetCurrentParameterMgr(&projectSet);
    static int marks;
    marks = 0;
    InstallProjectChangeMark([] { ++marks; });
    EXPECT_TRUE(table.ApplyParameterMgr(*defaults));
    EXPECT_EQ(marks, 1) << "the project is marked changed";
    EXPECT_EQ(projectSet.GetBinningMode(), 0);
    EXPECT_EQ(projectSet.GetAlgorithm(), 1);
    EXPECT_EQ(projectSet.GetMinOverlap(), 1);
    EXPECT_EQ(projectSet.GetHandleName(3), "Well");
    // The project's own values as the dialog's working set: applied unchanged, nothing changes.
    const std::unique_ptr<CParameterMgr> effective = table.NewParameterMgrFromEffectiveParameters();
    table.SetAssemblyAlgorithm(2);
    EXPECT_FALSE(table.ApplyParameterMgr(*effective));
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(projectSet.GetAlgorithm(), 1);
    EXPECT_EQ(table.GetAssemblyAlgorithm(), 2);
    // Stored as the preferences: every value through the clamping setters.
    effective->SetMaxLoopSize(9);
    table.StoreParameterMgrAsPreferences(*effective);
    EXPECT_EQ(table.GetAssemblyMaxLoopSize(), 6);
    EXPECT_EQ(table.GetAssemblyAlgorithm(), 1);
    InstallProjectChangeMark(nullptr);
    SetCurrentParameterMgr(before);
}

// Restore Defaults of the tool dialogs copies each tool's keys from the built-in document by
// their kinds; the shared viewer choice only when asked for, and the folders never.
TEST_F(PreferenceTable, ToolResetsCopyTheirKeysFromTheDefaults)
{
    const auto defaults = ExtendedAttributeStore::FromText(CPreferenceMgr::DefaultPreferenceDocument());
    table.SetDefaultsStore(defaults.get());
    Use("");
    const Path folder(home.string());
    table.SetMRUforInputNGSData(folder);
    for (const char* key : {"GsnapQualityEncoding", "GsnapAnalysisType", "SAMinsertThreshold", "ViewGsnapResultsUsing",
                            "BwaMemMismatchPenalty", "VelvetHashLength", "MaqAnalysisType", "CufflinksLibraryType",
                            "CuffdiffDispersionMethod", "CufflinksSuiteLibraryNormalizationMethod"})
        table.SetInteger(key, 7);
    table.SetFlag("VelvetStrandSpecific", true);
    table.SetFlag("CuffdiffTreatAsTimeSeries", true);
    table.SetString("CuffmergeMinimumIsoformFraction", "0.5");
    table.SetString("VariantCallingWithSamtoolsMaximumReadDepth", "9");

    table.ResetGsnapOptions(false);
    EXPECT_EQ(table.GetInteger("GsnapQualityEncoding"), 2);
    EXPECT_EQ(table.GetInteger("GsnapAnalysisType"), 0);
    EXPECT_EQ(table.GetInteger("SAMinsertThreshold"), 10);
    EXPECT_EQ(table.GetInteger("ViewGsnapResultsUsing"), 7) << "the viewer stays unless asked for";
    table.ResetBwaMemOptions(true);
    EXPECT_EQ(table.GetInteger("BwaMemMismatchPenalty"), 4);
    EXPECT_EQ(table.GetInteger("ViewGsnapResultsUsing"), 1);
    table.ResetVelvetOptions(false);
    EXPECT_EQ(table.GetInteger("VelvetHashLength"), 35);
    EXPECT_FALSE(table.GetFlag("VelvetStrandSpecific"));
    table.ResetMaqOptions();
    EXPECT_EQ(table.GetInteger("MaqAnalysisType"), 0);
    table.ResetCuffnormOptions();
    EXPECT_EQ(table.GetInteger("CufflinksLibraryType"), 0);
    EXPECT_EQ(table.GetInteger("CufflinksSuiteLibraryNormalizationMethod"), 0);
    EXPECT_EQ(table.GetInteger("CuffdiffDispersionMethod"), 7) << "Cuffnorm has no dispersion method";
    table.ResetCuffdiffOptions();
    EXPECT_EQ(table.GetInteger("CuffdiffDispersionMethod"), 0);
    EXPECT_FALSE(table.GetFlag("CuffdiffTreatAsTimeSeries"));
    table.ResetCuffmergeOptions();
    EXPECT_EQ(table.GetString("CuffmergeMinimumIsoformFraction"), "0.05");
    table.ResetVariantCallingWithSamtoolsOptions();
    EXPECT_EQ(table.GetString("VariantCallingWithSamtoolsMaximumReadDepth"), "100");
    EXPECT_EQ(table.GetMRUforInputNGSData(), folder) << "no reset touches a remembered folder";
    table.SetDefaultsStore(nullptr);
}

// The tools' choices as records: a new user's values from the built-in document, the input folder
// falling back to the sample data; a saved record changes what the tools that share a key read.
TEST_F(PreferenceTable, ToolChoicesReadAndStoreAsRecords)
{
    Use(std::string(CPreferenceMgr::DefaultPreferenceDocument()).c_str());
    const GsnapOptionValues gsnap = table.GetGsnapOptions();
    EXPECT_EQ(gsnap.inputFolder, SampleDataFolderPath());
    EXPECT_EQ(gsnap.qualityEncoding, 2);
    EXPECT_EQ(gsnap.insertThreshold, 10);
    EXPECT_EQ(gsnap.viewer, 1);
    const BwaMemOptionValues bwa = table.GetBwaMemOptions();
    EXPECT_EQ(bwa.mismatchPenalty, 4);
    EXPECT_EQ(bwa.gapOpenPenalty, 6);
    EXPECT_EQ(table.GetVelvetOptions().hashLength, 35);
    EXPECT_FALSE(table.GetVelvetOptions().strandSpecific);

    const Path folder(home.string());
    table.SetBwaMemOptions({folder, 2, 5, 7, 3, 40, 0});
    EXPECT_EQ(table.GetGsnapOptions().insertThreshold, 40) << "the insert threshold is shared";
    EXPECT_EQ(table.GetGsnapOptions().viewer, 0) << "so is the viewer";
    EXPECT_EQ(table.GetMaqOptions().inputFolder, folder);
    table.SetVelvetOptions({folder, 21, true, 1});
    EXPECT_EQ(table.GetVelvetOptions().hashLength, 21);
    EXPECT_TRUE(table.GetVelvetOptions().strandSpecific);
    table.SetMaqOptions({folder, 2, 1});
    EXPECT_EQ(table.GetViewMaqResultsUsing(), 2);
    EXPECT_EQ(table.GetMaqAnalysisType(), 1);
}

// The RNA-Seq tools, FastQC and variant calling: a new user's values, the keys the Cufflinks
// family shares, and the folders' fallbacks, which a read neither makes nor stores.
TEST_F(PreferenceTable, RnaSeqFastQcAndVariantCallingChoicesReadAndStoreAsRecords)
{
    Use(std::string(CPreferenceMgr::DefaultPreferenceDocument()).c_str());
    EXPECT_EQ(table.GetCufflinksOptions().libraryType, 0);
    EXPECT_EQ(table.GetCuffmergeOptions().minimumIsoformFraction, "0.05");
    EXPECT_TRUE(table.GetFastQcOptions().viewResultsNow);
    const VariantCallingOptionValues calling = table.GetVariantCallingWithSamtoolsOptions();
    EXPECT_EQ(calling.minimumReadDepth, "2");
    EXPECT_EQ(calling.maximumReadDepth, "100");
    EXPECT_EQ(calling.minimumAlternateBases, "2");
    EXPECT_EQ(calling.folder, table.GetProductSupportFolder()) << "nothing remembered yet";

    const Path folder(home.string());
    table.SetCuffquantOptions({folder, 3});
    EXPECT_EQ(table.GetCufflinksOptions().libraryType, 3) << "the four share the library type";
    EXPECT_EQ(table.GetCuffdiffOptions().libraryType, 3);
    EXPECT_EQ(table.GetCuffnormOptions().libraryType, 3);
    EXPECT_EQ(table.GetCuffmergeOptions().inputFolder, folder);

    // Distinct codes, so that a field read from another's key shows.
    table.SetCuffdiffOptions({folder, true, 5, 2, 1});
    const CuffdiffOptionValues cuffdiff = table.GetCuffdiffOptions();
    EXPECT_TRUE(cuffdiff.treatAsTimeSeries);
    EXPECT_EQ(cuffdiff.libraryType, 5);
    EXPECT_EQ(cuffdiff.dispersionMethod, 2);
    EXPECT_EQ(cuffdiff.normalizationMethod, 1);
    EXPECT_EQ(table.GetCuffnormOptions().normalizationMethod, 1) << "Cuffnorm shares the normalization";
    table.SetCuffnormOptions({folder, 6, 2});
    EXPECT_EQ(table.GetCuffdiffOptions().normalizationMethod, 2);
    EXPECT_EQ(table.GetCuffdiffOptions().dispersionMethod, 2) << "Cuffnorm has no dispersion method";

    table.SetCuffmergeOptions({folder, ""});
    EXPECT_EQ(table.GetCuffmergeOptions().minimumIsoformFraction, "") << "an empty fraction is kept";

    // The report folder: kept as a path, as the other remembered folders are; once it is gone the
    // record gets the fallback, and saving that record stores the fallback.
    const fs::path reports = home / "reports";
    fs::create_directories(reports);
    table.SetFastQcOptions({folder, Path(reports.string()), false});
    EXPECT_EQ(store->GetBlob("MRUforFastQReportSaveLocation"), reports.string());
    EXPECT_NE(store->GetString("MRUforFastQReportSaveLocation"), reports.string()) << "not as plain text";
    FastQcOptionValues fastQc = table.GetFastQcOptions();
    EXPECT_EQ(fastQc.reportFolder.utf8(), reports.string());
    EXPECT_FALSE(fastQc.viewResultsNow);
    fs::remove_all(reports);
    fastQc = table.GetFastQcOptions();
    const fs::path fallback = home / "Documents" / "FastQC Reports";
    EXPECT_EQ(fastQc.reportFolder.utf8(), fallback.string());
    EXPECT_FALSE(fs::exists(fallback)) << "the fallback is not made by a read";
    EXPECT_EQ(store->GetBlob("MRUforFastQReportSaveLocation"), reports.string()) << "nor stored";
    table.SetFastQcOptions(fastQc);
    EXPECT_EQ(store->GetBlob("MRUforFastQReportSaveLocation"), fallback.string());

    // The variant-calling folder is used as stored while it exists, and the save leaves the other
    // tools' input folder alone.
    const fs::path calls = home / "calls";
    fs::create_directories(calls);
    const Path input = table.GetMRUforInputNGSData();
    table.SetVariantCallingWithSamtoolsOptions({Path(calls.string()), "4", "80", "3"});
    EXPECT_EQ(table.GetMRUforInputNGSData(), input);
    const VariantCallingOptionValues stored = table.GetVariantCallingWithSamtoolsOptions();
    EXPECT_EQ(stored.folder.utf8(), calls.string());
    EXPECT_EQ(stored.minimumReadDepth, "4");
    EXPECT_EQ(stored.maximumReadDepth, "80");
    EXPECT_EQ(stored.minimumAlternateBases, "3");
    fs::remove_all(calls);
    EXPECT_EQ(table.GetVariantCallingWithSamtoolsOptions().folder, table.GetProductSupportFolder()) << "a folder gone";
}

// The FastQC report folder as each version leaves it in the preference file: older versions wrote
// its plain text (typed "string", as the built-in document types every path key), this one the path
// form. Both read back while the folder exists; an empty or vanished one gives the fallback.
TEST_F(PreferenceTable, TheFastQcReportFolderReadsInEitherStoredForm)
{
    const fs::path reports = home / "my reports";
    fs::create_directories(reports);
    const Path fallback = Path((home / "Documents" / "FastQC Reports").string());
    struct StoredForm {
        const char* name;
        std::string element; // the text between the element's tags
        const char* type;
        Path expected;
    };
    const StoredForm forms[] = {
        {"older plain text", reports.string(), "string", Path(reports.string())},
        {"older plain text of a folder since removed", (home / "gone").string(), "string", fallback},
        {"path form", "", "blob", Path(reports.string())},
        {"empty, as the built-in document holds it", "", "string", fallback},
    };
    for (const StoredForm& form : forms) {
        SCOPED_TRACE(form.name);
        Use("<HXExtendedAttributes/>");
        if (std::string(form.type) == "blob")
            store->SetBlob("MRUforFastQReportSaveLocation", reports.string());
        else
            store->SetString("MRUforFastQReportSaveLocation", form.element);
        EXPECT_EQ(table.GetFastQcOptions().reportFolder, form.expected);
        // Saved again, any of them is in the path form.
        table.SetFastQcOptions(table.GetFastQcOptions());
        EXPECT_EQ(store->GetBlob("MRUforFastQReportSaveLocation"), form.expected.utf8());
        EXPECT_EQ(table.GetFastQcOptions().reportFolder, form.expected);
    }
}

// The aligners' options hold their run settings only: rooted in the product data folder of the
// external data home the table holds when they are made, each with its own package folder and a
// fresh run name.
TEST_F(PreferenceTable, TheAlignersOptionsLieUnderTheStoredExternalDataHome)
{
    Use("<HXExtendedAttributes></HXExtendedAttributes>");
    const fs::path chosen = home / "results";
    fs::create_directories(chosen);
    table.SetMRUforExternalDataHome(Path(chosen.string()));
    const Path support = Path((chosen / "Brindle Works" / "Readweaver").string());
    const ServiceSettings made = CentralizedPreferenceManager::MakeToolSettings("Tool", support);
    EXPECT_EQ(made.rootFolder, support);
    EXPECT_EQ(made.runKey.location(), "Tool");
    EXPECT_EQ(made.runKey.id().rfind("Run", 0), 0u) << made.runKey.id();

    const ClustalOptions clustal = table.GetClustalOptions();
    const MuscleOptions muscle = table.GetMuscleOptions();
    const struct {
        const char* name;
        const ServiceOptions& options;
        const char* package;
    } cases[] = {{"Clustal", clustal, "Clustal"}, {"MUSCLE", muscle, "MUSCLE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.options.RootFolder(), support);
        EXPECT_EQ(c.options.ToolFolder(), support / c.package);
        EXPECT_EQ(c.options.ExternalDataKey().location(), c.package);
        EXPECT_EQ(c.options.RunFolderPath(), support / c.package / c.options.ExternalDataKey().id());
    }
    EXPECT_NE(table.GetClustalOptions().ExternalDataKey().id(), clustal.ExternalDataKey().id()) << "a fresh run each time";
}

TEST_F(PreferenceTable, TheClustalAdditionFallsBackToTheInstalledDefault)
{
    Use("<HXExtendedAttributes><element key=\"ClustalCommandLineAddition\" type=\"string\"></element></HXExtendedAttributes>");
    table.SetClustalDefaultAdditionSource({});
    EXPECT_EQ(table.GetClustalCommandLineAddition(), "") << "no default installed";
    table.SetClustalDefaultAdditionSource([] { return std::string(" -QUICKTREE"); });
    EXPECT_EQ(table.GetClustalCommandLineAddition(), " -QUICKTREE");
    EXPECT_EQ(store->GetString("ClustalCommandLineAddition"), "") << "reading stores nothing";
    table.SetClustalCommandLineAddition(" -KTUPLE=3");
    EXPECT_EQ(table.GetClustalCommandLineAddition(), " -KTUPLE=3");
    table.ResetClustalCommandLineAddition();
    EXPECT_EQ(store->GetString("ClustalCommandLineAddition"), " -QUICKTREE");
    table.SetClustalDefaultAdditionSource({});
}

// The trim log's limit in bytes, and the variance table's export kind before one was chosen.
// The built-in key list is one document for the run, in the stored list's form; the user's list
// is replaced, never added to, however often it is written.
TEST_F(PreferenceTable, TheFeatureKeyListsComeFromTheTable)
{
    const TiXmlElement* builtIn = table.GetDefaultFeatureKeyDocument();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn, table.GetDefaultFeatureKeyDocument()) << "made again at the second call";
    EXPECT_STREQ(builtIn->Attribute("key"), "CurrentFeatureKeyInfo");
    EXPECT_STREQ(builtIn->Attribute("type"), "string");
    std::vector<const TiXmlElement*> keys;
    for (const TiXmlElement* key = builtIn->FirstChildElement("key"); key; key = key->NextSiblingElement("key"))
        keys.push_back(key);
    ASSERT_EQ(keys.size(), 71u);
    EXPECT_STREQ(keys.front()->Attribute("name"), "misc_feature");
    EXPECT_STREQ(keys.front()->Attribute("displayName"), "misc feature [note]");
    EXPECT_STREQ(keys[33]->Attribute("name"), "CDS");
    EXPECT_STREQ(keys[33]->Attribute("level"), "4");
    EXPECT_STREQ(keys[33]->Attribute("color"), "4");
    EXPECT_STREQ(keys[33]->Attribute("alsoShow"), "2");
    EXPECT_STREQ(keys[33]->Attribute("display"), "1");
    EXPECT_STREQ(keys[37]->Attribute("invertCase"), "1");
    EXPECT_STREQ(keys[5]->Attribute("underline"), "1");
    EXPECT_STREQ(keys.back()->Attribute("name"), "-");

    Use("");
    EXPECT_EQ(table.GetCurrentFeatureKeyInfo(), nullptr);
    for (const char* name : {"first", "second"}) {
        auto list = std::make_unique<TiXmlElement>("element");
        TiXmlElement key("key");
        key.SetAttribute("name", name);
        list->InsertEndChild(key);
        table.SetCurrentFeatureKeyInfo(std::move(list));
    }
    const TiXmlElement* stored = table.GetCurrentFeatureKeyInfo();
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->FirstChildElement("key")->Attribute("name"), "second");
    const std::string xml = store->GetXml();
    EXPECT_EQ(xml.find("CurrentFeatureKeyInfo"), xml.rfind("CurrentFeatureKeyInfo")) << xml;
}

// The highlighter's settings: a default record while nothing is stored; a stored text read over
// the defaults as far as it goes; the setter stores the text form.
TEST_F(PreferenceTable, TheHighlighterSettingsReadOverTheirDefaults)
{
    Use("");
    EXPECT_EQ(table.GetHighlighterSettings(), HighlighterSettings());
    table.SetString("HighlighterSettings", "ApplyHighlighter=True ColorRed=1 ColorGreen=2 ColorBlue=3 MatchModifier=Some");
    const HighlighterSettings partial = table.GetHighlighterSettings();
    EXPECT_TRUE(partial.GetApplyHighlighter());
    EXPECT_EQ(partial.GetColor().red, 1);
    EXPECT_EQ(partial.GetColor().blue, 3);
    EXPECT_EQ(partial.GetMatchModifier(), 1) << "an unreadable value keeps the default";
    EXPECT_EQ(partial.GetConfidenceUpperBound(), 20);

    HighlighterSettings chosen;
    chosen.SetApplyHighlighter(true);
    chosen.SetIncludeConfidenceThreshold(true);
    chosen.SetConfidenceLowerBound(7);
    table.SetHighlighterSettings(chosen);
    EXPECT_EQ(table.GetString("HighlighterSettings"), chosen.ToString());
    EXPECT_EQ(table.GetHighlighterSettings(), chosen);
}

TEST_F(PreferenceTable, TrimLogBytesAndTheVarianceExportKindFollowTheirRules)
{
    struct Case {
        const char* stored;
        std::int32_t bytes;
    };
    for (const Case& c : {Case{"10", 10485760}, Case{"0", 0}, Case{"2047", 2146435072}, Case{"4096", INT32_MAX}, Case{"-3", 0}}) {
        Use((std::string("<HXExtendedAttributes><element key=\"TrimLogSize\" type=\"integer\">") + c.stored +
             "</element></HXExtendedAttributes>").c_str());
        EXPECT_EQ(table.GetTrimLogSizeBytes(), c.bytes) << c.stored;
    }
    Use("<HXExtendedAttributes></HXExtendedAttributes>");
    EXPECT_EQ(table.GetVarianceTableExportFormat(), 2558) << "absent";
    table.SetVarianceTableExportFormat(0);
    EXPECT_EQ(table.GetVarianceTableExportFormat(), 0) << "a stored 0 is a choice";
    table.SetLimitTrimLogSizeFlag(true);
    EXPECT_TRUE(table.GetLimitTrimLogSize());
}

// The named accessors over the built-in default document: each reads its key's default (or the
// absent value where the document has no row), and reads back what its setter stored, in the
// key's own kind.
TEST_F(PreferenceTable, NamedKeysReadTheirDefaultsAndWhatTheirSettersStore)
{
    Use(std::string(CPreferenceMgr::DefaultPreferenceDocument()).c_str());
    struct FlagCase {
        const char* key;
        bool builtIn;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    CentralizedPreferenceManager& t = table;
    const FlagCase flags[] = {
        {"ShowRuler", false, [&] { return t.GetShowRuler(); }, [&](bool on) { t.SetShowRuler(on); }},
        {"TraceHScroll", false, [&] { return t.GetTraceHScroll(); }, [&](bool on) { t.SetTraceHScroll(on); }},
        {"VarianceAllAmbiguities", false, [&] { return t.GetVarianceAllAmbiguities(); }, [&](bool on) { t.SetVarianceAllAmbiguities(on); }},
        {"VarianceHideLargeGaps", false, [&] { return t.GetVarianceHideLargeGaps(); }, [&](bool on) { t.SetVarianceHideLargeGaps(on); }},
        {"VariancePopulateAllCells", false, [&] { return t.GetVariancePopulateAllCells(); },
         [&](bool on) { t.SetVariancePopulateAllCells(on); }},
        {"AutoTrimWithPreview", true, [&] { return t.GetAutoTrimWithPreview(); }, [&](bool on) { t.SetAutoTrimWithPreview(on); }},
        {"SummaryCompareReference", false, [&] { return t.GetSummaryCompareReference(); },
         [&](bool on) { t.SetSummaryCompareReference(on); }},
        {"kContigChromCompressSCFDisplay", false, [&] { return t.GetkContigChromCompressSCFDisplay(); },
         [&](bool on) { t.SetkContigChromCompressSCFDisplay(on); }},
        // The don't-show-again setters only ever switch the question off.
        {"DontShowAgainTrimEndsNonOverlapRefSeq", false, [&] { return t.GetDontShowAgainTrimEndsNonOverlapRefSeq(); },
         [&](bool) { t.SetDontShowAgainTrimEndsNonOverlapRefSeq(); }},
        {"DontShowAgainOpenLargeNumberFastQcReports", false, [&] { return t.GetDontShowAgainOpenLargeNumberFastQcReports(); },
         [&](bool) { t.SetDontShowAgainOpenLargeNumberFastQcReports(); }},
    };
    for (const FlagCase& c : flags) {
        EXPECT_EQ(c.get(), c.builtIn) << c.key;
        c.set(!c.builtIn);
        EXPECT_EQ(c.get(), !c.builtIn) << c.key;
        EXPECT_EQ(store->GetString(c.key), c.builtIn ? "0" : "1") << c.key;
    }

    EXPECT_EQ(table.GetCodonMatrix(), 1604);
    table.SetCodonMatrix(1611);
    EXPECT_EQ(table.GetCodonMatrix(), 1611);
    EXPECT_EQ(store->GetInteger("CodonMatrix"), 1611);

    EXPECT_EQ(table.GetDefaultMotifDefs(), "");
    table.SetDefaultMotifDefs("1 2 3 4 5 TATA");
    EXPECT_EQ(store->GetString("DefaultMotifDefs"), "1 2 3 4 5 TATA");

    // The two trace layouts keep their sizes apart; "0.0" is the size a window works out itself.
    std::int16_t width = 7, height = 7;
    table.GetTraceHSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(std::int16_t(0), std::int16_t(0)));
    table.SetTraceHSize(640, 200);
    table.SetTraceVSize(500, 420);
    table.GetTraceHSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(std::int16_t(640), std::int16_t(200)));
    table.GetTraceVSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(std::int16_t(500), std::int16_t(420)));
    EXPECT_EQ(store->GetString("TraceHSize"), "640.200");

    const fs::path reports = home / "reports";
    EXPECT_EQ(table.GetMRUforReports().utf8(), (home / "Documents").string()) << "built-in: no folder";
    fs::create_directories(reports);
    table.SetMRUforReports(Path(reports.string()));
    EXPECT_EQ(table.GetMRUforReports().utf8(), reports.string());
}

// The trim record: its own defaults until one is stored (phase 1 on, phases 2 to 5 off), a stored
// record read back byte for byte, and a shorter stored value over the defaults.
TEST_F(PreferenceTable, TheTrimRecordStartsFromItsDefaults)
{
    Use(std::string(CPreferenceMgr::DefaultPreferenceDocument()).c_str());
    MultiPhaseTrimEndsSettings defaults;
    InitMultiPhaseTrimEndsSettings(&defaults);
    // The record is packed: its numbers are read by value, never bound to a reference.
    MultiPhaseTrimEndsSettings read = table.GetMultiPhaseTrimEndsSettings();
    EXPECT_EQ(std::memcmp(&read, &defaults, sizeof read), 0);
    EXPECT_EQ(read.phases[0].enabled, 1);
    EXPECT_EQ(read.phases[1].enabled, 0);
    EXPECT_EQ(std::int32_t(read.phases[0].fivePrimeAmbiguityBases), 25);

    MultiPhaseTrimEndsSettings changed = defaults;
    changed.phases[2].enabled = 1;
    changed.phases[4].maximumLength = 1200;
    table.SetMultiPhaseTrimEndsSettings(&changed);
    EXPECT_EQ(store->GetBlob("MultiPhaseTrimEndsSettings").size(), sizeof changed);
    read = table.GetMultiPhaseTrimEndsSettings();
    EXPECT_EQ(std::memcmp(&read, &changed, sizeof read), 0);
    table.SetMultiPhaseTrimEndsSettings(nullptr);
    read = table.GetMultiPhaseTrimEndsSettings();
    EXPECT_EQ(std::int32_t(read.phases[4].maximumLength), 1200) << "a null record stores nothing";

    store->SetBlob("MultiPhaseTrimEndsSettings", std::string(1, '\0'));
    read = table.GetMultiPhaseTrimEndsSettings();
    EXPECT_EQ(read.phases[0].enabled, 0);
    EXPECT_EQ(std::int32_t(read.phases[0].fivePrimeAmbiguityBases), 25) << "bytes past the stored ones keep their defaults";
    EXPECT_EQ(read.phases[2].enabled, 0);
}

TEST_F(PreferenceTable, FoldersFallBackToDocuments)
{
    Use("");
    const fs::path documents = home / "Documents";
    EXPECT_EQ(table.GetMRUforExportContig().utf8(), documents.string()) << "absent";
    EXPECT_TRUE(fs::is_directory(documents)) << "made when missing";

    const fs::path folder = home / "exports";
    fs::create_directories(folder);
    table.SetMRUforExportContig(Path(folder.string()));
    EXPECT_EQ(table.GetMRUforExportContig().utf8(), folder.string());
    EXPECT_EQ(store->GetBlob("MRUforExportContig"), folder.string()) << "kept as a blob of the path's text";
    fs::remove_all(folder);
    EXPECT_EQ(table.GetMRUforExportContig().utf8(), documents.string()) << "a deleted folder";
}

// The assembly engine still sets the bytes by their older spelling; the table and the consensus
// read the record's accessors. Both reach the same two bytes.
TEST_F(PreferenceTable, TheRunFlagsAreOneRecordHoweverTheyAreReached)
{
    auto& flags = SharedRunFlags::Instance();
    EXPECT_EQ(&flags, &SharedRunFlags::Instance());
    const SharedRunFlagBytes saved = SharedRunFlags();
    SharedRunFlags().referencesAsReads = 1;
    EXPECT_TRUE(flags.GetReferencesAsReads());
    EXPECT_TRUE(table.GetReferencesAsReads());
    flags.SetReferencesAsReads(false);
    EXPECT_EQ(SharedRunFlags().referencesAsReads, 0);
    table.SetRefSeqFillsInHolesInConsensus(false);
    EXPECT_FALSE(flags.GetRefSeqFillsInHoles());
    EXPECT_EQ(SharedRunFlags().refSeqFillsInHoles, 0);
    flags.SetRefSeqFillsInHoles(true);
    EXPECT_TRUE(table.GetRefSeqFillsInHolesInConsensus());
    SharedRunFlags() = saved;
}

TEST_F(PreferenceTable, RecordsCopyAtMostTheirSize)
{
    Use("");
    std::array<char, CentralizedPreferenceManager::kCMFmetaDataSize> record{};
    record.fill('k');
    table.GetCMFmetaData(record.data());
    EXPECT_EQ(record[0], 'k') << "absent: the caller's record stays";

    store->SetBlob("CMFmetaData", "short");
    table.GetCMFmetaData(record.data());
    EXPECT_EQ(std::string(record.data(), 6), "shortk") << "a shorter value fills only the leading bytes";

    store->SetBlob("CMFmetaData", std::string(400, 'L'));
    record.fill(0);
    table.GetCMFmetaData(record.data());
    EXPECT_EQ(record.back(), 'L');

    record.fill('r');
    table.SetCMFmetaData(record.data());
    EXPECT_EQ(store->GetBlob("CMFmetaData"), std::string(record.size(), 'r'));
    table.SetCMFmetaData(nullptr);
    table.GetCMFmetaData(nullptr);
    EXPECT_EQ(store->GetBlob("CMFmetaData").size(), record.size()) << "null records are ignored";
}

// The options of sequences from consensus: the user store first, then the defaults store, then
// the built-in defaults; setters write at once.
TEST_F(PreferenceTable, SequenceFromConsensusFlagsFallBackInOrder)
{
    auto defaults = ExtendedAttributeStore::FromText(
        "<HXExtendedAttributes><element key=\"SeqFromConsensusIncludeFeatures\" type=\"integer\">0</element>"
        "</HXExtendedAttributes>");
    Use("<HXExtendedAttributes><element key=\"SeqFromConsensusRetainLargeGaps\" type=\"integer\">1</element>"
        "</HXExtendedAttributes>");
    EXPECT_TRUE(table.GetSeqFromConsensusRemoveGaps());
    EXPECT_TRUE(table.GetSeqFromConsensusRetainLargeGaps()) << "from the user store";
    EXPECT_TRUE(table.GetSeqFromConsensusIncludeFeatures());
    EXPECT_TRUE(table.GetSeqFromConsensusAppendTimeStamp());
    table.SetDefaultsStore(defaults.get());
    EXPECT_FALSE(table.GetSeqFromConsensusIncludeFeatures()) << "from the defaults store";
    table.SetDefaultsStore(nullptr);

    table.SetSeqFromConsensusRemoveGaps(false);
    table.SetSeqFromConsensusAppendTimeStamp(false);
    EXPECT_EQ(store->GetString("SeqFromConsensusRemoveGaps"), "0");
    EXPECT_FALSE(table.GetSeqFromConsensusRemoveGaps());
    EXPECT_FALSE(table.GetSeqFromConsensusAppendTimeStamp());
}

// The confidence colours: defaults when absent, the stored record otherwise, and the base runs of
// the user interface draw with them while the store is set.
TEST_F(PreferenceTable, ConfidenceColoursReachTheBaseRuns)
{
    Use("");
    const struct {
        RGBColor (CentralizedPreferenceManager::*get)() const;
        RGBColor fallback;
    } colours[] = {
        {&CentralizedPreferenceManager::GetLowConfidenceColor, {0x2500, 0x5C00, 0xB900}},
        {&CentralizedPreferenceManager::GetMediumConfidenceColor, {0x9998, 0xCCCB, 0xFFFE}},
        {&CentralizedPreferenceManager::GetHighConfidenceColor, {0xCCCB, 0xFFFE, 0xFFFE}},
    };
    for (const auto& colour : colours) {
        const RGBColor got = (table.*colour.get)();
        EXPECT_EQ(got.red, colour.fallback.red);
        EXPECT_EQ(got.green, colour.fallback.green);
        EXPECT_EQ(got.blue, colour.fallback.blue);
    }

    const RGBColor stored{0x1111, 0x2222, 0x3333};
    table.SetRecord("HighConfidenceColor", &stored, sizeof stored);
    EXPECT_EQ(table.GetHighConfidenceColor().green, 0x2222);
    const std::uint16_t redOnly = 0x4444;
    store->SetBlob("LowConfidenceColor", std::string_view(reinterpret_cast<const char*>(&redOnly), sizeof redOnly));
    EXPECT_EQ(table.GetLowConfidenceColor().red, 0x4444);
    EXPECT_EQ(table.GetLowConfidenceColor().green, 0x5C00) << "a short record replaces only its leading bytes";

    BaseDrawColors drawn{};
    GetBaseDrawColors(&drawn);
    EXPECT_EQ(drawn.high.blue, 0x3333);
    EXPECT_EQ(drawn.low.red, 0x4444);
    EXPECT_EQ(drawn.highlight.red, BaseDrawPreferenceValues().highlight.red) << "not in this table";

    table.SetUserStore(nullptr);
    GetBaseDrawColors(&drawn);
    EXPECT_EQ(drawn.high.blue, BaseDrawPreferenceValues().highConfidence.blue) << "without a store, the record";
}

// Window rectangles: a single getter of an absent key gives zeros, a grouped getter leaves the
// caller's rectangle of an absent key alone, a shorter stored value replaces only its leading
// numbers, and a stored rectangle reads back as it was given.
TEST_F(PreferenceTable, WindowLayoutsReadBackAndAbsentKeysLeaveTheCallersRectangles)
{
    Use("<HXExtendedAttributes></HXExtendedAttributes>");
    const Rect empty = table.GetVarianceBasesSolo();
    EXPECT_EQ((std::array<SInt16, 4>{empty.top, empty.left, empty.bottom, empty.right}), (std::array<SInt16, 4>{0, 0, 0, 0}));

    table.SetSequenceEditorSize(Rect{40, 10, 400, 610});
    const Rect stored = table.GetSequenceEditorSize();
    EXPECT_EQ((std::array<SInt16, 4>{stored.top, stored.left, stored.bottom, stored.right}), (std::array<SInt16, 4>{40, 10, 400, 610}));

    // Top 5 and left 6 in the machine's order (little-endian here).
    store->SetBlob("ContigChromatogramContigEditor", std::string("\x05\x00\x06\x00", 4));
    Rect editor{1, 2, 3, 4}, chromatogram{7, 8, 9, 10};
    table.GetContigChromatogramLayout(editor, chromatogram);
    EXPECT_EQ((std::array<SInt16, 4>{editor.top, editor.left, editor.bottom, editor.right}), (std::array<SInt16, 4>{5, 6, 3, 4}))
        << "four bytes replace top and left only";
    EXPECT_EQ((std::array<SInt16, 4>{chromatogram.top, chromatogram.left, chromatogram.bottom, chromatogram.right}),
              (std::array<SInt16, 4>{7, 8, 9, 10}))
        << "absent: the caller's rectangle";

    table.SetVarianceReviewTwoTableLayout(Rect{1, 1, 2, 2}, Rect{3, 3, 4, 4}, Rect{5, 5, 6, 6}, Rect{7, 7, 8, 8});
    Rect a{}, b{}, c{}, d{};
    table.GetVarianceReviewTwoTableLayout(a, b, c, d);
    EXPECT_EQ((std::array<SInt16, 4>{a.top, b.top, c.top, d.bottom}), (std::array<SInt16, 4>{1, 3, 5, 8}));
    EXPECT_TRUE(store->Has("VarianceReviewTranslationTable"));
}

// The binning mode: the older by-name flag stands in while "BinningMode" is absent, and the setter
// keeps both keys in step.
TEST_F(PreferenceTable, BinningModeFromEitherKeyAndWrittenToBoth)
{
    Use("<HXExtendedAttributes><element key=\"AssemblyUseAssemblyByName\" type=\"integer\">5</element></HXExtendedAttributes>");
    EXPECT_EQ(table.GetBinningMode(), 1);
    table.SetBinningMode(2);
    EXPECT_EQ(table.GetBinningMode(), 2);
    EXPECT_EQ(store->GetString("BinningMode"), "2");
    EXPECT_EQ(store->GetString("AssemblyUseAssemblyByName"), "0");
    table.SetBinningMode(1);
    EXPECT_EQ(store->GetString("AssemblyUseAssemblyByName"), "1");
    Use("<HXExtendedAttributes></HXExtendedAttributes>");
    EXPECT_EQ(table.GetBinningMode(), 0);
}


// The project window's column list. Damaged texts are cut from a good archive of two columns
// ("... 0 0 <count> 0 0 0 <width> <visible> ..."): a count the text cannot hold must give the
// built-in list without trying to make room for it, a count one too large must not give a
// half-read list.
struct ColumnSettingsCase {
    const char* name;
    std::int32_t binningMode;
    const char* settings; // nullptr: the key is absent
    std::string olderWidths; // empty: the key is absent
    std::vector<ColumnSizeInfo> expected; // empty: the built-in list
};

class ProjectWindowColumns : public PreferenceTable, public testing::WithParamInterface<ColumnSettingsCase> {};

std::vector<ColumnSizeInfo> BuiltInColumns(std::int32_t binningMode)
{
    return {{166, true}, {90, binningMode == 2}, {90, binningMode == 1}, {69, false}, {69, true},
            {111, true}, {79, true},             {85, true},             {165, true}, {200, true}};
}

TEST_P(ProjectWindowColumns, ReadFromTheStore)
{
    const ColumnSettingsCase& c = GetParam();
    Use("<HXExtendedAttributes></HXExtendedAttributes>");
    table.SetBinningMode(c.binningMode);
    if (c.settings)
        store->SetString("ProjectWindowColumnSettings", c.settings);
    if (!c.olderWidths.empty())
        store->SetBlob("ProjectWindowColumnWidths", c.olderWidths);
    const std::vector<ColumnSizeInfo> expected = c.expected.empty() ? BuiltInColumns(c.binningMode) : c.expected;
    const std::vector<ColumnSizeInfo> got = table.GetProjectWindowColumnSettings();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t column = 0; column < got.size(); ++column) {
        EXPECT_EQ(got[column].width, expected[column].width) << "column " << column;
        EXPECT_EQ(got[column].visible, expected[column].visible) << "column " << column;
    }
}

std::string OlderRecord(std::initializer_list<std::array<std::uint8_t, 4>> records)
{
    std::string bytes;
    for (const auto& record : records)
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectWindowColumns,
    testing::Values(
        ColumnSettingsCase{"NeitherKey", 0, nullptr, {}, {}},
        ColumnSettingsCase{"NeitherKeyBinningByMID", 2, nullptr, {}, {}},
        ColumnSettingsCase{"Stored", 0, "22 serialization::archive 18 0 0 2 0 0 0 300 0 12 1", {}, {{300, false}, {12, true}}},
        ColumnSettingsCase{"NotAnArchive", 1, "Name 166 MID 90", {}, {}},
        ColumnSettingsCase{"Empty", 0, "", {}, {}},
        ColumnSettingsCase{"CountBeyondAnyMemory", 0, "22 serialization::archive 18 0 0 4000000000 0 0 0 166 1 90 0", {}, {}},
        ColumnSettingsCase{"CountBeyondTheText", 0, "22 serialization::archive 18 0 0 40 0 0 0 166 1 90 0", {}, {}},
        ColumnSettingsCase{"CountOneTooLarge", 2, "22 serialization::archive 18 0 0 3 0 0 0 166 1 90 0", {}, {}},
        ColumnSettingsCase{"NegativeCount", 0, "22 serialization::archive 18 0 0 -1 0 0 0 166 1 90 0", {}, {}},
        ColumnSettingsCase{"NewerArchiveVersion", 0, "22 serialization::archive 99 0 0 1 0 0 0 166 1", {}, {}},
        ColumnSettingsCase{"OlderRecordBigEndian", 1, nullptr,
                           OlderRecord({{0x00, 0xC8, 1, 0}, {0x01, 0x02, 0, 0}, {0, 5, 1, 0}, {0, 6, 0, 0}, {0, 7, 1, 0},
                                        {0, 8, 1, 0}, {0, 9, 1, 0}, {0, 10, 1, 0}, {0, 11, 7, 0}}),
                           {{200, true}, {90, false}, {0x0102, true}, {5, true}, {6, false}, {7, true}, {8, true}, {9, true}, {10, true}, {11, true}}},
        ColumnSettingsCase{"OlderRecordShort", 2, nullptr, OlderRecord({{0x00, 0xC8, 1, 0}}),
                           {{200, true}, {90, true}, {0, false}, {0, true}, {0, true}, {0, true}, {0, true}, {0, true}, {0, true}, {0, true}}},
        ColumnSettingsCase{"NewerKeyWins", 0, "22 serialization::archive 18 0 0 1 0 0 0 50 1", OlderRecord({{0x00, 0xC8, 1, 0}}), {{50, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// What is stored reads back as it was, whatever its length, and is kept as a string.
TEST_F(PreferenceTable, ColumnSettingsReadBackAtAnyLength)
{
    Use("<HXExtendedAttributes></HXExtendedAttributes>");
    const std::vector<std::vector<ColumnSizeInfo>> lists = {
        {},
        {{1, false}, {65535, true}, {0, true}},
        BuiltInColumns(1),
        std::vector<ColumnSizeInfo>(25, ColumnSizeInfo{77, false}),
    };
    for (const auto& list : lists) {
        table.SetProjectWindowColumnSettings(list);
        EXPECT_EQ(table.GetProjectWindowColumnSettings(), list) << "a list of " << list.size();
    }
    EXPECT_EQ(store->GetString("ProjectWindowColumnSettings").rfind("22 serialization::archive ", 0), 0u);
}

} // namespace
