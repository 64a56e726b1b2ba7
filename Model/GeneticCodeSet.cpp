// The built-in genetic codes and translation of possibly ambiguous codons.
#include "Model/GeneticCodeSet.h"

#include "Model/Exception.h"
#include "Utilities/Assert.h"

#include <cstring>

namespace HXModel {

namespace {

// Translation is a lookup in a 64-entry table. The letter strings below are converted once into
// amino-acid codes, and a GeneticCodeSet works on its own copy of one such table, so edits never
// reach the built-in ones. Editing and the per-codon customization test need one exact codon,
// while translating expands ambiguity codes and visits the entry of every codon they allow. The
// stored code index remembers which built-in table the copy came from.
struct BuiltInCode {
    char const* name;
    // The amino acids of the 64 codons in one-letter form, codon index 16a + 4b + c with the
    // nucleotide numbers T 0, C 1, A 2, G 3 (the row of the NCBI translation table); "." is stop.
    char const* aminoAcids;
};

BuiltInCode const kBuiltInCodes[17] = {
    {"Standard Code", // NCBI 1
     "FFLLSSSSYY..CC.WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Alternative Flatworm Mitochondrial Code", // NCBI 14
     "FFLLSSSSYYY.CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNNKSSSSVVVVAAAADDEEGGGG"},
    {"Alternative Yeast Nuclear Code", // NCBI 12
     "FFLLSSSSYY..CC.WLLLSPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Ascidian Mitochondrial Code", // NCBI 13
     "FFLLSSSSYY..CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSGGVVVVAAAADDEEGGGG"},
    {"Bacterial and Plant Plastid Code", // NCBI 11
     "FFLLSSSSYY..CC.WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Blepharisma Nuclear Code", // NCBI 15
     "FFLLSSSSYY.QCC.WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Chlorophycean Mitochondrial Code", // NCBI 16
     "FFLLSSSSYY.LCC.WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Ciliate, Dasycladacean and Hexamita Nuclear Code", // NCBI 6
     "FFLLSSSSYYQQCC.WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Echinoderm and Flatworm Mitochondrial Code", // NCBI 9
     "FFLLSSSSYY..CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNNKSSSSVVVVAAAADDEEGGGG"},
    {"Euplotid Nuclear Code", // NCBI 10
     "FFLLSSSSYY..CCCWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Invertebrate Mitochondrial Code", // NCBI 5
     "FFLLSSSSYY..CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSSSVVVVAAAADDEEGGGG"},
    {"Mold, Protozoan, Coelenterate, etc (NCBI code 4)", // NCBI 4
     "FFLLSSSSYY..CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Scenedesmus obliquus Mitochondrial Code", // NCBI 22
     "FFLLSS.SYY.LCC.WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Thraustochytrium Mitochondrial Code", // NCBI 23
     "FF.LSSSSYY..CC.WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
    {"Trematode Mitochondrial Code", // NCBI 21
     "FFLLSSSSYY..CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNNKSSSSVVVVAAAADDEEGGGG"},
    {"Vertebrate Mitochondrial Code", // NCBI 2
     "FFLLSSSSYY..CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSS..VVVVAAAADDEEGGGG"},
    {"Yeast Mitochondrial Code", // NCBI 3
     "FFLLSSSSYY..CCWWTTTTPPPPHHQQRRRRIIMMTTTTNNKKSSRRVVVVAAAADDEEGGGG"},
};

// One-letter forms in amino-acid code order (0 Alanine ... 20 stop).
constexpr char kOneLetterCodes[] = "ARNDCEQGHILKMFPSTWYV.";

// The index is not checked here; callers pass 0 or an index that reset has already checked.
std::array<std::uint32_t, 64> const& builtInTable(std::size_t index)
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static std::array<std::array<std::uint32_t, 64>, 17> const tables = [] {
        std::array<std::array<std::uint32_t, 64>, 17> built {};
        for (std::size_t code = 0; code < 17; ++code)
            for (std::size_t codon = 0; codon < 64; ++codon)
                built[code][codon] = static_cast<std::uint32_t>(
                    std::strchr(kOneLetterCodes, kBuiltInCodes[code].aminoAcids[codon]) - kOneLetterCodes);
        return built;
    }();
    return tables[index];
}

// Codon-order numbers of the nucleotides of a code, listed in the order A, C, G, T.
int nucleotideNumbers(BaseCode code, int (&numbers)[4])
{
    // Indexed by bit number in the base code, giving the codon-order number. A code with the A and
    // G bits set (value 5) yields 2 and 3, count 2; one with none of the four bits yields count 0.
    static constexpr int kNumberOfBit[4] = {2, 1, 3, 0}; // A, C, G, T
    int count = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (code.value() & (1 << bit))
            numbers[count++] = kNumberOfBit[bit];
    return count;
}

bool isSingleNucleotide(BaseCode code)
{
    // Compares whole values, so a code with any further bit set is refused as well.
    unsigned const value = code.value();
    return value == 1 || value == 2 || value == 4 || value == 8;
}

int singleCodonIndex(Codon const& codon)
{
    // Builds 16a + 4b + c one position at a time: ATG has the numbers 2, 0, 3, so the index goes
    // 2, 8, 35.
    int index = 0;
    for (IndexedBaseCode const& position : codon.positions) {
        if (!isSingleNucleotide(position.code))
            throw Exception(InvalidArgumentError, std::string());
        int numbers[4];
        nucleotideNumbers(position.code, numbers);
        index = index * 4 + numbers[0];
    }
    return index;
}

bool allGaps(Codon const& codon)
{
    for (IndexedBaseCode const& position : codon.positions)
        if (!position.code.isGap())
            return false;
    return true;
}

} // namespace

// Table 0 has to match the initial codeIndex of 0, because isCustomized compares the two.
GeneticCodeSet::GeneticCodeSet() : translations(builtInTable(0)) {}

GeneticCodeSet& GeneticCodeSet::current()
{
    static GeneticCodeSet code;
    return code;
}

std::string GeneticCodeSet::name(int index)
{
    // The cast turns a negative index into a huge unsigned value, so one comparison covers both
    // ends.
    if (static_cast<unsigned>(index) >= 17u)
        throw Exception(IndexOutOfRangeError, std::string());
    return kBuiltInCodes[index].name;
}

void GeneticCodeSet::reset(int index)
{
    // Checked before anything is assigned, so a refused index leaves the current code as it was.
    if (static_cast<unsigned>(index) > 16u)
        throw Exception(IndexOutOfRangeError, std::string());
    codeIndex = static_cast<std::uint32_t>(index);
    // Overwrites all 64 entries, which discards earlier setTranslation changes.
    translations = builtInTable(codeIndex);
}

void GeneticCodeSet::setTranslation(Codon const& codon, AminoAcidCode aminoAcid)
{
    // An ambiguous or gap position throws before the write. The amino acid's range is checked only
    // when forEachCodonIndex reads the entry.
    translations[static_cast<std::size_t>(singleCodonIndex(codon))] = aminoAcid;
}

// Calls visit with the table entry, not the codon index, once per allowed codon, so equal entries
// repeat. A, T and an A-or-G third position visit entries 34 and 35; a position without
// nucleotides makes its loop empty and nothing is visited.
template <class Visit>
void GeneticCodeSet::forEachCodonIndex(Codon const& codon, Visit visit) const
{
    int first[4], second[4], third[4];
    int const firstCount = nucleotideNumbers(codon.positions[0].code, first);
    int const secondCount = nucleotideNumbers(codon.positions[1].code, second);
    int const thirdCount = nucleotideNumbers(codon.positions[2].code, third);
    for (int a = 0; a < firstCount; ++a)
        for (int b = 0; b < secondCount; ++b)
            for (int c = 0; c < thirdCount; ++c) {
                AminoAcidCode const entry = translations[static_cast<std::size_t>(16 * first[a] + 4 * second[b] + third[c])];
                HXASSERT(entry <= GapCodon, "Translated AminoAcidCode out of bounds");
                visit(entry);
            }
}

AminoAcidCode GeneticCodeSet::translate(Codon const& codon) const
{
    // Tested first because three gaps visit no codon and would otherwise come out as
    // UnknownAminoAcid.
    if (allGaps(codon))
        return GapCodon;
    std::set<AminoAcidCode> distinct;
    forEachCodonIndex(codon, [&](AminoAcidCode entry) { distinct.insert(entry); });
    // An empty set, from a codon with only some gaps, also gives UnknownAminoAcid. In the Standard
    // Code, entries 34 (I) and 35 (M) differ and give it too, while C, T and any third base all
    // give leucine.
    return distinct.size() == 1 ? *distinct.begin() : UnknownAminoAcid;
}

std::string GeneticCodeSet::abbreviation(AminoAcidCode aminoAcid) const
{
    AminoAcidAbbreviations const& table = AminoAcidAbbreviations::instance();
    // Any style value other than OneLetterStyle selects the three-letter form.
    return abbreviationStyle == OneLetterStyle ? table.oneLetter(aminoAcid) : table.threeLetter(aminoAcid);
}

std::string GeneticCodeSet::translationString(Codon const& codon) const
{
    return abbreviation(translate(codon));
}

std::set<std::string> GeneticCodeSet::translationStrings(Codon const& codon) const
{
    // Handled through translate, since the loop below would return an empty set for three gaps.
    if (allGaps(codon))
        return {translationString(codon)};
    std::set<std::string> texts;
    forEachCodonIndex(codon, [&](AminoAcidCode entry) { texts.insert(abbreviation(entry)); });
    return texts;
}

bool GeneticCodeSet::isCustomized(Codon const& codon) const
{
    // Throws for an ambiguous or gap position, as setTranslation does.
    std::size_t const index = static_cast<std::size_t>(singleCodonIndex(codon));
    return translations[index] != builtInTable(codeIndex)[index];
}

bool GeneticCodeSet::isCustomized() const
{
    // Compares contents rather than keeping a flag, so setting a changed codon back to its
    // built-in amino acid makes the code count as not customized again.
    return translations != builtInTable(codeIndex);
}

} // namespace HXModel
