// CAminoAcid: an amino acid as translations speak of it (three-letter abbreviation and one-letter
// code); TheAminoAcidTable: the 22 named amino acids, indexed by amino acid number. Genetic codes
// hold these numbers: 12 is methionine (the start of a reading frame), 20 a stop, 21 unknown.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <iosfwd>
#include <string>

constexpr std::uint8_t kMethionine = 12;
constexpr std::uint8_t kStopAminoAcid = 20;
constexpr std::uint8_t kUnknownAminoAcid = 21;
constexpr std::size_t kAminoAcidCount = 22;

class CCodon;

class CAminoAcid {
public:
    CAminoAcid() = default;
    CAminoAcid(const std::string& abbreviation, char letter);
    // A codon's amino acid under the current genetic code; a gap codon gives the blank one (three
    // spaces, letter space).
    explicit CAminoAcid(const CCodon& codon);
    // The amino acid shown for a codon against the codon at its place in a reference: the
    // deletion mark (0xC6, the increment sign) for a gap codon against bases, the codon's own
    // amino acid where the two differ, blank for two gap codons, else the identity mark "-".
    CAminoAcid(const CCodon& codon, const CCodon& reference);
    virtual ~CAminoAcid() = default;
    CAminoAcid(const CAminoAcid&) = default;
    CAminoAcid& operator=(const CAminoAcid&) = default;

    char GetLetter() const { return fLetter; }
    std::string GetAbbreviation() const { return std::string(fAbbreviation.begin(), fAbbreviation.end()); }
    // The letter is that of entry 21 as the table stands.
    bool IsUnknown() const;
    // Never the same as an unknown amino acid; else same letter and abbreviation.
    bool IsSameAs(const CAminoAcid& other) const;
    // The exchange form of one amino acid: its three abbreviation characters, then its letter.
    void WriteCodes(std::uint8_t*& cursor) const;
    static CAminoAcid ReadCodes(const std::uint8_t*& cursor);

private:
    std::array<char, 3> fAbbreviation{};
    char fLetter = 0;
};

class NamedAminoAcid : public CAminoAcid {
public:
    NamedAminoAcid() = default;
    NamedAminoAcid(std::string name, const CAminoAcid& acid) : CAminoAcid(acid), fName(std::move(name)) {}
    const std::string& GetName() const { return fName; }

private:
    std::string fName;
};

using AminoAcidTable = std::array<NamedAminoAcid, kAminoAcidCount>;
AminoAcidTable& TheAminoAcidTable();
void MakeDefaultAminoAcids(AminoAcidTable& table);
// The exchange form of a whole table (as the preference record stores the user's abbreviations):
// 4 bytes per entry in table order. Names are never stored; reading gives the default ones.
constexpr std::size_t kAminoAcidCodesSize = 4 * kAminoAcidCount;
using AminoAcidCodes = std::array<std::uint8_t, kAminoAcidCodesSize>;
void MakeAminoAcidsFromCodes(AminoAcidTable& table, const AminoAcidCodes& codes);
AminoAcidCodes WriteAminoAcidCodes(const AminoAcidTable& table);
// Refreshes TheAminoAcidTable from stored codes: they are taken only when every byte lies in 32
// to 127; any control character or byte of 128 or above (an accented letter typed into
// an abbreviation, or a record never written, all zeros) gives the defaults for every entry. No
// stored codes at all gives the defaults too.
void LoadAminoAcidTable(const AminoAcidCodes* stored);
// Where the user's set is stored (the legacy preference record): ReadStoredAminoAcidCodes and
// StoreAminoAcidCodes beside the genetic code dialog, which stands on the preferences.
// number must be 0 to 21.
const NamedAminoAcid& AminoAcidAt(const AminoAcidTable& table, std::size_t number);
// The amino acid as the naming style writes it: its one-letter code for styles 1 and 2, its
// three-letter abbreviation for any other.
std::string AminoAcidText(const CAminoAcid& acid, std::int16_t nameStyle);

// The name style lives in the preference record, above this library: the program installs its
// reader at start-up. Without one the three-letter style is written.
using AminoAcidNameStyleReader = std::int16_t (*)();
void InstallAminoAcidNameStyleReader(AminoAcidNameStyleReader reader);
// Writes the amino acid as the current name style has it (AminoAcidText).
std::ostream& operator<<(std::ostream& out, const CAminoAcid& acid);
