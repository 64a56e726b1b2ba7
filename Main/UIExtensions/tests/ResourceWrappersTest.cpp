// The resource file wrapper over two real resource files (a lookup in one never finds the other's
// resource, an added resource reads back, a removed one is gone) and the region wrapper's answers.
#include "Main/UIExtensions/ResourceWrappers.h"

#include "Platform/Files.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs CResourceFile against resource files in a temporary folder and CRegion against regions
// built by hand. The fixture resets the platform before and after each test and owns the folder,
// in which Made creates and opens a file by name. The region test needs no fixture, since it makes
// and disposes of its own regions.
class ResourceFiles : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        // mkdtemp writes the final name over the six X's, so the pattern has to be a string that
        // can be changed.
        std::string pattern = (fs::temp_directory_path() / "rwresfile.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        Platform::ResetPlatformForTests();
        fs::remove_all(folder);
    }
    // The file has to be created before it can be opened for reading and writing. The caller owns
    // the wrapper.
    std::unique_ptr<CResourceFile> Made(const std::string& name)
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / name).string(), &spec);
        auto file = std::make_unique<CResourceFile>(&spec);
        file->CreateNew(FOUR_CHAR_CODE("RWvr"), FOUR_CHAR_CODE("pref"));
        file->Open(fsRdWrPerm);
        return file;
    }
    fs::path folder;
};

} // namespace

TEST_F(ResourceFiles, LookupsStayInTheirFileAndChangesReadBack)
{
    auto first = Made("first");
    auto second = Made("second");
    const ResType type = FOUR_CHAR_CODE("AMBI");
    const char data[] = "ambiguity record";
    // The name is a Pascal string, length 4 first. The literal is split because "A" is a hex digit
    // and would otherwise be read as part of the escape. The size of 17 bytes includes the
    // terminating zero.
    ASSERT_EQ(first->AddResource(type, 128, reinterpret_cast<const unsigned char*>("\x04" "AMBI"), data, sizeof data), noErr);
    EXPECT_EQ(first->LastError(), noErr);

    Handle found = first->GetResource(type, 128);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::memcmp(*found, data, sizeof data), 0);
    // Both files are open, and a Resource Manager search through all open files could reach the
    // first one from here.
    EXPECT_EQ(second->GetResource(type, 128), nullptr) << "the other file's resource is not this file's";
    EXPECT_EQ(first->GetResource(type, 129), nullptr);

    EXPECT_EQ(first->RemoveResource(found), noErr);
    EXPECT_EQ(first->GetResource(type, 128), nullptr);
}

TEST_F(ResourceFiles, AForkIsMadeOnlyInAFileThatExists)
{
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "absent").string(), &spec);
    // Building the wrapper makes no file, and the failed call must not make one either, as the
    // last check shows.
    CResourceFile absent(&spec);
    EXPECT_NE(absent.CreateResourceForkIfFileExists(), noErr);
    EXPECT_NE(absent.LastError(), noErr);
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST(Regions, RectangularEmptyAndBounds)
{
    RgnHandle source = NewRgn();
    {
        // The block ends this wrapper before the region is changed.
        const CRegion empty(source);
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_FALSE(empty.IsRectangular()) << "an empty region is not a rectangle";
    }
    // SetRectRgn takes left, top, right, bottom, while a Rect lists top first, so each side is
    // compared by name.
    SetRectRgn(source, 10, 20, 110, 70);
    {
        const CRegion box(source);
        EXPECT_TRUE(box.IsRectangular());
        const Rect bounds = box.GetBounds();
        EXPECT_EQ(bounds.left, 10);
        EXPECT_EQ(bounds.top, 20);
        EXPECT_EQ(bounds.right, 110);
        EXPECT_EQ(bounds.bottom, 70);
    }
    RgnHandle other = NewRgn();
    SetRectRgn(other, 200, 20, 220, 40);
    // The boxes span 10 to 110 and 200 to 220 across, so the gap between them keeps their union
    // from being a rectangle.
    UnionRgn(source, other, source);
    const CRegion two(source);
    EXPECT_FALSE(two.IsRectangular());
    EXPECT_FALSE(two.IsEmpty());
    DisposeRgn(source);
    DisposeRgn(other);
    EXPECT_FALSE(two.IsEmpty()) << "the region is the wrapper's own copy";
}
