// "Restore Defaults" of the mapping and assembly tools copies the default document's values over
// the user's, key by key: a default document of the case's own, whose values all differ from the
// built-in ones, shows that the values come from it and not from constants of the tool. The viewer
// is reset only when asked (the singleplex forms ask, the multiplex forms do not), and Velvet's
// hash length never above what velveth takes.
#include "Main/ToolFrontEnds/Services/MappingOptions.h"
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"
#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"

#include <functional>
#include <map>

namespace {

struct RestoreCase {
    const char* tool;
    std::function<void(bool viewerToo)> restore;
    const char* viewerKey; // nullptr: always reset
    std::map<std::string, std::int32_t> defaults;
    std::map<std::string, std::int32_t> restored;
};

const RestoreCase kRestoreCases[] = {
    {"GSNAP", &GsnapOptions::ResetPreferencesToDefaults, "ViewGsnapResultsUsing",
     {{"GsnapQualityEncoding", 1}, {"GsnapAnalysisType", 6}, {"GsnapUnalignedReadsOption", 3}, {"SAMinsertThreshold", 25}},
     {}},
    {"BWA-MEM", &BwaMemOptions::ResetPreferences, "ViewGsnapResultsUsing",
     {{"BwaMemMatchScore", 2}, {"BwaMemMismatchPenalty", 5}, {"BwaMemGapOpenPenalty", 7}, {"BwaMemGapExtensionPenalty", 3},
      {"SAMinsertThreshold", 25}},
     {}},
    {"Maq", [](bool) { MaqOptions::ResetPreferencesToDefaults(); }, nullptr, {{"MaqAnalysisType", 1}, {"ViewMaqResultsUsing", 2}}, {}},
    {"Velvet", &VelvetOptions::ResetPreferencesToDefaults, "ViewGsnapResultsUsing",
     {{"VelvetHashLength", 35}, {"VelvetStrandSpecific", 1}},
     {{"VelvetHashLength", kLargestVelvetHashLength}}},
};

class RestoreDefaultsTest : public ToolDialogTest {
protected:
    void useDefaults(const RestoreCase& row, std::int32_t viewer)
    {
        defaults = ExtendedAttributeStore::FromText("");
        for (const auto& [key, value] : row.defaults)
            defaults->SetInteger(key, value);
        if (row.viewerKey)
            defaults->SetInteger(row.viewerKey, viewer);
        ThePreferenceTable().SetDefaultsStore(defaults.get());
    }
    static std::int32_t expected(const RestoreCase& row, const std::string& key, std::int32_t value)
    {
        const auto restored = row.restored.find(key);
        return restored == row.restored.end() ? value : restored->second;
    }
};

TEST_F(RestoreDefaultsTest, TheDefaultDocumentsValuesReplaceTheUsersAndTheViewerOnlyWhenAsked)
{
    CentralizedPreferenceManager& table = ThePreferenceTable();
    for (const RestoreCase& row : kRestoreCases) {
        SCOPED_TRACE(row.tool);
        useDefaults(row, 2);
        for (const auto& [key, value] : row.defaults)
            table.SetInteger(key, 9);
        if (row.viewerKey)
            table.SetInteger(row.viewerKey, 0);

        row.restore(false);
        for (const auto& [key, value] : row.defaults)
            EXPECT_EQ(table.GetInteger(key), expected(row, key, value)) << key;
        if (row.viewerKey) {
            EXPECT_EQ(table.GetInteger(row.viewerKey), 0) << "the viewer is left as it was";
            row.restore(true);
            EXPECT_EQ(table.GetInteger(row.viewerKey), 2) << "the viewer is reset when asked";
        }
    }
}

TEST_F(RestoreDefaultsTest, AKeyTheDefaultDocumentLacksKeepsTheUsersValue)
{
    defaults = ExtendedAttributeStore::FromText("");
    ThePreferenceTable().SetDefaultsStore(defaults.get());
    ThePreferenceTable().SetInteger("BwaMemMatchScore", 3);
    BwaMemOptions::ResetPreferences(true);
    EXPECT_EQ(ThePreferenceTable().GetInteger("BwaMemMatchScore"), 3);
}

} // namespace
