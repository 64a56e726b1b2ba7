/*
 * Drives the saving and loading of one ambiguity set as a resource file, against a simulated Mac
 * platform. ReadAmbiguitySetFile and WriteAmbiguitySetFile work on a manager and report failure
 * through an alert, while AmbiguitySetFile's LoadFromFile and StoreToFile work on the bare set and
 * throw. The tests therefore judge the first pair by the responder's log and the second by
 * exceptions. SetUp must reset the platform, attach a screen, open the application's resources and
 * script the alert answers before a test body runs. Sets are customised first, so that a load
 * which did nothing cannot pass for a good one.
 */
#include "Main/FileFormats/Formats/AmbiguitySetFile.h"

#include "FormatTestSupport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/FileFormats/AmbiguitySets/BuiltInAmbiguitySets.h"
#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/ResourceContainer.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace AmbiguityEntry;
using FormatTest::ScratchFolder;

namespace {

class AmbiguitySetFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::SetScreenCanvas(&screen);
        Platform::SetScreenBounds(Rect{0, 0, 768, 1024});
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        // Each alert is answered with item 1 without a user, and leaves an entry in the responder
        // log that AlertsShown counts.
        Platform::SetResponderScript("always alert * -> item 1");
    }
    void TearDown() override
    {
        // The platform holds a bare pointer to the fixture's canvas, so it is detached before that
        // member is destroyed.
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }
    // This is the size of the whole log. A test that has already caused alerts must take the
    // difference from an earlier count.
    static std::size_t AlertsShown() { return Platform::ResponderLog().size(); }
    // The alert names what was being done, so the user can tell a failed load from a failed save.
    static bool LastAlertSays(const std::string& context)
    {
        // Only the newest entry is searched, and the empty check comes first because back() on an
        // empty log is undefined.
        const auto& log = Platform::ResponderLog();
        return !log.empty() && log.back().find(context) != std::string::npos;
    }

    // A set unlike every built-in one: renamed, extended, black and coloured codes, function keys.
    static void Customise(CAmbiguityData& set)
    {
        set.SetName("Lab set \xA5 2026");
        set.SetIupacOnly(false);
        // The entry is a local copy, so the changes reach the set only through WriteEntry.
        CAmbiguityData::Entry a = set.ReadEntry(1);
        a[kColour] = 7;
        a[kFirstKey] = 0x7A;
        a[kSecondKey] = 0x78;
        set.WriteEntry(1, a);
        CAmbiguityData::Entry gap = set.ReadEntry(16);
        // Colour 8 is the special case of the format: the file holds it as 0, and loading turns
        // that 0 back into 8.
        gap[kColour] = 8;
        gap[kLetter] = '~';
        gap[kSecondChar] = '=';
        set.WriteEntry(16, gap);
    }

    // Compares name, flag and the 41 codes 0 to 40. The set's id is left out, since the loading
    // side is built with another one.
    static void ExpectSameSet(const CAmbiguityData& expected, const CAmbiguityData& actual)
    {
        EXPECT_EQ(actual.GetName(), expected.GetName());
        EXPECT_EQ(actual.IsIupacOnly(), expected.IsIupacOnly());
        for (std::int32_t code = 0; code < 41; ++code)
            EXPECT_EQ(actual.ReadEntry(code), expected.ReadEntry(code)) << "code " << code;
    }

    // A resource file holding one resource, written through the resource manager.
    static void WriteResourceFile(const std::string& path, std::uint32_t type, std::int16_t id,
                                  const std::string& bytes)
    {
        FSSpec spec{};
        // The path must not exist yet: fnfErr is the expected answer, and the spec is still usable
        // for creating the file. A failed ASSERT here leaves only this helper, not the calling
        // test.
        ASSERT_EQ(FSSpecFromPOSIXPath(path, &spec), fnfErr);
        FSpCreateResFile(&spec, kApplicationCreator, AmbiguitySetFile::kFileType, 0);
        ASSERT_EQ(ResError(), noErr);
        const ResFileRefNum refNum = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_GT(refNum, 0);
        Handle data = NewHandle(Size(bytes.size()));
        std::memcpy(*data, bytes.data(), bytes.size());
        // A Pascal string, with the length 4 before the letters. A set loaded from this file takes
        // "old!" as its name.
        Str255 name = {4, 'o', 'l', 'd', '!'};
        // From here the resource file owns the handle, so it is not disposed of here; closing the
        // file writes the data out and releases it.
        AddResource(data, type, id, name);
        ASSERT_EQ(ResError(), noErr);
        CloseResFile(refNum);
    }

    Platform::RecordingCanvas screen;
    ScratchFolder folder;
};

TEST_F(AmbiguitySetFileTest, SavedSetLoadsBackByteForByte)
{
    CAmbiguityMgr saved(nullptr, 1001);
    Customise(saved.GetSet());
    const std::string path = folder / "Ambiguities.amb";
    WriteAmbiguitySetFile(saved, path);
    // Saving again replaces the set rather than adding a second one.
    saved.GetSet().SetName("Second name");
    WriteAmbiguitySetFile(saved, path);
    EXPECT_EQ(AlertsShown(), 0u);

    CAmbiguityMgr loaded(nullptr, 1004);
    ReadAmbiguitySetFile(loaded, path);
    EXPECT_EQ(AlertsShown(), 0u);
    // The saved set now bears its second name, so a file that still gave the first save's resource
    // would fail here.
    ExpectSameSet(saved.GetSet(), loaded.GetSet());
    EXPECT_EQ(loaded.GetSet().ReadEntry(16)[kColour], 8);
    EXPECT_EQ(loaded.CodeForLetter('~'), 16);
}

TEST_F(AmbiguitySetFileTest, FileLayout)
{
    CAmbiguityMgr saved(nullptr, 1001);
    Customise(saved.GetSet());
    const std::string path = folder / "Lab.amb";
    WriteAmbiguitySetFile(saved, path);
    ASSERT_EQ(AlertsShown(), 0u);

    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(path, &spec), noErr);
    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, 0xA4416D62u);
    EXPECT_EQ(info.fdCreator, kApplicationCreator);
    // The named file stays empty. The resources lie in a companion in the same folder, called "."
    // plus the file name plus ".rwrsrc".
    EXPECT_EQ(FormatTest::ReadFile(path), "");

    const auto entries = Platform::ParseResourceContainer(FormatTest::ReadFile(folder / ".Lab.amb.rwrsrc"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    const Platform::ResourceEntry& resource = entries->front();
    EXPECT_EQ(resource.type, 0x414D4249u);
    EXPECT_EQ(resource.id, 1001);
    EXPECT_EQ(resource.name, "Lab set \xA5 2026");
    EXPECT_TRUE(resource.attributes & resPurgeable);
    // 42 header bytes and 41 entries of 10 bytes: 42 + 410 = 452. The set's name is not among
    // them; it travels as the resource's name.
    ASSERT_EQ(resource.data.size(), 452u);

    // The step through uint8_t keeps bytes above 0x7F positive, so that code 0's letter compares
    // equal to 0xCA.
    const auto byte = [&](std::size_t offset) { return int(std::uint8_t(resource.data[offset])); };
    // Example: the gap's letter is code 16, column 3, at byte 42 + 160 + 3 = 205.
    const auto entry = [&](int code, int column) { return byte(42 + 10 * std::size_t(code) + std::size_t(column)); };
    EXPECT_EQ(byte(8), 0) << "extended set";
    // These are the ends of the two reserved runs on either side of the flag at byte 8.
    for (std::size_t offset : {0, 7, 9, 41})
        EXPECT_EQ(byte(offset), 0) << "reserved byte " << offset;
    struct Expected {
        const char* what;
        int code, column, value;
    };
    const Expected expected[] = {
        {"A colour", 1, 0, 7},           {"A standard", 1, 1, 1},    {"A extended", 1, 2, 1},
        {"A letter", 1, 3, 'A'},          {"A key 1", 1, 4, 'A'},     {"A key 2", 1, 5, '4'},
        {"A reserved", 1, 6, 0},          {"A function 1", 1, 7, 0x7A}, {"A function 2", 1, 8, 0x78},
        {"A reserved end", 1, 9, 0},      {"gap black as 0", 16, 0, 0}, {"gap letter", 16, 3, '~'},
        {"gap key 2", 16, 5, '='},        {"C colour", 2, 0, 4},      {"code 0 letter", 0, 3, 0xCA},
        {"probably A standard", 17, 1, 0}, {"probably A extended", 17, 2, 1}, {"last code letter", 40, 3, '8'},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(entry(e.code, e.column), e.value) << e.what;
}

TEST_F(AmbiguitySetFileTest, BadFilesLeaveTheSetAsItWas)
{
    // One byte short of and one byte beyond the 452 that a set takes. The filling is not zero, so
    // a partial load would show in the set.
    const std::string image451(451, '\x01'), image453(453, '\x01');
    // A file that cannot be opened for its resources raises an alert; one that opens but holds no
    // usable set is passed over silently.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool alert;
    };
    const Case cases[] = {
        {"missing file", [](const std::string&) {}, true},
        {"no resource part", [](const std::string& path) { FormatTest::WriteFile(path, "ACGT\n"); }, true},
        {"broken resource part",
         [this](const std::string& path) {
             FormatTest::WriteFile(path, "");
             // The companion's name is spelled out here and must match the "case.amb" used in the
             // loop below.
             FormatTest::WriteFile(folder / ".case.amb.rwrsrc", "RWRF-garbage");
         },
         true},
        {"no set resource", [](const std::string& path) { WriteResourceFile(path, 0x54455854u, 1001, "x"); }, false},
        {"set of another id", [](const std::string& path) { WriteResourceFile(path, 0x414D4249u, 1000, std::string(452, '\0')); }, false},
        {"451 bytes", [&](const std::string& path) { WriteResourceFile(path, 0x414D4249u, 1001, image451); }, false},
        {"453 bytes", [&](const std::string& path) { WriteResourceFile(path, 0x414D4249u, 1001, image453); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "case.amb";
        // Both parts go before each case. A leftover file would fail WriteResourceFile's fnfErr
        // check, and a leftover companion would give "no resource part" the resources of another
        // case.
        std::filesystem::remove(path);
        std::filesystem::remove(folder / ".case.amb.rwrsrc");
        c.make(path);
        CAmbiguityMgr manager(nullptr, 1001);
        Customise(manager.GetSet());
        // A copy taken after customising, so the comparison at the end shows up even a reset to a
        // built-in set.
        const CAmbiguityData before(nullptr, manager.GetSet());
        const std::size_t alerts = AlertsShown();
        ReadAmbiguitySetFile(manager, path);
        EXPECT_EQ(AlertsShown() - alerts, c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_TRUE(LastAlertSays("An error occurred while opening the ambiguity set.")) << Platform::ResponderLog().back();
        }
        ExpectSameSet(before, manager.GetSet());
    }
}

TEST_F(AmbiguitySetFileTest, ReservedBytesAreIgnoredAndMarksReadAsYesOrNo)
{
    CAmbiguityData original(nullptr, 1001);
    Customise(original);
    const std::string image = AmbiguitySetFile::MakeImage(original);
    std::string foreign = image;
    for (std::size_t offset : {0, 7, 9, 41})
        foreign[offset] = '\xEE';
    // Columns 6 and 9 of an entry are reserved; columns 1 and 2 are the standard and extended
    // marks, for which our own writer uses 1.
    for (std::size_t code = 0; code < 41; ++code) {
        char* entry = foreign.data() + 42 + 10 * code;
        entry[6] = entry[9] = '\xEE';
        // Another writer may mark a valid code with any non-zero byte.
        entry[1] = entry[1] ? '\x7F' : '\0';
        entry[2] = entry[2] ? '\xFF' : '\0';
    }
    const std::string path = folder / "Foreign.amb";
    WriteResourceFile(path, AmbiguitySetFile::kResourceType, AmbiguitySetFile::kResourceId, foreign);

    CAmbiguityData loaded(nullptr, 1004);
    ASSERT_TRUE(AmbiguitySetFile::LoadFromFile(loaded, path));
    EXPECT_EQ(loaded.GetName(), "old!");
    // Making the image again must give zeros in the reserved bytes and 1 for the marks, so one
    // comparison covers both rules. It holds although the names differ, because the image carries
    // no name.
    EXPECT_EQ(AmbiguitySetFile::MakeImage(loaded), image);
}

TEST_F(AmbiguitySetFileTest, ThrowingFormsNameTheFile)
{
    CAmbiguityData set(nullptr, 1001);
    const std::string missing = folder / "nowhere.amb";
    try {
        AmbiguitySetFile::LoadFromFile(set, missing);
        FAIL() << "a missing file loaded";
    } catch (const CException& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
    // The parent folder does not exist. Storing must throw and must not create the folder on the
    // way.
    const std::string noFolder = folder / "gone/a.amb";
    EXPECT_THROW(AmbiguitySetFile::StoreToFile(set, noFolder), CException);
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

TEST_F(AmbiguitySetFileTest, FailedSaveKeepsTheOldFileAndLockedFilesStillLoad)
{
    CAmbiguityMgr first(nullptr, 1001);
    Customise(first.GetSet());
    const std::string path = folder / "Kept.amb";
    WriteAmbiguitySetFile(first, path);
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(path, &spec), noErr);
    ASSERT_EQ(FSpSetFLock(&spec), noErr);

    // This manager starts from another set than the one on disk, so a save that got through the
    // lock would show in the final comparison.
    CAmbiguityMgr other(nullptr, 1004);
    const std::size_t alerts = AlertsShown();
    WriteAmbiguitySetFile(other, path);
    EXPECT_EQ(AlertsShown() - alerts, 1u) << "the failed save is reported";
    EXPECT_TRUE(LastAlertSays("An error occurred while saving the ambiguity set.")) << Platform::ResponderLog().back();

    // Reading asks for no write permission, so a locked (shared, read-only) set file still loads.
    CAmbiguityMgr loaded(nullptr, 1004);
    ReadAmbiguitySetFile(loaded, path);
    // Still one alert since the count was taken: the failed save raised it, and the load added
    // none.
    EXPECT_EQ(AlertsShown() - alerts, 1u);
    ExpectSameSet(first.GetSet(), loaded.GetSet());
    (void)FSpRstFLock(&spec);
}

} // namespace
