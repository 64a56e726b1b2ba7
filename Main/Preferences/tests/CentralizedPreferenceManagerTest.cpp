// The preference table over a user store: how each kind of value is written and read back, and
// what a missing or unusable value reads as.
#include "Main/Preferences/CentralizedPreferenceManager.h"

#include "Main/ProjectRecords/ExtendedAttributeStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

class PreferenceTable : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rwprefs.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home = pattern;
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    }
    void TearDown() override
    {
        table.SetUserStore(nullptr);
        fs::remove_all(home);
    }
    void Use(const char* xml)
    {
        store = ExtendedAttributeStore::FromText(xml);
        table.SetUserStore(store.get());
    }

    fs::path home;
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

} // namespace
