/*
 * Holds the amino acid values, the one shared table of them and their four-byte exchange form. The
 * shared table starts out with the defaults, and LoadAminoAcidTable later overwrites its entries
 * in place, either from stored codes or from the defaults again. Reading and writing codes share a
 * moving cursor, so both sides must step through the entries in table order. Text output asks an
 * installed reader for the name style at each write.
 */
#include "Main/Translation/AminoAcids.h"

#include <ostream>
#include <stdexcept>

CAminoAcid::CAminoAcid(const std::string& abbreviation, char letter) : fLetter(letter)
{
    // Stops at the shorter of the two: a fourth character is dropped, and a missing one stays a
    // zero byte, which GetAbbreviation still returns. Short marks therefore need padding with
    // blanks to fill three columns.
    for (std::size_t i = 0; i < fAbbreviation.size() && i < abbreviation.size(); ++i)
        fAbbreviation[i] = abbreviation[i];
}

bool CAminoAcid::IsUnknown() const
{
    // Compares with the table's present letter, not with a fixed '?', because stored codes may
    // have changed entry 21.
    return fLetter == TheAminoAcidTable()[kUnknownAminoAcid].GetLetter();
}

bool CAminoAcid::IsSameAs(const CAminoAcid& other) const
{
    // Testing this side for unknown is enough: an unknown other with the same letter would make
    // this one unknown too.
    if (IsUnknown() || fLetter != other.fLetter)
        return false;
    return fAbbreviation == other.fAbbreviation;
}

void CAminoAcid::WriteCodes(std::uint8_t*& cursor) const
{
    for (const char character : fAbbreviation)
        *cursor++ = std::uint8_t(character);
    *cursor++ = std::uint8_t(fLetter);
}

CAminoAcid CAminoAcid::ReadCodes(const std::uint8_t*& cursor)
{
    const std::string abbreviation{char(cursor[0]), char(cursor[1]), char(cursor[2])};
    const char letter = char(cursor[3]);
    cursor += 4;
    return CAminoAcid(abbreviation, letter);
}

void MakeDefaultAminoAcids(AminoAcidTable& table)
{
    struct Entry {
        const char* abbreviation;
        char letter;
        const char* name;
    };
    static const Entry kDefaults[kAminoAcidCount] = {
        {"Ala", 'A', "Alanine"},       {"Arg", 'R', "Arginine"},     {"Asn", 'N', "Asparagine"},
        {"Asp", 'D', "Aspartic Acid"}, {"Cys", 'C', "Cysteine"},     {"Glu", 'E', "Glutamic Acid"},
        {"Gln", 'Q', "Glutamine"},     {"Gly", 'G', "Glycine"},      {"His", 'H', "Histidine"},
        {"Ile", 'I', "Isoleucine"},    {"Leu", 'L', "Leucine"},      {"Lys", 'K', "Lysine"},
        {"MET", 'M', "Methionine"},    {"Phe", 'F', "Phenylalanine"}, {"Pro", 'P', "Proline"},
        {"Ser", 'S', "Serine"},        {"Thr", 'T', "Threonine"},    {"Trp", 'W', "Tryptophan"},
        {"Tyr", 'Y', "Tyrosine"},      {"Val", 'V', "Valine"},       {"STP", '.', "Stop Codon"},
        {"<?>", '?', "Unknown"},
    };
    for (std::size_t i = 0; i < kAminoAcidCount; ++i)
        table[i] = NamedAminoAcid(kDefaults[i].name, CAminoAcid(kDefaults[i].abbreviation, kDefaults[i].letter));
}

AminoAcidTable& TheAminoAcidTable()
{
    static AminoAcidTable table = [] {
        AminoAcidTable defaults;
        MakeDefaultAminoAcids(defaults);
        return defaults;
    }();
    return table;
}

void MakeAminoAcidsFromCodes(AminoAcidTable& table, const AminoAcidCodes& codes)
{
    // Needed for the names alone, since the codes carry none.
    AminoAcidTable defaults;
    MakeDefaultAminoAcids(defaults);
    const std::uint8_t* cursor = codes.data();
    for (std::size_t i = 0; i < kAminoAcidCount; ++i)
        table[i] = NamedAminoAcid(defaults[i].GetName(), CAminoAcid::ReadCodes(cursor));
}

AminoAcidCodes WriteAminoAcidCodes(const AminoAcidTable& table)
{
    AminoAcidCodes codes{};
    std::uint8_t* cursor = codes.data();
    for (const NamedAminoAcid& acid : table)
        acid.WriteCodes(cursor);
    return codes;
}

void LoadAminoAcidTable(const AminoAcidCodes* stored)
{
    bool accepted = stored != nullptr;
    // The signed cast turns bytes from 128 up negative, so one comparison rejects them along with
    // control characters: 0xC6 becomes -58, which is below 32.
    if (accepted)
        for (const std::uint8_t byte : *stored)
            accepted = accepted && static_cast<signed char>(byte) >= 32;
    AminoAcidTable loaded;
    if (accepted)
        MakeAminoAcidsFromCodes(loaded, *stored);
    else
        MakeDefaultAminoAcids(loaded);
    AminoAcidTable& table = TheAminoAcidTable();
    for (std::size_t i = 0; i < kAminoAcidCount; ++i)
        table[i] = loaded[i];
}

const NamedAminoAcid& AminoAcidAt(const AminoAcidTable& table, std::size_t number)
{
    // The number is unsigned, so a negative argument arrives as a huge value and throws here as
    // well.
    if (number >= kAminoAcidCount)
        throw std::out_of_range("amino acid number outside 0..21");
    return table[number];
}

std::string AminoAcidText(const CAminoAcid& acid, std::int16_t nameStyle)
{
    if (nameStyle == 1 || nameStyle == 2)
        return std::string(1, acid.GetLetter());
    return acid.GetAbbreviation();
}

namespace {
AminoAcidNameStyleReader& InstalledNameStyleReader()
{
    static AminoAcidNameStyleReader reader = nullptr;
    return reader;
}
} // namespace

void InstallAminoAcidNameStyleReader(AminoAcidNameStyleReader reader) { InstalledNameStyleReader() = reader; }

std::ostream& operator<<(std::ostream& out, const CAminoAcid& acid)
{
    const AminoAcidNameStyleReader reader = InstalledNameStyleReader();
    return out << AminoAcidText(acid, reader ? reader() : std::int16_t(3));
}
