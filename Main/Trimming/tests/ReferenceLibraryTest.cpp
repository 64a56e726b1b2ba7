// The reference library over real folders: which segment a candidate's name says, the segment
// folder loaded once per segment, hidden files skipped, and files that are not one record with
// letters named as failed while the others load.
#include "Main/Trimming/ReferenceLibrary.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder of its own under the system's temporary folder, so segment
// folders written by one test are never seen by the next.
class ReferenceFolders : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final letters over the X's in place, so it needs a writable buffer,
        // and root can be taken from pattern only afterwards.
        std::string pattern = (fs::temp_directory_path() / "rwreflib.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // Sorted, so that the expected lists do not depend on the order in which a folder is read. The
    // list counts from 1, hence the loop up to and including GetCount().
    static std::vector<std::string> Names(CAlignmentList& list)
    {
        std::vector<std::string> names;
        for (std::int32_t k = 1; k <= list.GetCount(); ++k)
            names.push_back(list.GetAt(k)->GetData()->GetNameString());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path root;
};

} // namespace

TEST(ReferenceSegments, FromTheCandidatesName)
{
    struct Case {
        const char* name;
        char segment; // 0: no segment, '!': an illegal one
    };
    // In the rows with a dash, the character before the first dash decides: "x0-1_2" is illegal
    // for its '0' although "_2" follows. Without a dash it is the character after the underscore,
    // so "abc_15" gives '1', not '5'. Nothing in that place, as in "-abc" or "abc_", means no
    // segment, while '0' and '9' are refused.
    const Case cases[] = {
        {"211716c1_9_2-f3f.24-30", '2'}, {"2111716c1_2", '2'}, {"abc_15", '1'}, {"abc", 0},
        {"abc_", 0},                     {"-abc", 0},          {"x9-1", '!'},   {"abc_0", '!'},
        {"x0-1_2", '!'},                 {"read8-", '8'},
    };
    for (const Case& c : cases) {
        if (c.segment == 0)
            EXPECT_THROW(QrvReferenceLibrary::GetSegmentId(c.name), NoSegmentInNameException) << c.name;
        else if (c.segment == '!')
            EXPECT_THROW(QrvReferenceLibrary::GetSegmentId(c.name), IllegalSegmentException) << c.name;
        else
            EXPECT_EQ(QrvReferenceLibrary::GetSegmentId(c.name), c.segment) << c.name;
    }
}

TEST_F(ReferenceFolders, LoadsEachSegmentOnceAndReportsTheFilesThatFail)
{
    Write("2/alpha.fasta", ">alpha first reference\nACGT-ACGT\nAC\n");
    Write("2/beta", ">beta\nGGGG\n");
    Write("2/.hidden", "not fasta at all");
    // Three ways to fail: two records in one file, no record at all, and a title without letters.
    Write("2/two.fasta", ">one\nACGT\n>two\nACGT\n");
    Write("2/empty.fasta", "");
    Write("2/titleonly.fasta", ">lonely\n");
    Write("3/gamma.fa", ">gamma\nTTTT\n");
    QrvReferenceLibrary library(nullptr, root.string());
    library.LoadSegmentFor("211716c1_9_2-f3f.24-30");
    EXPECT_EQ(Names(library.GetReferences()), (std::vector<std::string>{"alpha", "beta"}));
    std::vector<std::string> failed = library.GetFailedFiles();
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed, (std::vector<std::string>{"empty.fasta", "titleonly.fasta", "two.fasta"}));
    for (std::int32_t k = 1; k <= library.GetReferences().GetCount(); ++k) {
        CPersistentAlignment& item = *library.GetReferences().GetAt(k);
        EXPECT_TRUE(item.GetData()->IsReferenceSequence());
        if (item.GetData()->GetNameString() == "alpha") {
            // Counted over both lines of letters: 4 + 1 + 4 + 2 = 11. The title was split at its
            // first space into name and notes.
            EXPECT_EQ(item.GetData()->GetLength(false), 11) << "the gap counts";
            EXPECT_EQ(item.GetData()->GetNotes(), "first reference");
        }
    }
    EXPECT_EQ(library.LoadCount(), 1);

    library.LoadSegmentFor("2111716c1_2");
    EXPECT_EQ(library.LoadCount(), 1) << "the same segment is not read again";
    // A new segment replaces the references and also clears the failed files of the one before.
    library.LoadSegmentFor("abc_3");
    EXPECT_EQ(library.LoadCount(), 2);
    EXPECT_EQ(Names(library.GetReferences()), std::vector<std::string>{"gamma"});
    EXPECT_TRUE(library.GetFailedFiles().empty());

    // An illegal segment is refused before the loaded list is touched, whereas the missing folder
    // of segment 5 below leaves the list empty.
    EXPECT_THROW(library.LoadSegmentFor("abc_0"), IllegalSegmentException);
    EXPECT_EQ(Names(library.GetReferences()), std::vector<std::string>{"gamma"}) << "nothing changed";
    try {
        library.LoadSegmentFor("abc_5");
        ADD_FAILURE() << "a missing folder loaded";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "Folder does not exist");
    }
    EXPECT_EQ(library.GetReferences().GetCount(), 0);
    EXPECT_EQ(library.GetSegmentFolder("q_5"), (root / "5").string());
}
