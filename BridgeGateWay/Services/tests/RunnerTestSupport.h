// What the tool-runner tests share: a scratch folder, a seeded genome with simulated reads made by
// samples/simulate_reads.py, real tools run from a test, and the checks of a run's files.
#pragma once

#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/Terminator.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <string>
#include <vector>

namespace RunnerTests {

// A fresh folder under the system's temporary folder, removed with the object.
class Scratch {
public:
    Scratch();
    ~Scratch();
    const boost::filesystem::path& path() const { return root; }
    boost::filesystem::path operator/(const std::string& name) const;

private:
    boost::filesystem::path root;
};

// A 6 kb reference, the sample genome derived from it with substitutions only (so positions
// match), and 400 single-end reads of 150 bases drawn from the sample; made once per process.
struct SimulatedSample {
    boost::filesystem::path reference;
    boost::filesystem::path truth;
    boost::filesystem::path reads;
    std::string referenceBases;
    std::string truthBases;
};
const SimulatedSample& simulatedSample();
// 1000 reads of 50 bases (short enough for Maq) drawn from the same sample genome, with the
// list of its substitutions (reference name, 1-based position, reference base, sample base).
struct ShortReads {
    boost::filesystem::path reads;
    boost::filesystem::path variants;
    std::string truthBases;
};
const ShortReads& shortReads();
// The 1-based positions of the sample's substitutions.
std::vector<long> substitutionPositions(const boost::filesystem::path& variants);

// The sample's reads aligned to its reference by the real bwa mem (made once; do not modify).
const boost::filesystem::path& sampleSam();

// The 4-bit base codes of a DNA text.
std::vector<unsigned char> baseCodes(const std::string& letters);

// Runs a tool (no shell) with standard output into outputFile (or /dev/null when empty), and
// returns its wait status.
int runTool(const boost::filesystem::path& exe, const std::vector<std::string>& arguments,
    const boost::filesystem::path& outputFile = {});
// samtools quickcheck accepts the file.
bool samtoolsAccepts(const boost::filesystem::path& bam);
// The number of mapped reads in an indexed BAM (samtools idxstats).
long mappedReads(const boost::filesystem::path& bam);

// How a Calltally consensus file (8-byte header: first covered position and one past the last,
// little-endian; then one code per position) agrees with a genome: positions in the covered range,
// positions with a single-base code, and those of them whose letter is the genome's.
struct ConsensusAgreement {
    std::size_t covered = 0;
    std::size_t definite = 0;
    std::size_t matching = 0;
};
ConsensusAgreement consensusAgreement(const std::string& consensusFile, const std::string& genome);

std::string readFile(const boost::filesystem::path& path);
// The names in a folder, sorted.
std::vector<std::string> listing(const boost::filesystem::path& folder);
// A named pipe that nobody writes: a tool reading it blocks until it is killed.
boost::filesystem::path makeSilentPipe(const boost::filesystem::path& path);

// Runs work on a thread of its own, cancels through cancel once ready() holds (polled every
// 20 ms, at most 20 s), and rethrows what work threw.
void runAndCancelWhen(const std::function<void()>& work, const std::function<bool()>& ready,
    const std::function<void()>& cancel);

// Puts the stand-in for a tool Debian lacks (programs/tool_stand_in.py) into toolRoot under name,
// and sets what its next calls do ("" for normal work, "exit N", "crash", "hang", "banner TEXT").
// Returns the stand-in's path.
boost::filesystem::path installStandIn(const boost::filesystem::path& toolRoot, const std::string& name);
void setStandInMode(const boost::filesystem::path& toolRoot, const std::string& name, const std::string& mode);
// The stand-in's record of its calls: one JSON object per line (argv, cwd, env, fds).
std::vector<std::string> standInCalls(const boost::filesystem::path& toolRoot, const std::string& name);

// An argument list as "a|b|c|", to compare whole command lines.
std::string joined(const Services::process::args& arguments);

} // namespace RunnerTests
