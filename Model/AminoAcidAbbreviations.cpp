// The amino-acid table with its default names and abbreviations.
#include "Model/AminoAcidAbbreviations.h"

#include "Model/Exception.h"

namespace HXModel {

namespace {

// One row of default texts. The rows carry no code of their own: a row's position in the table is
// its amino-acid code, so the order of the table is part of the data.
struct DefaultEntry {
    char const* name;
    char const* threeLetter;
    char const* oneLetter;
};

// Methionine's three-letter default is in capitals, unlike the others.
DefaultEntry const kDefaults[] = {
    {"Alanine", "Ala", "A"},       {"Arginine", "Arg", "R"},      {"Asparagine", "Asn", "N"},
    {"Aspartic Acid", "Asp", "D"}, {"Cysteine", "Cys", "C"},      {"Glutamic Acid", "Glu", "E"},
    {"Glutamine", "Gln", "Q"},     {"Glycine", "Gly", "G"},       {"Histidine", "His", "H"},
    {"Isoleucine", "Ile", "I"},    {"Leucine", "Leu", "L"},       {"Lysine", "Lys", "K"},
    {"Methionine", "MET", "M"},    {"Phenylalanine", "Phe", "F"}, {"Proline", "Pro", "P"},
    {"Serine", "Ser", "S"},        {"Threonine", "Thr", "T"},     {"Tryptophan", "Trp", "W"},
    {"Tyrosine", "Tyr", "Y"},      {"Valine", "Val", "V"},        {"Stop Codon", "STP", "."},
    {"Unknown", "<?>", "?"},
};

// Turns a code into a list index or throws. With 22 entries, 21 (unknown) passes and 22 (GapCodon)
// throws, so callers must handle the gap codon before asking for a text.
std::size_t checkedIndex(AminoAcidCode code, std::size_t count)
{
    if (code >= count)
        throw Exception(IndexOutOfRangeError, std::string());
    return code;
}

} // namespace

AminoAcidAbbreviations::AminoAcidAbbreviations()
{
    restoreDefaults();
}

// The table is a function-local static, so the first call builds it and fills it with the
// defaults. Callers share one object by reference, and an abbreviation set through it shows in
// later lookups.
AminoAcidAbbreviations& AminoAcidAbbreviations::instance()
{
    static AminoAcidAbbreviations table;
    return table;
}

std::size_t AminoAcidAbbreviations::restoreDefaults()
{
    // The lists are emptied first because the loop appends. Without this a second call would put
    // the defaults behind the old entries, and codes 0 to 21 would still find the user's texts.
    names.clear();
    oneLetters.clear();
    threeLetters.clear();
    for (DefaultEntry const& entry : kDefaults) {
        names.emplace_back(entry.name);
        oneLetters.emplace_back(entry.oneLetter);
        threeLetters.emplace_back(entry.threeLetter);
    }
    // The three lists are parallel and indexed by the same code, so they must have equal lengths.
    if (names.size() != oneLetters.size() || names.size() != threeLetters.size())
        throw Exception(TableLengthMismatchError, std::string());
    return names.size();
}

std::string AminoAcidAbbreviations::name(AminoAcidCode code) const
{
    return names[checkedIndex(code, names.size())];
}

std::string AminoAcidAbbreviations::oneLetter(AminoAcidCode code) const
{
    return oneLetters[checkedIndex(code, oneLetters.size())];
}

std::string AminoAcidAbbreviations::threeLetter(AminoAcidCode code) const
{
    return threeLetters[checkedIndex(code, threeLetters.size())];
}

// Replaces the text as given, with no check of its length or of duplicates; it lasts until
// restoreDefaults().
void AminoAcidAbbreviations::setOneLetter(AminoAcidCode code, std::string const& text)
{
    oneLetters[checkedIndex(code, oneLetters.size())] = text;
}

void AminoAcidAbbreviations::setThreeLetter(AminoAcidCode code, std::string const& text)
{
    threeLetters[checkedIndex(code, threeLetters.size())] = text;
}

} // namespace HXModel
