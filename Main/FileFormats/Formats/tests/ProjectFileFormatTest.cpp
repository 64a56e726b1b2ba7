// Project files through the registry: a saved project's items come in as copies, found by name or
// chosen by type; a damaged project file is refused under its name.
#include "FormatTestSupport.h"
#include "Main/ContigModel/CProject.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Platform/Files.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Each test saves a small project into a scratch folder, imports that file through the shared
// import driver and looks at the list it fills. SetUp empties the format lists and builds them
// again before every test, and that has to happen before anything is identified or imported.
// SaveProject builds the file that both tests start from: one reads it back whole, the other flips
// bytes in it first.
class ProjectFileFormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearFormatLists();
        BuildFileFormatRegistry();
    }

    HXCounted<CPersistentAlignment> AddFragment(CProject& project, CPersistentAlignment& parent,
                                                const std::string& name, const std::string& letters)
    {
        HXCounted<CPersistentAlignment> fragment = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = Encode(letters);
        // The trim window is set to the whole read, so no letters are trimmed away: "GGTACCA" gets
        // start 0 and length 7.
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        parent.AppendChild(fragment.Get(), false, true);
        return fragment;
    }

    // A project of a contig with two reads and a loose read, saved as `name`.
    std::string SaveProject(const std::string& name)
    {
        HXCounted<CProject> project;
        NewProject(TheProjectFactory(), project, -1);
        CPersistentAlignment& root = *project->GetRootFolder();
        HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
        contig->Rename("Contig[0001]", false);
        root.AppendChild(contig.Get(), false, true);
        // The two reads hang under the contig and only "lone" hangs beside it in the root, which
        // is why the import is expected to list two items and not four.
        AddFragment(*project, *contig, "read-1", "ACGTACGTTT");
        AddFragment(*project, *contig, "read-2", "GGTACCA");
        AddFragment(*project, root, "lone", "TTTTGA");
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath(folder / name, &spec);
        // A fatal assertion cannot stand in a function that returns a value, so a failed save is
        // recorded here and the caller still gets the path.
        EXPECT_TRUE(project->GetDatabase()->Save(&spec));
        return folder / name;
    }

    ScratchFolder folder;
};

TEST_F(ProjectFileFormatTest, TheItemsOfASavedProjectComeInAsCopies)
{
    const std::string path = SaveProject("saved.rwp");
    EXPECT_EQ(IdentifyFileType(path), 0xA4355072u);
    // Once without a type (0) and once with the type just identified; both ways must give the same
    // items.
    for (const std::uint32_t type : {0u, 0xA4355072u}) {
        SCOPED_TRACE(type);
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, type);
        // Lists and children count from 1, so with two items the valid places are 1 and 2. The
        // assertion ends the test before a missing item is fetched.
        ASSERT_EQ(items.GetCount(), 2);
        CPersistentAlignmentData& contig = *items.GetAt(1);
        ASSERT_TRUE(contig.IsContig());
        // In the saved project the contig hung in the root folder; the copy has no parent but
        // keeps its own reads.
        EXPECT_EQ(contig.GetParent(), nullptr);
        ASSERT_EQ(contig.GetChildCount(), 2);
        EXPECT_EQ(contig.GetChildData(1)->GetNameString(), "read-1");
        EXPECT_EQ(Letters(*contig.GetChildData(2)), "GGTACCA");
        EXPECT_EQ(items.GetAt(2)->GetNameString(), "lone");
        EXPECT_EQ(Letters(*items.GetAt(2)), "TTTTGA");
    }
}

TEST_F(ProjectFileFormatTest, ADamagedProjectFileIsRefusedUnderItsName)
{
    const std::string saved = ReadFile(SaveProject("good.rwp"));
    std::string damaged = saved;
    // The first 256 bytes stay as saved; after them bytes 256, 263, 270 and so on are inverted.
    // Inverting always changes a byte, whatever its value was.
    for (std::size_t at = 256; at < damaged.size(); at += 7)
        damaged[at] = char(~damaged[at]);
    WriteFile(folder / "damaged.rwp", damaged);
    WriteFile(folder / "short.rwp", "not a project at all");
    for (const char* name : {"damaged.rwp", "short.rwp"}) {
        SCOPED_TRACE(name);
        CAlignmentDataList items;
        try {
            ImportFileIntoDataList(GetImportExportState(), folder / name, items, nullptr, nullptr, 0);
            // Unlike FAIL, this does not return, so the list is still checked below and the second
            // name still gets its turn.
            ADD_FAILURE() << "imported " << items.GetCount() << " items";
        } catch (const CException& error) {
            EXPECT_EQ(error.code, RecordCodes::kNotAProject);
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
        // A refused import must not leave items behind that were read before the damage was met.
        EXPECT_EQ(items.GetCount(), 0);
    }
}

} // namespace
