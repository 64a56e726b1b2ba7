// The amino acid query: the letters it admits, what a paste keeps, and the search in three or six
// reading frames, checked against fuzzpro on transeq's translations of the lac operon and a whole
// mitochondrion.
#include "Main/Translation/AminoAcidQuery.h"
#include "Main/Translation/tests/TranslationTestSupport.h"
#include "Main/Translation/AbbreviationList.h"
#include "Main/Translation/CodonTableLayout.h"

#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/Codons.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/Translation/Translate.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keeps only the letters from the given place on, in capitals, so line ends, blanks and position
// numbers between the bases drop out. A start at or past the end gives an empty string.
std::string Bases(const std::string& text, std::size_t from)
{
    std::string bases;
    for (std::size_t i = from; i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])))
            bases += char(std::toupper(static_cast<unsigned char>(text[i])));
    return bases;
}

// Holds a file in the temporary directory for as long as the object lives; the destructor removes
// it. The external programs receive only its path, so the object must outlive each run that reads
// it.
struct TempFile {
    explicit TempFile(const std::string& contents)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "aaquery-XXXXXX").string();
        // mkstemp replaces the six X's in the string itself and creates the file, so no two runs
        // share a name. Its descriptor is closed at once because the contents are written through
        // the path.
        const int fd = ::mkstemp(pattern.data());
        ::close(fd);
        path = pattern;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before any program opens it.
        std::ofstream(path) << contents;
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::string path;
};

} // namespace

// An admitted character comes back as the table's capital letter, and 0 means refused. The rows
// cover both cases of a letter, the two punctuation marks that pass, letters that no default entry
// carries, and a byte above 127.
TEST(AminoAcidQuery, AdmittedLetters)
{
    // The amino acid table is shared by the whole process, so each test that depends on it starts
    // by loading the defaults.
    LoadAminoAcidTable(nullptr);
    struct Row {
        char typed;
        char admitted;
    } const rows[] = {{'m', 'M'}, {'M', 'M'}, {'w', 'W'}, {'.', '.'}, {'?', '?'}, {'b', 0}, {'z', 0},
                      {'x', 0},   {'*', 0},   {'5', 0},   {' ', 0},   {'\xC4', 0}, {'\0', 0}};
    // The cast makes a failing row print its character code: '\xC4' shows as 196, not as a
    // negative number where char is signed.
    for (const Row& row : rows)
        EXPECT_EQ(AminoAcidQueryLetter(row.typed), row.admitted) << int(static_cast<unsigned char>(row.typed));

    // A changed table changes the letters the query admits.
    AminoAcidTable& table = TheAminoAcidTable();
    // This has to be a copy: the entry is overwritten on the next line, and its old letter is
    // still needed to show that it is then refused.
    const NamedAminoAcid saved = table[0];
    // Only the abbreviation and letter change. X, refused above, must now pass, and the letter it
    // replaces must not, which shows that the query reads the table at the time of the call.
    table[0] = NamedAminoAcid(saved.GetName(), CAminoAcid("Xaa", 'X'));
    EXPECT_EQ(AminoAcidQueryLetter('x'), 'X');
    EXPECT_EQ(AminoAcidQueryLetter(saved.GetLetter()), 0);
    // Puts the defaults back so that the changed entry does not leak into later tests.
    LoadAminoAcidTable(nullptr);
}

// Room is 500 less the field length and is measured against the letters that are kept, not the
// clipboard length: 598 digits and "mk" fit into a room of two without a message. A cut paste and
// a full field give different messages.
TEST(AminoAcidQuery, PastesKeepLettersAndRoom)
{
    LoadAminoAcidTable(nullptr);
    const std::string head = "The number of amino acids you are attempting to paste exceeds the maximum number of 500 "
                             "allowed by a search. ";
    struct Row {
        const char* name;
        std::string clipboard;
        // Counts the field without its selected text, since a paste replaces the selection: a full
        // field with ten characters selected counts as 490 and has room for ten.
        std::int32_t fieldLength;
        std::string text;
        std::string message;
    } const rows[] = {
        {"lower case with blanks into an empty field", "mk lv\nw\r\n", 0, "MKLVW", ""},
        {"four letters with room for two", "MKLV", 498, "MK", head + "Your paste contents are being truncated to 2."},
        {"600 characters holding two letters", std::string(598, '1') + "mk", 498, "MK", ""},
        {"a full field", "MK", 500, "", head + "There is no room to complete your paste operation."},
        {"a full field less its selection of ten", std::string(12, 'a'), 490, std::string(10, 'A'),
         head + "Your paste contents are being truncated to 10."},
        {"nothing admitted", "bzx*12", 0, "", ""},
    };
    for (const Row& row : rows) {
        const AminoAcidPaste paste = FilterAminoAcidPaste(row.clipboard, row.fieldLength);
        EXPECT_EQ(paste.text, row.text) << row.name;
        EXPECT_EQ(paste.message, row.message) << row.name;
    }
}

// Checks frame, amino acid index and covered base columns together, on a run short enough to work
// out by hand. The gap at column 9 lies between two CTG codons, so a match across it covers one
// column more than three per amino acid.
TEST(AminoAcidQuery, MatchesCoverTheirBasesInEveryFrame)
{
    LoadAminoAcidTable(nullptr);
    SelectGeneticCode(1604);
    // Frame 1 reads M L L L L K F G; frame -1 (the reverse complement from its first base)
    // P K F Q Q Q Q H. A gap column inside a codon is stepped over.
    const std::vector<std::uint8_t> run = Codes("ATGCTGCTG-CTGCTGAAATTTGGG");
    struct Row {
        const char* name;
        const char* query;
        bool sixFrames;
        // Each match gives the frame, the index of its first amino acid in that frame, and the
        // first and last base column. LLL from amino acid 1 takes columns 3-5, 6-8 and 10-12,
        // hence {1, 1, 3, 12}.
        std::vector<AminoAcidMatch> expected;
    } const rows[] = {
        {"overlapping in frame 1", "LLL", false, {{1, 1, 3, 12}, {1, 2, 6, 15}}},
        {"the first codon", "ML", false, {{1, 0, 0, 5}}},
        {"three frames leave the reverse strand out", "QQQ", false, {}},
        {"six frames", "QQQ", true, {{-1, 3, 6, 15}, {-1, 4, 3, 12}}},
        {"the last codon of frame -1", "H", true, {{-1, 7, 0, 2}}},
        {"an empty query", "", true, {}},
    };
    // Columns are counted on the run as given, even for reverse frames: QQQ from amino acid 3 of
    // frame -1 takes 13-15, 10-12 and 6-8, hence 6 to 15. The vectors are compared in order, so
    // matches must come by rising amino acid index, which on the reverse strand means falling
    // columns.
    for (const Row& row : rows)
        EXPECT_EQ(FindAminoAcids(run.data(), run.size(), row.query, row.sixFrames), row.expected) << row.name;
}

// Finds the same queries twice, once with the two external programs and once with FindAminoAcids,
// and compares the results as sets of sequence, query, frame and amino acid index, so the order of
// the matches does not matter. It needs both programs and both data files at the paths used below.
TEST(AminoAcidQuery, AgreesWithFuzzproOnTranseqTranslations)
{
    LoadAminoAcidTable(nullptr);
    SelectGeneticCode(1604);
    const std::string lac = ReadText("/usr/share/EMBOSS/test/genbank/gbbct1.seq");
    const std::string mito = ReadText("/usr/share/EMBOSS/test/data/mito.seq");
    // The lac entry is read from behind its ORIGIN line up to the closing "//", because Bases
    // would take the letters of the annotation for bases. The mito file is read from the end of
    // its first line for the same reason.
    const std::map<std::string, std::string> sequences = {
        {"lac", Bases(lac.substr(0, lac.find("\n//")), lac.find("\nORIGIN") + 8)},
        {"mito", Bases(mito, mito.find('\n'))},
    };
    std::string fasta;
    for (const auto& [name, bases] : sequences)
        fasta += ">" + name + "\n" + bases + "\n";
    const TempFile bases(fasta);
    // With -alternative, frame -1 starts at the last base of the sequence, as it does in
    // TranslateFrame. Without it the reverse frames would be numbered differently whenever the
    // length is not a multiple of three.
    const TempFile proteins(RunProgram({"/usr/bin/transeq", "-sequence", bases.path, "-frame", "6", "-alternative",
                                        "-table", "1", "-outseq", "stdout", "-auto"}));
    const std::vector<std::string> queries = {"MK", "LL", "GAV", "PRT", "W", "LSAL", "HHH", "QLV"};
    std::string patternText;
    // Each pattern is named after its index in queries, so PRT becomes q3 and the report can be
    // traced back to the query.
    for (std::size_t i = 0; i < queries.size(); ++i)
        patternText += ">q" + std::to_string(i) + "\n" + queries[i] + "\n";
    const TempFile patterns(patternText);
    // fuzzpro names each translation after its sequence and frame: _1 to _3 forward, _4 to _6
    // the reverse complement from its first, second and third base.
    std::set<std::tuple<std::string, std::string, int, std::int32_t>> theirs;
    // The leading "@" makes fuzzpro read its patterns from a file. The excel format gives one
    // tab-separated line for each hit, which the loop below takes apart.
    std::istringstream lines(RunProgram({"/usr/bin/fuzzpro", "-sequence", proteins.path, "-pattern",
                                         "@" + patterns.path, "-rformat", "excel", "-outfile", "stdout", "-auto"}));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, start, end, score, strand, pattern;
        // Skips the heading and any line with fewer than six columns. End, score and strand are
        // read only to reach the pattern column behind them.
        if (!std::getline(fields, name, '\t') || name == "SeqName" || !std::getline(fields, start, '\t') ||
            !std::getline(fields, end, '\t') || !std::getline(fields, score, '\t') ||
            !std::getline(fields, strand, '\t') || !std::getline(fields, pattern, '\t'))
            continue;
        // The last character of the name is the frame number: mito_2 gives frame 2, and mito_5
        // gives 3 - 5 = -2.
        const int number = name.back() - '0';
        const int frame = number <= 3 ? number : 3 - number;
        // A column such as "q3:PRT" gives 3: the leading q is dropped and the number ends at the
        // colon.
        const std::size_t query = std::stoul(pattern.substr(1, pattern.find(':') - 1));
        // Cutting at the last underscore restores the sequence name. The report counts amino acids
        // from 1 and AminoAcidMatch from 0, hence the - 1. queries.at throws on an index out of
        // range, so a misread report cannot pass unnoticed.
        theirs.insert({name.substr(0, name.rfind('_')), queries.at(query), frame, std::stoi(start) - 1});
    }
    std::set<std::tuple<std::string, std::string, int, std::int32_t>> ours;
    for (const auto& [name, letters] : sequences) {
        const std::vector<std::uint8_t> codes = Codes(letters);
        for (const std::string& query : queries)
            for (const AminoAcidMatch& match : FindAminoAcids(codes.data(), codes.size(), query, true)) {
                ours.insert({name, query, match.frame, match.aminoAcid});
                // The bases a match covers translate to the query on its strand.
                const std::string covered = letters.substr(std::size_t(match.firstBase),
                                                           std::size_t(match.lastBase - match.firstBase + 1));
                const std::vector<std::uint8_t> coveredCodes = Codes(covered);
                // The covered stretch starts on a codon boundary of its own strand, so it is read
                // in frame 1 or -1 whatever frame the match was found in.
                EXPECT_EQ(AminoAcidLetters(TranslateFrame(coveredCodes.data(), coveredCodes.size(),
                                                          match.frame > 0 ? 1 : -1)),
                          query)
                    << name << " frame " << match.frame << " at " << match.aminoAcid;
            }
    }
    EXPECT_EQ(ours, theirs);
    // Two empty sets would be equal as well, so the count makes sure that matches were really
    // found and compared.
    EXPECT_GT(ours.size(), 1000u);
}

// Codons are alike when their bases are the same, or when both give the same known amino acid. TTR
// and CTN are both leucine and TAA and TGA both stops, but NNN and TTN are both unknown with
// different bases, which is not enough.
TEST(CodonDifference, SameAminoAcidTest)
{
    LoadAminoAcidTable(nullptr);
    SelectGeneticCode(1604);
    // All codons get the same positions, 0 to 2, so only their bases can tell them apart.
    auto codon = [](const char* letters) {
        const std::vector<std::uint8_t> codes = Codes(letters);
        return CCodon(codes[0], codes[1], codes[2], 0, 1, 2);
    };
    struct Row {
        const char* first;
        const char* second;
        bool same;
    } const rows[] = {
        {"GCN", "GCT", true},  {"TTR", "CTN", true},  {"TAA", "TGA", true},  {"TGA", "TGG", false},
        {"NNN", "NNN", true},  {"NNN", "TTN", false}, {"TTN", "TTY", false}, {"NNN", "GCT", false},
        {"---", "---", true},  {"---", "ATG", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CodonsTranslateAlike(codon(row.first), codon(row.second)), row.same)
            << row.first << " against " << row.second;
    // Flag bits above the low six never make codons differ.
    const std::vector<std::uint8_t> marked = Codes("TTN");
    // TTN covers phenylalanine and leucine and is therefore unknown, so the two can be alike only
    // through their bases. That is the comparison in which flag bits left in place would show.
    EXPECT_TRUE(CodonsTranslateAlike(CCodon(marked[0] | 0x80, marked[1] | 0x40, marked[2], 0, 1, 2), codon("TTN")));

    // The answer follows the genetic code in force.
    SelectGeneticCode(1610);
    // Code 1610 turns TGA from a stop into tryptophan, which TGG already is, so a pair that
    // differed in the rows above is now alike.
    EXPECT_TRUE(CodonsTranslateAlike(codon("TGA"), codon("TGG")));
    SelectGeneticCode(1604);

    // And the table's letters: alanine given the unknown letter is no longer known.
    AminoAcidTable& table = TheAminoAcidTable();
    // Builds the amino acid afresh on each call, so it shows the letter the table holds at that
    // moment.
    auto letterOf = [&](const char* bases) { return CAminoAcid(codon(bases)).GetLetter(); };
    const std::uint8_t alanine = codon("GCT").GetAminoAcidNumber();
    const std::uint8_t isoleucine = codon("ATT").GetAminoAcidNumber();
    table[alanine] = NamedAminoAcid(table[alanine].GetName(), CAminoAcid(table[alanine].GetAbbreviation(), '?'));
    EXPECT_FALSE(CodonsTranslateAlike(codon("GCT"), codon("GCC")));
    // Identical bases are still alike although the amino acid now counts as unknown, just as NNN
    // is with itself.
    EXPECT_TRUE(CodonsTranslateAlike(codon("GCT"), codon("GCT")));
    // Isoleucine takes the letter of leucine but keeps its own abbreviation, so a comparison of
    // letters alone would call ATT and CTT alike.
    table[isoleucine] = NamedAminoAcid(table[isoleucine].GetName(), CAminoAcid(table[isoleucine].GetAbbreviation(), 'L'));
    EXPECT_EQ(letterOf("ATT"), letterOf("CTT"));
    EXPECT_FALSE(CodonsTranslateAlike(codon("ATT"), codon("CTT"))) << "the abbreviations still differ";
    LoadAminoAcidTable(nullptr);
}

namespace {

// Reduces a container to the three base positions of each codon, in container order, so that a
// whole result can be compared with a literal list.
std::vector<std::vector<std::int32_t>> Places(const CCodonContainer& container)
{
    std::vector<std::vector<std::int32_t>> places;
    for (const CCodon& codon : container)
        places.push_back({codon.GetPosition(0), codon.GetPosition(1), codon.GetPosition(2)});
    return places;
}

using Places3 = std::vector<std::vector<std::int32_t>>;

} // namespace

// Checks which bases are grouped into codons; the letters themselves do not matter here, only the
// positions. Bases left over at the end make no codon: "AC-GTA" gives {0, 1, 3} and drops the last
// two.
TEST(CodonContainer, FramesGapsAndRanges)
{
    struct Row {
        const char* name;
        const char* bases;
        std::int32_t frame;
        bool gapCodons;
        Places3 expected;
    } const rows[] = {
        {"frame 0", "ACGTAC", 0, false, {{0, 1, 2}, {3, 4, 5}}},
        {"frame 1", "ACGTAC", 1, false, {{1, 2, 3}}},
        {"frame 2", "ACGTAC", 2, false, {{2, 3, 4}}},
        {"a gap inside a codon is stepped over", "AC-GTA", 0, false, {{0, 1, 3}}},
        {"gap codons on", "ATG---AAA", 0, true, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}},
        {"gap codons off", "ATG---AAA", 0, false, {{0, 1, 2}, {6, 7, 8}}},
        {"a fourth gap column is dropped", "ATG----AAA", 0, true, {{0, 1, 2}, {3, 4, 5}, {7, 8, 9}}},
        {"leading gaps make no gap codon", "---ATG", 0, true, {{3, 4, 5}}},
    };
    for (const Row& row : rows) {
        const std::vector<std::uint8_t> codes = Codes(row.bases);
        // Ranges include both ends, so the whole run is 0 to size - 1.
        const CCodonContainer container = CCodonContainer::ForFrame(
            row.frame, codes.data(), std::int32_t(codes.size()), {{0, std::int32_t(codes.size()) - 1}}, row.gapCodons);
        EXPECT_EQ(Places(container), row.expected) << row.name;
    }

    // Ranges [0, 4] and [10, 15]: the bases at 3 and 4 and the one at 10 make one codon.
    const std::vector<std::uint8_t> codes = Codes("ACGTANNNNNGGCCAA");
    // The ranges are passed out of order and one of them backwards; the result must still run from
    // the lowest base to the highest.
    const CCodonContainer spliced = CCodonContainer::ForFrame(0, codes.data(), std::int32_t(codes.size()),
                                                              {{10, 15}, {4, 0}}, false);
    EXPECT_EQ(Places(spliced), (Places3{{0, 1, 2}, {3, 4, 10}, {11, 12, 13}}));
    EXPECT_EQ(spliced.GetStart(), 0);
    // The end is the last base of the last whole codon: bases 14 and 15 lie in the range but are
    // too few for another one.
    EXPECT_EQ(spliced.GetEnd(), 13);

    // A start before the window fixes the frame; only codons from `first` on are kept.
    const std::vector<std::uint8_t> run = Codes("AAACCCGGGTTT");
    // Counted from base 0 the codons start at 0, 3, 6 and 9. The one at 3 begins before column 4
    // and is left out whole, not cut, so the first one kept starts at 6.
    const CCodonContainer window = CCodonContainer::FromStartWindow(run.data(), 12, 0, 11, 4, 12, {}, false);
    EXPECT_EQ(Places(window), (Places3{{6, 7, 8}, {9, 10, 11}}));
    const CCodonContainer before = CCodonContainer::FromStart(run.data(), 12, 1, 10, {}, false);
    EXPECT_EQ(Places(before), (Places3{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})) << "bases before end only";
    // A negative start gives an empty container. Its start and end both read 0, so only the size
    // tells it from one that begins at base 0.
    const CCodonContainer none = CCodonContainer::FromStart(run.data(), 12, -1, 10, {}, false);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.GetStart(), 0);
    EXPECT_EQ(none.GetEnd(), 0);
}

// The run holds ATG, two gap codons and AAA. The first number of a position counts amino acids
// from 1; a gap codon keeps the number of the amino acid before it and counts up the second, so
// the two gap codons are 1.1 and 1.2.
TEST(CodonContainer, ProteinPositionsTruncationAndReferenceMarks)
{
    LoadAminoAcidTable(nullptr);
    SelectGeneticCode(1604);
    const std::vector<std::uint8_t> codes = Codes("ATG------AAA");
    CCodonContainer container = CCodonContainer::ForFrame(0, codes.data(), 12, {{0, 11}}, true);
    std::vector<std::string> positions;
    for (auto codon = container.begin(); codon != container.end(); ++codon) {
        const CPosition p = container.GetProteinPosition(codon);
        positions.push_back(std::to_string(p.baseIndex) + "." + std::to_string(p.gapIndex));
    }
    EXPECT_EQ(positions, (std::vector<std::string>{"1.0", "1.1", "1.2", "2.0"}));
    // The end iterator has no position and answers 0, which cannot be mistaken for a codon because
    // real positions begin at 1.
    EXPECT_EQ(container.GetProteinPosition(container.end()).baseIndex, 0);
    // Column 4 lies inside the gap codon that starts at 3, so the answer is the next codon, at 6,
    // and not the one that contains the column.
    EXPECT_EQ(container.FindCodonAtOrAfter(4)->GetPosition(0), 6);
    EXPECT_EQ(container.FindFrameStartFrom(1), 9) << "the next in-frame base after the gaps";
    // The argument counts codons, not bases: there are four, so 7 is too many and 2 leaves ATG and
    // the first gap codon.
    container.Truncate(7);
    EXPECT_EQ(container.size(), 4u) << "truncating to more codons than there are changes nothing";
    container.Truncate(2);
    EXPECT_EQ(container.size(), 2u);
    EXPECT_EQ(container.GetProteinPosition(std::next(container.begin())).gapIndex, 1);

    auto codon = [](const char* letters) {
        const std::vector<std::uint8_t> c = Codes(letters);
        return CCodon(c[0], c[1], c[2], 0, 1, 2);
    };
    // The second codon is the reference that the first is shown against. A gap against a base gets
    // a mark of its own, a different amino acid its usual letter, two gaps a blank, and the same
    // amino acid a dash; abbreviations are padded to three characters.
    EXPECT_EQ(CAminoAcid(codon("---"), codon("ATG")).GetLetter(), '\xC6');
    EXPECT_EQ(CAminoAcid(codon("---"), codon("ATG")).GetAbbreviation(), "\xC6  ");
    EXPECT_EQ(CAminoAcid(codon("AAA"), codon("ATG")).GetLetter(), 'K');
    EXPECT_EQ(CAminoAcid(codon("---"), codon("---")).GetLetter(), ' ');
    EXPECT_EQ(CAminoAcid(codon("ATG"), codon("ATG")).GetAbbreviation(), "-  ");
    EXPECT_EQ(CAminoAcid(codon("NNN"), codon("NNN")).GetLetter(), '?') << "unknown is never the same";
}

// Follows edits from the list into the shared table and out again as stored codes. Loading those
// codes with LoadAminoAcidTable stands for the next start.
TEST(AbbreviationList, EditsApplyAndSurviveTheNextStart)
{
    LoadAminoAcidTable(nullptr);
    AbbreviationList list;
    const std::size_t methionine = kMethionine;
    EXPECT_EQ(list.Row(methionine).abbreviation, AminoAcidAt(TheAminoAcidTable(), methionine).GetAbbreviation());
    struct Row {
        const char* name;
        bool letter;
        std::string text;
        bool accepted;
        // Null where a row does not check the abbreviation.
        const char* abbreviation;
        char shownLetter;
    } const rows[] = {
        {"two letters keep the first", true, "Zq", true, nullptr, 'Z'},
        {"a letter above 127 is refused", true, "\xC4", false, nullptr, 'Z'},
        {"an emptied letter keeps the old one", true, "", true, nullptr, 'Z'},
        {"four characters keep three", false, "Abcd", true, "Abc", 'Z'},
        {"an accented abbreviation is refused", false, "\xC4" "bc", false, "Abc", 'Z'},
        {"a short abbreviation", false, "Mx", true, "Mx", 'Z'},
    };
    // The rows work on one list, each starting from what the row before it left. The Z set by the
    // first must survive all the others, so their order matters.
    for (const Row& row : rows) {
        const bool accepted = row.letter ? list.EditLetter(methionine, row.text)
                                         : list.EditAbbreviation(methionine, row.text);
        // Accepted means only that the text was not refused: the emptied letter is accepted
        // although the old one stays.
        EXPECT_EQ(accepted, row.accepted) << row.name;
        if (row.abbreviation) {
            EXPECT_EQ(list.Row(methionine).abbreviation, row.abbreviation) << row.name;
        }
        EXPECT_EQ(list.Row(methionine).letter, row.shownLetter) << row.name;
    }
    // Applied, the short abbreviation is padded with blanks, so the stored set is read back at the
    // next start instead of reverting to the defaults.
    const AminoAcidCodes stored = list.Apply();
    EXPECT_EQ(AminoAcidAt(TheAminoAcidTable(), methionine).GetAbbreviation(), "Mx ");
    LoadAminoAcidTable(&stored);
    EXPECT_EQ(AminoAcidAt(TheAminoAcidTable(), methionine).GetLetter(), 'Z');
    EXPECT_EQ(AminoAcidAt(TheAminoAcidTable(), methionine).GetAbbreviation(), "Mx ");

    // Defaults followed by OK store the built-in set again.
    AbbreviationList again;
    // The table still holds the edited Z and "Mx " at this point, so storing the defaults has
    // something to undo.
    again.FillDefaults();
    const AminoAcidCodes defaults = again.Apply();
    // Reloads the built-in set first, so that the expected codes come from a table that Apply did
    // not write.
    LoadAminoAcidTable(nullptr);
    EXPECT_EQ(defaults, WriteAminoAcidCodes(TheAminoAcidTable()));
}

TEST(CodonTableLayout, CellsAndEdits)
{
    LoadAminoAcidTable(nullptr);
    SelectGeneticCode(1604);
    // Every codon appears exactly once, in its block, second-base column and third-base row.
    std::vector<int> seen(64, 0);
    for (std::int32_t row = 0; row < kCodonTableRows; ++row)
        for (std::int32_t column = 0; column < kCodonTableColumns; ++column) {
            const CodonTableCell cell = CodonTableCellAt(row, column);
            if (cell.codonIndex >= 0)
                ++seen[std::size_t(cell.codonIndex)];
        }
    EXPECT_EQ(seen, std::vector<int>(64, 1));
    struct Row {
        std::int32_t row, column;
        const char* codon; // "" for no codon
        char label;
        bool separator;
    } const rows[] = {
        {0, 0, "TTT", 0, false}, {0, 1, "TCT", 0, false}, {3, 3, "TGG", 0, false}, {4, 2, "", 0, true},
        {5, 0, "CTT", 0, false}, {18, 3, "GGG", 0, false}, {7, 2, "CAA", 0, false}, {2, 4, "", 'A', false},
        {19, 0, "", 0, false},   {0, 5, "", 0, false},
    };
    // In blocks of four rows with one row between them, a codon stands in row 5 * first + third
    // and in the column of its second base, counting T, C, A, G from 0: CAA is row 5 * 1 + 2 = 7,
    // column 2. Row 19 and column 5 lie outside the codons and give an empty cell.
    for (const Row& row : rows) {
        const CodonTableCell cell = CodonTableCellAt(row.row, row.column);
        EXPECT_EQ(cell.separator, row.separator) << row.row << "," << row.column;
        EXPECT_EQ(cell.labelLetter, row.label) << row.row << "," << row.column;
        if (*row.codon) {
            const std::vector<std::uint8_t> codes = Codes(row.codon);
            // Has to be an ASSERT: going on with -1 would turn it into a huge index and read
            // outside the table.
            ASSERT_GE(cell.codonIndex, 0);
            EXPECT_EQ(TheGeneticCode()[std::size_t(cell.codonIndex)], TranslateCodon(codes.data()))
                << row.codon << " at " << row.row << "," << row.column;
        } else {
            EXPECT_EQ(cell.codonIndex, -1);
            EXPECT_FALSE(IsSelectableCodonCell(row.row, row.column));
        }
    }
    // Assigning: TGA (a stop) to tryptophan; TGG already is, so it does not count.
    const std::int32_t tga = CodonTableCellAt(2, 3).codonIndex;
    const std::int32_t tgg = CodonTableCellAt(3, 3).codonIndex;
    // Read before the assignment, from the entry for TGG, so the test needs no fixed number for
    // tryptophan.
    const std::uint8_t tryptophan = TheGeneticCode()[std::size_t(tgg)];
    EXPECT_EQ(AssignAminoAcidToCodons({tga, tgg}, tryptophan), (std::vector<std::int32_t>{tga}));
    EXPECT_TRUE(AssignAminoAcidToCodons({tga, tgg}, tryptophan).empty()) << "nothing changed: nothing to announce";
    const std::vector<std::uint8_t> stop = Codes("TGA");
    // The assignment went into the shared table, so TranslateCodon sees it without a new
    // selection.
    EXPECT_EQ(TranslateCodon(stop.data()), tryptophan);
    SelectGeneticCode(1604);
    EXPECT_EQ(TranslateCodon(stop.data()), kStopAminoAcid) << "choosing a code discards the edits";
}
