// The registry: every list holds the formats in registry order, and lookups by Finder type,
// signature and name find the formats the order says.
#include "Main/FileFormats/Formats/FormatRegistry.h"

#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Spells a key as its four characters, highest byte first. The byte 0xA4 is the section sign in
// Mac Roman and is replaced by the source file's own spelling of it, so that keys such as "§5Pr"
// compare equal to the literals below.
std::string Key(std::uint32_t key)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned char c = static_cast<unsigned char>(key >> shift);
        text += c == 0xA4 ? std::string("§") : std::string(1, char(c));
    }
    return text;
}

std::vector<std::string> Keys(const FormatList& list)
{
    std::vector<std::string> keys;
    for (const FormatListEntry& entry : list)
        keys.push_back(Key(entry.key));
    return keys;
}

class FormatRegistryTest : public testing::Test {
protected:
    void SetUp() override { BuildFileFormatRegistry(); }
    ScratchFolder folder;

    // Runs the lookup on a real file and gives the format's name and key joined by a colon, or
    // "none" for an empty handle. The key tells apart formats that could share a class.
    std::string FormatOf(const std::string& name, const std::string& bytes)
    {
        WriteFile(folder / name, bytes);
        StdFile file(folder / name);
        FormatHandle format = FindFormatForFile(file);
        return format ? FormatDisplayName(format->GetFileType()) + ":" + Key(format->GetFileType()) : "none";
    }
};

// Compares the lists in full, because lookups take the first match and so depend on the order. A
// new format has to be added here at its exact place in each list it joins. Lists differ by
// purpose: _MSF appears for export alone, while .afa and fast are import formats without export.
TEST_F(FormatRegistryTest, ListsKeepRegistryOrder)
{
    using Keys_ = std::vector<std::string>;
    EXPECT_EQ(Keys(TextImportList()),
              (Keys_{"_CAF", "CAF2", "CAF3", "_ACE", "SEQ_", "GTCH", ".cep", "PRSN", "PRSQ", "PRSA",
                     "PSAQ", "_PHD", "RDSQ", "ASCI", "OLSN", "GNBK", "NBRF", "EMBL", "_GCG", "FTCH",
                     "_IG_", "ZKER", "STRD", "!FMT", "UWPR", "VNTI", ".afa", "fast"}));
    EXPECT_EQ(Keys(BinaryImportList()),
              (Keys_{"ABI1", "DNA ", "NUCL", "ESD1", ".scf", "§5Pr", "§4Pr", "§3Pr", "xDNA", "xDGN"}));
    EXPECT_EQ(Keys(FinderTypeList()), (Keys_{"SEQ_", "DNA ", "NUCL", "§5Pr", "§4Pr", "§3Pr", "xDNA", "xDGN"}));
    EXPECT_EQ(Keys(ExtensionList()), (Keys_{"ABI1", "_CAF", "CAF2", "CAF3", "_ACE", "NUCL", ".cep", ".scf",
                                            "§5Pr", "§4Pr", "§3Pr", "UWPR", "VNTI", "fast"}));
    EXPECT_EQ(Keys(ExportList()),
              (Keys_{"AFDL", "CAF2", "CAF3", "GTCH", "_MSF", "PAUP", "NEXS", "PRSN", "PRSQ", "PRSA",
                     "PSAQ", "RDSQ", "ASCI", "OLSN", "GNBK", "NBRF", "EMBL", "_GCG", "FTCH", "PHL1",
                     "PHL3", "PHL4", "_IG_", "ZKER", "SCF2", "SCF3", "xDNA", "!FMT"}));
}

TEST_F(FormatRegistryTest, ExportTypesAndModes)
{
    // The type used to find an export format need not be the type given to the file: SCF3 writes
    // files of type .scf. GenBank export names no type of its own and returns 0.
    FormatHandle scf = FindExportFormat(FourCC("SCF3"));
    ASSERT_TRUE(scf);
    EXPECT_EQ(scf->GetExportFileType(), FourCC(".scf"));
    EXPECT_FALSE(scf->IsText());
    FormatHandle genBank = FindExportFormat(FourCC("GNBK"));
    ASSERT_TRUE(genBank);
    EXPECT_EQ(genBank->GetExportFileType(), 0u);
    EXPECT_TRUE(genBank->IsText());
    EXPECT_FALSE(FindExportFormat(FourCC("fast")));
    EXPECT_EQ(FindImportFormat(FourCC("_GCG"))->GetAmbiguitySetID(), 1006);
}

struct LookupCase {
    const char* name;
    std::string fileName;
    std::string bytes;
    std::string expected;
};

// The base is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FormatLookupTest : public FormatRegistryTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(FormatLookupTest, FindsTheFormatTheOrderSays)
{
    EXPECT_EQ(FormatOf(GetParam().fileName, GetParam().bytes), GetParam().expected);
}

// The length is given because a string built from the bare literal would stop at its first zero
// byte and be empty.
const std::string kBinaryTail("\0\0\0\0", 4);

INSTANTIATE_TEST_SUITE_P(
    FormatRegistry, FormatLookupTest,
    testing::Values(
        LookupCase{"AbiSignature", "x.bin", "ABIF" + kBinaryTail, "CABIFileFormat:ABI1"},
        LookupCase{"ScfSignature", "x.bin", ".scf" + kBinaryTail, "CSCFFileFormat:.scf"},
        LookupCase{"FastqByNameInCapitals", "READS.FASTQ", "not a read", "FastqFileFormat:fast"},
        LookupCase{"AceInTheMiddleOfTheName", "x.ace.txt", "AS 0 0\n", "CACEFileFormat:_ACE"},
        LookupCase{"CafByName", "x.caf", "Sequence : a\n", "CCAFFileFormat:_CAF"},
        LookupCase{"BinaryCafFoundByName", "x.caf", "\x01\x02" + kBinaryTail, "CCAFFileFormat:_CAF"},
        LookupCase{"UnknownBinary", "x.bin", "\x01\x02" + kBinaryTail, "none"},
        LookupCase{"TextNamedAsAbiTrace", "x.AB1", ">r1\nACGT\n", "CABIFileFormat:ABI1"},
        LookupCase{"TextNamedAsScfTrace", "x.scf", "ACGT\n", "CSCFFileFormat:.scf"},
        LookupCase{"ScfSignatureBeforeAbiName", "x.ab1", ".scf" + kBinaryTail, "CSCFFileFormat:.scf"},
        LookupCase{"RandomBytesWithoutZero", "x.gb", "\x8f\x03\x11\xfe\x7f\x02\x1b\x99\x05\x06", "none"},
        LookupCase{"ProjectByName", "p.rwp", kBinaryTail + "data", "CReadweaverFileFormat41:§5Pr"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// Files that hold no sequence add nothing and say why: an empty file of any name, text named as a
// trace, random bytes with no zero byte among them. Each used to come in as an item (of no bases,
// of the text's letters, or of random letters read as a Genentech sequence).
TEST_F(FormatRegistryTest, FilesThatHoldNoSequenceAreRefusedWithAReason)
{
    std::string random;
    // A fixed start value makes the same bytes on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition.
    std::uint32_t state = 11;
    while (random.size() < 3000) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte of the state and skips zeros, so the loop runs until 3,000 nonzero
        // bytes are gathered.
        if (const char byte = char(state >> 24); byte != 0)
            random.push_back(byte);
    }
    struct Case {
        const char* name;
        std::string bytes;
        std::int16_t code;
        const char* reason;
    };
    // Code 10021 marks a file for which no reader is used, being empty or unrecognised. Code 10005
    // comes from a trace reader that was chosen by the file's name and then could not read the
    // contents. Emptiness goes first: empty.ab1 gives 10021 and not 10005.
    const Case cases[] = {
        {"empty.ab1", "", 10021, "The file is empty"},
        {"empty.fasta", "", 10021, "The file is empty"},
        {"empty.gb", "", 10021, "The file is empty"},
        {"notes.ab1", "Run notes: lane 3 was weak.\nACGT\n", 10005, "ABI chromatogram file could not be read"},
        {"notes.scf", "ACGTACGT\n", 10005, "SCF file could not be read"},
        {"empty.caf", "", 10021, "The file is empty"},
        {"empty.fastq", "", 10021, "The file is empty"},
        {"rand.gb", random, 10021, "not in a format Readweaver reads"},
        {"rand.msf", random, 10021, "not in a format Readweaver reads"},
        {"rand.fa", random, 10021, "not in a format Readweaver reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder / c.name, c.bytes);
        // Declared outside the try block so that it can be checked after the exception: a refused
        // file must leave the list empty.
        CAlignmentDataList items;
        try {
            ImportFileIntoDataList(GetImportExportState(), folder / c.name, items, nullptr, nullptr, 0);
            // ADD_FAILURE records the failure and goes on, so one wrongly accepted file does not
            // hide the remaining cases. The trace above names the file concerned.
            ADD_FAILURE() << "imported " << items.GetCount() << " items";
        } catch (const CException& error) {
            EXPECT_EQ(error.code, c.code);
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
        EXPECT_EQ(items.GetCount(), 0);
    }
}

TEST_F(FormatRegistryTest, FinderTypeDecidesBeforeContents)
{
    // The name has no extension and the contents start like FASTA, so the Finder type is the one
    // thing pointing to "DNA ". It is set before the StdFile is made.
    WriteFile(folder / "genes", ">fasta looking\nACGT\n");
    SetFileTypeAndCreator(folder / "genes", FourCC("DNA "), 0);
    StdFile file(folder / "genes");
    FormatHandle format = FindFormatForFile(file);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetFileType(), FourCC("DNA "));
}

} // namespace
