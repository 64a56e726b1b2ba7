// Database files with damaged indexes, found by fuzzing the open-and-walk path: each must end in
// an error or a clean walk, never in a crash, endless recursion or a leak.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "NeoTreeTestSupport.h"

#include <fstream>

using namespace neotest;

namespace {

// Loading the entry's object, not just visiting the entry, takes the walk into the stored objects
// as well. The result is discarded because only reaching the end or throwing matters, and
// returning 0 lets the scan go on.
int32_t Touch(CNeoCollection* node, int16_t index, int16_t, void*)
{
    (void)node->GetEntryObject(index);
    return 0;
}

class DamagedIndexTest : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(DamagedIndexTest, OpensAndWalksWithoutHarm)
{
    CNeoAppAlone app{0xA447454C, 0xA4365072};
    TemporaryFolder folder;
    const std::string path = folder.File("damaged.rwp");
    {
        // Both streams close at the end of this block, so the copy is fully written before the
        // database opens it.
        std::ifstream in(std::string(RW_TEST_DATA_DIR) + "/" + GetParam(), std::ios::binary);
        ASSERT_TRUE(in) << GetParam();
        std::ofstream out(path, std::ios::binary);
        out << in.rdbuf();
    }
    try {
        CNeoDatabase database;
        database.SetFilePath(path);
        // A nonzero result means the damaged file was refused, which counts as a pass.
        if (database.Open(CNeoDatabase::kReadPermission, false) != 0)
            return;
        // Declared after the database, the scope ends before it, also when the walk throws.
        NeoDatabaseScope scope(&database);
        (void)CNeoClass::ScanClass(nullptr, 1, 0, true, &Touch, nullptr);
    } catch (const CException& error) {
        // Any other exception type escapes this handler and fails the test.
        EXPECT_NE(error.code, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedIndexTest,
                         testing::Values("index_entry_finds_itself.rwp", "temporary_class_index_damaged.rwp",
                                         "class_listed_below_itself.rwp", "index_node_filed_as_object.rwp",
                                         "part_list_root_shared.rwp"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // Test names may not contain a dot, so "part_list_root_shared.rwp"
                             // becomes "part_list_root_shared"; names must stay unique up to the
                             // first dot.
                             return name.substr(0, name.find('.'));
                         });
