// The project database handle: creating and saving project files, opening them by kind, the
// scratch database and the factory of handles.
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoParameter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Drives project database handles through their whole life against real files. The fixture gives
// each test a scratch folder, turns plain names into file specs and can build a saved project of a
// given kind. A handle goes from nothing, through Create, which gives it a database but no file,
// to Save, which binds it to one. Later tests open such files by kind and access mode, where
// refusals arrive as CException codes. The remaining tests need no folder: they cover the scratch
// handle, the factory, the feature answers and the format chosen for a kind.
class CHXNeoDatabaseTest : public testing::Test {
protected:
    CHXNeoDatabaseTest()
    {
        // The process id in the folder name keeps test programs running side by side out of each
        // other's files. Tests of one program run in turn and may share the name, since the
        // destructor removes the folder after each.
        fFolder = std::filesystem::temp_directory_path() / ("rw-projects-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
    }
    ~CHXNeoDatabaseTest() override { std::filesystem::remove_all(fFolder); }

    FSSpec Spec(const std::string& name) const
    {
        FSSpec spec{};
        // A spec is mostly wanted for a file that does not exist yet, so a file-not-found answer
        // is accepted here; a missing folder is the one result that counts as a failure.
        EXPECT_NE(FSSpecFromPOSIXPath((fFolder / name).string(), &spec), dirNFErr);
        return spec;
    }
    std::string Path(const std::string& name) const { return (fFolder / name).string(); }

    // A new project of the kind, saved to the file.
    void MakeProject(std::int32_t kind, const std::string& name)
    {
        auto handle = HXCounted<CHXNeoDatabase>::Adopt(new CHXNeoDatabase(kind));
        handle->Create();
        const FSSpec spec = Spec(name);
        // A failed ASSERT leaves just this helper, not the test that called it, so the caller goes
        // on and its own opening of the file fails as well.
        ASSERT_TRUE(handle->Save(&spec));
        handle->Close();
    }

    // Runs the action and answers the code of the CException it raised, or 0 when it returned
    // normally. Exceptions of other types pass through and fail the test.
    static std::int16_t CodeOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const CException& failure) {
            return failure.code;
        }
        return 0;
    }

    std::filesystem::path fFolder;
};

TEST_F(CHXNeoDatabaseTest, NewProjectGetsItsFileTypeAndCreatorAtTheFirstSave)
{
    struct Case {
        std::int32_t kind;
        std::uint32_t fileType;
    };
    for (const Case c : {Case{1, 0xA4345072u}, Case{2, 0xA4355072u}, Case{3, 0xA4365072u}}) {
        const std::string name = "kind" + std::to_string(c.kind) + ".rwp";
        CHXNeoDatabase handle(c.kind);
        EXPECT_FALSE(handle.HasDatabase());
        handle.Create();
        // Create alone gives a database without a file: HasDatabase is true while IsOpen stays
        // false and nothing is on disk. The first Save with a spec changes that.
        EXPECT_TRUE(handle.HasDatabase());
        EXPECT_FALSE(handle.IsOpen());
        EXPECT_FALSE(std::filesystem::exists(Path(name)));
        const FSSpec spec = Spec(name);
        EXPECT_TRUE(handle.Save(&spec));
        EXPECT_TRUE(handle.IsOpen());
        EXPECT_FALSE(handle.IsReadOnly());
        // Kind 1 is the one that keeps to the earlier format; kinds 2 and 3 both answer true.
        EXPECT_EQ(handle.WritesLaterFormat(), c.kind != 1);

        FInfo info{};
        ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
        EXPECT_EQ(info.fdType, c.fileType) << c.kind;
        EXPECT_EQ(info.fdCreator, 0xA447454Cu);
        // GetName fills a Pascal string, with the length in byte 0 and the text after it:
        // "kind1.rwp" gives 9 followed by nine characters.
        unsigned char pascalName[64];
        handle.GetName(pascalName, 64);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(pascalName + 1), pascalName[0]), name);
        // Five bytes leave room for four characters and the closing zero, so the copied name is
        // cut to "kind".
        char cName[5];
        handle.CopyName(cName, sizeof cName);
        EXPECT_STREQ(cName, name.substr(0, 4).c_str());
        handle.Close();
        EXPECT_FALSE(handle.IsOpen());
    }
}

TEST_F(CHXNeoDatabaseTest, SaveAsOntoItsOwnFileIsRefusedAndWritesNothing)
{
    CHXNeoDatabase handle(3);
    handle.Create();
    const FSSpec spec = Spec("self.rwp");
    ASSERT_TRUE(handle.Save(&spec));
    const auto before = std::filesystem::last_write_time(Path("self.rwp"));
    // Passing the handle's own file as the target raises 10013. Saving in place is asked for with
    // a null spec instead, as the item record test does.
    EXPECT_EQ(CodeOf([&] { handle.Save(&spec); }), 10013);
    EXPECT_EQ(std::filesystem::last_write_time(Path("self.rwp")), before);
    const FSSpec other = Spec("other.rwp");
    // The refusal leaves the handle usable. A save to a different file succeeds, and from then on
    // the handle goes by the new file's name.
    EXPECT_TRUE(handle.Save(&other));
    EXPECT_TRUE(std::filesystem::exists(Path("other.rwp")));
    char name[64];
    handle.CopyName(name, sizeof name);
    EXPECT_STREQ(name, "other.rwp");
    handle.Close();
    CHXNeoDatabase reopened(3);
    // The flag starts as the opposite of the expected answer, so the check proves that Open wrote
    // it. The blocks of OpeningByKind that check the flag do the same.
    bool readOnly = true;
    reopened.Open(other, readOnly, false);
    EXPECT_FALSE(readOnly);
}

TEST_F(CHXNeoDatabaseTest, OpeningByKind)
{
    MakeProject(3, "current.rwp");
    MakeProject(2, "older.rwp");
    MakeProject(1, "oldest.rwp");
    std::ofstream(Path("notes.txt")) << std::string(600, 'x');

    {
        CHXNeoDatabase handle(3);
        bool readOnly = true;
        handle.Open(Spec("current.rwp"), readOnly, false);
        EXPECT_FALSE(readOnly);
        EXPECT_TRUE(handle.IsOpen());
        EXPECT_FALSE(handle.IsReadOnly());
    }
    {
        CHXNeoDatabase handle(3);
        bool readOnly = false;
        handle.Open(Spec("current.rwp"), readOnly, true);
        EXPECT_TRUE(readOnly);
        EXPECT_TRUE(handle.IsReadOnly());
    }
    // A kind 3 handle does not open kinds 1 and 2 for writing and raises 10017. The read-only
    // attempt uses a fresh handle, so it does not depend on what the failed one left behind.
    for (const char* older : {"older.rwp", "oldest.rwp"}) {
        CHXNeoDatabase handle(3);
        bool readOnly = false;
        EXPECT_EQ(CodeOf([&] { handle.Open(Spec(older), readOnly, false); }), 10017) << older;
        // Read-only, the file is upgraded in memory; one without a project header is damaged.
        CHXNeoDatabase again(3);
        EXPECT_EQ(CodeOf([&] { again.Open(Spec(older), readOnly, true); }), 10015) << older;
    }
    {
        CHXNeoDatabase handle(3);
        bool readOnly = false;
        EXPECT_EQ(CodeOf([&] { handle.Open(Spec("notes.txt"), readOnly, false); }), 10015);
        // A failed Open leaves no database behind, so the same handle can try another file. The
        // missing file then reports fnfErr rather than the 10015 given for unreadable content.
        EXPECT_FALSE(handle.HasDatabase());
        EXPECT_EQ(CodeOf([&] { handle.Open(Spec("missing.rwp"), readOnly, false); }), fnfErr);
    }
}

TEST_F(CHXNeoDatabaseTest, RecordsStoredBeforeTheFirstSaveReachTheFile)
{
    {
        CHXNeoDatabase handle(3);
        handle.Create();
        auto parameters = handle.NewParameterRecord();
        // 33 differs from the 20 a new parameter record starts with, so a default record could not
        // pass the check after reopening.
        parameters->SetMinOverlap(33);
        parameters->Store(handle);
        EXPECT_TRUE(parameters->IsStored());
        const FSSpec spec = Spec("stored.rwp");
        ASSERT_TRUE(handle.Save(&spec));
    }
    // The first handle and its record went out of scope with the block above, so this one has to
    // get the value from the file.
    CHXNeoDatabase handle(3);
    bool readOnly = false;
    handle.Open(Spec("stored.rwp"), readOnly, false);
    auto parameters = handle.FindParameterRecord();
    ASSERT_TRUE(parameters->IsStored());
    EXPECT_EQ(parameters->GetMinOverlap(), 33);
}

TEST_F(CHXNeoDatabaseTest, ItemRecordsStoreThroughTheHandleAndTheFileSizeFollowsTheSaves)
{
    CHXNeoDatabase handle(3);
    EXPECT_EQ(handle.GetLocationExtent(), 0);
    handle.Create();
    // A new project has no file of its own until it is saved somewhere.
    EXPECT_EQ(handle.GetLocationExtent(), 0);
    auto folder = handle.NewAlignmentRecord(ItemKind::kFolder);
    EXPECT_EQ(folder->GetItemKind(), ItemKind::kFolder);
    EXPECT_FALSE(folder->IsStored());
    // The first call for a new item stores it in the database, before the project has a file.
    handle.StoreItemRecord(*folder);
    ASSERT_TRUE(folder->IsStored());
    const FSSpec spec = Spec("extent.rwp");
    ASSERT_TRUE(handle.Save(&spec));
    const std::int64_t empty = handle.GetLocationExtent();
    EXPECT_EQ(empty, std::int64_t(std::filesystem::file_size(Path("extent.rwp"))));
    EXPECT_GT(empty, 0);

    // Storing an item already stored only marks it changed: the next save writes the new bases.
    const std::string bases(20000, '\x01');
    folder->SetBases(std::int32_t(bases.size()), reinterpret_cast<const std::uint8_t*>(bases.data()));
    handle.StoreItemRecord(*folder);
    EXPECT_TRUE(folder->IsDirty());
    // A null spec saves into the file the handle already has.
    ASSERT_TRUE(handle.Save(nullptr));
    // The file must grow by at least the 20000 bases; the exact growth is left open, and the next
    // check compares the extent with the real size on disk.
    EXPECT_GE(handle.GetLocationExtent(), empty + std::int64_t(bases.size()));
    EXPECT_EQ(handle.GetLocationExtent(), std::int64_t(std::filesystem::file_size(Path("extent.rwp"))));
}

TEST(CHXNeoTempDatabase, AnswersKindSixAndNeverHoldsAFile)
{
    CHXNeoTempDatabase scratch;
    scratch.Create();
    EXPECT_EQ(scratch.GetKind(), 6);
    EXPECT_FALSE(scratch.IsDirty());
    EXPECT_FALSE(scratch.IsOpen());
    EXPECT_FALSE(scratch.IsReadOnly());
    EXPECT_FALSE(scratch.HasDatabase());
    EXPECT_TRUE(scratch.Save(nullptr));
    scratch.Close();
    scratch.DropDatabase();
    // GetDatabase still answers an object after Create, Close and DropDatabase, although
    // HasDatabase is false for this handle.
    EXPECT_NE(scratch.GetDatabase(), nullptr);
    FSSpec untouched{};
    untouched.vRefNum = 7;
    // The scratch handle leaves the caller's spec alone, so 7 survives. A CHXNeoDatabase without a
    // file clears it, as FeatureQueries checks.
    scratch.GetFileSpec(&untouched);
    EXPECT_EQ(untouched.vRefNum, 7);
}

TEST(CNeoDatabaseFactory, KindsAndTheirHandles)
{
    CNeoDatabaseFactory factory;
    HXCounted<CHXDatabase> slot;
    struct Case {
        std::int32_t factoryKind;
        std::int32_t answeredKind;
    };
    // Kind 0 stands for the factory's default and yields a handle of kind 3; the other supported
    // kinds answer themselves. The slot is reused, and a count of 1 shows that it is the sole
    // holder of the new handle.
    for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{6, 6}}) {
        EXPECT_TRUE(factory.SupportsKind(c.factoryKind));
        factory.MakeDatabase(slot, c.factoryKind);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->GetKind(), c.answeredKind) << c.factoryKind;
        EXPECT_EQ(slot->GetReferenceCount(), 1);
    }
    for (const std::int32_t kind : {4, 5, 7, -1}) {
        EXPECT_FALSE(factory.SupportsKind(kind));
        try {
            factory.MakeDatabase(slot, kind);
            // Reached only if MakeDatabase returned for an unsupported kind instead of raising
            // 10001.
            ADD_FAILURE() << kind;
        } catch (const CException& failure) {
            EXPECT_EQ(failure.code, 10001);
        }
    }
    EXPECT_EQ(factory.GetDefaultKind(), 0);
}

TEST(CHXDatabase, FeatureQueries)
{
    CHXNeoDatabase handle(3);
    // Positions count from 1, hence the index position - 1. Features 5 and 11 are the two that are
    // not supported.
    const bool expected[] = {true, true, true, true, false, true, true, true, true, true, false, true, true};
    for (int position = 1; position <= 13; ++position)
        EXPECT_EQ(handle.SupportsFeature(position), expected[position - 1]) << position;
    FSSpec spec{};
    spec.vRefNum = 3;
    handle.GetFileSpec(&spec);
    EXPECT_EQ(spec.vRefNum, 0);
    EXPECT_EQ(spec.name[0], 0);
}

} // namespace

namespace {

TEST(CRwNeoApp, FormatsOfTheThreeProjectKinds)
{
    CRwNeoApp& application = CRwNeoApp::EnsureApplication();
    struct Case {
        std::uint32_t kind;
        std::uint32_t version;
    };
    for (const Case c : {Case{1, 0x501}, Case{2, 0x502}, Case{3, 0x502}}) {
        CNeoFormat* format = application.GetFormat(nullptr, false, 0x200, c.kind);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->fVersion, c.version);
        EXPECT_EQ(format->fKind, c.kind);
        EXPECT_TRUE(format->fObjectVersions);
        EXPECT_EQ(format->fKeySlots, 6);
        EXPECT_EQ(format->fMarkWidth, 4);
        // Asking again with other flag and version arguments gives the same object, so the kind
        // picks the format here.
        EXPECT_EQ(application.GetFormat(nullptr, true, 0x502, c.kind), format);
    }
    EXPECT_EQ(application.GetFormat(nullptr, false, 0x502, 4), nullptr);
    EXPECT_EQ(application.GetFormat(nullptr, false, 0x502, 0), nullptr);
    // Without a database the kind falls back to 3; with one, the database's own kind is used.
    EXPECT_EQ(application.GetFormatKind(nullptr), 3u);
    CRwNeoDatabase database;
    database.SetKind(1);
    EXPECT_EQ(application.GetFormatKind(&database), 1u);
    // An unknown kind such as 7 gets the file type of kind 3.
    EXPECT_EQ(ProjectFile::FileTypeOfKind(7), 0xA4365072u);
}

} // namespace
