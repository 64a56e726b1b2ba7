// Display names of files.
#include "Main/ObjectStore/FileDisplayName.h"
#include "NeoTestDatabase.h"

#include "Platform/Files.h"

#include <gtest/gtest.h>

TEST(FileDisplayNameTest, AnExistingFileIsNamedByItsCatalogName)
{
    NeoTemporaryFolder folder;
    const std::string path = folder.File("Répertoire des clones.rwp");
    NeoWriteWholeFile(path, {1, 2, 3});
    FSSpec fsSpec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(path, &fsSpec), noErr);
    EXPECT_EQ(FileDisplayName(fsSpec), "Répertoire des clones.rwp");
}

TEST(FileDisplayNameTest, AFileWithoutACatalogEntryIsNamedByItsShortName)
{
    NeoTemporaryFolder folder;
    FSSpec fsSpec{};
    // Only the folder exists: the fsSpec is filled in for creating the file.
    ASSERT_EQ(FSSpecFromPOSIXPath(folder.File("Caf\xC3\xA9 notes"), &fsSpec), fnfErr);
    EXPECT_EQ(FileDisplayName(fsSpec), "Caf\xC3\xA9 notes");
}
