// Packs the four channels and the peaks of real ABI traces as the import stores them, round after
// round, and prints the time a round takes with a digest of the packed bytes: two builds of the
// packer must print the same digest. Under callgrind (one round) it counts the packer's
// instructions, which say more than times on a loaded machine.
//
//   PackTraceChannels ROUNDS TRACE.ab1...
//   valgrind --tool=callgrind PackTraceChannels 1 310.ab1 3100.ab1 3730.ab1 A6_1-DB3.ab1
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/Variance/Packing/TraceSamplePacking.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: PackTraceChannels ROUNDS TRACE.ab1...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<std::vector<std::uint16_t>> series;
    for (int k = 2; k < argc; ++k) {
        std::ifstream in(argv[k], std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Abi::MemorySource source(bytes.data(), bytes.size());
        Abi::Trace trace;
        if (bytes.empty() || Abi::Read(source, trace) != 0) {
            std::fprintf(stderr, "%s: not a trace\n", argv[k]);
            return 1;
        }
        for (const std::vector<std::uint16_t>& channel : trace.channels)
            series.push_back(channel);
        series.push_back(trace.peaks);
    }
    std::uint64_t digest = 1469598103934665603ull; // FNV-1a of every packed byte of the first round
    std::uint64_t packedBytes = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const std::vector<std::uint16_t>& samples : series) {
            const std::string packed = PackTraceSamples(samples.data(), samples.size());
            if (round == 0) {
                packedBytes += packed.size();
                for (const unsigned char c : packed)
                    digest = (digest ^ c) * 1099511628211ull;
            }
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%zu series, %llu packed bytes, digest %016llx, %.3f ms a round\n", series.size(),
                static_cast<unsigned long long>(packedBytes), static_cast<unsigned long long>(digest),
                rounds > 0 ? 1000 * seconds / rounds : 0.0);
    return 0;
}
