// The SAM line grammar on lines of every shape, and the chunked line reader on texts whose lines
// straddle chunk boundaries or outgrow the buffer.
#include "Calltally/SamReader.h"
#include "Calltally/SamRecordGrammar.h"

#include "SamText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace CalltallyTest {
namespace {

using Calltally::SamLineMatch;

// Checks the two layers that read SAM text against expectations that do not come from the code
// under test. One parameterised test hands each table row's line to SamRecordGrammar::parse and
// compares the rule that matched and, for a mapped record, the fields it filled. The other drains
// SamLineReader at six chunk sizes and compares the lines with those std::getline finds in the
// same text.
struct GrammarCase {
    const char* name;
    std::string line;
    SamLineMatch match;
    std::uint32_t position = 0;
    std::string cigar = {};
    std::string sequence = {};
};

void PrintTo(const GrammarCase& testCase, std::ostream* stream) { *stream << testCase.name; }

// Rows that samRecord cannot produce, such as ten fields, a signed flag or an empty reference
// name, are spelled out by hand. Two rows sit on either side of the 32-bit limit: position
// 4294967295 is still mapped, 4294967296 is skipped.
const GrammarCase kGrammarCases[] = {
    {"MappedRecord", samRecord(7, "3M", "ACG"), SamLineMatch::MappedRecord, 7, "3M", "ACG"},
    {"MappedRecordWithoutQual", "r\t0\tref\t7\t60\t3M\t*\t0\t0\tACG", SamLineMatch::MappedRecord,
     7, "3M", "ACG"},
    {"OptionalFieldsIgnored", samRecord(1, "2M", "AC") + "\tNM:i:0\tAS:i:2",
     SamLineMatch::MappedRecord, 1, "2M", "AC"},
    {"SequenceKeepsCarriageReturnWhenLast", "r\t0\tref\t2\t60\t2M\t*\t0\t0\tAC\r",
     SamLineMatch::MappedRecord, 2, "2M", "AC\r"},
    {"LeadingZerosInPosition", "r\t00\tref\t0009\t60\t1M\t*\t0\t0\tA\t*",
     SamLineMatch::MappedRecord, 9, "1M", "A"},
    {"LargestPosition", samRecord(4294967295u, "1M", "A"), SamLineMatch::MappedRecord,
     4294967295u, "1M", "A"},
    {"UnmappedFlagSkipped", samRecord(0, "*", "ACG", 4), SamLineMatch::Skipped},
    {"UnmappedAmongOtherFlagsSkipped", samRecord(5, "3M", "ACG", 4 | 16 | 256),
     SamLineMatch::Skipped},
    {"PositionAbove32BitsSkipped", "r\t0\tref\t4294967296\t60\t1M\t*\t0\t0\tA\t*",
     SamLineMatch::Skipped},
    {"SignedFlagSkipped", "r\t+0\tref\t1\t60\t1M\t*\t0\t0\tA\t*", SamLineMatch::Skipped},
    {"FlagWithLetterSkipped", "r\t0x\tref\t1\t60\t1M\t*\t0\t0\tA\t*", SamLineMatch::Skipped},
    {"UnmappedWithTenFieldsMatchesNothing", "r\t4\t*\t0\t0\t*\t*\t0\t0\tA",
     SamLineMatch::NoMatch},
    {"EmptyFieldMatchesNothing", "r\t0\t\t1\t60\t1M\t*\t0\t0\tA\t*", SamLineMatch::NoMatch},
    {"EmptyLineMatchesNothing", "", SamLineMatch::NoMatch},
    {"HeaderLineMatchesNothing", "@SQ\tSN:ref\tLN:100", SamLineMatch::NoMatch},
    {"SpacesAreNotSeparators", "r 0 ref 1 60 1M * 0 0 A *", SamLineMatch::NoMatch},
};

class SamGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(SamGrammar, MatchesTheRightRule)
{
    const GrammarCase& grammarCase = GetParam();
    Calltally::SamRecord record;
    ASSERT_EQ(Calltally::SamRecordGrammar::parse(grammarCase.line, record), grammarCase.match);
    if (grammarCase.match == SamLineMatch::MappedRecord) {
        EXPECT_EQ(record.position, grammarCase.position);
        EXPECT_EQ(record.cigar, grammarCase.cigar);
        EXPECT_EQ(record.sequence, grammarCase.sequence);
    }
}

// The row names become suffixes of the test names, so they have to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, SamGrammar, ::testing::ValuesIn(kGrammarCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines a text holds: split at line feeds, a last line without one included, and no empty
// line after a final line feed.
std::vector<std::string> plainLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream stream(text);
    // An empty line between two line feeds still counts as a successful read, so a text of "ab",
    // two feeds, "cd" and a feed gives three lines, the second one empty.
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

TEST(SamLineReader, HandsOutTheSameLinesWhateverTheChunkSize)
{
    // More than twice the largest chunk tried, 4096, so this line spans several chunks at each
    // size.
    const std::string longLine(10000, 'x');
    const std::vector<std::string> texts = {
        "", "\n", "a", "a\n", "a\nb", "ab\n\ncd\n", "\n\n\n", "line\r\nnext\r\n",
        samText({samRecord(1, "4M", "ACGT"), samRecord(2, "3M", "CGT")}),
        "start\n" + longLine + "\nend", longLine,
    };
    for (std::size_t chunkBytes : {1, 2, 3, 5, 64, 4096}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE("chunk " + std::to_string(chunkBytes) + ", text " + text.substr(0, 20));
            std::istringstream stream(text);
            Calltally::SamLineReader reader(stream, chunkBytes);
            // The cast keeps a byte above 127 from turning negative and passing for the -1 that
            // means no input.
            EXPECT_EQ(reader.peek(), text.empty() ? -1 : static_cast<unsigned char>(text[0]));
            std::vector<std::string> lines;
            std::string_view line;
            // Each view is copied into a string before the next call, so the comparison does not
            // depend on how long the reader keeps a line in its buffer.
            while (reader.nextLine(line))
                lines.emplace_back(line);
            EXPECT_EQ(lines, plainLines(text));
            EXPECT_EQ(reader.peek(), -1);
        }
    }
}

} // namespace
} // namespace CalltallyTest
