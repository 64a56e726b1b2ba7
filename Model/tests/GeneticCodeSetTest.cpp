// Genetic codes and amino-acid abbreviations, checked against the NCBI tables as Biopython
// (python3-biopython) ships them, ambiguous codons included.
#include "Model/GeneticCodeSet.h"

#include "Model/Exception.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace HXModel {
namespace {

// Position is the base code, read as a bit set with A = 1, C = 2, G = 4 and T = 8. R (A or G)
// therefore sits at 1 + 4 = 5, N at 15 and the gap at 0, so reordering the letters changes what
// every codon in these tests means.
constexpr char kLetters[] = "-ACMGRSVTWYHKDBN";

BaseCode codeOf(char letter)
{
    // The letter must occur in kLetters, in upper case; otherwise find returns npos and the cast
    // yields no valid code.
    return BaseCode(static_cast<unsigned>(std::string(kLetters).find(letter)));
}

Codon codon(char const* text)
{
    return Codon(codeOf(text[0]), codeOf(text[1]), codeOf(text[2]));
}

int expectedNcbiTable(int index)
{
    // Indexed by position in GeneticCodeSet, not by NCBI number: position 0 is NCBI table 1 and
    // position 15 is table 2. The same 17 numbers appear in the Python script, so a new table has
    // to be added in both places and in the expected answer count.
    static int const ncbi[17] = {1, 14, 12, 13, 11, 15, 16, 6, 9, 10, 5, 4, 22, 23, 21, 2, 3};
    return ncbi[index];
}

// Every codon over the 15 IUPAC nucleotide letters (no gaps) in every table Biopython knows, as
// "table codon answer": the one-letter amino acid, "." for a stop, "?" when the ambiguity allows
// several amino acids (Biopython answers X, B, Z or J, or refuses a mix of stop and amino acid).
std::map<std::string, char> biopythonTranslations()
{
    // Stop codons are tested before forward_table, which holds amino acids only. A codon whose
    // variants mix stops and amino acids raises an exception there and becomes "?".
    static char const* const script = R"(
from Bio.Data import CodonTable
letters = "ACMGRSVTWYHKDBN"
for table_id in (1, 14, 12, 13, 11, 15, 16, 6, 9, 10, 5, 4, 22, 23, 21, 2, 3):
    table = CodonTable.ambiguous_dna_by_id[table_id]
    for a in letters:
        for b in letters:
            for c in letters:
                codon = a + b + c
                if codon in table.stop_codons:
                    answer = "."
                else:
                    try:
                        answer = table.forward_table[codon]
                    except (KeyError, CodonTable.TranslationError):
                        answer = "?"
                    if answer in "XBZJ":
                        answer = "?"
                print(table_id, codon, answer)
)";
    TestSupport::ProgramRun const python = TestSupport::RunProgram({"/usr/bin/python3", "-c", script});
    std::istringstream output(python.output);
    std::map<std::string, char> answers;
    std::string table, codonText, answer;
    // Each printed line yields one entry, such as key "1 ATG" with value 'M'.
    while (output >> table >> codonText >> answer)
        answers[table + " " + codonText] = answer[0];
    // This check does not abort, so a failed run still returns whatever was parsed; the caller's
    // size assertion then ends the test.
    EXPECT_EQ(python.status, 0) << "Biopython (python3-biopython) must be installed: " << python.errors;
    return answers;
}

TEST(GeneticCodeSetTest, EveryTableAndAmbiguousCodonAgreesWithBiopython)
{
    auto const answers = biopythonTranslations();
    ASSERT_EQ(answers.size(), 17u * 15 * 15 * 15);
    // The abbreviations are one shared instance that other tests edit, so the letters compared
    // below need the defaults first.
    AminoAcidAbbreviations::instance().restoreDefaults();
    GeneticCodeSet code;
    code.setAbbreviationStyle(GeneticCodeSet::OneLetterStyle);
    int mismatches = 0;
    for (int index = 0; index < GeneticCodeSet::count(); ++index) {
        code.reset(index);
        for (auto const& [key, answer] : answers) {
            // The whole number before the space is compared, so table 1 does not also pick up keys
            // of tables 11 to 16.
            if (key.substr(0, key.find(' ')) != std::to_string(expectedNcbiTable(index)))
                continue;
            std::string const text = key.substr(key.find(' ') + 1);
            AminoAcidCode const ours = code.translate(codon(text.c_str()));
            // An unknown result is turned into '?' before any text is requested, matching the
            // script's mark for ambiguity.
            char const ourLetter = ours == UnknownAminoAcid ? '?' : code.translationString(codon(text.c_str()))[0];
            // Only the first nine mismatches are printed, but all are counted for the final check.
            if (ourLetter != answer && ++mismatches < 10)
                ADD_FAILURE() << GeneticCodeSet::name(index) << ' ' << text << ": ours " << ourLetter
                              << ", Biopython " << answer;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(GeneticCodeSetTest, StandardCodeReadsInCodonOrder)
{
    GeneticCodeSet code;
    std::string text;
    char const order[] = "TCAG";
    // Looping over a std::string leaves out the terminating null that a loop over the char array
    // would visit as a fifth base.
    for (char a : std::string(order))
        for (char b : std::string(order))
            for (char c : std::string(order))
                text += code.translationString(codon(std::string {a, b, c}.c_str()));
    // The first base varies slowest. With T, C, A, G as 0 to 3, ATG lands at 2 * 16 + 0 * 4 + 3 =
    // 35, the single M after III.
    EXPECT_EQ(text, "FFLLSSSSYY..CC.WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG");
    EXPECT_EQ(code.name(), "Standard Code");
}

TEST(GeneticCodeSetTest, NamedCodonsAndStyles)
{
    AminoAcidAbbreviations::instance().restoreDefaults();
    GeneticCodeSet code;
    EXPECT_EQ(code.translate(codon("ATG")), 12u);
    EXPECT_EQ(code.translationString(codon("ATG")), "M");
    code.setAbbreviationStyle(GeneticCodeSet::ThreeLetterStyle);
    EXPECT_EQ(code.translationString(codon("ATG")), "MET");
    EXPECT_EQ(code.translate(codon("TAA")), StopCodon);
    EXPECT_EQ(code.translate(codon("TGA")), StopCodon);
    // Position 15 is NCBI table 2, where TGA codes for tryptophan (17) and AGA is a stop.
    code.reset(15);
    EXPECT_EQ(code.name(), "Vertebrate Mitochondrial Code");
    EXPECT_EQ(code.translate(codon("TGA")), 17u);
    EXPECT_EQ(code.translate(codon("AGA")), StopCodon);
    EXPECT_EQ(code.abbreviationStyle, GeneticCodeSet::ThreeLetterStyle); // reset keeps the style
}

TEST(GeneticCodeSetTest, AmbiguousAndGappedCodons)
{
    GeneticCodeSet code;
    // All four GC codons give alanine, so the N does no harm. TTN covers both phenylalanine (TTT,
    // TTC) and leucine (TTA, TTG), so it has no single answer, yet translationStrings lists both.
    EXPECT_EQ(code.translate(codon("GCN")), 0u);
    EXPECT_EQ(code.translate(codon("TTN")), UnknownAminoAcid);
    EXPECT_EQ(code.translationStrings(codon("TTN")), (std::set<std::string> {"F", "L"}));
    EXPECT_EQ(code.translate(codon("---")), GapCodon);
    // EXPECT_THROW checks only the type; the try block also lets the exception's code be compared.
    // FAIL returns from the test if nothing is thrown.
    try {
        (void)code.translationString(codon("---"));
        FAIL() << "a codon of three gaps has no text";
    } catch (Exception const& exception) {
        EXPECT_EQ(exception.code, 8);
    }
    // A partly gapped codon is unknown rather than a gap codon, and its set of possible texts is
    // empty.
    EXPECT_EQ(code.translate(codon("A-G")), UnknownAminoAcid);
    EXPECT_TRUE(code.translationStrings(codon("A-G")).empty());
}

TEST(GeneticCodeSetTest, CustomizingAndResetting)
{
    GeneticCodeSet code;
    try {
        // R stands for A or G, so TTR names two codons; the refused call must leave the set
        // uncustomized.
        code.setTranslation(codon("TTR"), 10);
        FAIL() << "ambiguous codons cannot be customized";
    } catch (Exception const& exception) {
        EXPECT_EQ(exception.code, 4);
    }
    EXPECT_FALSE(code.isCustomized());
    code.setTranslation(codon("ATG"), 10);
    EXPECT_EQ(code.translate(codon("ATG")), 10u);
    EXPECT_TRUE(code.isCustomized());
    EXPECT_TRUE(code.isCustomized(codon("ATG")));
    EXPECT_FALSE(code.isCustomized(codon("ATA")));
    // Reloading a table discards the edits, both the overall flag and the per-codon one.
    code.reset(0);
    EXPECT_FALSE(code.isCustomized());
    EXPECT_FALSE(code.isCustomized(codon("ATG")));

    code.reset(16);
    EXPECT_EQ(code.translate(codon("CTT")), 16u);
    EXPECT_THROW(code.reset(17), Exception);
    // A rejected reset keeps the table chosen before it, here 16, the last valid position.
    EXPECT_EQ(code.index(), 16u);
    EXPECT_THROW(code.reset(-1), Exception);
    EXPECT_THROW(GeneticCodeSet::name(17), Exception);
}

TEST(AminoAcidAbbreviationsTest, EditsAndDefaults)
{
    AminoAcidAbbreviations& table = AminoAcidAbbreviations::instance();
    // The return value equals the number of entries, with valid codes 0 to 21.
    EXPECT_EQ(table.restoreDefaults(), 22u);
    EXPECT_EQ(table.name(13), "Phenylalanine");
    EXPECT_EQ(table.threeLetter(21), "<?>");
    table.setThreeLetter(12, "Met");
    GeneticCodeSet code;
    code.setAbbreviationStyle(GeneticCodeSet::ThreeLetterStyle);
    EXPECT_EQ(code.translationString(codon("ATG")), "Met");
    // The existing code set shows the restored text without being reset, so abbreviations are
    // looked up at each call. Restoring also keeps the "Met" edit from leaking into other tests.
    table.restoreDefaults();
    EXPECT_EQ(code.translationString(codon("ATG")), "MET");
    // 22 is the first code past the end; both reading and writing must reject it.
    for (AminoAcidCode bad : {22u, 100u}) {
        EXPECT_THROW(table.name(bad), Exception);
        EXPECT_THROW(table.setOneLetter(bad, "x"), Exception);
    }
}

} // namespace
} // namespace HXModel
