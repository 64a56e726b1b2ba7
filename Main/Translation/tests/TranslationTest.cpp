// Codon translation under the built-in genetic codes (checked against Biopython's tables for every
// codon, ambiguous codons included), codon patterns and the codon scan over gapped bases.
#include "Main/Translation/CodonDisplay.h"
#include "Main/Translation/tests/TranslationTestSupport.h"
#include "Main/Translation/Codons.h"
#include "Main/Translation/GeneticCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::uint8_t Translate(const std::string& codon)
{
    return TranslateCodon(Code(codon[0]), Code(codon[1]), Code(codon[2]));
}

std::string RunPython(const std::string& program)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], 1);
        ::close(ends[0]);
        ::close(ends[1]);
        ::execl("/usr/bin/python3", "python3", "-c", program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, std::size_t(got));
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return output;
}

TEST(GeneticCode, NamedCases)
{
    struct Row {
        const char* name;
        std::int16_t code;
        const char* codon;
        std::uint8_t acid;
    };
    const Row rows[] = {
        {"ATG standard", 1604, "ATG", kMethionine},   {"TGA standard", 1604, "TGA", kStopAminoAcid},
        {"TGA vertebrate mito", 1610, "TGA", 17},     {"ATA standard", 1604, "ATA", 9},
        {"ATA vertebrate mito", 1610, "ATA", 12},     {"plain gap", 1604, "A-G", kUnknownAminoAcid},
        {"GGN glycine", 1604, "GGN", 7},              {"ATN standard", 1604, "ATN", kUnknownAminoAcid},
        {"ATN vertebrate mito", 1610, "ATN", kUnknownAminoAcid}, {"AGR standard", 1604, "AGR", 1},
        {"AGR vertebrate mito", 1610, "AGR", kStopAminoAcid}, {"GCN alanine", 1604, "GCN", 0},
        {"TTR leucine", 1604, "TTR", 10},             {"MGR arginine", 1604, "MGR", 1},
        {"TAR stop", 1604, "TAR", kStopAminoAcid},    {"TTN", 1604, "TTN", kUnknownAminoAcid},
        {"NNN", 1604, "NNN", kUnknownAminoAcid},      {"unknown id is standard", 9999, "TGA", kStopAminoAcid},
        {"id 1605 is standard", 1605, "ATA", 9},
    };
    for (const Row& row : rows) {
        CodeScope scope(row.code);
        EXPECT_EQ(Translate(row.codon), row.acid) << row.name;
    }
    // A base code with the gap bit beside one base reads as that base.
    EXPECT_EQ(TranslateCodon(1 | 16, 8, 4), kMethionine);
    const std::uint8_t codes[3] = {Code('Y'), Code('T'), Code('R')}; // CTR, TTR: leucine
    EXPECT_TRUE(IsCodonFor(codes, 10));
}

TEST(GeneticCode, CodonPatterns)
{
    EXPECT_EQ(GetCodonPattern(kMethionine), 0x0108040Fu); // A, T, G, N
    EXPECT_EQ(GetCodonPattern(kStopAminoAcid), 0x0805050Fu); // T, R, R, N
    EXPECT_EQ(GetCodonPattern(kUnknownAminoAcid), 15u);
}

TEST(GeneticCode, EveryCodonOfEveryCodeAgreesWithBiopython)
{
    // All 15^3 codons over the IUPAC letters. Biopython answers one letter per codon; where it names
    // an ambiguous amino acid (B, Z, J) or X, our translation must be unknown.
    const std::string letters = "ACGTMRWSYKVHDBN";
    std::string codons;
    for (char a : letters)
        for (char b : letters)
            for (char c : letters)
                codons += std::string{a, b, c};
    for (const BuiltInGeneticCode& code : BuiltInGeneticCodes()) {
        const std::string expected = RunPython("from Bio.Seq import Seq\nprint(Seq('" + codons + "').translate(table="
                                               + std::to_string(code.tableNumber) + "), end='')");
        ASSERT_EQ(expected.size(), codons.size() / 3) << code.name;
        CodeScope scope(code.id);
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::uint8_t acid = Translate(codons.substr(i * 3, 3));
            char ours = TheAminoAcidTable()[acid].GetLetter();
            if (acid == kStopAminoAcid)
                ours = '*';
            char theirs = expected[i];
            if (theirs == 'B' || theirs == 'Z' || theirs == 'J' || theirs == 'X')
                theirs = '?';
            if (ours != theirs && ++mismatches <= 5)
                ADD_FAILURE() << code.name << ": " << codons.substr(i * 3, 3) << " ours " << ours << " theirs " << theirs;
        }
        EXPECT_EQ(mismatches, 0u) << code.name;
    }
}

struct Collect : CodonOperation {
    void operator()(const CCodon& codon) override
    {
        std::string text;
        for (int i = 0; i < 3; ++i)
            text += std::to_string(codon.GetPosition(i)) + (i < 2 ? "," : "");
        codons.push_back((codon.IsAllGaps() ? "gap " : "") + text);
    }
    std::vector<std::string> codons;
};

std::vector<std::string> Scan(const std::string& letters, std::int32_t start, bool gapCodons,
                              std::vector<CodonIndexPair> pairs = {})
{
    const std::vector<std::uint8_t> codes = Codes(letters);
    if (pairs.empty())
        pairs.push_back({0, std::int32_t(codes.size()) - 1});
    Collect collect;
    ScanCodons({codes.data(), std::int32_t(codes.size()), pairs, start, 0, std::int32_t(codes.size()), gapCodons}, collect);
    return collect.codons;
}

TEST(Codons, ScanRows)
{
    using Codons = std::vector<std::string>;
    EXPECT_EQ(Scan("ACGTAC", 0, false), (Codons{"0,1,2", "3,4,5"}));
    EXPECT_EQ(Scan("AC-GTA", 0, false), (Codons{"0,1,3"}));
    EXPECT_EQ(Scan("ATG---AAA", 0, true), (Codons{"0,1,2", "gap 3,4,5", "6,7,8"}));
    EXPECT_EQ(Scan("ATG---AAA", 0, false), (Codons{"0,1,2", "6,7,8"}));
    EXPECT_EQ(Scan("ATG----AAA", 0, true), (Codons{"0,1,2", "gap 3,4,5", "7,8,9"}));
    EXPECT_EQ(Scan("---ATG", 0, true), (Codons{"3,4,5"}));
    EXPECT_EQ(Scan("ACGTANNNNNCCCCCC", 0, false, {{10, 15}, {0, 4}}), (Codons{"0,1,2", "3,4,10", "11,12,13"}));

    // Frames are counted from the first base of the first range, across gaps.
    const std::vector<std::uint8_t> codes = Codes("ACGTAC");
    for (const auto& [frame, expected] : std::vector<std::pair<int, Codons>>{{0, {"0,1,2", "3,4,5"}}, {1, {"1,2,3"}}, {2, {"2,3,4"}}}) {
        Collect collect;
        ForEachCodonInFrame(frame, codes.data(), 6, {{0, 5}}, collect);
        EXPECT_EQ(collect.codons, expected) << "frame " << frame;
    }
    const std::vector<std::uint8_t> gapped = Codes("A-CGT");
    EXPECT_EQ(FindFrameStart(gapped.data(), 5, {{0, 4}}, 0, 5, 1), 2);
    EXPECT_EQ(FindFrameStart(gapped.data(), 5, {{0, 4}}, 3, 5, 1), -1);
}

TEST(AminoAcids, SamenessAndUnknowns)
{
    const AminoAcidTable& table = TheAminoAcidTable();
    EXPECT_FALSE(table[kUnknownAminoAcid].IsSameAs(table[kUnknownAminoAcid]));
    EXPECT_FALSE(table[0].IsSameAs(table[kUnknownAminoAcid]));
    EXPECT_TRUE(table[0].IsSameAs(CAminoAcid("Ala", 'A')));
    EXPECT_FALSE(table[0].IsSameAs(CAminoAcid("Alx", 'A')));
    EXPECT_EQ(table[kMethionine].GetAbbreviation(), "MET");
    EXPECT_EQ(table[kStopAminoAcid].GetLetter(), '.');
    EXPECT_EQ(CAminoAcid(CCodon(16, 16, 16, 0, 1, 2)).GetLetter(), ' ');
    EXPECT_THROW((void)AminoAcidAt(table, 22), std::out_of_range);
}

// The user's abbreviations come back from the preference record as 88 bytes; a set holding any
// byte outside 32 to 127 is dropped whole, so a half-foreign table never shows.
TEST(AminoAcids, StoredCodes)
{
    struct TableScope {
        ~TableScope() { LoadAminoAcidTable(nullptr); }
    } restore;
    AminoAcidTable defaults;
    MakeDefaultAminoAcids(defaults);
    AminoAcidCodes edited = WriteAminoAcidCodes(defaults);
    EXPECT_EQ(std::string(edited.begin(), edited.begin() + 8), "AlaAArgR");
    const std::string stop = "Stp*";
    std::copy(stop.begin(), stop.end(), edited.begin() + 4 * kStopAminoAcid);
    AminoAcidCodes accented = edited;
    accented[5] = 0xE9; // an accented letter in arginine's abbreviation
    AminoAcidCodes control = edited;
    control[87] = '\t';

    struct Row {
        const char* name;
        const AminoAcidCodes* stored;
        const char* stopAbbreviation;
        char stopLetter;
    };
    const AminoAcidCodes zeros{};
    const Row rows[] = {
        {"no record", nullptr, "STP", '.'},
        {"fresh record of zeros", &zeros, "STP", '.'},
        {"edited stop", &edited, "Stp", '*'},
        {"byte of 128 or above drops the whole set", &accented, "STP", '.'},
        {"control character drops the whole set", &control, "STP", '.'},
    };
    for (const Row& row : rows) {
        LoadAminoAcidTable(row.stored);
        const NamedAminoAcid& acid = TheAminoAcidTable()[kStopAminoAcid];
        EXPECT_EQ(acid.GetAbbreviation(), row.stopAbbreviation) << row.name;
        EXPECT_EQ(acid.GetLetter(), row.stopLetter) << row.name;
        EXPECT_EQ(acid.GetName(), "Stop Codon") << row.name;
        EXPECT_EQ(TheAminoAcidTable()[1].GetAbbreviation(), "Arg") << row.name;
    }
    LoadAminoAcidTable(&edited);
    EXPECT_EQ(WriteAminoAcidCodes(TheAminoAcidTable()), edited);
}


// Text written through the installed readers: the name style picks letter or abbreviation as
// AminoAcidText does (1 and 2 one letter, anything else three), and without a reader the
// abbreviation is written; a codon's text is what the installed decoder makes of its codes.
TEST(AminoAcids, WrittenToATextByTheInstalledNameStyle)
{
    static std::int16_t style = 0;
    const CAminoAcid alanine = TheAminoAcidTable()[0];
    const auto written = [&] {
        std::ostringstream out;
        out << alanine << TheAminoAcidTable()[kStopAminoAcid];
        return out.str();
    };
    InstallAminoAcidNameStyleReader(nullptr);
    EXPECT_EQ(written(), "AlaSTP");
    InstallAminoAcidNameStyleReader([] { return style; });
    for (const auto& [value, text] : std::vector<std::pair<std::int16_t, std::string>>{
             {1, "A."}, {2, "A."}, {3, "AlaSTP"}, {0, "AlaSTP"}, {-1, "AlaSTP"}}) {
        style = value;
        EXPECT_EQ(written(), text) << "style " << value;
    }
    InstallAminoAcidNameStyleReader(nullptr);

    const CCodon codon(Code('A'), Code('N'), Code('T'), 0, 2, 3);
    InstallCodonLetterDecoder(nullptr);
    EXPECT_EQ(codon.GetText(), "???");
    InstallCodonLetterDecoder([](std::uint8_t* codes, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i)
            codes[i] = std::uint8_t("?ACMGRSVTWYHKDBN-"[std::min(codes[i] & 31, 16)]);
    });
    EXPECT_EQ(codon.GetText(), "ANT");
    EXPECT_EQ(CCodon(16, 16, 16, 0, 1, 2).GetText(), "---");
    InstallCodonLetterDecoder(nullptr);
}

// The lines shown under the bases, after the display adapters' edge cases: widths, group blanks,
// blanks over codon-less stretches, the three-letter allowance, the empty last line, the marks
// against a reference and spliced segments.
std::vector<std::string> Lines(const CCodonDisplayAdapter& adapter)
{
    return std::vector<std::string>(adapter.GetLines().begin(), adapter.GetLines().end());
}

CCodonContainer WholeFrame(const std::vector<std::uint8_t>& codes, std::int32_t frame, bool gapCodons = false)
{
    return CCodonContainer::ForFrame(frame, codes.data(), std::int32_t(codes.size()),
                                     {{0, std::int32_t(codes.size()) - 1}}, gapCodons);
}

TEST(CodonDisplay, LinesOfOneFrame)
{
    LoadAminoAcidTable(nullptr);
    SelectGeneticCode(1604);
    std::string repeated;
    for (int i = 0; i < 40; ++i)
        repeated += "ATG";
    // Sixty positions a line, a blank after every ten: what the base lines above show.
    std::vector<std::string> grouped;
    for (int line = 0; line < 2; ++line) {
        std::string text;
        for (int column = 0; column < 60; ++column) {
            if (column > 0 && column % 10 == 0)
                text += ' ';
            text += (line * 60 + column) % 3 == 0 ? 'M' : ' ';
        }
        grouped.push_back(text);
    }
    // The item ends on a line's end, where a group blank follows: the last line is empty.
    grouped.push_back("");
    struct Case {
        const char* name;
        std::string letters;
        unsigned perLine, group;
        int style;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one-letter codes in one line", "ATGAAACTG", 0, 0, 1, {"M  K  L  "}},
        {"abbreviations side by side", "ATGAAACTG", 0, 0, 3, {"METLysLeu"}},
        {"style 2 is one-letter too", "ATGAAACTG", 0, 0, 2, {"M  K  L  "}},
        {"lines of sixty in groups of ten", repeated, 60, 10, 1, grouped},
        {"blanks over a stretch without codons", "ATG" + std::string(30, '-') + "AAA", 0, 0, 1,
         {"M" + std::string(32, ' ') + "K  "}},
        {"a text one group blank past a full line ends in an empty line", "ATGATGATGA", 10, 10, 1,
         {"M  M  M   ", ""}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> codes = Codes(c.letters);
        const CCodonContainer container = WholeFrame(codes, 0);
        EXPECT_EQ(Lines(CCodonDisplayAdapter(container, c.perLine, c.group, c.style, 0)), c.lines) << c.name;
    }

    // Frame 2 puts an abbreviation across the sixtieth position: that line runs two characters
    // past its 65 rather than cut it.
    const std::vector<std::uint8_t> codes = Codes(repeated + "ATGA");
    const std::vector<std::string> lines = Lines(CCodonDisplayAdapter(WholeFrame(codes, 2), 60, 10, 3, 0));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 67u) << lines[0];
    EXPECT_EQ(lines[0].substr(64), "Asp") << "the abbreviation of GAT at 59 is kept whole";
}

TEST(CodonDisplay, MarksAgainstAReferenceAndSplicedSegments)
{
    LoadAminoAcidTable(nullptr);
    SelectGeneticCode(1604);
    const std::vector<std::uint8_t> codes = Codes("ATG---GAACTG");
    const std::vector<std::uint8_t> referenceCodes = Codes("ATGCCCAAA");
    const CCodonContainer container = WholeFrame(codes, 0, true);
    const CCodonContainer reference = WholeFrame(referenceCodes, 0, true);
    // Identity against ATG, the deletion mark for the gap codon against CCC, GAA's own E against
    // AAA, and CTG beyond the reference's end as itself.
    EXPECT_EQ(Lines(CCodonDisplayAdapterWithProteinAlignment(true, container, reference.begin(), reference.end(), 0,
                                                             0, 1, 0)),
              (std::vector<std::string>{"-  \xC6  E  L  "}));
    EXPECT_EQ(Lines(CCodonDisplayAdapterWithProteinAlignment(false, container, reference.begin(), reference.end(),
                                                             0, 0, 1, 0)),
              (std::vector<std::string>{"M     E  L  "}));

    // Two segments of one item, read as one line across the stretch between them.
    const std::vector<std::uint8_t> item = Codes("ATGAAACCCGGGTTT");
    const CCodonContainer first =
        CCodonContainer::FromStartWindow(item.data(), 15, 0, 5, 0, 5, {{0, 5}}, false);
    const CCodonContainer second =
        CCodonContainer::FromStartWindow(item.data(), 15, 9, 14, 9, 15, {{9, 14}}, false);
    EXPECT_EQ(Lines(CCodonDisplayAdapter({&first, &second}, 1)), (std::vector<std::string>{"M  K     G  F  "}));
    EXPECT_TRUE(Lines(CCodonDisplayAdapter(std::vector<const CCodonContainer*>{}, 1)).empty());
}

} // namespace
