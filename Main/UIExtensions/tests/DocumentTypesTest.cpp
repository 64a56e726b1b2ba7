// The standard document filters and the project tests, against real files with their types.
#include "Main/UIExtensions/DocumentTypes.h"

#include "Main/UIExtensions/tests/ScratchFolderTest.h"

#include <fstream>

namespace {

class DocumentTypesTest : public ScratchFolderTest {
protected:
    // Creates a one-byte file and returns its path. The temporary stream closes at the end of its
    // statement, so the file is complete before a type is put on it. Type 0 leaves the file
    // untyped.
    Path Make(const std::string& name, OSType type = 0)
    {
        const Path path = folder_ / name;
        std::ofstream(path.utf8()) << "x";
        if (type != 0)
            path.setFileType(type);
        return path;
    }
};

TEST_F(DocumentTypesTest, StandardFilters)
{
    const FileTypeFilter all = MakeAllDocumentsFilter();
    EXPECT_EQ(all.description, "All Documents");
    EXPECT_TRUE(ExtensionSetAccepts(all.extensions, "fasta"));
    EXPECT_TRUE(all.types.empty());

    const FileTypeFilter projects = MakeProjectsFilter();
    EXPECT_EQ(projects.description, "Readweaver Projects");
    EXPECT_EQ(projects.extensions, (std::set<std::string>{"rwp"}));
    EXPECT_EQ(projects.types.size(), 3u);
    // The literal is split because 4 is a hex digit: in one piece the \xA4 escape would swallow
    // it.
    EXPECT_TRUE(TypeSetAccepts(projects.types, FOUR_CHAR_CODE("\xA4" "4Pr")));
    EXPECT_FALSE(TypeSetAccepts(projects.types, FOUR_CHAR_CODE("\xA4" "3Pr")));
    EXPECT_FALSE(ExtensionSetAccepts(projects.extensions, "RWP")); // callers lower-case first

    const FileTypeFilter files = MakeProjectFilesFilter();
    EXPECT_EQ(files.description, "Readweaver Project Files");
    EXPECT_EQ(files.types, (std::set<OSType>{kProjectType}));
    // "****" in a type set is a wildcard, so TEXT passes without being listed.
    EXPECT_TRUE(TypeSetAccepts({FOUR_CHAR_CODE("****")}, FOUR_CHAR_CODE("TEXT")));
    EXPECT_EQ(LowerCaseCopy("Notes.RWP"), "notes.rwp");
    EXPECT_TRUE(IsOwnDocumentType(FOUR_CHAR_CODE("REnz")));
    EXPECT_TRUE(IsOwnDocumentType(FOUR_CHAR_CODE("\xA4" "Vct")));
    EXPECT_FALSE(IsOwnDocumentType(FOUR_CHAR_CODE("TEXT")));
}

TEST_F(DocumentTypesTest, ProjectPaths)
{
    // Either sign is enough. a.rwp counts by extension despite its TEXT type, and noextension by
    // type alone. The whole extension must match, so d.rwp3 fails, and a bare "rwp" has no dot and
    // therefore no extension. Unlike the plain set lookup above, this test ignores case.
    const struct {
        const char* name;
        OSType type;
        bool project;
    } cases[] = {
        {"a.rwp", FOUR_CHAR_CODE("TEXT"), true},  {"b.RWP", 0, true},
        {"c.Rwp", 0, true},                       {"d.rwp3", 0, false},
        {"rwp", 0, false},                        {"noextension", FOUR_CHAR_CODE("\xA4" "5Pr"), true},
        {"other.fasta", FOUR_CHAR_CODE("TEXT"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProjectFilePath(Make(c.name, c.type)), c.project) << c.name;
    EXPECT_FALSE(IsProjectFilePath(folder_ / "missing.fasta")); // no such file: no exception
}

} // namespace
