// Locations of databases: stored form, URLs and FSSpec records, identity checks and finding
// stored locations.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoLocation.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoMemoryStream.h"
#include "NeoTestDatabase.h"

#include <unistd.h>

using Bytes = std::vector<unsigned char>;

namespace {

// Checks that a file location made from a POSIX path or a URL leads to the same file and to the
// same open database. MakeLocation turns paths in the temporary folder into locations, and File
// gives access to their file-specific calls; the database tests then open, find, commit and close
// databases through them. fApp is declared before fFolder, so it is constructed first and outlives
// the folder.
class CNeoLocationTest : public testing::Test {
protected:
    // A path whose file does not exist yet is accepted: fnfErr still leaves a record that
    // SetFileSpec can use, and the tests for "linked.rwp" and "other.rwp" depend on that. The
    // returned reference takes over the new object, so callers must not release it themselves.
    NeoRef MakeLocation(const std::string& path)
    {
        FSSpec fsSpec{};
        const OSErr error = FSSpecFromPOSIXPath(path, &fsSpec);
        EXPECT_TRUE(error == noErr || error == fnfErr) << error;
        auto* location = new CNeoFileLocation(0xA4365072, 0);
        location->SetFileSpec(fsSpec);
        return NeoRef::Adopt(location);
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
};

// The cast is unchecked, so the reference must hold a file location. The pointer is borrowed and
// is good only while the reference lives.
CNeoFileLocation* File(const NeoRef& ref)
{
    return static_cast<CNeoFileLocation*>(ref.Get());
}

} // namespace

TEST_F(CNeoLocationTest, TheURLIsTheColonPathWithSlashesAndLeadsBackToTheFile)
{
    const std::string path = fFolder.File("Report");
    NeoWriteWholeFile(path, {1});
    NeoRef location = MakeLocation(path);
    const std::string url = File(location)->GetURL();
    ASSERT_EQ(url.compare(0, 8, "file:///"), 0) << url;
    EXPECT_EQ(url.substr(url.size() - 7), "/Report");
    // The search starts at index 5, just past the scheme's own colon at index 4, so a hit could
    // only be a separator left over from the colon path.
    EXPECT_EQ(url.find(':', 5), std::string::npos) << url;
    std::string colonPath = File(location)->GetPath();
    for (char& c : colonPath)
        if (c == ':')
            c = '/';
    EXPECT_EQ("file:///" + colonPath, url);

    CNeoFileLocation fromURL(0, 0);
    fromURL.SetURL(url);
    EXPECT_EQ(fromURL.GetFilePath(), path);
    unsigned char name[256];
    fromURL.GetName(name);
    // The name is a Pascal string: name[0] holds the length, here 6, and the text starts at name +
    // 1 with no terminator to rely on. 256 bytes hold the length byte and the longest text of 255.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Report");
    EXPECT_TRUE(fromURL.Exists());
    EXPECT_TRUE(fromURL.IsSame(static_cast<CNeoLocation*>(location.Get())));
}

TEST_F(CNeoLocationTest, AURLWithTwoSlashesIsRelativeToTheDefaultDirectory)
{
    std::filesystem::create_directories(fFolder.File("Docs"));
    NeoWriteWholeFile(fFolder.File("Docs/a"), {1});
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    // The working directory belongs to the whole process, so it must be put back for later tests.
    // That is why an exception from GetFilePath is caught and recorded instead of leaving the test
    // before the second chdir.
    ASSERT_EQ(::chdir(fFolder.File("").c_str()), 0);
    CNeoFileLocation location(0, 0);
    location.SetURL("file://Docs/a");
    std::string resolved;
    try {
        resolved = location.GetFilePath();
    } catch (const CException& error) {
        ADD_FAILURE() << "code " << error.code;
    }
    ASSERT_EQ(::chdir(saved), 0);
    // Both sides are made canonical because the temporary folder may be reached through symbolic
    // links, which would make equal files differ as text.
    EXPECT_EQ(std::filesystem::canonical(resolved), std::filesystem::canonical(fFolder.File("Docs/a")));
}

TEST_F(CNeoLocationTest, TheContainerFieldsAreStoredInOrder)
{
    CNeoFormat format(3, 0x502, true, true, true, true, 16, 6, 4, 4, 4);
    CNeoFileLocation location(0x54455854, 5);
    location.fPrompt = true;
    location.fTargetIdentity = 0x01020304;
    NeoMemoryStream stream;
    stream.SetWriteFormat(&format);
    // The container part alone: persistent part, type, then 'Requ' 'Prom' 'Clos' 'Targ'.
    location.CNeoContainerLocation::WriteObject(stream, NeoFourCC("obj "));
    // Skipping the 6 bytes of the persistent part leaves the type 0x54455854, one byte each for
    // the first three fields, and four for the identity, high byte first. True is stored as 0xFF,
    // and the 05 is the constructor's second argument.
    EXPECT_EQ(Bytes(stream.fBytes.begin() + 6, stream.fBytes.end()),
              (Bytes{0x54, 0x45, 0x58, 0x54, 0xFF, 0xFF, 0x05, 0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(location.CNeoContainerLocation::GetFileLength(&format), 6 + 4 + 8);
    EXPECT_EQ(location.GetFileLength(&format), 6 + 4 + 8 + 1 + 8);
}

TEST_F(CNeoLocationTest, ADatabaseIsFoundCreatedAndCheckedAgainstItsIdentity)
{
    const std::string path = fFolder.File("linked.rwp");
    NeoRef location = MakeLocation(path);
    CNeoDatabase* database = File(location)->GetCheckedDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->IsOpen());
    // Getting the checked database also records its identity in the location; the mismatch below
    // is built on that.
    EXPECT_EQ(File(location)->fTargetIdentity, database->GetDatabaseID());
    ASSERT_TRUE(database->Commit(false, 1, nullptr));

    // A second location naming the same file finds the open database.
    NeoRef same = MakeLocation(path);
    // Finding an open database counts as another use of it, so the count goes from 1 to 2.
    EXPECT_EQ(File(same)->GetDatabase(false), database);
    EXPECT_EQ(database->GetOpenCount(), 2);

    // One that expects another identity gets no database.
    NeoRef wrong = MakeLocation(path);
    File(wrong)->fTargetIdentity = database->GetDatabaseID() + 1;
    // The path is the same for both, so only the identities, one apart, can make them differ.
    EXPECT_FALSE(File(wrong)->IsSame(static_cast<CNeoLocation*>(location.Get())));
    EXPECT_EQ(File(wrong)->GetCheckedDatabase(), nullptr);
}

TEST_F(CNeoLocationTest, InterningStoresOneCopyAndFindsItAgain)
{
    CNeoDatabase database;
    database.SetFilePath(fFolder.File("host.rwp"));
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    NeoRef location = MakeLocation(fFolder.File("other.rwp"));
    // The caller owns a reference to the result, hence Adopt. The location given is not stored
    // itself: a separate copy receives the mark, and a second call finds that copy.
    NeoRef interned = NeoRef::Adopt(InternLocation(static_cast<CNeoLocation*>(location.Get()), &database));
    ASSERT_TRUE(interned);
    EXPECT_NE(interned.Get(), location.Get());
    EXPECT_NE(interned->fMark, 0u);
    NeoRef again = NeoRef::Adopt(InternLocation(static_cast<CNeoLocation*>(location.Get()), &database));
    EXPECT_EQ(again.Get(), interned.Get());
    EXPECT_EQ(FindStoredLocation(static_cast<CNeoLocation*>(location.Get()), nullptr), nullptr);

    ASSERT_TRUE(database.Commit(false, 1, nullptr));
    database.Close(0);
    // Reopened for reading only, the database has to answer from what the commit stored. The file
    // "other.rwp" is never created; finding its location does not need it.
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    NeoRef stored = NeoRef::Adopt(FindStoredLocation(static_cast<CNeoLocation*>(location.Get()), &database));
    ASSERT_TRUE(stored) << "the stored URL leads back to the same file";
    EXPECT_EQ(static_cast<CNeoFileLocation*>(stored.Get())->GetFilePath(), fFolder.File("other.rwp"));
}

TEST_F(CNeoLocationTest, AnOpenDatabaseIsFoundByItsLocation)
{
    const std::string path = fFolder.File("open.rwp");
    CNeoDatabase database;
    database.SetFilePath(path);
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    CNeoLocation* location = database.GetLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(static_cast<CNeoFileLocation*>(location)->GetFilePath(), path);
    EXPECT_EQ(CNeoDatabase::FindOpenDatabase(location), &database);
    EXPECT_EQ(database.GetOpenCount(), 2);
    // Open made the first use and FindOpenDatabase the second; this close gives back one of the
    // two.
    CNeoDatabase::CloseDatabase(&database, CNeoDatabase::kCloseClose);
    EXPECT_TRUE(database.IsOpen()) << "one user is left";
    NeoRef elsewhere = MakeLocation(fFolder.File("elsewhere.rwp"));
    EXPECT_EQ(CNeoDatabase::FindOpenDatabase(static_cast<CNeoLocation*>(elsewhere.Get())), nullptr);
}

TEST_F(CNeoLocationTest, TheExternalPartsDatabaseIsNamedByAStoredLocation)
{
    CNeoDatabase host;
    host.SetFilePath(fFolder.File("host.rwp"));
    host.GetStream()->CreateFile();
    host.NewDatabaseID();
    ASSERT_EQ(host.Open(CNeoDatabase::kReadWritePermission, true), 0);
    CNeoDatabase parts;
    parts.SetFilePath(fFolder.File("parts.rwp"));
    parts.GetStream()->CreateFile();
    parts.NewDatabaseID();
    ASSERT_EQ(parts.Open(CNeoDatabase::kReadWritePermission, true), 0);
    ASSERT_TRUE(parts.Commit(false, 1, nullptr));

    EXPECT_EQ(host.GetDatabaseForClass(0), nullptr);
    host.SetDatabaseForClass(&parts, 0, false);
    EXPECT_EQ(host.GetDatabaseForClass(0), &parts);
    // Naming the host as its own parts database clears the link, so the getter answers null and
    // not the host.
    host.SetDatabaseForClass(&host, 0, false);
    EXPECT_EQ(host.GetDatabaseForClass(0), nullptr);
}
