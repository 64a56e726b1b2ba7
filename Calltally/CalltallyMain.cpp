// Calltally's run, step by step: check the arguments, allocate the window, one SAM pass per
// window, then the header again and "Inserts.txt".
#include "Calltally/CalltallyMain.h"

#include "Calltally/ConsensusTally.h"

#include <boost/lexical_cast.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace Calltally {

namespace {

// Output streams fail loudly: an output that cannot be opened or written fails the run.
void raiseOnFailure(std::ofstream& stream)
{
    stream.exceptions(std::ios::badbit | std::ios::failbit);
}

template <class Tally>
void run(std::uint64_t referenceLength, const std::string& samPath, const std::string& outputPath,
         std::ostream& progress, std::uint64_t windowCeiling)
{
    Tally tally(referenceLength, progress, windowCeiling);

    std::ofstream consensus;
    raiseOnFailure(consensus);
    consensus.open(outputPath, std::ios::binary | std::ios::trunc);
    tally.writeHeader(consensus); // zeros until the covered range is known

    while (!tally.windowIsEmpty()) {
        std::ifstream sam(samPath, std::ios::binary);
        tally.readSam(sam);
        tally.writeWindow(consensus);
    }
    consensus.seekp(0);
    tally.writeHeader(consensus);
    consensus.close();

    // Opened only now, so that a failed run leaves an earlier run's inserts untouched.
    std::ofstream inserts;
    raiseOnFailure(inserts);
    inserts.open(std::filesystem::path(outputPath).parent_path() / "Inserts.txt",
                 std::ios::binary | std::ios::trunc);
    tally.writeInserts(inserts);
    inserts.close();
}

} // namespace

int samConsensusMain(const std::vector<std::string>& arguments, std::ostream& errorStream,
                     std::uint64_t windowCeiling)
{
    try {
        if (arguments.size() != 4)
            throw std::runtime_error("Wrong number of arguments");
        const std::string& method = arguments[0];
        const bool byPlurality = method == "byplurality";
        if (!byPlurality && method != "byinclusivity")
            throw std::runtime_error("Invalid Consensus Method");
        // lexical_cast takes one sign: "+12" is 12 and "-1" wraps to 2^64 - 1, which the tally
        // then refuses as too long.
        const auto referenceLength = boost::lexical_cast<std::uint64_t>(arguments[1]);

        if (byPlurality)
            run<PluralityTally>(referenceLength, arguments[2], arguments[3], errorStream,
                                windowCeiling);
        else
            run<InclusivityTally>(referenceLength, arguments[2], arguments[3], errorStream,
                                  windowCeiling);
        return 0;
    } catch (const std::exception& failure) {
        errorStream << failure.what() << std::flush;
        return 1;
    }
}

} // namespace Calltally
