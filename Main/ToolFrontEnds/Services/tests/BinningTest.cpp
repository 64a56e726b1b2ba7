// Barcode files and binning by barcode on small files made in the test: the file grammar and its
// checks with their exact texts, the nearest-barcode rule, and the bin files of single and paired
// FASTA and FASTQ reads.
#include "Main/ToolFrontEnds/Services/Binning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Owns one folder for the length of a test: the constructor makes it before anything is written,
// and the destructor deletes it with all it holds, so a path from Write is of no use once its
// Scratch is gone. The unique part of the name keeps two live objects from sharing files.
struct Scratch {
    fs::path folder = fs::temp_directory_path() / ("rw-bins-" + Path::uniqueName().utf8());
    Scratch() { fs::create_directories(folder); }
    ~Scratch() { fs::remove_all(folder); }
    Path Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps line ends exactly as given, which the cases with "\r\n" and a lone
        // "\r" depend on. The unnamed stream closes at the end of this statement, so the text is
        // on disk before the path is returned.
        std::ofstream(folder / name, std::ios::binary) << text;
        return Path((folder / name).string());
    }
    std::string Read(const std::string& name) const
    {
        // A file that does not exist reads as an empty string, so a missing bin file shows up as a
        // text mismatch, not as an exception.
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

struct BarcodeCase {
    const char* name;
    std::string text;
    std::string error; // empty: loads
    // Expected in file order; compared only when error is empty.
    std::vector<BarcodeRecord> records;
};

class BarcodeFiles : public testing::TestWithParam<BarcodeCase> { };

TEST_P(BarcodeFiles, LoadOrFailWithTheUsersText)
{
    Scratch scratch;
    const Path file = scratch.Write("barcodes.txt", GetParam().text);
    if (GetParam().error.empty()) {
        EXPECT_EQ(loadBarcodes(file), GetParam().records);
        return;
    }
    try {
        (void)loadBarcodes(file);
        // ADD_FAILURE does not throw, so a file that loads is reported here and never reaches the
        // handler. An exception of another type passes the handler and fails the test through the
        // framework.
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
}

// Shared by the cases where no complete pair of columns is found: no tab, an empty column, or
// nothing but comments and blank lines. A file of zero bytes has its own text.
const std::string kInvalid = "Invalid barcode file format. The file must have 2 columns separated by a tab. Check for extra tabs.";

// A MID runs up to the next tab, line ends included: "S0\nS1\tACGT" gives the MID "S0\nS1", while
// "S01 ACGT" has no tab to end at and is invalid. The barcode runs to the line end, so "AC\tGT"
// keeps its tab and fails as an illegal character. Barcodes are compared after upper-casing (acgt
// equals ACGT), MIDs by exact case (S1 and s1 load together). The name of each case becomes part
// of the test name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, BarcodeFiles,
    testing::Values(
        BarcodeCase{"TwoRecordsUpperCased", "S01\tacgt\nS02\tCCGG\n", "", {{"S01", "ACGT"}, {"S02", "CCGG"}}},
        BarcodeCase{"CommentsAndCrLfAndNoLastLineEnd", "# plate 1\r\nS1\tAC\r\n\r\ns1\tGT", "", {{"S1", "AC"}, {"s1", "GT"}}},
        BarcodeCase{"LoneCarriageReturns", "A\tAC\rB\tGT\r", "", {{"A", "AC"}, {"B", "GT"}}},
        BarcodeCase{"EmptyFile", "", "Empty barcodes file.", {}},
        BarcodeCase{"OnlyCommentsAndBlankLines", "# a\n\n# b\n", kInvalid, {}},
        BarcodeCase{"NoTab", "S01 ACGT\n", kInvalid, {}},
        BarcodeCase{"EmptyBarcode", "S01\t\n", kInvalid, {}},
        BarcodeCase{"EmptyMid", "\tACGT\n", kInvalid, {}},
        BarcodeCase{"IllegalBase", "S01\tACGN\n", "S01 barcode contains illegal characters. Check for extra tabs.", {}},
        BarcodeCase{"SecondTabStaysInTheBarcode", "S01\tAC\tGT\n", "S01 barcode contains illegal characters. Check for extra tabs.", {}},
        BarcodeCase{"DifferentLengths", "S01\tACGT\nS02\tACG\n", "Different length barcodes found.", {}},
        BarcodeCase{"ColonInMid", "S:1\tACGT\n", "\"S:1\" contains illegal characters.", {}},
        BarcodeCase{"MidOf101", std::string(101, 'm') + "\tACGT\n", "MID must not exceed 100 characters.", {}},
        BarcodeCase{"MidOf100", std::string(100, 'm') + "\tACGT\n", "", {{std::string(100, 'm'), "ACGT"}}},
        BarcodeCase{"DuplicateBarcodesAnyCase", "S1\tacgt\nS2\tACGT\n", "Duplicate barcodes found.", {}},
        BarcodeCase{"DuplicateMids", "S1\tACGT\nS1\tCCCC\n", "Duplicate MIDs found.", {}},
        BarcodeCase{"ALineWithoutTabJoinsTheNextMid", "S0\nS1\tACGT\n", "", {{"S0\nS1", "ACGT"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is the index of the barcode in the list, or -1 for no bin.
TEST(BarcodeRule, NearestBarcodeWithAtMostFourMismatchesAndNoTie)
{
    const std::vector<BarcodeRecord> two = {{"A", "AAAA"}, {"C", "CCCC"}};
    // The first four bases, AAAC, differ from AAAA in one place and from CCCC in three, so index 0
    // wins.
    EXPECT_EQ(FindBarcodeBin(two, "AAACGG\n"), 0) << "one mismatch";
    EXPECT_EQ(FindBarcodeBin(two, "aaaaG\n"), 0) << "lower case matches";
    // The line end does not count as a base: four bases would leave nothing once a four-base
    // barcode is cut off.
    EXPECT_EQ(FindBarcodeBin(two, "AAAA\n"), -1) << "a read no longer than its barcode";
    const std::vector<BarcodeRecord> tied = {{"X", "AAAC"}, {"Y", "AACA"}};
    // AAAA is one mismatch away from both AAAC and AACA, and list order does not break the tie.
    EXPECT_EQ(FindBarcodeBin(tied, "AAAAGG"), -1) << "a tie matches nothing";
    const std::vector<BarcodeRecord> six = {{"X", "AAAAAA"}};
    // Only the first six bases are compared: ACCCCC has five mismatches against AAAAAA, and AACCCC
    // below has four, the last count accepted.
    EXPECT_EQ(FindBarcodeBin(six, "ACCCCCG"), -1) << "five mismatches";
    EXPECT_EQ(FindBarcodeBin(six, "AACCCCG"), 0) << "four mismatches";
}

// The members are initialised in the order declared, so scratch must stay first: the other paths
// are made from its folder. Each test gets a fresh fixture. The bins folder is only named here,
// not created.
class Binning : public testing::Test {
protected:
    Scratch scratch;
    Path barcodes = scratch.Write("barcodes.txt", "S01\tAAAA\nS02\tCCCC\nS03\tGGGG\n");
    Path bins = Path((scratch.folder / "bins").string());
    bool cancelled = false;
};

TEST_F(Binning, FastqReadsLoseTheirBarcodeInSequenceAndQuality)
{
    // Read c, TTTTTTTT, has four mismatches against each of the three barcodes, a tie, so it is
    // the unmatched one. Read d has one base more than its barcode and no last line end.
    const Path reads = scratch.Write("r.fq", "@a\nAAAAACGT\n+\nIIIIABCD\n@b\nCCCCTT\n+\nIIIIEF\n@c\nTTTTTTTT\n+\nIIIIIIII\n@d\nAAAAG\n+\nIIIIJ");
    // An empty second Path means single-end reads; the last member is the flag for pairs held in
    // one file.
    const Bins result = binReadsByBarcode(bins, ReadsInput{reads, Path(), false}, barcodes, cancelled);
    EXPECT_EQ(scratch.Read("bins/1/S01.fq"), "@a\nACGT\n+\nABCD\n@d\nG\n+\nJ\n") << "a last record without a line end gets one";
    EXPECT_EQ(scratch.Read("bins/1/S02.fq"), "@b\nTT\n+\nEF\n");
    EXPECT_FALSE(fs::exists(scratch.folder / "bins/1/S03.fq")) << "an empty bin has no file";
    EXPECT_EQ(result.totalCount(), 4);
    EXPECT_EQ(result.unmatchedCount(), 1);
    // The summaries keep the empty bin S03, which the walk below passes over.
    ASSERT_EQ(result.summaries().size(), 3u);
    // Walking moves the current bin, so it is done on a copy; result still stands at S01 for the
    // last check.
    Bins walk = result;
    std::vector<std::string> progress;
    for (; walk.hasCurrent(); walk.next())
        progress.push_back(walk.progressText());
    EXPECT_EQ(progress, (std::vector<std::string>{"Processing bin S01 (barcode 1 of 3)...", "Processing bin S02 (barcode 2 of 3)..."}));
    EXPECT_EQ(result.currentReads().firstReadsFile.utf8(), (bins / "1" / "S01.fq").utf8());
}

// Mate files go to folders 1 and 2 under the same MID name. Pair p2 has CCCC in one file and GGGG
// in the other and is left out of both, which keeps the records of the two files in step. Counts
// are of pairs: three in all, one unmatched.
TEST_F(Binning, PairedFastaGoesWhereBothMatesAgree)
{
    const Path one = scratch.Write("1.fa", ">p1\nAAAAC\n>p2\nCCCCG\n>p3\nAAAAT\n");
    const Path two = scratch.Write("2.fa", ">p1\nAAAAG\n>p2\nGGGGT\n>p3\nAAAAA\n");
    const Bins result = binReadsByBarcode(bins, ReadsInput{one, two, false}, barcodes, cancelled);
    EXPECT_EQ(scratch.Read("bins/1/S01.fa"), ">p1\nC\n>p3\nT\n");
    EXPECT_EQ(scratch.Read("bins/2/S01.fa"), ">p1\nG\n>p3\nA\n");
    EXPECT_EQ(result.totalCount(), 3);
    EXPECT_EQ(result.unmatchedCount(), 1) << "mates in different bins";
}

struct BinningFailure {
    const char* name;
    std::string first;
    std::string second; // empty: single-end
    bool pairedInOne;
    std::string error;
};

class BinningFailures : public testing::TestWithParam<BinningFailure> { };

TEST_P(BinningFailures, StopWithTheUsersText)
{
    Scratch scratch;
    const Path barcodes = scratch.Write("barcodes.txt", "S01\tAAAA\n");
    const Path first = scratch.Write("1.fq", GetParam().first);
    // An empty string stands for no second file, so this table cannot describe a second file that
    // is empty.
    const Path second = GetParam().second.empty() ? Path() : scratch.Write("2.fq", GetParam().second);
    bool cancelled = false;
    try {
        (void)binReadsByBarcode(Path((scratch.folder / "bins").string()), ReadsInput{first, second, GetParam().pairedInOne},
                                barcodes, cancelled);
        ADD_FAILURE() << "binned";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
}

// The line number in the multi-line text is the count of lines before the offending one: the blank
// line is the fifth and gives 4, the wrapped "GG" is the third and gives 2. Unequal pairs are
// tried both ways round because either file may end first.
INSTANTIATE_TEST_SUITE_P(
    Files, BinningFailures,
    testing::Values(
        BinningFailure{"PairedInOneFile", "@a\nAAAAC\n+\nIIIII\n", "", true, "single paired mid data not supported"},
        BinningFailure{"EmptyReads", "", "", false, "Empty reads file."},
        BinningFailure{"NeitherFastaNorFastq", "AAAA\n", "", false, "Not a FASTA or FASTQ file."},
        BinningFailure{"BlankLineBetweenRecords", "@a\nAAAAC\n+\nIIIII\n\n@b\nAAAAC\n+\nIIIII\n", "", false,
                       "Check for multi-line sequence records [Line: 4]."},
        BinningFailure{"WrappedFasta", ">a\nAAAAC\nGG\n>b\nAAAAC\n", "", false, "Check for multi-line sequence records [Line: 2]."},
        BinningFailure{"SecondFileLonger", "@a\nAAAAC\n+\nIIIII\n", "@a\nAAAAC\n+\nIIIII\n@b\nAAAAC\n+\nIIIII\n", false,
                       "paired files don't have same number of sequences"},
        BinningFailure{"FirstFileLonger", "@a\nAAAAC\n+\nIIIII\n@b\nAAAAC\n+\nIIIII\n", "@a\nAAAAC\n+\nIIIII\n", false,
                       "paired files don't have same number of sequences"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Binning, ABinFileThatCannotBeMadeFailsInsteadOfLosingReads)
{
    // The bins folder's "1" is a plain file: no bin file can be made below it.
    fs::create_directories(bins.toFilesystemPath());
    std::ofstream(bins.toFilesystemPath() / "1") << "in the way";
    const Path reads = scratch.Write("r.fa", ">a\nAAAACC\n");
    // The read matches S01, so a bin file has to be opened below "1". The exception's type and
    // text are left open.
    EXPECT_ANY_THROW(binReadsByBarcode(bins, ReadsInput{reads, Path(), false}, barcodes, cancelled));
}

TEST_F(Binning, ACancelKeepsWhatWasBinned)
{
    const Path reads = scratch.Write("r.fa", ">a\nAAAACC\n>b\nCCCCAA\n");
    // Set before the call, so no read is counted; a cancel returns a valid, empty result and does
    // not throw.
    cancelled = true;
    const Bins result = binReadsByBarcode(bins, ReadsInput{reads, Path(), false}, barcodes, cancelled);
    EXPECT_EQ(result.totalCount(), 0);
    EXPECT_FALSE(result.hasCurrent());
}

} // namespace
