// Translates a made run of bases (100 Mb unless a size in Mb is given) in frame 1 and then in all
// six frames, and prints the times. The run is random A, C, G, T with one ambiguity code in every
// 50 bases and one gap column in every 1000, so the look-up's ambiguity path and the gap stepping
// both take part. The standard code is in force.
#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/Translation/Translate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    const std::size_t megabases = argc > 1 ? std::size_t(std::strtoul(argv[1], nullptr, 10)) : 100;
    const std::size_t count = megabases * 1000 * 1000;
    std::vector<std::uint8_t> codes(count);
    std::mt19937_64 random(17);
    const std::uint8_t plain[4] = {1, 2, 4, 8};
    const std::uint8_t ambiguous[11] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < count; ++i)
        codes[i] = i % 1000 == 999 ? 16 : i % 50 == 49 ? ambiguous[random() % 11] : plain[random() % 4];

    SelectGeneticCode(1604);
    using Clock = std::chrono::steady_clock;
    std::size_t checksum = 0;
    const auto start = Clock::now();
    const std::vector<std::uint8_t> one = TranslateFrame(codes.data(), codes.size(), 1);
    const auto afterOne = Clock::now();
    for (const int frame : {1, 2, 3, -1, -2, -3}) {
        const std::vector<std::uint8_t> acids = TranslateFrame(codes.data(), codes.size(), frame);
        checksum += acids.size() + acids[acids.size() / 2];
    }
    const auto afterSix = Clock::now();
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    std::printf("%zu Mb: frame 1 %.3f s (%zu amino acids), six frames %.3f s (checksum %zu)\n", megabases,
                seconds(start, afterOne), one.size(), seconds(afterOne, afterSix), checksum);
    return 0;
}
