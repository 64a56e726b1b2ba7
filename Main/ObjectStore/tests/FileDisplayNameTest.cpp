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
    FSSpec specification{};
    ASSERT_EQ(FSSpecFromPOSIXPath(path, &specification), noErr);
    EXPECT_EQ(FileDisplayName(specification), "Répertoire des clones.rwp");
}

TEST(FileDisplayNameTest, AFileWithoutACatalogEntryIsNamedByItsShortName)
{
    NeoTemporaryFolder folder;
    FSSpec specification{};
    // Only the folder exists: the specification is filled in for creating the file.
    ASSERT_EQ(FSSpecFromPOSIXPath(folder.File("Caf\xC3\xA9 notes"), &specification), fnfErr);
    EXPECT_EQ(FileDisplayName(specification), "Caf\xC3\xA9 notes");
}
