// Strider DNA and DGN files through the registry: recognition, round trip with dates and notes,
// and headers whose lengths run past the file.
#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Writes fragments as Strider files through the registered export format and reads them back
// through the import driver, checking the bytes in between. SetUp rebuilds the format lists first,
// since both Export and Import look formats up there. Export returns the file's bytes, so a test
// can inspect them or write an altered copy into the same scratch folder for Import or
// IdentifyFileType.
class StriderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearFormatLists();
        BuildFileFormatRegistry();
    }
    std::string Export(CPersistentAlignmentData& item, const std::string& name)
    {
        CAlignmentDataList items;
        items.Append(&item);
        FindExportFormat(FourCC("xDNA"))->ExportDataList(folder / name, items);
        return ReadFile(folder / name);
    }
    CAlignmentDataList Import(const std::string& name)
    {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), folder / name, items, nullptr, nullptr, 0);
        return items;
    }
    ScratchFolder folder;
};

} // namespace

TEST_F(StriderTest, RoundTripKeepsLettersNotesAndDates)
{
    auto plain = Fragment("ACGTACGT", "plain");
    const std::string note = "two\rlines";
    plain->SetNotes(note.data(), std::int32_t(note.size()));
    // Above 2147483647, so a date passed through a signed 32-bit value would not come back equal.
    plain->GetDBRecord()->SetCreationDate(3000000000u);
    plain->GetDBRecord()->SetModificationDate(3000000100u);
    const std::string bytes = Export(*plain, "plain.dna");
    // A header of 112 bytes, one byte for each of the 8 letters, then the note with its carriage
    // return unchanged.
    ASSERT_EQ(bytes.size(), 112u + 8 + note.size());
    EXPECT_EQ(bytes[1], 1);
    // The cast is needed because char may be signed, and the byte would then compare as -1.
    EXPECT_EQ(std::uint8_t(bytes[92]), 255);
    EXPECT_EQ(IdentifyFileType(folder / "plain.dna"), FourCC("xDNA")); // by its Finder type
    WriteFile(folder / "copy", bytes);                                  // by its contents
    // The copy has no Finder type to go by, and its contents are reported as 'xDGN' even though
    // the letters are plain.
    EXPECT_EQ(IdentifyFileType(folder / "copy"), FourCC("xDGN"));
    CAlignmentDataList back = Import("plain.dna");
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(Letters(*back.GetAt(1)), "ACGTACGT");
    EXPECT_EQ(back.GetAt(1)->GetNotes(), note);
    EXPECT_EQ(back.GetAt(1)->GetDBRecord()->GetCreationDate(), 3000000000u);
    EXPECT_EQ(back.GetAt(1)->GetDBRecord()->GetModificationDate(), 3000000100u);

    auto degenerate = Fragment("ACGNT", "dgn");
    const std::string dgn = Export(*degenerate, "dgn.dna");
    // The N changes the kind byte from 1 to 2; without notes the file ends right after its 5
    // letters.
    EXPECT_EQ(dgn[1], 2);
    EXPECT_EQ(dgn.size(), 112u + 5);
}

// A written file carries Strider's creator and the type of what it holds: a degenerate sequence
// used to go out as 'xDNA' with the application's creator.
TEST_F(StriderTest, WrittenFilesCarryTheStriderCreatorAndTheTypeOfTheirContents)
{
    // Lower case and an empty sequence still count as plain DNA, while an N or a gap makes the
    // file degenerate.
    const struct {
        const char* letters;
        std::uint32_t type;
    } cases[] = {{"ACGTacgt", FourCC("xDNA")}, {"", FourCC("xDNA")}, {"ACGNT", FourCC("xDGN")}, {"AC-GT", FourCC("xDGN")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        // Every round writes the same path, so the third case also shows 'xDGN' replacing the
        // 'xDNA' left by the second.
        auto item = Fragment(c.letters, "kind");
        (void)Export(*item, "kind.dna");
        EXPECT_EQ(GetFinderFileType(folder / "kind.dna"), c.type);
        EXPECT_EQ(GetFinderCreator(folder / "kind.dna"), FourCC("D@Sr"));
        EXPECT_EQ(IdentifyFileType(folder / "kind.dna"), c.type);
    }
}

TEST_F(StriderTest, DamagedHeadersAreRefused)
{
    auto plain = Fragment("ACGT", "p");
    std::string bytes = Export(*plain, "p.dna");
    std::string wrongKind = bytes;
    // The exports above write kinds 1 and 2; a 3 is not recognised, whatever the file's name ends
    // in.
    wrongKind[1] = 3;
    WriteFile(folder / "kind.dna", wrongKind);
    EXPECT_EQ(IdentifyFileType(folder / "kind.dna"), 0u);

    for (std::size_t offset : {std::size_t(28), std::size_t(96)}) {
        // A fresh copy each round, so that just one length is damaged at a time.
        std::string damaged = bytes;
        // As the top byte of a 32-bit length, 0x7F means at least 2130706432 bytes, far more than
        // this small file holds.
        damaged[offset] = char(0x7F); // a length of about 2 GiB
        WriteFile(folder / "long.dna", damaged);
        try {
            Import("long.dna");
            FAIL() << "a length past the end of the file must fail";
        } catch (const CException& failure) {
            EXPECT_EQ(failure.code, 10005);
        }
    }
}
