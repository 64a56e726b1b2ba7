// The read mappers' front ends: the run files read as the consensus tool writes them (with the
// insertions that enough reads carry spliced in, and damaged files refused record by record), the
// option texts, and then BWA-MEM and GSNAP for real through the monitor and the bridge on reads
// simulated from a genome with planted SNPs: the consensus they bring back into the project holds
// the planted bases.
#include "Main/ToolFrontEnds/Services/MappingServices.h"
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"
#include "Main/ToolFrontEnds/Services/Sessions.h"
#include "Main/ToolFrontEnds/Services/BinsServices.h"
#include "Main/ToolFrontEnds/Services/ReferenceDatabases.h"
#include "Main/ToolFrontEnds/Services/CufflinksFrontEnd.h"
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"
#include "Main/ToolFrontEnds/Services/BinsMonitor.h"
#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"

#include "BridgeGateWay/Exports.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ToolFrontEnds/VXRException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace ContigTest;
namespace fs = std::filesystem;

// The tests come in three layers. RunFiles writes a consensus and an insertion list by hand and
// reads them back through the run-file readers, so the file rules are checked without a mapper.
// The text tests build options and compare their descriptions. ToolMapping starts the bridge and
// the application and runs the tools on reads drawn by Simulation. Since that sample is known base
// by base, a consensus, a contig or a variant list is compared with it directly.
struct RunFiles {
    fs::path folder = fs::temp_directory_path() / ("rw-runfiles-" + Path::uniqueName().utf8());
    RunFiles() { fs::create_directories(folder); }
    ~RunFiles() { fs::remove_all(folder); }
    // The file holds first and end as 4-byte integers in the machine's own byte order, then one
    // byte per base. The range is half open: 100 and 250 go with 150 bases. The number of bases is
    // not compared with the header, which lets a test write a file that promises more than it
    // holds.
    void Consensus(std::int32_t first, std::int32_t end, const std::vector<std::uint8_t>& bases) const
    {
        std::ofstream out(folder / "consensus.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(&first), 4);
        out.write(reinterpret_cast<const char*>(&end), 4);
        out.write(reinterpret_cast<const char*>(bases.data()), std::streamsize(bases.size()));
    }
    // The position is where the run goes in the reference, the count is how many reads carry it,
    // and the codes hold one byte per inserted base.
    struct Entry {
        std::uint64_t position;
        std::uint64_t count;
        std::string codes;
    };
    // As the consensus tool writes it.
    void Inserts(const std::vector<Entry>& entries) const
    {
        // This is the head of a Boost text archive: the length of the signature (22 characters),
        // the signature, the archive version and the number of entries.
        std::string text = "22 serialization::archive 9 " + std::to_string(entries.size());
        // The two class numbers stand once before the first entry, so an empty list has none.
        if (!entries.empty())
            text += " 0 0";
        // An entry is its position, its count, the length of its run and then the raw bytes. Three
        // codes at 4 carried by 5 reads start with " 4 5 3 ". The length is needed because the
        // codes are unprintable bytes with no end mark, and the file is opened as binary so that
        // they stay as they are.
        for (const Entry& entry : entries)
            text += " " + std::to_string(entry.position) + " " + std::to_string(entry.count) + " " +
                    std::to_string(entry.codes.size()) + " " + entry.codes;
        std::ofstream(folder / "Inserts.txt", std::ios::binary) << text << "\n";
    }
    ConsensusRun Read(std::uint32_t threshold) const
    {
        const Path where(folder.string());
        // The insertions are read and filtered first, because ReadConsensusRun splices the kept
        // ones in while it builds the consensus.
        return ReadConsensusRun(where / "consensus.bin", ReadKeptInsertions(where / "Inserts.txt", threshold));
    }
};

std::vector<std::uint8_t> Codes(std::size_t count, std::uint8_t first = 1)
{
    std::vector<std::uint8_t> codes(count);
    // Each code has one bit set, and the four follow each other in a cycle. With first at 1 the
    // row is 2, 4, 8, 1 and so on; with first at 2 it starts at 4.
    for (std::size_t i = 0; i < count; ++i)
        codes[i] = std::uint8_t(1 << ((first + i) % 4));
    return codes;
}

TEST(ConsensusRunFiles, CoveredBasesWithoutInsertions)
{
    RunFiles files;
    files.Consensus(100, 250, Codes(150));
    files.Inserts({});
    const ConsensusRun run = files.Read(10);
    EXPECT_EQ(run.first, 100);
    EXPECT_EQ(run.end, 250);
    EXPECT_EQ(run.consensus, Codes(150));
    // The reference has 300 bases and the run covers 150 of them: padding depends on the
    // insertions and not on the covered range.
    EXPECT_EQ(PaddedReference(Codes(300), run.insertions), Codes(300)) << "the reference keeps its length";
}

TEST(ConsensusRunFiles, KeptInsertionsAreSplicedAndFacedWithGaps)
{
    RunFiles files;
    const std::vector<std::uint8_t> covered = Codes(10);
    files.Consensus(0, 10, covered);
    // Threshold 5: a count of 5 is kept, 4 is dropped.
    files.Inserts({{2, 4, std::string("\x02", 1)}, {4, 5, std::string("\x01\x08\x04", 3)}});
    const ConsensusRun run = files.Read(5);
    // The run at 4 goes in front of base 4: four covered bases, then 1, 8 and 4, then the other
    // six, 13 in all. The run at 2 is missing because its count of 4 is below the threshold.
    std::vector<std::uint8_t> expected(covered.begin(), covered.begin() + 4);
    expected.insert(expected.end(), {1, 8, 4});
    expected.insert(expected.end(), covered.begin() + 4, covered.end());
    EXPECT_EQ(run.consensus, expected);
    ASSERT_EQ(run.insertions.size(), 1u);
    // The reference starts at another code than the consensus, so a mix-up of the two would show.
    const std::vector<std::uint8_t> reference = Codes(10, 2);
    std::vector<std::uint8_t> padded(reference.begin(), reference.begin() + 4);
    // 16 is the code of a gap. One gap per inserted base takes the reference from 10 to 13 as
    // well, so both rows keep the same columns.
    padded.insert(padded.end(), 3, 16);
    padded.insert(padded.end(), reference.begin() + 4, reference.end());
    EXPECT_EQ(PaddedReference(reference, run.insertions), padded);
}

TEST(ConsensusRunFiles, InsertionsAtTheEndsGoAtTheEnds)
{
    RunFiles files;
    // The covered range is 3 up to but not including 6. A run at 3 goes before the first base, and
    // one at 6, equal to the end, still counts and goes after the last.
    files.Consensus(3, 6, {1, 2, 4});
    files.Inserts({{3, 9, std::string("\x08", 1)}, {6, 9, std::string("\x08", 1)}});
    const ConsensusRun run = files.Read(1);
    EXPECT_EQ(run.consensus, (std::vector<std::uint8_t>{8, 1, 2, 4, 8}));
}

// A case writes its own files through a function, since the damage may be in either file or be a
// file that is missing. The consensus is what can still be read from them.
struct DamagedCase {
    const char* name;
    std::function<void(const RunFiles&)> write;
    std::vector<std::uint8_t> consensus;
};

class DamagedRunFiles : public testing::TestWithParam<DamagedCase> { };

TEST_P(DamagedRunFiles, AreReadWithinTheirBounds)
{
    RunFiles files;
    GetParam().write(files);
    // Threshold 1 lets every insertion of the cases through by its count, so position and order
    // alone decide what is skipped.
    EXPECT_EQ(files.Read(1).consensus, GetParam().consensus);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedRunFiles,
    testing::Values(
        DamagedCase{"EqualHeaderValuesMeanNoConsensus", [](const RunFiles& f) { f.Consensus(5, 5, {}); f.Inserts({}); }, {}},
        DamagedCase{"AShortFileGivesWhatItHolds", [](const RunFiles& f) { f.Consensus(0, 1000, {1, 2}); f.Inserts({}); }, {1, 2}},
        DamagedCase{"AHugeHeaderAllocatesOnlyWhatTheFileHolds",
                    [](const RunFiles& f) { f.Consensus(0, 2147483647, {4, 8}); f.Inserts({}); }, {4, 8}},
        DamagedCase{"AMissingConsensusIsNone", [](const RunFiles& f) { f.Inserts({}); }, {}},
        DamagedCase{"InsertionsOutsideOrOutOfOrderAreSkipped",
                    [](const RunFiles& f) {
                        // The run at 5 lies before the range and is skipped. The one at 12 goes in
                        // after 1 and 2. The one at 11 then lies behind the place already reached,
                        // and 99 is past the end. That leaves 1, 2, the inserted 2, 4 and 8.
                        f.Consensus(10, 14, {1, 2, 4, 8});
                        f.Inserts({{5, 3, "\x01"}, {12, 3, "\x02"}, {11, 3, "\x04"}, {99, 3, "\x08"}});
                    },
                    {1, 2, 2, 4, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsensusRunFiles, AnInsertListThatIsNotOurArchiveThrows)
{
    RunFiles files;
    files.Consensus(0, 2, {1, 2});
    std::ofstream(files.folder / "Inserts.txt") << "garbage";
    // The type is left open here, because a file that is no archive may be turned down by Boost
    // with an exception of its own.
    EXPECT_ANY_THROW(files.Read(1));
    fs::remove(files.folder / "Inserts.txt");
    // A missing insertion list is an error, whereas a missing consensus file simply gives an empty
    // consensus.
    EXPECT_THROW(files.Read(1), std::runtime_error) << "missing";
}

// Boost sizes an inserted run from the length before it: a damaged length must be refused before
// anything is allocated, in the first record (after the class numbers) and later ones.
TEST(ConsensusRunFiles, InsertedRunsLongerThanTheListAreRefusedBeforeBoostReadsThem)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"first record", "22 serialization::archive 9 1 0 0 5 3 18446744073709551615 A\n"},
        {"first record, past the end", "22 serialization::archive 9 1 0 0 5 3 9 AB\n"},
        {"second record", "22 serialization::archive 9 2 0 0 5 3 1 A 7 3 4000000000 A\n"},
        {"negative length", "22 serialization::archive 9 1 0 0 5 3 -1 A\n"},
        // A tracked class reads an object id before each record, shifting the length Boost reads
        // (found by the fuzz target: the length became the next record's "-3").
        {"tracked records", "22 serialization::archive 9 1 1 0 5 3 1 -3 A\n"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        // The length of the text is passed along as the bound for inserted runs. In the second
        // case a run of 9 is announced, but "AB" and the line end are all that remains.
        EXPECT_THROW(ReadKeptInsertions(in, std::strlen(c.text), 1), InsertListDamaged) << c.name;
    }
    // The counterpart to the damaged lists: two records whose lengths of 1 and 2 fit, so the check
    // must let both through unchanged.
    const std::string sound = "22 serialization::archive 9 2 0 0 5 3 1 A 7 3 2 CG\n";
    std::istringstream in(sound);
    const std::vector<Gsnap::Inserted> kept = ReadKeptInsertions(in, sound.size(), 1);
    ASSERT_EQ(kept.size(), 2u) << "a length that fits is read by Boost as before";
    EXPECT_EQ(kept[1].bases, "CG");
    EXPECT_EQ(kept[1].position, 7u);

    RunFiles files;
    files.Consensus(0, 2, {1, 2});
    std::ofstream(files.folder / "Inserts.txt") << cases[0].text;
    // Whoever reads a run folder meets a std::runtime_error here, the same type as for a missing
    // list.
    EXPECT_THROW(files.Read(1), std::runtime_error) << "through the run folder's file too";
}

TEST(MappingOptionsText, GsnapDescribesItselfInFiveLines)
{
    const ServiceSettings settings("GSNAP", Path("/home/x"));
    // The numbers are viewer 1, encoding 1, analysis 0, unaligned-reads option 4 and threshold 5.
    // The viewer has no line in the description.
    GsnapOptions options(Path("/in"), Path(), ReadsInput{Path("/in/r1.fq"), Path(), false}, Path(), 1, 1, 0, 4, 5, settings);
    EXPECT_EQ(options.Describe(), "Reads file 1: /in/r1.fq\nQuality encoding: Illumina\nAdditional analysis: Standard alignment\n"
                                  "Unaligned reads option: Unaligned reads only as FASTA/FASTQ\nInsert threshold: 5");
    // A second reads file and a SNP file each add a line of their own, so this text has seven
    // lines. An empty path leaves its line out.
    GsnapOptions sanger(Path("/in"), Path(), ReadsInput{Path("/in/r1.fq"), Path("/in/r2.fq"), false}, Path("/s.txt"), 1, 2, 1, 0, 5,
                        settings);
    EXPECT_EQ(sanger.Describe(), "Reads file 1: /in/r1.fq\nReads file 2: /in/r2.fq\nQuality encoding: Sanger Standard\n"
                                 "Additional analysis: SNP-Tolerant alignment\nSNP file: /s.txt\n"
                                 "Unaligned reads option: No unaligned reads\nInsert threshold: 5");
    EXPECT_EQ(options.ToolFolder().utf8(), "/home/x/GSNAP");
}

TEST(MappingOptionsText, BwaMemHasSixLinesOrSevenWithASecondFile)
{
    // The home ends in a slash here, and the tool folder checked below must still have a single
    // one before BWA.
    const ServiceSettings settings("BWA", Path("/home/x/"));
    BwaMemOptions one(Path("/in"), Path(), ReadsInput{Path("/a.fq"), Path(), false}, 1, 4, 6, 1, 10, 1, settings);
    EXPECT_EQ(one.Describe(), "Reads file 1: /a.fq\nMatch score: 1\nMismatch penalty: 4\nGap open penalty: 6\n"
                              "Gap extension penalty: 1\nInsert filter: 10");
    BwaMemOptions two(Path("/in"), Path(), ReadsInput{Path("/a.fq"), Path("/b.fq"), false}, 1, 4, 6, 1, 10, 1, settings);
    const std::string text = two.Describe();
    // Seven lines hold six line ends, because the last line has none.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    EXPECT_EQ(two.ReadsFromPhrase(), " from /a.fq and /b.fq");
    // The second argument, the index folder, is empty, and that is what makes this a run without a
    // persistent index.
    EXPECT_FALSE(one.UsesPersistentIndex());
    EXPECT_EQ(one.ToolFolder().utf8(), "/home/x/BWA");
}

// A multiplexed run's options describe themselves as the tool's own, then the barcodes file on a
// line of its own; the copy a bins service keeps still carries it.
TEST(MappingOptionsText, BinnedOptionsAddTheMidFileLine)
{
    const ReadsInput reads{Path("/in/r1.fq"), Path(), false};
    const GsnapOptions gsnap(Path("/in"), Path(), reads, Path(), 0, 1, 0, 4, 5, ServiceSettings("GSNAP", Path("/home/x")));
    const BwaMemOptions bwa(Path("/in"), Path(), reads, 1, 4, 6, 1, 10, 0, ServiceSettings("BWA", Path("/home/x")));
    const VelvetOptions velvet(Path("/in"), reads, 31, false, 0, ServiceSettings("Velvet", Path("/home/x")));
    const Path mids("/in/barcodes.txt");
    const BinnedGsnapOptions binnedGsnap(gsnap, mids);
    const BinnedBwaMemOptions binnedBwa(bwa, mids);
    const BinnedVelvetOptions binnedVelvet(velvet, mids);
    // The options are called through pointers to their common base, so the line with the barcodes
    // file appears only if Describe is reached as a virtual function. The expected texts come from
    // the plain options, whose own wording is checked elsewhere.
    const std::vector<std::pair<const ServiceOptions*, std::string>> cases = {
        {&binnedGsnap, gsnap.Describe()}, {&binnedBwa, bwa.Describe()}, {&binnedVelvet, velvet.Describe()}};
    for (const auto& [binned, plain] : cases)
        EXPECT_EQ(binned->Describe(), plain + "\nMID file: /in/barcodes.txt\n");
    const BinnedBwaMemOptions copy = binnedBwa;
    EXPECT_EQ(copy.MidFile().utf8(), "/in/barcodes.txt");
    EXPECT_EQ(copy.GetReads().firstReadsFile.utf8(), "/in/r1.fq");
    EXPECT_EQ(copy.ToolFolder().utf8(), "/home/x/BWA");
}

// ---- the real mappers ----

// A 3000-base genome, the sample's genome with five planted substitutions, and 40-fold error-free
// reads of 150 bases from both strands of the sample.
struct Simulation {
    std::string genome;
    std::string sample;
    // Positions count from 0 and stand in rising order. The variant test sorts what it finds and
    // compares it with this list as it is.
    std::vector<std::size_t> snps = {400, 900, 1500, 2100, 2600};

    // Building the object also writes the reads file. The defaults give 800 reads of 150 bases
    // over 3000, which is 40-fold; a caller with shorter reads needs more of them for the same
    // depth.
    explicit Simulation(const fs::path& readsFile, std::size_t readLength = 150, int readCount = 800)
    {
        // With a fixed seed mt19937 gives the same numbers on every platform, and taking
        // remainders keeps it so, whereas the standard distributions may differ between libraries.
        // Each run therefore sees the same genome and reads.
        std::mt19937 random(36);
        const char* const letters = "ACGT";
        for (int i = 0; i < 3000; ++i)
            genome.push_back(letters[random() % 4]);
        sample = genome;
        // An A becomes a G and any other base becomes an A, so the planted base always differs
        // from the genome's.
        for (std::size_t position : snps)
            sample[position] = sample[position] == 'A' ? 'G' : 'A';
        std::ofstream out(readsFile);
        const auto complement = [](char c) { return c == 'A' ? 'T' : c == 'C' ? 'G' : c == 'G' ? 'C' : 'A'; };
        for (int read = 0; read < readCount; ++read) {
            // With reads of 150 the start runs from 0 to 2849, so a read ends at 2998 at the
            // latest. The last base of the sample is in no read, and a consensus cannot be
            // expected to reach the full length.
            const std::size_t start = random() % (sample.size() - readLength);
            std::string bases = sample.substr(start, readLength);
            // Every second read comes from the other strand: it is reversed and then each base is
            // replaced by its partner.
            if (read % 2) {
                std::reverse(bases.begin(), bases.end());
                std::transform(bases.begin(), bases.end(), bases.begin(), complement);
            }
            out << "@read" << read << "\n" << bases << "\n+\n" << std::string(readLength, 'I') << "\n";
        }
    }
};

class ToolMapping : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("rw-map-" + Path::uniqueName().utf8());
        fs::create_directories(home / "config");
        // The environment is set before the bridge and the application start, so that a process
        // launched by them inherits these folders.
        setenv("XDG_DATA_HOME", (home / "data-home").string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").string().c_str(), 1);
        // A tool root left over from the shell or from another test would lead the mappers to
        // other programs.
        unsetenv("READWEAVER_TOOL_ROOT");
        // The link gives the peer program the folder and the name that start is called with below,
        // so it has to be there before that call, and so does the mode file.
        fs::create_symlink(fs::path(RW_BINARY_DIR) / "BridgeGateWay" / "CompanionPeer", home / "CorvantServer");
        std::ofstream((home / "peer-mode").string()) << "normal";
        start(home.c_str(), "CorvantServer");
        ASSERT_EQ(sessionFailed(), 0);
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        root = HXCounted<CPersistentAlignment>::Adopt(NewFolder(nullptr, false));
        SetAssemblyProjectRoot(root.Get());
        reference = ItemOf(simulation.genome);
        reference->Rename("Genome", false);
        // The project now has exactly one child. Tests that expect nothing to come back count on
        // this and compare the number of children with 1.
        root->AppendChild(reference.Get(), false, true);
    }
    void TearDown() override
    {
        // A bins service removes its folder in the background once it has gone (the body's
        // objects are gone here): the folder must not outlive it for long.
        for (const Path& folder : binsFolders) {
            // The folder is looked at every 50 milliseconds for up to 10 seconds. A folder that
            // goes early ends the wait at once, and one still there at the end fails the test.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (folder.exists() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(folder.exists()) << folder.utf8();
        }
        // The project root is cleared while the folder is still held, and both items are given up
        // before the application and the bridge stop.
        SetAssemblyProjectRoot(nullptr);
        reference = {};
        root = {};
        stopApplication();
        stop();
        fs::remove_all(home);
    }
    // Runs the service under the monitor; a failure fails the test with the tool's message and log.
    bool RunUnderMonitor(ReadMappingService& service)
    {
        ServiceMonitorDialog monitor(app, service, "Aligning");
        try {
            return monitor.RunService();
        } catch (const VXRException& e) {
            std::string log;
            // The logs are gathered at once, since TearDown deletes the whole home and nothing
            // would be left to look into afterwards.
            for (const auto& entry : fs::recursive_directory_iterator(home))
                if (entry.path().extension() == ".log" || entry.path().filename() == "Notes.txt") {
                    std::ifstream in(entry.path());
                    log += entry.path().string() + ":\n" + std::string(std::istreambuf_iterator<char>(in), {});
                }
            ADD_FAILURE() << "code " << e.type() << ": " << e.exceptionMessage() << "\n" << log;
            return false;
        }
    }
    // The consensus against the sample over the covered range, and every planted SNP found.
    void CheckConsensus(ReadMappingService& service, const std::string& tool)
    {
        const ResultItemList results = service.ResultItems();
        ASSERT_EQ(results.size(), 1u);
        CPersistentAlignment& contig = *results[0];
        EXPECT_EQ(contig.GetName(), tool + " Aligned To Genome");
        EXPECT_EQ(contig.GetExternalDataKey().location(), tool);
        // The child count is asserted before the consensus is fetched as the second child, so a
        // result of another shape ends the check here.
        ASSERT_EQ(contig.CountChildren(), 2);
        CPersistentAlignment* consensus = contig.GetChild(1);
        EXPECT_EQ(consensus->GetName(), tool + " Consensus To Genome");
        // The offset ties the consensus to the genome: letter i stands for position first + i of
        // the sample. With an offset of 3, the planted position 400 is letter 397.
        const std::int32_t first = consensus->GetData()->GetOffset();
        const std::string letters = Kept(*consensus->GetData());
        ASSERT_GT(letters.size(), 2500u) << "the reads cover most of the genome";
        std::size_t differences = 0;
        // The differences are counted and reported once, since a consensus shifted by one base
        // would otherwise fail thousands of times.
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (letters[i] != simulation.sample[std::size_t(first) + i])
                ++differences;
        EXPECT_EQ(differences, 0u) << "error-free reads give the sample's bases";
        // A planted position outside the covered range is passed over. Inside it, the check
        // repeats part of the comparison above but names the position that is wrong.
        for (std::size_t position : simulation.snps)
            if (position >= std::size_t(first) && position < std::size_t(first) + letters.size()) {
                EXPECT_EQ(letters[position - std::size_t(first)], simulation.sample[position]) << "SNP at " << position;
            }
        EXPECT_TRUE(fs::exists(service.RunFolder().toFilesystemPath())) << service.RunFolder().utf8();
        // The contig is not put into the project here, so the test releases its tree itself when
        // the checks are done.
        contig.ReleaseTree();
    }

    // Two samples in one reads file behind 6-base barcodes (S1 the simulation's, S2 one of its own).
    void MakeMultiplexed()
    {
        multiplexed = home / "multiplexed.fq";
        barcodes = home / "barcodes.txt";
        // Sample 2 carries its SNPs elsewhere: a sample of its own over the same genome.
        sample2 = simulation.genome;
        // A C becomes a T and any other base becomes a C. Neither position is among the first
        // sample's SNPs, so reads that land in the wrong bin would disturb a consensus that is
        // compared with its own sample.
        for (std::size_t position : {std::size_t(700), std::size_t(1800)})
            sample2[position] = sample2[position] == 'C' ? 'T' : 'C';
        {
            std::ifstream one(readsFile);
            std::ofstream out(multiplexed);
            std::string header, bases, plus, quality;
            // A record is four lines. The six barcode bases go in front of the read and six more
            // quality letters in front of its qualities, so both lines grow from 150 to 156 and
            // stay equally long.
            while (std::getline(one, header) && std::getline(one, bases) && std::getline(one, plus) && std::getline(one, quality))
                out << header << "\nACGTAC" << bases << "\n+\nIIIIII" << quality << "\n";
            std::mt19937 random(7);
            // The second sample gets 800 reads as well, so each of the two makes up half of the
            // file. They all come from the forward strand.
            for (int read = 0; read < 800; ++read) {
                const std::size_t start = random() % (sample2.size() - 150);
                out << "@two" << read << "\nTGCATG" << sample2.substr(start, 150) << "\n+\n" << std::string(156, 'I') << "\n";
            }
        }
        // S3 is listed although no read carries its barcode, which gives the tests a bin without
        // reads.
        std::ofstream(barcodes) << "S1\tACGTAC\nS2\tTGCATG\nS3\tGGGGGG\n";
    }
    std::string sample2;
    std::vector<Path> binsFolders; // checked for their removal after the test
    fs::path multiplexed;
    fs::path barcodes;
    fs::path home = fs::temp_directory_path() / "unused";
    // The reads are written while the fixture is constructed, before SetUp has made home, so the
    // file lies next to that folder and not inside it.
    fs::path readsFile = fs::temp_directory_path() / ("rw-map-reads-" + Path::uniqueName().utf8() + ".fq");
    // Members are initialised in the order of their declaration, so this has to stay below
    // readsFile, whose path it writes to.
    Simulation simulation{readsFile};
    HXCounted<CPersistentAlignment> root;
    HXCounted<CPersistentAlignment> reference;

    // TearDown removes home, which does not hold the reads file, so the file is removed here.
    ~ToolMapping() override { fs::remove(readsFile); }
};

TEST_F(ToolMapping, BwaMemPlacesTheReadsAndFindsThePlantedSnps)
{
    BwaMemService::VerifyAvailable();
    BwaMemOptions options(Path(home.string()), Path(), ReadsInput{Path(readsFile.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                          ServiceSettings("BWA", Path(home.string())));
    BwaMemService service(options, reference);
    ASSERT_TRUE(RunUnderMonitor(service));
    CheckConsensus(service, "BWA");
}

TEST_F(ToolMapping, GsnapPlacesTheReadsAndFindsThePlantedSnps)
{
    GsnapService::VerifyAvailable();
    // Encoding 2 is Sanger, which matches the quality letters that Simulation writes. Analysis and
    // unaligned-reads option are 0, and insertions need a count of 10.
    GsnapOptions options(Path(home.string()), Path(), ReadsInput{Path(readsFile.string()), Path(), false}, Path(), 0, 2, 0, 0, 10,
                         ServiceSettings("GSNAP", Path(home.string())));
    GsnapService service(options, reference);
    ASSERT_TRUE(RunUnderMonitor(service));
    CheckConsensus(service, "GSNAP");
}

TEST_F(ToolMapping, AFailingMapperSaysWhichToolAndImportsNothing)
{
    // A reads file that is not there: the run fails, the monitor raises the failure with the
    // tool's name, and nothing comes back into the project.
    const fs::path missing = home / "missing.fq";
    BwaMemOptions options(Path(home.string()), Path(), ReadsInput{Path(missing.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                          ServiceSettings("BWA", Path(home.string())));
    BwaMemService service(options, reference);
    // The monitor is used directly, because RunUnderMonitor would turn the expected exception into
    // a test failure.
    ServiceMonitorDialog monitor(app, service, "Aligning");
    try {
        (void)monitor.RunService();
        ADD_FAILURE() << "no exception";
    } catch (const ServiceException& e) {
        // The message for a tool begins with the plain message and goes on with the tool's name,
        // so cutting off the plain part has to leave "BWA." and nothing else.
        EXPECT_EQ(e.messageFor(service.ToolName()).substr(e.exceptionMessage().size()), "BWA.");
    }
    EXPECT_TRUE(service.ResultItems().empty());
    EXPECT_EQ(root->CountChildren(), 1) << "the project holds only its own reference";
}

TEST(ResultServicesText, OptionsAndNotes)
{
    const ServiceSettings velvetSettings("Velvet", Path("/home/x"));
    VelvetOptions velvet(Path("/in"), ReadsInput{Path("/in/p.fq"), Path(), true}, 31, true, 0, velvetSettings);
    EXPECT_EQ(velvet.Describe(), "Reads file 1: /in/p.fq\nReads file 1 is paired: Yes\nHash length: 31\nStrand specific: Yes");
    EXPECT_EQ(velvet.ToolFolder().utf8(), "/home/x/Velvet");
    MaqOptions maq(Path("/in"), Path("/in/r.fq"), Path(), 0, 0, ServiceSettings("Maq", Path("/home/x")));
    // Unlike the Velvet text above, this one ends with a line end.
    EXPECT_EQ(maq.Describe(), "Reads file 1: /in/r.fq\nAdditional analysis: None\n");
    MaqService service(maq, {});
    const std::string notes = service.NotesText("D");
    // The notes are compared up to the first comma; what follows it is left unchecked.
    EXPECT_EQ(notes.substr(0, notes.find(',')), "Maq  generated: D from /in/r.fq") << "two spaces for a plain run, no \" and \"";
    // The last number is the analysis: 0 is described as None and 1 as the SNP analysis report.
    MaqOptions snps(Path("/in"), Path("/in/r.fq"), Path("/in/s.fq"), 0, 1, ServiceSettings("Maq", Path("/home/x")));
    EXPECT_EQ(snps.Describe(), "Reads file 1: /in/r.fq\nReads file 2: /in/s.fq\nAdditional analysis: SNP analysis report\n");
}

TEST(ResultServicesText, TrimConsensusNsMovesTheItem)
{
    // The item lies at 5 and loses two Ns at the front, so it has to move to 7 for the kept bases
    // to stay in place. The two Ns cut from the end do not move it.
    HXCounted<CPersistentAlignment> item = ItemOf("NNACGTNN", 5);
    TrimConsensusNs(*item);
    EXPECT_EQ(Kept(*item->GetData()), "ACGT");
    EXPECT_EQ(item->GetData()->GetOffset(), 7);
    // With nothing but Ns the item ends up empty and lies behind all three of them, at 3.
    HXCounted<CPersistentAlignment> onlyN = ItemOf("NNN", 0);
    TrimConsensusNs(*onlyN);
    EXPECT_EQ(Kept(*onlyN->GetData()), "");
    EXPECT_EQ(onlyN->GetData()->GetOffset(), 3);
}

TEST_F(ToolMapping, VelvetAssemblesContigsOfTheSample)
{
    VelvetService::VerifyAvailable();
    VelvetOptions options(Path(home.string()), ReadsInput{Path(readsFile.string()), Path(), false}, 31, false, 0,
                          ServiceSettings("Velvet", Path(home.string())));
    VelvetService service(options);
    {
        // The block ends the monitor's life before the results are read from the service, which
        // outlives it.
        ServiceMonitorDialog monitor(app, service, "Assembling");
        ASSERT_TRUE(monitor.RunService());
    }
    const ResultItemList contigs = service.ResultItems();
    ASSERT_FALSE(contigs.empty());
    // An assembler cannot know the strand, so a contig may read like the sample or like its
    // reverse complement, which is built once here for the comparison.
    std::string reverse(simulation.sample.rbegin(), simulation.sample.rend());
    std::transform(reverse.begin(), reverse.end(), reverse.begin(),
                   [](char c) { return c == 'A' ? 'T' : c == 'C' ? 'G' : c == 'G' ? 'C' : 'A'; });
    std::size_t assembled = 0;
    for (const auto& contig : contigs) {
        const std::string letters = Kept(*contig->GetData());
        // The whole contig has to occur without a change in one of the two strands, so a single
        // wrong base fails it.
        EXPECT_TRUE(simulation.sample.find(letters) != std::string::npos || reverse.find(letters) != std::string::npos)
            << "a contig that is not in the sample: " << letters.substr(0, 40);
        assembled += letters.size();
        // The contigs of one run share one key, which leads from each of them to the same run.
        EXPECT_EQ(contig->GetExternalDataKey(), service.ResultItems().front()->GetExternalDataKey());
        EXPECT_EQ(contig->GetExternalDataKey().location(), "Velvet");
    }
    EXPECT_GT(assembled, 2500u) << "the contigs cover most of the sample";
    EXPECT_TRUE(fs::exists(service.RunFolder().toFilesystemPath()));
}

TEST_F(ToolMapping, MaqMakesAConsensusWithThePlantedSnps)
{
    MaqService::VerifyAvailable();
    // Maq reads are short: 50 bases, 40-fold.
    const fs::path shortReads = home / "short.fq";
    // 2400 reads of 50 bases over 3000 give the same 40-fold depth. The seed is fixed and the
    // genome is drawn first, so it equals the fixture's genome; the reads are what differs.
    Simulation shortSimulation(shortReads, 50, 2400);
    HXCounted<CPersistentAlignment> genome = ItemOf(shortSimulation.genome);
    // The names of the contig and its consensus are built from the reference's name, and the
    // checks below expect "Genome" in them.
    genome->Rename("Genome", false);
    MaqOptions options(Path(home.string()), Path(shortReads.string()), Path(), 0, 0, ServiceSettings("Maq", Path(home.string())));
    MaqService service(options, genome);
    {
        ServiceMonitorDialog monitor(app, service, "Aligning");
        ASSERT_TRUE(monitor.RunService());
    }
    const ResultItemList results = service.ResultItems();
    ASSERT_EQ(results.size(), 1u);
    CPersistentAlignment& contig = *results[0];
    EXPECT_EQ(contig.GetName(), "Maq Aligned To Genome");
    ASSERT_EQ(contig.CountChildren(), 2);
    CPersistentAlignment* consensus = contig.GetChild(1);
    EXPECT_EQ(consensus->GetName(), "Maq Consensus To Genome");
    const std::string letters = Kept(*consensus->GetData());
    const std::int32_t offset = consensus->GetData()->GetOffset();
    for (std::size_t position : shortSimulation.snps) {
        // The subtraction is signed, so a consensus that starts behind the position gives a
        // negative index and not a huge one. Here every planted position has to be covered, which
        // CheckConsensus does not ask.
        const std::int64_t index = std::int64_t(position) - offset;
        ASSERT_TRUE(index >= 0 && index < std::int64_t(letters.size())) << position;
        EXPECT_EQ(letters[std::size_t(index)], shortSimulation.sample[position]) << "SNP at " << position;
    }
    contig.ReleaseTree();
}

TEST(FastQcReports, ReportNamesCutOneKnownSuffix)
{
    // A lower-case .fastq or .fq at the very end is cut. FASTQ in capitals stays, reads.fastq.gz
    // stays whole because it ends in .gz, and a file named just .fastq leaves an empty stem.
    const struct {
        const char* file;
        const char* report;
    } rows[] = {{"/d/sample.fastq", "sample_fastqc.html"}, {"/d/x.fq", "x_fastqc.html"},
                {"/d/reads.FASTQ", "reads.FASTQ_fastqc.html"}, {"/d/reads.fastq.gz", "reads.fastq.gz_fastqc.html"},
                {"/d/.fastq", "_fastqc.html"}};
    for (const auto& row : rows)
        EXPECT_EQ(FastQcSession::ReportFileName(Path(row.file)), row.report) << row.file;
    // The save folder is given with a slash at its end, and the report path must still have a
    // single one.
    FastQcSession session(FastQcOptions(Path("/d"), {Path("/d/a.fq"), Path("/d/b.fq")}, Path("/r/"), true,
                                        ServiceSettings("FastQC", Path("/home"))));
    ASSERT_EQ(session.ReportFiles().size(), 2u);
    EXPECT_EQ(session.ReportFiles()[1].utf8(), "/r/b_fastqc.html");
    FastQcOptions options(Path("/d"), {Path("/d/a.fq"), Path("/d/b.fq")}, Path("/r"), true, ServiceSettings("FastQC", Path("/h")));
    // The label stands before the first file, and each further file follows on a line of its own
    // without it.
    EXPECT_EQ(options.Describe(), "FastQ file(s): /d/a.fq\n/d/b.fq\nSave location: /r\n");
}

// From the project window's point of view: a BWA-MEM session maps the reads, its contig comes
// back, and variant calling on that run's alignment finds every planted SNP.
TEST_F(ToolMapping, VariantsCalledOnAMappingRunAreThePlantedSnps)
{
    VariantCallingWithSamtoolsService::VerifyAvailable();
    BwaMemOptions options(Path(home.string()), Path(), ReadsInput{Path(readsFile.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                          ServiceSettings("BWA", Path(home.string())));
    BwaMemSession session(options, reference);
    session.Run(app);
    ASSERT_TRUE(session.AddsItems());
    const ResultItemList items = session.Results();
    ASSERT_EQ(items.size(), 1u);
    std::string sam, fasta;
    // The contig's key leads back to its run folder, where the alignment and the reference are
    // found. Both paths are filled in by this call, so the contig is needed until then and is
    // released afterwards.
    ASSERT_TRUE(FindRunAlignment(Path(home.string()), items[0]->GetExternalDataKey(), sam, fasta))
        << "the run folder holds the alignment and the reference";
    items[0]->ReleaseTree();

    VariantCallingWithSamtoolsOptions calling = VariantCallingWithSamtoolsOptions::FromPreferences(Path(home.string()));
    calling.SetSamPath(sam);
    calling.SetReferencePath(fasta);
    VariantCallingWithSamtoolsSession variants(calling);
    variants.Run(app);
    ASSERT_FALSE(variants.Cancelled());
    std::vector<std::size_t> found;
    // The variants are looked for beside the alignment they were called on, in whatever file there
    // ends in .vcf.
    for (const auto& entry : fs::directory_iterator(fs::path(sam).parent_path())) {
        if (entry.path().extension() != ".vcf")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // Lines that begin with # are the header of a VCF file and hold no variant.
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string chromosome;
            std::size_t position = 0;
            fields >> chromosome >> position;
            // VCF positions count from 1 and the planted ones from 0, so the SNP at 400 is written
            // as 401.
            found.push_back(position - 1);
        }
    }
    // A directory is listed in no fixed order, so the positions are sorted first. The comparison
    // is exact: a missed SNP, an extra one or one found twice makes it fail.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, simulation.snps) << "exactly the planted SNPs";
}

TEST_F(ToolMapping, FastQcWritesAReportForEachReadsFile)
{
    FastQcService::VerifyAvailable();
    FastQcSession session(FastQcOptions(Path(home.string()), {Path(readsFile.string())}, Path((home / "reports").string()), false,
                                        ServiceSettings("FastQC", Path(home.string()))));
    fs::create_directories(home / "reports");
    session.Run(app);
    ASSERT_FALSE(session.Cancelled());
    ASSERT_EQ(session.ReportFiles().size(), 1u);
    EXPECT_TRUE(session.ReportFiles()[0].exists()) << session.ReportFiles()[0].utf8();
}

// Two samples in one reads file, told apart by a 6-base barcode at the start of every read: each
// bin's BWA-MEM consensus holds its own sample's SNPs and is named and marked with its MID.
TEST_F(ToolMapping, MultiplexedReadsAreBinnedAndEachBinMapped)
{
    MakeMultiplexed();
    BwaMemOptions options(Path(home.string()), Path(), ReadsInput{Path(multiplexed.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                          ServiceSettings("BWA", Path(home.string())));
    BwaMemBins bins(BinnedBwaMemOptions(options, Path(barcodes.string())), reference);
    // The folder is noted before anything runs, so that TearDown checks its removal even when an
    // assertion ends the test early.
    binsFolders.push_back(bins.BinsFolder());
    bins.BinReads();
    // 800 reads of each sample make 1600, and each begins with a listed barcode, so none is left
    // over.
    EXPECT_EQ(bins.GetBins().totalCount(), 1600);
    EXPECT_EQ(bins.GetBins().unmatchedCount(), 0);
    std::vector<std::string> logs;
    // The results and the log path belong to the current bin, so both are taken before NextBin
    // moves on.
    while (bins.GetBins().hasCurrent() && !bins.Cancelled()) {
        bins.RunCurrentBin();
        bins.CollectResults();
        logs.push_back(bins.CurrentLogFile().utf8());
        bins.NextBin();
    }
    ASSERT_EQ(bins.Results().size(), 2u) << "one contig per bin with reads; S3 has none";
    // The bins are expected in the order of the barcodes file, each with the sample its reads were
    // drawn from.
    const std::vector<std::pair<std::string, const std::string*>> expected = {{"S1", &simulation.sample}, {"S2", &sample2}};
    for (std::size_t bin = 0; bin < 2; ++bin) {
        CPersistentAlignment& contig = *bins.Results()[bin];
        EXPECT_EQ(contig.GetName(), expected[bin].first + " BWA Aligned To Genome");
        EXPECT_EQ(contig.GetMID(), expected[bin].first);
        CPersistentAlignment* consensus = contig.GetChild(1);
        EXPECT_EQ(consensus->GetMID(), expected[bin].first);
        const std::string letters = Kept(*consensus->GetData());
        const std::size_t first = std::size_t(consensus->GetData()->GetOffset());
        // The piece of the sample is cut from the consensus's own offset and length, so the bases
        // are compared exactly but full coverage is not required.
        EXPECT_EQ(letters, expected[bin].second->substr(first, letters.size())) << expected[bin].first;
        EXPECT_TRUE(fs::exists(logs[bin])) << logs[bin];
    }
    EXPECT_NE(bins.Results()[0]->GetExternalDataKey(), bins.Results()[1]->GetExternalDataKey()) << "a run folder per bin";
    for (const auto& contig : bins.Results())
        contig->ReleaseTree();
}

// The BWA-MEM "with MID" session under its monitor, as the dialog makes it: the monitor bins the
// reads, aligns the two bins that received reads, marks their rows with their logs, sums up, and
// writes a status report with the same rows; the session hands over both bins' contigs.
TEST_F(ToolMapping, TheMultiplexMonitorRunsEveryBinAndReportsIt)
{
    MakeMultiplexed();
    BwaMemOptions options(Path(home.string()), Path(), ReadsInput{Path(multiplexed.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                          ServiceSettings("BWA", Path(home.string())));
    BwaMemCompositeSession session(BinnedBwaMemOptions(options, Path(barcodes.string())), reference);
    binsFolders.push_back(session.GetBinsService().BinsFolder());
    EXPECT_EQ(session.Title(), "Aligning MID Data with BWA-MEM");
    BinsServiceMonitorDialog monitor(app, session.GetBinsService(), session.Title());
    std::string statusAtClose;
    bool reportLive = false;
    // Run does not return until the dialog is closed, so the closing is set up beforehand. The
    // function is asked again while the dialog waits for events and answers false until "Close" is
    // live.
    WhileWaiting close(app, [&] {
        if (!IsControlActive(monitor.dlg.close.GetMacControl()))
            return false;
        // The status and the state of the report button are noted before command 100 closes the
        // dialog, because they are to be checked as they were at that moment.
        statusAtClose = monitor.dlg.StatusText();
        reportLive = IsControlActive(monitor.dlg.report.GetMacControl());
        monitor.HandleCommand(100);
        return true;
    });
    monitor.Run();
    // Two bins are counted although three barcodes are listed, since S3 received no reads and was
    // not run.
    EXPECT_EQ(statusAtClose, "Processing of 2 bins completed.\r");
    EXPECT_TRUE(reportLive);
    const std::vector<BinStatusRow>& rows = monitor.dlg.pane->table->Rows();
    // One row for each of the three barcodes and a last one for the reads that matched none.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][3], "Completed");
    EXPECT_EQ(rows[1][3], "Completed");
    EXPECT_EQ(rows[2][3], "No Reads");
    // The columns are the MID, the number of reads, their share, the status and the log. 800 of
    // 1600 reads are 50.00%.
    EXPECT_EQ((BinStatusRow{rows[0][0], rows[0][1], rows[0][2]}), (BinStatusRow{"S1", "800", "50.00%"}));
    EXPECT_EQ((BinStatusRow{rows[3][0], rows[3][1], rows[3][3]}), (BinStatusRow{"-", "0", "Unmatched"}));
    for (std::size_t bin = 0; bin < 2; ++bin) {
        EXPECT_TRUE(fs::exists(rows[bin][4])) << rows[bin][4];
        EXPECT_EQ(fs::path(rows[bin][4]).filename(), "BWA.log");
    }
    EXPECT_NE(rows[0][4], rows[1][4]) << "a run folder per bin";

    const Path report = monitor.WriteStatusReport();
    std::ifstream in(report.toFilesystemPath());
    const std::string xml(std::istreambuf_iterator<char>(in), {});
    // The text has already been read, so the report is deleted before the checks and does not stay
    // behind when one fails.
    fs::remove(report.toFilesystemPath());
    // Searching backwards from 0 can match at the very start and nowhere else, so this asks
    // whether the name begins with that text.
    EXPECT_EQ(report.toFilesystemPath().filename().string().rfind("MultiplexStatusReport_", 0), 0u);
    for (const std::string& text : {std::string("Multiplex Status Report"), std::string("Multiplex Reads File1:"), multiplexed.string(),
                                    std::string("Barcodes File:"), std::string("# of Reads"), std::string("Unmatched"), rows[1][4]})
        EXPECT_NE(xml.find(text), std::string::npos) << text;
    EXPECT_EQ(xml.find("Multiplex Reads File2:"), std::string::npos) << "single-end";

    const ResultItemList results = session.Results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]->GetMID(), "S1");
    EXPECT_EQ(results[1]->GetMID(), "S2");
    for (const auto& contig : results)
        contig->ReleaseTree();
}

// Cancel pressed while the first bin is aligned: that bin and every later one (the empty one
// too) are cancelled, nothing more runs, and the summary says so.
TEST_F(ToolMapping, CancellingTheMultiplexMonitorCancelsTheRestOfTheBins)
{
    MakeMultiplexed();
    BwaMemOptions options(Path(home.string()), Path(), ReadsInput{Path(multiplexed.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                          ServiceSettings("BWA", Path(home.string())));
    BwaMemCompositeSession session(BinnedBwaMemOptions(options, Path(barcodes.string())), reference);
    binsFolders.push_back(session.GetBinsService().BinsFolder());
    BinsServiceMonitorDialog monitor(app, session.GetBinsService(), session.Title());
    WhileWaiting cancel(app, [&] {
        const std::vector<BinStatusRow>& rows = monitor.dlg.pane->table->Rows();
        // The table has no rows until the reads are binned, so the size is tested before the first
        // row. Waiting for "Processing" puts the click into the first bin's run and not into the
        // binning.
        if (rows.empty() || rows[0][3] != "Processing")
            return false;
        monitor.dlg.cancel.DoGoodClick(kControlButtonPart);
        return true;
    });
    WhileWaiting close(app, [&] {
        // "Close" has to be live and "Cancel" dimmed, so the dialog is not closed while there is
        // still something to cancel.
        if (!IsControlActive(monitor.dlg.close.GetMacControl()) || IsControlActive(monitor.dlg.cancel.GetMacControl()))
            return false;
        monitor.HandleCommand(100);
        return true;
    });
    monitor.Run();
    const std::vector<BinStatusRow>& rows = monitor.dlg.pane->table->Rows();
    ASSERT_EQ(rows.size(), 4u);
    // The last row is no bin and keeps its status. S3 would have said "No Reads" in a full run but
    // is cancelled with the others, which is why the summary speaks of 3 bins and not of 2.
    EXPECT_EQ((std::vector<std::string>{rows[0][3], rows[1][3], rows[2][3], rows[3][3]}),
              (std::vector<std::string>{"Cancelled", "Cancelled", "Cancelled", "Unmatched"}));
    EXPECT_EQ(monitor.dlg.StatusText(), "Processing of 3 bins cancelled.");
    EXPECT_TRUE(session.Results().empty());
    EXPECT_TRUE(session.RunCancelled()) << "so the command does not call the run completed";
}

TEST(ReferenceDatabaseOptions, SelectionAndDescription)
{
    HXCounted<CPersistentAlignment> one = ItemOf("ACGT");
    one->Rename("chr 1", false);
    HXCounted<CPersistentAlignment> two = ItemOf("GG");
    const ServiceSettings settings(PersistentBwaReferenceIndexOptions::kPackage, Path("/home/x"));
    // A sequence and an input file are both given. The sequence wins: the description names it and
    // leaves /a.fa out.
    PersistentBwaReferenceIndexOptions selected(Path("/in"), settings, {one.Get()}, "", {"/a.fa"}, "db1");
    EXPECT_TRUE(selected.HasProjectSelection());
    EXPECT_EQ(selected.ReferenceFastaName(), "chr 1");
    EXPECT_EQ(selected.Describe(), "Selected Sequence from Project: chr 1\nReference Database Name: db1\n");
    EXPECT_EQ(selected.DatabaseFolder().utf8(), "/home/x/BWA_Indexes/db1");
    // With no sequence selected the files are the source, and each has a line of its own.
    PersistentGsnapReferenceDatabaseOptions files(Path("/in"), settings, {}, "", {"/a.fa", "/b.fa"}, "db2");
    EXPECT_EQ(files.Describe(), "Reference Input File: /a.fa\nReference Input File: /b.fa\nReference Database Name: db2\n");
    try {
        // Two selected sequences are refused while the options are built, so no service is made
        // from them.
        PersistentGsnapReferenceDatabaseOptions both(Path("/in"), settings, {one.Get(), two.Get()}, "", {}, "db3");
        ADD_FAILURE() << "no exception";
    } catch (const InvalidSelectionException& e) {
        EXPECT_EQ(e.messageFor("GSNAP Database"),
                  "Please select a single sequence from the Project Window to build your GSNAP Database.\n\nIf you want to use "
                  "an external FASTA file as your data source do not select anything from the Project Window.");
    }
}

// A BWA index built from the project's sequence, then named as the persistent reference of a
// mapping run: the run maps the reads and brings no items into the project.
TEST_F(ToolMapping, ASavedIndexServesALaterMappingRun)
{
    PersistentBwaReferenceIndexService::VerifyAvailable();
    const ServiceSettings settings(PersistentBwaReferenceIndexOptions::kPackage, Path(home.string()));
    PersistentBwaReferenceIndexOptions indexOptions(Path(home.string()), settings, {reference.Get()}, "", {}, "genome-index");
    PersistentBwaReferenceIndexSession build(indexOptions);
    build.Run(app);
    ASSERT_FALSE(build.Cancelled());
    // The folder is worked out from the home and the database name, so the same options tell where
    // the finished index lies, and the mapping run below is given that path.
    const Path indexFolder = indexOptions.DatabaseFolder();
    ASSERT_TRUE(indexFolder.isDirectory()) << indexFolder.utf8();

    BwaMemOptions options(Path(home.string()), indexFolder, ReadsInput{Path(readsFile.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                          ServiceSettings("BWA", Path(home.string())));
    // The index stands in for the project's sequence, so the reference is left empty.
    BwaMemSession session(options, {});
    // UsesPersistentIndex is true because an index folder was given, so the session is told to add
    // no items.
    session.SetAddsItems(!options.UsesPersistentIndex());
    session.Run(app);
    EXPECT_FALSE(session.AddsItems());
    EXPECT_TRUE(session.Results().empty()) << "a persistent run brings nothing into the project";
    // The results are empty, but the run itself was a full one: its sorted alignment is in the run
    // folder.
    EXPECT_TRUE((session.GetService().RunFolder() / "sorted_alignment.bam").exists()) << session.GetService().RunFolder().utf8();
    EXPECT_EQ(root->CountChildren(), 1);
}

TEST_F(ToolMapping, MultiplexedReadsAreAssembledBinByBin)
{
    MakeMultiplexed();
    VelvetOptions options(Path(home.string()), ReadsInput{Path(multiplexed.string()), Path(), false}, 31, false, 0,
                          ServiceSettings("Velvet", Path(home.string())));
    VelvetBins bins(BinnedVelvetOptions(options, Path(barcodes.string())));
    binsFolders.push_back(bins.BinsFolder());
    bins.BinReads();
    std::size_t binsRun = 0;
    // RunCurrentBin and CollectResults work on the same current bin, so the step to the next comes
    // last. Two rounds are expected, which shows that S3 without reads does not become current.
    while (bins.GetBins().hasCurrent() && !bins.Cancelled()) {
        bins.RunCurrentBin();
        bins.CollectResults();
        ++binsRun;
        bins.NextBin();
    }
    EXPECT_EQ(binsRun, 2u);
    ASSERT_FALSE(bins.Results().empty());
    std::set<std::string> mids;
    for (const auto& contig : bins.Results())
        mids.insert(contig->GetMID());
    // Assembly may give any number of contigs per bin, so the set of MIDs is compared and not the
    // number of results. A contig without a MID would add an empty entry and fail.
    EXPECT_EQ(mids, (std::set<std::string>{"S1", "S2"})) << "every contig carries its bin's MID";
}

// Cufflinks is not in Debian: the project's own stand-in (which behaves as the tool does) answers
// for it, with the real samtools, on the alignment of a BWA-MEM run.
TEST_F(ToolMapping, CufflinksRunsOnAMappingRunsAlignment)
{
    BwaMemOptions mapping(Path(home.string()), Path(), ReadsInput{Path(readsFile.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                          ServiceSettings("BWA", Path(home.string())));
    BwaMemSession session(mapping, reference);
    session.Run(app);
    const ResultItemList items = session.Results();
    ASSERT_EQ(items.size(), 1u);
    std::string bam, fasta;
    ASSERT_TRUE(FindRunAlignment(Path(home.string()), items[0]->GetExternalDataKey(), bam, fasta));
    items[0]->ReleaseTree();

    const fs::path tools = home / "tools";
    fs::create_directories(tools);
    fs::copy_file(fs::path(RW_SOURCE_DIR) / "BridgeGateWay/Services/tests/programs/tool_stand_in.py", tools / "cufflinks");
    // The owner's execute permission is what allows the copied script to be started as a program.
    fs::permissions(tools / "cufflinks", fs::perms::owner_all);
    fs::create_symlink("/usr/bin/samtools", tools / "samtools");
    // This comes after the BWA-MEM run, which has to find its programs in their usual place. The
    // variable is removed again after the run because it holds for the whole process.
    setenv("READWEAVER_TOOL_ROOT", tools.c_str(), 1);
    CufflinksService::VerifyAvailable();
    CufflinksOptions options(Path(home.string()), Path(bam), Path(), Path(), Path(), Path(fasta), 1,
                             ServiceSettings("Cufflinks", Path(home.string())));
    // Library type 1 is written as fr-firststrand. The text tests below show that 2 gives
    // fr-secondstrand.
    EXPECT_NE(options.Describe().find("Library type: fr-firststrand\n"), std::string::npos);
    CufflinksSession cufflinks(options);
    cufflinks.Run(app);
    unsetenv("READWEAVER_TOOL_ROOT");
    EXPECT_FALSE(cufflinks.Cancelled());
    EXPECT_TRUE((cufflinks.Service().RunFolder() / "transcripts.gtf").exists()) << cufflinks.Service().RunFolder().utf8();
    EXPECT_EQ(cufflinks.Results().size(), 1u) << "one empty entry: nothing for the project";

    // Cuffmerge over what Cufflinks assembled, and Cuffquant over the alignment, on their stand-ins.
    fs::copy_file(tools / "cufflinks", tools / "cuffmerge");
    // copy_file takes the permissions along with the contents, so the copies can be started
    // without another call to set them.
    fs::copy_file(tools / "cufflinks", tools / "Cuffquant");
    setenv("READWEAVER_TOOL_ROOT", tools.c_str(), 1);
    // The transcripts that the Cufflinks run left in its folder are the input of both runs below,
    // so its session has to stay alive and its folder in place.
    const Path transcripts = cufflinks.Service().RunFolder() / "transcripts.gtf";
    CuffmergeSession merge(CuffmergeOptions(Path(home.string()), {transcripts}, transcripts, Path(), "0.05",
                                            ServiceSettings("Cuffmerge", Path(home.string()))));
    merge.Run(app);
    CuffquantSession quant(CuffquantOptions(Path(home.string()), Path(bam), transcripts, Path(), Path(), 0,
                                            ServiceSettings("Cuffquant", Path(home.string()))));
    quant.Run(app);
    unsetenv("READWEAVER_TOOL_ROOT");
    EXPECT_FALSE(merge.Cancelled());
    EXPECT_FALSE(quant.Cancelled());
    EXPECT_TRUE((quant.Service().RunFolder() / "abundances.cxb").exists()) << quant.Service().RunFolder().utf8();
}

TEST(RnaSeqOptionsText, DescriptionsWriteOnlyWhatWasChosen)
{
    const ServiceSettings settings("Cufflinks", Path("/h"));
    // Four of the five paths are empty and have no line; the library type is written in any case.
    EXPECT_EQ(CufflinksOptions(Path("/in"), Path("/a.sam"), Path(), Path(), Path(), Path(), 2, settings).Describe(),
              "SAM/BAM file: /a.sam\nLibrary type: fr-secondstrand\n");
    EXPECT_EQ(CuffquantOptions(Path("/in"), Path(), Path("/t.gtf"), Path(), Path(), 9, settings).Describe(),
              "GTF transcripts file: /t.gtf\nLibrary type: \n") << "a code outside the table writes no name";
    // The files stand below their label, one to a line. An empty fraction still writes its label,
    // unlike an empty path.
    EXPECT_EQ(CuffmergeOptions(Path("/in"), {Path("/1.gtf"), Path("/2.gtf")}, Path(), Path(), "", settings).Describe(),
              "GTF file(s):\n/1.gtf\n/2.gtf\nMinimum isoform fraction: \n");
}

} // namespace
