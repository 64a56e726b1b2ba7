// Translation of whole runs of bases in all six reading frames under every built-in genetic code,
// compared with two independent translators as installed: Biopython (Bio.Seq translate) and EMBOSS
// transeq, on the lac operon of E. coli, a whole mitochondrial genome and a small made run full of
// ambiguity codes, gaps and partial codons.
//
// Where the oracles legitimately differ from us, the comparison says so instead of skipping:
// - Biopython knows codes 24 to 33 as well; we have no such codes, and the set of codes that only
//   Biopython has is checked to be exactly that, so a code gained on either side shows up here.
// - Biopython answers B, Z or J for a codon that may be two amino acids of one such pair; we answer
//   unknown for any codon whose meanings differ, so those letters count as X.
// - transeq resolves some ambiguous codons otherwise than the rule "every codon it stands for gives
//   the same amino acid": MGR (AGA, AGG, CGA, CGG: all arginine) it leaves X, and YTN (which holds
//   TTT and TTC, phenylalanine) it calls leucine. Biopython follows the same rule as we do, so codons
//   with an ambiguity code are compared with Biopython only, and the transeq quirks are named cases.
// - transeq translates a partial codon at the end of a frame as if padded with N (AC gives T,
//   CA gives X); we and Biopython give nothing for it. Its last letter is checked that way.
// - Frames -1 to -3 start at the first, second, third base of the reverse complement, which is
//   transeq's -alternative numbering (its default numbers them by the codons of frames 1 to 3).
#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/tests/TranslationTestSupport.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/Translation/Translate.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Our translation in the oracles' alphabet: '*' for a stop, 'X' for unknown.
std::string Ours(const std::string& bases, int frame)
{
    const std::vector<std::uint8_t> codes = Codes(bases);
    std::string letters = AminoAcidLetters(TranslateFrame(codes.data(), codes.size(), frame));
    for (char& letter : letters)
        letter = letter == '.' ? '*' : letter == '?' ? 'X' : letter;
    return letters;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Upper(std::string letters)
{
    for (char& letter : letters)
        letter = char(std::toupper(static_cast<unsigned char>(letter)));
    return letters;
}

// The bases of the first entry of a GenBank file (its ORIGIN section).
std::string GenBankBases(const std::string& path)
{
    const std::string text = ReadFile(path);
    const std::size_t origin = text.find("\nORIGIN");
    const std::size_t end = text.find("\n//", origin);
    std::string bases;
    for (std::size_t i = text.find('\n', origin + 1); i < end; ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])))
            bases += text[i];
    return Upper(bases);
}

std::string FastaBases(const std::string& path)
{
    const std::string text = ReadFile(path);
    std::string bases;
    for (std::size_t i = text.find('\n'); i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])))
            bases += text[i];
    return Upper(bases);
}

bool IsPlainBase(char letter)
{
    return letter == 'A' || letter == 'C' || letter == 'G' || letter == 'T';
}

std::string Reverse(const std::string& bases)
{
    static const std::map<char, char> pairs = {{'A', 'T'}, {'C', 'G'}, {'G', 'C'}, {'T', 'A'}, {'M', 'K'}, {'K', 'M'},
                                               {'R', 'Y'}, {'Y', 'R'}, {'W', 'W'}, {'S', 'S'}, {'V', 'B'}, {'B', 'V'},
                                               {'H', 'D'}, {'D', 'H'}, {'N', 'N'}};
    std::string reversed;
    for (auto letter = bases.rbegin(); letter != bases.rend(); ++letter)
        reversed += pairs.at(*letter);
    return reversed;
}

// The codons (gapless) that a frame reads, for telling which of them hold ambiguity codes.
std::vector<std::string> FrameCodons(const std::string& bases, int frame)
{
    const std::string strand = frame > 0 ? bases : Reverse(bases);
    std::vector<std::string> codons;
    for (std::size_t i = std::size_t(std::abs(frame)) - 1; i + 3 <= strand.size(); i += 3)
        codons.push_back(strand.substr(i, 3));
    return codons;
}

struct TempFasta {
    explicit TempFasta(const std::string& bases) : TempFasta(std::vector<std::string>{bases}) {}
    explicit TempFasta(const std::vector<std::string>& records)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "frames-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        ::close(fd);
        path = pattern;
        std::ofstream out(path);
        for (std::size_t record = 0; record < records.size(); ++record) {
            const std::string& bases = records[record];
            out << ">query" << record << '\n';
            for (std::size_t i = 0; i < bases.size(); i += 60)
                out << bases.substr(i, 60) << '\n';
        }
    }
    ~TempFasta() { std::filesystem::remove(path); }
    std::string path;
};

std::vector<std::string> FastaRecords(const std::string& text)
{
    std::vector<std::string> records;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '>')
            records.emplace_back();
        else if (!records.empty())
            records.back() += line;
    }
    return records;
}

const int kFrames[6] = {1, 2, 3, -1, -2, -3};

// A made run: every ambiguity code at each codon position in some frame, codons that resolve
// (GCN, TTR, MGR, TAR, YTN...), a run of N, and a length that leaves partial codons in two frames.
const char* kMadeRun = "ATGGCNTTRMGRTARYTNNNNACGTRYKMSWBDHVGCTAGNTGAAGRATATCACTGTTAYTRAAATAGGGHCCB";

struct Oracle {
    const char* name;
    std::string bases;
};

std::vector<Oracle> Sequences()
{
    return {{"lac operon (gbbct1 ECOLAC)", GenBankBases("/usr/share/EMBOSS/test/genbank/gbbct1.seq")},
            {"fin whale mitochondrion (mito.seq)", FastaBases("/usr/share/EMBOSS/test/data/mito.seq")},
            {"made run with ambiguity codes", kMadeRun}};
}

TEST(FrameTranslation, NamedCases)
{
    struct Row {
        const char* name;
        const char* bases;
        int frame;
        std::int16_t code;
        const char* expected;
    };
    const Row rows[] = {
        {"frame 1", "ACGTAC", 1, 1604, "TY"},
        {"frame 2 drops the partial codon", "ACGTAC", 2, 1604, "R"},
        {"frame 3", "ACGTAC", 3, 1604, "V"},
        {"frame -1 is the reverse complement", "ACGTAC", -1, 1604, "VR"},
        {"frame -2", "ACGTAC", -2, 1604, "Y"},
        {"frame -3", "ACGTAC", -3, 1604, "T"},
        {"gap inside a codon is stepped over", "AC-GTA", 1, 1604, "T"},
        {"frames count bases, not gap columns", "-A-TGAAA", 2, 1604, "*"},
        {"reverse complement of ambiguity codes", "NGC", -1, 1604, "A"},
        {"TAR is a stop", "TAR", 1, 1604, "*"},
        {"TTN is unknown", "TTN", 1, 1604, "X"},
        {"MGR is arginine", "MGR", 1, 1604, "R"},
        {"AGR stops in vertebrate mitochondria", "AGR", 1, 1610, "*"},
        {"TGA is tryptophan in vertebrate mitochondria", "TGA", 1, 1610, "W"},
        {"shorter than a codon", "AT", 1, 1604, ""},
        {"only gaps", "---", 1, 1604, ""},
        {"frame 0 does not exist", "ATGATG", 0, 1604, ""},
        {"frame 4 does not exist", "ATGATG", 4, 1604, ""},
        {"frame -4 does not exist", "ATGATG", -4, 1604, ""},
    };
    for (const Row& row : rows) {
        CodeScope scope(row.code);
        EXPECT_EQ(Ours(row.bases, row.frame), row.expected) << row.name;
    }
    EXPECT_TRUE(TranslateFrame(nullptr, 10, 1).empty());
}

// transeq's own answers for codons whose ambiguity it resolves differently (see the file comment);
// they hold what it does today, so a change on its side shows here rather than hiding in a skip.
TEST(FrameTranslation, TranseqAmbiguityQuirksAreNamed)
{
    struct Row {
        const char* codon;
        char transeq;
        char ours;
    };
    const Row rows[] = {{"MGR", 'X', 'R'}, {"YTN", 'L', 'X'}};
    for (const Row& row : rows) {
        TempFasta fasta(row.codon);
        const std::vector<std::string> records = FastaRecords(
            RunProgram({"/usr/bin/transeq", "-sequence", fasta.path, "-frame", "1", "-table", "1", "-outseq", "stdout", "-auto"}));
        ASSERT_EQ(records.size(), 1u) << row.codon;
        EXPECT_EQ(records[0], std::string(1, row.transeq)) << row.codon;
        EXPECT_EQ(Ours(row.codon, 1), std::string(1, row.ours)) << row.codon;
    }
}

TEST(FrameTranslation, EveryFrameOfEveryCodeAgreesWithBiopython)
{
    std::set<int> ourTables;
    std::string tables;
    for (const BuiltInGeneticCode& code : BuiltInGeneticCodes()) {
        ourTables.insert(code.tableNumber);
        tables += std::to_string(code.tableNumber) + ",";
    }
    // Codes only Biopython has: named, not skipped silently.
    const std::string known = RunProgram({"/usr/bin/python3", "-c",
                                   "from Bio.Data import CodonTable\n"
                                   "print(' '.join(str(n) for n in sorted(CodonTable.unambiguous_dna_by_id)))"});
    std::set<int> onlyTheirs;
    std::istringstream numbers(known);
    for (int number = 0; numbers >> number;)
        if (!ourTables.count(number))
            onlyTheirs.insert(number);
    EXPECT_EQ(onlyTheirs, (std::set<int>{24, 25, 26, 27, 28, 29, 30, 31, 32, 33}));

    for (const Oracle& sequence : Sequences()) {
        ASSERT_GT(sequence.bases.size(), 60u) << sequence.name;
        TempFasta fasta(sequence.bases);
        const std::string program =
            "import sys\n"
            "from Bio.Seq import Seq\n"
            "s = Seq(''.join(l.strip() for l in open(sys.argv[1]) if not l.startswith('>')))\n"
            "r = s.reverse_complement()\n"
            "for t in [" + tables + "]:\n"
            "    for strand in (s, r):\n"
            "        for f in range(3):\n"
            "            x = strand[f:]\n"
            "            print(x[:len(x) // 3 * 3].translate(table=t))\n";
        std::istringstream lines(RunProgram({"/usr/bin/python3", "-c", program, fasta.path}));
        for (const BuiltInGeneticCode& code : BuiltInGeneticCodes()) {
            CodeScope scope(code.id);
            for (const int frame : kFrames) {
                std::string theirs;
                std::getline(lines, theirs);
                for (char& letter : theirs)
                    letter = letter == 'B' || letter == 'Z' || letter == 'J' ? 'X' : letter;
                EXPECT_EQ(Ours(sequence.bases, frame), theirs)
                    << sequence.name << ", table " << code.tableNumber << ", frame " << frame;
            }
        }
    }
}

TEST(FrameTranslation, EveryFrameOfEveryCodeAgreesWithTranseq)
{
    // One transeq run per code over all the sequences: its start-up is most of its time.
    const std::vector<Oracle> sequences = Sequences();
    std::vector<std::string> bases;
    for (const Oracle& sequence : sequences)
        bases.push_back(sequence.bases);
    TempFasta fasta(bases);
    for (const BuiltInGeneticCode& code : BuiltInGeneticCodes()) {
        const std::vector<std::string> records = FastaRecords(
            RunProgram({"/usr/bin/transeq", "-sequence", fasta.path, "-frame", "6", "-alternative", "-table",
                        std::to_string(code.tableNumber), "-outseq", "stdout", "-auto"}));
        ASSERT_EQ(records.size(), 6 * sequences.size()) << "table " << code.tableNumber;
        for (std::size_t s = 0; s < sequences.size(); ++s) {
            const Oracle& sequence = sequences[s];
            CodeScope scope(code.id);
            for (int i = 0; i < 6; ++i) {
                const int frame = kFrames[i];
                const std::string where =
                    std::string(sequence.name) + ", table " + std::to_string(code.tableNumber) + ", frame " + std::to_string(frame);
                std::string theirs = records[6 * s + std::size_t(i)];
                const std::vector<std::string> codons = FrameCodons(sequence.bases, frame);
                // transeq also translates the partial codon at the end, as if padded with N.
                const std::size_t offset = std::size_t(std::abs(frame)) - 1;
                const std::size_t left = (sequence.bases.size() - offset) % 3;
                if (left != 0) {
                    const std::string strand = frame > 0 ? sequence.bases : Reverse(sequence.bases);
                    const std::string padded = strand.substr(strand.size() - left) + std::string(3 - left, 'N');
                    ASSERT_FALSE(theirs.empty()) << where;
                    EXPECT_EQ(theirs.back(), Ours(padded, 1).at(0)) << where << ", partial codon " << padded;
                    theirs.pop_back();
                }
                const std::string ours = Ours(sequence.bases, frame);
                ASSERT_EQ(ours.size(), theirs.size()) << where;
                ASSERT_EQ(codons.size(), ours.size()) << where;
                std::size_t compared = 0, mismatches = 0;
                for (std::size_t k = 0; k < ours.size(); ++k) {
                    const std::string& codon = codons[k];
                    if (!(IsPlainBase(codon[0]) && IsPlainBase(codon[1]) && IsPlainBase(codon[2])))
                        continue; // ambiguity: Biopython is the oracle (file comment)
                    ++compared;
                    if (ours[k] != theirs[k] && ++mismatches <= 5)
                        ADD_FAILURE() << where << ": codon " << k << " " << codon << " ours " << ours[k] << " theirs " << theirs[k];
                }
                EXPECT_EQ(mismatches, 0u) << where;
                EXPECT_GT(compared, 0u) << where;
            }
        }
    }
}

// Base codes from outside may hold anything: every byte value in every position of a codon, in
// runs of random lengths, translates without fault, one amino acid per three non-gap bases, and
// agrees with codon-by-codon translation.
TEST(FrameTranslation, AnyBytesTranslateSafely)
{
    std::mt19937 random(34);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> codes(random() % 40);
        for (std::uint8_t& code : codes)
            code = std::uint8_t(random());
        std::vector<std::uint8_t> bases;
        for (const std::uint8_t code : codes)
            if (!(code & 16))
                bases.push_back(code);
        for (const int frame : kFrames) {
            const std::vector<std::uint8_t> acids = TranslateFrame(codes.data(), codes.size(), frame);
            const std::size_t skip = std::size_t(std::abs(frame)) - 1;
            ASSERT_EQ(acids.size(), bases.size() > skip ? (bases.size() - skip) / 3 : 0u);
            for (std::size_t k = 0; k < acids.size(); ++k) {
                ASSERT_LT(acids[k], kAminoAcidCount);
                if (frame > 0) {
                    EXPECT_EQ(acids[k], TranslateCodon(&bases[skip + 3 * k]));
                }
            }
        }
    }
    for (unsigned code = 0; code < 256; ++code)
        EXPECT_EQ(ComplementBaseCode(ComplementBaseCode(std::uint8_t(code))), code);
}

} // namespace
