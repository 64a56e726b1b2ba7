// Outside programs as oracles: Debian's EMBOSS test data must be recognised as the format each file
// is in, Biopython must read the same names, letters, qualities and features from those files, and
// EMBOSS seqret and Biopython must read back the letters and qualities of what we write. The tools
// and data are installed by scripts/install-deps.sh, so a missing one fails the test.
#include "FormatTestSupport.h"
#include "Main/ContigModel/tests/ToolRunner.h"
#include "Main/FileFormats/Formats/FormatDump.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/ReadseqEngine.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <regex>
#include <sstream>

using namespace FormatTest;

namespace {

// Both folders end in a slash because file names are joined to them by plain string addition.
const std::string kData = "/usr/share/EMBOSS/test/data/";
const std::string kGenBank = "/usr/share/EMBOSS/test/genbank/";

std::string OracleScript()
{
    return std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/tests/read_with_biopython.py";
}

// The common form in which our reading and Biopython's are compared. Qualities stay as text, and a
// feature is one string of key, span and qualifiers separated by tabs.
struct DumpedItem {
    std::string name, bases, qualities;
    std::vector<std::string> features;
};

// Reads lines of a key, a tab and a value. An "item" line opens a new entry and the lines after it
// fill that entry; lines before the first item and unknown keys are passed over.
std::vector<DumpedItem> ParseDump(const std::string& text)
{
    std::vector<DumpedItem> items;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The split is at the first tab alone, because a feature's value contains tabs of its own.
        // A line without a tab is all key, with an empty value.
        const std::size_t tab = line.find('\t');
        const std::string key = line.substr(0, tab), value = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (key == "item")
            items.push_back({value, {}, {}, {}});
        else if (items.empty())
            continue;
        else if (key == "bases")
            items.back().bases = value;
        else if (key == "qualities")
            items.back().qualities = value;
        else if (key == "feature")
            items.back().features.push_back(value);
    }
    return items;
}

// Runs the script on one file and parses what it prints. The format is passed by name, so
// Biopython doesn't have to recognise the file.
std::vector<DumpedItem> Biopython(const std::string& format, const std::string& path)
{
    int status = 0;
    const std::string output = ContigTest::RunTool({"/usr/bin/python3", OracleScript(), format, path}, &status);
    // This has to be an EXPECT, since ASSERT macros can't be used in a function that returns a
    // value. After a failure the output is still parsed, and callers check the number of items
    // before indexing.
    EXPECT_EQ(status, 0) << "Biopython could not read " << path;
    return ParseDump(output);
}

// Takes our import through the same text dump and parser as the script's output, so a difference
// between the two lists comes from the reading and not from how it is presented.
std::vector<DumpedItem> Ours(const std::string& path)
{
    CAlignmentDataList items;
    const std::string format = ImportForDump(path, items);
    return ParseDump(DumpItems(items, format));
}

// EMBL titles are the rest of the ID line; Biopython's name is its first word.
std::string FirstWord(const std::string& name)
{
    // Cuts at the first semicolon or space, whichever comes first, so "X1; SV 1" gives "X1". With
    // neither present, find_first_of returns npos and the whole name is kept.
    return name.substr(0, name.find_first_of("; "));
}

// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores.
struct RecognitionCase {
    const char* name;
    std::string path;
    std::string format;
};

class RecognitionTest : public testing::TestWithParam<RecognitionCase> {
protected:
    void SetUp() override { BuildFileFormatRegistry(); }
};

TEST_P(RecognitionTest, FindsTheFormat)
{
    StdFile file(GetParam().path);
    FormatHandle format = FindFormatForFile(file);
    // Must stop the test on an empty handle, because the next line reads through it.
    ASSERT_TRUE(format) << GetParam().path;
    EXPECT_EQ(FormatDisplayName(format->GetFileType()), GetParam().format);
}

// Several files may lead to one format: NBRF and PIR share a reader, and so do the four FASTQ
// files despite their different quality encodings. The closing lambda names each test after its
// case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    EmbossTestData, RecognitionTest,
    testing::Values(RecognitionCase{"Embl", kData + "dna.embl", "CEMBLFileFormat"},
                    RecognitionCase{"EmblWithFeatures", kData + "emblfeat.embl", "CEMBLFileFormat"},
                    RecognitionCase{"GenBank", kData + "dna.genbank", "CGenBankFileFormat"},
                    RecognitionCase{"GenBankDivision", kGenBank + "gbpri1.seq", "CGenBankFileFormat"},
                    RecognitionCase{"Gcg", kData + "dna.gcg", "CGCGFileFormat"},
                    RecognitionCase{"Ig", kData + "dna.ig", "CIGFileFormat"},
                    RecognitionCase{"Nbrf", kData + "dna.nbrf", "CNBRFFileFormat"},
                    RecognitionCase{"Pir", kData + "cchu.pir", "CNBRFFileFormat"},
                    RecognitionCase{"Fasta", kData + "dna.fasta", "CPearsonFileFormat"},
                    RecognitionCase{"FastaWithGaps", kData + "dnagap.fasta", "CPearsonFileFormat"},
                    // MSF is written only; its header looks like GCG's to the text recognizer.
                    RecognitionCase{"Msf", kData + "dna.msf", "CGCGFileFormat"},
                    RecognitionCase{"FastqSanger", kData + "fastqall.sanger", "FastqFileFormat"},
                    RecognitionCase{"FastqIllumina", kData + "fastqall.illumina13", "FastqFileFormat"},
                    RecognitionCase{"FastqSolexa", kData + "fastqall.solexa", "FastqFileFormat"},
                    RecognitionCase{"FastqNumeric", kData + "intall.fastq", "FastqFileFormat"}),
    [](const testing::TestParamInfo<RecognitionCase>& info) { return info.param.name; });

// The format name is for Biopython and for choosing the EMBL name rule; our own reader is given
// just the path.
struct OracleCase {
    const char* name;
    std::string path;
    std::string biopythonFormat;
};

class BiopythonReadsTheSameTest : public testing::TestWithParam<OracleCase> {
protected:
    void SetUp() override { BuildFileFormatRegistry(); }
};

TEST_P(BiopythonReadsTheSameTest, NamesLettersAndQualities)
{
    const std::vector<DumpedItem> expected = Biopython(GetParam().biopythonFormat, GetParam().path);
    const std::vector<DumpedItem> ours = Ours(GetParam().path);
    ASSERT_EQ(ours.size(), expected.size());
    // Two empty lists would pass the size check and skip the loop, so an import that finds nothing
    // on both sides is caught here.
    ASSERT_FALSE(ours.empty());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const bool embl = GetParam().biopythonFormat == "embl";
        EXPECT_EQ(embl ? FirstWord(ours[i].name) : ours[i].name, expected[i].name);
        EXPECT_EQ(ours[i].bases, expected[i].bases);
        // For FASTQ this also checks the quality encoding. Biopython is told which of the three
        // variants it is reading, while ours has to reach the same numbers from the file alone.
        EXPECT_EQ(ours[i].qualities, expected[i].qualities);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EmbossTestData, BiopythonReadsTheSameTest,
    testing::Values(OracleCase{"Fasta", kData + "dna.fasta", "fasta"},
                    OracleCase{"FastaAmbiguous", kData + "ambignuc.fasta", "fasta"},
                    OracleCase{"GenBank", kData + "dna.genbank", "genbank"},
                    OracleCase{"GenBankNineEntries", kGenBank + "gbbct1.seq", "genbank"},
                    OracleCase{"GenBankPrimates", kGenBank + "gbpri1.seq", "genbank"},
                    OracleCase{"Embl", kData + "dna.embl", "embl"},
                    OracleCase{"FastqSanger", kData + "fastqall.sanger", "fastq"},
                    OracleCase{"FastqIllumina", kData + "fastqall.illumina13", "fastq-illumina"},
                    OracleCase{"FastqSolexa", kData + "fastqall.solexa", "fastq-solexa"}),
    [](const testing::TestParamInfo<OracleCase>& info) { return info.param.name; });

// The span of a location text: its smallest and largest numbers.
std::string Span(const std::string& location)
{
    // Static, so the expression is compiled once and not for each feature.
    static const std::regex number("[0-9]+");
    // The starting values give way to the first number found. "join(12..40,55..90)" gives
    // "12..90", so strand and inner breaks take no part in the comparison; a text without digits
    // would give LONG_MAX followed by "..0".
    long low = LONG_MAX, high = 0;
    for (auto it = std::sregex_iterator(location.begin(), location.end(), number); it != std::sregex_iterator(); ++it) {
        const long value = std::stol(it->str());
        low = std::min(low, value);
        high = std::max(high, value);
    }
    return std::to_string(low) + ".." + std::to_string(high);
}

// Calls the Readseq engine directly instead of importing, because the comparison needs the feature
// records as they are read, before they become alignment items.
TEST(BiopythonReadsTheSameFeatures, GenBankFeatureTables)
{
    for (const std::string& path : {kGenBank + "gbvrt.seq", kGenBank + "gbbct1.seq", kGenBank + "gbrod1.seq"}) {
        SCOPED_TRACE(path);
        const std::vector<DumpedItem> expected = Biopython("genbank", path);
        StdFile file(path);
        int skip = 0;
        // The guess and the read work on the same open file, and skip is handed from one to the
        // other, so this call has to come first.
        ASSERT_EQ(GuessReadseqFormat(file, skip), Readseq::kGenBank);
        std::vector<ReadseqSequence> sequences;
        ASSERT_EQ(ReadseqReadAllSequences(file, skip, Readseq::kGenBank, sequences), 0);
        ASSERT_EQ(sequences.size(), expected.size());
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            std::vector<std::string> ours;
            for (const FeatureImportRecord& record : sequences[i].features) {
                std::string values;
                // Qualifiers are joined as name=value with semicolons between them and none at the
                // end, for example "gene=abc;codon_start=1". Their order counts, since the result
                // is compared as one string.
                for (const auto& [name, value] : record.qualifiers)
                    values += (values.empty() ? "" : ";") + name + "=" + value;
                // Has the same three tab-separated fields that ParseDump leaves in a feature's
                // value, so the two lists can be compared directly.
                ours.push_back(record.key + "\t" + Span(record.location) + "\t" + values);
            }
            EXPECT_EQ(ours, expected[i].features) << sequences[i].title;
        }
    }
}

// What we write, read back by EMBOSS seqret as FASTA letters.
struct WriteCase {
    // The type is the four-character code of our writer, and seqretFormat is the name put before
    // the path so that seqret reads the file as that format without guessing.
    const char* name;
    std::string type;
    std::string seqretFormat;
};

class SeqretReadsWhatWeWriteTest : public testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override { BuildFileFormatRegistry(); }
    ScratchFolder folder;
};

TEST_P(SeqretReadsWhatWeWriteTest, SameLetters)
{
    const std::string source = folder / "in.fa";
    // The ambiguity codes R, Y, K, M and N are included so that a writer which drops or replaces
    // them is noticed.
    const std::string letters = "ACGTTGCAAGGCTTAACCGGTTAAACGTRYKMNACGTACGTTTTGGGCCCAAATTTGGGCCCATATATGCGCATNNNACGT"
                                "ACGTACGTACGTACGTTTACCAAGGGTTTAACCCGGGTTT";
    WriteFile(source, ">read_one first read\n" + letters + "\n>read_two\nGATTACA\n");
    const std::string out = folder / ("out." + std::string(GetParam().name));
    ConvertFile(source, out, GetParam().type);
    int status = 0;
    const std::string text = ContigTest::RunTool(
        {"seqret", "-sequence", GetParam().seqretFormat + "::" + out, "-outseq", "stdout", "-osformat2", "fasta",
         "-auto"},
        &status);
    EXPECT_EQ(status, 0) << ReadFile(out);
    const std::string read = ContigTest::FastaLetters(text);
    // The letters of both reads come back as one string, which is why the second read is added to
    // the first. Names aren't compared here.
    EXPECT_EQ(read, letters + "GATTACA") << ReadFile(out);
}

// The case names also serve as the extension of the output file, since the test builds "out." plus
// the name.
INSTANTIATE_TEST_SUITE_P(Emboss, SeqretReadsWhatWeWriteTest,
                         testing::Values(WriteCase{"fasta", "PRSN", "fasta"}, WriteCase{"genbank", "GNBK", "genbank"},
                                         WriteCase{"embl", "EMBL", "embl"}, WriteCase{"nbrf", "NBRF", "nbrf"},
                                         WriteCase{"ig", "_IG_", "ig"}, WriteCase{"gcg", "_GCG", "gcg"}),
                         [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST(BiopythonReadsWhatWeWrite, FastaWithQualitiesGenBankAndEmbl)
{
    BuildFileFormatRegistry();
    ScratchFolder folder;
    // In the Sanger encoding a quality is the character code minus 33: "I" is 40, "!" is 0 and "+"
    // is 10. The N has quality 0, and the second read's marks stand for 2, 4, 5 and 7.
    WriteFile(folder / "reads.fq", "@r1 one\nACGTNACGTA\n+\nIIII!+5?@I\n@r2\nGGCC\n+\n#%&(\n");
    const std::vector<DumpedItem> source = Ours(folder / "reads.fq");
    // The loop and the checks below index both reads directly, so a wrong count has to end the
    // test here.
    ASSERT_EQ(source.size(), 2u);
    ConvertFile(folder / "reads.fq", folder / "reads.fa", "PRSQ");
    // The path given is that of the FASTA file, yet letters and qualities are both expected back,
    // so the quality file written with it must match it read for read.
    const std::vector<DumpedItem> qual = Biopython("qual", folder / "reads.fa");
    ASSERT_EQ(qual.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(qual[i].name, source[i].name);
        EXPECT_EQ(qual[i].bases, source[i].bases);
        EXPECT_EQ(qual[i].qualities, source[i].qualities);
    }
    // For these two formats the letters alone are compared, not the names or qualities. The
    // Biopython format name doubles as the file extension.
    for (const auto& [type, format] : {std::pair{"GNBK", "genbank"}, std::pair{"EMBL", "embl"}}) {
        const std::string out = folder / (std::string("reads.") + format);
        ConvertFile(folder / "reads.fq", out, type);
        const std::vector<DumpedItem> read = Biopython(format, out);
        ASSERT_EQ(read.size(), 2u) << ReadFile(out);
        EXPECT_EQ(read[0].bases, source[0].bases);
        EXPECT_EQ(read[1].bases, source[1].bases);
    }
}

// Our MSF export reads back through our own reader row by row, each with its name and its
// columns, not as one GCG sequence of names and letters run together ("NAMNNMSNM..."); Biopython
// and EMBOSS seqret read the same rows.
TEST(MsfReadsBack, ThroughOursBiopythonAndSeqret)
{
    BuildFileFormatRegistry();
    ScratchFolder folder;
    auto contig = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    // The first row has 30 + 13 + 30 = 73 letters from column 0 and the second has 16 from column
    // 60. They overlap in 13 columns and make the contig 76 columns wide.
    auto first = Fragment(std::string(30, 'A') + "CGTACGTACGTAC" + std::string(30, 'G'), "r1");
    auto second = Fragment("GT:CAAGGTTACCAGT", "long.name");
    // The offset has to be in place before the contig's length is worked out below, or the width
    // would not be 76.
    second->SetOffset(60);
    contig->AppendChild(first.Get(), false, true);
    contig->AppendChild(second.Get(), false, true);
    contig->RecomputeContigLength();
    // Gives the contig bases of its own, one A per column. The rows expected below are the two
    // fragments, so a consensus written as a third row would fail the size check.
    const std::vector<std::uint8_t> consensus = Encode(std::string(contig->GetLength(false), 'A'));
    contig->WriteBases(consensus.data(), 0, std::int32_t(consensus.size()), false);
    CAlignmentList items{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(contig.Get()))};
    const std::string path = folder / "rows.msf";
    ExportItemsAs(GetImportExportState(), path, items, FourCC("_MSF"));

    const std::size_t width = std::size_t(contig->GetLength(false));
    const std::string firstRow = std::string(30, 'A') + "CGTACGTACGTAC" + std::string(30, 'G');
    // Both rows are filled to the full width: "r1" gets three gaps at its end and the second row
    // 60 at its start. The colon inside the second fragment becomes a hyphen, and the dot in its
    // name an underscore.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"r1", firstRow + std::string(width - firstRow.size(), '-')},
        {"long_name", std::string(60, '-') + "GT-CAAGGTTACCAGT"}};
    const std::vector<DumpedItem> ours = Ours(path);
    const std::vector<DumpedItem> biopython = Biopython("msf", path);
    // Both readings go through the same checks by pointer, which avoids copying the lists.
    for (const auto* read : {&ours, &biopython}) {
        ASSERT_EQ(read->size(), expected.size()) << ReadFile(path);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ((*read)[i].name, expected[i].first);
            EXPECT_EQ((*read)[i].bases, expected[i].second) << ReadFile(path);
        }
    }
    int status = 0;
    const std::string text = ContigTest::RunTool(
        {"seqret", "-sequence", "msf::" + path, "-outseq", "stdout", "-osformat2", "fasta", "-auto"}, &status);
    EXPECT_EQ(status, 0) << ReadFile(path);
    EXPECT_NE(text.find(">long_name"), std::string::npos) << text;
    std::string letters = ContigTest::FastaLetters(text);
    // Gaps written as dots are turned into hyphens first, so the comparison is about columns and
    // not about which gap mark seqret prints.
    std::replace(letters.begin(), letters.end(), '.', '-');
    // The two rows follow each other in the output, so their joined letters, gaps included, must
    // equal the expected rows joined in the same order.
    EXPECT_EQ(letters, expected[0].second + expected[1].second) << text;
}

// FASTQ -> FASTA with a quality file -> back: letters and qualities survive our own round trip, in
// every writer that keeps them.
TEST(RoundTrip, FastqThroughFastaAndQualityFile)
{
    BuildFileFormatRegistry();
    ScratchFolder folder;
    // Both reads have as many marks as letters, 17 and 4, and the first covers qualities from 0 to
    // 40, so a shifted or cut quality list would show.
    WriteFile(folder / "reads.fq", "@r1 one\nACGTNACGTAACCGGTT\n+\nIIII!+5?@IIIIIIII\n@r2\nGGCC\n+\n#%&(\n");
    const std::vector<DumpedItem> source = Ours(folder / "reads.fq");
    ConvertFile(folder / "reads.fq", folder / "reads.fa", "PRSQ");
    // Just the FASTA path is passed, so the qualities compared below show that our reader also
    // picks up the quality file written with it.
    const std::vector<DumpedItem> again = Ours(folder / "reads.fa");
    ASSERT_EQ(again.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        EXPECT_EQ(again[i].name, source[i].name);
        EXPECT_EQ(again[i].bases, source[i].bases);
        EXPECT_EQ(again[i].qualities, source[i].qualities);
    }
    // These types are checked for their letters alone; names and qualities aren't compared. Each
    // output is recognised again from the file, since Ours takes no format.
    for (const char* type : {"GNBK", "EMBL", "_IG_", "NBRF", "ZKER", "FTCH"}) {
        SCOPED_TRACE(type);
        const std::string out = folder / (std::string("reads.") + type);
        ConvertFile(folder / "reads.fq", out, type);
        const std::vector<DumpedItem> read = Ours(out);
        // The file's text is shown on failure, and the test stops before reads 0 and 1 are
        // indexed.
        ASSERT_EQ(read.size(), source.size()) << ReadFile(out);
        EXPECT_EQ(read[0].bases, source[0].bases);
        EXPECT_EQ(read[1].bases, source[1].bases);
    }
}

} // namespace
