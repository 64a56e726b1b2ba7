/*
 * Builds a 64-entry table of amino acid numbers for a chosen genetic code and translates codons of
 * base codes through it. A code is kept as its differences from the standard one; GeneticCodeFor
 * applies them to the standard string and turns the letters into numbers. SelectGeneticCode copies
 * the result over one shared table, which TranslateCodon and GetCodonPattern read on each call, so
 * a new selection or an edit made through TheGeneticCode shows at once. Codons of single bases
 * take a direct look-up; ambiguous ones are expanded base by base until two amino acids disagree.
 */
#include "Main/Translation/GeneticCode.h"

#include <string>

namespace {

// The standard code in codon-index order (T, C, A, G at each position), '*' for stops.
constexpr const char* kStandard = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG";

struct Change {
    const char* codon;
    char letter;
};

// Lists only the departures from the standard code, so an empty list means the same 64 amino acids
// as the standard code, as for table 11.
struct CodeDefinition {
    BuiltInGeneticCode code;
    std::vector<Change> changes;
};

// Built on the first call and not changed afterwards, so GeneticCodeFor can hold a pointer into
// it. The standard code must stay first, because GeneticCodeFor falls back on front().
const std::vector<CodeDefinition>& Definitions()
{
    static const std::vector<CodeDefinition> definitions = {
        {{1604, 1, "Standard"}, {}},
        {{1610, 2, "Vertebrate Mitochondrial"}, {{"AGA", '*'}, {"AGG", '*'}, {"ATA", 'M'}, {"TGA", 'W'}}},
        {{1611, 3, "Yeast Mitochondrial"}, {{"ATA", 'M'}, {"CTT", 'T'}, {"CTC", 'T'}, {"CTA", 'T'}, {"CTG", 'T'}, {"TGA", 'W'}}},
        {{1612, 4, "Mold, Protozoan, and Coelenterate Mitochondrial and Mycoplasma/Spiroplasma"}, {{"TGA", 'W'}}},
        {{1613, 5, "Invertebrate Mitochondrial"}, {{"AGA", 'S'}, {"AGG", 'S'}, {"ATA", 'M'}, {"TGA", 'W'}}},
        {{1614, 6, "Ciliate, Dasycladacean and Hexamita Nuclear"}, {{"TAA", 'Q'}, {"TAG", 'Q'}}},
        {{1615, 9, "Echinoderm and Flatworm Mitochondrial"}, {{"AAA", 'N'}, {"AGA", 'S'}, {"AGG", 'S'}, {"TGA", 'W'}}},
        {{1616, 10, "Euplotid Nuclear"}, {{"TGA", 'C'}}},
        {{1617, 11, "Bacterial, Archaeal and Plant Plastid"}, {}},
        {{1618, 12, "Alternative Yeast Nuclear"}, {{"CTG", 'S'}}},
        {{1619, 13, "Ascidian Mitochondrial"}, {{"AGA", 'G'}, {"AGG", 'G'}, {"ATA", 'M'}, {"TGA", 'W'}}},
        {{1620, 14, "Alternative Flatworm Mitochondrial"}, {{"AAA", 'N'}, {"AGA", 'S'}, {"AGG", 'S'}, {"TAA", 'Y'}, {"TGA", 'W'}}},
        {{1621, 15, "Blepharisma Nuclear"}, {{"TAG", 'Q'}}},
        {{1622, 16, "Chlorophycean Mitochondrial"}, {{"TAG", 'L'}}},
        {{1623, 21, "Trematode Mitochondrial"}, {{"TGA", 'W'}, {"ATA", 'M'}, {"AGA", 'S'}, {"AGG", 'S'}, {"AAA", 'N'}}},
        {{1624, 22, "Scenedesmus obliquus Mitochondrial"}, {{"TCA", '*'}, {"TAG", 'L'}}},
        {{1625, 23, "Thraustochytrium Mitochondrial"}, {{"TTA", '*'}}},
    };
    return definitions;
}

// G has no case of its own: whatever is not a capital T, C or A gives 3, so the codons in the
// definitions must be spelled in capital DNA letters.
int LetterIndex(char base)
{
    switch (base) {
    case 'T': return 0;
    case 'C': return 1;
    case 'A': return 2;
    default: return 3;
    }
}

std::uint8_t NumberOfLetter(char letter)
{
    if (letter == '*')
        return kStopAminoAcid;
    // The place in this string is the amino acid number, A being 0 and V 19. TranslateBaseCodes
    // indexes the amino acid table with it, so the order cannot be changed here alone.
    const std::string letters = "ARNDCEQGHILKMFPSTWYV";
    const std::size_t at = letters.find(letter);
    return at == std::string::npos ? kUnknownAminoAcid : std::uint8_t(at);
}

// Bit of the base code for each codon-index base (T, C, A, G).
constexpr std::uint8_t kBaseBit[4] = {8, 2, 1, 4};

// The codon-index base of a single-base code, or -1.
int SingleBase(std::uint8_t code)
{
    switch (code & 15) {
    case 8: return 0;
    case 2: return 1;
    case 1: return 2;
    case 4: return 3;
    default: return -1;
    }
}

} // namespace

const std::vector<BuiltInGeneticCode>& BuiltInGeneticCodes()
{
    static const std::vector<BuiltInGeneticCode> codes = [] {
        std::vector<BuiltInGeneticCode> list;
        for (const CodeDefinition& definition : Definitions())
            list.push_back(definition.code);
        return list;
    }();
    return codes;
}

GeneticCodeTable GeneticCodeFor(std::int16_t id)
{
    const CodeDefinition* chosen = &Definitions().front();
    if (id >= 1610 && id <= 1625)
        for (const CodeDefinition& definition : Definitions())
            if (definition.code.id == id)
                chosen = &definition;
    std::string letters = kStandard;
    // TGA, for example, has the index 0 * 16 + 3 * 4 + 2 = 14, where the standard string holds
    // '*'; code 1610 writes 'W' there.
    for (const Change& change : chosen->changes)
        letters[std::size_t(LetterIndex(change.codon[0]) * 16 + LetterIndex(change.codon[1]) * 4 + LetterIndex(change.codon[2]))] = change.letter;
    GeneticCodeTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = NumberOfLetter(letters[i]);
    return table;
}

GeneticCodeTable& TheGeneticCode()
{
    static GeneticCodeTable table = GeneticCodeFor(1604);
    return table;
}

// Overwrites the shared table in place: references to it stay valid, but edits made to single
// entries are lost.
void SelectGeneticCode(std::int16_t id)
{
    TheGeneticCode() = GeneticCodeFor(id);
}

std::uint8_t TranslateCodon(std::uint8_t first, std::uint8_t second, std::uint8_t third)
{
    const GeneticCodeTable& code = TheGeneticCode();
    const std::uint8_t codes[3] = {first, second, third};
    int single[3];
    bool allSingle = true;
    for (int i = 0; i < 3; ++i) {
        // Drops bits 64 and 128. A base with bit 32 set fails the test below and goes through the
        // member loops instead, which give a single base the same answer.
        const std::uint8_t low = codes[i] & 63;
        // One base, with or without the gap bit beside it.
        single[i] = (low & ~16) == (low & 15) ? SingleBase(low) : -1;
        allSingle = allSingle && single[i] >= 0;
    }
    if (allSingle)
        return code[std::size_t(single[0] * 16 + single[1] * 4 + single[2])];
    // A position without any nucleotide bit stands for no codon at all, so it must be turned away
    // before the loops.
    for (const std::uint8_t c : codes)
        if ((c & 63) == 16 || (c & 63) == 0 || (c & 15) == 0)
            return kUnknownAminoAcid;
    int candidate = -1;
    // Member bases in the order A, C, G, T; first position outermost.
    static constexpr int kMemberOrder[4] = {2, 1, 3, 0};
    // YTR expands to CTA, CTG, TTA and TTG, all leucine in the standard code, and gives leucine.
    // NNN ends at its second codon there, since AAA is lysine and AAC asparagine.
    for (const int a : kMemberOrder) {
        if (!(codes[0] & kBaseBit[a]))
            continue;
        for (const int b : kMemberOrder) {
            if (!(codes[1] & kBaseBit[b]))
                continue;
            for (const int c : kMemberOrder) {
                if (!(codes[2] & kBaseBit[c]))
                    continue;
                const int acid = code[std::size_t(a * 16 + b * 4 + c)];
                if (candidate == -1)
                    candidate = acid;
                else if (acid != candidate)
                    return kUnknownAminoAcid;
            }
        }
    }
    return candidate < 0 ? kUnknownAminoAcid : std::uint8_t(candidate);
}

const NamedAminoAcid& TranslateBaseCodes(const AminoAcidTable& table, std::uint8_t first, std::uint8_t second, std::uint8_t third)
{
    return table[TranslateCodon(first, second, third)];
}

// Serine in the standard code has TCN, AGT and AGC: the first bases give 8 | 1 = 9, the second 2 |
// 4 = 6 and the third 15, so the result is 0x09060F0F. Each position is merged by itself, so the
// pattern also covers codons of other amino acids, such as ACA.
std::uint32_t GetCodonPattern(std::uint8_t aminoAcid)
{
    const GeneticCodeTable& code = TheGeneticCode();
    std::uint32_t pattern = 15;
    for (std::size_t index = 0; index < code.size(); ++index) {
        if (code[index] != aminoAcid)
            continue;
        pattern |= std::uint32_t(kBaseBit[index / 16]) << 24;
        pattern |= std::uint32_t(kBaseBit[(index / 4) % 4]) << 16;
        pattern |= std::uint32_t(kBaseBit[index % 4]) << 8;
    }
    return pattern;
}
