// The motif library's record, its preference text and file forms, and the search and marking of
// occurrences; the search is checked against EMBOSS fuzznuc on real sequences and on a made run
// full of ambiguity codes, on both strands.
//
// fuzznuc lets a pattern code match a sequence code whose bases all lie within it (pattern N
// matches a sequence W, pattern W does not match a sequence N). That is our "within" rule, so on
// runs with ambiguity codes fuzznuc is compared with it; our "ambiguous" rule (any shared base)
// agrees with fuzznuc wherever the run holds plain bases, and the differences on ambiguity codes
// are named cases below.
#include "Main/Features/MotifDefinitions.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/Features/MotifSearch.h"
#include "Main/Features/tests/FeaturesTestSupport.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Gives one code per letter, gaps included, so an index into the codes is also an index into the
// text and the expected starts can be counted off the strings.
std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes;
    for (char letter : letters)
        codes.push_back(MotifCodeForLetter(letter));
    return codes;
}

using Occurrences = std::set<std::pair<std::int32_t, bool>>;

// Occurrences are gathered as (start, reverse strand) pairs with starts counted from 0. The set
// makes the order of reporting irrelevant to a comparison, and would also hide the same pair being
// reported twice.
Occurrences Ours(const std::string& run, const std::string& pattern, MotifRule rule, bool bothStrands)
{
    const auto runCodes = Codes(run);
    const auto patternCodes = Codes(pattern);
    Occurrences found;
    FindMotifOccurrences(runCodes.data(), std::int32_t(runCodes.size()), patternCodes.data(),
                         std::int32_t(patternCodes.size()), rule, bothStrands,
                         [&](std::int32_t start, bool reverse) { found.insert({start, reverse}); });
    return found;
}

std::string Upper(std::string letters)
{
    // The cast matters because std::toupper is undefined for negative values, which a plain char
    // can hold.
    for (char& letter : letters)
        letter = char(std::toupper(static_cast<unsigned char>(letter)));
    return letters;
}

std::string GenBankBases(const std::string& path)
{
    const std::string text = ReadText(path);
    const std::size_t origin = text.find("\nORIGIN");
    const std::size_t end = text.find("\n//", origin);
    std::string bases;
    // Starting at the line break after the ORIGIN line keeps the letters of that word out of the
    // bases. Taking letters only then drops the position numbers and blanks in front of the
    // sequence blocks, and the closing // line ends the first record.
    for (std::size_t i = text.find('\n', origin + 1); i < end; ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])))
            bases += text[i];
    return Upper(bases);
}

std::string FastaBases(const std::string& path)
{
    const std::string text = ReadText(path);
    std::string bases;
    // Skips the header line and takes all later letters as bases, so the file must hold a single
    // sequence: the letters of a second header would be counted too. Text without a line break
    // gives an empty string.
    for (std::size_t i = text.find('\n'); i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])))
            bases += text[i];
    return Upper(bases);
}

// A file that exists as long as the object does. Keep it as a named local until the program or
// reader using its path has finished, since the destructor deletes the file.
struct TempFile {
    explicit TempFile(const std::string& contents)
    {
        // mkstemp writes the chosen name over the X's, so it needs a writable string, and the path
        // is only known after the call. Its descriptor is closed at once because the contents go
        // through a stream.
        std::string pattern = (std::filesystem::temp_directory_path() / "motifs-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        ::close(fd);
        path = pattern;
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before anyone reads it by path.
        std::ofstream(path, std::ios::binary) << contents;
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::string path;
};

// The header is exactly five characters, ">run" and a line break. One test cuts those five off to
// put in its own name, and another looks up its results under "run", so a new header means
// changing both.
std::string Fasta(const std::string& bases)
{
    std::string text = ">run\n";
    for (std::size_t i = 0; i < bases.size(); i += 60)
        text += bases.substr(i, 60) + "\n";
    return text;
}

// Occurrences by sequence name and pattern, from one fuzznuc run over every sequence of the file
// and every pattern (its start-up is most of its time).
std::map<std::pair<std::string, std::string>, Occurrences> Fuzznuc(const std::string& fastaPath,
                                                                  const std::vector<std::string>& patterns,
                                                                  bool bothStrands)
{
    std::string patternText;
    // Patterns are named p0, p1 and so on by their index, which is how a result row is traced back
    // to its pattern below.
    for (std::size_t i = 0; i < patterns.size(); ++i)
        patternText += ">p" + std::to_string(i) + "\n" + patterns[i] + "\n";
    const TempFile patternFile(patternText);
    std::vector<std::string> arguments = {"/usr/bin/fuzznuc", "-sequence", fastaPath, "-pattern", "@" + patternFile.path,
                                          "-rformat", "excel", "-outfile", "stdout", "-auto"};
    if (bothStrands)
        arguments.push_back("-complement");
    std::map<std::pair<std::string, std::string>, Occurrences> found;
    std::istringstream lines(RunProgram(arguments));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, start, end, score, strand, pattern;
        // Fields are read left to right, and the row is skipped at the first one missing. That
        // drops blank lines, and the test on the name drops column headings.
        if (!std::getline(fields, name, '\t') || name == "SeqName" || !std::getline(fields, start, '\t') ||
            !std::getline(fields, end, '\t') || !std::getline(fields, score, '\t') ||
            !std::getline(fields, strand, '\t') || !std::getline(fields, pattern, '\t'))
            continue;
        // The pattern column holds the name, a colon and the pattern: for "p10:GATC" the colon is
        // at 3, so two characters from position 1 give "10". at() throws if that index is not in
        // the list.
        const std::size_t index = std::stoul(pattern.substr(1, pattern.find(':') - 1));
        // fuzznuc counts positions from 1 and the search counts from 0, so a hit at 2 is stored as
        // 1, on either strand.
        found[{name, patterns.at(index)}].insert({std::stoi(start) - 1, strand == "-"});
    }
    return found;
}

// A run of 6,000 codes, one in eight an ambiguity code, from a fixed seed.
std::string MadeAmbiguousRun()
{
    std::mt19937 random(34);
    const std::string plain = "ACGT";
    const std::string ambiguous = "RYSWKMBDHVN";
    std::string run;
    // Plain remainders of mt19937 give the same run with any standard library, which the standard
    // distributions do not promise. The condition is evaluated before the letter is drawn, so the
    // order of draws is fixed as well.
    for (int i = 0; i < 6000; ++i)
        run += random() % 8 == 0 ? ambiguous[random() % ambiguous.size()] : plain[random() % 4];
    return run;
}

} // namespace

// Both sequences go into one FASTA file, fuzznuc searches it once per strand setting, and its sets
// are compared with ours for each pair of sequence and pattern.
TEST(MotifSearch, AgreesWithFuzznucOnRealSequencesAndBothStrands)
{
    struct Sequence {
        const char* name;
        // Serves as the FASTA header and as the key into fuzznuc's results, so it must be one word
        // and differ between the sequences.
        const char* fastaName;
        std::string bases;
    };
    const Sequence sequences[] = {
        {"lac operon (gbbct1 ECOLAC)", "lac", GenBankBases("/usr/share/EMBOSS/test/genbank/gbbct1.seq")},
        {"fin whale mitochondrion (mito.seq)", "mito", FastaBases("/usr/share/EMBOSS/test/data/mito.seq")},
    };
    struct Pattern {
        const char* pattern;
        MotifRule rule;
        bool bothStrands;
    };
    const Pattern patterns[] = {
        {"GAATTC", MotifRule::kExact, true},    {"GATC", MotifRule::kExact, false},
        {"TTGACA", MotifRule::kExact, true},    {"GANTC", MotifRule::kAmbiguous, true},
        {"CCWGG", MotifRule::kAmbiguous, true}, {"RGATCY", MotifRule::kAmbiguous, true},
        {"TATAWAW", MotifRule::kAmbiguous, true}, {"ACNNNNGTAYC", MotifRule::kAmbiguous, true},
        {"YTNAAR", MotifRule::kAmbiguous, false}, {"A", MotifRule::kAmbiguous, true},
        {"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNC", MotifRule::kAmbiguous, false},
    };
    std::string fasta;
    for (const Sequence& sequence : sequences) {
        // A file that cannot be read only records a failure in ReadText and yields no bases, so
        // the test stops here instead of comparing empty results.
        ASSERT_GT(sequence.bases.size(), 1000u) << sequence.name;
        fasta += ">" + std::string(sequence.fastaName) + "\n" + Fasta(sequence.bases).substr(5);
    }
    const TempFile file(fasta);
    // The strand option applies to a whole fuzznuc run, so the patterns are split into two groups,
    // with one run for each.
    for (const bool bothStrands : {true, false}) {
        std::vector<std::string> texts;
        for (const Pattern& pattern : patterns)
            if (pattern.bothStrands == bothStrands)
                texts.push_back(pattern.pattern);
        auto theirs = Fuzznuc(file.path, texts, bothStrands);
        for (const Sequence& sequence : sequences)
            for (const Pattern& pattern : patterns) {
                if (pattern.bothStrands != bothStrands)
                    continue;
                const Occurrences ours = Ours(sequence.bases, pattern.pattern, pattern.rule, bothStrands);
                // The map has no entry where fuzznuc reported no hit. Indexing with [] then
                // supplies an empty set, so a disagreement shows as two differing sets and not as
                // an exception.
                EXPECT_EQ(ours, (theirs[{sequence.fastaName, pattern.pattern}])) << sequence.name << ", " << pattern.pattern;
                // Two empty sets would agree, so a pattern added to the table has to occur in both
                // sequences.
                EXPECT_FALSE(ours.empty()) << sequence.name << ", " << pattern.pattern << " proves nothing";
            }
    }
}

TEST(MotifSearch, WithinRuleAgreesWithFuzznucOnAmbiguityCodes)
{
    const std::string run = MadeAmbiguousRun();
    const TempFile fasta(Fasta(run));
    const std::vector<std::string> patterns = {"GANTC", "NNRN", "WSW", "GATC", "ACNNNGT", "BDHV", "RYN"};
    auto theirs = Fuzznuc(fasta.path, patterns, true);
    for (const std::string& pattern : patterns) {
        const Occurrences ours = Ours(run, pattern, MotifRule::kWithin, true);
        EXPECT_EQ(ours, (theirs[{"run", pattern}])) << pattern;
        EXPECT_FALSE(ours.empty()) << pattern;
    }
}

TEST(MotifSearch, AmbiguityInTheRunNamedCases)
{
    // The motif marks' ambiguous rule takes any shared base; fuzznuc (and the within rule) want
    // the run's bases inside the pattern's.
    struct Row {
        const char* name;
        const char* run;
        const char* pattern;
        MotifRule rule;
        Occurrences expected;
    } const rows[] = {
        {"N in the run matches a plain pattern when ambiguous", "GANTTC", "GAATTC", MotifRule::kAmbiguous, {{0, false}}},
        {"but not within", "GANTTC", "GAATTC", MotifRule::kWithin, {}},
        {"W in the run overlaps pattern A", "CWG", "CAG", MotifRule::kAmbiguous, {{0, false}}},
        {"pattern N holds run W within", "CWG", "CNG", MotifRule::kWithin, {{0, false}}},
        {"exact N matches only N", "AAAA", "AN", MotifRule::kExact, {}},
        {"ambiguous AN in AAAA", "AAAA", "AN", MotifRule::kAmbiguous, {{0, false}, {1, false}, {2, false}}},
        {"a gap matches nothing ambiguous", "A-A", "ANA", MotifRule::kAmbiguous, {}},
        {"a gap matches a gap exactly", "A-A", "A-A", MotifRule::kExact, {{0, false}}},
        {"run shorter than the pattern", "GAT", "GATC", MotifRule::kExact, {}},
    };
    // With A as 1, T as 8, W as 9 and N as 15, W against A shares bit 1 and matches under the
    // ambiguous rule, though its T lies outside A and fails the within rule. The gap, 16, shares
    // no bit with N but equals itself. AN in AAAA starts at 0, 1 and 2, so overlapping hits count,
    // while a start at 3 would run past the end.
    for (const Row& row : rows)
        EXPECT_EQ(Ours(row.run, row.pattern, row.rule, false), row.expected) << row.name;
}

TEST(MotifMarking, EntriesColoursAndLayouts)
{
    MotifDefinitionRecord record = MakeDefaultMotifRecord({});
    auto set = [&](std::int32_t entry, const char* pattern, std::int32_t color, bool exact, bool both) {
        const auto codes = Codes(pattern);
        record.SetPattern(entry, codes.data(), std::int32_t(codes.size()));
        record.SetColorCommand(entry, color);
        record.SetExact(entry, exact);
        record.SetBothStrands(entry, both);
    };
    set(0, "GAT", 1032, true, false);
    set(3, "ATC", 1034, true, false);
    record.SetUnderline(3, true);
    record.SetLowerCase(0, true);
    const auto run = Codes("GATCC");
    std::uint8_t colors[5] = {9, 9, 9, 9, 9}, faces[5] = {}, cases[5] = {1, 1, 1, 1, 1};
    // GAT covers bases 0 to 2 and ATC covers 1 to 3. Where they overlap, the lower entry decides
    // the colour, yet the underline of entry 3 still lands on bases 1 and 2. Base 4 is in no
    // occurrence and keeps its starting values. The colour value is the command less 1030: 1032
    // gives 2 and 1034 gives 4.
    MarkMotifs(record, run.data(), colors, faces, cases, 5);
    EXPECT_EQ(std::vector<int>(colors, colors + 5), (std::vector<int>{2, 2, 2, 4, 9})) << "entry 0 wins";
    EXPECT_EQ(std::vector<int>(faces, faces + 5), (std::vector<int>{0, 4, 4, 4, 0}));
    EXPECT_EQ(std::vector<int>(cases, cases + 5), (std::vector<int>{0, 0, 0, 1, 1}));

    std::uint8_t attributes[5] = {0x47, 0x47, 0x47, 0x47, 0x47};
    // The same marks packed into one byte: the colour replaces the low three bits, lower case adds
    // 0x08 and underline adds 0x80, while the 0x40 already there stays. Base 0 goes from 0x47 to
    // 0x42 to 0x4A, and base 1 gets the underline as well, 0xCA.
    MarkMotifAttributes(record, run.data(), attributes, 5);
    EXPECT_EQ(std::vector<int>(attributes, attributes + 5), (std::vector<int>{0x4A, 0xCA, 0xCA, 0xC4, 0x47}));

    std::uint8_t overview[5] = {};
    EXPECT_TRUE(MarkMotifColours(record, run.data(), 5, overview));
    EXPECT_EQ(std::vector<int>(overview, overview + 5), (std::vector<int>{2, 2, 2, 4, 1}));
    const auto none = Codes("TTTTT");
    // The buffer still holds the marks of the previous call, so all ones afterwards shows that it
    // is rewritten in full even when the result is false.
    EXPECT_FALSE(MarkMotifColours(record, none.data(), 5, overview));
    EXPECT_EQ(std::vector<int>(overview, overview + 5), (std::vector<int>{1, 1, 1, 1, 1}));

    // A palindrome on both strands is found twice and marked once over the same bases.
    MotifDefinitionRecord ecori = MakeDefaultMotifRecord({});
    const auto site = Codes("GAATTC");
    ecori.SetPattern(0, site.data(), 6);
    ecori.SetBothStrands(0, true);
    ecori.SetColorCommand(0, 1033);
    const auto withSite = Codes("AGAATTCA");
    std::uint8_t marks[8] = {};
    EXPECT_TRUE(MarkMotifColours(ecori, withSite.data(), 8, marks));
    EXPECT_EQ(std::vector<int>(marks, marks + 8), (std::vector<int>{1, 3, 3, 3, 3, 3, 3, 1}));
    // The reverse hit also has start 1, the leftmost base of the site in the run, not the base
    // where the reverse strand would begin reading.
    EXPECT_EQ(Ours("AGAATTCA", "GAATTC", MotifRule::kExact, true), (Occurrences{{1, false}, {1, true}}));

    // The sequence editor's search highlight: the within rule, value bits 0-2 and 0xC8.
    std::uint8_t search[6] = {0x07, 0x07, 0x07, 0x07, 0x07, 0x07};
    const auto text = Codes("GAWTCA");
    const auto pattern = Codes("GANTC");
    // W lies within N, so bases 0 to 4 match. Their low three bits are replaced by those of 0x40,
    // which are zero, and 0x07 becomes 0x40.
    MarkPatternAttributes(text.data(), search, 6, pattern.data(), 5, 0x40, false);
    EXPECT_EQ(std::vector<int>(search, search + 6), (std::vector<int>{0x40, 0x40, 0x40, 0x40, 0x40, 0x07}));
    // Passes a different value, 0x07, so that any marking would change the 0x40 left by the call
    // before.
    MarkPatternAttributes(text.data(), search, 6, pattern.data(), 0, 0x07, false);
    EXPECT_EQ(search[0], 0x40) << "an empty pattern marks nothing";
}

TEST(MotifDefinitions, PreferenceText)
{
    MotifDefinitionRecord record = MakeDefaultMotifRecord({1030, false, false});
    const auto site = Codes("GAATTC");
    record.SetPattern(0, site.data(), 6);
    record.SetColorCommand(0, 1032);
    record.SetUnderline(0, true);
    const std::string text = FormatMotifDefinitions(record);
    // An entry is a list of fields separated by blanks, with the colour command third and the
    // pattern last, closed by a dollar sign.
    EXPECT_EQ(text.substr(0, text.find('$') + 1), "0 1 1032 0 1 GAATTC$");
    EXPECT_EQ(ParseMotifDefinitions(text), record);

    std::string empty;
    // NOMOTIFPATTERN stands for an entry without a pattern and reads back as length 0. The twelve
    // entries are equally long, 28 characters each, so the text can be cut by division further
    // down: 336 / 12 * 11 keeps 308 characters, exactly eleven entries.
    for (int e = 0; e < 12; ++e)
        empty += "0 1 1030 0 0 NOMOTIFPATTERN$";
    const MotifDefinitionRecord blank = ParseMotifDefinitions(empty);
    for (int e = 0; e < 12; ++e) {
        EXPECT_EQ(blank.GetLength(e), 0);
        EXPECT_TRUE(blank.GetExact(e));
        EXPECT_FALSE(blank.GetBothStrands(e));
        EXPECT_EQ(blank.GetColorCommand(e), 1030);
    }

    std::string message;
    const MotifDefaultStyle defaults{1034, true, false};
    const std::string eleven = empty.substr(0, empty.size() / 12 * 11);
    EXPECT_EQ(LoadMotifDefinitions(eleven, defaults, &message), MakeDefaultMotifRecord(defaults));
    EXPECT_EQ(message, kMotifDefinitionsResetMessage);
    // Cleared so that the next check can tell silence from a leftover message: empty text gives
    // the defaults without one, whereas eleven entries give the same defaults with the reset
    // message.
    message.clear();
    EXPECT_EQ(LoadMotifDefinitions("", defaults, &message), MakeDefaultMotifRecord(defaults));
    EXPECT_EQ(message, "");

    const std::string sixty(60, 'A');
    const MotifDefinitionRecord longer = ParseMotifDefinitions("0 1 1030 0 0 " + sixty + "$" + empty.substr(empty.size() / 12));
    EXPECT_EQ(longer.GetLength(0), 50);
    // The word for no pattern is recognised in capitals only. In lower case its 14 letters are
    // read as bases.
    const MotifDefinitionRecord lower = ParseMotifDefinitions("0 1 1030 0 0 nomotifpattern$" + empty.substr(empty.size() / 12));
    ASSERT_EQ(lower.GetLength(0), 14);
    std::string decoded;
    for (int i = 0; i < 14; ++i)
        decoded += MotifLetterForCode(lower.GetPattern(0)[i]);
    EXPECT_EQ(decoded, "NNMNTNNNATTNRN") << "lower-case letters are a pattern (m and r ambiguity codes), unknown ones N";
}

TEST(MotifDefinitions, FilesOfEveryLayout)
{
    MotifDefinitionRecord record = MakeDefaultMotifRecord({1036, true, true});
    // Fills the last entry to its full 50 codes, so that the round trip reaches the last byte of
    // the file: the patterns start at 404, and 12 * 50 more make 1004.
    const auto codes = Codes(std::string(50, 'G'));
    record.SetPattern(11, codes.data(), 50);
    record.SetBothStrands(11, true);
    record.SetExact(3, false);
    // The process id keeps test processes running at the same time off each other's file. No
    // TempFile owns this path, so it is removed by hand at the end.
    const std::string path = (std::filesystem::temp_directory_path() / ("motif-" + std::to_string(::getpid()) + ".mtf")).string();
    WriteMotifFile(path, record);
    EXPECT_EQ(std::filesystem::file_size(path), 1004u);
    EXPECT_EQ(ReadMotifFile(path), record);

    // The same bytes with another signature are read byte-swapped.
    std::string bytes = ReadText(path);
    std::string swapped = bytes;
    // Byte 0 holds the length of the signature, so byte 1 is its first letter. 1036 is stored as
    // the bytes 0C 04 00 00, which read in the other order give 0x0C040000.
    swapped[1] = 'W';
    const TempFile other(swapped);
    const MotifDefinitionRecord otherRecord = ReadMotifFile(other.path);
    EXPECT_EQ(otherRecord.GetColorCommand(0), 0x0C040000) << "1036 with its bytes swapped";
    EXPECT_EQ(otherRecord.GetCount(), 12);

    // A big-endian file of 704 bytes: 25 codes per entry.
    std::string big(704, '\0');
    std::memcpy(&big[0], "\x08MacMotif", 9);
    // Writes the high byte first. An offset below is the start of a table plus the entry number
    // times the size of an item, so the colour of entry 2 is at 308 + 4 * 2 = 316.
    auto put16 = [&](std::size_t at, int v) { big[at] = char(v >> 8); big[at + 1] = char(v); };
    auto put32 = [&](std::size_t at, int v) { put16(at, v >> 16); put16(at + 2, v); };
    put32(256, 12);
    put16(260 + 2 * 2, 1);     // entry 2 lower case
    put32(308 + 4 * 2, 1035);  // entry 2 cyan
    // The items of this table are two bytes apart and the flag sits in the first of them, hence a
    // single byte is set instead of a put16.
    big[356 + 2 * 2] = 1;      // entry 2 both strands
    put16(380 + 2 * 2, 25);    // entry 2 length
    // Entry 2 starts at 404 + 2 * 25 = 454, and its codes alternate 8 and 2. The check for 2 at
    // index 1 would fail if the reader stepped 50 codes per entry here.
    for (int i = 0; i < 25; ++i)
        big[404 + 2 * 25 + i] = char(i % 2 ? 2 : 8);
    const TempFile oldFile(big);
    const MotifDefinitionRecord old = ReadMotifFile(oldFile.path);
    EXPECT_TRUE(old.GetLowerCase(2));
    EXPECT_EQ(old.GetColorCommand(2), 1035);
    EXPECT_TRUE(old.GetBothStrands(2));
    EXPECT_EQ(old.GetLength(2), 25);
    EXPECT_EQ(old.GetPattern(2)[1], 2);
    EXPECT_EQ(old.GetPattern(2)[25], 0) << "the second half of the slot stays empty";
    EXPECT_EQ(old.GetCount(), 12);

    // A stored length beyond the slot reads as 50; a negative one as 0.
    std::string hostile = bytes;
    // Lengths are stored low byte first from 380: FF 7F is 32767, cut to 50, and FF FF is -1,
    // raised to 0.
    hostile[380] = char(0xFF);
    hostile[381] = char(0x7F);
    hostile[382] = char(0xFF);
    hostile[383] = char(0xFF);
    const TempFile hostileFile(hostile);
    const MotifDefinitionRecord bounded = ReadMotifFile(hostileFile.path);
    EXPECT_EQ(bounded.GetLength(0), 50);
    EXPECT_EQ(bounded.GetLength(1), 0);

    // These three files hold nothing but zeros. The 480-byte size has an exception type of its
    // own, while the other two are expected to raise a runtime error.
    const TempFile older(std::string(480, '\0'));
    EXPECT_THROW(ReadMotifFile(older.path), UserMotifs::UnsupportedMotifFormatException);
    const TempFile odd(std::string(1000, '\0'));
    EXPECT_THROW(ReadMotifFile(odd.path), std::runtime_error);
    const TempFile tiny(std::string(10, '\0'));
    EXPECT_THROW(ReadMotifFile(tiny.path), std::runtime_error);
    std::filesystem::remove(path);
}

TEST(MotifLibrary, AddingCollectingAndReversing)
{
    MotifDefinitionRecord record = MakeDefaultMotifRecord({1030, false, false});
    EXPECT_FALSE(AnyMotifDefined(record));
    const auto site = Codes("GAATTC");
    // The return value is the index of the entry that was filled, so on an empty record it counts
    // up from 0.
    for (std::int32_t entry = 0; entry < kMotifEntryCount; ++entry)
        EXPECT_EQ(AddMotifPattern(record, site.data(), 6), entry);
    EXPECT_TRUE(AnyMotifDefined(record));
    const MotifDefinitionRecord full = record;
    EXPECT_EQ(AddMotifPattern(record, site.data(), 6), -1) << "a thirteenth pattern finds no room";
    EXPECT_EQ(record, full) << "and changes nothing";

    // An entry emptied by the user is filled first, even with later ones empty too.
    std::array<MotifEntryFields, kMotifEntryCount> fields{};
    fields[3] = {"acgu", false, true};
    fields[5] = {std::string(60, 'G'), true, false};
    // Collecting replaces all twelve entries: those whose fields are blank, entry 0 among them,
    // lose the pattern added above. That leaves the gaps the next addition has to choose from.
    CollectMotifEntries(record, fields);
    EXPECT_EQ(record.GetLength(0), 0);
    EXPECT_EQ(record.GetLength(3), 4);
    EXPECT_EQ(record.GetPattern(3)[3], 8) << "U reads as T";
    EXPECT_EQ(record.GetPattern(3)[4], 15) << "the rest of the slot is N";
    EXPECT_FALSE(record.GetExact(3));
    EXPECT_TRUE(record.GetBothStrands(3));
    EXPECT_EQ(record.GetLength(5), 50) << "60 letters keep their first 50";
    const auto enzyme = Codes("GGATCC");
    EXPECT_EQ(AddMotifPattern(record, enzyme.data(), 6), 0);

    // Has to come after the addition to entry 0: entry 1 is still empty and takes the new style,
    // while entry 0 now holds a pattern and must not.
    ApplyDefaultStyleToEmptyEntries(record, {1034, true, true});
    EXPECT_EQ(record.GetColorCommand(1), 1034);
    EXPECT_TRUE(record.GetUnderline(1));
    EXPECT_EQ(record.GetColorCommand(0), 1030) << "an entry in use keeps its style";

    // The letters are reversed and then complemented, ambiguity codes too: ACGTTR reversed is
    // RTTGCA, and R (A or G) turns into Y (T or C).
    EXPECT_EQ(ReverseComplementLetters("ACGTTR"), "YAACGT");
    EXPECT_EQ(ReverseComplementLetters(""), "");
    EXPECT_EQ(ReverseComplementLetters("N"), "N");
}
