// The recent circular genome sizes: the list the record's four slots describe, sizes moved to the
// front and the list cut to four, the slots written at once, and the sizes of one run read by the
// next through the preference file.
#include "Main/Preferences/RecentGenomeSizeList.h"

#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::int32_t> Slots(const LegacyPreferenceFileRecord& record)
{
    std::vector<std::int32_t> slots;
    for (std::size_t slot = 0; slot < 4; ++slot)
        slots.push_back(record.Int32(LegacyOffset::recentGenomeSizes + 4 * slot));
    return slots;
}

class RecentGenomeSizes : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("rw-genome-sizes-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        CreatePreferenceManager(folder.string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
    }
    void TearDown() override
    {
        ReleasePreferenceManager();
        RecentGenomeSizeList::Instance().Sizes().clear();
        fs::remove_all(folder);
    }
    fs::path folder;
};

// Repeated and empty slots are skipped on loading; an add moves an equal size to the front without
// dropping anything, a new one is put in front, and the four slots follow at once.
TEST_F(RecentGenomeSizes, SlotsLoadAddsMoveAndTheSlotsFollow)
{
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    for (const auto& [slot, size] : {std::pair{0, 16569}, std::pair{1, 0}, std::pair{2, 5386}, std::pair{3, 16569}})
        record.SetInt32(LegacyOffset::recentGenomeSizes + 4 * std::size_t(slot), size);
    RecentGenomeSizeList& list = RecentGenomeSizeList::Instance();
    list.Load(record);
    EXPECT_EQ(list.Sizes(), (std::vector<std::int32_t>{16569, 5386}));
    list.Add(48502);
    EXPECT_EQ(list.Sizes(), (std::vector<std::int32_t>{48502, 16569, 5386}));
    EXPECT_EQ(Slots(record), (std::vector<std::int32_t>{48502, 16569, 5386, 0}));
    list.Add(16569);
    EXPECT_EQ(list.Sizes(), (std::vector<std::int32_t>{16569, 48502, 5386}));
    for (const std::int32_t size : {100, 200, 300, 400, 500})
        list.Add(size);
    EXPECT_EQ(list.Sizes(), (std::vector<std::int32_t>{500, 400, 300, 200}));
    EXPECT_EQ(Slots(record), (std::vector<std::int32_t>{500, 400, 300, 200}));
    record.SetInt32(LegacyOffset::recentGenomeSizes, -7);
    EXPECT_EQ(RecentGenomeSizeList::FromRecord(record), (std::vector<std::int32_t>{400, 300, 200})) << "a negative slot holds no size";
}

// The sizes of one run are there in the next, and a reset of all preferences clears them.
TEST_F(RecentGenomeSizes, TheSizesOutlastTheRunAndGoWithAReset)
{
    RecentGenomeSizeList::Instance().Add(5386);
    RecentGenomeSizeList::Instance().Add(16569);
    ReleasePreferenceManager();
    RecentGenomeSizeList::Instance().Sizes().clear();

    CreatePreferenceManager(folder.string());
    EXPECT_EQ(RecentGenomeSizeList::Instance().Sizes(), (std::vector<std::int32_t>{16569, 5386}));
    ThePreferenceManager()->ResetToDefaults();
    EXPECT_TRUE(RecentGenomeSizeList::Instance().Sizes().empty());
    EXPECT_EQ(Slots(ThePreferenceManager()->Record()), (std::vector<std::int32_t>{0, 0, 0, 0}));

    // Another manager reading a file aside leaves the running list alone.
    RecentGenomeSizeList::Instance().Add(48502);
    const fs::path aside = folder / "aside";
    fs::create_directories(aside);
    { CPreferenceMgr other(aside.string()); }
    EXPECT_EQ(RecentGenomeSizeList::Instance().Sizes(), (std::vector<std::int32_t>{48502}));
}

} // namespace
