// The command line, the SAM reader's failures and the files each outcome leaves: one table of
// runs, each with the exact standard-error text and exit status.
#include "Calltally/CalltallyMain.h"

#include "SamText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace CalltallyTest {
namespace {

// Reported bare: no allocation line comes before it and no line feed after it, so a length that
// does not convert ends the run before any window is allocated.
const std::string kBadLength = "bad lexical cast: source type value could not be interpreted as target";
// Shared by two rows, a SAM file that does not exist and one whose first line is already an
// alignment; in both it follows the allocation lines.
const std::string kHeaderMissing =
    "Calltally failed to parse sam alignment data: expected header record not found\n";

// Builds the text for a line that stops the reading: the line quoted whole, then the reason. The
// reason is a bare "std::exception" when neither grammar rule matches. An empty line gives "with:
// \n\nstd::exception\n", so its quote shows up as a blank line.
std::string lineFailure(const std::string& line, const std::string& inner)
{
    return "Calltally failed to parse sam alignment data with: \n" + line + "\n" + inner + "\n";
}

// Four matched bases at POS 1, enough to fill the reference of length 4 that most rows use. Rows
// that test the arguments carry it so that the SAM file cannot be what fails.
const std::string kGoodRecord = samRecord(1, "4M", "ACGT");

// In the arguments, "{sam}" stands for the SAM file of the case and "{out}" for consensus.bin,
// both in the case's folder.
struct RunCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    std::vector<std::string> arguments;
    // An empty string is a different case from none: it creates a file of zero bytes, which has
    // its own message.
    std::optional<std::string> sam; // the SAM file's contents; none: the file does not exist
    int status;
    // Compared as a whole, so rows that succeed must still list the allocation lines.
    std::string errorText;
    // True for many failing rows too, since the consensus file already exists when the SAM text is
    // found to be bad.
    bool consensusWritten; // then "Inserts.txt" is written exactly when the status is 0
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RunCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RunCase& testCase, std::ostream* stream) { *stream << testCase.name; }

// How much text precedes a message shows how far the run got: argument count, method and length
// fail with no allocation line, later failures come after them. Lengths sit on the type limits:
// 18446744073709551616 is 2^64 and does not convert, "-1" wraps to 2^64 - 1 and 4294967296 is
// 2^32, both refused as too long. UnmappedWithTooFewFields has ten fields but no tab after the
// tenth, which the skip rule needs. In SequenceShorterThanCigar, 2M1I4M asks for 2 + 1 + 4 = 7
// bases of the 4 in SEQ.
const RunCase kRunCases[] = {
    {"ThreeArguments", {"byplurality", "4", "{sam}"}, samText({kGoodRecord}), 1,
     "Wrong number of arguments", false},
    {"FiveArguments", {"byplurality", "4", "{sam}", "{out}", "extra"}, samText({kGoodRecord}), 1,
     "Wrong number of arguments", false},
    {"MethodIsCaseSensitive", {"ByPlurality", "4", "{sam}", "{out}"}, samText({kGoodRecord}), 1,
     "Invalid Consensus Method", false},
    {"MethodCheckedBeforeLength", {"bymajority", "12x", "{sam}", "{out}"}, samText({kGoodRecord}), 1,
     "Invalid Consensus Method", false},
    {"LengthWithTrailingLetter", {"byplurality", "12x", "{sam}", "{out}"}, samText({kGoodRecord}), 1,
     kBadLength, false},
    {"LengthWithLeadingSpace", {"byinclusivity", " 12", "{sam}", "{out}"}, samText({kGoodRecord}),
     1, kBadLength, false},
    {"LengthEmpty", {"byplurality", "", "{sam}", "{out}"}, samText({kGoodRecord}), 1, kBadLength,
     false},
    {"LengthAbove64Bits", {"byplurality", "18446744073709551616", "{sam}", "{out}"},
     samText({kGoodRecord}), 1, kBadLength, false},
    {"LengthWithPlusSign", {"byplurality", "+12", "{sam}", "{out}"}, samText({kGoodRecord}), 0,
     allocationLines(12), true},
    {"LengthZero", {"byplurality", "0", "{sam}", "{out}"}, samText({kGoodRecord}), 1,
     kFirstAllocationLine + "std::bad_alloc", false},
    {"LengthOf32BitsRefused", {"byplurality", "4294967296", "{sam}", "{out}"},
     samText({kGoodRecord}), 1,
     "Reference length 4294967296 is too long: Calltally handles at most 4294967295 positions\n",
     false},
    {"NegativeLengthWrapsAndIsRefused", {"byinclusivity", "-1", "{sam}", "{out}"},
     samText({kGoodRecord}), 1,
     "Reference length 18446744073709551615 is too long: Calltally handles at most 4294967295 "
     "positions\n",
     false},
    {"MissingSamFile", {"byplurality", "4", "{sam}", "{out}"}, std::nullopt, 1,
     allocationLines(4) + kHeaderMissing, true},
    {"EmptySamFile", {"byplurality", "4", "{sam}", "{out}"}, "", 1,
     allocationLines(4) + "Calltally failed empty sam alignment file.\n", true},
    {"FirstLineIsAnAlignment", {"byplurality", "4", "{sam}", "{out}"}, kGoodRecord + "\n", 1,
     allocationLines(4) + kHeaderMissing, true},
    {"HeaderOnly", {"byinclusivity", "4", "{sam}", "{out}"}, kSamHeader, 0, allocationLines(4),
     true},
    {"EmptyLineAfterAlignment", {"byplurality", "4", "{sam}", "{out}"},
     samText({kGoodRecord, ""}), 1, allocationLines(4) + lineFailure("", "std::exception"), true},
    {"HeaderLineAfterAlignment", {"byplurality", "4", "{sam}", "{out}"},
     samText({kGoodRecord, "@CO\tlate comment"}), 1,
     allocationLines(4) + lineFailure("@CO\tlate comment", "std::exception"), true},
    {"UnmappedWithTooFewFields", {"byplurality", "4", "{sam}", "{out}"},
     samText({"read\t4\t*\t0\t0\t*\t*\t0\t0\tACGT"}), 1,
     allocationLines(4) +
         lineFailure("read\t4\t*\t0\t0\t*\t*\t0\t0\tACGT", "std::exception"),
     true},
    {"CigarLoneAsterisk", {"byplurality", "4", "{sam}", "{out}"},
     samText({samRecord(1, "*", "ACGT")}), 1,
     allocationLines(4) +
         lineFailure(samRecord(1, "*", "ACGT"), "Failed parsing CIGAR string: *"),
     true},
    {"CigarUnknownOperation", {"byinclusivity", "4", "{sam}", "{out}"},
     samText({samRecord(1, "2M2Q", "ACGT")}), 1,
     allocationLines(4) +
         lineFailure(samRecord(1, "2M2Q", "ACGT"), "Failed parsing CIGAR string: 2M2Q"),
     true},
    {"CigarMissingCount", {"byplurality", "4", "{sam}", "{out}"},
     samText({samRecord(1, "2MM", "ACGT")}), 1,
     allocationLines(4) +
         lineFailure(samRecord(1, "2MM", "ACGT"), "Failed parsing CIGAR string: 2MM"),
     true},
    {"CigarEndsInCount", {"byplurality", "4", "{sam}", "{out}"},
     samText({samRecord(1, "4M2", "ACGT")}), 1,
     allocationLines(4) +
         lineFailure(samRecord(1, "4M2", "ACGT"), "Failed parsing CIGAR string: 4M2"),
     true},
    {"CigarCountAbove32Bits", {"byplurality", "4", "{sam}", "{out}"},
     samText({samRecord(1, "4294967296D", "ACGT")}), 1,
     allocationLines(4) + lineFailure(samRecord(1, "4294967296D", "ACGT"),
                                      "Failed parsing CIGAR string: 4294967296D"),
     true},
    // The CIGAR walk must not read past SEQ into QUAL and beyond the line.
    {"SequenceShorterThanCigar", {"byplurality", "4", "{sam}", "{out}"},
     samText({samRecord(1, "2M1I4M", "ACGT")}), 1,
     allocationLines(4) +
         lineFailure(samRecord(1, "2M1I4M", "ACGT"),
                     "CIGAR string 2M1I4M needs more read bases than the 4 that SEQ holds"),
     true},
    {"SoftClipBeyondSequence", {"byplurality", "4", "{sam}", "{out}"},
     samText({samRecord(1, "4M1S", "ACGT")}), 1,
     allocationLines(4) +
         lineFailure(samRecord(1, "4M1S", "ACGT"),
                     "CIGAR string 4M1S needs more read bases than the 4 that SEQ holds"),
     true},
    // POS 0 must not start the cursor at 4294967295 and wrap onto position 0.
    {"MappedRecordAtPositionZero", {"byplurality", "4", "{sam}", "{out}"},
     samText({samRecord(0, "4M", "ACGT")}), 1,
     allocationLines(4) + lineFailure(samRecord(0, "4M", "ACGT"),
                                      "Mapped record at POS 0: alignment positions start at 1"),
     true},
    {"MissingOutputFolder", {"byplurality", "4", "{sam}", "{folder}/missing/consensus.bin"},
     samText({kGoodRecord}), 1, allocationLines(4) + "basic_ios::clear: iostream error", false},
};

// Works on its own copy and returns it, so an argument without the placeholder comes back
// unchanged and the caller can apply every placeholder to every argument.
std::string substitute(std::string argument, const std::string& placeholder,
                       const std::string& value)
{
    // Replaces the first occurrence only, which is enough while no argument in the table repeats a
    // placeholder. The inserted value is not searched again.
    if (auto at = argument.find(placeholder); at != std::string::npos)
        argument.replace(at, placeholder.size(), value);
    return argument;
}

// Needs no state of its own; it ties the table's rows to the test body below.
class CalltallyRun : public ::testing::TestWithParam<RunCase> {};

// Calls the program's entry function in this process. Each row gets a new folder, so the files
// found at the end can only come from its own run.
TEST_P(CalltallyRun, ReportsExactlyAndLeavesTheRightFiles)
{
    const RunCase& runCase = GetParam();
    TemporaryFolder folder;
    const auto samPath = folder / "alignment.sam";
    // Asks whether there is a value, not whether the text is empty: EmptySamFile must still create
    // its file.
    if (runCase.sam)
        writeFile(samPath, *runCase.sam);

    std::vector<std::string> arguments;
    // Taken by value because the table is const and the placeholders are replaced in place.
    for (std::string argument : runCase.arguments) {
        argument = substitute(argument, "{sam}", samPath.string());
        argument = substitute(argument, "{out}", (folder / "consensus.bin").string());
        // "{folder}" serves paths that must not exist, such as "{folder}/missing/consensus.bin",
        // where the output cannot be opened.
        arguments.push_back(substitute(argument, "{folder}", folder.path().string()));
    }
    // Takes the place of std::cerr, which the real main passes in.
    std::ostringstream errors;
    // These checks are EXPECT rather than ASSERT, so one failing row reports its status, text and
    // files together.
    EXPECT_EQ(Calltally::samConsensusMain(arguments, errors), runCase.status);
    EXPECT_EQ(errors.str(), runCase.errorText);
    EXPECT_EQ(std::filesystem::exists(folder / "consensus.bin"), runCase.consensusWritten);
    // Needs no field of its own, because the inserts file appears just when the run succeeds,
    // while the consensus file may outlive a failure.
    EXPECT_EQ(std::filesystem::exists(folder / "Inserts.txt"), runCase.status == 0);
}

// Names tests by row instead of by index, so that adding a row in the middle does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Cases, CalltallyRun, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure during the passes leaves the header of zeros and an earlier run's "Inserts.txt".
TEST(CalltallyRunFailure, KeepsEarlierInsertsAndAZeroHeader)
{
    TemporaryFolder folder;
    writeFile(folder / "Inserts.txt", "from an earlier run");
    // The first record is sound and the second has a CIGAR that cannot be parsed, so the run fails
    // after a read has been accepted.
    writeFile(folder / "alignment.sam", samText({kGoodRecord, samRecord(2, "*", "ACGT")}));
    std::ostringstream errors;
    EXPECT_EQ(Calltally::samConsensusMain({"byplurality", "4", (folder / "alignment.sam").string(),
                                           (folder / "consensus.bin").string()},
                                          errors),
              1);
    // An empty range and no codes, although the first record covers positions 0 to 3: nothing of
    // the partial tally may reach the file.
    EXPECT_EQ(readFile(folder / "consensus.bin"), consensusFile(0, 0, {}));
    EXPECT_EQ(readFile(folder / "Inserts.txt"), "from an earlier run");
}

// An output path without a folder part puts "Inserts.txt" in the working folder.
TEST(CalltallyOutputPath, WithoutFolderWritesInsertsInTheWorkingFolder)
{
    TemporaryFolder folder;
    // Lays A on position 0, inserts G before position 1 and lays A on position 1.
    writeFile(folder / "alignment.sam", samText({samRecord(1, "1M1I1M", "AGA")}));
    // The working folder belongs to the whole process, so it has to be put back for the tests that
    // run after this one.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    std::ostringstream errors;
    int status = Calltally::samConsensusMain(
        {"byinclusivity", "2", (folder / "alignment.sam").string(), "consensus.bin"}, errors);
    // Restored before the ASSERT below, which returns from the test when it fails and would
    // otherwise leave later tests in this folder.
    std::filesystem::current_path(previous);
    ASSERT_EQ(status, 0) << errors.str();
    // One insertion before position 1, with the single code 4 for G.
    EXPECT_EQ(readFile(folder / "Inserts.txt"), insertsFile({{1, 1, {4}}}));
    EXPECT_EQ(readFile(folder / "consensus.bin"), consensusFile(0, 2, {1, 1}));
}

// A last alignment line without a line feed must not be dropped; CR LF line ends leave
// the carriage return in QUAL, which nobody reads.
TEST(CalltallyLineEnds, LastLineWithoutFeedAndCarriageReturnsAreRead)
{
    TemporaryFolder folder;
    // Joined by hand to control each line end: CR LF after the header and the first record,
    // nothing after the second.
    std::string text = "@HD\tVN:1.6\r\n" + samRecord(1, "2M", "AC") + "\r\n" + samRecord(3, "2M", "GT");
    writeFile(folder / "alignment.sam", text);
    RunResult run = runCalltally(folder.path(), "byplurality", "4", folder / "alignment.sam");
    ASSERT_EQ(run.status, 0) << run.errorText;
    // The first record gives codes 1 and 2, the second 4 and 8. Were the last line dropped, the
    // covered range would end at 2 instead of 4.
    EXPECT_EQ(run.consensus, consensusFile(0, 4, {1, 2, 4, 8}));
}

} // namespace
} // namespace CalltallyTest
