// The amino acid abbreviation list.
#include "Main/Translation/AbbreviationList.h"

namespace {

// Holds the dialog's edits in rows apart from the shared amino acid table, which changes only in
// Apply. Fill and FillDefaults overwrite every row, and the edit methods test the characters with
// Printable before they store anything, so a refused edit leaves its row as it was.
bool Printable(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 32 && byte < 128;
}

} // namespace

void AbbreviationList::Fill(const AminoAcidTable& table)
{
    for (std::size_t i = 0; i < kAminoAcidCount; ++i) {
        rows_[i].name = table[i].GetName().substr(0, 32);
        rows_[i].abbreviation = table[i].GetAbbreviation();
        rows_[i].letter = table[i].GetLetter();
        rows_[i].hasLetter = true;
    }
}

void AbbreviationList::FillDefaults()
{
    AminoAcidTable defaults;
    MakeDefaultAminoAcids(defaults);
    Fill(defaults);
}

bool AbbreviationList::EditLetter(std::size_t index, const std::string& text)
{
    AbbreviationRow& row = rows_.at(index);
    if (text.empty()) {
        // Only the flag changes; Apply ignores it and writes the letter kept in the row.
        row.hasLetter = false;
        return true;
    }
    if (!Printable(text[0]))
        return false;
    row.letter = text[0];
    row.hasLetter = true;
    return true;
}

bool AbbreviationList::EditAbbreviation(std::size_t index, const std::string& text)
{
    // Cutting comes before checking, so a bad fourth character does no harm.
    const std::string kept = text.substr(0, 3);
    for (char c : kept)
        if (!Printable(c))
            return false;
    rows_.at(index).abbreviation = kept;
    return true;
}

AminoAcidCodes AbbreviationList::Apply() const
{
    AminoAcidTable& table = TheAminoAcidTable();
    for (std::size_t i = 0; i < kAminoAcidCount; ++i) {
        std::string abbreviation = rows_[i].abbreviation;
        // "Al" becomes "Al " here, while the row keeps the short form.
        abbreviation.resize(3, ' ');
        table[i] = NamedAminoAcid(rows_[i].name, CAminoAcid(abbreviation, rows_[i].letter));
    }
    return WriteAminoAcidCodes(table);
}
