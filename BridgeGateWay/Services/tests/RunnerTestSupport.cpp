// Shared fixtures of the tool-runner tests.
#include "RunnerTestSupport.h"

#include "BridgeGateWay/Services/Launcher.h"
#include "Utilities/Paths.h"

#include <boost/filesystem.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = boost::filesystem;

namespace RunnerTests {

Scratch::Scratch()
    : root(fs::temp_directory_path() / fs::unique_path("rw-runners-%%%%-%%%%-%%%%"))
{
    fs::create_directories(root);
}

Scratch::~Scratch()
{
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor. A folder that can't be removed is left behind.
    boost::system::error_code ignored;
    fs::remove_all(root, ignored);
}

fs::path Scratch::operator/(const std::string& name) const { return root / name; }

// A missing or unreadable file gives an empty string, not an error. Pollers rely on this to read
// files that may not have been written yet.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

namespace {

// Joins the lines that aren't headers, so ">r\nACGT\nGG" gives "ACGTGG". Several records would run
// together into one text.
std::string fastaBases(const fs::path& path)
{
    std::istringstream lines(readFile(path));
    std::string line, bases;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] != '>')
            bases += line;
    return bases;
}

} // namespace

const SimulatedSample& simulatedSample()
{
    // A local static is initialised once, even when several threads ask at the same time. If the
    // lambda throws, it stays uninitialised and the next call tries again.
    static const SimulatedSample sample = [] {
        // Static as well, so that the files outlive the lambda; they are removed when the process
        // exits normally.
        static Scratch folder;
        SimulatedSample made;
        made.reference = folder / "reference.fasta";
        made.truth = folder / "sample.fasta";
        made.reads = folder / "reads.fastq";
        // The fixed seed gives the same genome and reads on every run, so tests can expect exact
        // results.
        const int status = runTool("/usr/bin/python3",
            { std::string(RW_SOURCE_DIR) + "/samples/simulate_reads.py", "--make-reference", "6000", "--reference",
                made.reference.string(), "--seed", "20261217", "--reads", "400", "--length", "150",
                "--substitution-rate", "0.004", "--indel-rate", "0", "--out", made.reads.string(), "--truth",
                made.truth.string() });
        if (status != 0)
            throw std::runtime_error("simulate_reads.py failed");
        made.referenceBases = fastaBases(made.reference);
        made.truthBases = fastaBases(made.truth);
        return made;
    }();
    return sample;
}

const fs::path& sampleSam()
{
    static const fs::path sam = [] {
        static Scratch folder;
        const SimulatedSample& sample = simulatedSample();
        // bwa index writes its files beside its input, so it gets a copy in this folder and the
        // shared sample folder stays as it was.
        fs::copy_file(sample.reference, folder / "ref.fa");
        // The index must exist before mem runs, and || skips mem when indexing fails. bwa mem
        // prints its SAM to standard output, hence the output file.
        if (runTool("/usr/bin/bwa", { "index", (folder / "ref.fa").string() }) != 0
            || runTool("/usr/bin/bwa", { "mem", (folder / "ref.fa").string(), sample.reads.string() }, folder / "sample.sam") != 0)
            throw std::runtime_error("bwa failed");
        return folder / "sample.sam";
    }();
    return sam;
}

std::vector<unsigned char> baseCodes(const std::string& letters)
{
    std::vector<unsigned char> codes;
    // Each base has its own bit, and any other character, lower case included, gets all four:
    // "ACN" gives 1, 2, 15.
    for (char c : letters)
        codes.push_back(c == 'A' ? 1 : c == 'C' ? 2 : c == 'G' ? 4 : c == 'T' ? 8 : 15);
    return codes;
}

int runTool(const fs::path& exe, const std::vector<std::string>& arguments, const fs::path& outputFile)
{
    using namespace Services::process;
    const child started = outputFile.empty()
        ? executor().exec(paths(exe, fs::current_path()), args(arguments))
        : executor().exec(paths(exe, fs::current_path()), args(arguments), std_out_to_path(outputFile));
    // Blocks until the tool ends. A wait status isn't an exit code: on Linux exit 1 arrives as
    // 256, so callers compare with 0 alone.
    return monitor(started).join();
}

bool samtoolsAccepts(const fs::path& bam) { return runTool("/usr/bin/samtools", { "quickcheck", bam.string() }) == 0; }

long mappedReads(const fs::path& bam)
{
    Scratch folder;
    // The -1 keeps a failed tool apart from a file with no mapped reads, which gives 0.
    if (runTool("/usr/bin/samtools", { "idxstats", bam.string() }, folder / "stats.txt") != 0)
        return -1;
    std::istringstream lines(readFile(folder / "stats.txt"));
    std::string name;
    long length = 0, mapped = 0, unmapped = 0, total = 0;
    // idxstats prints name, length, mapped and unmapped for each reference, then a "*" line for
    // reads without one. "chr 6000 400 0" and "* 0 0 0" add up to 400.
    while (lines >> name >> length >> mapped >> unmapped)
        total += mapped;
    return total;
}

ConsensusAgreement consensusAgreement(const std::string& consensus, const std::string& genome)
{
    ConsensusAgreement agreement;
    // Too short for the header, so all counts stay 0.
    if (consensus.size() < 8)
        return agreement;
    const auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        // Goes from the highest byte down, so the bytes 10 27 00 00 (hex) give 0x2710, which is
        // 10000.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | std::uint8_t(consensus[at + std::size_t(i)]);
        return value;
    };
    const std::uint32_t first = word(0), end = word(4);
    // Stops at the header's end, the genome's end or the last code present, whichever comes first.
    // With first 2, end 5 and 11 bytes, positions 2 to 4 read bytes 8 to 10. Positions index the
    // genome directly, so they count from 0.
    for (std::uint32_t position = first; position < end && position < genome.size() && 8 + position - first < consensus.size();
         ++position) {
        ++agreement.covered;
        const int code = consensus[8 + position - first];
        // Reverses baseCodes() for single bases. A code with several bits, such as 5, or with none
        // gives 0, so the position counts as covered but not as definite.
        const char letter = code == 1 ? 'A' : code == 2 ? 'C' : code == 4 ? 'G' : code == 8 ? 'T' : 0;
        if (letter) {
            ++agreement.definite;
            agreement.matching += letter == genome[position];
        }
    }
    return agreement;
}

std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> names;
    // A folder that doesn't exist gives an empty list.
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so without sorting the tests couldn't compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

fs::path makeSilentPipe(const fs::path& path)
{
    // Fails when the path already exists, so the name must be new.
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    return path;
}

void runAndCancelWhen(const std::function<void()>& work, const std::function<bool()>& ready,
    const std::function<void()>& cancel)
{
    // An exception leaving a thread would end the process, so it is kept here and rethrown on the
    // caller's thread. It is read only after join(), which makes the runner's write visible.
    std::exception_ptr failure;
    std::atomic<bool> finished { false };
    std::thread runner([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // ready() runs on this thread while work is still going, so it should look at things that can
    // be read meanwhile, such as files. The finished flag ends the polling early when work returns
    // or throws before ready() holds.
    while (!finished && !ready() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Let the tool get going before it is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Called in every case, even when work has already ended or the deadline has passed. The join
    // has no time limit, so cancel must make work return.
    cancel();
    runner.join();
    if (failure)
        std::rethrow_exception(failure);
}

const ShortReads& shortReads()
{
    static const ShortReads made = [] {
        static Scratch folder;
        ShortReads result { folder / "short.fastq", folder / "variants.txt", {} };
        const int status = runTool("/usr/bin/python3",
            { std::string(RW_SOURCE_DIR) + "/samples/simulate_reads.py", "--reference",
                simulatedSample().reference.string(), "--seed", "20261217", "--reads", "1000", "--length", "50",
                "--substitution-rate", "0.004", "--indel-rate", "0", "--out", result.reads.string(), "--truth",
                (folder / "truth.fasta").string(), "--variants", result.variants.string() });
        if (status != 0)
            throw std::runtime_error("simulate_reads.py failed");
        result.truthBases = fastaBases(folder / "truth.fasta");
        return result;
    }();
    return made;
}

std::vector<long> substitutionPositions(const fs::path& variants)
{
    std::vector<long> positions;
    std::istringstream lines(readFile(variants));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        long position = 0;
        // Skips blank lines, comments and lines without a number in the second field. "ref 120 A
        // G" gives 120.
        if (line.empty() || line[0] == '#' || !(fields >> name >> position))
            continue;
        positions.push_back(position);
    }
    return positions;
}

fs::path installStandIn(const fs::path& toolRoot, const std::string& name)
{
    fs::create_directories(toolRoot);
    const fs::path target = toolRoot / name;
    // Overwrites the program only: a mode file or call record already in toolRoot stays in force.
    fs::copy_file(std::string(RW_SOURCE_DIR) + "/BridgeGateWay/Services/tests/programs/tool_stand_in.py", target,
        fs::copy_option::overwrite_if_exists);
    // Sets the full mode 0755, because the copy is started directly as a program.
    fs::permissions(target, fs::owner_all | fs::group_read | fs::group_exe | fs::others_read | fs::others_exe);
    return target;
}

void setStandInMode(const fs::path& toolRoot, const std::string& name, const std::string& mode)
{
    // The temporary stream truncates the old mode and is closed at the end of the statement, so a
    // tool started next reads the new one.
    std::ofstream(fs::path(toolRoot / (name + ".mode")).string()) << mode;
}

std::vector<std::string> standInCalls(const fs::path& toolRoot, const std::string& name)
{
    std::vector<std::string> calls;
    // Before the first call there is no record, which reads as an empty list, so this can be
    // polled from the start.
    std::istringstream lines(readFile(toolRoot / (name + ".calls")));
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    return calls;
}

std::string joined(const Services::process::args& arguments)
{
    std::string text;
    // A bar after every item keeps empty arguments visible: "a" alone gives "a|", while "a" and ""
    // give "a||".
    for (const auto& item : arguments.items())
        text += item.text() + "|";
    return text;
}

} // namespace RunnerTests
