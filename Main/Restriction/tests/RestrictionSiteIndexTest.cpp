// The indexed cut-site search and the search across the origin of a circular genome: the index
// gives the plain scan's answers, order included, for every built-in enzyme over made sequences
// with ambiguities, gaps and flag bits; real plasmids and rotated sequences agree with Biopython's
// Bio.Restriction (linear and circular) and with EMBOSS restrict -scircular1.
#include "Main/Restriction/RestrictionSiteIndex.h"
#include "Main/Restriction/tests/RestrictionTestSupport.h"

#include "Main/Restriction/tests/RunProgram.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <random>
#include <map>
#include <sstream>

namespace {

RestEnzEntry EntryOf(const BuiltInEnzymeRow& row)
{
    RestEnzEntry entry = MakeEnzymeEntry(row.name, row.site, 0, 0, 0, 0, row.topCut, row.bottomCut, false);
    for (std::size_t i = 0; i < sizeof entry.upperName - 1 && row.name[i]; ++i)
        entry.upperName[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(row.name[i])));
    return entry;
}

struct Answer {
    bool mapped = false;
    std::int32_t count = -1;
    std::vector<std::int32_t> positions;
    bool operator==(const Answer&) const = default;
};

Answer Plain(const std::vector<std::uint8_t>& bases, const RestEnzEntry& enzyme, bool circular, std::int32_t classes)
{
    Answer answer;
    RestSiteEntry out;
    answer.mapped = circular ? FindCutSitesInCircularBases(bases.data(), std::int32_t(bases.size()), enzyme, classes, &out, &answer.count)
                             : FindCutSitesInBases(bases.data(), std::int32_t(bases.size()), enzyme, classes, &out, &answer.count);
    if (out.positions)
        answer.positions = *out.positions;
    return answer;
}

Answer Indexed(const RestrictionSiteIndex& index, const RestEnzEntry& enzyme, std::int32_t classes)
{
    Answer answer;
    RestSiteEntry out;
    answer.mapped = index.FindCutSites(enzyme, classes, &out, &answer.count);
    if (out.positions)
        answer.positions = *out.positions;
    return answer;
}

std::vector<std::uint8_t> MadeSequence(std::mt19937& random, std::size_t length)
{
    static const std::uint8_t kCodes[] = {1, 2, 4, 8};
    std::vector<std::uint8_t> bases(length);
    for (std::uint8_t& base : bases) {
        const unsigned roll = random() % 200;
        base = roll == 0 ? 15 : roll == 1 ? 16 : roll == 2 ? std::uint8_t(5 + random() % 10) : kCodes[random() % 4];
        if (random() % 50 == 0)
            base |= 0x80; // an edited base keeps its flag bit
    }
    return bases;
}

} // namespace

TEST(RestrictionSiteIndex, GivesThePlainScansAnswersForEveryBuiltInEnzyme)
{
    std::mt19937 random(19);
    for (int round = 0; round < 6; ++round) {
        // Short runs reach the ends and the circular wrap often; a repeat makes many cuts.
        std::vector<std::uint8_t> bases = MadeSequence(random, round < 3 ? 3 + random() % 40 : 1500);
        if (round == 4)
            for (int k = 0; k < 40; ++k) {
                const std::vector<std::uint8_t> site = Codes("GAATTCGATCGCGC");
                bases.insert(bases.begin() + std::ptrdiff_t(random() % bases.size()), site.begin(), site.end());
            }
        for (const bool circular : {false, true}) {
            const RestrictionSiteIndex index(bases.data(), std::int32_t(bases.size()), circular);
            for (const BuiltInEnzymeRow& row : BuiltInEnzymeRows()) {
                const RestEnzEntry enzyme = EntryOf(row);
                ASSERT_EQ(Indexed(index, enzyme, kAllCutterClasses), Plain(bases, enzyme, circular, kAllCutterClasses))
                    << row.name << " round " << round << (circular ? " circular" : " linear");
            }
            std::vector<RestEnzEntry> enzymes;
            for (const BuiltInEnzymeRow& row : BuiltInEnzymeRows())
                enzymes.push_back(EntryOf(row));
            enzymes.push_back(MakeEnzymeEntry("Odd", "gatc", 0, 0, 0, 0, -3, 9, false));
            std::vector<RestrictionSiteIndex::Answer> answers;
            ASSERT_TRUE(index.FindCutSitesForEnzymes(enzymes, kAllCutterClasses, answers));
            for (std::size_t k = 0; k < enzymes.size(); ++k) {
                Answer batch;
                batch.mapped = answers[k].mapped;
                batch.count = answers[k].count;
                if (answers[k].entry.positions)
                    batch.positions = *answers[k].entry.positions;
                ASSERT_EQ(batch, Plain(bases, enzymes[k], circular, kAllCutterClasses))
                    << enzymes[k].name << " round " << round << (circular ? " circular" : " linear") << " (one pass)";
            }
            // A class mask and an enzyme from a file with its cuts outside the site.
            RestEnzEntry outside = MakeEnzymeEntry("Odd", "gatc", 0, 0, 0, 0, -3, 9, false);
            EXPECT_EQ(Indexed(index, outside, kAllCutterClasses), Plain(bases, outside, circular, kAllCutterClasses));
            const RestEnzEntry ecoRI = EntryOf(BuiltInEnzymeRows()[0]);
            EXPECT_EQ(Indexed(index, ecoRI, kUniqueCutters), Plain(bases, ecoRI, circular, kUniqueCutters));
        }
    }
}

// Sites placed at every offset near the end of a circular run, so that their best window starts
// past the end: the indexed and the one-pass searches must find them as the plain scan does.
TEST(RestrictionSiteIndex, SitesNearTheEndOfACircularRun)
{
    std::mt19937 random(31);
    for (const char* site : {"GAATTC", "CACCTGCAAAAAAAA", "GCAGGTGTTTTTTTT", "NNGAATTCNN"}) {
        const std::vector<std::uint8_t> sequence = Codes(site);
        for (std::size_t shift = 0; shift < 16; ++shift) {
            std::vector<std::uint8_t> bases = MadeSequence(random, 120);
            std::vector<std::uint8_t> rotated = bases;
            // The site ends `shift` bases past the end, wrapping into the start.
            for (std::size_t j = 0; j < sequence.size(); ++j)
                rotated[(rotated.size() - sequence.size() + shift + j) % rotated.size()] = sequence[j];
            const RestrictionSiteIndex index(rotated.data(), std::int32_t(rotated.size()), true);
            std::vector<RestEnzEntry> enzymes;
            for (const BuiltInEnzymeRow& row : BuiltInEnzymeRows())
                enzymes.push_back(EntryOf(row));
            std::vector<RestrictionSiteIndex::Answer> answers;
            ASSERT_TRUE(index.FindCutSitesForEnzymes(enzymes, kAllCutterClasses, answers));
            for (std::size_t k = 0; k < enzymes.size(); ++k) {
                const Answer plain = Plain(rotated, enzymes[k], true, kAllCutterClasses);
                ASSERT_EQ(Indexed(index, enzymes[k], kAllCutterClasses), plain) << site << " " << shift << " " << enzymes[k].name;
                Answer batch;
                batch.mapped = answers[k].mapped;
                batch.count = answers[k].count;
                if (answers[k].entry.positions)
                    batch.positions = *answers[k].entry.positions;
                ASSERT_EQ(batch, plain) << site << " " << shift << " " << enzymes[k].name << " (one pass)";
            }
        }
    }
}

TEST(CircularSearch, SiteAcrossTheOriginIsFound)
{
    // GAATTC split over the end: ...GAA | TTC...; EcoRI cuts after the G, at the last-but-two base.
    const std::vector<std::uint8_t> bases = Codes("TTCAAAAAAAAAAGAA");
    RestEnzEntry ecoRI = MakeEnzymeEntry("EcoRI", "gaattc", 0, 0, 0, 0, 1, 5, false);
    std::strcpy(ecoRI.upperName, "ECORI");
    EXPECT_EQ(Plain(bases, ecoRI, false, kAllCutterClasses).count, 0);
    const Answer circular = Plain(bases, ecoRI, true, kAllCutterClasses);
    EXPECT_EQ(circular.positions, std::vector<std::int32_t>{14});
    // A cut exactly at the origin is position 0.
    const std::vector<std::uint8_t> atOrigin = Codes("AATTCAAAAAAAAAG");
    EXPECT_EQ(Plain(atOrigin, ecoRI, true, kAllCutterClasses).positions, std::vector<std::int32_t>{0});
    // A site longer than the whole run is never found, even going round.
    EXPECT_EQ(Plain(Codes("GAAT"), ecoRI, true, kAllCutterClasses).count, 0);
}

namespace {

struct OracleRun {
    std::string sequence;
    // By form ("linear", "circular"), then by table row.
    std::map<std::string, std::map<std::size_t, std::vector<std::int32_t>>> cuts;
};

OracleRun RunBiopython(const std::string& sequenceFile, const std::vector<std::string>& forms)
{
    const std::string script = std::string(RW_SOURCE_DIR) + "/Main/Restriction/tests/expected_from_biopython.py";
    const std::string table = std::string(RW_SOURCE_DIR) + "/Main/Restriction/BuiltInEnzymes.inc";
    std::vector<std::string> arguments = {"/usr/bin/python3", script, table, sequenceFile};
    arguments.insert(arguments.end(), forms.begin(), forms.end());
    std::istringstream lines(RunAndRead(arguments));
    OracleRun run;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("sequence\t", 0) == 0) {
            run.sequence = line.substr(9);
            continue;
        }
        std::istringstream fields(line);
        std::string form;
        std::size_t index;
        fields >> form >> index;
        std::vector<std::int32_t>& cuts = run.cuts[form][index];
        for (std::int32_t position; fields >> position;)
            cuts.push_back(position);
    }
    return run;
}

// Our sorted positions for a row.
std::vector<std::int32_t> OurCuts(const RestrictionSiteIndex& index, std::size_t row, std::int32_t)
{
    std::vector<std::int32_t> cuts = Indexed(index, EntryOf(BuiltInEnzymeRows()[row]), kAllCutterClasses).positions;
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

void CompareWithBiopython(const std::string& file, const std::vector<std::string>& forms, std::size_t& compared,
                          std::size_t& cutting)
{
    const OracleRun oracle = RunBiopython(file, forms);
    ASSERT_GT(oracle.sequence.size(), 200u) << file;
    const std::vector<std::uint8_t> bases = Codes(oracle.sequence);
    for (const std::string& form : forms) {
        const RestrictionSiteIndex index(bases.data(), std::int32_t(bases.size()), form == "circular");
        ASSERT_TRUE(oracle.cuts.count(form)) << file << " " << form;
        for (const auto& [row, cuts] : oracle.cuts.at(form)) {
            EXPECT_EQ(OurCuts(index, row, std::int32_t(bases.size())), cuts)
                << BuiltInEnzymeRows()[row].name << " in " << file << " " << form;
            ++compared;
            cutting += !cuts.empty();
        }
    }
}

class TemporaryFasta {
public:
    TemporaryFasta(const std::string& letters)
        : fPath("/tmp/rwrotated" + std::to_string(::getpid()) + ".fasta")
    {
        std::ofstream(fPath) << ">rotated\n" << letters << "\n";
    }
    ~TemporaryFasta() { std::remove(fPath.c_str()); }
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

} // namespace

TEST(BiopythonOracle, PlasmidsAgreeLinearAndCircular)
{
    const std::string genbank = "/usr/share/doc/python-biopython-doc/Tests/GenBank/";
    std::size_t compared = 0, cutting = 0;
    for (const char* file : {"addgene-plasmid-39296-sequence-49545.gbk.gz", "NC_005816.gb.gz"}) {
        ASSERT_EQ(access((genbank + file).c_str(), R_OK), 0) << "python-biopython-doc must be installed";
        CompareWithBiopython(genbank + file, {"linear", "circular"}, compared, cutting);
    }
    EXPECT_GT(compared, 1500u);
    EXPECT_GT(cutting, 700u);
}

// Real sequences where a cut lies near an end or where a padded site stands on both strands at one
// offset: MboII at 8,372 of NC_005816, NlaIII's site at the very end of pBAD30 (nothing to cut
// after the last base), BbsI at 204 of the 206 bases of AJ237582 (its gap runs past the end), and
// NC_005816 from its first CCWGG on (EcoRII would cut before the first base).
TEST(BiopythonOracle, CutsNearTheEndsOfLinearSequences)
{
    const std::string genbank = "/usr/share/doc/python-biopython-doc/Tests/GenBank/";
    const OracleRun whole = RunBiopython(genbank + "NC_005816.gb.gz", {});
    std::size_t first = std::string::npos;
    for (const char* site : {"CCAGG", "CCTGG"})
        first = std::min(first, whole.sequence.find(site));
    ASSERT_NE(first, std::string::npos);
    const TemporaryFasta fromSite(whole.sequence.substr(first));
    std::size_t compared = 0, cutting = 0;
    for (const std::string& file : {genbank + "NC_005816.gb.gz", genbank + "pBAD30.gb.gz",
                                    genbank + "cor6_6.gb.gz#AJ237582.1", genbank + "arab1.gb.gz", fromSite.Path()})
        CompareWithBiopython(file, {"linear"}, compared, cutting);
    EXPECT_GT(compared, 2500u);
}

TEST(BiopythonOracle, RotatedSequenceCutAcrossItsOrigin)
{
    // A plasmid turned so that its first EcoRI site, then its first HindIII site, straddles the origin.
    const OracleRun plasmid = RunBiopython("/usr/share/doc/python-biopython-doc/Tests/GenBank/pBAD30.gb.gz", {});
    ASSERT_GT(plasmid.sequence.size(), 1000u);
    std::size_t compared = 0, cutting = 0;
    for (const auto& [site, enzyme] : {std::pair<const char*, const char*>{"GAATTC", "EcoRI"}, {"AAGCTT", "HindIII"}}) {
        const std::size_t at = plasmid.sequence.find(site);
        ASSERT_NE(at, std::string::npos) << site;
        const std::string rotated = plasmid.sequence.substr(at + 3) + plasmid.sequence.substr(0, at + 3);
        const TemporaryFasta fasta(rotated);
        CompareWithBiopython(fasta.Path(), {"circular"}, compared, cutting);
        // The straddling site is found only going round.
        const std::vector<std::uint8_t> bases = Codes(rotated);
        const RestrictionSiteIndex linear(bases.data(), std::int32_t(bases.size()), false);
        const RestrictionSiteIndex circular(bases.data(), std::int32_t(bases.size()), true);
        const auto& rows = BuiltInEnzymeRows();
        const auto row = std::size_t(std::find_if(rows.begin(), rows.end(), [&](const BuiltInEnzymeRow& r) {
                                         return std::strcmp(r.name, enzyme) == 0;
                                     }) - rows.begin());
        ASSERT_LT(row, rows.size()) << enzyme;
        EXPECT_EQ(OurCuts(circular, row, std::int32_t(bases.size())).size(),
                  OurCuts(linear, row, std::int32_t(bases.size())).size() + 1) << enzyme;
    }
    EXPECT_GT(compared, 900u);
}

TEST(RestrictOracle, CircularSequenceAgreesWithRestrict)
{
    ASSERT_EQ(access("/usr/bin/restrict", X_OK), 0) << "EMBOSS restrict is not installed";
    const OracleRun plasmid = RunBiopython("/usr/share/doc/python-biopython-doc/Tests/GenBank/pBAD30.gb.gz", {});
    const std::size_t at = plasmid.sequence.find("GAATTC");
    ASSERT_NE(at, std::string::npos);
    const std::string rotated = plasmid.sequence.substr(at + 3) + plasmid.sequence.substr(0, at + 3);
    const TemporaryFasta fasta(rotated);
    const std::string script = std::string(RW_SOURCE_DIR) + "/Main/Restriction/tests/expected_from_restrict.py";
    const std::string table = std::string(RW_SOURCE_DIR) + "/Main/Restriction/BuiltInEnzymes.inc";
    std::istringstream expected(RunAndRead({"/usr/bin/python3", script, table, fasta.Path(), "circular"}));
    const std::vector<std::uint8_t> bases = Codes(rotated);
    const RestrictionSiteIndex index(bases.data(), std::int32_t(bases.size()), true);
    std::string line;
    std::size_t compared = 0;
    while (std::getline(expected, line)) {
        std::istringstream fields(line);
        std::size_t row;
        fields >> row;
        std::vector<std::int32_t> oracle;
        for (std::int32_t position; fields >> position;)
            oracle.push_back(position);
        EXPECT_EQ(OurCuts(index, row, std::int32_t(bases.size())), oracle) << BuiltInEnzymeRows()[row].name;
        ++compared;
    }
    EXPECT_EQ(compared, BuiltInEnzymeRows().size());
}
